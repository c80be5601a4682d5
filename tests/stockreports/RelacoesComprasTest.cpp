// The entry list by date, the invoice list and the annual product movement: their filter
// dialogs and reports against real stock databases, read on the page model (and one PDF read
// back with pdftotext).

#include "support/PlanilhaDoRelatorio.h"

#include "core/TDadosAmbiente.h"
#include "report/ReportInkHelpers.h"
#include "report/ReportTestHelpers.h"
#include "support/SaidaGravada.h"

#include "core/TTabFiltroZelva.h"
#include "data/DbError.h"
#include "report/PdfRenderer.h"
#include "stockreports/TFiltroDataCompras.h"
#include "stockreports/TFiltroDataComprasDialog.h"
#include "stockreports/TFiltroDataNF.h"
#include "stockreports/TFiltroDataNFDialog.h"
#include "stockreports/TFiltroMoviAnual.h"
#include "stockreports/TFiltroMoviAnualDialog.h"
#include "stockreports/TRelMovAnual.h"
#include "stockreports/TRelacaoEntrada.h"
#include "stockreports/TRelacaodeNF.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>

namespace {

// The lines of the bands of one type, their texts joined by blanks.
QStringList bandas(const ReportDocument &doc, const QString &codigo)
{
    // The code is the first word of each line that bandLines returns and is compared whole, so
    // asking for "S" leaves the "SD" lines out. What follows it is simplified: runs of blanks
    // become one, so the expected texts depend on the words and their order and not on the column
    // gaps.
    QStringList out;
    for (const QString &l : bandLines(doc))
        if (l.section(u' ', 0, 0) == codigo)
            out << l.section(u' ', 1).simplified();
    return out;
}

// The entry numbers the list printed, in order.
QStringList entradasListadas(const ReportDocument &doc)
{
    // A detail line begins with the entry number, so its first word is enough. The order is the
    // printed one; tests that only care which entries came out sort the list themselves.
    QStringList out;
    for (const QString &l : bandas(doc, QStringLiteral("D")))
        out << l.section(u' ', 0, 0);
    return out;
}

// A PDF output that really writes the file, as the program's output does.
struct SaidaEmArquivo : SaidaRelatorioGravada {
    // The base call records the output, and its own result is dropped; the caller gets the result
    // of the real rendering. Both halves are needed: the tests read the recorded calls and also
    // open the file on disk.
    ExportResult pdf(const ReportDocument &d, const QString &arquivo) override
    {
        SaidaRelatorioGravada::pdf(d, arquivo);
        return PdfRenderer::render(d, arquivo);
    }
};

// March 2026 in stock 1 ("ALMOXARIFADO"): two suppliers, two classes (one with an accounting
// code), two groups. E1 on the 10th: two product lines of 50,00, a service of 20,00, two
// instalments, freight 10 and a discount of 4; E2 on the 10th, another supplier and cost
// centre; E3 on the 12th with a blank invoice number; E4 on the 12th, a donation of total 0
// with freight 5 and an invoice dated before E1's; E5 a transfer; E6 in stock 2; E7 received on
// 2 April against an invoice of 30 March. Product 1 is controlled and standardised.
class RelacoesCompras : public ::testing::Test {
protected:
    // Both databases start empty, so each row a report prints was put there by SetUp or by the
    // test itself, and exact totals can be expected.
    RelacoesCompras() : a{TestDatabases::Content::Empty, {QStringLiteral("fatura"), QStringLiteral("zelva")}} {}

    void SetUp() override
    {
        // Rows are created in the order they are referred to: stocks and the unit first, then cost
        // centres, classes, groups, the company, suppliers and products, and the entries last. The
        // stocks and the unit have fixed numbers because later rows and tests name them as
        // literals.
        Database &z = a.dbs.zelva();
        for (const char *sql :
             {"INSERT INTO ESTOQUE (ESTOQUE, A_NOME, ATIVO, SALDONEGATIVO) VALUES (1, 'ALMOXARIFADO', 'S', 'S')",
              "INSERT INTO ESTOQUE (ESTOQUE, A_NOME, ATIVO, SALDONEGATIVO) VALUES (2, 'FARMACIA', 'S', 'S')",
              "INSERT INTO MEDIDAS (UNIDADE, NOME) VALUES (1, 'CAIXA')"})
            ASSERT_DB(z.executeImmediate(QString::fromLatin1(sql)));
        // the registers' keys come from their generators
        custoA = le(a.dbs.zelva(), "INSERT INTO CCUSTO (CCUSTO, A_NOME) VALUES (0, 'ALMOXARIFADO CENTRAL') RETURNING CCUSTO").toInt();
        custoB = le(a.dbs.zelva(), "INSERT INTO CCUSTO (CCUSTO, A_NOME) VALUES (0, 'FARMACIA CENTRAL') RETURNING CCUSTO").toInt();
        classe1 = le(a.dbs.zelva(), "INSERT INTO CLASSES (CLASSE, NOME, CODCONTABIL) VALUES (0, 'MEDICAMENTOS', '11301001') RETURNING CLASSE").toInt();
        // This class is left without CODCONTABIL on purpose; the entry list test counts on
        // products of this class giving no accounting line.
        classe2 = le(a.dbs.zelva(), "INSERT INTO CLASSES (CLASSE, NOME) VALUES (0, 'MATERIAIS') RETURNING CLASSE").toInt();
        grupo1 = le(a.dbs.zelva(), "INSERT INTO GRUPO1 (A_GRUPO, A_NOME) VALUES (0, 'ANALGESICOS') RETURNING A_GRUPO").toInt();
        grupo2 = le(a.dbs.zelva(), "INSERT INTO GRUPO1 (A_GRUPO, A_NOME) VALUES (0, 'CURATIVOS') RETURNING A_GRUPO").toInt();
        ASSERT_DB(a.dbs.fatura().executeImmediate("INSERT INTO EMPRESAS (CODIGO, RAZAOSOCIAL) VALUES (1, 'HOSPITAL')"));
        fornecedorA = le(a.dbs.zelva(), "INSERT INTO CADASTRO (FORNECEDOR, NOME, CGC, CONTABILX1, ATIVO, CODIGO, A_CODIGO1) VALUES "
                         "(0, 'DISTRIBUIDORA SUL', '11222333000144', '21101001', 'S', 1, 1) RETURNING FORNECEDOR").toInt();
        // The second supplier has neither CGC nor CONTABILX1, so the reports also run over a
        // supplier with those columns empty.
        fornecedorB = le(a.dbs.zelva(), "INSERT INTO CADASTRO (FORNECEDOR, NOME, ATIVO, CODIGO, A_CODIGO1) VALUES "
                         "(0, 'CIRURGICA NORTE', 'S', 1, 1) RETURNING FORNECEDOR").toInt();
        p1 = le(a.dbs.zelva(), QStringLiteral("INSERT INTO PRODUTOS (NUMERO, A_NOME, TIPO, GRUPO, CONTROLADO, PADRAO, CODPUBLICO, "
                               "COD_EMBALAGEM) VALUES (0, 'DIPIRONA 500 MG', %1, %2, 'S', 'S', '000123', 1) RETURNING NUMERO")
                    .arg(classe1)
                    .arg(grupo1)).toInt();
        p2 = le(a.dbs.zelva(), QStringLiteral("INSERT INTO PRODUTOS (NUMERO, A_NOME, TIPO, GRUPO, CONTROLADO, PADRAO, COD_EMBALAGEM) "
                               "VALUES (0, 'GAZE ESTERIL', %1, %2, 'N', 'N', 1) RETURNING NUMERO")
                    .arg(classe2)
                    .arg(grupo2)).toInt();

        // The arguments after the three dates are supplier, stock, cost centre, entry type,
        // invoice number, total, freight and discount. The total of 100 equals the two product
        // lines, 5 × 10 and 10 × 5; the service of 20 is not part of it.
        e1 = entrada("2026-03-10", "2026-03-07", "2026-03-11 10:30", fornecedorA, 1, custoA, "1", "1001", "100", "10", "4");
        // This has to be the entry's first line: the class filter test expects E1 under the class
        // of product 1, although its second line belongs to the other class.
        linha(e1, p1, "5", "10");
        linha(e1, p2, "10", "5");
        le(a.dbs.zelva(), QStringLiteral("INSERT INTO ENTRA_SERVICOS (SEQUENCIA, ENTRADA, DESCRICAO, QUANTIDADE, UNITARIO) "
                          "VALUES (0, %1, 'MONTAGEM DO ARMARIO', 1, 20) RETURNING SEQUENCIA").arg(e1)).toInt();
        // Two instalments of 60 each; both due dates are looked for in the entry list's sub-detail
        // lines.
        for (const char *vencimento : {"2026-04-10", "2026-05-10"})
            le(a.dbs.zelva(), QStringLiteral("INSERT INTO ENTRA3 (SEQUENCIA, NUMERO, VENCIMENTO, VALOR) VALUES (0, %1, '%2', 60) "
                              "RETURNING SEQUENCIA").arg(e1).arg(QString::fromLatin1(vencimento))).toInt();
        e2 = entrada("2026-03-10", "2026-03-01", "2026-03-11 08:00", fornecedorB, 1, custoB, "1", "1002", "30", "0", "0");
        linha(e2, p2, "6", "5");
        // The invoice number is two blanks, not null. The invoice list must drop this entry while
        // the entry list still prints it.
        e3 = entrada("2026-03-12", "2026-03-09", "2026-03-13 09:00", fornecedorA, 1, custoA, "1", "  ", "40", "0", "0");
        linha(e3, p1, "4", "10");
        e4 = entrada("2026-03-12", "2026-03-05", "2026-03-13 11:00", fornecedorB, 1, custoA, "6", "1004", "0", "5", "0");
        linha(e4, p1, "1", "0");
        // The null invoice date gives the invoice list a row that has no days to count, and type 3
        // makes it the one entry that the default choice of the entry list leaves out.
        e5 = entrada("2026-03-11", nullptr, "2026-03-11 12:00", fornecedorA, 1, custoA, "3", "1005", "15", "0", "0");
        linha(e5, p2, "3", "5");
        e6 = entrada("2026-03-11", "2026-03-11", "2026-03-11 12:00", fornecedorA, 2, custoB, "1", "1006", "10", "0", "0");
        linha(e6, p1, "1", "10");
        // The entry date is in April and the invoice date in March, so whether this entry shows in
        // a March report tells which of the two dates the period was applied to.
        e7 = entrada("2026-04-02", "2026-03-30", "2026-04-03 12:00", fornecedorA, 1, custoA, "1", "1007", "20", "0", "0");
        linha(e7, p2, "4", "5");

        // The environment comes before the filter tab, which dereferences a.sgbd on the next line.
        ASSERT_DB(a.cria(QStringLiteral("1")));
        tab = std::make_unique<TTabFiltroZelva>(*a.sgbd);
    }
    void TearDown() override
    {
        // The dialogs were given a plain pointer to the tab, so they go first and the tab last.
        compras.reset();
        nf.reset();
        anual.reset();
        tab.reset();
    }

