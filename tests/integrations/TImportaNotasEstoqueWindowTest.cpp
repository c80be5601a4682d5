// The finance export's window: its grids' columns, the buttons the menu captions, the grid
// that follows the nature setting, and the documents tab.

#include "ImportaNotasAmbiente.h"

#include "imagens/TBancoImagens.h"
#include "integrations/TImportaNotasEstoqueWindow.h"
#include "integrations/TListaNotasEstoque.h"
#include "report/ReportDocument.h"
#include "TitulosGrade.h"
#include "ui/DBGrid.h"

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

class ImportaNotasWindowTest : public ImportaNotasAmbiente {};

TEST_F(ImportaNotasWindowTest, GradesBotoesEDocumentos)
{
    grava({3001, "77", 100, {100}, {{31, 7, 100}}, {}, {}});
    a.cria();
    auto *logica = new TImportaNotasEstoque(*a.dados);
    // The period is set before the window is built, because the grids are expected to be filled as
    // soon as it is shown.
    logica->De = QDate(2031, 1, 1);
    logica->Ate = QDate(2031, 12, 31);
    TImportaNotasEstoqueWindow w(logica);
    // Needed for the visibility checks below: Qt reports a child as visible only when its window
    // is shown too.
    w.show();
    EXPECT_EQ(w.windowTitle(), "Importar Notas do Estoque");
    EXPECT_TRUE(w.findChild<QPushButton *>("BitBtn1"));
    EXPECT_TRUE(w.findChild<QPushButton *>("BitBtn4"));
    EXPECT_EQ(titulos(*w.GradeEntradas()),
              QStringList({"Chave", "Forn.", "CNPJ", "Nome do Fornecedor", "nº NF", "Data Entrada", "Data NF", "Total",
                           "Desconto", "Líquido", "Empenho", "Estoque", "Importada?", "Data Importação"}));
    EXPECT_EQ(w.GradeEntradas()->model()->rowCount(), 1);
    EXPECT_EQ(titulos(*w.GradeRateio()), QStringList({"Custos", "Nome Custos", "Depto", "Nome Depto", "Valor"}));
    // Column 1 is the cost centre's name, looked up from the code 31 in the entry's row.
    EXPECT_EQ(w.GradeRateio()->model()->index(0, 1).data().toString(), "MEDICAMENTOS");
    // MostraCalcEntrada is not set here, so the apportionment grid is the one on view and the
    // natures stay hidden.
    EXPECT_TRUE(w.GradeRateio()->isVisible());
    EXPECT_FALSE(w.GradeNaturezas()->isVisible());
    EXPECT_EQ(w.GradeParcelas()->model()->rowCount(), 1);

    // Opening the documents tab must give a documents panel without showing a message, even though
    // this entry has not been exported.
    w.Paginas()->setCurrentIndex(1);
    ASSERT_TRUE(w.Documentos());
    EXPECT_TRUE(a.prompter.shown.empty()) << a.prompter.texts().join('|').toStdString();
    w.Paginas()->setCurrentIndex(0);

    const ReportDocument d = w.relatorio().prepare();
    EXPECT_EQ(d.pageCount(), 1);
}

// The caption names each step while an export runs; once it ends, stopped by the finance
// database's refusal or saved, the window's title is its own again.
TEST_F(ImportaNotasWindowTest, TituloVoltaDepoisDaExportacao)
{
    // Department 0 makes 901 the refused export, while 902 goes through, so the loop below sees
    // both endings.
    grava({901, "500", 100, {100}, {{31, 0, 100}}, {}, {}});
    grava({902, "501", 100, {100}, {{31, 7, 100}}, {}, {}});
    a.cria();
    auto *logica = new TImportaNotasEstoque(*a.dados);
    logica->De = QDate(2031, 1, 1);
    logica->Ate = QDate(2031, 12, 31);
    TImportaNotasEstoqueWindow w(logica);
    w.show();
    auto *exportar = w.findChild<QPushButton *>("BitBtn1");
    ASSERT_TRUE(exportar);
    for (const int entrada : {901, 902}) {
        SCOPED_TRACE(entrada);
        // The button exports the current row, so the cursor is moved to the entry before each
        // click.
        ASSERT_TRUE(logica->Entradas.locate(QStringLiteral("NUMERO"), entrada));
        QTest::mouseClick(exportar, Qt::LeftButton);
        // Lets pending events run first, so that the title is read once the click has been fully
        // dealt with.
        QApplication::processEvents();
        EXPECT_EQ(w.windowTitle(), "Importar Notas do Estoque") << a.prompter.texts().join('|').toStdString();
    }
    // Without this, the title check for 902 would also pass if the click had exported nothing.
    EXPECT_EQ(conta(a.dbs.financeiro(), "SELECT COUNT(*) FROM CPR1 WHERE NUMEROSTK = 902"), 1);
}

} // namespace
