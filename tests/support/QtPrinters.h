#pragma once

#include <QDate>
#include <QString>

#include <ostream>

// Readable failure output for the library-routine tests: GoogleTest finds these by argument
// lookup and prints texts and dates instead of their bytes.
inline void PrintTo(const QString &texto, std::ostream *os)
{
    *os << '"' << texto.toStdString() << '"';
}

inline void PrintTo(QDate data, std::ostream *os)
{
    *os << (data.isNull() ? std::string("(data vazia)") : data.toString(u"dd/MM/yyyy").toStdString());
}
