#include "report/SheetPlan.h"

#include "report/DataBand.h"
#include "report/Report.h"
#include "report/ReportBand.h"
#include "report/ReportElement.h"
#include "report/ReportGroup.h"

#include <algorithm>

namespace {

// Whether an element prints a text of its own (a value, a caption), as opposed to a rule, a
// picture or bare bars.
bool printsText(const ReportElement &e)
{
    switch (e.kind) {
    case ElementKind::Label:
    case ElementKind::DataField:
    case ElementKind::Expression:
    case ElementKind::SystemData:
    case ElementKind::Aggregate:
    case ElementKind::RichText: return true;
    case ElementKind::Barcode: return e.barcodeText;
    default: return false;
    }
}

template<typename F>
void eachInChain(const ReportBand *band, F &&f)
{
    for (int line = 0; band; band = band->childBand(), ++line)
        for (const auto &e : band->elements())
            f(*e, line);
}

double overlap(const QRectF &a, const QRectF &b)
{
    return std::min(a.right(), b.right()) - std::max(a.left(), b.left());
}

} // namespace

SheetPlan::SheetPlan(const Report &report)
{
    // The detail's own elements, then each sub-detail's, as columns keyed by what they declare,
    // else the field they show, else their name; a key taken twice is told apart by its order.
    std::unordered_set<QString> taken;
    int unnamed = 0;
    auto addColumns = [&](const ReportBand &band, int part) {
        eachInChain(&band, [&](const ReportElement &e, int line) {
            if (!printsText(e) || e.cellKind == CellKind::Omitted)
                return;
            // Elements that declare one column share it (a value printed in two colours by
            // two elements over one box).
            if (!e.column.isEmpty() && taken.count(e.column)) {
                m_keys[&e] = e.column;
                return;
            }
            QString key = !e.column.isEmpty() ? e.column : !e.field.isEmpty() ? e.field : e.name;
            if (key.isEmpty())
                key = QStringLiteral("#%1").arg(++unnamed);
            for (int n = 2; taken.count(key); ++n)
                key = QStringLiteral("%1#%2").arg(!e.column.isEmpty() ? e.column : !e.field.isEmpty() ? e.field : e.name).arg(n);
            taken.insert(key);
            m_keys[&e] = key;
            // the columns of a record's further lines after those of its first, line by line
            m_columns.push_back({key, &e, part * 1000 + line, e.rect.left()});
        });
    };
    const DataBand &detail = report.detail();
    addColumns(detail.band(), 0);
    std::vector<const ReportBand *> others;
    int part = 0;
    std::function<void(const DataBand &)> subs = [&](const DataBand &d) {
        for (const auto &s : d.subDetails()) {
            addColumns(s->band(), ++part);
            others.push_back(s->headerBand());
            others.push_back(s->footerBand());
            subs(*s);
        }
    };
    subs(detail);
    std::stable_sort(m_columns.begin(), m_columns.end(),
                     [](const Column &a, const Column &b) { return a.part < b.part || (a.part == b.part && a.x < b.x); });

    auto columnOfField = [this](const QString &field) -> QString {
        if (field.isEmpty())
            return {};
        for (const Column &c : m_columns)
            if (c.element->field == field)
                return c.key;
        // a column computed from the field, keyed by it
        for (const Column &c : m_columns)
            if (c.key == field)
                return c.key;
        return {};
    };
    auto columnOfKey = [this](const QString &key) -> Column * {
        for (Column &c : m_columns)
            if (c.key == key)
                return &c;
        return nullptr;
    };

    // Titles and the elements of every other band.
    for (const auto &g : detail.groups()) {
        others.push_back(&g->header());
        others.push_back(g->footerBand());
    }
    for (const ReportBand *b : {report.titleBandIfAny(), report.pageHeaderIfAny(), report.columnHeaderIfAny(),
                                report.summaryIfAny(), report.pageFooterIfAny()})
        others.push_back(b);
    std::vector<const ReportElement *> titledOnly;
    for (const ReportBand *b : others)
        eachInChain(b, [&](const ReportElement &e, int) {
            if (!printsText(e))
                return;
            if (e.columnTitle) {
                m_keys[&e] = e.column;
                m_titles.insert(&e);
                if (Column *c = columnOfKey(e.column); c && !c->title)
                    c->title = &e;
                // A title over no detail element heads a column of its own, for what the group
                // lines print under it (an entry's number and date over its items).
                else if (!c)
                    titledOnly.push_back(&e);
                return;
            }
            QString key = e.column;
            if (key.isEmpty() && (e.kind == ElementKind::DataField || e.kind == ElementKind::Aggregate))
                key = columnOfField(e.field);
            if (!key.isEmpty())
                m_keys[&e] = key;
        });

    for (const ReportElement *t : titledOnly)
        if (!columnOfKey(t->column)) {
            m_columns.push_back({t->column, t, 0, t->rect.left(), t});
            std::stable_sort(m_columns.begin(), m_columns.end(), [](const Column &a, const Column &b) {
                return a.part < b.part || (a.part == b.part && a.x < b.x);
            });
        }

    // A report laid out by hand says nothing of its titles: each label of the column header
    // (else of the page header, else of the title band) titles the detail column it stands over most as designed, the
    // one nearest the rows when several stand over the same column.
    if (std::none_of(m_columns.begin(), m_columns.end(), [](const Column &c) { return c.title; })) {
        for (const ReportBand *header : {report.columnHeaderIfAny(), report.pageHeaderIfAny(), report.titleBandIfAny()}) {
            std::unordered_map<Column *, std::pair<const ReportElement *, double>> best; // label, its top
            double top = 0;
            for (const ReportBand *b = header; b; b = b->childBand(), top += 1000)
                for (const auto &e : b->elements()) {
                    if (e->kind != ElementKind::Label || e->cellKind == CellKind::Omitted || !e->column.isEmpty())
                        continue;
                    Column *over = nullptr;
                    double most = 0;
                    int spans = 0;
                    for (Column &c : m_columns)
                        if (c.part < 1000) { // the detail's own lines
                            const double o = overlap(c.element->rect, e->rect);
                            if (o > 1)
                                ++spans;
                            if (o > most) {
                                most = o;
                                over = &c;
                            }
                        }
                    // a line across several columns (the company's, a caption) titles none
                    if (!over || spans >= 3)
                        continue;
                    auto it = best.find(over);
                    if (it == best.end() || it->second.second <= top + e->rect.top())
                        best[over] = {e.get(), top + e->rect.top()};
                }
            for (const auto &[c, title] : best) {
                c->title = title.first;
                m_keys[title.first] = c->key;
                m_titles.insert(title.first);
            }
            if (!best.empty())
                break;
        }
    }
}

void SheetPlan::stamp(const ReportElement &element, ReportItem &item)
{
    item.cellKind = element.cellKind;
    auto it = m_keys.find(&element);
    if (it == m_keys.end())
        return;
    item.column = it->second;
    item.columnTitle = m_titles.count(&element) > 0;
    if (item.columnTitle) {
        if (!item.text.trimmed().isEmpty() && !m_printedTitles.count(item.column))
            m_printedTitles[item.column] = item.text;
    } else if (!item.text.isEmpty()) {
        m_printed.insert(item.column);
    }
}

std::vector<SheetColumn> SheetPlan::columns() const
{
    std::vector<SheetColumn> out;
    for (const Column &c : m_columns) {
        if (!c.element->visible && !m_printed.count(c.key))
            continue;
        SheetColumn s;
        s.key = c.key;
        s.kind = c.element->cellKind;
        if (auto it = m_printedTitles.find(c.key); it != m_printedTitles.end())
            s.title = it->second;
        else if (c.title && c.title->kind == ElementKind::Label && c.title->visible)
            s.title = c.title->text;
        s.title = s.title.simplified();
        out.push_back(std::move(s));
    }
    return out;
}
