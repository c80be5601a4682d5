#pragma once

#include "data/Dataset.h"
#include "report/MemoryRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

#include <QDate>

#include <functional>

class TDados;
class Transaction;

// "Gráfico de Saldos": the balance of one product in a stock over a period
// (`CCMU`: DATA, RESUPRIMENTO, SALDO) and its entries, exits and returns per day (`Entradas`,
// `Saidas`, `Devolucao`: DATA, QUANTIDADE), drawn as a chart in the page's detail area, one
// page per row of the central company dataset.
//
// One instance serves the run. The caller sets the caption w_NomeProduto and, in each of
// the four queries, STOK, PRODUTO, DATAINICIAL and DATAFINAL as text and TIPO ("E" in
// Entradas, "S" in Saidas, "D" or "S" in Devolucao, as the caller decides), then prepares the
// document; Abre() does all of that. The chart itself is drawn by `desenhaGrafico`, which the
// window side of the program sets (the report engine holds no charts).
class TGraficoSal : public Report {
public:
    TGraficoSal(Transaction &TransZelva, TDados *dados = nullptr);

    Dataset CCMU, Entradas, Saidas, Devolucao;

    struct Serie {
        enum class Forma { Degraus, Linha, Colunas };
        QString nome;
        QColor cor;
        Forma forma = Forma::Linha;
        QList<QPair<QDate, double>> pontos;
    };
    // The series of the last output: "Saldo", "Ressuprimento", "Entradas", "Saídas",
    // "Devoluções", in that order.
    const QList<Serie> &series() const { return m_series; }

    // The drawing of the series for the chart area. Without it the area stays blank.
    std::function<DrawingFunction(const QList<Serie> &series)> desenhaGrafico;

    // Sets the caption and the four queries' parameters. Refuses (with a message, setting
    // nothing) a code that is not a number or a period that ends before it starts.
    bool Abre(int estoque, const QString &produto, const QString &nome, const QDate &data1, const QDate &data2,
              const QString &tipoDevolucao = QStringLiteral("D"));

    static constexpr double AlturaGrafico = 200;

private:
    void leSeries();

    MemoryRowSource m_pagina;
    TDados *m_dados;
    MobiliaRelatorio m_mobilia;
    QList<Serie> m_series;
    ReportElement *m_grafico = nullptr;
};
