/*
 * Decides who may log in and closes with Ok or Cancela. FormShow remembers the row `Vendedor`
 * stands on, fills the name list and preselects a user from the ini file; a typed code, a chosen
 * name or a fingerprint then moves `Vendedor` to one user and sets m_selecionado, without which
 * verificaSenha checks nothing. Logins by click, Enter, key on the panel and fingerprint all meet
 * in verificaSenha, which reads the row afresh, applies block, validity and password checks and
 * either counts a failure or calls fecha. Closing goes through fecha, which marks the connection
 * for the new user or puts the earlier user back.
 */
#include "shell/TSenha.h"

#include "base/Prompter.h"
#include "core/ContextoSistema.h"
#include "core/FuncoesBanco.h"
#include "core/IniFile.h"
#include "core/LeitorDigital.h"
#include "core/Parametros.h"
#include "core/ServicosExternos.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Dataset.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "shell/TSenhaFalhas.h"

#include <QByteArray>

#include <algorithm>
#include <optional>

namespace {

const QString Main = QStringLiteral("main");

// Endings of the validity messages. verificaSenha picks a set by the way the login was asked, so
// the same refusal reads differently after Enter, a key on the panel or a click.
const QString CaudaCPD = QStringLiteral(". Qualquer dúvida: entre em contato com o CPD");
const QString CaudaTI = QStringLiteral(". Qualquer dúvida: entre em contato com o TI");
const QString CaudaAdministrador = QStringLiteral(". Qualquer dúvida: entre em contato com o Adminsitrador do Sistema");
const QString CaudaComAdministrador =
    QStringLiteral(". Qualquer dúvida: entre em contato com com o Adminsitrador do Sistema");
const QString TerminouAs = QStringLiteral("Sua permissão de acesso terminou as ");
const QString TerminouEm = QStringLiteral("Sua permissão de acesso terminou em ");

// The longest user name of a directory account.
constexpr int TamanhoUsuarioDiretorio = 100;

// USER is tried before USERNAME. The result is empty when neither is set, and FormShow then looks
// up a fixed text instead.
QString nomeUsuarioDoSistema()
{
    QString nome = qEnvironmentVariable("USER");
    if (nome.isEmpty())
        nome = qEnvironmentVariable("USERNAME");
    return nome;
}

QString campo(Dataset &ds, const char *nome)
{
    return ds.fieldByName(QLatin1String(nome)).asString();
}

} // namespace

// Both hooks get working defaults and may be replaced before FormShow. If Agora is emptied,
// verificaValidade falls back to the workstation's clock.
TSenha::TSenha(ContextoSistema &ctx, QObject *parent)
    : QObject(parent),
      Agora([] { return DataHoraServidor(); }),
      NomeUsuarioSistema(nomeUsuarioDoSistema),
      m_ctx(ctx)
{
}

// A window destroyed without a login still has to give back the earlier user. If FormShow never
// ran, m_restaurado is still true and `Vendedor` is left alone. The body stands here because the
// header only forward-declares TSenhaFalhas, which the unique_ptr must see complete to delete.
TSenha::~TSenha()
{
    if (m_resultado == Ok)
        return;
    // An exception leaving a destructor would terminate the program, so a failed read stops here.
    try {
        restauraUsuario();
    } catch (...) {
        // The window is going; the program's later reads of the user meet the error.
    }
}

// Throws DataError when the data module is absent, so callers can use the reference without
// testing it.
TDados &TSenha::dados() const
{
    if (!m_ctx.dados)
        throw DataError(QStringLiteral("O módulo de dados não foi criado"));
    return *m_ctx.dados;
}

Dataset &TSenha::vendedor() const
{
    return dados().Vendedor();
}

QString TSenha::LabelTopo() const
{
    return m_ctx.NomeAplicativo;
}

// Made on first use and kept for the life of this object. It works on the database of the main
// transaction.
TSenhaFalhas &TSenha::falhas()
{
    if (!m_falhas)
        m_falhas = std::make_unique<TSenhaFalhas>(TransacaoPrincipal().database());
    return *m_falhas;
}

