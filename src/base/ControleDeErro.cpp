/*
 * Sorts an escaped exception by rethrowing it in nested try blocks: refusals and silent aborts end
 * first, then the installed translator is asked, and what is left becomes a warning box, a log
 * line or, for grid index messages, nothing. One process-wide translator is shared by its setter
 * and this path.
 */
#include "base/ControleDeErro.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "base/SilentAbort.h"

#include <QLatin1String>
#include <QString>
#include <QtGlobal>

namespace {

TradutorDeErros &tradutor()
{
    static TradutorDeErros t;
    return t;
}

// Raised by grids while they repaint during a change of their data: nothing the user can act on.
bool mensagemDeGrade(const QString &texto)
{
    for (const char *grade : {"Indice de grade fora de faixa", "Grid index out range", "Grid index out of range",
             "XSQLDA index out of range"}) {
        if (texto == QLatin1String(grade))
            return true;
    }
    return false;
}

} // namespace

void DefineTradutorDeErros(TradutorDeErros t)
{
    tradutor() = std::move(t);
}

void MostraRecusa(const Recusa &r) noexcept
{
    try {
        Prompter::current().message(r.tipo, r.texto, Prompter::Ok, r.titulo);
    } catch (...) {
        qWarning("zelvaro: %s", qPrintable(r.texto));
    }
}

void ControleDeErroException(std::exception_ptr erro) noexcept
{
    if (!erro)
        return;
    QString texto;
    try {
        try {
            // Recusa derives from SilentAbort, so its handler must stand first or an untold
            // refusal would end without a message.
            std::rethrow_exception(erro);
        } catch (const Recusa &r) {
            if (!r.mostrada)
                MostraRecusa(r);
            return;
        } catch (const SilentAbort &) {
            return;
        } catch (...) {
        }
        // An empty std::function tests false, so nothing is called when no translator is
        // installed.
        if (tradutor() && tradutor()(erro))
            return;
        try {
            std::rethrow_exception(erro);
        } catch (const std::exception &e) {
            texto = QString::fromUtf8(e.what());
        } catch (...) {
            qWarning("zelvaro: an error of unknown type reached the event loop");
            return;
        }
        if (mensagemDeGrade(texto))
            return;
        Prompter::current().warning(texto);
    } catch (...) {
        // Prompter::current() throws when none is installed; the text already read then goes to
        // the log.
        if (!texto.isEmpty())
            qWarning("zelvaro: %s", qPrintable(texto));
    }
}
