/*
 * Lays out a four-column product list over the rows that ListagemAlfabetica supplies in m_linhas.
 * The constructor prepares the title band first, then assembles the table and stripes the data
 * band that the assembly returns.
 */
#include "stockreports/TListaClasseProdABC.h"

#include "reportkit/RelatorioTabular.h"

TListaClasseProdABC::TListaClasseProdABC(Transaction &trZelva, TDados *dados)
    : ListagemAlfabetica(trZelva, dados, false)
{
    ReportBand &titulo = m_mobilia.Titulo(QStringLiteral("Listagem de Produtos - Geral"), MobiliaRelatorio::LinhaData::Nenhuma);
    // Makes room in the title band for the class range line placed at 31.
    titulo.height += 5;
    m_mobilia.LinhaIntervalo(titulo, 31, QStringLiteral("Tipo:"), QStringLiteral("x_Classe1"), QStringLiteral("x_Classe2"));
    RelatorioTabular t;
    t.colunas = {{.titulo = QStringLiteral("Produto"), .campo = QStringLiteral("NUMERO"), .x = 1, .largura = 16,
                  .alinhamento = Qt::AlignRight, .alinhamentoTitulo = Qt::AlignLeft},
                 {.titulo = QStringLiteral("Descrição"), .campo = QStringLiteral("A_NOME"), .x = 19, .largura = 90},
                 {.titulo = QStringLiteral("Princípio Ativo"), .campo = QStringLiteral("SUBSTANCIA"), .x = 111, .largura = 45},
                 {.titulo = QStringLiteral("Marca"), .campo = QStringLiteral("FABRICANTE"), .x = 158, .largura = 32}};
    t.fonte = &m_linhas;
    t.yLinha = 0.5;
    t.rodape = QStringLiteral("ListaClasseProdABC");
    t.corRodape = MobiliaRelatorio::CorRodape::CorRelatorio;
    // The data band exists only once monta has run, so the striping has to come last.
    m_mobilia.Zebrado(t.monta(*this, &m_mobilia).dados->band(), MobiliaRelatorio::CorZebrado::CorRelatorio1);
}
