#include "stockreports/TListaClasseExcel.h"

TListaClasseExcel::TListaClasseExcel(Transaction &trZelva, TDados *dados)
    : ListagemAlfabetica(trZelva, dados, false)
{
    ReportBand &colunas = columnHeader(6);
    colunas.label(QStringLiteral("Produto"), {1, 1, 16, 4}).bold();
    colunas.label(QStringLiteral("Descrição"), {19, 1, 110, 4}).bold();
    colunas.label(QStringLiteral("Classe"), {131, 1, 59, 4}).bold();
    DataBand &d = detail(&m_linhas, 5);
    d.band().field(QStringLiteral("NUMERO"), {1, 0.5, 16, 4}).alignRight();
    d.band().field(QStringLiteral("A_NOME"), {19, 0.5, 110, 4});
    d.band().field(QStringLiteral("NOMEGRUPO"), {131, 0.5, 59, 4});
}
