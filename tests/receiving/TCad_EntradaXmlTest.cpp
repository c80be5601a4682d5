// The invoice files of an entry: the product invoice and the service batch against golden
// files, the apportionment refusals, the folder rules and the export mark.

#include "EntradaAmbiente.h"

#include "base/SilentAbort.h"
#include "receiving/TCad_EntradaWindow.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QXmlStreamReader>

namespace {

// A file that cannot be opened gives an empty array, so an export that was not written shows up as
// a difference from the golden text and not as a crash.
QByteArray conteudo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The folder is a string literal supplied by the build, joined to the slash at compile time; nome
// is a bare file name inside it.
QByteArray golden(const char *nome)
{
    return conteudo(QStringLiteral(ZELVARO_ENTRADA_GOLDEN "/") + QString::fromLatin1(nome));
}

// Every text of an element of this name, in document order; empty when the file is not
// well-formed.
QStringList textos(const QByteArray &xml, const QString &elemento, QString *erro = nullptr)
{
    QStringList r;
    QXmlStreamReader x(xml);
    // readElementText moves the reader on to the end tag and, by default, raises an error on a
    // child element, so this serves elements that hold plain text.
    while (!x.atEnd())
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == elemento)
            r << x.readElementText();
    if (x.hasError()) {
        // What was collected before the error is dropped, so a broken file cannot pass a
        // comparison on its first half; the caller gets the reason through erro when it passes
        // one.
        if (erro)
            *erro = x.errorString();
        return {};
    }
    return r;
}

} // namespace

// Adds to the entry environment a temporary export folder, a supplier and a company with full
// address data, and a second product. The tests build an entry with entradaProdutos or
// entradaServicos, open it with mostra, click an export button, then look at the file, the
// messages and the PAG mark.
class TCad_EntradaXmlTest : public EntradaAmbiente {
protected:
    void SetUp() override
    {
        // The base must run first: it provides the databases, the supplier and the product that
        // the statements below change or refer to.
        EntradaAmbiente::SetUp();
        ASSERT_TRUE(pasta.isValid());
        configura({{"pastaxml", pasta.path()}});
        // The name and the e-mail are stored with spaces around them and several texts carry
        // accents, so the golden files also fix how the export trims and converts text.
        executa(a.dbs.zelva(), QString("UPDATE CADASTRO SET CGC = '12345678000190', NOME = ' Distribuidora São João ', "
                        "FANTASIA = 'SÃO JOÃO', ENDERECO = 'Rua da Conceição', NUMERO = '45', REFERC = 'Sala 2', "
                        "BAIRRO = 'Comércio', IBGE = '2927408', CIDADE = 'Salvador', UF = 'BA', CEP = '40015000', "
                        "TELEFONE = '7133334444', ESTADUAL = '12345678', EMAIL = ' vendas@saojoao.com.br ' "
                        "WHERE FORNECEDOR = %1")
                    .arg(fornecedor));
        ASSERT_DB(a.dbs.fatura().executeImmediate(
            "UPDATE EMPRESAS SET RAZAOSOCIAL = 'Hospital São Lucas', CNPJ = '98765432000110', APELIDO = 'HSL', "
            "ENDERECO = 'Avenida Sete de Setembro', NUMERO = '1000', BAIRRO = 'Vitória', CIDADEIBGE = '2927408', "
            "CIDADE = 'Salvador', UF = 'BA', CEP = '40080001', TELEFONE = '7132221111', "
            "EMAIL = 'compras@hsl.org.br', IM = '998877' WHERE CODIGO = 1"));
        // The company is selected again after its row was changed, so that the new values are
        // there to be picked up.
        a.dados->MudaEmpresa(1);
        executa(a.dbs.zelva(), "INSERT INTO PRODUTOS (NUMERO, A_NOME) VALUES (0, 'LUVA DE PROCEDIMENTO M')");
        // The product goes in with NUMERO 0 and its real number is read back as the highest one,
        // which holds because it is the latest product inserted.
        produto2 = le(a.dbs.zelva(), "SELECT MAX(NUMERO) FROM PRODUTOS").toInt();
    }

