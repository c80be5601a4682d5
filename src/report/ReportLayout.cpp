/*
 * Lays a report out into pages of positioned items. The run first maps each aggregate to the data
 * band that feeds it, then walks the rows, and every band, from page header to summary, goes
 * through one placing routine that measures it, breaks the page or column, counts the row, emits
 * the items and resets totals, in that order. The vertical position, column and page limit are
 * shared state that placing a band advances and starting a page resets. Page counts are filled in
 * at the end, and the finished document is moved out, so a layout object serves one run.
 */
#include "report/ReportLayout.h"

#include "report/Barcode.h"
#include "report/DataBand.h"
#include "report/LayoutRules.h"
#include "report/Report.h"
#include "report/RichText.h"
#include "report/RowSource.h"
#include "report/TextMeasure.h"

#include "data/Field.h"

#include <cmath>

namespace {

bool isNumber(const QVariant &v)
{
    return isNumericType(typeOfValue(v));
}

// <0, 0, >0 as a is below, equal to or above b; numbers by value, dates by time, texts as text.
int compareValues(const QVariant &a, const QVariant &b)
{
    // Compared as decimals, 9 is below 10; as text "9" would come after "10".
    if (isNumber(a) && isNumber(b)) {
        Decimal x = Convert::toDecimal(a), y = Convert::toDecimal(b);
        return x < y ? -1 : y < x ? 1 : 0;
    }
    FieldType ta = typeOfValue(a), tb = typeOfValue(b);
    // A date and a date-time can meet here, so both are compared as date-times. Any other mix,
    // such as a number with a text, falls through to the text comparison.
    if ((ta == FieldType::Date || ta == FieldType::DateTime) && (tb == FieldType::Date || tb == FieldType::DateTime)) {
        QDateTime x = Convert::toDateTime(a), y = Convert::toDateTime(b);
        return x < y ? -1 : y < x ? 1 : 0;
    }
    return Convert::toString(a).compare(Convert::toString(b));
}

// Strings come back untouched, whatever the format says. For other values a column type given by
// the caller wins, and the value's own type is used only when that one is Unknown.
QString formatted(const QVariant &value, FieldType type, const QString &format)
{
    if (value.metaType().id() == QMetaType::QString)
        return value.toString();
    return Field::formatValue(value, type == FieldType::Unknown ? typeOfValue(value) : type, format);
}

} // namespace

// This root context only holds the place: the run builds it again after the report's
// `beforePrint`, which may have changed the detail's source.
ReportLayout::ReportLayout(Report &report) : m_report(report), m_root(report, report.detail().source) {}

// --- aggregates

void ReportLayout::collectFeeds(ReportBand *band, DataBand *owner)
{
    // Follows the chain of child bands, so an aggregate in a child band is fed like one in its
    // parent. An element's `over` takes precedence over the band that owns it; a null band adds
    // nothing.
    for (; band; band = band->childBand())
        for (const auto &e : band->elements())
            if (e->kind == ElementKind::Aggregate)
                m_feeds[e->over ? e->over : owner].push_back(e.get());
}

void ReportLayout::collectFeeds(DataBand &data)
{
    collectFeeds(&data.band(), &data);
    collectFeeds(data.headerBand(), &data);
    collectFeeds(data.footerBand(), &data);
    for (const auto &g : data.groups()) {
        collectFeeds(&g->header(), &data);
        collectFeeds(g->footerBand(), &data);
    }
    // Each sub-detail becomes the owner for its own bands, so by default its totals count its rows
    // and not those of the band above it.
    for (const auto &s : data.subDetails())
        collectFeeds(*s);
}

// Adds the current row of `data` to every aggregate it feeds, wherever that aggregate prints. It
// has to run exactly once per row, which is why only the data band itself is placed with `feeds`,
// not its headers, footers or children.
void ReportLayout::accumulate(DataBand &data, PrintContext &ctx)
{
    auto it = m_feeds.find(&data);
    if (it == m_feeds.end())
        return;
    for (const ReportElement *el : it->second) {
        Accumulator &acc = m_accumulators[el];
        bool hasInput = !el->field.isEmpty() || el->value;
        QVariant v;
        if (!el->field.isEmpty())
            v = read(*el, ctx);
        else if (el->value)
            v = el->value(ctx);
        // A count with neither field nor function counts rows; with one of them it counts only the
        // rows whose value is valid.
        if (el->aggregate == AggregateFunction::Count) {
            if (!hasInput || v.isValid())
                ++acc.count;
            continue;
        }
        // Invalid values stay out of the average's divisor too: 10, an invalid value and 20 give
        // 30 / 2 = 15, not 10.
        if (!v.isValid())
            continue;
        ++acc.count;
        switch (el->aggregate) {
        case AggregateFunction::Sum:
        case AggregateFunction::Average: acc.sum += Convert::toDecimal(v); break;
        case AggregateFunction::Minimum:
            // An invalid minimum means nothing was seen yet, so the first valid value is taken
            // without a comparison. The maximum works the same way.
            if (!acc.minimum.isValid() || compareValues(v, acc.minimum) < 0)
                acc.minimum = v;
            break;
        case AggregateFunction::Maximum:
            if (!acc.maximum.isValid() || compareValues(v, acc.maximum) > 0)
                acc.maximum = v;
            break;
        case AggregateFunction::Count: break;
        }
    }
}

