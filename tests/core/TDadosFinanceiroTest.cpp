// Finance titles and movements written through the central data module: totals, the refusal
// of back-dated movements, the budget procedure chosen by the flags, and clean-ups that happen
// only once the change itself went through.

#include "TDadosAmbiente.h"

#include "base/SilentAbort.h"

namespace {

// Each test gets a fresh fixture object and so its own environment. Rows are put into the
// databases with plain SQL, the data module's datasets then act on them, and the outcome is mostly
// read back with conta(). Row numbers such as title 1 are written into the tests, so they depend
// on the tables starting empty.
class TDadosFinanceiro : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The edit test further down expects this 2 to be stamped into USER2 when a title is
        // posted.
        a.ctx.UsuarioEmUso = QStringLiteral("2");
        ASSERT_DB(a.cria());
    }

    // Writes the title with plain SQL, past the CPR1 dataset and its checks, so a test can start
    // from a state such as CONCLUIDO = 'S'. Both lists are pasted into the statement as they are:
    // they need the same number of items in the same order, and text values bring their own
    // quotes.
    void titulo(int numero, const QString &colunas, const QString &valores)
    {
        ASSERT_DB(a.dbs.financeiro().executeImmediate(
            QStringLiteral("INSERT INTO CPR1 (NUMEROCPR, %1) VALUES (%2, %3)").arg(colunas).arg(numero).arg(valores)));
    }

    Dataset &abreTitulo(int numero)
    {
        Dataset &cpr = a.dados->CPR1();
        cpr.close();
        cpr.selectSql()[3] = QStringLiteral("WHERE CPR1.NUMEROCPR = %1").arg(numero);
        cpr.open();
        return cpr;
    }


    AmbienteDados a;
};

TEST_F(TDadosFinanceiro, TotalOfPayableAndReceivableTitles)
{
    // The deductions differ by type. A payable loses both: 1000 - 15 - 110 = 875.00. A receivable
    // loses IRRF but keeps INSS: 1000 - 15 = 985.00.
    const struct {
        const char *tipo;
        const char *total;
        const char *tipoLancamento;
    } casos[] = {{"P", "875.00", "A Pagar"}, {"R", "985.00", "A Receber"}};
    int numero = 1;
    for (const auto &c : casos) {
        titulo(numero, "TIPO, VALOR, IRRF, INSS", QStringLiteral("'%1', 1000, 15, 110").arg(c.tipo));
        // The increment takes effect after the call, so this opens the title just inserted and the
        // next case gets a new number.
        Dataset &cpr = abreTitulo(numero++);
        EXPECT_EQ(cpr.fieldByName("TOTAL").asDecimal().toString(2), c.total) << c.tipo;
        EXPECT_EQ(cpr.fieldByName("TIPOLANCAMENTO").asString(), c.tipoLancamento);
        // Checked as a relation between fields, so no figure for VALORPARCELA has to be assumed.
        EXPECT_EQ(cpr.fieldByName("DIFERENCA1").asDecimal(),
                  cpr.fieldByName("TOTAL").asDecimal() - cpr.fieldByName("VALORPARCELA").asDecimal());
    }
}

TEST_F(TDadosFinanceiro, TheSuppliersTaxNumberIsShownMasked)
{
    Database &fin = a.dbs.financeiro();
    // The column that is filled decides label and mask: fourteen digits in CGC are shown as a
    // CNPJ, eleven in CPF as a CPF. CLIFOR in the titles below holds the FORNECEDOR number, which
    // is how a title finds its tax number.
    ASSERT_DB(fin.executeImmediate("INSERT INTO CADASTRO (FORNECEDOR, NOME, CGC, CODIGO, A_CODIGO1) VALUES (1, 'LAB', '12345678000190', 1, 1)"));
    ASSERT_DB(fin.executeImmediate("INSERT INTO CADASTRO (FORNECEDOR, NOME, CPF, CODIGO, A_CODIGO1) VALUES (2, 'JOSÉ', '12345678901', 1, 1)"));
    titulo(1, "TIPO, CLIFOR", "'P', 1");
    titulo(2, "TIPO, CLIFOR", "'P', 2");
    EXPECT_EQ(abreTitulo(1).fieldByName("CNPJ").asString(), "CNPJ: 12.345.678/0001-90");
    EXPECT_EQ(abreTitulo(2).fieldByName("CNPJ").asString(), "CPF: 123.456.789-01");
}

