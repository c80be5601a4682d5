#pragma once

#include <QtGlobal>

class QWidget;
class TDados;

// Prints or previews the printed request for the screens that offer it (the request screen,
// the viewer and the exit's request list), through one kept report.
class TRelPVWindow {
public:
    // Previews request `numero` (or prints it when `direto`), items summed per product when
    // `condensado`.
    static void imprime(TDados &dados, QWidget *dono, qint64 numero, bool condensado, bool direto);
};