// Codes and names only: no password leaves the database before a user has been chosen.
void TSenha::leUsuarios()
{
    // Emptied first, so a second reading does not list users twice.
    m_usuarios.clear();
    Query q(TransacaoPrincipal());
    // In SQL a NULL compared with 'N' is neither true nor false, so the IS NULL branch is what
    // keeps users without a value in the list. Blocked users ('B') stay listed as well; they are
    // refused later with a message of their own.
    q.setSql(QStringLiteral("SELECT CODIGO, A_NOME FROM USUARIOS\n"
                            "WHERE ATIVO <> 'N' OR ATIVO IS NULL\n"
                            "ORDER BY A_NOME"));
    for (q.open(); !q.eof(); q.next())
        m_usuarios << Usuario{q.fieldByName("CODIGO").asInteger(),
                              q.fieldByName("A_NOME").asString()};
    q.close();
}

// `Vendedor` on the one user, read afresh; false when there is no such user or the user is
// switched off.
bool TSenha::abreUsuario(int codigo)
{
    Dataset &v = vendedor();
    // The earlier row is given up before the new one is looked for. When this returns false,
    // `Vendedor` is open but empty, so callers that need a row must test the result.
    v.close();
    v.selectSql() = QStringList{QStringLiteral("SELECT * FROM USUARIOS"),
                                QStringLiteral("WHERE CODIGO = :CODIGO AND (ATIVO <> 'N' OR ATIVO IS NULL)"),
                                QStringLiteral("ORDER BY A_NOME")};
    v.setParam(QStringLiteral("CODIGO"), codigo);
    v.open();
    return !v.isEmpty();
}

// The user of a code box number: the user with that code, else the first by name with that
// registration number.
std::optional<int> TSenha::procuraUsuario(int numero)
{
    // CODIGO has priority: if 15 is one user's code and another's registration number, typing 15
    // picks the first. Only the column name, taken from this fixed pair, is put into the SQL text;
    // the number is bound as a parameter.
    for (const char *coluna : {"CODIGO", "MATRICULA"}) {
        Query q(TransacaoPrincipal());
        q.setSql(QStringLiteral("SELECT CODIGO FROM USUARIOS\n"
                                "WHERE %1 = :NUMERO AND (ATIVO <> 'N' OR ATIVO IS NULL)\n"
                                "ORDER BY A_NOME")
                     .arg(QLatin1String(coluna)));
        q.setParam(QStringLiteral("NUMERO"), numero);
        const QVariant codigo = q.singleValue();
        if (!codigo.isNull())
            return codigo.toInt();
    }
    return std::nullopt;
}

void TSenha::setCodigo(const QString &texto)
{
    m_codigo = texto;
}

void TSenha::setSenha(const QString &texto)
{
    m_senha = texto;
}

// m_foco changes before the signal goes out, so a slot that asks foco() already sees the new
// control. FormKeyDown and verificaSenha decide by this value.
void TSenha::focaliza(Controle c)
{
    m_foco = c;
    emit focar(c);
}

bool TSenha::SenhasIguais(const QString &a, const QString &b)
{
    // The comparison is of UTF-8 bytes and is exact, case included. The result starts from the XOR
    // of the two lengths, so "ab" and "abc" begin with 2 ^ 3 = 1 and can no longer come out equal;
    // the shorter text is read as if padded with zeros.
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    const qsizetype n = std::max(x.size(), y.size());
    // Every byte of the longer text is visited, so the time tells only the length.
    unsigned diferenca = unsigned(x.size() ^ y.size());
    for (qsizetype i = 0; i < n; ++i) {
        const unsigned char cx = i < x.size() ? uchar(x[i]) : 0;
        const unsigned char cy = i < y.size() ? uchar(y[i]) : 0;
        diferenca |= unsigned(cx ^ cy);
    }
    return diferenca == 0;
}

// Examples: "012345" is cut to "01234" and becomes "1234"; "007" only loses one zero and becomes
// "07", which still reads as 7. "0" and "000000" end up empty, which w_CodigoExit then reports as
// an unknown user.
QString TSenha::CodigoNormalizado(const QString &texto)
{
    QString t = texto;
    if (t.size() == 6)
        t = QString::number(t.left(5).toLongLong());
    if (t.startsWith(u'0'))
        t.remove(0, 1);
    return t;
}

