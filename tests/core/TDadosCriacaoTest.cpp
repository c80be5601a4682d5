// Creation of the central data module: the parameter table, the budget flags, the colours and
// the components it offers.

#include "TDadosAmbiente.h"

#include "core/Cor.h"
#include "core/Parametros.h"
#include "core/TDadosDefinicoes.h"

#include <QSet>

namespace {

// Each test seeds its own databases, creates the data module over them with cria(), and compares
// what creation left in the context lists and the module's fields with what was written. Rows and
// config.ini settings have to be in place before cria(), because creation reads them then. The two
// helpers here write the seed rows: one a parameter, the other the company row with its optional
// colour columns. Tests that loop over cases build a new AmbienteDados each time, so no parameter
// table or running context carries over. The tests of colour parsing and of the component
// definitions need no database at all.
void parametro(Database &fatura, const QString &sistema, const QString &nome, const QVariant &valor)
{
    Transaction tr(fatura);
    Query q(tr);
    q.setSql("INSERT INTO EMPRESACONFIG (SISTEMA, PARAMETRO, VALOR) VALUES (:S, :P, :V)");
    q.setParam("S", sistema);
    q.setParam("P", nome);
    // A default-constructed QVariant is stored as NULL and QString("") as an empty text; the
    // parameter table test depends on the two staying distinct.
    q.setParam("V", valor);
    q.exec();
    // The commit is what lets a module created afterwards see the row from a transaction of its
    // own.
    tr.commit();
}

// Both texts are pasted into the statement as they stand, so they must list the same number of
// items in the same order, and text values bring their own quotes. For example "CORDBGRID" with
// "'clRed'" ends as (CODIGO, RAZAOSOCIAL, CORDBGRID) VALUES (1, 'HOSPITAL', 'clRed').
void empresa(Database &fatura, const QString &colunas = {}, const QString &valores = {})
{
    QString sql = QStringLiteral("INSERT INTO EMPRESAS (CODIGO, RAZAOSOCIAL");
    if (!colunas.isEmpty())
        sql += QStringLiteral(", ") + colunas;
    sql += QStringLiteral(") VALUES (1, 'HOSPITAL'");
    if (!valores.isEmpty())
        sql += QStringLiteral(", ") + valores;
    fatura.executeImmediate(sql + u')');
}

TEST(TDadosCriacao, ParameterTableKeepsEmptyValuesSkipsNullsAndTheFirstSpellingWins)
{
    AmbienteDados a;
    Database &f = a.dbs.fatura();
    ASSERT_DB(parametro(f, "ESTOQUE", "Nulo", QVariant()));
    ASSERT_DB(parametro(f, "ESTOQUE", "Vazio", QString("")));
    // The two spellings differ only in case, and the system name is in lower case here, so the
    // rows check that ESTOQUE is matched regardless of case and that a lookup stops at the first
    // match.
    ASSERT_DB(parametro(f, "estoque", "CaixaMista", "primeiro"));
    ASSERT_DB(parametro(f, "ESTOQUE", "CAIXAMISTA", "segundo"));
    ASSERT_DB(parametro(f, "FATURA", "SoDoFaturamento", "X"));
    ASSERT_DB(parametro(f, "Estoque", "PerfilEmpresa", "Hospital Público"));
    ASSERT_DB(parametro(f, "ESTOQUE", "OrcamentoGlobal", "S"));
    ASSERT_DB(parametro(f, "ESTOQUE", "OrcamentoViaSite", "N"));
    ASSERT_DB(empresa(f));
    ASSERT_DB(a.cria());

    const QStringList &nomes = a.ctx.VetorConfig;
    const QStringList &valores = a.ctx.VetorConfigVal;
    ASSERT_EQ(nomes.size(), valores.size());
    // Eight rows were written. The NULL one and the FATURA one are left out, which leaves six, and
    // NUMEROTOTALVETOR at the front makes seven. Both spellings of CaixaMista are kept in the
    // list, so "the first wins" is a rule of the lookup and not of the loading.
    ASSERT_EQ(nomes.size(), 7);
    EXPECT_EQ(nomes.at(0), "NUMEROTOTALVETOR");
    EXPECT_EQ(valores.at(0), "1");
    EXPECT_FALSE(nomes.contains("Nulo"));
    EXPECT_FALSE(nomes.contains("SoDoFaturamento"));
    EXPECT_TRUE(nomes.contains("CaixaMista")) << "names are stored as the table holds them";

    // The preset is what the caller's variable holds before the lookup. A stored empty value
    // replaces it ("antes" becomes ""), while a name that is not in the table leaves it alone
    // ("padrão" stays), which is how callers supply defaults.
    struct Caso {
        const char *nome;
        const char *preset;
        const char *esperado;
    } casos[] = {
        {"Vazio", "antes", ""},         {"vazio", "antes", ""},           {"CAIXAMISTA", "", "primeiro"},
        {"caixamista", "", "primeiro"}, {"CaixaMista", "", "primeiro"},   {"Nulo", "N", "N"},
        {"SoDoFaturamento", "", ""},    {"numerototalvetor", "", "1"},    {"Inexistente", "padrão", "padrão"},
    };
    for (const Caso &c : casos) {
        QString valor = QString::fromUtf8(c.preset);
        LeParametroEmpresa(QString::fromUtf8(c.nome), valor);
        EXPECT_EQ(valor, QString::fromUtf8(c.esperado)) << c.nome;
    }
    // The profile was stored as "Hospital Público"; the module keeps it in capitals, accented
    // letters included.
    EXPECT_EQ(a.dados->wPerfilEmpresa, "HOSPITAL PÚBLICO");
    EXPECT_TRUE(a.dados->wOrcamentoGlobal);
    EXPECT_FALSE(a.dados->wOrcamentoViaSite);
    // OrcamentoAnual has no row here, and an absent flag reads the same as "N".
    EXPECT_FALSE(a.dados->wOrcamentoAnual);
    EXPECT_EQ(a.dados->w_NumFarmacia, 1);
    EXPECT_TRUE(a.prompter.shown.empty());
}

// The parameter lists are filled once, at creation, and LeParametroEmpresa answers from them, so
// it still gives "N" after the update. LeParametroSistema goes to the database and gives "S". Both
// find the parameter whatever the case of the name asked for.
TEST(TDadosCriacao, ParameterTableIsNotReloadedWhileTheDatabaseReaderSeesChanges)
{
    AmbienteDados a;
    ASSERT_DB(parametro(a.dbs.fatura(), "ESTOQUE", "ChecaSaida", "N"));
    ASSERT_DB(a.cria());
    ASSERT_DB(a.dbs.fatura().executeImmediate("UPDATE EMPRESACONFIG SET VALOR = 'S' WHERE PARAMETRO = 'ChecaSaida'"));
    EXPECT_EQ(LeParametroEmpresa("CHECASAIDA"), "N");
    QString sistema;
    ASSERT_DB(sistema = LeParametroSistema("estoque", "checasaida"));
    EXPECT_EQ(sistema, "S");
}

// The budget is on unless config.ini says orcamento=0, and a yearly parameter of "S" turns it on
// even then. So "orcamento=0" with "N" gives false and false, but with "S" gives true and true.
TEST(TDadosCriacao, BudgetFlagsFollowConfigIniAndTheYearlyParameter)
{
    struct Caso {
        const char *principal;  // [main] of config.ini
        const char *anual;      // OrcamentoAnual, nullptr when absent
        bool orcamento, orcamentoAnual;
    } casos[] = {
        {"", nullptr, true, false},
        {"orcamento=1", "N", true, false},
        {"orcamento=0", nullptr, false, false},
        {"orcamento=0", "N", false, false},
        {"orcamento=0", "S", true, true},
        {"orcamento=2", "S", true, true},
    };
    for (const Caso &c : casos) {
        AmbienteDados a;
        if (c.anual) {
            ASSERT_DB(parametro(a.dbs.fatura(), "ESTOQUE", "OrcamentoAnual", c.anual));
        }
        // This has to be set before cria(), which writes it into config.ini and then reads the
        // file back through the context.
        a.principal = QString::fromUtf8(c.principal);
        ASSERT_DB(a.cria());
        EXPECT_EQ(a.dados->wOrcamento, c.orcamento) << c.principal << " / " << (c.anual ? c.anual : "-");
        EXPECT_EQ(a.dados->wOrcamentoAnual, c.orcamentoAnual) << c.principal;
    }
}

// Numbers are in blue-green-red order with red in the lowest byte, so '255' is red and '$FF0000'
// is blue. A blank column counts as not set and takes its default without disturbing the others.
// Text that is no colour is different: with 'xyz' in one column, the valid 'clRed' and 'clBlue'
// beside it are dropped as well and all four fall back to the defaults.
TEST(TDadosCriacao, GridColoursComeFromNamesOrNumbersAndAnyBadOneResetsAllFour)
{
    const Cor vermelho = Cor::deRGB(255, 0, 0);
    const Cor branco = Cor::deRGB(255, 255, 255);
    // Given in blue-green-red order, so the high byte FF is blue.
    const Cor azul = Cor::deBGR(0xFF0000);
    struct Caso {
        const char *colunas;
        const char *valores;
        Cor grade, gradeTitulo, titulo, selecao;
    } casos[] = {
        {"", "", TDados::corPadraoDBGrid(), TDados::corPadraoDBGridTit(), TDados::corPadraoTitulo(),
         TDados::corPadraoSelecao()},
        {"CORDBGRID", "'clRed'", vermelho, TDados::corPadraoDBGridTit(), TDados::corPadraoTitulo(),
         TDados::corPadraoSelecao()},
        {"CORDBGRID, CORTITULO", "'   ', 'CLWINDOW'", TDados::corPadraoDBGrid(), TDados::corPadraoDBGridTit(), branco,
         TDados::corPadraoSelecao()},
        {"CORDBGRIDTIT, CORSELECAO", "'255', '$FF0000'", TDados::corPadraoDBGrid(), vermelho, TDados::corPadraoTitulo(),
         azul},
        {"CORTITULO, CORSELECAO", "'-16777211', '0x0000FF'", TDados::corPadraoDBGrid(), TDados::corPadraoDBGridTit(),
         branco, vermelho},
        {"CORDBGRID, CORTITULO, CORSELECAO", "'xyz', 'clRed', 'clBlue'", TDados::corPadraoDBGrid(),
         TDados::corPadraoDBGridTit(), TDados::corPadraoTitulo(), TDados::corPadraoSelecao()},
        {"CORDBGRID, CORSELECAO", "'clRed', '12 34'", TDados::corPadraoDBGrid(), TDados::corPadraoDBGridTit(),
         TDados::corPadraoTitulo(), TDados::corPadraoSelecao()},
    };
    for (const Caso &c : casos) {
        AmbienteDados a;
        ASSERT_DB(empresa(a.dbs.fatura(), QString::fromUtf8(c.colunas), QString::fromUtf8(c.valores)));
        ASSERT_DB(a.cria());
        const TDados &d = *a.dados;
        EXPECT_EQ(d.CorDBGrid.bgr(), c.grade.bgr()) << c.valores;
        EXPECT_EQ(d.CorDBGridTit.bgr(), c.gradeTitulo.bgr()) << c.valores;
        EXPECT_EQ(d.CorTitulo.bgr(), c.titulo.bgr()) << c.valores;
        EXPECT_EQ(d.CorSelecao.bgr(), c.selecao.bgr()) << c.valores;
        EXPECT_TRUE(a.prompter.shown.empty()) << "a colour that is no colour is not reported";
    }
    // 15527148 is 0xECECEC, a grey of 236 in each channel. 15780518 is 0xF0CAA6, which read from
    // the low byte gives red 166, green 202 and blue 240, the same shade that clSkyBlue has in the
    // next test.
    EXPECT_EQ(TDados::corPadraoDBGrid().bgr(), 15527148u);
    EXPECT_EQ(TDados::corPadraoDBGridTit().bgr(), 15780518u);
}

// Names are matched without regard to case or surrounding blanks. Negative numbers are the system
// colours: -16777201 is 0xFF00000F in 32 bits, and its low byte 15 selects the button face, so it
// yields the same 240, 240, 240 as clBtnFace.
TEST(TDadosCriacao, ColourNamesAndNumbers)
{
    struct Caso {
        const char *texto;
        int r, g, b;
    } casos[] = {
        {"clRed", 255, 0, 0},     {"clred", 255, 0, 0},         {" clNavy ", 0, 0, 128},   {"clWindow", 255, 255, 255},
        {"clBtnFace", 240, 240, 240}, {"clHighlight", 0, 120, 215}, {"clSkyBlue", 166, 202, 240},
        {"15527148", 236, 236, 236}, {"$00FF00", 0, 255, 0},     {"$800000", 0, 0, 128},  {"-16777201", 240, 240, 240},
    };
    for (const Caso &c : casos) {
        Cor cor;
        ASSERT_NO_THROW(cor = StringToColor(QString::fromUtf8(c.texto))) << c.texto;
        EXPECT_EQ(cor.red(), c.r) << c.texto;
        EXPECT_EQ(cor.green(), c.g) << c.texto;
        EXPECT_EQ(cor.blue(), c.b) << c.texto;
    }
    // 536870912 is 0x20000000, too large for a 24-bit colour and without the FF top byte of a
    // system colour. The empty text is an error here, although a blank colour column only means
    // the default when the module is created.
    for (const char *errado : {"xyz", "", "clNada", "$GG", "536870912", "12 34"})
        EXPECT_THROW(StringToColor(QString::fromUtf8(errado)), DataError) << errado;
}

// The error does not leave cria(): the module exists afterwards, but with its fields at their
// initial values. The yearly parameter and the company colour are written first so that a later
// step, had it run, would show in the checks.
TEST(TDadosCriacao, AStockArgumentThatIsNoWholeNumberStopsTheCreationAfterReportingIt)
{
    for (const char *argumento : {"abc", "", "1,5"}) {
        AmbienteDados a;
        ASSERT_DB(parametro(a.dbs.fatura(), "ESTOQUE", "OrcamentoAnual", "S"));
        ASSERT_DB(empresa(a.dbs.fatura(), "CORDBGRID", "'clRed'"));
        ASSERT_DB(a.cria(QString::fromUtf8(argumento)));
        const TDados &d = *a.dados;
        EXPECT_EQ(d.w_NumFarmacia, 0) << argumento;
        // Not even the NUMEROTOTALVETOR entry is there, so the stock number is converted before
        // the parameter lists are begun.
        EXPECT_TRUE(a.ctx.VetorConfig.isEmpty()) << argumento;
        EXPECT_FALSE(d.wOrcamento) << argumento;
        EXPECT_FALSE(d.wOrcamentoAnual) << argumento;
        // A plain Cor() and not corPadraoDBGrid(): the colour step did not run at all, so it set
        // no defaults either.
        EXPECT_EQ(d.CorDBGrid, Cor()) << argumento;
        EXPECT_EQ(d.CorSelecao, Cor()) << argumento;
        ASSERT_EQ(a.prompter.texts().size(), 1) << argumento;
        EXPECT_TRUE(a.prompter.texts().at(0).contains(QString::fromUtf8(argumento)))
            << a.prompter.texts().at(0).toStdString();
    }
}

// The first entry goes into the lists before the query runs, and the stock number is set earlier
// still, so both survive the missing table. What comes after the query is skipped: wOrcamento
// stays false although a config.ini without an orcamento line would turn it on, and the colour
// stays Cor() despite 'clRed' in the company row.
TEST(TDadosCriacao, AFailingParameterQueryLeavesOnlyTheFirstEntryAndSkipsTheRest)
{
    AmbienteDados a;
    ASSERT_DB(empresa(a.dbs.fatura(), "CORDBGRID", "'clRed'"));
    ASSERT_DB(a.dbs.fatura().executeImmediate("DROP TABLE EMPRESACONFIG"));
    ASSERT_DB(a.cria());
    EXPECT_EQ(a.ctx.VetorConfig, QStringList{"NUMEROTOTALVETOR"});
    EXPECT_EQ(a.ctx.VetorConfigVal, QStringList{"1"});
    EXPECT_FALSE(a.dados->wOrcamento);
    EXPECT_EQ(a.dados->CorDBGrid, Cor());
    EXPECT_EQ(a.dados->w_NumFarmacia, 1);
    EXPECT_FALSE(a.prompter.shown.empty()) << "the database error is reported";
}

TEST(TDadosCriacao, ComponentsAreCreatedClosedOnTheirDatabaseAndAbsentDatabasesAreReported)
{
    AmbienteDados a(TestDatabases::Content::Empty, {"fatura", "zelva"});
    ASSERT_DB(a.cria());
    TSGBD &s = *a.sgbd;
    // A database that config.ini does not name is a null pointer here, so code using these
    // accessors has to check before dereferencing.
    ASSERT_EQ(s.Financeiro(), nullptr);
    ASSERT_EQ(s.Patrim(), nullptr);
    int criados = 0;
    for (int i = 0; i < TDados::QuantidadeComponentes; ++i) {
        const auto c = TDados::Componente(i);
        const TDados::Banco banco = TDados::banco(c);
        // Stays null for components whose database this installation lacks; those must raise an
        // error when asked for, and the others must sit on exactly this transaction.
        Transaction *esperada = nullptr;
        switch (banco) {
        case TDados::Banco::Fatura: esperada = &s.TransFatura(); break;
        case TDados::Banco::Zelva: esperada = &s.TransZelva(); break;
        default: break; // config.ini holds no login of the other installation
        }
        // Editavel and Consulta components are reached through dataset(), Rascunho and Comando
        // ones through query(); asking through the matching accessor matters throughout the loop.
        const bool conjunto = TDados::tipo(c) == TDados::Tipo::Editavel || TDados::tipo(c) == TDados::Tipo::Consulta;
        if (!esperada) {
            try {
                if (conjunto) {
                    a.dados->dataset(c);
                } else {
                    a.dados->query(c);
                }
                // Reached only when the accessor did not throw. The expected DataError names both
                // the component and the cause, so a user can tell which database is missing.
                ADD_FAILURE() << TDados::nome(c).toStdString() << " was created without its database";
            } catch (const DataError &e) {
                EXPECT_TRUE(e.message().contains(TDados::nome(c))) << e.message().toStdString();
                EXPECT_TRUE(e.message().contains("não está configurado")) << e.message().toStdString();
            }
            continue;
        }
        ++criados;
        if (conjunto) {
            Dataset &ds = a.dados->dataset(c);
            EXPECT_EQ(&ds.transaction(), esperada) << TDados::nome(c).toStdString();
            EXPECT_EQ(ds.objectName(), TDados::nome(c));
            EXPECT_EQ(ds.readOnly(), TDados::tipo(c) == TDados::Tipo::Consulta) << TDados::nome(c).toStdString();
            // The company row is the exception, since creation opens it and leaves it open.
            if (c != TDados::Componente::Empresas) {
                EXPECT_FALSE(ds.active()) << TDados::nome(c).toStdString() << " is open";
            }
        } else {
            Query &q = a.dados->query(c);
            EXPECT_EQ(&q.transaction(), esperada) << TDados::nome(c).toStdString();
            EXPECT_FALSE(q.active());
        }
    }
    // A lower bound on the components really checked, so that the loop cannot pass by finding most
    // of them without a database.
    EXPECT_GT(criados, 90);
    EXPECT_TRUE(a.dados->Empresas().active()) << "the company row stays open for the run";
    EXPECT_EQ(a.dados->Estoque().objectName(), "Estoque");
    // Repeated calls must hand out the same object, because callers share its open rows and
    // position.
    EXPECT_EQ(&a.dados->Saida2(), &a.dados->Saida2());
    EXPECT_FALSE(a.dados->ZelvaExterno().connected());
    EXPECT_EQ(a.dados->ZelvaExterno().dialect(), 1);
    EXPECT_TRUE(a.dados->ZelvaExterno().user().isEmpty());
    EXPECT_TRUE(a.dados->ZelvaExterno().password().isEmpty());
    // The external connection's work runs in a transaction of the module's own, apart from the
    // connection's default one.
    EXPECT_NE(&a.dados->TransZelvaExterno(), &a.dados->ZelvaExterno().defaultTransaction());
}

// The other installation's login is read from config.ini, plain or scrambled; the program
// holds none of its own.
TEST(TDadosCriacao, TheOtherInstallationsLoginComesFromConfigIni)
{
    AmbienteDados a(TestDatabases::Content::Empty, {"fatura", "zelva"});
    // These lines end up under [sgbd] when cria() writes config.ini. One login serves both
    // external connections, as the loop below checks.
    a.sgbd_extra = QStringLiteral("usuarioext=MATRIZ\nsenhaext=m4triz!");
    ASSERT_DB(a.cria());
    for (Database *db : {&a.dados->ZelvaExterno(), &a.dados->FaturaExterno()}) {
        EXPECT_EQ(db->user(), "MATRIZ");
        EXPECT_EQ(db->password(), "m4triz!");
    }
    Dataset *ds = nullptr;
    // With a login configured the external component is handed out, where the previous test
    // expects an error for it.
    ASSERT_DB(ds = &a.dados->MatMedExterno());
    EXPECT_EQ(&ds->transaction(), &a.dados->TransFaturaExterno());
}

TEST(TDadosCriacao, TheComponentTableNamesEveryComponentOnceWithItsGeneratorExceptions)
{
    QSet<QString> nomes;
    for (int i = 0; i < TDados::QuantidadeComponentes; ++i) {
        const DefinicaoComponente &d = definicaoComponente(TDados::Componente(i));
        // Checked before the insert, since the set would silently absorb a repeated name and leave
        // only a wrong total.
        EXPECT_FALSE(nomes.contains(QString::fromLatin1(d.nome))) << d.nome;
        nomes.insert(QString::fromLatin1(d.nome));
    }
    EXPECT_EQ(nomes.size(), 114);

    // These pairs cannot be worked out from the component's name: Precos, for instance, fills
    // A_CODMOE from GEN_MOEDAS, and Vendedor takes its code from GEN_USUARIO.
    struct Gerador {
        TDados::Componente c;
        const char *campo, *gerador;
    } geradores[] = {
        {TDados::Componente::Entra1, "NUMERO", "GEN_ENTRA1"},
        {TDados::Componente::Saida2, "SEQUENCIA", "GEN_SAIDA2"},
        {TDados::Componente::Precos, "A_CODMOE", "GEN_MOEDAS"},
        {TDados::Componente::Vendedor, "CODIGO", "GEN_USUARIO"},
        {TDados::Componente::Acesso, "ACESSO", "GEN_ACESSOC"},
        {TDados::Componente::Classe, "CLASSE", "GEN_CLASSE"},
        {TDados::Componente::Produtos, "NUMERO", "GEN_PRODUTO"},
        {TDados::Componente::Fornec, "FORNECEDOR", "GEN_FORNECEDOR"},
        {TDados::Componente::PrecoM, "INDICE", "GEN_MATMEDP"},
        {TDados::Componente::MMPreco, "INDICE", "GEN_PRECOMATMED"},
        {TDados::Componente::MotivoDevolucao, "INDICE", "GEN_MOTIVOCOMPRA"},
        {TDados::Componente::MovCusto, "SEQUENCIA", "GEN_MOVCUSTO"},
    };
    for (const Gerador &g : geradores) {
        const DefinicaoComponente &d = definicaoComponente(g.c);
        EXPECT_STREQ(d.campoGerador, g.campo) << d.nome;
        EXPECT_STREQ(d.gerador, g.gerador) << d.nome;
    }
    // Components without a generator hold a null pointer, not an empty text, so it must be tested
    // before use.
    for (auto c : {TDados::Componente::Paciente, TDados::Componente::TabSus, TDados::Componente::Empresas,
                   TDados::Componente::Programa, TDados::Componente::Inter4x, TDados::Componente::Leitosx,
                   TDados::Componente::Feriados, TDados::Componente::GUICHE, TDados::Componente::FornecFin,
                   TDados::Componente::log})
        EXPECT_EQ(definicaoComponente(c).gerador, nullptr) << definicaoComponente(c).nome;

    int editaveis = 0, consultas = 0, comandos = 0;
    for (int i = 0; i < TDados::QuantidadeComponentes; ++i) {
        switch (TDados::tipo(TDados::Componente(i))) {
        case TDados::Tipo::Editavel: ++editaveis; break;
        case TDados::Tipo::Consulta:
        // Rascunho is counted with the queries here even though it is fetched through query() like
        // a Comando. The three totals add up to the 114 names above: 67 + 43 + 4.
        case TDados::Tipo::Rascunho: ++consultas; break;
        case TDados::Tipo::Comando: ++comandos; break;
        }
    }
    EXPECT_EQ(editaveis, 67);
    EXPECT_EQ(consultas, 43);
    EXPECT_EQ(comandos, 4);
}

// Every statement of the component table, prepared against the demo databases: a misspelt
// column or table fails here rather than in a screen.
TEST(TDadosCriacao, EveryStatementOfTheComponentTablePreparesOnTheDemoDatabases)
{
    AmbienteDados a(TestDatabases::Content::Demo, {"fatura", "zelva", "financeiro", "patrim"});
    ASSERT_DB(a.cria());
    // The external connections are pointed at the same test copies as the main ones, which gives
    // their components a database to prepare against. This comes before the loop because
    // config.ini carries no external login here.
    a.dados->FaturaExterno().setPath(a.dbs.path("fatura"));
    a.dados->FaturaExterno().setUser(a.dbs.fatura().user());
    a.dados->FaturaExterno().setPassword(a.dbs.fatura().password());
    a.dados->ZelvaExterno().setPath(a.dbs.path("zelva"));
    a.dados->ZelvaExterno().setUser(a.dbs.zelva().user());
    a.dados->ZelvaExterno().setPassword(a.dbs.zelva().password());
    a.dados->ZelvaExterno().setDialect(3);
    int preparados = 0;
    for (int i = 0; i < TDados::QuantidadeComponentes; ++i) {
        const auto c = TDados::Componente(i);
        const DefinicaoComponente &d = definicaoComponente(c);
        // An empty select means the component has no fixed statement to prepare. The field is
        // dereferenced, so the table must hold "" there and not a null pointer.
        if (!*d.select)
            continue;
        Transaction *tr = nullptr;
        QString texto;
        if (d.tipo == TDados::Tipo::Rascunho || d.tipo == TDados::Tipo::Comando) {
            tr = &a.dados->query(c).transaction();
            // The text is taken from the component as the module built it, not from the
            // definition, so the test covers what a screen would actually send.
            texto = a.dados->query(c).sqlText();
        } else {
            tr = &a.dados->dataset(c).transaction();
            texto = a.dados->dataset(c).selectSql().join('\n');
        }
        // A separate query on the component's own transaction reaches the right database while
        // leaving the component itself closed. Preparing makes the server resolve tables and
        // columns without running the statement, so commands change no data.
        Query q(*tr);
        q.setSql(texto);
        EXPECT_DB(q.prepare());
        ++preparados;
    }
    // Guards against the loop skipping nearly everything because selects came out empty.
    EXPECT_GT(preparados, 95);
}

} // namespace
