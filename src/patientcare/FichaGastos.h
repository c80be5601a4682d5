#pragma once

#include "data/Decimal.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The patient expense sheet ("Ficha de Gastos do Paciente") as fixed-width text lines: per
// product what the stock issued to an attendance in a period, what came back and the net, in
// four sections by product class; with every attendance ("Todas as Contas") the cost of the
// net at the last purchase price against what the hospital bill charged, and the profit.
// Pure: the audit screen gathers the products and prints the lines (text area, raw printer
// port or the banded TFicha_Gastos).
//
//   FichaGastos::Cabecalho c;
//   c.inicio = c.fim = QDate(2026, 3, 1);
//   const QStringList linhas = FichaGastos::Linhas(c, produtos);
namespace FichaGastos {

// One product of the sheet, in the order it was first met.
struct Produto {
    QString numero;
    QString nome;
    // PRODUTOS.TIPO: 1, 2 and 3 have their own sections, every other class is "Material".
    int classe = 0;
    Decimal saida, devolucao;
    QString lote;
    QDate validade;
    // Only printed with every attendance.
    Decimal precoUltCompra;
    Decimal quantidadeFaturada, totalFaturado;
};

struct Cabecalho {
    bool todasContas = false;
    // With one attendance.
    QString atendimento, paciente, medico, convenio, cid;
    QDate admissao;
    QString horaAdmissao;
    QDate inicio, fim;
};

QStringList Linhas(const Cabecalho &cabecalho, const QList<Produto> &produtos);

// One product's line in each layout.
QString LinhaUmaConta(const Produto &p);
QString LinhaTodasContas(const Produto &p);

// The profit percentage printed in 4 columns: blank when there is no cost to compare with.
QString PercentualLucro(Decimal custo, Decimal faturado);
// "#,##0.00" with the decimal comma and the thousands point.
QString Valor(Decimal v);

} // namespace FichaGastos
