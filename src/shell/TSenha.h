#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class ContextoSistema;
class Dataset;
class TDados;
class TSenhaFalhas;

// The rules of the login window: who may log in, with which password, on which day and at
// which hour. The user is picked by code, registration number, name or fingerprint; the
// password is checked against USUARIOS.SENHA (or, for a directory account, against the
// directory). Failed attempts are counted per user in the main database (TSenhaFalhas), so
// restarts and other workstations share the count; the tenth in a row blocks the account, and
// a blocked account gets the same refusal whatever password is typed. The name list carries
// codes and names only; the central data module's `Vendedor` holds the chosen user's row
// alone, read again when the password is checked, and stands on the logged user afterwards.
//
// The window (TSenhaWindow) shows the state kept here, reports which control has the focus and
// passes on clicks and keys; the logic asks it to move the focus (focar) and to close with a
// result (fechar). Messages go through the current Prompter. A refusal that ends the program
// asks ContextoSistema::pedirEncerramento() and closes the window with Cancela; a refusal that
// needs no further message throws SilentAbort, which the window swallows.
//
// One instance per showing of the login window.
//
//   TSenha senha(ctx);
//   senha.FormCreate();
//   senha.FormShow();
//   senha.setCodigo("2"); senha.w_CodigoExit();
//   senha.setSenha("farmacia"); senha.LogarClick();   // resultado() == TSenha::Ok
class TSenha : public QObject {
    Q_OBJECT
public:
    // The controls of the window that the rules look at.
    enum class Controle { Nenhum, Codigo, Nome, Senha, Logar, LimparSenha, Sair, Digital };
    // The keys the form's key handler tells apart; Outra is any other typed character.
    enum class Tecla { Enter, Esc, ScrollLock, Outra };
    // What the window does with a key after the rules saw it.
    enum class Efeito { NaoTratada, Engolida, ProximoControle };
    // Modal results.
    enum Resultado { Nenhum = 0, Ok = 1, Cancela = 2 };

    struct Usuario {
        int codigo = 0;
        QString nome;
    };

    explicit TSenha(ContextoSistema &ctx, QObject *parent = nullptr);
    ~TSenha() override;

    // --- what the window shows
    QString w_Codigo() const { return m_codigo; }
    QString Password() const { return m_senha; }
    // The user chosen in the name list; 0 for none.
    int selecionado() const { return m_selecionado; }
    QString LabelTopo() const;
    // The names of the list (users not switched off), in name order.
    QList<Usuario> usuarios() const { return m_usuarios; }
    bool digitalVisivel() const { return true; }
    // The failed attempts in a row of the user whose password was last refused.
    int vezes() const { return m_vezes; }
    Resultado resultado() const { return m_resultado; }
    bool fechada() const { return m_resultado != Nenhum; }
    Controle foco() const { return m_foco; }

    // --- what the user did to the controls
    void setCodigo(const QString &texto);
    void setSenha(const QString &texto);
    void setFoco(Controle c) { m_foco = c; }

    // --- handlers
    void FormCreate();
    void FormShow();
    void FormActivate();
    // The code box was left.
    void w_CodigoExit();
    // A name was chosen in the list.
    void DBLookupComboBox1Click(int codigo);
    // "Logar" (panel, label or picture) clicked.
    void LogarClick();
    // "Limpar Senha" clicked.
    void LimparSenhaClick();
    // "Sair do Sistema" clicked.
    void SairClick();
    // The fingerprint button.
    void sbDigitalClick();
    // The form's key handler: Enter in the password box, any key on the panels, Esc, Enter
    // elsewhere and Scroll Lock.
    Efeito FormKeyDown(Tecla tecla);

    // --- settings
    // The server's date and time, against which validity and working hours are checked.
    std::function<QDateTime()> Agora;
    // The operating-system user name that picks the preselected code in user.ini.
    std::function<QString()> NomeUsuarioSistema;
    // Switches the main window's shortcut bar off (the user's BARRAPROG is "N").
    std::function<void()> EscondeBarraAtalho;
    // Maximises the main window behind the login.
    std::function<void()> MaximizaPrincipal;

    // Compares two passwords in a time that does not depend on where they differ.
    static bool SenhasIguais(const QString &a, const QString &b);
    // The code box's text as the check reads it: six characters are cut to five and read
    // as a number; then one leading "0" is dropped.
    static QString CodigoNormalizado(const QString &texto);

signals:
    void mudou();
    void listaMudou();
    void focar(TSenha::Controle controle);
    void fechar(int resultado);

private:
    enum class Via { Enter, Clique, Painel, Digital };
    struct Caudas {
        QString validade;
        QString horario;
        QString terminou;
    };

    TDados &dados() const;
    Dataset &vendedor() const;
    TSenhaFalhas &falhas();
    void leUsuarios();
    bool abreUsuario(int codigo);
    void esqueceUsuario();
    std::optional<int> procuraUsuario(int numero);
    void focaliza(Controle c);
    void fecha(Resultado r);
    void encerra();
    void restauraUsuario();
    void verificaValidade(const Caudas &caudas);
    void verificaSenha(Via via);
    void tentativaFalha(int codigo);
    bool bloqueado(int codigo);
    void registraBloqueio(int codigo);
    void aplicaEmpresaPreferida();
    void marcaUsuarioNaConexao();

    ContextoSistema &m_ctx;
    QString m_codigo;
    QString m_senha;
    int m_selecionado = 0;
    int m_vezes = 0;
    QList<Usuario> m_usuarios;
    // The user `Vendedor` stood on before this window showed, put back unless someone logs in.
    int m_usuarioAnterior = 0;
    bool m_restaurado = true;
    std::unique_ptr<TSenhaFalhas> m_falhas;
    Controle m_foco = Controle::Nenhum;
    Resultado m_resultado = Nenhum;
};
