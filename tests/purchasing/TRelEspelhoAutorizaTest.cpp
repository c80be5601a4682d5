// The mirror of a quotation: per line the balance over all stocks, the consumption of the last
// 90 days, the last purchase or "Não houve compra.", the reference total and the notes.

#include "AmbienteImpressos.h"

#include "purchasing/TRelEspelhoAutoriza.h"

namespace {

// Products, purchases, issues and a quotation are written to the stock database, then the report
// is given the quotation number and prepared, and its cells are compared line by line. The notes
// take a separate path: they are collected from the screen's line list into QRMemo1 and later
// joined with the quotation's reason. Quantities and dates are chosen so that each filter on
// purchases and issues leaves a visible mark in the expected numbers.
class TRelEspelhoAutorizaTest : public AmbienteImpressos {
protected:
    void SetUp() override
    {
        AmbienteImpressos::SetUp();
        // Built after the base set-up, because it takes the stock transaction and the data module
        // from there.
        relatorio = std::make_unique<TRelEspelhoAutoriza>(a.sgbd->TransZelva(), a.dados.get());
    }
    std::unique_ptr<TRelEspelhoAutoriza> relatorio;
};

TEST_F(TRelEspelhoAutorizaTest, LinesWithAndWithoutPurchasesTheirConsumptionBalanceAndTheNotesWithTheReason)
{
    TRelEspelhoAutoriza &rel = *relatorio;
    const QDate hoje = QDate::currentDate();
    const qint64 amoxicilina = novoProduto(QStringLiteral("AMOXICILINA 500 MG"), classeA, grupo1);
    const qint64 seringa = novoProduto(QStringLiteral("SERINGA 10 ML"), classeB, grupo3);
    // The last argument leaves this product without a packing unit, so its description has no
    // "(CAIXA)".
    const qint64 luva = novoProduto(QStringLiteral("LUVA PROCEDIMENTO"), classeB, grupo3, false);
    const int norte = cadastro(QStringLiteral("FARMA NORTE"));
    compra(amoxicilina, QStringLiteral("2.00"), hoje.addDays(-30), fornecedor, 1, QStringLiteral("100"));
    // This is the newest real purchase, so it supplies the price 3.50, the supplier and the date
    // on the line.
    compra(amoxicilina, QStringLiteral("3.50"), hoje.addDays(-5), norte, 2, QStringLiteral("20"));
    // A donation is no purchase, however recent.
    compra(amoxicilina, QStringLiteral("1.00"), hoje.addDays(-1), fornecedor, 1, QStringLiteral("10"), QStringLiteral("6"));
    // Only two of the four issues count as consumption: (30 + 6) / 3 months = 12.00. The 50 is of
    // type 2, and the 9 is older than 90 days. The balance counts them all: 100 + 20 + 10 received
    // less 30 + 6 + 50 + 9 issued is 35.
    saida(amoxicilina, QStringLiteral("30"), QStringLiteral("1"), hoje.addDays(-10));
    saida(amoxicilina, QStringLiteral("6"), QStringLiteral("5"), hoje.addDays(-20));
    saida(amoxicilina, QStringLiteral("50"), QStringLiteral("2"), hoje.addDays(-5));
    saida(amoxicilina, QStringLiteral("9"), QStringLiteral("1"), hoje.addDays(-120));

    const qint64 c = criaCotacao();
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PEDIDO SET MOTIVO = 'Reposição mensal' WHERE NUMERO = :C"), {{QStringLiteral("C"), c}});
    // The lines are entered as amoxicillin, syringe, glove but print by product name, so the glove
    // comes second.
    linha(c, amoxicilina, QStringLiteral("10"), {}, QStringLiteral("Urgente"));
    linha(c, seringa, QStringLiteral("4"));
    linha(c, luva, QStringLiteral("2"), {}, QStringLiteral("Entregar no almoxarifado"));

    Dataset itens(a.sgbd->TransZelva());
    itens.setSelectSql(QStringLiteral("SELECT NUMERO, OBS FROM PEDIDOITEM WHERE PEDIDO = :P ORDER BY NUMERO"));
    itens.setParam(QStringLiteral("P"), c);
    itens.open();
    // Stands on the syringe, the line without a note. Collecting must start from the first row,
    // add no blank entry for this one and put the cursor back here.
    itens.setRecNo(2);
    rel.PreencheObservacoes(itens);
    EXPECT_EQ(rel.QRMemo1, (QStringList{QStringLiteral("Urgente"), QStringLiteral("Entregar no almoxarifado")}))
        << "from the first line, whichever line the screen stands on";
    EXPECT_EQ(itens.recNo(), 2);

    // The number has to be set before prepare, which runs the query with it.
    rel.Pedido.setParam(QStringLiteral("NUMERO"), c);
    ReportDocument doc;
    ASSERT_DB(doc = rel.prepare());
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.page.orientation, PageOrientation::Landscape);
    const auto l = linhas(doc);
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(l[0], (QStringList{QStringLiteral("1"), QString::number(amoxicilina), QStringLiteral("AMOXICILINA 500 MG(CAIXA)"),
                                 QStringLiteral("10"), QStringLiteral("35"), QStringLiteral("12,00"), QStringLiteral("3,50"),
                                 QStringLiteral("FARMA NORTE"), hoje.addDays(-5).toString(QStringLiteral("dd/MM/yy"))}));
    EXPECT_EQ(l[1], (QStringList{QStringLiteral("2"), QString::number(luva), QStringLiteral("LUVA PROCEDIMENTO"),
                                 QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("0,00"), QStringLiteral("0,00"),
                                 QStringLiteral("Não houve compra.")}))
        << "a product without a packing unit is described by its name; never bought, it has no date";
    EXPECT_EQ(l[2].at(2), QStringLiteral("SERINGA 10 ML(CAIXA)"));
    // Quantity times last price: 10 x 3.50 = 35. The other two lines were never bought and add
    // zero.
    EXPECT_EQ(rel.TotalReferencia(), Decimal(35)) << "only the bought product adds its last price";
    // The line notes come first, in line order, and the quotation's reason closes the text.
    EXPECT_EQ(rel.Observacao(), QStringLiteral("Urgente\nEntregar no almoxarifado\nReposição mensal"));

    const QString texto = pdf(doc);
    for (const char *esperado : {"Não houve compra.", "Reposição mensal", "35,00", "RelEspelhoAutoriza", "Centro de Custo....:"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
}

TEST_F(TRelEspelhoAutorizaTest, AQuotationWithoutLinesPrintsNothing)
{
    TRelEspelhoAutoriza &rel = *relatorio;
    rel.Pedido.setParam(QStringLiteral("NUMERO"), criaCotacao());
    ReportDocument doc;
    ASSERT_DB(doc = rel.prepare());
    // With no lines the document has no pages at all, not even one with a header.
    EXPECT_EQ(doc.pageCount(), 0);
}

} // namespace
