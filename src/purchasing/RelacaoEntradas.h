#pragma once

#include "data/Decimal.h"
#include "report/MemoryRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"
#include "reportkit/RelatorioTabular.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class TDados;
class Transaction;

// What the entry lists by supplier, product and class share: an A4 portrait report of the
// running stock's entries over a period whose rows are read into memory at the start of each
// run, under a page header with the company block, the title and the period "Data:" "de"
// `w_DataInicial` "até" `w_DataFinal`, and the report's total of the last run.
class RelacaoEntradas : public Report {
public:
    QString w_DataInicial, w_DataFinal;

    // The report total of the last run.
    Decimal Total;
    // The rows of the last run.
    const MemoryRowSource &linhas() const { return m_linhas; }

    // "Estoque: " with the stock's code and name (an inactive or unknown stock: its code alone).
    static QString RotuloEstoque(Transaction &tr, int estoque);

protected:
    // The rows of a group held until the group ends, when its sub-total (the sum of the values
    // given with them) goes into column `coluna` of each and into the report's Total.
    class Grupo {
    public:
        Grupo(RelacaoEntradas &relatorio, int coluna) : m_relatorio(relatorio), m_coluna(coluna) {}
        bool vazio() const { return m_linhas.empty(); }
        const Decimal &subTotal() const { return m_subTotal; }
        void adiciona(QVariantList linha, const Decimal &valor);
        // `completa` fills the group's own columns of each row before it is added.
        void fecha(const std::function<void(QVariantList &)> &completa = {});

    private:
        RelacaoEntradas &m_relatorio;
        int m_coluna;
        std::vector<QVariantList> m_linhas;
        Decimal m_subTotal;
    };

    RelacaoEntradas(Transaction &tr, TDados *dados, const QString &titulo, const QStringList &colunas);
    // The page header, laid out; returns where the report's own lines of it go.
    double montaCabecalho();
    // The header's line at `y`: the stock label (m_estoque) on the left, `tipos` (an element
    // named `nome`) on the right.
    void linhaEstoque(double y, const QString &nome, std::function<QString()> tipos);
    // The line's quantity, unit price and value (in reais) at the right of the page.
    std::vector<ColunaTabular> colunasDeValor() const;
    // The summary "Total do Relatório:" with `valor`, across the page under a rule.
    FaixaTabular totalDoRelatorio(ValueFunction valor) const;
    // Reads the rows of a run into m_linhas and Total, both emptied before.
    virtual void leLinhas() = 0;

    Transaction &m_tr;
    MemoryRowSource m_linhas;
    MobiliaRelatorio m_mobilia;
    QString m_estoque;
};
