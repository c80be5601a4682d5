#pragma once

#include "imagens/Scanner.h"

// Scanning through the SANE library: the devices it finds (the network's too, as sane.d
// configures) and one page read with the device's current options. The library is started for
// each call and left again, so a device plugged in meanwhile is seen by the next scan.
class ScannerSane : public Scanner {
public:
    bool disponivel() override;
    QStringList dispositivos() override;
    QImage digitaliza(const QString &dispositivo) override;
};
