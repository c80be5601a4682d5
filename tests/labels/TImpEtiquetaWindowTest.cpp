// The label window offscreen: the one instance the menu and the entry share, the grid the menu
// fills read back for printing, and the entry's click rule.

#include "EtiquetaAmbiente.h"

#include "labels/TImpEtiquetaWindow.h"
#include "labels/TelasEtiqueta.h"
#include "report/ReportDocument.h"
#include "ui/MenuPrincipal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

using TImpEtiquetaWindowTest = EtiquetaAmbiente;

// Follows one window through both ways of opening it. The registered factory creates it, the
// menu's cells are printed, and then the entry reuses the same object, so w and g stay valid
// throughout.
TEST_F(TImpEtiquetaWindowTest, TheMenuAndTheEntryShareOneWindowAndItsGrid)
{
    QWidget principal;
    RegistraTelasEtiqueta();
    const MenuPrincipal::Fabrica *f = MenuPrincipal::fabrica(QStringLiteral("TImpEtiqueta"));
    ASSERT_NE(f, nullptr);
    auto *w = qobject_cast<TImpEtiquetaWindow *>(f->cria(&principal));
    ASSERT_NE(w, nullptr);
    // Asking for the instance after the factory ran must return that window and not build a second
    // one.
    EXPECT_EQ(TImpEtiquetaWindow::instancia(&principal), w);
    EXPECT_EQ(w->parentWidget(), &principal);

    // As the main menu fills it: caption and cells straight into the widgets.
    QTableWidget *g = w->findChild<QTableWidget *>(QStringLiteral("StringGrid1"));
    ASSERT_EQ(g, w->grade());
    // One row fewer than the logic's grid, because the titles live in the horizontal header.
    // Widget row 0 is therefore logic row 1, while column numbers are the same in both.
    EXPECT_EQ(g->rowCount(), 399);
    EXPECT_EQ(g->columnCount(), 8);
    EXPECT_EQ(g->columnWidth(2), 278);
    w->setWindowTitle(QStringLiteral("Impressão de Etiqueta não Rastreável"));
    g->setItem(0, 1, new QTableWidgetItem(QStringLiteral("123")));
    g->setItem(0, 2, new QTableWidgetItem(QStringLiteral("AMOXICILINA")));
    g->setItem(0, 5, new QTableWidgetItem(QStringLiteral("1")));
    w->show();
    w->findChild<QPushButton *>(QStringLiteral("BitBtn2"))->click();
    // The cells were set on the widget alone, so finding code 123 as "00123" in the output shows
    // that printing reads the table back.
    EXPECT_TRUE(porta().contains("\"00123\"")) << porta().toStdString();
    EXPECT_TRUE(porta().contains("AMOXICILINA"));

    TImpEtiquetaWindow::abrePelaEntrada(&principal, QStringLiteral("1"),
                                        {{"", "Codigo", "Descrição", "Lote", "Validade", "Quantidade", "Tipo", "Chave"},
                                         {"1", "12", "DIPIRONA", "L1", "31/05/27", "2", "2", "45"}});
    EXPECT_EQ(w->windowTitle(), "Impressão de Etiqueta");
    EXPECT_EQ(g->horizontalHeaderItem(7)->text(), "Chave");
    EXPECT_EQ(g->item(0, 7)->text(), "45");
    EXPECT_EQ(g->item(0, 1)->text(), "12");
    // The call dereferences the item, so an unused cell must hold an empty item and not be null.
    EXPECT_EQ(g->item(1, 1)->text(), "");
    g->setCurrentCell(0, 2);
    // Changing the current cell from code does not emit cellClicked, so the signal is sent by
    // hand. Column 2 must then move to the quantity, column 5.
    emit g->cellClicked(0, 2);
    EXPECT_EQ(g->currentColumn(), 5);
    w->findChild<QPushButton *>(QStringLiteral("BitBtn2"))->click();
    // In entry mode the label carries the line's "Chave", 45 written as R045, and not the product
    // code 12.
    EXPECT_TRUE(porta().contains("\"R045\""));

    w->close();
    EXPECT_EQ(w->windowTitle(), "Impressão de Etiqueta");
    // The registration outlives the window, so it is taken back to keep later tests independent of
    // this one.
    MenuPrincipal::removeTela(QStringLiteral("TImpEtiqueta"));
    // Deleted while its parent still exists. Qt then drops it from the parent's children, so
    // principal does not delete it a second time.
    delete w;
}

