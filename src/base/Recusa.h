#pragma once

#include "base/Prompter.h"
#include "base/SilentAbort.h"

#include <QByteArray>
#include <QString>

#include <optional>

// A rule's "no": the kind of box it is told in, its text and, rarely, a caption of its own.
// Guards return one (std::optional<Recusa>, empty when they let the action pass); rules raise
// one with recusa(). It is told the moment it is raised, through the one error path
// (MostraRecusa), and then ends the operation as a SilentAbort, so every caller that already
// ends quietly on SilentAbort (the event loop, a unit of work, a test) needs nothing new and
// may still read what was refused:
//
//   if (quantidade <= 0)
//       recusa(Prompter::Kind::Error, "Quantidade inválida");
//   recusa(guardas.primeira(estado));                  // nothing happens when none refused
//
// A Recusa thrown as it is, without recusa(), is told by ControleDeErroException when it
// reaches the event loop.
class Recusa : public SilentAbort {
public:
    Recusa(Prompter::Kind tipo, QString texto, QString titulo = {});

    Prompter::Kind tipo;
    QString texto;
    // Empty: the kind's standard caption.
    QString titulo;
    // Set once the user was told.
    bool mostrada = false;

    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QByteArray m_utf8;
};

// Tells the refusal and throws it.
[[noreturn]] void recusa(Recusa r);
[[noreturn]] void recusa(Prompter::Kind tipo, const QString &texto, const QString &titulo = {});
// The same for a guard's answer; an empty one lets the operation go on.
void recusa(const std::optional<Recusa> &r);
