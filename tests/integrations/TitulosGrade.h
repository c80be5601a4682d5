#pragma once

#include "ui/DBGrid.h"

#include <QStringList>

// The column titles a grid shows, left to right.
inline QStringList titulos(const DBGrid &g)
{
    QStringList t;
    for (int c = 0; c < g.model()->columnCount(); ++c)
        t << g.model()->headerData(c, Qt::Horizontal).toString();
    return t;
}
