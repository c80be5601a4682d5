/*
 * Builds a MIME message and sends it through an SMTP client, reporting failures as a category plus
 * a Portuguese text. EnviarPorEMailSSL checks and translates its text arguments into an
 * EnvioEmail, and EnviaEmail loads the attachments, derives the bare addresses, has montaMensagem
 * write headers and parts, and sends. Recipients for the server and for the To header are split by
 * the same function, so the two lists agree. Nothing is kept between one send and the next.
 */
#include "core/TEmail.h"

#include "core/HttpCliente.h"
#include "core/Mensagem.h"
#include "data/DbError.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QMimeDatabase>
#include <QPair>
#include <QSysInfo>
#include <QUrl>
#include <QUuid>

namespace {

const QByteArray Crlf = QByteArrayLiteral("\r\n");

// Control characters fail the test as well as accents, so a subject containing a line break is
// sent as base64 and cannot start a new header line. Empty text counts as plain.
bool textoSimples(const QString &s)
{
    for (QChar c : s) {
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    }
    return true;
}

// RFC 2047 encoded words, each within 75 characters, cut between whole characters.
QByteArray palavrasCodificadas(const QString &texto)
{
    QList<QByteArray> palavras;
    QByteArray pedaco;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        // A surrogate pair is taken as one character, since half of it has no valid UTF-8 form.
        qsizetype n = texto.at(i).isHighSurrogate() && i + 1 < texto.size() ? 2 : 1;
        const QByteArray c = texto.mid(i, n).toUtf8();
        i += n - 1;
        // 45 bytes become 60 base64 characters, and the 12 of framing make 72, within the limit of
        // 75. The piece is closed before a character that would not fit.
        if (pedaco.size() + c.size() > 45) {
            palavras << "=?UTF-8?B?" + pedaco.toBase64() + "?=";
            pedaco.clear();
        }
        pedaco += c;
    }
    if (!pedaco.isEmpty() || palavras.isEmpty())
        palavras << "=?UTF-8?B?" + pedaco.toBase64() + "?=";
    // A line break followed by a blank continues the header. Readers drop the blank between
    // adjacent encoded words, so the text joins up without a gap.
    return palavras.join("\r\n ");
}

QByteArray textoCabecalho(const QString &texto)
{
    return textoSimples(texto) ? texto.toUtf8() : palavrasCodificadas(texto);
}

QByteArray base64EmLinhas(const QByteArray &dados)
{
    const QByteArray b = dados.toBase64();
    QByteArray r;
    // Room for the text and its line breaks: 60 bytes give 80 characters in lines of 76 and 4, and
    // 80 + 2 + 2 = 84 is the exact size.
    r.reserve(b.size() + b.size() / 76 * 2 + 2);
    for (qsizetype i = 0; i < b.size(); i += 76)
        r += b.mid(i, 76) + Crlf;
    return r;
}

// Splits an address list at "," and ";" outside double quotes. Line breaks and other control
// characters become blanks: in an address they would add headers or SMTP commands.
QStringList itensEndereco(const QString &lista)
{
    QStringList itens;
    QString atual;
    bool aspas = false;
    for (QChar c : lista) {
        if (c.unicode() < 0x20)
            c = u' ';
        // The quotes stay in the item and only switch the splitting off and on: "A, B" in quotes
        // is one item, while A; B gives two.
        if (c == u'"')
            aspas = !aspas;
        if (!aspas && (c == u',' || c == u';')) {
            itens << atual.trimmed();
            atual.clear();
        } else {
            atual += c;
        }
    }
    itens << atual.trimmed();
    // Doubled or trailing separators leave empty items; without this they would become blank
    // recipients.
    itens.removeAll(QString());
    return itens;
}

// Returns the bare address for the SMTP envelope: the text between the last "<" and the last ">",
// or the whole item when there is no such pair. Control characters are replaced here too because
// the sender arrives directly, without passing through itensEndereco.
QString enderecoDe(QString item)
{
    for (QChar &c : item) {
        if (c.unicode() < 0x20)
            c = u' ';
    }
    const qsizetype a = item.lastIndexOf(u'<');
    const qsizetype f = item.lastIndexOf(u'>');
    if (a >= 0 && f > a)
        return item.mid(a + 1, f - a - 1).trimmed();
    return item.trimmed();
}

