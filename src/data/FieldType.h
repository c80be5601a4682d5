#pragma once

#include "data/Decimal.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

// The types a column or field can have. Values travel as QVariant: an invalid QVariant is
// NULL; otherwise int (SmallInt, Integer), qlonglong (BigInt), Decimal (Numeric), double
// (Float), QString (String, FixedChar, Memo), QDate, QTime, QDateTime, bool, QByteArray (Blob).
enum class FieldType { Unknown, SmallInt, Integer, BigInt, Numeric, Float, String, FixedChar, Memo, Blob,
                       Date, Time, DateTime, Boolean };

// The year of a two-digit year `yy`: the one in the hundred years that begin `janela` years
// before `anoAtual`.
int anoDeDoisDigitos(int yy, int anoAtual, int janela = 90);

// Conversions between values the way the screens expect them: numbers accept a decimal comma,
// dates are read and written "dd/mm/yyyy", NULL reads as 0, "" or an invalid date. Failures
// throw DataError with a Portuguese message.
namespace Convert {

QString toString(const QVariant &v);
int toInt(const QVariant &v);
qlonglong toInt64(const QVariant &v);
double toDouble(const QVariant &v);
Decimal toDecimal(const QVariant &v);
// A text or a double read with up to `decimals` decimals (at most Decimal::MaxScale), for a
// column that keeps more than four; a Decimal comes back as it is.
Decimal toDecimal(const QVariant &v, int decimals);
bool toBool(const QVariant &v);
QDate toDate(const QVariant &v);
QTime toTime(const QVariant &v);
QDateTime toDateTime(const QVariant &v);
QByteArray toBytes(const QVariant &v);
// The local date and time: the same as QDateTime(date, time), without asking the C library for
// the time zone again for a moment built a little before (a batch of rows holds a few).
QDateTime localDateTime(QDate date, QTime time);

// "dd/mm/yyyy", "dd/mm/yyyy hh:mm[:ss[.zzz]]", "yyyy-mm-dd[ hh:mm:ss]"; invalid when not a date.
QDateTime parseDateTime(QStringView text);
// The value converted to the field's type (NULL stays NULL).
QVariant toType(const QVariant &v, FieldType type);
// The same for a numeric column of `decimals` decimals: a value with more is rounded to them.
QVariant toType(const QVariant &v, FieldType type, int decimals);

} // namespace Convert

// The field type a value of this kind would have (text for anything else).
FieldType typeOfValue(const QVariant &v);

bool isTextType(FieldType t);
bool isNumericType(FieldType t);
