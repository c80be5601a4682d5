// The purchase order printout and its print command: the document's titles and letterhead,
// the lines, money formats and notes as they come out in the PDF, the barcode on the page,
// the signature rule and block, the document store, the e-mail to a loopback SMTP server and
// the WhatsApp notice to a loopback gateway.

#include "report/ReportInkHelpers.h"
#include "purchasing/AmbientePC.h"

#include "base/SilentAbort.h"
#include "core/AssinaturaPedido.h"
#include "core/WhatsApp.h"
#include "imagens/ImageStore.h"
#include "purchasing/TRelPC.h"
#include "purchasing/TRelPCDados.h"
#include "report/Barcode.h"
#include "report/PdfRenderer.h"
#include "report/ReportDocument.h"
#include "report/ReportTestHelpers.h"
#include "support/HttpStub.h"
#include "support/ScriptedPrompter.h"
#include "support/SmtpSink.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>

#include <cmath>

namespace {

using namespace TRelPCDados;

// The trailing "-" makes pdftotext write to standard output, which runTool hands back, so no text
// file is left behind. With -layout the words keep their place on the page, and columns that print
// side by side come out on the same line of text.
QString pdfEmTexto(const QString &arquivo)
{
    return runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
}

// Builds a small picture in memory and returns it JPEG-encoded, ready to be attached as a
// signature. The fill matters because a new QImage has undefined pixels, and the buffer has to be
// open for writing before save can put its bytes into b.
QByteArray jpeg()
{
    QImage i(40, 20, QImage::Format_RGB32);
    i.fill(Qt::darkBlue);
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    i.save(&buf, "JPG");
    return b;
}

// ---------------------------------------------------------------- rules without a page

TEST(TRelPCDadosTest, TitlesFollowTheKindTheContentsAndTheCompanysTitle)
{
    // Each row gives the kind, whether there are products, the company's own title and the
    // caller's title, then the three expected texts. Padded kinds must match like trimmed ones. A
    // kind that is neither order nor price request takes the caller's title, or the general one
    // when that is empty. The company's title replaces the title of both kinds, and with it a
    // request without products still says "Local de Entrega".
    const struct {
        const char *tipo;
        bool produtos;
        const char *label, *chamador, *titulo, *entrega, *principal;
    } casos[] = {
        {"P-Pedido", true, "", "", "Pedido de Compras", "Local de Entrega", "Dados Principais do Pedido"},
        {"P-Pedido    ", false, "", "", "Autorização de Serviços", "Local p/ Prestação do Serviço(s)",
         "Dados da Prestação do Serviço(s)"},
        {"O-Orçamento ", true, "", "", "Tomada de Preços", "Local de Entrega", "Dados Principais do Pedido"},
        {"X", true, "", "", "Pedido/Orcamento de Compras", "Local de Entrega", "Dados Principais do Pedido"},
        {"X", true, "", "Outro", "Outro", "Local de Entrega", "Dados Principais do Pedido"},
        {"P-Pedido", true, "Autorização de Fornecimento", "", "Autorização de Fornecimento", "Local de Entrega",
         "Dados Principais do Pedido"},
        {"O-Orçamento", false, "Autorização de Fornecimento", "", "Autorização de Fornecimento", "Local de Entrega",
         "Dados Principais do Pedido"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tipo);
        // The table holds UTF-8 literals with accented letters, so they go through fromUtf8;
        // reading them as Latin-1 would turn each accent into two characters and no row with one
        // would match.
        const Titulos t = TitulosDoDocumento(QString::fromUtf8(c.tipo), c.produtos, QString::fromUtf8(c.label),
                                             QString::fromUtf8(c.chamador));
        EXPECT_EQ(t.titulo, QString::fromUtf8(c.titulo));
        EXPECT_EQ(t.entrega, QString::fromUtf8(c.entrega));
        EXPECT_EQ(t.principal, QString::fromUtf8(c.principal));
    }
    // Prices belong to an order, even when its kind arrives padded with blanks, and are withheld
    // from a price request, where the supplier is the one to fill them in.
    EXPECT_TRUE(ImprimePrecos(QStringLiteral("P-Pedido    ")));
    EXPECT_FALSE(ImprimePrecos(QStringLiteral("O-Orçamento")));
}

TEST(TRelPCDadosTest, TaxNumberPhoneAndProductTexts)
{
    EXPECT_EQ(FormataCNPJ(QStringLiteral("12345678000190")), QStringLiteral("12.345.678/0001-90"));
    // The leading trunk zero is dropped: 03132145000 becomes area 31 and number 3214-5000. An
    // empty phone still gives the punctuation, "() -", and the e-mail body further down expects
    // that same text.
    EXPECT_EQ(FormataTelefone(QStringLiteral("03132145000")), QStringLiteral("(31) 3214-5000"));
    EXPECT_EQ(FormataTelefone(QString()), QStringLiteral("() -"));
    // The name is trimmed, then lot and expiry are added as separate pieces, the expiry with a
    // two-digit year. A blank lot or an invalid date drops its own piece together with the comma,
    // so the two can be missing independently.
    EXPECT_EQ(TextoProduto(QStringLiteral(" DIPIRONA 500MG  "), QStringLiteral("A12"), QDate(2025, 12, 31)),
              QStringLiteral("DIPIRONA 500MG, Lt. A12, Val. 31/12/25"));
    EXPECT_EQ(TextoProduto(QStringLiteral("GAZE"), QStringLiteral("  "), QDate()), QStringLiteral("GAZE"));
    EXPECT_EQ(TextoProduto(QStringLiteral("GAZE"), QString(), QDate(2026, 1, 2)), QStringLiteral("GAZE, Val. 02/01/26"));
}

TEST(TRelPCDadosTest, SignatureBlockByTheCompanysModel)
{
    auto signatario = [](const char *nome, const char *funcao, const char *tel = "") {
        Signatario s;
        s.existe = true;
        s.nome = QString::fromUtf8(nome);
        s.email = s.nome.toLower() + QStringLiteral("@h.test");
        s.funcao = QString::fromUtf8(funcao);
        s.telefone2 = QString::fromUtf8(tel);
        return s;
    };
    // The common starting point has a logged user and a president but no buyer, controller or
    // superintendent, and no model. The later inputs are copies of it, so each one shows just the
    // effect of what it adds.
    EntradaAssinatura base;
    base.titulo = PedidoDeCompras;
    base.telefoneEmpresa = QStringLiteral("03132145000");
    base.logado = signatario("LOGADO", "Analista");
    base.presidente = signatario("PRESIDENTE", "Provedor");

    // Unsigned, designed layout: the logged user with the company's phone; no management column.
    BlocoAssinatura b = MontaAssinaturas(base);
    // Without a buyer's signature the logged user stands in. That user has no phone here, so the
    // company's number is formatted in its place.
    EXPECT_EQ(b.nomeComprador, QStringLiteral("LOGADO"));
    EXPECT_EQ(b.telefoneComprador, QStringLiteral("(31) 3214-5000"));
    EXPECT_FALSE(b.esquerdaVisivel);
    EXPECT_FALSE(b.funcaoVisivel);
    EXPECT_EQ(b.legendaDireita, QStringLiteral("Diretoria"));

    EntradaAssinatura e = base;
    // This buyer has a phone of her own, which must win over the company's: 03199998888 prints as
    // (31) 9999-8888.
    e.comprador = signatario("ANA", "Compradora Senior", "03199998888");
    e.controladoria = signatario("BRUNO", "");
    e.superintendente = signatario("CARLA", "Superintendente Geral");
    // With gerencia set and a controller present, the left column appears under the caption
    // "Gerência"; without them it was hidden above.
    e.gerencia = true;
    b = MontaAssinaturas(e);
    EXPECT_EQ(b.nomeComprador, QStringLiteral("ANA"));
    EXPECT_EQ(b.telefoneComprador, QStringLiteral("(31) 9999-8888"));
    EXPECT_TRUE(b.esquerdaVisivel);
    EXPECT_EQ(b.legendaEsquerda, QStringLiteral("Gerência"));

    // Expected captions and visibility for one and the same set of signers under each company
    // model. Model "C" hides the buyer's function, e-mail, name and both separators, and moves the
    // buyer's picture to the date column, whose caption becomes "Comprador". The unknown model "X"
    // must fall back to the designed layout, which ignores the signers' functions and keeps the
    // fixed captions.
    const struct {
        const char *modelo;
        const char *esquerda, *funcao, *direita, *data;
        bool funcaoVisivel, emailVisivel, nomeVisivel, sep1, sep2, naData;
    } casos[] = {
        {"S", "Lider do Processo", "Compradora Senior", "Superintendente Geral", "Data", true, false, true, true, false, false},
        {"C", "Gestor", "Comprador", "Superintendente Geral", "Comprador", false, false, false, false, false, true},
        {"N", "Gerência", "Compradora Senior", "Superintendente Geral", "Data", true, true, true, true, true, false},
        {"X", "Gerência", "Comprador", "Diretoria", "Data", false, true, true, true, true, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.modelo);
        // The input is reused and just the model changes, so a difference between two rows can
        // come from nothing but the model.
        e.modelo = QString::fromLatin1(c.modelo);
        b = MontaAssinaturas(e);
        EXPECT_EQ(b.legendaEsquerda, QString::fromUtf8(c.esquerda));
        EXPECT_EQ(b.funcaoComprador, QString::fromUtf8(c.funcao));
        EXPECT_EQ(b.legendaDireita, QString::fromUtf8(c.direita));
        EXPECT_EQ(b.legendaData, QString::fromUtf8(c.data));
        EXPECT_EQ(b.funcaoVisivel, c.funcaoVisivel);
        EXPECT_EQ(b.emailVisivel, c.emailVisivel);
        EXPECT_EQ(b.nomeVisivel, c.nomeVisivel);
        EXPECT_EQ(b.separador1Visivel, c.sep1);
        EXPECT_EQ(b.separador2Visivel, c.sep2);
        EXPECT_EQ(b.figuraCompradorNaData, c.naData);
    }

    // Model "N" without the third signature: the president's function, and while the order is
    // unsigned, the logged user's function under the buyer.
    EntradaAssinatura n = base;
    // Built from base and not from e, so there is neither superintendent nor buyer: the right
    // caption falls back to the president's "Provedor" and the buyer's function to the logged
    // user's "Analista".
    n.modelo = QStringLiteral("N");
    b = MontaAssinaturas(n);
    EXPECT_EQ(b.legendaDireita, QStringLiteral("Provedor"));
    EXPECT_EQ(b.funcaoComprador, QStringLiteral("Analista"));
    // Another title (a company-chosen one) keeps the designed layout.
    e.titulo = QStringLiteral("Autorização de Fornecimento");
    // The input still has a superintendent and now asks for model "C", which would give
    // "Superintendente Geral" and hide the name. Getting "Diretoria" and a visible name shows that
    // the model is applied only under the title PedidoDeCompras.
    e.modelo = QStringLiteral("C");
    b = MontaAssinaturas(e);
    EXPECT_EQ(b.legendaDireita, QStringLiteral("Diretoria"));
    EXPECT_TRUE(b.nomeVisivel);
}

TEST(AssinaturaPedidoTest, ThresholdsAndSignerCombinations)
{
    const QString tres = QStringLiteral("impossível imprimir nota maior que R$ 5.000,00.\rnecessário 3 assinaturas");
    const QString duas = QStringLiteral("impossível imprimir nota\rnecessário no mínimo 2 assinaturas");
    // An empty refusal means the order may print. Two signatures are enough at 4999.00 but not at
    // 4999.50, which asks for three. The third signature on its own passes both a small and a
    // large amount, while the first or the second alone does not. With no signature at all the
    // amount picks the message: 0 asks for two, 5000.00 for three.
    const struct {
        const char *liquido;
        bool a1, a2, a3;
        QString recusa;
    } casos[] = {
        {"4999.00", true, true, false, {}},   {"4999.50", true, true, false, tres}, {"4999.01", true, true, true, {}},
        {"9000.00", false, false, true, {}},  {"100.00", false, false, true, {}},   {"100.00", true, false, false, duas},
        {"100.00", false, true, false, duas}, {"0", false, false, false, duas},     {"5000.00", false, false, false, tres},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.liquido);
        // Amounts are parsed from text into Decimal so that values next to the limit, such as
        // 4999.01, are compared exactly and not as rounded binary fractions.
        EXPECT_EQ(RecusaAssinaturaPedido(Decimal::parse(QString::fromLatin1(c.liquido)).value(), c.a1, c.a2, c.a3), c.recusa);
    }
}

