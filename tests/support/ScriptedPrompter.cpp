/*
 * Answers the program's dialogs from queues a test fills and records the message and input boxes.
 * Instances may be nested: destroying one brings back the one before it, so they must go in
 * reverse order of construction.
 */
#include "support/ScriptedPrompter.h"

namespace {
// The innermost live ScriptedPrompter; null when there is none, so the outermost one ends by
// setting the current prompter to null.
Prompter *g_installed = nullptr;
}

ScriptedPrompter::ScriptedPrompter() : m_previous(g_installed)
{
    g_installed = this;
    Prompter::setCurrent(this);
}

ScriptedPrompter::~ScriptedPrompter()
{
    g_installed = m_previous;
    Prompter::setCurrent(m_previous);
}

int ScriptedPrompter::message(Kind kind, const QString &text, Buttons buttons, const QString &caption,
                              Button)
{
    shown.push_back({kind, text, buttons, caption.isEmpty() ? standardCaption(kind) : caption});
    // A queued answer is used up even by a box with just an Ok button, so the script must count
    // those too.
    if (!answers.empty()) {
        int a = answers.front();
        answers.pop_front();
        return a;
    }
    if (buttons == Ok || buttons == NoButton)
        return mrOk;
    return defaultAnswer;
}

bool ScriptedPrompter::input(const QString &caption, const QString &prompt, QString &value, bool masked)
{
    asked.push_back({caption, prompt, masked});
    if (inputs.empty())
        return false;
    std::optional<QString> a = inputs.front();
    inputs.pop_front();
    // Cancelled, as with an empty queue: `value` keeps what the caller put in it.
    if (!a)
        return false;
    value = *a;
    return true;
}

QString ScriptedPrompter::openFileName(const QString &, const QString &, const QString &)
{
    if (files.empty())
        return {};
    QString f = files.front();
    files.pop_front();
    return f;
}

QString ScriptedPrompter::saveFileName(const QString &caption, const QString &filter, const QString &)
{
    return openFileName(caption, filter, {});
}

QStringList ScriptedPrompter::texts() const
{
    QStringList out;
    for (const Box &b : shown)
        out << b.text;
    return out;
}
