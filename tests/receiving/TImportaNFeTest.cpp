// The electronic-invoice importer: the reader over the invoice layouts and broken files, and
// the import into a stock entry (recipient, supplier, duplicates, products, all or nothing,
// archive) against real databases.

#include "EntradaAmbiente.h"

#include "base/SilentAbort.h"
#include "receiving/LeitorNFe.h"
#include "receiving/TImportaNFe.h"
#include "receiving/TImportaNFeWindow.h"
#include "receiving/TelasEntrada.h"
#include "ui/FuncoesTela.h"
#include "ui/MenuPrincipal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

// A 44-digit key that repeats the issuer's CNPJ, 11222333000181, and the invoice number, 4567, of
// the fixture. Tests that need a different invoice change its last digit.
const QString Chave400 = QStringLiteral("29261211222333000181550010000045671000045678");
const QString Chave200 = QStringLiteral("29261212345678000190550010000009911000009917");
// The number of the existing entry is appended by the tests; \r is the line break the messages
// use.
const QString JaImportada = QStringLiteral("Nota Fiscal já importada para o sistema\rEntrada nº ");
const QString Sucesso = QStringLiteral("Importado com sucesso!");
const QString ErroPasta = QStringLiteral("Erro ao acessar a pasta nfe\\importada, dentro da pasta do sistema. Favor "
                                         "verificar a existencia da pasta, se não existir crie");
const QString SemDireito = QStringLiteral("O usuário não esta autorizado a Incluir Entrada");
const QString NenhumaLinha = QStringLiteral("Nenhum produto da Nota Fiscal foi incluído.\rA Nota Fiscal não foi importada.");

// Counted back from the day of the run. The fixtures and the expected dates both take it from
// here, so they agree without a fixed date going stale.
QDate emissao()
{
    return QDate::currentDate().addDays(-5);
}

// A fixture with its issue date a few days back, so the entry's date rules take it.
QByteArray fixture(const char *nome)
{
    // A missing fixture gives an empty array, which the reader refuses, so the test that uses it
    // fails on its first check.
    QFile f(QStringLiteral(ZELVARO_NFE_FIXTURES "/") + QString::fromLatin1(nome));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // The placeholder becomes an ISO date such as 2026-12-08, the form a date has in the invoice.
    return f.readAll().replace("@EMISSAO@", emissao().toString(Qt::ISODate).toLatin1());
}

// The invoice with a document type declaring `entidades` after its XML declaration, and the
// issuer's trade name replaced by a reference to `usada`.
QByteArray comDoctype(QByteArray xml, const QByteArray &entidades, const QByteArray &usada)
{
    xml.insert(xml.indexOf('\n') + 1, "<!DOCTYPE nfeProc [" + entidades + "]>\n");
    xml.replace("<xFant>MEDSUL</xFant>", "<xFant>&" + usada + ";</xFant>");
    return xml;
}

} // namespace

// ---------------------------------------------------------------- reader

TEST(LeitorNFeTest, ReadsTheTwoLayoutsIntoFlatNames)
{
    // Goes through the 4.00 layout, then the 2.00 one, then an invoice without its protocol
    // wrapper, and expects the same field names from all three.
    const LeitorNFe::Nota n4 = LeitorNFe::le(fixture("nfe400.xml"));
    ASSERT_TRUE(n4.erro.isEmpty()) << n4.erro.toStdString();
    // Fields are looked up by flat names: the plain element name for some, the parent's name in
    // front where the same element occurs under several parents (emit_CNPJ, dest_CNPJ), and
    // element plus attribute for attributes (infNFe_Id). tpAmb1 and tpAmb2 are told apart by a
    // number.
    const struct {
        const char *campo, *valor;
    } nota[] = {
        {"versao1", "4.00"},       {"infNFe_Id", "NFe29261211222333000181550010000045671000045678"},
        {"nNF", "4567"},           {"emit_CNPJ", "11222333000181"},
        {"xFant", "MEDSUL"},       {"enderEmit_xMun", "Simões Filho do Recôncavo Baiano"},
        {"dest_CNPJ", "98765432000110"}, {"enderDest_CEP", "40080001"},
        {"vBC", "92.18"},          {"vNF", "118.41"},
        {"modFrete", "0"},         {"infCpl", "Pedido 778. Lotes conforme rastro."},
        {"xPed", "778"},           {"tpAmb1", "1"},
        {"tpAmb2", "1"},           {"nProt", "129260000123456"},
        {"SignatureMethod_Algorithm", "http://www.w3.org/2000/09/xmldsig#rsa-sha1"},
        {"X509Certificate", "TUlJQ0VydGlmaWNhZG8="},
    };
    for (const auto &c : nota)
        EXPECT_EQ(n4.nota.value(QString::fromLatin1(c.campo)), QString::fromUtf8(c.valor)) << c.campo;
    EXPECT_EQ(n4.nota.value("chNFe"), Chave400);
    // From 3.10 on the issue is a date-time: its date part.
    EXPECT_EQ(n4.nota.value("dEmi"), emissao().toString(Qt::ISODate));

    // Asserted before at() is used, since at() on a list that is too short aborts the whole run.
    ASSERT_EQ(n4.itens.size(), 4);
    const LeitorNFe::Registro &i1 = n4.itens.at(0);
    // The tax groups each have a vBC of their own, so the group's name goes in front: ICMS00_vBC,
    // PISAliq_vBC and COFINSAliq_vBC can stand side by side in one item.
    const struct {
        const char *campo, *valor;
    } item[] = {
        {"nItem", "1"},      {"cEAN", "7891234567895"}, {"qCom", "10.5000"},      {"vUnCom", "2.3500000000"},
        {"nLote", "L123"},   {"dVal", "2028-05-31"},    {"ICMS00_vBC", "24.68"},  {"ICMS00_pICMS", "18.00"},
        {"IPITrib_CST", "50"}, {"vIPI", "1.23"},        {"PISAliq_CST", "01"},    {"PISAliq_vBC", "24.68"},
        {"vPIS", "0.41"},    {"COFINSAliq_vBC", "24.68"}, {"pCOFINS", "7.60"},    {"vCOFINS", "1.88"},
    };
    for (const auto &c : item)
        EXPECT_EQ(i1.value(QString::fromLatin1(c.campo)), QString::fromLatin1(c.valor)) << c.campo;
    EXPECT_EQ(n4.itens.at(1).value("pRedBC"), "16.67");
    // The second item is taxed under another ICMS group and is outside IPI, so its names carry
    // ICMS20 and IPINT instead.
    EXPECT_EQ(n4.itens.at(1).value("ICMS20_vBC"), "50.00");
    EXPECT_EQ(n4.itens.at(1).value("IPINT_CST"), "53");
    // contains is used on purpose: a value the invoice does not give must be absent from the
    // record, not there as an empty string.
    EXPECT_FALSE(n4.itens.at(1).contains("vPIS"));
    ASSERT_EQ(n4.duplicatas.size(), 2);
    EXPECT_EQ(n4.duplicatas.at(1).value("nDup"), "002");
    EXPECT_EQ(n4.duplicatas.at(1).value("vDup"), "58.41");

    const LeitorNFe::Nota n2 = LeitorNFe::le(fixture("nfe200.xml"));
    ASSERT_TRUE(n2.erro.isEmpty()) << n2.erro.toStdString();
    // This fixture has no issue date, and the reader leaves the field empty instead of filling it
    // from elsewhere; the import test for this file checks which date the entry takes.
    EXPECT_TRUE(n2.nota.value("dEmi").isEmpty());
    EXPECT_EQ(n2.nota.value("chNFe"), Chave200);
    // The lot and its expiry have the same names here as in the 4.00 layout, so the import needs
    // no case for the version.
    EXPECT_EQ(n2.itens.at(0).value("nLote"), "M-77");
    EXPECT_EQ(n2.itens.at(0).value("dVal"), "2029-01-31");
    EXPECT_TRUE(n2.duplicatas.isEmpty());

    // The invoice alone (no protocol) names its key in its Id.
    QByteArray so = fixture("nfe200.xml");
    // Cuts the protocol off and then removes the wrapper element, leaving the bare invoice. With
    // chNFe gone, the key has to come from the Id attribute, without its NFe prefix.
    so = so.left(so.indexOf("<protNFe")) + "</nfeProc>";
    so.replace("<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"2.00\">", "");
    so.replace("</nfeProc>", "");
    const LeitorNFe::Nota n3 = LeitorNFe::le(so);
    ASSERT_TRUE(n3.erro.isEmpty()) << n3.erro.toStdString();
    EXPECT_EQ(n3.nota.value("chNFe"), Chave200);
}

