/*
 * Builds the tree that describes a report's data: a band owns its groups, its sub-details and an
 * optional header and footer. Each is held by unique_ptr, so references already returned stay
 * valid as more are added. New parts are given the band's font at creation.
 */
#include "report/DataBand.h"

DataBand::DataBand(BandType type, RowSource *source, double height, const ReportFont &font)
    : source(source), m_band(std::make_unique<ReportBand>(type, height, font))
{
}

ReportGroup &DataBand::addGroup(const QString &field, double headerHeight)
{
    m_groups.push_back(std::make_unique<ReportGroup>(field, headerHeight, m_band->font));
    return *m_groups.back();
}

ReportGroup &DataBand::addGroup(ValueFunction key, double headerHeight)
{
    m_groups.push_back(std::make_unique<ReportGroup>(std::move(key), headerHeight, m_band->font));
    return *m_groups.back();
}

DataBand &DataBand::addSubDetail(RowSource *source, double height)
{
    m_subDetails.push_back(std::make_unique<DataBand>(BandType::SubDetail, source, height, m_band->font));
    return *m_subDetails.back();
}

ReportBand &DataBand::header(double height)
{
    // The height counts only on the creating call; a later header(8) returns the existing band
    // unchanged.
    if (!m_header)
        m_header = std::make_unique<ReportBand>(BandType::SubDetailHeader, height, m_band->font);
    return *m_header;
}

ReportBand &DataBand::footer(double height)
{
    if (!m_footer)
        m_footer = std::make_unique<ReportBand>(BandType::SubDetailFooter, height, m_band->font);
    return *m_footer;
}
