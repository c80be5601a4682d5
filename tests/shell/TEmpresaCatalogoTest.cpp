// The parameter catalogue run ("Recuperar Parametros") against a real main database.

#include "EmpresaTeste.h"

#include "base/SilentAbort.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// The condition is pasted straight after WHERE, so it must be valid SQL and not empty; a caller
// that wants the whole table passes 1=1.
int conta(AmbienteEmpresa &e, const QString &condicao)
{
    return le(e.a.dbs.fatura(), QStringLiteral("SELECT COUNT(*) FROM EMPRESACONFIG WHERE ") + condicao).toInt();
}

// The count box: "Parametros Gerados com sucesso!", the count, the start and end times.
int criadosNaCaixa(const ScriptedPrompter &p)
{
    // The pattern is anchored at both ends, so extra text in the box counts as no match. Being
    // static, it is built once and reused by later calls.
    static const QRegularExpression caixa(QStringLiteral(
        "^Parametros Gerados com sucesso!\\n(-?\\d+) itens criados,\\nInicio: \\d\\d:\\d\\d:\\d\\d final: \\d\\d:\\d\\d:\\d\\d$"));
    // -1 stands for "no box" or "some other box", which keeps those cases apart from a run that
    // truly reports 0 created items.
    if (p.shown.empty())
        return -1;
    const QRegularExpressionMatch m = caixa.match(p.shown.back().text);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

TEST(CatalogoParametros, HoldsTwoListsOfDistinctKeysThatFitTheTable)
{
    // The two sizes add up to 77 + 192 = 269, the total that the other tests expect from a first
    // run on an empty table. Adding a parameter means changing these counts there too, and 268 in
    // the refresh test.
    EXPECT_EQ(TEmpresa::catalogoGeral().size(), 77u);
    EXPECT_EQ(TEmpresa::catalogoZelvaro().size(), 192u);
    QSet<QString> chaves;
    for (const auto *lista : {&TEmpresa::catalogoGeral(), &TEmpresa::catalogoZelvaro()})
        for (const ParametroCatalogo &p : *lista) {
            const QString chave = QString::fromUtf16(p.parametro);
            EXPECT_LE(chave.size(), 40) << chave.toStdString();
            EXPECT_LE(QString::fromUtf16(p.valor).size(), 100) << chave.toStdString();
            EXPECT_FALSE(QString::fromUtf16(p.descricao).isEmpty()) << chave.toStdString();
            // Keys are compared in capitals because the run stores them that way: two entries
            // differing only in case, or present in both lists, would collapse into one and leave
            // the set below 269.
            chaves.insert(chave.toUpper());
        }
    EXPECT_EQ(chaves.size(), 269);
}

TEST(CatalogoParametros, FirstRunCreatesEveryKeyUpperCasedAndASecondRunNone)
{
    AmbienteEmpresa e(TestDatabases::Content::Empty);
    e.empresa->BitBtn1Click();
    EXPECT_EQ(criadosNaCaixa(e.a.prompter), 269) << e.a.prompter.texts().join(u'|').toStdString();
    EXPECT_EQ(conta(e, QStringLiteral("SISTEMA = 'ESTOQUE'")), 269);
    // Together with the next check this covers accented letters as well: the É of the biometric
    // key must be a capital in the stored row.
    EXPECT_EQ(conta(e, QStringLiteral("PARAMETRO <> UPPER(PARAMETRO)")), 0);
    EXPECT_EQ(conta(e, QStringLiteral("PARAMETRO = 'LEITORBIOMÉTRICO'")), 1);
    EXPECT_EQ(le(e.a.dbs.fatura(), QStringLiteral("SELECT VALOR FROM EMPRESACONFIG WHERE PARAMETRO = 'DIRFAX'")).toString(),
              "c:\\RECEIVE\\");
    EXPECT_TRUE(le(e.a.dbs.fatura(), QStringLiteral("SELECT VALOR FROM EMPRESACONFIG WHERE PARAMETRO = 'BDPEDIDO'")).isNull())
        << "an empty default is stored as null";
    // In SQL, joining with || gives null as soon as one part is null, so this one comparison also
    // proves that user, address and version were all filled in.
    EXPECT_EQ(le(e.a.dbs.fatura(), QStringLiteral("SELECT USER1 || ' ' || IP || ' ' || VERSAO FROM EMPRESACONFIG "
                                  "WHERE PARAMETRO = 'HORUS'")).toString(),
              "1 10.1.2.3 Estoque-2.3.4");
    EXPECT_EQ(e.empresa->Parametros.recordCount(), 269) << "the grid shows every parameter of the system";

    // The helper reads the last box shown. Clearing the list makes a second run that shows nothing
    // return -1 instead of finding the box of the first run again.
    e.a.prompter.shown.clear();
    e.empresa->BitBtn1Click();
    EXPECT_EQ(criadosNaCaixa(e.a.prompter), 0);
    EXPECT_EQ(conta(e, QStringLiteral("1=1")), 269);
    // USER2 belongs to the last-change audit, so a null in all rows shows that the second run
    // rewrote nothing.
    EXPECT_EQ(conta(e, QStringLiteral("USER2 IS NOT NULL")), 0) << "unchanged rows are left alone";
}

TEST(CatalogoParametros, LongGroupsAreStoredCutAndTheTwoSpellingsOfLancamentosStayApart)
{
    AmbienteEmpresa e(TestDatabases::Content::Empty);
    e.empresa->BitBtn1Click();
    // These three names are exactly 20 characters long, the most a stored group may have according
    // to the CHAR_LENGTH check below; a longer catalogue name is cut there.
    EXPECT_EQ(conta(e, QStringLiteral("GRUPO = 'Relatórios e Impress'")), 29);
    EXPECT_EQ(conta(e, QStringLiteral("GRUPO = 'Marcação de Consulta'")), 5);
    EXPECT_EQ(conta(e, QStringLiteral("GRUPO = 'Classificação de Ris'")), 1);
    EXPECT_EQ(conta(e, QStringLiteral("CHAR_LENGTH(GRUPO) > 20")), 0);
    // The spellings with and without the cedilla are separate groups of 110 and 5 rows, so a
    // comparison that ignored accents would merge them and break both counts.
    EXPECT_EQ(conta(e, QStringLiteral("GRUPO = 'Lançamentos'")), 110);
    EXPECT_EQ(conta(e, QStringLiteral("GRUPO = 'Lancamentos'")), 5);
    const QStringList &arvore = e.empresa->Arvore;
    ASSERT_FALSE(arvore.isEmpty());
    EXPECT_EQ(arvore.first(), "Todos");
    EXPECT_TRUE(arvore.contains("Lançamentos"));
    EXPECT_TRUE(arvore.contains("Lancamentos"));
    EXPECT_TRUE(arvore.contains("Relatórios e Impress"));

    e.empresa->escolheGrupo(QStringLiteral("Relatórios e Impress"));
    EXPECT_EQ(e.empresa->Parametros.recordCount(), 29) << "the cut name filters its group";
}

// The register edits a rule only through the row the catalogue seeds, so a rule the screens read
// under a name the catalogue spells otherwise cannot be set at all. Each default is what the
// screen does when the row is missing, so that seeding it changes nothing until it is edited.
struct RegraSemeada {
    const char *chave; // as the screen reads it
    const char *padrao;
};

TEST(CatalogoParametros, SeedsTheExitAndEntryRulesUnderTheNamesTheirScreensRead)
{
    AmbienteEmpresa e(TestDatabases::Content::Empty);
    e.empresa->BitBtn1Click();
    for (const RegraSemeada &r : {RegraSemeada{"SaidaAltaEletivo", "S"}, RegraSemeada{"SaidaAltaEmergencia", "S"},
                                  RegraSemeada{"SaidaAltaInternamento", "S"}, RegraSemeada{"SAIDAALTAINTERNADO", "S"},
                                  RegraSemeada{"entranotadividida", "N"}}) {
        SCOPED_TRACE(r.chave);
        // Both sides are raised to capitals because the run stores the key in capitals while the
        // screens spell it in mixed or small letters.
        const QString onde = QStringLiteral("UPPER(PARAMETRO) = UPPER('%1')").arg(QString::fromLatin1(r.chave));
        // Exactly one row must match before the value is read; otherwise the value checked next
        // could come from a duplicate.
        EXPECT_EQ(conta(e, onde), 1);
        EXPECT_EQ(le(e.a.dbs.fatura(), QStringLiteral("SELECT VALOR FROM EMPRESACONFIG WHERE ") + onde).toString(),
                  QString::fromLatin1(r.padrao));
    }
}

// Rows that a previous version or an administrator left, and what a run makes of them.
struct Refresco {
    // Becomes the last part of the test's name, so it must be unique and made of letters, digits
    // or underscores, as GoogleTest demands.
    const char *nome;
    // Pasted as it is into the VALUES list, so each text carries its own SQL quotes and null is
    // written as NULL.
    const char *insercao; // columns PARAMETRO, GRUPO, DESCRICAO, VALOR
    // Used twice: to find the row without regard to case, and to check the exact spelling. A row
    // that existed in small letters therefore has to keep them.
    const char *chave;    // as stored after the run
    const char *valor;    // after the run; nullptr: null
    bool carimbada;       // last-change audit stamped
};

class RefrescoDeParametro : public ::testing::TestWithParam<Refresco> {};

TEST_P(RefrescoDeParametro, KeepsOneRowAndTheAdministratorsValue)
{
    const Refresco &c = GetParam();
    AmbienteEmpresa e(TestDatabases::Content::Empty);
    // The system name is in small letters here, although the run writes ESTOQUE. The row must
    // still be recognised, or the run would create a second one.
    executa(e.a.dbs.fatura(), QStringLiteral("INSERT INTO EMPRESACONFIG (SISTEMA, PARAMETRO, GRUPO, DESCRICAO, VALOR) VALUES ('estoque', ")
              + QString::fromUtf8(c.insercao) + u')');
    e.empresa->BitBtn1Click();
    // One of the 269 keys is already there, so 268 are created; 269 would mean that the existing
    // row was not matched.
    EXPECT_EQ(criadosNaCaixa(e.a.prompter), 268);
    const QString onde = QStringLiteral("UPPER(PARAMETRO) = UPPER('%1')").arg(QString::fromUtf8(c.chave));
    EXPECT_EQ(conta(e, onde), 1);
    EXPECT_EQ(le(e.a.dbs.fatura(), QStringLiteral("SELECT PARAMETRO FROM EMPRESACONFIG WHERE ") + onde).toString(),
              QString::fromUtf8(c.chave));
    const QVariant valor = le(e.a.dbs.fatura(), QStringLiteral("SELECT VALOR FROM EMPRESACONFIG WHERE ") + onde);
    if (c.valor)
        EXPECT_EQ(valor.toString(), QString::fromUtf8(c.valor));
    else
        EXPECT_TRUE(valor.isNull());
    // The two sides are opposites: USER2 must be null exactly when the case expects no stamp.
    EXPECT_EQ(le(e.a.dbs.fatura(), QStringLiteral("SELECT USER2 FROM EMPRESACONFIG WHERE ") + onde).isNull(), !c.carimbada);

    e.a.prompter.shown.clear();
    e.empresa->BitBtn1Click();
    EXPECT_EQ(criadosNaCaixa(e.a.prompter), 0);
}

// The cases separate what triggers a refresh from what survives it. A row that differs only by a
// small-letter key or an already cut group is not stamped. A null value goes back to the default
// S, whereas a value that was set, such as 2 for DIASLIMITESAIDA, is kept even though the row is
// stamped.
INSTANTIATE_TEST_SUITE_P(
    Catalogo, RefrescoDeParametro,
    ::testing::Values(
        Refresco{"KeyInSmallLettersUpToDate",
                 "'horus', 'Lançamentos', 'Unidade de Saúde Integrada com Horus do Ministério da Saúde', 'N'", "horus",
                 "N", false},
        Refresco{"CutGroupCountsAsUnchanged",
                 "'SEMESPRECEITA', 'Relatórios e Impress', 'Imprimir receita sem a especialidade', 'S'",
                 "SEMESPRECEITA", "S", false},
        Refresco{"ValueEmptiedToNullGetsItsDefaultBack",
                 "'CHECASAIDA', 'Lançamentos', 'Checa saida na Solicitação/Registro de Devolução de Produtos (S /N)', "
                 "NULL",
                 "CHECASAIDA", "S", true},
        Refresco{"ChangedValueIsKeptAndTheRowStamped",
                 "'DIASLIMITESAIDA', 'Lançamentos', 'Dias limite para alterar saida (0,1,2,3)', '2'", "DIASLIMITESAIDA",
                 "2", true},
        Refresco{"OldDescriptionAndGroupAreRewritten", "'farmaceutico', 'Diversos', 'antiga', 'JOSE CRF 123'",
                 "farmaceutico", "JOSE CRF 123", true}),
    [](const ::testing::TestParamInfo<Refresco> &i) { return std::string(i.param.nome); });

TEST(CatalogoParametros, UserWithoutTheEditRightCreatesRowsButStopsAtTheFirstRefresh)
{
    // The second letter of the rights string decides editing: with SNSS it is refused, while the
    // logo test in the company register uses SSSS and may edit.
    AmbienteEmpresa e(TestDatabases::Content::Empty, QStringLiteral("2"), QStringLiteral("SNSS"));
    // "SaldoNegPedido" is the 47th key of the general list.
    executa(e.a.dbs.fatura(), QStringLiteral("INSERT INTO EMPRESACONFIG (SISTEMA, PARAMETRO, GRUPO, DESCRICAO, VALOR) "
                             "VALUES ('ESTOQUE', 'SALDONEGPEDIDO', 'Lançamentos', 'antiga', 'S')"));
    EXPECT_THROW(e.empresa->BitBtn1Click(), SilentAbort);
    // The refusal is the sole message, so the success box with its count was never reached.
    EXPECT_EQ(e.a.prompter.texts(), QStringList{"Usuário não tem acesso para editar."});
    EXPECT_EQ(le(e.a.dbs.fatura(), QStringLiteral("SELECT DESCRICAO FROM EMPRESACONFIG WHERE PARAMETRO = 'SALDONEGPEDIDO'")).toString(),
              "antiga");
    const int antes = 23 + 5 + 6 + 2 + 1 + 4 + 3 + 1; // groups of the general list before "Lançamentos"
    // The sum above is 45. Add the 46th key, created just before the refusal, and the row inserted
    // by this test: 47 rows. Nothing after the 47th key was created, and nothing before it was
    // rolled back.
    EXPECT_EQ(conta(e, QStringLiteral("1=1")), antes + 1 + 1)
        << "the rows created before the refusal stay beside the refused one";
}

} // namespace
