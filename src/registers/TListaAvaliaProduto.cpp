#include "registers/TListaAvaliaProduto.h"

#include "registers/TAvaliaProdutos.h"

TListaAvaliaProduto::TListaAvaliaProduto(Dataset &ranking, TDados *dados) : m_fonte(ranking), m_mobilia(*this, dados)
{
    ReportBand &titulo = m_mobilia.Titulo(QStringLiteral("Avaliação de Produto"), MobiliaRelatorio::LinhaData::Nenhuma);
    titulo.child(15).label(QString(), {0, 1, 190, 13}).named(QStringLiteral("w_Filtro")).wrap(false);

    ReportBand &cabecalho = columnHeader(6);
    m_mobilia.ColoreComCorRelatorio(cabecalho);
    cabecalho.label(QStringLiteral("Cód. Produto"), {0, 1, 20, 4}).bold();
    cabecalho.label(QStringLiteral("Descrição"), {22, 1, 90, 4}).bold();
    cabecalho.label(QStringLiteral("Valor"), {114, 1, 26, 4}).bold().alignRight();
    cabecalho.label(QStringLiteral("QTDE"), {142, 1, 22, 4}).bold().alignRight();
    cabecalho.label(QStringLiteral("Média"), {166, 1, 24, 4}).bold().alignRight();

    ReportBand &linha = detail(&m_fonte, 5).band();
    linha.field(QStringLiteral("NUMERO"), {0, 0.5, 20, 4});
    linha.field(QStringLiteral("NOME"), {22, 0.5, 90, 4});
    linha.field(QStringLiteral("VALOR"), {114, 0.5, 26, 4}).format(QStringLiteral("#,##0.00")).alignRight();
    linha.field(QStringLiteral("QUANTIDADE"), {142, 0.5, 22, 4}).format(QStringLiteral("#,##0.##")).alignRight();
    linha.expression(
             [](const PrintContext &c) {
                 return QVariant::fromValue(TAvaliaProdutos::Media(Convert::toDecimal(c.value(QStringLiteral("VALOR"))),
                                                                   Convert::toDecimal(c.value(QStringLiteral("QUANTIDADE")))));
             },
             {166, 0.5, 24, 4})
        .format(QStringLiteral("#,##0.00"))
        .alignRight();
    m_mobilia.Zebrado(linha, MobiliaRelatorio::CorZebrado::CorRelatorio1);

    m_mobilia.Rodape(QStringLiteral("ListaAvaliaProdutos"), MobiliaRelatorio::CorRodape::CorRelatorio);
}

void TListaAvaliaProduto::Filtro(const QStringList &linhas)
{
    element(QStringLiteral("w_Filtro"))->text = linhas.join(u'\n');
}