// "Name <address>" with the name encoded when it is not plain ASCII.
QByteArray cabecalhoEndereco(const QString &lista)
{
    QList<QByteArray> saida;
    for (const QString &item : itensEndereco(lista)) {
        // A "<" at position 0 has no name before it, so the item is then written as a bare
        // address.
        const qsizetype a = item.lastIndexOf(u'<');
        QString nome = a > 0 ? item.left(a).trimmed() : QString();
        if (nome.isEmpty()) {
            saida << enderecoDe(item).toUtf8();
            continue;
        }
        // The outer quotes are removed because the plain form below adds its own; kept, they would
        // be escaped and shown as part of the name.
        if (nome.size() >= 2 && nome.startsWith(u'"') && nome.endsWith(u'"'))
            nome = nome.mid(1, nome.size() - 2);
        // Backslashes are doubled before quotes are escaped, or the backslashes added for the
        // quotes would be doubled too. Encoded words stay outside quotes, where readers would not
        // decode them.
        const QByteArray n = textoSimples(nome)
                                 ? '"' + nome.toUtf8().replace('\\', "\\\\").replace('"', "\\\"") + '"'
                                 : palavrasCodificadas(nome);
        saida << n + " <" + enderecoDe(item).toUtf8() + '>';
    }
    return saida.join(", ");
}

// The file name parameters of an attachment part, RFC 2231 for names that are not ASCII.
QByteArray parametroNome(const QByteArray &parametro, const QString &nome)
{
    if (textoSimples(nome))
        return parametro + "=\"" + nome.toUtf8().replace('\\', "\\\\").replace('"', "\\\"") + '"';
    // This form carries its charset and is not quoted: "ação.pdf" becomes a%C3%A7%C3%A3o.pdf.
    return parametro + "*=UTF-8''" + QUrl::toPercentEncoding(nome);
}

// An IPv6 host needs brackets in a URL, or its colons would be confused with the one before the
// port. A host already in brackets is left alone.
QByteArray hostUrl(const QString &host)
{
    const QString h = host.trimmed();
    return h.contains(u':') && !h.startsWith(u'[') ? '[' + h.toUtf8() + ']' : h.toUtf8();
}

// The MIME text of the message, its attachments given as (file name, contents).
QByteArray montaMensagem(const EnvioEmail &envio, const QList<QPair<QString, QByteArray>> &anexos)
{
    // The part after the first "@" of the sender; without one it is empty and the Message-ID takes
    // the fixed name instead.
    const QString dominio = enderecoDe(envio.remetente).section(u'@', 1);
    QByteArray m;
    m += "Date: " + QDateTime::currentDateTime().toString(Qt::RFC2822Date).toUtf8() + Crlf;
    m += "From: " + cabecalhoEndereco(envio.remetente) + Crlf;
    m += "To: " + cabecalhoEndereco(envio.destinatarios) + Crlf;
    m += "Subject: " + textoCabecalho(envio.assunto) + Crlf;
    m += "Message-ID: <" + QUuid::createUuid().toString(QUuid::WithoutBraces).toUtf8() + '@'
         + (dominio.isEmpty() ? QByteArrayLiteral("zelvaro") : dominio.toUtf8()) + '>' + Crlf;
    if (envio.prioridadeAlta)
        m += "X-Priority: 2" + Crlf + "Importance: High" + Crlf;
    m += "MIME-Version: 1.0" + Crlf;

    // Every line, the last included, ends in CRLF, while an empty list gives an empty body and not
    // a blank line.
    const QString corpo =
        envio.corpo.isEmpty() ? QString() : envio.corpo.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    // Holds its own headers, the blank line and the body, so it can either finish a simple message
    // or be the first part of a multipart one. For that reason m must not yet contain the blank
    // line that ends the headers.
    const QByteArray texto = "Content-Type: text/plain; charset=UTF-8" + Crlf + "Content-Transfer-Encoding: base64"
                             + Crlf + Crlf + base64EmLinhas(corpo.toUtf8());
    if (anexos.isEmpty())
        return m + texto;

    // Base64 has no underscore, so the boundary cannot turn up inside an encoded body. Its "=" is
    // why the header writes it in quotes.
    const QByteArray limite = "=_zelvaro_" + QUuid::createUuid().toString(QUuid::Id128).toUtf8();
    m += "Content-Type: multipart/mixed; boundary=\"" + limite + '"' + Crlf + Crlf;
    m += "--" + limite + Crlf + texto;
    QMimeDatabase tipos;
    for (const auto &[nome, conteudo] : anexos) {
        // The type comes from the extension alone, the contents are not examined; an unknown
        // extension gives application/octet-stream.
        const QByteArray tipo = tipos.mimeTypeForFile(nome, QMimeDatabase::MatchExtension).name().toUtf8();
        m += "--" + limite + Crlf;
        m += "Content-Type: " + tipo + "; " + parametroNome("name", nome) + Crlf;
        m += "Content-Disposition: attachment; " + parametroNome("filename", nome) + Crlf;
        m += "Content-Transfer-Encoding: base64" + Crlf + Crlf;
        m += base64EmLinhas(conteudo);
    }
    // The two closing hyphens mark the end of the last part.
    m += "--" + limite + "--" + Crlf;
    return m;
}

} // namespace

