/*
 * Checks the finance export screen against the local databases: the list and its filters, the
 * sharing of instalments, the refusals and the linking of documents. A test sets company
 * parameters and writes stock entries first, then opens the screen with abre and presses its
 * buttons through the Click methods. Results are read back with fresh queries on the finance and
 * stock databases, and messages from the prompter, whose last item is the latest one shown.
 */
#include "ImportaNotasAmbiente.h"

#include "base/Recusa.h"

namespace {

using Tela = TImportaNotasEstoque;

// Gives a title's CPR3 rows in SEQUENCIA order as value/cost centre/department, joined by spaces,
// so one comparison covers amounts, codes and order. A title without rows gives an empty string.
QString valores(Database &f, int titulo)
{
    Transaction tr(f);
    Query q(tr);
    q.setSql("SELECT VALOR, CUSTOS, DEPTO FROM CPR3 WHERE NUMEROCPR = :N ORDER BY SEQUENCIA");
    q.setParam("N", titulo);
    QStringList s;
    for (q.open(); !q.eof(); q.next())
        s << q.field(0).asDecimal().toString(2) + "/" + q.field(1).asString() + "/" + q.field(2).asString();
    return s.join(' ');
}

class ImportaNotasTest : public ImportaNotasAmbiente {};

TEST_F(ImportaNotasTest, ListaSoComprasDoPeriodoSemTransferencias)
{
    // The fields are entry number, invoice number, total, instalments, apportionment rows (cost
    // centre, department, value), natures with their values, and a transfer mark. The entry type
    // and date may follow.
    grava({501, "100", 300, {300}, {}, {}, {}});
    grava({502, "101", 300, {300}, {}, {}, QStringLiteral("TR55")});                  // a received transfer
    grava({503, "102", 300, {300}, {}, {}, {}, QStringLiteral("2")});                  // not a purchase
    grava({504, "103", 0, {}, {}, {}, {}});                                            // nothing to pay
    Entrada ultimo{505, "104", 50, {50}, {}, {}, {}};
    ultimo.dataEntr = QDateTime(QDate(2031, 12, 31), QTime(23, 58, 59));               // the last day, late
    grava(ultimo);
    Entrada depois{506, "105", 50, {50}, {}, {}, {}};
    // Midnight on 1 January is the first instant outside the period, so together with 505 it pins
    // the upper limit: the whole last day counts and nothing after it.
    depois.dataEntr = QDateTime(QDate(2032, 1, 1), QTime(0, 0));
    grava(depois);

    Tela &t = abre();
    QStringList nfs;
    for (t.Entradas.first(); !t.Entradas.eof(); t.Entradas.next())
        nfs << t.Entradas.fieldByName("NUMERONF").asString();
    // Sorted here because the order in which the screen lists the entries is not what this check
    // is about.
    nfs.sort();
    EXPECT_EQ(nfs, QStringList({"100", "104"}));

    t.OrdenaPor("NUMERO");
    t.Entradas.first();
    EXPECT_EQ(t.Entradas.fieldByName("NUMERO").asInteger(), 501);
    // Asking for the same column again reverses the order, so the first row goes from 501 to 505.
    t.OrdenaPor("NUMERO");
    t.Entradas.first();
    EXPECT_EQ(t.Entradas.fieldByName("NUMERO").asInteger(), 505);
    EXPECT_TRUE(t.BuscarNF("100"));
    EXPECT_EQ(t.Entradas.fieldByName("NUMERO").asInteger(), 501);

    // The range takes the period's place: 506, of the next year, is listed too.
    t.AplicaFiltroAvancadoClick("505", "506");
    EXPECT_EQ(t.Entradas.recordCount(), 2);
    // A limit that is not a number is refused with a message instead of becoming part of the
    // filter.
    EXPECT_THROW(t.AplicaFiltroAvancadoClick("1) or (1=1", "9"), Recusa);
    EXPECT_EQ(a.prompter.shown.back().text, "Informe números de lançamento válidos.");
}

// Mode R: instalments equal to apportionment rows take them in turn; otherwise each
// instalment is shared by the rows' weights.
TEST_F(ImportaNotasTest, ModoRRateioPorLinhasDaEntrada)
{
    grava({601, "200", 300, {100, 100, 100}, {{31, 7, 100}, {45, 8, 100}}, {}, {}});
    grava({602, "201", 400, {200, 200}, {{31, 7, 300}, {45, 8, 100}}, {}, {}});
    Tela &t = abre();
    // Two calls leave the list in descending order, which puts 601 last. The export must then work
    // on the current row, not on the first.
    t.OrdenaPor("NUMERO");
    t.OrdenaPor("NUMERO");
    t.Entradas.last();
    ASSERT_EQ(t.Entradas.fieldByName("NUMERO").asInteger(), 601);
    ASSERT_TRUE(t.ExportarLancamentosClick());
    // The first 33 characters run up to and including the line break; what follows is not
    // compared.
    EXPECT_EQ(a.prompter.shown.back().text.left(33), "Importação Realizada com Sucesso\r");

    Database &f = a.dbs.financeiro();
    const int titulo = le(f, "SELECT NUMEROCPR FROM CPR1 WHERE NUMEROSTK = 601").toInt();
    ASSERT_GT(titulo, 0);
    // Each instalment of 100 equals a row of 100, so the first takes 31/7, the second 45/8, and
    // the third starts again at 31/7.
    EXPECT_EQ(valores(f, titulo), "100.00/31/7 100.00/45/8 100.00/31/7");
    EXPECT_EQ(le(f, QStringLiteral("SELECT HISTORICO || '|' || TIPODOC || '|' || VALOR || '|' || VALIDADO || '|' || "
                                  "VENCIMENTO FROM CPR1 WHERE NUMEROCPR = %1").arg(titulo)).toString(),
              "NF 200-DISTRIBUIDORA |N. Fiscal|300.00|S|2031-04-10");
    EXPECT_EQ(conta(f, QStringLiteral("SELECT COUNT(*) FROM CPR2 WHERE NUMEROCPR = %1 AND TIPODOC = 'Entrada' "
                                     "AND PREVISAO = VENCIMENTO").arg(titulo)), 3);
    // In SQL a null operand makes the whole concatenation null, so this match also proves that
    // both columns were filled.
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT IMPORTADA || LANCAFIN FROM ENTRA1 WHERE NUMERO = 601").toString(),
              "S" + QString::number(titulo));

