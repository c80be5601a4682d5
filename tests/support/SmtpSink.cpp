/*
 * Plays the server side of an SMTP session on the loopback server's thread and, separately, reads
 * a MIME message back into text and attachments. atende follows one connection from greeting to
 * QUIT, filling a Mensagem as commands arrive and appending a copy to the shared list at the end
 * of DATA. The mutex covers the settings, counters and list, because the test's thread sets and
 * reads them while the server's thread works. LeMime shares nothing with the sink: it splits
 * headers from body, then walks the parts recursively and decodes each leaf.
 */
#include "support/SmtpSink.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <QUrl>

// Only TlsImplicito starts the server in TLS; StartTls begins in plain text and changes over
// inside atende. As the last member, the server is also constructed last, so the mutex and the
// settings exist before a connection can reach the handler.
SmtpSink::SmtpSink(Modo modo, ServidorLoopback::Certificado certificado)
    : m_modo(modo),
      m_servidor(modo == Modo::TlsImplicito, [this](ServidorLoopback::Conexao &c) { atende(c); }, certificado)
{
}

int SmtpSink::loginsEmClaro() const
{
    std::lock_guard lock(m_mutex);
    return m_loginsEmClaro;
}

int SmtpSink::startTls() const
{
    std::lock_guard lock(m_mutex);
    return m_startTls;
}

// The flag and the pair change under one lock, so a login being checked sees all three or none.
void SmtpSink::exigeLogin(const QByteArray &usuario, const QByteArray &senha)
{
    std::lock_guard lock(m_mutex);
    m_exigeLogin = true;
    m_usuario = usuario;
    m_senha = senha;
}

void SmtpSink::recusaDestinatario(const QByteArray &endereco)
{
    std::lock_guard lock(m_mutex);
    // Compared byte for byte with the address from RCPT, so case matters.
    m_recusados.insert(endereco);
}

void SmtpSink::recusaMensagens()
{
    std::lock_guard lock(m_mutex);
    m_recusaMensagens = true;
}

// The copy is made under the lock, so the caller can walk it while later messages are being
// appended.
std::vector<SmtpSink::Mensagem> SmtpSink::mensagens() const
{
    std::lock_guard lock(m_mutex);
    return m_mensagens;
}

namespace {

// Accepts CRLF and bare LF alike. A blank line and the end of the stream both come out empty.
QByteArray semFimDeLinha(QByteArray linha)
{
    while (linha.endsWith('\n') || linha.endsWith('\r'))
        linha.chop(1);
    return linha;
}

// "FROM:<a@b> SIZE=10" gives "a@b", and the null sender "FROM:<>" gives an empty address. Without
// the signs the whole argument is returned, trimmed.
QByteArray enderecoEntreSinais(const QByteArray &argumento)
{
    const qsizetype a = argumento.indexOf('<');
    const qsizetype f = argumento.indexOf('>', a + 1);
    return a >= 0 && f > a ? argumento.mid(a + 1, f - a - 1) : argumento.trimmed();
}

} // namespace

// Runs the whole AUTH exchange, including the extra lines it must ask for. The login is stored in
// m even when it is refused, and atende carries on either way, so the client may try again after a
// 535.
bool SmtpSink::autentica(ServidorLoopback::Conexao &c, const QByteArray &argumentos, Mensagem &m)
{
    const QList<QByteArray> partes = argumentos.split(' ');
    const QByteArray mecanismo = partes.value(0).toUpper();
    QByteArray usuario;
    QByteArray senha;
    if (mecanismo == "PLAIN") {
        // The credentials may come on the AUTH line itself; if not, an empty challenge asks for
        // them on the next line. value() yields an empty array for a missing field instead of
        // asserting.
        QByteArray inicial = partes.value(1);
        if (inicial.isEmpty()) {
            c.escreve("334 \r\n");
            inicial = semFimDeLinha(c.leLinha());
        }
        // PLAIN packs three fields separated by NUL: authorization identity, user, password.
        // "\0ana\0s3" splits into "", "ana" and "s3", so the user is at index 1 and the first
        // field is ignored.
        const QList<QByteArray> campos = QByteArray::fromBase64(inicial).split('\0');
        usuario = campos.value(1);
        senha = campos.value(2);
    } else if (mecanismo == "LOGIN") {
        // The user name may come with the command or after a prompt; the password comes only after
        // a prompt of its own.
        QByteArray u = partes.value(1);
        if (u.isEmpty()) {
            c.escreve("334 VXNlcm5hbWU6\r\n");
            u = semFimDeLinha(c.leLinha());
        }
        usuario = QByteArray::fromBase64(u);
        c.escreve("334 UGFzc3dvcmQ6\r\n");
        senha = QByteArray::fromBase64(semFimDeLinha(c.leLinha()));
    } else {
        c.escreve("504 mechanism not supported\r\n");
        return false;
    }
    m.usuario = usuario;
    m.senha = senha;
    bool aceito;
    {
        // Held for the comparison alone, not while writing to the socket. Unless exigeLogin was
        // called, any pair is accepted.
        std::lock_guard lock(m_mutex);
        aceito = !m_exigeLogin || (usuario == m_usuario && senha == m_senha);
    }
    c.escreve(aceito ? "235 authenticated\r\n" : "535 authentication failed\r\n");
    return aceito;
}

