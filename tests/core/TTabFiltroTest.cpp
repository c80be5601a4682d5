/*
 * Checks the lookup datasets of three filter modules against copies of the test databases, either
 * filled or empty. Each test builds an Ambiente, which writes a config.ini, creates a TSGBD on
 * that folder and sets the three modules on it. Two tables drive the loops: one gives the columns
 * by dataset, the other ties an Abre call to the pair of datasets it opens. The rule behind the
 * pairs is that after an Abre call the lower dataset stands on its first row and the upper one on
 * its last, so a dialog starts with the whole range.
 */
#include "core/TSGBD.h"
#include "core/TTabFiltro.h"
#include "core/TTabFiltroFin.h"
#include "core/TTabFiltroZelva.h"

#include "data/Dataset.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "support/ComandosSql.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

using Content = TestDatabases::Content;

// The connection module over the test's database copies, with the filter modules on it.
// `bancos` names the config.ini keys that get a path; the others are left out, so those
// connections do not exist.
class Ambiente {
public:
    // The file is written and closed before TSGBD is built from the same folder, and TSGBD exists
    // before the modules, which take a reference to it. Leaving a key out of `bancos` is how a
    // test gets a missing connection.
    explicit Ambiente(Content content, const QStringList &bancos = {"fatura", "zelva", "financeiro"})
        : dbs(content)
    {
        QString ini = QStringLiteral("[sgbd]\n");
        // Adds one "key=path" line per name, so the default list gives three lines under the
        // [sgbd] section.
        for (const QString &b : bancos)
            ini += b + u'=' + dbs.path(b) + u'\n';
        QFile f(QDir(dbs.folder()).filePath(QStringLiteral("config.ini")));
        // An EXPECT and not an ASSERT, because a fatal GoogleTest assertion returns from the
        // function and cannot be used in a constructor.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(ini.toUtf8());
        f.close();
        sgbd = std::make_unique<TSGBD>(dbs.folder());
        tabFiltro = std::make_unique<TTabFiltro>(*sgbd);
        tabFiltroZelva = std::make_unique<TTabFiltroZelva>(*sgbd);
        tabFiltroFin = std::make_unique<TTabFiltroFin>(*sgbd);
    }

    // Members are destroyed in reverse order: the filter modules go before the TSGBD they refer
    // to, and the TSGBD goes before the database copies. Keep this order when adding a member.
    ScriptedPrompter prompter;
    TestDatabases dbs;
    std::unique_ptr<TSGBD> sgbd;
    std::unique_ptr<TTabFiltro> tabFiltro;
    std::unique_ptr<TTabFiltroZelva> tabFiltroZelva;
    std::unique_ptr<TTabFiltroFin> tabFiltroFin;
};

// Keeps the order of the list, so comparing the result also checks the order in which a module
// lists its datasets.
QStringList nomes(const std::vector<Dataset *> &lista)
{
    QStringList out;
    for (Dataset *d : lista)
        out << d->objectName();
    return out;
}

QStringList colunas(const Dataset &ds)
{
    QStringList out;
    for (Field *f : ds.fields())
        out << f->fieldName();
    return out;
}

