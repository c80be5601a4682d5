#pragma once

#include "core/Cor.h"
#include "shell/NomeClienteTerminal.h"
#include "shell/RecursoVersao.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

class ContextoSistema;
class TDados;
class TSGBD;

// The rules of the main window: its creation (arguments, settings files, regional settings,
// version, workstation address), its first show (the current company row, negative balances,
// the title bar), its first activation (login, unread mail, the profile work that follows),
// the close query, the rules of the toolbar buttons and the "Informações sobre Campos" text.
// It publishes the run-wide values into the system context and keeps what the window shows in
// `tela()`, announcing every change with mudou(); it talks to the user only through the current
// Prompter.
//
// Created by the main window (or a test) once per run, after the connection module and before
// the central data module, which reads the settings files it opened. FormShow() and later need
// the central data module in ContextoSistema::dados.
//
//   TPrincipal principal(ctx, QCoreApplication::arguments().mid(1), versao);
//   principal.FormCreate();
//   if (ctx.encerramentoPedido) return 1;
//   ... TDados ...
//   principal.FormShow();
//   principal.FormActivate();
class TPrincipal : public QObject {
    Q_OBJECT
public:
    // What the window shows, named after its controls.
    struct Tela {
        QString Caption = QStringLiteral("Sistema de Zelvaro");
        QString LabelTopo;
        Cor LabelTopoCor = Cor::deRGB(255, 255, 255);
        Cor Label1Cor = Cor::deRGB(255, 255, 255);
        Cor PanelAtalhoCor;
        Cor PanelTopo1Cor;
        // Picture of the toolbar strip for this stock; empty when there is none.
        QString FiguraBarra;
        QString FiguraBotaoMensagens;
        QString FiguraCasa;
        QString FiguraOpcao05x;
        bool PanelPrincipalVisivel = true;
        QString LabelSite;
        QString LabelCopyRight;
        QString w_Usuario;
        QString w_UsuarioNome;
        QString w_Arquivos;
        // Menu items the first show changes: the Utilitários item "Solicitações de Produtos
        // Externa" (enabled and visible) and the caption of the Relatórios item "&Inventário".
        bool SolicitacoesExternaHabilitada = false;
        QString CaptionInventario = QStringLiteral("&Inventário");
    };

    // A child window of the frame, as the toolbar rules see it.
    struct JanelaFilha {
        QString caption;
        // The on-line help window.
        bool ajuda = false;
    };

    // The data-aware control that has the focus.
    struct InformacaoCampo {
        QString campo;
        // The name of the field's dataset.
        QString tabela;
        bool obrigatorio = false;
        // A lookup list: the field that gives its value and the list's dataset.
        bool lookup = false;
        QString campoChave;
        QString tabelaLista;
    };

    // `argumentos` are the command-line arguments after the program's name.
    TPrincipal(ContextoSistema &ctx, QStringList argumentos, RecursoVersao versao = {}, QObject *parent = nullptr);
    ~TPrincipal() override;

    ContextoSistema &contexto() const { return m_ctx; }
    const Tela &tela() const { return m_tela; }
    const RecursoVersao &versao() const { return m_versao; }

    // Where the terminal-server client name and the workstation address come from; set before
    // FormCreate() to replace the platform's.
    std::unique_ptr<NomeClienteTerminal> terminal;
    std::function<QString()> EnderecoLocal;

    // Colours of the About box.
    Cor corprincipal;
    Cor corsecundaria;

    // The steps of the first activation that other parts of the program provide. MostraLogin
    // shows the login window modally and tells whether a user logged in (the central data
    // module's Vendedor then stands on that user). Without it no one logs in.
    std::function<bool()> MostraLogin;
    std::function<void()> MostraAlteraSenha;
    std::function<void()> MostraCartas;
    std::function<void()> IniciaPerfil;

    // Creation: argument 1, standard texts, version, settings files, regional settings,
    // toolbar pictures, workstation address, stock number and title.
    void FormCreate();
    // First show: company row, negative balances, colours and titles (only while
    // PrimeiraAtivacao).
    void FormShow();
    // First activation: runs once per run, while PrimeiraAtivacao.
    void FormActivate();
    // A failure of the first show or of the first activation up to the login is shown and
    // ends the run (SilentAbort follows): no main window stays open without a login.
    // True when the window may close.
    bool FormCloseQuery();
    // The program is being ended from outside (the session is closing) with no one to answer:
    // the next close query records the end of the run without asking.
    void encerraSemPergunta() { m_semPergunta = true; }

    // "Retorna p/ Tela Anterior": `filhas` front first. Returns the child to maximise, or -1
    // after the warning when there is none.
    int SpeedButton13Click(const QList<JanelaFilha> &filhas);
    // "Tela Inicial": returns the child to maximise or -1, and toggles the start panel.
    int CasaClick(const QList<JanelaFilha> &filhas);
    // "Informações sobre Campos": shows the text for the focused data-aware control, if any.
    void Action1Execute(const std::optional<InformacaoCampo> &campo);
    static QString TextoInformacoesCampo(const InformacaoCampo &campo);

    // The toolbar title of the start panel: "Controle de Estoque - 1-ALMOXARIFADO".
    QString TituloInicial() const;

    void setLabelTopo(const QString &texto);
    void setPanelPrincipalVisivel(bool visivel);
    void setUsuario(const QString &codigo, const QString &nome);
    void setArquivos(const QString &texto);
    void setLabelCopyRight(const QString &texto);

signals:
    void mudou();
    // The first activation maximises the window.
    void maximizar();

private:
    TSGBD &sgbd() const;
    TDados &dados() const;
    void verificaArgumento();
    void abreArquivosIni();
    void leEnderecoMaquina();
    void primeiroShow();
    [[noreturn]] void falhaAntesDoLogin(std::exception_ptr erro);
    void selecionaEmpresa(const QString &cnpjEstoque);
    void leCorDoEstoque();
    void leSaldoNegativo();
    bool temCartasNaoLidas(int usuario);
    QString figura(const QString &arquivo) const;

    ContextoSistema &m_ctx;
    QStringList m_argumentos;
    RecursoVersao m_versao;
    Tela m_tela;
    bool m_ativacaoFeita = false;
    bool m_semPergunta = false;
    // The name of the running stock in its row.
    QString m_nomeEstoque;
};
