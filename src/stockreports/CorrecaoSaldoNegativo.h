#pragma once

#include <QDate>
#include <QString>

#include <functional>
#include <vector>

class IniFile;
class TRelCardex;
class Transaction;

// The batch repair of negative balances: the stock card in repeat mode, pass after pass, for
// each product whose balance went negative. A pass that moves nothing the balance depends on
// (an adjustment, a transfer the database refuses) leaves the outcome "S" for ever, so the
// passes are bounded and the user is told which product was left.
class CorrecaoSaldoNegativo {
public:
    static constexpr int LimitePadrao = 20;

    struct Produto {
        qint64 numero = 0;
        QString nome;
    };

    // config.ini [relatorios] limitecorrecaosaldo: the passes of one product; LimitePadrao when
    // missing or not a positive number.
    static int Limite(const IniFile *config);

    // Sets CorrigeSaldo "S" and runs `passo` (one output of the card) while it stays "S", at most
    // `limite` times; after the last allowed pass a message names the product. Returns the passes run.
    static int Repete(TRelCardex &cardex, const Produto &produto, int limite, const std::function<void()> &passo);

    // The products of the stock (0: all) whose balance was negative before or within the
    // period, in number order.
    static std::vector<Produto> ProdutosNegativos(Transaction &TransZelva, const QDate &data1, const QDate &data2,
                                                  int estoque);
};
