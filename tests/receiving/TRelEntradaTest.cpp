// The printed entry (mirror and check note) laid out against real stock, main and finance
// databases, read on the page model.

#include "core/TDadosAmbiente.h"
#include "receiving/TRelEntrada.h"
#include "report/ReportTestHelpers.h"

#include "core/TSGBD.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "report/PdfRenderer.h"

#include <gtest/gtest.h>

#include <QDir>

namespace {

// The texts of each printed band of that name, joined by blanks, in print order.
QStringList bandas(const ReportDocument &doc, const QString &nome)
{
    // Bands are walked by index because itemsOf() takes the band's position on its page. A printed
    // band without any text still adds an empty string, so the size of the list is the number of
    // times the band was printed, and an empty list means it was not printed at all.
    QStringList out;
    for (const ReportPage &p : doc.pages)
        for (int b = 0; b < int(p.bands.size()); ++b)
            if (p.bands[size_t(b)].name == nome) {
                QStringList t;
                for (const ReportItem *i : p.itemsOf(b))
                    if (i->kind == ReportItem::Kind::Text && !i->text.isEmpty())
                        t << i->text;
                out << t.join(u' ');
            }
    return out;
}

// ZELVARO_CAPTURA: a folder where the documents are also saved as PDF, to look at.
void captura(const ReportDocument &doc, const char *nome)
{
    // With the variable unset or empty nothing is rendered, so a normal run writes no PDF.
    if (const QString pasta = qEnvironmentVariable("ZELVARO_CAPTURA"); !pasta.isEmpty())
        PdfRenderer::render(doc, QDir(pasta).filePath(QString::fromLatin1(nome)));
}

// Height of the first band of that name in print order. The -1 for a band that was not printed
// keeps it apart from a printed band of height 0.
double altura(const ReportDocument &doc, const QString &nome)
{
    for (const ReportPage &p : doc.pages)
        for (const BandInstance &b : p.bands)
            if (b.name == nome)
                return b.rect.height();
    return -1;
}

// Texts are parted by a bar, not a blank, so a search matches words inside one printed text and
// does not join two neighbours by chance.
QString tudo(const ReportDocument &doc)
{
    QStringList t;
    for (const ReportPage &p : doc.pages)
        t << p.texts();
    return t.join(u'|');
}

// Stock 1 buys, stock 2 does not; a supplier with bank "001"; a medicine of class 1, group 10
// with a public code and a paper of class 2; user 1 with a long name; in the finance database
// (when there is one) department 7 and bank "001".
class TRelEntradaBase : public ::testing::Test {
protected:
    // The list of names decides which databases the environment gets. m_financeiro keeps the same
    // choice for SetUp, which may fill the finance database only when it was asked for.
    explicit TRelEntradaBase(bool financeiro)
        : a{TestDatabases::Content::Empty,
            financeiro ? QStringList{QStringLiteral("fatura"), QStringLiteral("zelva"), QStringLiteral("financeiro")}
                       : QStringList{QStringLiteral("fatura"), QStringLiteral("zelva")}},
          m_financeiro(financeiro)
    {
    }

