// The purchase request of a quotation: totals by class, group and overall, a line priced from
// the last purchase, lines whose product has no class or unit, and the signature block.

#include "AmbienteImpressos.h"

#include "purchasing/TRelSolicitaCompra.h"
#include "report/ReportColor.h"

namespace {

// Builds the purchase request once per test over the Zelva transaction and the shared data module,
// feeds it rows made by the base fixture's helpers and reads back the prepared document. Data has
// to be in the database before imprime runs, since imprime binds the quotation number and prepares
// the whole report in one go. The same report object can be run several times in a test, so the
// checks also cover what one run leaves for the next. Results are read as columns per band, as
// loose texts and as the text of the PDF. The description test at the end needs neither database
// nor report object.
class TRelSolicitaCompraTest : public AmbienteImpressos {
protected:
    void SetUp() override
    {
        AmbienteImpressos::SetUp();
        // The report is given a plain pointer to the data module and does not own it, so it has to
        // be made after the base has set up its environment.
        relatorio = std::make_unique<TRelSolicitaCompra>(a.sgbd->TransZelva(), a.dados.get());
    }
    ReportDocument imprime(qint64 cotacao)
    {
        TRelSolicitaCompra &rel = *relatorio;
        // The quotation is chosen through the parameter of the report's own query, so it has to be
        // bound before prepare; a later run simply binds another number.
        rel.Pedido.setParam(QStringLiteral("NUMERO"), cotacao);
        ReportDocument doc;
        EXPECT_DB(doc = rel.prepare());
        return doc;
    }

    // Declared in the derived fixture, so it is destroyed before the members of the base whose
    // transaction and data it was built with.
    std::unique_ptr<TRelSolicitaCompra> relatorio;
};

// Five lines in four groups and three classes, with prices chosen so that each total differs from
// the others except where a group is alone in its class.
TEST_F(TRelSolicitaCompraTest, ClassGroupAndGrandTotalsWithALinePricedAtTheLastPurchaseAndALineWithoutClass)
{
    const qint64 dipirona = novoProduto(QStringLiteral("DIPIRONA 500 MG"), classeA, grupo1);
    const qint64 paracetamol = novoProduto(QStringLiteral("PARACETAMOL 750 MG"), classeA, grupo1);
    const qint64 cetoprofeno = novoProduto(QStringLiteral("CETOPROFENO 100 MG"), classeA, grupo2);
    const qint64 gaze = novoProduto(QStringLiteral("GAZE 7,5 CM"), classeB, grupo3);
    const qint64 avulso = novoProduto(QStringLiteral("ITEM AVULSO"), 0, 0, false);
    const QDate hoje = QDate::currentDate();
    // The newest purchase at a price counts: a newer free one and an older dearer one do not.
    compra(paracetamol, QStringLiteral("9.99"), hoje.addDays(-60));
    // This is the price that must win: 3 x 4,10 gives 12,30, while the older 9,99 would give 29,97
    // and the newer free purchase 0,00.
    compra(paracetamol, QStringLiteral("4.10"), hoje.addDays(-20));
    compra(paracetamol, QStringLiteral("0"), hoje.addDays(-2));

    const qint64 c = criaCotacao();
    linha(c, dipirona, QStringLiteral("10"), QStringLiteral("2.345"));
    // No price is passed, which is what sends this line to the last purchase for its value.
    linha(c, paracetamol, QStringLiteral("3"));
    linha(c, cetoprofeno, QStringLiteral("2"), QStringLiteral("5"));
    linha(c, gaze, QStringLiteral("1"), QStringLiteral("7"));
    linha(c, avulso, QStringLiteral("4"), QStringLiteral("1.5"));
    // The grand total is printed along with the several signatures, so the search for 58,75 among
    // the texts needs this parameter set to S.
    a.parametroEmpresa(QStringLiteral("MultiplasAssinaturas"), QStringLiteral("S"));

    const ReportDocument doc = imprime(c);
    const TRelSolicitaCompra &rel = *relatorio;
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.title, QStringLiteral("Solicitação de Compra"));
    const auto l = linhas(doc);
    // Fatal on purpose: the checks below index l[0] to l[4].
    ASSERT_EQ(l.size(), 5u) << "the line without class or unit prints too";
    // Ordered by class name (none first), group and product.
    EXPECT_EQ(l[0].mid(1, 2), (QStringList{QString::number(avulso), QStringLiteral("ITEM AVULSO")}));
    EXPECT_EQ(l[0].last(), QStringLiteral("6,00"));
    // mid(2) skips the running number and the product code, leaving the name, the unit and the
    // figures; 10 x 2,345 closes the row with 23,45.
    EXPECT_EQ(l[1].mid(2), (QStringList{QStringLiteral("DIPIRONA 500 MG"), QStringLiteral("CAIXA"), QStringLiteral("1"),
                                        QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("23,45")}));
    EXPECT_EQ(l[2].mid(2, 1), QStringList{QStringLiteral("PARACETAMOL 750 MG")});
    // The asterisk marks a value taken from the last purchase instead of from the quotation line,
    // and it is part of the printed text.
    EXPECT_EQ(l[2].last(), QStringLiteral("12,30*"));
    EXPECT_EQ(l[3].last(), QStringLiteral("10,00"));
    EXPECT_EQ(l[4].last(), QStringLiteral("7,00"));
    // The running number goes on through groups and classes: the first line is 1 and the last,
    // three classes later, is still 5.
    EXPECT_EQ(l[0].first(), QStringLiteral("1"));
    EXPECT_EQ(l[4].first(), QStringLiteral("5"));

