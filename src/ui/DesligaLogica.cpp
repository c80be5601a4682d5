/*
 * Disconnects the logic's whole object tree, found recursively, from the window.
 */
#include "ui/DesligaLogica.h"

#include <QObject>

void desligaLogica(QObject &logica, QObject &janela)
{
    for (QObject *parte : logica.findChildren<QObject *>())
        parte->disconnect(&janela);
    logica.disconnect(&janela);
}