    void SetUp() override
    {
        // Supplier and products go in with key 0 and their real numbers are read back further
        // down, so tests must use the members and not fixed numbers. The statements pass through
        // fromUtf8 because of accented names such as FARMÁCIA.
        for (const char *sql : {
                 "INSERT INTO ESTOQUE (ESTOQUE, A_NOME, COMPRA, CCUSTO) VALUES (1, 'ALMOXARIFADO', 'S', 7)",
                 "INSERT INTO ESTOQUE (ESTOQUE, A_NOME, COMPRA, CCUSTO) VALUES (2, 'FARMÁCIA', 'N', 7)",
                 "INSERT INTO CCUSTO (CCUSTO, A_NOME) VALUES (7, 'ALMOXARIFADO CENTRAL')",
                 "INSERT INTO CLASSES (CLASSE, NOME) VALUES (1, 'MEDICAMENTOS')",
                 "INSERT INTO CLASSES (CLASSE, NOME) VALUES (2, 'EXPEDIENTE')",
                 "INSERT INTO GRUPO1 (A_GRUPO, A_NOME) VALUES (10, 'ANALGESICOS')",
                 "INSERT INTO CADASTRO (FORNECEDOR, NOME, ATIVO, CODIGO, A_CODIGO1, CGC, BANCO, AGENCIA, "
                 "CONTACORRENTE, DIGITOCONTA) VALUES (0, 'DISTRIBUIDORA SUL', 'S', 1, 1, '12345678000199', '001', "
                 "'1234', '99887', '5')",
                 "INSERT INTO PRODUTOS (NUMERO, A_NOME, TIPO, GRUPO, CODPUBLICO) VALUES (0, 'DIPIRONA 500 MG', 1, 10, '7891')",
                 "INSERT INTO PRODUTOS (NUMERO, A_NOME, TIPO) VALUES (0, 'PAPEL A4', 2)",
             })
            ASSERT_DB(a.dbs.zelva().executeImmediate(QString::fromUtf8(sql)));
        ASSERT_DB(a.dbs.fatura().executeImmediate("INSERT INTO EMPRESAS (CODIGO, RAZAOSOCIAL) VALUES (1, 'HOSPITAL')"));
        // User 1 is the buyer that entrada() writes into CODIGO. The name is longer than the 25
        // characters the closing band shows, so the cut can be checked.
        ASSERT_DB(a.dbs.fatura().executeImmediate(
            "INSERT INTO USUARIOS (CODIGO, A_CPF, A_NOME, APELIDO, DEPTO) VALUES (1, '1', "
            "'MARIA APARECIDA COMPRADORA DOS SANTOS', 'MARIA', 1)"));
        if (m_financeiro) {
            Database &f = a.dbs.financeiro();
            ASSERT_DB(f.executeImmediate("INSERT INTO DEPARTAMENTO (DEPTO, A_NOME) VALUES (0, 'ALMOXARIFADO')"));
            // Moves the department just inserted to number 7, the one that the stocks, the cost
            // centre and compra() use. The update has no WHERE, so it must run while this is the
            // only department; a second row would get the same number.
            ASSERT_DB(f.executeImmediate("UPDATE DEPARTAMENTO SET DEPTO = 7"));
            ASSERT_DB(f.executeImmediate("INSERT INTO BANCOS (BANCO, NOME) VALUES ('001', 'BANCO DO BRASIL')"));
        }
        // MIN picks out the supplier because just one is inserted; the two products are told apart
        // by their names.
        fornecedor = leZelva("SELECT MIN(FORNECEDOR) FROM CADASTRO").toInt();
        remedio = leZelva("SELECT NUMERO FROM PRODUTOS WHERE A_NOME = 'DIPIRONA 500 MG'").toInt();
        papel = leZelva("SELECT NUMERO FROM PRODUTOS WHERE A_NOME = 'PAPEL A4'").toInt();
        // Called after the rows above are stored, so anything read while the environment is being
        // set up already finds them.
        ASSERT_DB(a.cria(QStringLiteral("1")));
        a.ctx.UsuarioEmUso = QStringLiteral("1");
    }

    QVariant leZelva(const QString &sql) { return le(a.dbs.zelva(), sql); }

