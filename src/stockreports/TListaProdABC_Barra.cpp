/*
 * Adds a BARRA column to the rows that ListagemAlfabetica reads and prints it as a barcode beside
 * the name.
 */
#include "stockreports/TListaProdABC_Barra.h"

#include "core/FuncoesTexto.h"
#include "reportkit/RelatorioTabular.h"

TListaProdABC_Barra::TListaProdABC_Barra(Transaction &trZelva, TDados *dados)
    : ListagemAlfabetica(trZelva, dados, false, {QStringLiteral("BARRA")})
{
    TituloComClasses(QStringLiteral("Listagem de Produtos - Geral"));
    RelatorioTabular t;
    t.colunas = {{.titulo = QStringLiteral("Código"), .campo = QStringLiteral("BARRA"), .x = 1, .largura = 60, .altura = 10,
                  .barras = BarcodeType::Interleaved2of5, .textoBarras = true},
                 {.titulo = QStringLiteral("Descrição"), .campo = QStringLiteral("A_NOME"), .x = 66, .largura = 124, .y = 4}};
    t.fonte = &m_linhas;
    t.alturaLinha = 14;
    t.yLinha = 1;
    t.rodape = QStringLiteral("ListaProdABC_Barra");
    t.corRodape = MobiliaRelatorio::CorRodape::CorRelatorio;
    t.monta(*this, &m_mobilia);
}

// Expects the product number first in the row and appends the text for BARRA, the extra column
// named to the base: 345 becomes 000000000345. Interleaved 2 of 5 encodes digits in pairs, so the
// length must stay even.
void TListaProdABC_Barra::linhaLida(QVariantList &valores)
{
    valores << NumeroComZeros(valores.at(0).toInt(), 12);
}
