/*
 * Reports the purchase orders of a period grouped by reason, with the count, the value and the
 * percentage share of each group. Periodo sets the dates, and printing then runs somaTotais, which
 * opens the query and adds up x_Quant and x_Total. The two share columns divide by these totals
 * while the rows print, and the summary shows the totals themselves. The query is closed after
 * printing, so the next run reads the data again.
 */
#include "purchasing/TEstMotivoCompra.h"

#include "data/Field.h"
#include "data/FieldType.h"
#include "report/PrintContext.h"
#include "reportkit/RelatorioTabular.h"

#include <QDateTime>

namespace {

const QString Moeda = QStringLiteral("#,##0.00");

} // namespace

TEstMotivoCompra::TEstMotivoCompra(Transaction &trZelva, TDados *dados)
    : Motivos(trZelva), m_linhas(Motivos), m_mobilia(*this, dados)
{
    Motivos.setObjectName(QStringLiteral("Motivos"));
    Motivos.setReadOnly(true);
    // The left join keeps reasons that have no row in MOTIVOCOMPRA. Orders without a reason form a
    // group of their own: COUNT of the column skips NULL, so its QUANTIDADE is 0 while its TOTAL
    // is still summed. Column 3 is QUANTIDADE, so the most frequent reason comes first.
    Motivos.setSelectSql(QStringLiteral("SELECT P.MOTIVOCOMPRA, M.NOME, COUNT(P.MOTIVOCOMPRA) AS QUANTIDADE, "
                                        "SUM( P.TOTAL) AS TOTAL\n"
                                        "FROM PEDIDO P\n"
                                        "LEFT JOIN MOTIVOCOMPRA M ON ( M.INDICE = P.MOTIVOCOMPRA)\n"
                                        "WHERE DATA >= :DATA1 AND DATA <= :DATA2\n"
                                        "GROUP BY P.MOTIVOCOMPRA, M.NOME\n"
                                        "ORDER BY 3\n"
                                        "DESC"));

    const QString titulo = QStringLiteral(" Relação de Compras ");
    title = QStringLiteral("Estatistica por Motivo de Compras");
    m_mobilia.Titulo(titulo);
    const auto direita = [](const char *titulo, double x, double largura) {
        return ColunaTabular{.titulo = QString::fromUtf8(titulo), .x = x, .largura = largura, .alinhamento = Qt::AlignRight};
    };
    ColunaTabular quant = direita("Quant.", 98, 20), parteQuant = direita("%", 120, 14), valor = direita("Valor", 136, 32),
                  parteValor = direita("%", 170, 14);
    quant.campo = QStringLiteral("QUANTIDADE");
    quant.formato = QStringLiteral("#,##0");
    // Evaluated for each row as it prints, not when the report is built, so x_Quant must hold the
    // full total by then. The lambda keeps this, so the report object has to stay where it was
    // created.
    parteQuant.funcao = [this](const PrintContext &c) -> QVariant {
        return Percentual(Decimal(std::int64_t(c.value(QStringLiteral("QUANTIDADE")).toLongLong())),
                          Decimal(std::int64_t(x_Quant)));
    };
    valor.campo = QStringLiteral("TOTAL");
    valor.formato = Moeda;
    parteValor.funcao = [this](const PrintContext &c) -> QVariant {
        return Percentual(Convert::toDecimal(c.value(QStringLiteral("TOTAL"))), x_Total);
    };

    RelatorioTabular t;
    t.colunas = {{.titulo = QStringLiteral("Motivo"), .campo = QStringLiteral("MOTIVOCOMPRA"), .x = 0, .largura = 15},
                 {.titulo = QStringLiteral("Nome"), .campo = QStringLiteral("NOME"), .x = 17, .largura = 80},
                 quant, parteQuant, valor, parteValor};
    t.fonte = &m_linhas;
    t.yLinha = 0.5;
    // The totals end at the right edge of their columns: 88 + 30 and 98 + 20 both give 118 for the
    // quantity, and the value uses 136 and 32 in both places. Moving a column means moving its
    // total.
    t.sumario = {
        14,
        {},
        {QLineF(0, 0.5, 190, 0.5)},
        {{.funcao = [this](const PrintContext &) -> QVariant { return QVariant::fromValue(Decimal(std::int64_t(x_Quant))); },
          .rect = Milimetros::r(88, 1.5, 30), .alinhamento = Qt::AlignRight, .formato = Moeda, .negrito = true},
         {.funcao = [this](const PrintContext &) -> QVariant { return QVariant::fromValue(x_Total); },
          .rect = Milimetros::r(136, 1.5, 32), .alinhamento = Qt::AlignRight, .formato = Moeda, .negrito = true},
         {.texto = QStringLiteral("Este relatório se refere aos processos de contas (Autoriza) e não a entrada de produtos"),
          .rect = Milimetros::r(0, 7, 190)}}};
    t.rodape = QStringLiteral("EstMotivoCompra");
    m_mobilia.Zebrado(t.monta(*this, &m_mobilia).dados->band());
    // The totals are needed from the first row on for its percentages, so they are summed in a
    // pass of their own before printing starts.
    beforePrint = [this](Report &) { somaTotais(); };
    afterPrint = [this](Report &) { Motivos.close(); };
}

void TEstMotivoCompra::Periodo(const QDate &data1, const QDate &data2)
{
    // Closed first because somaTotais opens the query just when it is inactive; left open, it
    // would go on showing the rows of the previous period.
    Motivos.close();
    Motivos.setParam(QStringLiteral("DATA1"), data1);
    // DATA is a timestamp: the period's last day counts whole.
    Motivos.setParam(QStringLiteral("DATA2"), QDateTime(data2, QTime(23, 59, 59, 999)));
    m_mobilia.TituloPeriodo(QStringLiteral(" Relação de Compras "), data1, data2);
}

void TEstMotivoCompra::somaTotais()
{
    // Reset on each run, otherwise a second print would add to the totals of the first.
    x_Quant = 0;
    x_Total = Decimal();
    if (!Motivos.active())
        Motivos.open();
    // The references are taken once and follow the cursor, giving the value of the current row at
    // each step of the loop.
    const Field &quantidade = Motivos.fieldByName("QUANTIDADE");
    const Field &total = Motivos.fieldByName("TOTAL");
    for (Motivos.first(); !Motivos.eof(); Motivos.next()) {
        x_Quant += quantidade.value().toLongLong();
        x_Total += Convert::toDecimal(total.value());
    }
    // Summing leaves the cursor at the end, so it goes back to the first row for the report to
    // read.
    Motivos.first();
}

QString TEstMotivoCompra::Percentual(const Decimal &parte, const Decimal &todo)
{
    // A total of zero gives an empty text instead of a division by zero, as in a period without
    // orders.
    if (todo.isZero())
        return {};
    // Each share is rounded to a whole number by itself, so a column need not add up to 100: 1 of
    // 3 is 33.33 and prints as 33%, and three such rows make 99.
    const double p = parte.toDouble() / todo.toDouble() * 100.0;
    return Field::formatValue(p, FieldType::Float, QStringLiteral("#,##0")) + u'%';
}