// Columns the dialogs' combos bind to, by dataset.
const std::map<QString, QStringList> &ColunasEsperadas()
{
    // Built once, at the first call, and then shared by reference. Two modules have a Depto1 and a
    // Depto2 with different columns, so the finance ones are stored under a key ending in "Fin" to
    // keep the keys unique.
    static const std::map<QString, QStringList> m = {
        {"Convenio1", {"CONVENIO", "A_NOME", "TABHON", "LIBERADO"}},
        {"Convenio2", {"CONVENIO", "A_NOME", "TABHON"}},
        {"Medico1", {"A_MEDICOS", "A_NOME"}},
        {"Medico2", {"A_MEDICOS", "A_NOME"}},
        {"UnidadeNeg1", {"CODIGO", "NOME"}},
        {"UnidadeNeg2", {"CODIGO", "NOME"}},
        {"Depto1", {"DEPTO", "NOME"}},
        {"Depto2", {"DEPTO", "NOME"}},
        {"Ala1", {"A_ALA", "A_NOME"}},
        {"Ala2", {"A_ALA", "A_NOME"}},
        {"Especialidade1", {"CODESP", "NOME"}},
        {"Especialidade2", {"CODESP", "NOME"}},
        {"Usuarios1", {"CODIGO", "A_NOME"}},
        {"Usuarios2", {"CODIGO", "A_NOME"}},
        {"GrupoSUS", {"CODIGO", "DESCRICAO"}},
        {"SubGrupoSUS", {"CODIGO", "DESCRICAO"}},
        {"Custos1", {"CCUSTO", "A_NOME"}},
        {"Custos2", {"CCUSTO", "A_NOME"}},
        {"Classe1", {"CLASSE", "NOME"}},
        {"Classe2", {"CLASSE", "NOME"}},
        {"Grupo1", {"A_GRUPO", "A_NOME"}},
        {"Grupo2", {"A_GRUPO", "A_NOME"}},
        // All columns of GRUPO2: at least these.
        {"SubGrupo1", {"A_GRUPO", "CODIGOANT", "A_NOME", "A_VINCULO"}},
        {"SubGrupo2", {"A_GRUPO", "CODIGOANT", "A_NOME", "A_VINCULO"}},
        {"Contas1", {"A_NOME", "A_NOME1", "CONTA", "A_AGENCIA", "A_SALDO"}},
        {"Contas2", {"A_NOME", "A_NOME1", "CONTA", "A_AGENCIA", "A_SALDO"}},
        {"Depto1Fin", {"A_NOME", "DEPTO", "ATIVO"}},
        {"Depto2Fin", {"A_NOME", "DEPTO", "ATIVO"}},
        {"Natureza1", {"CUSTOS", "CONTAS", "A_NOME"}},
        {"Natureza2", {"CUSTOS", "CONTAS", "A_NOME"}},
        {"Natureza3", {"CUSTOS", "CONTAS", "A_NOME"}},
        {"Natureza4", {"CUSTOS", "CONTAS", "A_NOME"}},
        {"CliFor1", {"FORNECEDOR", "NOME", "GRUPOFORNEC"}},
        {"CliFor2", {"FORNECEDOR", "NOME", "GRUPOFORNEC"}},
    };
    return m;
}

TEST(TTabFiltroTest, EveryDatasetOpensOnTheDemoDatabasesWithTheColumnsTheDialogsBind)
{
    Ambiente a(Content::Demo);
    struct Modulo {
        const char *nome;
        std::vector<Dataset *> datasets;
        QStringList esperados;
        const char *sufixo; // to tell the finance departments from the main database's
    };
    // One row per module, with the dataset names in the order the module must return them. The
    // `datasets` vectors hold plain pointers; the objects belong to the modules in `a`, which
    // outlives this array.
    const Modulo modulos[] = {
        {"TTabFiltro", a.tabFiltro->datasets(),
         {"Convenio1", "Convenio2", "Medico1", "Medico2", "UnidadeNeg1", "UnidadeNeg2", "Depto1", "Depto2", "Ala1",
          "Ala2", "Especialidade1", "Especialidade2", "Usuarios1", "Usuarios2", "GrupoSUS", "SubGrupoSUS"},
         ""},
        {"TTabFiltroZelva", a.tabFiltroZelva->datasets(),
         {"Custos1", "Custos2", "Classe1", "Classe2", "Grupo1", "Grupo2", "SubGrupo1", "SubGrupo2"},
         ""},
        {"TTabFiltroFin", a.tabFiltroFin->datasets(),
         {"Contas1", "Contas2", "Depto1", "Depto2", "Natureza1", "Natureza2", "Natureza3", "Natureza4", "CliFor1",
          "CliFor2"},
         "Fin"},
    };
    for (const Modulo &m : modulos) {
        SCOPED_TRACE(m.nome);
        EXPECT_EQ(nomes(m.datasets), m.esperados);
        for (Dataset *ds : m.datasets) {
            const QString nome = ds->objectName();
            SCOPED_TRACE(nome.toStdString());
            EXPECT_TRUE(ds->readOnly());
            ASSERT_DB(ds->open());
            QString chave = nome;
            // Builds the lookup key: in the finance module "Depto1" becomes "Depto1Fin". Names
            // that do not start with "Depto" are looked up unchanged.
            if (nome.startsWith(u"Depto"))
                chave += QString::fromLatin1(m.sufixo);
            // at() throws for a name that has no entry, so a dataset added to a module without its
            // columns listed above makes the test fail instead of going unchecked.
            const QStringList esperadas = ColunasEsperadas().at(chave);
            const QStringList obtidas = colunas(*ds);
            // SubGrupoSUS also starts with "SubGrupo" but has a fixed column list, hence the
            // second condition. SubGrupo1 and SubGrupo2 may have extra columns and are checked by
            // containment; the others must match exactly, order included.
            if (nome.startsWith(u"SubGrupo") && !nome.endsWith(u"SUS")) {
                for (const QString &c : esperadas)
                    EXPECT_TRUE(obtidas.contains(c)) << c.toStdString();
            } else {
                EXPECT_EQ(obtidas, esperadas);
            }
            // The demo hospital fills every table but the SUS groups.
            if (!nome.contains(u"SUS")) {
                EXPECT_FALSE(ds->isEmpty());
            }
            ds->close();
        }
    }
}