TEST(LeitorNFeTest, RefusesWhatIsNoImportableInvoice)
{
    // Each variant below is made from this good invoice by a single kind of damage, so the refusal
    // can be traced to that damage.
    const QByteArray boa = fixture("nfe400.xml");
    QByteArray semDest = boa;
    // The 7 is the length of the closing tag, so the element is removed together with it.
    semDest.remove(semDest.indexOf("<dest>"), semDest.indexOf("</dest>") + 7 - semDest.indexOf("<dest>"));
    QByteArray semChave = boa;
    // The key stands in two places and the reader falls back from one to the other, so both must
    // go for it to be missing.
    semChave.replace("Id=\"NFe" + Chave400.toLatin1() + "\"", "Id=\"\"");
    semChave.replace("<chNFe>" + Chave400.toLatin1() + "</chNFe>", "");
    QByteArray chaveCurta = boa;
    // The replacement cuts the key to ten digits in both places at once: there is a key, but not
    // one of 44 digits.
    chaveCurta.replace(Chave400.toLatin1(), "2926121122");
    // inicio is compared as a beginning, because some messages continue with the line and the
    // parser's own text.
    const struct {
        const char *caso;
        QByteArray xml;
        const char *inicio;
    } casos[] = {
        {"truncated", boa.left(boa.size() / 2), "Arquivo XML inválido ou incompleto"},
        {"empty", QByteArray(), "Arquivo XML inválido ou incompleto"},
        {"another document", "<?xml version=\"1.0\"?><pedido><numero>1</numero></pedido>",
         "O arquivo não é uma Nota Fiscal eletrônica (NF-e)."},
        {"no recipient", semDest, "A Nota Fiscal não tem o destinatário (dest)."},
        {"no key", semChave, "A Nota Fiscal não tem a chave de acesso (chNFe)."},
        {"short key", chaveCurta, "A chave de acesso da Nota Fiscal é inválida"},
        // No invoice has a document type: its entities name other files or swell the text.
        {"external entity", comDoctype(boa, "<!ENTITY segredo SYSTEM \"file:///etc/hostname\">", "segredo"),
         "Arquivo XML inválido ou incompleto (linha 2):\r"},
        {"internal entities", comDoctype(boa, "<!ENTITY a \"MEDSUL\"><!ENTITY b \"&a;&a;&a;&a;\">", "b"),
         "Arquivo XML inválido ou incompleto (linha 2):\r"},
    };
    for (const auto &c : casos) {
        const LeitorNFe::Nota n = LeitorNFe::le(c.xml);
        EXPECT_TRUE(n.erro.startsWith(QString::fromUtf8(c.inicio))) << c.caso << ": " << n.erro.toStdString();
        // A truncated file breaks after its header was already read. A refused invoice must still
        // come back empty, so that no caller can use the part that was read.
        EXPECT_TRUE(n.nota.isEmpty() && n.itens.isEmpty() && n.duplicatas.isEmpty()) << c.caso;
    }
}

TEST(LeitorNFeTest, NumbersAreReadWithTheFilesDecimalPoint)
{
    // The file's numbers have a point for decimals whatever the user's locale: "10.5000" is ten
    // and a half, and trailing zeros do not matter to the comparison.
    EXPECT_EQ(LeitorNFe::numero("10.5000"), Decimal::parse(u"10.5"));
    EXPECT_EQ(LeitorNFe::numero("2.3500000000"), Decimal::parse(u"2.35"));
    EXPECT_EQ(LeitorNFe::numero(" 7 "), Decimal(7));
    EXPECT_EQ(LeitorNFe::numero("1234.56"), Decimal::parse(u"1234.56"));
    // These must be refused whole and not read in part: "1.234,56" may not turn into 1.234, nor
    // "1,5" into 1.
    for (const char *ruim : {"", "1,5", "1.234,56", "abc", "1.2.3"})
        EXPECT_FALSE(LeitorNFe::numero(QString::fromLatin1(ruim))) << ruim;
    EXPECT_EQ(LeitorNFe::data("2026-12-08T10:15:00-03:00"), QDate(2026, 12, 8));
}

// ---------------------------------------------------------------- import

class TImportaNFeTest : public EntradaAmbiente {
protected:
    // Prepares what an import looks up: a unit, two classes, a product that the first item will
    // find and a company that is the invoice's recipient. Unless a test says otherwise, questions
    // are answered Yes.
    void SetUp() override
    {
        EntradaAmbiente::SetUp();
        ASSERT_TRUE(origem.isValid());
        // Unit 1 may already be in the database, hence an insert that turns into an update when it
        // is.
        executa(a.dbs.zelva(), "UPDATE OR INSERT INTO MEDIDAS (UNIDADE, NOME) VALUES (1, 'UNIDADE') MATCHING (UNIDADE)");
        executa(a.dbs.zelva(), "INSERT INTO CLASSES (CLASSE, NOME) VALUES (4, 'MEDICAMENTOS')");
        executa(a.dbs.zelva(), "INSERT INTO CLASSES (CLASSE, NOME) VALUES (9, 'MATERIAIS')");
        // The product the first item's barcode finds: the barcode is its third, with a brand.
        executa(a.dbs.zelva(), QString("UPDATE PRODUTOS SET COD_EMBALAGEM = 1, CODIGOBARRA1 = '7890000000000', CODIGOBARRA3 = "
                        "'7891234567895', MARCA = 'GENERICO', MARCA3 = 'MEDLEY' WHERE NUMERO = %1")
                    .arg(produto));
        // The company's CNPJ is stored with punctuation while the invoice has bare digits,
        // 98765432000110, so the recipient check must compare the digits.
        ASSERT_DB(a.dbs.fatura().executeImmediate("UPDATE EMPRESAS SET CNPJ = '98.765.432/0001-10' WHERE CODIGO = 1"));
        a.dados->MudaEmpresa(1);
        a.prompter.defaultAnswer = Prompter::mrYes;
    }

    // The fixture written as the file a user would open; its path.
    QString arquivo(const char *nome, const QByteArray &conteudo = {})
    {
        const QString caminho = QDir(origem.path()).filePath(QString::fromLatin1(nome));
        // The file object goes out of scope on return, which flushes and closes the file before
        // the importer opens the path. An empty conteudo selects the fixture with the name nome,
        // so a name that is no fixture needs its content passed.
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(conteudo.isEmpty() ? fixture(nome) : conteudo);
        return caminho;
    }

    TImportaNFe &importador(const QString &estoque = QStringLiteral("1"))
    {
        // The previous importer is destroyed before the stock changes and a new one is created.
        // The reference returned here is good until the next call of this method or TearDown.
        nfe.reset();
        a.ctx.EstoqueAtual = estoque;
        nfe = std::make_unique<TImportaNFe>(a.sgbd->TransZelva());
        // The constructor alone is not enough here: the form's creation step is called by hand, as
        // there is no window to do it.
        nfe->FormCreate();
        return *nfe;
    }

    // Opens and imports; false when the import ended on a refusal.
    bool importa(const QString &caminho, const QString &estoque = QStringLiteral("1"))
    {
        TImportaNFe &i = importador(estoque);
        EXPECT_TRUE(i.AbreArquivo(caminho));
        // False means a SilentAbort. A refusal that shows its message and simply returns, as for
        // an invoice already imported, still gives true, so the tests must look at the messages
        // and the rows too.
        try {
            i.ImportarNfeClick();
        } catch (const SilentAbort &) {
            return false;
        }
        return true;
    }

