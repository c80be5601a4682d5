// The document and register screens on the displays the stockroom has: on 1280x800 and on
// 1600x1000, less the taskbar and the main window's title bar, each screen opened from the menu
// keeps its toolbar inside the main window's area for screens, where the user's click reaches
// the button itself. ZELVARO_CAPTURA names a folder for a picture of each (under Xvfb).

#include "ProgramaCompleto.h"

#include "ui/AcoesCadastro.h"
#include "ui/BarraCadastro.h"
#include "ui/MenuPrincipal.h"

#include "shell/MenuPrincipalWindow.h"

#include <QAbstractButton>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QToolButton>

#include <gtest/gtest.h>

#include <string>

namespace {

// What the desktop takes from the screen's height before the main window's client area: the
// taskbar and the window's title bar.
constexpr int BarraDeTarefas = 40;
constexpr int TituloDaJanela = 30;

const MenuPrincipal::Item *itemQueAbre(const QString &classe)
{
    for (const MenuPrincipal::Item &i : MenuPrincipal::itens())
        if (i.tela == classe)
            return &i;
    return nullptr;
}

// Where the user sees the button: inside the area for screens (and so inside the main
// window), and the widget under its middle is the button, neither covered nor cut off.
::testing::AssertionResult aoAlcance(QWidget &janela, QMdiArea &area, QAbstractButton *b)
{
    if (!b)
        return ::testing::AssertionFailure() << "no such button";
    const QString nome = b->text().isEmpty() ? b->toolTip() : b->text();
    if (!b->isVisible())
        return ::testing::AssertionFailure() << nome.toStdString() << " is hidden";
    const QRect r(b->mapTo(&janela, QPoint(0, 0)), b->size());
    const QRect visivel(area.viewport()->mapTo(&janela, QPoint(0, 0)), area.viewport()->size());
    if (!janela.rect().contains(r) || !visivel.contains(r))
        return ::testing::AssertionFailure()
               << nome.toStdString() << " at " << r.x() << "," << r.y() << " " << r.width() << "x" << r.height()
               << " outside the area for screens " << visivel.width() << "x" << visivel.height() << " at "
               << visivel.y();
    if (janela.childAt(r.center()) != b)
        return ::testing::AssertionFailure() << nome.toStdString() << " is covered";
    return ::testing::AssertionSuccess();
}

// The user's click at the middle of the button, sent to whatever is there.
void clica(QWidget &janela, QAbstractButton *b)
{
    const QPoint meio = b->mapTo(&janela, b->rect().center());
    QWidget *alvo = janela.childAt(meio);
    ASSERT_NE(alvo, nullptr);
    const QPointF local = alvo->mapFrom(&janela, meio);
    const QPointF global = alvo->mapToGlobal(local);
    QMouseEvent aperta(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent solta(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(alvo, &aperta);
    QApplication::sendEvent(alvo, &solta);
    QApplication::processEvents();
}

} // namespace

TEST(TelasCabemNaTela, BotoesDaBarraAoAlcanceEm1280x800E1600x1000)
{
    ProgramaCompleto p;
    ASSERT_TRUE(p.pronto);
    auto *area = p.janela->findChild<QMdiArea *>(QStringLiteral("AreaTelas"));
    ASSERT_NE(area, nullptr);
    const QString capturas = qEnvironmentVariable("ZELVARO_CAPTURA");

    // the entry, the product register, the quotation ("Processo de Compras (Autoriza)") and the
    // purchase order
    const char *telas[] = {"TCad_Entrada", "TCad_Produtos", "TCad_Pedido", "TCad_PC"};
    for (const QSize tela : {QSize(1280, 800), QSize(1600, 1000)}) {
        SCOPED_TRACE(std::to_string(tela.width()) + "x" + std::to_string(tela.height()));
        p.janela->setWindowState(Qt::WindowNoState);
        p.janela->resize(tela.width(), tela.height() - BarraDeTarefas - TituloDaJanela);
        QApplication::processEvents();
        for (const char *classe : telas) {
            SCOPED_TRACE(classe);
            const MenuPrincipal::Item *item = itemQueAbre(QLatin1String(classe));
            ASSERT_NE(item, nullptr);
            p.janela->menu()->executa(*item);
            QApplication::processEvents();
            QMdiSubWindow *sub = area->activeSubWindow();
            ASSERT_NE(sub, nullptr);
            ASSERT_EQ(sub->widget()->objectName(), QLatin1String(classe));
            auto *barra = sub->widget()->findChild<BarraCadastro *>();
            ASSERT_NE(barra, nullptr);
            if (!capturas.isEmpty())
                p.janela->grab().save(QDir(capturas).filePath(QStringLiteral("%1-%2x%3.png")
                                                                  .arg(QLatin1String(classe))
                                                                  .arg(tela.width())
                                                                  .arg(tela.height())));

            QAbstractButton *incluir = barra->botao(AcoesCadastro::Incluir);
            QAbstractButton *confirmar = barra->botao(AcoesCadastro::Salvar);
            QAbstractButton *imprimir = barra->botao(AcoesCadastro::Imprimir);
            EXPECT_TRUE(aoAlcance(*p.janela, *area, incluir));
            EXPECT_TRUE(aoAlcance(*p.janela, *area, confirmar));
            EXPECT_TRUE(aoAlcance(*p.janela, *area, imprimir));
            // and every button under the screen's body, the toolbar's and the screen's own
            QWidget *corpo = sub->widget()->findChild<QWidget *>(QStringLiteral("CorpoRolavel"));
            for (QAbstractButton *b : sub->widget()->findChildren<QAbstractButton *>()) {
                if (corpo && corpo->isAncestorOf(b))
                    continue;
                if (b->isVisible()) {
                    EXPECT_TRUE(aoAlcance(*p.janela, *area, b));
                }
            }

            // A new document or record from the mouse, then its confirmation: whatever the
            // screen answers, the click reached the button.
            if (!aoAlcance(*p.janela, *area, incluir))
                continue;
            ASSERT_TRUE(incluir->isEnabled());
            int incluiu = 0;
            const auto contaInclusao =
                QObject::connect(incluir, &QAbstractButton::clicked, incluir, [&incluiu] { ++incluiu; });
            clica(*p.janela, incluir);
            EXPECT_EQ(incluiu, 1);
            QObject::disconnect(contaInclusao);
            ASSERT_TRUE(confirmar->isEnabled()) << "the new one is being written";
            EXPECT_TRUE(aoAlcance(*p.janela, *area, confirmar));
            int confirmou = 0;
            const auto conta = QObject::connect(confirmar, &QAbstractButton::clicked, confirmar, [&confirmou] { ++confirmou; });
            clica(*p.janela, confirmar);
            EXPECT_EQ(confirmou, 1);
            QObject::disconnect(conta);
            // left as it was for the next display
            if (AcoesCadastro *acoes = barra->acoes(); acoes && barra->acao(AcoesCadastro::Cancelar)->isEnabled()) {
                p.prompter.defaultAnswer = Prompter::mrYes;
                barra->acao(AcoesCadastro::Cancelar)->trigger();
                QApplication::processEvents();
            }
            EXPECT_FALSE(confirmar->isEnabled());
        }
    }
}