// ---------------------------------------------------------------- showing

void TSenha::FormCreate()
{
    // Resets only the number shown by vezes(); the count stored per user is untouched.
    m_vezes = 0;
}

void TSenha::FormShow()
{
    // The earlier user must be noted before abreUsuario moves `Vendedor` below. Clearing
    // m_restaurado arms the restore that fecha or the destructor carries out; code 0 stands for
    // "no user" and makes that restore close the dataset.
    Dataset &anterior = vendedor();
    m_usuarioAnterior =
        anterior.active() && !anterior.isEmpty() ? anterior.fieldByName("CODIGO").asInteger() : 0;
    m_restaurado = false;
    leUsuarios();
    // The first name's row is opened, but m_selecionado is not set, so this user is not yet chosen
    // and a password typed now is refused.
    if (!m_usuarios.isEmpty())
        abreUsuario(m_usuarios.first().codigo);
    else
        vendedor().close();
    emit listaMudou();

    const IniFile *ini = m_ctx.IniUsuario();
    QString nome = NomeUsuarioSistema ? NomeUsuarioSistema() : QString();
    if (nome.isEmpty())
        nome = QStringLiteral("Não foi possível obter o nome neste computador...");
    // The section "usuario" maps system user names to codes; the entry in "main" serves when this
    // name has none. With no code from either, the window opens with nothing preselected.
    QString codigo = ini ? ini->readString(QStringLiteral("usuario"), nome) : QString();
    if (codigo.isEmpty() && ini)
        codigo = ini->readString(Main, QStringLiteral("usuario"));
    if (codigo.isEmpty()) {
        emit mudou();
        return;
    }

    m_codigo = codigo;
    emit mudou();
    bool numero = false;
    const int n = codigo.toInt(&numero);
    // The shortcut bar depends on the saved code exactly as stored, before w_CodigoExit normalises
    // it and looks it up again.
    if (numero && abreUsuario(n) && campo(vendedor(), "BARRAPROG") == u"N" && EscondeBarraAtalho)
        EscondeBarraAtalho();

    // Throws SilentAbort when the saved code is unknown, blocked or out of its validity, so the
    // lines below run only for an accepted user.
    w_CodigoExit();

    m_senha = ini ? ini->readString(Main, QStringLiteral("senha")) : QString();
    emit mudou();
    if (!m_codigo.isEmpty())
        focaliza(Controle::Senha);
}

void TSenha::FormActivate()
{
    if (MaximizaPrincipal)
        MaximizaPrincipal();
}

// ---------------------------------------------------------------- choosing the user

void TSenha::w_CodigoExit()
{
    // Leaving an empty box is no error and keeps the user chosen so far, for example one picked by
    // name.
    if (m_codigo.isEmpty())
        return;
    m_codigo = CodigoNormalizado(m_codigo);
    emit mudou();

    bool numero = false;
    const int n = m_codigo.toInt(&numero);
    const std::optional<int> usuario = numero ? procuraUsuario(n) : std::nullopt;
    if (!usuario || !abreUsuario(*usuario)) {
        // The user chosen before must not stay behind: the password typed next would be
        // checked, and a wrong one counted, against someone the code did not name.
        esqueceUsuario();
        Prompter::current().error(QStringLiteral("Usuário não Encontrado!"));
        focaliza(Controle::Codigo);
        throw SilentAbort();
    }
    Dataset &v = vendedor();
    // The user is forgotten before the message appears, so nothing can be checked against the
    // blocked row afterwards.
    if (campo(v, "ATIVO") == u"B") {
        esqueceUsuario();
        Prompter::current().error(QStringLiteral("Cadastro de usuário Bloqueado!"));
        focaliza(Controle::Codigo);
        throw SilentAbort();
    }
    const int codigo = v.fieldByName("CODIGO").asInteger();
    // User 1 is exempt from expiry and working hours, here and in verificaSenha.
    if (codigo != 1)
        verificaValidade({CaudaCPD, CaudaCPD, TerminouEm});

    // Set only after every check has passed, because a value other than 0 is what lets
    // verificaSenha go on.
    m_selecionado = codigo;
    emit mudou();
    focaliza(Controle::Senha);
}

