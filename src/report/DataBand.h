#pragma once

#include "report/ReportBand.h"
#include "report/ReportGroup.h"

#include <memory>
#include <vector>

class RowSource;

// A band printed once for each row of its data, with the groups over those rows and the
// sub-details printed after each row: the report's detail, or a sub-detail hanging on a
// detail (or on another sub-detail). A sub-detail's rows are read again for every row of its
// master; its header and footer frame them, and nothing of it prints when it has no rows
// unless `printIfEmpty`. A data band without a source prints its row once.
//
//   DataBand &itens = relatorio.detail().addSubDetail(&fonteItens, 5);
//   itens.header(6).label("Itens", {0, 1, 40, 4});
//   itens.band().field("A_NOME", {10, 0, 120, 4});
class DataBand {
public:
    DataBand(BandType type, RowSource *source, double height, const ReportFont &font);

    RowSource *source = nullptr;
    bool enabled = true;
    bool printIfEmpty = false;

    ReportBand &band() { return *m_band; }
    const ReportBand &band() const { return *m_band; }

    ReportGroup &addGroup(const QString &field, double headerHeight);
    ReportGroup &addGroup(ValueFunction key, double headerHeight);
    const std::vector<std::unique_ptr<ReportGroup>> &groups() const { return m_groups; }

    DataBand &addSubDetail(RowSource *source, double height);
    const std::vector<std::unique_ptr<DataBand>> &subDetails() const { return m_subDetails; }

    // Sub-detail header and footer, created on first call.
    ReportBand &header(double height = 0);
    ReportBand &footer(double height = 0);
    ReportBand *headerBand() const { return m_header.get(); }
    ReportBand *footerBand() const { return m_footer.get(); }

private:
    std::unique_ptr<ReportBand> m_band;
    std::vector<std::unique_ptr<ReportGroup>> m_groups;
    std::vector<std::unique_ptr<DataBand>> m_subDetails;
    std::unique_ptr<ReportBand> m_header;
    std::unique_ptr<ReportBand> m_footer;
};
