/*
 * Converts values held in a QVariant between the types a field can have, with an invalid QVariant
 * standing for NULL throughout. toType() picks the conversion by field type and decides which
 * inputs become NULL; the single converters below it do the work and can be called directly, where
 * NULL reads as zero, false, empty or an invalid date. Text goes through the number and date
 * parsers here, and input that fits no rule ends in badValue(), which throws DataError. The only
 * state kept is a small cache of local date-times for each thread.
 */
#include "data/FieldType.h"

#include "data/DbError.h"

#include <array>
#include <limits>

namespace {

// Being noreturn, it can close a switch or a function that must return a value. Both texts go into
// one arg() call, so a "%2" inside the refused value is not replaced.
[[noreturn]] void badValue(const QVariant &v, const char *what)
{
    throw DataError(QStringLiteral("'%1' não é um valor %2 válido").arg(v.toString(), QString::fromUtf8(what)));
}

// Dots are dropped as thousands separators only when a comma is present: "1.234,56" becomes
// "1234.56", while "1.234" keeps its dot and reads as a little over one.
QString normalisedNumber(QString s)
{
    s = s.trimmed();
    if (s.contains(u',')) {
        s.remove(u'.');
        s.replace(u',', u'.');
    }
    return s;
}

} // namespace

// The window is a hundred years long, so each two-digit year has one answer. With anoAtual 2025
// and janela 90 it starts at 1935: 40 gives 1940, and 30 first gives 1930, which lies before the
// start and moves to 2030.
int anoDeDoisDigitos(int yy, int anoAtual, int janela)
{
    const int inicio = anoAtual - janela;
    int ano = inicio - inicio % 100 + yy;
    if (ano < inicio)
        ano += 100;
    return ano;
}

namespace Convert {

QString toString(const QVariant &v)
{
    if (!v.isValid())
        return {};
    switch (v.typeId()) {
    case QMetaType::QString: return v.toString();
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: {
        QDateTime dt = v.toDateTime();
        // Midnight is taken as "no time given", so a timestamp at exactly 00:00:00 is written as
        // its date alone.
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::Double: return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QByteArray: return QString::fromUtf8(v.toByteArray());
    default:
        // Decimal is a registered type with no constant id to use as a case label, so it is
        // recognised by its metatype, here and in the other converters.
        if (v.canConvert<Decimal>() && v.metaType() == QMetaType::fromType<Decimal>())
            return v.value<Decimal>().toString();
        return v.toString();
    }
}

qlonglong toInt64(const QVariant &v)
{
    if (!v.isValid())
        return 0;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return v.toLongLong();
    // The cast drops the fraction towards zero: 2.9 gives 2 and -2.9 gives -2.
    case QMetaType::Double: return qlonglong(v.toDouble());
    case QMetaType::Bool: return v.toBool() ? 1 : 0;
    case QMetaType::QString: {
        QString s = v.toString().trimmed();
        // Blank text is an error here, not zero. toType() tests for blank text before calling,
        // which is how an emptied numeric box becomes NULL.
        if (s.isEmpty())
            badValue(v, "inteiro");
        bool ok = false;
        qlonglong n = s.toLongLong(&ok);
        if (!ok)
            badValue(v, "inteiro");
        return n;
    }
    default:
        if (v.metaType() == QMetaType::fromType<Decimal>())
            return v.value<Decimal>().toInt64();
        badValue(v, "inteiro");
    }
}

int toInt(const QVariant &v)
{
    qlonglong n = toInt64(v);
    // The range is checked on the 64-bit value, before narrowing could wrap it into a plausible
    // but wrong number.
    if (n > INT_MAX || n < INT_MIN)
        badValue(v, "inteiro");
    return int(n);
}

double toDouble(const QVariant &v)
{
    if (!v.isValid())
        return 0;
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>().toDouble();
    if (v.typeId() == QMetaType::QString) {
        bool ok = false;
        double d = normalisedNumber(v.toString()).toDouble(&ok);
        if (!ok)
            badValue(v, "numérico");
        return d;
    }
    // The day count is the whole part and the time its fraction of a day's 86,400,000
    // milliseconds: 31/12/1899 12:00 gives 1.5.
    if (v.typeId() == QMetaType::QDateTime) // days since 30/12/1899, as the screens' date arithmetic expects
        return double(QDate(1899, 12, 30).daysTo(v.toDateTime().date()))
               + v.toDateTime().time().msecsSinceStartOfDay() / 86400000.0;
    if (v.typeId() == QMetaType::QDate)
        return double(QDate(1899, 12, 30).daysTo(v.toDate()));
    bool ok = false;
    double d = v.toDouble(&ok);
    if (!ok)
        badValue(v, "numérico");
    return d;
}

Decimal toDecimal(const QVariant &v)
{
    return toDecimal(v, Decimal::Scale);
}

// `decimals` matters only for doubles and text. A Decimal keeps its own scale, even a larger one,
// so a caller that needs a limit has to round afterwards, as toType() does.
Decimal toDecimal(const QVariant &v, int decimals)
{
    if (!v.isValid())
        return {};
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>();
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short: return Decimal(std::int64_t(v.toLongLong()));
    case QMetaType::Double: return Decimal::fromDouble(v.toDouble(), decimals);
    case QMetaType::Bool: return Decimal(v.toBool() ? 1 : 0);
    case QMetaType::QString: {
        auto d = Decimal::parse(v.toString(), decimals);
        if (!d)
            badValue(v, "numérico");
        return *d;
    }
    default: badValue(v, "numérico");
    }
}

