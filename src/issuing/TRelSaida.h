#pragma once

#include "data/Dataset.h"
#include "report/DatasetRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

class TDados;
class Transaction;

// The printed exit note: under the company's header, the exit's (cost centre, stock,
// attendance, type) above its lines, either each line as stored (`Saida2`) or one line per
// product, lot and validity (`SaidaResumo`), and the count and quantity of the lines. Made
// once by the exit screen and kept; each print names the exit again.
//
//   TRelSaida rel(dados.sgbd().TransZelva());
//   rel.Abre(codsaida, /*condensado*/ false);
//   ReportDocument doc = rel.prepare();
class TRelSaida : public Report {
public:
    explicit TRelSaida(Transaction &tr, TDados *dados = nullptr);

    Dataset Saida1;
    Dataset Saida2;
    Dataset SaidaResumo;

    // Restricts the header to `codsaida` and binds the line band to the stored or the
    // condensed lines, with the caption of `w_TipoImpressao` to match.
    void Abre(qint64 codsaida, bool condensado);
    // Detail band height for installations whose note prints taller lines.
    void AlturaDetalhe(double mm);

private:
    DatasetRowSource m_linhas;
    DatasetRowSource m_resumo;
    MobiliaRelatorio m_mobilia;
    qint64 m_codsaida = 0;
    bool m_condensado = false;
    // Totals of the printed lines, for the summary.
    int m_itens = 0;
    double m_quantidade = 0;
};