// ---------------------------------------------------------------- the printout over the database

class TRelPCTest : public AmbientePC {
protected:
    // The base set-up comes first because it provides the databases that the update needs. The
    // letterhead fields get known values and the optional ones are emptied, so that the printout's
    // text can be compared with fixed strings.
    void SetUp() override
    {
        AmbientePC::SetUp();
        Transaction f(a.dbs.fatura());
        executa(f, QStringLiteral("UPDATE EMPRESAS SET CNPJ = '12345678000190', RAZAOSOCIAL = 'HOSPITAL SAO LUCAS', "
                                             "TELEFONE = '03132145000', EMAIL = 'contato@hsl.test', MENSAGEM = NULL, "
                                             "EMITENF = NULL"));
        // The company query is closed after the update so that its next opening reads the new row
        // instead of what was loaded during the base set-up.
        a.dados->Empresas().close();
    }

    // An order of `tipo` with products (names, quantities, prices) and services.
    qint64 pedido(const QString &tipo, int produtos, int servicos, const QString &total = QStringLiteral("100"))
    {
        PedidoGravado g;
        g.tipo = tipo;
        // The total is written to the header as given and is not worked out from the lines. A test
        // can therefore ask for a 6000 order with a single line of 2 at 1.5 when it needs to cross
        // a signature limit.
        g.total = total;
        const qint64 n = criaPedido(g);
        // Line i uses product i of the environment, so a test can find a given line again through
        // produto(i).
        for (int i = 0; i < produtos; ++i)
            criaLinha(n, produto(i), QStringLiteral("2"), QStringLiteral("1.5"));
        for (int i = 0; i < servicos; ++i)
            executa(a.dbs.zelva(), QStringLiteral("INSERT INTO PC_SERVICOS (SEQUENCIA, PEDIDOPC, DESCRICAO, QUANTIDADE, UNITARIO) "
                                   "VALUES (0, :P, :D, 1, 250)"),
                    {{QStringLiteral("P"), n}, {QStringLiteral("D"), QStringLiteral("SERVICO %1 DE MANUTENCAO").arg(i + 1)}});
        return n;
    }

