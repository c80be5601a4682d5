// The statistics of requisitions by purchase reason, the supplier prices by substance and the
// supplier list with its filter, laid out over copies of the demo databases.

#include "AmbienteImpressos.h"

#include "purchasing/TEstMotivoCompra.h"
#include "purchasing/TFiltroClifor.h"
#include "purchasing/TFiltroMotivoCompra.h"
#include "purchasing/TListaAVF.h"
#include "purchasing/TListaFornecedor2.h"

#include "support/ScriptedPrompter.h"

namespace {

// Seeds requisitions, suppliers, products and prices, prepares the reports and compares the cells
// of their bands with expected text. The fixture adds seeding helpers, a reader for the summary
// band and a fixed period to the inherited databases. Some reports are built directly, others
// through their filter object, whose selection line is also run as SQL to learn how many rows to
// expect. Rows have to be in place before prepare(), and several tests check that the report's
// query is closed again afterwards.
class RelatoriosCompras : public AmbienteImpressos {
protected:
    // A requisition of reason `motivo` dated `data`, totalling `total`.
    void requisicao(int motivo, const QDate &data, const QString &total)
    {
        // criaCotacao makes the row; the update then overwrites the three columns these tests
        // vary. The total travels as text, so no binary rounding enters the sums.
        const qint64 c = criaCotacao();
        // The 08:00 matters on the last day: a requisition of 31/03 at 08:00 must still count in a
        // period ending on 31/03, which a comparison with midnight would miss.
        executa(a.dbs.zelva(), QStringLiteral("UPDATE PEDIDO SET MOTIVOCOMPRA = :M, DATA = :D, TOTAL = :T WHERE NUMERO = :C"),
                {{QStringLiteral("M"), motivo},
                 {QStringLiteral("D"), QDateTime(data, QTime(8, 0))},
                 {QStringLiteral("T"), total},
                 {QStringLiteral("C"), c}});
    }
    int motivo(const QString &nome)
    {
        // The key is read back with RETURNING, since the tests need the number the row ended up
        // with and not the 0 sent.
        return le(a.dbs.zelva(), QStringLiteral("INSERT INTO MOTIVOCOMPRA (INDICE, NOME) VALUES (0, :N) RETURNING INDICE"),
                  {{QStringLiteral("N"), nome}})
            .toInt();
    }
    // Joins the cells of the first summary band with '|' so that a test can compare its beginning.
    // The document must have such a band, as front() is taken unchecked.
    static QString resumo(const ReportDocument &doc) { return linhas(doc, BandType::Summary).front().join(u'|'); }
    // With ZELVARO_CAPTURA naming a folder, the report is also written there as a PDF to look at.
    static void captura(const ReportDocument &doc, const QString &nome)
    {
        // Does nothing unless the variable is set, so ordinary runs leave no files behind. The
        // name is given without its extension.
        if (qEnvironmentVariableIsSet("ZELVARO_CAPTURA"))
            PdfRenderer::render(doc, qEnvironmentVariable("ZELVARO_CAPTURA") + u'/' + nome + QStringLiteral(".pdf"));
    }

