/*
 * Lays out the class listing for a spreadsheet: the constructor describes three columns over the
 * rows of m_linhas and lets RelatorioTabular build the report.
 */
#include "stockreports/TListaClasseExcel.h"

#include "reportkit/RelatorioTabular.h"

TListaClasseExcel::TListaClasseExcel(Transaction &trZelva, TDados *dados)
    : ListagemAlfabetica(trZelva, dados, false)
{
    RelatorioTabular t;
    // Columns are 2 apart: the first ends at 1 + 16 = 17 and the next starts at 19.
    t.colunas = {{.titulo = QStringLiteral("Produto"), .campo = QStringLiteral("NUMERO"), .x = 1, .largura = 16,
                  .alinhamento = Qt::AlignRight, .alinhamentoTitulo = Qt::AlignLeft},
                 {.titulo = QStringLiteral("Descrição"), .campo = QStringLiteral("A_NOME"), .x = 19, .largura = 110},
                 {.titulo = QStringLiteral("Classe"), .campo = QStringLiteral("NOMEGRUPO"), .x = 131, .largura = 59}};
    // plain, for the spreadsheet: no colour and no page footer
    t.titulosCorRelatorio = false;
    t.fonte = &m_linhas;
    t.yLinha = 0.5;
    t.monta(*this, &m_mobilia);
}