    // Prepares the report, renders it to pc.pdf in the fixture's folder and returns the text of
    // that file. Each call overwrites the same file, and the barcode test relies on it still being
    // there afterwards. Pass doc to look at single elements as well, which the flat text cannot
    // tell apart.
    QString pdf(TRelPC &rel, ReportDocument *doc = nullptr)
    {
        // Declared outside the assertion because EXPECT_NO_THROW runs its statement in a block of
        // its own, and the document is needed after it.
        ReportDocument d;
        EXPECT_NO_THROW(d = rel.prepare());
        const QString arquivo = dir.filePath(QStringLiteral("pc.pdf"));
        const ExportResult r = PdfRenderer::render(d, arquivo);
        EXPECT_TRUE(r.ok) << r.message.toStdString();
        if (doc)
            *doc = d;
        // For a look at the page: ZELVARO_PDF_PC names where the last printout is copied.
        if (qEnvironmentVariableIsSet("ZELVARO_PDF_PC")) {
            // QFile::copy refuses to overwrite an existing file, so without this removal the copy
            // would stay at the first printout.
            QFile::remove(qEnvironmentVariable("ZELVARO_PDF_PC"));
            QFile::copy(arquivo, qEnvironmentVariable("ZELVARO_PDF_PC"));
        }
        return pdfEmTexto(arquivo);
    }
    // Collects the texts of one report element over all pages, in page order. An empty list means
    // that the element produced no item at all, which is stronger than finding no such words in
    // the PDF.
    static QStringList textos(const ReportDocument &doc, const QString &elemento)
    {
        QStringList out;
        for (const ReportPage &p : doc.pages)
            for (const ReportItem &i : p.items)
                if (i.element == elemento)
                    out << i.text;
        return out;
    }
    // Meant for items whose text says nothing, such as pictures and rich text: it asks whether the
    // element reached a page, whatever its text is.
    static bool temItem(const ReportDocument &doc, const QString &elemento)
    {
        for (const ReportPage &p : doc.pages)
            for (const ReportItem &i : p.items)
                if (i.element == elemento)
                    return true;
        return false;
    }

    QTemporaryDir dir;
};

TEST_F(TRelPCTest, ProductsOrderPrintsItsLinesNumberedAcrossServicesInTheStocksDecimals)
{
    // Three decimals in the stock's setting turn the unit price 1.5 into "1,500", which could not
    // be mistaken for the two-decimal form.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE ESTOQUE SET CASADECIMAL = '3' WHERE ESTOQUE = 1"), {});
    const qint64 n = pedido(QStringLiteral("P-Pedido"), 3, 2);
    // Just the first product gets a lot and an expiry, so its description must carry both.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PC2 SET LOTE = 'A12', VALIDADE = '2025-12-31' WHERE PEDIDOPC = :P AND NUMERO = :N"),
            {{QStringLiteral("P"), n}, {QStringLiteral("N"), produto(0)}});
    // Payment terms are filled, the carrier is null and the notes are RTF with a bold word. This
    // covers a field that prints, a label that must vanish with its empty field, and formatted
    // text.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PC1 SET PAG = '30 DIAS BOLETO', TRANSPORTE = NULL, OBSERVACAO = :O WHERE NUMERO = :P"),
            {{QStringLiteral("P"), n},
             {QStringLiteral("O"), QStringLiteral("{\\rtf1\\ansi {\\b Entregar} no almoxarifado central\\par}")}});
    // The name is read from the database rather than written here, so the check follows whatever
    // product the environment supplies; trimming removes the column's padding.
    const QString nome0 = le(a.dbs.zelva(), QStringLiteral("SELECT A_NOME FROM PRODUTOS WHERE NUMERO = :N"), {{"N", produto(0)}})
                              .toString()
                              .trimmed();

    TRelPC rel(*a.dados);
    rel.FechaConsultas();
    rel.Pedido(n);
    ReportDocument doc;
    const QString t = pdf(rel, &doc);
    EXPECT_TRUE(t.contains(QStringLiteral("Pedido de Compras"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Dados Principais do Pedido")));
    EXPECT_TRUE(t.contains(QStringLiteral("12.345.678/0001-90")));
    EXPECT_TRUE(t.contains(QStringLiteral("HOSPITAL SAO LUCAS")));
    // Taken from the report items because a long description may wrap, and in the PDF text its
    // pieces would be mixed with the neighbouring columns. Line breaks become blanks so that a
    // wrapped name matches again, and the "|" between items keeps a match from running over two of
    // them.
    const QString descricoes = textos(doc, QStringLiteral("PC2_DESCRICAO")).join(u'|').replace(u'\n', u' ');
    EXPECT_TRUE(descricoes.contains(nome0 + QStringLiteral(", Lt. A12, Val. 31/12/25"))) << descricoes.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("1,500"))) << "unit price in three decimals";
    EXPECT_TRUE(t.contains(QStringLiteral("Descricao dos Produtos")));
    EXPECT_TRUE(t.contains(QStringLiteral("Condicoes de Pagto:")));
    EXPECT_TRUE(t.contains(QStringLiteral("30 DIAS BOLETO")));
    EXPECT_TRUE(t.contains(QStringLiteral("Entregar no almoxarifado central")));
    EXPECT_FALSE(t.contains(QStringLiteral("Transportadora")));
    EXPECT_TRUE(t.contains(QStringLiteral("xPC1")));
    // Three products and two services share one counter, which therefore ends at 5.
    EXPECT_EQ(rel.Ordem, 5);
    // Products 1 to 3, services 4 and 5.
    EXPECT_EQ(textos(doc, QStringLiteral("OrdemServico")), (QStringList{QStringLiteral("4"), QStringLiteral("5")}));
    // The notes keep their bold piece: a rich-text item, not flattened text.
    EXPECT_TRUE(temItem(doc, QStringLiteral("OBSERVACAO")));

    // With instalments the table replaces the payment terms.
    executa(a.dbs.zelva(), QStringLiteral("INSERT INTO PC3 (SEQUENCIA, NUMERO, VENCIMENTO, VALOR) VALUES (0, :P, "
                           "(SELECT DATA FROM PC1 WHERE NUMERO = :P) + 30, 100)"),
            {{QStringLiteral("P"), n}});
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PC1 SET TRANSPORTE = 'TRANSPORTADORA RAPIDA' WHERE NUMERO = :P"), {{QStringLiteral("P"), n}});
    // The order is selected again after its rows were changed, so that the second printout is
    // prepared from the new carrier and instalment.
    rel.Pedido(n);
    const QString t2 = pdf(rel, &doc);
    EXPECT_FALSE(t2.contains(QStringLiteral("Condicoes de Pagto:")));
    EXPECT_TRUE(t2.contains(QStringLiteral("Numero de Dias")));
    // The instalment was inserted with a due date of the order's own date plus 30, so the column
    // shows 30 whatever day the test runs.
    EXPECT_EQ(textos(doc, QStringLiteral("DIAS")), QStringList{QStringLiteral("30")});
    EXPECT_TRUE(t2.contains(QStringLiteral("TRANSPORTADORA RAPIDA")));
}

