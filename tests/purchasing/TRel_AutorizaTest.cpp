// The quotation list by period and status: groups by status name, the search's filters as
// bound conditions, each quotation once, and the empty period.

#include "AmbienteImpressos.h"

#include "purchasing/TRel_Autoriza.h"

namespace {

// Lists quotations over an eleven-day window that lies more than a year back, so that rows dated
// near today stay out of the results. cotacao makes a quotation and then overwrites its status,
// date, cost centre and total, and numeros sets the period and the filter, runs the report and
// returns the first column of its rows. The document of the latest run stays in ultimo, where the
// tests look for headers and texts after calling numeros. One report object serves all the runs of
// a test.
class TRel_AutorizaTest : public AmbienteImpressos {
protected:
    void SetUp() override
    {
        AmbienteImpressos::SetUp();
        relatorio = std::make_unique<TRel_Autoriza>(a.sgbd->TransZelva(), a.dados.get());
    }
    // The quotation is made by the base helper and then updated by SQL, which allows a past date
    // and a status without a name. The total is fixed at 150.5, printed as 150,50; without a cost
    // centre given, the quotation is not found by that filter.
    qint64 cotacao(int situacao, const QDate &data, const QVariant &ccusto = {})
    {
        const qint64 c = criaCotacao();
        executa(a.dbs.zelva(), QStringLiteral("UPDATE PEDIDO SET SITUACAO = :S, DATA = :D, CCUSTO = :CC, TOTAL = 150.5 WHERE NUMERO = :C"),
                {{QStringLiteral("S"), situacao},
                 {QStringLiteral("D"), QDateTime(data, QTime(0, 0))},
                 {QStringLiteral("CC"), ccusto},
                 {QStringLiteral("C"), c}});
        return c;
    }
    // The numbers listed, in order.
    QStringList numeros(const TRel_Autoriza::Filtro &filtro = {})
    {
        relatorio->Periodo(inicio, fim);
        // Called even with an empty filter, so that the conditions of the previous run on the same
        // object do not stay in force.
        relatorio->Filtra(filtro);
        ReportDocument doc;
        EXPECT_DB(doc = relatorio->prepare());
        // Kept before the rows are read, so a run that lists nothing can still be examined.
        ultimo = doc;
        QStringList n;
        for (const QStringList &l : linhas(doc))
            n << l.first();
        return n;
    }