// Closing the row and zeroing m_selecionado go together: verificaSenha requires both an open row
// and a chosen code.
void TSenha::esqueceUsuario()
{
    vendedor().close();
    m_selecionado = 0;
    emit mudou();
}

void TSenha::DBLookupComboBox1Click(int codigo)
{
    // A code outside the list leaves `Vendedor` as it was, since abreUsuario is then not called.
    // Validity and blocking are not looked at here; verificaSenha does that at login.
    const bool listado =
        std::any_of(m_usuarios.cbegin(), m_usuarios.cend(), [codigo](const Usuario &u) { return u.codigo == codigo; });
    if (!listado || !abreUsuario(codigo))
        return;
    m_selecionado = codigo;
    m_codigo = QString::number(codigo);
    emit mudou();
}

// ---------------------------------------------------------------- checks

// Refusals end the program: the modal loop returns Cancela and the main window ends the run.
void TSenha::verificaValidade(const Caudas &caudas)
{
    Dataset &v = vendedor();
    Prompter &p = Prompter::current();
    const QDateTime agora = Agora ? Agora() : QDateTime::currentDateTime();
    const QDate hoje = agora.date();

    // EXPIRA is the first day without access, and an empty EXPIRA counts as expired. With EXPIRA
    // on the 20th, the 14th passes silently (14 + 5 = 19), the 15th to the 19th pass with a
    // warning, and the 20th is refused.
    const Field &expiraCampo = v.fieldByName("EXPIRA");
    const QDate expira = expiraCampo.isNull() ? QDate() : expiraCampo.asDate();
    if (!expira.isValid() || hoje >= expira) {
        p.warning(QStringLiteral("Seu acesso expirou. Entre em contato com o Administrador"));
        encerra();
        throw SilentAbort();
    }
    if (hoje.addDays(5) >= expira)
        p.warning(QStringLiteral("Seu acesso expira em ") + expira.toString(QStringLiteral("dd/MM/yyyy"))
                  + caudas.validade);

    // Both limits are inclusive: with hours from 08:00 to 18:00, a login at exactly 08:00:00 or
    // 18:00:00 passes. An empty HORAINICIO means midnight, so it sets no lower limit.
    const Field &inicioCampo = v.fieldByName("HORAINICIO");
    const Field &fimCampo = v.fieldByName("HORAFIM");
    const QTime inicio = inicioCampo.isNull() ? QTime(0, 0) : inicioCampo.asTime();
    const QTime fim = fimCampo.isNull() ? QTime(0, 0) : fimCampo.asTime();
    const QTime hora = agora.time();
    if (hora < inicio) {
        p.warning(QStringLiteral("Sua permissão de acesso inicia em ") + inicio.toString(QStringLiteral("HH:mm:ss"))
                  + caudas.horario);
        encerra();
        throw SilentAbort();
    }
    if (hora > fim) {
        p.warning(caudas.terminou + fim.toString(QStringLiteral("HH:mm:ss")) + caudas.horario);
        encerra();
        throw SilentAbort();
    }
}

