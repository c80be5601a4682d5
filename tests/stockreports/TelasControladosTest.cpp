/*
 * Tests two screens over the demo databases: the filter dialog for controlled products and the
 * search by batch. In the dialog, ticking boxes enables or reveals other controls and writes the
 * choice into the filter object. In the search window, typed values arrive through the fields'
 * edit signals and a button puts the result in a memo. The last test registers both screens and
 * looks them up in the menu.
 */
#include "core/TDadosAmbiente.h"

#include "stockreports/TBuscaLote.h"
#include "stockreports/TBuscaLoteWindow.h"
#include "stockreports/TFiltroLivro.h"
#include "stockreports/TFiltroLivroDialog.h"

#include "core/TTabFiltroZelva.h"
#include "ui/MenuPrincipal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

// Null gives false, so a control that is missing fails a check that it is in view.
bool aVista(const QWidget *w) { return w && w->isVisibleTo(w->window()); }

} // namespace

TEST(TelasControlados, DialogoDoLivroSegueOFiltro)
{
    AmbienteDados a{TestDatabases::Content::Demo};
    // Must come before the lines below, which dereference the database and data objects of the
    // environment.
    a.cria();
    TTabFiltroZelva zelva(*a.sgbd);
    TFiltroLivro filtro(*a.dados, &zelva);
    TFiltroLivroDialog dialogo(filtro, nullptr);
    dialogo.show();
    dialogo.executa([&] { filtro.FormActivate(); });
    EXPECT_EQ(dialogo.windowTitle(), QStringLiteral("Emissão de Relatórios de Controlados"));
    const auto caixa = [&](const char *nome) { return dialogo.findChild<QCheckBox *>(QString::fromLatin1(nome)); };
    auto *custo = dialogo.findChild<QComboBox *>(QStringLiteral("w_Custo1"));
    // Checked together up front because the rest of the test dereferences these controls.
    ASSERT_TRUE(custo && caixa("CheckBox3") && caixa("A1") && caixa("E") && caixa("CheckBox7"));
    EXPECT_FALSE(aVista(custo));
    EXPECT_FALSE(caixa("A1")->isEnabled());
    // A1 starts disabled, and click does nothing on a disabled button, so this box has to be
    // ticked before A1 can be.
    caixa("CheckBox3")->click();
    EXPECT_TRUE(caixa("A1")->isEnabled());
    caixa("A1")->click();
    // The tick reached the filter, under the same key as the name of the box.
    EXPECT_TRUE(filtro.Tipos[QStringLiteral("A1")]);
    // The cost centre list starts hidden; this box brings it into view, and by then it must
    // already have entries.
    caixa("CheckBox7")->click();
    EXPECT_TRUE(aVista(custo));
    EXPECT_GT(custo->count(), 0);
    auto *estoque = dialogo.findChild<QGroupBox *>(QStringLiteral("GrupoUnidadeEstoque"));
    ASSERT_NE(estoque, nullptr);
    EXPECT_EQ(estoque->title(), QStringLiteral("Unidade de Estoque"));
    EXPECT_EQ(caixa("w_TodosEstoques")->text(), QStringLiteral("Todos"));
    EXPECT_TRUE(dialogo.findChild<QPushButton *>(QStringLiteral("BitBtn3")));
    EXPECT_TRUE(dialogo.findChild<QPushButton *>(QStringLiteral("BitBtn4")));
}

TEST(TelasControlados, BuscaPorLoteMostraAsDuasPaginas)
{
    AmbienteDados a{TestDatabases::Content::Demo};
    a.cria();
    TBuscaLoteWindow janela(nullptr, new TBuscaLote(a.sgbd->TransZelva(), a.sgbd->TransFatura()));
    janela.show();
    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Busca por Lote"));
    auto *produto = janela.findChild<QLineEdit *>(QStringLiteral("w_Produto"));
    auto *lote = janela.findChild<QLineEdit *>(QStringLiteral("w_Lote"));
    ASSERT_TRUE(produto && lote);
    produto->setText(QStringLiteral("x"));
    // setText doesn't emit textEdited, which Qt keeps for typing, so the test emits it for the
    // window to take the value.
    emit produto->textEdited(QStringLiteral("x"));
    janela.findChild<QPushButton *>(QStringLiteral("BuscarLote"))->click();
    // With "x" as the product and no batch, the search isn't made and the memo says so.
    EXPECT_EQ(janela.findChild<QPlainTextEdit *>(QStringLiteral("Memo2"))->toPlainText(), TBuscaLote::NadaPesquisado);
    // Only the signals carry the new values; the product field itself still reads "x". The search
    // therefore depends on the text passed with the signal.
    emit produto->textEdited(QStringLiteral("1"));
    emit lote->textEdited(QStringLiteral("NENHUM"));
    janela.findChild<QPushButton *>(QStringLiteral("BuscarLote"))->click();
    // Only the ending is compared, because what comes before it depends on the data; reaching the
    // final line shows that the search ran through.
    EXPECT_TRUE(janela.findChild<QPlainTextEdit *>(QStringLiteral("Memo2"))->toPlainText().endsWith(TBuscaLote::LinhaFinal));
    EXPECT_EQ(janela.findChild<QLabel *>(QStringLiteral("Panel1"))->text(), QStringLiteral("PRODUTO"));
}

TEST(TelasControlados, ItensDoMenuAbremAsTelas)
{
    RegistraTelaFiltroLivro();
    RegistraTelaBuscaLote();
    EXPECT_TRUE(MenuPrincipal::fabrica(QStringLiteral("TFiltroLivro")));
    EXPECT_TRUE(MenuPrincipal::fabrica(QStringLiteral("TBuscaLote")));
}
