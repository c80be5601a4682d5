#pragma once

#include "imagens/Scanner.h"

// Scanning through the SANE library: the devices it finds (the network's too, as sane.d
// configures), their resolution, mode, source and scan area, and one page read with the
// settings chosen. The library is started for
// each call and left again, so a device plugged in meanwhile is seen by the next scan.
class ScannerSane : public Scanner {
public:
    bool disponivel() override;
    QStringList dispositivos() override;
    OpcoesScanner opcoes(const QString &dispositivo) override;
    QImage digitaliza(const QString &dispositivo, const AjustesScanner &ajustes) override;
};
