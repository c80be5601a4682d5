#pragma once

#include "purchasing/MapaCotacao.h"
#include "report/MemoryRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

#include <QDate>

class TDados;
class Transaction;

// The price map of a quotation ("Cotação de Preços", landscape A4): one line per item with, side
// by side, the unit price each of seven suppliers quoted for it (the item's chosen supplier's in
// bold italic), and per supplier the quoted and the won totals. One object prints one page set,
// chosen at construction: suppliers 1-7 (ListaTP), 8-14 (ListaTP1), 15-21 (ListaTP2), 22-28
// (ListaTP3) or the service lines' map (ListaTPServ); MapaCotacao reads its contents at the
// start of every run.
//
// Made for one output and let go by its caller (ImpressaoMapaCotacao runs the whole map).
//
//   TListaTP mapa(MapaCotacao::Conjunto::ListaTP1, sgbd.TransZelva());
//   mapa.NumeroPedido = numero;
//   mapa.SemFornecedor(true);
//   ReportPreviewWindow::preview(mapa.prepare(), this);
class TListaTP : public Report {
public:
    TListaTP(MapaCotacao::Conjunto conjunto, Transaction &zelva, TDados *dados = nullptr);

    qint64 NumeroPedido = 0;
    // Prints the product's full name (with its packing unit).
    bool xcbNomeCompleto = false;
    // The day the consumption period ends; today when not set.
    QDate Hoje;

    // Hides the headings "Estoques" and "Total" and the rule under "Estoques".
    void ImprimirSemEstoques(bool sem);
    // Hides the supplier headings, the price columns and every total: a blank price form.
    void SemFornecedor(bool sem);
    // Collapses the "Total" heading (the stored map's pages).
    void RecolheTotal();

    // What the last run printed.
    const MapaCotacao &mapa() const { return m_mapa; }

private:
    void montaCabecalho();
    void montaLinhas();
    void montaResumo();
    void preenche();
    void mostra(const QStringList &nomes, bool visivel);

    MapaCotacao m_mapa;
    MemoryRowSource m_fonte;
    MobiliaRelatorio m_mobilia;
};
