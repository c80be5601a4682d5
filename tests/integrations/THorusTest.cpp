// The movement export on the demo databases: the three selections, the document of each kind,
// the sending to a loopback stand-in of the service and what the user is told.

#include "HorusTeste.h"

#include "support/HttpStub.h"
#include "support/ServidorLoopback.h"

#include "base/SilentAbort.h"
#include "core/FuncoesArquivo.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Takes the export from selection to reply. The Horus helper sets up the databases and the logic,
// and its filtra selects the rows of one kind: 0 for entries, 1 for exits and 2 for dispensations
// to patients. DocumentoHorus turns those rows into XML, and EnviarDadosClick writes the file,
// posts it and reports the answer through the prompter. Sending depends on an earlier filter that
// found rows. The service is played by a local stub, or by a loopback TLS server where
// certificates matter.
TEST(THorus, EachKindWritesItsDocumentEscapedAndInUtf8)
{
    Horus h;
    const QString ibge = h.ibge();
    // The code goes into the header of each expected document, so a missing one stops the test
    // here.
    ASSERT_FALSE(ibge.isEmpty());
    struct Caso {
        int tipo;
        QString esperado;
    };
    // The documents are compared whole, CRLF line ends included. The lot L<1&A must come out as
    // L&lt;1&amp;A, numbers take a decimal comma, dates read day/month/year, and a field without a
    // value keeps its empty element. Dispensations use their own element name, dispensacao, in
    // place of registro.
    const Caso casos[] = {
        {0, cabecalho(ibge, QStringLiteral("E"))
                + QStringLiteral("  <registro>\r\n      <coUnidadeCnes>2270</coUnidadeCnes>\r\n"
                                 "      <nuProduto>BR0267357</nuProduto>\r\n      <tpProduto>M</tpProduto>\r\n"
                                 "      <vlItem>12,5</vlItem>\r\n      <dtValidade>30/06/2027</dtValidade>\r\n"
                                 "      <nuLote>L&lt;1&amp;A</nuLote>\r\n      <qtAdquirida>100</qtAdquirida>\r\n"
                                 "      <dtRecebimento></dtRecebimento>\r\n      <tpMovimentacao></tpMovimentacao>\r\n"
                                 "  </registro>\r\n</root>\r\n")},
        {1, cabecalho(ibge, QStringLiteral("S"))
                + QStringLiteral("  <registro>\r\n      <coUnidadeCnes>2270</coUnidadeCnes>\r\n"
                                 "      <nuProduto>BR0271&amp;&lt;9</nuProduto>\r\n      <tpProduto>B</tpProduto>\r\n"
                                 "      <vlItem>3,25</vlItem>\r\n      <dtValidade>31/01/2028</dtValidade>\r\n"
                                 "      <nuLote>X9</nuLote>\r\n      <qtSaida>2,5</qtSaida>\r\n"
                                 "      <tpMovimentacao></tpMovimentacao>\r\n      <dtSaida></dtSaida>\r\n"
                                 "  </registro>\r\n</root>\r\n")},
        {2, cabecalho(ibge, QStringLiteral("DP"))
                + QStringLiteral("  <dispensacao>\r\n      <coUnidadeCnes>2270</coUnidadeCnes>\r\n"
                                 "      <nuProduto>BR0267357</nuProduto>\r\n      <tpProduto>M</tpProduto>\r\n"
                                 "      <vlItem>0,1215</vlItem>\r\n      <dtValidade>30/06/2027</dtValidade>\r\n"
                                 "      <nuLote>L&lt;1&amp;A</nuLote>\r\n"
                                 "      <qtMedicamentoDispensada>10</qtMedicamentoDispensada>\r\n"
                                 "      <dtDispensacao>10/12/2026 23:30:00</dtDispensacao>\r\n"
                                 "      <nuCnsPaciente></nuCnsPaciente>\r\n  </dispensacao>\r\n</root>\r\n")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.tipo);
        h.filtra(c.tipo);
        EXPECT_EQ(h.horus->Dados()->recordCount(), 1) << "entries of the next day, exits and dispensations apart";
        // The bytes are decoded as UTF-8 before comparing, so text written in another encoding
        // would not match.
        EXPECT_EQ(QString::fromUtf8(DocumentoHorus(*h.horus->Dados(), c.tipo, h.horus->cabecalho())), c.esperado);
    }
    // The dispensation shows the patient's card number in its grid, not in the document.
    EXPECT_EQ(h.horus->DispensaPaciente.fieldByName("Cns").asString(), "0 032 000123456");
    EXPECT_EQ(h.horus->DispensaPaciente.fieldByName("CLIFOR").asLargeInt(), h.codigoPaciente);
}

