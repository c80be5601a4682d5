/*
 * Calls the Horus SOAP service and turns its XML answers into C++ values. The public operations
 * only name their parameters and pass through chama(), which builds the envelope, posts it and
 * gives the body to leResposta(). There the body becomes a tree of No elements that is searched by
 * name. A fault is thrown as FalhaHorus and the other failures detected here as DataError, so a
 * caller that gets an answer back knows it was not a fault. Calls share the connection settings in
 * m_conexao; the request and the tree are made anew each time.
 */
#include "integrations/RecebeDadosWS.h"

#include "core/HttpCliente.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <memory>
#include <vector>

namespace {

// The SOAP 1.1 namespace, which goes with the text/xml content type chama() sends. It is an
// identifier that must match to the letter, not an address to be fetched.
const QString EnvelopeSoap = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");

// An element of the answer with its children, namespaces dropped: the service's types are read
// by their element names, whatever prefixes the server chose.
struct No {
    QString nome;
    QString texto;
    std::vector<std::unique_ptr<No>> filhos;

    // Looks at direct children only and gives the first of that name, or nullptr; procura() is the
    // one that goes deeper.
    const No *filho(QStringView n) const
    {
        for (const auto &f : filhos)
            if (f->nome == n)
                return f.get();
        return nullptr;
    }
    // An absent child and an empty one both give an empty text, so optional fields can be read
    // without a test.
    QString valor(QStringView n) const
    {
        const No *f = filho(n);
        return f ? f->texto : QString();
    }
    // Keeps the order of the document. The pointers belong to the tree and are valid only while
    // its root lives.
    std::vector<const No *> todos(QStringView n) const
    {
        std::vector<const No *> r;
        for (const auto &f : filhos)
            if (f->nome == n)
                r.push_back(f.get());
        return r;
    }
    // Tests the element itself, then each child with everything below it, so of several matches
    // the first one opened in the document wins. Returns nullptr when there is none.
    const No *procura(QStringView n) const
    {
        if (nome == n)
            return this;
        for (const auto &f : filhos)
            if (const No *achado = f->procura(n))
                return achado;
        return nullptr;
    }
};

// Builds the tree with a stack of open elements whose top is the one being filled. The bottom is a
// nameless root that holds the document element as its child, so the stack is not empty when the
// first element arrives.
std::unique_ptr<No> leArvore(const QByteArray &xml)
{
    QXmlStreamReader r(xml);
    auto raiz = std::make_unique<No>();
    std::vector<No *> pilha{raiz.get()};
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            auto no = std::make_unique<No>();
            no->nome = r.name().toString();
            // The plain pointer is taken before the move empties no. It stays good when filhos
            // grows, because the vector moves the unique_ptrs and not the elements they own.
            No *p = no.get();
            pilha.back()->filhos.push_back(std::move(no));
            pilha.push_back(p);
        } else if (r.isEndElement()) {
            // Trimmed only at the end tag, when the text is complete; trimming each piece would
            // lose spaces between pieces. Line breaks and indentation around child elements
            // disappear here as well.
            pilha.back()->texto = pilha.back()->texto.trimmed();
            pilha.pop_back();
        } else if (r.isCharacters() && pilha.size() > 1) {
            // Appended, because the reader may deliver one text in several pieces, for instance
            // around a CDATA section. The size test in the condition leaves out text outside the
            // document element.
            pilha.back()->texto += r.text();
        }
    }
    // Malformed, cut off and empty bodies all end the loop with an error, and the part of the tree
    // read so far is thrown away.
    if (r.hasError())
        throw DataError(QStringLiteral("Resposta do Horus ilegível: ") + r.errorString());
    return raiz;
}

// Reads the repeated "mensagens" children of a fault detail or of a normal answer; without any the
// list is empty.
QList<mensagem> leMensagens(const No &no)
{
    QList<mensagem> lista;
    for (const No *m : no.todos(u"mensagens"))
        lista << mensagem{m->valor(u"texto"), m->valor(u"severidade")};
    return lista;
}

// An absent element, an empty one and a text that is not a whole number all give nullopt, so the
// caller can tell "not informed" from a real 0.
std::optional<qint64> inteiro(const No &no, QStringView nome)
{
    const No *f = no.filho(nome);
    bool ok = false;
    const qint64 v = f ? f->texto.toLongLong(&ok) : 0;
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

} // namespace

