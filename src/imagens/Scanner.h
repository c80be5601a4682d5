#pragma once

#include <QImage>
#include <QStringList>

#include <functional>
#include <memory>

// A document scanner of the workstation: the devices that answer and one page from one of
// them. The program scans through SANE (ScannerSane); tests put a source of their own in
// `fabrica`.
class Scanner {
public:
    virtual ~Scanner() = default;

    // False when the scanning library itself cannot start.
    virtual bool disponivel() = 0;
    // The names of the devices that answer now (empty when none).
    virtual QStringList dispositivos() = 0;
    // One page of `dispositivo`; a null picture when the user cancelled at the device. Device
    // and transfer errors throw std::runtime_error with their text.
    virtual QImage digitaliza(const QString &dispositivo) = 0;

    // The workstation's scanner: `fabrica`'s when set, else SANE's.
    static std::unique_ptr<Scanner> cria();
    static inline std::function<std::unique_ptr<Scanner>()> fabrica;
};
