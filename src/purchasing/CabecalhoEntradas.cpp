/*
 * Lays out and fills the page header of the entry reports and formats their money and date
 * columns. Monta must run before Periodo, which finds the two period labels by the names Monta
 * gave them. EmReais and DataCurta return functions that read their column when the report asks
 * for the value.
 */
#include "purchasing/CabecalhoEntradas.h"

#include "data/FieldType.h"
#include "report/PrintContext.h"
#include "report/Report.h"
#include "reportkit/MobiliaRelatorio.h"

namespace CabecalhoEntradas {

double Monta(MobiliaRelatorio &mobilia, ReportBand &topo, const QString &titulo)
{
    const double y = mobilia.BlocoEmpresa(topo, titulo);
    mobilia.LinhaIntervalo(topo, y, QStringLiteral("Data:"), QStringLiteral("w_DataInicial"),
                           QStringLiteral("w_DataFinal"));
    // The period line sits at y, so the caller's next line starts 5 units lower.
    return y + 5;
}

void Periodo(Report &relatorio, const QString &inicio, const QString &fim)
{
    // A report without this label is left as it is.
    if (ReportElement *e = relatorio.element(QStringLiteral("w_DataInicial")))
        e->text = inicio;
    if (ReportElement *e = relatorio.element(QStringLiteral("w_DataFinal")))
        e->text = fim;
}

QString Reais(const QVariant &valor)
{
    return QStringLiteral("R$ ") + Convert::toDecimal(valor).toBrString(2);
}

ValueFunction EmReais(const QString &campo)
{
    return [campo](const PrintContext &c) -> QVariant { return Reais(c.value(campo)); };
}

ValueFunction DataCurta(const QString &campo)
{
    // The column name is captured by copy because the function outlives this call. 5 March 2024
    // gives "05/03/24".
    return [campo](const PrintContext &c) -> QVariant {
        const QDate d = Convert::toDate(c.value(campo));
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yy")) : QString();
    };
}

} // namespace CabecalhoEntradas