// The nine Abre operations with the pair each one opens.
struct Operacao {
    // Both functions take the Ambiente as an argument, so the table can be built without one and
    // used by tests with different contents. `par` returns the lower dataset first and the upper
    // one second.
    const char *nome;
    std::function<bool(Ambiente &)> abre;
    std::function<std::pair<Dataset *, Dataset *>(Ambiente &)> par;
};

// Ten rows for nine operations: AbreTabelaGrupo1 opens the groups and the subgroups in one call,
// so it has a row for each pair. AbreTabelaNatureza goes with Natureza1 and Natureza2,
// AbreTabelaNatureza2 with Natureza3 and Natureza4.
std::vector<Operacao> Operacoes()
{
    return {
        {"AbreTabelaMedicos", [](Ambiente &a) { return a.tabFiltro->AbreTabelaMedicos(); },
         [](Ambiente &a) { return std::pair{a.tabFiltro->Medico1(), a.tabFiltro->Medico2()}; }},
        {"AbreTabelaCustos", [](Ambiente &a) { return a.tabFiltroZelva->AbreTabelaCustos(); },
         [](Ambiente &a) { return std::pair{a.tabFiltroZelva->Custos1(), a.tabFiltroZelva->Custos2()}; }},
        {"AbreTabelaClasse", [](Ambiente &a) { return a.tabFiltroZelva->AbreTabelaClasse(); },
         [](Ambiente &a) { return std::pair{a.tabFiltroZelva->Classe1(), a.tabFiltroZelva->Classe2()}; }},
        {"AbreTabelaGrupo1/grupos", [](Ambiente &a) { return a.tabFiltroZelva->AbreTabelaGrupo1(); },
         [](Ambiente &a) { return std::pair{a.tabFiltroZelva->Grupo1(), a.tabFiltroZelva->Grupo2()}; }},
        {"AbreTabelaGrupo1/subgrupos", [](Ambiente &a) { return a.tabFiltroZelva->AbreTabelaGrupo1(); },
         [](Ambiente &a) { return std::pair{a.tabFiltroZelva->SubGrupo1(), a.tabFiltroZelva->SubGrupo2()}; }},
        {"AbreTabelaContas", [](Ambiente &a) { return a.tabFiltroFin->AbreTabelaContas(); },
         [](Ambiente &a) { return std::pair{a.tabFiltroFin->Contas1(), a.tabFiltroFin->Contas2()}; }},
        {"AbreTabelaDepto", [](Ambiente &a) { return a.tabFiltroFin->AbreTabelaDepto(); },
         [](Ambiente &a) { return std::pair{a.tabFiltroFin->Depto1(), a.tabFiltroFin->Depto2()}; }},
        {"AbreTabelaNatureza", [](Ambiente &a) { return a.tabFiltroFin->AbreTabelaNatureza(); },
         [](Ambiente &a) { return std::pair{a.tabFiltroFin->Natureza1(), a.tabFiltroFin->Natureza2()}; }},
        {"AbreTabelaNatureza2", [](Ambiente &a) { return a.tabFiltroFin->AbreTabelaNatureza2(); },
         [](Ambiente &a) { return std::pair{a.tabFiltroFin->Natureza3(), a.tabFiltroFin->Natureza4()}; }},
        {"AbreTabelaCliFor", [](Ambiente &a) { return a.tabFiltroFin->AbreTabelaCliFor(); },
         [](Ambiente &a) { return std::pair{a.tabFiltroFin->CliFor1(), a.tabFiltroFin->CliFor2()}; }},
    };
}