TEST_F(TRelPCTest, ServicesOnlyOrderAndPriceRequestPrintTheirOwnTitlesAndWhatTheyShow)
{
    // No products and one service: an order kind that must nevertheless take the service titles
    // and leave out the product table.
    const qint64 servicos = pedido(QStringLiteral("P-Pedido"), 0, 1);
    TRelPC rel(*a.dados);
    rel.Pedido(servicos);
    const QString s = pdf(rel);
    EXPECT_TRUE(s.contains(QStringLiteral("Autorização de Serviços"))) << s.toStdString();
    EXPECT_TRUE(s.contains(QStringLiteral("Dados da Prestação do Serviço(s)")));
    EXPECT_FALSE(s.contains(QStringLiteral("Descricao dos Produtos")));
    EXPECT_TRUE(s.contains(QStringLiteral("SERVICO 1 DE MANUTENCAO")));

    // The same report object goes on to another order of another kind, so titles and sections left
    // over from the services order would show up here.
    const qint64 orcamento = pedido(QStringLiteral("O-Orçamento"), 2, 0, QStringLiteral("3.00"));
    rel.Pedido(orcamento);
    ReportDocument doc;
    const QString o = pdf(rel, &doc);
    EXPECT_TRUE(o.contains(QStringLiteral("Tomada de Preços"))) << o.toStdString();
    EXPECT_TRUE(o.contains(QStringLiteral("Descricao dos Produtos")));
    EXPECT_FALSE(o.contains(QStringLiteral("Valor Liquido")));
    // The lines do have a price, 1.5, which would print as "1,50". Its absence, together with the
    // missing PC2_UNITARIO items, shows that the price is left out and not merely zero.
    EXPECT_FALSE(o.contains(QStringLiteral("1,50")));
    EXPECT_TRUE(textos(doc, QStringLiteral("PC2_UNITARIO")).isEmpty());

    // The company's title wins over every kind.
    a.parametroEmpresa(QStringLiteral("LabelTituloPC"), QStringLiteral("Autorização de Fornecimento"));
    // The order printed is still the price request, whose own title was "Tomada de Preços" a
    // moment ago; the parameter alone changes it.
    rel.Pedido(orcamento);
    EXPECT_TRUE(pdf(rel).contains(QStringLiteral("Autorização de Fornecimento")));
}

TEST_F(TRelPCTest, LetterheadTakesTheInstallationsOverridesAndThePurchasingEmail)
{
    const qint64 n = pedido(QStringLiteral("P-Pedido"), 1, 0);
    TRelPC rel(*a.dados);
    rel.Pedido(n);
    EXPECT_TRUE(pdf(rel).contains(QStringLiteral("contato@hsl.test")));

    a.ctx.setIniConfig(std::make_unique<IniFile>(QDir(a.dbs.folder()).filePath(QStringLiteral("compras.ini"))));
    QFile ini(QDir(a.dbs.folder()).filePath(QStringLiteral("compras.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[main]\nemailcompras=compras@hsl.test\n");
    // Closing flushes the text to disk; until then a reader could find the file empty.
    ini.close();
    // The configuration object is made anew once the file has its contents, so the result does not
    // depend on what an object created earlier had already read.
    a.ctx.setIniConfig(std::make_unique<IniFile>(ini.fileName()));
    rel.Pedido(n);
    QString t = pdf(rel);
    EXPECT_TRUE(t.contains(QStringLiteral("compras@hsl.test")));

    // From here the company's parameters compete with the ini file, which is still in place. The
    // expected order for the e-mail is the parameter first, then the ini's emailcompras, then the
    // address in the company's row.
    a.parametroEmpresa(QStringLiteral("EMAILPedidoCompras"), QStringLiteral("af@hsl.test"));
    a.parametroEmpresa(QStringLiteral("CNPJPedidoCompras"), QStringLiteral("11.111.111/0001-11"));
    a.parametroEmpresa(QStringLiteral("RAZAOPedidoCompras"), QStringLiteral("FUNDACAO MANTENEDORA"));
    rel.Pedido(n);
    t = pdf(rel);
    EXPECT_TRUE(t.contains(QStringLiteral("af@hsl.test")));
    EXPECT_TRUE(t.contains(QStringLiteral("11.111.111/0001-11")));
    EXPECT_TRUE(t.contains(QStringLiteral("FUNDACAO MANTENEDORA")));
    // The parameter replaces the registered name instead of being printed beside it.
    EXPECT_FALSE(t.contains(QStringLiteral("HOSPITAL SAO LUCAS")));
}

TEST_F(TRelPCTest, CompanyTypeFourPrintsTheObligationsAndTheQuotedSuppliersInsteadOfSignatures)
{
    Transaction f(a.dbs.fatura());
    executa(f, QStringLiteral("UPDATE EMPRESAS SET TIPOEMPRESA = '4'"));
    a.dados->Empresas().close();
    // The quotation's number is taken from the insert itself, and the purchase reason is whichever
    // has the lowest index, so neither is tied to a fixed value.
    const qint64 cotacao = le(a.dbs.zelva(), QStringLiteral("INSERT INTO PEDIDO (NUMERO, DATA, CODIGO, MOTIVOCOMPRA) VALUES (0, CURRENT_DATE, 1, "
                                             "(SELECT MIN(INDICE) FROM MOTIVOCOMPRA)) RETURNING NUMERO"))
                               .toLongLong();
    // Links a supplier to the quotation with a price. The order below refers to the quotation, and
    // through it the printout reaches the name of this supplier.
    executa(a.dbs.zelva(), QStringLiteral("INSERT INTO VINCULO (NUMERO, PRODUTO, FORNECEDOR, TIPO, PEDIDO, ATIVO, PRECO) "
                           "VALUES (0, :PR, :F, 'P', :C, 'S', 1)"),
            {{QStringLiteral("PR"), produto(0)}, {QStringLiteral("F"), fornecedor(1)}, {QStringLiteral("C"), cotacao}});
    PedidoGravado g;
    g.cotacao = cotacao;
    const qint64 n = criaPedido(g);
    criaLinha(n, produto(0), QStringLiteral("1"), QStringLiteral("1"));
    const QString cotado = le(a.dbs.zelva(), QStringLiteral("SELECT NOME FROM CADASTRO WHERE FORNECEDOR = :F"), {{"F", fornecedor(1)}})
                               .toString()
                               .trimmed();
    TRelPC rel(*a.dados);
    rel.Pedido(n);
    const QString t = pdf(rel);
    EXPECT_TRUE(t.contains(QStringLiteral("São obrigações da contratada"))) << t.toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("Encarrecagado do Serviço de Farmacia")));
    EXPECT_TRUE(t.contains(cotado));
    // This receipt sentence belongs to the signature part, so its absence shows that the
    // obligations took that part's place and were not added to it.
    EXPECT_FALSE(t.contains(QStringLiteral("Recebemos a presente A.F.")));
}