QVariant ReportLayout::aggregateValue(const ReportElement &el) const
{
    // An aggregate that has counted nothing since its last reset has no entry and is read as a
    // fresh accumulator. Its average is then an invalid value, which also avoids dividing by zero.
    auto it = m_accumulators.find(&el);
    Accumulator acc = it == m_accumulators.end() ? Accumulator() : it->second;
    switch (el.aggregate) {
    case AggregateFunction::Sum: return QVariant::fromValue(acc.sum);
    case AggregateFunction::Count: return QVariant(acc.count);
    case AggregateFunction::Average:
        return acc.count ? QVariant::fromValue(acc.sum / Decimal(std::int64_t(acc.count))) : QVariant();
    case AggregateFunction::Minimum: return acc.minimum;
    case AggregateFunction::Maximum: return acc.maximum;
    }
    return {};
}

bool ReportLayout::resetsAfterPrint(const ReportElement &el, const ReportBand &band)
{
    // The element's own setting wins in both directions; the band's role decides only when it is
    // unset.
    if (el.resetAfterPrint)
        return *el.resetAfterPrint;
    switch (band.role()) {
    case BandType::GroupHeader:
    case BandType::GroupFooter:
    case BandType::PageFooter:
    case BandType::SubDetailHeader:
    case BandType::SubDetailFooter: return true;
    default: return false;
    }
}

// Erasing the entry is the reset: the next counted row creates a new one. Placing calls this for
// bands that are switched off or refused as well, so a group footer that does not print still
// keeps its total from running into the next group.
void ReportLayout::resetAggregates(const ReportBand &band)
{
    for (const auto &e : band.elements())
        if (e->kind == ElementKind::Aggregate && resetsAfterPrint(*e, band))
            m_accumulators.erase(e.get());
}

// --- pages

double ReportLayout::chainHeight(const ReportBand *band)
{
    // Adds up designed heights, without the growth of stretched elements, which is known only once
    // a band is measured for its row. Invisible bands count as zero, and so does a null chain.
    double h = 0;
    for (; band; band = band->childBand())
        if (band->visible)
            h += band->height;
    return h;
}

void ReportLayout::startPage()
{
    ReportPage page;
    page.number = int(m_doc.pages.size()) + 1;
    // The previous page's item count is a good guess for this one; reserving it saves moving the
    // items as the page fills.
    if (!m_doc.pages.empty())
        page.items.reserve(m_doc.pages.back().items.size() + 16);
    page.size = m_doc.page.pageSize();
    m_doc.pages.push_back(std::move(page));
    m_y = m_content.top();
    m_limit = m_content.bottom();
    // The footer's room is taken off the limit before any body band is placed. It is taken on
    // every page, since whether this page is the last is not known yet.
    if (ReportBand *footer = m_report.pageFooterIfAny(); footer && footer->visible)
        m_limit -= chainHeight(footer);
    m_pageHasBody = false;
    // Page header, title and column header go in as furniture, which never breaks the page. As
    // body bands they could ask for a new page from within the start of this one.
    if (ReportBand *header = m_report.pageHeaderIfAny();
        header && LayoutRules::printsPageHeader(pageNumber(), header->printOnFirstPage))
        placeBand(*header, m_root, Flow::Furniture);
    if (ReportBand *title = m_report.titleBandIfAny(); title && pageNumber() == 1)
        placeBand(*title, m_root, Flow::Furniture);
    if (ReportBand *columns = m_report.columnHeaderIfAny())
        placeBand(*columns, m_root, Flow::Furniture);
    // Columns begin below the headers just placed, which span the full content width; each further
    // column of this page goes back up to this position.
    m_column = 0;
    m_columnTop = m_y;
    m_rowTop = m_rowBottom = m_y;
}

void ReportLayout::finishPage(bool last)
{
    ReportBand *footer = m_report.pageFooterIfAny();
    if (!footer || !LayoutRules::printsPageFooter(last, footer->printOnLastPage))
        return;
    // The footer hangs from the bottom of the content area, not from the last body band: with the
    // bottom at 287 and a footer chain of 10 it starts at 277. The position is not restored, since
    // what follows is either a new page or the end of the run.
    m_y = m_content.bottom() - chainHeight(footer);
    placeBand(*footer, m_root, Flow::Furniture);
}