    // The menu item's window, shown, as the user opens it.
    TImportaNFeWindow &janela()
    {
        // The screens have to be registered before the factory is looked up by the name the menu
        // uses.
        RegistraTelasEntrada();
        const MenuPrincipal::Fabrica *fabrica = MenuPrincipal::fabrica(QStringLiteral("TImportaNFe"));
        EXPECT_TRUE(fabrica);
        // Created without a parent, so the unique_ptr is the sole owner. A window opened earlier
        // in the same test is destroyed here, and pointers into it must not be kept.
        m_janela.reset(fabrica->cria(nullptr));
        m_janela->show();
        return *qobject_cast<TImportaNFeWindow *>(m_janela.get());
    }
    QPushButton *botao(const char *nome) const { return m_janela->findChild<QPushButton *>(QString::fromLatin1(nome)); }
    // Sends real mouse events, so a disabled button ignores it as it would ignore the user. janela
    // must have been called before.
    void clica(const char *nome) { QTest::mouseClick(botao(nome), Qt::LeftButton); }
    // "Abrir Arquivo NF-e XML", the file chosen in its dialog.
    void abreNaJanela(const QString &caminho)
    {
        // The prompter hands this path over in place of the file dialog, so it has to be set
        // before the button is clicked.
        a.prompter.files = {caminho};
        clica("BtnAbrir");
    }
    QString campo(const char *nome) const { return m_janela->findChild<QLineEdit *>(QString::fromLatin1(nome))->text(); }

    // The default archive: nfe/importada under the database folder, with the key as the file name.
    QString arquivada(const QString &chave) const
    {
        return QDir(a.dbs.folder()).filePath(QStringLiteral("nfe/importada/") + chave + QStringLiteral(".xml"));
    }

    void TearDown() override
    {
        // The window and the importer work on the environment's databases, so they are destroyed
        // before the base takes those down.
        m_janela.reset();
        nfe.reset();
        EntradaAmbiente::TearDown();
    }

    QTemporaryDir origem;
    std::unique_ptr<TImportaNFe> nfe;
    std::unique_ptr<QWidget> m_janela;
};

TEST_F(TImportaNFeTest, ImportsTheInvoiceAsAnEntryOfStockOneWithItsLinesTaxesAndInstalments)
{
    const QString caminho = arquivo("nfe400.xml");
    // Run from the pharmacy (stock 2): the entry still goes to stock 1.
    TImportaNFe &i = importador(QStringLiteral("2"));
    ASSERT_TRUE(i.AbreArquivo(caminho));
    // One flag per item in invoice order: the first is found by its barcode, the other three are
    // not registered.
    EXPECT_EQ(i.EXISTE, QStringList({"S", "N", "N", "N"}));
    i.ImportarNfeClick();
    EXPECT_EQ(mensagens().last(), Sucesso);
    // The syringe was registered with its barcode; the items without one stay unmarked.
    EXPECT_EQ(i.EXISTE, QStringList({"S", "N", "N", "S"}));

    const qint64 entrada = le(a.dbs.zelva(), "SELECT NUMERO FROM ENTRA1 WHERE CHNFE = '" + Chave400 + "'").toLongLong();
    ASSERT_GT(entrada, 0);
    // The importer keeps the number of the entry it wrote, which must be the one found in the
    // database by the key.
    EXPECT_EQ(nfe->EntradaImportada, entrada);
    const QString e = QString::number(entrada);
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT STOK FROM ENTRA1 WHERE NUMERO = " + e).toString().trimmed(), "1");
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT NUMERONF FROM ENTRA1 WHERE NUMERO = " + e).toString(), "4567");
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT CAST(DATA AS DATE) FROM ENTRA1 WHERE NUMERO = " + e).toDate(), emissao());
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT CAST(DATAENTR AS DATE) FROM ENTRA1 WHERE NUMERO = " + e).toDate(), emissao());
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT TIPOFRETE FROM ENTRA1 WHERE NUMERO = " + e).toString(), "0");

    // The issuer was unknown: one supplier, the one the entry names.
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM CADASTRO WHERE CGC = '11222333000181'"), 1);
    // The entry's supplier is compared with the number the new row was given, so neither value has
    // to be known beforehand.
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT CLIFOR FROM ENTRA1 WHERE NUMERO = " + e),
              le(a.dbs.zelva(), "SELECT FORNECEDOR FROM CADASTRO WHERE CGC = '11222333000181'"));
    // The columns are joined into one string so that a single comparison covers them; one NULL
    // among them would make the whole result null. The name and the city come out shortened: the
    // city's "Recôncavo Baiano" ends at "Recôncavo". IRRF is N because AutoReter is not set here.
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT NOME || '|' || GRUPOFORNEC || '|' || TIPOPESSOA || '|' || TIPO || '|' || CODIGO || '|' || "
                 "A_CODIGO1 || '|' || CIDADE || '|' || IRRF || '|' || ATIVO FROM CADASTRO WHERE CGC = '11222333000181'")
                  .toString(),
              "MEDSUL DISTRIBUIDORA DE MEDICAMENTOS E MATERIAIS HOSPITA|999|J|F|1|1|Simões Filho do Recôncavo|N|S");

    // Lines in the invoice's order; the lines move stock 1.
    Query q(a.sgbd->TransZelva());
    // The checks below address the columns by position, starting at 0, so a change in this list
    // shifts the indexes used further down.
    q.setSql("SELECT NUMERO, QUANTIDADE, PRECOCOMPRA, UNITARIO, MARCA, LOTE, CAST(VALIDADE AS DATE), CFOP, EAN, NCM, "
             "BASECALCULOICMS, ALIQUOTAICMS, BASECALCULOPIS, ALIQUOTAPIS, VALORPIS, PISALIQ_CST, BASECALCULOCOFINS, "
             "ALIQUOTACOFINS, VALORCOFINS, COFINSALIQ_CST, IPI, VALORICMSSUB, MOVSTOK FROM ENTRA2 WHERE ENTRADA = :E "
             "ORDER BY SEQUENCIA");
    q.setParam("E", entrada);
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.value(0).toInt(), produto);
    EXPECT_EQ(Convert::toDecimal(q.value(1)), Decimal::parse(u"10.5"));
    EXPECT_EQ(Convert::toDecimal(q.value(2)), Decimal::parse(u"2.35"));
    EXPECT_EQ(Convert::toDecimal(q.value(3)), Decimal::parse(u"2.35"));
    EXPECT_EQ(q.value(4).toString(), "MEDLEY"); // the brand of the barcode that matched
    EXPECT_EQ(q.value(5).toString(), "L123");
    EXPECT_EQ(q.value(6).toDate(), QDate(2028, 5, 31));
    EXPECT_EQ(q.value(7).toString(), "5102");
    EXPECT_EQ(q.value(8).toString(), "7891234567895");
    EXPECT_EQ(q.value(9).toString(), "30049099");
    // Entry c belongs to column 10 + c: the 5 at index 10 is column 20, IPI. The two null entries
    // are columns 15 and 19, the CST codes, which are text and are compared after the loop.
    const char *impostos[] = {"24.68", "18", "24.68", "1.65", "0.41", nullptr, "24.68", "7.6", "1.88", nullptr, "5", "0"};
    for (int c = 0; c < 12; ++c) {
        if (impostos[c]) {
            EXPECT_EQ(Convert::toDecimal(q.value(10 + c)), Decimal::parse(QString::fromLatin1(impostos[c])))
                << "column " << 10 + c;
        }
    }
    EXPECT_EQ(q.value(15).toString(), "01");
    EXPECT_EQ(q.value(19).toString(), "01");
    EXPECT_EQ(q.value(22).toString().trimmed(), "1");
    // The line's price is its stock row's last purchase, written once after the lines.
    const QString p = QString::number(produto);
    // Compared with the purchase price in stock 1, although the importer was run from stock 2.
    EXPECT_EQ(Convert::toDecimal(le(a.dbs.zelva(), "SELECT PRECOULTCOMPRA FROM PRODSTOK WHERE STOK = 1 AND PRODUTO = " + p)),
              Decimal::parse(u"2.35"));

    q.next(); // ICMS of situation 20, no PIS/COFINS values
    ASSERT_FALSE(q.eof());
    const int luva = q.value(0).toInt();
    EXPECT_EQ(Convert::toDecimal(q.value(10)), Decimal(50));
    EXPECT_EQ(Convert::toDecimal(q.value(11)), Decimal(12));
    // The item has no PIS group with a rate, so its code stays null and is not stored as an empty
    // string.
    EXPECT_TRUE(q.value(15).isNull());
    q.next();
    ASSERT_FALSE(q.eof());
    const int gaze = q.value(0).toInt();
    q.next();
    ASSERT_FALSE(q.eof());
    const int seringa = q.value(0).toInt();
    // Moving past the fourth line must reach the end, which proves that there are exactly four.
    q.next();
    EXPECT_TRUE(q.eof());
    q.close();

    // Products registered with the class box; two items without barcode are two products, and
    // neither takes "SEM GTIN" as its barcode.
    EXPECT_NE(luva, gaze);
    // COALESCE turns a missing barcode into '-', since a NULL would blank the whole joined string.
    // The name is put in capitals and shortened: "Luva de procedimento tamanho M caixa com 100
    // unidades" ends at COM.
    EXPECT_EQ(le(a.dbs.zelva(), QString("SELECT CODPUBLICO || '|' || A_NOME || '|' || COALESCE(CODIGOBARRA1, '-') || '|' || NCM || '|' "
                         "|| TIPO || '|' || MARCA || '|' || COD_EMBALAGEM || '|' || ATIVO FROM PRODUTOS WHERE NUMERO = %1")
                     .arg(luva))
                  .toString(),
              "LV-0001|LUVA DE PROCEDIMENTO TAMANHO M CAIXA COM|-|40151900|" + le(a.dbs.zelva(), "SELECT MIN(CLASSE) FROM CLASSES").toString()
                  + "|.|1|S");
    EXPECT_EQ(le(a.dbs.zelva(), QString("SELECT CODIGOBARRA1 || '|' || EAN FROM PRODUTOS WHERE NUMERO = %1").arg(seringa)).toString(),
              "7890000000017|7890000000017");

    // Instalments.
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT LIST(CAST(VENCIMENTO AS DATE) || '=' || VALOR, ';') FROM (SELECT VENCIMENTO, VALOR FROM "
                 "ENTRA3 WHERE NUMERO = " + e + " ORDER BY SEQUENCIA)")
                  .toString(),
              "2027-01-10=60.00;2027-02-10=58.41");

    // Archived under its key.
    EXPECT_FALSE(QFileInfo::exists(caminho));
    EXPECT_TRUE(QFileInfo::exists(arquivada(Chave400)));
}

