/*
 * Decides who signs a document and whether that person proved it. A code, a name or a finger leads
 * to seleciona, which records the user once the list `Usuario` stands on that row; OkClick then
 * has confere compare the password, and fecha announces the result. The typed code, the password
 * and the selected user are shared by the handlers, and `mudou` tells the view to show them again.
 * The list must be open and positioned before a user counts as selected.
 */
#include "shell/TSenhaPapel.h"

#include "base/Prompter.h"
#include "core/ContextoSistema.h"
#include "core/LeitorDigital.h"
#include "core/ServicosExternos.h"
#include "core/TSGBD.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "shell/TSenha.h"

#include <QSet>

#include <optional>

namespace {

// Who may sign: active users and users without a state.
const QString CondicaoAssinante = QStringLiteral("(ATIVO = 'S' OR ATIVO = '' OR ATIVO IS NULL)");

// Called from the constructor's initializer list: without a connection module the exception leaves
// before any TSenhaPapel exists.
Transaction &transacaoPrincipal(ContextoSistema &ctx)
{
    if (!ctx.sgbd)
        throw DataError(QStringLiteral("O módulo de conexões não foi criado"));
    return ctx.sgbd->TransFatura();
}

} // namespace

TSenhaPapel::TSenhaPapel(ContextoSistema &ctx, QObject *parent)
    : QObject(parent), Usuario(transacaoPrincipal(ctx), this), m_ctx(ctx)
{
    Usuario.setObjectName(QStringLiteral("Usuario"));
    // The passwords stay in the database: the chosen user's is read when "&Ok" checks it.
    Usuario.setSelectSql(QStringLiteral("SELECT A_NOME, ATIVO, CODIGO, MEDICO FROM USUARIOS\nWHERE ") + CondicaoAssinante
                         + QStringLiteral("\nORDER BY A_NOME"));
    Usuario.setReadOnly(true);
}

TSenhaPapel::~TSenhaPapel() = default;

QList<TSenhaPapel::Linha> TSenhaPapel::usuarios()
{
    QList<Linha> lista;
    if (!Usuario.active())
        return lista;
    // Values are read by row index and not by stepping through the list, because its current row
    // stands for the selected user.
    const Field &codigo = Usuario.fieldByName("CODIGO");
    const Field &nome = Usuario.fieldByName("A_NOME");
    const int n = Usuario.recordCount();
    for (int i = 0; i < n; ++i)
        lista << Linha{Usuario.valueAt(i, codigo).toInt(), Usuario.valueAt(i, nome).toString()};
    return lista;
}

int TSenhaPapel::UsuarioCODIGO() const
{
    // An open list has a current row even when nobody was selected, so m_selecionado is tested
    // first; otherwise that row's user would be reported as the signer.
    if (m_selecionado == 0 || !Usuario.active() || Usuario.isEmpty())
        return 0;
    return Usuario.fieldByName("CODIGO").asInteger();
}

void TSenhaPapel::abreUsuario()
{
    Usuario.close();
    Usuario.open();
    Usuario.recordCount();
    // Emitted after the reopening, since usuarios() returns an empty list while the dataset is
    // closed.
    emit listaMudou();
}

void TSenhaPapel::FormActivate()
{
    m_resultado = Nenhum;
    bool ok = false;
    // A text that is not a number gives 0, which SelecionaUsuario takes as nobody.
    const int logado = m_ctx.UsuarioEmUso.trimmed().toInt(&ok);
    SelecionaUsuario(ok ? logado : 0);
}

void TSenhaPapel::SelecionaUsuario(int codigo)
{
    abreUsuario();
    // The choice goes through the code box's own path: 7 becomes "7", w_CodigoExit locates it and
    // calls seleciona(7). With 0 the text is empty, w_CodigoExit returns at once and no `mudou` is
    // emitted.
    m_codigo = codigo > 0 ? QString::number(codigo) : QString();
    m_selecionado = 0;
    emit focar(Controle::Codigo);
    w_CodigoExit();
    emit focar(Controle::Nome);
}

void TSenhaPapel::seleciona(int codigo)
{
    // The caller must already have located this code in `Usuario`, because confere refuses when
    // row and selection differ. The code is written back as a plain number, so a typed "007"
    // becomes "7".
    m_selecionado = codigo;
    m_codigo = QString::number(codigo);
    emit mudou();
}

void TSenhaPapel::w_CodigoExit()
{
    const QString texto = m_codigo.trimmed();
    // An empty box is no choice: the user selected before stays selected.
    if (texto.isEmpty())
        return;
    bool ok = false;
    const int codigo = texto.toInt(&ok);
    // Also reached by digits too large for an int, such as 99999999999. The exception leaves the
    // selection as it was.
    if (!ok)
        throw DataError(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto));
    if (!Usuario.active())
        abreUsuario();
    if (Usuario.locate(QStringLiteral("CODIGO"), codigo)) {
        seleciona(codigo);
        return;
    }
    // A user outside the list could otherwise leave the previous user selected under this
    // code, and the password would be checked against someone else.
    m_selecionado = 0;
    m_codigo.clear();
    m_senha.clear();
    // The view is told before the warning appears, so the boxes no longer show the refused code
    // behind the message.
    emit mudou();
    // The list holds only users who may sign, so the table itself is asked why this one is not in
    // it. The answer serves the message alone and selects nobody.
    Query q(Usuario.transaction());
    q.setSql(QStringLiteral("SELECT ATIVO FROM USUARIOS WHERE CODIGO = :CODIGO"));
    q.setParam(QStringLiteral("CODIGO"), codigo);
    q.open();
    const bool existe = !q.eof();
    const QString ativo = existe ? q.fieldByName("ATIVO").asString().trimmed() : QString();
    q.close();
    Prompter &p = Prompter::current();
    if (!existe)
        p.warning(QStringLiteral("Usuário não Encontrado!"));
    else if (ativo == u"B")
        p.warning(QStringLiteral("Cadastro de usuário Bloqueado!"));
    else
        p.warning(QStringLiteral("Cadastro de usuário Cancelado!"));
    emit focar(Controle::Codigo);
}

