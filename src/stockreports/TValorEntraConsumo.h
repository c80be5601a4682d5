#pragma once

#include "data/Dataset.h"
#include "data/Decimal.h"
#include "report/MemoryRowSource.h"
#include "report/Report.h"
#include "reportkit/ExportaRelatorioTxt.h"
#include "reportkit/MobiliaRelatorio.h"

#include <QDate>
#include <QHash>

class TDados;
class Transaction;

// Purchases against billing ("Valores de Compra x Venda"): per product of the class range, what
// the stock bought in the period (quantity, unit price, value), what left it, and what was
// billed to patients in the main database (quantity, average billed unit value, value), with
// the differences and the mark-up of the billed price over the purchase price. Rows whose
// billed value falls short of the purchase print red. Nothing prints for a period without rows.
//
// The billing figures of the whole period are read once per run from the main database's
// `cps` and each product is looked up in them. The printed rows go to the text export when it
// is on (a header and one line per product; an empty run leaves the last file alone).
//
//   rel.Produtos.close();
//   rel.Periodo(QDate(2026, 3, 1), QDate(2026, 3, 31));
//   rel.Produtos.setParam("tipo1", 1); ... ("tipo2", "stok")
//   ReportDocument doc = rel.prepare();
class TValorEntraConsumo : public Report {
public:
    TValorEntraConsumo(Transaction &TransZelva, Transaction &TransFatura, TDados *dados = nullptr);
    ~TValorEntraConsumo();

    Dataset Produtos;
    int x_Zebra = 1;
    QString w_Titulo = QStringLiteral("Valores de Compra x Venda");
    QString w_DataInicial, w_DataFinal, x_Classe1, x_Classe2;
    ExportaRelatorioTxt Texto;

    // Sets the parameters `inicio` and `final` and forgets the billing figures of an earlier
    // period.
    void Periodo(const QDate &inicio, const QDate &final);

    // "#,##0.00" of the billed unit over the purchase unit, less 100, when both are positive
    // and the mark-up is; "0,00" otherwise.
    static QString Percentual(Decimal unitarioEntrada, Decimal unitarioConsumo);

    const MemoryRowSource &linhas() const { return m_linhas; }

private:
    struct Venda {
        Decimal media;
        qint64 quantidade = 0;
    };
    void leVendas();
    void preparaLinhas();

    Transaction &m_fatura;
    QDate m_inicio, m_final;
    bool m_vendasLidas = false;
    QHash<qint64, Venda> m_vendas;
    MemoryRowSource m_linhas;
    MobiliaRelatorio m_mobilia;
};
