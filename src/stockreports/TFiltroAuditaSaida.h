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

    // " Fornecedor " and " Grupo ": a code and "Todos".
    bool TodosFornecedor = true;
    QString w_Fornecedor;
    bool TodosGrupo = true;
    QString w_Grupo;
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

    std::unique_ptr<TRelAuditSaida> m_auditoria;
    std::unique_ptr<TRelCtrlLoteValidade> m_lote;
};
