#pragma once

#include "data/Dataset.h"
#include "ui/AcoesCadastro.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class ContextoSistema;
class Report;
class TImprimeEmail;
class TLista_enviados;
class TLista_recebidos;

// The rules of the mail window "Correio Eletrônico Interno/Troca de Senha": internal messages
// to one user or to a department, the messages received and sent with their printouts, and
// the logged user's own data (home page, password, skin) and rights.
//
// A message is one CARTA row per recipient. Saving is sending; the sender may change or
// delete it (`Mensagens`, the messages he sent) until the recipient marks it read on the
// message board, and never after. The personal data tab edits the logged user's row of the
// central data module's `Vendedor`; a password typed there must keep the password rules.
//
// Created once by the main menu and kept; FormCreate() once, FormActivate() at every showing.
// Messages go through the current Prompter; printouts through `MostraRelatorio`, which the
// window sets (preview, or the printer when `direto`).
//
//   TMudarDados correio(ctx);
//   correio.FormCreate();
//   correio.FormActivate();
//   correio.Acoes.executa(AcoesCadastro::Incluir);
//   correio.Mensagens.fieldByName("PARA").setValue(3);
//   ...
class TMudarDados : public QObject {
    Q_OBJECT
public:
    enum class Aba { Redigir, Grupo, Entrada, Enviados, DadosPessoais, Acessos };

    // What a group sending did.
    struct Envio {
        int enviadas = 0;
        QStringList falhas;
    };

    explicit TMudarDados(ContextoSistema &ctx, QObject *parent = nullptr);
    ~TMudarDados() override;

    static QString Caption() { return QStringLiteral("Correio Eletrônico Interno/Troca de Senha"); }
    static inline const QString MensagemLida =
        QStringLiteral("Mensagem já Lida pelo Usuário. Não é Possivel a alteração ou Exclusão");
    static inline const QString MensagemEmEdicao =
        QStringLiteral("Grave ou cancele a mensagem que está sendo redigida antes de enviar para o grupo.");
    static inline const QString AssinaturaGrupo = QStringLiteral("Mensagens para Grupo");

    Dataset Mensagens;
    Dataset Recebidas;
    Dataset Enviadas;
    Dataset Usuarios;
    Dataset Depto;
    Dataset UsuariosDepto;
    Dataset Acessos;
    // The one-recipient tab's actions over `Mensagens`.
    AcoesCadastro Acoes;

    // --- top panel
    QDate De;
    QDate Ate;
    QString NomeUsuario();
    QString NascimentoUsuario();
    QString EmailUsuario();
    // The print button and its direct-print check box show on the inbox and sent tabs.
    bool ImprimirVisivel() const { return m_aba == Aba::Entrada || m_aba == Aba::Enviados; }
    Aba aba() const { return m_aba; }

    // The image-bank key of the current sent message's attachments ("MSM" and its INDICE);
    // empty while no saved message is current. Both tabs' "Anexo(s)" pages use it.
    QString ChaveAnexos() const;

    // --- group tab
    QString AssuntoGrupo;
    QString TextoGrupo;

    // --- handlers
    void FormCreate();
    void FormActivate();
    void MudaAba(Aba aba);

    void MensagensBeforeEdit(Dataset &ds);
    void MensagensBeforeDelete(Dataset &ds);
    void MensagensBeforePost(Dataset &ds);
    void MensagensAfterPost(Dataset &ds);
    void MensagensAfterDelete(Dataset &ds);
    // "Excluir Mensagem": at once, without a question.
    void ExcluirMensagemClick();

    // A department chosen in the group tab's list.
    void DeptoClick(int depto);
    // "Limpar".
    void LimparClick();
    // "Enviar": to the users of the department whose codes are `selecionados` when there are
    // two or more, otherwise to every user of the department; never to the sender himself.
    // Reports how many were sent and names the users whose message could not be saved.
    Envio EnviarClick(const QList<int> &selecionados);

    // Print button of the top panel: the current message of the inbox or of the sent list.
    void ImprimeMensagemClick(bool direto);
    // "Imprimir" of the inbox or the sent tab: the list of the period De..Ate.
    void ImprimeListaClick();
    std::function<void(Report &relatorio, bool direto)> MostraRelatorio;

    // --- personal data
    // "Normal" and the skin files ("*.skn") of the "skins" folder beside the executable.
    QStringList Peles() const;
    // A skin chosen: its name into SKIN, posted; "Normal" posts without touching SKIN.
    void PeleClick(const QString &pele);
    // "&Ok": posts the user's row when it is being edited; the window closes.
    void OkClick();
    // "&Cancela": drops the changes; the window closes.
    void CancelaClick();
    // The window closed without "&Ok" or "&Cancela": the shared user row does not stay in
    // editing with changes nobody confirmed.
    void FormClose();
    // A password typed into the user's row must keep the password rules.
    void VendedorBeforePost(Dataset &ds);
    // "Enviar para meu email os meus acessos".
    void EnviarAcessosClick();

    // The logged user's row of the central data module (opened and positioned).
    Dataset &Vendedor();

signals:
    void mudou();
    void fechar();

private:
    int usuario() const;
    bool lidaNoBanco(Dataset &ds);
    void recusaLida(Dataset &ds);
    static void reabreNaPosicao(Dataset &ds);
    QString campoUsuario(const char *campo);

    ContextoSistema &m_ctx;
    Aba m_aba = Aba::Redigir;
    std::unique_ptr<TImprimeEmail> m_imprimeEmail;
    std::unique_ptr<TLista_recebidos> m_listaRecebidos;
    std::unique_ptr<TLista_enviados> m_listaEnviados;
};
