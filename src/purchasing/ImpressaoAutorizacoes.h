#pragma once

#include "report/ReportDocument.h"

#include <QDate>
#include <QString>

#include <functional>

class TDados;
class TRelPC;

// "Imprimir Pedidos (A.F)" of the quotation screen: every supply authorisation generated from a
// quotation, in key order, through the purchase order printout with its signature pictures.
// Before each one the signatures its value needs (where the company requires signed orders),
// and the delivery date and payment terms (where the company requires them) are checked; a
// refusal ends the run, the orders already printed stay printed. An order without payment
// terms asks for them and stores the answer as typed, while its printout keeps what it read.
//
//   ImpressaoAutorizacoes af(dados);
//   af.saida = [this](ReportDocument doc, bool direto) { ... };
//   af.Imprime(cotacao, direto);
class ImpressaoAutorizacoes {
public:
    explicit ImpressaoAutorizacoes(TDados &dados);

    // Shows or prints one prepared printout ("Direto p/ Impressora": printed).
    std::function<void(ReportDocument documento, bool direto)> saida;
    // Installation option: the date under the signatures is the order's second-signature date.
    bool DataSegundaAssinatura = false;
    // The day printed under a signed order; today when not set.
    QDate Hoje;
    // Called with each printout before it is prepared (tests read its settings).
    std::function<void(const TRelPC &rel)> antesDePreparar;

    // The number of orders printed.
    int Imprime(qint64 cotacao, bool direto);

private:
    TDados &m_dados;
};
