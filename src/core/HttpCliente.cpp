/*
 * Runs each HTTP or SMTP exchange as one blocking libcurl transfer. get and post go through
 * executa and envia handles mail, both in the same order: a fresh easy handle, configuraComum for
 * the common options, the protocol's own options, curl_easy_perform, then conclui, which turns the
 * result code into a Resposta. libcurl keeps bare pointers to the lists, the post body, the error
 * buffer and the callback targets, so these must live until the transfer ends. Apart from
 * libcurl's one-time start-up, clients share only the list of detours, which a mutex guards.
 */
#include "core/HttpCliente.h"

#include <QtGlobal>

#include <curl/curl.h>

#include <cstring>
#include <memory>
#include <mutex>

namespace {

std::mutex g_desviosMutex;
QStringList g_desvios;

void iniciaCurl()
{
    static std::once_flag once;
    // curl_global_init may not be safe to run twice at once, so clients first built on several
    // threads must go through it a single time.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Owns a curl_slist and must not be copied, or the same list would be freed twice. With nothing
// added p stays null, which configuraComum and executa test before they set the option.
struct Lista {
    curl_slist *p = nullptr;
    ~Lista() { curl_slist_free_all(p); }
    // curl_slist_append copies the text, so a temporary may be passed; it returns the head, which
    // has to be kept because the first add creates it.
    void add(const QByteArray &s) { p = curl_slist_append(p, s.constData()); }
};

struct Easy {
    CURL *h = curl_easy_init();
    ~Easy() { curl_easy_cleanup(h); }
};

// libcurl calls this once per piece of the answer, so it appends. Returning a count other than the
// one handed in would abort the transfer.
size_t recebe(char *dados, size_t tamanho, size_t n, void *destino)
{
    static_cast<QByteArray *>(destino)->append(dados, qsizetype(tamanho * n));
    return tamanho * n;
}

struct Leitura {
    const QByteArray *dados;
    qsizetype pos = 0;
};

// Hands libcurl the next piece of the message. With 100 bytes and room for 64, the calls copy 64,
// then 36; a further call returns 0, which libcurl takes as the end of the data.
size_t fornece(char *buffer, size_t tamanho, size_t n, void *origem)
{
    auto *l = static_cast<Leitura *>(origem);
    const size_t resta = size_t(l->dados->size() - l->pos);
    const size_t k = std::min(resta, tamanho * n);
    std::memcpy(buffer, l->dados->constData() + l->pos, k);
    l->pos += qsizetype(k);
    return k;
}

// An HTTP 404 still arrives here as CURLE_OK, because CURLOPT_FAILONERROR is not set: it gives
// Nenhuma, and only the status shows the refusal.
HttpCliente::Falha classifica(CURLcode rc)
{
    using F = HttpCliente::Falha;
    switch (rc) {
    case CURLE_OK:
        return F::Nenhuma;
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_CONNECT:
        return F::Conexao;
    case CURLE_OPERATION_TIMEDOUT:
        return F::Tempo;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
        return F::Tls;
    case CURLE_USE_SSL_FAILED:
        return F::SemTls;
    case CURLE_LOGIN_DENIED:
    case CURLE_AUTH_ERROR:
        return F::Autenticacao;
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_UPLOAD_FAILED:
    case CURLE_TOO_MANY_REDIRECTS:
        return F::Transferencia;
    default:
        return F::Outra;
    }
}

// The certificate authorities' file the standard variables name (curl's own first, then
// OpenSSL's); empty: the system's store.
QByteArray arquivoAutoridades()
{
    QByteArray arquivo = qgetenv("CURL_CA_BUNDLE");
    // A variable set to nothing counts as unset.
    if (arquivo.isEmpty())
        arquivo = qgetenv("SSL_CERT_FILE");
    return arquivo;
}

// What every transfer shares: time-outs, TLS floor, routing, error text.
void configuraComum(CURL *h, const HttpCliente &c, char *erro, Lista &desvios)
{
    // Keeps libcurl from using signals for its time-outs, which would not suit transfers on
    // several threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, erro);
    // curl_easy_setopt is variadic and reads a long here, so an int field has to be cast; sizes
    // passed to the _LARGE options need curl_off_t for the same reason.
    curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, long(c.tempoConexaoMs));
    if (c.tempoTotalMs > 0) {
        curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, long(c.tempoTotalMs));
    } else {
        // Less than 1 byte per second for 60 seconds ends the transfer with
        // CURLE_OPERATION_TIMEDOUT, the code a total limit gives too, so both reach the caller as
        // Tempo.
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(h, CURLOPT_LOW_SPEED_TIME, 60L);
    }
    curl_easy_setopt(h, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, c.verificarCertificado ? 1L : 0L);
    // 2 is libcurl's value for requiring that the certificate names the host being contacted.
    curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, c.verificarCertificado ? 2L : 0L);
    const QByteArray autoridades = arquivoAutoridades();
    if (!autoridades.isEmpty())
        curl_easy_setopt(h, CURLOPT_CAINFO, autoridades.constData());
    {
        // The entries are copied into the transfer's own list, so the lock is not held while the
        // transfer blocks.
        std::lock_guard lock(g_desviosMutex);
        for (const QString &d : g_desvios)
            desvios.add(d.toUtf8());
    }
    // libcurl does not copy this list, which is why it belongs to the caller and not to this
    // function.
    if (desvios.p)
        curl_easy_setopt(h, CURLOPT_CONNECT_TO, desvios.p);
}

