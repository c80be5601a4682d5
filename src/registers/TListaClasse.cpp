/*
 * Supplies the generic register listing with the CLASSES table and its three columns, while
 * Seleciona sets which rows it reads.
 */
#include "registers/TListaClasse.h"

TListaClasse::TListaClasse(Transaction &tr, TDados *dados)
    : ListagemCadastro(tr, QStringLiteral("Listagem de Classe"), QStringLiteral("TListaClasse"),
                       QStringLiteral("CLASSES"), QStringLiteral("CLASSE"),
                       {{QStringLiteral("Produto"), QStringLiteral("CLASSE"), 20},
                        {QStringLiteral("Descrição"), QStringLiteral("NOME"), 100},
                        {QStringLiteral("Codigo Interno"), QStringLiteral("AGRUPAMENTO"), 40}},
                       dados)
{
}

void TListaClasse::Seleciona(bool somenteAtivos)
{
    // The parentheses keep the OR as one condition; an empty string leaves the listing unfiltered.
    defineCondicao(somenteAtivos ? QStringLiteral(" WHERE (ATIVO='S' OR ATIVO IS NULL) ") : QString());
}
