/*
 * Checks what the partner register sends out: the cover, the data sheet, the finance statement,
 * the mail link and the payers file. Helpers first write and commit rows straight into the test
 * databases, then the register is asked to print or export what it finds there. Reports come back
 * as a ReportDocument whose items are searched by text or element name, and some are also rendered
 * to PDF and read back as text. The payers file is compared byte for byte with a stored one, over
 * databases that start empty so that only the test's own rows can appear in it.
 */
#include "CliForAmbiente.h"

#include "core/ServicosExternos.h"
#include "data/DbError.h"
#include "registers/TCapaBoleto.h"
#include "registers/TExtratoCliForPaisagem2.h"
#include "registers/TListaDadosFornecedor.h"
#include "report/PdfRenderer.h"
#include "report/ReportDocument.h"
#include "report/ReportTestHelpers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Renders the document into a temporary folder and reads the file back as text. The folder goes
// away when the function returns, so the text is taken before that. A failed render gives an empty
// string, which makes the callers' contains checks fail.
QString textoPdf(const ReportDocument &doc)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("r.pdf"));
    if (!PdfRenderer::render(doc, arquivo).ok)
        return {};
    // The last argument, a lone dash, sends the text to standard output instead of a file beside
    // the PDF; -layout keeps the columns as they stand on the page.
    return runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
}

// Joins the texts of all pages into one list. A contains on that list asks for a whole entry, so
// "SAVASSI" is not found inside a longer text.
QStringList textos(const ReportDocument &doc)
{
    QStringList t;
    for (const ReportPage &p : doc.pages)
        t << p.texts();
    return t;
}

// Takes the first match in page order. The marker for a missing element keeps it apart from one
// printed with empty text, which the bank test expects for two of its cases.
QString elemento(const ReportDocument &doc, const QString &nome)
{
    for (const ReportPage &p : doc.pages)
        for (const ReportItem &i : p.items)
            if (i.element == nome)
                return i.text;
    return QStringLiteral("<ausente>");
}

} // namespace

// The helpers commit before they return, because the register reads through other transactions and
// would not see uncommitted rows.
class CliForImpressosTest : public CliForAmbiente {
protected:
    // A partner of the stock database with its address and bank.
    qint64 parceiro(const QString &nome, const QString &banco)
    {
        // Each partner made here carries the same tax number, including the three of the data
        // sheet test, so these tests find partners by code and not by that number.
        const qint64 c = criaParceiro(nome, QStringLiteral("11222333000181"));
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        // ENDERECO and CIDADE end in blanks on purpose. The cover is expected to read "RUA DAS
        // FLORES, 45" and "BELO HORIZONTE / MG", which only works if the values are trimmed before
        // they are joined.
        q.setSql(QStringLiteral("UPDATE CADASTRO SET ENDERECO = 'RUA DAS FLORES   ', NUMERO = '45', BAIRRO = 'SAVASSI', "
                                "CIDADE = 'BELO HORIZONTE  ', UF = 'MG', CEP = '30140002', BANCO = :B, AGENCIA = '1234', "
                                "CONTACORRENTE = '99887', EMAIL = 'compras@cliente.com.br' WHERE FORNECEDOR = :F"));
        // An empty bank is written as NULL, so the data sheet meets a partner with no bank at all.
        q.setParam(QStringLiteral("B"), banco.isEmpty() ? QVariant() : QVariant(banco));
        q.setParam(QStringLiteral("F"), c);
        q.exec();
        tr.commit();
        return c;
    }

    // The finance database keeps its own CADASTRO row. It must carry the stock row's code, since
    // titles refer to the partner by that code in CLIFOR.
    void clienteFinanceiro(qint64 codigo, const QString &nome)
    {
        executa(a.dbs.financeiro(), QStringLiteral("INSERT INTO CADASTRO (FORNECEDOR, NOME, CGC, TIPO, ATIVO, CODIGO, A_CODIGO1) "
                                  "VALUES (:F, :N, '44555666000107', 'Cliente', 'S', 1, 1)"),
                   {{QStringLiteral("F"), codigo}, {QStringLiteral("N"), nome}});
    }