TEST(THorus, FilterShowsTheSendButtonOnlyWithRows)
{
    Horus h;
    h.filtra(1);
    EXPECT_TRUE(h.horus->podeEnviar());
    // Moves both ends of the period to the day before the demo movements, which leaves the
    // selection empty.
    h.horus->De = h.horus->Ate = Dia.addDays(-1);
    h.horus->FiltrarDadosClick();
    EXPECT_FALSE(h.horus->podeEnviar());
    EXPECT_THROW(h.horus->EnviarDadosClick(), SilentAbort) << "an empty period never sends";

    // With -1 no kind is chosen, so filtering warns and aborts.
    h.horus->setTipo(-1);
    EXPECT_THROW(h.horus->FiltrarDadosClick(), SilentAbort);
    // One text in all: the sending refused above aborted without a message of its own.
    EXPECT_EQ(h.a.prompter.texts(), QStringList{"por favor selecione um tipo de movimentação."});
}

TEST(THorus, SendingPostsTheFileWrittenAndShowsTheCounts)
{
    HttpStub stub;
    // The reply carries a success status and both counts, from which the message checked below is
    // put together.
    stub.responde(200,
                  resposta("<horus-ws-mensagem><mensagem-global>Arquivo recebido</mensagem-global><status>S</status>"
                           "</horus-ws-mensagem><horus-ws-numero-protocolo>77</horus-ws-numero-protocolo>"
                           "<horus-ws-quantidade-sucessos>1</horus-ws-quantidade-sucessos>"
                           "<horus-ws-quantidade-insucessos>0</horus-ws-quantidade-insucessos>"),
                  "text/xml");
    Horus h(stub.url() + QStringLiteral("/horus-ws-basico/RecebeDadosWS"));
    h.filtra(2);
    const QString arquivo = h.horus->EnviarDadosClick();
    EXPECT_TRUE(QFileInfo(arquivo).fileName().startsWith(QStringLiteral("saidapaciente")));
    EXPECT_EQ(QFileInfo(arquivo).absolutePath(), QDir(h.pasta.path()).absolutePath());
    const QByteArray bytes = LeArquivoBytes(arquivo);
    const auto pedidos = stub.pedidos();
    ASSERT_EQ(pedidos.size(), 1u);
    // Ties the request to the file: the bytes read back from disk, in base64, are what the source
    // element carried.
    EXPECT_NE(pedidos[0].corpo.indexOf("<source>" + bytes.toBase64() + "</source>"), -1);
    // HTTP Basic authentication sends user and password joined by a colon, in base64.
    EXPECT_EQ(pedidos[0].cabecalhos.value("authorization"), "Basic " + QByteArray("farmacia@hospital:segredo").toBase64());
    ASSERT_EQ(h.a.prompter.shown.size(), 1u);
    EXPECT_EQ(h.a.prompter.shown[0].kind, Prompter::Kind::Information);
    EXPECT_EQ(h.a.prompter.shown[0].text, "Dados enviados ao Horus.\rArquivo recebido\rProtocolo: 77\r"
                                          "Registros aceitos: 1\rRegistros recusados: 0");

    // A second sending without filtering again, the cursor moved: the same whole document.
    h.horus->Dados()->last();
    h.horus->EnviarDadosClick();
    ASSERT_EQ(stub.pedidos().size(), 2u);
    // pedidos is a copy taken after the first sending, so this compares the second body with the
    // first.
    EXPECT_EQ(stub.pedidos()[1].corpo, pedidos[0].corpo);
}

// The service answers a refused batch with HTTP 200 and status F, so the refusal has to be read
// from the body. It is shown as an error, but EnviarDadosClick returns normally.
TEST(THorus, ARejectedBatchIsShownAsAnErrorWithItsInconsistencies)
{
    HttpStub stub;
    stub.responde(200,
                  resposta("<horus-ws-inconsistencia-arquivo><dsCampo>nuLote</dsCampo><dsMotivo>Lote inválido"
                           "</dsMotivo><tipoXml>E</tipoXml><valorInconsistente>L&lt;1&amp;A</valorInconsistente>"
                           "</horus-ws-inconsistencia-arquivo><horus-ws-mensagem><mensagem-global>Arquivo com erros"
                           "</mensagem-global><status>F</status></horus-ws-mensagem>"
                           "<horus-ws-quantidade-sucessos>0</horus-ws-quantidade-sucessos>"
                           "<horus-ws-quantidade-insucessos>1</horus-ws-quantidade-insucessos>"),
                  "text/xml");
    Horus h(stub.url() + QStringLiteral("/horus-ws-basico/RecebeDadosWS"));
    h.filtra(0);
    h.horus->EnviarDadosClick();
    ASSERT_EQ(h.a.prompter.shown.size(), 1u);
    EXPECT_EQ(h.a.prompter.shown[0].kind, Prompter::Kind::Error);
    // Each inconsistency becomes one line made of field, reason and value in brackets. The value
    // arrives escaped and is shown decoded, as L<1&A.
    EXPECT_EQ(h.a.prompter.shown[0].text, "O Horus recusou dados do envio.\rArquivo com erros\r"
                                          "Registros aceitos: 0\rRegistros recusados: 1\r"
                                          "nuLote: Lote inválido (L<1&A)");
}

