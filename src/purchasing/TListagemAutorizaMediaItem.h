#pragma once

#include "data/Dataset.h"
#include "data/Decimal.h"
#include "data/Query.h"
#include "report/DatasetRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

#include <QDate>
#include <QList>
#include <QVariantList>

#include <utility>

class TDados;
class Transaction;

// "Média do consumo nos últimos 3 meses": per product of a quotation its last purchase price,
// its balance in the quotation's stock, its consumption in each of the last three whole months,
// the quantity the database computes to buy and the quantity to buy, with the sum of the
// computed quantities. With `GerarEmExcel` each run also writes the same products to a workbook
// the user names, once the listing has been laid out (so the printed pass is left whole).
//
// Kept by its caller for the run.
//
//   TListagemAutorizaMediaItem lista(sgbd.TransZelva());
//   lista.Prepara(numero, estoque, QDate::currentDate());
//   lista.GerarEmExcel = CheckBox6->isChecked();
//   ReportPreviewWindow::preview(lista.prepare(), this);
class TListagemAutorizaMediaItem : public Report {
public:
    explicit TListagemAutorizaMediaItem(Transaction &zelva, TDados *dados = nullptr);

    // The rows of AUTORIZAITEM (parameters pedido, STOK, DATA1, DATA2) with the calculated
    // last purchase price PRECO (null for a product never bought).
    Dataset Produtos;
    // "Gerar em Excel".
    bool GerarEmExcel = false;
    // The folder the save dialog proposes; the program's folder when empty.
    QString PastaPlanilha;

    // From the first day of the month three months before `hoje` to the last day of the month
    // before it.
    static std::pair<QDate, QDate> Periodo(const QDate &hoje);
    // Closes the listing and sets its quotation, stock and the period as of `hoje`.
    void Prepara(qint64 pedido, int estoque, const QDate &hoje);

    // The three month headings of the last run, earliest first ("mm/yyyy").
    QStringList Meses() const { return m_meses; }
    // The sum of the computed quantities of the last run.
    Decimal Acumulado() const { return m_acumulado; }
    // The workbook's rows for the listing's products: title, empty row, headings, products.
    QList<QVariantList> LinhasPlanilha();
    // Asks where to save and writes the workbook; false when cancelled or not written (told).
    bool GeraPlanilha();

private:
    void monta();
    void calcula(Dataset &d);

    Query m_preco;
    DatasetRowSource m_fonte;
    MobiliaRelatorio m_mobilia;
    Decimal m_acumulado;
    QStringList m_meses;
};
