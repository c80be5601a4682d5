#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <array>
#include <functional>
#include <memory>

#include "data/Dataset.h"

class ConfereLeitura;

// The actions of a register or document screen over its main dataset: navigation (first,
// previous, next, last), include, edit, delete, post, cancel, print, go to code, search by
// name and audit, with their keys, their enabled state and the status text, all derived from
// the dataset's state and the user's four rights. QtCore only: the screen's logic class owns
// one, its window shows it through a BarraCadastro and forwards the keys.
//
// The dataset's own events are guarded here: inserting, editing and deleting without the right
// show "Seu usário não tem permissão para realizar essa operação" and end in a SilentAbort,
// whichever path started them (a toolbar button, a key, a typing user); posting is refused
// when neither the include nor the edit right is held. New and edited records get the audit
// stamps the screen names (user code, date-time, workstation address, program version).
//
// Navigation moves the dataset's cursor unless the screen plugs its own step (one record at a
// time by key, NavegacaoChave). Print, go to code, search by name and audit do what the
// screen gives them; audit shows the named audit columns through MostraAuditoria by default.
// Its receivers on the dataset's events go with it, so it may serve a shared dataset of the
// central data module without touching the module's rules.
//
//   AcoesCadastro acoes(Tabela, this);
//   acoes.setDireitos(DireitosDoPrograma("Grupos de Fornecedores"));
//   acoes.colunas = {"USER1", "DATA1", "IP", "VERSAO", "USER2", "DATA2", "IP1", "VERSAO1"};
//   acoes.executa(AcoesCadastro::Incluir);   // Ctrl+N
class AcoesCadastro : public QObject {
    Q_OBJECT
public:
    enum Acao {
        Primeiro,
        Anterior,
        Proximo,
        Ultimo,
        Incluir,
        Alterar,
        Excluir,
        Salvar,
        Cancelar,
        Imprimir,
        BuscaCodigo,
        BuscaNome,
        Auditoria,
    };
    static constexpr int NumeroDeAcoes = Auditoria + 1;

    struct Direitos {
        bool PodeIncluir = false;
        bool PodeAlterar = false;
        bool PodeExcluir = false;
        bool PodeImprimir = false;
        static Direitos todos() { return {true, true, true, true}; }
        bool operator==(const Direitos &) const = default;
    };

    // Status texts; screens word the edit state differently ("Alterando..." or "Editando...").
    struct Textos {
        QString navegando = QStringLiteral("Navegando...");
        QString incluindo = QStringLiteral("Incluindo...");
        QString editando = QStringLiteral("Alterando...");
        QString semPermissao = QStringLiteral("Seu usário não tem permissão para realizar essa operação");
        QString confirmaExclusao = QStringLiteral("Excluir Registro?");
    };

    // Names of the audit columns stamped on insert (criacao) and on edit (modificacao); an
    // empty name is not stamped. Tables differ: USER1/USER2, DATAUSER1/DATAUSER2 or
    // DATA1/DATA2, IP/IP1 or IP1/IP2, VERSAO/VERSAO1 or VERSAO1/VERSAO2.
    struct Colunas {
        QString usuarioCriacao, dataCriacao, ipCriacao, versaoCriacao;
        QString usuarioModificacao, dataModificacao, ipModificacao, versaoModificacao;
    };

    explicit AcoesCadastro(Dataset &ds, QObject *parent = nullptr);
    ~AcoesCadastro() override;

    Dataset *dataset() const { return m_ds; }

    // The key of an action as QKeySequence reads it ("Ctrl+N"); empty for none.
    static QString atalho(Acao a);
    static QString nome(Acao a);

    Direitos direitos() const { return m_direitos; }
    void setDireitos(const Direitos &d);
    Textos textos;
    Colunas colunas;
    // Column that receives the reason asked before a deletion; empty asks none.
    QString colunaMotivo;
    // Whether a deletion first stamps the row through edit and post (with the reason), so the
    // deleting user's stamp reaches it; on by default when a reason column is set.
    bool carimbaAntesDeExcluir = false;

    // Whether an action may run now, and whether the screen offers it at all.
    bool habilitada(Acao a) const;
    bool visivel(Acao a) const { return m_visivel[size_t(a)]; }
    void setVisivel(Acao a, bool v);
    QString estado() const;

    // Runs an action when it is enabled; a disabled one does nothing.
    void executa(Acao a);

    // Steps the screen supplies. Navegacao receives Primeiro..Ultimo; the others their action.
    std::function<void(Acao)> navegacao;
    std::function<void()> imprimir;
    std::function<void()> buscaCodigo;
    std::function<void()> buscaNome;
    std::function<void()> auditoria;
    // Screens whose include, edit, save, cancel or delete is more than the dataset's own step
    // (a second database written with the record, a question first) supply it here; the
    // action's enabled state and the dataset's guards stay the kit's.
    std::function<void()> incluir;
    std::function<void()> alterar;
    std::function<void()> gravar;
    std::function<void()> cancelar;
    std::function<void()> excluirRegistro;
    // Runs before the delete question of the kit's own deletion (refuses by throwing): a row
    // other rows use is refused before the user is asked to confirm.
    std::function<void()> confereExclusao;
    // Runs after a deletion (e.g. go to the last record).
    std::function<void()> depoisDeExcluir;
    // Stamps a new record may need beyond the audit columns (a provisional key).
    std::function<void(Dataset &)> depoisDeIncluir;

    // The handlers of the dataset's events, public so tests and screens call them directly.
    void guardaInclusao(Dataset &ds);
    void guardaAlteracao(Dataset &ds);
    void guardaExclusao(Dataset &ds);
    void guardaGravacao(Dataset &ds);
    void carimbaInclusao(Dataset &ds);
    void carimbaAlteracao(Dataset &ds);

    // Shows the named audit columns of the current record (MostraAuditoria).
    void mostraAuditoria();

    // Whether the save of the record being edited was refused as changed on another workstation
    // since read ("cancele para ver o que está gravado"); forgotten once asked. The cancel then
    // reads the stored row again and stays on it: the kit's own cancel does, and a screen with a
    // cancel of its own asks this before it cancels.
    bool esqueceRecusa();

signals:
    // The enabled states or the status text may have changed.
    void mudou();

private:
    void excluir();
    void instalaGanchos();
    void recusa();
    void carimba(Dataset &ds, const QString &usuario, const QString &data, const QString &ip, const QString &versao);

    QPointer<Dataset> m_ds;
    std::shared_ptr<ConfereLeitura> m_conferencia;
    Direitos m_direitos;
    std::array<bool, NumeroDeAcoes> m_visivel;
};

// The four rights of the logged user in a program, as the access check left them: all for
// user "1"; otherwise the INCLUIR, ALTERAR, EXCLUIR and IMPRIMIR flags ("S") of the user's
// rights row for the program (read again from the database when the in-memory table does not
// stand on that row). No row: no rights.
AcoesCadastro::Direitos DireitosDoPrograma(const QString &Programa);