void SmtpSink::atende(ServidorLoopback::Conexao &c)
{
    Mensagem m;
    m.tls = c.tls();
    c.escreve("220 sink.localhost ESMTP\r\n");
    for (;;) {
        const QByteArray linha = semFimDeLinha(c.leLinha());
        // Nothing left to read, or a blank line where a command should be, ends the session.
        if (linha.isEmpty())
            return;
        const qsizetype espaco = linha.indexOf(' ');
        // Verbs match in any case: "mail FROM:<a>" splits into "MAIL" and "FROM:<a>".
        const QByteArray verbo = (espaco < 0 ? linha : linha.left(espaco)).toUpper();
        const QByteArray argumentos = espaco < 0 ? QByteArray() : linha.mid(espaco + 1);
        if (verbo == "EHLO") {
            m.ehlo = argumentos;
            // Once the connection is encrypted the offer disappears, and a second STARTTLS falls
            // through to the 502 at the end.
            const bool ofereceStartTls = m_modo == Modo::StartTls && !c.tls();
            c.escreve(QByteArray("250-sink.localhost\r\n") + (ofereceStartTls ? "250-STARTTLS\r\n" : "")
                      + "250-AUTH PLAIN LOGIN\r\n250 8BITMIME\r\n");
        } else if (verbo == "STARTTLS" && m_modo == Modo::StartTls && !c.tls()) {
            c.escreve("220 ready to start TLS\r\n");
            // The counter below is reached only after a completed handshake, so failed ones are
            // not counted.
            if (!c.iniciaTls())
                return;
            {
                std::lock_guard lock(m_mutex);
                ++m_startTls;
            }
            // The client starts over after the handshake.
            m = Mensagem();
            m.tls = true;
        } else if (verbo == "HELO") {
            m.ehlo = argumentos;
            c.escreve("250 sink.localhost\r\n");
        } else if (verbo == "AUTH") {
            // Counted before the exchange starts, so a refused login or an unsupported mechanism
            // counts too.
            if (!c.tls()) {
                std::lock_guard lock(m_mutex);
                ++m_loginsEmClaro;
            }
            autentica(c, argumentos, m);
        } else if (verbo == "MAIL") {
            m.remetente = enderecoEntreSinais(argumentos);
            // A connection may carry several messages. Each MAIL starts a new envelope, while the
            // EHLO name and the login stay in m for the next record.
            m.destinatarios.clear();
            c.escreve("250 sender ok\r\n");
        } else if (verbo == "RCPT") {
            const QByteArray endereco = enderecoEntreSinais(argumentos);
            bool recusado;
            {
                std::lock_guard lock(m_mutex);
                recusado = m_recusados.count(endereco) > 0;
            }
            if (recusado) {
                c.escreve("550 no such user\r\n");
            } else {
                m.destinatarios << endereco;
                c.escreve("250 recipient ok\r\n");
            }
        } else if (verbo == "DATA") {
            c.escreve("354 end with <CRLF>.<CRLF>\r\n");
            QByteArray dados;
            for (;;) {
                QByteArray l = c.leLinha();
                // A blank line inside the message still holds its line end, so empty means the
                // stream ended. The partial message is dropped without being recorded.
                if (l.isEmpty())
                    return;
                if (l == ".\r\n" || l == ".\n")
                    break;
                // The client doubles a leading dot so that no line of text looks like the
                // terminator: "..x" was ".x". The terminator is tested first, on the line as
                // received.
                if (l.startsWith(".."))
                    l.remove(0, 1);
                dados += l;
            }
            m.dados = dados;
            {
                std::lock_guard lock(m_mutex);
                m.aceita = !m_recusaMensagens;
                // Stores a copy, so what later commands do to m leaves the recorded message
                // unchanged.
                m_mensagens.push_back(m);
            }
            c.escreve(m.aceita ? "250 queued\r\n" : "554 message refused\r\n");
        } else if (verbo == "RSET") {
            // Drops the envelope only; the login and the EHLO name belong to the session and
            // remain.
            m.remetente.clear();
            m.destinatarios.clear();
            c.escreve("250 ok\r\n");
        } else if (verbo == "NOOP") {
            c.escreve("250 ok\r\n");
        } else if (verbo == "QUIT") {
            c.escreve("221 bye\r\n");
            return;
        } else {
            c.escreve("502 command not implemented\r\n");
        }
    }
}