TEST_F(TImportaNFeTest, SecondImportIsRefusedWithTheFirstEntrysNumberAndTheSupplierIsCreatedOnce)
{
    // With this parameter on, the supplier registered by the import has the withholding flags set,
    // as the check of CADASTRO further down expects.
    parametroEmpresa(QStringLiteral("AutoReter"), QStringLiteral("S"));
    ASSERT_TRUE(importa(arquivo("nfe400.xml")));
    const QString primeira = le(a.dbs.zelva(), "SELECT NUMERO FROM ENTRA1 WHERE CHNFE = '" + Chave400 + "'").toString();
    // Counted between the two imports, so that the second can be shown to add neither lines nor
    // products.
    const int linhas = conta(a.dbs.zelva(), "SELECT COUNT(*) FROM ENTRA2");
    const int produtos = conta(a.dbs.zelva(), "SELECT COUNT(*) FROM PRODUTOS");
    a.prompter.shown.clear();

    // The first import moved the file to the archive, so the same invoice is written again under
    // its old name.
    const QString denovo = arquivo("nfe400.xml");
    ASSERT_TRUE(importa(denovo));
    EXPECT_EQ(mensagens(), QStringList{JaImportada + primeira});
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM ENTRA1"), 1);
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM ENTRA2"), linhas);
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM PRODUTOS"), produtos);
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM CADASTRO WHERE CGC = '11222333000181'"), 1);
    // The five flags are joined without a separator, which gives SSSSS, and the rates for IRRF and
    // ISS follow.
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT IRRF || COFINS || PIS || CSLL || ISS || '|' || TAXAIRRF || '|' || TAXAISS FROM CADASTRO "
                 "WHERE CGC = '11222333000181'")
                  .toString(),
              "SSSSS|1.5000|5.0000");
    // The archive already holds a file of that name: the second copy stays where it was.
    EXPECT_TRUE(QFileInfo::exists(denovo));
}

TEST_F(TImportaNFeTest, InvoiceOfAnotherCompanyIsRefusedBeforeAnyRow)
{
    ASSERT_DB(a.dbs.fatura().executeImmediate("UPDATE EMPRESAS SET CNPJ = '11111111000111' WHERE CODIGO = 1"));
    // The company is selected again so that the check sees the CNPJ just stored, which is not the
    // invoice's recipient.
    a.dados->MudaEmpresa(1);
    const QString caminho = arquivo("nfe400.xml");
    ASSERT_TRUE(importa(caminho));
    EXPECT_EQ(mensagens(), QStringList{"Atenção CNPJ do destinatário da nota\rnão corresponde ao CNPJ da empresa.\r"
                                       "impossível importar"});
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM CADASTRO WHERE CGC = '11222333000181'"), 0);
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM ENTRA1"), 0);
    // The one product is the environment's own. The refusal has to come before the supplier and
    // products are registered, since those would stay behind.
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM PRODUTOS"), 1);
    EXPECT_TRUE(QFileInfo::exists(caminho));
}

TEST_F(TImportaNFeTest, AnItemAnsweredNoGivesNoLine)
{
    // Items 2, 3 and 4 are unknown: the luva is refused, the others registered.
    a.prompter.answers = {Prompter::mrNo, Prompter::mrYes, Prompter::mrYes};
    ASSERT_TRUE(importa(arquivo("nfe400.xml")));
    EXPECT_EQ(mensagens().at(0), "Produto não cadastrado:Luva de procedimento tamanho M caixa com 100 unidades\r"
                                 "Você gostaria de Cadastrar o produto automaticamente?");
    EXPECT_EQ(mensagens().last(), Sucesso);
    // Four items less the one refused.
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM ENTRA2"), 3);
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM PRODUTOS WHERE CODPUBLICO = 'LV-0001'"), 0);
}

TEST_F(TImportaNFeTest, ARefusedLineLeavesNoEntryAndTheFileCanBeImportedAgain)
{
    // The syringe's barcode finds a deactivated product (with an NCM, so the import does not
    // reactivate it): the entry rules refuse its line, after two lines were written.
    executa(a.dbs.zelva(), "INSERT INTO PRODUTOS (NUMERO, A_NOME, COD_EMBALAGEM, ATIVO, CODIGOBARRA1, NCM) "
            "VALUES (0, 'SERINGA 10 ML', 1, 'N', '7890000000017', '90183119')");
    const QString caminho = arquivo("nfe400.xml");
    // This refusal comes from the entry's own rules halfway through the lines and ends in a
    // SilentAbort, unlike a duplicate, which returns normally.
    EXPECT_FALSE(importa(caminho));
    EXPECT_TRUE(mensagens().last().contains("encontra-se desativado")) << mensagens().last().toStdString();
    // The header and the two lines already written must be taken back together with the refused
    // one.
    for (const char *tabela : {"ENTRA1", "ENTRA2", "ENTRA3"})
        EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(tabela))), 0) << tabela;
    EXPECT_TRUE(QFileInfo::exists(caminho));
    EXPECT_FALSE(QFileInfo::exists(arquivada(Chave400)));
    // What was registered on the way stays: the supplier and the two products without barcode.
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM CADASTRO WHERE CGC = '11222333000181'"), 1);
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM PRODUTOS WHERE CODPUBLICO IN ('LV-0001', 'GZ-10')"), 2);
    // The screen does not show the entry that was taken back.
    EXPECT_EQ(nfe->EntradaImportada, 0);

    // With the cause removed, the same file must import completely. Its key may not have been kept
    // by the failed attempt, or it would now be refused as a duplicate.
    executa(a.dbs.zelva(), "UPDATE PRODUTOS SET ATIVO = 'S' WHERE CODIGOBARRA1 = '7890000000017'");
    a.prompter.shown.clear();
    ASSERT_TRUE(importa(caminho));
    EXPECT_EQ(mensagens().last(), Sucesso);
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM ENTRA1 WHERE CHNFE = '" + Chave400 + "'"), 1);
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM ENTRA2"), 4);
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM ENTRA3"), 2);
    // Still one: the second attempt uses the supplier that the first one left registered.
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM CADASTRO WHERE CGC = '11222333000181'"), 1);
}