TEST_F(TDadosFinanceiro, AMovementMayGoBackAsManyDaysAsItsAccountAllows)
{
    // Inserted as 0 but used as account 1 by the movements: the test relies on the database
    // numbering the row.
    ASSERT_DB(a.dbs.financeiro().executeImmediate(
        "INSERT INTO CONTAS (CONTA, A_NOME, LIMITEDIAS) VALUES (0, 'CAIXA', 30)"));
    // The limit is inclusive: with LIMITEDIAS at 30, a movement dated 30 days ago passes and one
    // dated 31 days ago is refused.
    const struct {
        int dias;
        bool aceito;
    } casos[] = {{30, true}, {31, false}, {0, true}};
    Dataset &lanca = a.dados->Lanca();
    ASSERT_DB(lanca.open());
    for (const auto &c : casos) {
        // Messages pile up in the prompter, so they are emptied to let the checks below see this
        // case's alone.
        a.prompter.shown.clear();
        lanca.append();
        lanca.fieldByName("CONTA").setAsInteger(1);
        lanca.fieldByName("TIPO").setAsString("S");
        lanca.fieldByName("VALOR").setAsInteger(10);
        lanca.fieldByName("DATA1").setAsDate(QDate::currentDate().addDays(-c.dias));
        if (c.aceito) {
            ASSERT_DB(lanca.post());
            EXPECT_TRUE(a.prompter.texts().isEmpty());
            EXPECT_EQ(lanca.fieldByName("DATA1").asDate(), QDate::currentDate().addDays(-c.dias))
                << "the movement just posted is shown";
        } else {
            EXPECT_THROW(lanca.post(), SilentAbort);
            EXPECT_EQ(a.prompter.texts(),
                      QStringList{"Não é permitido lançamento com data retroativa\rinferior a 30 dias"});
            // The refused row is still pending in the dataset; it is dropped here before the next
            // case appends another.
            lanca.cancel();
        }
    }
    // The two accepted cases, 30 and 0 days; the refused one left no row behind.
    EXPECT_EQ(conta(a.dbs.financeiro(), "SELECT COUNT(*) FROM MOVIMEN"), 2);
}

TEST_F(TDadosFinanceiro, TheGroupOfAnInstalmentTitleIsFreedOnlyWhenItsEditIsSaved)
{
    Database &fin = a.dbs.financeiro();
    titulo(1, "TIPO, FORMAPAG, VALOR", "'P', '6', 100");
    titulo(2, "TIPO, VALOR", "'P', 50");
    // The instalment belongs to title 2, but its GRUPO names title 1, the one with FORMAPAG '6'.
    // Saving an edit of title 1 is what must let it go.
    ASSERT_DB(fin.executeImmediate("INSERT INTO CPR2 (NUMERO, NUMEROCPR, PARCELA, GRUPO) VALUES (1, 2, 50, 1)"));
    const QString agrupadas = "SELECT COUNT(*) FROM CPR2 WHERE GRUPO = 1";

    Dataset &cpr = abreTitulo(1);
    cpr.edit();
    cpr.fieldByName("HISTORICO").setAsString("CORRIGIDO");
    // If the group were freed as soon as the edit starts or a field changes, the count after this
    // cancel would already be 0.
    cpr.cancel();
    EXPECT_EQ(conta(fin, agrupadas), 1) << "a cancelled edit changes nothing";

    cpr.edit();
    cpr.fieldByName("HISTORICO").setAsString("CORRIGIDO");
    ASSERT_DB(cpr.post());
    EXPECT_EQ(conta(fin, agrupadas), 0);
    EXPECT_EQ(cpr.fieldByName("NUMEROCPR").asInteger(), 1) << "the title just posted is shown";
    // The post records the user in use, set to 2 in SetUp.
    EXPECT_EQ(cpr.fieldByName("USER2").asInteger(), 2);
}

