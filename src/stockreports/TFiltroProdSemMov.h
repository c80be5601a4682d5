#pragma once

#include "reportkit/FiltroRelatorio.h"

#include <functional>
#include <memory>

class TRelProdSemMovimentarProcedure;

// The filter of the products without movement (TRelProdSemMovimentarProcedure): the period
// analysed ("Periodo para Analise"), the stock or all of them ("Todos"), the class range
// (always applied: it has no "Todos") and how long the products have been idle
// (" Tempo sem Movimentação "). One instance for the run.
//
//   TFiltroProdSemMov f(dados, &tabFiltroZelva);
//   f.FormActivate();
//   f.rgTempoSemMov = 5;                      // "Sem Mov.": products never moved
//   f.BotaoSaidaClick(FiltroRelatorio::TagTela);
class TFiltroProdSemMov : public FiltroRelatorio {
    Q_OBJECT
public:
    static inline const QString Titulo = QStringLiteral("Produto Sem Movimentação");
    // The choices of " Tempo sem Movimentação ", "Todos" last.
    static const QStringList ItensTempo;

    TFiltroProdSemMov(TDados &dados, TTabFiltroZelva *tabFiltroZelva, QObject *parent = nullptr);
    explicit TFiltroProdSemMov(QObject *parent = nullptr);
    ~TFiltroProdSemMov() override;

    // Index into ItensTempo; "Todos" at first.
    int rgTempoSemMov = 6;
    // The report's time condition for a choice: the idle days it asks for, or none.
    static QString LinhaTempo(int escolha);

    // The shared report of the run; one of the dialog's own unless the program hands it one.
    std::function<TRelProdSemMovimentarProcedure &()> Relatorio;
    Report *PreparaRelatorio(int Tag, OpcoesSaida &opcoes) override;

private:
    void FormCreate();

    std::unique_ptr<TRelProdSemMovimentarProcedure> m_relatorio;
};
