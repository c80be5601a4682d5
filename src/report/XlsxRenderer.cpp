#include "report/XlsxRenderer.h"

#include "report/ReportDocument.h"

#include "data/Decimal.h"
#include "data/FieldType.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace XlsxRenderer {

namespace {

struct Column {
    double left;
    double right;
};

bool overlaps(const Column &c, const QRectF &rect)
{
    return std::min(rect.right(), c.right) - std::max(rect.left(), c.left) > 0;
}

// Every place a detail text takes on any page, not only on the first row: a cell left empty
// there (no order number) still has its column, so the cells after it stay under their
// headings. A heading over no detail text keeps a column of its own.
std::vector<Column> columnsOf(const ReportDocument &doc, const std::vector<std::vector<const ReportItem *>> &heading)
{
    std::vector<Column> columns;
    auto add = [&columns](const QRectF &rect) {
        for (const Column &c : columns)
            if (std::abs(c.left - rect.left()) < 0.5 && std::abs(c.right - rect.right()) < 0.5)
                return;
        columns.push_back({rect.left(), rect.right()});
    };
    for (const ReportPage &page : doc.pages)
        for (int b = 0; b < int(page.bands.size()); ++b)
            if (page.bands[size_t(b)].type == BandType::Detail)
                for (const auto &row : page.textRows(b))
                    for (const ReportItem *item : row)
                        add(item->rect);
    const std::vector<Column> detail = columns;
    for (const auto &row : heading)
        for (const ReportItem *item : row)
            if (std::none_of(detail.begin(), detail.end(), [item](const Column &c) { return overlaps(c, item->rect); }))
                add(item->rect);
    std::sort(columns.begin(), columns.end(),
              [](const Column &a, const Column &b) { return a.left < b.left || (a.left == b.left && a.right < b.right); });
    return columns;
}

using TextRows = std::vector<std::vector<const ReportItem *>>;

// The rows of column titles: the column header's (with its child bands) on the first page that
// has one, else the row of the title or page header band that names the columns (texts over at
// least two of them, most of its texts over one).
TextRows headingOf(const ReportDocument &doc)
{
    for (const ReportPage &page : doc.pages) {
        TextRows rows;
        for (int b = 0; b < int(page.bands.size()); ++b)
            if (page.bands[size_t(b)].role == BandType::ColumnHeader)
                for (auto &row : page.textRows(b))
                    rows.push_back(std::move(row));
        if (!rows.empty())
            return rows;
    }
    if (doc.pages.empty())
        return {};
    const std::vector<Column> detail = columnsOf(doc, {});
    const ReportPage &first = doc.pages.front();
    TextRows best;
    for (int b = 0; b < int(first.bands.size()); ++b) {
        const BandType type = first.bands[size_t(b)].type;
        if (type != BandType::Title && type != BandType::PageHeader)
            continue;
        for (const auto &row : first.textRows(b)) {
            std::vector<int> over;
            int inside = 0;
            for (const ReportItem *item : row)
                for (int c = 0; c < int(detail.size()); ++c)
                    if (overlaps(detail[size_t(c)], item->rect)) {
                        ++inside;
                        if (std::find(over.begin(), over.end(), c) == over.end())
                            over.push_back(c);
                        break;
                    }
            if (over.size() >= 2 && inside * 3 >= int(row.size()) * 2)
                best = {row};
        }
    }
    return best;
}

int columnFor(const std::vector<Column> &columns, const QRectF &rect, int fallback)
{
    if (columns.empty())
        return fallback;
    int best = -1;
    double bestOverlap = 0;
    for (int c = 0; c < int(columns.size()); ++c) {
        double overlap = std::min(rect.right(), columns[size_t(c)].right) - std::max(rect.left(), columns[size_t(c)].left);
        if (overlap > bestOverlap) {
            bestOverlap = overlap;
            best = c;
        }
    }
    if (best >= 0)
        return best;
    double centre = rect.center().x();
    double bestDistance = 1e9;
    for (int c = 0; c < int(columns.size()); ++c) {
        double d = std::abs((columns[size_t(c)].left + columns[size_t(c)].right) / 2 - centre);
        if (d < bestDistance) {
            bestDistance = d;
            best = c;
        }
    }
    return best;
}

QString excelFormat(QString format, FieldType type)
{
    if (format.isEmpty()) {
        if (type == FieldType::Date)
            return QStringLiteral("dd/mm/yyyy");
        if (type == FieldType::DateTime)
            return QStringLiteral("dd/mm/yyyy hh:mm");
        if (type == FieldType::Time)
            return QStringLiteral("hh:mm:ss");
        return {};
    }
    // Minutes are "nn" in the display formats, "mm" after hours in the spreadsheet's.
    return format.section(u';', 0, 0).replace(QStringLiteral("nn"), QStringLiteral("mm"), Qt::CaseInsensitive);
}

struct NumberText {
    double value;
    QString format;
};

// A text that is a figure as the reports print them ("0,7", "1.234,56", "12,5%", "42"); a
// code with leading zeros ("007") stays a text.
std::optional<NumberText> numberText(const QString &text)
{
    static const QRegularExpression figure(
        QStringLiteral("^(-?)(0|[1-9]\\d{0,2}(?:\\.\\d{3})+|[1-9]\\d*)(?:,(\\d+))?(%?)$"));
    const QString t = text.trimmed();
    const QRegularExpressionMatch m = figure.match(t);
    if (!m.hasMatch() || m.captured(2).size() > 15)
        return std::nullopt;
    bool ok = false;
    double value = (m.captured(1) + QString(m.captured(2)).remove(u'.') + u'.' + m.captured(3) + u'0').toDouble(&ok);
    if (!ok)
        return std::nullopt;
    const int decimals = int(m.captured(3).size());
    const bool thousands = m.captured(2).contains(u'.') || value >= 1000 || value <= -1000;
    QString format = thousands ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (decimals > 0)
        format += u'.' + QString(decimals, u'0');
    if (!m.captured(4).isEmpty()) {
        value /= 100;
        format += u'%';
    }
    return NumberText{value, format};
}

class Writer {
public:
    Writer(lxw_workbook *book, lxw_worksheet *sheet) : m_book(book), m_sheet(sheet) {}

