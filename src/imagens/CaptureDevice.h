#pragma once

#include <QImage>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

// A video capture device of the workstation, as the webcam window drives it: the names of the
// devices, start and stop by name, and every new frame as a picture on the user-interface
// thread. The program uses Qt Multimedia (CaptureDeviceQt); tests give frames of their own.
class CaptureDevice : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual QStringList dispositivos() = 0;
    // False when the device cannot start (or is not there).
    virtual bool liga(const QString &nome) = 0;
    virtual void desliga() = 0;
    virtual bool ligado() const = 0;

    // The workstation's devices: `fabrica`'s when set, else Qt Multimedia's.
    static std::unique_ptr<CaptureDevice> cria();
    static inline std::function<std::unique_ptr<CaptureDevice>()> fabrica;

signals:
    void quadro(const QImage &imagem);
};
