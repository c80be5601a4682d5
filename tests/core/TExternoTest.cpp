/*
 * Checks how a TExterno sets up its two connections and how it then works beside a TSGBD built on
 * the same folder. The first test walks a table of config.ini texts and company parameters, builds
 * a TExterno for each row and compares logins, paths and key prompts without connecting. The
 * derived fixture adds two sets of databases, so that a row written at one installation can be
 * looked for at the other. Company parameters reach TExterno through the current ContextoSistema
 * rather than its constructor, so the context has to be filled before the object is built.
 */
#include "core/TExterno.h"

#include "CriptografaTeste.h"
#include "core/ContextoSistema.h"
#include "core/CriptoConstantes.h"
#include "core/Descriptografa.h"
#include "core/TSGBD.h"
#include "data/Database.h"
#include "data/Dataset.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "support/ComandosSql.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

namespace {

using Content = TestDatabases::Content;

// A failed ASSERT_TRUE leaves only this helper, not the calling test, which would go on without a
// config.ini. The file is closed when f goes out of scope, so the text is on disk by the time the
// caller builds its objects.
void escreveConfig(const QString &pasta, const QString &texto)
{
    QFile f(QDir(pasta).filePath(QStringLiteral("config.ini")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto.toUtf8());
}

// A run-wide context holding the company parameters, and a scripted prompter.
class TExternoTest : public ::testing::Test {
protected:
    // The global context points at a member of the fixture. TearDown runs before the members are
    // destroyed, so resetting it there keeps the pointer from outliving ctx.
    void SetUp() override { ContextoSistema::definirAtual(&ctx); }
    void TearDown() override { ContextoSistema::definirAtual(nullptr); }

    // The two lists are parallel: the value at index i belongs to the name at index i. Both are
    // cleared first, since ctx lives through the whole test and one case's parameters would
    // otherwise reach the next.
    void parametros(const std::vector<std::pair<QString, QString>> &lista)
    {
        ctx.VetorConfig.clear();
        ctx.VetorConfigVal.clear();
        for (const auto &[nome, valor] : lista) {
            ctx.VetorConfig << nome;
            ctx.VetorConfigVal << valor;
        }
    }

    // It is never handed to TExterno or TSGBD by the tests, yet the boxes they raise end up in its
    // asked and shown lists, and inputs supplies the answers.
    ScriptedPrompter prompter;
    ContextoSistema ctx;
};

const QString Chave = QStringLiteral("casco");

// Filled by position in CasosConfig, so a new field in the middle shifts the initializers of every
// row. A nullopt config means no file is written at all, which is a different case from a file
// with empty entries.
struct CasoConfig {
    const char *nome;
    std::optional<QString> config;
    std::vector<std::pair<QString, QString>> parametros;
    std::optional<QString> chaveDigitada; // answer to the key box, when one is expected
    QString usuario;
    QString senha;
    QString caminhoZelva; // empty: the preset, untouched
    QString caminhoImagens;
    // The image database's login: the other installation's, [sgbd] usuarioext / senhaext.
    QString usuarioImagens;
    QString senhaImagens;
};

std::vector<CasoConfig> CasosConfig()
{
    const QString usuarioCifrado = Criptografa(QStringLiteral("ESTOQUE"), Chave);
    // The key is itself scrambled with the fixed key before it goes into config.ini, so reading a
    // value takes two steps: recover the key with ChaveFixa, then the value with that key.
    const QString chaveGuardada = Criptografa(Chave, Cripto::ChaveFixa.toString());
    const QString zelvaCifrado = Criptografa(QStringLiteral("matriz/3050:/dados/zelva.fdb"), Chave);
    const QString imagensCifrado = Criptografa(QStringLiteral("matriz/3050:/dados/imagens.fdb"), Chave);
    const QString externos = QStringLiteral("usuarioext=MATRIZ\nsenhaext=m4triz!\n");
    const QString externosCifrados = "usuarioext=" + Criptografa(QStringLiteral("MATRIZ"), Chave)
                                     + "\nsenhaext=" + Criptografa(QStringLiteral("m4triz!"), Chave) + "\n";
    // The two lists differ only in SenhaExterna, which lets the rows show when that parameter
    // supplies the password and when senhaext does.
    const std::vector<std::pair<QString, QString>> banco = {{"BancoExterno", "filial"}};
    const std::vector<std::pair<QString, QString>> bancoESenha = {{"BancoExterno", "filial"},
                                                                  {"SenhaExterna", "s3nh@"}};

    // The two paths are settled separately: zelvaext or imagensext wins when present, otherwise
    // the name is appended to BancoExterno, as in "filial" giving "filial:zelva", or ":zelva" with
    // no parameter. The password depends on the login. In the row with a plain user and
    // SenhaExterna it is "s3nh@", but with the user scrambled under the stored key it is "m4triz!"
    // from senhaext, although SenhaExterna is set there too.
    return {
        {"without config.ini nothing is configured and no login is preset", std::nullopt, bancoESenha, std::nullopt,
         "", "", "", "", "", ""},
        {"plain user, empty SenhaExterna, paths from BancoExterno",
         "[sgbd]\nusuario=ESTOQUE\ncripto=N\n" + externos, banco, std::nullopt, "ESTOQUE", "", "filial:zelva",
         "filial:imagens", "MATRIZ", "m4triz!"},
        {"plain user with SenhaExterna", "[sgbd]\nusuario=ESTOQUE\n", bancoESenha, std::nullopt, "ESTOQUE", "s3nh@",
         "filial:zelva", "filial:imagens", "", ""},
        {"empty user: the other installation's login; a scrambled path is read with an empty key",
         "[sgbd]\nusuario=\ncripto=S\nchave=" + chaveGuardada + "\nzelvaext=outra:/zelva.fdb\n" + externosCifrados,
         bancoESenha, std::nullopt, "MATRIZ", "m4triz!", "outra:/zelva.fdb", "filial:imagens", "MATRIZ", "m4triz!"},
        {"scrambled with the stored key",
         "[sgbd]\nusuario=" + usuarioCifrado + "\ncripto=S\nchave=" + chaveGuardada + "\nzelvaext=" + zelvaCifrado
             + "\nimagensext=" + imagensCifrado + "\n" + externosCifrados,
         bancoESenha, std::nullopt, "ESTOQUE", "m4triz!", "matriz/3050:/dados/zelva.fdb",
         "matriz/3050:/dados/imagens.fdb", "MATRIZ", "m4triz!"},
        {"scrambled with a typed key",
         "[sgbd]\nusuario=" + usuarioCifrado + "\ncripto=S\nzelvaext=" + zelvaCifrado + "\n" + externosCifrados, banco,
         Chave, "ESTOQUE", "m4triz!", "matriz/3050:/dados/zelva.fdb", "filial:imagens", "MATRIZ", "m4triz!"},
        {"T scrambles as S does",
         "[sgbd]\nusuario=" + usuarioCifrado + "\ncripto=T\nchave=" + chaveGuardada + "\nimagensext=" + imagensCifrado
             + "\n" + externosCifrados,
         banco, std::nullopt, "ESTOQUE", "m4triz!", "filial:zelva", "matriz/3050:/dados/imagens.fdb", "MATRIZ",
         "m4triz!"},
        {"without BancoExterno the paths name no server", "[sgbd]\nusuario=\n", {}, std::nullopt, "", "", ":zelva",
         ":imagens", "", ""},
    };
}

TEST_F(TExternoTest, ConnectionsAreConfiguredFromConfigIniAndCompanyParameters)
{
    for (const CasoConfig &c : CasosConfig()) {
        SCOPED_TRACE(c.nome);
        // A new folder for each row, so that the row without config.ini can't pick up the file of
        // another one.
        QTemporaryDir pasta;
        if (c.config)
            escreveConfig(pasta.path(), *c.config);
        parametros(c.parametros);
        // The prompter outlives the rows, and the check below wants exactly one question. The
        // shown list is deliberately left to accumulate, because no row may raise a message.
        prompter.asked.clear();
        if (c.chaveDigitada)
            prompter.inputs = {*c.chaveDigitada};

        TExterno externo(pasta.path());

        EXPECT_EQ(externo.Zelva().user(), c.usuario);
        EXPECT_EQ(externo.Zelva().password(), c.senha);
        EXPECT_EQ(externo.Imagens().user(), c.usuarioImagens);
        EXPECT_EQ(externo.Imagens().password(), c.senhaImagens);
        // The preset paths aren't spelled out in the table. It is enough that Zelva has one and
        // that "filial" appears in neither, which proves BancoExterno is ignored when there is no
        // config.ini.
        if (c.caminhoZelva.isEmpty()) {
            EXPECT_FALSE(externo.Zelva().path().isEmpty());
            EXPECT_FALSE(externo.Zelva().path().contains(u"filial"));
            EXPECT_FALSE(externo.Imagens().path().contains(u"filial"));
        } else {
            EXPECT_EQ(externo.Zelva().path(), c.caminhoZelva);
            EXPECT_EQ(externo.Imagens().path(), c.caminhoImagens);
        }
        EXPECT_FALSE(externo.Zelva().connected());
        EXPECT_FALSE(externo.Imagens().connected());
        // Addresses are compared, not contents: each transaction has to hang on this object's own
        // database.
        EXPECT_EQ(&externo.TransZelva().database(), &externo.Zelva());
        EXPECT_EQ(&externo.TransImagens().database(), &externo.Imagens());
        EXPECT_EQ(externo.TransZelva().params(), QStringList({"read_committed", "rec_version", "nowait"}));

        if (c.chaveDigitada) {
            // ASSERT rather than EXPECT, because asked[0] is read next and would be out of range
            // on an empty list.
            ASSERT_EQ(prompter.asked.size(), 1u);
            EXPECT_EQ(prompter.asked[0].caption, QStringLiteral("Entre com a Chave"));
            EXPECT_EQ(prompter.asked[0].prompt, QStringLiteral("Digite a Chave"));
            EXPECT_TRUE(prompter.asked[0].masked);
        } else {
            EXPECT_TRUE(prompter.asked.empty());
        }
        EXPECT_TRUE(prompter.shown.empty());
    }
}

// This installation's databases behind a connection module, and a second set of files
// standing for the other installation, named in the same config.ini.
class TExternoBancos : public TExternoTest {
protected:
    void SetUp() override
    {
        // The base SetUp comes first so that the context is current when the TSGBD is built;
        // config.ini must also be written by then. The one file feeds both objects: TSGBD takes
        // fatura, zelva and imagens, TExterno takes the entries ending in "ext".
        TExternoTest::SetUp();
        escreveConfig(local.folder(), QStringLiteral("[sgbd]\nfatura=%1\nzelva=%2\nimagens=%3\n"
                                                     "zelvaext=%4\nimagensext=%5\nusuarioext=SYSDBA\n")
                                          .arg(local.path("fatura"), local.path("zelva"), local.path("imagens"),
                                               outra.path("zelva"), outra.path("imagens")));
        sgbd = std::make_unique<TSGBD>(local.folder());
    }

    // Members are destroyed in reverse order, so sgbd goes before the databases it was pointed at.
    // Both sets start from the same Demo content, and any difference between them is made by the
    // test.
    TestDatabases local{Content::Demo};
    TestDatabases outra{Content::Demo};
    std::unique_ptr<TSGBD> sgbd;
};

// The apostrophe would break a statement built by pasting the value between quotes, so finding
// this name shows that it travels as a bound parameter.
const QString Fornecedor = QStringLiteral("D'ÁVILA DISTRIBUIDORA");

TEST_F(TExternoBancos, ReadsAndWritesTheOtherInstallationWithoutTouchingTheSharedConnections)
{
    ASSERT_DB(outra.zelva().executeImmediate(
        "INSERT INTO CADASTRO (FORNECEDOR, NOME, CGC, TIPO, CODIGO, A_CODIGO1) "
        "VALUES (0, 'D''ÁVILA DISTRIBUIDORA', '12345678000199', 'Fornecedor', 1, 1)"));

    // A screen busy on the shared stock connection: an open dataset and uncommitted work.
    Dataset fornec(sgbd->TransZelva());
    fornec.setSelectSql("SELECT FORNECEDOR, NOME FROM CADASTRO ORDER BY FORNECEDOR");
    ASSERT_DB(fornec.open());
    Query pendente(sgbd->TransZelva());
    // The subquery picks the lowest CCUSTO instead of naming one, and the final check repeats it
    // to read back the same row.
    pendente.setSql("UPDATE CCUSTO SET A_NOME = 'PENDENTE' WHERE CCUSTO = (SELECT MIN(CCUSTO) FROM CCUSTO)");
    ASSERT_DB(pendente.exec());
    ASSERT_TRUE(sgbd->vBancoAtivo(TSGBD::TagZelva));

    {
        // The inner block ends the TExterno's life before the checks that follow, so they also
        // cover what its destruction does to the shared connections.
        TExterno externo(local.folder());
        EXPECT_NE(&externo.Zelva(), &sgbd->Zelva());
        EXPECT_NE(&externo.Imagens(), sgbd->Imagens());

        // The caller's condition goes in the second line, its value bound.
        Dataset &tab = externo.TabelaExterna();
        EXPECT_EQ(tab.selectSql(), QStringList({"SELECT * FROM CADASTRO", "WHERE (1=1)"}));
        // Only the line at index 1 is replaced; the SELECT at index 0 stays. The parameter can be
        // set only after this, because the original text has no :NOME.
        tab.selectSql()[1] = QStringLiteral("WHERE NOME = :NOME");
        tab.setParam("NOME", Fornecedor);
        ASSERT_DB(tab.open());
        ASSERT_EQ(tab.recordCount(), 1);
        EXPECT_EQ(tab.fieldByName("CGC").asString(), QStringLiteral("12345678000199"));
        EXPECT_FALSE(fornec.locate("NOME", Fornecedor)) << "the supplier exists only at the other installation";

        // Editable; the caller commits.
        ASSERT_DB(tab.edit());
        tab.fieldByName("FANTASIA").setAsString(QStringLiteral("D'ÁVILA & FILHOS"));
        ASSERT_DB(tab.post());
        ASSERT_DB(externo.TransZelva().commit());

        ASSERT_DB(externo.TabImagens().setParam("tipo", QStringLiteral("FORNEC'1")));
        ASSERT_DB(externo.TabImagens().open());
        EXPECT_TRUE(externo.Zelva().connected());
        EXPECT_TRUE(externo.Imagens().connected());
        // The module's connections raise none of the connection module's flags.
        EXPECT_FALSE(sgbd->vBancoAtivo(TSGBD::TagImagens));

        // Closing the external connections must leave the shared ones alone: the flag, the
        // connection, the transaction and the open dataset are all checked again straight away.
        ASSERT_DB(externo.Zelva().disconnect());
        ASSERT_DB(externo.Imagens().disconnect());
        EXPECT_TRUE(sgbd->vBancoAtivo(TSGBD::TagZelva));
        EXPECT_TRUE(sgbd->Zelva().connected());
        EXPECT_TRUE(sgbd->TransZelva().active());
        EXPECT_TRUE(fornec.active());
    }

    EXPECT_EQ(le(outra.zelva(), "SELECT FANTASIA FROM CADASTRO WHERE NOME = :NOME", {{"NOME", Fornecedor}}),
              QVariant(QStringLiteral("D'ÁVILA & FILHOS")));
    // Zero here shows that neither the inserted supplier nor its edit landed in the local
    // database.
    EXPECT_EQ(le(local.zelva(), "SELECT COUNT(*) FROM CADASTRO WHERE NOME = :NOME", {{"NOME", Fornecedor}}),
              QVariant(0));

    // The shared work survived the module and is still this screen's to commit.
    EXPECT_TRUE(sgbd->Zelva().connected());
    ASSERT_TRUE(sgbd->TransZelva().active());
    // Moving to the last row makes the dataset work again after the TExterno is gone, rather than
    // just reporting itself active.
    ASSERT_DB(fornec.last());
    ASSERT_DB(sgbd->TransZelva().commit());
    EXPECT_EQ(le(local.zelva(), "SELECT A_NOME FROM CCUSTO WHERE CCUSTO = (SELECT MIN(CCUSTO) FROM CCUSTO)"),
              QVariant(QStringLiteral("PENDENTE")));
}

TEST_F(TExternoBancos, EachImagePostIsCommittedAndTheListStandsOnThePostedRow)
{
    TExterno externo(local.folder());
    Dataset &img = externo.TabImagens();
    const QString tipo = QStringLiteral("FORNEC'7");
    img.setParam("tipo", tipo);
    ASSERT_DB(img.open());
    EXPECT_TRUE(img.isEmpty());

    // A plain pair of literals; NOME is decoded as UTF-8 because of its accents, while CODIGO is
    // pure ASCII.
    struct Imagem {
        const char *codigo;
        const char *nome;
    };
    // The second sorts before the first, so the list reopens with it at another position.
    for (const Imagem &i : {Imagem{"0002", "CONTRATO D'ÁGUA"}, Imagem{"0001", "ALVARÁ D'OESTE"}}) {
        SCOPED_TRACE(i.nome);
        const QString nome = QString::fromUtf8(i.nome);
        ASSERT_DB(img.append());
        img.fieldByName("TIPO").setAsString(tipo);
        img.fieldByName("NOME").setAsString(nome);
        img.fieldByName("CODIGO").setAsString(QString::fromLatin1(i.codigo));
        img.fieldByName("DATA").setValue(QDateTime::currentDateTime());
        ASSERT_DB(img.post());

        EXPECT_EQ(img.state(), Dataset::State::Browse);
        EXPECT_EQ(img.fieldByName("NOME").asString(), nome);
        // Committed: another attachment to the other installation sees it.
        EXPECT_EQ(le(outra.imagens(), "SELECT NUMERO FROM IMAGENS WHERE TIPO = :T AND NOME = :N",
                             {{"T", tipo}, {"N", nome}}),
                  img.fieldByName("NUMERO").value());
    }
    // "ALVARÁ D'OESTE" was posted second but sorts ahead of "CONTRATO D'ÁGUA", so the current row
    // is number 1 of 2. A list that merely stayed at its end would give 2.
    EXPECT_EQ(img.recNo(), 1);
    EXPECT_EQ(img.recordCount(), 2);
    EXPECT_EQ(le(local.imagens(), "SELECT COUNT(*) FROM IMAGENS WHERE TIPO = :T", {{"T", tipo}}), QVariant(0));
}

} // namespace