    // Rewrites config.ini from nothing: a key left out of the call is gone afterwards. One pair
    // such as pastaxml and /tmp/x gives the section line [entrada] followed by pastaxml=/tmp/x.
    // The file lives in the export folder itself, which is why a test that looks for leftovers
    // filters on *.xml.
    void configura(const std::initializer_list<std::pair<const char *, QString>> &chaves)
    {
        QString texto = QStringLiteral("[entrada]\n");
        for (const auto &[k, v] : chaves)
            texto += QString::fromLatin1(k) + u'=' + v + u'\n';
        const QString caminho = QDir(pasta.path()).filePath(QStringLiteral("config.ini"));
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(texto.toUtf8());
        // The text must be on disk before IniFile is given the path, hence the explicit close.
        f.close();
        a.ctx.setIniConfig(std::make_unique<IniFile>(caminho));
    }

    // A purchase of two lines (the first with batch and expiry, a factor of 10 and a
    // fractional quantity; the second without batch nor cost centre), taxes and one
    // apportionment row.
    qint64 entradaProdutos(const QString &nf = QStringLiteral("3377"))
    {
        const qint64 n = entrada(QStringLiteral("1"), QDate(2026, 12, 1), nf);
        // The header's total is the sum of the two lines, 30.8625 + 30 = 60.8625. It has four
        // decimals on purpose, as FRETE has three, so the file shows how amounts are rounded.
        executa(a.dbs.zelva(), QString("UPDATE ENTRA1 SET CHNFE = '29261212345678000190550010000033771000033770', "
                        "DATAENTR = '2026-11-30', TOTAL = 60.8625, IMPOSTO = 1.5, DESCONTO = 0.75, FRETE = 2.345, "
                        "BASEICMS = 60.86, VALORICMS = 10.96, BASEICMSSUB = 0, VALORICMSSUB = 0, VALORPIS = 1, "
                        "VALORCOFINS = 4.62, PAG2 = '01' WHERE NUMERO = %1")
                    .arg(n));
        executa(a.dbs.zelva(), QString("INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, FATOR, QUANTIDADE, UNITARIO, LIQUIDO, LOTE, "
                        "VALIDADE, DEPTO, CUSTOS, EAN, NCM, CFOP, MOVSTOK, BASECALCULOICMS, ALIQUOTAICMS, VALORICMS, "
                        "BASECALCULOPIS, ALIQUOTAPIS, VALORPIS, BASECALCULOCOFINS, ALIQUOTACOFINS, VALORCOFINS) "
                        "VALUES (0, %1, %2, 10, 2.5, 1.23456, 30.8625, 'L1', '2027-03-05', 12, 301, '7891234567895', "
                        "'30049099', '1102', '1', 30.86, 18, 5.55, 30.86, 1.65, 0.51, 30.86, 7.6, 2.35)")
                    .arg(n)
                    .arg(produto));
        // DEPTO, LOTE and VALIDADE are left out and stay null, and EAN is an empty string, so the
        // second item exercises the missing-value side of the fields that the first item fills.
        executa(a.dbs.zelva(), QString("INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, FATOR, QUANTIDADE, UNITARIO, LIQUIDO, "
                        "CUSTOS, EAN, NCM, CFOP, MOVSTOK, BASECALCULOICMS, ALIQUOTAICMS, VALORICMS, BASECALCULOPIS, "
                        "ALIQUOTAPIS, VALORPIS, BASECALCULOCOFINS, ALIQUOTACOFINS, VALORCOFINS) "
                        "VALUES (0, %1, %2, 1, 3, 10, 30, 302, '', '40151900', '1556', '1', 30, 18, 5.4, 30, 1.65, "
                        "0.49, 30, 7.6, 2.28)")
                    .arg(n)
                    .arg(produto2));
        executa(a.dbs.zelva(), QString("INSERT INTO ENTRA4 (SEQUENCIA, NUMEROCPR, DEPTO, CUSTOS, VALOR) VALUES (0, %1, 12, 301, 60.86)")
                    .arg(n));
        // The line triggers rewrite the header's total; the file must carry the typed one.
        executa(a.dbs.zelva(), QString("UPDATE ENTRA1 SET TOTAL = 60.8625 WHERE NUMERO = %1").arg(n));
        return n;
    }

