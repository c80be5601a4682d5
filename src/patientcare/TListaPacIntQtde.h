#pragma once

#include "data/Dataset.h"
#include "patientcare/CensoInternacao.h"
#include "report/DatasetRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

#include <array>

class TDados;
class Transaction;

// "Pacientes Internados por Dependência Resumo": the census counted instead of listed. Per
// ward, the patients per insurer, the active beds, the beds under restriction and reserved,
// the occupancy rate, covid and symptomatic patients and the children; for the hospital, the
// same totals, the patients by sex and age band, the day-hospital patients and each insurer's
// share. Every run starts from zeroed figures.
//
// The selection dialog sets `selecao`, ExibirLeitoReservado, the ward lines of PacientesInt
// (index 6) and ListaConvenios (index 5), the bed filter of LeitosAtivos (index 3) and
// ImprimeSumario(); the report writes the census calls itself.
class TListaPacIntQtde : public Report {
public:
    explicit TListaPacIntQtde(Transaction &fatura, TDados *dados = nullptr);

    static constexpr int LinhaProcedimento = 1;
    static constexpr int LinhaTipoLeito = 3;
    static constexpr int LinhaAlasConvenios = 5;
    static constexpr int LinhaAlasPacientes = 6;

    Dataset PacIntDepend;
    Dataset LeitosAtivos;
    Dataset Leitos;
    Dataset ConsultaPaciente;
    Dataset PacientesInt;
    Dataset ListaConvenios;

    CensoInternacao::Selecao selecao;
    bool ExibirLeitoReservado = false;
    // Patients of the current ward.
    int Total = 0;

    // ---- figures of the run
    static const QStringList FaixasEtarias;
    // The band of an age: 0 for 0 to 14, 1 for 15 to 18, then five years each up to 54 to 58,
    // 10 for every older age.
    static int FaixaEtaria(int idade);
    // Total ÷ active beds × 100 as " #,##0.00%"; "0" without active beds.
    static QString TaxaAla(int total, int leitosAtivos);
    // The same for the hospital; "0%" without active beds.
    static QString TaxaHospital(int total, int leitosAtivos);
    int totalOcupados = 0, totalRestricoes = 0, totalCovid = 0, totalSintomaticos = 0, leitosDay = 0;
    int feminino = 0, outroSexo = 0;
    std::array<int, 11> faixas{};
    // The insurer table of the distribution band, one line each.
    QStringList linhasConvenios;

    void ImprimeSumario(bool sim);

private:
    void inicia();
    void rodapeAla(ReportBand &banda);
    void sumario();
    int contaLeitos(int ala, const char *estado1, const char *estado2);
    int leitosAtivos(int ala1, int ala2);
    QString linhaProcedimento() const;

    TDados *m_dados;
    DatasetRowSource m_censo;
    MobiliaRelatorio m_mobilia;
    int m_alaAtual = 0;
    int m_convenio1 = 0, m_convenio2 = 0;
    ReportBand *m_distribuicao = nullptr;
};
