#pragma once

#include "data/Dataset.h"
#include "report/DatasetRowSource.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"
#include "reportkit/RelatorioTabular.h"

#include <QStringList>

class TDados;

// The printed ranking of an evaluation (suppliers, products): the company's title band with the
// filter box under it, the ranking's columns under the company's colour, one line per ranked
// row alternating white and the company's second colour, and the company footer. Each list
// gives its columns, its summary and its footer's identifier.
class ListaAvaliacao : public Report {
public:
    // The filter box's lines for the next output.
    void Filtro(const QStringList &linhas);

protected:
    ListaAvaliacao(Dataset &ranking, TDados *dados, const QString &titulo);

    void monta(std::vector<ColunaTabular> colunas, FaixaTabular sumario, const QString &rodape);

private:
    DatasetRowSource m_fonte;
    MobiliaRelatorio m_mobilia;
};
