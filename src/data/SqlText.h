#pragma once

#include <QString>
#include <QStringList>

// SQL text with ":name" parameters turned into the "?" markers the engine takes.
struct ParsedSql {
    QString sql;          // with "?" in place of each parameter
    QStringList markers;  // the parameter name of each "?", in order (a name may repeat)
};

// Text inside quotes, quoted identifiers and comments is left alone. With paramCheck false
// the text is taken as is (PSQL blocks whose ":var" are variables).
ParsedSql parseNamedParams(const QString &sql, bool paramCheck = true);
