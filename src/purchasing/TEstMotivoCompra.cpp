#include "purchasing/TEstMotivoCompra.h"

#include "data/Field.h"
#include "data/FieldType.h"
#include "report/PrintContext.h"

#include <QDateTime>

namespace {

const QString Moeda = QStringLiteral("#,##0.00");

} // namespace

TEstMotivoCompra::TEstMotivoCompra(Transaction &trZelva, TDados *dados)
    : Motivos(trZelva), m_linhas(Motivos), m_mobilia(*this, dados)
{
    Motivos.setObjectName(QStringLiteral("Motivos"));
    Motivos.setReadOnly(true);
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
    ReportBand &cabecalho = columnHeader(6);
    m_mobilia.ColoreComCorRelatorio(cabecalho);
    cabecalho.label(QStringLiteral("Motivo"), {0, 1, 15, 4}).bold();
    cabecalho.label(QStringLiteral("Nome"), {17, 1, 80, 4}).bold();
    cabecalho.label(QStringLiteral("Quant."), {98, 1, 20, 4}).bold().alignRight();
    cabecalho.label(QStringLiteral("%"), {120, 1, 14, 4}).bold().alignRight();
    cabecalho.label(QStringLiteral("Valor"), {136, 1, 32, 4}).bold().alignRight();
    cabecalho.label(QStringLiteral("%"), {170, 1, 14, 4}).bold().alignRight();

    ReportBand &linha = detail(&m_linhas, 5).band();
    linha.field(QStringLiteral("MOTIVOCOMPRA"), {0, 0.5, 15, 4});
    linha.field(QStringLiteral("NOME"), {17, 0.5, 80, 4});
    linha.field(QStringLiteral("QUANTIDADE"), {98, 0.5, 20, 4}).format(QStringLiteral("#,##0")).alignRight();
    linha.expression(
             [this](const PrintContext &c) -> QVariant {
                 return Percentual(Decimal(std::int64_t(c.value(QStringLiteral("QUANTIDADE")).toLongLong())),
                                   Decimal(std::int64_t(x_Quant)));
             },
             {120, 0.5, 14, 4})
        .alignRight();
    linha.field(QStringLiteral("TOTAL"), {136, 0.5, 32, 4}).format(Moeda).alignRight();
    linha.expression(
             [this](const PrintContext &c) -> QVariant {
                 return Percentual(Convert::toDecimal(c.value(QStringLiteral("TOTAL"))), x_Total);
             },
             {170, 0.5, 14, 4})
        .alignRight();
    m_mobilia.Zebrado(linha);

    ReportBand &resumo = summary(14);
    resumo.line({0, 0.5, 190, 0.5});
    resumo.expression([this](const PrintContext &) -> QVariant { return QVariant::fromValue(Decimal(std::int64_t(x_Quant))); }, {88, 1.5, 30, 4})
        .format(Moeda)
        .alignRight()
        .bold();
    resumo.expression([this](const PrintContext &) -> QVariant { return QVariant::fromValue(x_Total); },
                      {136, 1.5, 32, 4})
        .format(Moeda)
        .alignRight()
        .bold();
    resumo.label(QStringLiteral("Este relatório se refere aos processos de contas (Autoriza) e não a entrada de produtos"),
                 {0, 7, 190, 4});

    m_mobilia.Rodape(QStringLiteral("EstMotivoCompra"));
    beforePrint = [this](Report &) { somaTotais(); };
    afterPrint = [this](Report &) { Motivos.close(); };
}

void TEstMotivoCompra::Periodo(const QDate &data1, const QDate &data2)
{
    Motivos.close();
    Motivos.setParam(QStringLiteral("DATA1"), data1);
    // DATA is a timestamp: the period's last day counts whole.
    Motivos.setParam(QStringLiteral("DATA2"), QDateTime(data2, QTime(23, 59, 59, 999)));
    m_mobilia.TituloPeriodo(QStringLiteral(" Relação de Compras "), data1, data2);
}

void TEstMotivoCompra::somaTotais()
{
    x_Quant = 0;
    x_Total = Decimal();
    if (!Motivos.active())
        Motivos.open();
    const Field &quantidade = Motivos.fieldByName("QUANTIDADE");
    const Field &total = Motivos.fieldByName("TOTAL");
    for (Motivos.first(); !Motivos.eof(); Motivos.next()) {
        x_Quant += quantidade.value().toLongLong();
        x_Total += Convert::toDecimal(total.value());
    }
    Motivos.first();
}

QString TEstMotivoCompra::Percentual(const Decimal &parte, const Decimal &todo)
{
    if (todo.isZero())
        return {};
    const double p = parte.toDouble() / todo.toDouble() * 100.0;
    return Field::formatValue(p, FieldType::Float, QStringLiteral("#,##0")) + u'%';
}
