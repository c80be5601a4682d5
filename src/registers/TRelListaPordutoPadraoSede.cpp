/*
 * Passes the base listing its whole definition: P_PRODUTO_PADRAO_SEDE as the source, CODIGO_LOCAL
 * as the order, and code and name columns for the branch, then for the headquarters, with equal
 * widths on both sides.
 */
#include "registers/TRelListaPordutoPadraoSede.h"

TRelListaPordutoPadraoSede::TRelListaPordutoPadraoSede(Transaction &tr, TDados *dados)
    : ListagemCadastro(tr, QStringLiteral("Relação de Produtos Filial x Sede"), QStringLiteral("TRelListaPordutoPadraoSede"),
                       QStringLiteral("P_PRODUTO_PADRAO_SEDE"), QStringLiteral("CODIGO_LOCAL"),
                       {{QStringLiteral("Cód. Filial"), QStringLiteral("CODIGO_LOCAL"), 18},
                        {QStringLiteral("Descrição Filial"), QStringLiteral("NOME_LOCAL"), 70},
                        {QStringLiteral("Cód. Sede"), QStringLiteral("CODIGO_SEDE"), 18},
                        {QStringLiteral("Descr. Sede"), QStringLiteral("NOME_SEDE"), 70}},
                       dados)
{
}
