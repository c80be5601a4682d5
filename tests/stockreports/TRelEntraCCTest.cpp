// Purchase entries by cost centre: the filter dialog and its report against real stock and
// finance databases, read on the page model.

#include "core/TDadosAmbiente.h"
#include "support/SaidaGravada.h"
#include "report/ReportTestHelpers.h"
#include "stockreports/TFiltroCentroCusto.h"
#include "stockreports/TFiltroCentroCustoDialog.h"
#include "stockreports/TRelEntraCC.h"

#include "core/TSGBD.h"
#include "core/TTabFiltroFin.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "report/PdfRenderer.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// ZELVARO_CAPTURA: a folder where the dialog and the reports are also saved, to look at.
void captura(QWidget &w, const char *nome)
{
    // With the variable unset or empty nothing is written, so ordinary runs leave no files behind.
    if (const QString pasta = qEnvironmentVariable("ZELVARO_CAPTURA"); !pasta.isEmpty())
        w.grab().save(QDir(pasta).filePath(QString::fromLatin1(nome)));
}
void captura(const ReportDocument &doc, const char *nome)
{
    if (const QString pasta = qEnvironmentVariable("ZELVARO_CAPTURA"); !pasta.isEmpty())
        PdfRenderer::render(doc, QDir(pasta).filePath(QString::fromLatin1(nome)));
}

// The texts of each band of that type, joined by blanks, in print order.
QStringList bandas(const ReportDocument &doc, BandType tipo)
{
    // A band without text still yields an empty string, so positions in the list match the bands
    // printed. The tests rely on this to see group headers that have no name.
    QStringList out;
    for (const ReportPage &p : doc.pages)
        for (int b = 0; b < int(p.bands.size()); ++b)
            if (p.bands[size_t(b)].type == tipo) {
                QStringList t;
                for (const ReportItem *i : p.itemsOf(b))
                    if (i->kind == ReportItem::Kind::Text && !i->text.isEmpty())
                        t << i->text.trimmed();
                out << t.join(u' ').trimmed();
            }
    return out;
}

// Purchases of March 2026: entry A (total 200, freight 20) with a line of department 7 /
// nature 31 and one of department 7 / nature 45 (a nature finance does not know); entry B of
// total 0 with freight 50 (department 8 / nature 31); entry C with a line of neither; a
// transfer entry and an April purchase that the report leaves out.
class TRelEntraCCBase : public ::testing::Test {
protected:
    // The member a is declared before m_financeiro and so is initialised first; the list of
    // databases must be chosen from the parameter, not from the member.
    explicit TRelEntraCCBase(bool financeiro)
        : a{TestDatabases::Content::Empty,
            financeiro ? QStringList{QStringLiteral("fatura"), QStringLiteral("zelva"), QStringLiteral("financeiro")}
                       : QStringList{QStringLiteral("fatura"), QStringLiteral("zelva")}},
          m_financeiro(financeiro)
    {
    }

