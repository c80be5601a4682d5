// The SOAP client of the pharmaceutical-assistance service against a loopback HTTP stand-in:
// what goes out (envelope, headers, base64 of the exact bytes) and how answers and faults read.

#include "integrations/RecebeDadosWS.h"

#include "support/HttpStub.h"

#include <QXmlStreamReader>

#include <gtest/gtest.h>

namespace {

// resposta() and the fault body further down spell this namespace out again as plain text, so a
// change here has to be repeated in both to keep the answers in the namespace the client is
// configured with.
const QString Espaco = QStringLiteral("http://horus.teste/horus-ws-basico");

// The endpoint is taken from the running stub, so the stub must be created first and outlive the
// call. The user and the fixed password "segredo" are what the Basic header is checked against;
// passing an empty user is how a test asks for a call without login.
RecebeDadosWS cliente(const HttpStub &stub, const QString &usuario = QStringLiteral("farmacia@hospital"))
{
    return RecebeDadosWS({stub.url() + QStringLiteral("/horus-ws-basico/RecebeDadosWS"), Espaco, usuario,
                          QStringLiteral("segredo"), true});
}

// `retorno` is pasted in as raw XML, so callers escape it themselves. Its elements carry no prefix
// and the envelope declares no default namespace, which leaves `return` and everything inside it
// in no namespace, while recebeDadosResponse is in the service's.
QByteArray resposta(const QByteArray &retorno)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<S:Envelope xmlns:S=\"http://schemas.xmlsoap.org/soap/envelope/\"><S:Body>"
           "<ns2:recebeDadosResponse xmlns:ns2=\"http://horus.teste/horus-ws-basico\"><return>"
           + retorno + "</return></ns2:recebeDadosResponse></S:Body></S:Envelope>";
}

// The text of the first element named `nome` (local name) in the XML.
QString elemento(const QByteArray &xml, const QString &nome, QString *espaco = nullptr)
{
    QXmlStreamReader r(xml);
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement() && r.name() == nome) {
            if (espaco)
                *espaco = r.namespaceUri().toString();
            // Including child elements lets a wrapper be read as well as a leaf: asking for
            // recebeDados gives the text of the source element nested in it. The default behaviour
            // of readElementText() would raise an error at that child.
            return r.readElementText(QXmlStreamReader::IncludeChildElements);
        }
    }
    // Malformed XML ends up here too, because atEnd() also turns true on a parse error. The null
    // string then fails the comparison with the expected text.
    return {};
}

} // namespace

TEST(RecebeDadosWS, SendsTheFileBytesAsBase64InADocumentLiteralCall)
{
    HttpStub stub;
    stub.responde(200, resposta("<horus-ws-mensagem><mensagem-global>OK</mensagem-global><status>S</status>"
                                "</horus-ws-mensagem>"),
                  "text/xml; charset=utf-8");
    // Bytes that are not text: the base64 must carry them exactly.
    const QByteArray bytes = QByteArray("<root>\r\n  \xC3\xA7\x00\xFF</root>\r\n", 23);
    // The length 23 is passed explicitly because the bytes contain a NUL: 6 for the opening tag, 2
    // for the line end, 2 spaces, 4 raw bytes, 7 for the closing tag and 2 for the last line end.
    // Without it the array would stop at the NUL, after 12 bytes.
    cliente(stub).recebeDados(bytes);

    const auto pedidos = stub.pedidos();
    // An assertion rather than an expectation, since the next line indexes the first request.
    ASSERT_EQ(pedidos.size(), 1u);
    const HttpStub::Pedido &p = pedidos[0];
    EXPECT_EQ(p.metodo, "POST");
    EXPECT_EQ(p.alvo, "/horus-ws-basico/RecebeDadosWS");
    EXPECT_FALSE(p.cabecalhos.contains("soapaction")) << "the port type declares no SOAP action";
    EXPECT_EQ(p.cabecalhos.value("content-type"), "text/xml; charset=UTF-8");
    EXPECT_EQ(p.cabecalhos.value("authorization"), "Basic " + QByteArray("farmacia@hospital:segredo").toBase64());
    QString espaco;
    // The wrapper's whole text must equal the base64, so this also fails if recebeDados carries
    // any other text beside source, even indentation.
    EXPECT_EQ(elemento(p.corpo, QStringLiteral("recebeDados"), &espaco), QString::fromLatin1(bytes.toBase64()));
    EXPECT_EQ(espaco, Espaco);
    EXPECT_EQ(elemento(p.corpo, QStringLiteral("source")), QString::fromLatin1(bytes.toBase64()));
    EXPECT_EQ(QByteArray::fromBase64(elemento(p.corpo, QStringLiteral("source")).toLatin1()), bytes);
    EXPECT_TRUE(p.corpo.contains("http://schemas.xmlsoap.org/soap/envelope/"));
}