HttpCliente::Resposta conclui(CURL *h, CURLcode rc, const char *erro)
{
    HttpCliente::Resposta r;
    r.falha = classifica(rc);
    // The buffer stays empty when libcurl has no detail to give; the general text for the code
    // stands in.
    if (rc != CURLE_OK)
        r.erro = QString::fromUtf8(*erro ? erro : curl_easy_strerror(rc));
    curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &r.status);
    const char *tipo = nullptr;
    // The text belongs to the handle, so it is copied before the caller's Easy frees it. It is
    // null when the server sent no Content-Type.
    if (curl_easy_getinfo(h, CURLINFO_CONTENT_TYPE, &tipo) == CURLE_OK && tipo)
        r.tipoConteudo = tipo;
    return r;
}

} // namespace

HttpCliente::HttpCliente()
{
    iniciaCurl();
}

// Applies to transfers configured after the call; one already running keeps the list it copied.
void HttpCliente::setDesvios(const QStringList &desvios)
{
    std::lock_guard lock(g_desviosMutex);
    g_desvios = desvios;
}

HttpCliente::Resposta HttpCliente::get(const QString &url) const
{
    return executa(url, nullptr, {});
}

HttpCliente::Resposta HttpCliente::post(const QString &url, const QByteArray &corpo,
                                        const QByteArray &tipoConteudo) const
{
    return executa(url, &corpo, tipoConteudo);
}