TEST_F(TImpEtiquetaWindowTest, EveryPrintingButtonRunsItsProgram)
{
    QWidget principal;
    TImpEtiquetaWindow *w = TImpEtiquetaWindow::instancia(&principal);
    w->show();
    // Limited to Panel1, and a failure names the button that is disabled.
    for (QPushButton *b : w->findChild<QWidget *>(QStringLiteral("Panel1"))->findChildren<QPushButton *>())
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();

    QTableWidget *g = w->grade();
    g->setItem(0, 1, new QTableWidgetItem(QStringLiteral("123")));
    g->setItem(0, 2, new QTableWidgetItem(QStringLiteral("AMOXICILINA")));
    g->setItem(0, 5, new QTableWidgetItem(QStringLiteral("1")));
    w->findChild<QPushButton *>(QStringLiteral("BitBtn3"))->click();
    EXPECT_TRUE(porta().startsWith("^XA\r\nPQ1\r\n")) << porta().toStdString();
    // ^FD and ^FS enclose a field's text in ZPL; the code is padded to five digits here as well.
    EXPECT_TRUE(porta().contains("^FD00123^FS"));
    // the TSPL printer without its settings says so and sends nothing; configured, it prints
    auto *quirsel = w->findChild<QPushButton *>(QStringLiteral("BotaoQuirsel"));
    // Clears the output of the previous button, so the absent marker below can only mean that this
    // click sent nothing.
    apagaPorta();
    QTest::mouseClick(quirsel, Qt::LeftButton);
    EXPECT_EQ(porta(), "<ausente>");
    ASSERT_EQ(mensagens().size(), 1);
    EXPECT_TRUE(mensagens()[0].startsWith(QStringLiteral("A impressora QUIRSEL não está configurada.")));
    // Empties the message list so that the check at the end covers just the later clicks.
    a.prompter.shown.clear();
    // Inserted while the window is already open, so the settings must be looked up at the click.
    // The height is 20 and the width 32, and the SIZE command gives the width first.
    ASSERT_DB(a.dbs.zelva().executeImmediate("INSERT INTO CONFIGETIQUETA (INDICE, MODELO, GAP, ALTURA, LARGURA) "
                                             "VALUES (1, 'QUIRSEL', 2, 20, 32)"));
    QTest::mouseClick(quirsel, Qt::LeftButton);
    EXPECT_TRUE(porta().startsWith("SIZE 32 mm, 20 mm\r\n")) << porta().toStdString();
    EXPECT_TRUE(porta().endsWith("PRINT 1\r\n")) << porta().toStdString();

    // The sheet goes where the box says, read when the button is pressed.
    QList<bool> diretos;
    // Takes the place of the report output, so no sheet leaves the test and only the direct flag
    // is recorded.
    w->logica().SaidaRelatorio = [&](ReportDocument &&, bool direto) { diretos << direto; };
    // Unticked after the window was built and before the click, so a value remembered from
    // creation would be noticed.
    w->findChild<QCheckBox *>(QStringLiteral("CheckBox2"))->setChecked(false);
    w->findChild<QPushButton *>(QStringLiteral("BitBtn5"))->click();
    EXPECT_EQ(diretos, QList<bool>{false});
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join(u'|').toStdString();
    delete w;
}

TEST_F(TImpEtiquetaWindowTest, FitsA1280By800ScreenWithEveryControlInSight)
{
    QWidget principal;
    TImpEtiquetaWindow *w = TImpEtiquetaWindow::instancia(&principal);
    w->show();
    w->resize(1280, 800);
    // Lets the pending layout events run, since positions measured before that could be stale.
    QApplication::processEvents();
    EXPECT_LE(w->minimumSizeHint().width(), 1280);
    // A widget cannot be resized below its minimum, so a layout that is too wide would show up
    // here as a width above 1280.
    EXPECT_LE(w->width(), 1280);
    EXPECT_LE(w->height(), 800);
    // Nothing the user works with is cut off by the window's edge.
    const QRect janela = w->rect();
    for (QWidget *c : w->findChildren<QWidget *>()) {
        // Skips controls on hidden pages and plain containers, leaving buttons, text boxes and
        // labels.
        if (!c->isVisibleTo(w) || !(qobject_cast<QAbstractButton *>(c) || qobject_cast<QLineEdit *>(c) || qobject_cast<QLabel *>(c)))
            continue;
        // A control's own position is relative to its panel, so it is mapped to the window before
        // being compared with the window's rectangle.
        const QRect onde(c->mapTo(w, QPoint(0, 0)), c->size());
        EXPECT_TRUE(janela.contains(onde)) << c->objectName().toStdString();
    }
    delete w;
}

} // namespace