// The bars on the rendered page, read back from a raster of the PDF, are the ones the barcode
// encoder gives for the order's number.
TEST_F(TRelPCTest, PageHeaderBarcodeCarriesTheOrderNumber)
{
    const qint64 n = pedido(QStringLiteral("P-Pedido"), 1, 0);
    TRelPC rel(*a.dados);
    rel.Pedido(n);
    ReportDocument doc;
    pdf(rel, &doc);
    ASSERT_FALSE(doc.pages.empty());
    // Grows to the rectangle around all the bar items on the first page, in millimetres. It stays
    // null when there are none, which the assertion below catches before the sizes are used.
    QRectF area;
    for (const ReportItem &i : doc.pages.front().items)
        if (i.element == u"Barras")
            area = area.isNull() ? i.rect : area.united(i.rect);
    ASSERT_FALSE(area.isNull());

    const int dpi = 600;
    // Millimetres to pixels: 600 / 25.4 is about 23.6 pixels for each millimetre, fine enough to
    // measure single bars.
    const double pxMm = dpi / 25.4;
    // Only the header's corner: a whole page at this resolution is too big a picture.
    const QRect corte(int((area.left() - 5) * pxMm), int((area.top() - 5) * pxMm), int((area.width() + 10) * pxMm),
                      int((area.height() + 10) * pxMm));
    QProcess p;
    // The crop is given in pixels at the requested resolution, which is why it was converted
    // beforehand. It starts 5 mm before the bars and is 10 mm larger than them, leaving a white
    // margin on every side.
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QStringLiteral("1"),
                                         QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-gray"),
                                         QStringLiteral("-x"), QString::number(corte.x()), QStringLiteral("-y"),
                                         QString::number(corte.y()), QStringLiteral("-W"), QString::number(corte.width()),
                                         QStringLiteral("-H"), QString::number(corte.height()),
                                         QStringLiteral("-png"), dir.filePath(QStringLiteral("pc.pdf")),
                                         dir.filePath(QStringLiteral("pagina"))});
    ASSERT_TRUE(p.waitForFinished(60000));
    QDir d(dir.path());
    // pdftoppm adds the page number to the name, with a number of digits that depends on the
    // document's page count, so the file is looked up by pattern.
    const QStringList png = d.entryList({QStringLiteral("pagina*.png")});
    ASSERT_EQ(png.size(), 1);
    const QImage pagina(d.filePath(png.at(0)));
    ASSERT_FALSE(pagina.isNull());
    // One row of pixels through the middle of the bars is enough. The crop's origin is subtracted
    // because the picture begins at the crop and not at the page's corner.
    const int y = int((area.top() + area.height() / 2) * pxMm) - corte.y();
    // The scan starts and ends 1 mm outside the bars, well within the 5 mm margin, so the first
    // and the last bar are seen with both edges.
    const int x0 = int((area.left() - 1) * pxMm) - corte.x(), x1 = int((area.right() + 1) * pxMm) - corte.x();
    std::vector<std::pair<int, int>> barras; // start, width in pixels
    for (int x = x0; x <= x1; ++x) {
        const bool escuro = qGray(pagina.pixel(x, y)) < 128;
        // A dark pixel opens a new bar unless it directly follows the last one. With a bar
        // starting at 10 and 3 wide, a dark pixel at 13 widens it to 4, while one at 15 after a
        // light 14 starts the next bar.
        if (escuro && (barras.empty() || barras.back().first + barras.back().second != x))
            barras.push_back({x, 1});
        else if (escuro)
            ++barras.back().second;
    }
    const Barcode::Symbol s = Barcode::encode(BarcodeType::Code128A, QString::number(n));
    ASSERT_FALSE(s.isEmpty());
    // Must be fatal: the loop below uses one index for both lists.
    ASSERT_EQ(barras.size(), s.bars.size());
    // Pixels per encoder unit, taken from the whole span between the first bar's left edge and the
    // last bar's right edge. The comparison is thus about proportions and holds at whatever size
    // the report prints the code.
    const double escala = (barras.back().first + barras.back().second - barras.front().first)
                          / (s.bars.back().right() - s.bars.front().left());
    for (size_t i = 0; i < barras.size(); ++i) {
        EXPECT_NEAR(barras[i].second, s.bars[i].width() * escala, 2.0) << "bar " << i;
        // Positions are measured from the first bar on both sides, which cancels the margin and
        // the place on the page. The tolerance of 2 pixels, under a tenth of a millimetre at this
        // resolution, absorbs the softened edges of the raster.
        EXPECT_NEAR(barras[i].first - barras.front().first, (s.bars[i].left() - s.bars.front().left()) * escala, 2.0)
            << "bar " << i;
    }
}

// ---------------------------------------------------------------- the print command