void TSenha::verificaSenha(Via via)
{
    Dataset &v = vendedor();
    // A fingerprint login follows the click rules for message texts and for the order of the
    // checks.
    const bool clique = via == Via::Clique || via == Via::Digital;
    if (!v.active() || v.isEmpty() || m_selecionado == 0) {
        // A password typed while no user is chosen is nobody's: refused, counted against no one.
        if (!m_senha.isEmpty() && via != Via::Digital) {
            m_senha.clear();
            emit mudou();
            Prompter::current().error(QStringLiteral("Usuário não Encontrado!"));
            focaliza(Controle::Codigo);
        }
        return;
    }

    // A click made while still in the code box, with no password yet, only moves on to the
    // password box. Without this it would count as a failed attempt.
    if (clique && m_foco == Controle::Codigo && m_senha.isEmpty()) {
        focaliza(Controle::Senha);
        return;
    }
    // Enter on a blank password does nothing, and a key on the panel leads back to the password
    // box; neither is counted.
    if (via == Via::Enter && m_senha.trimmed().isEmpty())
        return;
    if (via == Via::Painel && m_senha.isEmpty()) {
        focaliza(Controle::Senha);
        return;
    }

    // The row is read again: another workstation may have blocked the user or changed the
    // password since it was chosen.
    const int codigo = v.fieldByName("CODIGO").asInteger();
    if (!abreUsuario(codigo)) {
        Prompter::current().error(QStringLiteral("Usuário não Encontrado!"));
        throw SilentAbort();
    }
    // A blocked user hears the same whatever the password: no guess is checked, none counted.
    if (bloqueado(codigo)) {
        Prompter::current().error(clique ? QStringLiteral("Usuário Bloqueado. Você não tem mais acesso ao sistema#")
                                         : QStringLiteral("Usuário Bloqueado. Você não tem mais acesso ao sistema"));
        throw SilentAbort();
    }
    const Caudas caudas = via == Via::Enter    ? Caudas{CaudaTI, CaudaTI, TerminouAs}
                          : via == Via::Painel ? Caudas{CaudaCPD, CaudaCPD, TerminouAs}
                                               : Caudas{CaudaAdministrador, CaudaComAdministrador, TerminouAs};

    // Clicks and fingerprints check validity before the password, while Enter and the panel do so
    // only after the directory has answered. A refusal in verificaValidade throws, so a user
    // outside the permitted hours who clicks has no attempt counted.
    if (clique && codigo != 1)
        verificaValidade(caudas);

    // A directory account is checked by the directory only; the stored password is not
    // compared, nor copied into the password box.
    bool aceitoPeloDiretorio = false;
    if (via != Via::Painel) {
        const QString conta = campo(v, "USUARIOAD");
        // A backslash in USUARIOAD marks a directory account: "LOJA\maria" gives the domain "LOJA"
        // and the user "maria". Without one, the stored password decides.
        const qsizetype barra = conta.indexOf(u'\\');
        if (barra >= 0) {
            const QString dominio = conta.left(barra);
            const QString usuario = conta.mid(barra + 1).left(TamanhoUsuarioDiretorio);
            if (!AutenticaLDAP(dominio, usuario, m_senha)) {
                tentativaFalha(codigo);
                throw SilentAbort();
            }
            aceitoPeloDiretorio = true;
        }
    }

    if (!clique && codigo != 1)
        verificaValidade(caudas);

    if (!aceitoPeloDiretorio && !SenhasIguais(m_senha, campo(v, "SENHA"))) {
        tentativaFalha(codigo);
        // At the limit tentativaFalha has already closed the window, so password box and focus are
        // left alone.
        if (fechada())
            return;
        m_senha.clear();
        emit mudou();
        focaliza(Controle::Senha);
        return;
    }

    // Reached only with an accepted password. If user 7 was found by registration number 1500, the
    // box holds "1500", not "7", so Enter stops here with the window still open.
    if (via == Via::Enter) {
        // A user found by registration number logs in with "Logar" only.
        if (m_codigo != QString::number(codigo))
            return;
        aplicaEmpresaPreferida();
    } else if (via == Via::Painel) {
        aplicaEmpresaPreferida();
    }
    // The count goes back to zero before the close, so only failures in a row add up. If this
    // throws, the login does not complete.
    falhas().zera(codigo);
    fecha(Ok);
}

bool TSenha::bloqueado(int codigo)
{
    // Either sign is enough. The stored count still refuses the user when the limit was reached
    // but ATIVO was never changed to 'B'.
    return campo(vendedor(), "ATIVO") == u"B" || falhas().contagem(codigo) >= TSenhaFalhas::Limite;
}