// The title and the entry live in different databases, linked by LANCAZELVA = 55, so the entry's
// flags have to be cleared by a separate step. The refused delete runs first and the accepted one
// second, on the same title, to show that this step depends on the delete going through.
TEST_F(TDadosFinanceiro, DeletingATitleFreesItsStockEntryOnlyWhenTheDeleteHappens)
{
    Database &z = a.dbs.zelva();
    Database &fin = a.dbs.financeiro();
    ASSERT_DB(z.executeImmediate("INSERT INTO ESTOQUE (ESTOQUE, A_NOME) VALUES (1, 'ALMOXARIFADO')"));
    ASSERT_DB(z.executeImmediate("INSERT INTO CCUSTO (CCUSTO, A_NOME) VALUES (7, 'FARMACIA')"));
    ASSERT_DB(z.executeImmediate("ALTER SEQUENCE GEN_ENTRA1 RESTART WITH 54"));
    ASSERT_DB(z.executeImmediate(
        "INSERT INTO ENTRA1 (NUMERO, DATA, HORA, STOK, CCUSTO, TIPOENTRADA, CODIGO, A_CODIGO1, IMPORTADA, LANCAFIN) "
        "VALUES (55, CURRENT_DATE, CURRENT_TIMESTAMP, 1, 7, '1', 1, 1, 'S', 'S')"));
    // Both flags must still be 'S' for the entry to count, so clearing just one of them would
    // already give 0.
    const QString importada = "SELECT COUNT(*) FROM ENTRA1 WHERE NUMERO = 55 AND IMPORTADA = 'S' AND LANCAFIN = 'S'";
    titulo(1, "TIPO, LANCAZELVA, CONCLUIDO, VALOR", "'P', 55, 'S', 100");

    Dataset &cpr = abreTitulo(1);
    EXPECT_THROW(cpr.remove(), SilentAbort);
    EXPECT_EQ(a.prompter.texts(), QStringList{"CPR já concluído impossível modificar"});
    EXPECT_EQ(conta(z, importada), 1) << "a refused delete leaves the entry exported";
    EXPECT_EQ(conta(fin, "SELECT COUNT(*) FROM CPR1"), 1);

    // Changed directly in the database, so the dataset still holds the old 'S' until abreTitulo()
    // reopens it. The result of that call can be ignored because cpr already refers to the same
    // dataset.
    ASSERT_DB(fin.executeImmediate("UPDATE CPR1 SET CONCLUIDO = NULL"));
    abreTitulo(1);
    ASSERT_DB(cpr.remove());
    EXPECT_EQ(conta(fin, "SELECT COUNT(*) FROM CPR1"), 0);
    EXPECT_EQ(conta(z, "SELECT COUNT(*) FROM ENTRA1 WHERE NUMERO = 55 AND IMPORTADA IS NULL AND LANCAFIN IS NULL"), 1)
        << "the entry may be exported again";
}