    // A title with one instalment; `baixa` settles it. Returns the title's number.
    qint64 titulo(qint64 cliente, const QString &tipo, const QDate &emissao, const QString &valor, const QString &parcela,
                  const QDate &vencimento, const QVariant &desconto = {}, const QDate &baixa = {})
    {
        Transaction tr(a.dbs.financeiro());
        Query q(tr);
        // The number is given by the database and handed back by RETURNING. The instalment below
        // needs it as its link to the title, and both inserts share one transaction, so a failure
        // in the second leaves no title without its instalment.
        q.setSql(QStringLiteral("INSERT INTO CPR1 (TIPO, CLIFOR, TIPODOC, DOCUMENTO, EMISSAO, HISTORICO, VALOR) "
                                "VALUES (:T, :C, 'NF', 'DOC', :E, 'SERVICOS', :V) RETURNING NUMEROCPR"));
        q.setParam(QStringLiteral("T"), tipo);
        q.setParam(QStringLiteral("C"), cliente);
        q.setParam(QStringLiteral("E"), emissao);
        q.setParam(QStringLiteral("V"), valor);
        const qint64 numero = q.singleValue().toLongLong();
        Query p(tr);
        p.setSql(QStringLiteral("INSERT INTO CPR2 (NUMEROCPR, PARCELA, VENCIMENTO, DESCONTOPARCELA, DATABAIXA, VALORBAIXA) "
                                "VALUES (:C, :P, :V, :D, :B, :VB)"));
        p.setParam(QStringLiteral("C"), numero);
        p.setParam(QStringLiteral("P"), parcela);
        p.setParam(QStringLiteral("V"), vencimento);
        p.setParam(QStringLiteral("D"), desconto);
        // An invalid date means not settled and is stored as NULL, which is what keeps the
        // instalment open for the statement.
        p.setParam(QStringLiteral("B"), baixa.isValid() ? QVariant(baixa) : QVariant());
        // A settled instalment is paid in full: the amount paid is the instalment's own value.
        p.setParam(QStringLiteral("VB"), baixa.isValid() ? QVariant(parcela) : QVariant());
        p.exec();
        tr.commit();
        return numero;
    }
};

// The cover takes no code and prints the partner shown, so AbreFornecedor has to succeed before
// the click.
TEST_F(CliForImpressosTest, CoverPrintsRecipientAndSender)
{
    const qint64 c = parceiro(QStringLiteral("CLINICA BOA VISTA"), QStringLiteral("001"));
    TCadastro_CliFor &t = abre();
    ASSERT_TRUE(t.AbreFornecedor(c));
    ReportDocument doc;
    ASSERT_DB(doc = t.ImprimirCapaBoletoClick());
    ASSERT_EQ(doc.pageCount(), 1);
    const QStringList s = textos(doc);
    for (const char *esperado : {"Destinatário", "Cliente..:", "CLINICA BOA VISTA", "Endereço.:", "RUA DAS FLORES, 45",
                                 "Bairro:", "SAVASSI", "Cidade...:", "BELO HORIZONTE / MG", "CEP......:", "30140002",
                                 "Remetente", "HOSPITAL SÃO LUCAS LTDA", "AVENIDA BRASIL, 1500", "FUNCIONÁRIOS",
                                 "contato@hsaolucas.com.br", "www.hsaolucas.com.br"})
        EXPECT_TRUE(s.contains(QString::fromUtf8(esperado))) << esperado;
    EXPECT_FALSE(t.CapaBoleto().Consulta.active()) << "the query is closed after each run";
}