void TSenha::tentativaFalha(int codigo)
{
    // The count comes back from the database and includes failures at other workstations. With a
    // limit of ten, the third failure reports 7 left; max keeps the number from going negative if
    // the count has passed the limit.
    m_vezes = falhas().registra(codigo);
    Prompter &p = Prompter::current();
    if (m_vezes >= TSenhaFalhas::Limite) {
        p.error(QStringLiteral("Senha Bloqueada. Entre em contato com com o Adminsitrador do Sistema"));
        // The account is blocked first and the log record written second. If either step fails,
        // the program is still told to end and the error travels on to the caller.
        try {
            falhas().bloqueia(codigo);
            registraBloqueio(codigo);
        } catch (...) {
            encerra();
            throw;
        }
        m_ctx.pedirEncerramento();
    }
    p.error(QStringLiteral("Senha Invalida. restam ") + QString::number(std::max(0, TSenhaFalhas::Limite - m_vezes))
            + QStringLiteral(" vezes"));
    // The close comes last, so the message with the remaining attempts is shown even on the
    // attempt that locks the account.
    if (m_ctx.encerramentoPedido)
        fecha(Cancela);
}

// The login record of a lockout: its version text ends in "*".
void TSenha::registraBloqueio(int codigo)
{
    // `LogEntrada` belongs to the data module, so it may already be open and stays open
    // afterwards.
    Dataset &log = dados().LogEntrada();
    if (!log.active())
        log.open();
    log.append();
    try {
        log.fieldByName("USUARIO").setAsInteger(codigo);
        log.fieldByName("SISTEMA").setAsString(QStringLiteral("estoque"));
        log.fieldByName("ENTRADA").setAsDateTime(QDateTime::currentDateTime());
        log.fieldByName("IP").setAsString(m_ctx.IPMaquina);
        log.fieldByName("VERSAO").setAsString(m_ctx.VersaoSistema + u'*');
        log.post();
    } catch (...) {
        // Drops the half-filled record, so the shared dataset is not left in edit state for its
        // next user. The error is then passed on.
        if (log.isEditing())
            log.cancel();
        throw;
    }
}

// An empty or non-numeric parameter leaves the current company as it is. Only logins by Enter or
// by a key on the panel come through here; clicks and fingerprints keep the company.
void TSenha::aplicaEmpresaPreferida()
{
    // The per-user parameter is read for the user who is logging in.
    m_ctx.UsuarioEmUso = QString::number(vendedor().fieldByName("CODIGO").asInteger());
    const QString empresa = LeParametroUsuario(QStringLiteral("CodEmpresaRel"), Main).trimmed();
    bool numero = false;
    const int codigo = empresa.toInt(&numero);
    if (!empresa.isEmpty() && numero)
        dados().MudaEmpresa(codigo);
}

// ---------------------------------------------------------------- buttons and keys

void TSenha::LogarClick()
{
    verificaSenha(Via::Clique);
}

void TSenha::LimparSenhaClick()
{
    // Only the box is cleared; the failed attempts counted so far remain.
    m_senha.clear();
    emit mudou();
    focaliza(Controle::Senha);
}

void TSenha::SairClick()
{
    fecha(Cancela);
}

TSenha::Efeito TSenha::FormKeyDown(Tecla tecla)
{
    // The order of these tests decides. On the "Logar" panel every key logs in, Esc included,
    // because that test comes before the one for Esc; on the other two panels Esc closes the
    // window. Enter on a blank password box falls through to ProximoControle.
    if (tecla == Tecla::Enter && m_foco == Controle::Senha && !m_senha.trimmed().isEmpty()) {
        verificaSenha(Via::Enter);
        return Efeito::Engolida;
    }
    if (m_foco == Controle::Logar) {
        verificaSenha(Via::Painel);
        return Efeito::Engolida;
    }
    if (tecla == Tecla::Esc) {
        fecha(Cancela);
        return Efeito::Engolida;
    }
    if (m_foco == Controle::LimparSenha) {
        LimparSenhaClick();
        return Efeito::Engolida;
    }
    if (m_foco == Controle::Sair) {
        fecha(Cancela);
        return Efeito::Engolida;
    }
    if (tecla == Tecla::Enter)
        return Efeito::ProximoControle;
    if (tecla == Tecla::ScrollLock && digitalVisivel()) {
        sbDigitalClick();
        return Efeito::Engolida;
    }
    return Efeito::NaoTratada;
}