    ASSERT_TRUE(t.Entradas.locate("NUMERO", 602));
    ASSERT_TRUE(t.ExportarLancamentosClick());
    const int segundo = le(f, "SELECT NUMEROCPR FROM CPR1 WHERE NUMEROSTK = 602").toInt();
    // The instalments of 200 equal neither row, so the weights 300 and 100 apply: 200 x 300/400 =
    // 150 and 200 x 100/400 = 50, repeated for each instalment.
    EXPECT_EQ(valores(f, segundo), "150.00/31/7 50.00/45/8 150.00/31/7 50.00/45/8");
}

// Mode N: each instalment is shared by the natures of the entry's lines, rounded half to even.
TEST_F(ImportaNotasTest, ModoNRateioPorNatureza)
{
    // This parameter selects the sharing by natures and has to be in place before the screen
    // opens.
    parametros.push_back({"MostraCalcEntrada", "S"});
    grava({701, "300", 300.005, {100, 100, 100}, {}, {{9001, 200}, {9002, 100}}, {}});
    Tela &t = abre();
    ASSERT_TRUE(t.mostraNaturezas());
    ASSERT_TRUE(t.ExportarLancamentosClick());
    Database &f = a.dbs.financeiro();
    const int titulo = le(f, "SELECT NUMEROCPR FROM CPR1 WHERE NUMEROSTK = 701").toInt();
    // The natures weigh 200 and 100 out of 300, so an instalment of 100 splits into 66.67 for 31/7
    // and 33.33 for 45/7. The two rounded parts still add up to 100.00.
    EXPECT_EQ(valores(f, titulo), "33.33/45/7 66.67/31/7 33.33/45/7 66.67/31/7 33.33/45/7 66.67/31/7");
    // 300.005 halves to the even cent.
    EXPECT_EQ(le(f, QStringLiteral("SELECT VALOR FROM CPR1 WHERE NUMEROCPR = %1").arg(titulo)).value<Decimal>().toString(2),
              "300.00");
}

TEST_F(ImportaNotasTest, EntradaJaImportadaSoERemarcada)
{
    grava({801, "400", 100, {100}, {{31, 7, 100}}, {}, {}});
    Tela &t = abre();
    ASSERT_TRUE(t.ExportarLancamentosClick());
    Database &z = a.dbs.zelva();
    // Wipes the marks in the stock database only. The title stays in finance with NUMEROSTK 801,
    // as if the export had stopped between the two databases.
    ASSERT_DB(z.executeImmediate("UPDATE ENTRA1 SET IMPORTADA = NULL, LANCAFIN = NULL, DATAIMPORT = NULL"));
    // Applying the filter again reloads the list, so the screen works from the cleared marks.
    t.AplicaFiltroClick();
    ASSERT_TRUE(t.ExportarLancamentosClick());
    const int titulo = le(a.dbs.financeiro(), "SELECT NUMEROCPR FROM CPR1 WHERE NUMEROSTK = 801").toInt();
    // Still one title: the second export recognises the existing one, says so once, and only
    // writes the marks back.
    EXPECT_EQ(conta(a.dbs.financeiro(), "SELECT COUNT(*) FROM CPR1"), 1);
    EXPECT_EQ(a.prompter.texts().filter("já importado conf. CPR num. " + QString::number(titulo)).size(), 1);
    EXPECT_EQ(le(z, "SELECT IMPORTADA || LANCAFIN || '|' || IIF(CAST(DATAIMPORT AS DATE) = CURRENT_DATE, 'hoje', '') FROM ENTRA1").toString(),
              "S" + QString::number(titulo) + "|hoje");
}