    // Inserts the entry header and returns the number the database gave it, which the lines,
    // services and instalments need. DATA and DATAENTR are four days apart so that a test can tell
    // which of them is used. The commit comes before the return, because the report reads through
    // another transaction and would not see a pending row.
    qint64 entrada(const QString &total, const QString &desconto = QStringLiteral("0"),
                   const QString &imposto = QStringLiteral("0"))
    {
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        q.setSql("INSERT INTO ENTRA1 (NUMERO, NUMERONF, CLIFOR, DATA, DATAENTR, HORA, STOK, CCUSTO, TIPOENTRADA, "
                 "TOTAL, IMPOSTO, DESCONTO, FRETE, VALORFRETE, TIPOFRETE, CODIGO, PEDIDO) VALUES (0, '4455', :F, "
                 "'2026-03-05', '2026-03-01', CURRENT_TIMESTAMP, '1', 7, '1', :T, :I, :D, 20, 20, 'CIF', 1, 55) "
                 "RETURNING NUMERO");
        q.setParam("F", fornecedor);
        q.setParam("T", total);
        q.setParam("I", imposto);
        q.setParam("D", desconto);
        const qint64 n = q.singleValue().toLongLong();
        tr.commit();
        return n;
    }
    // For a line that was only counted, pass quantity "0", the amount in conferido and a null
    // precoCompra. The discount and IPI are percentages, not amounts. Numbers travel as text, so a
    // price such as 10.004 is not first turned into a binary fraction. Expiry, brand and moved
    // stock are the same for each line; the batch is L1 unless given.
    void linha(qint64 e, int produto, const QVariant &depto, const char *quantidade, const char *conferido, int fator,
               const char *unitario, const QVariant &precoCompra, const char *desconto, const char *ipi,
               const QVariant &lote = QStringLiteral("L1"))
    {
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        q.setSql("INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, DEPTO, QUANTIDADE, CONFERIDO, FATOR, UNITARIO, "
                 "PRECOCOMPRA, DESCONTO, IPI, LOTE, VALIDADE, MARCA, MOVSTOK) VALUES (0, :E, :P, :DP, :Q, :C, :FT, :U, "
                 ":PC, :D, :I, :L, '2030-01-31', 'EMS', '1')");
        q.setParam("E", e);
        q.setParam("P", produto);
        q.setParam("DP", depto);
        q.setParam("Q", QString::fromLatin1(quantidade));
        q.setParam("C", QString::fromLatin1(conferido));
        q.setParam("FT", fator);
        q.setParam("U", QString::fromLatin1(unitario));
        q.setParam("PC", precoCompra);
        q.setParam("D", QString::fromLatin1(desconto));
        q.setParam("I", QString::fromLatin1(ipi));
        q.setParam("L", lote);
        q.exec();
        tr.commit();
    }
    // The first arg() fills %1, then the two-text form fills %2 and %3 in one pass, so a percent
    // sign in the description is not taken for a place marker. The description lands between
    // quotes in the statement and must not contain an apostrophe. With quantity 1, the line's
    // value equals its unit price.
    void servico(qint64 e, const char *descricao, const char *valor)
    {
        ASSERT_DB(a.dbs.zelva().executeImmediate(
            QStringLiteral("INSERT INTO ENTRA_SERVICOS (SEQUENCIA, ENTRADA, DESCRICAO, QUANTIDADE, UNITARIO) "
                           "VALUES (0, %1, '%2', 1, %3)")
                .arg(e)
                .arg(QString::fromUtf8(descricao), QString::fromLatin1(valor))));
    }
    // NUMERO is the entry's number here, while SEQUENCIA is the instalment's own key. The due date
    // is written as yyyy-mm-dd.
    void parcela(qint64 e, const char *vencimento, const char *valor)
    {
        ASSERT_DB(a.dbs.zelva().executeImmediate(
            QStringLiteral("INSERT INTO ENTRA3 (SEQUENCIA, NUMERO, VENCIMENTO, VALOR) VALUES (0, %1, '%2', %3)")
                .arg(e)
                .arg(QString::fromLatin1(vencimento), QString::fromLatin1(valor))));
    }

    // A purchase with discounts, IPI, freight, a service and an instalment: the medicine in
    // department 7, the paper counted only (quantity 0) in department 99, unknown to finance.
    qint64 compra()
    {
        // The medicine's sub-total is 10 x 10.004 = 100.04, but its gross uses the price in cents,
        // 10 x 10.00 = 100; the discount is then 10 and the IPI 5% of the remaining 90, or 4.50.
        // The paper gives 4 x 2 x 12.5 = 100. The instalment matches the net value, 300 + 10 - 5 =
        // 305. Changing any of these figures changes the expected texts of several tests.
        const qint64 e = entrada(QStringLiteral("300"), QStringLiteral("5"), QStringLiteral("10"));
        linha(e, remedio, 7, "10", "0", 1, "10.004", QStringLiteral("10.004"), "10", "5");
        linha(e, papel, 99, "0", "4", 2, "12.5", QVariant(), "0", "0");
        servico(e, "MANUTENÇÃO DA BALANÇA", "50");
        parcela(e, "2026-04-04", "305");
        return e;
    }

