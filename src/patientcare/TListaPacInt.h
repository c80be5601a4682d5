#pragma once

#include "data/Dataset.h"
#include "patientcare/CensoInternacao.h"
#include "report/DatasetRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

#include <QStringList>

class TDados;
class Transaction;

// "Pacientes Internados por Dependência": the census of a reference moment by ward, each
// patient with the insurer, the responsible physician, the authorised and the used days, and
// optionally the bed transfers, the billed treatments and the diagnosis under the row; the
// summary counts the patients by kind of care and lists the occupied beds per ward.
//
// The selection dialog sets, before each output: `selecao`, the ward line (index 7) of
// PacIntDepend and ResumoQtdeLeito, the order line (index 8) of PacIntDepend, `SoVencidas`
// and the options below. The report writes the census call (index 1) itself when it starts,
// so the lists always read the dialog's reference date. Every run starts from zeroed counters.
//
//   TListaPacInt lista(sgbd.TransFatura(), &dados);
//   lista.selecao = selecao;
//   lista.PacIntDepend.selectSql()[7] = CensoInternacao::FiltroAlas(alas);
//   ReportDocument doc = lista.prepare();
class TListaPacInt : public Report {
public:
    explicit TListaPacInt(Transaction &fatura, TDados *dados = nullptr);

    static constexpr int LinhaProcedimento = 1;
    static constexpr int LinhaAlas = 7;
    static constexpr int LinhaOrdem = 8;

    Dataset PacIntDepend;
    Dataset ResumoQtdeLeito;
    Dataset TransfLeitos;
    Dataset Tratamentos;

    CensoInternacao::Selecao selecao;
    // "S": only the patients whose authorised days are used up print (the others still count).
    QString SoVencidas;
    int AYear = 0, AMonth = 0, ADay = 0;
    int x_Total = 0, x_Clinico = 0, x_Cirurgico = 0, x_Obstetrico = 0, x_Pediatrico = 0;

    // ---- the options the dialog sets
    // Groups the patients by insurer inside each ward (the row then leaves out the insurer).
    void AgrupaConvenio(bool sim);
    bool agrupaConvenio() const { return m_agrupaConvenio; }
    // The diagnosis under each row, headed "Diagnostico".
    void MostraDiagnostico(bool sim);
    // The row footer at its full height with its ruling lines.
    void ImprimeLinhas(bool sim);
    double alturaRodapeLinha() const;
    void ImprimeTransferencias(bool sim);
    void ImprimeTratamentos(bool sim);
    void NovaPaginaPorAla(bool sim);

    // The summary's text block of the per-ward bed counts (fixed columns).
    QString TextoResumo();

private:
    void inicia();
    void monta();
    void linha(ReportBand &banda, bool &imprime);

    Transaction &m_fatura;
    TDados *m_dados;
    DatasetRowSource m_censo, m_transf, m_tratamentos;
    MobiliaRelatorio m_mobilia;
    ReportGroup *m_grupoAla = nullptr;
    ReportGroup *m_grupoConvenio = nullptr;
    DataBand *m_subTransf = nullptr;
    DataBand *m_subTratamentos = nullptr;
    DataBand *m_rodapeLinha = nullptr;
    bool m_agrupaConvenio = false;
    bool m_linhas = true;
    bool m_linhaImpressa = false;
    QString m_tipoEmpresa;
    QString m_codMedResp, m_medResp;
};
