#pragma once

#include "reportkit/FiltroRelatorio.h"

#include <functional>
#include <memory>

class TRelacaoSaidasQuant;

// The filter of the quantitative exit list (TRelacaoSaidasQuant): the period, the exit type
// ("Tipo Saída"), one product or all and the cost-centre range; always this copy's stock.
// One instance for the run, owning the report once made; choices stay between showings.
//
//   TFiltroDataSaida f(dados, &tabFiltroZelva);
//   f.FormActivate();
//   f.ComboTipoSaida = 10;                       // "9-Ajuste de Estoque"
//   f.BotaoSaidaClick(FiltroRelatorio::TagTela);
class TFiltroDataSaida : public FiltroRelatorio {
    Q_OBJECT
public:
    static inline const QString Titulo = QStringLiteral("Relatório...");
    // "Todos", "Todos Consumos" and the exit types, each type's code its first character.
    static const QStringList ItensTipoSaida;

    TFiltroDataSaida(TDados &dados, TTabFiltroZelva *tabFiltroZelva, QObject *parent = nullptr);
    explicit TFiltroDataSaida(QObject *parent = nullptr);
    ~TFiltroDataSaida() override;

    // Index into ItensTipoSaida; "Todos Consumos" at first.
    int ComboTipoSaida = 1;
    // The exit type the list keeps to; empty for "Todos" and "Todos Consumos".
    QString TipoSaida() const;

    // The cost centres' names as the two picks show them.
    QString NomeCusto1() const;
    QString NomeCusto2() const;

    TRelacaoSaidasQuant &RelacaoSaidasQuant();
    Report *PreparaRelatorio(int Tag, OpcoesSaida &opcoes) override;

    // The report over which database, for the run and for tests.
    std::function<std::unique_ptr<TRelacaoSaidasQuant>()> CriaRelatorio;

private:
    void FormCreate();

    std::unique_ptr<TRelacaoSaidasQuant> m_relatorio;
};
