#include "registers/AvaliacoesAmbiente.h"

#include "registers/TAvaliaFornecedor.h"
#include "registers/TListaAvaliaFornecedor.h"
#include "report/PdfRenderer.h"
#include "report/ReportDocument.h"
#include "report/ReportTestHelpers.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Avaliacao : AvaliacoesAmbiente {
    Avaliacao() : tela(a.sgbd->TransZelva(), a.dados.get())
    {
        tela.Ativa();
        tela.w_Data1 = QDate(2019, 1, 1);
        tela.w_Data2 = QDate(2019, 12, 31);
    }

    // Supplier code and value (to the cent) of each ranked row, in the grid's order.
    QList<QPair<int, double>> ranking()
    {
        QList<QPair<int, double>> r;
        Dataset &c = tela.Consulta;
        for (c.first(); !c.eof(); c.next())
            r.append({c.fieldByName("FORNECEDOR").asInteger(),
                      std::round(c.fieldByName("VALOR").asFloat() * 100) / 100});
        c.first();
        return r;
    }

    TAvaliaFornecedor tela;
};

using Ranking = QList<QPair<int, double>>;

struct CasoRanking {
    const char *nome;
    int tipo;
    bool todosEstoques;
    int estoque;
    const char *qtd;
    Ranking esperado;
    const char *total;
};

void PrintTo(const CasoRanking &c, std::ostream *os) { *os << c.nome; }

class RankingDeFornecedores : public ::testing::TestWithParam<CasoRanking> {};

