#pragma once

#include "data/FieldType.h"
#include "data/Hook.h"

#include <QString>
#include <QVariant>

#include <functional>

class Dataset;
class Field;

// What a field reads its value from and writes it to: a dataset's current record or a
// query's current row.
class FieldOwner {
public:
    virtual ~FieldOwner() = default;
    virtual QVariant fieldValue(const Field &f) const = 0;
    virtual void setFieldValue(Field &f, const QVariant &v) = 0;
    virtual QVariant fieldOldValue(const Field &f) const { return fieldValue(f); }
};

// One column of a record set: its definition (type, size, label, format, required, read-only)
// and typed access to the current record's value. Data fields come from the statement's
// columns; calculated and lookup fields are declared by the owner of the dataset. Owned by
// its dataset or query; references stay valid while the dataset keeps its field list (until
// its SQL changes and it is reopened).
//
//   ds.fieldByName("A_NOME").setAsString("DIPIRONA 500 MG");
//   Decimal q = ds.fieldByName("QUANTIDADE").asDecimal();
class Field {
public:
    enum class Kind { Data, Calculated, Lookup };

    Field(FieldOwner *owner, const QString &name, FieldType type, int size, Kind kind = Kind::Data);

    const QString &fieldName() const { return m_name; }
    FieldType dataType() const { return m_type; }
    int size() const { return m_size; }
    int scale() const { return m_scale; }
    void setScale(int s) { m_scale = s; }
    Kind kind() const { return m_kind; }
    bool isCalculated() const { return m_kind == Kind::Calculated; }
    bool isLookup() const { return m_kind == Kind::Lookup; }
    // Position among the record's data columns, or among the calculated slots.
    int index() const { return m_index; }
    void setIndex(int i) { m_index = i; }
    // "TABLE.COLUMN" the value comes from; empty for expressions.
    const QString &origin() const { return m_origin; }
    void setOrigin(const QString &o) { m_origin = o; }
    Dataset *dataset() const;

    bool required() const { return m_required; }
    void setRequired(bool r) { m_required = r; }
    bool readOnly() const { return m_readOnly; }
    void setReadOnly(bool r) { m_readOnly = r; }
    bool visible() const { return m_visible; }
    void setVisible(bool v) { m_visible = v; }
    QString displayLabel() const { return m_displayLabel.isEmpty() ? m_name : m_displayLabel; }
    void setDisplayLabel(const QString &l) { m_displayLabel = l; }
    // Number formats "#,##0.00", "0.000", date formats "dd/mm/yyyy hh:nn".
    const QString &displayFormat() const { return m_displayFormat; }
    void setDisplayFormat(const QString &f) { m_displayFormat = f; }
    int displayWidth() const { return m_displayWidth; }
    void setDisplayWidth(int w) { m_displayWidth = w; }

    // Lookup fields: the value of `lookupResultField` of the row of `lookupDataset` whose
    // `lookupKeyFields` equal this record's `keyFields` (";"-separated lists).
    Dataset *lookupDataset = nullptr;
    QString keyFields;
    QString lookupKeyFields;
    QString lookupResultField;

    QVariant value() const;
    QVariant oldValue() const;
    bool isNull() const { return !value().isValid(); }
    QString asString() const;
    int asInteger() const { return Convert::toInt(value()); }
    qlonglong asLargeInt() const { return Convert::toInt64(value()); }
    double asFloat() const { return Convert::toDouble(value()); }
    Decimal asDecimal() const { return Convert::toDecimal(value()); }
    // A DOUBLE PRECISION column read with more than four decimals (a unit price: at most six).
    Decimal asDecimal(int decimals) const { return Convert::toDecimal(value(), decimals); }
    Decimal asCurrency() const { return asDecimal(); }
    QDate asDate() const { return Convert::toDate(value()); }
    QTime asTime() const { return Convert::toTime(value()); }
    QDateTime asDateTime() const { return Convert::toDateTime(value()); }
    bool asBoolean() const { return Convert::toBool(value()); }
    QByteArray asBytes() const { return Convert::toBytes(value()); }
    // The value as a grid shows it, with the display format.
    QString displayText() const;

    // Converted to the field's type; then onValidate (may throw to refuse: the old value
    // stays), the value is stored, then onChange.
    void setValue(const QVariant &v);
    // A timestamp whose display format shows only a time ("hh:nn"): text set into it is read
    // as a time of day ("1030", "10:30"), which is also how a box shows it while typed into.
    bool mostraSoHora() const;
    void setAsString(const QString &v) { setValue(v); }
    void setAsInteger(qlonglong v) { setValue(v); }
    void setAsFloat(double v) { setValue(v); }
    void setAsDecimal(Decimal v) { setValue(QVariant::fromValue(v)); }
    void setAsCurrency(Decimal v) { setAsDecimal(v); }
    void setAsDate(const QDate &v) { setValue(v.isValid() ? QVariant(v) : QVariant()); }
    void setAsDateTime(const QDateTime &v) { setValue(v.isValid() ? QVariant(v) : QVariant()); }
    void setAsTime(const QTime &v) { setValue(v.isValid() ? QVariant(v) : QVariant()); }
    void setAsBoolean(bool v) { setValue(v); }
    void clear() { setValue(QVariant()); }

    Hook<Field> onValidate;
    Hook<Field> onChange;

    // Formats a value with a display format (used by grids and reports too).
    static QString formatValue(const QVariant &v, FieldType type, const QString &format);

private:
    friend class Dataset;
    FieldOwner *m_owner;
    QString m_name;
    FieldType m_type;
    int m_size;
    int m_scale = 0;
    Kind m_kind;
    int m_index = -1;
    QString m_origin;
    bool m_required = false;
    bool m_readOnly = false;
    bool m_visible = true;
    QString m_displayLabel;
    QString m_displayFormat;
    int m_displayWidth = 0;
};