void ReportLayout::newPage()
{
    // The old page's footer must be placed before the next page exists, because items go to the
    // last page of the document.
    finishPage(false);
    startPage();
}

// --- bands

bool ReportLayout::placeBand(ReportBand &band, PrintContext &ctx, Flow flow, DataBand *feeds, double follow,
                             bool forceNewPage)
{
    if (!band.visible) {
        // A switched-off band leaves its rows in the totals; a row refused by a handler does not.
        if (feeds)
            accumulate(*feeds, ctx);
        resetAggregates(band);
        return false;
    }
    // Set before the handler and the measuring, which may both read the page number, and again
    // further down because a break can change it.
    ctx.m_page = pageNumber();
    bool print = true;
    if (band.beforePrint)
        band.beforePrint(band, print);
    // The handler may also have altered the band or its elements, so measuring comes after it.
    // Refusing the band skips its child bands too.
    if (!print) {
        resetAggregates(band);
        return false;
    }
    Measured measured = measure(band, ctx);
    double height = measured.height;
    // In across order every top-level body band is one cell of a row of columns. Child bands are
    // not cells: they stack under their parent in the same column.
    const bool across = flow == Flow::Body && m_report.page.columns > 1 && m_report.page.columnOrder == ColumnOrder::Across;
    const bool cell = across && m_childDepth == 0;
    // The previous cell left the position at its own bottom, so a cell in a later column goes back
    // to the top of the row.
    if (cell && m_column > 0)
        m_y = m_rowTop;
    if (flow == Flow::Body) {
        // Room asked for before printing: a band of 6 kept together with a child chain of 4 and a
        // `follow` of 5 needs 15. Without `keepTogether` only its own measured height counts.
        double need = height + (band.keepTogether ? chainHeight(band.childBand()) + follow : 0);
        const bool forced = forceNewPage || band.forceNewPage;
        if (LayoutRules::breaksBefore(m_y, need, m_limit, m_pageHasBody, forced)) {
            // Cells of one row share a top, so in across order a break cannot go to the next
            // column and always starts a page.
            if (across) {
                newPage();
            } else if (!forced && m_column + 1 < m_report.page.columns) {
                // In down order an unforced break uses up the remaining columns first. A forced
                // one skips them and goes straight to a new page.
                ++m_column;
                m_y = m_columnTop;
                m_pageHasBody = false;
            } else {
                newPage();
            }
        }
        // Even after a break a band may be taller than the room left. It is cut to that room,
        // while `measured.height` keeps the full height so that emitting can tell that it was cut.
        if (!LayoutRules::fits(m_y, height, m_limit))
            height = std::max(0.0, m_limit - m_y);
        ctx.m_page = pageNumber();
    }
    // The row's top is taken after the break above, which may have moved the position to a new
    // page.
    if (cell && m_column == 0)
        m_rowTop = m_rowBottom = m_y;
    // Counting sits between the break and the output. The break has already printed the old page's
    // footer, whose totals must not include this row, while an aggregate inside this band must.
    if (feeds)
        accumulate(*feeds, ctx);
    // Body bands take one column's width: with columns of 60 and a spacing of 5, column 2 starts 2
    // * 65 = 130 from the left. Furniture keeps the full width.
    if (flow == Flow::Body && m_report.page.columns > 1) {
        m_bandWidth = m_report.page.columnWidth();
        m_bandLeft = m_content.left() + m_column * (m_bandWidth + m_report.page.columnSpacing);
    } else {
        m_bandLeft = m_content.left();
        m_bandWidth = m_content.width();
    }
    emitBand(band, ctx, m_y, height, measured);
    m_y += height;
    if (flow == Flow::Body)
        m_pageHasBody = true;
    // Totals are cleared only once the band's items hold their values; doing it earlier would
    // print empty totals.
    resetAggregates(band);
    if (band.afterPrint)
        band.afterPrint(band);
    // Placed without `feeds`, as the parent has already counted the row. The depth counter keeps
    // the child from being taken for a new cell in across order.
    if (ReportBand *child = band.childBand()) {
        ++m_childDepth;
        placeBand(*child, ctx, flow);
        --m_childDepth;
    }
    // The next row starts under the deepest cell, children included: cells ending at 40, 52 and 46
    // put it at 52.
    if (cell) {
        m_rowBottom = std::max(m_rowBottom, m_y);
        if (++m_column >= m_report.page.columns) {
            m_column = 0;
            m_y = m_rowBottom;
        }
    }
    return true;
}

