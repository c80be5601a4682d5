#pragma once

#include <QString>
#include <QVariant>

#include <vector>

class Report;
class RowSource;

// What an expression element, a group key or an aggregated expression sees while a band is
// laid out: the row of the band's data (for a group footer and the summary, the last row of
// the group or of the report, although the source has already moved past it), the page
// number and the row number within the band's run of rows.
class PrintContext {
public:
    PrintContext(const Report &report, RowSource *source) : m_report(&report), m_source(source) {}

    // Value of a column of the band's data; NULL when the band has no data.
    QVariant value(const QString &field) const;
    RowSource *source() const { return m_source; }
    int pageNumber() const { return m_page; }
    // 1-based number of the current row in this run of the band's rows; 0 before the first.
    int rowNumber() const { return m_row; }
    const Report &report() const { return *m_report; }

private:
    friend class ReportLayout;
    QVariant valueAt(int index) const;

    const Report *m_report;
    RowSource *m_source;
    std::vector<QVariant> m_lastRow;
    bool m_useLastRow = false;
    int m_row = 0;
    int m_page = 0;
};