    // Builds the data from the bottom up: master rows, then the entries that refer to them, then
    // the environment, and last the filter that needs both the environment and the finance lists.
    void SetUp() override
    {
        Database &z = a.dbs.zelva();
        for (const char *sql : {"INSERT INTO ESTOQUE (ESTOQUE, A_NOME, COMPRA, CCUSTO) VALUES (1, 'ALMOXARIFADO', 'S', 7)",
                                "INSERT INTO CCUSTO (CCUSTO, A_NOME) VALUES (7, 'ALMOXARIFADO CENTRAL')",
                                "INSERT INTO CADASTRO (FORNECEDOR, NOME, ATIVO, CODIGO, A_CODIGO1) VALUES (0, 'DISTRIBUIDORA SUL', 'S', 1, 1)",
                                "INSERT INTO PRODUTOS (NUMERO, A_NOME) VALUES (0, 'DIPIRONA 500 MG')"})
            ASSERT_DB(z.executeImmediate(QString::fromLatin1(sql)));
        ASSERT_DB(a.dbs.fatura().executeImmediate("INSERT INTO EMPRESAS (CODIGO, RAZAOSOCIAL) VALUES (1, 'HOSPITAL')"));
        if (m_financeiro) {
            Database &f = a.dbs.financeiro();
            // The rows go in with key 0 and get the code the tests need through an UPDATE. The
            // order matters: the first UPDATE has no condition and must run while there is one
            // department, and the second excludes 7 so that it touches only the new row.
            for (const char *sql : {"INSERT INTO DEPARTAMENTO (DEPTO, A_NOME) VALUES (0, 'ALMOXARIFADO')",
                                    "UPDATE DEPARTAMENTO SET DEPTO = 7",
                                    "INSERT INTO DEPARTAMENTO (DEPTO, A_NOME) VALUES (0, 'FARMACIA')",
                                    "UPDATE DEPARTAMENTO SET DEPTO = 8 WHERE DEPTO <> 7",
                                    "INSERT INTO CUSTOS (CUSTOS, A_NOME) VALUES (0, 'MEDICAMENTOS')",
                                    "UPDATE CUSTOS SET CUSTOS = 31"})
                ASSERT_DB(f.executeImmediate(QString::fromLatin1(sql)));
        }
        // The keys are read back instead of assumed, since the rows were inserted with 0.
        fornecedor = le(z, "SELECT MIN(FORNECEDOR) FROM CADASTRO").toInt();
        produto = le(z, "SELECT MIN(NUMERO) FROM PRODUTOS").toInt();
        // The lines are worth 10 × 10 - 10 = 90 and 1 × 110 = 110, which add up to the entry's
        // total of 200. The freight of 20 is then shared out by value.
        const qint64 ea = entrada("2026-03-10", "200", "20");
        linha(ea, 7, 31, "10", "10", "10");
        linha(ea, 7, 45, "1", "110", "0");
        // With a total of 0 there is nothing to share the freight against, so this line must count
        // as 2 × 15 = 30 and the 50 is left out.
        linha(entrada("2026-03-20", "0", "50"), 8, 31, "2", "15", "0");
        linha(entrada("2026-03-15", "40", "0"), QVariant(), QVariant(), "4", "10", "0");
        // Left out by its entry type, as the next one is by its date. Each is worth 500, so either
        // slipping in would be plain in the totals.
        linha(entrada("2026-03-12", "500", "0", "2"), 7, 31, "50", "10", "0");
        linha(entrada("2026-04-05", "500", "0"), 7, 31, "50", "10", "0");
        ASSERT_DB(a.cria(QStringLiteral("1")));
        tabFin = std::make_unique<TTabFiltroFin>(*a.sgbd);
        filtro = std::make_unique<TFiltroCentroCusto>(*a.dados, tabFin.get());
        filtro->setSaida(&saidas);
        filtro->FormActivate();
        // Set after FormActivate, so the period under test is March whatever the activation puts
        // in these fields.
        filtro->w_Data1 = QDate(2026, 3, 1);
        filtro->w_Data2 = QDate(2026, 3, 31);
    }
    void TearDown() override
    {
        // The filter was given a raw pointer to tabFin, so it has to go first.
        filtro.reset();
        tabFin.reset();
    }