    // Three service lines, two instalments and two apportionment rows; net 1000.00, IRRF
    // withheld, the other four taxes zero or empty.
    qint64 entradaServicos(const QString &nf = QStringLiteral("881"))
    {
        // The parts add up to the header's 1000: instalments of 600 + 400 and apportionments of
        // 700 + 300.
        const qint64 n = entrada(QStringLiteral("1"), QDate(2026, 12, 2), nf);
        // The third description carries an ampersand and angle brackets, so the golden file also
        // covers escaping.
        for (const char *d : {"Manutenção do autoclave", "Calibração de balanças", "Limpeza & desinfecção <UTI>"})
            executa(a.dbs.zelva(), QString("INSERT INTO ENTRA_SERVICOS (SEQUENCIA, ENTRADA, ATIVIDADEFEDERAL, DESCRICAO, QUANTIDADE, "
                            "UNITARIO) VALUES (0, %1, '1401', '%2', 1, 0)")
                        .arg(n)
                        .arg(QString::fromUtf8(d)));
        executa(a.dbs.zelva(), QString("INSERT INTO ENTRA3 (SEQUENCIA, NUMERO, VENCIMENTO, VALOR) VALUES (0, %1, '2027-01-02', 600)").arg(n));
        executa(a.dbs.zelva(), QString("INSERT INTO ENTRA3 (SEQUENCIA, NUMERO, VENCIMENTO, VALOR) VALUES (0, %1, '2027-02-02', 400)").arg(n));
        executa(a.dbs.zelva(), QString("INSERT INTO ENTRA4 (SEQUENCIA, NUMEROCPR, DEPTO, CUSTOS, VALOR) VALUES (0, %1, 12, 301, 700)").arg(n));
        executa(a.dbs.zelva(), QString("INSERT INTO ENTRA4 (SEQUENCIA, NUMEROCPR, DEPTO, CUSTOS, VALOR) VALUES (0, %1, 14, 305, 300)").arg(n));
        // The taxes that are not withheld are split between 0 and NULL, because both must be
        // treated as nothing to write.
        executa(a.dbs.zelva(), QString("UPDATE ENTRA1 SET DATAENTR = '2026-11-28', TOTAL = 1000, IRRF = 15, VALORPIS = 0, "
                        "VALORCOFINS = NULL, CSLL = 0, INSS = NULL WHERE NUMERO = %1")
                    .arg(n));
        return n;
    }

    // EXPECT is used here because a gtest ASSERT needs a function returning void. Data changed by
    // SQL after this call is seen by the open entry only where the code reads the database again.
    TCad_Entrada &mostra(qint64 n)
    {
        TCad_Entrada &t = abre();
        EXPECT_TRUE(t.AbreEntrada(n));
        return t;
    }
    QString arquivo(const QString &nome) const { return QDir(pasta.path()).filePath(nome); }
    // Null until an export has marked the entry, then "S". It is read from the database, not from
    // the open dataset.
    QVariant marca(qint64 n) { return le(a.dbs.zelva(), QString("SELECT PAG FROM ENTRA1 WHERE NUMERO = %1").arg(n)); }

    // QTemporaryDir deletes the folder and its contents when the fixture is destroyed, so no test
    // finds another's files.
    QTemporaryDir pasta;
    int produto2 = 0;
};

TEST_F(TCad_EntradaXmlTest, ProductInvoiceIsWrittenAsTheGoldenFileAndMarksTheEntry)
{
    const qint64 n = entradaProdutos();
    TCad_Entrada &t = mostra(n);
    t.BitBtn10Click();

    const QString nome = arquivo(QString("exporta_nf_%1_3377.xml").arg(n));
    // The entry number differs from run to run, so the golden file holds a placeholder for it that
    // is filled in before comparing byte by byte.
    QByteArray esperado = golden("exporta_nf.xml");
    esperado.replace("@NUMERO@", QByteArray::number(n));
    EXPECT_EQ(conteudo(nome), esperado);
    // The messages are compared whole and in order. The cost centre notice comes once: of the two
    // lines, the second is the one without a DEPTO, and the notice does not stop the export.
    EXPECT_EQ(mensagens(), QStringList({"Item sem Centro de Custos", "Nota Fiscal de Serivço exportado com sucesso"}));
    EXPECT_EQ(marca(n).toString(), "S");
    EXPECT_TRUE(t.Mostrado.expArquivo);

    // A second run replaces the file and keeps the mark.
    QFile f(nome);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // With other text in the file, finding the golden content again proves that the second click
    // wrote it, and did not just leave the first result in place.
    f.write("old");
    f.close();
    t.BitBtn10Click();
    EXPECT_EQ(conteudo(nome), esperado);
    EXPECT_EQ(marca(n).toString(), "S");
}

