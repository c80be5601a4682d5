#pragma once

#include "data/Dataset.h"
#include "documento/Documento.h"
#include "documento/SessaoDocumento.h"
#include "ui/AcoesCadastro.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class ContextoSistema;
class Report;
class TDados;
class TFicha_SolManutencao;
class Transaction;

// The maintenance request screen's logic: requests (AGENDA) of the assets database that the
// maintenance service's own system answers, with their equipment lines (AGENDAPATRIM), the
// pages of the answer, the help search over earlier answers, the images' owner keys, the
// user's history, the audit box and the printed form.
//
// Which requests are seen follows the company parameter VisualizaManutUsuario, read at each
// activation: with "S" every selection (navigation, go-to, reopening) keeps to the logged
// user's own requests, through a bound condition.
//
// A new request is shown again by the key its insert returned: the time, date and sector it
// was typed with may be another workstation's request saved in the same second.
//
//   TCad_SolManutencao sol(dados);
//   sol.Cria();
//   sol.Incluir();
//   sol.Agenda.fieldByName("DESCRICAO").setAsString("Monitor sem imagem");
//   sol.Gravar();
//   sol.AgendaPatrim.append();
//   sol.AgendaPatrim.fieldByName("PATRIM").setValue(3);
//   sol.AgendaPatrim.post();
class TCad_SolManutencao : public Documento, private SessaoDocumento {
    Q_OBJECT
public:
    explicit TCad_SolManutencao(TDados &dados, QObject *parent = nullptr);
    // On the running program's central data module (the screen opened from the menu); refused
    // where the patrimony database is not configured.
    explicit TCad_SolManutencao(QObject *parent);
    ~TCad_SolManutencao() override;

    Dataset Agenda;
    Dataset AgendaPatrim;
    Dataset Setores;
    Dataset Historico;
    TDados &Dados() const { return m_dados; }

    // ---- the value lists
    struct Opcao {
        QVariant valor;
        QString texto;
    };
    static const QList<Opcao> &Prioridades();
    static const QList<Opcao> &Avaliacoes();
    static const QList<Opcao> &Situacoes();
    static QStringList Tipos();
    // The state's name; empty for a state not in the list.
    static QString NomeSituacao(const QVariant &status);

    // ---- the screen
    QString Programa = QStringLiteral("Solictação de Manutenção");
    AcoesCadastro *Acoes = nullptr;
    void Cria();
    // Reads VisualizaManutUsuario again: the user filter every selection keeps to.
    void Ativa();
    // The logged user's code when only his requests are seen; 0 when all are.
    qint64 UsuarioFiltrado() const { return m_usuarioFiltrado; }

    // The request shown; 0 for none (or a new one not yet saved).
    qint64 SolicitacaoMostrada() const { return NumeroMostrado(); }
    // Shows the request `indice` when the user filter lets it through; false otherwise.
    bool MostraSolicitacao(qint64 indice) { return Mostra(indice); }
    // "Ir Para" / "Codigo...".
    void BuscaPorCodigo() { IrParaCodigo(); }
    // Shows `indice` (help answer, history row) or says it was not found and goes to the last.
    void AbreSolicitacao(qint64 indice);

    // The workstation's sector (user.ini [main] setor); 0 when not set.
    qint64 SetorDaEstacao() const;
    // The date warning: more than 5 days from today either way.
    static bool DataDistante(const QDate &data, const QDate &hoje = QDate::currentDate());

    QString TextoAuditoria() const;
    void Auditoria();
    // The sector's description for the header.
    QString NomeSetor(qint64 setor) const;

    // ---- equipment lines
    // The asset's name; nothing when the code is not registered.
    std::optional<QString> NomeEquipamento(qint64 codigo) const;
    // The asset lookup's choice: the line goes into edit when browsing and takes the code.
    void EscolheEquipamento(qint64 codigo);
    // `quantidade` times, one posted line per line of kit `kit`, all or none. The lines added.
    int IncluiKit(qint64 kit, int quantidade);
    // Leaving the grid: a line being edited that has an asset code is saved.
    void SaiDaGrade();
    // A column title of the grid: orders the lines by it, alternating the direction.
    void OrdenaLinhas(const QString &campo);

    // ---- pages
    // The image bank's owner keys: the request's first (new images go there), the asset's.
    QStringList ChavesImagens() const;
    struct Resposta {
        qint64 indice = 0;
        QString conclusao;
    };
    // "Central de Ajuda": earlier answers containing `texto`, by key.
    QList<Resposta> BuscaAjuda(const QString &texto) const;
    QDate HistoricoInicio;
    QDate HistoricoFim;
    bool SomenteConcluidas = false;
    // "Filtrar": the logged user's requests of the period, newest first.
    void FiltraHistorico();
    // A column title of the history grid: orders the history by it, alternating the direction.
    void OrdenaHistorico(const QString &campo);

    // ---- the printed form; `assunto` is the subject as the screen shows it
    Report *Imprimir(const QString &assunto);

protected:
    void abre(qint64 indice) override;
    // The user filter, the window before and the end warnings.
    NavegacaoDocumento navegacao() override;
    // A request is saved with the time it is saved at.
    void antesDeGravar() override;

private:
    void instalaCabecalho();
    void instalaLinhas();
    void poeFiltroUsuario();
    QString emailUsuario() const;
    void antesDaLinha();
    Transaction &trPatrim() const;

    qint64 m_usuarioFiltrado = 0;
    qint64 m_indiceEditado = 0;
    bool m_mostrandoData = false;
    bool m_linhasDescendentes = false;
    bool m_historicoDescendente = false;
    std::shared_ptr<TFicha_SolManutencao> m_ficha;
};
