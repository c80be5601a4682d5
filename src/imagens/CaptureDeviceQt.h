/*
 * Declares the webcam source built on a capture session, a video sink and a replaceable camera.
 */
#pragma once

#include "imagens/CaptureDevice.h"

class QCamera;
class QMediaCaptureSession;
class QVideoSink;

// Webcams through Qt Multimedia: the video inputs QMediaDevices lists, by description.
class CaptureDeviceQt : public CaptureDevice {
    Q_OBJECT
public:
    explicit CaptureDeviceQt(QObject *parent = nullptr);
    ~CaptureDeviceQt() override;
    QStringList dispositivos() override;
    bool liga(const QString &nome) override;
    void desliga() override;
    bool ligado() const override;

private:
    // Null while the device is off; ligado() tests just this pointer, which liga() sets and
    // desliga() clears.
    QCamera *m_camera = nullptr;
    QMediaCaptureSession *m_sessao = nullptr;
    QVideoSink *m_saida = nullptr;
};