    // Inserts one entry header and returns its generated number. Here data is the entry date,
    // dataNF the invoice date, which may be null, and sinc the typing date with its time; they
    // land in DATA, DATAENTR and DATASINC, the three dates the reports can be run by.
    int entrada(const char *data, const char *dataNF, const char *sinc, int fornecedor, int stok, int custo,
                const char *tipo, const char *numeroNF, const char *total, const char *frete, const char *desconto)
    {
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        // :FRETE is named twice and fills both VALORFRETE and FRETE, so the two freight columns
        // cannot differ in this data.
        q.setSql("INSERT INTO ENTRA1 (NUMERO, NUMERONF, CLIFOR, DATA, HORA, DATAENTR, DATASINC, STOK, CCUSTO, "
                 "TIPOENTRADA, TOTAL, VALORFRETE, FRETE, DESCONTO, PEDIDO, EMPENHO, CODIGO, A_CODIGO1) VALUES (0, :NF, "
                 ":F, :D, :H, :DNF, :S, :STOK, :C, :T, :TOTAL, :FRETE, :FRETE, :DESC, :PEDIDO, :EMPENHO, 1, 1) "
                 "RETURNING NUMERO");
        q.setParam("NF", QString::fromLatin1(numeroNF));
        q.setParam("F", fornecedor);
        const QDate d = QDate::fromString(QString::fromLatin1(data), Qt::ISODate);
        q.setParam("D", QDateTime(d, QTime(0, 0)));
        // Each entry gets the same time, 14:25. The spreadsheet test looks for it as a fraction of
        // a day and the invoice list test as text, so a change here must be made there too.
        q.setParam("H", QDateTime(d, QTime(14, 25)));
        q.setParam("DNF", dataNF ? QVariant(QDateTime(QDate::fromString(QString::fromLatin1(dataNF), Qt::ISODate), QTime(0, 0)))
                                 : QVariant());
        q.setParam("S", QDateTime::fromString(QString::fromLatin1(sinc), QStringLiteral("yyyy-MM-dd HH:mm")));
        q.setParam("STOK", QString::number(stok));
        q.setParam("C", custo);
        q.setParam("T", QString::fromLatin1(tipo));
        q.setParam("TOTAL", QString::fromLatin1(total));
        q.setParam("FRETE", QString::fromLatin1(frete));
        q.setParam("DESC", QString::fromLatin1(desconto));
        q.setParam("PEDIDO", 700);
        q.setParam("EMPENHO", QStringLiteral("EMP-26"));
        // The generated key is read from RETURNING before the commit. The commit matters because
        // linha works in a transaction of its own and looks this header up.
        const int n = q.singleValue().toInt();
        tr.commit();
        return n;
    }
    // Adds one product line to an entry that is already stored. The stock of the line is copied
    // from the header by the subselect, so a line cannot end up in another stock than its entry.
    // Factor, lot and expiry date are the same for each line, and the last two show in the printed
    // text.
    void linha(int e, int produto, const char *quantidade, const char *unitario)
    {
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        q.setSql("INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, FATOR, UNITARIO, LOTE, VALIDADE, MOVSTOK) "
                 "VALUES (0, :E, :P, :Q, 1, :U, 'L1', '2030-01-31', (SELECT STOK FROM ENTRA1 WHERE NUMERO = :E))");
        q.setParam("E", e);
        q.setParam("P", produto);
        q.setParam("Q", QString::fromLatin1(quantidade));
        q.setParam("U", QString::fromLatin1(unitario));
        q.exec();
        tr.commit();
    }