TEST_F(TDadosFinanceiro, ANewTitleIsFilledAndShownOnceSaved)
{
    ASSERT_DB(a.dbs.financeiro().executeImmediate(
        "INSERT INTO CNES_EMPRESA (INDICE, CODIGO, DESCRICAO) VALUES (0, '2215497', 'HOSPITAL')"));
    // No title has number 0, so the dataset starts empty. After the post its fields read as the
    // new title, which this WHERE alone would not find.
    Dataset &cpr = abreTitulo(0);
    cpr.append();
    EXPECT_EQ(cpr.fieldByName("EMISSAO").asDate(), QDate::currentDate());
    EXPECT_EQ(cpr.fieldByName("CNES").asString(), "2215497") << "the company's only health-unit code";
    cpr.fieldByName("TIPO").setAsString("P");
    cpr.fieldByName("VALOR").setAsInteger(300);
    // INSS is emptied on purpose and COMPETENCIA is not touched by the test: the stored row must
    // have 0 in the first and the issue date in the second, and the count below needs both.
    cpr.fieldByName("INSS").clear();
    ASSERT_DB(cpr.post());
    EXPECT_EQ(conta(a.dbs.financeiro(), "SELECT COUNT(*) FROM CPR1 WHERE INSS = 0 AND COMPETENCIA = EMISSAO"), 1);
    EXPECT_EQ(cpr.fieldByName("VALOR").asInteger(), 300);
    // The module's p_tipo has to match the TIPO of the title just saved.
    EXPECT_EQ(a.dados->p_tipo, "P");
}

// Title 1 is referred to from three tables: its CPR3 row, title 2's instalment through GRUPO, and
// FECHAMENTO.FINANCEIRO in the billing database. The instalment and the closing outlive the title,
// with their reference set to NULL.
TEST_F(TDadosFinanceiro, DeletingAReceivableFreesItsBillingClosingAndTheGroupItHeld)
{
    Database &fin = a.dbs.financeiro();
    Database &f = a.dbs.fatura();
    titulo(1, "TIPO, FORMAPAG, VALOR", "'R', '6', 100");
    titulo(2, "TIPO, VALOR", "'R', 40");
    ASSERT_DB(fin.executeImmediate("INSERT INTO CPR3 (SEQUENCIA, NUMEROCPR, CUSTOS, VALOR) VALUES (0, 1, 1, 100)"));
    ASSERT_DB(fin.executeImmediate("INSERT INTO CPR2 (NUMERO, NUMEROCPR, PARCELA, GRUPO) VALUES (0, 2, 40, 1)"));
    ASSERT_DB(f.executeImmediate("INSERT INTO FECHAMENTO (INDICE, CONVENIO, VALOR, FINANCEIRO) VALUES (0, 3, 100, 1)"));

    Dataset &cpr = abreTitulo(1);
    // Nothing in the test opens CPR3, so opening the title must have done it. The delete then runs
    // with the detail dataset open.
    ASSERT_TRUE(a.dados->CPR3().active());
    ASSERT_DB(cpr.remove());
    EXPECT_EQ(conta(fin, "SELECT COUNT(*) FROM CPR1 WHERE NUMEROCPR = 1"), 0);
    EXPECT_EQ(conta(fin, "SELECT COUNT(*) FROM CPR2 WHERE GRUPO IS NULL"), 1);
    EXPECT_EQ(conta(f, "SELECT COUNT(*) FROM FECHAMENTO WHERE FINANCEIRO IS NULL"), 1) << "the closing may be billed again";
}

