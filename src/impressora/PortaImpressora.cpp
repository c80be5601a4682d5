/*
 * Sends raw bytes to a printer port in the order abre(), escreve() or linha(), fecha(). A device
 * or file gets each write at once, while a CUPS job gathers in m_trabalho and leaves only at
 * fecha(), so an object destroyed before that drops the job. Bad settings are told to the user and
 * end in SilentAbort; failures while opening, writing or sending throw ErroPorta.
 */
#include "impressora/PortaImpressora.h"

#include "base/Prompter.h"
#include "base/SilentAbort.h"
#include "core/ContextoSistema.h"
#include "core/IniFile.h"
#include "core/Parametros.h"
#include "impressora/Cp1252.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <cups/cups.h>

namespace {

const QString PrefixoCups = QStringLiteral("cups:");

// Never returns, which lets confere() go on to its next test, or return the port, without an else.
[[noreturn]] void recusa(const QString &texto)
{
    Prompter::current().error(texto);
    throw SilentAbort();
}

void enviaCups(const QString &fila, const QByteArray &bytes)
{
    const QByteArray nome = fila.toUtf8();
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, nome.constData(), "Zelvaro", 0, nullptr);
    // Job number 0 is how CUPS reports that no job was created, so there is nothing to cancel yet.
    if (job == 0)
        throw ErroPorta(QStringLiteral("Não foi possível enviar à fila de impressão \"%1\": %2")
                            .arg(fila, QString::fromUtf8(cupsLastErrorString())));
    bool enviado = cupsStartDocument(CUPS_HTTP_DEFAULT, nome.constData(), job, "Zelvaro", CUPS_FORMAT_RAW, 1)
                   == HTTP_STATUS_CONTINUE;
    enviado = enviado
              && cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.constData(), size_t(bytes.size())) == HTTP_STATUS_CONTINUE;
    // The finish call stands before "&& enviado" so that it runs even after a failed start or
    // write; the other way round, && would skip it.
    enviado = cupsFinishDocument(CUPS_HTTP_DEFAULT, nome.constData()) == IPP_STATUS_OK && enviado;
    if (!enviado) {
        // The reason is read before cupsCancelJob(), which may replace the last error with its own
        // result.
        const QString motivo = QString::fromUtf8(cupsLastErrorString());
        cupsCancelJob(nome.constData(), job);
        throw ErroPorta(QStringLiteral("Não foi possível enviar à fila de impressão \"%1\": %2").arg(fila, motivo));
    }
}

} // namespace

PortaImpressora::PortaImpressora(const QString &porta) : m_porta(porta) {}

PortaImpressora::~PortaImpressora() = default;

bool PortaImpressora::nomeWindows(const QString &porta)
{
    // Matches a whole device name in any letter case with an optional colon, such as "lpt1:" or
    // "COM12"; "/dev/usb/lp0" does not match. Share paths are caught by their two leading
    // backslashes.
    static const QRegularExpression dispositivo(QStringLiteral(R"(^(LPT\d|COM\d{1,3}|PRN|AUX|NUL)\:?$)"),
                                                QRegularExpression::CaseInsensitiveOption);
    const QString p = porta.trimmed();
    return dispositivo.match(p).hasMatch() || p.startsWith(QStringLiteral("\\\\"));
}

QString PortaImpressora::confere(const QString &porta, const QString &chave)
{
    if (porta.trimmed().isEmpty())
        recusa(QStringLiteral("Impressora não configurada: informe no arquivo USER.INI, chave [impressao], o "
                              "parametro %1 (um dispositivo como /dev/usb/lp0, um arquivo ou cups:<fila>).")
                   .arg(chave));
    if (nomeWindows(porta))
        recusa(QStringLiteral("A porta \"%1\" do parametro %2 (USER.INI, chave [impressao]) é um nome do Windows. "
                              "Informe um dispositivo como /dev/usb/lp0, um arquivo ou cups:<fila>.")
                   .arg(porta.trimmed(), chave));
    return porta;
}

// A running context without a settings file falls through to user.ini in the program's folder; a
// context that has one is final, even when the key is missing there.
QString PortaImpressora::daConfiguracao(const QString &chave)
{
    // The workstation's settings the program opened (a terminal-server client's own file
    // among them), else user.ini beside the program.
    if (ContextoSistema::existe())
        if (const IniFile *ini = ContextoSistema::atual().IniUsuario())
            return confere(ini->readString(QStringLiteral("impressao"), chave), chave);
    const IniFile userIni(QDir(PastaDoPrograma()).filePath(QStringLiteral("user.ini")));
    return confere(userIni.readString(QStringLiteral("impressao"), chave), chave);
}

void PortaImpressora::abre()
{
    // Drops bytes left by a job that was opened but never closed.
    m_trabalho.clear();
    // For a queue no file is created, and a null m_arquivo is how escreve() and fecha() recognise
    // one. A wrong queue name therefore shows up only at fecha().
    if (!m_porta.startsWith(PrefixoCups, Qt::CaseInsensitive)) {
        m_arquivo = std::make_unique<QFile>(m_porta);
        // Truncate is harmless on a device and needed on a file a longer job wrote before.
        if (!m_arquivo->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
            throw ErroPorta(QStringLiteral("Não foi possível abrir a porta da impressora \"%1\": %2")
                                .arg(m_porta, m_arquivo->errorString()));
    }
    // Set last, so a failed open leaves the port closed and escreve() refuses to write.
    m_aberta = true;
}

void PortaImpressora::escreve(const QByteArray &bytes)
{
    if (!m_aberta)
        throw ErroPorta(QStringLiteral("A porta da impressora \"%1\" não está aberta").arg(m_porta));
    if (!m_arquivo) {
        m_trabalho += bytes;
        return;
    }
    // A short write counts as a failure too, since a label program cut in the middle is of no use.
    if (m_arquivo->write(bytes) != bytes.size())
        throw ErroPorta(QStringLiteral("Erro de gravação na porta da impressora \"%1\": %2")
                            .arg(m_porta, m_arquivo->errorString()));
}

void PortaImpressora::linha(const QString &texto)
{
    escreve(Cp1252::linha(texto));
}

void PortaImpressora::fecha()
{
    if (!m_aberta)
        return;
    // Cleared before sending: if enviaCups() throws, another fecha() does nothing and the job is
    // not sent twice.
    m_aberta = false;
    if (m_arquivo) {
        m_arquivo->close();
        m_arquivo.reset();
        return;
    }
    // Empties the member before the send, so a failed job cannot become the start of the next one.
    const QByteArray trabalho = std::exchange(m_trabalho, {});
    enviaCups(m_porta.mid(PrefixoCups.size()), trabalho);
}
