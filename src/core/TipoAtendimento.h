#pragma once

#include <QString>

// The SQL expression that names an attendance's kind from its CPS1.CODIGOPLA column (`coluna`,
// e.g. "C.CODIGOPLA"): 1 "Ambulatório", 2 "Emergência", 3 and 7 "Internamento", any other
// "AIH". Every list that shows a patient's attendances labels them with it, so an attendance
// reads the same everywhere and none depends on a table of the bed board.
QString TipoAtendimentoSql(const QString &coluna);