TEST(TTabFiltroTest, AbreOffersTheWholeRangeAgainAtEveryCall)
{
    Ambiente a(Content::Demo);
    for (const Operacao &op : Operacoes()) {
        SCOPED_TRACE(op.nome);
        // The pair is fetched before the Abre call, so the datasets must already exist while
        // closed, and the same objects must be the ones that get opened.
        auto [inferior, superior] = op.par(a);
        ASSERT_NE(inferior, nullptr);
        // The second round starts from positions a previous dialog left.
        for (int vez = 0; vez < 2; ++vez) {
            SCOPED_TRACE(vez);
            bool aberto = false;
            ASSERT_DB(aberto = op.abre(a));
            EXPECT_TRUE(aberto);
            ASSERT_TRUE(inferior->active() && superior->active());
            // Record numbers start at 1. With 20 rows, the lower dataset must be at 1 and the
            // upper at 20, whatever position they had before the call.
            EXPECT_EQ(inferior->recNo(), 1);
            EXPECT_GT(superior->recordCount(), 0);
            EXPECT_EQ(superior->recNo(), superior->recordCount());
            // Leaves each dataset at the opposite end from where Abre must put it. Without this
            // the second round would pass even if Abre did nothing to datasets that are already
            // open.
            inferior->last();
            superior->first();
        }
    }
}

TEST(TTabFiltroTest, TheLowerQueryEndsOnTheFirstCodeOfLongAndShortTablesAndReopeningReadsNewCodes)
{
    Ambiente a(Content::Demo);
    TTabFiltroZelva &z = *a.tabFiltroZelva;

    // More than the 16 rows read ahead, and fewer.
    ASSERT_GT(le(a.dbs.zelva(), "SELECT COUNT(*) FROM CCUSTO").toInt(), 16);
    // Together with the check above, this makes sure the demo data still covers both sides of the
    // read-ahead size. If the data changed, the comparisons below would pass without testing one
    // of the two cases.
    ASSERT_LT(le(a.dbs.zelva(), "SELECT COUNT(*) FROM CLASSES").toInt(), 16);
    ASSERT_DB(z.AbreTabelaCustos());
    ASSERT_DB(z.AbreTabelaClasse());
    // The expected ends come straight from MIN and MAX on the table, so the test does not depend
    // on particular codes in the demo data.
    EXPECT_EQ(z.Custos1()->fieldByName("CCUSTO").value(), le(a.dbs.zelva(), "SELECT MIN(CCUSTO) FROM CCUSTO"));
    EXPECT_EQ(z.Custos2()->fieldByName("CCUSTO").value(), le(a.dbs.zelva(), "SELECT MAX(CCUSTO) FROM CCUSTO"));
    EXPECT_EQ(z.Classe1()->fieldByName("CLASSE").value(), le(a.dbs.zelva(), "SELECT MIN(CLASSE) FROM CLASSES"));
    EXPECT_EQ(z.Classe2()->fieldByName("CLASSE").value(), le(a.dbs.zelva(), "SELECT MAX(CLASSE) FROM CLASSES"));

    // A cost centre registered meanwhile by another workstation.
    ASSERT_DB(a.dbs.zelva().executeImmediate("INSERT INTO CCUSTO (CCUSTO, A_NOME, ATIVO) VALUES (0, 'NOVO SETOR', 'S')"));
    // The row goes in with code 0, yet the checks below expect to find it under the highest code,
    // so the number it ended up with is read back from the table.
    const QVariant novo = le(a.dbs.zelva(), "SELECT MAX(CCUSTO) FROM CCUSTO");
    // The datasets are still open from the first call. Abre has to run the queries again here;
    // moving within the rows already read would miss the new one.
    ASSERT_DB(z.AbreTabelaCustos());
    EXPECT_EQ(z.Custos2()->fieldByName("CCUSTO").value(), novo);
    EXPECT_EQ(z.Custos2()->fieldByName("A_NOME").asString(), QStringLiteral("NOVO SETOR"));
}