TEST_F(TCad_EntradaXmlTest, ServiceBatchIsWrittenAsTheGoldenFile)
{
    const qint64 n = entradaServicos();
    TCad_Entrada &t = mostra(n);
    t.BitBtn3Click();

    QByteArray esperado = golden("exporta_nfs.xml");
    esperado.replace("@NUMERO@", QByteArray::number(n));
    EXPECT_EQ(conteudo(arquivo(QString("exporta_nfs_%1.xml").arg(n))), esperado);
    EXPECT_EQ(mensagens(), QStringList({"Nota Fiscal de Serivço exportado com sucesso"}));
    EXPECT_EQ(marca(n).toString(), "S");
}

TEST_F(TCad_EntradaXmlTest, ApportionmentParametersRefusePurchasesOnly)
{
    const QString ambos = "O Centro de custo e Natureza de Operação são campos obrigatórios";
    const QString centro = "O Centro de custo é obrigatório";
    // p1 and p2 are the values of NatOperacaoEntrada and NatOperacaoEntrada2. The first demands
    // both halves of the apportionment, the second just the cost centre: "12,0" is refused under
    // p1 and exported under p2. With both set, the p1 message is the one shown. A type 3 entry
    // without a row is exported even with both set.
    struct Caso {
        const char *p1, *p2, *tipo;
        const char *rateio; // ENTRA4 row as "DEPTO,CUSTOS", or null for none
        QString recusa;     // empty: exported
        QString titulo;
    } casos[] = {
        {"S", "N", "1", nullptr, ambos, "Centro de custo/Natureza de Operação não está preenchido"},
        {"S", "N", "1", "12,0", ambos, "Centro de custo/Natureza de Operação não está preenchido"},
        {"S", "N", "1", "12,301", {}, {}},
        {"N", "S", "1", nullptr, centro, "Centro de custo não está preenchido"},
        {"N", "S", "1", "0,301", centro, "Centro de custo não está preenchido"},
        {"N", "S", "1", "12,0", {}, {}},
        {"S", "S", "3", nullptr, {}, {}},
        {"S", "S", "1", nullptr, ambos, "Centro de custo/Natureza de Operação não está preenchido"},
        {"N", "N", "1", nullptr, {}, {}},
    };
    for (const Caso &c : casos) {
        // Both exports must apply the same rule, so each case runs once per button.
        for (const bool servico : {false, true}) {
            SCOPED_TRACE(QString("%1%2 type %3 row %4 %5")
                             .arg(c.p1, c.p2, c.tipo, c.rateio ? c.rateio : "none", servico ? "NFS" : "NF")
                             .toStdString());
            // Emptied so that nothing held there for the previous case meets the parameter values
            // set next.
            a.ctx.VetorConfig.clear();
            a.ctx.VetorConfigVal.clear();
            parametroEmpresa("NatOperacaoEntrada", c.p1);
            parametroEmpresa("NatOperacaoEntrada2", c.p2);
            const qint64 n = servico ? entradaServicos() : entradaProdutos();
            // The two builders add apportionment rows of their own; they are removed so that the
            // case's row, or its absence, is what the check sees.
            executa(a.dbs.zelva(), QString("DELETE FROM ENTRA4 WHERE NUMEROCPR = %1").arg(n));
            if (c.rateio) {
                // "12,301" becomes DEPTO 12 and CUSTOS 301; a 0 in either place stands for a half
                // left unfilled.
                const QStringList r = QString::fromLatin1(c.rateio).split(',');
                executa(a.dbs.zelva(), QString("INSERT INTO ENTRA4 (SEQUENCIA, NUMEROCPR, DEPTO, CUSTOS, VALOR) VALUES (0, %1, %2, %3, 1)")
                            .arg(n)
                            .arg(r[0], r[1]));
            }
            // Must come before mostra, so that the entry is opened with the type under test.
            executa(a.dbs.zelva(), QString("UPDATE ENTRA1 SET TIPOENTRADA = '%1' WHERE NUMERO = %2").arg(c.tipo).arg(n));
            TCad_Entrada &t = mostra(n);
            // The spy and the cleared prompts come after the entry is open, so page changes and
            // messages from opening it are not counted.
            QSignalSpy paginas(&t, &TCad_Entrada::mostraPagina);
            a.prompter.shown.clear();
            const QString nome = arquivo(servico ? QString("exporta_nfs_%1.xml").arg(n)
                                                 : QString("exporta_nf_%1_3377.xml").arg(n));
            if (c.recusa.isEmpty()) {
                servico ? t.BitBtn3Click() : t.BitBtn10Click();
                EXPECT_TRUE(QFile::exists(nome));
                EXPECT_EQ(marca(n).toString(), "S");
                EXPECT_EQ(paginas.count(), 0);
            } else {
                // A refusal shows its error first and then leaves by SilentAbort, so the message
                // can still be examined after the throw.
                EXPECT_THROW(servico ? t.BitBtn3Click() : t.BitBtn10Click(), SilentAbort);
                ASSERT_FALSE(a.prompter.shown.empty());
                EXPECT_EQ(a.prompter.shown.back().text, c.recusa);
                EXPECT_EQ(a.prompter.shown.back().caption, c.titulo);
                EXPECT_EQ(a.prompter.shown.back().kind, Prompter::Kind::Error);
                // The count is asserted before at(0) is used; the refusal sends the user to the
                // tab where the apportionment is typed.
                ASSERT_EQ(paginas.count(), 1);
                EXPECT_EQ(paginas.at(0).at(0).toString(), "C. Custos/Nat. de Operação");
                EXPECT_FALSE(QFile::exists(nome));
                EXPECT_TRUE(marca(n).isNull());
            }
        }
    }
}

