#pragma once

#include "data/Decimal.h"
#include "documento/SessaoDocumento.h"

#include <QString>
#include <QVariant>

#include <vector>

class Dataset;

// "Transf. Geral" of a transfer exit: the running stock's balance of a whole class (or of every
// class) issued onto the exit shown, one line per lot, through the lines' own rules; and the
// integrity check that sets every line's moving stock to the header's. It works on the exit
// screen's header and lines and reads the screen's running stock at each use.
//
//   TransferenciaGeralSaida transf(dados, saida1, saida2, estoque);
//   if (transf.OfereceTransfGeral())
//       transf.TransfGeral();                     // asks the class, then adds the lines
class TransferenciaGeralSaida : private SessaoDocumento {
public:
    TransferenciaGeralSaida(TDados &dados, Dataset &cabecalho, Dataset &linhas, const QString &estoque);

    // "Transf. Geral" is offered to user 1 on transfers (type "4").
    bool OfereceTransfGeral();
    // Sets every line's moving stock to the header's; true when a line had to be corrected.
    bool VerificaIntegridade();
    // "Transf. Geral": the balance of a whole class (or every class) onto the shown exit.
    void TransfGeral();
    // The lines the transfer issues for one product: the lots (latest expiry first) and the
    // balance to cover; a line without lot takes what the lots leave.
    struct LoteSaldo {
        QString lote;
        QVariant validade;
        Decimal qtde;
    };
    struct LinhaTransferencia {
        QString lote;
        QVariant validade;
        qint64 quantidade = 0;
    };
    static std::vector<LinhaTransferencia> DivideTransferencia(Decimal saldo, const std::vector<LoteSaldo> &lotes);

private:
    // The exit shown; 0 for none.
    qint64 saidaMostrada() const;

    Dataset &Saida1;
    Dataset &Saida2;
    const QString &Estoque;
};
