// The report filter dialogs opened from the menu, one after another in one run, as a user who
// goes from report to report: each opens wide enough for every box it shows (no date, list or
// page tab cut off) whatever report used the same dialog before it; the period lists that
// start on "Hoje" read it.

#include "ProgramaCompleto.h"

#include "reportkit/FiltroRelatorioDialog.h"
#include "shell/MenuPrincipalWindow.h"
#include "ui/MenuPrincipal.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>

namespace {

// What the user sees of an open filter dialog: the shown boxes cut short.
struct Retrato {
    QStringList cortados;
};

bool aVista(const QWidget *w)
{
    return w->isVisibleTo(w->window());
}

Retrato retrata(FiltroRelatorioDialog &d)
{
    Retrato r;
    const QRect dentro = d.rect();
    for (QWidget *w : d.findChildren<QWidget *>()) {
        // Qt's own parts (a scroll area's viewport, scroll bars) are not boxes of the dialog
        if (!aVista(w) || w->objectName().isEmpty() || w->objectName().startsWith(u"qt_"))
            continue;
        const QString nome = w->objectName();
        // cut: narrower than it asks, or reaching past the dialog's edge
        const QRect onde(w->mapTo(&d, QPoint(0, 0)), w->size());
        const bool caixa = qobject_cast<QComboBox *>(w) || qobject_cast<QDateEdit *>(w);
        // a box inside a scroll area may lie below its visible part: only its width counts
        bool rolavel = false;
        for (QWidget *pai = w->parentWidget(); pai && pai != &d && !rolavel; pai = pai->parentWidget())
            rolavel = qobject_cast<QAbstractScrollArea *>(pai) != nullptr;
        const bool fora = rolavel ? onde.right() > dentro.right() : !dentro.contains(onde);
        if ((caixa && w->width() < w->sizeHint().width()) || fora)
            r.cortados << QStringLiteral("%1 %2 of %3 at x=%4").arg(nome).arg(w->width()).arg(w->sizeHint().width()).arg(onde.x());
    }
    for (QTabWidget *abas : d.findChildren<QTabWidget *>()) {
        if (!aVista(abas))
            continue;
        const QRect barra(abas->tabBar()->mapTo(&d, QPoint(0, 0)), abas->tabBar()->sizeHint());
        if (!dentro.contains(barra))
            r.cortados << QStringLiteral("tabs of %1").arg(abas->objectName());
    }
    return r;
}

// The filter dialog items of the menu by the dialog class they open, in menu order.
std::map<QString, std::vector<const MenuPrincipal::Item *>> itensPorDialogo(ProgramaCompleto &p)
{
    std::map<QString, std::vector<const MenuPrincipal::Item *>> porClasse;
    for (const MenuPrincipal::Item &item : MenuPrincipal::itens()) {
        if (item.regra != MenuPrincipal::Regra::B || item.tela.isEmpty())
            continue;
        const MenuPrincipal::Fabrica *f = MenuPrincipal::fabrica(item.tela);
        if (!f || !f->cria)
            continue;
        porClasse[item.tela].push_back(&item);
    }
    Q_UNUSED(p);
    return porClasse;
}

} // namespace

TEST(FiltrosDeRelatorio, CadaRelatorioAbreInteiroDepoisDeOutro)
{
    ProgramaCompleto p;
    ASSERT_TRUE(p.pronto);
    p.fechaModais.stop();

    // Clicks the item in the menu; when its dialog is up, takes its picture and closes it.
    const auto abre = [&p](const MenuPrincipal::Item &item, std::optional<Retrato> &retrato) {
        retrato.reset();
        QTimer olha;
        QObject::connect(&olha, &QTimer::timeout, [&] {
            QWidget *m = QApplication::activeModalWidget();
            if (!m)
                return;
            if (auto *d = qobject_cast<FiltroRelatorioDialog *>(m)) {
                if (!d->isVisible())
                    return;
                retrato = retrata(*d);
                d->reject();
            } else if (auto *outro = qobject_cast<QDialog *>(m)) {
                outro->reject();
            } else {
                m->close();
            }
        });
        olha.start(30);
        QAction *acao = p.janela->menu()->acao(item.horizontal, item.vertical, item.submenu);
        ASSERT_NE(acao, nullptr) << item.caption.toStdString();
        acao->trigger();
        QApplication::processEvents();
        olha.stop();
    };

    int dialogos = 0;
    for (const auto &[classe, itens] : itensPorDialogo(p)) {
        SCOPED_TRACE(classe.toStdString());
        // Forward and back: each item of a shared dialog comes after each neighbour, the first
        // also on the dialog's first showing.
        std::vector<const MenuPrincipal::Item *> ordem = itens;
        if (itens.size() > 1) {
            ordem.insert(ordem.end(), itens.rbegin(), itens.rend());
            ordem.insert(ordem.end(), itens.begin(), itens.end());
        }
        std::map<const MenuPrincipal::Item *, Retrato> primeiro;
        for (const MenuPrincipal::Item *item : ordem) {
            SCOPED_TRACE(item->caption.toStdString());
            std::optional<Retrato> r;
            abre(*item, r);
            if (!r)
                break; // not a report filter dialog of the kit
            EXPECT_EQ(r->cortados, QStringList()) << r->cortados.join(u'|').toStdString();
            primeiro.emplace(item, *r);
        }
        if (!primeiro.empty())
            ++dialogos;
    }
    EXPECT_GT(dialogos, 10);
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
        QString intervalo = QStringLiteral("(no dialog)");
        QTimer olha;
        QObject::connect(&olha, &QTimer::timeout, [&] {
            QWidget *m = QApplication::activeModalWidget();
            if (!m)
                return;
            if (auto *d = qobject_cast<FiltroRelatorioDialog *>(m); d && d->isVisible()) {
                if (auto *c = d->findChild<QComboBox *>(QStringLiteral("w_Intervalo")))
                    intervalo = c->currentText();
            }
            if (auto *d = qobject_cast<QDialog *>(m))
                d->reject();
            else
                m->close();
        });
        olha.start(30);
        p.janela->menu()->acao(item->horizontal, item->vertical, item->submenu)->trigger();
        QApplication::processEvents();
        olha.stop();
        EXPECT_EQ(intervalo, QStringLiteral("Hoje"));
    }
}
