#include "ui/TelaFilha.h"

#include <QApplication>
#include <QCloseEvent>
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

// A screen that answers its closing: "fica" refuses it, anything else lets it go.
class Responde : public QWidget {
public:
    QString resposta;
    int perguntas = 0;

protected:
    void closeEvent(QCloseEvent *e) override
    {
        ++perguntas;
        e->setAccepted(resposta != QLatin1String("fica"));
    }
};

// A kept screen is asked before it is put away, as a window that really closes is: a refusal
// leaves it in front as it was; closed again once minimised, it goes out of sight, still kept,
// and comes back when brought to the front.
TEST(TelaFilha, AKeptScreenIsAskedFirstAndAMinimisedOneClosedGoesOutOfSight)
{
    Area a;
    auto *tela = new Responde;
    tela->resposta = QStringLiteral("fica");
    QPointer<QMdiSubWindow> sub = adicionaTelaFilha(*a.area, tela);
    mostraTelaFilha(sub);
    QApplication::processEvents();

    sub->close();
    QApplication::processEvents();
    EXPECT_EQ(tela->perguntas, 1);
    EXPECT_TRUE(sub->isMaximized());
    EXPECT_EQ(a.area->activeSubWindow(), sub);

    tela->resposta.clear();
    sub->close();
    QApplication::processEvents();
    EXPECT_EQ(tela->perguntas, 2);
    EXPECT_TRUE(sub->isMinimized());
    EXPECT_TRUE(sub->isVisible());
    EXPECT_EQ(a.area->activeSubWindow(), a.filhas["C"]);

    sub->close();
    QApplication::processEvents();
    ASSERT_FALSE(sub.isNull());
    EXPECT_FALSE(sub->isVisible());
    EXPECT_EQ(a.area->subWindowList().size(), 4);

    mostraTelaFilha(sub);
    EXPECT_TRUE(sub->isVisible());
    EXPECT_TRUE(sub->isMaximized());
    EXPECT_EQ(a.area->activeSubWindow(), sub);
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

// A screen that another screen brings to the front (not the menu) still makes the main window's
// start panel give way: the area's own step runs before the screen is shown, every time.
TEST(TelaFilha, TheAreasOwnStepRunsBeforeAScreenComesToTheFront)
{
    Area a;
    auto *panel = new QWidget(&a.janela);
    panel->show();
    int vezes = 0;
    bool jaNaFrente = true;
    QMdiSubWindow *nova = nullptr;
    defineAoMostrarTelaFilha(*a.area, [&] {
        ++vezes;
        jaNaFrente = nova && a.area->activeSubWindow() == nova;
        panel->hide();
    });
    auto *tela = new QWidget;
    tela->setWindowTitle(QStringLiteral("D"));
    nova = adicionaTelaFilha(*a.area, tela);
    mostraTelaFilha(nova);
    QApplication::processEvents();
    EXPECT_EQ(vezes, 1);
    EXPECT_FALSE(jaNaFrente) << "the step comes before the screen is in front";
    EXPECT_TRUE(panel->isHidden());
    EXPECT_EQ(a.area->activeSubWindow(), nova);
    EXPECT_TRUE(nova->isMaximized());

    panel->show();
    mostraTelaFilha(a.filhas["A"]);
    EXPECT_EQ(vezes, 2);
    EXPECT_TRUE(panel->isHidden());
}

} // namespace
