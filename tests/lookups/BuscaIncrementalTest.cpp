/*
 * Checks the incremental search from the typed text to the rows it lists. The first tests treat
 * MontaBusca and AplicaModeloBusca as plain functions: text and flags give an operator and a
 * value, and a template gives the SQL condition. The others run the real lookup over the demo
 * data, where abre() sets the label and shows a list, a.busca() types a text and drives the timer
 * past its delay, and a.coluna() reads the resulting rows. No user function is set, so the showing
 * ends at once and the tests go on working with the lookup afterwards.
 */
#include "lookups/AmbienteConsulta.h"
#include "ui/BuscaIncremental.h"

namespace {

// The first three members are the input and the rest the expected result. The operator and value
// are compared only when a search is expected, so the blank-text cases leave them empty.
struct CasoBusca {
    const char *texto;
    bool parcial;
    bool soAntes;
    bool executa;
    const char *operador;
    const char *valor;
};

class RegraDeBusca : public ::testing::TestWithParam<CasoBusca> {};

// Runs once for each row of the table below.
TEST_P(RegraDeBusca, OperadorEValor)
{
    const CasoBusca &c = GetParam();
    const CondicaoBusca b = MontaBusca(QString::fromUtf8(c.texto), c.parcial, c.soAntes);
    EXPECT_EQ(b.executa, c.executa);
    if (c.executa) {
        EXPECT_EQ(b.operador, QLatin1String(c.operador));
        EXPECT_EQ(b.valor, QString::fromUtf8(c.valor));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, RegraDeBusca,
    ::testing::Values(
        // start-at on the text as typed, trailing blanks dropped
        CasoBusca{"dipi", false, false, true, ">=", "dipi"}, CasoBusca{"dipi   ", false, false, true, ">=", "dipi"},
        CasoBusca{"joao da silva", false, false, true, ">=", "joao da silva"},
        // a leading "%" asks for LIKE and stays in the text
        CasoBusca{"%dipi", false, false, true, "LIKE", "%%dipi%"},
        CasoBusca{"%dipi  ", false, false, true, "LIKE", "%%dipi%"},
        // a blank before the "%" makes it an ordinary character of a start-at search
        CasoBusca{"  %dipi", false, false, true, ">=", "%dipi"},
        // partial mode: only the first blank becomes "%"
        CasoBusca{"dipi", true, false, true, "LIKE", "%dipi%"},
        CasoBusca{"joao da silva", true, false, true, "LIKE", "%joao%da silva%"},
        CasoBusca{"  joao da silva  ", true, false, true, "LIKE", "%joao%da silva%"},
        // codes are compared start-at as well
        CasoBusca{"3100", false, false, true, ">=", "3100"},
        // quotes and wildcards typed by the user are values, never SQL
        CasoBusca{"D'Avila", false, false, true, ">=", "D'Avila"},
        CasoBusca{"d'a x", true, false, true, "LIKE", "%d'a%x%"},
        CasoBusca{"50%", true, false, true, "LIKE", "%50%%"},
        // the wildcard before the text only
        CasoBusca{"digestivo", true, true, true, "LIKE", "%digestivo"},
        CasoBusca{"digestivo", false, true, true, ">=", "digestivo"},
        // blank text never searches
        CasoBusca{"", false, false, false, "", ""}, CasoBusca{"   ", false, false, false, "", ""},
        CasoBusca{"   ", true, false, false, "", ""}));

// Both placeholders turn into the same bound parameter, so the typed text stays out of the SQL.
// {busca} also upper-cases it for name columns, while {texto} leaves codes as they are.
TEST(ModeloDeBusca, OperadorEParametroNoLugarDoTexto)
{
    EXPECT_EQ(AplicaModeloBusca(QStringLiteral("WHERE A_NOME {op} {busca} AND A_ATIVO<>'N'"), QStringLiteral("LIKE")),
              QStringLiteral("WHERE A_NOME LIKE UPPER(CAST(:BUSCA AS VARCHAR(200))) AND A_ATIVO<>'N'"));
    EXPECT_EQ(AplicaModeloBusca(QStringLiteral("WHERE A_CODAMB {op} {texto}"), QStringLiteral(">=")),
              QStringLiteral("WHERE A_CODAMB >= CAST(:BUSCA AS VARCHAR(200))"));
    // A text of 300 characters is cut to the limit. The search is start-at, so no wildcards are
    // added to the count.
    EXPECT_EQ(MontaBusca(QString(300, u'a'), false).valor.size(), TamanhoMaximoBusca);
}

// ------------------------------------------------------------ searches on the demo data

class BuscaNaBase : public ::testing::Test {
protected:
    // Must stay declared before c, whose initializer already dereferences the lookup that a
    // creates.
    AmbienteConsulta a;
    TConsulta &c = *a.consulta;

    void abre(const QString &rotulo, const QString &metodo)
    {
        // The label is set before showing, because the list is opened under it.
        c.Label3 = rotulo;
        ASSERT_DB(c.Show(metodo));
    }
};

TEST_F(BuscaNaBase, InicioListaDoNomeEmDiante)
{
    abre("MatMed", "ShowMatMed");
    ASSERT_DB(a.busca("dipi"));
    const QStringList nomes = a.coluna("A_NOME");
    ASSERT_FALSE(nomes.isEmpty());
    EXPECT_TRUE(nomes.first().startsWith("DIPIRONA"));
    // Start-at means everything from the text onward in name order, so later names that do not
    // begin with DIPI are correct here. The list still stops at 18 rows.
    for (const QString &n : nomes)
        EXPECT_GE(n, QStringLiteral("DIPI"));
    EXPECT_LE(nomes.size(), 18);
}

TEST_F(BuscaNaBase, PorcentoInicialProcuraEmQualquerParte)
{
    abre("MatMed", "ShowMatMed");
    // The lower-case text finds upper-case names because the condition upper-cases the parameter.
    // The value becomes "%%500 mg/ml%", and a doubled wildcard matches the same as a single one.
    ASSERT_DB(a.busca("%500 mg/ml"));
    const QStringList nomes = a.coluna("A_NOME");
    ASSERT_GE(nomes.size(), 2);
    for (const QString &n : nomes)
        EXPECT_TRUE(n.contains("500 MG/ML")) << n.toStdString();
}

TEST_F(BuscaNaBase, BuscaParcialTrocaSoOPrimeiroBranco)
{
    abre("MatMed", "ShowMatMed");
    // Becomes "%dipirona%injet%", which lets other words stand between the two parts.
    ASSERT_DB(a.busca("dipirona injet", true));
    EXPECT_EQ(a.coluna("A_NOME"), QStringList{"DIPIRONA SÓDICA 500 MG/ML SOLUÇÃO INJETÁVEL 2 ML"});
    // "sódica 500 mg" with its second blank kept: one product per presentation containing it
    ASSERT_DB(a.busca("sódica 500 mg/ml", true));
    EXPECT_EQ(a.coluna("A_NOME").size(), 2);
}

TEST_F(BuscaNaBase, ApostrofoEPorcentoDigitadosSaoValores)
{
    abre("MEDICOSOL", "ShowMedicoSol");
    // Without a leading "%" this is a start-at search, so later names may follow and just the
    // first row is compared.
    ASSERT_DB(a.busca("bruno d'ávila"));
    ASSERT_FALSE(a.coluna("NOME").isEmpty());
    EXPECT_EQ(a.coluna("NOME").first(), QStringLiteral("BRUNO D'ÁVILA"));
    ASSERT_DB(a.busca("%d'á"));
    EXPECT_EQ(a.coluna("NOME"), QStringList{"BRUNO D'ÁVILA"});
    // The pattern is "%x'%OR 1=1 --%". Taken as a value it matches no name; taken as SQL it would
    // have returned rows.
    ASSERT_DB(a.busca("x' OR 1=1 --", true));
    EXPECT_TRUE(a.coluna("NOME").isEmpty());
}

TEST_F(BuscaNaBase, TextoEmBrancoNaoBuscaEAvisoFicaArmado)
{
    abre("MatMed", "ShowMatMed");
    ASSERT_DB(a.busca("dipi"));
    const QStringList antes = a.coluna("A_NOME");
    // Blank text starts no search, and nothing then clears the pending change: the flag stays set,
    // the counter runs on to 40 and the old rows remain.
    c.w_BuscaChange("    ");
    a.ticks(40);
    EXPECT_TRUE(c.BuscaAlterada);
    EXPECT_EQ(c.ContaTicks, 40);
    EXPECT_EQ(a.coluna("A_NOME"), antes);
}

TEST_F(BuscaNaBase, BuscaSoNoDecimoPrimeiroTiqueDepoisDaUltimaMudanca)
{
    abre("MatMed", "ShowMatMed");
    // The first name of the unfiltered list serves as a marker: while it is still on top, no
    // search has run.
    const QString primeiro = a.coluna("A_NOME").first();
    c.w_BuscaChange("dipi");
    a.ticks(TConsulta::TicksAteBuscar);
    EXPECT_EQ(a.coluna("A_NOME").first(), primeiro);
    // A key press restarts the count. Without that, the first tick of the next batch would already
    // have started the search.
    c.w_BuscaKeyPress(u'x');
    a.ticks(TConsulta::TicksAteBuscar);
    EXPECT_EQ(a.coluna("A_NOME").first(), primeiro);
    // One tick beyond the delay runs the search, which also clears the flag and the counter.
    a.ticks(1);
    EXPECT_TRUE(a.coluna("A_NOME").first().startsWith("DIPI"));
    EXPECT_FALSE(c.BuscaAlterada);
    EXPECT_EQ(c.ContaTicks, 0);
}

TEST_F(BuscaNaBase, UsuarioAchadoPeloDepartamento)
{
    // Puts user 2 in the purchasing department before the list opens, so that the department's
    // name alone can find that user.
    executa(a.ambiente.dbs.fatura(), "UPDATE USUARIOS SET DEPTO = (SELECT DEPTO FROM DEPTO WHERE NOME = 'COMPRAS') WHERE CODIGO = 2");
    abre("Usuário", "ShowModalParts");
    EXPECT_TRUE(c.SoAtivoVisivel);
    EXPECT_TRUE(c.SoAtivo);
    ASSERT_DB(a.busca("%compras"));
    EXPECT_EQ(a.coluna("CODIGO"), QStringList{"2"});
}

TEST_F(BuscaNaBase, DiagnosticosDeUmSexoNuncaListamOsDoOutro)
{
    // Pairs each list with the RESTRSEXO value it must leave out and a search word that belongs to
    // the other sex.
    const struct {
        const char *rotulo, *metodo, *excluido, *busca;
    } casos[] = {{"CID10H", "ShowCidHomem", "3", "%parto"}, {"CID10M", "ShowCidMulher", "1", "%próstata"}};
    for (const auto &k : casos) {
        abre(k.rotulo, k.metodo);
        EXPECT_FALSE(a.coluna("RESTRSEXO").contains(k.excluido)) << k.rotulo;
        // The word would match diagnoses of the excluded sex, so an empty result shows that the
        // restriction is kept beside the search condition.
        ASSERT_DB(a.busca(k.busca));
        EXPECT_TRUE(a.coluna("RESTRSEXO").isEmpty()) << k.rotulo;
        // A broad search must still bring rows; otherwise the empty result above could come from a
        // list that finds nothing at all.
        ASSERT_DB(a.busca("a"));
        EXPECT_FALSE(a.coluna("RESTRSEXO").contains(k.excluido)) << k.rotulo;
        EXPECT_FALSE(a.coluna("RESTRSEXO").isEmpty()) << k.rotulo;
    }
}

TEST_F(BuscaNaBase, TratamentosOrdenadosPeloCodigoBuscamPeloCodigo)
{
    abre("Tratamento", "ShowTratamento");
    ASSERT_DB(a.busca("cir"));
    EXPECT_EQ(a.coluna("NOME").first(), QStringLiteral("CIRÚRGICO"));
    // Sorting by a title also moves the search to that column, so "3100" is compared with codes
    // and no longer with names.
    ASSERT_DB(c.DBGrid1TitleClick("A_CODAMB"));
    ASSERT_DB(a.busca("3100"));
    const QStringList codigos = a.coluna("A_CODAMB");
    ASSERT_FALSE(codigos.isEmpty());
    EXPECT_EQ(codigos.first(), QStringLiteral("31003079"));
    EXPECT_TRUE(std::is_sorted(codigos.begin(), codigos.end()));
}

TEST_F(BuscaNaBase, TituloQueNaoEColunaDaListaNaoViraOrdem)
{
    abre("MatMed", "ShowMatMed");
    // A title is accepted only if it names a column of the list. Anything else leaves the order as
    // it was and never reaches the SQL.
    ASSERT_DB(c.DBGrid1TitleClick("A_NOME; DROP TABLE MATMED"));
    EXPECT_EQ(c.Query1.selectSql().at(2), QStringLiteral("ORDER BY A_NOME"));
    // Case is ignored in the match, and the clause gets the upper-case name.
    ASSERT_DB(c.DBGrid1TitleClick("a_labo"));
    EXPECT_EQ(c.Query1.selectSql().at(2), QStringLiteral("ORDER BY A_LABO"));
    EXPECT_TRUE(c.Query1.active());
}

TEST_F(BuscaNaBase, PlanoBuscadoContinuaNoConvenioDaConta)
{
    // Set before showing, since the list opens already limited to this CONVENIO. Later searches
    // must keep that limit, so "%top" finds nothing although the list itself has two plans.
    c.Parametros = {{"CONVENIO", 3}};
    abre("Plano", "ShowPlano");
    EXPECT_EQ(a.coluna("DESCRICAO").size(), 2);
    ASSERT_DB(a.busca("%top"));
    EXPECT_TRUE(a.coluna("DESCRICAO").isEmpty());
    ASSERT_DB(a.busca("%exec"));
    EXPECT_EQ(a.coluna("DESCRICAO"), QStringList{"UNIMED EXECUTIVO"});
}

TEST_F(BuscaNaBase, GrupoSUSParcialAchaOsQueTerminamNoTexto)
{
    c.CodAMBGrupo = "31003079";
    abre("GrupoSUS", "ShowGrupoSUS");
    EXPECT_EQ(a.coluna("GRUPO").size(), 2);
    // This list puts the wildcard before the text only, giving "%digestivo", so the text has to
    // end the description. "cirurgia" therefore finds no group.
    ASSERT_DB(a.busca("digestivo", true));
    EXPECT_EQ(a.coluna("GRUPO"), QStringList{"0407"});
    ASSERT_DB(a.busca("cirurgia", true));
    EXPECT_TRUE(a.coluna("GRUPO").isEmpty());
}

TEST_F(BuscaNaBase, KitsInativosSaemNaProximaBuscaComOSoAtivo)
{
    executa(a.ambiente.dbs.fatura(), "UPDATE PACOTE1 SET ATIVO = 'N' WHERE NOME = 'KIT SORO DE MANUTENÇÃO'");
    // Cleared before the list opens, so the inactive kit is included at first.
    c.SoAtivo = false;
    abre("Kits", "ShowKits");
    EXPECT_TRUE(a.coluna("NOME").contains("KIT SORO DE MANUTENÇÃO"));
    // Changing the flag does not reload the rows; it takes effect when the next search runs.
    c.SoAtivo = true;
    EXPECT_TRUE(a.coluna("NOME").contains("KIT SORO DE MANUTENÇÃO"));
    ASSERT_DB(a.busca("kit"));
    EXPECT_FALSE(a.coluna("NOME").contains("KIT SORO DE MANUTENÇÃO"));
    EXPECT_EQ(a.coluna("NOME").size(), 3);
}

TEST_F(BuscaNaBase, ProdutosSemACodificacaoReservadaMesmoDepoisDaBusca)
{
    // Gives the reserved code to products that a search for "dipi" would otherwise put first, so a
    // search that lost the exclusion would be caught.
    executa(a.ambiente.dbs.fatura(), "UPDATE MATMED SET A_CODAMB = '99999999' WHERE A_NOME STARTING WITH 'DIPIRONA'");
    abre("MatMed2", "ShowMatMed2");
    ASSERT_DB(a.busca("dipi"));
    for (const QString &n : a.coluna("A_NOME"))
        EXPECT_FALSE(n.startsWith("DIPIRONA")) << n.toStdString();
}

TEST_F(BuscaNaBase, SetaParaBaixoPaginaPeloNomeDaLinha)
{
    abre("MatMed", "ShowMatMed");
    QString escrito;
    // Plays the search box: text the lookup writes comes back as a change, which arms the timer as
    // typing would.
    QObject::connect(&c, &TConsulta::textoBuscaDefinido, [&](const QString &t) {
        escrito = t;
        c.w_BuscaChange(t);
    });
    // Seventeen steps down from the first row reach the last row of an 18-row page, and its name
    // is written into the search box.
    for (int i = 0; i < 17; ++i)
        c.w_BuscaKeyDown(false);
    const QString ultimo = a.coluna("A_NOME").last();
    EXPECT_EQ(escrito, ultimo);
    EXPECT_TRUE(c.BuscaAlterada);
    // The written name is then searched like typed text, so the next page begins with the row that
    // ended this one.
    a.ticks(TConsulta::TicksAteBuscar + 1);
    EXPECT_EQ(a.coluna("A_NOME").first(), ultimo);
    c.w_BuscaKeyDown(true);
    EXPECT_EQ(escrito, a.coluna("A_NOME").first());
    // A text that begins with "%" is kept while paging.
    c.w_BuscaChange("%sódica");
    // Emptied so that any text written by the next key would show.
    escrito.clear();
    c.w_BuscaKeyDown(false);
    EXPECT_TRUE(escrito.isEmpty());
}

TEST_F(BuscaNaBase, BuscaQueFalhaEAvisadaUmaVez)
{
    // Text where a number is needed makes the query fail, first at the showing and again when the
    // search runs.
    c.Parametros = {{"SETOR", "não é número"}};
    c.Label3 = "Patrim";
    EXPECT_ANY_THROW(c.Show("ShowPatrim"));
    c.w_BuscaChange("a");
    a.ticks(TConsulta::TicksAteBuscar);
    // The error surfaces on the tick that runs the search. The pending flag is cleared in spite of
    // it, so the 30 later ticks do not repeat the failing query.
    EXPECT_ANY_THROW(a.ticks(1));
    EXPECT_FALSE(c.BuscaAlterada);
    EXPECT_NO_THROW(a.ticks(30));
}

} // namespace
