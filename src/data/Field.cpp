#include "data/Field.h"

#include "data/Dominio.h"

#include "data/Dataset.h"

#include <QHash>
#include <QLocale>

#include <algorithm>

Field::Field(FieldOwner *owner, const QString &name, FieldType type, int size, Kind kind)
    : m_owner(owner), m_name(name), m_type(type), m_size(size), m_kind(kind)
{
}

Dataset *Field::dataset() const
{
    return dynamic_cast<Dataset *>(m_owner);
}

QVariant Field::value() const
{
    return m_owner->fieldValue(*this);
}

QVariant Field::oldValue() const
{
    return m_owner->fieldOldValue(*this);
}

QString Field::asString() const
{
    QVariant v = value();
    if (!v.isValid())
        return {};
    switch (m_type) {
    case FieldType::Numeric: return Convert::toDecimal(v).toString().replace(u'.', u',');
    case FieldType::Float: return QString::number(Convert::toDouble(v), 'g', 15).replace(u'.', u',');
    default: return Convert::toString(v);
    }
}

QString Field::displayText() const
{
    return formatValue(value(), m_type, m_displayFormat);
}

namespace {

// A time typed as people type it: "1030", "930", "10:30", "9:05", "103015", "10:30:15".
QTime horaDigitada(const QString &texto)
{
    const QString s = texto.trimmed();
    bool digitos = !s.isEmpty();
    for (QChar c : s)
        digitos = digitos && c.isDigit();
    if (digitos) {
        if (s.size() == 3 || s.size() == 4)
            return QTime::fromString(s.rightJustified(4, u'0'), QStringLiteral("HHmm"));
        if (s.size() == 5 || s.size() == 6)
            return QTime::fromString(s.rightJustified(6, u'0'), QStringLiteral("HHmmss"));
        return {};
    }
    for (const char *f : {"H:mm", "HH:mm", "H:mm:ss", "HH:mm:ss"}) {
        const QTime t = QTime::fromString(s, QString::fromLatin1(f));
        if (t.isValid())
            return t;
    }
    return {};
}

} // namespace

bool Field::mostraSoHora() const
{
    if (m_type != FieldType::DateTime || m_displayFormat.isEmpty())
        return false;
    const QString f = m_displayFormat.toLower();
    return f.contains(u'h') && !f.contains(u'd') && !f.contains(u'y');
}

void Field::setValue(const QVariant &v)
{
    // A timestamp shown as a time alone is typed as a time; the day is the empty date the
    // database keeps for a time of day.
    if (mostraSoHora() && v.typeId() == QMetaType::QString) {
        const QTime hora = horaDigitada(v.toString());
        if (hora.isValid()) {
            m_owner->setFieldValue(*this, Convert::localDateTime(QDate(1899, 12, 30), hora));
            return;
        }
    }
    // A numeric column holds its value with its own decimals (four, or six for unit prices):
    // a value set into it reads back as the database will keep it.
    QVariant converted = m_type == FieldType::Numeric && m_scale > 0 && !m_origin.isEmpty()
        ? Convert::toType(v, m_type, std::clamp(m_scale, Decimal::Scale, Decimal::MaxScale))
        : Convert::toType(v, m_type);
    // What the column may hold is refused here, whoever sets it: a box, a grid's cell, a
    // dialog, an import. The value it had stays.
    confereDominio(*this, converted);
    m_owner->setFieldValue(*this, converted);
}

