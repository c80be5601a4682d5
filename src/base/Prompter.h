#pragma once

#include <QString>
#include <QStringList>

// How screen logic and library routines talk to the user: every message box, yes/no question,
// input box and file choice goes through this QtCore-only interface. The program installs the
// Qt implementation (QtPrompter); tests install a scripted one. Answers use the classic modal
// result numbers so rules written against them read as the screens describe them.
class Prompter {
public:
    enum class Kind { Information, Warning, Error, Confirmation };

    enum Button : int {
        NoButton = 0,
        Ok = 1 << 0,
        Cancel = 1 << 1,
        Abort = 1 << 2,
        Retry = 1 << 3,
        Ignore = 1 << 4,
        Yes = 1 << 5,
        No = 1 << 6,
        All = 1 << 7,
        NoToAll = 1 << 8,
        YesToAll = 1 << 9,
        Help = 1 << 10,
    };
    using Buttons = int;

    // Modal results.
    enum Result : int {
        mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5,
        mrYes = 6, mrNo = 7, mrAll = 8, mrNoToAll = 9, mrYesToAll = 10,
    };

    virtual ~Prompter() = default;

    // A modal box; the caption defaults to the kind's standard caption ("Informação",
    // "Atenção", "Erro", "Confirme"). Returns the modal result of the button pressed.
    virtual int message(Kind kind, const QString &text, Buttons buttons = Ok, const QString &caption = {},
                        Button defaultButton = NoButton) = 0;
    // An input box; false when cancelled. `value` carries the preset text in and the typed text out.
    virtual bool input(const QString &caption, const QString &prompt, QString &value, bool masked = false) = 0;
    // File choice; empty when cancelled.
    virtual QString openFileName(const QString &caption, const QString &filter, const QString &folder = {}) = 0;
    virtual QString saveFileName(const QString &caption, const QString &filter, const QString &suggested = {}) = 0;

    void information(const QString &text) { message(Kind::Information, text); }
    void warning(const QString &text) { message(Kind::Warning, text); }
    void error(const QString &text) { message(Kind::Error, text); }
    // Yes/No confirmation; true for Yes.
    bool confirm(const QString &text, Kind kind = Kind::Confirmation, Button defaultButton = NoButton)
    {
        return message(kind, text, Yes | No, {}, defaultButton) == mrYes;
    }

    static QString standardCaption(Kind kind)
    {
        switch (kind) {
        case Kind::Information: return QStringLiteral("Informação");
        case Kind::Warning: return QStringLiteral("Atenção");
        case Kind::Error: return QStringLiteral("Erro");
        case Kind::Confirmation: return QStringLiteral("Confirme");
        }
        return {};
    }

    // The prompter of the running program (the one library routines without a screen use).
    // Never null once the program or a test has installed one.
    static Prompter &current();
    static void setCurrent(Prompter *p);
};
