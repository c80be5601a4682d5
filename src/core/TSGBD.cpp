/*
 * Builds the program's database connections with preset users, dialects and paths, then overrides
 * these from config.ini and user.ini, all during construction. The order is fixed: every
 * connection exists first, then the support dataset that uses one of them, then the login, and
 * last the paths row by row. The main database's row comes first because it produces the key that
 * later rows may need to decrypt their paths. An optional database with no path, or with a failing
 * one, is dropped and its accessor gives null; a failure of the main or stock database stops the
 * setup and sets the flag behind terminateRequested(). Connect and disconnect hooks keep an array
 * of active flags, indexed by tag.
 */
#include "core/TSGBD.h"

#include "core/CredencialConfig.h"
#include "core/CriptoConstantes.h"
#include "core/Descriptografa.h"
#include "core/IniFile.h"
#include "data/Database.h"
#include "data/Dataset.h"
#include "data/DbError.h"
#include "data/Transaction.h"
#include "base/Prompter.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The preset user of the local connections while config.ini names none: the embedded engine
// takes the name without a password, and a server refuses it until config.ini gives a login.
const QString UsuarioPreset = QStringLiteral("SYSDBA");

// The maker's support database, unless config.ini [sgbd] `suporte` names another.
const QString CaminhoSuporte = QStringLiteral("suporte.zelvaro-sistemas.com.br/3050:suporte");

const QString Secao = QStringLiteral("sgbd");

// The scrambled password is stored without three of its characters.
QString MontaSenha(const QString &texto)
{
    // Zero-based positions 0, 3 and 11 of the decrypted text are skipped, with a constant put in
    // at each of these points, and whatever follows position 18 is dropped. From
    // "abcdefghijklmnopqrst" the pieces kept are "bc", "efghijk" and "mnopqrs". A shorter text
    // does not fail: mid() returns what there is, down to nothing.
    return Cripto::SenhaFixa1 + texto.mid(1, 2) + Cripto::SenhaFixa2 + texto.mid(4, 7) + Cripto::SenhaFixa3
           + texto.mid(12, 7);
}

} // namespace

// One row of the path table in DataModuleCreate.
struct TSGBD::Caminho {
    Conexao conexao;
    // Key of the path in [sgbd], and also of the dialect in [SQLDialect].
    QString chave;
    // Whether [SQLDialect] may replace the preset dialect.
    bool dialeto;
    // Whether to disconnect before the path is set.
    bool fecha;
    // Whether the path is decrypted when `cripto` is "T".
    bool descifra;
};

TSGBD::TSGBD(const QString &folder) : m_folder(folder)
{
    DataModuleCreate();
}

// Defined here because the header only forward-declares Database and Dataset, and the unique_ptr
// members need the complete types to delete them.
TSGBD::~TSGBD() = default;

// Null once the connection has been destroyed. The accessors that return references dereference
// this unchecked, relying on destroi() to keep the main and stock connections.
Transaction *TSGBD::transacao(Conexao c) const
{
    Database *db = banco(c);
    return db ? &db->defaultTransaction() : nullptr;
}

std::vector<Database *> TSGBD::Bancos() const
{
    std::vector<Database *> bancos;
    // The array follows the order of the enum Conexao, which puts the main database first;
    // destroyed connections leave null slots that are skipped.
    for (const auto &db : m_bancos)
        if (db)
            bancos.push_back(db.get());
    return bancos;
}

bool TSGBD::vBancoAtivo(int tag) const
{
    // The array has one slot more than TagCount so that tags index it directly; slot 0 is never
    // set, and a tag outside 1 to 8 gives false.
    return tag >= 1 && tag <= TagCount && m_bancoAtivo[size_t(tag)];
}

void TSGBD::FaturaAfterConnect(Database &db)
{
    // The support connection has tag 0, so it passes through this hook without marking anything.
    if (db.tag() >= 1 && db.tag() <= TagCount)
        m_bancoAtivo[size_t(db.tag())] = true;
}

void TSGBD::FaturaAfterDisconnect(Database &db)
{
    if (db.tag() >= 1 && db.tag() <= TagCount)
        m_bancoAtivo[size_t(db.tag())] = false;
}