TEST_F(CliForImpressosTest, DataSheetNamesTheBankFromTheFinanceDatabase)
{
    // One bank that is found, one partner without a bank and one code with no bank behind it. The
    // last two must leave the name empty and still print the sheet.
    const struct {
        const char *banco;
        const char *nome;
    } casos[] = {{"001", "BANCO DO BRASIL S.A."}, {"", ""}, {"999", ""}};
    TCadastro_CliFor &t = abre();
    // This flag turns the same click from the cover to the data sheet.
    t.FichaCadastro = true;
    // Stays null on the first turn, so the comparison of addresses starts with the second partner.
    TListaDadosFornecedor *ficha = nullptr;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.banco);
        const qint64 codigo = parceiro(QStringLiteral("PARCEIRO BANCO ") + QLatin1String(c.banco), QLatin1String(c.banco));
        ASSERT_TRUE(t.AbreFornecedor(codigo));
        ReportDocument doc;
        ASSERT_DB(doc = t.ImprimirCapaBoletoClick());
        EXPECT_EQ(elemento(doc, QStringLiteral("NomeBanco")), QString::fromUtf8(c.nome));
        EXPECT_TRUE(textos(doc).contains(QStringLiteral("Dados do Fornecedor / Cliente")));
        EXPECT_TRUE(textos(doc).contains(QStringLiteral("PARCEIRO BANCO ") + QLatin1String(c.banco)));
        if (ficha) {
            EXPECT_EQ(&t.ListaDadosFornecedor(), ficha) << "made once and kept";
        }
        ficha = &t.ListaDadosFornecedor();
        // Only "001" starts with a zero; the empty code gives the terminator and "999" gives a
        // nine. The slower trip through the PDF is therefore made once.
        if (*c.banco == '0') {
            const QString pdf = textoPdf(doc);
            for (const char *esperado : {"Dados Bancários", "BANCO DO BRASIL S.A.", "99887", "compras@cliente.com.br"})
                EXPECT_TRUE(pdf.contains(QString::fromUtf8(esperado))) << esperado;
        }
    }
}

TEST_F(CliForImpressosTest, StatementListsTheClientsOpenReceivablesWithTheirSums)
{
    const qint64 cliente = criaParceiro(QStringLiteral("CLIENTE EXTRATO"));
    const qint64 outro = criaParceiro(QStringLiteral("OUTRO CLIENTE"));
    const qint64 semAbertos = criaParceiro(QStringLiteral("CLIENTE QUITADO"));
    clienteFinanceiro(cliente, QStringLiteral("CLIENTE EXTRATO"));
    clienteFinanceiro(outro, QStringLiteral("OUTRO CLIENTE"));
    clienteFinanceiro(semAbertos, QStringLiteral("CLIENTE QUITADO"));
    const QDate jan(2024, 1, 10);
    // Title value and instalment differ here, 1000.00 against 400.00, so the two totals below
    // cannot be mixed up unnoticed.
    titulo(cliente, QStringLiteral("R"), jan, QStringLiteral("1000.00"), QStringLiteral("400.00"), QDate(2024, 3, 10),
           QStringLiteral("10.00"));
    // Issued after the January title but due before it, on 20 February against 10 March, so an
    // order by issue date would put it second and fail the check of the first row.
    const qint64 fevereiro = titulo(cliente, QStringLiteral("R"), QDate(2024, 2, 1), QStringLiteral("300.00"),
                                    QStringLiteral("300.00"), QDate(2024, 2, 20));
    // Settled, payable, or someone else's: not in the statement.
    titulo(cliente, QStringLiteral("R"), jan, QStringLiteral("50.00"), QStringLiteral("50.00"), QDate(2024, 2, 1), {},
           QDate(2024, 2, 5));
    titulo(cliente, QStringLiteral("P"), jan, QStringLiteral("70.00"), QStringLiteral("70.00"), QDate(2024, 2, 1));
    titulo(outro, QStringLiteral("R"), jan, QStringLiteral("80.00"), QStringLiteral("80.00"), QDate(2024, 2, 1));
    titulo(semAbertos, QStringLiteral("R"), jan, QStringLiteral("90.00"), QStringLiteral("90.00"), QDate(2024, 2, 1),
           {}, QDate(2024, 2, 1));

    TCadastro_CliFor &t = abre();
    ReportDocument doc;
    // The statement takes the client's code as an argument, so no partner is opened first.
    ASSERT_DB(doc = t.ImprimirClick(cliente));
    ASSERT_EQ(doc.pageCount(), 1);
    const ReportPage &p = doc.pages.front();
    EXPECT_EQ(p.size.width(), 297) << "landscape";
    // The entries point into the page's own bands. Subtracting the start of that array turns a
    // pointer into the index that textRows wants, so doc must not be assigned again while they are
    // in use.
    const auto linhas = p.bandsOf(BandType::Detail);
    ASSERT_EQ(linhas.size(), 2u);
    // By due date: the February instalment first.
    const auto primeira = p.textRows(int(linhas[0] - p.bands.data())).front();
    ASSERT_FALSE(primeira.empty());
    EXPECT_EQ(primeira.front()->text, QString::number(fevereiro));
    EXPECT_EQ(p.bandsOf(BandType::GroupHeader).size(), 1u);
    // The instalments give 400 + 300 = 700, the titles 1000 + 300 = 1300, and the only discount is
    // 10, with the missing one counting as nothing. The settled 50, the payable 70 and the other
    // client's 80 would each show up in these sums.
    EXPECT_EQ(elemento(doc, QStringLiteral("TotalPARCELA")), QStringLiteral("700,00"));
    EXPECT_EQ(elemento(doc, QStringLiteral("TotalVALOR")), QStringLiteral("1.300,00"));
    EXPECT_EQ(elemento(doc, QStringLiteral("TotalDESCONTOPARCELA")), QStringLiteral("10,00"));
    // Open instalments count their days from the title's issue to today.
    EXPECT_TRUE(p.texts().contains(QString::number(jan.daysTo(QDate::currentDate()))));
    const QString pdf = textoPdf(doc);
    for (const char *esperado : {"Extrato de Clientes/Fornecedores", "CLIENTE EXTRATO", "Por data de Vencimento",
                                 "01/01/2020", "Total:", "1.300,00", "Atraso"})
        EXPECT_TRUE(pdf.contains(QString::fromUtf8(esperado))) << esperado;

    // This client's only title is settled. The statement must still have one page, which front()
    // relies on, but no rows and no group, so the client's name is not printed either.
    ReportDocument vazio;
    ASSERT_DB(vazio = t.ImprimirClick(semAbertos));
    EXPECT_TRUE(vazio.pages.front().bandsOf(BandType::Detail).empty());
    EXPECT_TRUE(vazio.pages.front().bandsOf(BandType::GroupHeader).empty());
    EXPECT_FALSE(textos(vazio).contains(QStringLiteral("CLIENTE QUITADO")));
}

