// The marketplace catalogue: the document and its copy on disk, the SOAP post against a loopback
// stand-in of the service, an unreachable service and missing settings; the workbook read back;
// and the headquarters name synchronisation against a second embedded database.

#include "purchasing/AmbienteBionexo.h"

#include "base/SilentAbort.h"
#include "purchasing/CatalogoBionexo.h"
#include "purchasing/SincronizaMatriz.h"
#include "report/XlsxReader.h"
#include "support/HttpStub.h"
#include "support/ServidorLoopback.h"

#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

using Catalogo = AmbienteBionexo;

// Checks the product catalogue in its two exports, an XML document posted to a service and a
// workbook, and then the synchronisation of product names with a second database. The XML tests
// prepare products, compare the generated lines, and follow the export from the copy on disk to
// the envelope received by a local HTTP stub. The failure tests check which message is shown and
// what has already been written by then. The workbook is read back cell by cell. The headquarters
// tests run on two copies of the same demo content, so a product number valid in one is valid in
// the other, and the connection settings held in static members are cleared around each test.
QString conteudo(const QString &caminho)
{
    QFile f(caminho);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << caminho.toStdString();
    return QString::fromUtf8(f.readAll());
}

// The lines of `produto`'s block in the catalogue, without their indentation.
QStringList bloco(const QStringList &doc, const QString &codigo)
{
    // The search matches a whole line, indentation included, so code 47 does not find the block of
    // 4711.
    const int i = int(doc.indexOf(QStringLiteral("        <Codigo>") + codigo + QStringLiteral("</Codigo>")));
    // Covers both a missing code (-1) and a position too close to the top to have the product's
    // opening line, Ativo and Nome above it.
    if (i < 3)
        return {};
    QStringList r;
    // Starts two lines up, at Ativo, and stops before the closing product tag, so neither
    // enclosing tag is in the result.
    for (int j = i - 2; j < doc.size() && doc.at(j) != u"    </Produto>"; ++j)
        r << doc.at(j).trimmed();
    return r;
}

TEST_F(Catalogo, DocumentoComCodigoPublicoOuNumeroInativosEEscapado)
{
    // An inactive product stays in the XML with Ativo N, unlike in the workbook. The ampersand in
    // the brand must come out escaped.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET ATIVO = 'N', MARCA = 'B&B' WHERE NUMERO = :P"), {{QStringLiteral("P"), p1}});
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET ATIVO = 'S', MARCA = 'Cremer' WHERE NUMERO = :P"), {{QStringLiteral("P"), p0}});
    // The factor of the unit is what the document gives as QTD_Embalagem, hence the 12 expected
    // below.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE MEDIDAS SET FATOR = 12 WHERE NOME = 'PCT'"), {});
    // Without a packaging unit the product is left out altogether, even though it has a public
    // code.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET COD_EMBALAGEM = NULL, CODPUBLICO = 'SEMUN' WHERE NUMERO = :P"),
            {{QStringLiteral("P"), produto(3)}});
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET CODPUBLICO = '  ' WHERE NUMERO = :P"), {{QStringLiteral("P"), produto(4)}});
    const qint64 branco = produto(4);
    CatalogoBionexo cat(*a.dados);

    const QStringList doc = cat.Documento();

    EXPECT_EQ(doc.first(), QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?>"));
    EXPECT_EQ(doc.at(1), QStringLiteral("<Cadastro_Produto>"));
    EXPECT_EQ(doc.last(), QStringLiteral("</Cadastro_Produto>"));
    EXPECT_EQ(doc.at(2), QStringLiteral("    <Produto>"));
    const QStringList gaze = bloco(doc, QStringLiteral("4711"));
    // The stored name has an accented e and an ordinal sign. The document reduces them to plain
    // letters ("Esteril", "no") and then escapes the markup characters.
    EXPECT_EQ(gaze, (QStringList{QStringLiteral("<Ativo>S</Ativo>"),
                                 QStringLiteral("<Nome>Gaze &amp; Compressa &lt;Esteril&gt; no 7</Nome>"),
                                 QStringLiteral("<Codigo>4711</Codigo>"), QStringLiteral("<Marca_Preferida>Cremer</Marca_Preferida>"),
                                 QStringLiteral("<Embalagem>PCT</Embalagem>"), QStringLiteral("<QTD_Embalagem>12</QTD_Embalagem>"),
                                 QStringLiteral("<Id_Unidade_Medida>1</Id_Unidade_Medida>"),
                                 QStringLiteral("<Id_Categoria>100</Id_Categoria>"), QStringLiteral("<Alternativa>S</Alternativa>"),
                                 QStringLiteral("<Marca_Padrao>"), QStringLiteral("<Ativo/>"), QStringLiteral("<Codigo_Marca/>"),
                                 QStringLiteral("<Nome_Marca/>"), QStringLiteral("</Marca_Padrao>")}));
    EXPECT_EQ(bloco(doc, QStringLiteral("0815")).mid(0, 4).join(u' '),
              QStringLiteral("<Ativo>N</Ativo> <Nome>Seringa D Avila 10ml</Nome> <Codigo>0815</Codigo> "
                             "<Marca_Preferida>B&amp;B</Marca_Preferida>"));
    // A public code "." or blank: the internal number.
    EXPECT_EQ(bloco(doc, QString::number(p2)).mid(1, 1), QStringList{QStringLiteral("<Nome>Luva de Procedimento</Nome>")});
    // Fourteen lines is a full block, the same size as the one compared for 4711; a product not
    // found would give zero.
    EXPECT_EQ(bloco(doc, QString::number(branco)).size(), 14);
    EXPECT_TRUE(bloco(doc, QStringLiteral("SEMUN")).isEmpty());
    // Checked on the raw document because bloco trims the indentation away.
    EXPECT_TRUE(doc.contains(QStringLiteral("            <Codigo_Marca/>")));
}