// A stop once the title is written leaves nothing of it in the finance database.
TEST_F(ImportaNotasTest, ParadaDepoisDoTituloNaoDeixaTitulo)
{
    // Department 0 is what stops this export; the value and the cost centre are filled in, so the
    // earlier check on the apportionment lets it through.
    grava({901, "500", 100, {100}, {{31, 0, 100}}, {}, {}});
    Tela &t = abre();
    EXPECT_THROW(t.ExportarLancamentosClick(), Recusa);
    Database &f = a.dbs.financeiro();
    EXPECT_EQ(a.prompter.shown.back().text, "Nota sem centro de custo/depto. Favor checar entrada: 901");
    for (const char *tabela : {"CPR1", "CPR2", "CPR3"})
        EXPECT_EQ(conta(f, QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabela))), 0) << tabela;
    // The shared CPR3 dataset must not stay in edit mode, or the next export would start on a
    // half-made row.
    EXPECT_FALSE(a.dados->CPR3().isEditing());
    EXPECT_TRUE(le(a.dbs.zelva(), "SELECT IMPORTADA FROM ENTRA1").isNull());
}

// One refusal: the case's name, the company parameter to switch on (an empty string for none), the
// entry's instalments and apportionment rows, and the exact message expected.
struct CasoRecusa {
    const char *nome;
    const char *parametro;
    std::vector<double> parcelas;
    std::vector<std::tuple<int, int, double>> rateio;
    const char *mensagem;
};

class RecusasAntesDoTitulo : public ImportaNotasAmbiente, public ::testing::WithParamInterface<CasoRecusa> {};

TEST_P(RecusasAntesDoTitulo, NadaEscrito)
{
    const CasoRecusa &c = GetParam();
    // Tests the first character: an empty name ends at once, and no parameter is added.
    if (*c.parametro)
        parametros.push_back({QLatin1String(c.parametro), "S"});
    grava({911, "600", 100, c.parcelas, c.rateio, {}, {}});
    Tela &t = abre();
    // These checks show their message and leave with SilentAbort, before a title is written.
    EXPECT_THROW(t.ExportarLancamentosClick(), SilentAbort);
    EXPECT_EQ(a.prompter.shown.back().text, QString::fromUtf8(c.mensagem));
    EXPECT_EQ(conta(a.dbs.financeiro(), "SELECT COUNT(*) FROM CPR1"), 0);
}

// The first two cases depend on a parameter, the third on none: its first row is worth 0, and the
// 100 in the second row does not save it. The lambda uses nome as the test's name, so nome must
// hold only letters, digits or underscores and be unique.
INSTANTIATE_TEST_SUITE_P(
    Casos, RecusasAntesDoTitulo,
    ::testing::Values(
        CasoRecusa{"SemRateio", "SoImpComCCustoNotaEstoque", {100}, {},
                   "Atenção! Nota de entrada sem valor para o Centro de Custos, Favor corrigir.\r"
                   "Parametro \"SoImpComCCustoNotaEstoque\" "},
        CasoRecusa{"SemParcelas", "SoImpComParcelasNotaEstoque", {}, {{31, 7, 100}},
                   "Atenção! Nota de entrada sem parcelas!, Favor corrigir.\rParametro \"SoImpComParcelasNotaEstoque\" "},
        CasoRecusa{"PrimeiroRateioZero", "", {100}, {{31, 7, 0}, {45, 7, 100}},
                   "Atenção! Nota de entrada sem valor para o Centro de Custos!  "}),
    [](const auto &info) { return std::string(info.param.nome); });