namespace {

// Serves both quoted-printable bodies and Q encoded words; only in the latter does "_" stand for a
// space. That replacement comes before the hex decoding, so an underscore written as "=5F"
// survives.
QByteArray decodificaQ(QByteArray s, bool cabecalho)
{
    if (cabecalho)
        s.replace('_', ' ');
    QByteArray r;
    for (qsizetype i = 0; i < s.size(); ++i) {
        // "=" at the end of a line is a soft break and vanishes with the line end. It must be
        // tested before the hex case, which would take the CR and LF for digits.
        if (s[i] == '=' && s.mid(i + 1, 2) == "\r\n") {
            i += 2;
        } else if (s[i] == '=' && i + 1 < s.size() && s[i + 1] == '\n') {
            i += 1;
        } else if (s[i] == '=' && i + 2 < s.size()) {
            // "=C3=A9" becomes the two bytes C3 A9, still in the part's charset. A "=" with too
            // few characters after it is kept as it stands.
            r += QByteArray::fromHex(s.mid(i + 1, 2));
            i += 2;
        } else {
            r += s[i];
        }
    }
    return r;
}

// A missing charset, or one the decoder does not know, is read as UTF-8.
QString paraTexto(const QByteArray &bytes, const QByteArray &charset)
{
    QStringDecoder d(charset.isEmpty() ? "UTF-8" : charset.constData());
    return d.isValid() ? QString(d(bytes)) : QString::fromUtf8(bytes);
}

QString decodificaPalavras(const QByteArray &valor)
{
    static const QRegularExpression palavra(QStringLiteral(R"(=\?([^?]+)\?([bBqQ])\?([^?]*)\?=)"));
    // Latin-1 maps each byte to one character and back, so the toLatin1() calls below recover the
    // original bytes.
    const QString texto = QString::fromLatin1(valor);
    QString r;
    qsizetype pos = 0;
    bool anteriorCodificada = false;
    auto it = palavra.globalMatch(texto);
    while (it.hasNext()) {
        const auto m = it.next();
        const QString entre = texto.mid(pos, m.capturedStart() - pos);
        // Blanks between two encoded words are only folding and are dropped: "=?UTF-8?Q?a?=
        // =?UTF-8?Q?_b?=" gives "a b", with the space coming from "_". Before the first word, and
        // around plain text, they are kept.
        if (!(anteriorCodificada && entre.trimmed().isEmpty()))
            r += entre;
        const QByteArray conteudo = m.captured(3).toLatin1();
        const QByteArray bytes = m.captured(2).toUpper() == u"B" ? QByteArray::fromBase64(conteudo)
                                                                  : decodificaQ(conteudo, true);
        r += paraTexto(bytes, m.captured(1).toLatin1());
        pos = m.capturedEnd();
        anteriorCodificada = true;
    }
    r += texto.mid(pos);
    return r;
}

struct Parte {
    QMap<QByteArray, QByteArray> cabecalhos;
    QByteArray corpo;
};

// Cuts at the first blank line: in "A: 1\r\n\r\nB" it is found at 4 and the body starts at 8. Bare
// LF is tried only when no CRLF pair exists. Without a blank line everything is headers and the
// body is empty.
Parte separa(const QByteArray &texto)
{
    Parte p;
    qsizetype fim = texto.indexOf("\r\n\r\n");
    qsizetype pulo = 4;
    if (fim < 0) {
        fim = texto.indexOf("\n\n");
        pulo = 2;
    }
    const QByteArray cab = fim < 0 ? texto : texto.left(fim);
    p.corpo = fim < 0 ? QByteArray() : texto.mid(fim + pulo);
    QByteArray nome;
    for (QByteArray linha : cab.split('\n')) {
        if (linha.endsWith('\r'))
            linha.chop(1);
        // A folded line joins the last header named, with a single space in place of the fold.
        if ((linha.startsWith(' ') || linha.startsWith('\t')) && !nome.isEmpty()) {
            p.cabecalhos[nome] += ' ' + linha.trimmed();
            continue;
        }
        const qsizetype dp = linha.indexOf(':');
        if (dp <= 0)
            continue;
        nome = linha.left(dp).trimmed().toLower();
        // A repeated header replaces the earlier one, so the last value stays.
        p.cabecalhos[nome] = linha.mid(dp + 1).trimmed();
    }
    return p;
}

// The value before the first ";" and the parameters after it (names in lower case).
QMap<QByteArray, QByteArray> parametros(const QByteArray &valor, QByteArray *principal)
{
    QMap<QByteArray, QByteArray> r;
    QList<QByteArray> itens;
    QByteArray atual;
    bool aspas = false;
    for (char ch : valor) {
        if (ch == '"')
            aspas = !aspas;
        // A ";" inside quotes is part of the value: in attachment; filename="a;b.txt" there are
        // two items, not three. The quotes stay in the item and are removed below.
        if (ch == ';' && !aspas) {
            itens << atual.trimmed();
            atual.clear();
        } else {
            atual += ch;
        }
    }
    itens << atual.trimmed();
    if (principal)
        *principal = itens.value(0).toLower();
    for (qsizetype i = 1; i < itens.size(); ++i) {
        const qsizetype ig = itens[i].indexOf('=');
        if (ig <= 0)
            continue;
        QByteArray v = itens[i].mid(ig + 1).trimmed();
        if (v.size() >= 2 && v.startsWith('"') && v.endsWith('"'))
            v = v.mid(1, v.size() - 2).replace("\\\"", "\"").replace("\\\\", "\\");
        r[itens[i].left(ig).trimmed().toLower()] = v;
    }
    return r;
}

// Returns bytes; applying the charset is left to the caller, since attachments must stay as they
// are. Other encodings, or none, leave the body unchanged.
QByteArray decodificaCorpo(const Parte &p)
{
    const QByteArray cte = p.cabecalhos.value("content-transfer-encoding").trimmed().toLower();
    if (cte == "base64")
        return QByteArray::fromBase64(QByteArray(p.corpo).replace("\r", "").replace("\n", "").replace(" ", ""));
    if (cte == "quoted-printable")
        return decodificaQ(p.corpo, false);
    return p.corpo;
}

// Goes depth first, adding to the one result. A multipart only leads to its parts. A leaf becomes
// an attachment, or the text if it is the first non-empty plain one; other leaves, such as unnamed
// HTML, are skipped. A part without a content type counts as text/plain.
void lePartes(const Parte &p, MimeLido &r)
{
    QByteArray tipo;
    const auto tp = parametros(p.cabecalhos.value("content-type", "text/plain"), &tipo);
    if (tipo.startsWith("multipart/")) {
        const QByteArray marca = "--" + tp.value("boundary");
        const QList<QByteArray> pedacos = p.corpo.split('\n');
        QByteArray atual;
        // False before the first boundary and after the closing one, so the preamble and epilogue
        // are ignored. A part is read when the boundary that ends it arrives.
        bool dentro = false;
        for (const QByteArray &linha : pedacos) {
            const QByteArray l = linha.endsWith('\r') ? linha.left(linha.size() - 1) : linha;
            if (l == marca || l == marca + "--") {
                if (dentro) {
                    atual.chop(2); // the CRLF before the boundary belongs to it
                    lePartes(separa(atual), r);
                }
                atual.clear();
                dentro = l == marca;
                continue;
            }
            if (dentro)
                atual += linha + '\n';
        }
        return;
    }
    QByteArray disposicao;
    const auto dp = parametros(p.cabecalhos.value("content-disposition"), &disposicao);
    QString nome;
    // The extended form wins over the plain name, and both over the content type's "name".
    // "UTF-8''a%20b.txt" has its quotes at 5: the charset is the text before them and the name,
    // from 7 on, is "a b.txt".
    if (dp.contains("filename*")) {
        const QByteArray v = dp.value("filename*");
        const qsizetype q = v.indexOf("''");
        nome = paraTexto(QByteArray::fromPercentEncoding(v.mid(q + 2)), v.left(q));
    } else if (dp.contains("filename")) {
        nome = decodificaPalavras(dp.value("filename"));
    } else if (tp.contains("name")) {
        nome = decodificaPalavras(tp.value("name"));
    }
    const QByteArray conteudo = decodificaCorpo(p);
    // A name alone is enough to make an attachment, even for plain text without a disposition.
    if (disposicao == "attachment" || !nome.isEmpty()) {
        r.anexos.append({nome, tipo, conteudo});
    } else if (tipo == "text/plain" && r.texto.isEmpty()) {
        r.texto = paraTexto(conteudo, tp.value("charset"));
    }
}

} // namespace

// The message itself is treated as the outermost part, so single-part and multipart mail take the
// same path. cabecalhos keeps the values undecoded; only subject, from and to are also given as
// decoded text.
MimeLido LeMime(const QByteArray &mensagem)
{
    const Parte p = separa(mensagem);
    MimeLido r;
    r.cabecalhos = p.cabecalhos;
    r.assunto = decodificaPalavras(p.cabecalhos.value("subject"));
    r.de = decodificaPalavras(p.cabecalhos.value("from"));
    r.para = decodificaPalavras(p.cabecalhos.value("to"));
    lePartes(p, r);
    return r;
}
