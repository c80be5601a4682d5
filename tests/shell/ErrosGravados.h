#pragma once

#include "base/ControleDeErro.h"
#include "base/SilentAbort.h"
#include "data/DbError.h"

#include <QStringList>

// Errors that reach the program's error path are written to `erros` (their message) instead of
// being shown, until DefineTradutorDeErros(nullptr); a silent abort is no error.
inline void gravaErrosEm(QStringList &erros)
{
    DefineTradutorDeErros([&erros](std::exception_ptr e) {
        try {
            std::rethrow_exception(e);
        } catch (const SilentAbort &) {
        } catch (const DataError &d) {
            erros << d.message();
        } catch (const std::exception &x) {
            erros << QString::fromUtf8(x.what());
        }
        return true;
    });
}
