#pragma once

#include <QWidget>

// Stands in, as a child window of the main window, for a screen name the menu or a toolbar
// button carries but nothing registered: a slip in the program's wiring (the program's own
// walk over every item checks none is left), which the user then sees as one window per
// title rather than as a button that does nothing. The main window keeps one per title.
//
//   auto *tela = new TelaIndisponivelWindow(QStringLiteral("Saídas de Produtos"));
//   principal.mostraTela(tela);
class TelaIndisponivelWindow : public QWidget {
    Q_OBJECT
public:
    explicit TelaIndisponivelWindow(const QString &titulo, QWidget *parent = nullptr);

    const QString &titulo() const { return m_titulo; }

    static QString texto() { return QStringLiteral("Tela não disponível nesta versão"); }

private:
    QString m_titulo;
};
