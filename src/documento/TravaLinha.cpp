/*
 * Repeats a locking select until it succeeds, fails for a reason other than a lock conflict, or
 * runs out of waiting time.
 */
#include "documento/TravaLinha.h"

#include "base/Recusa.h"
#include "data/DbError.h"
#include "data/ObservaConflito.h"
#include "data/Query.h"

#include <QElapsedTimer>
#include <QThread>

bool TravaLinha(Transaction &tr, const QString &sql, const QVariantMap &parametros, const QString &emUso, int esperaMs)
{
    QElapsedTimer desde;
    desde.start();
    for (;;) {
        Query q(tr);
        q.setSql(sql);
        for (auto it = parametros.constBegin(); it != parametros.constEnd(); ++it)
            q.setParam(it.key(), it.value());
        try {
            // The refusal names no workstation.
            const ConflitoTratadoAqui semEndereco;
            q.open();
        } catch (const DbError &e) {
            if (!e.isLockConflict())
                throw;
            // Tested after a failed try, so esperaMs 0 refuses on the first conflict; with 50,
            // tries repeat about 20 ms apart until 50 ms have passed.
            if (desde.elapsed() >= esperaMs)
                recusa(Prompter::Kind::Warning, emUso);
            QThread::msleep(20);
            continue;
        }
        const bool existe = !q.eof();
        q.close();
        return existe;
    }
}
