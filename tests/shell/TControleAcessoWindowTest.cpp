/*
 * Drives the access window from the menu to the database: a session is opened, a menu entry brings
 * up the window, a user and a tree item are chosen, and a button grants the item. The tree has to
 * carry the menu captions as they read once the window is open. The grant is then checked twice,
 * in the ACESSOSC table and in the window's own dataset.
 */
#include "shell/SessaoUsuario.h"

#include "shell/MenuPrincipalWindow.h"
#include "shell/TControleAcessoWindow.h"
#include "shell/TelasAcesso.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>

#include <gtest/gtest.h>

TEST(TControleAcessoWindow, TheMenuOpensItWithTheTreeOfTheMenuAndGrantsFromIt)
{
    RegistraTelasAcesso();
    SessaoJanela s;
    s.abreJanela(1);
    s.ativa();
    MenuPrincipalWindow *menu = s.janela->menu();
    ASSERT_NE(menu, nullptr);
    menu->executa(3, 5);
    auto *tela = qobject_cast<TControleAcessoWindow *>(menu->referencia(QStringLiteral("TControleAcesso")));
    ASSERT_NE(tela, nullptr);
    EXPECT_EQ(menu->acao(1, 8)->text(), QStringLiteral("Pedido da &Farmácia"));
    EXPECT_EQ(menu->acao(0, 8)->text(), QStringLiteral("Kits"));

    auto *arvore = tela->findChild<QTreeWidget *>(QStringLiteral("TreeView1"));
    ASSERT_NE(arvore, nullptr);
    ASSERT_GT(arvore->topLevelItemCount(), 0);
    QTreeWidgetItem *cadastros = arvore->topLevelItem(0);
    ASSERT_GT(cadastros->childCount(), 1);
    QTreeWidgetItem *kits = nullptr;
    for (int i = 0; i < cadastros->childCount(); ++i)
        if (cadastros->child(i)->text(0) == u"Kits")
            kits = cadastros->child(i);
    ASSERT_NE(kits, nullptr) << "the item renamed by the window reads as it is now";
    EXPECT_EQ(tela->findChild<QTabWidget *>(QStringLiteral("PageControl2"))->currentIndex(), 1);

    auto *codigo = tela->findChild<QLineEdit *>(QStringLiteral("w_Codigo"));
    codigo->setText(QStringLiteral("3"));
    // QLineEdit::setText does not emit editingFinished, so the signal is emitted by hand to make
    // the window take the typed code as the chosen user before the grant.
    emit codigo->editingFinished();
    ASSERT_EQ(tela->logica().usuarioEscolhido(), 3);
    arvore->setCurrentItem(kits);
    tela->findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
    EXPECT_EQ(conta(s.dbs.fatura(), QStringLiteral("SELECT COUNT(*) FROM ACESSOSC WHERE OPERADOR = 3 AND PROGRAMA = 'Kits'")), 1);
    EXPECT_EQ(tela->logica().Acesso_Operador.recordCount(), 6);
}
