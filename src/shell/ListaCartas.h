#pragma once

#include "data/Dataset.h"
#include "report/DatasetRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

#include <QColor>
#include <QDate>

class TDados;
class Transaction;

// The landscape list of the internal messages a user received or sent in a period, newest
// first: one group per message headed by its subject, then its number, the other user's code
// and name, the date and the text; the closing band counts the messages listed. The company
// header carries the title and the period. The base of TLista_recebidos and TLista_enviados.
//
// The period takes whole days: a message sent on the last day at any hour is listed.
class ListaCartas : public Report {
public:
    enum class Sentido { Recebidas, Enviadas };

    ListaCartas(Transaction &tr, Sentido sentido, TDados *dados = nullptr);

    // The user and the period of the next printing.
    void setParametros(int CODIGO, const QDate &data1, const QDate &data2);

    Dataset Cartas;

private:
    Sentido m_sentido;
    DatasetRowSource m_fonte;
    MobiliaRelatorio m_mobilia;
    QColor m_corRelatorio;
};