// The value of a line is quantity x factor x unit less discount plus IPI (189,00 for 2 x 100
// with 10% and 5%); the entry type, the stock rule and the row limit choose the suppliers.
TEST_P(RankingDeFornecedores, RanksByValueForTheTypeStockAndLimit)
{
    const CasoRanking &c = GetParam();
    Avaliacao t;
    t.tela.w_Tipo = c.tipo;
    t.tela.TodosEstoques = c.todosEstoques;
    t.tela.w_Estoque = c.estoque;
    t.tela.w_Qtd = QString::fromLatin1(c.qtd);
    t.tela.AtualizaRelatorio();
    EXPECT_EQ(t.ranking(), c.esperado);
    EXPECT_EQ(t.tela.w_Total, QString::fromUtf8(c.total));
    if (!c.esperado.isEmpty()) {
        EXPECT_EQ(t.tela.Consulta.recNo(), 1) << "back on the first row";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, RankingDeFornecedores,
    ::testing::Values(
        // The entry at 23:30 on the last day of March counts; the stock-2 and stock-10 entries,
        // the donation, the transfer and 2018 do not.
        CasoRanking{"Compra", 0, false, 1, "99999", {{2, 617783.9}, {1, 189.0}}, "617.972,90"},
        CasoRanking{"Transferencia", 2, false, 1, "99999", {{4, 700.0}}, "700,00"},
        CasoRanking{"TodosExcetoTransf", TAvaliaFornecedor::TodosExcetoTransf, false, 1, "99999",
                    {{2, 617783.9}, {3, 1000.0}, {1, 189.0}}, "618.972,90"},
        // Stocks 0 to 9 as numbers: stock 2 joins, stock 10 stays out.
        CasoRanking{"TodosOsEstoques", 0, true, 3, "99999", {{2, 617783.9}, {5, 300.0}, {1, 189.0}}, "618.272,90"},
        CasoRanking{"Limite", TAvaliaFornecedor::TodosExcetoTransf, false, 1, "2", {{2, 617783.9}, {3, 1000.0}},
                    "618.783,90"},
        CasoRanking{"OutroEstoque", 0, false, 2, "99999", {{5, 300.0}}, "300,00"},
        CasoRanking{"Vazio", 7, false, 1, "99999", {}, "0,00"}),
    [](const ::testing::TestParamInfo<CasoRanking> &i) { return std::string(i.param.nome); });

// A title click reorders the suppliers of the ranking, alternating the direction; the row
// limit still keeps the biggest ones (not the first ones by name).
TEST(AvaliaFornecedor, TitleClickReordersTheSameSuppliers)
{
    Avaliacao t;
    t.tela.OrdenaPorColuna(2);
    EXPECT_FALSE(t.tela.rankingAberto()) << "nothing before a ranking";
    t.tela.w_Tipo = TAvaliaFornecedor::TodosExcetoTransf;
    t.tela.w_Qtd = QStringLiteral("2");
    t.tela.AtualizaRelatorio();
    t.tela.OrdenaPorColuna(2);
    EXPECT_EQ(t.ranking(), (Ranking{{3, 1000.0}, {2, 617783.9}})) << "CIRÚRGICA before MEDSUL";
    t.tela.OrdenaPorColuna(2);
    EXPECT_EQ(t.ranking(), (Ranking{{2, 617783.9}, {3, 1000.0}}));
    t.tela.OrdenaPorColuna(3);
    EXPECT_EQ(t.ranking(), (Ranking{{3, 1000.0}, {2, 617783.9}})) << "value, ascending after descending";
    EXPECT_EQ(t.tela.w_Total, "618.783,90");
}

TEST(AvaliaFornecedor, RowLimitThatIsNotANumberIsRefused)
{
    Avaliacao t;
    t.tela.w_Qtd = QStringLiteral("dez");
    EXPECT_THROW(t.tela.AtualizaRelatorio(), SilentAbort);
    EXPECT_EQ(t.a.prompter.texts(), QStringList{"Informe em \"Quant. de Registros\" um número inteiro."});
    EXPECT_FALSE(t.tela.rankingAberto());
    // A thousand, as the box takes it, is a number.
    t.a.prompter.shown.clear();
    t.tela.w_Qtd = QStringLiteral("1.000");
    t.tela.AtualizaRelatorio();
    EXPECT_EQ(t.a.prompter.texts(), QStringList());
    EXPECT_TRUE(t.tela.rankingAberto());
}

// The current supplier's twelve months in the year of "Ate...", in the chosen stock even when
// every stock is ranked.
TEST(AvaliaFornecedor, MonthByMonthOfTheCurrentSupplier)
{
    Avaliacao t;
    EXPECT_FALSE(t.tela.MesAMes()) << "needs a ranking";
    t.tela.TodosEstoques = true;
    t.tela.AtualizaRelatorio();
    ASSERT_TRUE(t.tela.MesAMes());
    QList<QPair<QString, double>> esperado;
    for (int m = 1; m <= 12; ++m)
        esperado.append({QString::number(m), m == 3 ? 500.0 : m == 9 ? 617283.9 : 0.0});
    EXPECT_EQ(t.tela.Meses(), esperado);

    t.tela.Consulta.locate(QStringLiteral("FORNECEDOR"), 5);
    ASSERT_TRUE(t.tela.MesAMes());
    for (const auto &[mes, valor] : t.tela.Meses())
        EXPECT_EQ(valor, 0.0) << "supplier 5 bought in stock 2 only, month " << mes.toStdString();
}

// Purchases of the year by supplier and by supplier group, biggest first, each month in its
// column; a blank year leaves the tables as they were.
TEST(AvaliaFornecedor, YearTablesBySupplierAndGroup)
{
    Avaliacao t;
    t.tela.w_Ano = QStringLiteral("2019");
    t.tela.PorFornecedor();
    const auto linhas = [](Dataset &ds, const QString &chave) {
        QStringList l;
        for (ds.first(); !ds.eof(); ds.next()) {
            QString linha = ds.fieldByName(chave).asString() + u' ' + ds.fieldByName("TOTAL").displayText();
            for (const char *mes : {"MARCO", "JULHO", "AGOSTO", "SETEMBRO"})
                linha += u' ' + ds.fieldByName(QString::fromLatin1(mes)).displayText();
            l << linha;
        }
        return l;
    };
    EXPECT_EQ(linhas(t.tela.Compras, QStringLiteral("FORNECEDOR")),
              (QStringList{"2 617.783,90 500,00 0,00 0,00 617.283,90", "6 5.000,00 0,00 0,00 5.000,00 0,00",
                           "5 300,00 0,00 300,00 0,00 0,00", "1 189,00 189,00 0,00 0,00 0,00"}));
    EXPECT_EQ(t.tela.Compras.fieldByName("FORNECEDOR").displayLabel(), "CODIGO");
    EXPECT_EQ(linhas(t.tela.ComprasGrupo, QStringLiteral("GRUPO")),
              (QStringList{"1 617.972,90 689,00 0,00 0,00 617.283,90", "3 5.000,00 0,00 0,00 5.000,00 0,00",
                           "2 300,00 0,00 300,00 0,00 0,00"}));
    t.tela.ComprasGrupo.first();
    EXPECT_EQ(t.tela.ComprasGrupo.fieldByName("NOME").asString(), "DISTRIBUIDOR DE MEDICAMENTOS");

    t.tela.w_Ano = QStringLiteral("2018");
    t.tela.PorFornecedor();
    EXPECT_EQ(linhas(t.tela.Compras, QStringLiteral("FORNECEDOR")), QStringList{"1 50,00 0,00 0,00 0,00 0,00"});
    EXPECT_EQ(t.tela.Compras.fieldByName("DEZEMBRO").displayText(), "50,00");
    t.tela.w_Ano = QStringLiteral("  ");
    t.tela.PorFornecedor();
    EXPECT_EQ(t.tela.Compras.recordCount(), 1) << "left as they were";
}

// A member of the spreadsheet's zip. QuaZip cannot share a program with libxlsxwriter (both
// export minizip's symbols, and the writer then calls QuaZip's), so the zip is read by unzip.
QString membro(const QString &zip, const QString &nome)
{
    return runTool(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, nome});
}

