/*
 * Builds one text message and hands it to an HTTP gateway in a single GET request. The gateway
 * address is settled at construction, and activation loads the logged user's name and mobile
 * number, which later feed the sender box and the reply line. The caller fills the public sender,
 * phone and text fields and then starts the send, which validates them, assembles the URL from
 * them and reports the outcome through the current Prompter. A signal raised before and after the
 * request lets a window follow the busy state.
 */
#include "shell/TSMS.h"

#include "base/Prompter.h"
#include "core/ContextoSistema.h"
#include "core/HttpCliente.h"
#include "core/Parametros.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Dataset.h"
#include "data/Query.h"
#include "data/Transaction.h"

#include <QUrl>

namespace {

// A query value: blanks as "+", everything else that is not plain text percent-encoded, so a
// "&", "#" or "+" typed in the message reaches the gateway as typed.
QString codifica(const QString &valor)
{
    // The blank is excluded from the encoding and turned into "+" afterwards. A typed "+" is
    // already "%2B" by then, so the two stay distinct: "a+b c" becomes "a%2Bb+c".
    return QString::fromLatin1(QUrl::toPercentEncoding(valor, " ")).replace(u' ', u'+');
}

} // namespace

TSMS::TSMS(ContextoSistema &ctx, QObject *parent) : QObject(parent), m_ctx(ctx)
{
    QString endereco;
    LeParametroEmpresa(ctx, QStringLiteral("enderecosms"), endereco);
    cgi = endereco.trimmed().isEmpty() ? GatewayPadrao() : endereco.trimmed();
    // Url() adds its own "/send.html", so trailing slashes would double up.
    while (cgi.endsWith(u'/'))
        cgi.chop(1);
}

QStringList TSMS::MensagensPadrao()
{
    return {QStringLiteral("Agendamento de consulta cancelado"), QStringLiteral("Favor entrar em contato"),
            QStringLiteral("Por favor me ligue")};
}

void TSMS::leUsuario()
{
    // Cleared first, so that without a database or a matching row no earlier user's data remains;
    // Valida() then stops on the empty sender.
    m_nomeUsuario.clear();
    m_celular.clear();
    if (!m_ctx.sgbd)
        return;
    Transaction tr(m_ctx.sgbd->Fatura());
    Query q(tr);
    q.setSql(QStringLiteral("SELECT A_NOME, CELULAR FROM USUARIOS WHERE CODIGO = :CODIGO"));
    bool numero = false;
    const int codigo = m_ctx.UsuarioEmUso.toInt(&numero);
    // A user code that is not a number is queried as -1, so the parameter is an integer either
    // way.
    q.setParam(QStringLiteral("CODIGO"), numero ? codigo : -1);
    q.open();
    if (!q.eof()) {
        m_nomeUsuario = q.fieldByName("A_NOME").asString().trimmed();
        m_celular = q.fieldByName("CELULAR").asString();
    }
}

void TSMS::FormActivate()
{
    leUsuario();
    enviadopor = m_nomeUsuario;
}

void TSMS::FecharClick()
{
    enviadopor = m_nomeUsuario;
}

// Permission comes first, and only the value "N" denies it; an empty or different value lets the
// user go on.
bool TSMS::Valida() const
{
    Prompter &p = Prompter::current();
    if (LeParametroUsuario(QStringLiteral("SMS"), QString()).trimmed() == u"N") {
        p.message(Prompter::Kind::Warning, QStringLiteral("Atenção Usuário não pode utilizar o Sistema de SMS"),
                  Prompter::Ok, QStringLiteral("Controle de Acesso do cadastro do usuário o limita"));
        return false;
    }
    if (enviadopor.trimmed().isEmpty()) {
        p.warning(QStringLiteral("Atenção favor preencher o nome do emitente"));
        return false;
    }
    const QString fone = telefone.trimmed();
    if (fone.isEmpty()) {
        p.warning(QStringLiteral("Atenção favor preencher o número de telefone"));
        return false;
    }
    if (mensagem.trimmed().isEmpty()) {
        p.warning(QStringLiteral("Atenção favor preencher a mensagem a ser enviada"));
        return false;
    }
    // Only shorter numbers fail here; Url() cuts longer ones to 11 digits. This must precede the
    // next check, which reads the third character.
    if (fone.left(11).size() != 11) {
        p.error(QStringLiteral("Quantidade de Digitos devem ser de 11 para telefones celulares"));
        return false;
    }
    // The digit after the two-digit area code must be 8 or 9: "11987654321" passes, "11345678901"
    // does not.
    if (fone.at(2) < u'8') {
        p.error(QStringLiteral("Atenção não é número de Celular"));
        return false;
    }
    return true;
}

QString TSMS::LinhaResposta() const
{
    if (m_celular.size() == 11 && !m_celular.trimmed().isEmpty())
        return QStringLiteral("Telefone Resposta-(") + m_celular.mid(0, 2) + QStringLiteral(") ") + m_celular.mid(3, 4)
               + u'-' + m_celular.mid(7, 4);
    // Reached when the stored number is empty or not exactly 11 characters long.
    return QStringLiteral("Favor nao retornar mensagem. Telefone da Central");
}

QString TSMS::Texto() const
{
    QString apelido;
    if (m_ctx.dados && m_ctx.dados->Empresas().active())
        apelido = m_ctx.dados->Empresas().fieldByName("APELIDO").asString().trimmed();
    return apelido + u' ' + enviadopor.trimmed() + u' ' + mensagem + u' ' + LinhaResposta();
}

QString TSMS::Url() const
{
    return cgi + QStringLiteral("/send.html?smsto=") + codifica(telefone.trimmed().left(11))
           + QStringLiteral("&smsbody=") + codifica(Texto()) + QStringLiteral("&smstype=sms");
}

bool TSMS::EnviarSMSClick()
{
    if (!Valida())
        return false;
    m_enviando = true;
    emit enviandoMudou(true);
    HttpCliente http;
    http.cabecalhos = {{QByteArrayLiteral("Accept"), QByteArrayLiteral("text/html, */*")}};
    const HttpCliente::Resposta r = http.get(Url());
    // Lowered before the signal, so a slot that calls enviando() already sees the new state.
    m_enviando = false;
    emit enviandoMudou(false);
    if (r.ok()) {
        Prompter::current().information(QStringLiteral("Mensagem Enviada com Sucesso!"));
        return true;
    }
    Prompter::current().error(QStringLiteral("Mensagem não Enviada!"));
    return false;
}
