#pragma once

#include "data/Field.h"
#include "data/FieldType.h"
#include "report/MemoryRowSource.h"

#include <QStringList>

#include <initializer_list>
#include <map>

// Key column -> the texts of the chosen columns of a report's computed rows, as the report
// prints them (a figure held as a number in its column's format).
inline std::map<int, QStringList> LinhasPorProduto(const MemoryRowSource &m, const char *chave,
                                                   std::initializer_list<const char *> colunas)
{
    std::map<int, QStringList> r;
    for (int i = 0; i < m.rowCount(); ++i) {
        QStringList l;
        for (const char *c : colunas) {
            const int coluna = m.indexOf(QString::fromLatin1(c));
            const QVariant v = m.at(i, coluna);
            l << Field::formatValue(v, typeOfValue(v), m.displayFormat(coluna));
        }
        r[m.at(i, m.indexOf(QString::fromLatin1(chave))).toInt()] = l;
    }
    return r;
}
