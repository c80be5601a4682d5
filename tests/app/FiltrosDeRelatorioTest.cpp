// The report filter dialogs opened from the menu one after another, as a user goes from report to
// report. Several menu items share one dialog; whichever of them used it before, each opens wide
// enough for every box it shows (no date, list or page tab cut off) and with its own report's
// choices. What a dialog shows is read once the window is exposed and its layout has settled,
// never at a moment the window system or a slow build decides.

#include "ProgramaCompleto.h"

#include "reportkit/FiltroRelatorioDialog.h"
#include "shell/MenuPrincipalWindow.h"
#include "ui/MenuPrincipal.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>

namespace {

bool aVista(const QWidget *w)
{
    return w->isVisibleTo(w->window());
}

// Qt's own parts (a scroll area's viewport, scroll bars, a spin box's line edit) are not boxes
// of the dialog.
bool caixaDoDialogo(const QWidget *w)
{
    return aVista(w) && !w->objectName().isEmpty() && !w->objectName().startsWith(u"qt_");
}

// The geometry of the dialog and of every box in it, to tell when the layout stops moving.
QString geometrias(const QWidget &d)
{
    QString s = QStringLiteral("%1,%2").arg(d.width()).arg(d.height());
    for (const QWidget *w : d.findChildren<QWidget *>())
        if (aVista(w)) {
            const QRect r(w->mapTo(&d, QPoint(0, 0)), w->size());
            s += QStringLiteral("|%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        }
    return s;
}

// Waits until the dialog is on the screen and neither it nor any box has moved or changed size
// for a while (pending layouts, a resize the window manager answers late).
void esperaAssentar(QWidget &d)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&d));
    QElapsedTimer relogio;
    relogio.start();
    QString antes = geometrias(d);
    int iguais = 0;
    while (iguais < 5 && relogio.elapsed() < 5000) {
        QTest::qWait(20);
        const QString agora = geometrias(d);
        iguais = agora == antes ? iguais + 1 : 0;
        antes = agora;
    }
}

// The boxes of the dialog the user cannot see whole: a date or a list narrower than its text
// asks, any box reaching past the dialog's edge, a page tab shorter than its title.
QStringList cortados(QWidget &d)
{
    QStringList r;
    const QRect dentro = d.rect();
    for (QWidget *w : d.findChildren<QWidget *>()) {
        if (!caixaDoDialogo(w))
            continue;
        const QRect onde(w->mapTo(&d, QPoint(0, 0)), w->size());
        // a box inside the scrolling column may lie below its visible part: only its width counts
        bool rolavel = false;
        for (QWidget *pai = w->parentWidget(); pai && pai != &d && !rolavel; pai = pai->parentWidget())
            rolavel = qobject_cast<QAbstractScrollArea *>(pai) != nullptr;
        const bool fora = rolavel ? onde.right() > dentro.right() : !dentro.contains(onde);
        const bool caixa = qobject_cast<QComboBox *>(w) || qobject_cast<QDateEdit *>(w);
        if (fora || (caixa && w->width() < w->sizeHint().width()))
            r << QStringLiteral("%1 %2 of %3 at x=%4").arg(w->objectName()).arg(w->width()).arg(w->sizeHint().width())
                     .arg(onde.x());
    }
    for (QTabWidget *abas : d.findChildren<QTabWidget *>()) {
        if (!aVista(abas))
            continue;
        QTabBar *barra = abas->tabBar();
        const QRect onde(barra->mapTo(&d, QPoint(0, 0)), barra->size());
        if (!dentro.contains(onde) || barra->width() < barra->sizeHint().width()
            || barra->height() < barra->sizeHint().height())
            r << QStringLiteral("tabs of %1").arg(abas->objectName());
        for (int i = 0; i < barra->count(); ++i)
            if (!barra->rect().contains(barra->tabRect(i)))
                r << QStringLiteral("tab %1 of %2").arg(barra->tabText(i), abas->objectName());
    }
    return r;
}