// Attachments are read whole into memory before any connection, so a missing or unreadable file
// stops the send before the server sees anything.
ResultadoEmail EnviaEmail(const EnvioEmail &envio)
{
    using Falha = ResultadoEmail::Falha;
    QList<QPair<QString, QByteArray>> anexos;
    for (const QString &caminho : envio.anexos) {
        QFile f(caminho);
        if (!f.exists())
            return {Falha::Anexo, QStringLiteral("o arquivo anexo não foi encontrado: %1").arg(caminho)};
        if (!f.open(QIODevice::ReadOnly))
            return {Falha::Anexo, QStringLiteral("o arquivo anexo não pôde ser lido: %1").arg(caminho)};
        // Only the file name goes into the message, not the sender's folder path.
        anexos.append({QFileInfo(caminho).fileName(), f.readAll()});
    }

    HttpCliente::Email email;
    for (const QString &item : itensEndereco(envio.destinatarios))
        email.destinatarios << enderecoDe(item);
    // Also catches a list made up only of separators and blanks.
    if (email.destinatarios.isEmpty())
        return {Falha::Envio, QStringLiteral("nenhum destinatário informado")};
    email.remetente = enderecoDe(envio.remetente);
    // libcurl uses the path of an SMTP URL as the name announced to the server, here this
    // machine's. It is percent-encoded so that no character in it alters the URL.
    email.url = QString::fromUtf8((envio.tls ? "smtps://" : "smtp://") + hostUrl(envio.host) + ':'
                                  + QByteArray::number(envio.porta) + '/'
                                  + QUrl::toPercentEncoding(QSysInfo::machineHostName()));
    email.autentica = envio.autentica;
    email.usuario = envio.usuario;
    email.senha = envio.senha;
    email.mensagem = montaMensagem(envio, anexos);

    HttpCliente smtp;
    smtp.tempoConexaoMs = 2000;
    smtp.tempoTotalMs = 0;
    const HttpCliente::Resposta r = smtp.envia(email);
    if (r.falha == HttpCliente::Falha::Nenhuma)
        return {};
    // The user reads what went wrong in Portuguese; libcurl's own words go to the log.
    const QString servidor = envio.host.trimmed() + u':' + QString::number(envio.porta);
    qWarning("zelvaro: e-mail to %s not sent: %s", qPrintable(servidor), qPrintable(r.erro));
    using F = HttpCliente::Falha;
    // Failures to connect, encrypt, log in or answer in time become Conexao and the remaining
    // kinds Envio; the caller picks the opening of its message from that.
    switch (r.falha) {
    case F::Conexao:
        return {Falha::Conexao, QStringLiteral("o servidor de e-mail ") + servidor + QStringLiteral(" não foi alcançado.")};
    case F::SemTls:
        return {Falha::Conexao, QStringLiteral("o servidor de e-mail ") + servidor
                                    + QStringLiteral(" não oferece criptografia; a senha não foi enviada.")};
    case F::Tls:
        return {Falha::Conexao, QStringLiteral("a conexão criptografada com o servidor de e-mail ") + servidor
                                    + QStringLiteral(" falhou (certificado não confiável ou de outro nome).")};
    case F::Autenticacao:
        return {Falha::Conexao, QStringLiteral("o servidor de e-mail recusou o usuário ou a senha.")};
    case F::Tempo:
        return {Falha::Conexao, QStringLiteral("o servidor de e-mail ") + servidor + QStringLiteral(" não respondeu a tempo.")};
    default:
        return {Falha::Envio, QStringLiteral("o servidor de e-mail recusou o remetente, um destinatário ou a mensagem.")};
    }
}