TEST_F(TImportaNFeTest, FileValuesAreBoundNeverPasted)
{
    // A barcode and an issuer's tax number with an apostrophe find what they are, and break nothing.
    executa(a.dbs.zelva(), QString("UPDATE PRODUTOS SET CODIGOBARRA2 = '78912''345', MARCA2 = 'APOSTROFO' WHERE NUMERO = %1").arg(produto));
    executa(a.dbs.zelva(), "UPDATE CADASTRO SET CGC = '11222''333' WHERE FORNECEDOR = " + QString::number(fornecedor));
    QByteArray xml = fixture("nfe200.xml");
    xml.replace("<cEAN>7891234567895</cEAN>", "<cEAN>78912'345</cEAN>");
    xml.replace("<CNPJ>12345678000190</CNPJ>", "<CNPJ>11222'333</CNPJ>");
    ASSERT_TRUE(importa(arquivo("nfe200.xml", xml)));
    EXPECT_EQ(mensagens().last(), Sucesso);
    // The existing supplier was found by the odd tax number; had the lookup missed, a new supplier
    // would be named here.
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT CLIFOR FROM ENTRA1").toInt(), fornecedor);
    // The brand comes from MARCA2, which pairs with CODIGOBARRA2, the barcode that matched.
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT NUMERO || '|' || MARCA || '|' || EAN FROM ENTRA2").toString(),
              QString::number(produto) + "|APOSTROFO|78912'345");
}

TEST_F(TImportaNFeTest, TheLinesIpiIsARateSoTheEntryTotalsAsTheInvoice)
{
    // Gives the existing supplier the issuer's CNPJ, so the import finds it and registers no
    // other.
    executa(a.dbs.zelva(), "UPDATE CADASTRO SET CGC = '12345678000190' WHERE FORNECEDOR = " + QString::number(fornecedor));
    // The fixture's goods are 4 x 2.50 = 10.00 and the tax is 0.50 in the first two cases. The
    // first states the rate of 5. The second gives just an amount per unit, 4 x 0.1250 = 0.50, so
    // the rate has to be worked out: 0.50 / 10.00 = 5%. The third has no tax.
    const struct {
        const char *caso, *ipi, *taxa;
    } casos[] = {
        {"rate given", "<IPITrib><CST>50</CST><vBC>10.00</vBC><pIPI>5.00</pIPI><vIPI>0.50</vIPI></IPITrib>", "5"},
        {"value only", "<IPITrib><CST>50</CST><qUnid>4.0000</qUnid><vUnid>0.1250</vUnid><vIPI>0.50</vIPI></IPITrib>", "5"},
        {"exempt", "<IPINT><CST>53</CST></IPINT>", "0"},
    };
    int n = 0;
    for (const auto &c : casos) {
        QByteArray xml = fixture("nfe200.xml");
        xml.replace("</ICMS></imposto>", QByteArray("</ICMS><IPI><cEnq>999</cEnq>") + c.ipi + "</IPI></imposto>");
        // n grows here, so the keys end in 0, 1 and 2 while the invoice numbers below become 991,
        // 992 and 993. Both must differ between the cases, because a known key or a known number
        // of the same supplier is refused.
        const QByteArray chave = Chave200.left(43).toLatin1() + QByteArray::number(n++);
        xml.replace(Chave200.toLatin1(), chave);
        xml.replace("<nNF>991</nNF>", "<nNF>99" + QByteArray::number(n) + "</nNF>");
        a.prompter.shown.clear();
        ASSERT_TRUE(importa(arquivo("nfe200.xml", xml))) << c.caso;
        EXPECT_EQ(mensagens().last(), Sucesso) << c.caso;
        const QString e = le(a.dbs.zelva(), "SELECT NUMERO FROM ENTRA1 WHERE CHNFE = '" + QString::fromLatin1(chave) + "'").toString();
        EXPECT_EQ(Convert::toDecimal(le(a.dbs.zelva(), "SELECT IPI FROM ENTRA2 WHERE ENTRADA = " + e)), Decimal::parse(QString::fromLatin1(c.taxa)))
            << c.caso;
        // The invoice: 10.00 of goods and, where taxed, 0.50 of IPI.
        EXPECT_EQ(Convert::toDecimal(le(a.dbs.zelva(), "SELECT TOTAL FROM ENTRA1 WHERE NUMERO = " + e)),
                  Decimal::parse(QString::fromLatin1(n == 3 ? "10" : "10.5")))
            << c.caso;
    }
}

// An invoice's unit value with ten decimals: the package price keeps six, so 1000 units give
// the invoice's 123.46 and not the 123.50 of a price cut to four; the unit price keeps four.
TEST_F(TImportaNFeTest, TheUnitValueKeepsSixDecimalsInThePackagePrice)
{
    executa(a.dbs.zelva(), "UPDATE CADASTRO SET CGC = '12345678000190' WHERE FORNECEDOR = " + QString::number(fornecedor));
    QByteArray xml = fixture("nfe200.xml");
    const QByteArray item = "<qCom>4.0000</qCom><vUnCom>2.5000</vUnCom><vProd>10.00</vProd>";
    // replace does nothing when the text is not found, so the test first makes sure that the
    // fixture still has it.
    ASSERT_TRUE(xml.contains(item));
    xml.replace(item, "<qCom>1000.0000</qCom><vUnCom>0.1234567891</vUnCom><vProd>123.46</vProd>");
    ASSERT_TRUE(importa(arquivo("nfe200.xml", xml)));
    EXPECT_EQ(mensagens().last(), Sucesso);
    // 0.1234567891 rounds to 0.123457, and 1000 of them give 123.457, stored as 123.46. With the
    // unit price of 0.1235 the line would come to 123.50.
    EXPECT_EQ(Convert::toDecimal(le(a.dbs.zelva(), "SELECT PRECOCOMPRA FROM ENTRA2")).toString(), "0.123457");
    EXPECT_EQ(Convert::toDecimal(le(a.dbs.zelva(), "SELECT UNITARIO FROM ENTRA2")).toString(), "0.1235");
    EXPECT_EQ(Convert::toDecimal(le(a.dbs.zelva(), "SELECT LIQUIDO FROM ENTRA2")).toString(), "123.46");
}

TEST_F(TImportaNFeTest, InvoiceWithoutIssueDateTakesTheProtocolsDateAndMedicineLot)
{
    executa(a.dbs.zelva(), "UPDATE CADASTRO SET CGC = '12345678000190' WHERE FORNECEDOR = " + QString::number(fornecedor));
    ASSERT_TRUE(importa(arquivo("nfe200.xml")));
    EXPECT_EQ(mensagens().last(), Sucesso);
    // No supplier was added: the issuer was recognised by the CNPJ set above.
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM CADASTRO"), 1);
    // The invoice has no issue date of its own, so both the invoice date and the entry date have
    // to be filled from the protocol.
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT CAST(DATA AS DATE) FROM ENTRA1").toDate(), emissao());
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT CAST(DATAENTR AS DATE) FROM ENTRA1").toDate(), emissao());
    // Read as joined text, so the quantity shows the four decimals of its column.
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT LOTE || '|' || CAST(VALIDADE AS DATE) || '|' || QUANTIDADE FROM ENTRA2").toString(),
              "M-77|2029-01-31|4.0000");
    EXPECT_TRUE(QFileInfo::exists(arquivada(Chave200)));
}

