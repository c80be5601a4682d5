#pragma once

#include "report/PrintContext.h"
#include "report/ReportDocument.h"
#include "report/SheetPlan.h"

#include "data/Decimal.h"
#include "data/FieldType.h"

#include <QDateTime>
#include <QHash>
#include <QStringList>

#include <memory>
#include <unordered_map>
#include <vector>

class DataBand;
class Report;
class ReportBand;
class ReportElement;
class ReportGroup;

// Lays a report out into pages: runs the handlers, reads the rows, breaks groups and pages,
// accumulates aggregates and places every element as a primitive. One object serves one run
// (Report::prepare() creates it).
class ReportLayout {
public:
    explicit ReportLayout(Report &report);
    ReportDocument run(const QDateTime &printTime);

private:
    enum class Flow { Body, Furniture };

    struct Accumulator {
        Decimal sum;
        qint64 count = 0;
        QVariant minimum, maximum;
    };
    struct Evaluated {
        QString text;
        QVariant value;
        QString format;
        bool pageCount = false;
    };
    struct Measured {
        double height = 0;
        // Lines of the stretching elements, by element index (empty for the others).
        std::vector<QStringList> lines;
        struct Growth {
            size_t element;
            double bottom; // as designed
            double by;
        };
        std::vector<Growth> growths;
        // How far an element moves down: by the growth of the stretching elements above it.
        double shift(size_t element, const QRectF &rect) const;
    };
    struct PageField {
        size_t page;
        size_t item;
        const ReportElement *element;
    };

    void collectFeeds(ReportBand *band, DataBand *owner);
    void collectFeeds(DataBand &data);

    void startPage();
    void finishPage(bool last);
    void newPage();
    int pageNumber() const { return int(m_doc.pages.size()); }

    bool placeBand(ReportBand &band, PrintContext &ctx, Flow flow, DataBand *feeds = nullptr, double follow = 0,
                   bool forceNewPage = false);
    void runData(DataBand &data, PrintContext &ctx, bool atFirst);
    void printHeaders(const std::vector<ReportGroup *> &groups, int from, DataBand &data, PrintContext &ctx);
    void printFooters(const std::vector<ReportGroup *> &groups, int downTo, PrintContext &ctx);
    std::vector<QVariant> groupKeys(const std::vector<ReportGroup *> &groups, PrintContext &ctx);
    static void rememberRow(PrintContext &ctx);

    Measured measure(ReportBand &band, PrintContext &ctx);
    void emitBand(ReportBand &band, PrintContext &ctx, double top, double height, const Measured &measured);
    void emitText(const ReportElement &el, PrintContext &ctx, int bandIndex, const QRectF &rect,
                  const QRectF &bandRect, const QStringList *wrapped);
    void emitBarcode(const ReportElement &el, PrintContext &ctx, int bandIndex, const QRectF &rect);
    Evaluated evaluate(const ReportElement &el, PrintContext &ctx);
    QVariant read(const ReportElement &el, PrintContext &ctx, FieldType *type = nullptr, QString *format = nullptr);
    // Column index of `name` in `source`, looked up once per element (or group) and source.
    int columnIndex(const void *owner, RowSource *source, const QString &name);
    QImage imageOf(const ReportElement &el, PrintContext &ctx);

    void accumulate(DataBand &data, PrintContext &ctx);
    QVariant aggregateValue(const ReportElement &el) const;
    void resetAggregates(const ReportBand &band);
    static bool resetsAfterPrint(const ReportElement &el, const ReportBand &band);
    static double chainHeight(const ReportBand *band);

    Report &m_report;
    ReportDocument m_doc;
    PrintContext m_root;
    QRectF m_content;
    double m_y = 0;
    double m_limit = 0;
    // The column the body is filling, where the columns start on this page, and the
    // horizontal room of the band being placed.
    int m_column = 0;
    double m_columnTop = 0;
    // Filling across: the top of the row of cells and the bottom of its tallest cell so far;
    // the depth of child bands under the band that took the cell.
    double m_rowTop = 0;
    double m_rowBottom = 0;
    int m_childDepth = 0;
    double m_bandLeft = 0;
    double m_bandWidth = 0;
    bool m_pageHasBody = false;
    std::unordered_map<const DataBand *, std::vector<const ReportElement *>> m_feeds;
    std::unordered_map<const ReportElement *, Accumulator> m_accumulators;
    std::vector<PageField> m_pageFields;
    QHash<const ReportElement *, QPair<QByteArray, QImage>> m_images;
    struct Column {
        RowSource *source;
        int index;
    };
    std::unordered_map<const void *, Column> m_columns;
    std::unique_ptr<SheetPlan> m_sheet;
};
