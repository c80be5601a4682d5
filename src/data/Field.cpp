#include "data/Field.h"

#include "data/Dataset.h"

#include <QRegularExpression>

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

void Field::setValue(const QVariant &v)
{
    QVariant converted = Convert::toType(v, m_type);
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

} // namespace

QString Field::formatValue(const QVariant &v, FieldType type, const QString &format)
{
    if (!v.isValid())
        return {};
    if (isNumericType(type)) {
        Decimal d = Convert::toDecimal(v);
        if (format.isEmpty()) {
            if (type == FieldType::Float)
                return QString::number(Convert::toDouble(v), 'g', 15).replace(u'.', u',');
            return d.toString().replace(u'.', u',');
        }
        QString fmt = format.section(u';', 0, 0);
        qsizetype dot = fmt.indexOf(u'.');
        int decimals = 0;
        if (dot >= 0)
            for (qsizetype i = dot + 1; i < fmt.size() && (fmt[i] == u'0' || fmt[i] == u'#'); ++i)
                ++decimals;
        QString text = fmt.contains(u',') ? d.toBrString(decimals) : d.toString(decimals).replace(u'.', u',');
        // Literal text around the number ("R$ #,##0.00").
        qsizetype first = fmt.indexOf(QRegularExpression(QStringLiteral("[#0]")));
        qsizetype last = fmt.lastIndexOf(QRegularExpression(QStringLiteral("[#0]")));
        if (first > 0)
            text.prepend(fmt.left(first));
        if (last >= 0 && last + 1 < fmt.size())
            text.append(fmt.mid(last + 1));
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
        return dt.toString(delphiToQtDateFormat(format));
    }
    return Convert::toString(v);
}
