#pragma once

#include "data/Dataset.h"
#include "documento/Documento.h"
#include "estoque/ConversaoTransferencia.h"

#include <QList>
#include <QString>

class Transaction;

// "Registro de Transferencias entre Estoques": a transfer exit (type "4") of another stock is
// taken in as an entry of the running stock, tied to the exit by its transfer link. The entry
// and its lines are one unit: a transfer that does not take every line leaves no entry, no
// line and no balance raised, and the exit unprinted so it can be corrected and sent again.
//
// A document whose header is the exit being taken in (Saida, a type "4" exit by its code) and
// whose lines are that exit's, grouped; it is opened by the code box only: no number is given
// out here, and there is no navigation, include or edit.
//
//   TCad_Transferencia t(sgbd.TransZelva());
//   t.CodigoSaida = "123";
//   t.CodigoSaidaExit();                 // the exit's lines into the grid
//   t.ProcessarTransferenciaClick();
class TCad_Transferencia : public Documento {
    Q_OBJECT
public:
    explicit TCad_Transferencia(Transaction &trZelva, QObject *parent = nullptr);
    // On the running program's stock database (the screen opened from the menu).
    explicit TCad_Transferencia(QObject *parent = nullptr);

    // The exit shown: CODSAIDA, STOK, DATA, TIPOSAIDA, IMPRESSO.
    Dataset Saida;

    // The code box ("Código da Saída que  Gerou a Transferência"), as typed.
    QString CodigoSaida;
    // The grid: the exit's lines grouped by product, batch and expiry, and its stock.
    QList<ConversaoTransferencia::Linha> Linhas;
    QString EstoqueSaida;
    // "Processar Transferência" may be pressed.
    bool ProcessarHabilitado = true;
    // The entry the last successful transfer made.
    qint64 UltimaEntrada = 0;

    // Leaving the code box: the grid shows the transfer exit of that code (empty when none).
    void CodigoSaidaExit();
    // "Processar Transferência".
    void ProcessarTransferenciaClick();

signals:
    void mudou();

protected:
    // The exit `codsaida` and its grouped lines; 0 (or an exit not found) shows none.
    void abre(qint64 codsaida) override;
    // Only transfer exits are found.
    NavegacaoDocumento navegacao() override;

private:
    qint64 codigo() const;
    void processa(qint64 codsaida);
    Transaction &m_tr;
};
