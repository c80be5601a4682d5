#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class ContextoSistema;

// Sending a text message to a Brazilian mobile phone through the SMS gateway of the company
// parameter `enderecosms`: the checks of the sender, the number and the text, the text with the
// company's nickname, the sender and a reply line, and one GET to the gateway. Only a 2xx answer
// counts as sent. Writes nothing to the databases.
class TSMS : public QObject {
    Q_OBJECT
public:
    explicit TSMS(ContextoSistema &ctx, QObject *parent = nullptr);

    // The gateway used when `enderecosms` is empty.
    static QString GatewayPadrao() { return QStringLiteral("http://servidorsms:8080"); }
    static QStringList MensagensPadrao();

    // The boxes of the page "Mensagem": "Enviado por", the phone's eleven digits, the text.
    QString enviadopor;
    QString telefone;
    QString mensagem;

    // The gateway's base address, read on creation.
    QString cgi;

    // On activation and on "Fechar": "Enviado por" takes the logged user's name.
    void FormActivate();
    void FecharClick();

    // The checks in order; false after the first failure's message.
    bool Valida() const;
    // The reply line from the logged user's mobile number.
    QString LinhaResposta() const;
    // The message as it travels (blanks between its parts, encoded when the URL is built).
    QString Texto() const;
    QString Url() const;
    // "Enviar SMS": true when the gateway took the message.
    bool EnviarSMSClick();

    bool enviando() const { return m_enviando; }

signals:
    void enviandoMudou(bool enviando);

private:
    void leUsuario();

    ContextoSistema &m_ctx;
    QString m_nomeUsuario;
    QString m_celular;
    bool m_enviando = false;
};
