/*
 * Opens stock movement filters the way the menu does, from an item caption, and checks what each
 * dialog shows. The helper abre looks up the item by caption, takes the factory registered for its
 * screen, creates the widget and lets the factory prepare it. RegistraTelasMovimentoEstoque
 * therefore has to run before the first abre, and the demo database is created before both. One
 * test runs a table over the five items; the other tries controls that belong to single dialogs.
 */
#include "core/TDadosAmbiente.h"

#include "stockreports/TFiltroDataPedido.h"
#include "stockreports/TelasMovimentoEstoque.h"

#include "reportkit/FiltroRelatorioDialog.h"
#include "ui/MenuPrincipal.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The literals carry accents, so they are read as UTF-8; Latin-1 would garble them and the lookups
// by caption would compare the wrong text.
QString n(const char *t) { return QString::fromUtf8(t); }

bool aVista(const QWidget *w) { return w && w->isVisibleTo(w->window()); }

// The dialog a menu item opens, set up by the item as the menu does before showing it.
std::unique_ptr<QWidget> abre(const char *caption)
{
    // An unknown caption, or an item whose screen has no factory, gives a null result that the
    // caller must test before using it.
    const MenuPrincipal::Item *item = MenuPrincipal::itemPorCaption(n(caption));
    if (!item)
        return nullptr;
    const MenuPrincipal::Fabrica *f = MenuPrincipal::fabrica(item->tela);
    if (!f)
        return nullptr;
    // Created without a parent, so the unique_ptr is the sole owner and destroys the dialog when
    // it goes out of scope.
    std::unique_ptr<QWidget> tela(f->cria(nullptr));
    tela->show();
    // prepara is optional and may be empty. It receives the item as well as the widget, so the
    // set-up can depend on which item was chosen.
    if (f->prepara)
        f->prepara(tela.get(), *item);
    return tela;
}

} // namespace

// The five menu items open their dialogs with the captions, groups and buttons they show.
TEST(TelasMovimentoEstoque, ItensDoMenuAbremOsFiltros)
{
    AmbienteDados a{TestDatabases::Content::Demo};
    a.cria();
    RegistraTelasMovimentoEstoque();
    // item is the caption looked up in the menu, titulo the window title expected afterwards; the
    // two differ in most rows. The trailing space in the third caption is part of the text passed
    // to the lookup.
    const struct {
        const char *item, *titulo;
        std::vector<const char *> visiveis, ocultos;
    } casos[] = {
        {"Relação Quantitiva de Saidas", "Relatório...", {"w_Datas", "w_TipoSaida", "Grupo", "w_Custo"}, {"GrupoUnidadeEstoque"}},
        {"Movimento Total de Estoques", "Relatório de Consumo", {"w_Datas"}, {"GrupoUnidadeEstoque", "Grupo"}},
        {"Movimento Total de Estoques de Entrada ", "Relatório de Todas as Entradas", {"w_Datas"}, {"Grupo"}},
        {"Listagem de Pedidos", "Relatório...", {"w_Datas", "GrupoUsuario"}, {"Grupo"}},
        {"Produtos Sem Movimentação", "Produto Sem Movimentação", {"w_Datas", "GrupoUnidadeEstoque", "rgTempoSemMov"},
         {"Grupo"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.item);
        std::unique_ptr<QWidget> tela = abre(c.item);
        // Fatal checks here and on the cast: the lines below dereference the pointer.
        ASSERT_TRUE(tela);
        auto *dialogo = qobject_cast<FiltroRelatorioDialog *>(tela.get());
        ASSERT_TRUE(dialogo);
        EXPECT_EQ(dialogo->windowTitle(), n(c.titulo));
        for (const char *g : c.visiveis)
            EXPECT_TRUE(aVista(dialogo->findChild<QWidget *>(n(g)))) << g;
        // A group that does not exist passes here just like a hidden one, since aVista gives false
        // for null.
        for (const char *g : c.ocultos)
            EXPECT_FALSE(aVista(dialogo->findChild<QWidget *>(n(g)))) << g;
        EXPECT_EQ(dialogo->findChild<QPushButton *>(n("BitBtn3"))->text(), n("&Tela"));
        EXPECT_EQ(dialogo->findChild<QPushButton *>(n("BitBtn4"))->text(), n("&Impressora"));
        // Stricter than being hidden: no button of this name may exist in the dialog at all.
        EXPECT_FALSE(dialogo->findChild<QPushButton *>(n("BitBtn2")));
    }
}

TEST(TelasMovimentoEstoque, ControlesProprios)
{
    AmbienteDados a{TestDatabases::Content::Demo};
    a.cria();
    // The user is set before any dialog opens; the stock group checked further down depends on
    // this user's rights.
    a.ctx.UsuarioEmUso = n("1");
    RegistraTelasMovimentoEstoque();

    std::unique_ptr<QWidget> saida = abre("Relação Quantitiva de Saidas");
    auto *tipo = saida->findChild<QComboBox *>(n("ComboBox1"));
    ASSERT_TRUE(tipo);
    EXPECT_EQ(tipo->count(), 14);
    EXPECT_EQ(tipo->currentText(), n("Todos Consumos"));

    // the user pick is filled and enabled only while "Todos" is unticked
    std::unique_ptr<QWidget> pedidos = abre("Listagem de Pedidos");
    auto *todos = pedidos->findChild<QCheckBox *>(n("cbTodosUsuarios"));
    auto *codigo = pedidos->findChild<QLineEdit *>(n("edUsuario"));
    auto *usuarios = pedidos->findChild<QComboBox *>(n("w_Usuario"));
    ASSERT_TRUE(todos && codigo && usuarios);
    EXPECT_TRUE(todos->isChecked());
    EXPECT_FALSE(codigo->isEnabled());
    EXPECT_EQ(usuarios->count(), 0);
    todos->click();
    EXPECT_TRUE(codigo->isEnabled());
    EXPECT_GT(usuarios->count(), 0);
    codigo->setText(n("2"));
    // setText does not emit editingFinished, which Qt sends on Return or loss of focus, so the
    // test emits it to make the dialog look up code 2.
    emit codigo->editingFinished();
    EXPECT_EQ(usuarios->currentText(), n("MARIA FARMACÊUTICA"));
    // user 1 holds every right: the stock group shows
    EXPECT_TRUE(aVista(pedidos->findChild<QWidget *>(n("GrupoUnidadeEstoque"))));

    std::unique_ptr<QWidget> semMov = abre("Produtos Sem Movimentação");
    EXPECT_EQ(semMov->findChild<QGroupBox *>(n("w_Datas"))->title(), n("Periodo para Analise"));
    EXPECT_FALSE(aVista(semMov->findChild<QComboBox *>(n("w_Intervalo"))));
    auto *todosEstoques = semMov->findChild<QCheckBox *>(n("cbTodosEstoques"));
    ASSERT_TRUE(todosEstoques);
    EXPECT_EQ(todosEstoques->text(), n("Todos"));
    const auto radios = semMov->findChild<QGroupBox *>(n("rgTempoSemMov"))->findChildren<QRadioButton *>();
    ASSERT_EQ(radios.size(), 7);
    for (QRadioButton *r : radios)
        EXPECT_EQ(r->isChecked(), r->text() == u"Todos") << r->text().toStdString();
    // The result is dereferenced without a test, so CheckBox1 must exist here and merely be
    // hidden.
    EXPECT_FALSE(semMov->findChild<QCheckBox *>(n("CheckBox1"))->isVisible());
}