TEST(ExtratoCliForAtraso, CountsFromIssueToSettlementOrNow)
{
    // The late hour shows that days are counted by date and not rounded up by the time of day.
    const QDateTime agora(QDate(2024, 3, 1), QTime(23, 59));
    EXPECT_EQ(TExtratoCliForPaisagem2::Atraso(QDate(2024, 2, 1), QDate(2024, 2, 11), agora), 10);
    // With no settlement date the count runs to now: 1 February to 1 March is 29 days in the leap
    // year 2024.
    EXPECT_EQ(TExtratoCliForPaisagem2::Atraso(QDate(2024, 2, 1), QDate(), agora), 29);
    // Without an issue date there is nothing to count from, and the result is 0.
    EXPECT_EQ(TExtratoCliForPaisagem2::Atraso(QDate(), QDate(), agora), 0);
}

TEST_F(CliForImpressosTest, EmailOpensTheMailProgramOnlyForAnAddress)
{
    const qint64 com = parceiro(QStringLiteral("COM EMAIL"), {});
    const qint64 sem = criaParceiro(QStringLiteral("SEM EMAIL"));
    TCadastro_CliFor &t = abre();
    // The list of opened addresses may already hold entries, so the checks compare with its size
    // at this point.
    const qsizetype antes = EnderecosAbertos().size();
    // The partner without an address comes first: its click must leave the list as it was, so the
    // single new entry after the second click can only come from the other partner.
    ASSERT_TRUE(t.AbreFornecedor(sem));
    t.mandaemailClick();
    EXPECT_EQ(EnderecosAbertos().size(), antes);
    ASSERT_TRUE(t.AbreFornecedor(com));
    t.mandaemailClick();
    ASSERT_EQ(EnderecosAbertos().size(), antes + 1);
    EXPECT_EQ(EnderecosAbertos().last(), QStringLiteral("mailto:compras@cliente.com.br"));
}

