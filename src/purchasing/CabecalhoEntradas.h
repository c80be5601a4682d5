#pragma once

#include "report/ReportElement.h"

#include <QString>
#include <QVariant>

class MobiliaRelatorio;
class Report;
class ReportBand;

// What the entry lists by supplier and by product share: their page header (the company block,
// the title and the period line "Data:" "de" `w_DataInicial` "até" `w_DataFinal`), the period
// written into it before a run, and money as they print it.
namespace CabecalhoEntradas {

// Lays the header on `topo`; returns where the next line of the header goes.
double Monta(MobiliaRelatorio &mobilia, ReportBand &topo, const QString &titulo);
// The period labels of the header (the dates as the dialog wrote them).
void Periodo(Report &relatorio, const QString &inicio, const QString &fim);
// "R$ 1.234,56".
QString Reais(const QVariant &valor);
// The row's column `campo` in reais; as a date "dd/mm/yy" (empty without one).
ValueFunction EmReais(const QString &campo);
ValueFunction DataCurta(const QString &campo);

} // namespace CabecalhoEntradas
