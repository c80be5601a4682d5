#pragma once

#include <QStringView>

// Doses per day of a prescription frequency, read from its first three characters:
// "Se " (se necessário) and "A c" (a critério) 1, "1/1" 24, "2/2" 12, "3/3" 8, "4/4" 6,
// "6/6" 4, "8/8" 3, "12/" 2, anything else ("24 ", "10/10h") 1.
int DosesPorDia(QStringView frequencia);

#include <QString>

// Doses per day as the ward request counts them: the trimmed frequency compared, in order, by
// the length of each text: "Diário" 1, "Se necessário" 0, "A critério" 1, "1/1 h" 24, "2/2 h" 12,
// "3/3 h" 8, "4/4 h" 6, "6/6 h" 4, "8/8 h" 3, "12/12" 2, "24 h" 1, anything else 1.
int DosesPorDiaPedido(const QString &frequencia);
// The same for a capillary-glucose control's interval ("1/1 hs" ... "12/12 hs").
int DosesPorDiaGlicemia(const QString &intervalo);

// The company parameter (Venoclise1 ...) holding the product of an intravenous solution by its
// name and presentation, as the exit reads them; with `tabelaDoPedido` the request's table,
// which also knows "Fisiológico 0,9%" 1000ml (by its first 16 characters) and "Venofundin 6%".
// Empty for a solution the table does not know.
QString ParametroSolucao(const QString &solucao, const QString &apresentacao, bool tabelaDoPedido);