TEST_F(ImportaNotasTest, ExportarTudoParaNaPrimeiraFalha)
{
    grava({1001, "700", 100, {100}, {{31, 7, 100}}, {}, {}});
    // The middle entry has department 0, and the ascending order set below makes it the second one
    // tried.
    grava({1002, "701", 100, {100}, {{31, 0, 100}}, {}, {}});
    grava({1003, "702", 100, {100}, {{31, 7, 100}}, {}, {}});
    Tela &t = abre();
    t.OrdenaPor("NUMERO");
    t.Entradas.first();
    // The stop does not reach the caller as an exception. What was exported before it stays: 1001
    // has its title and mark, while 1002 and 1003 have none.
    t.ExportarTudoClick();
    // The flag for single imports is back on after the run, so a later single export tells its
    // success again.
    EXPECT_TRUE(t.importacaoUnica());
    Database &f = a.dbs.financeiro();
    EXPECT_EQ(conta(f, "SELECT COUNT(*) FROM CPR1 WHERE NUMEROSTK = 1001"), 1);
    EXPECT_EQ(conta(f, "SELECT COUNT(*) FROM CPR1 WHERE NUMEROSTK IN (1002, 1003)"), 0);
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM ENTRA1 WHERE IMPORTADA = 'S'"), 1);
    // The run tells no single-import success.
    EXPECT_TRUE(a.prompter.texts().filter("Importação Realizada com Sucesso").isEmpty());
}

TEST_F(ImportaNotasTest, ListaVaziaNaoExporta)
{
    Tela &t = abre();
    // An empty list is answered with a message and false, not with an exception.
    EXPECT_FALSE(t.ExportarLancamentosClick());
    EXPECT_EQ(a.prompter.shown.back().text, "Não existem registros para exportar!");
}

TEST_F(ImportaNotasTest, DocumentosLigamTituloDoMesmoFornecedorEDocumento)
{
    grava({1101, "800", 100, {100}, {{31, 7, 100}}, {}, {}});
    Tela &t = abre();
    // Nothing has been exported and no title matches by supplier and document, so there is nothing
    // to link.
    t.ImportarImagemClick();
    EXPECT_EQ(a.prompter.shown.back().text.left(45), "Não foi Encontrado nenhum CPR para importação");
    Database &f = a.dbs.financeiro();
    ASSERT_DB(f.executeImmediate("INSERT INTO CPR1 (NUMEROCPR, TIPO, CLIFOR, DOCUMENTO) VALUES (0, 'P', 1, '800')"));
    // A second title with the same supplier and document makes the choice ambiguous. The lower
    // number wins: it gets NUMEROSTK 1101 and the other stays without one, read as 0.
    ASSERT_DB(f.executeImmediate("INSERT INTO CPR1 (NUMEROCPR, TIPO, CLIFOR, DOCUMENTO) VALUES (0, 'P', 1, '800')"));
    t.ImportarImagemClick();
    const int menor = le(f, "SELECT MIN(NUMEROCPR) FROM CPR1").toInt();
    EXPECT_EQ(le(f, "SELECT LIST(COALESCE(NUMEROSTK, 0)) FROM (SELECT NUMEROSTK FROM CPR1 ORDER BY NUMEROCPR)").toString(),
              "1101,0");
    EXPECT_EQ(a.prompter.shown.back().text,
              "Importação de Imagem Realizada com Sucesso\rC.P.R nº " + QString::number(menor));
    EXPECT_EQ(t.chavesDocumentos(), QStringList({"EST11101", "CONTACAO0"}));
}

TEST(ImportaNotasSemFinanceiro, TelaRecusaENaoAbre)
{
    // Only these two databases are created, so finance is absent and the constructor itself
    // throws.
    AmbienteDados a(TestDatabases::Content::Empty, {QStringLiteral("fatura"), QStringLiteral("zelva")});
    a.cria();
    EXPECT_THROW(TImportaNotasEstoque t(*a.dados), Recusa);
    // Must be an ASSERT, since calling back() on an empty container is undefined.
    ASSERT_FALSE(a.prompter.shown.empty());
    EXPECT_EQ(a.prompter.shown.back().text, "Banco de dados financeiro não configurado");
}

} // namespace

namespace {

// The cost centre asked as the screen opens is a code: "abc" is refused and asked again, a code
// typed is taken, and a closed prompt keeps the company's own.
TEST_F(ImportaNotasTest, TheCostCentreAskedAtTheStartIsACode)
{
    parametros.push_back({QStringLiteral("DeptoImportacao"), QStringLiteral("7")});
    a.cria();
    // Answers are used in order: "abc" is not a number, "1,5" is a number but not a whole one, and
    // "12" is taken. Hence two messages.
    a.prompter.inputs = {QStringLiteral("abc"), QStringLiteral("1,5"), QStringLiteral("12")};
    EXPECT_EQ(abre().deptoImportacao(), "12");
    EXPECT_EQ(a.prompter.texts(), (QStringList{"'abc' não é um valor numérico válido", "'1,5' não é um valor inteiro válido"}));
    a.prompter.shown.clear();
    // The empty optional stands for the closed prompt, after which the parameter's 7 is kept.
    a.prompter.inputs = {QStringLiteral("abc"), std::nullopt};
    EXPECT_EQ(abre().deptoImportacao(), "7");
}

} // namespace