    // Builds the dialog logic on first use and returns the same object afterwards, with whatever
    // options the test has changed since. A test that needs the initial options again, or a
    // changed right, must reset compras first.
    TFiltroDataCompras &Compras()
    {
        if (!compras) {
            compras = std::make_unique<TFiltroDataCompras>(*a.dados, tab.get());
            // Each programme name asked for is noted, and only the right to print all inventories
            // can be granted, when gerente is set. The answer for the report's own name is false,
            // and the tests still run the report.
            compras->Acesso = [this](const QString &programa, int, int, int, const QString &) {
                acessos << programa;
                return programa == u"Imprimir todos os Inventários" && gerente;
            };
            compras->setSaida(&saida);
            compras->FormShow();
            compras->FormActivate();
            // The period is set after the form events, so March 2026 holds whatever dates those
            // events put in place.
            compras->w_Data1 = QDate(2026, 3, 1);
            compras->w_Data2 = QDate(2026, 3, 31);
        }
        return *compras;
    }
    // Same scheme as Compras: built once, then kept with its options. No access callback is
    // installed here, and the period is again set after activation.
    TFiltroDataNF &NF()
    {
        if (!nf) {
            nf = std::make_unique<TFiltroDataNF>(*a.dados, tab.get());
            nf->setSaida(&saida);
            nf->FormActivate();
            nf->w_Data1 = QDate(2026, 3, 1);
            nf->w_Data2 = QDate(2026, 3, 31);
        }
        return *nf;
    }
    // Here each right is granted and no period is set: the year stays unchosen until escolheAno or
    // AnoDigitado picks one.
    TFiltroMoviAnual &Anual()
    {
        if (!anual) {
            anual = std::make_unique<TFiltroMoviAnual>(*a.dados, tab.get());
            anual->Acesso = [this](const QString &programa, int, int, int, const QString &) {
                acessos << programa;
                return true;
            };
            anual->setSaida(&saida);
            anual->FormShow();
            anual->FormActivate();
        }
        return *anual;
    }