    // Sets the stock and the entry before each prepare(), so one report object can be printed
    // again for other values.
    ReportDocument imprime(TRelEntrada &rel, qint64 e, const QString &estoque = QStringLiteral("1"))
    {
        rel.NumEstoque = estoque;
        rel.NumeroEntrada = e;
        ReportDocument doc;
        // A fatal assertion returns from its function without a value, which does not compile in
        // one that returns a document. The lambda gives it a void function to leave; after a
        // failure the caller gets the document as it stands, normally an empty one.
        [&] { ASSERT_DB(doc = rel.prepare()); }();
        return doc;
    }

    AmbienteDados a;
    bool m_financeiro;
    // Database keys, 0 until SetUp has read them back.
    int fornecedor = 0, remedio = 0, papel = 0;
};

// GoogleTest builds a fixture without arguments, so each choice of databases needs a class of its
// own with a default constructor.
class TRelEntradaTest : public TRelEntradaBase {
protected:
    TRelEntradaTest() : TRelEntradaBase(true) {}
};

class TRelEntradaSemFinanceiroTest : public TRelEntradaBase {
protected:
    TRelEntradaSemFinanceiroTest() : TRelEntradaBase(false) {}
};

TEST_F(TRelEntradaTest, MirrorOfAPurchase)
{
    const qint64 e = compra();
    TRelEntrada rel(a.sgbd->TransZelva(), a.dados.get());
    const ReportDocument doc = imprime(rel, e);
    captura(doc, "espelho.pdf");
    const QString texto = tudo(doc);
    // Several of these are put together by the report: the stock's number with its name, the tax
    // number with its punctuation, the bank code with the name found in the finance database, and
    // the account with its check digit.
    for (const char *esperado : {"Espelho de Entrada", "Unid. Estoque:1 - ALMOXARIFADO", "Dados do Fornecedor", "4455",
                                 "12.345.678/0001-99", "001-BANCO DO BRASIL", "99887-5", "RelEntrada"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("Nota de Conferência")));

    // department 7 has its band and total; department 99, unknown to finance, prints neither
    EXPECT_EQ(bandas(doc, "GrupoCentrodeCustos"), QStringList{"7 - ALMOXARIFADO"});
    // The total adds sub-totals only: 10 x 10.004 = 100.04, with neither the 10% discount nor the
    // 5% IPI applied.
    EXPECT_EQ(bandas(doc, "TotalCentrodeCustos"), QStringList{"Total do Centro de Custos: 100,04"});
    EXPECT_EQ(bandas(doc, "TotalGrupo"), (QStringList{"Total do Tipo: 100,04", "Total do Tipo: 100,00"}));
    // ...while its total still ran (the last department's, left by the run)
    EXPECT_EQ(rel.x_TCCustos1, Decimal(100));

    // the medicine at its purchase price, with its public code; the paper at its counted quantity
    const QStringList linhas = bandas(doc, "Produtos");
    // Fatal, because the next checks index both entries and would read past the end of a shorter
    // list.
    ASSERT_EQ(linhas.size(), 2);
    // The columns are position, product number, factor, description, quantity, unit price with
    // three decimals, discount percentage, sub-total and IPI percentage.
    EXPECT_EQ(linhas[0], QStringLiteral("1 %1 1 DIPIRONA 500 MG(7891) 10,00 10,004 10,00 100,04 5,00").arg(remedio));
    EXPECT_EQ(linhas[1], QStringLiteral("2 %1 2 PAPEL A4 4,00 12,500 0,00 100,00 0,00").arg(papel));

    EXPECT_EQ(bandas(doc, "BandaServicos"), QStringList{"1 MANUTENÇÃO DA BALANÇA 1 50,00 50,00"});
    // gross = total + line discounts - line IPI; taxes = tax + line IPI
    const QString totais = bandas(doc, "Sumario").value(0);
    // Gross is 300 + 10 - 4.50 = 305.50 and taxes are 10 + 4.50 = 14.50. The net value follows as
    // 305.50 - 10 - 5 + 14.50 = 305.00, so the freight of 20 is shown but not added.
    for (const char *esperado : {"Valor Bruto...: 305,50", "Desc. s/ Itens: 10,00", "Desc. s/ Total: 5,00",
                                 "Acresc. Frete : 20,00", "Imposto/Acres.: 14,50", "Valor Líquido.: 305,00"})
        EXPECT_TRUE(totais.contains(QString::fromUtf8(esperado))) << esperado << "\n" << totais.toStdString();
    // days from the entry date (05/03), not the invoice date (01/03)
    EXPECT_EQ(bandas(doc, "QRSubDetail2"), QStringList{"1 04/04/2026 30 305,00"});

    // with product lines the closing band leaves out the total's discount and net value; the
    // buyer's name (25 characters) replaces "Setor de Compras"
    const QString fecho = bandas(doc, "QRBand1").value(0);
    EXPECT_EQ(fecho, QStringLiteral("Nota Ref. ao Pedido: 55 Data /        / Diretoria Administrativa MARIA APARECIDA COMPRADOR"));
    EXPECT_DOUBLE_EQ(altura(doc, "QRBand1"), TRelEntrada::AlturaFechamentoCompra);
}

TEST_F(TRelEntradaTest, CheckNoteAndStockWithoutPurchases)
{
    // net value 0: the check note
    const qint64 nota = entrada(QStringLiteral("0"));
    // Quantity 0 with 3 counted makes the printed quantity 3,00, and at factor 1 and price 2 the
    // sub-total is 6,00 even though the entry's own total is 0.
    linha(nota, papel, 7, "0", "3", 1, "2", QVariant(), "0", "0");
    TRelEntrada rel(a.sgbd->TransZelva(), a.dados.get());
    ReportDocument doc = imprime(rel, nota);
    captura(doc, "nota-conferencia.pdf");
    EXPECT_TRUE(tudo(doc).contains(QStringLiteral("Nota de Conferência de Entrada")));
    EXPECT_FALSE(tudo(doc).contains(QStringLiteral("Espelho de Entrada")));
    EXPECT_EQ(bandas(doc, "Produtos"), QStringList{QStringLiteral("1 %1 1 PAPEL A4 3,00 2,000 0,00 6,00 0,00").arg(papel)});

    // the same report object in a stock that does not buy: lines only, the short closing band
    doc = imprime(rel, compra(), QStringLiteral("2"));
    captura(doc, "espelho-sem-compra.pdf");
    const QString texto = tudo(doc);
    EXPECT_TRUE(texto.contains(QStringLiteral("Unid. Estoque:2 - FARMÁCIA")));
    for (const char *ausente : {"Dados do Fornecedor", "Valor Bruto...:", "Diretoria Administrativa", "Setor de Compras",
                                "MARIA APARECIDA", "Parcela"})
        EXPECT_FALSE(texto.contains(QString::fromUtf8(ausente))) << ausente;
    EXPECT_EQ(bandas(doc, "Produtos").size(), 2);
    EXPECT_DOUBLE_EQ(altura(doc, "QRBand1"), TRelEntrada::AlturaFechamentoSemCompra);
}

TEST_F(TRelEntradaTest, EntryWithOnlyServicesShowsTheTotalsInTheClosingBand)
{
    // The net value is 80 - 3 = 77. Since there are no product lines, the closing band has to
    // carry the discount and net value that it leaves out in MirrorOfAPurchase.
    const qint64 e = entrada(QStringLiteral("80"), QStringLiteral("3"));
    servico(e, "FRETE AÉREO", "80");
    TRelEntrada rel(a.sgbd->TransZelva(), a.dados.get());
    const ReportDocument doc = imprime(rel, e);
    EXPECT_TRUE(bandas(doc, "Produtos").isEmpty());
    // value(0) gives an empty text when the band is missing, so the checks below fail with a
    // message instead of reading outside the list.
    const QString fecho = bandas(doc, "QRBand1").value(0);
    EXPECT_TRUE(fecho.contains(QStringLiteral("Desconto s/ Total: 3,00"))) << fecho.toStdString();
    EXPECT_TRUE(fecho.contains(QStringLiteral("Valor Líquido.: 77,00"))) << fecho.toStdString();
}

// A product without class or group still prints its line and counts in the totals.
TEST_F(TRelEntradaTest, LineOfAProductWithoutClassIsPrinted)
{
    // TIPO, GRUPO and CODPUBLICO stay null. An inner join to the class or group would drop the
    // line, and the null public code must leave the description without parentheses.
    ASSERT_DB(a.dbs.zelva().executeImmediate("INSERT INTO PRODUTOS (NUMERO, A_NOME) VALUES (0, 'AVULSO')"));
    const int avulso = leZelva("SELECT NUMERO FROM PRODUTOS WHERE A_NOME = 'AVULSO'").toInt();
    const qint64 e = entrada(QStringLiteral("30"));
    linha(e, avulso, 7, "3", "0", 1, "10", QStringLiteral("10"), "0", "0");
    TRelEntrada rel(a.sgbd->TransZelva(), a.dados.get());
    const ReportDocument doc = imprime(rel, e);
    EXPECT_EQ(bandas(doc, "Produtos"), QStringList{QStringLiteral("1 %1 1 AVULSO 3,00 10,000 0,00 30,00 0,00").arg(avulso)});
    EXPECT_EQ(bandas(doc, "TotalCentrodeCustos"), QStringList{"Total do Centro de Custos: 30,00"});
}

// A supplier's bank is stored free text: whatever it holds is looked up as a value.
TEST_F(TRelEntradaTest, BankIsLookedUpAsAValue)
{
    const qint64 e = compra();
    TRelEntrada rel(a.sgbd->TransZelva(), a.dados.get());
    // The first text, if joined into a condition instead of passed as a value, would make it true
    // for each bank and print a name. The second holds the name of an existing bank but is not a
    // bank code, so it must find nothing either.
    for (const char *banco : {"1' OR '1'='1", "BANCO DO BRASIL AGÊNCIA CENTRO"}) {
        SCOPED_TRACE(banco);
        // Quotes are doubled so that the text is stored exactly as listed. The update reaches each
        // supplier, which is fine while there is only one.
        ASSERT_DB(a.dbs.zelva().executeImmediate(
            QStringLiteral("UPDATE CADASTRO SET BANCO = '%1'").arg(QString::fromUtf8(banco).replace(u'\'', QStringLiteral("''")))));
        const ReportDocument doc = imprime(rel, e);
        const QString bloco = bandas(doc, "Detalhe").value(0);
        // The label is followed directly by the next one because bandas() skips empty texts: no
        // bank was found, yet the block is still printed.
        EXPECT_TRUE(bloco.contains(QStringLiteral("Banco..............: Agencia")))
            << bloco.toStdString();
        EXPECT_FALSE(bloco.contains(QStringLiteral("BANCO DO BRASIL")));
    }
}

TEST_F(TRelEntradaTest, ComplementLineFollowsTheCompanyParameters)
{
    const qint64 e = entrada(QStringLiteral("10"));
    linha(e, remedio, 7, "1", "0", 1, "10", QStringLiteral("10"), "0", "0");
    // Sets the shelf whether or not the product already has a row for stock 1; only the last case
    // below prints it.
    ASSERT_DB(a.dbs.zelva().executeImmediate(
        QStringLiteral("UPDATE OR INSERT INTO PRODSTOK (PRODUTO, STOK, LOCALREAL) VALUES (%1, 1, 'PRAT-03') "
                       "MATCHING (PRODUTO, STOK)").arg(remedio)));
    // An empty list means that ChildBand2 is not printed at all. With CodigoPublicoEntrada the
    // band is printed, but the expiry and batch stay blank after their labels.
    const struct {
        const char *parametro;
        QStringList complemento;
    } casos[] = {
        {nullptr, {}},
        {"localizaProduto", {"Val.: 31/01/30 Lt: L1 Marca: EMS"}},
        {"CodigoPublicoEntrada", {"Val.: Lt: Marca: EMS"}},
        {"LocalizacaoIMPEntrada", {"Val.: 31/01/30 Lt: L1 Marca: EMS PRAT-03"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.parametro ? c.parametro : "nenhum");
        // The report is created before the parameters are written, so the cases pass only if it
        // reads them later than its constructor.
        TRelEntrada rel(a.sgbd->TransZelva(), a.dados.get());
        // All three parameters are written in each round, the chosen one as S and the others as N,
        // so the one switched on in the previous round does not stay on.
        for (const char *p : {"localizaProduto", "CodigoPublicoEntrada", "LocalizacaoIMPEntrada"})
            a.parametroEmpresa(QString::fromLatin1(p), QString::fromLatin1(c.parametro && qstrcmp(p, c.parametro) == 0 ? "S" : "N"));
        EXPECT_EQ(bandas(imprime(rel, e), "ChildBand2"), c.complemento);
    }
}

TEST_F(TRelEntradaSemFinanceiroTest, PrintsWithoutFinanceDatabase)
{
    // Makes sure the finance transaction really is absent; otherwise the checks below would say
    // nothing about that case.
    ASSERT_EQ(a.sgbd->TransFinanceiro(), nullptr);
    const qint64 e = compra();
    TRelEntrada rel(a.sgbd->TransZelva(), a.dados.get());
    const ReportDocument doc = imprime(rel, e);
    // Department names come from the finance database, so without it department 7 is as unknown as
    // 99 and both lose their band and total. The product lines and the net value do not depend on
    // it.
    EXPECT_TRUE(bandas(doc, "GrupoCentrodeCustos").isEmpty());
    EXPECT_TRUE(bandas(doc, "TotalCentrodeCustos").isEmpty());
    EXPECT_EQ(bandas(doc, "Produtos").size(), 2);
    EXPECT_TRUE(bandas(doc, "Detalhe").value(0).contains(QStringLiteral("Banco..............: Agencia")));
    EXPECT_TRUE(bandas(doc, "Sumario").value(0).contains(QStringLiteral("Valor Líquido.: 305,00")));
}

TEST(TRelEntradaValores, LineValues)
{
    auto d = [](const char *t) { return Decimal::parse(QString::fromLatin1(t)).value(); };
    const struct {
        // The inputs, in the order of CalculaLinha's parameters; the next line holds the results
        // expected from them.
        const char *q, *conferido, *fator, *unitario, *preco, *desc, *ipi;
        const char *quantidade, *subTotal, *bruto, *desconto, *valorIpi;
    } casos[] = {
        // quantity: gross at the unit price to cents, sub-total at the purchase price
        {"10", "0", "1", "10.004", "10.004", "10", "5", "10", "100.04", "100", "10", "4.5"},
        {"3", "0", "12", "0.555", "6.66", "0", "10", "3", "19.98", "20.16", "0", "2.016"},
        // counted only: the counted quantity at the unit price to 4 decimals
        {"0", "4", "2", "12.5", "0", "0", "0", "4", "100", "100", "0", "0"},
        {"0", "3", "1", "0.3333", "0", "50", "10", "3", "1", "1", "0.5", "0.05"},
        {"0", "0", "1", "9", "9", "0", "0", "0", "0", "0", "0", "0"},
    };
    // In the second case the unit price 0.555 becomes 0.56 before the factor, so the gross is 3 x
    // 12 x 0.56 = 20.16, while the sub-total is 3 x 6.66 = 19.98. In the fourth, 3 x 0.3333 =
    // 0.9999 comes out as 1; half of it is discount, and the IPI is 10% of the other half, 0.05.
    // Discount and IPI amounts are not cut to cents, as 2.016 shows.
    for (const auto &c : casos) {
        SCOPED_TRACE(testing::Message() << c.q << "/" << c.conferido << " x " << c.fator << " x " << c.unitario);
        const TRelEntrada::ValoresLinha v = TRelEntrada::CalculaLinha(d(c.q), d(c.conferido), d(c.fator), d(c.unitario),
                                                                      d(c.preco), d(c.desc), d(c.ipi));
        EXPECT_EQ(v.quantidade, d(c.quantidade));
        EXPECT_EQ(v.subTotal, d(c.subTotal));
        EXPECT_EQ(v.bruto, d(c.bruto));
        EXPECT_EQ(v.desconto, d(c.desconto));
        EXPECT_EQ(v.ipi, d(c.valorIpi));
    }
}

TEST(TRelEntradaValores, Description)
{
    // The code is trimmed first, and a lone dot counts as no code. When the code goes in front,
    // the separating blank stays even without one, hence " SORO".
    const struct {
        const char *publico;
        bool primeiro;
        const char *esperado;
    } casos[] = {
        {"7891", false, "SORO(7891)"}, {" 7891 ", false, "SORO(7891)"}, {"", false, "SORO"},
        {" . ", false, "SORO"},        {"7891", true, "7891 SORO"},     {"", true, " SORO"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(TRelEntrada::Descricao(QStringLiteral("SORO"), QString::fromLatin1(c.publico), c.primeiro),
                  QString::fromLatin1(c.esperado))
            << c.publico << c.primeiro;
}

} // namespace