namespace {

QString delphiToQtDateFormat(QString f)
{
    f.replace(QStringLiteral("nn"), QStringLiteral("mm"), Qt::CaseInsensitive);
    // Delphi "mm" after "hh" is minutes (already handled through nn); month is "mm" otherwise.
    QString out;
    for (qsizetype i = 0; i < f.size(); ++i) {
        QChar c = f[i];
        if (c == u'm' || c == u'M') {
            bool minutes = false;
            for (qsizetype j = i - 1; j >= 0; --j) {
                // The letters of this run of "m" say nothing about it.
                if (f[j] == u'm' || f[j] == u'M')
                    continue;
                if (f[j].isLetter()) {
                    minutes = f[j] == u'h' || f[j] == u'H';
                    break;
                }
            }
            out += minutes ? QChar(u'm') : QChar(u'M');
        } else if (c == u'Y') {
            out += u'y';
        } else if (c == u'D') {
            out += u'd';
        } else if (c == u'h') {
            out += u'H';
        } else {
            out += c;
        }
    }
    return out;
}

// A number format read once: decimals, thousands separator and the literal text around it.
struct NumberFormat {
    int decimals = 0;
    // Decimals always written ("0"); the others ("#") only when not zero.
    int minDecimals = 0;
    bool thousands = false;
    QString prefix, suffix;
};

const NumberFormat &numberFormat(const QString &format)
{
    thread_local QHash<QString, NumberFormat> cache;
    auto it = cache.constFind(format);
    if (it != cache.constEnd())
        return *it;
    NumberFormat f;
    QString fmt = format.section(u';', 0, 0);
    qsizetype dot = fmt.indexOf(u'.');
    if (dot >= 0)
        for (qsizetype i = dot + 1; i < fmt.size() && (fmt[i] == u'0' || fmt[i] == u'#'); ++i) {
            ++f.decimals;
            if (fmt[i] == u'0')
                f.minDecimals = f.decimals;
        }
    f.thousands = fmt.contains(u',');
    qsizetype first = -1, last = -1;
    for (qsizetype i = 0; i < fmt.size(); ++i)
        if (fmt[i] == u'#' || fmt[i] == u'0') {
            if (first < 0)
                first = i;
            last = i;
        }
    if (first > 0)
        f.prefix = fmt.left(first);
    if (last >= 0 && last + 1 < fmt.size())
        f.suffix = fmt.mid(last + 1);
    return *cache.insert(format, f);
}

// "1.234,56" or "1234,56": the value rounded half even to `decimals`.
QString formatNumber(Decimal d, int decimals, bool thousands)
{
    const Decimal r = d.rounded(decimals, Decimal::Rounding::HalfEven);
    const std::int64_t raw = r.raw();
    std::uint64_t factor = 1;
    for (int i = 0; i < r.scale(); ++i)
        factor *= 10;
    bool negative = raw < 0;
    std::uint64_t a = negative ? std::uint64_t(-(raw + 1)) + 1 : std::uint64_t(raw);
    std::uint64_t whole = a / factor;
    std::uint64_t frac = a % factor;
    decimals = std::min(decimals, 30);
    char16_t buf[64];
    int pos = 64;
    if (decimals > 0) {
        for (int i = decimals; i < r.scale(); ++i)
            frac /= 10;
        for (int i = r.scale(); i < decimals; ++i)
            frac *= 10;
        for (int i = 0; i < decimals; ++i) {
            buf[--pos] = char16_t(u'0' + frac % 10);
            frac /= 10;
        }
        buf[--pos] = u',';
    }
    int digits = 0;
    do {
        if (thousands && digits > 0 && digits % 3 == 0)
            buf[--pos] = u'.';
        buf[--pos] = char16_t(u'0' + whole % 10);
        whole /= 10;
        ++digits;
    } while (whole);
    if (negative && a != 0)
        buf[--pos] = u'-';
    return QString(reinterpret_cast<const QChar *>(buf + pos), 64 - pos);
}

} // namespace

QString Field::formatValue(const QVariant &v, FieldType type, const QString &format)
{
    if (!v.isValid())
        return {};
    if (isNumericType(type)) {
        if (format.isEmpty()) {
            if (type == FieldType::Float)
                return QString::number(Convert::toDouble(v), 'g', 15).replace(u'.', u',');
            return Convert::toDecimal(v).toString().replace(u'.', u',');
        }
        const NumberFormat &nf = numberFormat(format);
        // A format of five or six decimals shows what a unit price kept in a double holds.
        const Decimal d = Convert::toDecimal(v, std::clamp(nf.decimals, Decimal::Scale, Decimal::MaxScale));
        QString text = formatNumber(d, nf.decimals, nf.thousands);
        for (int extra = nf.decimals - nf.minDecimals; extra > 0 && text.endsWith(u'0'); --extra)
            text.chop(1);
        if (text.endsWith(u','))
            text.chop(1);
        if (!nf.prefix.isEmpty())
            text.prepend(nf.prefix);
        if (!nf.suffix.isEmpty())
            text.append(nf.suffix);
        return text;
    }
    if (type == FieldType::Date || type == FieldType::DateTime || type == FieldType::Time) {
        QDateTime dt = Convert::toDateTime(v);
        if (format.isEmpty()) {
            if (type == FieldType::Date)
                return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
            if (type == FieldType::Time)
                return dt.time().toString(QStringLiteral("HH:mm:ss"));
            return Convert::toString(v);
        }
        // Day and month names are the users' own, whatever the machine's locale.
        static const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
        return brasil.toString(dt, delphiToQtDateFormat(format));
    }
    return Convert::toString(v);
}