// The choices the dialog offers the user as it opens: every tick, pick, date and code shown,
// and any box drawn in a colour of its own.
QStringList escolhas(QWidget &d)
{
    QStringList r;
    for (QWidget *w : d.findChildren<QWidget *>()) {
        if (!caixaDoDialogo(w))
            continue;
        QString valor;
        if (auto *b = qobject_cast<QAbstractButton *>(w); b && b->isCheckable())
            valor = b->isChecked() ? QStringLiteral("ticked") : QStringLiteral("unticked");
        else if (auto *c = qobject_cast<QComboBox *>(w))
            valor = c->currentText();
        else if (auto *e = qobject_cast<QDateEdit *>(w))
            valor = e->text();
        else if (auto *l = qobject_cast<QLineEdit *>(w))
            valor = l->text();
        else
            continue;
        if (!w->isEnabled())
            valor += QStringLiteral(" (disabled)");
        if (!w->styleSheet().isEmpty())
            valor += QStringLiteral(" {%1}").arg(w->styleSheet());
        r << w->objectName() + QStringLiteral(": ") + valor;
    }
    r.sort();
    return r;
}

struct Abertura {
    QStringList cortados;
    QStringList escolhas;
    // The period preset box, when the dialog shows one: its first item and the one shown.
    QString primeiroPreset;
    QString presetMostrado;
};

// The menu's report filter items by the dialog class they open, in menu order.
std::map<QString, std::vector<const MenuPrincipal::Item *>> itensPorDialogo()
{
    std::map<QString, std::vector<const MenuPrincipal::Item *>> porClasse;
    for (const MenuPrincipal::Item &item : MenuPrincipal::itens()) {
        if (item.regra != MenuPrincipal::Regra::B || item.tela.isEmpty())
            continue;
        const MenuPrincipal::Fabrica *f = MenuPrincipal::fabrica(item.tela);
        if (f && f->cria)
            porClasse[item.tela].push_back(&item);
    }
    return porClasse;
}

// Clicks the item in the menu; once its filter dialog has settled, reads it and closes it.
// Nothing when the item opens no report filter dialog.
std::optional<Abertura> abre(ProgramaCompleto &p, const MenuPrincipal::Item &item)
{
    std::optional<Abertura> aberta;
    QTimer olha;
    QObject::connect(&olha, &QTimer::timeout, [&] {
        QWidget *m = QApplication::activeModalWidget();
        if (!m)
            return;
        if (auto *d = qobject_cast<FiltroRelatorioDialog *>(m)) {
            if (!d->isVisible())
                return;
            // the wait below turns the event loop: this handler must not run again inside it
            olha.stop();
            esperaAssentar(*d);
            aberta = Abertura{cortados(*d), escolhas(*d), {}, {}};
            if (auto *presets = d->findChild<QComboBox *>(QStringLiteral("w_Intervalo"));
                presets && aVista(presets) && presets->count() > 0) {
                aberta->primeiroPreset = presets->itemText(0);
                aberta->presetMostrado = presets->currentText();
            }
            d->reject();
        } else if (auto *outro = qobject_cast<QDialog *>(m)) {
            outro->reject();
        } else {
            m->close();
        }
    });
    olha.start(30);
    QAction *acao = p.janela->menu()->acao(item.horizontal, item.vertical, item.submenu);
    EXPECT_NE(acao, nullptr) << item.caption.toStdString();
    if (acao)
        acao->trigger();
    QApplication::processEvents();
    olha.stop();
    return aberta;
}

using Leituras = std::map<const MenuPrincipal::Item *, Abertura>;

// Opens every report filter of the menu in one run, the items of each shared dialog in the order
// given, and checks that no opening cuts a box.
Leituras abreTodos(bool deTrasParaFrente)
{
    ProgramaCompleto p;
    EXPECT_TRUE(p.pronto);
    p.fechaModais.stop();
    Leituras lidas;
    for (auto [classe, itens] : itensPorDialogo()) {
        SCOPED_TRACE(classe.toStdString());
        if (deTrasParaFrente)
            std::reverse(itens.begin(), itens.end());
        for (const MenuPrincipal::Item *item : itens) {
            SCOPED_TRACE(item->caption.toStdString());
            std::optional<Abertura> a = abre(p, *item);
            if (!a)
                break; // not a report filter dialog of the kit
            EXPECT_EQ(a->cortados, QStringList()) << a->cortados.join(u'|').toStdString();
            lidas.emplace(item, std::move(*a));
        }
    }
    return lidas;
}

} // namespace

