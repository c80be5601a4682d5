#pragma once

#include "report/ReportBand.h"

#include <memory>

// A level of grouping of a data band's rows: a new group starts when the key (a column or a
// computed value) differs from the previous row's, as the values read (NULL is a key of its
// own). The header prints before the group's first row, the footer after its last, with the
// last row of the group as its data. Groups of one data band nest in the order they were
// added, the first outermost; a group that is not `enabled` neither breaks nor prints.
//
//   ReportGroup &classe = relatorio.detail().addGroup("CLASSE", 6);
//   classe.header().field("NOMECLASSE", {0, 1, 100, 4}).bold();
//   classe.footer(6).sum("QUANTIDADE", {150, 1, 25, 4}).alignRight();
class ReportGroup {
public:
    ReportGroup(const QString &field, double headerHeight, const ReportFont &font);
    ReportGroup(ValueFunction key, double headerHeight, const ReportFont &font);

    QString name;
    QString field;
    ValueFunction key;
    bool enabled = true;
    // Each group starts on a new page.
    bool forceNewPage = false;

    ReportBand &header() { return *m_header; }
    // The footer, created on first call.
    ReportBand &footer(double height = 0);
    ReportBand *footerBand() const { return m_footer.get(); }

private:
    std::unique_ptr<ReportBand> m_header;
    std::unique_ptr<ReportBand> m_footer;
};
