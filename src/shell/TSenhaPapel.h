#pragma once

#include "data/Dataset.h"

#include <QList>
#include <QObject>
#include <QString>

#include <vector>

class ContextoSistema;
struct DigitalGuardada;

// The rules of the signature dialog "Senha": a document screen makes a user prove who signs,
// by typing the password of the user register or laying a finger on the reader. The dialog
// only confirms identity; the caller writes the signature.
//
// `Usuario` lists the users who may sign (ATIVO "S" or empty), by name, without their
// passwords; its current row is the selected user and, after a confirmation, the signer. The
// password typed is checked against the one stored for that user when "&Ok" is pressed. Each showing starts on the logged user
// (FormActivate), whatever the caller preselected. A code typed for a user who is not in the
// list (blocked, cancelled, unknown) is refused with a warning and leaves nobody selected, so
// a password is never checked against another user than the one the box shows.
//
// The calling contract (the one instance of the program, TSenhaPapelWindow::instancia()):
//
//   TSenhaPapelWindow &senha = TSenhaPapelWindow::instancia(this);
//   senha.logica().setPassword(QString());
//   senha.logica().x_Usuario = QString::number(pedido.CODIGO);
//   if (senha.exec() == TSenhaPapel::Ok)
//       assinante = senha.logica().UsuarioCODIGO();
class TSenhaPapel : public QObject {
    Q_OBJECT
public:
    enum Resultado { Nenhum = 0, Ok = 1, Cancela = 2 };
    enum class Controle { Codigo, Nome, Senha, Ok };

    struct Linha {
        int codigo = 0;
        QString nome;
    };

    explicit TSenhaPapel(ContextoSistema &ctx, QObject *parent = nullptr);
    ~TSenhaPapel() override;

    Dataset Usuario;
    // The code of the user the caller expects to sign; kept, not read.
    QString x_Usuario;

    static QString Caption() { return QStringLiteral("Senha"); }

    // --- what the window shows
    QString w_Codigo() const { return m_codigo; }
    QString Password() const { return m_senha; }
    // The user selected in the name list; 0 for none.
    int selecionado() const { return m_selecionado; }
    QList<Linha> usuarios();
    Resultado resultado() const { return m_resultado; }
    // The signer: the selected user's code (0 for none).
    int UsuarioCODIGO() const;

    // --- what the user did
    void setCodigo(const QString &texto) { m_codigo = texto; }
    void setPassword(const QString &texto) { m_senha = texto; }

    // --- handlers
    // Every showing: the logged user selected, the list read again.
    void FormActivate();
    // Reopens the list and selects `codigo` as the code box would.
    void SelecionaUsuario(int codigo);
    // The code box was left.
    void w_CodigoExit();
    // A name chosen in the list.
    void DBLookupComboBox1Click(int codigo);
    void OkClick();
    void LimparClick();
    void CancelarClick();
    // The fingerprint button.
    void sbDigitalClick();

signals:
    void mudou();
    void listaMudou();
    void focar(TSenhaPapel::Controle controle);
    void fechar(int resultado);

private:
    void abreUsuario();
    void seleciona(int codigo);
    void fecha(Resultado r);
    bool confere();
    void carregaIndice();

    ContextoSistema &m_ctx;
    QString m_codigo;
    QString m_senha;
    int m_selecionado = 0;
    Resultado m_resultado = Nenhum;
    // Templates of the users who may sign by finger, read on the first fingerprint use.
    bool m_indicePendente = true;
    std::vector<DigitalGuardada> m_digitais;
};