RecebeDadosWS::RecebeDadosWS(Conexao conexao) : m_conexao(std::move(conexao)) {}

// Writes Envelope, Body and the operation element, with one child for each parameter in list
// order. The writer escapes characters such as & and < in the values, so callers pass them plain.
// The parameter names carry no namespace, unlike the operation.
QByteArray RecebeDadosWS::envelope(const QString &operacao, const QList<QPair<QString, QString>> &parametros) const
{
    QByteArray xml;
    QXmlStreamWriter w(&xml);
    w.writeStartDocument();
    // Both namespaces are declared before the first element so that they appear on Envelope with
    // these prefixes; otherwise the writer would invent prefixes where each is first used.
    w.writeNamespace(EnvelopeSoap, QStringLiteral("SOAP-ENV"));
    w.writeNamespace(m_conexao.espaco, QStringLiteral("ns1"));
    w.writeStartElement(EnvelopeSoap, QStringLiteral("Envelope"));
    w.writeStartElement(EnvelopeSoap, QStringLiteral("Body"));
    w.writeStartElement(m_conexao.espaco, operacao);
    for (const auto &[nome, valor] : parametros)
        w.writeTextElement(nome, valor);
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return xml;
}

// Turns a body into an answer or an exception. The fault is looked for first: it would otherwise
// be reported as a missing "return", and the service's own explanation would be lost.
horus_ws_resposta RecebeDadosWS::leResposta(const QByteArray &corpo)
{
    const std::unique_ptr<No> arvore = leArvore(corpo);
    if (const No *falha = arvore->procura(u"Fault")) {
        horus_ws_fault detalhe;
        // The service's own detail is optional; without it the exception carries empty fields and
        // the text comes from faultstring alone.
        if (const No *d = falha->procura(u"horus-ws-fault")) {
            detalhe.mensagemGlobal = d->valor(u"mensagem-global");
            detalhe.status = d->valor(u"status");
            detalhe.mensagens = leMensagens(*d);
        }
        // The message has one line for each distinct piece. A faultstring "Acesso negado", the
        // same global message and one entry of severity "ERRO" with the text "Lote" give two
        // lines: "Acesso negado" and "ERRO: Lote".
        QStringList linhas;
        const QString texto = falha->valor(u"faultstring");
        if (!texto.isEmpty())
            linhas << texto;
        if (!detalhe.mensagemGlobal.isEmpty() && detalhe.mensagemGlobal != texto)
            linhas << detalhe.mensagemGlobal;
        for (const mensagem &m : detalhe.mensagens)
            linhas << (m.severidade.isEmpty() ? m.texto : m.severidade + QStringLiteral(": ") + m.texto);
        // Keeps the exception from reaching the user with an empty text when the fault explains
        // nothing.
        if (linhas.isEmpty())
            linhas << QStringLiteral("Falha do serviço Horus");
        throw FalhaHorus(linhas.join(u'\n'), detalhe);
    }
    // Searched at any depth, so the name of the response element around it does not matter.
    const No *retorno = arvore->procura(u"return");
    if (!retorno)
        throw DataError(QStringLiteral("Resposta do Horus sem o elemento \"return\""));
    horus_ws_resposta r;
    // Each repeated element becomes one entry, and an absent child an empty text. In this list and
    // the two below, the values are given by position, so their order must stay that of the
    // struct's fields; a swap between two texts would still compile.
    for (const No *i : retorno->todos(u"horus-ws-inconsistencia-arquivo"))
        r.inconsistenciasArquivo << inconsistencia_arquivo{i->valor(u"dsCampo"), i->valor(u"dsMotivo"),
                                                           i->valor(u"tipoXml"), i->valor(u"valorInconsistente")};
    for (const No *c : retorno->todos(u"horus-ws-consulta-dados"))
        r.consultaDados << consulta_dados{c->valor(u"tipoXml"), c->valor(u"coUnidadeCnes"), c->valor(u"vlItem"),
                                          c->valor(u"tpProduto"), c->valor(u"nuLote"), c->valor(u"dtValidade")};
    for (const No *c : retorno->todos(u"horus-ws-consulta-dados-temporarios"))
        r.consultaDadosTemporarios << consulta_dados_temporarios{
            c->valor(u"tipoXml"), c->valor(u"coUnidadeCnes"), c->valor(u"vlItem"), c->valor(u"nuProduto"),
            c->valor(u"tpProduto"), c->valor(u"nuLote"), c->valor(u"dtValidade")};
    // When the element is absent the message keeps its default value and the rest of the answer is
    // still returned.
    if (const No *m = retorno->filho(u"horus-ws-mensagem")) {
        r.mensagem.mensagemGlobal = m->valor(u"mensagem-global");
        r.mensagem.status = m->valor(u"status");
        r.mensagem.mensagens = leMensagens(*m);
    }
    // These three stay without a value when the answer omits them.
    r.numeroProtocolo = inteiro(*retorno, u"horus-ws-numero-protocolo");
    r.quantidadeSucessos = inteiro(*retorno, u"horus-ws-quantidade-sucessos");
    r.quantidadeInsucessos = inteiro(*retorno, u"horus-ws-quantidade-insucessos");
    return r;
}