// Gives one key per enabled group, outermost first, for the row the source stands on. A column
// takes precedence over a key function; a group with no usable key gets an invalid value and so
// never differs between rows.
std::vector<QVariant> ReportLayout::groupKeys(const std::vector<ReportGroup *> &groups, PrintContext &ctx)
{
    std::vector<QVariant> keys;
    keys.reserve(groups.size());
    for (ReportGroup *g : groups) {
        if (!g->field.isEmpty())
            keys.push_back(ctx.source() ? ctx.valueAt(columnIndex(g, ctx.source(), g->field)) : QVariant());
        else
            keys.push_back(g->key ? g->key(ctx) : QVariant());
    }
    return keys;
}

// Copies the row out of the source, because footers print after the source has moved on. Needs a
// source, and must run before `next()`.
void ReportLayout::rememberRow(PrintContext &ctx)
{
    RowSource *src = ctx.m_source;
    int n = src->fieldCount();
    ctx.m_lastRow.resize(size_t(n));
    for (int i = 0; i < n; ++i)
        ctx.m_lastRow[size_t(i)] = src->value(i);
}

// Prints headers inward from the outermost group that broke. One kept together also asks for room
// for the headers inside it and the first data band: with an inner header of 5 and a data band of
// 4, `follow` is 9 on top of its own height.
void ReportLayout::printHeaders(const std::vector<ReportGroup *> &groups, int from, DataBand &data,
                                PrintContext &ctx)
{
    for (size_t i = size_t(from); i < groups.size(); ++i) {
        ReportBand &header = groups[i]->header();
        double follow = 0;
        if (header.keepTogether) {
            for (size_t j = i + 1; j < groups.size(); ++j)
                follow += chainHeight(&groups[j]->header());
            follow += data.band().visible ? data.band().height : 0;
        }
        placeBand(header, ctx, Flow::Body, nullptr, follow, groups[i]->forceNewPage);
    }
}

// Innermost first, the mirror of the headers, so that an outer footer closes after all the groups
// it contains.
void ReportLayout::printFooters(const std::vector<ReportGroup *> &groups, int downTo, PrintContext &ctx)
{
    for (int i = int(groups.size()) - 1; i >= downTo; --i)
        if (ReportBand *footer = groups[size_t(i)]->footerBand())
            placeBand(*footer, ctx, Flow::Body);
}

void ReportLayout::runData(DataBand &data, PrintContext &ctx, bool atFirst)
{
    RowSource *src = data.source;
    // With `atFirst` the caller has already put the source on its first row. A sub-detail is
    // rewound here, since it runs again for each row of its parent.
    if (src && !atFirst)
        src->first();
    ctx.m_row = 0;
    ctx.m_useLastRow = false;
    // A band without a source counts as having exactly one row. An empty source prints nothing
    // unless `printIfEmpty` is set, and then only the header and footer.
    bool hasRows = !src || !src->eof();
    if (!hasRows && !data.printIfEmpty)
        return;
    // A header kept together goes to the next page with the first of its rows.
    if (ReportBand *header = data.headerBand())
        placeBand(*header, ctx, Flow::Body, nullptr,
                  header->keepTogether && data.band().visible ? data.band().height : 0);
    std::vector<ReportGroup *> groups;
    for (const auto &g : data.groups())
        if (g->enabled)
            groups.push_back(g.get());
    std::vector<QVariant> previous;
    bool first = true;
    while (hasRows && (src ? !src->eof() : first)) {
        std::vector<QVariant> keys = groupKeys(groups, ctx);
        // The first row opens every group. Later the index is the outermost group whose key
        // changed: with three groups, 1 closes footers 2 and 1 and opens headers 1 and 2, leaving
        // group 0 running. A negative index means no break.
        int broken = first ? 0 : LayoutRules::firstBrokenGroup(previous, keys);
        // The source already stands on the next group's first row, so the context is switched to
        // the remembered row while the old group's footers print, and back before the new headers.
        if (!first && broken >= 0) {
            ctx.m_useLastRow = true;
            printFooters(groups, broken, ctx);
            ctx.m_useLastRow = false;
        }
        if (broken >= 0)
            printHeaders(groups, broken, data, ctx);
        // Raised just before the data band, so the first row prints as 1. Rows whose band is
        // hidden or refused take a number too.
        ++ctx.m_row;
        placeBand(data.band(), ctx, Flow::Body, &data);
        for (const auto &sub : data.subDetails()) {
            if (!sub->enabled)
                continue;
            // A new context per parent row restarts the sub-detail's row numbers and keeps its
            // remembered row apart from the parent's.
            PrintContext subCtx(m_report, sub->source);
            runData(*sub, subCtx, false);
        }
        first = false;
        if (!src)
            break;
        // Both the row and its keys must be kept before the source moves, for the next group check
        // and for the footers.
        rememberRow(ctx);
        previous = std::move(keys);
        src->next();
    }
    if (!first) {
        // The source is now at its end, so the closing footers read the remembered row. The switch
        // stays on: the data footer reads that row as well and, through the root context, so do
        // the summary and the last page footer.
        ctx.m_useLastRow = src != nullptr;
        printFooters(groups, 0, ctx);
    }
    if (ReportBand *footer = data.footerBand())
        placeBand(*footer, ctx, Flow::Body);
}

