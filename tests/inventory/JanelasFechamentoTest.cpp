// The closing dialog and the three filter dialogs offscreen: a closing made from the window
// shows in its list and enables reopening; the filters show their own controls and send their
// buttons to the logic. With ZELVARO_CAPTURA naming a folder each window is saved there.

#include "inventory/AmbienteInventario.h"
#include "inventory/TFiltroClasseContagem.h"
#include "inventory/TFiltroClasseContagemDialog.h"
#include "inventory/TFiltroDataAjuste.h"
#include "inventory/TFiltroRelAuditoria.h"
#include "inventory/TFiltroRelAuditoriaDialog.h"
#include "inventory/TTravaEstoque.h"
#include "inventory/TTravaEstoqueDialog.h"

#include "core/TTabFiltroZelva.h"
#include "report/ReportDocument.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Finds the dialogs' widgets by object name, clicks and fills them as a user would, and reads the
// results back from the same widgets. The fixture places a filter object in the shared context
// before each test and lets the prompter answer yes by default. Both closing tests book an entry
// and an exit in March 2024 and close on the 31st, one through the dialog and one through the
// logic class before the dialog opens. The filter test joins each logic object to this counting
// output, which takes the place of screen, printer, PDF and spreadsheet, so a report request needs
// no device.
struct SaidaContada : SaidaRelatorio {
    int vezes = 0;
    void tela(const ReportDocument &) override { ++vezes; }
    // The comma expression counts the call first and then yields success as the returned value.
    ExportResult impressora(const ReportDocument &) override { return ++vezes, ExportResult::success(); }
    ExportResult pdf(const ReportDocument &, const QString &) override { return ++vezes, ExportResult::success(); }
    ExportResult planilha(const ReportDocument &) override { return ++vezes, ExportResult::success(); }
};

class JanelasFechamentoTest : public AmbienteInventario {
protected:
    void SetUp() override
    {
        AmbienteInventario::SetUp();
        zelva = std::make_unique<TTabFiltroZelva>(*a.sgbd);
        // The context gets only a raw pointer. The fixture's unique_ptr stays the owner, so
        // TearDown has to clear this pointer before the object goes away.
        a.ctx.tabFiltroZelva = zelva.get();
        a.prompter.defaultAnswer = Prompter::mrYes;
    }
    void TearDown() override
    {
        // Objects released with deleteLater die only when this event is delivered. It is delivered
        // by hand here, while the context still points to a living filter.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        a.ctx.tabFiltroZelva = nullptr;
    }
    // Events are processed after showing so that pending layout and paint work is done before a
    // check or a grab. The name becomes the file name, so two calls with the same name would
    // overwrite one picture.
    static void mostra(QWidget &w, const char *nome)
    {
        w.show();
        w.activateWindow();
        QApplication::processEvents();
        if (const QString pasta = qEnvironmentVariable("ZELVARO_CAPTURA"); !pasta.isEmpty())
            w.grab().save(QDir(pasta).filePath(QLatin1String(nome) + QStringLiteral(".png")));
    }
    std::unique_ptr<TTabFiltroZelva> zelva;
};

TEST_F(JanelasFechamentoTest, FechamentoPelaJanelaApareceNaListaEHabilitaAbrir)
{
    const int p = produto(QStringLiteral("DIPIRONA"));
    entrada(p, QDate(2024, 3, 1), 10, 1);
    saida(p, QDate(2024, 3, 20), 2);
    TTravaEstoqueDialog janela;
    mostra(janela, "TTravaEstoque");
    auto *estoque = janela.findChild<QComboBox *>(QStringLiteral("dbComboEstoque"));
    ASSERT_NE(estoque, nullptr);
    const int i = estoque->findData(Estoque);
    // findData gives -1 when the stock is not in the list, and the test stops here instead of
    // selecting nothing.
    ASSERT_GE(i, 0);
    estoque->setCurrentIndex(i);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the test emits it itself.
    emit estoque->activated(i);
    auto *abrir = janela.findChild<QPushButton *>(QStringLiteral("bbAbrir"));
    EXPECT_FALSE(abrir->isEnabled());
    janela.findChild<QDateEdit *>(QStringLiteral("w_Data1"))->setDate(QDate(2024, 3, 31));
    janela.findChild<QPushButton *>(QStringLiteral("bbFechar"))->click();
    auto *lista = janela.findChild<QTableWidget *>(QStringLiteral("DBGrid1"));
    ASSERT_EQ(lista->rowCount(), 1);
    EXPECT_EQ(lista->item(0, 0)->text(), QStringLiteral("31/03/2024"));
    EXPECT_TRUE(abrir->isEnabled());
    EXPECT_EQ(janela.findChild<QPushButton *>(QStringLiteral("bbFechar"))->text(), QStringLiteral("Fechar na Data"));
    mostra(janela, "TTravaEstoque-fechado");
}