// Without a leading "@" the whole text is one path, even if it contains ";". With it, "@a.pdf;
// b.pdf;" gives a.pdf and b.pdf.
QStringList TEmail::ListaAnexos(const QString &Anexo)
{
    const QString a = Anexo.trimmed();
    if (a.isEmpty())
        return {};
    if (!a.startsWith(u'@'))
        return {a};
    QStringList nomes;
    QString resto = a.mid(1);
    // The limit counts pieces read, so an empty piece uses up one of the ten; whatever follows the
    // tenth is ignored.
    for (int lidos = 0; lidos < 10 && !resto.isEmpty(); ++lidos) {
        const qsizetype p = resto.indexOf(u';');
        const QString nome = (p < 0 ? resto : resto.left(p)).trimmed();
        resto = p < 0 ? QString() : resto.mid(p + 1);
        if (!nome.isEmpty())
            nomes << nome;
    }
    return nomes;
}

// Returns the success text, or an empty string once the failure has been shown to the user. A
// missing host or subject throws DataError instead, before anything is sent.
QString TEmail::EnviarPorEMailSSL(const QString &Host, const QString &LoginUsuario, int Porta, const QString &Assunto,
                                  const QStringList &Mensagem, const QString &doendereco, const QString &paraendereco,
                                  const QString &senha, const QString &Anexo, const QString &Autentic,
                                  const QString &SSL)
{
    if (Host.trimmed().isEmpty())
        throw DataError(QStringLiteral("O host não foi informado"));
    if (Assunto.trimmed().isEmpty())
        throw DataError(QStringLiteral("O assunto da mensagem não foi informado"));

    EnvioEmail envio;
    envio.host = Host;
    envio.tls = SSL == u"S";
    // Depends on tls being set just above: with Porta 0 or negative, the port is 465 with
    // encryption and 25 without.
    envio.porta = Porta > 0 ? Porta : (envio.tls ? 465 : 25);
    envio.autentica = Autentic == u"S";
    envio.usuario = LoginUsuario;
    envio.senha = senha;
    envio.remetente = doendereco;
    envio.destinatarios = paraendereco;
    envio.assunto = Assunto;
    envio.corpo = Mensagem;
    envio.anexos = ListaAnexos(Anexo);
    envio.prioridadeAlta = true;

    const ResultadoEmail r = EnviaEmail(envio);
    switch (r.falha) {
    case ResultadoEmail::Falha::Nenhuma:
        return QStringLiteral("Email enviado com sucesso!");
    case ResultadoEmail::Falha::Conexao:
        ::Mensagem(QStringLiteral("Erro na conexão ou autenticação: ") + r.erro, 2);
        return {};
    case ResultadoEmail::Falha::Anexo:
    case ResultadoEmail::Falha::Envio:
        // A message that did not go is never reported as sent.
        ::Mensagem(QStringLiteral("Erro no envio do email: ") + r.erro, 2);
        return {};
    }
    // Reached only by a kind of failure without a case above; the empty result still tells the
    // caller that nothing was sent.
    return {};
}
