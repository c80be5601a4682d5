#pragma once

#include "lookups/TLeitorMagnetico2.h"

#include <QDialog>

#include <memory>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The window of the card-reader dialog ("Leitor Cartão Magnético"): the title label the caller
// may set, the memo the reader types into, and "Repassar o leitor" (F5). Keys reach the window
// before its controls, so F5 and Esc work wherever the focus is. One window for the run.
class TLeitorMagnetico2Window : public QDialog {
    Q_OBJECT
public:
    TLeitorMagnetico2Window(std::unique_ptr<TLeitorMagnetico2> leitor, QWidget *parent);
    ~TLeitorMagnetico2Window() override;

    static TLeitorMagnetico2Window &instancia(QWidget *dono);
    static void descarta();

    TLeitorMagnetico2 &leitor() const { return *m_leitor; }

    QLabel *Label1 = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QPushButton *btRepassar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *obj, QEvent *event) override;

private:
    std::unique_ptr<TLeitorMagnetico2> m_leitor;
};