TEST_F(TDadosFinanceiro, DeletingAMovementReopensTheInstalmentsItPaidOnlyWhenTheDeleteHappens)
{
    Database &fin = a.dbs.financeiro();
    // The 0 becomes movement 1, as asserted further down, and the instalment's LANCAMENTO = 1
    // counts on that. CONCLUIDO = 'S' is what makes the first delete fail.
    ASSERT_DB(fin.executeImmediate("INSERT INTO MOVIMEN (NUMERO, CONTA, TIPO, VALOR, CONCLUIDO) VALUES (0, 1, 'S', 10, 'S')"));
    titulo(1, "TIPO", "'P'");
    ASSERT_DB(fin.executeImmediate("INSERT INTO CPR2 (NUMERO, NUMEROCPR, PARCELA, LANCAMENTO, DATABAIXA, VALORBAIXA, "
                                   "CONTABAIXA, BORDERO, MARCADO) VALUES (0, 1, 10, 1, '2024-03-01', 10, 1, 4, 'S')"));
    // The five payment columns are tested together, here as filled and at the end as NULL, so a
    // clean-up that misses one of them satisfies neither count.
    const QString paga = "SELECT COUNT(*) FROM CPR2 WHERE DATABAIXA IS NOT NULL AND VALORBAIXA IS NOT NULL "
                         "AND CONTABAIXA IS NOT NULL AND BORDERO IS NOT NULL AND MARCADO IS NOT NULL";
    Dataset &lanca = a.dados->Lanca();
    ASSERT_DB(lanca.open());
    ASSERT_EQ(lanca.fieldByName("NUMERO").asInteger(), 1);
    EXPECT_THROW(lanca.remove(), SilentAbort);
    EXPECT_EQ(a.prompter.texts(), QStringList{"Lançamento já está concluído. Impossível alteração."});
    EXPECT_EQ(conta(fin, paga), 1) << "a refused delete leaves the instalment paid";

    ASSERT_DB(fin.executeImmediate("UPDATE MOVIMEN SET CONCLUIDO = NULL"));
    // The UPDATE went round the dataset, so the row is read again; otherwise the check before the
    // delete would still meet the old 'S'.
    lanca.refresh();
    ASSERT_DB(lanca.remove());
    EXPECT_EQ(conta(fin, "SELECT COUNT(*) FROM MOVIMEN"), 0);
    // LANCAMENTO still holds 1 although movement 1 is gone: the clean-up empties the payment
    // columns and leaves the number in place.
    EXPECT_EQ(conta(fin, "SELECT COUNT(*) FROM CPR2 WHERE DATABAIXA IS NULL AND VALORBAIXA IS NULL AND CONTABAIXA IS NULL "
                         "AND BORDERO IS NULL AND MARCADO IS NULL AND LANCAMENTO = 1"),
              1);
}

TEST_F(TDadosFinanceiro, ACompanyThatRequiresTheDocumentAsksForItBeforeSaving)
{
    // The two lists go together by position, the name in one and its value in the other, so an
    // entry must be added to both.
    a.ctx.VetorConfig << "ObrigaDocumentoCPR";
    a.ctx.VetorConfigVal << "S";
    Dataset &cpr = abreTitulo(0);
    cpr.append();
    cpr.fieldByName("TIPO").setAsString("P");
    // An input of nullopt plays a user who dismisses the box without an answer.
    a.prompter.inputs = {std::nullopt};
    EXPECT_THROW(cpr.post(), SilentAbort);
    ASSERT_EQ(a.prompter.asked.size(), 1u);
    EXPECT_EQ(a.prompter.asked[0].caption, "Favor informar o Nº do Documento");
    EXPECT_EQ(a.prompter.asked[0].prompt, "Documento");
    EXPECT_EQ(a.prompter.texts(), QStringList{"Registro só poderá ser gravado depois que for informado o Documento"});
    // The new row survives the refusal, so the second post carries on with the same insert and
    // TIPO need not be set again.
    EXPECT_EQ(cpr.state(), Dataset::State::Insert);

    a.prompter.inputs = {QStringLiteral("NF 123")};
    ASSERT_DB(cpr.post());
    EXPECT_EQ(conta(a.dbs.financeiro(), "SELECT COUNT(*) FROM CPR1 WHERE DOCUMENTO = 'NF 123'"), 1);
}

// One budget case: the values for the module's two flags and the amount LiberaOrcamento() must
// return under them, written with two decimals.
struct Orcamento {
    bool anual, global;
    const char *livre;
};

class LiberaOrcamento : public TDadosFinanceiro, public ::testing::WithParamInterface<Orcamento> {};

