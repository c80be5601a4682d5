#include "report/XlsxRenderer.h"

#include "report/ReportDocument.h"

#include "data/Decimal.h"
#include "data/FieldType.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>

namespace XlsxRenderer {

namespace {

struct Column {
    double left;
    double right;
};

bool exported(BandType role)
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

std::vector<Column> columnsOf(const ReportDocument &doc)
{
    std::vector<Column> columns;
    auto take = [&](BandType type) {
        for (const ReportPage &page : doc.pages)
            for (int b = 0; b < int(page.bands.size()); ++b)
                if (page.bands[size_t(b)].type == type) {
                    for (const auto &row : page.textRows(b))
                        for (const ReportItem *item : row)
                            columns.push_back({item->rect.left(), item->rect.right()});
                    if (!columns.empty())
                        return;
                }
    };
    take(BandType::Detail);
    if (columns.empty())
        take(BandType::ColumnHeader);
    std::sort(columns.begin(), columns.end(), [](const Column &a, const Column &b) { return a.left < b.left; });
    return columns;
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
            // A time alone goes in with a zero date, as the spreadsheet keeps times of day.
            QDate d;
            QTime t;
            if (type == FieldType::Time) {
                t = item.value.toTime();
            } else {
                QDateTime dt = Convert::toDateTime(item.value);
                d = dt.date();
                t = dt.time();
            }
            lxw_datetime when = {d.isValid() ? d.year() : 0, d.isValid() ? d.month() : 0, d.isValid() ? d.day() : 0,
                                 t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
            worksheet_write_datetime(m_sheet, lxw_row_t(row), lxw_col_t(column), &when,
                                     format(excelFormat(item.displayFormat, type), bold));
            return;
        }
        QString text = item.text;
        text.replace(u'\n', u' ');
        worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(column), text.toUtf8().constData(),
                               format(QString(), bold));
    }

private:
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

ExportResult render(const ReportDocument &document, const QString &fileName)
{
    ExportResult failure;
    lxw_workbook *book = newWorkbook(fileName, failure);
    if (!book)
        return failure;
    lxw_worksheet *sheet = workbook_add_worksheet(book, sheetName(document.title).toUtf8().constData());
    Writer writer(book, sheet);
    std::vector<Column> columns = columnsOf(document);
    int row = 0;
    bool headingDone = false;
    for (const ReportPage &page : document.pages) {
        for (int b = 0; b < int(page.bands.size()); ++b) {
            const BandInstance &band = page.bands[size_t(b)];
            bool heading = band.role == BandType::ColumnHeader;
            if (heading ? headingDone : !exported(band.role))
                continue;
            for (const auto &texts : page.textRows(b)) {
                int fallback = 0;
                std::vector<int> used;
                for (const ReportItem *item : texts) {
                    int column = columnFor(columns, item->rect, fallback++);
                    // Two texts over one column: the later one takes the next free column.
                    while (std::find(used.begin(), used.end(), column) != used.end())
                        ++column;
                    used.push_back(column);
                    writer.cell(row, column, *item, heading);
                }
                ++row;
            }
            if (heading)
                headingDone = true;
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
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) {
            const QVariant &v = rows[r][c];
            if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()))
                continue;
            const FieldType type = typeOfValue(v);
            if (isNumericType(type)) {
                const double number = type == FieldType::Numeric ? v.value<Decimal>().toDouble() : v.toDouble();
                worksheet_write_number(sheet, lxw_row_t(r), lxw_col_t(c), number, nullptr);
            } else {
                worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), v.toString().toUtf8().constData(), nullptr);
            }
        }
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