// The entry has a header and nothing else. Each button refuses for its own kind of line, and the
// refusal must come before a file is created or the entry is marked.
TEST_F(TCad_EntradaXmlTest, AnEntryWithoutLinesOrServicesWritesNothing)
{
    const qint64 n = entrada(QStringLiteral("1"));
    TCad_Entrada &t = mostra(n);
    EXPECT_THROW(t.BitBtn10Click(), SilentAbort);
    EXPECT_EQ(mensagens().back(), "impossível gerar xml sem indicação de Produtos");
    EXPECT_THROW(t.BitBtn3Click(), SilentAbort);
    EXPECT_EQ(mensagens().back(), "impossível gerar xml sem indicação de serviços");
    EXPECT_TRUE(QDir(pasta.path()).entryList({"*.xml"}, QDir::Files).isEmpty());
    EXPECT_TRUE(marca(n).isNull());
}

TEST_F(TCad_EntradaXmlTest, MarkupInTextsIsEscapedSoBothFilesParse)
{
    executa(a.dbs.zelva(), QString("UPDATE CADASTRO SET NOME = 'A & B <Ltda>', FANTASIA = 'R&D' WHERE FORNECEDOR = %1").arg(fornecedor));
    const qint64 n = entradaProdutos();
    executa(a.dbs.zelva(), QString("UPDATE PRODUTOS SET A_NOME = 'GAZE 7,5 > 5 & ÁLCOOL' WHERE NUMERO = %1").arg(produto));
    TCad_Entrada &t = mostra(n);
    t.BitBtn10Click();
    QString erro;
    const QByteArray nf = conteudo(arquivo(QString("exporta_nf_%1_3377.xml").arg(n)));
    // If the file does not parse, textos returns an empty list, the comparison fails and erro says
    // why. The company's name loses its accent in this file, while the product names below keep
    // theirs.
    EXPECT_EQ(textos(nf, "xNome", &erro), QStringList({"A & B <Ltda>", "Hospital Sao Lucas"})) << erro.toStdString();
    EXPECT_EQ(textos(nf, "xProd"), QStringList({"GAZE 7,5 > 5 & ÁLCOOL", "LUVA DE PROCEDIMENTO M"}));

    // The service is inserted while the entry is already open, so this passes only if the export
    // reads the services when the button is clicked.
    executa(a.dbs.zelva(), QString("INSERT INTO ENTRA_SERVICOS (SEQUENCIA, ENTRADA, ATIVIDADEFEDERAL, DESCRICAO) "
                    "VALUES (0, %1, '1401', 'Conserto <urgente> & revisão')")
                .arg(n));
    t.BitBtn3Click();
    const QByteArray nfs = conteudo(arquivo(QString("exporta_nfs_%1.xml").arg(n)));
    // Here the accents fall the other way round: the company's name keeps them and the service
    // description loses them.
    EXPECT_EQ(textos(nfs, "RazaoSocial", &erro), QStringList({"Hospital São Lucas", "A & B <Ltda>"})) << erro.toStdString();
    EXPECT_EQ(textos(nfs, "Discriminacao"), QStringList({"Conserto <urgente> & revisao"}));
}