ReportDocument ReportLayout::run(const QDateTime &printTime)
{
    m_doc.title = m_report.title;
    m_doc.page = m_report.page;
    m_doc.printTime = printTime;
    m_content = m_report.page.contentRect();
    // Aggregates in title, page, column header and summary bands belong to no data band of their
    // own, so the detail's rows feed them unless they name another band in `over`.
    collectFeeds(m_report.detail());
    for (ReportBand *b : {m_report.titleBandIfAny(), m_report.pageHeaderIfAny(), m_report.columnHeaderIfAny(),
                          m_report.summaryIfAny(), m_report.pageFooterIfAny()})
        collectFeeds(b, &m_report.detail());

    // Runs before the sheet plan and the root context are built, so that both reflect what the
    // handler changed.
    if (m_report.beforePrint)
        m_report.beforePrint(m_report);
    m_sheet = std::make_unique<SheetPlan>(m_report);
    try {
        DataBand &detail = m_report.detail();
        m_root = PrintContext(m_report, detail.source);
        if (detail.enabled && detail.source)
            detail.source->first();
        // The detail's rows decide whether there is anything to print; no page has been started
        // yet, so the document comes back without pages. `afterPrint` is still called.
        if (!m_report.printIfEmpty && (!detail.enabled || !detail.source || detail.source->eof())) {
            if (m_report.afterPrint)
                m_report.afterPrint(m_report);
            m_doc.columns = m_sheet->columns();
            return std::move(m_doc);
        }
        startPage();
        if (detail.enabled)
            runData(detail, m_root, true);
        if (ReportBand *summary = m_report.summaryIfAny())
            placeBand(*summary, m_root, Flow::Body);
        finishPage(true);
    } catch (...) {
        // Gives the report its `afterPrint` on failure as well, so whatever `beforePrint` set up
        // can be undone; the exception then goes on to the caller.
        if (m_report.afterPrint)
            m_report.afterPrint(m_report);
        throw;
    }
    if (m_report.afterPrint)
        m_report.afterPrint(m_report);

    // Only now is the number of pages known. On page 2 of 3 the pattern "Página %1 de %2" becomes
    // "Página 2 de 3", while a plain page count is the prefix followed by 3.
    QString count = QString::number(m_doc.pages.size());
    for (const PageField &f : m_pageFields) {
        ReportItem &item = m_doc.pages[f.page].items[f.item];
        QString number = QString::number(f.page + 1);
        item.text = f.element->system == SystemField::PageOfPages ? QString(f.element->text).arg(number, count)
                                                                  : f.element->text + count;
    }
    m_doc.columns = m_sheet->columns();
    return std::move(m_doc);
}

// --- elements

int ReportLayout::columnIndex(const void *owner, RowSource *source, const QString &name)
{
    // The index is looked up once per element or group and reused for each row. An owner that has
    // been pointed at another source is looked up again, since the same name may sit at another
    // position there.
    auto it = m_columns.find(owner);
    if (it != m_columns.end() && it->second.source == source)
        return it->second.index;
    int index = source->fieldIndex(name);
    m_columns[owner] = {source, index};
    return index;
}

QVariant ReportLayout::read(const ReportElement &el, PrintContext &ctx, FieldType *type, QString *format)
{
    // The element's own source goes before the band's. With neither, the value is invalid and
    // `type` and `format` are left as the caller set them.
    RowSource *src = el.source ? el.source : ctx.source();
    if (!src)
        return {};
    int index = columnIndex(&el, src, el.field);
    if (type)
        *type = src->fieldType(index);
    if (format)
        *format = src->displayFormat(index);
    // The band's own source is read through the context, which lets footers see the remembered
    // row. Another source has no remembered row here and is read where it stands.
    return src == ctx.source() ? ctx.valueAt(index) : src->value(index);
}

