#pragma once

#include "report/ReportDocument.h"

#include <QString>

#include <unordered_map>
#include <unordered_set>
#include <vector>

class Report;
class ReportElement;

// The columns of a report as a spreadsheet, read from its definition: every printed element of
// the detail (its child bands and sub-details) is a column, the column header's titles head
// them, and the elements of the other bands go under the column of their key or of the field
// they show or total (ReportElement::column). The layout stamps each printed text with what
// the plan says of its element; the columns themselves come out with the document.
class SheetPlan {
public:
    explicit SheetPlan(const Report &report);

    // Copies the element's kind, column and title mark onto the text it printed.
    void stamp(const ReportElement &element, ReportItem &item);
    // The columns, left to right: those whose element is still visible or printed a value,
    // each titled with the first title printed for it (else its title as designed).
    std::vector<SheetColumn> columns() const;

private:
    struct Column {
        QString key;
        const ReportElement *element;
        int part; // the detail (0) or which sub-detail (1, 2, ...)
        double x;
        const ReportElement *title = nullptr;
    };
    std::vector<Column> m_columns;
    std::unordered_map<const ReportElement *, QString> m_keys;
    std::unordered_set<const ReportElement *> m_titles;
    std::unordered_set<QString> m_printed;
    std::unordered_map<QString, QString> m_printedTitles;
};
