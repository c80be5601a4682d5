#pragma once

#include "data/Dataset.h"
#include "report/DatasetRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"
#include "reportkit/RelatorioTabular.h"

#include <QVariant>

#include <vector>

class TDados;
class Transaction;

// What the lists of users and rights share: one dataset on the main database read from its
// first row to its last, the company's header with the list's title, column titles and page
// footer in the company's report colour, and a closing line with the number of rows printed.
// Each list describes its table and hands it to monta() in its constructor. The dataset is
// opened by the layout and closed after it.
class ListaUsuarios : public Report {
public:
    ListaUsuarios(Transaction &tr, const QString &titulo, const QString &identificador, TDados *dados = nullptr);

    Dataset Dados;

    // "dd/mm/yyyy" of a date or timestamp value; empty for null.
    static QString Data(const QVariant &valor);
    // "dd/mm/yyyy hh:nn" of a timestamp value; empty for null.
    static QString DataHora(const QVariant &valor);

protected:
    // Builds `t` over the dataset's rows with the shared titles band, closing count and page
    // footer; the count is of the detail's rows.
    RelatorioTabular::Bandas monta(RelatorioTabular t);
    // The closing line counts the rows of this band instead.
    void contaLinhasDe(DataBand &banda);
    // "Incluir", "Alterar" and "Excluir": the three columns of a right.
    static std::vector<ColunaTabular> ColunasDireitos();

    DatasetRowSource m_fonte;
    MobiliaRelatorio m_mobilia;

private:
    QString m_identificador;
};
