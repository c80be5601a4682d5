#pragma once

#include "reportkit/FiltroRelatorio.h"

#include <functional>
#include <memory>

class TRelInventarioAuditoria;

// "Inventário do Estoque": the period, the order, the class and group ranges, the stock (only
// for users with the right "Imprimir todos os Inventários"; others get this copy's stock) and
// "Papel Zebrado" of the audit stock position. The ranges and the stock return to their
// defaults at each activation; the report is made on the first output and kept for the run.
class TFiltroRelAuditoria : public FiltroRelatorio {
    Q_OBJECT
public:
    TFiltroRelAuditoria(TDados &dados, TTabFiltroZelva *tabFiltroZelva, QObject *parent = nullptr);
    explicit TFiltroRelAuditoria(QObject *parent = nullptr);
    ~TFiltroRelAuditoria() override;

    static inline const QStringList ItensOrdem{QStringLiteral("Por Quantidade"), QStringLiteral("por Valor Total"),
                                               QStringLiteral("Ordem Alfabética")};
    int w_Ordem = 0;

    // The access check of an action right (the program's VerificaAcesso); tests replace it.
    std::function<bool(const QString &direito)> Acesso;

    // Each showing: the stock frame only for those who may print every stock.
    void FormShow();

    Report *PreparaRelatorio(int Tag, OpcoesSaida &opcoes) override;

    TRelInventarioAuditoria *relatorio() const { return m_relatorio.get(); }

private:
    std::unique_ptr<TRelInventarioAuditoria> m_relatorio;
};