// Text is compared trimmed and in upper case, so " sim " is true. Blank text counts as false, but
// a word outside both lists throws instead of being taken as false.
bool toBool(const QVariant &v)
{
    if (!v.isValid())
        return false;
    if (v.typeId() == QMetaType::QString) {
        QString s = v.toString().trimmed().toUpper();
        if (s == u"S" || s == u"T" || s == u"TRUE" || s == u"1" || s == u"SIM")
            return true;
        if (s == u"N" || s == u"F" || s == u"FALSE" || s == u"0" || s == u"NAO" || s == u"NÃO" || s.isEmpty())
            return false;
        badValue(v, "lógico");
    }
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return !v.value<Decimal>().isZero();
    return v.toBool();
}

QDateTime parseDateTime(QStringView text)
{
    QString s = text.trimmed().toString();
    if (s.isEmpty())
        return {};
    static const char *const formats[] = {"dd/MM/yyyy HH:mm:ss.zzz", "dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm",
                                          "dd/MM/yyyy", "d/M/yyyy HH:mm:ss", "d/M/yyyy HH:mm", "d/M/yyyy",
                                          "yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-ddTHH:mm:ss",
                                          "yyyy-MM-dd", "dd.MM.yyyy", "dd.MM.yyyy HH:mm:ss"};
    // The text must match a whole format, and the first valid match wins. Formats without a time
    // give midnight.
    for (const char *f : formats) {
        QDateTime dt = QDateTime::fromString(s, QString::fromLatin1(f));
        if (dt.isValid())
            return dt;
    }
    QDate d = QDate::fromString(s, QStringLiteral("dd/MM/yy"));
    if (d.isValid()) {
        // Qt puts a "yy" year in the 1900s, so only its last two digits are kept and the century
        // is chosen again from today's year. In 2025, "05/03/24" becomes 2024 and "05/03/40"
        // becomes 1940.
        const int ano = anoDeDoisDigitos(d.year() % 100, QDate::currentDate().year());
        return QDateTime(QDate(ano, d.month(), d.day()), QTime(0, 0));
    }
    return {};
}

QDate toDate(const QVariant &v)
{
    if (!v.isValid())
        return {};
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate();
    case QMetaType::QDateTime: return v.toDateTime().date();
    case QMetaType::QString: {
        if (v.toString().trimmed().isEmpty())
            return {};
        QDateTime dt = parseDateTime(v.toString());
        if (!dt.isValid())
            badValue(v, "de data");
        return dt.date();
    }
    default: badValue(v, "de data");
    }
}

QTime toTime(const QVariant &v)
{
    if (!v.isValid())
        return {};
    switch (v.typeId()) {
    case QMetaType::QTime: return v.toTime();
    case QMetaType::QDateTime: return v.toDateTime().time();
    case QMetaType::QString: {
        QString s = v.toString().trimmed();
        if (s.isEmpty())
            return {};
        for (const char *f : {"HH:mm:ss.zzz", "HH:mm:ss", "HH:mm", "H:mm"}) {
            QTime t = QTime::fromString(s, QString::fromLatin1(f));
            if (t.isValid())
                return t;
        }
        // Text that is not a bare time may still be a full date-time, whose time part is used; a
        // date alone therefore gives midnight.
        QDateTime dt = parseDateTime(s);
        if (dt.isValid())
            return dt.time();
        badValue(v, "de hora");
    }
    default: badValue(v, "de hora");
    }
}

QDateTime localDateTime(QDate date, QTime time)
{
    // Each local date-time built asks the C library for the zone, which without TZ set reads
    // the zone file's status from the disk every time.
    struct Recente {
        // Neither starting value can equal a valid day or time, so an unused slot never matches a
        // lookup.
        qint64 dia = std::numeric_limits<qint64>::min();
        int ms = -1;
        QDateTime valor;
    };
    constexpr int Tamanho = 8;
    // One cache for each thread, so no lock is needed.
    thread_local std::array<Recente, Tamanho> recentes;
    thread_local int proximo = 0;
    // Invalid parts bypass the cache: they have no real day or time to serve as a key.
    if (!date.isValid() || !time.isValid())
        return QDateTime(date, time);
    const qint64 dia = date.toJulianDay();
    const int ms = time.msecsSinceStartOfDay();
    for (const Recente &r : recentes)
        if (r.dia == dia && r.ms == ms)
            return r.valor;
    // Slots are overwritten in turn, so the ninth distinct moment replaces the first. A hit does
    // not move an entry, which keeps the lookup to a plain scan.
    Recente &r = recentes[size_t(proximo)];
    proximo = (proximo + 1) % Tamanho;
    r.dia = dia;
    r.ms = ms;
    r.valor = QDateTime(date, time);
    return r.valor;
}