// The file is written before the mark is attempted, and the lock stops the mark. The file
// therefore stays, the success message is not shown, and the dataset must be back in Browse rather
// than left in an edit.
TEST_F(TCad_EntradaXmlTest, ALockedEntryKeepsTheFileAndStaysUnmarked)
{
    const qint64 n = entradaProdutos();
    executa(a.dbs.zelva(), QString("UPDATE ENTRA1 SET TRAVA = 'S' WHERE NUMERO = %1").arg(n));
    TCad_Entrada &t = mostra(n);
    EXPECT_THROW(t.BitBtn10Click(), SilentAbort);
    EXPECT_TRUE(QFile::exists(arquivo(QString("exporta_nf_%1_3377.xml").arg(n))));
    EXPECT_TRUE(marca(n).isNull());
    EXPECT_EQ(mensagens().back(), "Entrada encontra-se travada. Impossível alteração.");
    EXPECT_FALSE(mensagens().contains("Nota Fiscal de Serivço exportado com sucesso"));
    EXPECT_EQ(t.Entra1.state(), Dataset::State::Browse);
}

TEST_F(TCad_EntradaXmlTest, AMissingOrUnwritableFolderLeavesTheEntryUnmarked)
{
    const qint64 n = entradaProdutos();
    // The setting names a subfolder that does not exist. The export has to refuse it with its own
    // message and not create it.
    configura({{"pastaxml", arquivo("nao-existe")}});
    TCad_Entrada &t = mostra(n);
    EXPECT_THROW(t.BitBtn10Click(), SilentAbort);
    EXPECT_TRUE(mensagens().back().startsWith("A pasta de exportação")) << mensagens().back().toStdString();
    EXPECT_FALSE(QDir(arquivo("nao-existe")).exists()) << "the folder is not created";
    EXPECT_TRUE(marca(n).isNull());

    // A folder in the way of the file: it cannot be opened for writing.
    configura({{"pastaxml", pasta.path()}});
    // A directory with the exact name of the invoice file makes opening it for writing fail on any
    // platform. The same open entry is used with the new setting, so the folder must be looked up
    // at the time of the click.
    ASSERT_TRUE(QDir(pasta.path()).mkdir(QString("exporta_nf_%1_3377.xml").arg(n)));
    EXPECT_THROW(t.BitBtn10Click(), SilentAbort);
    EXPECT_TRUE(mensagens().back().startsWith("Não foi possível gravar o arquivo")) << mensagens().back().toStdString();
    EXPECT_TRUE(marca(n).isNull());
}

// Covers two naming rules: an entry without an invoice number leaves that part of the name empty,
// and with xml_compras set the service file goes to the shared folder with the invoice number
// added, leaving no copy in pastaxml.
TEST_F(TCad_EntradaXmlTest, FileNamesWithAndWithoutTheSharedFolder)
{
    const qint64 semNota = entradaProdutos(QString());
    mostra(semNota).BitBtn10Click();
    const QByteArray nf = conteudo(arquivo(QString("exporta_nf_%1_.xml").arg(semNota)));
    // One empty text, not an empty list: the nNF element must be present even without a number.
    EXPECT_EQ(textos(nf, "nNF"), QStringList({""}));

    const qint64 n = entradaServicos(QStringLiteral("881"));
    QTemporaryDir compartilhada;
    configura({{"pastaxml", pasta.path()}, {"xml_compras", compartilhada.path()}});
    mostra(n).BitBtn3Click();
    EXPECT_TRUE(QFile::exists(QDir(compartilhada.path()).filePath(QString("exporta_nfs_%1_881.xml").arg(n))));
    EXPECT_FALSE(QFile::exists(arquivo(QString("exporta_nfs_%1.xml").arg(n))));
}