// A window opened afresh and ticked to the general stock lists its closing and can reopen it.
TEST_F(JanelasFechamentoTest, EstoqueGeralMarcadoNaJanelaNovaHabilitaAbrir)
{
    const int p = produto(QStringLiteral("DIPIRONA"));
    entrada(p, QDate(2024, 3, 1), 10, 1);
    saida(p, QDate(2024, 3, 20), 2);
    {
        // The scope destroys this object before the dialog opens, so the row listed below cannot
        // come from its state.
        TTravaEstoque trava(*a.dados);
        // Today is pinned to 10 April 2024, which keeps the 31 March closing date in the past
        // whatever day the test runs.
        trava.Hoje = [] { return QDate(2024, 4, 10); };
        trava.w_GeralClick(true);
        trava.w_Data1 = QDate(2024, 3, 31);
        trava.bbFecharClick();
    }
    TTravaEstoqueDialog janela;
    mostra(janela, "TTravaEstoque-geral");
    auto *abrir = janela.findChild<QPushButton *>(QStringLiteral("bbAbrir"));
    auto *lista = janela.findChild<QTableWidget *>(QStringLiteral("DBGrid1"));
    auto *geral = janela.findChild<QCheckBox *>(QStringLiteral("w_Geral"));
    ASSERT_NE(geral, nullptr);
    EXPECT_FALSE(abrir->isEnabled());
    // click() emits clicked as a user's press does, while setChecked would emit only the toggle.
    geral->click();
    ASSERT_EQ(lista->rowCount(), 1);
    EXPECT_EQ(lista->item(0, 0)->text(), QStringLiteral("31/03/2024"));
    EXPECT_TRUE(abrir->isEnabled());
}

TEST_F(JanelasFechamentoTest, FiltrosMostramSeusControlesEEnviamOsBotoes)
{
    SaidaContada saida;
    auto *contagem = new TFiltroClasseContagem;
    contagem->setSaida(&saida);
    TFiltroClasseContagemDialog dc(*contagem, nullptr);
    // The dialog takes the logic object by reference, and parenting it afterwards makes the dialog
    // delete it, so no explicit delete is needed.
    contagem->setParent(&dc);
    mostra(dc, "TFiltroClasseContagem");
    dc.findChild<QPushButton *>(QStringLiteral("BitBtn3"))->click();
    EXPECT_EQ(a.prompter.texts().last(), QStringLiteral("Selecione por favor um tipo de relatório para contagem"));
    auto *tipo = dc.findChild<QComboBox *>(QStringLiteral("w_Tipo"));
    tipo->setCurrentIndex(1);
    emit tipo->activated(1);
    QApplication::processEvents();
    // isVisible is true only when the window around the box is shown as well, so this check
    // depends on the earlier mostra call.
    EXPECT_TRUE(dc.findChild<QCheckBox *>(QStringLiteral("CheckBox2"))->isVisible());
    EXPECT_FALSE(dc.findChild<QCheckBox *>(QStringLiteral("CheckBox1"))->isVisible());
    EXPECT_GT(dc.findChild<QComboBox *>(QStringLiteral("MEDIDASX"))->count(), 0);
    mostra(dc, "TFiltroClasseContagem-folha1");

    auto *auditoria = new TFiltroRelAuditoria;
    auditoria->setSaida(&saida);
    TFiltroRelAuditoriaDialog da(*auditoria, nullptr);
    auditoria->setParent(&da);
    // The logic's opening step runs first and the dialog is refreshed after it, so the order and
    // zebra checks read controls updated since that step.
    auditoria->FormShow();
    da.atualiza();
    mostra(da, "TFiltroRelAuditoria");
    EXPECT_EQ(da.findChild<QComboBox *>(QStringLiteral("w_Ordem"))->currentText(), QStringLiteral("Por Quantidade"));
    EXPECT_TRUE(da.findChild<QCheckBox *>(QStringLiteral("w_Zebra"))->isChecked());

    auto *ajuste = new TFiltroDataAjuste;
    ajuste->setSaida(&saida);
    FiltroRelatorioDialog dj(*ajuste, nullptr);
    ajuste->setParent(&dj);
    mostra(dj, "TFiltroDataAjuste");
    EXPECT_NE(dj.findChild<QCheckBox *>(QStringLiteral("cbComValor")), nullptr);
    // the period list reads "Hoje" over the opening dates, the first of the month to 30 days ahead
    EXPECT_EQ(dj.findChild<QComboBox *>(QStringLiteral("w_Intervalo"))->currentText(), QStringLiteral("Hoje"));
    // The expected dates follow the real clock: on 15 May 2024 they would be 1 May and 14 June.
    const QDate hoje = QDate::currentDate();
    EXPECT_EQ(dj.findChild<QDateEdit *>(QStringLiteral("w_Data1"))->date(), QDate(hoje.year(), hoje.month(), 1));
    EXPECT_EQ(dj.findChild<QDateEdit *>(QStringLiteral("w_Data2"))->date(), hoje.addDays(30));
}

} // namespace