    const QDate fim = QDate::currentDate().addDays(-400);
    // Computed from fim, which therefore has to be declared first: members are initialised in the
    // order of their declaration.
    const QDate inicio = fim.addDays(-10);
    ReportDocument ultimo;
    std::unique_ptr<TRel_Autoriza> relatorio;
};

TEST_F(TRel_AutorizaTest, GroupedByStatusNameInStatusThenDateOrderWithUnknownStatusesUnderAnEmptyName)
{
    // Created in an order that is neither that of the statuses nor that of the dates, so the
    // expected list cannot come out right by order of creation.
    const qint64 autorizada = cotacao(7, inicio.addDays(1));
    const qint64 aberta2 = cotacao(2, inicio.addDays(5));
    const qint64 aberta1 = cotacao(2, inicio.addDays(2));
    // Status 9 has no name, and the date is the last day of the period, which must be included.
    const qint64 estranha = cotacao(9, fim);
    // This one and the next lie one day outside the period, one on each side, and must not be
    // listed.
    cotacao(2, fim.addDays(1));
    cotacao(2, inicio.addDays(-1));

    EXPECT_EQ(numeros(), (QStringList{QString::number(aberta1), QString::number(aberta2), QString::number(autorizada),
                                      QString::number(estranha)}));
    // The third header is an empty row: the unnamed status still opens its group but prints no
    // text there.
    EXPECT_EQ(linhas(ultimo, BandType::GroupHeader),
              (std::vector<QStringList>{{QStringLiteral("Aberta")}, {QStringLiteral("Autorizada")}, {}}));
    const QStringList l = linhas(ultimo).front();
    EXPECT_EQ(l.mid(1, 1), QStringList{inicio.addDays(2).toString(QStringLiteral("dd/MM/yyyy"))});
    EXPECT_EQ(l.last(), QStringLiteral("150,50"));
    const QStringList t = textos(ultimo);
    EXPECT_TRUE(t.contains(inicio.toString(QStringLiteral("dd/MM/yyyy"))));
    EXPECT_TRUE(t.contains(QStringLiteral("Relação de Pedidos")));

    // Names exist for 1 to 8; 0 and 9 are the nearest values outside and must give an empty text.
    for (int s = 0; s <= 9; ++s)
        EXPECT_EQ(TRel_Autoriza::NomeSituacao(s).isEmpty(), s < 1 || s > 8) << s;
    EXPECT_EQ(TRel_Autoriza::NomeSituacao(8), QStringLiteral("Concluída"));
    EXPECT_TRUE(TRel_Autoriza::NomeSituacao(QVariant()).isEmpty());
}

TEST_F(TRel_AutorizaTest, LineFiltersKeepEachQuotationOnceAndWorkWithTheQuotationFilters)
{
    const qint64 dipirona = novoProduto(QStringLiteral("DIPIRONA 500 MG"), classeA, grupo1);
    const qint64 gaze = novoProduto(QStringLiteral("GAZE 7,5 CM"), classeB, grupo3);
    const int outro = cadastro(QStringLiteral("FARMA NORTE"));
    const QVariant cc = le(a.dbs.zelva(), QStringLiteral("SELECT MIN(CCUSTO) FROM CCUSTO"));

    // Holds the product twice, from two suppliers.
    const qint64 duas = cotacao(2, inicio.addDays(1), cc);
    linha(duas, dipirona, QStringLiteral("1"), {}, {}, fornecedor);
    linha(duas, dipirona, QStringLiteral("2"), {}, {}, outro);
    const qint64 gazes = cotacao(6, inicio.addDays(2));
    linha(gazes, gaze, QStringLiteral("1"), {}, {}, outro);
    // Has no lines at all, so a product or supplier filter must drop it, while the cost centre and
    // the status must still find it.
    const qint64 vazia = cotacao(6, inicio.addDays(3), cc);
    // One line of each, neither is a line of that product from that supplier.
    const qint64 cruzada = cotacao(2, inicio.addDays(4));
    linha(cruzada, dipirona, QStringLiteral("1"), {}, {}, outro);
    linha(cruzada, gaze, QStringLiteral("1"), {}, {}, fornecedor);

    // Turns the numbers into the texts the report prints, so that expected and listed values
    // compare directly.
    const auto n = [](std::initializer_list<qint64> v) {
        QStringList l;
        for (qint64 x : v)
            l << QString::number(x);
        return l;
    };
    using F = TRel_Autoriza::Filtro;
    struct Caso {
        const char *nome;
        F filtro;
        QStringList esperado;
    };
    // Status orders the results before date: duas and cruzada have status 2, gazes and vazia
    // status 6. Product and supplier given together must be met by one and the same line, which
    // leaves out cruzada, although it satisfies each of them alone. With all four filters it is
    // the second line of duas that matches. Members not named in a filter keep their defaults and
    // add no condition.
    const Caso casos[] = {
        {"nenhum", {}, n({duas, cruzada, gazes, vazia})},
        {"produto", F{.produto = dipirona}, n({duas, cruzada})},
        {"fornecedor", F{.fornecedor = outro}, n({duas, cruzada, gazes})},
        {"produto do fornecedor", F{.produto = dipirona, .fornecedor = fornecedor}, n({duas})},
        {"centro de custo", F{.ccusto = cc.toLongLong()}, n({duas, vazia})},
        {"situação", F{.situacao = 6}, n({gazes, vazia})},
        {"todos", F{.ccusto = cc.toLongLong(), .produto = dipirona, .fornecedor = outro, .situacao = 2}, n({duas})},
        {"nada", F{.produto = gaze, .situacao = 7}, {}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(numeros(caso.filtro), caso.esperado);
    }
}

TEST_F(TRel_AutorizaTest, APeriodWithoutQuotationsStillPrintsItsTitleAndFooter)
{
    EXPECT_TRUE(numeros().isEmpty());
    // The empty list still yields one page, so this is fatal only when even the frame of the
    // report is missing.
    ASSERT_EQ(ultimo.pageCount(), 1);
    const QString t = pdf(ultimo);
    for (const char *esperado : {"Relação de Pedidos", "Número", "Validade", "Rel_Autoriza"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(esperado))) << esperado << "\n" << t.toStdString();
}

} // namespace