TEST_F(TCad_EntradaXmlTest, ServiceTakerByCnpjOrCpfAndContactsWithoutEmail)
{
    // The supplier is identified by CNPJ when it has one, even if it has a CPF too, and by CPF
    // when the CNPJ is empty or null. So the CNPJ list has three values in the first case and two,
    // both the company's, in the others. An e-mail that is blank or null leaves out the element.
    struct Caso {
        const char *cgc, *cpf, *email;
        QStringList cnpj, cpfs, emails;
    } casos[] = {
        {"12345678000190", "11122233344", "x@y.br", {"98765432000110", "98765432000110", "12345678000190"}, {}, {"x@y.br", "x@y.br"}},
        {"", "11122233344", " ", {"98765432000110", "98765432000110"}, {"11122233344"}, {}},
        {nullptr, "11122233344", nullptr, {"98765432000110", "98765432000110"}, {"11122233344"}, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.cpf);
        // A null pointer must reach the database as NULL, without quotes, to differ from the empty
        // string of the second case.
        auto sql = [](const char *v) { return v ? QString("'%1'").arg(v) : QString("NULL"); };
        executa(a.dbs.zelva(), QString("UPDATE CADASTRO SET CGC = %1, CPF = %2, EMAIL = %3 WHERE FORNECEDOR = %4")
                    .arg(sql(c.cgc), sql(c.cpf), sql(c.email))
                    .arg(fornecedor));
        const qint64 n = entradaServicos();
        mostra(n).BitBtn3Click();
        const QByteArray x = conteudo(arquivo(QString("exporta_nfs_%1.xml").arg(n)));
        EXPECT_EQ(textos(x, "Cnpj"), c.cnpj);
        EXPECT_EQ(textos(x, "Cpf"), c.cpfs);
        EXPECT_EQ(textos(x, "Email"), c.emails);
        // Only the withheld tax above zero is written.
        EXPECT_EQ(textos(x, "ValorIRRF").size(), 3);
        for (const char *e : {"ValorPIS", "ValorCOFINS", "ValorCSLL", "ValorINSS"})
            EXPECT_TRUE(textos(x, e).isEmpty()) << e;
    }
}

TEST_F(TCad_EntradaXmlTest, TheScreensButtonsWriteBothFiles)
{
    const qint64 produtos = entradaProdutos();
    const qint64 servicos = entradaServicos();
    TCad_EntradaWindow w;
    w.show();
    auto *nf = w.findChild<QPushButton *>("BitBtn10");
    auto *nfs = w.findChild<QPushButton *>("BitBtn3");
    ASSERT_TRUE(nf && nfs);
    EXPECT_EQ(nf->text(), "XML NF");
    EXPECT_EQ(nf->toolTip(), "XML Nota de Produtos");
    EXPECT_EQ(nfs->text(), "XML NFS");
    EXPECT_EQ(nfs->toolTip(), "XML Nota de Serviços");

    ASSERT_TRUE(w.logica()->AbreEntrada(produtos));
    auto *marca = w.findChild<QLabel *>("w_ExpArquivo");
    ASSERT_TRUE(marca);
    // isHidden looks at the label's own state; isVisible would also be false because of a parent
    // or a tab that is not showing.
    EXPECT_TRUE(marca->isHidden());
    nf->click();
    EXPECT_FALSE(marca->isHidden()) << "the exported entry says so";
    EXPECT_TRUE(QFile::exists(arquivo(QString("exporta_nf_%1_3377.xml").arg(produtos))));
    // The same window moves on to another entry, so the mark checked at the end is that of the
    // service entry and not a leftover of the first export.
    ASSERT_TRUE(w.logica()->AbreEntrada(servicos));
    nfs->click();
    EXPECT_TRUE(QFile::exists(arquivo(QString("exporta_nfs_%1.xml").arg(servicos))));
    EXPECT_TRUE(w.logica()->Mostrado.expArquivo);
}
