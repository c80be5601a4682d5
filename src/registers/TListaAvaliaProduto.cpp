/*
 * Defines the columns of the product ranking and leaves the layout to the base class; four columns
 * read fields of the ranking, and the average is computed for the row being printed.
 */
#include "registers/TListaAvaliaProduto.h"

#include "registers/TAvaliaProdutos.h"

TListaAvaliaProduto::TListaAvaliaProduto(Dataset &ranking, TDados *dados)
    : ListaAvaliacao(ranking, dados, QStringLiteral("Avaliação de Produto"))
{
    // The ranking must supply both VALOR and QUANTIDADE, since the average is worked out from them
    // at print time and is not a field itself.
    const auto media = [](const PrintContext &c) {
        return QVariant::fromValue(TAvaliaProdutos::Media(Convert::toDecimal(c.value(QStringLiteral("VALOR"))),
                                                          Convert::toDecimal(c.value(QStringLiteral("QUANTIDADE")))));
    };
    const auto direita = [](const char *titulo, const char *campo, double x, double largura, const char *formato) {
        return ColunaTabular{.titulo = QString::fromUtf8(titulo), .campo = QLatin1String(campo), .x = x,
                             .largura = largura, .alinhamento = Qt::AlignRight, .formato = QLatin1String(formato)};
    };
    // Columns leave a gap of 2: the name runs from 22 to 112, the value starts at 114, and the
    // average ends at 190.
    monta({{.titulo = QStringLiteral("Cód. Produto"), .campo = QStringLiteral("NUMERO"), .x = 0, .largura = 20},
           {.titulo = QStringLiteral("Descrição"), .campo = QStringLiteral("NOME"), .x = 22, .largura = 90},
           direita("Valor", "VALOR", 114, 26, "#,##0.00"), direita("QTDE", "QUANTIDADE", 142, 22, "#,##0.##"),
           {.titulo = QStringLiteral("Média"), .funcao = media, .x = 166, .largura = 24, .alinhamento = Qt::AlignRight,
            .formato = QStringLiteral("#,##0.00")}},
          {}, QStringLiteral("ListaAvaliaProdutos"));
}
