#include "stockreports/TListaProdABC_Barra.h"

#include "core/FuncoesTexto.h"

TListaProdABC_Barra::TListaProdABC_Barra(Transaction &trZelva, TDados *dados)
    : ListagemAlfabetica(trZelva, dados, false, {QStringLiteral("BARRA")})
{
    TituloComClasses(QStringLiteral("Listagem de Produtos - Geral"));
    ReportBand &colunas = columnHeader(6);
    m_mobilia.ColoreComCorRelatorio(colunas);
    colunas.label(QStringLiteral("Código"), {1, 1, 60, 4}).bold();
    colunas.label(QStringLiteral("Descrição"), {66, 1, 124, 4}).bold();
    DataBand &d = detail(&m_linhas, 14);
    d.band().barcode(BarcodeType::Interleaved2of5, QStringLiteral("BARRA"), {1, 1, 60, 10}).withText();
    d.band().field(QStringLiteral("A_NOME"), {66, 4, 124, 4});
    m_mobilia.Rodape(QStringLiteral("ListaProdABC_Barra"), MobiliaRelatorio::CorRodape::CorRelatorio);
}

void TListaProdABC_Barra::linhaLida(QVariantList &valores)
{
    valores << NumeroComZeros(valores.at(0).toInt(), 12);
}