// "&Arquivo": names as text, values as numbers, two empty rows and the credit lines, under
// the name chosen in the save dialog; the end is told.
TEST(AvaliaFornecedor, SpreadsheetOfTheRanking)
{
    Avaliacao t;
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("avaliacao.xlsx"));
    EXPECT_FALSE(t.tela.ExportaPlanilha()) << "needs a ranking";
    EXPECT_FALSE(QFile::exists(arquivo));
    t.a.prompter.shown.clear();

    t.tela.AtualizaRelatorio();
    t.a.prompter.files = {arquivo};
    ASSERT_TRUE(t.tela.ExportaPlanilha());
    ASSERT_EQ(t.a.prompter.shown.size(), 1u);
    EXPECT_EQ(t.a.prompter.shown[0].text, "Processo concluido com sucesso!");
    EXPECT_EQ(t.a.prompter.shown[0].caption, "Fim do Processo");

    const QString folha = membro(arquivo, QStringLiteral("xl/worksheets/sheet1.xml"));
    const QString textos = membro(arquivo, QStringLiteral("xl/sharedStrings.xml"));
    QStringList compartilhados;
    QRegularExpression t_("<t[^>]*>([^<]*)</t>");
    for (auto it = t_.globalMatch(textos); it.hasNext();)
        compartilhados << it.next().captured(1);
    // A cell: its reference and either a shared text or a number.
    QStringList celulas;
    QRegularExpression c_("<c r=\"([A-Z]+\\d+)\"([^>]*)><v>([^<]*)</v></c>");
    for (auto it = c_.globalMatch(folha); it.hasNext();) {
        const auto m = it.next();
        celulas << m.captured(1) + u'='
                       + (m.captured(2).contains(QStringLiteral("t=\"s\"")) ? compartilhados.value(m.captured(3).toInt())
                                                                           : u'#' + m.captured(3));
    }
    EXPECT_EQ(celulas, (QStringList{"A1=Nome", "B1=Valor", "A2=MEDSUL COMÉRCIO DE MEDICAMENTOS LTDA", "B2=#617783.9",
                                    "A3=DISTRIBUIDORA HOSPITALAR MINAS GERAIS LTDA", "B3=#189",
                                    "A6=Zelvaro - Sistema de Estoque",
                                    "A7=Avaliação de Fornecedores gerada pelo Zelvaro"}));

    t.a.prompter.files = {dir.filePath(QStringLiteral("nao-existe/a.xlsx"))};
    t.a.prompter.shown.clear();
    EXPECT_FALSE(t.tela.ExportaPlanilha());
    ASSERT_EQ(t.a.prompter.shown.size(), 1u);
    EXPECT_EQ(t.a.prompter.shown[0].kind, Prompter::Kind::Error);
    EXPECT_TRUE(t.a.prompter.shown[0].text.contains(QStringLiteral("a pasta não existe")));
}

// "&Imprimir": the company frame, the filter box, the ranked suppliers and their total.
TEST(AvaliaFornecedor, PrintedListWithFilterAndTotal)
{
    Avaliacao t;
    t.tela.AtualizaRelatorio();
    TListaAvaliaFornecedor lista(t.tela.Consulta, t.a.dados.get());
    lista.Filtro(t.tela.LinhasFiltro());
    QString texto = t.textoPdf(lista);
    for (const char *esperado :
         {"Avaliação de Fornecedor", "Estoque: 1 ALMOXARIFADO CENTRAL", "De 01/01/2019 até 31/12/2019",
          "Tipo de Entrada: 1-Compra", "Cód. Fornec Descrição Valor",
          "2 MEDSUL COMÉRCIO DE MEDICAMENTOS LTDA 617.783,90", "1 DISTRIBUIDORA HOSPITALAR MINAS GERAIS LTDA 189,00",
          "Total 617.972,90", "ListaAvaliaFornecedor"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();

    // Printed again, the total starts afresh.
    t.tela.w_Estoque = 2;
    t.tela.AtualizaRelatorio();
    lista.Filtro(t.tela.LinhasFiltro());
    texto = t.textoPdf(lista);
    EXPECT_TRUE(texto.contains(QStringLiteral("Total 300,00"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("Estoque: 2 FARMÁCIA CENTRAL"))) << texto.toStdString();
}

} // namespace
