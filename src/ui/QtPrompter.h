#pragma once

#include "base/Prompter.h"

// The prompter of the running program: modal Qt dialogs centred on the window they belong to
// (the modal dialog in use, else the active window, else a visible window of the program), with
// the captions and button texts of the standard-text table (TextosPadrao). The program
// creates one for the run and installs it with Prompter::setCurrent().
//
//   QtPrompter prompter;
//   Prompter::setCurrent(&prompter);
class QtPrompter : public Prompter {
public:
    int message(Kind kind, const QString &text, Buttons buttons = Ok, const QString &caption = {},
                Button defaultButton = NoButton) override;
    bool input(const QString &caption, const QString &prompt, QString &value, bool masked = false) override;
    QString openFileName(const QString &caption, const QString &filter, const QString &folder = {}) override;
    QString saveFileName(const QString &caption, const QString &filter, const QString &suggested = {}) override;

    // A filter written as description/pattern pairs ("Arquivo PDF|*.PDF|Todos|*.*") in the
    // form of Qt's file dialogs ("Arquivo PDF (*.PDF *.pdf);;Todos (*.*)"). Patterns are
    // offered in both cases, since the files come from systems that ignore case. A filter
    // without "|" is taken as already written for Qt.
    static QString qtFilter(const QString &filter);
    // The extension of the filter's first pattern ("PDF" for "Arquivo PDF|*.PDF"); empty for
    // wildcards.
    static QString defaultSuffix(const QString &filter);
};
