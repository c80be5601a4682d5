#pragma once

#include "data/Dataset.h"
#include "report/DatasetRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

#include <functional>

class IniFile;
class TDados;
class Transaction;

// The exits of a period with their products and quantities ("Relação de Saidas Estoque"):
// each exit's line (number, request, date, time, cost centre, patient account, exit type) and
// under it its product lines; no values and no totals.
//
// The caller sets line 3 of Saida1 (the exits' condition, over Saida1, with its values bound as
// parameters of that line) and line 3 of Saida2 (the lines of the exit in `CODSAIDA`, with any
// product condition), the captions, and lays it out. Saida2 is a detail of Saida1.
//
//   rel.Saida1.selectSql()[3] = "WHERE Saida1.DATA >= :DATA1 AND Saida1.DATA < :DATA2";
//   rel.Saida1.setParam("DATA1", ...);
//   rel.Saida2.selectSql()[3] = "WHERE Saida2.CODSAIDA = :CODSAIDA";
//   rel.w_DataInicial = "01/03/2026";  rel.w_DataFinal = "31/03/2026";
//   ReportDocument doc = rel.prepare();
class TRelacaoSaidasQuant : public Report {
public:
    TRelacaoSaidasQuant(Transaction &TransZelva, TDados *dados = nullptr);
    ~TRelacaoSaidasQuant();

    Dataset Saida1;
    Dataset Saida2;

    QString w_Titulo = QStringLiteral("Relação de Saidas Estoque");
    QString w_DataInicial, w_DataFinal, w_Depto1, w_Depto2;

    // The running stock number and config.ini (the stocks' names); tests replace them.
    std::function<int()> EstoqueAtual;
    std::function<const IniFile *()> Configuracao;

    // The label under the title: the stock's number, "-" and its name from config.ini
    // [estoque] "estoque<n>" (nothing after the dash when absent). Set by each run.
    QString Numero;

private:
    DatasetRowSource m_saidas;
    DatasetRowSource m_itens;
    MobiliaRelatorio m_mobilia;
};
