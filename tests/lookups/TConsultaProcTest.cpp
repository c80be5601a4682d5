/*
 * Drives the logic of the procedure lookup without its window, against a database, and checks
 * which services come back for a given plan, search mode, table kind and typed text. SetUp adds
 * its own services, positions the plan dataset and builds the object. A test then stores the
 * user's steps in usuario, which run while ShowModalParts is in progress, and reads the chosen
 * code or the settings once it returns. The plan row, the patient account and the object's own
 * filters are shared state, so they have to be set before the step that depends on them.
 */
#include "core/TDados.h"
#include "lookups/TConsultaProc.h"
#include "lookups/AmbienteConsultasDedicadas.h"
#include "support/ComandosSql.h"

namespace {

class ConsultaProc : public ConsultaSemJanela<TConsultaProc> {
protected:
    // Held by pointer because the mode is a constructor argument: cria replaces the whole object
    // when a test needs another one. A reference taken into the old object does not survive that.
    std::unique_ptr<TConsultaProc> c;

    // Leaves the plan located and an object built with mode 0. A test may still change the plan
    // afterwards, as long as it does so before ShowModalParts.
    void SetUp() override
    {
        // The rows differ in the columns that the filters look at. 30101026 is inactive, 30101018
        // has TIPOPROC 'E' while two others have NULL, and 30101034 sits in table 9, so it must
        // stay out of the results although its name contains GESSO. The doubled apostrophe is SQL
        // escaping and is stored as a single one.
        const char *servicos[] = {
            "('C', 1, '30101018', 'APLICAÇÃO DE GESSO AXILOPALMAR', 'GESSO BRAÇO', 'GES1', 'C', '04', 'S', 'E')",
            "('C', 1, '30101026', 'RETIRADA DE GESSO', 'GESSO RETIRADA', 'GES2', 'C', '04', 'N', NULL)",
            "('C', 1, '30101042', 'BANHO D''ÁGUA', 'D''ÁGUA', 'DAG', 'C', '04', 'S', NULL)",
            "('T', 2, '60000999', 'TAXA DE SALA DE GESSO', 'SALA GESSO', 'TSG', 'T', '06', 'S', '03')",
            "('C', 9, '30101034', 'GESSO DE OUTRA TABELA', 'GESSO OUTRA', 'GES9', 'C', '04', 'S', NULL)",
        };
        for (const char *s : servicos)
            executa(a.sgbd().TransFatura(), QStringLiteral("INSERT INTO SERVICOS (A_TIPO, TABELA, A_CODAMB, A_NOME, APELIDO, LAB, GRUPO, "
                                     "GRUPOSUS, ATIVO, TIPOPROC) VALUES ")
                          + QString::fromUtf8(s));
        plano("UNIMED BELO HORIZONTE");
        cria(0);
    }