// Looks for the file under the program folder first, then under the working directory; "cep" gives
// data/cep.fdb. When neither exists the program folder's path is returned all the same, so the
// connection always has a path to report.
QString TSGBD::caminhoPreset(const QString &nome) const
{
    const QString relativo = QStringLiteral("data/%1.fdb").arg(nome);
    for (const QString &pasta : {m_folder, QDir::currentPath()}) {
        const QString caminho = QDir(pasta).absoluteFilePath(relativo);
        if (QFileInfo::exists(caminho))
            return caminho;
    }
    return QDir(m_folder).absoluteFilePath(relativo);
}

// Must run before criaCadastro and before any configuration, since both dereference the pointers
// stored here.
void TSGBD::criaConexoes()
{
    struct Preset {
        Conexao conexao;
        const char *nome;
        int tag;
        int dialeto;
    };
    static const Preset presets[] = {
        {Conexao::Fatura, "Fatura", TagFatura, 3},         {Conexao::Zelva, "Zelva", TagZelva, 3},
        {Conexao::Patrim, "Patrim", TagPatrim, 1},         {Conexao::CEP, "CEP", TagCEP, 3},
        {Conexao::Imagens, "Imagens", TagImagens, 3},      {Conexao::Financeiro, "Financeiro", TagFinanceiro, 3},
        {Conexao::Contabil, "Contabil", TagContabil, 3},   {Conexao::Pacsdb, "Pacsdb", TagPacsdb, 3},
        {Conexao::Suporte, "Suporte", 0, 3},
    };
    for (const Preset &p : presets) {
        auto db = std::make_unique<Database>(QString::fromLatin1(p.nome));
        db->setTag(p.tag);
        db->setDialect(p.dialeto);
        // The maker's support database has no preset login: config.ini gives it or none.
        db->setUser(p.conexao == Conexao::Suporte ? QString() : UsuarioPreset);
        db->setPassword(QString());
        db->setPath(p.conexao == Conexao::Suporte ? CaminhoSuporte : caminhoPreset(db->name().toLower()));
        db->setAfterConnect([this](Database &d) { FaturaAfterConnect(d); });
        db->setAfterDisconnect([this](Database &d) { FaturaAfterDisconnect(d); });
        // Stored by enum value, not by table position, because banco() uses the enum value as its
        // index.
        m_bancos[size_t(p.conexao)] = std::move(db);
    }
}

void TSGBD::criaCadastro()
{
    // The dataset holds on to the support transaction. That connection has no row in the path
    // table, so destroi() is never called for it and the transaction lasts as long as the dataset.
    m_cadastro = std::make_unique<Dataset>(*TransSuporte());
    Dataset &ds = *m_cadastro;
    ds.setSelectSql(QStringLiteral("SELECT CNPJ, NOME, LOGO\n"
                                   "FROM CADASTRO\n"
                                   "WHERE CNPJ = :CNPJ"));
    ds.setInsertSql(QStringLiteral("insert into CADASTRO\n"
                                   "  (CNPJ, NOME, LOGO)\n"
                                   "values\n"
                                   "  (:CNPJ, :NOME, :LOGO)"));
    // The row is found by OLD_CNPJ while CNPJ is written as a separate parameter, so an edit may
    // change the key itself.
    ds.setModifySql(QStringLiteral("update CADASTRO\n"
                                   "set\n"
                                   "  CNPJ = :CNPJ,\n"
                                   "  NOME = :NOME,\n"
                                   "  LOGO = :LOGO\n"
                                   "where\n"
                                   "  CNPJ = :OLD_CNPJ"));
    ds.setRefreshSql(QStringLiteral("Select \n"
                                    "  CNPJ,\n"
                                    "  NOME,\n"
                                    "  LOGO\n"
                                    "from CADASTRO \n"
                                    "where\n"
                                    "  CNPJ = :CNPJ"));
    ds.setCommitAfterWrite(Dataset::CommitAfterWrite::BeforeEvents, Dataset::CommitAfterWrite::Never);
    ds.afterPost.addRule([this](Dataset &d) { CadastroAfterPost(d); });
}