    // Books one entry and returns its number for linha to use. It commits its own transaction,
    // because the report reads through another one and would not see uncommitted rows.
    qint64 entrada(const char *data, const char *total, const char *frete, const char *tipo = "1")
    {
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        q.setSql("INSERT INTO ENTRA1 (NUMERO, NUMERONF, CLIFOR, DATA, DATAENTR, STOK, CCUSTO, TIPOENTRADA, TOTAL, "
                 "VALORFRETE, CODIGO, A_CODIGO1) VALUES (0, 'NF1', :F, :D, :D, '1', 7, :T, :TOTAL, :FRETE, 1, 1) RETURNING NUMERO");
        q.setParam("F", fornecedor);
        q.setParam("D", QDate::fromString(QString::fromLatin1(data), Qt::ISODate));
        q.setParam("T", QString::fromLatin1(tipo));
        q.setParam("TOTAL", QString::fromLatin1(total));
        q.setParam("FRETE", QString::fromLatin1(frete));
        // The statement is an INSERT with RETURNING, so its single value is the number the new row
        // ended up with.
        const qint64 n = q.singleValue().toLongLong();
        tr.commit();
        return n;
    }
    // Null QVariants for department and nature are stored as NULL, which is how the line of
    // neither is made. Factor 1 and IPI 0 are fixed, so a line's value before freight is quantity
    // × unit price - discount.
    void linha(qint64 e, const QVariant &depto, const QVariant &natureza, const char *quantidade, const char *unitario,
               const char *desconto)
    {
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        q.setSql("INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, DEPTO, CUSTOS, QUANTIDADE, FATOR, UNITARIO, DESCONTO, "
                 "IPI, LOTE, VALIDADE, MOVSTOK) VALUES (0, :E, :P, :DP, :C, :Q, 1, :U, :D, 0, 'L1', '2030-01-31', '1')");
        q.setParam("E", e);
        q.setParam("P", produto);
        q.setParam("DP", depto);
        q.setParam("C", natureza);
        q.setParam("Q", QString::fromLatin1(quantidade));
        q.setParam("U", QString::fromLatin1(unitario));
        q.setParam("D", QString::fromLatin1(desconto));
        q.exec();
        tr.commit();
    }
    // Valid only after an output button has produced a document.
    const ReportDocument &ultimo() const { return saidas.documentos.back(); }

    AmbienteDados a;
    bool m_financeiro;
    int fornecedor = 0, produto = 0;
    // Declared before filtro, which keeps a pointer to it, so it is destroyed later.
    SaidaRelatorioGravada saidas;
    std::unique_ptr<TTabFiltroFin> tabFin;
    std::unique_ptr<TFiltroCentroCusto> filtro;
};

// TEST_F needs a fixture with a default constructor, so each database set-up gets its own class.
class TRelEntraCCTest : public TRelEntraCCBase {
protected:
    TRelEntraCCTest() : TRelEntraCCBase(true) {}
};

class TRelEntraCCSemFinanceiroTest : public TRelEntraCCBase {
protected:
    TRelEntraCCSemFinanceiroTest() : TRelEntraCCBase(false) {}
};