// Turns an element into its value, text and format. Kinds that carry no text of this sort, such as
// images, barcodes and lines, give an empty result.
ReportLayout::Evaluated ReportLayout::evaluate(const ReportElement &el, PrintContext &ctx)
{
    Evaluated ev;
    ev.format = el.displayFormat;
    switch (el.kind) {
    case ElementKind::Label: ev.text = el.text; break;
    case ElementKind::DataField: {
        FieldType type = FieldType::Unknown;
        QString own;
        ev.value = read(el, ctx, &type, &own);
        // The element's format wins; the column's own is only a fallback, and the one chosen is
        // passed on so that the item records the format used.
        if (ev.format.isEmpty())
            ev.format = own;
        ev.text = formatted(ev.value, type, ev.format);
        break;
    }
    case ElementKind::Expression:
        ev.value = el.value ? el.value(ctx) : QVariant();
        ev.text = formatted(ev.value, FieldType::Unknown, ev.format);
        break;
    case ElementKind::RichText:
        if (!el.field.isEmpty())
            ev.value = read(el, ctx);
        else if (el.value)
            ev.value = el.value(ctx);
        // The fixed text stands in only for an invalid value; a valid empty string stays empty and
        // later prints nothing.
        ev.text = ev.value.isValid() ? ev.value.toString() : el.text;
        break;
    case ElementKind::Aggregate:
        ev.value = aggregateValue(el);
        ev.text = formatted(ev.value, FieldType::Unknown, ev.format);
        break;
    case ElementKind::SystemData:
        switch (el.system) {
        case SystemField::PageNumber: ev.text = el.text + QString::number(ctx.pageNumber()); break;
        case SystemField::PageCount:
        // The total is not known yet, so the text stays empty and the flag has the item completed
        // at the end of the run.
        case SystemField::PageOfPages: ev.pageCount = true; break;
        case SystemField::Date:
            ev.value = m_doc.printTime.date();
            ev.text = el.text + Field::formatValue(ev.value, FieldType::Date, el.displayFormat);
            break;
        case SystemField::Time:
            ev.value = m_doc.printTime.time();
            ev.text = el.text + Field::formatValue(ev.value, FieldType::Time, el.displayFormat);
            break;
        case SystemField::DateTime:
            ev.value = m_doc.printTime;
            ev.text = el.text
                      + Field::formatValue(ev.value, FieldType::DateTime,
                                           el.displayFormat.isEmpty() ? QStringLiteral("dd/mm/yyyy hh:nn:ss")
                                                                      : el.displayFormat);
            break;
        case SystemField::ReportTitle: ev.text = el.text + m_report.title; break;
        case SystemField::RowNumber:
            ev.value = ctx.rowNumber();
            ev.text = el.text + QString::number(ctx.rowNumber());
            break;
        }
        break;
    default: break;
    }
    return ev;
}

// Finds the height the band needs for this row. An element from 2 to 6 whose text takes three
// lines of 4 needs to reach 14, a growth of 8, so a band of 10 becomes 18. Several growing
// elements do not add up: the largest growth sets the height.
ReportLayout::Measured ReportLayout::measure(ReportBand &band, PrintContext &ctx)
{
    Measured m;
    m.height = band.height;
    const auto &elements = band.elements();
    for (size_t i = 0; i < elements.size(); ++i) {
        const ReportElement &el = *elements[i];
        if (el.kind == ElementKind::RichText) {
            if (!el.visible || !el.stretch)
                continue;
            double needed = el.rect.top() + RichText::height(evaluate(el, ctx).text, el.font, el.rect.width());
            double growth = needed - el.rect.bottom();
            if (growth > 0) {
                m.growths.push_back({i, el.rect.bottom(), growth});
                m.height = std::max(m.height, band.height + growth);
            }
            continue;
        }
        // Aggregates do not stretch: their value is only known once the row is counted.
        bool text = el.kind == ElementKind::Label || el.kind == ElementKind::DataField
                    || el.kind == ElementKind::Expression || el.kind == ElementKind::SystemData;
        if (!el.visible || !el.wordWrap || !el.stretch || !text)
            continue;
        // Allocated only when some element wraps, and then indexed like the band's elements; the
        // lines are reused when the band is emitted.
        if (m.lines.empty())
            m.lines.resize(elements.size());
        m.lines[i] = TextMeasure::wrap(evaluate(el, ctx).text, el.font, el.rect.width());
        double needed = el.rect.top() + m.lines[i].size() * TextMeasure::lineHeight(el.font);
        double growth = needed - el.rect.bottom();
        if (growth > 0) {
            m.growths.push_back({i, el.rect.bottom(), growth});
            // The band keeps the room it had below the element.
            m.height = std::max(m.height, band.height + growth);
        }
    }
    return m;
}

// Elements starting at or below the bottom of a grown one move down by the largest such growth,
// not by the sum. With growths of 8 and 3 both from bottom 6, an element at 7 moves by 8 and one
// at 5 stays. The small tolerance absorbs rounding where two elements touch.
double ReportLayout::Measured::shift(size_t element, const QRectF &rect) const
{
    double by = 0;
    for (const Growth &g : growths)
        if (g.element != element && rect.top() >= g.bottom - 0.001)
            by = std::max(by, g.by);
    return by;
}