void TSGBD::CadastroAfterPost(Dataset &ds)
{
    // The position has to be taken before close(), as reopening starts the cursor afresh. If the
    // select now returns no row, position 1 fails the test against a count of 0 and the cursor is
    // left alone.
    const int posicao = ds.recNo();
    ds.close();
    ds.open();
    if (posicao >= 1 && posicao <= ds.recordCount())
        ds.setRecNo(posicao);
}

void TSGBD::destroi(Conexao c)
{
    // The main and stock connections stay, unconfigured, while the program ends: references
    // to them must hold until then.
    if (c != Conexao::Fatura && c != Conexao::Zelva)
        m_bancos[size_t(c)].reset();
}

bool TSGBD::obrigatoria(Conexao c)
{
    return c == Conexao::Fatura || c == Conexao::Zelva;
}

void TSGBD::DataModuleCreate()
{
    RecuperarErro = true;
    criaConexoes();
    criaCadastro();

    const QString arquivoConfig = QDir(m_folder).filePath(QStringLiteral("config.ini"));
    // Without config.ini the presets stay in force for all the connections and the program is not
    // asked to end.
    if (!QFileInfo(arquivoConfig).isFile()) {
        ErroFinal = false;
        return;
    }

    const IniFile xConfig(arquivoConfig);
    const QString cripto = xConfig.readString(Secao, QStringLiteral("cripto"));
    QString chave;

    // Fatura must stay first: its row fills `chave` for the rows below, and its credentials step
    // needs connections that a later row may destroy.
    const Caminho caminhos[] = {
        {Conexao::Fatura, QStringLiteral("fatura"), false, false, true},
        {Conexao::Zelva, QStringLiteral("zelva"), true, false, true},
        {Conexao::Patrim, QStringLiteral("patrim"), false, false, true},
        {Conexao::Imagens, QStringLiteral("imagens"), false, false, true},
        {Conexao::Financeiro, QStringLiteral("financeiro"), false, true, true},
        {Conexao::Contabil, QStringLiteral("contabil"), false, true, true},
        {Conexao::CEP, QStringLiteral("cep"), false, false, true},
        {Conexao::Pacsdb, QStringLiteral("pacsdb"), true, false, false},
    };

    for (const Caminho &c : caminhos) {
        try {
            // Credentials and tracing are set up under the main database's error handling: the
            // program cannot run when they fail.
            if (c.conexao == Conexao::Fatura) {
                configuraCredenciais(xConfig, cripto, chave);
                const IniFile xUserIni(QDir(m_folder).filePath(QStringLiteral("user.ini")));
                if (xUserIni.readString(Secao, QStringLiteral("traceflag")) == u"1") {
                    // No connection has been destroyed yet at this point, so banco() cannot be
                    // null here.
                    for (Conexao t : {Conexao::Fatura, Conexao::Zelva, Conexao::Patrim, Conexao::Financeiro,
                                      Conexao::Imagens, Conexao::CEP})
                        banco(t)->setTrace(true);
                }
            }
            // Without the main or the stock database no screen could work: a missing path ends
            // the program as a failing one does, instead of failing at every later use.
            if (obrigatoria(c.conexao) && xConfig.readString(Secao, c.chave).isEmpty())
                throw DataError(QStringLiteral("Caminho do banco de dados não configurado: ") + c.chave);
            configuraCaminho(xConfig, c, cripto, chave);
            // Runs inside the main row's try block, so an exception from the support settings also
            // ends the program.
            if (c.conexao == Conexao::Fatura)
                configuraSuporte(xConfig, cripto, chave);
        } catch (const std::exception &) {
            destroi(c.conexao);
            Prompter::current().warning(c.conexao == Conexao::CEP
                                            ? QStringLiteral("Nenhum Banco de CEP foi encontrado")
                                            : QStringLiteral("Não foi possivel a abertura do banco de dados: ") + c.chave);
            // An optional database that fails costs only a warning and its connection; the loop
            // goes on with the next row.
            if (obrigatoria(c.conexao)) {
                m_terminar = true;
                return;
            }
        }
    }

    ErroFinal = false;
}

