#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <stdexcept>

class QFile;

// The program's one raw printer output: label programs and device texts go through it byte for
// byte, with no driver in between. A port is named by user.ini [impressao] (`portprint`,
// `portprint2`) and is one of
//  - a device or file path ("/dev/usb/lp0", "/tmp/etiquetas.prn"), created or overwritten at
//    abre() and written as given;
//  - "cups:<fila>", a CUPS queue that takes the job raw (no filter touches the bytes); the job
//    is sent whole at fecha(), so a failure half-way never leaves half a label program queued.
// A port that cannot be opened or written throws ErroPorta with the reason; nothing is retried.
//
//   PortaImpressora porta(PortaImpressora::daConfiguracao(QStringLiteral("portprint")));
//   porta.abre();
//   porta.linha(QStringLiteral("N"));
//   porta.fecha();
class PortaImpressora {
public:
    explicit PortaImpressora(const QString &porta);
    ~PortaImpressora();
    PortaImpressora(const PortaImpressora &) = delete;
    PortaImpressora &operator=(const PortaImpressora &) = delete;

    // The port named by [impressao] `chave` of the workstation's settings (the user.ini the
    // program opened, else the one beside the program). A missing key, or a
    // Windows port name (LPT1, COM2, PRN, a \\server\share path) that means nothing here, is
    // told to the user naming the key, and the operation ends (SilentAbort): nothing is sent.
    static QString daConfiguracao(const QString &chave);
    // The same check for a port name read elsewhere; the message names `chave`.
    static QString confere(const QString &porta, const QString &chave);
    static bool nomeWindows(const QString &porta);

    const QString &porta() const { return m_porta; }

    void abre();
    // Bytes as they stand.
    void escreve(const QByteArray &bytes);
    // The text in Windows-1252 and CR LF.
    void linha(const QString &texto);
    void fecha();

private:
    QString m_porta;
    std::unique_ptr<QFile> m_arquivo;
    QByteArray m_trabalho; // a CUPS job, sent at fecha()
    bool m_aberta = false;
};

// A port that could not be opened or written; what() is the Portuguese message.
class ErroPorta : public std::runtime_error {
public:
    explicit ErroPorta(const QString &texto) : std::runtime_error(texto.toStdString()) {}
};
