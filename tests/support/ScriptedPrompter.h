#pragma once

#include "base/Prompter.h"

#include <deque>
#include <optional>
#include <vector>

// A prompter for tests: records every box and answers from a queue. A box shown when the
// queue holds no answer gets `defaultAnswer` (Ok for one-button boxes). Installs itself as
// the current prompter for its lifetime.
//
//   ScriptedPrompter p;
//   p.answers = {Prompter::mrNo};
//   screen.close();
//   EXPECT_EQ(p.shown.at(0).text, "Deseja sair do sistema?");
class ScriptedPrompter : public Prompter {
public:
    struct Box {
        Kind kind;
        QString text;
        Buttons buttons;
        QString caption;
    };
    struct Input {
        QString caption;
        QString prompt;
        bool masked;
    };

    ScriptedPrompter();
    ~ScriptedPrompter() override;

    int message(Kind kind, const QString &text, Buttons buttons, const QString &caption,
                Button defaultButton) override;
    bool input(const QString &caption, const QString &prompt, QString &value, bool masked) override;
    QString openFileName(const QString &caption, const QString &filter, const QString &folder) override;
    QString saveFileName(const QString &caption, const QString &filter, const QString &suggested) override;

    // Texts of the boxes shown, in order.
    QStringList texts() const;

    std::deque<int> answers;
    int defaultAnswer = mrOk;
    // Input boxes: each entry answers one box; an absent entry cancels it.
    std::deque<std::optional<QString>> inputs;
    std::deque<QString> files;

    std::vector<Box> shown;
    std::vector<Input> asked;

private:
    Prompter *m_previous;
};
