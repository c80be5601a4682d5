#include "ui/TelaFilha.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

// A main window whose area holds screens "A", "B" and "C" opened in that order ("C" in front);
// `liberada` names the one made to be freed on closing.
struct Area {
    explicit Area(const QString &liberada = {})
    {
        area = new QMdiArea(&janela);
        janela.setCentralWidget(area);
        janela.resize(900, 600);
        janela.show();
        for (const char *nome : {"A", "B", "C"}) {
            auto *tela = new QWidget;
            tela->setWindowTitle(QString::fromLatin1(nome));
            QMdiSubWindow *sub = adicionaTelaFilha(*area, tela, liberada == QLatin1String(nome));
            mostraTelaFilha(sub);
            filhas[nome] = sub;
        }
        QApplication::processEvents();
    }

    QMainWindow janela;
    QMdiArea *area = nullptr;
    std::map<std::string, QPointer<QMdiSubWindow>> filhas;
};

TEST(TelaFilha, ClosingTheFrontScreenKeepsItAndMaximisesTheOneBehind)
{
    Area a;
    EXPECT_TRUE(a.filhas["C"]->isMaximized());
    ASSERT_EQ(a.area->activeSubWindow(), a.filhas["C"]);

    a.filhas["C"]->close();
    QApplication::processEvents();
    ASSERT_FALSE(a.filhas["C"].isNull()) << "a kept screen survives its closing";
    EXPECT_TRUE(a.filhas["C"]->isMinimized());
    EXPECT_EQ(a.area->activeSubWindow(), a.filhas["B"]);
    EXPECT_TRUE(a.filhas["B"]->isMaximized());

    a.filhas["B"]->close();
    QApplication::processEvents();
    EXPECT_EQ(a.area->activeSubWindow(), a.filhas["A"]);
    EXPECT_TRUE(a.filhas["A"]->isMaximized());

    // Brought back, a minimised screen is maximised again.
    mostraTelaFilha(a.filhas["C"]);
    EXPECT_TRUE(a.filhas["C"]->isMaximized());
    EXPECT_EQ(a.area->activeSubWindow(), a.filhas["C"]);
    EXPECT_EQ(a.area->subWindowList().size(), 3);
}

TEST(TelaFilha, AFreedScreenHandsOverToTheOneBehindToo)
{
    Area a(QStringLiteral("C"));
    a.filhas["C"]->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    EXPECT_TRUE(a.filhas["C"].isNull());
    EXPECT_EQ(a.area->subWindowList().size(), 2);
    EXPECT_EQ(a.area->activeSubWindow(), a.filhas["B"]);
    EXPECT_TRUE(a.filhas["B"]->isMaximized());
}

} // namespace