TEST_F(Catalogo, PostaOEnvelopeAoServicoEMostraAResposta)
{
    HttpStub stub;
    stub.responde(200,
                  "<?xml version=\"1.0\"?><S:Envelope xmlns:S=\"http://schemas.xmlsoap.org/soap/envelope/\"><S:Body>"
                  "<ns2:postResponse xmlns:ns2=\"http://bionexo.teste/\"><return>OK;Recebidos 42 produtos</return>"
                  "</ns2:postResponse></S:Body></S:Envelope>",
                  "text/xml");
    QTemporaryDir raiz;
    // The export does not create this folder; the next test shows that it stops when the folder is
    // absent.
    ASSERT_TRUE(QDir(raiz.path()).mkdir(QStringLiteral("zelvaro")));
    CatalogoBionexo cat(*a.dados);
    cat.PastaBase = raiz.path();
    cat.Endereco = stub.url() + QStringLiteral("/bionexo-wsEAR-bionexo-wsn/BionexoBean");
    cat.Namespace = QStringLiteral("http://bionexo.teste/");
    cat.Login = QStringLiteral("hospital");
    cat.Senha = QStringLiteral("s3nh@<1>");

    cat.ExportaXMLProdutosBioNexo();

    const QString copia = raiz.path() + QStringLiteral("/zelvaro/upload_cadastro_produto_marcas_homologadas_WI.xml");
    const QString texto = conteudo(copia);
    // The file ends each line with CR LF, the last one included. Documento is called again for the
    // comparison, so it must give the same lines for unchanged data.
    EXPECT_EQ(texto, cat.Documento().join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    // Stops the test when nothing was posted, since the next line takes the first request.
    ASSERT_EQ(stub.pedidos().size(), 1u);
    const HttpStub::Pedido pedido = stub.pedidos().at(0);
    EXPECT_EQ(pedido.metodo, QByteArray("POST"));
    EXPECT_EQ(pedido.alvo, QByteArray("/bionexo-wsEAR-bionexo-wsn/BionexoBean"));
    // The SOAPAction header is sent as an empty quoted string, two quote characters, and is not
    // omitted.
    EXPECT_EQ(pedido.cabecalhos.value("soapaction"), QByteArray("\"\""));
    EXPECT_TRUE(pedido.cabecalhos.value("content-type").startsWith("text/xml"));
    const QString corpo = QString::fromUtf8(pedido.corpo);
    // The document travels as text inside the envelope, so it is escaped a second time: & in a
    // name is &amp; in the document and &amp;amp; in the body. Login and password are escaped
    // once.
    for (const char *parte : {"xmlns:bio=\"http://bionexo.teste/\"", "<bio:post>", "<login>hospital</login>",
                              "<password>s3nh@&lt;1&gt;</password>", "<operation>WIP</operation>", "<parameters></parameters>",
                              "<xml>&lt;?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\" ?&gt;\r\n&lt;Cadastro_Produto&gt;",
                              "Gaze &amp;amp; Compressa"})
        EXPECT_TRUE(corpo.contains(QString::fromUtf8(parte))) << parte;
    // The service's answer is shown first and the path of the saved copy second, each as its own
    // message.
    EXPECT_EQ(a.prompter.texts(), (QStringList{QStringLiteral("OK;Recebidos 42 produtos"),
                                               QStringLiteral("Arquivo xml exportado com sucesso na pasta: ") + copia}));
}

TEST_F(Catalogo, ServicoInacessivelOuSemConfiguracaoOuSemPastaSaoDitos)
{
    QTemporaryDir raiz;
    CatalogoBionexo cat(*a.dados);
    cat.PastaBase = raiz.path();
    cat.Namespace = QStringLiteral("urn:x");
    cat.Login = QStringLiteral("l");
    cat.Senha = QStringLiteral("s");
    // A loopback port with no server behind it, so the connection fails without leaving the
    // machine.
    cat.Endereco = QStringLiteral("http://127.0.0.1:%1/ws").arg(PortaSemServidor());

    // No "zelvaro" folder: nothing written, nothing posted.
    EXPECT_THROW(cat.ExportaXMLProdutosBioNexo(), SilentAbort);
    // One message per failure. The size is asserted because the next line reads element 0.
    ASSERT_EQ(a.prompter.shown.size(), 1u);
    EXPECT_TRUE(a.prompter.shown.at(0).text.contains(QStringLiteral("Nenhum arquivo foi gravado e nada foi enviado")));

    ASSERT_TRUE(QDir(raiz.path()).mkdir(QStringLiteral("zelvaro")));
    // The same object is used for all three failures, so earlier messages must go before each new
    // count.
    a.prompter.shown.clear();
    EXPECT_THROW(cat.ExportaXMLProdutosBioNexo(), SilentAbort);
    ASSERT_EQ(a.prompter.shown.size(), 1u);
    EXPECT_EQ(a.prompter.shown.at(0).kind, Prompter::Kind::Error);
    EXPECT_TRUE(a.prompter.shown.at(0).text.startsWith(QStringLiteral("Não foi possível enviar o catálogo ao Bionexo")));
    // The copy is written before the post, so it stays on disk when the service cannot be reached.
    EXPECT_TRUE(QFile::exists(cat.ArquivoCatalogo()));

    a.prompter.shown.clear();
    // The address, namespace and login are still filled in; one blank setting is enough to refuse
    // the export and name the configuration section.
    cat.Senha.clear();
    EXPECT_THROW(cat.ExportaXMLProdutosBioNexo(), SilentAbort);
    ASSERT_EQ(a.prompter.shown.size(), 1u);
    EXPECT_TRUE(a.prompter.shown.at(0).text.contains(QStringLiteral("config.ini, seção [bionexo]")));
}

TEST_F(Catalogo, FalhaSoapEhMostradaComoErro)
{
    HttpStub stub;
    // The fault arrives with HTTP status 500. The user must see the text of faultstring and not a
    // message about the status.
    stub.responde(500,
                  "<S:Envelope xmlns:S=\"http://schemas.xmlsoap.org/soap/envelope/\"><S:Body><S:Fault><faultcode>S:Server"
                  "</faultcode><faultstring>Login invalido</faultstring></S:Fault></S:Body></S:Envelope>",
                  "text/xml");
    QTemporaryDir raiz;
    ASSERT_TRUE(QDir(raiz.path()).mkdir(QStringLiteral("zelvaro")));
    CatalogoBionexo cat(*a.dados);
    cat.PastaBase = raiz.path();
    cat.Endereco = stub.url();
    cat.Namespace = QStringLiteral("urn:x");
    cat.Login = QStringLiteral("l");
    cat.Senha = QStringLiteral("s");
    EXPECT_THROW(cat.ExportaXMLProdutosBioNexo(), SilentAbort);
    // The whole list is compared, so a success message after the refusal would fail the test too.
    EXPECT_EQ(a.prompter.texts(), QStringList{QStringLiteral("O Bionexo recusou o catálogo:\rLogin invalido")});
}

TEST_F(Catalogo, PlanilhaLidaDeVoltaSoAtivosComGrupoEUnidade)
{
    // One product is excluded for being inactive and the next for having no group; both codes must
    // be absent from the sheet.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET ATIVO = 'N' WHERE NUMERO = :P"), {{QStringLiteral("P"), p1}});
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET GRUPO = NULL WHERE NUMERO = :P"), {{QStringLiteral("P"), p2}});
    // A product never bought.
    const qint64 nunca = le(a.dbs.zelva(), QStringLiteral("INSERT INTO PRODUTOS (NUMERO, A_NOME, TIPO, GRUPO, COD_EMBALAGEM, ATIVO) SELECT 0, "
                                           "'Atadura Crepe 10 cm', TIPO, GRUPO, COD_EMBALAGEM, 'S' FROM PRODUTOS WHERE NUMERO = :P "
                                           "RETURNING NUMERO"),
                            {{QStringLiteral("P"), p0}})
                             .toLongLong();
    // With no number returned, the search for its row further down would have no meaning.
    ASSERT_GT(nunca, 0);
    QTemporaryDir raiz;
    CatalogoBionexo cat(*a.dados);
    cat.PastaBase = raiz.path();

    cat.ExportaExcelProdutosBioNexo();

    const QString arquivo = raiz.path() + QStringLiteral("/bionexo.xlsx");
    EXPECT_EQ(a.prompter.texts(), QStringList{QStringLiteral("Arquivo Excel exportado com sucesso na pasta: ") + arquivo});
    const XlsxReader::Sheet s = XlsxReader::readFirstSheet(arquivo);
    ASSERT_TRUE(s.ok) << s.message.toStdString();
    EXPECT_EQ(s.rows.at(0), (QStringList{QStringLiteral("Descrição do Item"), QStringLiteral("Codigo Interno"),
                                         QStringLiteral("Unidade de Compra"), QStringLiteral("Marca"),
                                         QStringLiteral("Consumo Médio Mensal"), QStringLiteral("Ultimo Preço de Compra"),
                                         QStringLiteral("Familia"), QStringLiteral("Data Ultima Compra")}));
    QStringList codigos;
    int gaze = -1, semCompra = -1;
    // rows counts from 0 and cell from 1, so row r is read as r + 1. Starting at 1 skips the
    // headings, and column 2 is the internal code.
    for (int r = 1; r < s.rows.size(); ++r) {
        codigos << s.cell(r + 1, 2);
        if (s.cell(r + 1, 2) == QString::number(p0))
            gaze = r + 1;
        if (s.cell(r + 1, 2) == QString::number(nunca))
            semCompra = r + 1;
    }
    EXPECT_FALSE(codigos.contains(QString::number(p1)));
    EXPECT_FALSE(codigos.contains(QString::number(p2)));
    ASSERT_GT(gaze, 0);
    // The workbook keeps the accents, the ordinal sign and the markup characters that the XML
    // document replaces or escapes.
    EXPECT_EQ(s.cell(gaze, 1), QStringLiteral("Gaze & Compressa <Estéril> nº 7"));
    EXPECT_EQ(s.cell(gaze, 3), QStringLiteral("PCT"));
    // The last purchase of a product: the unit price of its newest entry line, rounded to cents.
    const QVariant ultima = le(a.dbs.zelva(), QStringLiteral("SELECT FIRST 1 E2.UNITARIO FROM ENTRA2 E2 JOIN ENTRA1 E1 ON E1.NUMERO = "
                                              "E2.ENTRADA WHERE E2.NUMERO = :P ORDER BY E1.DATA DESC"),
                               {{QStringLiteral("P"), p0}});
    // The demo stock may hold no entry for this product, and then there is no price to compare.
    if (!ultima.isNull()) {
        // Half-even rounding sends a tie to the even cent: 2.345 becomes 2.34 and 2.355 becomes
        // 2.36.
        EXPECT_EQ(Decimal::parse(s.cell(gaze, 6))->toString(),
                  Convert::toDecimal(ultima).rounded(2, Decimal::Rounding::HalfEven).toString());
    }
    ASSERT_GT(semCompra, 0);
    // A product never bought still gets a row, with price 0 and an empty date.
    EXPECT_EQ(s.cell(semCompra, 6), QStringLiteral("0"));
    EXPECT_EQ(s.cell(semCompra, 8), QString());
    EXPECT_EQ(codigos.size(), s.rows.size() - 1);
}

// ---------------------------------------------------------------- headquarters

class Matriz : public AmbienteBionexo {
protected:
    void SetUp() override
    {
        AmbienteBionexo::SetUp();
        // These are static and outlive the object, so values left by an earlier test would be used
        // in place of the parameters stored below.
        SincronizaMatriz::EnderecoBD.clear();
        SincronizaMatriz::UsuarioBD.clear();
        SincronizaMatriz::SenhaBD.clear();
        Database &m = sede.zelva();
        // The address is the file of the second database. User and password get default values
        // when the test connection reports none, because the synchronisation needs all three
        // defined.
        a.parametroEmpresa(QStringLiteral("PadraoMatMedSedeEndBD"), sede.path(QStringLiteral("zelva")));
        a.parametroEmpresa(QStringLiteral("PadraoMatMedSedeUserBD"), m.user().isEmpty() ? QStringLiteral("SYSDBA") : m.user());
        a.parametroEmpresa(QStringLiteral("PadraoMatMedSedeSenhaBD"),
                           m.password().isEmpty() ? QStringLiteral("masterkey") : m.password());
    }
    void TearDown() override
    {
        // Cleared again so that no later test in the process is pointed at this fixture's
        // headquarters copy.
        SincronizaMatriz::EnderecoBD.clear();
        SincronizaMatriz::UsuarioBD.clear();
        SincronizaMatriz::SenhaBD.clear();
        AmbienteBionexo::TearDown();
    }
    void naSede(const QString &sql, const QVariantMap &v = {})
    {
        // The transaction ends when the helper returns, so the change is over before the
        // synchronisation reads the headquarters.
        Transaction tr(sede.zelva());
        executa(tr, sql, v);
    }
    QString nome(qint64 p) { return le(a.dbs.zelva(), QStringLiteral("SELECT A_NOME FROM PRODUTOS WHERE NUMERO = :P"), {{QStringLiteral("P"), p}}).toString(); }

    // A second, separate copy of the demo content: renaming a product here leaves the local one as
    // it was.
    TestDatabases sede{TestDatabases::Content::Demo};
};

TEST_F(Matriz, OfereceONomeDaSedeEPulaCodigoInvalidoOuDesconhecido)
{
    // Local products point at headquarters products by number: one renamed there, one with
    // the same name, one code that is not a number, one the headquarters lacks, one "." and
    // one blank, which are not examined.
    const qint64 s0 = produto(4), s1 = produto(5);
    // Clears every code first, so only the products set up below can produce questions or
    // messages. The exact count of four depends on it.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET CODPUBLICO = NULL"), {});
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET CODPUBLICO = :C, A_NOME = 'Soro Fisiologico 0,9%' WHERE NUMERO = :P"),
            {{QStringLiteral("C"), QString::number(s0)}, {QStringLiteral("P"), p0}});
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET CODPUBLICO = :C, A_NOME = 'Agulha 25x7' WHERE NUMERO = :P"),
            {{QStringLiteral("C"), QString::number(s1)}, {QStringLiteral("P"), p1}});
    // Text that merely begins with a number must be reported as not identified and must not match
    // headquarters product 1.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET CODPUBLICO = '1 or 1=1' WHERE NUMERO = :P"), {{QStringLiteral("P"), p2}});
    // A well-formed number with no headquarters product behind it, the other way to end up not
    // identified.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET CODPUBLICO = '99999999' WHERE NUMERO = :P"), {{QStringLiteral("P"), produto(3)}});
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET CODPUBLICO = '.' WHERE NUMERO = :P"), {{QStringLiteral("P"), produto(6)}});
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET CODPUBLICO = '  ' WHERE NUMERO = :P"), {{QStringLiteral("P"), produto(7)}});
    // The doubled quote is one apostrophe in SQL. The name has to reach the local row with that
    // apostrophe and its accents intact.
    naSede(QStringLiteral("UPDATE PRODUTOS SET A_NOME = 'SORO FISIOLÓGICO 0,9% D''ÁGUA 500ML' WHERE NUMERO = :P"),
           {{QStringLiteral("P"), s0}});
    naSede(QStringLiteral("UPDATE PRODUTOS SET A_NOME = 'Agulha 25x7' WHERE NUMERO = :P"), {{QStringLiteral("P"), s1}});
    // One answer is enough, since only p0 differs in name; p1 already matches and must not raise a
    // question.
    a.prompter.answers = {Prompter::mrYes};

    SincronizaMatriz s(*a.dados);
    s.SincronizaProdutosMatriz();

    EXPECT_EQ(nome(p0), QStringLiteral("SORO FISIOLÓGICO 0,9% D'ÁGUA 500ML"));
    EXPECT_EQ(nome(p1), QStringLiteral("Agulha 25x7"));
    EXPECT_EQ(s.Atualizados, 1);
    // The code that is not a number and the number unknown to the headquarters; the "." and the
    // blank code are not counted.
    EXPECT_EQ(s.NaoIdentificados, 2);
    const QStringList t = a.prompter.texts();
    // One question about a name, two products not identified and the closing message make four.
    ASSERT_EQ(t.size(), 4) << t.join(u'\n').toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Nomeclatura diferente. Gostaria de atualizar?\rNome Local: Soro Fisiologico 0,9%\r"
                                          "Nome Matriz: SORO FISIOLÓGICO 0,9% D'ÁGUA 500ML")));
    EXPECT_TRUE(t.contains(QStringLiteral("Produto não identificado no cadastro da matriz.\r\"Código Matriz\":1 or 1=1\r"
                                          "Código Local:%1\rNome:Luva de Procedimento")
                               .arg(p2)));
    EXPECT_EQ(t.last(), QStringLiteral("Termino da sincronia."));
}