// With no rows there is no first or last position to take, but Abre must still return true and
// leave both datasets open. An empty table is a normal result for a dialog, not a failure.
TEST(TTabFiltroTest, OnEmptyTablesBothQueriesAreOpenAndEmpty)
{
    Ambiente a(Content::Empty);
    for (const Operacao &op : Operacoes()) {
        SCOPED_TRACE(op.nome);
        auto [inferior, superior] = op.par(a);
        bool aberto = false;
        ASSERT_DB(aberto = op.abre(a));
        EXPECT_TRUE(aberto);
        EXPECT_TRUE(inferior->active() && inferior->isEmpty());
        EXPECT_TRUE(superior->active() && superior->isEmpty());
    }
}

TEST(TTabFiltroTest, FinanceDatasetsDoNotExistWithoutTheFinanceDatabase)
{
    // The clients/suppliers pair is on the stock database and still works.
    Ambiente a(Content::Demo, {"fatura", "zelva"});
    // 16 and 8 are the lengths of the name lists expected for these modules in the first test; a
    // missing finance database must not shrink them.
    EXPECT_EQ(a.tabFiltro->datasets().size(), 16u);
    EXPECT_EQ(a.tabFiltroZelva->datasets().size(), 8u);
    EXPECT_FALSE(a.tabFiltroFin->financeiroDisponivel());
    EXPECT_EQ(nomes(a.tabFiltroFin->datasets()), QStringList({"CliFor1", "CliFor2"}));
    // The accessor gives a null pointer when the dataset does not exist, so code that uses it has
    // to check first. The matching Abre calls return false instead of raising an error.
    EXPECT_EQ(a.tabFiltroFin->Contas1(), nullptr);
    EXPECT_FALSE(a.tabFiltroFin->AbreTabelaContas());
    EXPECT_FALSE(a.tabFiltroFin->AbreTabelaDepto());
    EXPECT_FALSE(a.tabFiltroFin->AbreTabelaNatureza2());
    bool aberto = false;
    ASSERT_DB(aberto = a.tabFiltroFin->AbreTabelaCliFor());
    EXPECT_TRUE(aberto);
    EXPECT_FALSE(a.tabFiltroFin->CliFor2()->isEmpty());
    ASSERT_DB(aberto = a.tabFiltro->AbreTabelaMedicos());
    EXPECT_TRUE(aberto);
}

// Walks the whole dataset and leaves it past its last row. A caller that goes on using the
// position, as the group test below does, must call first() again.
QStringList coluna(Dataset &ds, const char *campo)
{
    QStringList out;
    for (ds.first(); !ds.eof(); ds.next())
        out << ds.fieldByName(QString::fromLatin1(campo)).asString();
    return out;
}

