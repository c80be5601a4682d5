#pragma once

#include <QStringView>

// Doses per day of a prescription frequency, read from its first three characters:
// "Se " (se necessário) and "A c" (a critério) 1, "1/1" 24, "2/2" 12, "3/3" 8, "4/4" 6,
// "6/6" 4, "8/8" 3, "12/" 2, anything else ("24 ", "10/10h") 1.
int DosesPorDia(QStringView frequencia);
