#pragma once

#include "data/Decimal.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <functional>

class TCad_Ajuste;
class TDados;
class Query;
class Transaction;

// "Processar Ajuste": turns a counted adjustment into one stock exit (type "9") of the items
// counted below their balance and one stock return (type "9") of those counted above it, and
// rewrites the items' lot lines so that every open lot of a product with typed lots ends at
// the typed quantity. The database's triggers post both documents to the balances.
//
// It walks every item of the adjustment, whatever filter or counter view the screen shows, so
// a concluded adjustment never hides an item that was never posted. The documents, the lot
// lines and the conclusion are one unit of work: an error anywhere leaves the adjustment open,
// with no document, and a second run starts clean. Answering no to the question leaves the
// adjustment open and its lots untouched. The unit first marks the adjustment concluded, only
// if it still is open, so two workstations pressing the button together post it once: the
// other one is refused, with nothing written.
//
//   ProcessaAjuste processa(dados, ajuste);
//   processa.Processar();                  // questions and messages through the Prompter
//   processa.CodSaida;                     // the exit made (0: none)
class ProcessaAjuste {
public:
    ProcessaAjuste(TDados &dados, TCad_Ajuste &ajuste);

    // Runs processing on the adjustment the screen shows; a refusal throws a told Recusa.
    void Processar();

    // What the last run made (0: none).
    qint64 CodSaida = 0;
    qint64 CodDevolucao = 0;

    // Called between items, so a screen can repaint.
    std::function<void()> EntreItens;

    // A difference posted on a document line: rounded to the stock's decimal places, halves to
    // the even digit; none when the setting is empty or 0.
    static Decimal ArredondaQuantidade(Decimal q, const QString &casaDecimal);

    struct Item {
        qint64 sequencia = 0;
        qint64 produto = 0;
        Decimal quantidade, saldo;
        bool temLotes = false;
    };

private:
    // A document line: the product and the rounded difference it posts.
    struct Diferenca {
        qint64 produto = 0;
        Decimal quantidade;
    };
    enum class Sentido { Saida, Devolucao };
    // The items counted below (exit) or above (return) their balance, with what they post;
    // a difference that rounds to nothing posts no line.
    QList<Diferenca> diferencas(const QList<Item> &itens, Sentido sentido) const;
    void gravaLinhas(Query &linha, const QList<Diferenca> &linhas) const;
    QList<Item> leItens(qint64 numero) const;
    // Takes the adjustment for this run inside its unit of work: refused when another
    // workstation has processed it or is processing it.
    void reserva(qint64 numero);
    // Holds the adjustment's row for the recalculation before the question: refused likewise.
    void tomaAntesDoRecalculo(qint64 numero);
    // Rebuilds from the ledger the balances of the products `produtos` selects.
    void recalcula(const QString &produtos, const QVariantMap &valores);
    void primeiraContagem(qint64 numero);
    // The lot lines of the items with typed lots, item by item: the open lots brought to zero
    // and the typed lots put in.
    void refazLotes(const QList<Item> &itens, qint64 numero);
    qint64 gravaSaida(const QList<Item> &itens);
    qint64 gravaDevolucao(const QList<Item> &itens);
    void entreItens() const;
    Transaction &tr() const;

    TDados &m_dados;
    TCad_Ajuste &m_ajuste;
};