// The payers file over an empty finance database, so its rows come in the order written.
class ArquivoSacadosTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The databases must exist before the register is built, because its constructor takes the
        // transactions of the session that belongs to them.
        a.cria();
        tela = std::make_unique<TCadastro_CliFor>(a.sgbd->TransZelva(), a.sgbd->Financeiro(), nullptr);
    }
    // Drops the register while the databases it was built on are still there.
    void TearDown() override { tela.reset(); }

    void cliente(int codigo, const QString &nome, const QVariant &cgc, const QString &ativo, const QString &tipo,
                 const QStringList &endereco)
    {
        Transaction tr(a.dbs.financeiro());
        Query q(tr);
        q.setSql(QStringLiteral("INSERT INTO CADASTRO (FORNECEDOR, NOME, CGC, ATIVO, TIPO, ENDERECO, NUMERO, BAIRRO, CEP, "
                                "CIDADE, UF, EMAIL, CODIGO, A_CODIGO1) VALUES (:F, :N, :CGC, :A, :T, :E, :NU, :B, :CEP, "
                                ":CI, :UF, :EM, 1, 1)"));
        q.setParam(QStringLiteral("F"), codigo);
        q.setParam(QStringLiteral("N"), nome);
        q.setParam(QStringLiteral("CGC"), cgc);
        q.setParam(QStringLiteral("A"), ativo);
        q.setParam(QStringLiteral("T"), tipo);
        // The order of the values in endereco: street, number, district, postcode, city, state,
        // e-mail.
        const char *campos[] = {"E", "NU", "B", "CEP", "CI", "UF", "EM"};
        // value(i) gives a null string past the end of the list, so a short or empty list is
        // allowed and leaves the remaining columns without text.
        for (int i = 0; i < 7; ++i)
            q.setParam(QLatin1String(campos[i]), endereco.value(i));
        q.exec();
        tr.commit();
    }

    AmbienteDados a{TestDatabases::Content::Empty,
                    {QStringLiteral("fatura"), QStringLiteral("zelva"), QStringLiteral("financeiro")}};
    // Held by pointer because it can be made only after a.cria() has run in SetUp.
    std::unique_ptr<TCadastro_CliFor> tela;
};

