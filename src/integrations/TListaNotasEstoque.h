#pragma once

#include "data/Decimal.h"
#include "report/DatasetRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

class TDados;
class TImportaNotasEstoque;

// "Listagem de Notas" (A4 portrait): the entries the finance export lists at the moment it
// prints (its period and import status already applied), with their count and total. Reads
// the screen's list as it stands and writes nothing; kept by the screen for the run.
//
// With the company parameter ListaNotasPersonalizado "S" the summary shows the sum alone and
// the "Importada" column only when the list holds both kinds of entries.
class TListaNotasEstoque : public Report {
public:
    explicit TListaNotasEstoque(TImportaNotasEstoque &tela, TDados *dados = nullptr);

    // Figures of the last run.
    int quantidade() const { return m_quantidade; }
    Decimal soma() const { return m_soma; }
    bool mostraImportada() const { return m_mostraImportada; }

    void QuickRepBeforePrint();
    void QRBand5BeforePrint();
    QString QRBand4BeforePrint() const;

private:
    TImportaNotasEstoque &m_tela;
    DatasetRowSource m_fonte;
    MobiliaRelatorio m_mobilia;
    QString m_lnp;
    int m_quantidade = 0;
    Decimal m_soma;
    bool m_mostraImportada = true;
    ReportElement *m_tituloImportada = nullptr;
    ReportElement *m_wImport = nullptr;
    quint64 m_marca = 0;
    bool m_segura = false;
};
