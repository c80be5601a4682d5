#pragma once

#include "report/DataBand.h"
#include "report/PageSetup.h"
#include "report/ReportBand.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

struct ReportDocument;

// A banded report: page setup, the bands printed once or on every page, and the detail with
// its groups and sub-details over a row source. prepare() lays it out into a ReportDocument,
// a list of pages that the renderers draw (preview, printer, PDF, text, spreadsheet).
//
// On the first page the page header comes first, then the title and the column header; the
// other pages repeat the page header and the column header; every page ends with the page
// footer (its room is kept at the bottom). After the last row come the last group footers
// and the summary. A report without rows still prints its title, headers, summary and
// footers, unless printIfEmpty is off.
//
//   Report r;
//   r.title = QStringLiteral("Relatório do QUANDEL");
//   r.titleBand(12).label("Listagem de Produtos", {0, 2, 190, 8}).fontSize(14).bold();
//   r.columnHeader(6).label("Produto", {0, 1, 100, 4});
//   ReportGroup &g = r.detail(&fonte, 5).addGroup("NOMECLASSE", 6);
//   g.header().field("NOMECLASSE", {0, 1, 100, 4}).bold();
//   r.detail().band().field("A_NOME", {0, 0, 100, 4});
//   ReportDocument doc = r.prepare();
class Report {
public:
    Report();
    // Reports are classes derived from this one, held and deleted through this type.
    virtual ~Report();
    Report(const Report &) = delete;
    Report &operator=(const Report &) = delete;

    // The job title (printer queue, PDF title, preview caption, SystemField::ReportTitle).
    QString title;
    PageSetup page;
    // The font of bands created from now on (and so of their elements).
    ReportFont font;

    // False: a run whose detail has no rows gives a document without pages, which the preview
    // does not show and the printer does not print (a document that makes no sense empty).
    bool printIfEmpty = true;

    // Run before the layout reads any row (opens queries, empties accumulators) and after it
    // has read them all (closes queries). Exceptions end the preparation.
    std::function<void(Report &)> beforePrint;
    std::function<void(Report &)> afterPrint;

    // The bands of the report, created on first call (a later call returns the same band).
    ReportBand &titleBand(double height = 0);
    ReportBand &pageHeader(double height = 0);
    ReportBand &columnHeader(double height = 0);
    ReportBand &summary(double height = 0);
    ReportBand &pageFooter(double height = 0);
    ReportBand *titleBandIfAny() const { return m_title.get(); }
    ReportBand *pageHeaderIfAny() const { return m_pageHeader.get(); }
    ReportBand *columnHeaderIfAny() const { return m_columnHeader.get(); }
    ReportBand *summaryIfAny() const { return m_summary.get(); }
    ReportBand *pageFooterIfAny() const { return m_pageFooter.get(); }

    DataBand &detail() { return *m_detail; }
    const DataBand &detail() const { return *m_detail; }
    // Sets the detail's data and row height.
    DataBand &detail(RowSource *source, double height);

    // The first element of that name in any band; null when none.
    ReportElement *element(const QString &name) const;

    // The date and time printed by the date and time fields; the moment of prepare() unless set.
    void setPrintTime(const QDateTime &when) { m_printTime = when; }

    // Runs the layout (and the handlers). Database errors of the sources propagate.
    ReportDocument prepare();

private:
    ReportBand &band(std::unique_ptr<ReportBand> &slot, BandType type, double height);

    std::unique_ptr<ReportBand> m_title, m_pageHeader, m_columnHeader, m_summary, m_pageFooter;
    std::unique_ptr<DataBand> m_detail;
    QDateTime m_printTime;
};