void TSenha::sbDigitalClick()
{
    Prompter &p = Prompter::current();
    // The stored fingerprints are read before the device is opened, so a database error here
    // cannot leave the reader open.
    const std::vector<DigitalGuardada> digitais = LeDigitaisGuardadas(TransacaoPrincipal());
    LeitorDigital *leitor = LeitorDigital::atual();
    if (!leitor || !leitor->abre()) {
        p.information(QStringLiteral("Erro ao abrir dispositivo biométrico"));
        return;
    }
    const std::optional<int> identificado = IdentificaDigital(*leitor, digitais);
    if (!identificado) {
        p.information(QStringLiteral("Erro de execução"));
        leitor->fecha();
        return;
    }
    // The reader is released before any user is looked up, and a failure to close it ends the
    // attempt without a login.
    if (!leitor->fecha()) {
        p.information(QStringLiteral("Erro ao fechar dispositivo biométrico"));
        return;
    }

    Query q(TransacaoPrincipal());
    q.setSql(QStringLiteral("SELECT CODIGO, SENHA FROM USUARIOS\nWHERE CODIGO=:CODIGO"));
    q.setParam(QStringLiteral("CODIGO"), *identificado);
    q.open();
    // A finger of a user who is not in the list (a cancelled account) identifies nobody, so
    // the password is never checked against another user's row.
    if (q.eof() || !abreUsuario(*identificado)) {
        q.close();
        p.warning(QStringLiteral("Digital de Usuário não identificada!"));
        return;
    }
    m_codigo = QString::number(*identificado);
    // Without a chosen code verificaSenha would return without doing anything, so the identified
    // user is selected just as if the name had been picked.
    m_selecionado = *identificado;
    m_senha = q.fieldByName("SENHA").asString();
    q.close();
    emit mudou();
    verificaSenha(Via::Digital);
}

// ---------------------------------------------------------------- closing

void TSenha::encerra()
{
    // Asks for the end of the program first, then closes with Cancela, which also puts the earlier
    // user back.
    m_ctx.pedirEncerramento();
    fecha(Cancela);
}

// A login asked again during the run and refused or cancelled leaves the program with the user
// it had: `Vendedor` is the logged user for every rights check that follows.
void TSenha::restauraUsuario()
{
    if (m_restaurado)
        return;
    // Set before the read, so the restore is tried only once: if it throws in fecha, the
    // destructor does not repeat it.
    m_restaurado = true;
    if (m_usuarioAnterior != 0)
        abreUsuario(m_usuarioAnterior);
    else
        vendedor().close();
}

void TSenha::fecha(Resultado r)
{
    // The first result stands; later calls neither change it nor emit the signal again.
    if (fechada())
        return;
    // The work comes before m_resultado is set. If marking the connection throws, the window does
    // not count as closed and the destructor still restores the earlier user.
    if (r == Ok)
        marcaUsuarioNaConexao();
    else
        restauraUsuario();
    m_resultado = r;
    emit fechar(r);
}

// The database's triggers of this connection learn who is working.
void TSenha::marcaUsuarioNaConexao()
{
    QString marcacao;
    LeParametroEmpresa(m_ctx, QStringLiteral("LogMarcacao"), marcacao);
    // The marking is optional per company; any value other than "S" leaves the connection
    // unmarked.
    if (marcacao != u"S")
        return;
    Query q(TransacaoPrincipal());
    // Firebird runs RDB$SET_CONTEXT as part of a select, and rdb$database is its one-row table, so
    // opening the query sets the variable exactly once. USER_SESSION variables last as long as the
    // connection, which lets triggers in later transactions read the user's code.
    q.setSql(QStringLiteral("select RDB$SET_CONTEXT('USER_SESSION', 'USUARIO', :USUARIO) from rdb$database"));
    q.setParam(QStringLiteral("USUARIO"),
               QString::number(vendedor().fieldByName("CODIGO").asInteger()));
    q.open();
    q.close();
}
