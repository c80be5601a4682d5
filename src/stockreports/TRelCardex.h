#pragma once

#include "data/Dataset.h"
#include "data/Decimal.h"
#include "report/MemoryRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"
#include "stockreports/CasaDecimal.h"

#include <QDate>

#include <functional>

class TDados;
class Transaction;

// The stock card of one product for a period and a stock (0: all stocks): every movement in
// date order with quantity, unit value and total of entries, exits and returns, the running
// balance, the moving weighted average unit cost (rounded to the stock's decimals but never to
// fewer than 2, halves to even) and the balance's value.
//
// With SaldoNegativo "S" the card is also the negative-balance repair: while it is generated,
// the first entry or return after a balance went negative is dated back to the day before,
// each change committed at once (a transfer entry moves through cpc_mudadatatransf, with the
// exit it came from). A move that the database refuses stops the repair of that card and says
// which entry; the card is not recomputed, the next output shows the effect.
//
// CorrigeSaldo "S" before an output puts it in repeat mode: afterwards it holds "S" when another
// pass may remove what is left (some row was negative, the last one is not) and "N" otherwise,
// and Fechando tells the caller to close the preview it opened for this card.
//
// One instance serves the run (product register, batch repair, product evaluation):
//
//   cardex.SaldoNegativo = QStringLiteral("N");
//   if (cardex.Abre(QStringLiteral("12"), nome, d1, d2, estoque))
//       ReportPreviewWindow::preview(cardex.prepare(), this);
class TRelCardex : public Report {
public:
    TRelCardex(Transaction &TransZelva, TDados *dados = nullptr);

    // Lines 0 to 5 as stored: the select over CARDEX, the join, an empty line, the row filter,
    // the order (set from gen_movhora by Abre), an empty line.
    Dataset Produtos;

    QString SaldoNegativo = QStringLiteral("N");
    QString CorrigeSaldo;
    bool Fechando = false;
    ::CasaDecimal CasaDecimal;
    QDate DataInicial;
    Decimal x_TotalSaida;

    // The stock's CASADECIMAL, read at each output from the shared stock dataset when there is
    // one; tests and callers without it may set it.
    std::function<QString()> casaDecimal;

    // Refuses (with a message, reading and writing nothing) a code that is not a number or a
    // period that ends before it starts; then sets the product's name, the order by the
    // current value of gen_movhora, the parameters, the row filter and the captions.
    bool Abre(const QString &produto, const QString &nome, const QDate &data1, const QDate &data2, int estoque);

    // The masks of the entry, exit and return quantities by the stock's CASADECIMAL: empty or
    // "0" whole numbers, "1" to "3" that many decimals at most; any other text keeps them.
    void FormatoQuantidades(const QString &casaDecimal);

    // The rows of the last output with their computed columns.
    const MemoryRowSource &linhas() const { return m_linhas; }
    // Set when a move of the last output was refused (the repair of that card stopped there).
    bool reparoInterrompido() const { return m_interrompido; }

    static QString NomeTipoEntrada(const QString &tipomov);
    static QString NomeTipoSaida(const QString &tipomov);
    static QString NomeTipoDevolucao(const QString &tipomov);

private:
    void iniciaSaida();
    void preparaLinhas();
    void repara(const QString &tipomov, const QVariant &indice, const QDate &data, Decimal saldo, Decimal entrada,
                Decimal devolucao);
    void concluiSaida();

    TDados *m_dados;
    MemoryRowSource m_linhas;
    MobiliaRelatorio m_mobilia;
    QDate m_data2;
    bool m_repeticao = false;
    bool m_houveNegativo = false;
    bool m_interrompido = false;
    Decimal m_ultimoSaldo;
};
