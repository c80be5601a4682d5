#include "core/TraduzErroBanco.h"

#include "base/ControleDeErro.h"
#include "base/Prompter.h"
#include "core/ContextoSistema.h"
#include "core/TSGBD.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "data/Dominio.h"
#include "data/ObservaConflito.h"
#include "data/Query.h"
#include "data/Transaction.h"

#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <deque>
#include <mutex>

namespace {

// Codes of the translation table (the client library's names are isc_arith_except, isc_bug_check, ...).
namespace Codigo {
constexpr std::int64_t TextoGrande = 335544321;
constexpr std::int64_t Dependentes = 335544333;
constexpr std::int64_t ValorIncorreto = 335544334;
constexpr std::int64_t ArquivoBanco = 335544344;
constexpr std::int64_t Travamento = 335544345;
constexpr std::int64_t NaoPreenchido = 335544347;
constexpr std::int64_t ObjetosDependentes = 335544351;
constexpr std::int64_t BancoIndisponivel = 335544375;
constexpr std::int64_t UsuarioBanco = 335544472;
constexpr std::int64_t ExcecaoBanco = 335544517;
constexpr std::int64_t BancoReiniciado = 335544528;
constexpr std::int64_t ErroDsql = 335544569;
constexpr std::int64_t BancoIlegivel = 335544653;
constexpr std::int64_t Duplicidade = 335544665;
constexpr std::int64_t IndiceUnico = 335544349;
constexpr std::int64_t Rede = 335544721;
constexpr std::int64_t Desconectado = 335544726;
constexpr std::int64_t AindaDesconectado = 335544727;
constexpr std::int64_t LimiteUsuarios = 335544744;
constexpr std::int64_t ConexaoEncerrada = 335544856;
constexpr std::int64_t AlteracaoPendente = 335566466;
// A number the engine cannot hold or compute: a typed quantity beyond its column, a total
// that overflows in a trigger. The arithmetic error (TextoGrande's code) comes first in the
// vector and would read as a text too long.
constexpr std::int64_t NumeroForaDaFaixa = 335544916;
constexpr std::int64_t EstouroInteiro = 335544779;
constexpr std::int64_t EstouroReal = 335544775;
constexpr std::int64_t EstouroFuncao = 335544981;
constexpr std::int64_t DivisaoInteiraPorZero = 335544778;
constexpr std::int64_t DivisaoRealPorZero = 335544772;
// A statement refused for lack of rights of the database login ("no permission for INSERT
// access to TABLE GRUPO1").
constexpr std::int64_t SemPermissao = 335544352;
// Lost or refused connections the table has no row of, each read as the row of its kind:
// refused while connecting (a server just restarted turns attachments away for a moment)
// as the network row, lost once attached as the disconnection row.
constexpr std::int64_t ConexaoRecusada = 335544421;
constexpr std::int64_t ConexaoNaoEstabelecida = 335544722;
constexpr std::int64_t ConexaoPerdida = 335544648;
constexpr std::int64_t ConexaoPerdidaComBanco = 335544741;
// The embedded engine's refusal of a file that another process has open (isc_already_opened).
constexpr std::int64_t OutraInstancia = 335545107;
// A value a column's CHECK constraint refuses ("Operation violates CHECK constraint
// CK_PACOTE2_QUANTIDADE on view or table PACOTE2").
constexpr std::int64_t RestricaoCheck = 335544558;
} // namespace Codigo

// clang-format off
constexpr std::array CodigosDaTabela{
    Codigo::TextoGrande, Codigo::Dependentes, Codigo::ValorIncorreto, Codigo::ArquivoBanco, Codigo::Travamento,
    Codigo::NaoPreenchido, Codigo::ObjetosDependentes, Codigo::BancoIndisponivel, Codigo::UsuarioBanco,
    Codigo::ExcecaoBanco, Codigo::BancoReiniciado, Codigo::ErroDsql, Codigo::BancoIlegivel, Codigo::Duplicidade, Codigo::IndiceUnico,
    Codigo::Rede, Codigo::Desconectado, Codigo::AindaDesconectado, Codigo::LimiteUsuarios, Codigo::ConexaoEncerrada,
    Codigo::AlteracaoPendente, Codigo::NumeroForaDaFaixa, Codigo::EstouroInteiro, Codigo::DivisaoInteiraPorZero,
    Codigo::SemPermissao, Codigo::RestricaoCheck,
};
// clang-format on

std::int64_t linhaDoParente(std::int64_t codigo)
{
    switch (codigo) {
    case Codigo::ConexaoRecusada:
    case Codigo::ConexaoNaoEstabelecida:
        return Codigo::Rede;
    case Codigo::ConexaoPerdida:
    case Codigo::ConexaoPerdidaComBanco:
        return Codigo::Desconectado;
    case Codigo::EstouroReal:
    case Codigo::EstouroFuncao:
        return Codigo::EstouroInteiro;
    case Codigo::DivisaoRealPorZero:
        return Codigo::DivisaoInteiraPorZero;
    default:
        return codigo;
    }
}

bool temLinha(std::int64_t codigo)
{
    return std::find(CodigosDaTabela.begin(), CodigosDaTabela.end(), codigo) != CodigosDaTabela.end();
}

const QString EntreEmContato = QStringLiteral("Entre em contato com o T.I. (CPD)");

QString textoFixo(std::int64_t codigo)
{
    switch (codigo) {
    case Codigo::TextoGrande:
        return QStringLiteral("Tamanho do texto em algum campo está muito grande. Favor verificar.");
    case Codigo::Dependentes:
        return QStringLiteral("Este resgistro não pode ser excluído porque\n"
                              "existem outros que dependem dele e que não foram excluídos");
    case Codigo::ValorIncorreto:
        return QStringLiteral("Alguns dos valores informados estão nulos ou incorretos. Favor verificar os dados.");
    case Codigo::ObjetosDependentes:
        return QStringLiteral("Não pode executar Comando SQL. Há objetos dependentes");
    case Codigo::BancoIndisponivel:
        return QStringLiteral("O banco de dados solicitado nao pode ser contactado\r") + EntreEmContato;
    case Codigo::BancoIlegivel:
        return QStringLiteral("O sistema não consegiu ler o Banco de Dados. Possivelmente ele está corrompido\r")
               + EntreEmContato;
    case Codigo::Duplicidade:
    case Codigo::IndiceUnico:
        return QStringLiteral(
            "Este registro já está cadastrado.Não é permitida a duplicidade de alguns campos desse registro");
    case Codigo::LimiteUsuarios:
        return QStringLiteral("Limite máximo de usuários execedido do Banco de Dados.\r") + EntreEmContato;
    case Codigo::AlteracaoPendente:
        return QStringLiteral("A sua alteraçao ainda não foi registrado no Banco de Dados. \r"
                              "É recomendável que você feche o sistema e entre novamente.");
    case Codigo::NumeroForaDaFaixa:
    case Codigo::EstouroInteiro:
        return QStringLiteral("Um valor numérico é grande demais para ser gravado ou calculado pelo banco de dados.\r"
                              "Favor verificar as quantidades e os valores informados.");
    case Codigo::DivisaoInteiraPorZero:
        return QStringLiteral("Um cálculo com os valores informados dividiu por zero no banco de dados.\r"
                              "Favor verificar as quantidades e os valores informados.");
    default:
        return {};
    }
}

// What was refused and on which object, from the engine's "no permission for INSERT access to
// TABLE GRUPO1" (Firebird 4 quotes the name); the action in the user's words.
QString textoSemPermissao(const QString &mensagem)
{
    static const QRegularExpression recusa(
        QStringLiteral(R"re(no permission for (\w+) access to (\w+) "?([^"\r\n]+?)"?\s*(?:\r|\n|$))re"));
    const QRegularExpressionMatch m = recusa.match(mensagem);
    if (!m.hasMatch())
        return QStringLiteral("O banco de dados recusou a ação: o usuário do banco de dados não tem o direito de "
                              "fazê-la.\rPeça à T.I. o direito.");
    const QString acao = m.captured(1).toUpper();
    const QString tipo = m.captured(2).toUpper();
    const QString objeto = m.captured(3).trimmed();
    // The object with its article: feminine for a table or a view.
    const bool feminino = tipo == u"TABLE" || tipo == u"VIEW";
    QString nome;
    if (tipo == u"TABLE")
        nome = QStringLiteral("tabela ");
    else if (tipo == u"VIEW")
        nome = QStringLiteral("visão ");
    else if (tipo == u"PROCEDURE")
        nome = QStringLiteral("procedimento ");
    else if (tipo == u"GENERATOR" || tipo == u"SEQUENCE")
        nome = QStringLiteral("gerador ");
    else
        nome = tipo.toLower() + u' ';
    nome += objeto;
    QString frase;
    if (acao == u"INSERT")
        frase = (feminino ? QStringLiteral("incluir registros na ") : QStringLiteral("incluir registros no ")) + nome;
    else if (acao == u"UPDATE")
        frase = (feminino ? QStringLiteral("alterar registros da ") : QStringLiteral("alterar registros do ")) + nome;
    else if (acao == u"DELETE")
        frase = (feminino ? QStringLiteral("excluir registros da ") : QStringLiteral("excluir registros do ")) + nome;
    else if (acao == u"SELECT")
        frase = (feminino ? QStringLiteral("consultar a ") : QStringLiteral("consultar o ")) + nome;
    else if (acao == u"EXECUTE")
        frase = (feminino ? QStringLiteral("executar a ") : QStringLiteral("executar o ")) + nome;
    else
        frase = QStringLiteral("usar (") + acao + (feminino ? QStringLiteral(") a ") : QStringLiteral(") o ")) + nome;
    return QStringLiteral("O banco de dados recusou %1: o usuário do banco de dados não tem esse direito.\r"
                          "Peça à T.I. o direito de %1.")
        .arg(frase);
}

// A column's rule refused the value: told with the column's domain where one is declared,
// else by the rule's and the table's names, in the user's words either way.
QString textoRestricao(const QString &mensagem)
{
    static const QRegularExpression check(
        QStringLiteral(R"re(CHECK constraint "?([A-Za-z0-9_$]+)"? on view or table "?([A-Za-z0-9_$]+)"?)re"));
    const QRegularExpressionMatch m = check.match(mensagem);
    const QString restricao = m.hasMatch() ? m.captured(1) : QString();
    if (const std::optional<QString> dominio = recusaDaRestricao(restricao))
        return *dominio;
    if (!m.hasMatch())
        return QStringLiteral("Um valor informado está fora do permitido pelo banco de dados.\r"
                              "Favor verificar as quantidades e os valores informados.");
    return QStringLiteral("Um valor informado está fora do permitido pela regra %1 da tabela %2.\r"
                          "Favor verificar as quantidades e os valores informados.")
        .arg(restricao, m.captured(2));
}

bool objetoDesconhecido(const DbError &E)
{
    if (!E.hasCode(Codigo::ErroDsql))
        return false;
    if (E.sqlCode() == -204 || E.sqlCode() == -206)
        return true;
    const QStringList linhas = E.message().split(QStringLiteral("\r\n"));
    for (const char *l : {"Table unknown", "Column unknown", "Procedure unknown"}) {
        if (linhas.contains(QLatin1String(l)))
            return true;
    }
    return false;
}

Prompter &prompter()
{
    return Prompter::current();
}

void encerra()
{
    if (ContextoSistema::existe())
        ContextoSistema::atual().pedirEncerramento();
}

void encerraFinal(TSGBD &sgbd)
{
    sgbd.ErroFinal = true;
    encerra();
}

bool perguntaSim(Prompter::Kind kind, const QString &texto)
{
    return prompter().message(kind, texto, Prompter::Yes | Prompter::No) == Prompter::mrYes;
}

// The engine's line "concurrent transaction number is N" may be followed by others (the
// procedure or trigger where the conflict arose): only the number counts.
QString numeroDaTransacao(const QString &mensagem)
{
    const QString marca = QStringLiteral("number is ");
    const qsizetype pos = mensagem.indexOf(marca);
    if (pos < 0)
        return {};
    qsizetype fim = pos + marca.size();
    while (fim < mensagem.size() && mensagem.at(fim) == u' ')
        ++fim;
    const qsizetype inicio = fim;
    while (fim < mensagem.size() && mensagem.at(fim).isDigit())
        ++fim;
    return mensagem.mid(inicio, fim - inicio);
}

// The connection of the running program whose statement or transaction was refused.
Database *bancoDoErro(TSGBD &sgbd, const DbError &E)
{
    for (Database *db : sgbd.Bancos())
        if (db == E.database())
            return db;
    return nullptr;
}

// The workstations of the blocking transactions, found the moment each conflict was met (the
// data layer's conflict observer), while the other transaction still ran: by the time the
// refused action has rolled back and its error reaches the box, the other workstation has
// mostly committed and its transaction is no longer listed. By database (compared, never
// used) and transaction number; the last few only.
struct Bloqueador {
    const Database *banco;
    QString transacao;
    QString endereco;
};
std::mutex bloqueadoresMutex;
std::deque<Bloqueador> bloqueadores;
constexpr size_t MaxBloqueadores = 64;

} // namespace

void AnotaBloqueador(Database &banco, const DbError &E)
{
    const QString transacao = numeroDaTransacao(E.message());
    if (transacao.isEmpty())
        return;
    const std::optional<QString> endereco = EnderecoDaTransacao(banco, transacao);
    if (!endereco)
        return;
    const std::lock_guard<std::mutex> trava(bloqueadoresMutex);
    bloqueadores.push_back({&banco, transacao, *endereco});
    if (bloqueadores.size() > MaxBloqueadores)
        bloqueadores.pop_front();
}

namespace {

std::optional<QString> bloqueadorAnotado(const Database *banco, const QString &transacao)
{
    const std::lock_guard<std::mutex> trava(bloqueadoresMutex);
    for (auto it = bloqueadores.rbegin(); it != bloqueadores.rend(); ++it)
        if (it->banco == banco && it->transacao == transacao)
            return it->endereco;
    return std::nullopt;
}

// The blocking transaction's workstation is only a hint: the user is told of the conflict in
// any case, so a change that was refused never looks as if it had been saved. Transaction
// numbers are counted per database: the blocking one is looked for in the database that
// refused the change, as it was noted when the conflict was met, or else as it is now.
QString mensagemTravamento(TSGBD &sgbd, const DbError &E)
{
    const QString transacao = numeroDaTransacao(E.message());
    Database *banco = bancoDoErro(sgbd, E);
    QString endereco = banco ? EnderecoDoBloqueador(*banco, E).value_or(QString()) : QString();
    // A workstation not found (its transaction already ended, or an attachment on the server
    // itself, which has no address) is named in words: an empty line reads as a fault.
    if (endereco.isEmpty())
        endereco = QStringLiteral("outra estação");
    return QStringLiteral("A ação que você está tentando está travado por outro usuário.\rI.P. número: ") + endereco
           + u'\r' + QStringLiteral("Tente novamente mais tarde. Ou entre em Contato com o a T.I. (CPD)") + u'\r'
           + QStringLiteral("Transação: ") + transacao;
}

// The questions and notices of the codes that act by themselves.
const QString PerguntaArquivo = QStringLiteral("Erro tentando encontrar/abrir o arquivo de Banco de Dados\r"
                                               "Provavelmente o arquivo config.ini não está configurado corretamete\r"
                                               "O arquivo de banco de dados foi removido\r\r"
                                               "O sistema não pode ser iniciado\r"
                                               "Deseja Encerrar o sistema?\r")
                                + EntreEmContato;
// The embedded engine opens a database file for one process at a time: the file is not
// missing, another copy of the program holds it, and the config.ini question would mislead.
const QString AvisoOutraCopia = QStringLiteral("Outra cópia do programa está usando os arquivos do banco de dados "
                                               "neste computador.\r"
                                               "Feche a outra cópia e abra o programa novamente.\r\r"
                                               "O sistema não pode ser iniciado\r")
                                + EntreEmContato;
const QString AvisoUsuario = QStringLiteral("O usuário de acesso ao banco de dados não está configurado\r"
                                            "O sistema não pode ser iniciado\r")
                             + EntreEmContato;
const QString AvisoReiniciado
    = QStringLiteral("Banco de dados foi reiniciado. Por Favor Fechar o sistema e tentar executar novamente.\r")
      + EntreEmContato;
const QString PerguntaRede = QStringLiteral("O Sistema esta encontrando dificuldades com sua rede\r"
                                            "Deseja tentar reconectar?\r")
                             + EntreEmContato;
const QString PerguntaDesconectado = QStringLiteral("Seu sistema foi desconectado. Pelo servidor de Bancos\r"
                                                    "Tenta conectar novamente?\r")
                                     + EntreEmContato;
const QString PerguntaAindaDesconectado
    = QStringLiteral("Seu sistema ainda se encontra desconectado.\rTenta conectar novamente?\r") + EntreEmContato;
const QString AvisoDesconectado = QStringLiteral("Seu sistema foi desconectado.\r") + EntreEmContato;

// Whether the connection still reaches its database: a server that went away and came back
// leaves the old attachment dead, and each use of it fails again.
bool responde(Database &db)
{
    try {
        Transaction tr(db);
        tr.setParams({QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait"),
            QStringLiteral("read")});
        Query q(tr);
        q.setSql(QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
        q.singleValue();
        return true;
    } catch (const DbError &e) {
        return e.category() != DbError::Category::Connection;
    } catch (...) {
        return true;
    }
}

// Sets up again every connection the server dropped; connections that still answer keep their
// transactions. While the server cannot be reached the user is asked whether to try again.
void reconecta(TSGBD &sgbd)
{
    std::vector<Database *> perdidas;
    for (Database *db : sgbd.Bancos()) {
        if (db->connected() && !responde(*db)) {
            // What the dead attachment held is gone on the server: only its handle is let go.
            db->disconnect();
            perdidas.push_back(db);
        }
    }
    for (;;) {
        bool todas = true;
        for (Database *db : perdidas) {
            try {
                db->connect();
            } catch (const std::exception &) {
                todas = false;
            }
        }
        if (todas || !perguntaSim(Prompter::Kind::Warning, PerguntaAindaDesconectado))
            return;
    }
}

// The server could not be reached: the user is asked whether to try again, and each Yes tries
// again, for as long as he answers Yes: the database the error came from (every one configured
// and not answering, when the error names none) is connected anew, and once it answers the
// question ends and the action may be repeated. No leaves it there. The vendor's support
// database, on the internet and opened only when asked for, is none of the hospital's server:
// an unreachable support host must not keep the question coming back once the server answers.
void tentaDeNovo(TSGBD &sgbd, const DbError &E)
{
    std::vector<Database *> bancos;
    if (Database *db = bancoDoErro(sgbd, E))
        bancos.push_back(db);
    else
        for (Database *db : sgbd.Bancos())
            if (!db->path().isEmpty() && db != sgbd.Suporte())
                bancos.push_back(db);
    while (perguntaSim(Prompter::Kind::Error, PerguntaRede)) {
        bool todas = true;
        for (Database *db : bancos) {
            if (db->connected() && responde(*db))
                continue;
            if (db->connected())
                db->disconnect();
            try {
                db->connect();
            } catch (const std::exception &) {
                todas = false;
            }
        }
        if (todas)
            return;
    }
}

void traduz(TSGBD &sgbd, const DbError &E)
{
    using Kind = Prompter::Kind;
    const QString &mensagem = E.message();
    const std::int64_t codigo = CodigoEfetivo(E);
    QString texto;
    if (E.hasCode(Codigo::OutraInstancia)) {
        prompter().message(Kind::Error, AvisoOutraCopia, Prompter::Ok);
        encerraFinal(sgbd);
        return;
    }
    switch (codigo) {
    case Codigo::ArquivoBanco:
        if (perguntaSim(Kind::Error, PerguntaArquivo))
            encerraFinal(sgbd);
        return;
    case Codigo::Travamento:
        prompter().message(Kind::Error, mensagemTravamento(sgbd, E), Prompter::Ok);
        return;
    case Codigo::NaoPreenchido:
        texto = QStringLiteral("Este registro precisa ser preenchido corretamente: ") + mensagem.mid(28, 30) + u'\r'
                + QStringLiteral("Não é permitida a inclusão ou alteração sem o preenchimento correto");
        break;
    case Codigo::UsuarioBanco:
        prompter().warning(AvisoUsuario);
        encerraFinal(sgbd);
        return;
    case Codigo::ExcecaoBanco:
        texto = TextoDaExcecao(E);
        break;
    case Codigo::SemPermissao:
        texto = textoSemPermissao(mensagem);
        break;
    case Codigo::RestricaoCheck:
        texto = textoRestricao(mensagem);
        break;
    case Codigo::BancoReiniciado:
        prompter().warning(AvisoReiniciado);
        encerra();
        return;
    case Codigo::ErroDsql:
        texto = QStringLiteral("O sistema não conseguiu encontrar o Objeto de Banco de dados\rObjeto: ")
                + PegaLinha(mensagem, 3) + u'\r' + QStringLiteral("Nome: ") + PegaLinha(mensagem, 4) + u'\r'
                + QStringLiteral("Provavelmente o seu banco de dados pode estar com uma versão inferior") + u'\r'
                + u'\r' + QStringLiteral("Ação cancelada! Algumas funcionalidades estão comprometidas") + u'\r'
                + EntreEmContato;
        break;
    case Codigo::Rede:
        tentaDeNovo(sgbd, E);
        return;
    case Codigo::Desconectado:
        if (perguntaSim(Kind::Warning, PerguntaDesconectado))
            reconecta(sgbd);
        else
            encerra();
        return;
    case Codigo::AindaDesconectado:
        if (perguntaSim(Kind::Warning, PerguntaAindaDesconectado))
            reconecta(sgbd);
        return;
    case Codigo::ConexaoEncerrada:
        prompter().warning(AvisoDesconectado);
        encerra();
        return;
    default:
        texto = textoFixo(codigo);
        if (texto.isEmpty())
            texto = QStringLiteral("Erro não controlado!\rFavor anotar o código do erro\r") + EntreEmContato + u'\r'
                    + u'\r' + QString::number(E.code()) + QStringLiteral(" - ") + mensagem;
        break;
    }
    if (!texto.isEmpty())
        prompter().warning(texto);
}

} // namespace

std::int64_t CodigoEfetivo(const DbError &E)
{
    if (E.isLockConflict())
        return Codigo::Travamento;
    if (objetoDesconhecido(E))
        return Codigo::ErroDsql;
    // Firebird 3 reports a delete blocked by dependent rows as a foreign-key violation whose
    // vector says references are present; it is the case the dependents text was written for.
    if (E.code() == 335544466 && E.hasCode(335544839))
        return Codigo::Dependentes;
    // What the arithmetic error was wins over the arithmetic error itself.
    for (std::int64_t c : {Codigo::NumeroForaDaFaixa, Codigo::EstouroInteiro, Codigo::EstouroReal, Codigo::EstouroFuncao,
             Codigo::DivisaoInteiraPorZero, Codigo::DivisaoRealPorZero})
        if (E.hasCode(c))
            return linhaDoParente(c);
    for (std::int64_t c : E.codes()) {
        c = linhaDoParente(c);
        if (c != Codigo::ErroDsql && temLinha(c))
            return c;
    }
    if (E.hasCode(Codigo::ErroDsql))
        return Codigo::ErroDsql;
    return E.code();
}

std::optional<QString> EnderecoDaTransacao(Database &banco, const QString &transacao)
{
    // The number goes in as a bound value, so only its leading digits count.
    qsizetype digitos = 0;
    while (digitos < transacao.size() && transacao.at(digitos).isDigit())
        ++digitos;
    bool ok = false;
    const qlonglong numero = transacao.left(digitos).toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    try {
        // A transaction of its own: a failed lookup must not end or disturb the user's work on
        // that database, and a new transaction sees a fresh snapshot of the monitoring tables.
        Transaction tr(banco);
        tr.setParams({QStringLiteral("read_committed"), QStringLiteral("rec_version"), QStringLiteral("nowait"),
            QStringLiteral("read")});
        Query q(tr);
        q.setSql(
            QStringLiteral("SELECT m1.\"MON$TRANSACTION_ID\", m1.\"MON$ATTACHMENT_ID\", m2.\"MON$REMOTE_ADDRESS\"\n"
                           "FROM \"MON$TRANSACTIONS\" m1\n"
                           "INNER JOIN \"MON$ATTACHMENTS\" m2 ON m1.\"MON$ATTACHMENT_ID\"=m2.\"MON$ATTACHMENT_ID\"\n"
                           "WHERE MON$TRANSACTION_ID=:TRANSACAO"));
        q.setParam(QStringLiteral("TRANSACAO"), numero);
        q.open();
        if (q.eof())
            return std::nullopt;
        // The server gives the client's port after the address ("10.0.0.7/52344"): the box
        // names the workstation, not its socket.
        QString endereco = q.fieldByName("MON$REMOTE_ADDRESS").asString().trimmed();
        if (const qsizetype barra = endereco.lastIndexOf(u'/'); barra > 0)
            endereco.truncate(barra);
        return endereco;
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<QString> EnderecoDoBloqueador(Database &banco, const DbError &conflito)
{
    const QString transacao = numeroDaTransacao(conflito.message());
    if (transacao.isEmpty())
        return std::nullopt;
    if (std::optional<QString> anotado = bloqueadorAnotado(&banco, transacao))
        return anotado;
    return EnderecoDaTransacao(banco, transacao);
}

void TraduzErroBanco(TSGBD &sgbd, const DbError &E)
{
    try {
        traduz(sgbd, E);
    } catch (...) {
    }
}

void InstalaTraducaoErroBanco()
{
    DefineObservadorDeConflito(AnotaBloqueador);
    DefineTradutorDeErros([](std::exception_ptr erro) {
        TSGBD *sgbd = ContextoSistema::existe() ? ContextoSistema::atual().sgbd : nullptr;
        if (!sgbd)
            return false;
        try {
            std::rethrow_exception(erro);
        } catch (const DbError &E) {
            sgbd->RecuperarErro = false;
            TraduzErroBanco(*sgbd, E);
            return true;
        } catch (...) {
        }
        return false;
    });
}

QString TextoDaExcecao(const DbError &E)
{
    static const QRegularExpression numero(QStringLiteral(R"(^exception \d+$)"));
    static const QRegularExpression nome(QStringLiteral(R"(^[A-Za-z][A-Za-z0-9_$]*$)"));
    static const QRegularExpression posicao(QStringLiteral(R"(^At (trigger|procedure|function|block|line)\b)"));
    const QStringList linhas = E.message().split(QRegularExpression(QStringLiteral("\r?\n")));
    QStringList texto;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const QString l = linhas.at(i).trimmed();
        if (l.isEmpty() || posicao.match(l).hasMatch())
            continue;
        if (numero.match(l).hasMatch()) {
            // The exception's name follows its number.
            if (i + 1 < linhas.size() && nome.match(linhas.at(i + 1).trimmed()).hasMatch())
                ++i;
            continue;
        }
        texto << l;
    }
    return texto.isEmpty() ? E.message() : texto.join(u'\r');
}

QString PegaLinha(const QString &Texto, int Numero)
{
    if (Texto.isEmpty())
        return {};
    QStringList linhas = Texto.split(QStringLiteral("\r\n"));
    // A final line break ends the last line; it does not start another.
    if (linhas.size() > 1 && linhas.constLast().isEmpty())
        linhas.removeLast();
    return linhas.at(std::clamp(Numero, 1, int(linhas.size())) - 1);
}
