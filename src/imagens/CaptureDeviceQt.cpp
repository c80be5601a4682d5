/*
 * Turns a webcam into a stream of pictures through one capture session and one video sink that
 * last as long as the object. liga() puts a new camera into the session, the sink reports its
 * frames, and the constructor's handler passes them on as quadro().
 */
#include "imagens/CaptureDeviceQt.h"

#include <QCamera>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QVideoFrame>
#include <QVideoSink>

std::unique_ptr<CaptureDevice> CaptureDevice::cria()
{
    if (fabrica)
        return fabrica();
    return std::make_unique<CaptureDeviceQt>();
}

CaptureDeviceQt::CaptureDeviceQt(QObject *parent)
    : CaptureDevice(parent)
    , m_sessao(new QMediaCaptureSession(this))
    , m_saida(new QVideoSink(this))
{
    m_sessao->setVideoSink(m_saida);
    connect(m_saida, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &f) {
        const QImage img = f.toImage();
        if (!img.isNull())
            emit quadro(img);
    });
}

CaptureDeviceQt::~CaptureDeviceQt()
{
    desliga();
}

QStringList CaptureDeviceQt::dispositivos()
{
    QStringList nomes;
    for (const QCameraDevice &d : QMediaDevices::videoInputs())
        nomes << d.description();
    return nomes;
}

bool CaptureDeviceQt::liga(const QString &nome)
{
    desliga();
    for (const QCameraDevice &d : QMediaDevices::videoInputs()) {
        if (d.description() != nome)
            continue;
        m_camera = new QCamera(d, this);
        m_sessao->setCamera(m_camera);
        m_camera->start();
        // A camera not yet active but without error counts as started; with an error it is torn
        // down, so ligado() goes back to false.
        if (m_camera->isActive() || m_camera->error() == QCamera::NoError)
            return true;
        desliga();
        return false;
    }
    return false;
}

void CaptureDeviceQt::desliga()
{
    if (!m_camera)
        return;
    m_camera->stop();
    // The session lets go of the camera before it is deleted.
    m_sessao->setCamera(nullptr);
    delete m_camera;
    m_camera = nullptr;
}

bool CaptureDeviceQt::ligado() const
{
    return m_camera != nullptr;
}