class ImprimePCTest : public TRelPCTest {
protected:
    // Opens the order form on order n and replaces its way of showing a report, so that printing
    // opens no preview and reaches no printer. Each print is counted, apart for those sent
    // straight to the printer, and its document is kept in ultimo.
    TCad_PC &abreNoPedido(qint64 n)
    {
        TCad_PC &c = abre();
        EXPECT_TRUE(c.MostraPedido(n));
        c.mostraRelatorio = [this](Report &r, bool direto) {
            ++mostrados;
            diretos += direto;
            // Prepared inside the callback, while the report is still set up for this print; the
            // form hands over just a reference, so the document is what gets kept.
            ultimo = r.prepare();
        };
        return c;
    }
    // Signs with user codes; an empty QVariant is bound as NULL and leaves that signature open.
    // The date of the third signature is written in each case, even when the third signature
    // itself is empty.
    void assina(qint64 n, const QVariant &a1, const QVariant &a2, const QVariant &a3)
    {
        executa(a.dbs.zelva(), QStringLiteral("UPDATE PC1 SET ASSINATURA1 = :A1, ASSINATURA2 = :A2, ASSINATURA3 = :A3, "
                               "DATAASS3 = '2026-05-04 10:00:00' WHERE NUMERO = :N"),
                {{QStringLiteral("A1"), a1}, {QStringLiteral("A2"), a2}, {QStringLiteral("A3"), a3}, {QStringLiteral("N"), n}});
    }
    // The counters add up over all prints of a test, so one that prints repeatedly either resets
    // them or expects the running total.
    int mostrados = 0, diretos = 0;
    ReportDocument ultimo;
};

TEST_F(ImprimePCTest, SignatureRuleAndCompletenessChecksStopThePrintBeforeAnythingIsShown)
{
    ScriptedPrompter p;
    const qint64 n = pedido(QStringLiteral("P-Pedido"), 1, 0, QStringLiteral("6000"));
    a.parametroEmpresa(QStringLiteral("EXIGIRASSINATURA"), QStringLiteral("S"));
    // The order is worth 6000 and the third signature is the missing one, so two signatures are
    // not enough and the message for the larger amount is expected.
    assina(n, 1, 2, QVariant());
    TCad_PC &c = abreNoPedido(n);
    EXPECT_THROW(c.ImprimePedido(), SilentAbort);
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("impossível imprimir nota maior que R$ 5.000,00.\rnecessário 3 assinaturas")});
    EXPECT_EQ(mostrados, 0);

    // The signature rule is switched off so that the next refusals can come from the completeness
    // checks alone.
    a.parametroEmpresa(QStringLiteral("EXIGIRASSINATURA"), QStringLiteral("N"));
    c.xNaoPermiteAFsemPrevisaoOBS = QStringLiteral("S");
    // Expected delivery date, payment terms and refusal, where an empty refusal means that the
    // order prints. Terms count as missing when they are null or 40 blanks, while 39 blanks go
    // through, which pins down where the check draws its line.
    const struct {
        QVariant dataEntr;
        QString pag;
        QString recusa;
    } casos[] = {
        {QVariant(), QStringLiteral("30 DIAS"), QStringLiteral("Data de Previsão Esta Vazia. Atenção!! Necessário preenchimento.")},
        {QStringLiteral("2026-06-01"), QString(40, u' '), QStringLiteral("Forma de pagamento obrigatória\rAtenção!! Necessário preenchimento.")},
        {QStringLiteral("2026-06-01"), QString(), QStringLiteral("Forma de pagamento obrigatória\rAtenção!! Necessário preenchimento.")},
        {QStringLiteral("2026-06-01"), QString(39, u' '), QString()},
    };
    for (const auto &k : casos) {
        SCOPED_TRACE(k.recusa.toStdString());
        // A null QString is bound as a NULL column and the blank ones as text, because the two are
        // separate cases of the table.
        executa(a.dbs.zelva(), QStringLiteral("UPDATE PC1 SET DATAENTR = :D, PAG = :P WHERE NUMERO = :N"),
                {{QStringLiteral("D"), k.dataEntr}, {QStringLiteral("P"), k.pag.isNull() ? QVariant() : QVariant(k.pag)},
                 {QStringLiteral("N"), n}});
        // The form still holds the row as it was loaded, so the order has to be shown again before
        // the changed date and terms count.
        ASSERT_TRUE(c.MostraPedido(n));
        p.shown.clear();
        mostrados = 0;
        if (k.recusa.isEmpty()) {
            EXPECT_NO_THROW(c.ImprimePedido());
            EXPECT_EQ(mostrados, 1);
        } else {
            EXPECT_THROW(c.ImprimePedido(), SilentAbort);
            EXPECT_EQ(p.texts(), QStringList{k.recusa});
            EXPECT_EQ(mostrados, 0);
        }
    }
}

TEST_F(ImprimePCTest, SignaturePicturesOnlyOfTheSignersAndThePreviewOrPrinterByTheBox)
{
    ScriptedPrompter p;
    Transaction &img = *a.sgbd->TransImagens();
    // Both users have a picture in the store, but just user 1 signs at first. A printout that took
    // pictures by their existence and not by the signatures would show a second one.
    ImageStore::anexa(img, QStringLiteral("USUARIO1"), QStringLiteral("ASSINATURA"), QStringLiteral("JPG"), jpeg());
    ImageStore::anexa(img, QStringLiteral("USUARIO2"), QStringLiteral("ASSINATURA"), QStringLiteral("JPG"), jpeg());
    const qint64 n = pedido(QStringLiteral("P-Pedido"), 1, 0);
    assina(n, 1, QVariant(), QVariant());
    TCad_PC &c = abreNoPedido(n);
    c.ImprimePedido();
    EXPECT_EQ(mostrados, 1);
    EXPECT_EQ(diretos, 0);
    EXPECT_TRUE(temItem(ultimo, QStringLiteral("imgEmitente")));
    EXPECT_FALSE(temItem(ultimo, QStringLiteral("imgControladoria")));
    EXPECT_FALSE(temItem(ultimo, QStringLiteral("imgPresidente")));
    EXPECT_EQ(textos(ultimo, QStringLiteral("lblTitulo")), QStringList{QStringLiteral("Pedido de Compras")});

    // The superintendent's signature brings its picture and its date into the date column.
    assina(n, 1, QVariant(), 2);
    ASSERT_TRUE(c.MostraPedido(n));
    c.DiretoImpressora = true;
    c.ImprimePedido();
    EXPECT_EQ(diretos, 1);
    EXPECT_TRUE(temItem(ultimo, QStringLiteral("imgPresidente")));
    // The date written by assina, 2026-05-04, comes out day first.
    EXPECT_EQ(textos(ultimo, QStringLiteral("Separador1")), QStringList{QStringLiteral("04/05/2026")});
    // and the date prints whole: its box holds it, the page clips nothing of it
    for (const ReportPage &p : ultimo.pages)
        for (const ReportItem &i : p.items)
            if (i.element == u"Separador1")
                EXPECT_LE(inkWidth(i), i.rect.width()) << "the date is cut to its first characters";
    // Printing must leave the form on the order it was showing.
    EXPECT_EQ(c.PedidoMostrado(), n);

    // Signers' names and functions come from their own rows; the logged user stays the logged user.
    Transaction f(a.dbs.fatura());
    executa(f, QStringLiteral("UPDATE USUARIOS SET FUNCAO = 'Diretora Clinica' WHERE CODIGO = 2"));
    a.parametroEmpresa(QStringLiteral("ModAssPedCompra"), QStringLiteral("S"));
    // User 2 now signs both as buyer and as superintendent, so the function set above has to
    // appear under both captions, while user 1 remains the one logged in.
    assina(n, 2, QVariant(), 2);
    ASSERT_TRUE(c.MostraPedido(n));
    c.ImprimePedido();
    EXPECT_EQ(textos(ultimo, QStringLiteral("lblDireita")), QStringList{QStringLiteral("Diretora Clinica")});
    EXPECT_EQ(textos(ultimo, QStringLiteral("lblFuncaoComprador")), QStringList{QStringLiteral("Diretora Clinica")});
    // Looking up the signers' rows must not move the logged user's own record away from user 1.
    EXPECT_EQ(a.dados->VendedorCODIGO(), 1);
}

