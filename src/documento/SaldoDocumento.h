#pragma once

#include "data/Decimal.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

class Transaction;

// Quantities against balances, exactly: a document never holds a quantity or a balance in a
// double, so 0.1 + 0.2 issued from a balance of 0.3 leaves exactly nothing.
struct SaldoDocumento {
    // Whether `saldo` covers `quantidade` in a stock that counts `casas` decimals (ESTOQUE.
    // CASADECIMAL): both are taken to that many places first, halves away from zero, as the
    // stock shows them.
    static bool Cobre(Decimal saldo, Decimal quantidade, int casas);

    // Whether a stock refuses to go below zero. Its own ESTOQUE.SALDONEGATIVO decides when it
    // is set ('N' refuses, anything else accepts); when it is NULL the installation's setting
    // (config.ini [main] saldonegativo, "S" unless told) does, in the same way. The database's
    // balance trigger reads only the stock's own flag and stays the last guard; this is the one
    // place the program decides.
    static bool RecusaNegativo(const QVariant &saldoNegativoDoEstoque, const QString &configuracao);

    // The balance of a product in a stock (PRODSTOK.SALDO), exactly as stored, in the caller's
    // transaction. A stock that holds no row for the product, or a NULL balance, holds nothing:
    // 0. Rounding for display or for a check is the caller's (Cobre rounds both sides alike).
    static Decimal Saldo(Transaction &tr, qint64 produto, int estoque);
    // The balance of one lot of a product in a stock (the sum of LOTEVALIDADE's quantities for
    // that lot, its expiries together); 0 when the stock holds none of it.
    static Decimal Saldo(Transaction &tr, qint64 produto, int estoque, const QString &lote);
    // The balance of a product in each stock that holds a row for it, in stock order, each as
    // Saldo reads it.
    struct SaldoNoEstoque {
        int estoque = 0;
        Decimal saldo;
    };
    static std::vector<SaldoNoEstoque> SaldosPorEstoque(Transaction &tr, qint64 produto);

    // The balance and maximum balance of a product over the stocks a cost centre owns (of the
    // first such stock, as the sums come grouped by stock). Nothing when none of them holds the
    // product or its maximum is empty or not above 0: then there is no limit.
    struct SaldoMaximo {
        Decimal saldo, maximo;
        Decimal espaco() const { return maximo - saldo; }
        // The quantity the maximum allows in place of `quantidade` when `quantidade` goes beyond
        // the room left; nothing when it fits. Nothing asked, or a balance already above its
        // maximum, is not held back.
        std::optional<Decimal> Permitida(Decimal quantidade) const;
    };
    static std::optional<SaldoMaximo> MaximoDoCentroDeCusto(Transaction &tr, qint64 ccusto, qint64 produto);

    // The cost centre's maximum-balance rule, for whatever is asked of or issued to it: the
    // balances read (nothing when there is no limit) and, when `quantidade` goes beyond the
    // room they leave, the quantity allowed. Each document words and applies the outcome.
    struct LimiteDoMaximo {
        std::optional<SaldoMaximo> saldos;
        std::optional<Decimal> permitida;
    };
    static LimiteDoMaximo ChecaSaldoMaximo(Transaction &tr, qint64 ccusto, qint64 produto, Decimal quantidade);

    // What each active product of a stock lacks to reach its maximum balance (those with a
    // maximum above 0 and a balance below it), by product: what a replenishment asks for.
    struct Falta {
        qint64 produto = 0;
        Decimal quantidade;
    };
    static std::vector<Falta> FaltasParaMaximo(Transaction &tr, int estoque);

    // What an attendance consumed of a product on a treatment since `admissao` (issued less
    // returned, CHECASAIDA2): the most its returns may take back.
    static Decimal ConsumoDoPaciente(Transaction &tr, qint64 atendimento, qint64 produto, int tratamento,
                                     const QDate &admissao);
    // What a cost centre consumed of a product from `estoque` in the last seven days (CHECASAIDA):
    // the most a ward's return request may ask back.
    static Decimal ConsumoDoCentroDeCusto(Transaction &tr, qint64 ccusto, qint64 produto, int estoque);
    // What a cost centre consumed of a product from `estoque` up to the end of `ate`, the return
    // note's own date (issued less returned, CHECASAIDA): the most that note may take back. A note
    // typed days later for an earlier date counts what had been issued by then, not by today.
    static Decimal ConsumoDoCentroDeCustoAte(Transaction &tr, qint64 ccusto, qint64 produto, int estoque,
                                             const QDate &ate);

    // How many kits the Insert key may add at once: 1 to 255, anything else refused with a message.
    static bool QuantidadeDeKitsValida(int quantidade);
};
