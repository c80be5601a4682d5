#pragma once

#include "ui/EscolhaSimples.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QTimer>

#include <functional>

// Answers the next dialog opened over the screen as a user does: once it has shown and taken the
// keys, `aoAbrir` looks at the screen behind it, then `tecla` goes to the dialog's focus.
inline void respondeDialogo(Qt::Key tecla, std::function<void()> aoAbrir = {})
{
    QTimer::singleShot(0, [tecla, aoAbrir = std::move(aoAbrir)] {
        QElapsedTimer t;
        t.start();
        while (!QApplication::activeModalWidget() && t.elapsed() < 2000)
            QApplication::processEvents();
        t.restart();
        while (t.elapsed() < 100)
            QApplication::processEvents();
        QWidget *dialogo = QApplication::activeModalWidget();
        if (!dialogo)
            return;
        if (aoAbrir)
            aoAbrir();
        QWidget *foco = QApplication::focusWidget();
        QTest::keyClick(foco && foco->window() == dialogo ? foco : dialogo, tecla);
    });
}

// A lookup stand-in for window tests that opens a real dialog over the screen, as the program's
// lookups do: the kit's plain list chooser over `sql` (its key column `chave`, searched by
// `busca`), whatever kind the screen asks for. Installs itself for its lifetime; the test's keys
// answer the dialog: once it has shown and taken the keys, `aoAbrir` looks at the screen behind
// it, then `tecla` answers it (Esc leaves it, Enter takes the row it stands on).
class ListaDeConsulta : public LookupProvider {
public:
    ListaDeConsulta(const QString &banco, const QString &sql, const QString &chave, const QString &busca)
    {
        EscolhaSimples::registraTipo(kTipo, {banco, sql, chave, busca});
        LookupProvider::setCurrent(this);
    }
    ~ListaDeConsulta() override { LookupProvider::setCurrent(nullptr); }
    std::optional<QVariant> choose(QWidget *dono, const LookupRequest &r) override
    {
        respondeDialogo(tecla, [this] {
            ++aberturas;
            if (aoAbrir)
                aoAbrir();
        });
        return m_lista.choose(dono, daLista(r));
    }
    std::optional<QVariantMap> describe(const LookupRequest &r, const QVariant &chave) override
    {
        return m_lista.describe(daLista(r), chave);
    }

    std::function<void()> aoAbrir;
    Qt::Key tecla = Qt::Key_Escape;
    int aberturas = 0;

private:
    static LookupRequest daLista(LookupRequest r)
    {
        r.kind = kTipo;
        r.filter.clear();
        return r;
    }
    static inline const QString kTipo = QStringLiteral("LISTADECONSULTADOTESTE");
    EscolhaSimples m_lista;
};
