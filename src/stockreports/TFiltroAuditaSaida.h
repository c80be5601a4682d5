#pragma once

#include "reportkit/FiltroRelatorio.h"

#include <memory>

class TRelAuditSaida;
class TRelCtrlLoteValidade;

// The filter that serves two reports, told apart by its caption: "Controle de Lote e Validade"
// gives the batch and expiry control of the chosen stock (supplier, product, group, "Ativos",
// "Sintetico" and "Somente Lote de Produtos com Saldos" apply); any other caption the exit
// audit of this copy's stock, which always opens in the preview. The period is the expiry
// range of the one and the request period of the other. One instance for the run, owning
// both reports once made; choices stay between showings.
//
//   TFiltroAuditaSaida f(dados);
//   f.Caption = TFiltroAuditaSaida::LoteValidade;
//   f.FormActivate();
//   f.BotaoSaidaClick(FiltroRelatorio::TagTela);
class TFiltroAuditaSaida : public FiltroRelatorio {
    Q_OBJECT
public:
    static inline const QString LoteValidade = QStringLiteral("Controle de Lote e Validade");
    static inline const QString Auditoria = QStringLiteral("Relatório...");

    explicit TFiltroAuditaSaida(TDados &dados, QObject *parent = nullptr);
    explicit TFiltroAuditaSaida(QObject *parent = nullptr);
    ~TFiltroAuditaSaida() override;

    // " Fornecedor " and " Grupo ": a code, its pick list and "Todos".
    bool TodosFornecedor = true;
    QString w_Fornecedor;
    bool TodosGrupo = true;
    QString w_Grupo;
    // The suppliers and the product groups by name, read at each activation.
    const std::vector<ItemLookup> &itensFornecedor() const { return m_itensFornecedor; }
    const std::vector<ItemLookup> &itensGrupo() const { return m_itensGrupo; }
    // Choosing in a pick writes its key into the code.
    void w_FornecedorClick(int indice);
    void w_GrupoClick(int indice);
    // Leaving a group code narrows the group list to that group for the rest of the run.
    void w_GrupoExit(const QString &texto);
    bool Ativos = false;
    bool Sintetico = false;
    bool SomenteComSaldo = true;
    // The balance option shows only with the batch caption.
    bool SomenteComSaldoVisivel() const { return Caption == LoteValidade; }

    // The stock pick keeps what the user chose (empty at first) instead of this copy's stock.
    void FormActivate() override;

    TRelAuditSaida &RelAuditSaida();
    TRelCtrlLoteValidade &RelCtrlLoteValidade();
    Report *PreparaRelatorio(int Tag, OpcoesSaida &opcoes) override;

private:
    void FormCreate();
    bool Valida();
    Report *loteValidade(OpcoesSaida &opcoes);
    Report *auditoria();

    void leGrupos();

    std::vector<ItemLookup> m_itensFornecedor;
    std::vector<ItemLookup> m_itensGrupo;
    std::unique_ptr<Dataset> m_fornecedores;
    std::unique_ptr<Dataset> m_grupos;
    std::unique_ptr<TRelAuditSaida> m_auditoria;
    std::unique_ptr<TRelCtrlLoteValidade> m_lote;
};
