/*
 * Builds the fixed parts of a ranking report at construction; a derived list then calls monta()
 * once for its columns, and Filtro() refills the named box before an output.
 */
#include "registers/ListaAvaliacao.h"

ListaAvaliacao::ListaAvaliacao(Dataset &ranking, TDados *dados, const QString &titulo)
    : m_fonte(ranking), m_mobilia(*this, dados)
{
    ReportBand &banda = m_mobilia.Titulo(titulo, MobiliaRelatorio::LinhaData::Nenhuma);
    banda.child(15).label(QString(), {0, 1, 190, 13}).named(QStringLiteral("w_Filtro")).wrap(false);
}

void ListaAvaliacao::monta(std::vector<ColunaTabular> colunas, FaixaTabular sumario, const QString &rodape)
{
    RelatorioTabular t;
    t.colunas = std::move(colunas);
    t.fonte = &m_fonte;
    t.yLinha = 0.5;
    t.sumario = std::move(sumario);
    t.rodape = rodape;
    t.corRodape = MobiliaRelatorio::CorRodape::CorRelatorio;
    const RelatorioTabular::Bandas bandas = t.monta(*this, &m_mobilia);
    m_mobilia.Zebrado(bandas.dados->band(), MobiliaRelatorio::CorZebrado::CorRelatorio1);
}

// Finds the box by the name given in the constructor, so both must match; each entry becomes one
// line.
void ListaAvaliacao::Filtro(const QStringList &linhas)
{
    element(QStringLiteral("w_Filtro"))->text = linhas.join(u'\n');
}
