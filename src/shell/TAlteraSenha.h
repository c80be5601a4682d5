#pragma once

#include <QObject>
#include <QString>

class ContextoSistema;
class Dataset;

// The rules of the own-password window "   Alterar Senha": the logged user types the old
// password, the new one and its confirmation; a right old password, a confirmation that
// matches and a new password that keeps the password rules (RegrasSenha) are written into the
// user's row of the central data module's `Vendedor`, with SOLICITASENHA "N" so the next login
// does not ask again. Each refusal is a message and a SilentAbort; nothing is written then.
//
// The main window shows it after a login whose user must change the password; it closes only
// after a successful change (fechada(), signal fechar()).
//
//   TAlteraSenha altera(ctx);
//   altera.SenhaAntiga = "farmacia"; altera.NovaSenha = altera.ConfirmaSenha = "farmacia2026";
//   altera.AlterarClick();   // fechada() == true
class TAlteraSenha : public QObject {
    Q_OBJECT
public:
    explicit TAlteraSenha(ContextoSistema &ctx, QObject *parent = nullptr);

    // The three masked boxes.
    QString SenhaAntiga;
    QString NovaSenha;
    QString ConfirmaSenha;

    static QString Caption() { return QStringLiteral("   Alterar Senha"); }

    // "Alterar".
    void AlterarClick();
    bool fechada() const { return m_fechada; }

    // The logged user's row of the central data module's `Vendedor`, read again when it
    // holds no row or another user's.
    static Dataset &RegistroUsuario(ContextoSistema &ctx);

signals:
    void fechar();

private:
    ContextoSistema &m_ctx;
    bool m_fechada = false;
};