void ReportLayout::emitBand(ReportBand &band, PrintContext &ctx, double top, double height,
                            const Measured &measured)
{
    ReportPage &page = m_doc.pages.back();
    BandInstance instance;
    instance.type = band.type();
    instance.role = band.role();
    instance.name = band.name;
    instance.rect = QRectF(m_bandLeft, top, m_bandWidth, height);
    instance.background = band.background;
    bool data = instance.role == BandType::Detail || instance.role == BandType::SubDetail;
    // Row numbers go only on detail and sub-detail bands; the others record 0.
    instance.row = data ? ctx.rowNumber() : 0;
    page.bands.push_back(instance);
    int bandIndex = int(page.bands.size()) - 1;
    QPointF origin(m_bandLeft, top);
    const auto &elements = band.elements();
    bool cut = height < measured.height - 0.001;
    for (size_t i = 0; i < elements.size(); ++i) {
        const ReportElement &el = *elements[i];
        QRectF rect = el.rect.translated(0, measured.shift(i, el.rect));
        // A band cut at the page's end leaves out the elements below the cut.
        if (!el.visible || (cut && rect.top() >= height + 0.001))
            continue;
        switch (el.kind) {
        case ElementKind::Image: {
            // A drawing takes precedence, and then no image is read or decoded. An element with
            // neither leaves no item.
            QImage img = el.drawing ? QImage() : imageOf(el, ctx);
            if (img.isNull() && !el.drawing)
                break;
            ReportItem item;
            item.kind = ReportItem::Kind::Image;
            item.rect = rect.translated(origin);
            item.band = bandIndex;
            item.element = el.name;
            item.image = img;
            item.drawing = el.drawing;
            item.keepAspect = el.keepAspect;
            page.items.push_back(std::move(item));
            break;
        }
        case ElementKind::Barcode: emitBarcode(el, ctx, bandIndex, rect.translated(origin)); break;
        case ElementKind::RichText: {
            const QString html = evaluate(el, ctx).text;
            if (html.trimmed().isEmpty())
                break;
            ReportItem item;
            item.kind = ReportItem::Kind::Image;
            item.band = bandIndex;
            item.element = el.name;
            // Stretched rich text takes the height its content needs but never less than designed;
            // without `stretch` the designed height stands.
            const double alto = el.stretch ? std::max(rect.height(), RichText::height(html, el.font, rect.width()))
                                           : rect.height();
            item.rect = QRectF(rect.left(), rect.top(), rect.width(), alto).translated(origin);
            item.drawing = RichText::drawing(html, el.font, rect.width());
            item.text = RichText::plainText(html);
            item.keepAspect = false;
            m_sheet->stamp(el, item);
            page.items.push_back(std::move(item));
            break;
        }
        case ElementKind::Line:
        case ElementKind::Shape: {
            ReportItem item;
            item.kind = el.kind == ElementKind::Line ? ReportItem::Kind::Line : ReportItem::Kind::Shape;
            item.rect = rect.translated(origin);
            item.band = bandIndex;
            item.element = el.name;
            item.shape = el.shape;
            item.penWidth = el.penWidth;
            item.color = el.color;
            item.fill = el.background;
            page.items.push_back(std::move(item));
            break;
        }
        default:
            emitText(el, ctx, bandIndex, rect.translated(origin), instance.rect,
                     measured.lines.empty() || measured.lines[i].isEmpty() ? nullptr : &measured.lines[i]);
            break;
        }
    }
}