TEST_F(TRelEntraCCTest, AnalyticAndSummaryGiveTheSameTotals)
{
    filtro->CaixaClick(TFiltroCentroCusto::CaixaAnalitico, true);
    filtro->BotaoSaidaClick(FiltroRelatorio::TagTela);
    ASSERT_EQ(saidas.chamadas, QStringList{"tela"});
    const QStringList cabecalhos = bandas(ultimo(), BandType::GroupHeader);
    const QStringList rodapes = bandas(ultimo(), BandType::GroupFooter);
    const QStringList resumo = bandas(ultimo(), BandType::Summary);
    // a line of neither department nor nature is a group of its own, first, without a name;
    // a nature finance does not know prints its code alone
    EXPECT_EQ(cabecalhos, (QStringList{"", "", "7 - ALMOXARIFADO", "31 - MEDICAMENTOS", "45 -", "8 - FARMACIA",
                                       "31 - MEDICAMENTOS"}));
    // Footers close from the inside out, nature before department: 99 + 121 = 220 for department
    // 7. The report total is 40 + 220 + 30 = 290.
    EXPECT_EQ(rodapes, (QStringList{"Total do Nat. Operação: 40,00", "Total do Grupo: 40,00",
                                    "Total do Nat. Operação: 99,00", "Total do Nat. Operação: 121,00",
                                    "Total do Grupo: 220,00", "Total do Nat. Operação: 30,00", "Total do Grupo: 30,00"}));
    EXPECT_EQ(resumo, QStringList{"Total do Relatório: R$ 290,00"});
    captura(ultimo(), "entradas-cc-analitico.pdf");
    // each line with its discount and share of the freight; the entry of total 0 keeps its value
    const QStringList linhas = bandas(ultimo(), BandType::Detail);
    ASSERT_EQ(linhas.size(), 4);
    // The line takes 90/200 of the freight of 20, which is 9, and so prints 90 + 9 = 99. The next
    // one takes 110/200, or 11, and prints 121.
    EXPECT_TRUE(linhas[1].endsWith(QStringLiteral("10,00 10,00 99,00"))) << linhas[1].toStdString();
    EXPECT_TRUE(linhas[2].endsWith(QStringLiteral("1,00 110,00 121,00"))) << linhas[2].toStdString();
    EXPECT_TRUE(linhas[3].endsWith(QStringLiteral("2,00 15,00 30,00"))) << linhas[3].toStdString();
    EXPECT_TRUE(linhas[3].contains(QStringLiteral("DISTRIBUIDORA SUL DIPIRONA 500 MG"))) << linhas[3].toStdString();

    // The same filter is run again with the box off. Only the detail bands may disappear; headers,
    // footers and total must match the analytic run exactly.
    filtro->CaixaClick(TFiltroCentroCusto::CaixaAnalitico, false);
    filtro->BotaoSaidaClick(FiltroRelatorio::TagImpressora);
    EXPECT_EQ(saidas.chamadas.last(), "impressora");
    EXPECT_TRUE(bandas(ultimo(), BandType::Detail).isEmpty());
    EXPECT_EQ(bandas(ultimo(), BandType::GroupHeader), cabecalhos);
    EXPECT_EQ(bandas(ultimo(), BandType::GroupFooter), rodapes);
    EXPECT_EQ(bandas(ultimo(), BandType::Summary), resumo);
    captura(ultimo(), "entradas-cc-resumo.pdf");
    // value(0) gives an empty string if there is no page header, so the test fails on the text
    // instead of reading outside the list.
    const QString topo = bandas(ultimo(), BandType::PageHeader).value(0);
    EXPECT_TRUE(topo.contains(QStringLiteral("Relação de Compras por CC Data: de 01/03/2026 até 31/03/2026 Todos Tipos de entrada")))
        << topo.toStdString();
}

TEST_F(TRelEntraCCTest, FilterLineOfTheRanges)
{
    // Dates go into the SQL as month/day/year, unlike the day/month/year printed in the page
    // header. A range that is not given adds no condition.
    EXPECT_EQ(TFiltroCentroCusto::LinhaFiltro(QDate(2026, 3, 1), QDate(2026, 3, 31), {}, {}),
              "WHERE E1.tipoentrada='1' AND E1.DATA>='03/01/2026' and E1.DATA<='03/31/2026'");
    // The 5th of December as '12/05/2026' pins the order of day and month, which a day above 12
    // could not confuse.
    EXPECT_EQ(TFiltroCentroCusto::LinhaFiltro(QDate(2026, 12, 5), QDate(2027, 1, 9), std::pair(7, 8), std::pair(31, 45)),
              "WHERE E1.tipoentrada='1' AND E1.DATA>='12/05/2026' and E1.DATA<='01/09/2027'"
              " AND ( E2.DEPTO>='7' AND E2.DEPTO<='8')  AND ( E2.CUSTOS>='31' AND E2.CUSTOS<='45') ");

    // the dialog's ranges start on the first and last row of the finance lists
    FaixaFiltro &deptos = filtro->Deptos();
    EXPECT_EQ(deptos.codigo1, "7");
    EXPECT_EQ(deptos.codigo2, "8");
    deptos.TodosClick(false);
    deptos.Todos = false;
    // Narrows departments 7 to 8 down to 7 alone, which leaves 99 + 121 = 220 of the total. The
    // natures keep their full range and so add no condition.
    deptos.SaiCodigo2(QStringLiteral("7"));
    filtro->CaixaClick(TFiltroCentroCusto::CaixaAnalitico, true);
    filtro->BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_EQ(filtro->Relatorio().Filtro, "WHERE E1.tipoentrada='1' AND E1.DATA>='03/01/2026' and E1.DATA<='03/31/2026'"
                                          " AND ( E2.DEPTO>='7' AND E2.DEPTO<='7') ");
    EXPECT_EQ(bandas(ultimo(), BandType::Summary), QStringList{"Total do Relatório: R$ 220,00"});

    // text typed into a code box never reaches the query
    FaixaFiltro &naturezas = filtro->Naturezas();
    // The range has to be active, or its codes would not take part in the filter at all.
    naturezas.Todos = false;
    naturezas.SaiCodigo1(QStringLiteral("1) OR (1=1"));
    const size_t antes = saidas.documentos.size();
    EXPECT_ANY_THROW(filtro->BotaoSaidaClick(FiltroRelatorio::TagTela));
    // The count is unchanged, so the exception came before any document was handed to the output.
    EXPECT_EQ(saidas.documentos.size(), antes);
}

