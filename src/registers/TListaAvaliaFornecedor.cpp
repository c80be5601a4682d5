/*
 * Describes the columns, total band and footer name of a supplier ranking and hands them to monta,
 * which the base class provides.
 */
#include "registers/TListaAvaliaFornecedor.h"

TListaAvaliaFornecedor::TListaAvaliaFornecedor(Dataset &ranking, TDados *dados)
    : ListaAvaliacao(ranking, dados, QStringLiteral("Avaliação de Fornecedor"))
{
    // The columns leave gaps of 2 (0 to 22, 24 to 148, 150 to 190) and end at 190, the length of
    // the rule above the total, so a changed width affects both.
    monta({{.titulo = QStringLiteral("Cód. Fornec"), .campo = QStringLiteral("FORNECEDOR"), .x = 0, .largura = 22},
           {.titulo = QStringLiteral("Descrição"), .campo = QStringLiteral("NOME"), .x = 24, .largura = 124,
            .larguraTitulo = 120},
           {.titulo = QStringLiteral("Valor"), .campo = QStringLiteral("VALOR"), .x = 150, .largura = 40,
            .alinhamento = Qt::AlignRight, .formato = QStringLiteral("#,##0.00"), .total = true}},
          {7,
           {},
           {QLineF(0, 0.5, 190, 0.5)},
           {{.texto = QStringLiteral("Total"), .rect = Milimetros::r(110, 1.5, 30), .negrito = true}},
           1.5},
          QStringLiteral("ListaAvaliaFornecedor"));
}