// Nature 1 has 1200 a year for department 1 and 2400 for department 2; department 1 spent 30
// in March.
TEST_P(LiberaOrcamento, TheFlagsChooseTheBudgetAndTheDepartmentIsPassedWhereItCounts)
{
    Database &fin = a.dbs.financeiro();
    // The spending takes two rows: MOVIMEN carries the date and type, MOVCUSTOS the nature and
    // department. The movement goes in before the row that refers to it.
    for (const char *sql : {
             "INSERT INTO ORCAMENTO (INDICE, ANO, MES, CUSTOS, DEPTO, ORCAMENTO) VALUES (1, 2024, 0, 1, 1, 1200)",
             "INSERT INTO ORCAMENTO (INDICE, ANO, MES, CUSTOS, DEPTO, ORCAMENTO) VALUES (2, 2024, 0, 1, 2, 2400)",
             "INSERT INTO MOVIMEN (NUMERO, CONTA, DATA1, TIPO, VALOR) VALUES (1, 1, '2024-03-10', 'S', 30)",
             "INSERT INTO MOVCUSTOS (SEQUENCIA, NUMERO, CUSTOS, DEPTO, VALOR) VALUES (1, 1, 1, 1, 30)",
         })
        ASSERT_DB(fin.executeImmediate(sql));
    a.dados->wOrcamentoAnual = GetParam().anual;
    a.dados->wOrcamentoGlobal = GetParam().global;
    Decimal livre;
    // Asks about March 2024 for nature 1 and department 1. The final 5 raises the result, as the
    // figures in the cases below show.
    ASSERT_DB(livre = a.dados->LiberaOrcamento(3, 2024, 1, 1, Decimal(5)));
    EXPECT_EQ(livre.toString(2), GetParam().livre);
}

// With the annual flag the budgets of both departments count, whatever the global flag says: 1200
// + 2400 - 30 + 5 = 3575. With the global flag alone it is department 1's whole year: 1200 - 30 +
// 5 = 1175. With neither it is one month of that year: 1200 / 12 - 30 + 5 = 75.
INSTANTIATE_TEST_SUITE_P(Flags, LiberaOrcamento,
                         ::testing::Values(Orcamento{true, false, "3575.00"}, Orcamento{true, true, "3575.00"},
                                           Orcamento{false, true, "1175.00"}, Orcamento{false, false, "75.00"}));

// nome becomes the name of the test, so it must be unique and made of letters and digits. editavel
// and mensagem are kept apart because a title can be editable and still raise a warning; an empty
// mensagem means that no prompt is expected.
struct EdicaoTitulo {
    const char *nome;
    const char *colunas;
    const char *valores;
    const char *usuario;
    bool editavel;
    const char *mensagem;
};

class EdicaoTituloCaso : public TDadosFinanceiro, public ::testing::WithParamInterface<EdicaoTitulo> {};

// Users 1 (the administrator), 2 (super access) and 3 (neither).
TEST_P(EdicaoTituloCaso, SettledExportedOrPaidTitlesAreGuarded)
{
    const EdicaoTitulo &c = GetParam();
    // CODIGO 0 leaves the numbering to the database, so the order of this list is what makes the
    // users 1, 2 and 3. The replace puts DEPTO between the two values given: 'ADMIN', 'N' becomes
    // 'ADMIN', 1, 'N'.
    for (const char *usuario : {"'ADMIN', 'N'", "'MARIA', 'S'", "'JOAO', 'N'"})
        ASSERT_DB(a.dbs.fatura().executeImmediate(
            QStringLiteral("INSERT INTO USUARIOS (CODIGO, A_CPF, APELIDO, DEPTO, SUPERACESSO) VALUES (0, '1', %1)")
                .arg(QString(usuario).replace("', '", "', 1, '"))));
    titulo(1, c.colunas, c.valores);
    // Replaces the 2 from SetUp once the module already exists, so the rule must go by the user in
    // use now and not by the one present at creation.
    a.ctx.UsuarioEmUso = c.usuario;
    Dataset &cpr = abreTitulo(1);
    if (c.editavel) {
        ASSERT_DB(cpr.edit());
        EXPECT_EQ(cpr.state(), Dataset::State::Edit);
        cpr.cancel();
    } else {
        EXPECT_THROW(cpr.edit(), SilentAbort);
        EXPECT_EQ(cpr.state(), Dataset::State::Browse);
    }
    // Looks at the first character: an empty text has to be compared with an empty list, not with
    // a list holding one empty string.
    EXPECT_EQ(a.prompter.texts(), *c.mensagem ? QStringList{c.mensagem} : QStringList{});
}