TEST(THorus, AFaultStopsTheSendingAndTheFileStays)
{
    HttpStub stub;
    stub.responde(500,
                  "<S:Envelope xmlns:S=\"http://schemas.xmlsoap.org/soap/envelope/\"><S:Body><S:Fault>"
                  "<faultcode>S:Server</faultcode><faultstring>Erro de validação</faultstring>"
                  "</S:Fault></S:Body></S:Envelope>",
                  "text/xml");
    Horus h(stub.url() + QStringLiteral("/horus-ws-basico/RecebeDadosWS"));
    h.filtra(0);
    // Unlike a refused batch, a SOAP fault comes out as an exception, and no message is shown at
    // this level.
    EXPECT_THROW(h.horus->EnviarDadosClick(), FalhaHorus);
    EXPECT_TRUE(h.a.prompter.shown.empty()) << "the error reaches the user through the central handling";
    // The file is written before the post, so it is still in the folder when the sending fails.
    EXPECT_EQ(QDir(h.pasta.path()).entryList(QDir::Files).size(), 1);
}

TEST(THorus, FileNamesAndConfiguration)
{
    // The name takes day, month, two-digit year, hour and minute: 7 March 2026 at 08:05:59 gives
    // 0703260805, with the seconds dropped.
    const QDateTime quando(QDate(2026, 3, 7), QTime(8, 5, 59));
    EXPECT_EQ(THorus::NomeArquivo(0, quando), "entrada0703260805.xml");
    EXPECT_EQ(THorus::NomeArquivo(1, quando), "saida0703260805.xml");
    EXPECT_EQ(THorus::NomeArquivo(2, quando), "saidapaciente0703260805.xml");

    QTemporaryDir d;
    const QString caminho = QDir(d.path()).filePath(QStringLiteral("config.ini"));
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[horus]\nurl=https://horus.local/horus-ws-basico/RecebeDadosWS\nverificacertificado=N\n");
    // Closing flushes the text to disk before IniFile reads it.
    f.close();
    const IniFile ini(caminho);
    const RecebeDadosWS::Conexao c = THorus::ConexaoConfig(&ini);
    EXPECT_EQ(c.endereco, "https://horus.local/horus-ws-basico/RecebeDadosWS");
    EXPECT_FALSE(c.verificaCertificado);
    EXPECT_TRUE(c.usuario.isEmpty()) << "no built-in login";
    // Without a configuration the check of certificates stays on. Only an explicit setting, such
    // as the N above, turns it off.
    EXPECT_TRUE(THorus::ConexaoConfig(nullptr).verificaCertificado);
}

// A service whose certificate no one vouches for: refused unless config.ini says otherwise.
TEST(THorus, CertificatesAreVerifiedUnlessTurnedOff)
{
    ServidorLoopback servidor(
        true,
        [](ServidorLoopback::Conexao &c) {
            qsizetype tamanho = 0;
            // Reads the header up to the blank line and keeps the body length. The name
            // "content-length:" has 15 characters, so the number starts at position 15, and the
            // line is lowered first because header names ignore case.
            for (QByteArray l = c.leLinha(); !l.isEmpty() && l != "\r\n"; l = c.leLinha())
                if (l.toLower().startsWith("content-length:"))
                    tamanho = l.mid(15).trimmed().toLongLong();
            // The body is read in full before answering, so that the connection is not closed on a
            // client still sending.
            c.le(tamanho);
            const QByteArray corpo = resposta("<horus-ws-quantidade-sucessos>1</horus-ws-quantidade-sucessos>");
            c.escreve("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nConnection: close\r\nContent-Length: "
                      + QByteArray::number(corpo.size()) + "\r\n\r\n" + corpo);
        },
        ServidorLoopback::Certificado::NaoConfiavel);
    RecebeDadosWS::Conexao c{QStringLiteral("https://127.0.0.1:%1/horus-ws-basico/RecebeDadosWS").arg(servidor.porta()),
                             QStringLiteral("http://horus.teste/horus-ws-basico"), {}, {}, true};
    // The last field of the connection asks for verification, so the call fails with DataError
    // instead of returning a reply.
    EXPECT_THROW(RecebeDadosWS(c).recebeDados("x"), DataError);
    c.verificaCertificado = false;
    // The same server and address now answer, so the flag alone made the difference.
    EXPECT_EQ(RecebeDadosWS(c).recebeDados("x").quantidadeSucessos, 1);
}