// Makes one request and sorts the result: no address or no transfer throws DataError, a body that
// can be a SOAP answer goes to leResposta(), and any other status throws with its number. Nothing
// is retried.
horus_ws_resposta RecebeDadosWS::chama(const QString &operacao, const QList<QPair<QString, QString>> &parametros)
{
    if (m_conexao.endereco.trimmed().isEmpty())
        throw DataError(QStringLiteral("Endereço do serviço Horus não configurado (config.ini, seção [horus], chave url)"));
    // A new client for each call, so the Authorization header is added once and not piled up over
    // calls.
    HttpCliente http;
    http.verificarCertificado = m_conexao.verificaCertificado;
    // 300000 milliseconds are five minutes.
    http.tempoTotalMs = 300000;
    // HTTP Basic authentication: user and password joined by a colon and encoded in Base64. With
    // no user the header is left out altogether.
    if (!m_conexao.usuario.isEmpty())
        http.cabecalhos << qMakePair(QByteArrayLiteral("Authorization"),
                                     "Basic " + (m_conexao.usuario + u':' + m_conexao.senha).toUtf8().toBase64());
    const HttpCliente::Resposta r =
        http.post(m_conexao.endereco, envelope(operacao, parametros), QByteArrayLiteral("text/xml; charset=UTF-8"));
    // Tested before the status, which means something only when an answer arrived.
    if (!r.transferiu())
        throw DataError(QStringLiteral("Sem comunicação com o Horus: ") + r.erro);
    // A fault comes with status 500; any other answer that is not 2xx is the server's own error.
    if (r.corpo.contains("Fault") || r.ok())
        return leResposta(r.corpo);
    // A 502 whose HTML page lacks the text "Fault" ends here and is reported by its status,
    // instead of failing in the XML reader as an unreadable answer.
    throw DataError(QStringLiteral("O Horus respondeu HTTP %1").arg(r.status));
}

// Shared by the eight queries, whose parameters differ only in the first: chave is its element
// name, the municipality or state one, and codigo its value. The other three follow in a fixed
// order, and an empty value is still sent as an empty element.
horus_ws_resposta RecebeDadosWS::consulta(const QString &operacao, const QString &chave, const QString &codigo,
                                          const QString &numeroProtocolo, const QString &dataEnvio,
                                          const QString &nomeUsuario)
{
    return chama(operacao, {{chave, codigo},
                            {QStringLiteral("numeroProtocolo"), numeroProtocolo},
                            {QStringLiteral("dataEnvio"), dataEnvio},
                            {QStringLiteral("nomeUsuario"), nomeUsuario}});
}

// This query and the seven after it fix only the operation name and the key. The name becomes the
// element inside Body, so it must be spelled exactly as the service expects.
horus_ws_resposta RecebeDadosWS::consultarAllDadosPorMunicipio(const QString &codigoMunicipio,
                                                               const QString &numeroProtocolo,
                                                               const QString &dataEnvio, const QString &nomeUsuario)
{
    return consulta(QStringLiteral("consultarAllDadosPorMunicipio"), QStringLiteral("codigoMunicipio"),
                    codigoMunicipio, numeroProtocolo, dataEnvio, nomeUsuario);
}