TEST_F(Matriz, NaoDeixaONomeEPerguntaDeNovoEConexaoSemParametrosAvisa)
{
    const qint64 s0 = produto(4);
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET CODPUBLICO = NULL"), {});
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET CODPUBLICO = :C, A_NOME = 'Soro' WHERE NUMERO = :P"),
            {{QStringLiteral("C"), QString::number(s0)}, {QStringLiteral("P"), p0}});
    // The names differ by one trailing space only, and that must count as a difference, so they
    // are compared untrimmed.
    naSede(QStringLiteral("UPDATE PRODUTOS SET A_NOME = 'Soro ' WHERE NUMERO = :P"), {{QStringLiteral("P"), s0}});
    // One refusal for each of the two runs below.
    a.prompter.answers = {Prompter::mrNo, Prompter::mrNo};
    SincronizaMatriz s(*a.dados);
    s.SincronizaProdutosMatriz();
    s.SincronizaProdutosMatriz();
    EXPECT_EQ(nome(p0), QStringLiteral("Soro"));
    // The refusal is not remembered: the second run asks the same question again.
    EXPECT_EQ(a.prompter.texts().count(QStringLiteral("Nomeclatura diferente. Gostaria de atualizar?\rNome Local: Soro\r"
                                                      "Nome Matriz: Soro ")),
              2);

    a.prompter.shown.clear();
    // The static address may still hold the value of the runs above, so it is cleared for the
    // empty parameter to count. User and password stay defined; the missing address alone stops
    // the run.
    SincronizaMatriz::EnderecoBD.clear();
    a.parametroEmpresa(QStringLiteral("PadraoMatMedSedeEndBD"), QString());
    EXPECT_THROW(s.SincronizaProdutosMatriz(), SilentAbort);
    EXPECT_EQ(a.prompter.texts(),
              QStringList{QStringLiteral("Endereço, Usuário e Senha do Banco de Dados da Matriz não foram definidos. Para "
                                         "prosseguir é preciso definir em parâmetros da empresa.")});
}

} // namespace