    void cell(int row, int column, const ReportItem &item, bool heading)
    {
        FieldType type = typeOfValue(item.value);
        bool bold = item.font.bold || heading;
        if (isNumericType(type)) {
            double number = type == FieldType::Numeric ? item.value.value<Decimal>().toDouble() : item.value.toDouble();
            worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(column), number,
                                   format(excelFormat(item.displayFormat, type), bold));
            return;
        }
        if (type == FieldType::Date || type == FieldType::DateTime || type == FieldType::Time) {
            dateTime(row, column, item.value, type, item.displayFormat, bold);
            return;
        }
        QString text = item.text;
        text.replace(u'\n', u' ');
        if (!heading) {
            // A figure the report wrote as text (a percentage, a code) is still a figure.
            if (const std::optional<NumberText> n = numberText(text)) {
                worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(column), n->value, format(n->format, bold));
                return;
            }
        }
        worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(column), text.toUtf8().constData(),
                               format(QString(), bold));
    }

    // A value of a plain row: numbers as numbers, dates and times as such, texts as texts; an
    // empty value leaves its cell empty.
    void value(int row, int column, const QVariant &v, bool bold = false)
    {
        if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()))
            return;
        const FieldType type = typeOfValue(v);
        if (isNumericType(type)) {
            const double number = type == FieldType::Numeric ? v.value<Decimal>().toDouble() : v.toDouble();
            worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(column), number, format(QString(), bold));
        } else if (type == FieldType::Date || type == FieldType::DateTime || type == FieldType::Time) {
            dateTime(row, column, v, type, QString(), bold);
        } else {
            worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(column), v.toString().toUtf8().constData(),
                                   format(QString(), bold));
        }
    }

private:
    // A time goes in as a time of day: one of a time column, one stored on the database's zero
    // date (30/12/1899, which the spreadsheet would count below zero) or one shown without a
    // date.
    void dateTime(int row, int column, const QVariant &v, FieldType type, const QString &displayFormat, bool bold)
    {
        QDate d;
        QTime t;
        if (type == FieldType::Time) {
            t = v.toTime();
        } else if (type == FieldType::Date) {
            d = v.toDate();
        } else {
            const QDateTime dt = Convert::toDateTime(v);
            d = dt.date();
            t = dt.time();
        }
        if (!t.isValid())
            t = QTime(0, 0);
        QString numberFormat = excelFormat(displayFormat, type);
        const bool timeOfDay = type == FieldType::Time || (d.isValid() && d < QDate(1900, 1, 1))
                               || (!displayFormat.isEmpty() && !showsDate(displayFormat));
        if (timeOfDay) {
            d = QDate();
            if (showsDate(numberFormat) || numberFormat.isEmpty())
                numberFormat = QStringLiteral("hh:mm");
        }
        lxw_datetime when = {d.isValid() ? d.year() : 0, d.isValid() ? d.month() : 0, d.isValid() ? d.day() : 0,
                             t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
        worksheet_write_datetime(m_sheet, lxw_row_t(row), lxw_col_t(column), &when, format(numberFormat, bold));
    }

    static bool showsDate(const QString &displayFormat)
    {
        return displayFormat.contains(u'd', Qt::CaseInsensitive) || displayFormat.contains(u'y', Qt::CaseInsensitive);
    }

    lxw_format *format(const QString &numberFormat, bool bold)
    {
        if (numberFormat.isEmpty() && !bold)
            return nullptr;
        QString key = numberFormat + (bold ? u'B' : u'-');
        auto it = m_formats.find(key);
        if (it != m_formats.end())
            return *it;
        lxw_format *f = workbook_add_format(m_book);
        if (!numberFormat.isEmpty())
            format_set_num_format(f, numberFormat.toUtf8().constData());
        if (bold)
            format_set_bold(f);
        m_formats.insert(key, f);
        return f;
    }

    lxw_workbook *m_book;
    lxw_worksheet *m_sheet;
    QHash<QString, lxw_format *> m_formats;
};

