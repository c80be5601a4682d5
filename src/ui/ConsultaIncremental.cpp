/*
 * Ties a lookup's timer to the derived class's Timer1Timer() and makes its query read-only.
 */
#include "ui/ConsultaIncremental.h"

ConsultaIncremental::ConsultaIncremental(Transaction &tr, int intervalo, QObject *parent) : QObject(parent), Query1(tr)
{
    Timer1.setInterval(intervalo);
    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    Query1.setReadOnly(true);
}