    // Declared first and so destroyed last; the dialogs, the tab and the output below are gone
    // before the databases.
    AmbienteDados a;
    int fornecedorA = 0, fornecedorB = 0, p1 = 0, p2 = 0;
    int custoA = 0, custoB = 0, classe1 = 0, classe2 = 0, grupo1 = 0, grupo2 = 0;
    int e1 = 0, e2 = 0, e3 = 0, e4 = 0, e5 = 0, e6 = 0, e7 = 0;
    // Read when a dialog asks for the right, so it has to be set before the first call of
    // Compras().
    bool gerente = false;
    QStringList acessos;
    // The dialogs hold a pointer to this output. It is declared before them and outlives them, and
    // it gathers the calls of the three reports in one list.
    SaidaEmArquivo saida;
    std::unique_ptr<TTabFiltroZelva> tab;
    std::unique_ptr<TFiltroDataCompras> compras;
    std::unique_ptr<TFiltroDataNF> nf;
    std::unique_ptr<TFiltroMoviAnual> anual;
};

// Turns entry keys into the text form the reports print, so that both sides of a comparison are
// string lists.
QStringList numeros(std::initializer_list<int> l)
{
    QStringList out;
    for (int n : l)
        out << QString::number(n);
    return out;
}

// ---------------------------------------------------------------- entry list by date

TEST_F(RelacoesCompras, EntryListFilterPerOption)
{
    // Each case changes one option on a fresh dialog. The expected entries are a function because
    // the keys come from generators and are known only once SetUp has run.
    struct Caso {
        const char *nome;
        std::function<void(TFiltroDataCompras &)> escolhe;
        std::function<QStringList()> esperadas;
    };
    // The first case is the baseline: E5 is missing as a transfer, E6 because it is in stock 2, E7
    // because it was received in April. The second case adds just E6, since widening the stocks
    // does not bring transfers back.
    const Caso casos[] = {
        {"every type but transfers, running stock", [](TFiltroDataCompras &) {},
         [this] { return numeros({e1, e2, e3, e4}); }},
        {"all stocks", [](TFiltroDataCompras &f) { f.w_TodosEstoquesClick(true); },
         [this] { return numeros({e1, e2, e6, e3, e4}); }},
        {"transfers only", [](TFiltroDataCompras &f) { f.ComboBox1 = 3; }, [this] { return numeros({e5}); }},
        {"donations only", [](TFiltroDataCompras &f) { f.ComboBox1 = 6; }, [this] { return numeros({e4}); }},
        {"one cost centre",
         [this](TFiltroDataCompras &f) {
             f.Custos().Todos = false;
             f.Custos().SaiCodigo1(QString::number(custoB));
             f.Custos().SaiCodigo2(QString::number(custoB));
         },
         [this] { return numeros({e2}); }},
        {"class of the entry's first line",
         [this](TFiltroDataCompras &f) {
             f.Classes().TodosClick(false);
             f.Classes().SaiCodigo1(QString::number(classe1));
             f.Classes().SaiCodigo2(QString::number(classe1));
         },
         [this] { return numeros({e1, e3, e4}); }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Without this, Compras() would hand back the previous case's dialog and its options would
        // add up.
        compras.reset();
        TFiltroDataCompras &f = Compras();
        c.escolhe(f);
        f.BotaoSaidaClick(FiltroRelatorio::TagTela);
        ASSERT_FALSE(saida.documentos.empty());
        QStringList listadas = entradasListadas(saida.doc);
        QStringList esperadas = c.esperadas();
        // Both lists are sorted as text, so only the set of entries is checked; the order has a
        // test of its own.
        listadas.sort();
        esperadas.sort();
        EXPECT_EQ(listadas, esperadas);
    }
    // every range code reached the statement as a bound whole number
    const LinhaFiltro &filtro = Compras().Relatorio().Filtro;
    EXPECT_TRUE(filtro.texto().contains(QStringLiteral("between :CLASSE1 and :CLASSE2"))) << filtro.texto().toStdString();
    EXPECT_EQ(filtro.valores().value(QStringLiteral("CLASSE2")).toInt(), classe1);
}

TEST_F(RelacoesCompras, TypedClassCodeThatIsNoNumberIsRefusedBeforeAnythingRuns)
{
    // The refusal does two things: the user sees a message, and the exception leaves
    // BotaoSaidaClick, so no document is produced.
    TFiltroDataCompras &f = Compras();
    f.Classes().TodosClick(false);
    f.Classes().SaiCodigo1(QStringLiteral("1 or 1=1"));
    EXPECT_ANY_THROW(f.BotaoSaidaClick(FiltroRelatorio::TagTela));
    EXPECT_TRUE(saida.documentos.empty());
    ASSERT_FALSE(a.prompter.shown.empty());
    EXPECT_TRUE(a.prompter.shown.back().text.contains(QStringLiteral("não é um número inteiro")));
}

TEST_F(RelacoesCompras, InvoiceDateOrdersTheListWhileDayGroupsFollowTheEntryDate)
{
    TFiltroDataCompras &f = Compras();
    f.w_TipodaData = TFiltroDataCompras::DataNotaFiscal;
    f.BotaoSaidaClick(FiltroRelatorio::TagTela);
    // The invoice dates are 1, 5, 7, 9 and 30 March, which gives E2, E4, E1, E3, E7. E7 is in now,
    // though it was received in April, and E5 stays out.
    EXPECT_EQ(entradasListadas(saida.doc), numeros({e2, e4, e1, e3, e7}));
    QStringList dias;
    for (const QString &l : bandas(saida.doc, QStringLiteral("GH")))
        if (l.startsWith(QStringLiteral("Data Entrada:")) && !l.contains(QStringLiteral("Nota Fiscal")))
            dias << l.section(u' ', 2, 2);
    // A group opens whenever the entry date changes from one row to the next, not once per date.
    // In invoice order the entry dates alternate between the 10th and the 12th, so each of them
    // heads two groups.
    EXPECT_EQ(dias, (QStringList{"10/03/2026", "12/03/2026", "10/03/2026", "12/03/2026", "02/04/2026"}));
    EXPECT_TRUE(saida.textos.join(u' ').contains(QStringLiteral("por data da NF")));

    // the typing date carries its time of day, and the period's last day counts whole
    f.w_TipodaData = TFiltroDataCompras::DataDigitacao;
    // E1 was typed at 10:30 and E2 at 08:00 on 11 March, the last day of the period. An upper
    // limit at midnight of that day would lose both; E3 and E4, typed on the 13th, must stay out.
    f.w_Data2 = QDate(2026, 3, 11);
    f.BotaoSaidaClick(FiltroRelatorio::TagTela);
    QStringList listadas = entradasListadas(saida.doc);
    listadas.sort();
    QStringList esperadas = numeros({e1, e2});
    esperadas.sort();
    EXPECT_EQ(listadas, esperadas);
    // Element 5 of the statement holds the ordering; it has to follow the chosen date, or the rows
    // would be selected by one date and sorted by another.
    EXPECT_EQ(f.Relatorio().Entrada1[5], "ORDER BY Entra1.DATASINC");
}

TEST_F(RelacoesCompras, DayAndReportTotalsWithLinesServicesInstalmentsAndAccountingCodes)
{
    TFiltroDataCompras &f = Compras();
    f.BotaoSaidaClick(FiltroRelatorio::TagTela);
    const QStringList dia = bandas(saida.doc, QStringLiteral("GF"));
    // On the 10th E1 gives 50 + 50 and E2 gives 30, so products are 130; with freight 10 and the
    // service 20 the day comes to 160. E1's discount of 4 is not taken off in this report. On the
    // 12th it is 40 from E3 and 0 from E4, plus E4's freight of 5.
    EXPECT_EQ(dia, (QStringList{"Produtos: 130,00 Frete: 10,00 Serviços: 20,00 Total do Dia: 160,00",
                                "Produtos: 40,00 Frete: 5,00 Serviços: 0,00 Total do Dia: 45,00"}));
    // The report total is the sum of the two days: 130 + 40, 10 + 5 and 20 + 0, together 205.
    EXPECT_EQ(bandas(saida.doc, QStringLiteral("S")),
              QStringList{"Produtos: 170,00 Frete: 15,00 Serviços: 20,00 Total do Relatório: 205,00"});
    const QStringList sub = bandas(saida.doc, QStringLiteral("SD"));
    EXPECT_TRUE(sub.contains(QStringLiteral("MONTAGEM DO ARMARIO 1 20,00 20,00"))) << sub.join(u'\n').toStdString();
    EXPECT_TRUE(sub.contains(QStringLiteral("Parcela (Vencimento): 10/04/2026 Valor: 60,00")));
    EXPECT_TRUE(sub.contains(QStringLiteral("Parcela (Vencimento): 10/05/2026 Valor: 60,00")));
    // the class without an accounting code leaves no line; the coded one sums E1's product
    EXPECT_EQ(sub.filter(QStringLiteral("Cod. Contábil")).size(), 3);
    // The three accounting lines come from E1, E3 and E4, the entries that hold product 1. E4
    // counts although its value is 0, and E2 has none because its only product is of the class
    // without a code.
    EXPECT_TRUE(sub.contains(QStringLiteral("Cod. Contábil 11301001 50,00")));
    EXPECT_TRUE(sub.contains(QStringLiteral("000123 DIPIRONA 500 MG MEDICAMENTOS L1 31/01/2030 5 1 10,00 50,00")))
        << sub.join(u'\n').toStdString();
    // supplier header: name and accounting code through the company's mask
    a.parametroEmpresa(QStringLiteral("mascaracontabil"), QStringLiteral("0\\.9\\.9\\.99\\.999;0;_"));
    // The same dialog is run again without being rebuilt, so the company's mask has to take effect
    // on the next print.
    f.BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_TRUE(saida.textos.contains(QStringLiteral("DISTRIBUIDORA SUL-2.1.1.01.001")));
    EXPECT_TRUE(saida.textos.contains(QStringLiteral("1-")));

    // product options choose the lines printed (and counted), never the entries: an entry
    // without a controlled line still prints with its freight; "Resumo" hides the lines and
    // keeps their value in the totals
    f.CaixaClick(TFiltroDataCompras::CaixaControlado, true);
    f.BotaoSaidaClick(FiltroRelatorio::TagTela);
    // All four entries remain, E2 among them, although its only line is an uncontrolled product.
    EXPECT_EQ(entradasListadas(saida.doc).size(), 4);
    EXPECT_FALSE(bandas(saida.doc, QStringLiteral("SD")).join(u'\n').contains(QStringLiteral("GAZE")));
    // Only product 1 is controlled: 50 from E1, 40 from E3 and 0 from E4 make 90. Freight 15 and
    // services 20 belong to the entries and are not filtered, so the total is 125.
    const QStringList soControlados{"Produtos: 90,00 Frete: 15,00 Serviços: 20,00 Total do Relatório: 125,00"};
    EXPECT_EQ(bandas(saida.doc, QStringLiteral("S")), soControlados);
    // Ticked on top of the controlled option, so the totals must stay at the filtered figures
    // while the last product lines vanish.
    f.w_ResumoClick(true);
    f.BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_FALSE(bandas(saida.doc, QStringLiteral("SD")).join(u'\n').contains(QStringLiteral("DIPIRONA")));
    EXPECT_EQ(bandas(saida.doc, QStringLiteral("S")), soControlados);
}

// The spreadsheet of the list: each entry's order, commitment, cost centre and value under
// their own headings, the value a number; the entry's time of day in the supplier's header is a
// time, not a number below zero.
TEST_F(RelacoesCompras, SpreadsheetKeepsEachEntryCellUnderItsHeading)
{
    TFiltroDataCompras &f = Compras();
    f.BotaoSaidaClick(FiltroRelatorio::TagTela);
    const XlsxReader::Sheet s = PlanilhaDoRelatorio(saida.doc);
    ASSERT_TRUE(s.ok) << s.message.toStdString();
    // The headings must be the first row of the sheet. Their row number is then used to find the
    // column of each value, so a wrong row here would spoil the checks below.
    const int titulos = LinhaDaPlanilha(s, 1, QStringLiteral("Número"));
    ASSERT_EQ(titulos, 1) << TextoDaPlanilha(s);
    using T = CelulaDaPlanilha::Tipo;
    for (int e : {e1, e2}) {
        SCOPED_TRACE(e);
        const int linha = LinhaDaPlanilha(s, 1, QString::number(e));
        ASSERT_GT(linha, titulos) << TextoDaPlanilha(s);
        // The net value is not among the columns entrada fills, so it is read back from the
        // database instead of being worked out again in the test.
        const double liquido =
            le(a.dbs.zelva(), QStringLiteral("SELECT CAST(LIQUIDO AS DOUBLE PRECISION) FROM ENTRA1 WHERE NUMERO = %1").arg(e)).toDouble();
        ConfereLinhaDaPlanilha(s, titulos, linha,
                               {{QStringLiteral("Pedido"), T::Numero, 700},
                                {QStringLiteral("Empenho"), T::Texto, QStringLiteral("EMP-26")},
                                {QStringLiteral("C/C"), T::Texto, e == e1 ? QStringLiteral("ALMOXARIFADO CENTRAL") : QStringLiteral("FARMACIA CENTRAL")},
                                {QStringLiteral("Valor"), T::Numero, liquido}});
        // the supplier's header, a row or two above the entry
        bool hora = false;
        // Times are stored as a fraction of a day: 14:25 is 865 minutes of 1440, about 0.6007.
        // Only the two rows above the entry are searched. Rows and columns count from 1 in cell
        // and isNumber but from 0 in s.rows, hence the r - 1.
        for (int r = linha - 2; r < linha && !hora; ++r)
            for (int c = 1; c <= s.rows.value(r - 1).size() && !hora; ++c)
                hora = s.isNumber(r, c) && qAbs(s.cell(r, c).toDouble() - (14 * 60 + 25) / 1440.0) < 1e-6;
        EXPECT_TRUE(hora) << TextoDaPlanilha(s);
    }
}

TEST_F(RelacoesCompras, PdfIsWrittenWithItsDefaultNameAndACancelledSaveWritesNothing)
{
    TFiltroDataCompras &f = Compras();
    const QString arquivo = QDir(a.dbs.folder()).filePath(QStringLiteral("compras.pdf"));
    // The prompter answers the save dialog with the files listed here; the recorded call then
    // shows the file name without its folder.
    a.prompter.files = {arquivo};
    f.BotaoSaidaClick(FiltroRelatorio::TagPDF);
    ASSERT_EQ(saida.chamadas, QStringList{"pdf compras.pdf"});
    ASSERT_TRUE(QFile::exists(arquivo));
    // pdftotext reads the finished file, so this covers the rendering itself and not only the page
    // model. With "-" the text goes to standard output, and -layout keeps the words of a line
    // together.
    const QString texto = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    EXPECT_TRUE(texto.contains(QStringLiteral("Relação de Compras"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Total do Relatório:")));
    EXPECT_TRUE(texto.contains(QStringLiteral("205,00")));
    EXPECT_TRUE(texto.contains(QStringLiteral("por data de Entrada")));

    // The first file has to be gone before the second try, or the last existence check could not
    // tell whether something was written.
    QFile::remove(arquivo);
    a.prompter.files.clear();
    f.BotaoSaidaClick(FiltroRelatorio::TagPDF);
    // Still the one call from the first run: with no file to answer with, the save counts as
    // cancelled and the output is not called at all.
    EXPECT_EQ(saida.chamadas.size(), 1);
    EXPECT_FALSE(QFile::exists(arquivo));
    EXPECT_EQ(TFiltroDataCompras::ArquivoPdfPadrao, QStringLiteral("Balanço por Centro de Custo"));
}

TEST_F(RelacoesCompras, StockGroupFollowsTheRightAndTheReportIsRegistered)
{
    // Without the right the stock picker stays hidden, though the report's own name has been put
    // to the access check.
    EXPECT_FALSE(Compras().GrupoUnidadeEstoqueVisivel);
    EXPECT_TRUE(acessos.contains(QStringLiteral("Relação de Entradas por Data")));
    // The right was evaluated for the old dialog, so a new one is needed after gerente changes.
    compras.reset();
    gerente = true;
    TFiltroDataCompras &f = Compras();
    ASSERT_TRUE(f.GrupoUnidadeEstoqueVisivel);
    // the stock picker chooses the stock listed, and the label names it
    f.w_Estoque = 2;
    f.BotaoSaidaClick(FiltroRelatorio::TagTela);
    // E6 is the only entry of stock 2, so seeing it alone proves that stock 1 was replaced and not
    // added to.
    EXPECT_EQ(entradasListadas(saida.doc), numeros({e6}));
    EXPECT_TRUE(saida.textos.contains(QStringLiteral("2-")));
}

// ---------------------------------------------------------------- invoice list

TEST_F(RelacoesCompras, InvoiceListSharesFreightAndDiscountByValueAndAveragesTheDays)
{
    TFiltroDataNF &f = NF();
    f.BotaoSaidaClick(FiltroRelatorio::TagTela);
    const QStringList linhas = bandas(saida.doc, QStringLiteral("D"));
    // One row per product line: two for E1 and one each for E2, E4, E5 and E6. This report starts
    // with all stocks and includes transfers, unlike the entry list; E3 and E7 are missing.
    ASSERT_EQ(linhas.size(), 6) << linhas.join(u'\n').toStdString();
    // E1's two rows each take half the freight and half the discount
    EXPECT_EQ(linhas.filter(QStringLiteral("1001")).size(), 2);
    // Each row carries 50 of E1's 100, so it takes 5 of the freight and 2 of the discount: 50 + 5
    // − 2 = 53. The 3 is the number of days from the invoice of the 7th to the entry on the 10th.
    for (const QString &l : linhas.filter(QStringLiteral("1001")))
        EXPECT_TRUE(l.endsWith(QStringLiteral("3 11/03/2026 50,00 5,00 2,00 53,00"))) << l.toStdString();
    // the entry of total 0 shares nothing; the entry without an invoice date has no days
    EXPECT_TRUE(linhas.filter(QStringLiteral("1004")).value(0).endsWith(QStringLiteral("7 13/03/2026 0,00 0,00 0,00 0,00")))
        << linhas.join(u'\n').toStdString();
    // Between the time and the typing date a row normally has its days; here nothing stands there,
    // because E5 has no invoice date.
    EXPECT_TRUE(linhas.filter(QStringLiteral("1005")).value(0).contains(QStringLiteral("14:25 11/03/2026 15,00")));
    // the blank invoice number stays out
    for (const QString &l : linhas)
        EXPECT_FALSE(l.startsWith(QString::number(e3) + u' '));
    // The days are 3 and 3 for E1's rows, 9 for E2, 7 for E4 and 0 for E6: 22 over 5 rows gives
    // 4,4. E6's zero counts in the divisor and E5, having no days, does not. Freight stays at 10
    // because E4's 5 has no value to be shared over.
    EXPECT_EQ(bandas(saida.doc, QStringLiteral("S")), QStringList{"Total: 155,00 10,00 4,00 161,00 Média Dias: 4,4"});
    // The subtotals are per cost centre. The first has E1's 100, E5's 15 and E4's 0, so 115 + 10 −
    // 4 = 121; the second has E2's 30 and E6's 10.
    EXPECT_EQ(bandas(saida.doc, QStringLiteral("GF")).filter(QStringLiteral("Sub Total:")),
              (QStringList{"Sub Total: 115,00 10,00 4,00 121,00", "Sub Total: 40,00 0,00 0,00 40,00"}));
    EXPECT_TRUE(saida.textos.contains(QStringLiteral("Todos")));
}

TEST_F(RelacoesCompras, InvoiceListOfAnEmptyPeriodAveragesZeroAndRunningStockAlone)
{
    TFiltroDataNF &f = NF();
    // No entry falls on this day, so there are no rows to average over; the report still has to be
    // printed, with 0,0 days and without a division by zero.
    f.w_Data1 = f.w_Data2 = QDate(2026, 1, 15);
    f.BotaoSaidaClick(FiltroRelatorio::TagImpressora);
    EXPECT_EQ(saida.chamadas, QStringList{"impressora"});
    EXPECT_EQ(bandas(saida.doc, QStringLiteral("S")), QStringList{"Total: 0,00 0,00 0,00 0,00 Média Dias: 0,0"});

    // the running stock alone, by the invoice's issue date: E7's invoice is of March
    f.CaixaClick(TFiltroDataNF::CaixaTodosEstoques, false);
    // The period now applies to the invoice date, so E7 comes in with its invoice of 30 March. E6
    // also has an invoice of March and is kept out by its stock alone.
    f.TipoData = 1;
    f.w_Data1 = QDate(2026, 3, 1);
    f.w_Data2 = QDate(2026, 3, 31);
    f.BotaoSaidaClick(FiltroRelatorio::TagTela);
    const QString todas = bandas(saida.doc, QStringLiteral("D")).join(u'\n');
    EXPECT_TRUE(todas.contains(QStringLiteral("1007")));
    EXPECT_FALSE(todas.contains(QStringLiteral("1006")));
    EXPECT_TRUE(saida.textos.contains(QStringLiteral("1")));
    // a group range narrows the rows to the products of that group
    f.Grupos().TodosClick(false);
    f.Grupos().SaiCodigo1(QString::number(grupo2));
    f.Grupos().SaiCodigo2(QString::number(grupo2));
    f.BotaoSaidaClick(FiltroRelatorio::TagTela);
    // Product 1 is the only one in the other group, so its group heading must go once the range is
    // limited to grupo2.
    EXPECT_FALSE(bandas(saida.doc, QStringLiteral("GH")).join(u'\n').contains(QStringLiteral("ANALGESICOS")));
}

// ---------------------------------------------------------------- annual movement

class MovimentoAnual : public RelacoesCompras {
protected:
    void SetUp() override
    {
        // The base data comes first: the movements and authorisations below use its products, its
        // suppliers and E7.
        RelacoesCompras::SetUp();
        // 2025 for product 1: 10 out in January, 4 back in February, 3 out in March; product 2
        // only came back (5 in May). An open authorisation for product 1 and one already received.
        lancaSaida("2025-01-20", p1, "10");
        lancaDevolucao("2025-02-03", p1, "4");
        lancaSaida("2025-03-15", p1, "3");
        lancaDevolucao("2025-05-05", p2, "5");
        // Quantity 30, ordered on 1 February for 20 February. No entry refers to this
        // authorisation, so it counts as open.
        aberta = le(a.dbs.zelva(), QStringLiteral("INSERT INTO PC1 (NUMERO, CLIFOR, DATA, DATAENTR) VALUES (0, %1, '2026-02-01', "
                                   "'2026-02-20') RETURNING NUMERO").arg(fornecedorA)).toInt();
        le(a.dbs.zelva(), QStringLiteral("INSERT INTO PC2 (SEQUENCIA, PEDIDOPC, NUMERO, QUANTIDADE) VALUES (0, %1, %2, 30) RETURNING "
                          "SEQUENCIA").arg(aberta).arg(p1)).toInt();
        const int recebida = le(a.dbs.zelva(), QStringLiteral("INSERT INTO PC1 (NUMERO, CLIFOR, DATA) VALUES (0, %1, '2026-03-01') "
                                               "RETURNING NUMERO").arg(fornecedorA)).toInt();
        le(a.dbs.zelva(), QStringLiteral("INSERT INTO PC2 (SEQUENCIA, PEDIDOPC, NUMERO, QUANTIDADE) VALUES (0, %1, %2, 12) RETURNING "
                          "SEQUENCIA").arg(recebida).arg(p1)).toInt();
        // What makes an authorisation received is an entry that names it in PEDIDO. E7 carried 700
        // until now and is pointed at the second authorisation here.
        le(a.dbs.zelva(), QStringLiteral("UPDATE ENTRA1 SET PEDIDO = %1 WHERE NUMERO = %2 RETURNING NUMERO").arg(recebida).arg(e7)).toInt();
    }
    // Stores one exit, header first because the line needs its key. The defaults are stock 1 and
    // type '1', which counts as consumption; type '9' is a stock adjustment and must not count.
    void lancaSaida(const char *data, int produto, const char *quantidade, int stok = 1, char tipo = '1')
    {
        const int c = le(a.dbs.zelva(), QStringLiteral("INSERT INTO SAIDA1 (CODSAIDA, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, STOK, "
                                        "TIPOSAIDA) VALUES (0, 7, '%1', '%1', 1, 1, '%2', '%3') RETURNING CODSAIDA")
                             .arg(QString::fromLatin1(data)).arg(stok).arg(QChar::fromLatin1(tipo))).toInt();
        le(a.dbs.zelva(), QStringLiteral("INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, LOTE) VALUES "
                          "(0, %1, %2, %3, 'L1') RETURNING SEQUENCIA")
               .arg(c)
               .arg(produto)
               .arg(QString::fromLatin1(quantidade))).toInt();
    }
    // The counterpart of lancaSaida for goods that come back. Quantities are given as positive
    // numbers; the report is what subtracts them from the month's exits.
    void lancaDevolucao(const char *data, int produto, const char *quantidade, int stok = 1, char tipo = '1')
    {
        const int d = le(a.dbs.zelva(), QStringLiteral("INSERT INTO DEV1 (NUMERO, CCUSTO, DATA, HORA, STOK, CODIGO, A_CODIGO1, "
                                        "TIPODEV) VALUES (0, 7, '%1', '%1', '%2', 1, 1, '%3') RETURNING NUMERO")
                             .arg(QString::fromLatin1(data)).arg(stok).arg(QChar::fromLatin1(tipo))).toInt();
        le(a.dbs.zelva(), QStringLiteral("INSERT INTO DEV2 (SEQUENCIA, CODDEV, NUMERO, QUANTIDADE, LOTE) VALUES "
                          "(0, %1, %2, %3, 'L1') RETURNING SEQUENCIA")
               .arg(d)
               .arg(produto)
               .arg(QString::fromLatin1(quantidade))).toInt();
    }
    void escolheAno(const QString &ano)
    {
        TFiltroMoviAnual &f = Anual();
        // The dialog takes a position in its year list and not the year itself. A year that is not
        // in the list gives −1, which is also the value for nothing chosen.
        f.w_IntervaloChange(int(f.w_IntervaloItens.indexOf(ano)));
    }
    int aberta = 0;
    // The month line printed under a product line.
    QString mesesDe(const QString &produto) const
    {
        // The month line is found by position, as the line right after the product's detail line.
        // The blank after the code keeps product 1 from matching product 10, and the loop stops
        // one short of the end so that the next line exists. An empty result means the product is
        // not listed.
        const QStringList linhas = bandLines(saida.doc);
        for (int i = 0; i + 1 < linhas.size(); ++i)
            if (linhas[i].startsWith(QStringLiteral("D ") + produto + u' '))
                return linhas[i + 1];
        return {};
    }
};

TEST_F(MovimentoAnual, MonthsPrintOnlyAboveZeroAndTheTotalAddsEveryRow)
{
    escolheAno(QStringLiteral("2025"));
    Anual().BotaoSaidaClick(FiltroRelatorio::TagTela);
    ASSERT_EQ(saida.chamadas, QStringList{"tela"});
    // February is −4 and prints as 0, yet the last column uses the real figures: 10 − 4 + 3 = 9.
    // Adding up the printed months would give 13.
    EXPECT_EQ(mesesDe(QString::number(p1)), "C 10,00 0 3,00 0 0 0 0 0 0 0 0 0 9,00");
    // standardised products only, at first: product 2 is not listed
    EXPECT_TRUE(mesesDe(QString::number(p2)).isEmpty());
    EXPECT_TRUE(saida.textos.contains(QStringLiteral("Movimento 2025")));
    EXPECT_TRUE(saida.textos.contains(QStringLiteral("Estoque: 1 ALMOXARIFADO")));
    EXPECT_TRUE(saida.textos.contains(QStringLiteral("MEDICAMENTOS")));
    // the open authorisation prints under the product, the received one does not
    const QStringList pedidos = bandas(saida.doc, QStringLiteral("SD"));
    ASSERT_EQ(pedidos.size(), 1) << pedidos.join(u'\n').toStdString();
    // Only the authorisation of 30 may appear; the one of 12 has been received through E7.
    EXPECT_TRUE(pedidos[0].startsWith(QStringLiteral("* ") + QString::number(aberta) + u' ')) << pedidos[0].toStdString();
    EXPECT_TRUE(pedidos[0].endsWith(QStringLiteral("01/02/2026 20/02/2026 30,00"))) << pedidos[0].toStdString();
    // the cost figures are read for the product, the average cost column stays empty
    TRelMovAnual &rel = Anual().Relatorio();
    EXPECT_TRUE(rel.CMU.contains(p1));
    for (const QString &t : saida.de("w_CustoMedio"))
        EXPECT_TRUE(t.isEmpty());

    // one product, every product whatever its standardisation: months all at or below 0
    TFiltroMoviAnual &f = Anual();
    f.TodosProdutosClick(false);
    EXPECT_FALSE(f.caixa(TFiltroMoviAnual::CaixaPadronizados)->marcado);
    f.w_Codigo = QString::number(p2);
    f.BotaoSaidaClick(FiltroRelatorio::TagImpressora);
    EXPECT_EQ(saida.chamadas.last(), "impressora");
    // The 5 that came back in May leave the month at 0 and bring the total to −5,00: the zero
    // floor applies to the month cells and not to the total.
    EXPECT_EQ(mesesDe(QString::number(p2)), "C 0 0 0 0 0 0 0 0 0 0 0 0 -5,00");
    EXPECT_TRUE(mesesDe(QString::number(p1)).isEmpty());
    // ticking "Todos" again ticks "Padronizados"
    f.TodosProdutosClick(true);
    EXPECT_TRUE(f.caixa(TFiltroMoviAnual::CaixaPadronizados)->marcado);
}

// A stock adjustment is no consumption whichever way the count went, and the report headed
// with stock 1 counts stock 1's lines only: December's 5 is the one patient exit of stock 1.
TEST_F(MovimentoAnual, AdjustmentsEitherWayAreLeftOutAndOnlyTheReportsStockCounts)
{
    // Two adjustments in opposite directions. Were they counted, December would be off by −1 in
    // stock 1, which is 2 out less 3 back; were only one of them left out, it would be off by
    // more.
    lancaSaida("2025-12-02", p1, "2", 1, '9');
    lancaDevolucao("2025-12-03", p1, "3", 1, '9');
    lancaSaida("2025-12-04", p1, "5");
    // Stock 2 nets 8 − 1 = 7, a figure large enough to show if its lines leaked into the report of
    // stock 1.
    lancaSaida("2025-12-05", p1, "8", 2);
    lancaDevolucao("2025-12-06", p1, "1", 2);
    escolheAno(QStringLiteral("2025"));
    Anual().BotaoSaidaClick(FiltroRelatorio::TagTela);
    ASSERT_EQ(Anual().Relatorio().Stok, 1);
    // December shows 5 and the year adds up to 10 − 4 + 3 + 5 = 14.
    EXPECT_EQ(mesesDe(QString::number(p1)), "C 10,00 0 3,00 0 0 0 0 0 0 0 0 5,00 14,00");
    // the same figure from the documents themselves
    const QString consumo = QStringLiteral(
        "SELECT (SELECT SUM(S2.QUANTIDADE) FROM SAIDA2 S2 JOIN SAIDA1 S1 ON S1.CODSAIDA = S2.CODSAIDA "
        "WHERE S2.CODIGOMM = %1 AND S2.MOVSTOK = 1 AND S1.TIPOSAIDA <> '9' AND S1.DATA >= '2025-12-01') - "
        "(SELECT COALESCE(SUM(D2.QUANTIDADE), 0) FROM DEV2 D2 JOIN DEV1 D1 ON D1.NUMERO = D2.CODDEV "
        "WHERE D2.NUMERO = %1 AND D2.MOVSTOK = 1 AND D1.TIPODEV <> '9' AND D1.DATA >= '2025-12-01') FROM RDB$DATABASE");
    // The only December return in stock 1 is an adjustment, so the second sum has no rows and
    // would be null; COALESCE turns that into 0, without which the whole difference would be null.
    // The query reads MOVSTOK on the lines, a column the two helpers do not fill themselves.
    EXPECT_EQ(Convert::toDecimal(le(a.dbs.zelva(), consumo.arg(p1))).toString(), QStringLiteral("5"));
    // every stock, as the procedure answers when no stock is given: stock 2's 8 − 1 as well
    const QVariant dezembro = le(a.dbs.zelva(), QStringLiteral("SELECT DEZEMBRO FROM ANUALPRODUTO2('01/01/2025', "
                                                               "'31/12/2025') WHERE CODIGOMM = %1").arg(p1));
    // 5 from stock 1 and 7 from stock 2 make 12, with the adjustments of both directions still
    // left out.
    EXPECT_EQ(Convert::toDecimal(dezembro).toString(), QStringLiteral("12"));
}

TEST_F(MovimentoAnual, YearListRunsToNextYearAndAYearOutOfItIsRefused)
{
    // The list depends on the day the test runs, so its last year is worked out from the clock and
    // not written down.
    const int atual = QDate::currentDate().year();
    TFiltroMoviAnual &f = Anual();
    EXPECT_EQ(f.w_IntervaloItens.first(), "2010");
    EXPECT_EQ(f.w_IntervaloItens.last(), QString::number(atual + 1));
    EXPECT_EQ(f.w_Intervalo, -1);
    EXPECT_TRUE(acessos.contains(QStringLiteral("Movimentação Anual")));

    // Three ways to be wrong: nothing typed, a number just below the first year 2010, and a text
    // that is no number. Each must give the same message and no document.
    for (const char *digitado : {"", "2009", "20x6"}) {
        SCOPED_TRACE(digitado);
        f.AnoDigitado(QString::fromLatin1(digitado));
        // Cleared before each click, so that the exact comparison below sees the message of this
        // case only.
        a.prompter.shown.clear();
        f.BotaoSaidaClick(FiltroRelatorio::TagTela);
        EXPECT_TRUE(saida.documentos.empty());
        ASSERT_EQ(a.prompter.texts(), QStringList{TFiltroMoviAnual::MensagemAno});
    }
    // the current year, typed, is in the list
    f.AnoDigitado(QString::number(atual));
    f.BotaoSaidaClick(FiltroRelatorio::TagTela);
    // The first document of this test, which also confirms that none of the three refused years
    // printed anything.
    ASSERT_EQ(saida.documentos.size(), 1u);
    EXPECT_TRUE(saida.textos.contains(QStringLiteral("Movimento ") + QString::number(atual)));

    // a product code that is no whole number never reaches the statement
    f.TodosProdutosClick(false);
    f.w_Codigo = QStringLiteral("1 or 1=1");
    a.prompter.shown.clear();
    f.BotaoSaidaClick(FiltroRelatorio::TagTela);
    // The count stays at the one document printed before, and one message is shown. Unlike the
    // class code in the entry list, the refusal here does not let an exception out of the click.
    EXPECT_EQ(saida.documentos.size(), 1u);
    EXPECT_EQ(a.prompter.shown.size(), 1u);
}

// Each column title, group label and total label is drawn clear of its neighbours in the three
// reports: a title wider than its column spills over the next one's.
TEST_F(MovimentoAnual, HeadingsAndLabelsOfTheThreeReportsDoNotRunIntoEachOther)
{
    // Checks the report that was printed last, since saida.doc is replaced by each run; it must
    // therefore be called right after each click. The band types are taken one at a time, so a
    // failure names the band that overlaps.
    const auto confere = [this](const char *relatorio) {
        SCOPED_TRACE(relatorio);
        ASSERT_FALSE(saida.doc.pages.empty());
        for (BandType tipo : {BandType::ColumnHeader, BandType::GroupHeader, BandType::GroupFooter, BandType::Summary,
                              BandType::SubDetailHeader})
            EXPECT_EQ(inkOverlaps(saida.doc, tipo), QStringList{}) << bandCode(tipo).toStdString();
        // the titles are there to be measured
        EXPECT_GE(saida.doc.pages.front().texts(BandType::ColumnHeader).size(), 5);
    };
    // The default options are enough here: each report has rows in the base data, so its headings
    // and totals get drawn.
    NF().BotaoSaidaClick(FiltroRelatorio::TagTela);
    confere("invoice list");
    EXPECT_TRUE(saida.textos.contains(QStringLiteral("Entrada")));
    EXPECT_TRUE(saida.textos.contains(QStringLiteral("Fornecedor")));
    Compras().BotaoSaidaClick(FiltroRelatorio::TagTela);
    confere("entry list");
    escolheAno(QStringLiteral("2025"));
    Anual().BotaoSaidaClick(FiltroRelatorio::TagTela);
    confere("annual movement");
}

TEST(RelacaoEntrada, DescriptionAndAccountingMask)
{
    // Without the flag the code is ignored. With it the name is preceded by the code padded to 10
    // characters, so "123" is followed by seven blanks before the dash.
    EXPECT_EQ(TRelacaoEntrada::DescProduto(QStringLiteral("DIPIRONA"), QStringLiteral("123"), false), "DIPIRONA");
    EXPECT_EQ(TRelacaoEntrada::DescProduto(QStringLiteral("DIPIRONA"), QStringLiteral("123"), true),
              " -123       - DIPIRONA");
    // The prefix takes 14 characters, 2 + 10 + 2, and the name 80. The result is cut to 70 in all,
    // which leaves 56 characters of the name.
    EXPECT_EQ(TRelacaoEntrada::DescProduto(QString(80, u'X'), QStringLiteral("1234567890"), true).size(), 70);
    // The cases cover a plain code, a code that already has its dots and must not get them twice,
    // a short code that stops without a trailing dot, an empty mask that changes nothing, and a
    // code longer than its mask, whose remaining digits are appended as they are: "2110100199"
    // under "0.9.9" gives "2.1.10100199".
    struct Caso {
        const char *codigo, *mascara, *esperado;
    } casos[] = {{"21101001", "0\\.9\\.9\\.99\\.999;0;_", "2.1.1.01.001"},
                 {"2.1.1.01.001", "0\\.9\\.9\\.99\\.999;0;_", "2.1.1.01.001"},
                 {"211", "0\\.9\\.9\\.99\\.999;0;_", "2.1.1"},
                 {"21101001", "", "21101001"},
                 {"2110100199", "0.9.9", "2.1.10100199"}};
    for (const Caso &c : casos)
        EXPECT_EQ(TRelacaoEntrada::AplicaMascara(QString::fromLatin1(c.codigo), QString::fromLatin1(c.mascara)),
                  QString::fromLatin1(c.esperado))
            << c.codigo << " " << c.mascara;
}

// ---------------------------------------------------------------- windows

TEST_F(RelacoesCompras, DialogsShowTheirControlsAndHandOutputsToTheLogic)
{
    // Set before Compras() builds the logic, because the stock group is only shown to a user who
    // has the right.
    gerente = true;
    TFiltroDataComprasDialog compra(Compras(), nullptr);
    // The window has to be shown first: isVisible on a child widget is false as long as its parent
    // is hidden.
    compra.show();
    auto *tipo = compra.findChild<QComboBox *>(QStringLiteral("ComboBox1"));
    ASSERT_TRUE(tipo);
    EXPECT_EQ(tipo->count(), 11);
    EXPECT_EQ(tipo->currentText(), QStringLiteral("Todos -Transferências"));
    for (const char *nome : {"X_CONTROLADO", "x_CCIH", "x_ANTIBIOTICO", "X_PADRAO", "w_Resumo"})
        EXPECT_TRUE(compra.findChild<QCheckBox *>(QString::fromLatin1(nome))) << nome;
    EXPECT_TRUE(compra.findChild<QGroupBox *>(QStringLiteral("GrupoUnidadeEstoque"))->isVisible());
    auto *nf_ = compra.findChild<QGroupBox *>(QStringLiteral("w_TipodaData"));
    ASSERT_TRUE(nf_);
    // The click goes through the real radio button, and the value is then read from the logic
    // object, which proves that the window passes the choice on.
    nf_->findChildren<QRadioButton *>().at(1)->click();
    EXPECT_EQ(Compras().w_TipodaData, 1);
    a.prompter.files = {QDir(a.dbs.folder()).filePath(QStringLiteral("janela.pdf"))};
    // The prompter already holds a file name, so this button runs the whole PDF path and ends in a
    // recorded call.
    QTest::mouseClick(compra.findChild<QPushButton *>(QStringLiteral("BitBtn2")), Qt::LeftButton);
    EXPECT_EQ(saida.chamadas, QStringList{"pdf janela.pdf"});

    TFiltroDataNFDialog notas(NF(), nullptr);
    notas.show();
    auto *todos = notas.findChild<QCheckBox *>(QStringLiteral("w_TodosEstoques"));
    ASSERT_TRUE(todos);
    // The box is ticked from the start, which agrees with the invoice list printing the entry of
    // stock 2 by default.
    EXPECT_TRUE(todos->isChecked());
    EXPECT_TRUE(notas.findChild<QGroupBox *>(QStringLiteral("TipoData")));
    QTest::mouseClick(notas.findChild<QPushButton *>(QStringLiteral("BitBtn4")), Qt::LeftButton);
    EXPECT_EQ(saida.chamadas.last(), "impressora");

    TFiltroMoviAnualDialog ano(Anual(), nullptr);
    ano.show();
    auto *anos = ano.findChild<QComboBox *>(QStringLiteral("w_Intervalo"));
    ASSERT_TRUE(anos);
    EXPECT_TRUE(anos->isEditable());
    // The year box is editable and starts empty; no year is suggested to the user.
    EXPECT_EQ(anos->currentText(), QString());
    EXPECT_EQ(ano.findChild<QGroupBox *>(QStringLiteral("Grupo"))->title(), QStringLiteral("Produtos"));
    EXPECT_TRUE(ano.findChild<QCheckBox *>(TFiltroMoviAnual::CaixaPadronizados)->isChecked());
    // With no year chosen, the button must lead to the same refusal as in the logic test, which
    // shows that the window adds no default of its own.
    QTest::mouseClick(ano.findChild<QPushButton *>(QStringLiteral("BitBtn3")), Qt::LeftButton);
    EXPECT_EQ(a.prompter.texts().last(), TFiltroMoviAnual::MensagemAno);
}

} // namespace
