#include "registers/TListaAvaliaFornecedor.h"

TListaAvaliaFornecedor::TListaAvaliaFornecedor(Dataset &ranking, TDados *dados)
    : m_fonte(ranking), m_mobilia(*this, dados)
{
    ReportBand &titulo = m_mobilia.Titulo(QStringLiteral("Avaliação de Fornecedor"), MobiliaRelatorio::LinhaData::Nenhuma);
    titulo.child(15).label(QString(), {0, 1, 190, 13}).named(QStringLiteral("w_Filtro")).wrap(false);

    ReportBand &cabecalho = columnHeader(6);
    m_mobilia.ColoreComCorRelatorio(cabecalho);
    cabecalho.label(QStringLiteral("Cód. Fornec"), {0, 1, 22, 4}).bold();
    cabecalho.label(QStringLiteral("Descrição"), {24, 1, 120, 4}).bold();
    cabecalho.label(QStringLiteral("Valor"), {150, 1, 40, 4}).bold().alignRight();

    ReportBand &linha = detail(&m_fonte, 5).band();
    linha.field(QStringLiteral("FORNECEDOR"), {0, 0.5, 22, 4});
    linha.field(QStringLiteral("NOME"), {24, 0.5, 124, 4});
    linha.field(QStringLiteral("VALOR"), {150, 0.5, 40, 4}).format(QStringLiteral("#,##0.00")).alignRight();
    m_mobilia.Zebrado(linha, MobiliaRelatorio::CorZebrado::CorRelatorio1);

    ReportBand &soma = summary(7);
    soma.line({0, 0.5, 190, 0.5});
    soma.label(QStringLiteral("Total"), {110, 1.5, 30, 4}).bold();
    soma.sum(QStringLiteral("VALOR"), {140, 1.5, 50, 4}).format(QStringLiteral("#,##0.00")).alignRight().bold();

    m_mobilia.Rodape(QStringLiteral("ListaAvaliaFornecedor"), MobiliaRelatorio::CorRodape::CorRelatorio);
}

void TListaAvaliaFornecedor::Filtro(const QStringList &linhas)
{
    element(QStringLiteral("w_Filtro"))->text = linhas.join(u'\n');
}
