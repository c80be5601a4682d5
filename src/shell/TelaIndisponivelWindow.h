#pragma once

#include <QWidget>

// Stands in, as a child window of the main window, for a screen that this version of the
// program does not have yet: it shows the screen's title and says it is not available. The
// main window keeps one per title, as it keeps the real screens.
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