void TSenhaPapel::DBLookupComboBox1Click(int codigo)
{
    if (!Usuario.active())
        abreUsuario();
    // A code that is not in the list changes nothing and gives no message.
    if (Usuario.locate(QStringLiteral("CODIGO"), codigo))
        seleciona(codigo);
}

void TSenhaPapel::OkClick()
{
    if (confere()) {
        fecha(Ok);
        return;
    }
    // Noted before the password is cleared: the error is shown only if something had been typed,
    // while the focus returns to the password box in both cases.
    const bool digitada = !m_senha.isEmpty();
    m_senha.clear();
    emit mudou();
    if (digitada)
        Prompter::current().error(QStringLiteral("Senha Inválida"));
    emit focar(Controle::Senha);
}

// The selected user's stored password, read now, so that a user blocked since the list was
// read cannot sign either.
bool TSenhaPapel::confere()
{
    // Selection and current row must name the same user: the password is checked for
    // m_selecionado, but UsuarioCODIGO reports the row.
    if (m_selecionado == 0 || !Usuario.active() || Usuario.isEmpty()
        || Usuario.fieldByName("CODIGO").asInteger() != m_selecionado)
        return false;
    Query q(Usuario.transaction());
    q.setSql(QStringLiteral("SELECT SENHA FROM USUARIOS WHERE CODIGO = :CODIGO AND ") + CondicaoAssinante);
    q.setParam(QStringLiteral("CODIGO"), m_selecionado);
    q.open();
    const bool confere = !q.eof() && TSenha::SenhasIguais(m_senha, q.fieldByName("SENHA").asString());
    q.close();
    return confere;
}

void TSenhaPapel::LimparClick()
{
    // Only the password goes; the selected user stays.
    m_senha.clear();
    emit mudou();
    emit focar(Controle::Senha);
}

void TSenhaPapel::CancelarClick()
{
    fecha(Cancela);
}

void TSenhaPapel::fecha(Resultado r)
{
    // Stored before the signal, so that a slot reading resultado() already finds it.
    m_resultado = r;
    emit fechar(r);
}

// Only users whose ATIVO is "S" may sign by finger; those with an empty ATIVO sign by password.
void TSenhaPapel::carregaIndice()
{
    Transaction &tr = Usuario.transaction();
    QSet<int> ativos;
    Query q(tr);
    q.setSql(QStringLiteral("SELECT CODIGO FROM USUARIOS WHERE ATIVO = 'S'"));
    for (q.open(); !q.eof(); q.next())
        ativos.insert(q.fieldByName("CODIGO").asInteger());
    q.close();
    m_digitais.clear();
    for (DigitalGuardada &d : LeDigitaisGuardadas(tr))
        if (ativos.contains(d.codigo))
            m_digitais.push_back(std::move(d));
    // Cleared last: if a query above throws, the next fingerprint click reads everything again.
    // After a success the templates are kept for the life of this object.
    m_indicePendente = false;
}

void TSenhaPapel::sbDigitalClick()
{
    Prompter &p = Prompter::current();
    if (m_indicePendente)
        carregaIndice();
    LeitorDigital *leitor = LeitorDigital::atual();
    if (!leitor || !leitor->abre()) {
        p.information(QStringLiteral("Erro ao abrir dispositivo biométrico"));
        return;
    }
    // Two different failures: no value means the reading itself failed, while 0 means that no user
    // was recognised.
    const std::optional<int> identificado = IdentificaDigital(*leitor, m_digitais);
    if (!identificado) {
        leitor->fecha();
        p.information(QStringLiteral("Erro de execução"));
        return;
    }
    if (!leitor->fecha()) {
        p.information(QStringLiteral("Erro ao fechar dispositivo biométrico"));
        return;
    }
    if (*identificado == 0) {
        p.information(QStringLiteral("Erro ao identificar usuário"));
        return;
    }

    // A recognised finger ends in the same confirmation as a typed password: the stored password
    // is put in m_senha and OkClick runs confere, which applies CondicaoAssinante again.
    Query q(Usuario.transaction());
    q.setSql(QStringLiteral("SELECT CODIGO, SENHA FROM USUARIOS\nWHERE CODIGO=:CODIGO"));
    q.setParam(QStringLiteral("CODIGO"), *identificado);
    q.open();
    const bool existe = !q.eof();
    const QString senha = existe ? q.fieldByName("SENHA").asString() : QString();
    q.close();
    // Besides testing that the user is in the list, locate moves the current row there, which
    // seleciona and confere depend on.
    if (!existe || !Usuario.locate(QStringLiteral("CODIGO"), *identificado)) {
        p.warning(QStringLiteral("Digital de Usuário não identificada!"));
        return;
    }
    seleciona(*identificado);
    m_senha = senha;
    emit mudou();
    emit focar(Controle::Ok);
    OkClick();
}