// The window shows the two ranges with their own captions and hands the analytic box and the
// output buttons to the logic.
TEST_F(TRelEntraCCTest, DialogBindsRangesAndOutputs)
{
    // The window works on the fixture's own filter, so what is clicked here shows up in saidas.
    TFiltroCentroCustoDialog janela(*filtro, nullptr);
    // Needed for the isVisible check below: a child widget does not count as visible until its
    // window is shown.
    janela.show();
    for (const char *nome : {"edCusto1", "edCusto2", "Edit1", "Edit2"})
        EXPECT_TRUE(janela.findChild<QLineEdit *>(QString::fromLatin1(nome))) << nome;
    QStringList rotulos;
    for (const QLabel *l : janela.findChildren<QLabel *>())
        rotulos << l->text();
    for (const char *r : {"N.O. Inicial", "N.O. Final", "Inicial", "Final"})
        EXPECT_TRUE(rotulos.contains(QString::fromLatin1(r))) << r;
    EXPECT_EQ(janela.findChild<QLineEdit *>(QStringLiteral("edCusto1"))->text(), "7");
    auto *analitico = janela.findChild<QCheckBox *>(TFiltroCentroCusto::CaixaAnalitico);
    ASSERT_TRUE(analitico);
    EXPECT_EQ(analitico->text(), QStringLiteral("Relatório Analitico"));
    EXPECT_TRUE(analitico->isVisible());
    captura(janela, "entradas-cc-filtro.png");
    // Ticks the box through the widget; the four detail lines at the end prove that the click
    // reached the filter.
    analitico->click();
    QTest::mouseClick(janela.findChild<QPushButton *>(QStringLiteral("BitBtn4")), Qt::LeftButton);
    EXPECT_EQ(saidas.chamadas, QStringList{"impressora"});
    EXPECT_EQ(bandas(ultimo(), BandType::Detail).size(), 4);
}

// Without the finance database the names are missing and the codes print alone, but the groups,
// their order and the total must be the same as with it.
TEST_F(TRelEntraCCSemFinanceiroTest, OpensWithoutFinanceDatabase)
{
    // Confirms the premise: if a finance transaction existed, the rest would test the ordinary
    // case.
    ASSERT_EQ(a.sgbd->TransFinanceiro(), nullptr);
    filtro->BotaoSaidaClick(FiltroRelatorio::TagTela);
    ASSERT_EQ(saidas.documentos.size(), 1u);
    EXPECT_EQ(bandas(ultimo(), BandType::GroupHeader),
              (QStringList{"", "", "7 -", "31 -", "45 -", "8 -", "31 -"}));
    EXPECT_EQ(bandas(ultimo(), BandType::Summary), QStringList{"Total do Relatório: R$ 290,00"});
}

} // namespace