    // Footers come in print order, the group closing before its class. 23,45 + 12,30 gives 35,75
    // for the first group of class A, and 35,75 + 10,00 gives 45,75 for the class. The line
    // without class still closes a group and a class of its own, both at 6,00.
    EXPECT_EQ(linhas(doc, BandType::GroupFooter),
              (std::vector<QStringList>{
                  {QStringLiteral("Total do Grupo:"), QStringLiteral("6,00")},
                  {QStringLiteral("Total da Classe:"), QStringLiteral("6,00")},
                  {QStringLiteral("Total do Grupo:"), QStringLiteral("35,75")},
                  {QStringLiteral("Total do Grupo:"), QStringLiteral("10,00")},
                  {QStringLiteral("Total da Classe:"), QStringLiteral("45,75")},
                  {QStringLiteral("Total do Grupo:"), QStringLiteral("7,00")},
                  {QStringLiteral("Total da Classe:"), QStringLiteral("7,00")},
              }));
    const QStringList t = textos(doc);
    EXPECT_TRUE(t.contains(QStringLiteral("CLASSE ANALGESICOS")));
    EXPECT_TRUE(t.contains(QStringLiteral("GRUPO INJETAVEIS")));
    // 6,00 + 45,75 + 7,00 across the three classes; the next check reads the same sum from the
    // report object, which keeps it after the run.
    EXPECT_TRUE(t.contains(QStringLiteral("58,75")));
    EXPECT_EQ(rel.TotalGeral(), Decimal::parse(u"58,75").value());
    // Rows alternate, the first one coloured.
    const auto detalhes = doc.pages[0].bandsOf(BandType::Detail);
    EXPECT_EQ(detalhes[0]->background, ReportColor::fromTColor(16772055));
    // This row opens a new class and group and is still white, so the alternation follows the rows
    // and does not start again with a group.
    EXPECT_EQ(detalhes[1]->background, QColor(Qt::white));
    EXPECT_EQ(detalhes[2]->background, ReportColor::fromTColor(16772055));

    // The texts are looked for again in the PDF, since a band can be right in the document and
    // still not reach the output.
    const QString texto = pdf(doc);
    for (const char *esperado : {"Sol. de Compras:", "Dados Principais do Pedido", "12,30*", "Total da Classe:",
                                 "ASSINATURAS", "Autorização Gerente do Estoque", "RelSolicitaCompra"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    EXPECT_FALSE(rel.PedidoItem.active()) << "the run closes its queries";
}

TEST_F(TRelSolicitaCompraTest, TheSignatureBlockIsChosenAtEachRunAndOnlyTheSeveralSignaturesShowTheGrandTotal)
{
    const qint64 c = criaCotacao();
    // One line of 2 x 3 makes the line, its group, its class and the grand total all 6,00, so the
    // number of times 6,00 is printed tells whether the grand total is there.
    linha(c, novoProduto(QStringLiteral("DIPIRONA 500 MG"), classeA, grupo1), QStringLiteral("2"), QStringLiteral("3"));
    struct Caso {
        const char *valor;
        bool multiplas;
    };
    // An empty parameter counts as N, and S comes back at the end so that a choice kept from an
    // earlier run would show.
    for (const Caso caso : {Caso{"S", true}, Caso{"N", false}, Caso{"", false}, Caso{"S", true}}) {
        SCOPED_TRACE(caso.valor);
        a.parametroEmpresa(QStringLiteral("MultiplasAssinaturas"), QString::fromLatin1(caso.valor));
        const QStringList t = textos(imprime(c));
        EXPECT_EQ(relatorio->MultiplasAssinaturas(), caso.multiplas);
        EXPECT_EQ(t.contains(QStringLiteral("ASSINATURAS")), caso.multiplas);
        // contains on a string list compares whole entries, so "Total do Grupo:" and "Total da
        // Classe:" do not satisfy this one.
        EXPECT_EQ(t.contains(QStringLiteral("Total:")), caso.multiplas);
        EXPECT_EQ(t.contains(QStringLiteral("Solicitante")), !caso.multiplas);
        EXPECT_EQ(t.contains(QStringLiteral("Zelvaro/Farmácia")), !caso.multiplas);
        EXPECT_EQ(t.count(QStringLiteral("6,00")), caso.multiplas ? 4 : 3) << "line, group, class and grand total";
    }
}

TEST_F(TRelSolicitaCompraTest, AQuotationWithoutLinesPrintsNothing)
{
    // No pages at all, not a page with a heading, both for a quotation that exists without lines
    // and for a number that no quotation here has.
    EXPECT_EQ(imprime(criaCotacao()).pageCount(), 0);
    EXPECT_EQ(imprime(999999).pageCount(), 0);
}

TEST(TRelSolicitaCompraDescricao, ThePublicCodeLeadsOnlyWhenItIsACodeOfItsOwn)
{
    struct Caso {
        const char *publico;
        const char *esperado;
    };
    // The product's number is 42, so a public code of 42, padded or not, adds nothing and is
    // dropped like a blank or a lone point. 7788 differs and gives "7788-DIPIRONA"; the name is
    // passed with spaces around it, which must go too.
    for (const Caso c : {Caso{"", "DIPIRONA"}, Caso{"  ", "DIPIRONA"}, Caso{".", "DIPIRONA"}, Caso{"42", "DIPIRONA"},
                         Caso{" 42 ", "DIPIRONA"}, Caso{"7788", "7788-DIPIRONA"}})
        EXPECT_EQ(TRelSolicitaCompra::Descricao(QLatin1String(c.publico), 42, QStringLiteral(" DIPIRONA ")),
                  QLatin1String(c.esperado))
            << c.publico;
}

} // namespace
