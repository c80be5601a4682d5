#include "stockreports/TListaClasseProdABC.h"

TListaClasseProdABC::TListaClasseProdABC(Transaction &trZelva, TDados *dados)
    : ListagemAlfabetica(trZelva, dados, false)
{
    ReportBand &titulo = m_mobilia.Titulo(QStringLiteral("Listagem de Produtos - Geral"), MobiliaRelatorio::LinhaData::Nenhuma);
    titulo.height += 5;
    m_mobilia.LinhaIntervalo(titulo, 31, QStringLiteral("Tipo:"), QStringLiteral("x_Classe1"), QStringLiteral("x_Classe2"));
    ReportBand &colunas = columnHeader(6);
    m_mobilia.ColoreComCorRelatorio(colunas);
    colunas.label(QStringLiteral("Produto"), {1, 1, 16, 4}).bold();
    colunas.label(QStringLiteral("Descrição"), {19, 1, 90, 4}).bold();
    colunas.label(QStringLiteral("Princípio Ativo"), {111, 1, 45, 4}).bold();
    colunas.label(QStringLiteral("Marca"), {158, 1, 32, 4}).bold();
    DataBand &d = detail(&m_linhas, 5);
    d.band().field(QStringLiteral("NUMERO"), {1, 0.5, 16, 4}).alignRight();
    d.band().field(QStringLiteral("A_NOME"), {19, 0.5, 90, 4});
    d.band().field(QStringLiteral("SUBSTANCIA"), {111, 0.5, 45, 4});
    d.band().field(QStringLiteral("FABRICANTE"), {158, 0.5, 32, 4});
    m_mobilia.Zebrado(d.band(), MobiliaRelatorio::CorZebrado::CorRelatorio1);
    m_mobilia.Rodape(QStringLiteral("ListaClasseProdABC"), MobiliaRelatorio::CorRodape::CorRelatorio);
}