// Nine partners are written and three lines are expected. Rows 2, 3 and 4 have a tax number that
// is null, empty or only blanks, row 6 is inactive, and rows 7 and 8 are not of type "Cliente";
// "Ambos" does not count as a client here.
TEST_F(ArquivoSacadosTest, ActiveClientCompaniesInTheBanksLayout)
{
    const QStringList comum{QStringLiteral("RUA A"), QStringLiteral("1"), QStringLiteral("CENTRO"),
                            QStringLiteral("30000000"), QStringLiteral("BH"), QStringLiteral("MG"), QStringLiteral("a@b.c")};
    // Blanks around the street and number, accented letters and long texts put trimming, encoding
    // and cutting to the column width to the test in one row.
    cliente(1, QStringLiteral("HOSPITAL SÃO LUCAS DE BELO HORIZONTE LTDA"), QStringLiteral("12345678000195"),
            QStringLiteral("S"), QStringLiteral("Cliente"),
            {QStringLiteral("  AVENIDA DO CONTORNO  "), QStringLiteral(" 1500 "), QStringLiteral("FUNCIONÁRIOS DA SAVASSI"),
             QStringLiteral("30110000"), QStringLiteral("BELO HORIZONTE - REGIAO"), QStringLiteral("MG"),
             QStringLiteral("financeiro@saolucas.com.br")});
    cliente(2, QStringLiteral("SEM CNPJ"), QVariant(), QStringLiteral("S"), QStringLiteral("Cliente"), comum);
    cliente(3, QStringLiteral("CNPJ EM BRANCO"), QStringLiteral(""), QStringLiteral("S"), QStringLiteral("Cliente"), comum);
    cliente(4, QStringLiteral("CNPJ DE ESPACOS"), QStringLiteral("   "), QStringLiteral("S"), QStringLiteral("Cliente"), comum);
    // A null e-mail must not drop the row or shorten its line.
    cliente(5, QStringLiteral("CLINICA SEM EMAIL"), QStringLiteral("98765432000110"), QStringLiteral("S"),
            QStringLiteral("Cliente"),
            {QStringLiteral("RUA DA BAHIA"), QStringLiteral("12"), QStringLiteral("CENTRO"), QStringLiteral("30160011"),
             QStringLiteral("CONTAGEM"), QStringLiteral("MG"), QString()});
    cliente(6, QStringLiteral("INATIVO"), QStringLiteral("11111111000111"), QStringLiteral("N"), QStringLiteral("Cliente"),
            comum);
    cliente(7, QStringLiteral("FORNECEDOR"), QStringLiteral("22222222000122"), QStringLiteral("S"),
            QStringLiteral("Fornecedor"), comum);
    cliente(8, QStringLiteral("AMBOS"), QStringLiteral("33333333000133"), QStringLiteral("S"), QStringLiteral("Ambos"), comum);
    // A long street and an e-mail of 100 characters must not push the line beyond its fixed
    // length.
    cliente(9, QStringLiteral("LABORATORIO ENDERECO LONGO"), QStringLiteral("11444777000161"), QStringLiteral("S"),
            QStringLiteral("Cliente"),
            {QStringLiteral("RUA PROFESSOR ANTONIO ALEIXO DE ALMEIDA FILHO"), QStringLiteral("1234"),
             QStringLiteral("LOURDES"), QStringLiteral("30180150"), QStringLiteral("BH"), QStringLiteral("MG"),
             QString(100, u'x')});

    const QString arquivo = QDir(a.dbs.folder()).filePath(QStringLiteral("EXPORTA_SACADO.TXT"));
    // The prompter hands this path over as the user's choice in the file dialog.
    a.prompter.files.push_back(arquivo);
    int linhas = 0;
    ASSERT_DB(linhas = tela->BitBtn1Click());
    EXPECT_EQ(linhas, 3);
    EXPECT_EQ(a.prompter.texts(), QStringList{QStringLiteral("Exportação Concluida")});
    QFile f(arquivo);
    // Opened without text mode, so the line ends reach the comparison exactly as written.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray gravado = f.readAll();
    QFile g(QDir(QStringLiteral(ZELVARO_CADASTROS_GOLDEN)).filePath(QStringLiteral("sacados.txt")));
    ASSERT_TRUE(g.open(QIODevice::ReadOnly));
    EXPECT_EQ(gravado, g.readAll());
    // Splitting at the line feed leaves the CR on each piece, hence 244 + 1 = 245. The piece after
    // the last line feed is empty and is skipped. The size is in bytes, so an accented letter must
    // take one byte for its line to fit.
    for (const QByteArray &l : gravado.split('\n'))
        if (!l.isEmpty()) {
            EXPECT_EQ(l.size(), 245) << "244 characters and the CR";
        }
}

TEST_F(ArquivoSacadosTest, NoFileChosenOrAnUnwritablePlaceWritesNothing)
{
    // A client that would be exported is present, so the results below come from the file choice
    // and not from a lack of rows.
    cliente(1, QStringLiteral("CLIENTE"), QStringLiteral("12345678000195"), QStringLiteral("S"), QStringLiteral("Cliente"),
            {});
    // An empty name stands for a dialog closed without a choice. It gives -1, which differs from
    // the 0 of a file without lines.
    a.prompter.files.push_back(QString());
    EXPECT_EQ(tela->BitBtn1Click(), -1);
    // The path is passed directly, so no dialog is asked. Its folder does not exist, and the
    // failure arrives as an exception, without the message that reports a finished export.
    EXPECT_THROW(tela->BitBtn1Click(QDir(a.dbs.folder()).filePath(QStringLiteral("nao/existe/SACADO.TXT"))), DataError);
    EXPECT_TRUE(a.prompter.texts().isEmpty());
}