horus_ws_resposta RecebeDadosWS::consultarAllDadosPorUf(const QString &codigoEstado, const QString &numeroProtocolo,
                                                        const QString &dataEnvio, const QString &nomeUsuario)
{
    return consulta(QStringLiteral("consultarAllDadosPorUf"), QStringLiteral("codigoEstado"), codigoEstado,
                    numeroProtocolo, dataEnvio, nomeUsuario);
}

horus_ws_resposta RecebeDadosWS::consultarDadosDefinitivosPorMunicipio(const QString &codigoMunicipio,
                                                                       const QString &numeroProtocolo,
                                                                       const QString &dataEnvio,
                                                                       const QString &nomeUsuario)
{
    return consulta(QStringLiteral("consultarDadosDefinitivosPorMunicipio"), QStringLiteral("codigoMunicipio"),
                    codigoMunicipio, numeroProtocolo, dataEnvio, nomeUsuario);
}

horus_ws_resposta RecebeDadosWS::consultarDadosDefinitivosPorUf(const QString &codigoEstado,
                                                                const QString &numeroProtocolo,
                                                                const QString &dataEnvio, const QString &nomeUsuario)
{
    return consulta(QStringLiteral("consultarDadosDefinitivosPorUf"), QStringLiteral("codigoEstado"), codigoEstado,
                    numeroProtocolo, dataEnvio, nomeUsuario);
}

horus_ws_resposta RecebeDadosWS::consultarDadosTemporariosPorMunicipio(const QString &codigoMunicipio,
                                                                       const QString &numeroProtocolo,
                                                                       const QString &dataEnvio,
                                                                       const QString &nomeUsuario)
{
    return consulta(QStringLiteral("consultarDadosTemporariosPorMunicipio"), QStringLiteral("codigoMunicipio"),
                    codigoMunicipio, numeroProtocolo, dataEnvio, nomeUsuario);
}

horus_ws_resposta RecebeDadosWS::consultarDadosTemporariosPorUf(const QString &codigoEstado,
                                                                const QString &numeroProtocolo,
                                                                const QString &dataEnvio, const QString &nomeUsuario)
{
    return consulta(QStringLiteral("consultarDadosTemporariosPorUf"), QStringLiteral("codigoEstado"), codigoEstado,
                    numeroProtocolo, dataEnvio, nomeUsuario);
}

horus_ws_resposta RecebeDadosWS::consultarInconsistenciasPorMunicipio(const QString &codigoMunicipio,
                                                                      const QString &numeroProtocolo,
                                                                      const QString &dataEnvio,
                                                                      const QString &nomeUsuario)
{
    return consulta(QStringLiteral("consultarInconsistenciasPorMunicipio"), QStringLiteral("codigoMunicipio"),
                    codigoMunicipio, numeroProtocolo, dataEnvio, nomeUsuario);
}

horus_ws_resposta RecebeDadosWS::consultarInconsistenciasPorUf(const QString &codigoEstado,
                                                               const QString &numeroProtocolo,
                                                               const QString &dataEnvio, const QString &nomeUsuario)
{
    return consulta(QStringLiteral("consultarInconsistenciasPorUf"), QStringLiteral("codigoEstado"), codigoEstado,
                    numeroProtocolo, dataEnvio, nomeUsuario);
}

// Calls chama() directly because it has no municipality or state key and ends with tpXml, which
// consulta() does not send. A refusal that comes as a fault reaches the caller as FalhaHorus.
horus_ws_resposta RecebeDadosWS::deletarDadosDefinitivos(const QString &numeroProtocolo, const QString &dataEnvio,
                                                         const QString &nomeUsuario, const QString &tpXml)
{
    return chama(QStringLiteral("deletarDadosDefinitivos"), {{QStringLiteral("numeroProtocolo"), numeroProtocolo},
                                                             {QStringLiteral("dataEnvio"), dataEnvio},
                                                             {QStringLiteral("nomeUsuario"), nomeUsuario},
                                                             {QStringLiteral("tpXml"), tpXml}});
}

horus_ws_resposta RecebeDadosWS::recebeDados(const QByteArray &source)
{
    // Base64 lets bytes of any encoding, or a whole XML document, travel as plain text inside the
    // envelope. It turns every 3 bytes into 4 characters, so the request is about a third larger
    // than source; the result is pure ASCII, so fromLatin1() loses nothing.
    return chama(QStringLiteral("recebeDados"), {{QStringLiteral("source"), QString::fromLatin1(source.toBase64())}});
}