// Every report filter opened after the reports that share its dialog, in menu order and then in
// the opposite order in a fresh run: each opening shows every box whole, and each report shows
// the same choices whichever report used the dialog before it ("Balanço por C. de Custo" after
// "Consumo por Paciente" without "Consumo de CPS" ticked).
TEST(FiltrosDeRelatorio, CadaRelatorioAbreInteiroEComSuasEscolhas)
{
    const Leituras adiante = abreTodos(false);
    const Leituras atras = abreTodos(true);
    EXPECT_GT(adiante.size(), 20u);
    for (const auto &[item, a] : adiante) {
        SCOPED_TRACE(item->caption.toStdString());
        const auto b = atras.find(item);
        ASSERT_NE(b, atras.end());
        // the boxes a report shows after another are the rules' business; what each box shown
        // both times offers must be the same
        const auto nome = [](const QString &e) { return e.section(QStringLiteral(": "), 0, 0); };
        QStringList nomesAtras;
        for (const QString &e : b->second.escolhas)
            nomesAtras << nome(e);
        QStringList soAdiante, soAtras;
        for (const QString &e : a.escolhas)
            if (nomesAtras.contains(nome(e)) && !b->second.escolhas.contains(e))
                soAdiante << e;
        for (const QString &e : b->second.escolhas)
            if (!a.escolhas.contains(e) && std::any_of(a.escolhas.begin(), a.escolhas.end(),
                                                      [&](const QString &x) { return nome(x) == nome(e); }))
                soAtras << e;
        EXPECT_TRUE(soAdiante.isEmpty() && soAtras.isEmpty())
            << "only in menu order: " << soAdiante.join(u'|').toStdString()
            << "\nonly in the opposite order: " << soAtras.join(u'|').toStdString();
    }
}

// The filters whose period list reads "Hoje" when opened.
TEST(FiltrosDeRelatorio, PeriodoAbreEmHoje)
{
    ProgramaCompleto p;
    ASSERT_TRUE(p.pronto);
    p.fechaModais.stop();
    for (const char *caption : {"Balanço por C. de Custo", "Relação de Compras por &Fornecedor", "Livro de Controlados",
                                "Controle de Lote e Validade"}) {
        SCOPED_TRACE(caption);
        const MenuPrincipal::Item *item = MenuPrincipal::itemPorCaption(QString::fromUtf8(caption));
        ASSERT_NE(item, nullptr);
        const std::optional<Abertura> a = abre(p, *item);
        ASSERT_TRUE(a.has_value());
        EXPECT_TRUE(a->escolhas.contains(QStringLiteral("w_Intervalo: Hoje"))) << a->escolhas.join(u'|').toStdString();
    }
}

// Every report filter of the menu whose period box offers the presets opens on the first one,
// "Hoje", whichever dialog class it is and whichever report used the dialog before.
TEST(FiltrosDeRelatorio, TodoFiltroComPresetsAbreNoPrimeiro)
{
    ProgramaCompleto p;
    ASSERT_TRUE(p.pronto);
    p.fechaModais.stop();
    int comPresets = 0;
    for (const auto &[classe, itens] : itensPorDialogo()) {
        SCOPED_TRACE(classe.toStdString());
        for (const MenuPrincipal::Item *item : itens) {
            SCOPED_TRACE(item->caption.toStdString());
            const std::optional<Abertura> a = abre(p, *item);
            if (!a)
                break;
            if (a->primeiroPreset != QStringLiteral("Hoje"))
                continue;
            ++comPresets;
            EXPECT_EQ(a->presetMostrado, QStringLiteral("Hoje"));
        }
    }
    for (const char *caption : {"Relação de Compras por &Data", "Relação de Consumo"}) {
        SCOPED_TRACE(caption);
        const std::optional<Abertura> a = abre(p, *MenuPrincipal::itemPorCaption(QString::fromUtf8(caption)));
        ASSERT_TRUE(a.has_value());
        EXPECT_EQ(a->primeiroPreset, QStringLiteral("Hoje"));
        EXPECT_EQ(a->presetMostrado, QStringLiteral("Hoje"));
    }
    EXPECT_GT(comPresets, 10);
}