TEST(RecebeDadosWS, WithoutAUserNoLoginIsSent)
{
    HttpStub stub;
    // An empty `return` element still counts as an answer, so the call completes and the request
    // can be inspected. A body with no `return` at all is an error, as a later test shows.
    stub.responde(200, resposta(""), "text/xml");
    cliente(stub, QString()).recebeDados("x");
    EXPECT_FALSE(stub.pedidos().at(0).cabecalhos.contains("authorization"));
}

TEST(RecebeDadosWS, ReadsTheAnswerWithItsCountsMessagesAndArrays)
{
    HttpStub stub;
    // The repeated inconsistency elements are siblings with no list element around them, so the
    // client has to collect them one by one into the array. The value L&amp;1 must come back
    // unescaped as L&1.
    stub.responde(200,
                  resposta("<horus-ws-inconsistencia-arquivo><dsCampo>nuLote</dsCampo><dsMotivo>Lote inválido</dsMotivo>"
                           "<tipoXml>E</tipoXml><valorInconsistente>L&amp;1</valorInconsistente>"
                           "</horus-ws-inconsistencia-arquivo>"
                           "<horus-ws-inconsistencia-arquivo><dsCampo>nuProduto</dsCampo><dsMotivo>Produto</dsMotivo>"
                           "<tipoXml>E</tipoXml><valorInconsistente>9</valorInconsistente>"
                           "</horus-ws-inconsistencia-arquivo>"
                           "<horus-ws-mensagem><mensagem-global>Processado</mensagem-global><status>P</status>"
                           "<mensagens><texto>Um registro recusado</texto><severidade>ERRO</severidade></mensagens>"
                           "</horus-ws-mensagem>"
                           "<horus-ws-numero-protocolo>20261213001</horus-ws-numero-protocolo>"
                           "<horus-ws-quantidade-sucessos>3</horus-ws-quantidade-sucessos>"
                           "<horus-ws-quantidade-insucessos>1</horus-ws-quantidade-insucessos>"),
                  "text/xml");
    const horus_ws_resposta r = cliente(stub).recebeDados("x");
    ASSERT_EQ(r.inconsistenciasArquivo.size(), 2);
    EXPECT_EQ(r.inconsistenciasArquivo[0].dsMotivo, "Lote inválido");
    EXPECT_EQ(r.inconsistenciasArquivo[0].valorInconsistente, "L&1");
    EXPECT_EQ(r.inconsistenciasArquivo[1].dsCampo, "nuProduto");
    EXPECT_EQ(r.mensagem.mensagemGlobal, "Processado");
    EXPECT_EQ(r.mensagem.status, "P");
    ASSERT_EQ(r.mensagem.mensagens.size(), 1);
    EXPECT_EQ(r.mensagem.mensagens[0].severidade, "ERRO");
    // The protocol number 20261213001 is above 2147483647, the largest 32-bit signed value, so the
    // field has to be 64 bits wide.
    EXPECT_EQ(r.numeroProtocolo, 20261213001LL);
    EXPECT_EQ(r.quantidadeSucessos, 3);
    EXPECT_EQ(r.quantidadeInsucessos, 1);

    // The same stub is given a new answer, which the next request receives. It has a message but
    // neither counts nor inconsistencies.
    stub.responde(200, resposta("<horus-ws-mensagem><mensagem-global>OK</mensagem-global></horus-ws-mensagem>"),
                  "text/xml");
    const horus_ws_resposta vazia = cliente(stub).recebeDados("x");
    // An absent count must stay distinguishable from a count of zero, which is why has_value() is
    // checked and not the number.
    EXPECT_FALSE(vazia.quantidadeSucessos.has_value()) << "optional elements stay unset when absent";
    EXPECT_TRUE(vazia.inconsistenciasArquivo.isEmpty());
}

