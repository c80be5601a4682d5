/*
 * Holds a report's bands, finds their elements by name and starts the layout. The detail exists
 * from construction, while the other bands are created on first request, so an empty slot means
 * the report has no such band. The name search follows chains of child bands and goes down into
 * groups and sub-details.
 */
#include "report/Report.h"

#include "report/ReportDocument.h"
#include "report/ReportLayout.h"

// font is declared before m_detail, so it is already constructed when it is passed on here.
Report::Report() : m_detail(std::make_unique<DataBand>(BandType::Detail, nullptr, 0, font)) {}

Report::~Report() = default;

ReportBand &Report::band(std::unique_ptr<ReportBand> &slot, BandType type, double height)
{
    // The height counts only on the call that creates the band; a later call with another height
    // leaves the band as it is.
    if (!slot)
        slot = std::make_unique<ReportBand>(type, height, font);
    return *slot;
}

ReportBand &Report::titleBand(double height) { return band(m_title, BandType::Title, height); }
ReportBand &Report::pageHeader(double height) { return band(m_pageHeader, BandType::PageHeader, height); }
ReportBand &Report::columnHeader(double height) { return band(m_columnHeader, BandType::ColumnHeader, height); }
ReportBand &Report::summary(double height) { return band(m_summary, BandType::Summary, height); }
ReportBand &Report::pageFooter(double height) { return band(m_pageFooter, BandType::PageFooter, height); }

DataBand &Report::detail(RowSource *source, double height)
{
    m_detail->source = source;
    m_detail->band().height = height;
    // The detail band was made in the constructor, before a derived class could change the
    // report's font, so it takes the current one here.
    m_detail->band().font = font;
    return *m_detail;
}

namespace {

ReportElement *findIn(const ReportBand *band, const QString &name)
{
    // A null band ends the loop at once, so callers can pass optional bands unchecked.
    for (; band; band = band->childBand())
        if (ReportElement *e = band->element(name))
            return e;
    return nullptr;
}

// With a repeated name the first match in this order wins: the row band, each group's header and
// footer, the data header and footer, then the sub-details by recursion.
ReportElement *findIn(const DataBand &data, const QString &name)
{
    if (ReportElement *e = findIn(&data.band(), name))
        return e;
    for (const auto &g : data.groups()) {
        if (ReportElement *e = findIn(&g->header(), name))
            return e;
        if (ReportElement *e = findIn(g->footerBand(), name))
            return e;
    }
    if (ReportElement *e = findIn(data.headerBand(), name))
        return e;
    if (ReportElement *e = findIn(data.footerBand(), name))
        return e;
    for (const auto &s : data.subDetails())
        if (ReportElement *e = findIn(*s, name))
            return e;
    return nullptr;
}

} // namespace

ReportElement *Report::element(const QString &name) const
{
    for (const ReportBand *b : {m_title.get(), m_pageHeader.get(), m_columnHeader.get()})
        if (ReportElement *e = findIn(b, name))
            return e;
    if (ReportElement *e = findIn(*m_detail, name))
        return e;
    for (const ReportBand *b : {m_summary.get(), m_pageFooter.get()})
        if (ReportElement *e = findIn(b, name))
            return e;
    return nullptr;
}

ReportDocument Report::prepare()
{
    ReportLayout layout(*this);
    return layout.run(m_printTime.isValid() ? m_printTime : QDateTime::currentDateTime());
}
