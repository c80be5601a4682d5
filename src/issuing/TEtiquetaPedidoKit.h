#pragma once

#include "data/Dataset.h"
#include "report/DatasetRowSource.h"
#include "report/Report.h"

#include <vector>

class Transaction;

// The kit labels of an exit: self-adhesive labels three across a Letter sheet, one per row of
// the stock database's ETIQUETASAIDA (the exit's request, date, time and attendance), naming
// the patient, the bed and the exit. The first rows of the procedure are the positions already
// used on the sheet (no date): those labels stay blank. Made once by the exit screen and kept.
//
//   TEtiquetaPedidoKit etiqueta(zelva, fatura);
//   etiqueta.Abre(codsaida, QStringLiteral("1"), QStringLiteral("3"), atendimento);
//   ReportDocument doc = etiqueta.prepare();
class TEtiquetaPedidoKit : public Report {
public:
    TEtiquetaPedidoKit(Transaction &zelva, Transaction &fatura);

    // The label rows, and the patient of the attendance with the bed of the open stay.
    Dataset PV1;
    Dataset Paciente;

    // The exit, the first position on the sheet and the number of labels as typed (whole
    // numbers; another text throws naming it), and the attendance of the exit's header.
    void Abre(qint64 codsaida, const QString &posicao, const QString &quantidade, qint64 atendimento);

protected:
    // For a label of another layout on the same data.
    TEtiquetaPedidoKit(Transaction &zelva, Transaction &fatura, bool desenha);
    // The value of a patient column; empty without a patient.
    QVariant paciente(const char *campo) const;
    // Hides the captions (and fields) of a position left blank, and closes the queries after
    // each run.
    void escondeNaPosicaoVazia(ReportBand &etiqueta);
    qint64 m_codsaida = 0;
    DatasetRowSource m_linhas;

private:
    void desenha();
    std::vector<bool> m_visiveis; // the label's elements before a blank position hid them
};