TEST_F(TImportaNFeTest, ABrokenFileIsToldAndNothingCanBeImported)
{
    const QByteArray xml = fixture("nfe400.xml");
    TImportaNFe &i = importador();
    // Two thirds of the file take the reader past the header and into the later parts, so there is
    // something to throw away when the error is met.
    EXPECT_FALSE(i.AbreArquivo(arquivo("nfe400.xml", xml.left(xml.size() * 2 / 3))));
    ASSERT_EQ(a.prompter.shown.size(), 1u);
    EXPECT_EQ(a.prompter.shown.at(0).kind, Prompter::Kind::Error);
    EXPECT_TRUE(mensagens().at(0).startsWith("Arquivo XML inválido ou incompleto"));
    EXPECT_FALSE(i.ImportarHabilitado);
    EXPECT_TRUE(i.Nota.itens.isEmpty());
    // Called directly, past the disabled button: the import itself must do nothing when no invoice
    // is loaded.
    i.ImportarNfeClick();
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM ENTRA1"), 0);
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM CADASTRO"), 1);

    // A file opened after a good one leaves nothing of the good one to import.
    EXPECT_TRUE(i.AbreArquivo(arquivo("nfe200.xml")));
    EXPECT_FALSE(i.AbreArquivo(arquivo("nfe400.xml", "<pedido/>")));
    EXPECT_FALSE(i.ImportarHabilitado);
    EXPECT_TRUE(i.Nota.nota.isEmpty());
}

TEST_F(TImportaNFeTest, AnArchiveFolderThatCannotBeMadeIsTold)
{
    // A file where the folder should be.
    QFile bloqueio(QDir(a.dbs.folder()).filePath("nfe"));
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    const QString caminho = arquivo("nfe400.xml");
    ASSERT_TRUE(importa(caminho));
    // A failed archive is told last and does not undo the entry, which is already in the database;
    // the file stays with the user.
    EXPECT_EQ(mensagens().last(), ErroPasta);
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM ENTRA1 WHERE CHNFE = '" + Chave400 + "'"), 1);
    EXPECT_TRUE(QFileInfo::exists(caminho));

    // The duplicate check archives first, and tells the folder instead.
    a.prompter.shown.clear();
    // The invoice is now a duplicate, but the folder message takes the place of the duplicate
    // message, since the folder is tried first.
    ASSERT_TRUE(importa(caminho));
    EXPECT_EQ(mensagens(), QStringList{ErroPasta});

    // config.ini names another folder: the file goes there.
    QTemporaryDir outra;
    ASSERT_TRUE(outra.isValid());
    QFile ini(QDir(a.dbs.folder()).filePath("config.ini"));
    // Appended, to keep the settings the file already has. The text begins with a line break so
    // that the section header starts a line of its own.
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write(("\n[entrada]\npastanfeimportada=" + outra.path() + "/nfe\n").toUtf8());
    ini.close();
    // The settings are read again from the changed file; the importer made by the next call works
    // with them.
    a.ctx.setIniConfig(std::make_unique<IniFile>(ini.fileName()));
    a.prompter.shown.clear();
    ASSERT_TRUE(importa(caminho));
    EXPECT_EQ(mensagens(), QStringList{JaImportada + le(a.dbs.zelva(), "SELECT NUMERO FROM ENTRA1").toString()});
    // The subfolder nfe was not created by the test, so the importer has to make the folder it is
    // told to use.
    EXPECT_TRUE(QFileInfo::exists(outra.path() + "/nfe/" + Chave400 + ".xml"));
}

TEST_F(TImportaNFeTest, DoubleClickOnTheIcmsBaseCompletesProductsEanAndNcm)
{
    // None of the three has a value in CODIGOBARRA1, so the items are matched through CODPUBLICO.
    // The second already has an EAN and an NCM, to show that filled values are left alone.
    executa(a.dbs.zelva(), "INSERT INTO PRODUTOS (NUMERO, A_NOME, CODPUBLICO) VALUES (0, 'SERINGA', 'SER10')");
    executa(a.dbs.zelva(), "INSERT INTO PRODUTOS (NUMERO, A_NOME, CODPUBLICO, EAN, NCM) VALUES (0, 'LUVA', 'LV-0001', '111', '22')");
    executa(a.dbs.zelva(), "INSERT INTO PRODUTOS (NUMERO, A_NOME, CODPUBLICO) VALUES (0, 'GAZE', 'GZ-10')");
    TImportaNFe &i = importador();
    ASSERT_TRUE(i.AbreArquivo(arquivo("nfe400.xml")));
    // Works on the opened invoice without importing it; the products are changed directly.
    i.vBCDblClick();
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT EAN || '|' || NCM FROM PRODUTOS WHERE CODPUBLICO = 'SER10'").toString(), "7890000000017|90183119");
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT EAN || '|' || NCM FROM PRODUTOS WHERE CODPUBLICO = 'LV-0001'").toString(), "111|22");
    // "SEM GTIN" is no barcode: the gauze gets its NCM only.
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT COALESCE(EAN, '-') || '|' || NCM FROM PRODUTOS WHERE CODPUBLICO = 'GZ-10'").toString(), "-|30059090");
}

TEST_F(TImportaNFeTest, NewProductsClassBoxStartsOnTheFirstClass)
{
    executa(a.dbs.zelva(), "INSERT INTO GRUPO1 (A_GRUPO, A_NOME) VALUES (30, 'ANTIBIOTICOS')");
    // The expected class is asked from the database, as the number the box has to start on is
    // whatever is lowest there.
    const int primeira = le(a.dbs.zelva(), "SELECT MIN(CLASSE) FROM CLASSES").toInt();
    const int materiais = le(a.dbs.zelva(), "SELECT CLASSE FROM CLASSES WHERE NOME = 'MATERIAIS'").toInt();
    TImportaNFe &i = importador();
    EXPECT_EQ(i.GrupoInclusao.toInt(), primeira);
    ASSERT_EQ(i.Classes.size(), 2);
    EXPECT_EQ(i.Classes.at(1), qMakePair(QVariant(materiais), QStringLiteral("MATERIAIS")));
    EXPECT_EQ(i.SubGrupoInclusao, le(a.dbs.zelva(), "SELECT MIN(A_GRUPO) FROM GRUPO1"));

    // The class chosen in the box is the one new products get.
    i.GrupoInclusao = materiais;
    ASSERT_TRUE(i.AbreArquivo(arquivo("nfe400.xml")));
    i.ImportarNfeClick();
    // DISTINCT leaves one number when the three products share a class; two classes would give a
    // list such as "4,9", which toInt turns into 0.
    EXPECT_EQ(le(a.dbs.zelva(), "SELECT LIST(DISTINCT TIPO) FROM PRODUTOS WHERE CODPUBLICO IN ('LV-0001', 'GZ-10', 'SER10')").toInt(), materiais);
}