// Leaves the preset logins and an empty `chave` when config.ini names no user. `chave` is filled
// only for a named user with `cripto` "S" or "T".
void TSGBD::configuraCredenciais(const IniFile &xConfig, const QString &cripto, QString &chave)
{
    const QString usuario = xConfig.readString(Secao, QStringLiteral("usuario"));
    if (usuario.isEmpty())
        return;

    QString user = usuario;
    QString senha = xConfig.readString(Secao, QStringLiteral("senha"));
    if (cripto == u"S" || cripto == u"T") {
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
        user = Descriptografa(usuario, chave);
        senha = Descriptografa(senha, chave);
        // With the special key the decrypted text is already the whole password; with other keys
        // it still lacks the characters MontaSenha puts in.
        if (chave != Cripto::ChaveEspecial)
            senha = MontaSenha(senha);
    }

    // Pacsdb is left out and keeps the preset user with an empty password; the support connection
    // gets its own login in configuraSuporte.
    for (Conexao c : {Conexao::Fatura, Conexao::Zelva, Conexao::Patrim, Conexao::Financeiro, Conexao::Imagens,
                      Conexao::CEP, Conexao::Contabil}) {
        banco(c)->setUser(user);
        banco(c)->setPassword(senha);
    }
}

// The support database's path ([sgbd] `suporte`, plain) and login (`usuariosuporte` and
// `senhasuporte`, scrambled with the installation's key when `cripto` says so, without the
// password assembly of `senha`).
void TSGBD::configuraSuporte(const IniFile &xConfig, const QString &cripto, const QString &chave)
{
    const bool cifrado = cripto == u"S" || cripto == u"T";
    // `chave` is still empty when config.ini has no `usuario`, yet the support login may be
    // scrambled, so the stored key is fetched separately.
    const QString chaveLogin = cifrado && chave.isEmpty() ? ChaveGuardadaConfig(xConfig) : chave;
    const auto valor = [&](const QString &nome) {
        const QString texto = xConfig.readString(Secao, nome);
        return cifrado ? Descriptografa(texto, chaveLogin) : texto;
    };
    Database *suporte = banco(Conexao::Suporte);
    // Trimmed, so a value of blanks counts as unset and the preset support path stays.
    const QString caminho = xConfig.readString(Secao, QStringLiteral("suporte")).trimmed();
    if (!caminho.isEmpty())
        suporte->setPath(caminho);
    suporte->setUser(valor(QStringLiteral("usuariosuporte")));
    suporte->setPassword(valor(QStringLiteral("senhasuporte")));
}

void TSGBD::configuraCaminho(const IniFile &xConfig, const Caminho &c, const QString &cripto, const QString &chave)
{
    const QString valor = xConfig.readString(Secao, c.chave);
    // Reached only by optional databases, since DataModuleCreate throws beforehand when a required
    // path is empty.
    if (valor.isEmpty()) {
        destroi(c.conexao);
        return;
    }
    Database *db = banco(c.conexao);
    if (c.dialeto) {
        // An absent entry keeps the preset dialect. For zelva, "1" replaces the preset 3, while
        // "4" or "abc" throws before the path is touched, and the caller handles it as a failed
        // database.
        const QString texto = xConfig.readString(QStringLiteral("SQLDialect"), c.chave);
        if (!texto.isEmpty()) {
            bool ok = false;
            const int dialeto = texto.toInt(&ok);
            // Firebird knows dialects 1 to 3; anything else could never connect.
            if (!ok || dialeto < 1 || dialeto > 3)
                throw DataError(QStringLiteral("Dialeto SQL inválido: %1").arg(texto));
            db->setDialect(dialeto);
        }
    }
    if (c.fecha)
        db->disconnect();
    // Only "T" covers the paths here; with "S" just the logins are scrambled and the path is used
    // as written. This differs from TExterno, which decrypts its paths for both values.
    db->setPath(cripto == u"T" && c.descifra ? Descriptografa(valor, chave) : valor);
}