QDateTime toDateTime(const QVariant &v)
{
    if (!v.isValid())
        return {};
    switch (v.typeId()) {
    case QMetaType::QDateTime: return v.toDateTime();
    case QMetaType::QDate: return localDateTime(v.toDate(), QTime(0, 0));
    case QMetaType::QTime: return localDateTime(QDate(1899, 12, 30), v.toTime());
    case QMetaType::QString: {
        if (v.toString().trimmed().isEmpty())
            return {};
        QDateTime dt = parseDateTime(v.toString());
        if (!dt.isValid())
            badValue(v, "de data e hora");
        return dt;
    }
    default: badValue(v, "de data e hora");
    }
}

// Anything but a byte array is stored as the UTF-8 bytes of its toString() form, so a date becomes
// its "dd/MM/yyyy" text.
QByteArray toBytes(const QVariant &v)
{
    if (!v.isValid())
        return {};
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray();
    return toString(v).toUtf8();
}

QVariant toType(const QVariant &v, FieldType type, int decimals)
{
    // The number of decimals has a meaning only for Numeric; other types and NULL take the general
    // overload.
    if (type != FieldType::Numeric || !v.isValid())
        return toType(v, type);
    if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty())
        return {};
    const Decimal d = toDecimal(v, decimals);
    // A Decimal may arrive with more decimals than the column keeps, and ties go to the even
    // digit: at four decimals 2.00005 becomes 2.0000 and 2.00015 becomes 2.0002. One with fewer
    // decimals is left as it is.
    return QVariant::fromValue(d.scale() > decimals ? d.rounded(decimals, Decimal::Rounding::HalfEven) : d);
}

QVariant toType(const QVariant &v, FieldType type)
{
    if (!v.isValid())
        return {};
    // Blank text becomes NULL for number, date and time types, stays text for the text types, and
    // becomes false for Boolean.
    switch (type) {
    case FieldType::SmallInt:
    case FieldType::Integer: {
        if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty())
            return {};
        return toInt(v);
    }
    case FieldType::BigInt:
        if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty())
            return {};
        return toInt64(v);
    case FieldType::Numeric:
        if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty())
            return {};
        return QVariant::fromValue(toDecimal(v));
    case FieldType::Float:
        if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty())
            return {};
        return toDouble(v);
    case FieldType::String:
    case FieldType::FixedChar:
    case FieldType::Memo: return toString(v);
    case FieldType::Blob: return toBytes(v);
    case FieldType::Date: {
        QDate d = toDate(v);
        // An invalid date must not be wrapped in a QVariant, because the QVariant itself would be
        // valid and the field would no longer read as NULL. Time and DateTime below follow the
        // same rule.
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case FieldType::Time: {
        QTime t = toTime(v);
        return t.isValid() ? QVariant(t) : QVariant();
    }
    case FieldType::DateTime: {
        QDateTime dt = toDateTime(v);
        return dt.isValid() ? QVariant(dt) : QVariant();
    }
    case FieldType::Boolean: return toBool(v);
    case FieldType::Unknown: return v;
    }
    return v;
}

} // namespace Convert

// Memo counts as text but Blob does not, in line with toType(), which gives a string for one and
// bytes for the other.
bool isTextType(FieldType t)
{
    return t == FieldType::String || t == FieldType::FixedChar || t == FieldType::Memo;
}

bool isNumericType(FieldType t)
{
    return t == FieldType::SmallInt || t == FieldType::Integer || t == FieldType::BigInt || t == FieldType::Numeric
           || t == FieldType::Float;
}

// Looks at the type of the value alone, never its size: a qlonglong holding 5 is still BigInt. A
// NULL has no type to go by and comes out as String.
FieldType typeOfValue(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::UInt: return FieldType::Integer;
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return FieldType::BigInt;
    case QMetaType::Double:
    case QMetaType::Float: return FieldType::Float;
    case QMetaType::QDate: return FieldType::Date;
    case QMetaType::QTime: return FieldType::Time;
    case QMetaType::QDateTime: return FieldType::DateTime;
    case QMetaType::Bool: return FieldType::Boolean;
    default: break;
    }
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return FieldType::Numeric;
    return FieldType::String;
}
