#include "core/TExterno.h"

#include "core/CredencialConfig.h"
#include "core/CriptoConstantes.h"
#include "core/Descriptografa.h"
#include "core/IniFile.h"
#include "core/Parametros.h"
#include "data/Database.h"
#include "data/Dataset.h"
#include "data/Transaction.h"
#include "base/Prompter.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString Secao = QStringLiteral("sgbd");

// Stand for one installation's server until config.ini or BancoExterno names the real one.
const QString CaminhoPresetZelva = QStringLiteral("matriz:/dados/zelva.fdb");
const QString CaminhoPresetImagens = QStringLiteral("matriz:/dados/imagens.fdb");

} // namespace

TExterno::TExterno(const QString &pasta)
    : m_zelva(std::make_unique<Database>(QStringLiteral("ZelvaExterno"))),
      m_imagens(std::make_unique<Database>(QStringLiteral("ImagensExterno")))
{
    for (Database *db : {m_zelva.get(), m_imagens.get()}) {
        db->setUser(QString());
        db->setPassword(QString());
    }
    m_zelva->setPath(CaminhoPresetZelva);
    m_imagens->setPath(CaminhoPresetImagens);

    m_tabelaExterna = std::make_unique<Dataset>(TransZelva());
    m_tabelaExterna->setObjectName(QStringLiteral("TabelaExterna"));
    m_tabelaExterna->setTable(QStringLiteral("CADASTRO"), QStringLiteral("FORNECEDOR"));
    m_tabelaExterna->setSelectSql(QStringLiteral("SELECT * FROM CADASTRO\n"
                                                 "WHERE (1=1)"));

    m_tabImagens = std::make_unique<Dataset>(TransImagens());
    m_tabImagens->setObjectName(QStringLiteral("TabImagens"));
    m_tabImagens->setTable(QStringLiteral("IMAGENS"), QStringLiteral("NUMERO"));
    m_tabImagens->setSelectSql(QStringLiteral("select * from IMAGENS\n"
                                              "where tipo = :tipo\n"
                                              "ORDER BY CODIGO\n"
                                              "ASC"));
    // The trigger gives the key; the generator's next value only stands in until the post.
    m_tabImagens->setGenerator(QStringLiteral("NUMERO"), QStringLiteral("GEN_IMAGENS"));
    m_tabImagens->setCommitAfterWrite(Dataset::CommitAfterWrite::BeforeEvents, Dataset::CommitAfterWrite::Never);
    m_tabImagens->afterPost.addRule([this](Dataset &ds) { TabImagensAfterPost(ds); });

    DataModuleCreate(pasta);
}

TExterno::~TExterno() = default;

Transaction &TExterno::TransZelva() const
{
    return m_zelva->defaultTransaction();
}

Transaction &TExterno::TransImagens() const
{
    return m_imagens->defaultTransaction();
}

void TExterno::DataModuleCreate(const QString &pasta)
{
    const QString arquivoConfig = QDir(pasta).filePath(QStringLiteral("config.ini"));
    if (!QFileInfo(arquivoConfig).isFile())
        return;

    const IniFile xConfig(arquivoConfig);
    const QString cripto = xConfig.readString(Secao, QStringLiteral("cripto"));
    // "T" scrambles the user name (and the paths) as "S" does, and the connection module
    // reads it so; taken as written the name could never log in.
    const bool cifrado = cripto == u"S" || cripto == u"T";
    QString chave;

    const QString usuario = xConfig.readString(Secao, QStringLiteral("usuario"));
    if (cifrado && !usuario.isEmpty()) {
        const QString guardada = xConfig.readString(Secao, QStringLiteral("chave"));
        if (!guardada.isEmpty()) {
            chave = Descriptografa(guardada, Cripto::ChaveFixa.toString());
        } else {
            // Whatever was typed counts, even when the box was cancelled.
            QString digitada;
            Prompter::current().input(QStringLiteral("Entre com a Chave"), QStringLiteral("Digite a Chave"), digitada,
                                      true);
            chave = digitada;
        }
    }

    // The other installation's login, for both connections until `usuario` names the stock
    // database's own. Scrambled values are read with the key above, or with the stored one.
    const QString chaveLogin = chave.isEmpty() ? ChaveGuardadaConfig(xConfig) : chave;
    const auto credencial = [&](const QString &chaveIni) {
        const QString valor = xConfig.readString(Secao, chaveIni);
        return cifrado ? Descriptografa(valor, chaveLogin) : valor;
    };
    const QString usuarioExterno = credencial(QStringLiteral("usuarioext"));
    const QString senhaExterna = credencial(QStringLiteral("senhaext"));
    for (Database *db : {m_zelva.get(), m_imagens.get()}) {
        db->setUser(usuarioExterno);
        db->setPassword(senhaExterna);
    }

    if (!usuario.isEmpty()) {
        // The image database keeps the login of `usuarioext`.
        m_zelva->setUser(cifrado ? Descriptografa(usuario, chave) : usuario);
        m_zelva->setPassword(cifrado ? senhaExterna : LeParametroEmpresa(QStringLiteral("SenhaExterna")));
    }

    const auto caminho = [&](const QString &chaveIni, const QString &sufixo) {
        const QString valor = xConfig.readString(Secao, chaveIni);
        if (!valor.isEmpty())
            return cifrado ? Descriptografa(valor, chave) : valor;
        return LeParametroEmpresa(QStringLiteral("BancoExterno")) + sufixo;
    };
    m_zelva->setPath(caminho(QStringLiteral("zelvaext"), QStringLiteral(":zelva")));
    m_imagens->setPath(caminho(QStringLiteral("imagensext"), QStringLiteral(":imagens")));
}

void TExterno::TabImagensAfterPost(Dataset &ds)
{
    const QVariant numero = ds.fieldByName("NUMERO").value();
    const int posicao = ds.recNo();
    ds.close();
    ds.open();
    if (!ds.locate(QStringLiteral("NUMERO"), numero) && posicao >= 1 && posicao <= ds.recordCount())
        ds.setRecNo(posicao);
}
