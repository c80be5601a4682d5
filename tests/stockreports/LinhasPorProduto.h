#pragma once

#include "report/MemoryRowSource.h"

#include <QStringList>

#include <initializer_list>
#include <map>

// Key column -> the texts of the chosen columns of a report's computed rows.
inline std::map<int, QStringList> LinhasPorProduto(const MemoryRowSource &m, const char *chave,
                                                   std::initializer_list<const char *> colunas)
{
    std::map<int, QStringList> r;
    for (int i = 0; i < m.rowCount(); ++i) {
        QStringList l;
        for (const char *c : colunas)
            l << m.at(i, m.indexOf(QString::fromLatin1(c))).toString();
        r[m.at(i, m.indexOf(QString::fromLatin1(chave))).toInt()] = l;
    }
    return r;
}