TEST(RecebeDadosWS, AFaultBecomesAnExceptionWithTheServiceMessages)
{
    HttpStub stub;
    // The fault arrives with HTTP status 500, so the client must read the body before treating the
    // status as a plain HTTP failure; otherwise the service's messages would be lost.
    stub.responde(500,
                  "<S:Envelope xmlns:S=\"http://schemas.xmlsoap.org/soap/envelope/\"><S:Body><S:Fault>"
                  "<faultcode>S:Server</faultcode><faultstring>Usuário sem permissão</faultstring><detail>"
                  "<ns2:horus-ws-fault xmlns:ns2=\"http://horus.teste/horus-ws-basico\">"
                  "<mensagem-global>Acesso negado</mensagem-global><status>F</status>"
                  "<mensagens><texto>CNES não vinculado</texto><severidade>ERRO</severidade></mensagens>"
                  "</ns2:horus-ws-fault></detail></S:Fault></S:Body></S:Envelope>",
                  "text/xml");
    try {
        cliente(stub).recebeDados("x");
        // Reached only if the call returns normally. An exception of a type other than FalhaHorus
        // is not caught here and fails the test as well.
        FAIL() << "a fault must throw";
    } catch (const FalhaHorus &f) {
        EXPECT_EQ(f.detalhe().mensagemGlobal, "Acesso negado");
        EXPECT_EQ(f.detalhe().status, "F");
        ASSERT_EQ(f.detalhe().mensagens.size(), 1);
        // The text is built in order from the faultstring, the global message and then the message
        // entry as "severity: text", joined by line feeds.
        EXPECT_EQ(f.message(), "Usuário sem permissão\nAcesso negado\nERRO: CNES não vinculado");
    }
}

TEST(RecebeDadosWS, TransportAndHttpErrorsThrow)
{
    {
        HttpStub stub;
        stub.responde(404, "not found", "text/plain");
        EXPECT_THROW(cliente(stub).recebeDados("x"), DataError);
    }
    {
        HttpStub stub;
        // The status is a success, so only the content can reveal that something other than the
        // service answered.
        stub.responde(200, "<html>portal</html>", "text/html");
        EXPECT_THROW(cliente(stub).recebeDados("x"), DataError) << "an answer without \"return\" is no answer";
    }
    // No endpoint configured: nothing is sent anywhere.
    EXPECT_THROW(RecebeDadosWS({}).recebeDados("x"), DataError);
}

TEST(RecebeDadosWS, DeclaredOperationsSendTheirParametersInOrder)
{
    HttpStub stub;
    // Set once, this answer serves both calls below; their results are ignored and only the
    // recorded requests matter.
    stub.responde(200, resposta(""), "text/xml");
    cliente(stub).deletarDadosDefinitivos(QStringLiteral("12"), QStringLiteral("13/12/2026"),
                                          QStringLiteral("ANA"), QStringLiteral("E"));
    cliente(stub).consultarInconsistenciasPorUf(QStringLiteral("31"), QStringLiteral("7"), QStringLiteral("d"),
                                                QStringLiteral("u"));
    const auto p = stub.pedidos();
    ASSERT_EQ(p.size(), 2u);
    const QByteArray &a = p[0].corpo;
    // Comparing byte positions checks the order in which the elements were written, which a lookup
    // by name would not show.
    EXPECT_LT(a.indexOf("<numeroProtocolo>12<"), a.indexOf("<dataEnvio>13/12/2026<"));
    EXPECT_LT(a.indexOf("<nomeUsuario>ANA<"), a.indexOf("<tpXml>E<"));
    // The operation name is searched without angle brackets, so a namespace prefix in front of it
    // makes no difference.
    EXPECT_NE(a.indexOf("deletarDadosDefinitivos"), -1);
    EXPECT_NE(p[1].corpo.indexOf("<codigoEstado>31</codigoEstado>"), -1);
    EXPECT_NE(p[1].corpo.indexOf("consultarInconsistenciasPorUf"), -1);
}
