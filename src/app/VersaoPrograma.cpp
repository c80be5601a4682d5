/*
 * Returns the version fixed at compile time by the ZELVARO_VERSION macro.
 */
#include "app/VersaoPrograma.h"

QString VersaoDoPrograma()
{
    return QStringLiteral(ZELVARO_VERSION);
}
