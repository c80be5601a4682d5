/*
 * Supplies the generic register listing with the CCUSTO table and its four columns, while
 * Seleciona sets which rows it reads.
 */
#include "registers/TListaCustos.h"

TListaCustos::TListaCustos(Transaction &tr, TDados *dados)
    : ListagemCadastro(tr, QStringLiteral("Listagem de Centro de Custos"), QStringLiteral("TListaCustos"),
                       QStringLiteral("CCUSTO"), QStringLiteral("CCUSTO"),
                       {{QStringLiteral("Codigo"), QStringLiteral("CCUSTO"), 20},
                        {QStringLiteral("Descrição"), QStringLiteral("A_NOME"), 95},
                        {QStringLiteral("Codigo Interno"), QStringLiteral("CODKANDRO"), 30},
                        {QStringLiteral("Ativo"), QStringLiteral("ATIVO"), 15}},
                       dados)
{
}

void TListaCustos::Seleciona(bool somenteAtivos)
{
    // A null ATIVO fails the first test, so such a centre appears only in the full list.
    defineCondicao(somenteAtivos ? QStringLiteral("WHERE ATIVO = 'S'") : QStringLiteral("WHERE CCUSTO > 1"));
}