void ReportLayout::emitText(const ReportElement &el, PrintContext &ctx, int bandIndex, const QRectF &rect,
                            const QRectF &bandRect, const QStringList *wrapped)
{
    ReportItem item;
    item.kind = ReportItem::Kind::Text;
    item.rect = rect;
    item.band = bandIndex;
    item.element = el.name;
    item.font = el.font;
    item.alignment = el.alignment;
    item.color = el.color;
    item.background = el.background;
    Evaluated ev;
    // Without measured lines the element is evaluated here. With them the text is already settled,
    // so only a data field's value is read again, and an expression's function is not called a
    // second time.
    if (!wrapped) {
        ev = evaluate(el, ctx);
        item.value = ev.value;
    } else if (el.kind == ElementKind::DataField || el.kind == ElementKind::Expression) {
        item.value = el.kind == ElementKind::DataField ? read(el, ctx) : QVariant();
    }
    item.displayFormat = ev.format.isEmpty() ? el.displayFormat : ev.format;
    QStringList lines;
    if (wrapped)
        lines = *wrapped;
    else if (el.wordWrap)
        lines = TextMeasure::wrap(ev.text, el.font, el.rect.width());
    else if (ev.text.contains(u'\n'))
        lines = QString(ev.text).remove(u'\r').split(u'\n');
    if (!lines.isEmpty()) {
        item.lineHeight = TextMeasure::lineHeight(el.font);
        // Stretched text may run to the bottom of the band, other text only to its own bottom or
        // the band's, whichever comes first.
        double room = (el.stretch && el.wordWrap ? bandRect.bottom() : std::min(item.rect.bottom(), bandRect.bottom()))
                      - item.rect.top();
        // Only whole lines are kept: a room of 10 with lines of 3.5 gives 2. The 0.001 keeps a
        // quotient such as 2.9999 from losing a line to rounding, and at least one line stays even
        // when there is no room.
        qsizetype fit = std::max<qsizetype>(1, qsizetype(std::floor(room / item.lineHeight + 0.001)));
        if (lines.size() > fit)
            lines = lines.mid(0, fit);
        if (el.stretch && el.wordWrap)
            item.rect.setHeight(std::max(el.rect.height(), lines.size() * item.lineHeight));
        item.text = lines.join(u'\n');
    } else {
        item.text = ev.text;
    }
    m_sheet->stamp(el, item);
    ReportPage &page = m_doc.pages.back();
    page.items.push_back(std::move(item));
    // Kept as page and item positions, since the vectors may move their contents as they grow. The
    // element is kept by pointer and its text is read at the end of the run.
    if (ev.pageCount)
        m_pageFields.push_back({m_doc.pages.size() - 1, page.items.size() - 1, &el});
}

void ReportLayout::emitBarcode(const ReportElement &el, PrintContext &ctx, int bandIndex, const QRectF &rect)
{
    QString data;
    // A function goes before the field and the field before the fixed text; only the field's data
    // is trimmed.
    if (el.value)
        data = Convert::toString(el.value(ctx));
    else if (!el.field.isEmpty())
        data = Convert::toString(read(el, ctx)).trimmed();
    else
        data = el.text;
    // The human-readable line is written in the element's font under the bars, which take the
    // rest of the element's height.
    QRectF bars = rect;
    double textHeight = el.barcodeText ? TextMeasure::lineHeight(el.font) : 0;
    bars.setHeight(std::max(0.0, rect.height() - textHeight));
    Barcode::Symbol symbol = Barcode::encode(el.barcode, data);
    // Data that yields no symbol leaves out the readable line along with the bars. The check also
    // keeps the scaling below from dividing by zero.
    if (symbol.isEmpty() || symbol.size.isEmpty())
        return;
    // Stretches the symbol's own units over the bar area, each axis on its own: 100 units over 50
    // mm scale by 0.5, so a bar at 10 of width 2 lands 5 mm in and is 1 mm wide.
    double sx = bars.width() / symbol.size.width();
    double sy = bars.height() / symbol.size.height();
    ReportPage &page = m_doc.pages.back();
    for (const QRectF &bar : symbol.bars) {
        ReportItem item;
        item.kind = ReportItem::Kind::Shape;
        item.shape = ShapeKind::Rectangle;
        item.rect = QRectF(bars.left() + bar.left() * sx, bars.top() + bar.top() * sy, bar.width() * sx,
                           bar.height() * sy);
        item.band = bandIndex;
        item.element = el.name;
        item.penWidth = 0;
        item.color = el.color;
        item.fill = el.color;
        page.items.push_back(std::move(item));
    }
    if (el.barcodeText) {
        ReportItem item;
        item.kind = ReportItem::Kind::Text;
        item.rect = QRectF(rect.left(), bars.bottom(), rect.width(), textHeight);
        item.band = bandIndex;
        item.element = el.name;
        item.text = data;
        item.value = data;
        item.font = el.font;
        item.alignment = Qt::AlignHCenter | Qt::AlignTop;
        item.color = el.color;
        // Only the readable line is passed to the sheet plan; the bars are plain shapes and are
        // not.
        m_sheet->stamp(el, item);
        page.items.push_back(std::move(item));
    }
}

QImage ReportLayout::imageOf(const ReportElement &el, PrintContext &ctx)
{
    if (el.field.isEmpty())
        return el.image;
    QByteArray bytes = Convert::toBytes(read(el, ctx));
    // The last decoded image is kept per element together with its bytes, so a logo repeated on
    // each row is decoded once. Different bytes replace it, and empty or undecodable ones give a
    // null image, for which no item is emitted.
    auto it = m_images.find(&el);
    if (it != m_images.end() && it->first == bytes)
        return it->second;
    QImage img = bytes.isEmpty() ? QImage() : QImage::fromData(bytes);
    m_images.insert(&el, qMakePair(bytes, img));
    return img;
}