const char *Concluido = "CPR já concluído impossível modificar";
const char *Associado = "CPR já está associado a um lançamento impossível alterar ou excluir.\rAssociado ao Lançamento: 1";

// A settled title brings up the same message for users 1, 2 and 3, but stops user 3 alone. A title
// exported to accounting stops even user 1.
INSTANTIATE_TEST_SUITE_P(
    Casos, EdicaoTituloCaso,
    ::testing::Values(
        EdicaoTitulo{"SettledForAnOrdinaryUser", "TIPO, CONCLUIDO", "'P', 'S'", "3", false, Concluido},
        EdicaoTitulo{"SettledForSuperAccess", "TIPO, CONCLUIDO", "'P', 'S'", "2", true, Concluido},
        EdicaoTitulo{"SettledForTheAdministrator", "TIPO, CONCLUIDO", "'P', 'S'", "1", true, Concluido},
        EdicaoTitulo{"ExportedToAccounting", "TIPO, LANCACONTABIL", "'P', 7", "1", false,
                     "Lancamento já foi importado pela contabilidade não pode ser modificado"},
        EdicaoTitulo{"OpenTitle", "TIPO", "'P'", "3", true, ""}),
    [](const ::testing::TestParamInfo<EdicaoTitulo> &i) { return std::string(i.param.nome); });

TEST_F(TDadosFinanceiro, AnInstalmentPaidByAMovementOfTheTitleBlocksItsEdit)
{
    ASSERT_DB(a.dbs.financeiro().executeImmediate("INSERT INTO MOVIMEN (NUMERO, CONTA, TIPO, VALOR) VALUES (0, 1, 'S', 10)"));
    titulo(1, "TIPO", "'P'");
    ASSERT_DB(a.dbs.financeiro().executeImmediate(
        "INSERT INTO CPR2 (NUMERO, NUMEROCPR, PARCELA, LANCAMENTO) VALUES (0, 1, 10, 1)"));
    // There is no movement 77. This second instalment is there to show that such a number is left
    // out of the message, which names movement 1 alone.
    ASSERT_DB(a.dbs.financeiro().executeImmediate(
        "INSERT INTO CPR2 (NUMERO, NUMEROCPR, PARCELA, LANCAMENTO) VALUES (0, 1, 10, 77)"));
    Dataset &cpr = abreTitulo(1);
    EXPECT_THROW(cpr.edit(), SilentAbort);
    EXPECT_EQ(a.prompter.texts(), QStringList{Associado}) << "only the movement that exists is named";
    EXPECT_EQ(a.prompter.shown.at(0).kind, Prompter::Kind::Information);
}

// Nature 1, department 1 has 100 for this month.
class OrcamentoRateio : public TDadosFinanceiro {
protected:
    void SetUp() override
    {
        // Has to come first, because it creates a.dados, which the lines below use.
        TDadosFinanceiro::SetUp();
        const QDate hoje = QDate::currentDate();
        // The movement below is given no date by the test, so the budget is filed under the
        // current year and month for the two to meet.
        ASSERT_DB(a.dbs.financeiro().executeImmediate(
            QStringLiteral("INSERT INTO ORCAMENTO (INDICE, ANO, MES, CUSTOS, DEPTO, ORCAMENTO) VALUES (0, %1, %2, 1, 1, 100)")
                .arg(hoje.year())
                .arg(hoje.month())));
        ASSERT_DB(a.dbs.financeiro().executeImmediate("INSERT INTO CONTAS (CONTA, A_NOME) VALUES (0, 'BANCO')"));
        a.dados->wOrcamento = true;
        Dataset &lanca = a.dados->Lanca();
        ASSERT_DB(lanca.open());
        // The tests hang their MovCusto() rows on this movement, which stays current after the
        // post. They append without opening that dataset themselves.
        lanca.append();
        lanca.fieldByName("CONTA").setAsInteger(1);
        lanca.fieldByName("TIPO").setAsString("S");
        lanca.fieldByName("VALOR").setAsInteger(150);
        ASSERT_DB(lanca.post());
    }