QString sheetName(const QString &title)
{
    QString name = title;
    for (QChar c : {u'[', u']', u':', u'*', u'?', u'/', u'\\'})
        name.remove(c);
    name = name.trimmed().left(31);
    return name.isEmpty() ? QStringLiteral("Relatório") : name;
}

QString cannotWrite(const QString &fileName, const QString &reason)
{
    return QStringLiteral("Não foi possível gravar a planilha \"%1\": %2.").arg(QDir::toNativeSeparators(fileName), reason);
}

// The workbook at `fileName`, an existing file replaced; null with the failure otherwise.
lxw_workbook *newWorkbook(const QString &fileName, ExportResult &failure)
{
    QFileInfo info(fileName);
    if (info.exists() && !QFile::remove(fileName)) {
        failure = ExportResult::failure(cannotWrite(fileName, QStringLiteral("o arquivo existente não pôde ser substituído")));
        return nullptr;
    }
    if (!info.absoluteDir().exists()) {
        failure = ExportResult::failure(cannotWrite(fileName, QStringLiteral("a pasta não existe")));
        return nullptr;
    }
    QByteArray path = QFile::encodeName(fileName);
    lxw_workbook *book = workbook_new(path.constData());
    if (!book)
        failure = ExportResult::failure(cannotWrite(fileName, QStringLiteral("a planilha não pôde ser criada")));
    return book;
}

ExportResult closeWorkbook(lxw_workbook *book, const QString &fileName)
{
    lxw_error rc = workbook_close(book);
    if (rc != LXW_NO_ERROR) {
        QFile::remove(fileName);
        return ExportResult::failure(cannotWrite(fileName, QString::fromUtf8(lxw_strerror(rc))));
    }
    return ExportResult::success();
}

} // namespace

bool exportsBand(BandType role)
{
    switch (role) {
    case BandType::GroupHeader:
    case BandType::Detail:
    case BandType::SubDetailHeader:
    case BandType::SubDetail:
    case BandType::SubDetailFooter:
    case BandType::GroupFooter:
    case BandType::Summary: return true;
    default: return false;
    }
}

ExportResult render(const ReportDocument &document, const QString &fileName)
{
    ExportResult failure;
    lxw_workbook *book = newWorkbook(fileName, failure);
    if (!book)
        return failure;
    lxw_worksheet *sheet = workbook_add_worksheet(book, sheetName(document.title).toUtf8().constData());
    Writer writer(book, sheet);
    const TextRows heading = headingOf(document);
    std::vector<Column> columns = columnsOf(document, heading);
    int row = 0;
    auto write = [&](const std::vector<const ReportItem *> &texts, bool isHeading) {
        int fallback = 0;
        std::vector<int> used;
        for (const ReportItem *item : texts) {
            int column = columnFor(columns, item->rect, fallback++);
            // Two texts over one column: the later one takes the next free column.
            while (std::find(used.begin(), used.end(), column) != used.end())
                ++column;
            used.push_back(column);
            writer.cell(row, column, *item, isHeading);
        }
        ++row;
    };
    // The titles first and once, whichever band of the report carries them.
    for (const auto &texts : heading)
        write(texts, true);
    for (const ReportPage &page : document.pages) {
        for (int b = 0; b < int(page.bands.size()); ++b) {
            if (!exportsBand(page.bands[size_t(b)].role))
                continue;
            for (const auto &texts : page.textRows(b))
                write(texts, false);
        }
    }
    for (int c = 0; c < int(columns.size()); ++c)
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c),
                             std::max(6.0, (columns[size_t(c)].right - columns[size_t(c)].left) / 2.0), nullptr);
    return closeWorkbook(book, fileName);
}

ExportResult renderRows(const QList<QVariantList> &rows, const QString &fileName, const QString &sheetTitle,
                        bool fitColumns)
{
    ExportResult failure;
    lxw_workbook *book = newWorkbook(fileName, failure);
    if (!book)
        return failure;
    lxw_worksheet *sheet = workbook_add_worksheet(book, sheetTitle.isEmpty() ? nullptr : sheetName(sheetTitle).toUtf8().constData());
    Writer writer(book, sheet);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            writer.value(r, c, rows[r][c]);
    if (fitColumns) {
        std::vector<int> widths;
        for (const QVariantList &row : rows)
            for (int c = 0; c < row.size(); ++c) {
                if (int(widths.size()) <= c)
                    widths.resize(size_t(c) + 1, 0);
                widths[size_t(c)] = std::max(widths[size_t(c)], int(row[c].toString().size()));
            }
        for (int c = 0; c < int(widths.size()); ++c)
            if (widths[size_t(c)] > 0)
                worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), widths[size_t(c)] + 2.0, nullptr);
    }
    return closeWorkbook(book, fileName);
}

} // namespace XlsxRenderer