    void cria(int modo)
    {
        c = std::make_unique<TConsultaProc>(a.sgbd().TransFatura(), *a.ambiente.dados, modo);
        tocaSemJanela(*c);
    }
    // Opens the dataset only when it is closed, so rows changed by SQL after the first opening are
    // not reread unless the test closes it first. A failed ASSERT here returns from this helper,
    // not from the test that called it.
    void plano(const char *nome)
    {
        Dataset &convenio = a.ambiente.dados->Convenio();
        if (!convenio.active())
            convenio.open();
        ASSERT_TRUE(convenio.locate("A_NOME", QString::fromUtf8(nome)));
    }
    // Overwrites the last line of the select, so a second call replaces the previous account
    // instead of adding a condition. The dataset is closed first and reopened so that the new text
    // takes effect.
    void conta(int codigocps)
    {
        Dataset &cps = a.ambiente.dados->CPS1();
        cps.close();
        cps.selectSql().last() = QStringLiteral("WHERE CPS1.CODIGOCPS = %1").arg(codigocps);
        cps.open();
    }
    void digita(const QString &texto) { digitaEm(*c, texto); }
    // Keeps the row order of the query, so comparing the result with a list checks the sorting as
    // well as the matches.
    QStringList nomes() { return AmbienteConsultasDedicadas::coluna(c->Query1, "A_NOME"); }
};

const QString axilo = QStringLiteral("APLICAÇÃO DE GESSO AXILOPALMAR");
const QString retirada = QStringLiteral("RETIRADA DE GESSO");
const QString banho = QStringLiteral("BANHO D'ÁGUA");
const QString sala = QStringLiteral("TAXA DE SALA DE GESSO");

// One showing runs through the whole table of cases; each sets mode, kind and text again, so
// nothing carries over from the case before.
TEST_F(ConsultaProc, TextosPorModoETipoDeTabela)
{
    // Expected rows are in order of description, not of code: for 30101 the codes would give 018,
    // 026, 042, but BANHO (042) comes before RETIRADA (026).
    const struct {
        TConsultaProc::ModoBusca modo;
        TConsultaProc::TipoTabela tabela;
        const char *texto;
        QStringList esperado;
    } casos[] = {
        // Digits: AMB codes of both tables whatever the kind.
        {TConsultaProc::PorNome, TConsultaProc::Ambas, "30101", {axilo, banho, retirada}},
        {TConsultaProc::PorNome, TConsultaProc::Honorarios, "3010102", {retirada}},
        {TConsultaProc::PorNome, TConsultaProc::Taxas, "30101", {axilo, banho, retirada}},
        // "%" searches description, alias and mnemonic of the kind's table.
        {TConsultaProc::PorNome, TConsultaProc::Honorarios, "%GESSO", {axilo, retirada}},
        {TConsultaProc::PorNome, TConsultaProc::Taxas, "%GESSO", {sala}},
        {TConsultaProc::PorNome, TConsultaProc::Honorarios, "%GES2", {retirada}},
        // For both tables every other text does too.
        {TConsultaProc::PorNome, TConsultaProc::Ambas, "gesso", {axilo, retirada, sala}},
        {TConsultaProc::PorNome, TConsultaProc::Ambas, "D'ÁGUA", {banho}},
        // A single table starts at the description.
        {TConsultaProc::PorNome, TConsultaProc::Taxas, "TAXA DE S", {sala}},
        {TConsultaProc::PorNome, TConsultaProc::Honorarios, "RETIRADA", {retirada}},
        // Alias mode starts at the alias, or searches the three with "%".
        {TConsultaProc::PorApelido, TConsultaProc::Honorarios, "GESSO R", {retirada}},
        {TConsultaProc::PorApelido, TConsultaProc::Ambas, "%D'Á", {banho}},
    };
    usuario = [&] {
        for (const auto &k : casos) {
            c->TipoBuscaClick(k.modo);
            c->TipoTabelaClick(k.tabela);
            digita(QString::fromUtf8(k.texto));
            EXPECT_EQ(nomes(), k.esperado) << k.texto << " modo " << k.modo << " tabela " << k.tabela;
        }
    };
    ASSERT_EQ(c->ShowModalParts(), 1);
    // The last case leaves BANHO D'ÁGUA as the sole row, so OK returns its code. Appending a case
    // changes this value.
    EXPECT_EQ(c->CodigoAMB(), QStringLiteral("30101042"));
    EXPECT_GT(c->CodigoServ(), 0);
}

// Checks the list as it opens, before anything is typed, and how it follows a change of table
// kind.
TEST_F(ConsultaProc, ListaDaMostraEBannerDasTabelas)
{
    usuario = [&] {
        EXPECT_EQ(c->banner(), QStringLiteral("CBHPM 5ª EDIÇÃO + TABELA PRÓPRIA DE TAXAS E DIÁRIAS"));
        EXPECT_TRUE(nomes().contains(sala));
        EXPECT_FALSE(nomes().contains(QStringLiteral("GESSO DE OUTRA TABELA")));
        // FIRST 51 caps the opening list at 51 rows, so finding the room fee above also depends on
        // it sorting within them.
        EXPECT_EQ(c->Query1.selectSql().value(0).left(15), QStringLiteral("Select FIRST 51"));
        c->TipoTabelaClick(TConsultaProc::Taxas);
        EXPECT_EQ(c->banner(), QStringLiteral("TABELA PRÓPRIA DE TAXAS E DIÁRIAS"));
        EXPECT_FALSE(nomes().contains(axilo));
        // Emptying the box runs no search and leaves the list.
        const QStringList antes = nomes();
        digita("");
        EXPECT_EQ(nomes(), antes);
    };
    c->ShowModalParts();
    EXPECT_EQ(c->DataProc, QDate::currentDate());
    EXPECT_EQ(c->w_CampoGrupo, QStringLiteral("GRUPO"));
}

// Under this plan the group is part of the searched code: GRUPOSUS 04 followed by 30101 makes
// 0430101. The bare 30101 therefore finds nothing, although it is the start of three codes.
TEST_F(ConsultaProc, PlanoDoSusBuscaComOGrupoNaFrente)
{
    plano("SUS");
    usuario = [&] {
        digita("0430101");
        EXPECT_EQ(nomes(), (QStringList{axilo, banho, retirada}));
        digita("30101");
        EXPECT_TRUE(nomes().isEmpty());
    };
    c->ShowModalParts();
    EXPECT_EQ(c->w_CampoGrupo, QStringLiteral("GRUPOSUS"));
    // OK on an empty list hands back an empty AMB code.
    EXPECT_EQ(c->CodigoAMB(), QString());
}

// The first click on a title sorts the highest code first, and later clicks alternate the
// direction. Typing then lists upward from the text instead of matching a prefix, which is why
// 60000 also brings 60023112.
TEST_F(ConsultaProc, TituloClicadoBuscaEOrdenaPelaColuna)
{
    usuario = [&] {
        c->DBGrid1TitleClick("A_CODAMB", "Cod. AMB");
        EXPECT_EQ(c->rotuloBusca(), QStringLiteral("Buscar por Cod. AMB"));
        QStringList codigos = AmbienteConsultasDedicadas::coluna(c->Query1, "A_CODAMB");
        EXPECT_EQ(codigos.value(0), QStringLiteral("60023112"));
        digita("60000");
        codigos = AmbienteConsultasDedicadas::coluna(c->Query1, "A_CODAMB");
        EXPECT_EQ(codigos, (QStringList{"60000775", "60000999", "60023112"}));
        c->DBGrid1TitleClick("A_CODAMB", "Cod. AMB");
        EXPECT_EQ(c->Query1.selectSql().value(3), QStringLiteral("ASC"));
        c->DBGrid1TitleClick("A_CODAMB", "Cod. AMB");
        EXPECT_EQ(AmbienteConsultasDedicadas::coluna(c->Query1, "A_CODAMB").value(0), QStringLiteral("60023112"));
        // The total is not orderable.
        c->DBGrid1TitleClick("TotalGeral", "Total");
        EXPECT_EQ(c->Query1.selectSql().value(2), QStringLiteral("ORDER BY A_CODAMB"));
    };
    c->ShowModalParts();
}

TEST_F(ConsultaProc, ModoMinemonicoNaMostraComecaNoMinemonico)
{
    // Builds a new object in place of the one from SetUp, because starting in this mode and
    // switching to it later are two different cases here.
    cria(TConsultaProc::PorMinemonico);
    usuario = [&] {
        c->TipoTabelaClick(TConsultaProc::Honorarios);
        digita("GES2");
        EXPECT_EQ(nomes(), (QStringList{retirada}));
        // Changed to it afterwards, both tables search the three columns.
        c->TipoBuscaClick(TConsultaProc::PorMinemonico);
        c->TipoTabelaClick(TConsultaProc::Ambas);
        digita("TSG");
        EXPECT_EQ(nomes(), (QStringList{sala}));
    };
    c->ShowModalParts();
}

// The NULL test in the filter text is needed because in SQL a comparison with NULL is not true:
// without it, services with no TIPOPROC would drop out of both variants.
TEST_F(ConsultaProc, FiltrosDeTipoEDeContaDoPaciente)
{
    EXPECT_EQ(TConsultaProc::filtroPlano(QVariant()), QString());
    EXPECT_EQ(TConsultaProc::filtroPlano(1), QString());
    EXPECT_EQ(TConsultaProc::filtroPlano(2), QStringLiteral(" AND (TIPOPROC  IS NULL OR TIPOPROC<>'E')"));
    EXPECT_EQ(TConsultaProc::filtroPlano(3), QStringLiteral(" AND (TIPOPROC  IS NULL OR TIPOPROC='E')"));
    EXPECT_EQ(TConsultaProc::filtroPlano(5), QStringLiteral(" AND (TIPOPROC  IS NULL OR TIPOPROC='E')"));

    const struct {
        int conta; // 0: none open
        QStringList esperado;
    } casos[] = {{0, {axilo, retirada}}, {2, {retirada}}, {1, {axilo, retirada}}};
    // The case with no account has to come first, since conta opens the dataset and nothing in the
    // loop closes it. Account 2 drops the 'E' service and leaves the one with NULL; account 1
    // keeps both.
    for (const auto &k : casos) {
        if (k.conta)
            conta(k.conta);
        usuario = [&] {
            c->TipoTabelaClick(TConsultaProc::Honorarios);
            digita("%GESSO");
            EXPECT_EQ(nomes(), k.esperado) << k.conta;
        };
        c->ShowModalParts();
        EXPECT_EQ(c->filtroConta().isEmpty(), k.conta == 0);
    }
    a.ambiente.dados->CPS1().close();
    usuario = [&] {
        // Tipo is an index into itensTipo, so it is looked up by text. Without it GESSO would also
        // find the two type C services, as the first test shows.
        c->Tipo = TConsultaProc::itensTipo().indexOf(QStringLiteral("T- Taxas"));
        c->TipoTabelaClick(TConsultaProc::Ambas);
        digita("GESSO");
        EXPECT_EQ(nomes(), QStringList{sala});
    };
    c->ShowModalParts();
}

TEST_F(ConsultaProc, TabelaMistaVemDoPlanoEValoresPeloProcedimento)
{
    executa(a.sgbd().TransFatura(), "UPDATE CONVENIO SET TABELAMISTA = 'S' WHERE A_NOME = 'BRADESCO SAÚDE'");
    executa(a.sgbd().TransFatura(), "INSERT INTO PRECOS (CONVENIO, CODIGOSERV, VALORREAL) SELECT C.CONVENIO, S.CODIGOSERV, 123.45 "
              "FROM CONVENIO C, SERVICOS S WHERE C.A_NOME = 'BRADESCO SAÚDE' AND S.A_CODAMB = '30101018'");
    executa(a.sgbd().TransFatura(), "UPDATE SERVICOS SET CH = 10, CO = 2.5, A_FILME = 1.25 WHERE A_CODAMB = '30101026'");
    // SetUp already opened this dataset, before TABELAMISTA was updated. Closing it makes plano
    // read the row again.
    a.ambiente.dados->Convenio().close();
    plano("BRADESCO SAÚDE");
    usuario = [&] {
        EXPECT_TRUE(c->tabelaMista());
        EXPECT_TRUE(c->Query1.selectSql().value(0).contains("SERVICOSCONVENIO"));
        EXPECT_TRUE(c->Query1.selectSql().value(0).contains("distinct"));
        // Inactive services stay out of the plan's own list.
        EXPECT_FALSE(nomes().contains(retirada));
        c->Tipo = TConsultaProc::itensTipo().indexOf(QStringLiteral("C- Cirurgia/Procedimentos Especiais"));
        digita("%GESSO");
        EXPECT_EQ(nomes(), QStringList{axilo});
        c->Tipo = 0;
        c->MostrarValoresClick(true);
        digita("30101");
        Field &total = c->Query1.fieldByName("TotalGeral");
        // Row 0 is the service with the price inserted above, so the total is that price, 123.45.
        EXPECT_EQ(c->Query1.valueAt(0, total).value<Decimal>(), *Decimal::parse(u"123.45"));
    };
    c->ShowModalParts();
    // This service was given no price above, and the expected total equals its own values: 10 +
    // 2.5 + 1.25 = 13.75. It is not in the plan's list either, so the total does not depend on the
    // current row.
    EXPECT_EQ(c->TotalGeral(le(a.sgbd().TransFatura(), "SELECT CODIGOSERV FROM SERVICOS WHERE A_CODAMB = '30101026'").toInt(),
                            "30101026"),
              *Decimal::parse(u"13.75"));
}

} // namespace
