#pragma once

#include "data/Dataset.h"
#include "report/DatasetRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

#include <QVariant>

class TDados;
class Transaction;

// What the lists of users and rights share: one dataset on the main database read from its
// first row to its last, the company's header with the list's title, column titles and page
// footer in the company's report colour, and a closing line with the number of rows printed.
// The dataset is opened by the layout and closed after it.
class ListaUsuarios : public Report {
public:
    ListaUsuarios(Transaction &tr, const QString &titulo, const QString &identificador, TDados *dados = nullptr);

    Dataset Dados;

    // "dd/mm/yyyy" of a date or timestamp value; empty for null.
    static QString Data(const QVariant &valor);
    // "dd/mm/yyyy hh:nn" of a timestamp value; empty for null.
    static QString DataHora(const QVariant &valor);

protected:
    // The closing line counts the rows of this band (the detail unless said otherwise).
    void contaLinhasDe(DataBand &banda);

    DatasetRowSource m_fonte;
    MobiliaRelatorio m_mobilia;
    double m_largura;
};