// A null corpo makes a GET. An empty but non-null one is still a POST, with a body of 0 bytes.
HttpCliente::Resposta HttpCliente::executa(const QString &url, const QByteArray *corpo,
                                           const QByteArray &tipoConteudo) const
{
    Easy e;
    if (!e.h)
        return {Falha::Outra, QStringLiteral("libcurl não iniciou"), 0, {}, {}};
    char erro[CURL_ERROR_SIZE] = {};
    Lista desvios;
    configuraComum(e.h, *this, erro, desvios);

    const QByteArray endereco = url.toUtf8();
    curl_easy_setopt(e.h, CURLOPT_URL, endereco.constData());
    curl_easy_setopt(e.h, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e.h, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e.h, CURLOPT_FOLLOWLOCATION, seguirRedirecionamentos ? 1L : 0L);
    // An eleventh redirect ends the transfer with CURLE_TOO_MANY_REDIRECTS, classed as
    // Transferencia.
    curl_easy_setopt(e.h, CURLOPT_MAXREDIRS, 10L);
    curl_easy_setopt(e.h, CURLOPT_USERAGENT, agente.constData());
    if (http10)
        curl_easy_setopt(e.h, CURLOPT_HTTP_VERSION, long(CURL_HTTP_VERSION_1_0));
    curl_easy_setopt(e.h, CURLOPT_ACCEPT_ENCODING, "");

    Lista cab;
    for (const auto &[nome, valor] : cabecalhos)
        cab.add(nome + ": " + valor);
    if (corpo) {
        // Without a type given here, libcurl labels the body application/x-www-form-urlencoded.
        if (!tipoConteudo.isEmpty())
            cab.add("Content-Type: " + tipoConteudo);
        curl_easy_setopt(e.h, CURLOPT_POST, 1L);
        // libcurl reads the caller's bytes in place. The explicit size lets the body hold zero
        // bytes, which would otherwise end it early.
        curl_easy_setopt(e.h, CURLOPT_POSTFIELDS, corpo->constData());
        curl_easy_setopt(e.h, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(corpo->size()));
    }
    if (cab.p)
        curl_easy_setopt(e.h, CURLOPT_HTTPHEADER, cab.p);

    QByteArray recebido;
    curl_easy_setopt(e.h, CURLOPT_WRITEFUNCTION, recebe);
    curl_easy_setopt(e.h, CURLOPT_WRITEDATA, &recebido);

    const CURLcode rc = curl_easy_perform(e.h);
    Resposta r = conclui(e.h, rc, erro);
    // Filled after a failure too, so corpo may hold part of an answer.
    r.corpo = std::move(recebido);
    return r;
}

HttpCliente::Resposta HttpCliente::envia(const Email &email) const
{
    Easy e;
    if (!e.h)
        return {Falha::Outra, QStringLiteral("libcurl não iniciou"), 0, {}, {}};
    char erro[CURL_ERROR_SIZE] = {};
    Lista desvios;
    configuraComum(e.h, *this, erro, desvios);

    const QByteArray endereco = email.url.toUtf8();
    curl_easy_setopt(e.h, CURLOPT_URL, endereco.constData());
    curl_easy_setopt(e.h, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // A plain connection turns to TLS whenever the server offers STARTTLS. A login is never
    // sent in clear: with one, a server that offers no STARTTLS (or one whose certificate
    // fails) gets nothing.
    curl_easy_setopt(e.h, CURLOPT_USE_SSL, long(email.autentica ? CURLUSESSL_ALL : CURLUSESSL_TRY));

    const QByteArray usuario = email.usuario.toUtf8();
    const QByteArray senha = email.senha.toUtf8();
    if (email.autentica) {
        curl_easy_setopt(e.h, CURLOPT_USERNAME, usuario.constData());
        curl_easy_setopt(e.h, CURLOPT_PASSWORD, senha.constData());
    }

    // SMTP paths stand in angle brackets; an empty sender gives <>, the null sender used for
    // notices.
    const QByteArray de = '<' + email.remetente.toUtf8() + '>';
    curl_easy_setopt(e.h, CURLOPT_MAIL_FROM, de.constData());
    Lista para;
    // One refused recipient ends the whole transfer, since libcurl's option to go on with the
    // others is not set.
    for (const QString &d : email.destinatarios)
        para.add('<' + d.toUtf8() + '>');
    curl_easy_setopt(e.h, CURLOPT_MAIL_RCPT, para.p);

    Leitura leitura{&email.mensagem};
    // Makes libcurl send a message. It doubles leading dots and adds the closing dot line itself,
    // so mensagem goes in as it stands.
    curl_easy_setopt(e.h, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(e.h, CURLOPT_READFUNCTION, fornece);
    curl_easy_setopt(e.h, CURLOPT_READDATA, &leitura);
    curl_easy_setopt(e.h, CURLOPT_INFILESIZE_LARGE, curl_off_t(email.mensagem.size()));

    // Catches text that libcurl would otherwise write to standard output. It is not passed on, so
    // corpo stays empty for mail.
    QByteArray recebido;
    curl_easy_setopt(e.h, CURLOPT_WRITEFUNCTION, recebe);
    curl_easy_setopt(e.h, CURLOPT_WRITEDATA, &recebido);

    const CURLcode rc = curl_easy_perform(e.h);
    return conclui(e.h, rc, erro);
}
