#include "core/TDadosAmbiente.h"

#include "stockreports/TFiltroData.h"
#include "stockreports/TFiltroDataDialog.h"

#include "core/TTabFiltroZelva.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QCoreApplication>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Shown on screen means: its window is shown and it and its parents are not hidden.
bool aVista(const QWidget *w) { return w && w->isVisibleTo(w->window()); }

} // namespace

// The window follows the filter on one instance across every title; ZELVARO_CAPTURA names a
// folder for a picture of each title (to look at the window under Xvfb).
TEST(TFiltroDataDialog, CadaTituloMostraSeusControles)
{
    AmbienteDados a{TestDatabases::Content::Demo};
    a.cria();
    a.dados->w_NumFarmacia = 1;
    TTabFiltroZelva zelva(*a.sgbd);
    TFiltroData filtro(*a.dados, &zelva);
    filtro.Parametro = [](const QString &) { return QString(); };
    filtro.Acesso = [](const QString &, int, int, int, const QString &) { return true; };
    filtro.TipoEmpresa = [] { return QStringLiteral("1"); };
    filtro.FormCreate();
    TFiltroDataDialog dialogo(filtro, nullptr);
    EXPECT_EQ(dialogo.windowTitle(), QStringLiteral("Relatório..."));
    dialogo.show();
    const QString capturas = qEnvironmentVariable("ZELVARO_CAPTURA");

    const auto w = [&](const char *nome) { return dialogo.findChild<QWidget *>(QString::fromLatin1(nome)); };
    for (const QString &titulo : TFiltroData::Titulos) {
        SCOPED_TRACE(titulo.toStdString());
        filtro.Caption = titulo;
        dialogo.executa([&] {
            filtro.FormShow();
            filtro.FormActivate();
        });
        EXPECT_EQ(dialogo.windowTitle(), titulo);
        EXPECT_EQ(aVista(w("GroupBox1")), filtro.GroupBox1Visivel);
        EXPECT_EQ(aVista(w("w_hora1")), filtro.w_HorasVisiveis);
        EXPECT_EQ(aVista(w("Grupo")), filtro.GrupoVisivel);
        for (const auto &c : filtro.caixas()) {
            auto *cb = dialogo.findChild<QCheckBox *>(c->nome);
            ASSERT_NE(cb, nullptr) << c->nome.toStdString();
            EXPECT_EQ(cb->text(), c->caption);
            EXPECT_EQ(cb->isVisibleTo(&dialogo), c->visivel && aVista(cb->parentWidget())) << c->nome.toStdString();
        }
        auto *lista = dialogo.findChild<QListWidget *>(QStringLiteral("CheckListBox2"));
        ASSERT_EQ(size_t(lista->count()), filtro.CheckListBox2.size());
        if (!capturas.isEmpty()) {
            dialogo.adjustSize();
            QString nome = titulo;
            nome.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("_"));
            dialogo.grab().save(QDir(capturas).filePath(nome + QStringLiteral(".png")));
        }
    }

    // the list follows its "Todos"; a click on an entry reaches the filter
    filtro.Caption = TFiltroData::RelacaoSaidas;
    dialogo.executa([&] { filtro.FormShow(); });
    auto *lista = dialogo.findChild<QListWidget *>(QStringLiteral("CheckListBox2"));
    auto *todos = dialogo.findChild<QCheckBox *>(QStringLiteral("w_TodosDepto"));
    EXPECT_FALSE(lista->isEnabled());
    todos->click();
    EXPECT_TRUE(lista->isEnabled());
    lista->item(3)->setCheckState(Qt::Checked);
    EXPECT_TRUE(filtro.CheckListBox2[3].marcado);

    // the filter sits on page "Filtro", tabs on the right; page "SQL" shows what a branch left
    auto *abas = dialogo.findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    ASSERT_NE(abas, nullptr);
    EXPECT_EQ(abas->tabPosition(), QTabWidget::East);
    ASSERT_EQ(abas->count(), 2);
    EXPECT_EQ(abas->tabText(0), QStringLiteral("Filtro"));
    EXPECT_EQ(abas->tabText(1), QStringLiteral("SQL"));
    EXPECT_TRUE(abas->widget(0)->isAncestorOf(w("w_Data1")));
    EXPECT_TRUE(abas->widget(0)->isAncestorOf(lista));
    filtro.Memo1 = QStringList{QStringLiteral("select 1"), QStringLiteral("from rdb$database")};
    dialogo.atualiza();
    auto *memo = dialogo.findChild<QPlainTextEdit *>(QStringLiteral("Memo1"));
    ASSERT_NE(memo, nullptr);
    EXPECT_TRUE(abas->widget(1)->isAncestorOf(memo));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("select 1\nfrom rdb$database"));

    // Enter moves on instead of pressing a button; the buttons are there in order
    auto *codigo = dialogo.findChild<QLineEdit *>(QStringLiteral("w_Codigo"));
    for (const char *b : {"BitBtn3", "BitBtn2", "BitBtn4", "BitBtn1", "BitBtn5"})
        EXPECT_NE(w(b), nullptr) << b;
    EXPECT_EQ(w("BitBtn1")->toolTip(), QStringLiteral("Arquivo Contábil"));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(codigo, &enter);
    EXPECT_TRUE(dialogo.isVisible());
    dialogo.close();
}

// Opened, the period list reads "Hoje" over the opening dates (the first of the month to 30
// days ahead), which stay until the user picks a preset.
TEST(TFiltroDataDialog, IntervaloAbreEmHojeSobreAsDatasIniciais)
{
    AmbienteDados a{TestDatabases::Content::Demo};
    a.cria();
    a.dados->w_NumFarmacia = 1;
    TTabFiltroZelva zelva(*a.sgbd);
    TFiltroData filtro(*a.dados, &zelva);
    filtro.Parametro = [](const QString &) { return QString(); };
    filtro.Acesso = [](const QString &, int, int, int, const QString &) { return true; };
    filtro.TipoEmpresa = [] { return QStringLiteral("1"); };
    filtro.Hoje = [] { return QDate(2026, 3, 10); };
    filtro.FormCreate();
    filtro.Caption = TFiltroData::RelacaoSaidas;
    TFiltroDataDialog dialogo(filtro, nullptr);
    dialogo.executa([&] { filtro.FormShow(); });
    dialogo.show();
    QCoreApplication::processEvents();

    auto *intervalo = dialogo.findChild<QComboBox *>(QStringLiteral("w_Intervalo"));
    auto *de = dialogo.findChild<QDateEdit *>(QStringLiteral("w_Data1"));
    auto *ate = dialogo.findChild<QDateEdit *>(QStringLiteral("w_Data2"));
    ASSERT_TRUE(intervalo && de && ate);
    EXPECT_EQ(intervalo->currentText(), QStringLiteral("Hoje"));
    EXPECT_EQ(de->date(), QDate(2026, 3, 1));
    EXPECT_EQ(ate->date(), QDate(2026, 4, 9));

    // the next preset from the keyboard applies its dates
    intervalo->setFocus();
    QTest::keyClick(intervalo, Qt::Key_Down);
    EXPECT_EQ(intervalo->currentText(), QStringLiteral("Ontem"));
    EXPECT_EQ(de->date(), QDate(2026, 3, 9));
    EXPECT_EQ(ate->date(), QDate(2026, 3, 9));
    dialogo.close();
}