TEST_F(ImprimePCTest, PreCommitmentStoresThePrintoutInTheDocuments)
{
    ScriptedPrompter p;
    const qint64 n = pedido(QStringLiteral("P-Pedido"), 1, 0);
    TCad_PC &c = abreNoPedido(n);
    // The flag diverts one print from the preview to the document store and is cleared by that
    // print, which is why the second ImprimePedido below is shown again.
    c.wSalvarGED = true;
    c.ImprimePedido();
    EXPECT_FALSE(c.wSalvarGED);
    EXPECT_EQ(mostrados, 0);
    // The stored document is found by its type, the text "PC1" followed by the order's number, so
    // each order has its own entry.
    const QVariant nome = le(a.dbs.database(QStringLiteral("imagens")),
                                          QStringLiteral("SELECT NOME FROM IMAGENS WHERE TIPO = :T AND EXTENSAO = 'PDF'"),
                                          {{QStringLiteral("T"), QStringLiteral("PC1") + QString::number(n)}});
    EXPECT_EQ(nome.toString().trimmed(), QStringLiteral("PEDIDO DE COMPRA - ") + QString::number(n));
    // The next print goes to the preview again.
    c.ImprimePedido();
    EXPECT_EQ(mostrados, 1);
}

class EmailPCTest : public ImprimePCTest {
protected:
    // Points user 1, whose settings are used for sending, at the loopback SMTP server without
    // authentication or SSL. The port comes from the sink, which as a member already exists when
    // SetUp runs. The user gets a mobile but no second phone, a combination that the body's phone
    // line depends on.
    void SetUp() override
    {
        ImprimePCTest::SetUp();
        Transaction f(a.dbs.fatura());
        executa(f, QStringLiteral("UPDATE USUARIOS SET A_NOME = 'ANA COMPRADORA', SMTP = '127.0.0.1', "
                                             "PORTAEMAIL = %1, EMAILAUTENTIC = 'N', EMAILSSL = 'N', "
                                             "EMAIL = 'compras@hsl.test', TELEFONE2 = NULL, CELULAR = '31988887777', "
                                             "SMTPUSERID = NULL, SMTPSENHA = NULL WHERE CODIGO = 1")
                                  .arg(sink.porta()));
        executa(f, QStringLiteral("UPDATE EMPRESAS SET HTML1 = 'www.hsl.test'"));
        a.dados->Empresas().close();
        // The blanks around the address are deliberate: they must not survive into the recipient.
        executa(a.dbs.zelva(), QStringLiteral("UPDATE CADASTRO SET EMAIL = ' vendas@fornecedor.test ' WHERE FORNECEDOR = :F"),
                {{QStringLiteral("F"), fornecedor()}});
    }
    SmtpSink sink;
};

TEST_F(EmailPCTest, OrderGoesAsPdfWithTheBodyAndTheNextPrintGoesToThePreview)
{
    ScriptedPrompter p;
    const qint64 n = pedido(QStringLiteral("P-Pedido"), 1, 0);
    TCad_PC &c = abreNoPedido(n);
    // The prompter is scripted before the call, as the method asks while it runs: first whether to
    // send although signatures are missing, then for the recipient's address, typed here with
    // trailing blanks.
    p.answers = {Prompter::mrOk};
    p.inputs = {QStringLiteral("vendas@fornecedor.test   ")};
    c.EnviaEmailFornecedor();
    ASSERT_EQ(p.asked.size(), 1u);
    EXPECT_EQ(p.asked.at(0).caption, QStringLiteral("email do destinatário"));
    // Exactly two boxes are expected: the question, raised because nobody has signed this order,
    // and the completion notice.
    EXPECT_EQ(p.texts(), (QStringList{QStringLiteral("Atenção! Nem todas os responsáveis pelo Pedido\rassinaram "
                                                     "eletronicamente. Deseja enviar email\rmesmo assim"),
                                      QStringLiteral("Concluído envio de Autorização de Fornecimento !")}));
    EXPECT_EQ(p.shown.back().caption, QStringLiteral("Envio de E-Mail"));
    ASSERT_EQ(sink.mensagens().size(), 1u);
    const SmtpSink::Mensagem m = sink.mensagens().at(0);
    EXPECT_EQ(m.remetente, "compras@hsl.test");
    // The blanks typed after the address are gone by the time the message reaches the server.
    EXPECT_EQ(m.destinatarios, QList<QByteArray>{"vendas@fornecedor.test"});
    const MimeLido mime = LeMime(m.dados);
    EXPECT_EQ(mime.assunto, QStringLiteral("Pedido de Compra nº ") + QString::number(n));
    EXPECT_TRUE(mime.texto.contains(QStringLiteral("Segue anexo Pedido de Compras/Autorização de fornecimento")));
    EXPECT_TRUE(mime.texto.contains(QStringLiteral("Setor de Compras - ANA COMPRADORA")));
    EXPECT_TRUE(mime.texto.contains(QStringLiteral("Telefone da Empresa: (03) 3214-5000")));
    // A mobile without a second phone still gives the phone line, its number pieces empty.
    EXPECT_TRUE(mime.texto.contains(QStringLiteral("Telefone: () -   Celular: (31) 9888-8777")));
    EXPECT_TRUE(mime.texto.contains(QStringLiteral("AVISO DE CONFIDENCIALIDADE")));
    ASSERT_EQ(mime.anexos.size(), 1);
    EXPECT_EQ(mime.anexos.at(0).nome, QStringLiteral("Pedido_de_Compra") + QString::number(n) + QStringLiteral(".pdf"));
    EXPECT_TRUE(mime.anexos.at(0).conteudo.startsWith("%PDF"));
    // The attachment is written back to a file because pdftotext reads from a path. Reading its
    // text shows that the bytes survived the mail encoding as a usable PDF, which the "%PDF" start
    // alone does not.
    QFile anexo(dir.filePath(QStringLiteral("a.pdf")));
    ASSERT_TRUE(anexo.open(QIODevice::WriteOnly));
    anexo.write(mime.anexos.at(0).conteudo);
    anexo.close();
    EXPECT_TRUE(pdfEmTexto(anexo.fileName()).contains(QStringLiteral("Pedido de Compras")));
    EXPECT_EQ(mostrados, 0);

    // After the e-mail, another order prints to the preview, not to the old attachment.
    EXPECT_TRUE(c.CaminhoAnexo.isEmpty());
    const qint64 outro = pedido(QStringLiteral("P-Pedido"), 1, 0);
    ASSERT_TRUE(c.MostraPedido(outro));
    c.ImprimePedido();
    EXPECT_EQ(mostrados, 1);
}

