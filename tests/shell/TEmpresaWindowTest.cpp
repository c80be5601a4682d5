// The company register window offscreen: its bindings, the tabs that open and close the
// parameter list, and the activation that must not drop an edit.

#include "EmpresaTeste.h"

#include "shell/TEmpresaParametrosWindow.h"
#include "shell/TEmpresaWindow.h"
#include "ui/DBGrid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

template <class Condicao>
bool espera(Condicao c, int ms = 4000)
{
    QElapsedTimer t;
    t.start();
    while (!c() && t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    return c();
}

TEST(EmpresaWindow, ShowsTheCompanyAndKeepsAnEditAcrossActivations)
{
    AmbienteEmpresa e;
    TEmpresaWindow w;
    w.show();
    auto *razao = w.findChild<QLineEdit *>(QStringLiteral("RAZAOSOCIAL"));
    auto *bairro = w.findChild<QLineEdit *>(QStringLiteral("BAIRRO"));
    ASSERT_TRUE(razao && bairro);
    EXPECT_EQ(razao->text(), QStringLiteral("HOSPITAL SÃO LUCAS LTDA"));
    EXPECT_TRUE(bairro->isReadOnly()) << "typing never starts an edit";
    ASSERT_TRUE(w.botao(TEmpresa::Editar)->isEnabled());
    EXPECT_FALSE(w.botao(TEmpresa::Salvar)->isEnabled());
    w.botao(TEmpresa::Editar)->click();
    EXPECT_TRUE(w.botao(TEmpresa::Salvar)->isEnabled());
    EXPECT_FALSE(w.botao(TEmpresa::Editar)->isEnabled());
    bairro->selectAll();
    bairro->insert(QStringLiteral("SAVASSI")); // as typed: not yet in the record

    w.ativada();
    EXPECT_EQ(bairro->text(), "SAVASSI");
    EXPECT_TRUE(w.logica().Empresa.isEditing());
    w.botao(TEmpresa::Salvar)->click();
    EXPECT_EQ(e.le(QStringLiteral("SELECT BAIRRO FROM EMPRESAS WHERE CODIGO = 1")).toString(), "SAVASSI");
    EXPECT_TRUE(e.a.prompter.shown.empty()) << e.a.prompter.texts().join(u'|').toStdString();
}

TEST(EmpresaWindow, ParameterTabFiltersByTheTreeAndSearchesAfterTyping)
{
    AmbienteEmpresa e;
    TEmpresaWindow w;
    w.show();
    EXPECT_FALSE(w.logica().Parametros.active());
    w.abas()->setCurrentIndex(1);
    ASSERT_TRUE(w.logica().Parametros.active());
    ASSERT_GT(w.parametros()->arvore()->topLevelItemCount(), 1);
    EXPECT_EQ(w.parametros()->arvore()->topLevelItem(0)->text(0), "Todos");
    const int todos = w.logica().Parametros.recordCount();

    QTreeWidgetItem *etiquetas = w.parametros()->arvore()->findItems(QStringLiteral("Etiquetas"), Qt::MatchExactly).value(0);
    ASSERT_NE(etiquetas, nullptr);
    emit w.parametros()->arvore()->itemClicked(etiquetas, 0);
    EXPECT_TRUE(w.parametros()->grade()->isColumnHidden(3));
    EXPECT_EQ(w.logica().Parametros.recordCount(), 1);
    emit w.parametros()->arvore()->itemClicked(w.parametros()->arvore()->topLevelItem(0), 0);
    EXPECT_FALSE(w.parametros()->grade()->isColumnHidden(3));

    w.parametros()->busca()->setText(QStringLiteral("farma"));
    EXPECT_TRUE(espera([&] { return !w.logica().TimerBusca.isActive(); }));
    EXPECT_EQ(w.logica().Parametros.recordCount(), 2);

    w.abas()->setCurrentIndex(0);
    EXPECT_FALSE(w.logica().Parametros.active());
    w.abas()->setCurrentIndex(1);
    EXPECT_EQ(w.logica().Parametros.recordCount(), todos);
}

TEST(EmpresaWindow, ActivitiesGridIsOpenOnlyOnItsTab)
{
    AmbienteEmpresa e;
    TEmpresaWindow w;
    w.show();
    ASSERT_NE(w.logica().Atividades(), nullptr);
    EXPECT_FALSE(w.logica().Atividades()->active());
    w.abasCadastro()->setCurrentIndex(2);
    EXPECT_TRUE(w.logica().Atividades()->active());
    w.abasCadastro()->setCurrentIndex(3);
    EXPECT_FALSE(w.logica().Atividades()->active());
}

} // namespace
