/*
 * Builds a group with its header band at once and its footer band on demand.
 */
#include "report/ReportGroup.h"

ReportGroup::ReportGroup(const QString &field, double headerHeight, const ReportFont &font)
    : name(field), field(field), m_header(std::make_unique<ReportBand>(BandType::GroupHeader, headerHeight, font))
{
    m_header->name = field;
}

ReportGroup::ReportGroup(ValueFunction key, double headerHeight, const ReportFont &font)
    : key(std::move(key)), m_header(std::make_unique<ReportBand>(BandType::GroupHeader, headerHeight, font))
{
}

ReportBand &ReportGroup::footer(double height)
{
    // Later calls return the same band and ignore `height`; a new footer takes the header's font
    // and name as they stand.
    if (!m_footer) {
        m_footer = std::make_unique<ReportBand>(BandType::GroupFooter, height, m_header->font);
        m_footer->name = m_header->name;
    }
    return *m_footer;
}
