#pragma once

#include "reportkit/FiltroRelatorio.h"

#include <memory>
#include <optional>
#include <utility>

class TListaMedPrescristor;

// The filter of the prescribed medication by prescriber (menu "Medicamento x Prescritor",
// caption "Profissional x Medicamento Prescrito"): the period and the range of professionals
// with "Todos". Previews or prints TListaMedPrescristor. One instance for the run, which owns
// the report once it has made it.
//
//   TFiltroMedPrescritor f(dados, tabFiltro);
//   f.FormActivate();
//   f.BotaoSaidaClick(FiltroRelatorio::TagTela);
class TFiltroMedPrescritor : public FiltroRelatorio {
    Q_OBJECT
public:
    TFiltroMedPrescritor(TDados &dados, TTabFiltro *tabFiltro, QObject *parent = nullptr);
    explicit TFiltroMedPrescritor(QObject *parent = nullptr);
    ~TFiltroMedPrescritor() override;

    FaixaFiltro &Medicos() const { return *faixa(FaixaFiltro::Tipo::Medicos); }

    // The report's filter line: the prescriptions dated (by the date part) in the period and,
    // when given, prescribed by a professional of the range (inclusive). Dates are written by
    // the program ("mm/dd/yyyy"), codes are whole numbers.
    using Faixa = std::optional<std::pair<int, int>>;
    static QString LinhaFiltro(const QDate &inicio, const QDate &fim, const Faixa &medicos);

    TListaMedPrescristor &Relatorio();
    Report *PreparaRelatorio(int Tag, OpcoesSaida &opcoes) override;

private:
    void configura();

    std::unique_ptr<TListaMedPrescristor> m_relatorio;
};
