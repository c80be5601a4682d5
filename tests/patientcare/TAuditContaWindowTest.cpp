// The audit window offscreen: the attendance typed into its box fills the panel, the query
// fills the exit grid, a title click sorts it, and the expense sheet lands in the drain page's
// text area, which comes to the front.

#include "AmbienteAuditoria.h"

#include "patientcare/TAuditContaWindow.h"
#include "ui/DBGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Follows one attendance through the window in the order a user would: load the panel, run the
// query, sort the grid, print. Each stage uses what the one before left behind.
TEST(TAuditContaWindow, AttendanceQuerySortAndExpenseSheet)
{
    AmbienteAuditoria a;
    a.ambiente.ctx.UsuarioEmUso = QStringLiteral("1");
    QTemporaryDir pasta;
    QFile ini(pasta.filePath(QStringLiteral("user.ini")));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[impressao]\ntipoprint=dos\n");
    ini.close();
    // The window is built below without arguments, so the user, the ini file and the dispensing
    // are set up before it exists. The file is closed first, so that its text is on disk when
    // IniFile gets the name.
    a.ambiente.ctx.setIniUsuario(std::make_unique<IniFile>(ini.fileName()));
    // Two items with different quantities, 2 and 5, let the later sort be told from the record
    // read.
    a.saida(a.cps1, a.uti, QDateTime(QDate::currentDate(), QTime(9, 0)),
            {{AmbienteAuditoria::Dipirona, 2, "L1", {}}, {AmbienteAuditoria::Seringa, 5, "S1", {}}});

    TAuditContaWindow w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Auditoria de Prontuário"));
    EXPECT_FALSE(w.w_Processa->isEnabled());
    w.Edit1->setText(QString::number(a.cps1));
    // QLineEdit does not emit editingFinished on setText, so the signal is raised by hand, as
    // leaving the box would.
    emit w.Edit1->editingFinished();
    EXPECT_TRUE(w.w_Processa->isEnabled());
    EXPECT_TRUE(w.BitBtn1->isEnabled());
    EXPECT_EQ(w.w_Inicio->date(), QDate(2026, 3, 1));
    // The exit is dated today while the panel proposed its own start, so the end of the period is
    // moved to today to take it in.
    w.w_Fim->setDate(QDate::currentDate());

    w.w_Processa->click();
    ASSERT_EQ(w.logica().ConsultaSaida.recordCount(), 2);
    const int quantidade = 5;
    // Two clicks on the same title end in descending order, which puts the syringes on the current
    // record. The 5 here is the column index; the 5 expected below is their quantity.
    emit w.Grid()->horizontalHeader()->sectionClicked(quantidade);
    emit w.Grid()->horizontalHeader()->sectionClicked(quantidade);
    EXPECT_EQ(w.Grid()->horizontalHeader()->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_EQ(w.logica().ConsultaSaida.fieldByName("QUANTIDADE").asInteger(), 5);

    w.w_Imprime->click();
    EXPECT_EQ(w.abas()->currentIndex(), 1);
    EXPECT_TRUE(w.RichEdit1()->toPlainText().startsWith(QStringLiteral("                            Ficha de Gastos do Paciente")));
    EXPECT_TRUE(w.RichEdit1()->toPlainText().contains(QStringLiteral("SERINGA 10ML")));
}

TEST(TAuditContaWindow, EnterMovesOnFromEveryBoxAndTheTreatmentsShowTitles)
{
    AmbienteAuditoria a;
    TAuditContaWindow w;
    w.show();
    w.activateWindow();
    // Focus can be observed only in an active window, so the pending show and activation events
    // are handled before the walk.
    QApplication::processEvents();
    w.CheckBox2->setChecked(false);
    w.CheckBox3->setChecked(false);
    for (QWidget *caixa : std::initializer_list<QWidget *>{w.Edit1, w.w_Inicio, w.w_Hora1, w.w_Fim, w.w_Hora2, w.w_CC1,
                                                            w.w_NotaSaida, w.CheckBox2, w.w_Prod, w.w_TodasContas,
                                                            w.CheckBox1, w.w_folhagasto}) {
        // A disabled widget cannot take focus, so each box is enabled first. The assertion before
        // the key press proves that the box had the focus it must then lose.
        caixa->setEnabled(true);
        caixa->setFocus();
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), caixa) << caixa->metaObject()->className();
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(caixa, &enter);
        QApplication::processEvents();
        EXPECT_NE(QApplication::focusWidget(), caixa) << caixa->metaObject()->className();
    }

    DBGrid *tratamentos = nullptr;
    // The grid is recognised by the dataset it shows, not by an object name.
    for (DBGrid *g : w.findChildren<DBGrid *>())
        if (g->dataset() == &a.ambiente.dados->Inter2())
            tratamentos = g;
    ASSERT_NE(tratamentos, nullptr);
    QStringList titulos;
    for (int c = 0; c < tratamentos->model()->columnCount(); ++c)
        titulos << tratamentos->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, (QStringList{"Código", "Tratamento", "Via", "Data", "Hora", "Data Fim", "Envio", "Valor",
                                    "Valor 2", "Total"}));
}

} // namespace
