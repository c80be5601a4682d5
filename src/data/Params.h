#pragma once

#include "data/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

// One named parameter of a statement. Its value is converted to the parameter's declared type
// when the statement runs: text bound to a DATE or TIMESTAMP is read "dd/mm/yyyy", text bound
// to a number accepts a decimal comma. An unassigned or cleared parameter is NULL.
class Param {
public:
    explicit Param(const QString &name) : m_name(name) {}

    const QString &name() const { return m_name; }
    const QVariant &value() const { return m_value; }
    bool isNull() const { return !m_value.isValid(); }

    void setValue(const QVariant &v) { m_value = v; }
    void setAsString(const QString &v) { m_value = v; }
    void setAsInteger(qlonglong v) { m_value = v; }
    void setAsDecimal(Decimal v) { m_value = QVariant::fromValue(v); }
    void setAsFloat(double v) { m_value = v; }
    void setAsDate(const QDate &v) { m_value = v.isValid() ? QVariant(v) : QVariant(); }
    void setAsDateTime(const QDateTime &v) { m_value = v.isValid() ? QVariant(v) : QVariant(); }
    void clear() { m_value = QVariant(); }

private:
    QString m_name;
    QVariant m_value;
};

// The parameters of a statement, in order of first appearance, found by name without regard
// to case. A name that repeats in the text is one parameter.
class Params {
public:
    // Keeps the values of names that survive.
    void setNames(const QStringList &names);
    const std::vector<Param> &list() const { return m_params; }
    int count() const { return int(m_params.size()); }
    Param &at(int i) { return m_params[size_t(i)]; }
    Param *find(const QString &name);
    const Param *find(const QString &name) const;
    // Throws DataError when there is no such parameter.
    Param &byName(const QString &name);
    void setValue(const QString &name, const QVariant &v) { byName(name).setValue(v); }
    void clearAll();

private:
    std::vector<Param> m_params;
};