TEST_F(TImportaNFeTest, TheMenuItemsWindowShowsTheInvoiceAndImportsIt)
{
    RegistraTelasEntrada();
    const MenuPrincipal::Fabrica *fabrica = MenuPrincipal::fabrica(QStringLiteral("TImportaNFe"));
    ASSERT_TRUE(fabrica);
    std::unique_ptr<QWidget> tela(fabrica->cria(nullptr));
    // The factory hands back a plain QWidget; the cast proves that the menu's name leads to this
    // screen.
    auto *w = qobject_cast<TImportaNFeWindow *>(tela.get());
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), "Importador de NFe");
    auto *importar = w->findChild<QPushButton *>("BtnImportar");
    ASSERT_TRUE(importar);
    // There is nothing to import until a file has been read.
    EXPECT_FALSE(importar->isEnabled());
    const auto *abas = w->findChild<QTabWidget *>("Paginas");
    ASSERT_TRUE(abas);
    QStringList titulos;
    for (int i = 0; i < abas->count(); ++i)
        titulos << abas->tabText(i);
    EXPECT_EQ(titulos, QStringList({"Emissão", "Emitente", "Destinatário", "Produtos", "Duplicatas", "Transporte",
                                    "Informações Adicionais", "Totais"}));

    // The path is queued first, because the click below opens the file dialog, which the prompter
    // answers from this list.
    a.prompter.files = {arquivo("nfe400.xml")};
    w->findChild<QPushButton *>("BtnAbrir")->click();
    EXPECT_TRUE(importar->isEnabled());
    EXPECT_EQ(w->findChild<QLineEdit *>("emit_CNPJ")->text(), "11222333000181");
    EXPECT_EQ(w->findChild<QLineEdit *>("vNF")->text(), "118.41");
    const auto *itens = w->findChild<QTableWidget *>("GridProdutos");
    ASSERT_EQ(itens->rowCount(), 4);
    // The first column tells by its hint whether the product exists: item 1 was found by its
    // barcode, item 2 was not.
    EXPECT_EQ(itens->item(0, 0)->toolTip(), "Produto cadastrado");
    EXPECT_EQ(itens->item(1, 0)->toolTip(), "Produto não cadastrado");
    EXPECT_EQ(w->findChild<QTableWidget *>("GridDuplicatas")->rowCount(), 2);

    importar->click();
    EXPECT_EQ(mensagens().last(), Sucesso);
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM ENTRA1 WHERE CHNFE = '" + Chave400 + "'"), 1);
    // The grid must be refreshed after the import, as this item was still unknown when the file
    // was opened.
    EXPECT_EQ(itens->item(3, 0)->toolTip(), "Produto cadastrado") << "the syringe the import registered";
    // The rows in the company's grid colours: odd records striped, as every list of the program.
    const auto *pintor = qobject_cast<const GradeZebradaDelegate *>(itens->itemDelegate());
    ASSERT_TRUE(pintor);
    EXPECT_EQ(pintor->CorDBGrid(), paraQColor(a.dados->CorDBGrid));
    // With ZELVARO_CAPTURA naming a folder, the products tab is saved there as a picture.
    if (const QString pasta = qEnvironmentVariable("ZELVARO_CAPTURA"); !pasta.isEmpty()) {
        w->findChild<QTabWidget *>("Paginas")->setCurrentIndex(3);
        w->resize(1100, 420);
        w->grab().save(pasta + QStringLiteral("/TImportaNFe_Produtos.png"));
    }
}

TEST_F(TImportaNFeTest, AFileWithADocumentTypeIsRefusedOnOpeningAndNothingOfItIsShown)
{
    // A file with recognisable text, which the invoice names through an external entity in the
    // issuer's trade name. If the parser followed the reference, the text would turn up in xFant.
    QFile segredo(QDir(origem.path()).filePath("segredo.txt"));
    ASSERT_TRUE(segredo.open(QIODevice::WriteOnly));
    segredo.write("SENHA-DO-BANCO");
    segredo.close();
    const QString caminho = arquivo(
        "nfe400.xml", comDoctype(fixture("nfe400.xml"),
                                 "<!ENTITY segredo SYSTEM \"" + QUrl::fromLocalFile(segredo.fileName()).toEncoded() + "\">",
                                 "segredo"));
    janela();
    abreNaJanela(caminho);
    ASSERT_EQ(a.prompter.shown.size(), 1u) << mensagens().join(u'\n').toStdString();
    EXPECT_EQ(a.prompter.shown.at(0).kind, Prompter::Kind::Error);
    EXPECT_TRUE(mensagens().at(0).startsWith("Arquivo XML inválido ou incompleto (linha 2):\r")) << mensagens().at(0).toStdString();
    // Both fields come from the issuer's part, after the document type. Empty fields show that the
    // reading stopped before it and that nothing was put on the screen.
    EXPECT_EQ(campo("emit_CNPJ"), QString());
    EXPECT_EQ(campo("xFant"), QString());
    EXPECT_FALSE(botao("BtnImportar")->isEnabled());
    // The button is disabled, so the click must have no effect; the counts below confirm it.
    clica("BtnImportar");
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM ENTRA1"), 0);
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM CADASTRO WHERE CGC = '11222333000181'"), 0);
    EXPECT_TRUE(QFileInfo::exists(caminho));
}

TEST_F(TImportaNFeTest, AnImportThatWritesNoLineWritesNoEntryAndSaysSo)
{
    // No product has a barcode of the invoice: every item is asked about, and answered No.
    executa(a.dbs.zelva(), "UPDATE PRODUTOS SET CODIGOBARRA1 = NULL, CODIGOBARRA3 = NULL");
    a.prompter.defaultAnswer = Prompter::mrNo;
    const QString caminho = arquivo("nfe400.xml");
    janela();
    abreNaJanela(caminho);
    clica("BtnImportar");
    const QStringList m = mensagens();
    // Four questions, one per item, and the closing warning. Index 3 is therefore the question
    // about the fourth item, the syringe.
    ASSERT_EQ(m.size(), 5) << m.join(u'\n').toStdString();
    EXPECT_TRUE(m.at(3).startsWith("Produto não cadastrado:Seringa"));
    EXPECT_EQ(m.last(), NenhumaLinha);
    EXPECT_EQ(a.prompter.shown.back().kind, Prompter::Kind::Warning);
    for (const char *tabela : {"ENTRA1", "ENTRA2", "ENTRA3"})
        EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(tabela))), 0) << tabela;
    // The product that was there from the start; an answer of No registers nothing.
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM PRODUTOS"), 1);
    EXPECT_TRUE(QFileInfo::exists(caminho));
    EXPECT_FALSE(QFileInfo::exists(arquivada(Chave400)));

    // The invoice's key was not kept: answered Yes, the same file is imported.
    a.prompter.defaultAnswer = Prompter::mrYes;
    a.prompter.shown.clear();
    // The same window is used without opening the file again: the invoice must still be loaded
    // after the attempt that wrote nothing.
    clica("BtnImportar");
    EXPECT_EQ(mensagens().last(), Sucesso);
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM ENTRA1 WHERE CHNFE = '" + Chave400 + "'"), 1);
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM ENTRA2"), 4);
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM ENTRA3"), 2);
}

// The refusal of an invoice already imported needs only its key, which comes before the items:
// the items, however many, are not read for it.
TEST_F(TImportaNFeTest, AnInvoiceAlreadyImportedIsToldFromItsHeaderWithoutReadingItsItems)
{
    ASSERT_TRUE(importa(arquivo("nfe400.xml")));
    const QString primeira = le(a.dbs.zelva(), "SELECT NUMERO FROM ENTRA1 WHERE CHNFE = '" + Chave400 + "'").toString();
    const int linhas = conta(a.dbs.zelva(), "SELECT COUNT(*) FROM ENTRA2");
    a.prompter.shown.clear();

    janela();
    abreNaJanela(arquivo("nfe400.xml"));
    // Opening shows no message even though the invoice is known; the refusal is kept for the
    // import.
    EXPECT_TRUE(a.prompter.shown.empty()) << mensagens().join(u'\n').toStdString();
    EXPECT_EQ(campo("emit_CNPJ"), "11222333000181");
    EXPECT_EQ(campo("nNF"), "4567");
    // The header fields are filled but the grids are empty, which is how the screen shows that the
    // reading stopped before the items.
    EXPECT_EQ(m_janela->findChild<QTableWidget *>("GridProdutos")->rowCount(), 0);
    EXPECT_EQ(m_janela->findChild<QTableWidget *>("GridDuplicatas")->rowCount(), 0);
    clica("BtnImportar");
    EXPECT_EQ(mensagens(), QStringList{JaImportada + primeira});
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM ENTRA1"), 1);
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM ENTRA2"), linhas);

    // A key and a number that no entry holds: the whole invoice is read.
    QByteArray outra = fixture("nfe400.xml");
    // The key is changed in its last digit, from 8 to 9, and the number as well, because either of
    // them alone would still be recognised as entered.
    outra.replace(Chave400.toLatin1(), Chave400.left(43).toLatin1() + "9");
    outra.replace("<nNF>4567</nNF>", "<nNF>4568</nNF>");
    a.prompter.shown.clear();
    abreNaJanela(arquivo("outra.xml", outra));
    EXPECT_EQ(m_janela->findChild<QTableWidget *>("GridProdutos")->rowCount(), 4);
    EXPECT_EQ(m_janela->findChild<QTableWidget *>("GridDuplicatas")->rowCount(), 2);
}