    // The period's two ends; requisitions are dated on both of them and one day past the end to
    // pin down that the limits are inclusive.
    const QDate inicio = QDate(2019, 3, 1);
    const QDate fim = QDate(2019, 3, 31);
};

// Rows by reason, most frequent first, with their shares of the count and of the value; a
// requisition whose reason is not registered forms its own row; requisitions outside the
// period count nowhere.
TEST_F(RelatoriosCompras, ReasonsCountedAndTotalledWithTheirShares)
{
    const int reposicao = motivo(QStringLiteral("REPOSIÇÃO TESTE"));
    const int urgente = motivo(QStringLiteral("URGÊNCIA TESTE"));
    // Inside the period: 100 + 200 for the first reason, 700 for the second and 0 for the
    // unregistered one, so 4 requisitions worth 1000. The 5000.00 falls on 01/04 and would upset
    // every share if it were counted.
    requisicao(reposicao, inicio, QStringLiteral("100.00"));
    requisicao(reposicao, fim, QStringLiteral("200.00"));
    requisicao(urgente, inicio.addDays(3), QStringLiteral("700.00"));
    requisicao(987654, inicio.addDays(4), QStringLiteral("0.00"));
    requisicao(urgente, fim.addDays(1), QStringLiteral("5000.00"));

    TFiltroMotivoCompra filtro(*a.dados);
    filtro.w_Data1 = inicio;
    filtro.w_Data2 = fim;
    OpcoesSaida opcoes;
    // The filter returns a general report pointer; the cast is unchecked and relies on this filter
    // preparing a TEstMotivoCompra. The test does not delete it, and filtro stays alive for as
    // long as it is used.
    auto *relatorio = static_cast<TEstMotivoCompra *>(filtro.PreparaRelatorio(FiltroRelatorio::TagTela, opcoes));
    ASSERT_NE(relatorio, nullptr);
    ReportDocument doc;
    EXPECT_DB(doc = relatorio->prepare());
    const std::vector<QStringList> l = linhas(doc);
    // Exactly three rows also requires that the demo data has no requisitions of its own in March
    // 2019.
    ASSERT_EQ(l.size(), 3u);
    // 2 of 4 requisitions make 50%, and 300 of 1000 make 30%.
    EXPECT_EQ(l[0], (QStringList{QString::number(reposicao), QStringLiteral("REPOSIÇÃO TESTE"), QStringLiteral("2"),
                                 QStringLiteral("50%"), QStringLiteral("300,00"), QStringLiteral("30%")}));
    // Both remaining reasons have one requisition; the one worth 700,00 is expected ahead of the
    // one worth nothing. mid(2) skips its code and name.
    EXPECT_EQ(l[1].mid(2), (QStringList{QStringLiteral("1"), QStringLiteral("25%"), QStringLiteral("700,00"),
                                        QStringLiteral("70%")}));
    // Five cells instead of six: an unregistered reason has no name to print between its code and
    // its count.
    EXPECT_EQ(l[2], (QStringList{QStringLiteral("987654"), QStringLiteral("1"), QStringLiteral("25%"),
                                 QStringLiteral("0,00"), QStringLiteral("0%")}));
    EXPECT_EQ(relatorio->x_Quant, 4);
    EXPECT_EQ(relatorio->x_Total, Decimal(1000));
    // The summary prints the count with two decimals, 4,00, unlike the plain 2 and 1 of the rows.
    // Only the beginning is compared, so further cells do not matter.
    EXPECT_TRUE(resumo(doc).startsWith(QStringLiteral("4,00|1.000,00"))) << resumo(doc).toStdString();
    captura(doc, QStringLiteral("motivos"));
    EXPECT_TRUE(textos(doc).contains(QStringLiteral("01/03/2019")));
    EXPECT_FALSE(relatorio->Motivos.active());

    // A period without requisitions: the headings and a summary of zeros, no share divided by 0.
    filtro.w_Data1 = filtro.w_Data2 = QDate(2001, 1, 1);
    // The same report object is prepared a second time with new dates, so the sums must start
    // afresh: left-overs from the first run would show 4 and 1.000,00 in the summary.
    relatorio->Periodo(filtro.w_Data1, filtro.w_Data2);
    EXPECT_DB(doc = relatorio->prepare());
    EXPECT_TRUE(linhas(doc).empty());
    EXPECT_TRUE(resumo(doc).startsWith(QStringLiteral("0,00|0,00"))) << resumo(doc).toStdString();
    EXPECT_TRUE(textos(doc).contains(QStringLiteral("Quant.")));
}

// Active class-1 products under their substance with each quoted price, oldest first; a
// product without a sub-group is listed; one without prices prints an empty line; class 2 and
// inactive products are not listed.
// Active suppliers only, under their supplier group, by name within it, each with its code,
// name, tax number, phone and e-mail.
TEST_F(RelatoriosCompras, SuppliersListedUnderTheirGroups)
{
    const int grupo = le(a.dbs.zelva(), QStringLiteral("INSERT INTO GRUPOFORNEC (INDICE, DESCRICAO) VALUES (0, "
                                                       "'AAA GRUPO TESTE') RETURNING INDICE"))
                          .toInt();
    // Within this test the lambda hides the fixture's supplier number of the same name. Only name,
    // group and active flag vary; the other columns are constants, which the row check below
    // repeats.
    const auto fornecedor = [&](const QString &nome, const QVariant &grupoFornec, const QString &ativo) {
        executa(a.dbs.zelva(),
                QStringLiteral("INSERT INTO CADASTRO (FORNECEDOR, NOME, CGC, TELEFONE, EMAIL, GRUPOFORNEC, ATIVO, CODIGO, A_CODIGO1) "
                               "VALUES (0, :N, '12345678000190', '7133330000', 'compras@teste.com', :G, :A, 1, 1)"),
                {{QStringLiteral("N"), nome}, {QStringLiteral("G"), grupoFornec}, {QStringLiteral("A"), ativo}});
    };
    // B goes in before A, so the order of insertion cannot pass for the order by name.
    fornecedor(QStringLiteral("ZZ FORNECEDOR B"), grupo, QStringLiteral("S"));
    fornecedor(QStringLiteral("ZZ FORNECEDOR A"), grupo, QStringLiteral("S"));
    fornecedor(QStringLiteral("ZZ FORNECEDOR INATIVO"), grupo, QStringLiteral("N"));

    TListaFornecedor2 lista(a.sgbd->TransZelva(), a.dados.get());
    ReportDocument doc;
    ASSERT_DB(doc = lista.prepare());
    const std::vector<QStringList> grupos = linhas(doc, BandType::GroupHeader);
    const QStringList grupoTeste{QStringLiteral("Grupo:"), QStringLiteral("AAA GRUPO TESTE")};
    // The position of the group is left open; only its heading, label and name together, has to
    // appear.
    EXPECT_NE(std::find(grupos.begin(), grupos.end(), grupoTeste), grupos.end());
    const std::vector<QStringList> l = linhas(doc);
    const auto primeiro = std::find_if(l.begin(), l.end(), [](const QStringList &x) {
        return x.contains(QStringLiteral("ZZ FORNECEDOR A"));
    });
    ASSERT_NE(primeiro, l.end());
    // The supplier after A is read below, so there must be one; the check on primeiro itself comes
    // first because an end iterator may not be advanced.
    ASSERT_NE(primeiro + 1, l.end());
    // mid(1) leaves out the supplier's number, which the test does not fix beforehand.
    EXPECT_EQ(primeiro->mid(1), (QStringList{QStringLiteral("ZZ FORNECEDOR A"), QStringLiteral("12345678000190"),
                                       QStringLiteral("7133330000"), QStringLiteral("compras@teste.com")}));
    EXPECT_EQ((primeiro + 1)->at(1), QStringLiteral("ZZ FORNECEDOR B"));
    // Ties the number of rows to all active suppliers in the table, whatever their group, so one
    // left out or listed twice is noticed.
    EXPECT_EQ(int(l.size()),
              le(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM CADASTRO WHERE ATIVO = 'S'")).toInt());
    EXPECT_FALSE(textos(doc).contains(QStringLiteral("ZZ FORNECEDOR INATIVO")));
    EXPECT_EQ(linhas(doc, BandType::ColumnHeader).front(),
              (QStringList{QStringLiteral("Núm."), QStringLiteral("Razão Social"), QStringLiteral("C.N.P.J."),
                           QStringLiteral("Telefone"), QStringLiteral("email")}));
    EXPECT_FALSE(lista.Fornec.active());
}

// Four products share a new substance and differ in one respect each: priced, without prices,
// class 2, inactive. The names starting with AA are meant to sort ahead of the demo data, so the
// expected rows can be looked for at the start of the document.
TEST_F(RelatoriosCompras, SupplierPricesBySubstance)
{
    const int substancia =
        le(a.dbs.zelva(), QStringLiteral("INSERT INTO SUBSTANCIAS (SUB_CODIX, SUB_DESC) VALUES (0, 'AAA SUBSTANCIA TESTE') "
                          "RETURNING SUB_CODIX"))
            .toInt();
    // Hides the fixture's own produto within this test. SUBGRUPO stays NULL for all four, so the
    // two listed ones also show that a missing sub-group drops nothing.
    const auto produto = [&](const QString &nome, int tipo, const QString &ativo) {
        return le(a.dbs.zelva(), QStringLiteral("INSERT INTO PRODUTOS (NUMERO, A_NOME, TIPO, SUB_CODI, ATIVO, FABRICANTE, SUBGRUPO) "
                                 "VALUES (0, :N, :T, :S, :A, 'LAB X', NULL) RETURNING NUMERO"),
                  {{QStringLiteral("N"), nome},
                   {QStringLiteral("T"), tipo},
                   {QStringLiteral("S"), substancia},
                   {QStringLiteral("A"), ativo}})
            .toLongLong();
    };
    const qint64 cotado = produto(QStringLiteral("AAA COTADO"), 1, QStringLiteral("S"));
    const qint64 semPreco = produto(QStringLiteral("AAB SEM PRECO"), 1, QStringLiteral("S"));
    produto(QStringLiteral("AAC CLASSE DOIS"), 2, QStringLiteral("S"));
    produto(QStringLiteral("AAD INATIVO"), 1, QStringLiteral("N"));
    // Inserted as 2024-03, 2023-01, 2023-07: neither this order nor its reverse is the ascending
    // one expected in the report.
    for (const auto &[data, preco] : {std::pair{"2024-03-01", "12.00"}, std::pair{"2023-01-10", "10.50"},
                                      std::pair{"2023-07-20", "11.00"}})
        executa(a.dbs.zelva(), QStringLiteral("INSERT INTO VINCULO (NUMERO, PRODUTO, FORNECEDOR, PRECO, DATA, ATIVO) "
                               "VALUES (0, :P, :F, :V, :D, 'S')"),
                {{QStringLiteral("P"), cotado},
                 {QStringLiteral("F"), fornecedor},
                 {QStringLiteral("V"), QString::fromLatin1(preco)},
                 {QStringLiteral("D"), QDate::fromString(QString::fromLatin1(data), Qt::ISODate)}});

    TListaAVF lista(a.sgbd->TransZelva(), a.dados.get());
    ReportDocument doc;
    EXPECT_DB(doc = lista.prepare());
    const QStringList grupos = [&] {
        QStringList g;
        for (const QStringList &l : linhas(doc, BandType::GroupHeader))
            g << l.join(u' ');
        return g;
    }();
    EXPECT_EQ(grupos.front(), QStringLiteral("Classe: AAA SUBSTANCIA TESTE"));
    const std::vector<QStringList> produtos = linhas(doc);
    ASSERT_GE(produtos.size(), 2u);
    EXPECT_EQ(produtos[0].mid(0, 2), (QStringList{QString::number(cotado), QStringLiteral("AAA COTADO")}));
    EXPECT_EQ(produtos[1].mid(0, 2), (QStringList{QString::number(semPreco), QStringLiteral("AAB SEM PRECO")}));
    const QStringList todos = textos(doc);
    EXPECT_FALSE(todos.contains(QStringLiteral("AAC CLASSE DOIS")));
    EXPECT_FALSE(todos.contains(QStringLiteral("AAD INATIVO")));
    // The first three price lines belong to AAA COTADO, the first product listed. mid(2) keeps the
    // last two cells, date and price.
    std::vector<QStringList> precos = linhas(doc, BandType::SubDetail);
    ASSERT_GE(precos.size(), 3u);
    EXPECT_EQ(precos[0].mid(2), (QStringList{QStringLiteral("10/01/2023"), QStringLiteral("10,50")}));
    EXPECT_EQ(precos[1].mid(2), (QStringList{QStringLiteral("20/07/2023"), QStringLiteral("11,00")}));
    EXPECT_EQ(precos[2].mid(2), (QStringList{QStringLiteral("01/03/2024"), QStringLiteral("12,00")}));
    // The product without prices is followed by its empty line, then the next product.
    const ReportPage &pagina = doc.pages.front();
    // Keeps only the three band types that make up a product's block, so headings between them do
    // not disturb the sequence. Only the first page is read, and the first six such bands must fit
    // on it.
    std::vector<BandType> ordem;
    for (size_t b = 0; b < pagina.bands.size(); ++b)
        if (pagina.bands[b].type == BandType::Detail || pagina.bands[b].type == BandType::Child
            || pagina.bands[b].type == BandType::SubDetail)
            ordem.push_back(pagina.bands[b].type);
    ASSERT_GE(ordem.size(), 6u);
    // A product with three prices gives Detail and three SubDetail; the one without gives Detail
    // and a Child in place of the price lines.
    EXPECT_EQ((std::vector<BandType>(ordem.begin(), ordem.begin() + 6)),
              (std::vector<BandType>{BandType::Detail, BandType::SubDetail, BandType::SubDetail, BandType::SubDetail,
                                     BandType::Detail, BandType::Child}));
    EXPECT_FALSE(lista.IBQuery1.active());
    captura(doc, QStringLiteral("precos"));
}

// One state of the supplier filter together with the line it must produce. The texts are UTF-8
// literals and are converted where they are used.
struct CasoFiltro {
    // Becomes the end of the test's name and of the PDF's, so it must be unique and hold only
    // letters, digits or underscores.
    const char *nome;
    bool todos;
    std::vector<int> grupos;
    const char *tipo; // null: "Tipo" unticked
    // Compared character for character, spaces included, then appended to a SELECT for the
    // expected count. Empty means that the filter must refuse.
    const char *linha;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CasoFiltro; without it a failing case would be printed as raw bytes.
void PrintTo(const CasoFiltro &c, std::ostream *os) { *os << c.nome; }

// Joins the databases and helpers of the fixture above with the parameter that TEST_P needs.
class FiltroFornecedores : public RelatoriosCompras, public ::testing::WithParamInterface<CasoFiltro> {};

TEST_P(FiltroFornecedores, FilterLineAndTheRowsItLists)
{
    const CasoFiltro &c = GetParam();
    TFiltroClifor filtro(*a.dados);
    // The cases tick groups 1 to 3, so the list must offer them; the next check fixes the "0001-"
    // form that the tick loop reads the numbers from.
    ASSERT_GE(filtro.CheckListBox2.size(), 4u);
    EXPECT_EQ(filtro.CheckListBox2[0].item.left(5), QStringLiteral("0001-"));
    filtro.CheckBox1Click(c.todos);
    if (!c.todos)
        for (TFiltroClifor::Grupo &g : filtro.CheckListBox2)
            g.marcado = std::find(c.grupos.begin(), c.grupos.end(), g.item.left(4).toInt()) != c.grupos.end();
    // Null and empty differ: null leaves the box unticked and adds no condition, while "" ticks it
    // with nothing chosen and gives TIPO=''.
    if (c.tipo) {
        filtro.CheckBox3Click(true);
        filtro.cbTipo = QString::fromUtf8(c.tipo);
    }
    EXPECT_EQ(filtro.LinhaFiltro(), QString::fromUtf8(c.linha));

    // Has to exist before the report is asked for, so that the refusal's message is caught in
    // p.shown.
    ScriptedPrompter p;
    OpcoesSaida opcoes;
    Report *r = filtro.PreparaRelatorio(FiltroRelatorio::TagTela, opcoes);
    // An empty expected line is the refusal: no report, exactly one message, and nothing further
    // to compare.
    if (!*c.linha) {
        EXPECT_EQ(r, nullptr);
        ASSERT_EQ(p.shown.size(), 1u);
        return;
    }
    ASSERT_NE(r, nullptr);
    ReportDocument doc;
    EXPECT_DB(doc = r->prepare());
    // Counts with the very clause the filter produced, so the clause must be valid SQL and the
    // report must list as many rows as it selects.
    const int esperadas =
        le(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM CADASTRO ") + QString::fromUtf8(c.linha)).toInt();
    EXPECT_EQ(int(linhas(doc).size()), esperadas);
    captura(doc, QStringLiteral("fornecedores-") + QString::fromUtf8(c.nome));
}

// The spacing is part of the expectation: the group condition ends in a blank and the type
// condition begins with one, hence the two blanks before AND in GrupoETipo. DoisGrupos gives 3
// before 2 but expects 2 first, as the clause follows the list and not the case.
INSTANTIATE_TEST_SUITE_P(
    Casos, FiltroFornecedores,
    ::testing::Values(CasoFiltro{"Todos", true, {}, nullptr, "WHERE ATIVO='S'"},
                      CasoFiltro{"DoisGrupos", false, {3, 2}, nullptr,
                                 "WHERE ATIVO='S' AND ((GRUPOFORNEC=2) OR (GRUPOFORNEC=3)) "},
                      CasoFiltro{"Clientes", true, {}, "Cliente", "WHERE ATIVO='S' AND TIPO='Cliente'"},
                      CasoFiltro{"GrupoETipo", false, {1}, "Fornecedor",
                                 "WHERE ATIVO='S' AND ((GRUPOFORNEC=1))  AND TIPO='Fornecedor'"},
                      CasoFiltro{"TipoSemEscolha", true, {}, "", "WHERE ATIVO='S' AND TIPO=''"},
                      CasoFiltro{"NenhumGrupo", false, {}, nullptr, ""}),
    [](const ::testing::TestParamInfo<CasoFiltro> &info) { return std::string(info.param.nome); });

TEST_F(RelatoriosCompras, DoubleClickInvertsTheTicksAndTodosTicksThemAll)
{
    TFiltroClifor filtro(*a.dados);
    filtro.CheckBox1Click(false);
    filtro.CheckListBox2[1].marcado = false;
    // Each call flips the whole list, so entries 0 and 1, which start out different, swap states
    // and the second call brings them back.
    filtro.CheckListBox2DblClick();
    EXPECT_TRUE(filtro.CheckListBox2[1].marcado);
    EXPECT_FALSE(filtro.CheckListBox2[0].marcado);
    filtro.CheckListBox2DblClick();
    EXPECT_FALSE(filtro.CheckListBox2[1].marcado);
    EXPECT_TRUE(filtro.CheckListBox2[0].marcado);
    filtro.CheckBox1Click(true);
    for (const TFiltroClifor::Grupo &g : filtro.CheckListBox2)
        EXPECT_TRUE(g.marcado);
}

} // namespace