TEST(TTabFiltroTest, InactiveUnitsAndUsersAreLeftOutAndSubGroupsFollowTheirGroup)
{
    Ambiente a(Content::Empty);
    Database &fatura = a.dbs.fatura();
    // The state column is tried with an active, an inactive and a NULL value, and for users also
    // with 'B'. Group '02' goes in before '01' and 'ORAIS' before 'INJETÁVEIS', so the results
    // cannot match just by following insertion order.
    for (const char *sql : {
             "INSERT INTO UNIDADENEGOCIO (NOME, ATIVO) VALUES ('ATIVA', 'S')",
             "INSERT INTO UNIDADENEGOCIO (NOME, ATIVO) VALUES ('DESATIVADA', 'N')",
             "INSERT INTO UNIDADENEGOCIO (NOME, ATIVO) VALUES ('SEM SITUAÇÃO', NULL)",
             "INSERT INTO USUARIOS (A_CPF, APELIDO, A_NOME, ATIVO, DEPTO) VALUES ('1', 'A', 'ATIVO', 'S', 1)",
             "INSERT INTO USUARIOS (A_CPF, APELIDO, A_NOME, ATIVO, DEPTO) VALUES ('2', 'B', 'BLOQUEADO', 'B', 1)",
             "INSERT INTO USUARIOS (A_CPF, APELIDO, A_NOME, ATIVO, DEPTO) VALUES ('3', 'C', 'CANCELADO', 'N', 1)",
             "INSERT INTO USUARIOS (A_CPF, APELIDO, A_NOME, ATIVO, DEPTO) VALUES ('4', 'D', 'SEM SITUAÇÃO', NULL, 1)",
             "INSERT INTO GRUPOSUS (CODIGO, DESCRICAO) VALUES ('02', 'ÓRTESES')",
             "INSERT INTO GRUPOSUS (CODIGO, DESCRICAO) VALUES ('01', 'MEDICAMENTOS')",
             "INSERT INTO GRUPOSUS (CODIGO, DESCRICAO) VALUES ('03', 'VAZIO')",
             "INSERT INTO SUBGRUPOSUS (CODIGO, COD_GRUPO, DESCRICAO) VALUES ('0101', '01', 'ORAIS')",
             "INSERT INTO SUBGRUPOSUS (CODIGO, COD_GRUPO, DESCRICAO) VALUES ('0102', '01', 'INJETÁVEIS')",
             "INSERT INTO SUBGRUPOSUS (CODIGO, COD_GRUPO, DESCRICAO) VALUES ('0201', '02', 'FIXAÇÃO')",
         })
        ASSERT_DB(fatura.executeImmediate(QString::fromUtf8(sql)));

    TTabFiltro &t = *a.tabFiltro;
    for (Dataset *ds : {t.UnidadeNeg1(), t.UnidadeNeg2()}) {
        ASSERT_DB(ds->open());
        // The unit without a state stays in the list: NULL counts as active and 'N' is left out.
        // For users, 'B' is left out as well.
        EXPECT_EQ(coluna(*ds, "NOME"), QStringList({"ATIVA", "SEM SITUAÇÃO"}));
    }
    for (Dataset *ds : {t.Usuarios1(), t.Usuarios2()}) {
        ASSERT_DB(ds->open());
        EXPECT_EQ(coluna(*ds, "A_NOME"), QStringList({"ATIVO", "SEM SITUAÇÃO"}));
    }

    Dataset &grupo = *t.GrupoSUS();
    Dataset &sub = *t.SubGrupoSUS();
    ASSERT_DB(grupo.open());
    ASSERT_DB(sub.open());
    EXPECT_EQ(coluna(grupo, "DESCRICAO"), QStringList({"MEDICAMENTOS", "ÓRTESES", "VAZIO"}));
    // coluna() has just run the group dataset to its end, so it must go back to group '01' before
    // its subgroups are read.
    ASSERT_DB(grupo.first());
    // '0101' is ORAIS and '0102' is INJETÁVEIS, so this order shows that subgroups are sorted by
    // description and not by code.
    EXPECT_EQ(coluna(sub, "DESCRICAO"), QStringList({"INJETÁVEIS", "ORAIS"}));
    ASSERT_DB(grupo.next());
    // Only the group dataset was moved, to '02'. The subgroup dataset must follow by itself,
    // without being closed and opened again by the caller.
    EXPECT_EQ(coluna(sub, "CODIGO"), QStringList({"0201"}));
    ASSERT_DB(grupo.next());
    // Group '03' has no subgroups. The detail must come out empty instead of keeping the rows of
    // the group before it.
    EXPECT_TRUE(sub.isEmpty());
}

} // namespace
