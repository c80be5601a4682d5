#pragma once

#include "data/Dataset.h"
#include "report/MemoryRowSource.h"
#include "report/Report.h"
#include "reportkit/ExportaRelatorioTxt.h"
#include "reportkit/MobiliaRelatorio.h"

class TDados;
class Transaction;

// Average stocking: per product that moved in a period, in descending name order, the
// quantities entered and consumed and the days its stock lasts. The printed rows also go to
// the text export (a header and a line per product; nothing is written for an empty run, so
// an earlier export is not replaced by an empty file).
//
// The caller closes Produtos, sets the eight parameters of the turnover report, the captions,
// opens it, sets x_Zebra and lays it out.
class TMediaEstocagem : public Report {
public:
    TMediaEstocagem(Transaction &TransZelva, TDados *dados = nullptr);
    ~TMediaEstocagem();

    Dataset Produtos;
    int x_Zebra = 0;
    QString w_Titulo = QStringLiteral("Média Estocagem");
    QString w_DataInicial, w_DataFinal, x_Classe1, x_Classe2;
    ExportaRelatorioTxt Texto;

    const MemoryRowSource &linhas() const { return m_linhas; }

private:
    void preparaLinhas();

    MemoryRowSource m_linhas;
    MobiliaRelatorio m_mobilia;
};