// An invoice with a key no entry holds but whose issuer's number an entry already holds (a
// copy reissued under a new key) is told from its header alone too, however many items it
// has; a file with more items than an NF-e can carry is refused without reading it whole.
TEST_F(TImportaNFeTest, AnInvoiceNumberAlreadyEnteredIsToldFromItsHeaderAndItemsAreBounded)
{
    ASSERT_TRUE(importa(arquivo("nfe400.xml")));
    const QString primeira = le(a.dbs.zelva(), "SELECT NUMERO FROM ENTRA1 WHERE CHNFE = '" + Chave400 + "'").toString();
    const int linhas = conta(a.dbs.zelva(), "SELECT COUNT(*) FROM ENTRA2");
    a.prompter.shown.clear();

    // The same invoice under a new key, its items repeated past anything an NF-e may carry.
    QByteArray grande = fixture("nfe400.xml");
    // The key is new but the issuer and the number 4567 stay, so it is the number that has to give
    // the duplicate away.
    grande.replace(Chave400.toLatin1(), Chave400.left(43).toLatin1() + "9");
    // The blank after det keeps the search to the item element, which has an attribute, and away
    // from longer names such as detPag; the 6 is the length of the closing tag.
    const qsizetype inicio = grande.indexOf("<det "), fim = grande.lastIndexOf("</det>") + 6;
    const QByteArray itens = grande.mid(inicio, fim - inicio);
    QByteArray muitos;
    // The four items repeated 1500 times make 6000, far over the limit of 990. Had the items been
    // read, the limit message would be shown here.
    for (int i = 0; i < 1500; ++i)
        muitos += itens;
    grande.replace(inicio, fim - inicio, muitos);

    janela();
    abreNaJanela(arquivo("grande.xml", grande));
    EXPECT_TRUE(a.prompter.shown.empty()) << mensagens().join(u'\n').toStdString();
    EXPECT_EQ(campo("nNF"), "4567");
    EXPECT_EQ(m_janela->findChild<QTableWidget *>("GridProdutos")->rowCount(), 0);
    clica("BtnImportar");
    // This is a different message from that of a known key, and it too names the entry that holds
    // the invoice.
    EXPECT_EQ(mensagens(), QStringList{"Nota Fiscal de Entrada já cadastrada.\rNota de Entrada nº " + primeira});
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM ENTRA1"), 1);
    EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM ENTRA2"), linhas);

    // The number entered for another supplier, or another number: the file is read, and refused
    // at its 991st item.
    const QString clifor = le(a.dbs.zelva(), "SELECT CLIFOR FROM ENTRA1 WHERE NUMERO = " + primeira).toString();
    const QString outro = le(a.dbs.zelva(), "SELECT MIN(FORNECEDOR) FROM CADASTRO WHERE FORNECEDOR <> " + clifor).toString();
    struct Caso {
        const char *nome;
        QString sql;
    };
    // A duplicate needs the same supplier and the same number. The first case changes the supplier
    // of the stored entry; the second puts it back and changes the number. Neither then matches,
    // so the reader goes on to the items.
    const Caso casos[] = {
        {"outro fornecedor", "UPDATE ENTRA1 SET CLIFOR = " + outro + " WHERE NUMERO = " + primeira},
        {"outro numero", "UPDATE ENTRA1 SET CLIFOR = " + clifor + ", NUMERONF = '4568' WHERE NUMERO = " + primeira},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        executa(a.dbs.zelva(), k.sql);
        a.prompter.shown.clear();
        // The file is written and opened again in the same window, now with a changed entry to
        // compare it with.
        abreNaJanela(arquivo("grande.xml", grande));
        EXPECT_EQ(mensagens(), QStringList{"A Nota Fiscal tem mais de 990 itens, o máximo de uma NF-e."});
        EXPECT_EQ(m_janela->findChild<QTableWidget *>("GridProdutos")->rowCount(), 0);
        EXPECT_FALSE(botao("BtnImportar")->isEnabled());
    }

    // 990 items are an invoice.
    QByteArray limite = fixture("nfe400.xml");
    QByteArray cheio;
    // The division gives 247 rounds of four items, 988 in all; the next two statements add the
    // first and the second item to reach 990.
    for (int i = 0; i < LeitorNFe::MaximoItens / 4; ++i)
        cheio += itens;
    cheio += itens.left(itens.indexOf("</det>") + 6);
    // Skips the first item, then takes the text up to the end of the next one.
    cheio += itens.mid(itens.indexOf("</det>") + 6).left(itens.mid(itens.indexOf("</det>") + 6).indexOf("</det>") + 6);
    // The offsets were measured in the other copy before its items were multiplied. They fit here
    // because the changed key has the same length as the original.
    limite.replace(inicio, fim - inicio, cheio);
    const LeitorNFe::Nota lida = LeitorNFe::le(limite);
    EXPECT_TRUE(lida.erro.isEmpty()) << lida.erro.toStdString();
    // The limit itself is accepted; it is the item after it that is refused.
    EXPECT_EQ(lida.itens.size(), LeitorNFe::MaximoItens);
}

// The menu offers the import to every user (the nurse of the demo included): the import itself
// takes the entry screen's right to include an entry, before registering anything.
TEST_F(TImportaNFeTest, TheImportTakesTheRightToIncludeAnEntryBeforeWritingAnything)
{
    // The refused users come first and must leave nothing behind, so that the last case still
    // meets an invoice that was not imported. The user with "NSSS" shows that the other three
    // rights do not make up for the missing one.
    const struct {
        const char *caso;
        int usuario;
        const char *direitos; // INCLUIR, ALTERAR, EXCLUIR, IMPRIMIR; nullptr: no rights row
        bool importa;
    } casos[] = {
        {"no rights row", 3, nullptr, false},
        {"every right but include", 4, "NSSS", false},
        {"include", 5, "SSSS", true},
    };
    for (const auto &c : casos) {
        // Without this call the user has no row for the screen, which must count as having no
        // right.
        if (c.direitos)
            gravaDireito(a.dbs.fatura(), c.usuario, QStringLiteral("Entrada de Produtos"), QString::fromLatin1(c.direitos));
        a.ctx.UsuarioEmUso = QString::number(c.usuario);
        a.prompter.shown.clear();
        const QString caminho = arquivo("nfe400.xml");
        janela();
        abreNaJanela(caminho);
        // Opening a file needs no right, so the button is enabled for all three; the right is
        // checked when the import starts.
        ASSERT_TRUE(botao("BtnImportar")->isEnabled()) << c.caso;
        clica("BtnImportar");
        if (!c.importa) {
            EXPECT_EQ(mensagens(), QStringList{SemDireito}) << c.caso;
            EXPECT_EQ(a.prompter.shown.back().kind, Prompter::Kind::Warning) << c.caso;
            // The supplier and the products are checked as well as the entry, because they are
            // registered on the way and would survive a later refusal.
            EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM CADASTRO WHERE CGC = '11222333000181'"), 0) << c.caso;
            EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM PRODUTOS"), 1) << c.caso;
            EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM ENTRA1"), 0) << c.caso;
            EXPECT_TRUE(QFileInfo::exists(caminho)) << c.caso;
        } else {
            EXPECT_EQ(mensagens().last(), Sucesso) << c.caso;
            EXPECT_EQ(conta(a.dbs.zelva(), "SELECT COUNT(*) FROM ENTRA1 WHERE CHNFE = '" + Chave400 + "'"), 1) << c.caso;
            // The supplier registered by the import records the user who ran it, here 5.
            EXPECT_EQ(le(a.dbs.zelva(), "SELECT CODIGO FROM CADASTRO WHERE CGC = '11222333000181'").toInt(), c.usuario);
        }
    }
}
