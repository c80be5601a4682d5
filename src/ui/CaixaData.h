#pragma once

#include <QObject>

class QCoreApplication;
class QDateEdit;

// How a date box takes typing in every window: the date is typed whole from its first digit,
// wherever a click put the cursor ("01082026" or "01/08/2026", a "/" closing a one-digit day or
// month); it is taken on Tab, Return or leaving the box once complete (ValorDigitado::data), and
// an impossible date ("31/02/2026") or a cut one is refused with its message, the box showing the
// date it had before the typing began. Keys other than digits, separators and Backspace (the
// arrows, the calendar's) work as the box's own. Boxes whose format holds a time are left alone.
//
// One filter serves every box and lives with the application. Installed again, it goes back in
// front of the filters put on the box since (a window's, its binder's), which then see a typed
// date once it is taken; every box is installed again as it is first shown.
//
//   CaixaData::instala(ui->dataNF);                 // one box (the binder does it for its own)
//   CaixaData::instalaEmTodas(app);                 // every date box shown from now on
class CaixaData : public QObject {
    Q_OBJECT
public:
    static void instala(QDateEdit *caixa);
    static void instalaEmTodas(QCoreApplication &app);
    // Puts the cursor on the day, ready for a whole date.
    static void comecaNoDia(QDateEdit *caixa);
    // True while the user is typing a date into the box that is not taken yet.
    static bool digitando(const QDateEdit *caixa);
    // Takes the date being typed, as leaving the box does: false when refused (told to the user,
    // the box as it was). For a filter that sees the box leave before this one does.
    static bool termina(QDateEdit *caixa);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static CaixaData &filtro();
};
