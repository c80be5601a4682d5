#pragma once

#include <QObject>
#include <QString>

class ContextoSistema;
class TDados;
class TPrincipal;

// The work that follows a successful login, step after step: refuse a user barred from this
// stock, record the login, deliver the user's one-time message and today's birthdays, enable
// the menu items the user's rights allow, the reorder-point notice, the shared catalogues, the
// schema additions, the installation options of the menu and the workstation's start screen.
// The logged user is the current row of the central data module's `Vendedor`.
//
// Every step runs on the user-interface thread. Started with inicia(), the steps are queued one
// by one, so the event loop handles the main window's messages between them; the object
// deletes itself after the last step (or after the step that stopped the sequence). Tests run
// the whole sequence at once with executa().
//
// What the steps do to the main window goes through Janela, which the window layer
// implements (PerfilUsuarioWindow); the status texts go to the main window's logic.
//
//   auto *perfil = new PerfilUsuario(ctx, principal, janela, argumento2, &principal);
//   perfil->inicia();
class PerfilUsuario : public QObject {
    Q_OBJECT
public:
    // The main window as the steps see it. Menu positions are those of the program table:
    // (top-level index, second-level index or -1 for a top-level menu, third-level index or
    // -1).
    class Janela {
    public:
        virtual ~Janela() = default;
        // Enables the item; false when the menu has no item at that position.
        virtual bool habilitaItem(int horizontal, int vertical, int submenu) = 0;
        // Every item of the three levels enabled.
        virtual void habilitaTudo() = 0;
        virtual void setItemVisivel(int horizontal, int vertical, int submenu, bool visivel) = 0;
        virtual void setCaptionItem(int horizontal, int vertical, int submenu, const QString &caption) = 0;
        // Brings the main window up while the catalogues open.
        virtual void mostraPrincipal() = 0;
        // Today's birthdays among the users.
        virtual void LembreteAniversariantes() = 0;
        // The notice of the products at their reorder point (shown when it has any).
        virtual void AvisoPontoPedido() = 0;
        // Ctrl together with the key of `tecla` (a digit or a capital letter), as the menu's
        // shortcuts see it.
        virtual void pressionaCtrl(QChar tecla) = 0;
    };

    // Installation options of the menu. An installation whose company profile (the company
    // parameter PerfilEmpresa, upper-cased) is `perfil` gets the reduced menu; one whose
    // company tax number is `cnpj` calls the patient audit "Consumo do Paciente". An empty
    // value matches no installation.
    struct OpcoesInstalacao {
        QString perfil = QStringLiteral("CLINICA");
        QString cnpj;
    };

    PerfilUsuario(ContextoSistema &ctx, TPrincipal &principal, Janela &janela, QString argumento2,
                  QObject *parent = nullptr);
    ~PerfilUsuario() override;

    OpcoesInstalacao opcoes;

    // Queues the steps on the event loop; the object deletes itself when they are done.
    void inicia();
    // Runs every step now, in order. False when a step stopped the sequence.
    bool executa();

    // The steps, in their order; each answers whether the sequence goes on. A step that throws
    // stops it, its error shown through the program's error path.
    static constexpr int QuantidadePassos = 17;
    bool passo(int numero);

    // Appends this run's login row and keeps its key in ContextoSistema::xxLogUsuario.
    void GuardaLoginUser(int User);

signals:
    void terminou();

private:
    TDados &dados() const;
    int usuario() const;
    bool perfilReduzido() const;
    void proximoPasso(int numero);
    void identificaUsuario();
    bool verificaEstoque();
    void mensagemUnica();
    void habilitaMenu();
    void opcaoAuditoriaSaida();
    void opcaoConsumoPaciente();
    void avisoPontoPedido();
    void abreCatalogos();
    void escondeItensReduzidos();
    void telaInicial();
    void setCaption(const QString &captionTabela, const QString &caption);
    void setVisivel(const QString &captionTabela, bool visivel);

    ContextoSistema &m_ctx;
    TPrincipal &m_principal;
    Janela &m_janela;
    QString m_argumento2;
};
