#pragma once

#include "data/Dataset.h"

#include <QObject>
#include <QTimer>

class Transaction;

// What every incremental-search lookup keeps: the timer that ticks while the user types, the
// ticks counted since the last change, whether the text changed since the last search, and the
// list the search fills (Query1, read-only). The search runs TicksAteBuscar ticks after the
// last key (the rule is in BuscaIncremental.h); each lookup says how long a tick lasts and
// what its tick does.
//
//   class TConsultaFor : public ConsultaIncremental {
//       static constexpr int IntervaloTimer = 100;
//       TConsultaFor(Transaction &tr, QObject *parent)
//           : ConsultaIncremental(tr, IntervaloTimer, parent) {}
//       void Timer1Timer() override;   // TickDaBusca, then ExecutaBusca
//   };
class ConsultaIncremental : public QObject {
    Q_OBJECT
public:
    static constexpr int TicksAteBuscar = 10;

    // A tick of Timer1.
    virtual void Timer1Timer() = 0;

    int ContaTicks = 0;
    bool BuscaAlterada = false;
    QTimer Timer1;
    Dataset Query1;

protected:
    // `intervalo`: the tick in milliseconds. The timer is not started.
    ConsultaIncremental(Transaction &tr, int intervalo, QObject *parent);
};