TEST_F(EmailPCTest, RefusedSendShowsItsErrorAndNoCompletionBox)
{
    ScriptedPrompter p;
    sink.recusaMensagens();
    const qint64 n = pedido(QStringLiteral("P-Pedido"), 1, 0);
    TCad_PC &c = abreNoPedido(n);
    p.answers = {Prompter::mrOk};
    p.inputs = {QStringLiteral("vendas@fornecedor.test")};
    c.EnviaEmailFornecedor();
    // The sink records a message even when it refuses it, so a count of one shows that the send
    // got as far as delivering the contents and failed there.
    EXPECT_EQ(sink.mensagens().size(), 1u);
    EXPECT_FALSE(p.texts().contains(QStringLiteral("Concluído envio de Autorização de Fornecimento !")));
    // At least the signature question and the error box; the last one must be the warning.
    ASSERT_GE(p.shown.size(), 2u);
    EXPECT_EQ(p.shown.back().kind, Prompter::Kind::Warning);
    // The attachment's path is cleared after a failed send too; otherwise the next print would go
    // to the file instead of the preview.
    EXPECT_TRUE(c.CaminhoAnexo.isEmpty());
}

TEST_F(EmailPCTest, CancelAndEmptyRecipientSendNothing)
{
    ScriptedPrompter p;
    const qint64 n = pedido(QStringLiteral("P-Pedido"), 1, 0);
    TCad_PC &c = abreNoPedido(n);
    p.answers = {Prompter::mrCancel};
    EXPECT_THROW(c.EnviaEmailFornecedor(), SilentAbort);
    // Cancelling at the signature question ends the command before the address is even asked for.
    EXPECT_TRUE(p.asked.empty());

    executa(a.dbs.zelva(), QStringLiteral("UPDATE CADASTRO SET EMAIL = NULL WHERE FORNECEDOR = :F"), {{QStringLiteral("F"), fornecedor()}});
    p.shown.clear();
    p.answers = {Prompter::mrOk};
    // With no address on file, an answer of blanks counts as no recipient.
    p.inputs = {QStringLiteral("   ")};
    EXPECT_THROW(c.EnviaEmailFornecedor(), SilentAbort);
    EXPECT_EQ(p.texts().back(), QStringLiteral("Cliente e/ou Fornecedor não possui email cadastrado."));
    EXPECT_TRUE(sink.mensagens().empty());
    // Neither attempt may leave the order's PDF in the folder.
    EXPECT_FALSE(QFile::exists(QDir(a.dbs.folder()).filePath(QStringLiteral("pdf/Pedido_de_Compra") + QString::number(n)
                                                             + QStringLiteral(".pdf"))));
    EXPECT_EQ(mostrados, 0);
}

class WhatsAppPCTest : public ImprimePCTest {
protected:
    void SetUp() override
    {
        // The gateway address and the extra configuration are put in place before the base set-up,
        // so that the environment is built with them. The sender number given here is the one
        // expected later as phone_number.
        setWhatsappGateway(stub.url());
        a.sgbd_extra = QStringLiteral("\n[whatsapp]\napikey=chave-de-teste\nremetente=5531999990000\n");
        ImprimePCTest::SetUp();
        Transaction f(a.dbs.fatura());
        executa(f, QStringLiteral("UPDATE EMPRESAS SET APELIDO = 'HSL'"));
        a.dados->Empresas().close();
    }
    void TearDown() override
    {
        ImprimePCTest::TearDown();
        // The gateway address is set outside the fixture and would outlive it, so it is emptied
        // here; later tests would otherwise still point at a stub that is gone.
        setWhatsappGateway({});
    }
    HttpStub stub;
};

TEST_F(WhatsAppPCTest, NoticeGoesToTheSuppliersNumberWithTheOrdersData)
{
    ScriptedPrompter p;
    const qint64 n = pedido(QStringLiteral("P-Pedido"), 1, 0, QStringLiteral("1234.5"));
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PC1 SET DATA = '2026-03-15' WHERE NUMERO = :N"), {{QStringLiteral("N"), n}});
    executa(a.dbs.zelva(), QStringLiteral("UPDATE CADASTRO SET NUM0800 = NULL WHERE FORNECEDOR = :F"), {{QStringLiteral("F"), fornecedor()}});
    TCad_PC &c = abreNoPedido(n);
    EXPECT_THROW(c.EnviaWhatsApp(), SilentAbort);
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Numero WhatsApp no Cadastro de Fornecedores não está preenchido\r"
                                                    "Impossivel enviar mensagem")});
    // The missing number must stop the notice before any request leaves.
    EXPECT_TRUE(stub.pedidos().empty());

    // Stored without a country code: 31977776666 must reach the gateway, and the success box, as
    // 5531977776666.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE CADASTRO SET NUM0800 = '31977776666' WHERE FORNECEDOR = :F"), {{QStringLiteral("F"), fornecedor()}});
    p.shown.clear();
    c.EnviaWhatsApp();
    ASSERT_EQ(stub.pedidos().size(), 1u);
    // The stub keeps the request target as it came over the wire, so it is parsed as a URL to
    // reach the single parameters.
    const QUrlQuery q(QUrl(QString::fromLatin1(stub.pedidos().at(0).alvo)).query());
    EXPECT_EQ(q.queryItemValue("phone_number"), QStringLiteral("5531999990000"));
    EXPECT_EQ(q.queryItemValue("contact_phone_number"), QStringLiteral("5531977776666"));
    EXPECT_EQ(q.queryItemValue("message_custom_id"), QStringLiteral("rodazururare"));
    // Full decoding undoes the percent-encoding of the emoji, accents and blanks before comparing.
    // The doubled backslashes stand for a backslash and an "n" sent as two characters, not for
    // real line breaks. The total 1234.5 appears as 1.234,50 and the date day first.
    EXPECT_EQ(q.queryItemValue("message_body", QUrl::FullyDecoded),
              QStringLiteral("😄HSL\\nBom dia!\\nGostaríamos muito de informar que a Autorização nº ") + QString::number(n)
                  + QStringLiteral(", Emisssão: 15/03/2026, no valor de R$ 1.234,50. Segue Autorização de Fornecimento "
                                   "para ser faturado"));
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Whatsapp enviado com sucesso para nº 5531977776666")});
}

} // namespace