    // Fills the row but leaves post() to the test, since some of the posts must be refused. The
    // department is fixed at 1, the one that has a budget.
    void linha(Dataset &rateio, int custos, int valor)
    {
        rateio.fieldByName("CUSTOS").setAsInteger(custos);
        rateio.fieldByName("DEPTO").setAsInteger(1);
        rateio.fieldByName("VALOR").setAsInteger(valor);
    }
};

TEST_F(OrcamentoRateio, AnExitMayNotSpendMoreThanTheMonthsBudget)
{
    Dataset &rateio = a.dados->MovCusto();
    ASSERT_TRUE(rateio.active());
    rateio.append();
    EXPECT_TRUE(rateio.fieldByName("VALOR").isNull()) << "with budget control the value is typed";
    linha(rateio, 1, 150);
    a.prompter.answers = {Prompter::mrNo};
    EXPECT_THROW(rateio.post(), SilentAbort);
    ASSERT_EQ(a.prompter.texts().size(), 2);
    EXPECT_EQ(a.prompter.texts().at(0), "Valor ultrapassou Cota do Mês\rDisponível: R$ 100,00\rParametro do Sistema "
                                        "OrcamentoAnual=S, se queser disabilitar troque o parametro para N");
    EXPECT_EQ(a.prompter.texts().at(1), "Deseja exclui o lançamento inteiro?");
    EXPECT_EQ(rateio.state(), Dataset::State::Insert) << "answered No: the row stays to be corrected";

    // The row is still being inserted, so correcting the value is enough: 80 fits within the 100
    // available.
    rateio.fieldByName("VALOR").setAsInteger(80);
    ASSERT_DB(rateio.post());
    EXPECT_EQ(conta(a.dbs.financeiro(), "SELECT COUNT(*) FROM MOVCUSTOS WHERE VALOR = 80"), 1);

    // Its own 80 is given back once: up to 100 in all.
    a.prompter.shown.clear();
    // The stored 80 leaves 100 - 80 = 20, and giving back the row's own 80 makes 100 available. So
    // 120 is refused and 100 passes. Given back twice, the limit would be 180 and 120 would slip
    // through; not given back, even 100 would fail.
    rateio.edit();
    rateio.fieldByName("VALOR").setAsInteger(120);
    EXPECT_THROW(rateio.post(), SilentAbort);
    // Changing a stored row brings a different text and no question about deleting the movement.
    EXPECT_EQ(a.prompter.texts(), QStringList{"Valor ultrapassou valor do Mês\rDisponível: 100,00"});
    rateio.fieldByName("VALOR").setAsInteger(100);
    ASSERT_DB(rateio.post());
}

TEST_F(OrcamentoRateio, AnsweringYesDeletesTheWholeMovement)
{
    Dataset &rateio = a.dados->MovCusto();
    rateio.append();
    linha(rateio, 1, 500);
    // Two prompts come one after the other: the warning takes mrOk and the question takes mrYes.
    a.prompter.answers = {Prompter::mrOk, Prompter::mrYes};
    // The post is aborted after a Yes as well, because the movement this row would belong to has
    // just been deleted.
    EXPECT_THROW(rateio.post(), SilentAbort);
    EXPECT_EQ(conta(a.dbs.financeiro(), "SELECT COUNT(*) FROM MOVIMEN"), 0);
    EXPECT_EQ(conta(a.dbs.financeiro(), "SELECT COUNT(*) FROM MOVCUSTOS"), 0);
}

} // namespace
