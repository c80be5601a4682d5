// The window in front as the user leaves it after going through the menu with the mouse: the
// band over the area keeps naming it when a dialog opened over it is closed, and a screen that
// opens in its own size does not take over a maximised one's state.

#include "ProgramaCompleto.h"

#include "shell/MenuPrincipalWindow.h"
#include "ui/MenuPrincipal.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Opens the item through the menu bar with the mouse, menu after menu, as the user does.
void clicaNoMenu(ProgramaCompleto &p, const MenuPrincipal::Item &item)
{
    MenuPrincipalWindow &menu = *p.janela->menu();
    QMenuBar *barra = p.janela->MenuPrincipal();
    QAction *topo = menu.acao(item.horizontal);
    ASSERT_TRUE(topo && topo->menu());
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->actionGeometry(topo).center());
    QMenu *aberto = topo->menu();
    ASSERT_TRUE(espera([&] { return aberto->isVisible(); }));
    std::vector<QAction *> caminho{menu.acao(item.horizontal, item.vertical)};
    if (item.submenu >= 0)
        caminho.push_back(menu.acao(item.horizontal, item.vertical, item.submenu));
    for (QAction *a : caminho) {
        ASSERT_TRUE(a && a->isEnabled()) << item.caption.toStdString();
        if (a->menu()) {
            QTest::mouseMove(aberto, aberto->actionGeometry(a).center());
            QTest::mouseClick(aberto, Qt::LeftButton, {}, aberto->actionGeometry(a).center());
            QMenu *sub = a->menu();
            ASSERT_TRUE(espera([&] { return sub->isVisible(); }));
            aberto = sub;
        } else {
            QTest::mouseClick(aberto, Qt::LeftButton, {}, aberto->actionGeometry(a).center());
        }
    }
    espera([] { return false; }, 50);
}

QString faixa(ProgramaCompleto &p)
{
    auto *l = p.janela->findChild<QLabel *>(QStringLiteral("LabelTopo"));
    return l ? l->text() : QString();
}

} // namespace

// A dialog the menu opens over a screen ("Travar Estoque" over the entries) and closes again
// leaves the band naming the screen still in front, not the dialog.
TEST(JanelaNaFrente, DialogoFechadoDevolveAFaixaATelaDaFrente)
{
    ProgramaCompleto p;
    ASSERT_TRUE(p.pronto);
    clicaNoMenu(p, *MenuPrincipal::itemPorCaption(QStringLiteral("&Entrada de Produtos")));
    QMdiSubWindow *entradas = p.janela->areaTelas()->currentSubWindow();
    ASSERT_NE(entradas, nullptr);
    const QString titulo = entradas->widget()->windowTitle();
    ASSERT_FALSE(titulo.isEmpty());
    EXPECT_EQ(faixa(p), titulo);

    // The modal dialog is closed by the program's stand-in for the user's Esc.
    clicaNoMenu(p, *MenuPrincipal::itemPorCaption(QStringLiteral("Travar Estoque")));
    EXPECT_EQ(p.janela->areaTelas()->currentSubWindow(), entradas);
    EXPECT_EQ(faixa(p), titulo);
    EXPECT_EQ(p.erros, QStringList());
}

// "Avaliação de Produtos" opens in its own size over a maximised screen, and that screen stays
// maximised behind it.
TEST(JanelaNaFrente, AvaliacaoDeProdutosNaoAbreMaximizada)
{
    ProgramaCompleto p;
    ASSERT_TRUE(p.pronto);
    clicaNoMenu(p, *MenuPrincipal::itemPorCaption(QStringLiteral("&Entrada de Produtos")));
    QMdiSubWindow *entradas = p.janela->areaTelas()->currentSubWindow();
    ASSERT_NE(entradas, nullptr);
    ASSERT_TRUE(entradas->isMaximized());

    clicaNoMenu(p, *MenuPrincipal::itemPorCaption(QStringLiteral("Avaliação de &Produtos")));
    QMdiSubWindow *avaliacao = p.janela->areaTelas()->currentSubWindow();
    ASSERT_NE(avaliacao, nullptr);
    ASSERT_NE(avaliacao, entradas);
    EXPECT_FALSE(avaliacao->isMaximized());
    EXPECT_TRUE(avaliacao->isVisible());
    EXPECT_EQ(p.erros, QStringList());
}
