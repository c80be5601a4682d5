/*
 * Turns a laid-out report, or plain lists of values, into an xlsx file with one sheet. A report
 * first becomes an ordered list of rows in which its texts get their columns and kinds; a writer
 * then makes typed cells of them, reading printed Brazilian figures and dates back into values
 * where an item holds only text. An earlier file is deleted before the workbook is created, and
 * the library writes the new one only when the workbook is closed. The rows point into the report
 * document, which must outlive them, and the writer is unusable once its workbook is closed.
 */
#include "report/XlsxRenderer.h"

#include "report/ReportDocument.h"

#include "data/Decimal.h"
#include "data/FieldType.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <unordered_map>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <optional>

namespace XlsxRenderer {

namespace {

// A "0" or "#" anywhere settles the format as a number's, whatever letters stand around it:
// "dd/mm/yyyy" and "hh:nn" answer true, "0 und" false despite its "n" and "d".
bool showsDateOrTime(const QString &format)
{
    static const QRegularExpression re(QStringLiteral("[dmyhns]"), QRegularExpression::CaseInsensitiveOption);
    return !format.contains(u'#') && !format.contains(u'0') && re.match(format).hasMatch();
}

bool isNumberFormat(const QString &format)
{
    return (format.contains(u'0') || format.contains(u'#')) && !showsDateOrTime(format);
}

// Translates a display format into the spreadsheet's notation. An empty format takes a default for
// dates and times and stays empty for other types, which leaves the choice to the caller.
// Otherwise only the part before the first ";" is kept, so "#,##0.00;-#,##0.00" becomes
// "#,##0.00".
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
    // Minutes are "nn" in the display formats, "mm" after hours in the spreadsheet's; a text
    // before the figure ("R$ ") is quoted, as the spreadsheet wants its literals.
    format = format.section(u';', 0, 0).replace(QStringLiteral("nn"), QStringLiteral("mm"), Qt::CaseInsensitive);
    // The prefix must hold a letter or "$" and end at the first "#" or "0": "R$ #,##0.00" splits
    // into "R$ " and "#,##0.00" and comes out as "R$ " in quotes followed by the figure. A prefix
    // with a point, comma or quote in it does not match, so one already quoted is not quoted
    // again.
    static const QRegularExpression prefix(QStringLiteral("^([^#0.,\"]*[A-Za-z$][^#0.,\"]*)([#0].*)$"));
    if (const QRegularExpressionMatch m = prefix.match(format); m.hasMatch() && !showsDateOrTime(format))
        format = u'"' + m.captured(1) + u'"' + m.captured(2);
    return format;
}

// A figure ready for a cell: the value is already divided by 100 when the text was a percentage,
// and the format is in the spreadsheet's notation, rebuilt from how the text was printed.
struct NumberText {
    double value;
    QString format;
};

// The figure of a value an element declared a number or money but computed as text, as the
// reports print them ("0,7", "1.234,56", "R$ 0,19", "12,5 %", "42", "025").
std::optional<NumberText> numberText(const QString &text)
{
    // The groups are the sign, the whole part, the decimals and the percent sign. The whole part
    // is either plain digits or groups of exactly three after a point, so "1.234" is 1234 while
    // "1.23" is no figure and stays a text.
    static const QRegularExpression figure(
        QStringLiteral("^(-?)(\\d{1,3}(?:\\.\\d{3})+|\\d+)(?:,(\\d+))?\\s*(%?)$"));
    QString t = text.trimmed();
    // The currency mark goes before matching, so the sign is expected after it: "R$ -5,00" is read
    // as -5.
    if (t.startsWith(QStringLiteral("R$")))
        t = t.mid(2).trimmed();
    const QRegularExpressionMatch m = figure.match(t);
    // A double holds about 15 significant digits, so a longer whole part, such as a 20-digit code,
    // is left as text rather than rounded. The points between thousands count towards the 15.
    if (!m.hasMatch() || m.captured(2).size() > 15)
        return std::nullopt;
    bool ok = false;
    double value = (m.captured(1) + QString(m.captured(2)).remove(u'.') + u'.' + m.captured(3) + u'0').toDouble(&ok);
    if (!ok)
        return std::nullopt;
    const int decimals = int(m.captured(3).size());
    // Thousands are grouped when the text grouped them or the value reaches 1000 either way, so
    // "1500" gets "#,##0" and "025" gets "0". The test comes before the division for percentages,
    // so it judges the figure as printed.
    const bool thousands = m.captured(2).contains(u'.') || value >= 1000 || value <= -1000;
    QString format = thousands ? QStringLiteral("#,##0") : QStringLiteral("0");
    if (decimals > 0)
        format += u'.' + QString(decimals, u'0');
    // The spreadsheet multiplies by 100 when it shows a percent format, so "12,5 %" is stored as
    // 0.125 with "0.0%" and shows 12.5% again.
    if (!m.captured(4).isEmpty()) {
        value /= 100;
        format += u'%';
    }
    return NumberText{value, format};
}

// The date or time of a value an element declared one but computed as text ("25/08/26",
// "25/08/2026 14:30", "14:30").
QVariant dateText(const QString &text, CellKind kind)
{
    const QString t = text.trimmed();
    if (kind == CellKind::Time) {
        // The whole text has to fit a format; the last one takes an hour of a single digit, as in
        // "9:05".
        for (const char *f : {"hh:mm:ss", "hh:mm", "h:mm"})
            if (const QTime v = QTime::fromString(t, QLatin1String(f)); v.isValid())
                return v;
        return {};
    }
    // Formats with a time are tried first and those with a date alone after them. The result is a
    // QDateTime or a QDate according to the text, so callers take the type from the result and not
    // from the kind they asked for.
    for (const char *f : {"dd/MM/yyyy hh:mm:ss", "dd/MM/yyyy hh:mm", "dd/MM/yy hh:mm"})
        if (const QDateTime v = QDateTime::fromString(t, QLatin1String(f)); v.isValid())
            return v;
    if (QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yyyy")); d.isValid())
        return d;
    // Qt reads a two-digit year as 19xx, so years before 1950 move on a century: "25/08/26" gives
    // 1926 and then 2026, while "25/08/75" stays 1975.
    if (QDate d = QDate::fromString(t, QStringLiteral("dd/MM/yy")); d.isValid())
        return d.year() < 1950 ? d.addYears(100) : d;
    return {};
}

// Writes cells to one worksheet and shares the formats it creates among them. It only borrows the
// workbook and the sheet: whoever creates it closes the workbook afterwards. Rows and columns
// count from 0, as in libxlsxwriter.
class Writer {
public:
    Writer(lxw_workbook *book, lxw_worksheet *sheet) : m_book(book), m_sheet(sheet) {}

    // A printed value as the cell its kind makes (ReportElement::cellKind).
    void cell(int row, int column, const ReportItem &item, CellKind kind)
    {
        const bool bold = item.font.bold;
        QString text = item.text;
        // Line breaks become spaces before anything is parsed or written, so a wrapped text stays
        // on one line of its cell.
        text.replace(u'\n', u' ');
        const FieldType type = typeOfValue(item.value);
        const bool number = isNumericType(type);
        const bool date = type == FieldType::Date || type == FieldType::DateTime || type == FieldType::Time;
        switch (kind) {
        case CellKind::Omitted: return;
        case CellKind::Text:
        // An identifier goes in as printed even when its value is a number, which keeps the
        // leading zeros of a code such as "007".
        case CellKind::Identifier: string(row, column, text, bold); return;
        case CellKind::Number:
        case CellKind::Money:
            // A real number is preferred to its printed text, since the text may have been rounded
            // for display. Only a value that is not numeric is parsed from the text, and one that
            // does not parse is written as it reads.
            if (number) {
                QString f = excelFormat(item.displayFormat, type);
                if (f.isEmpty() && kind == CellKind::Money)
                    f = QStringLiteral("#,##0.00");
                numberCell(row, column, type == FieldType::Numeric ? item.value.value<Decimal>().toDouble() : item.value.toDouble(),
                           f, bold);
            } else if (const std::optional<NumberText> n = numberText(text)) {
                // Money takes two decimals whatever the text showed, so "R$ 5" is written as 5
                // with "#,##0.00". A percentage keeps its own format, because its value was
                // divided by 100 and would otherwise show as 0.13 for "12,5 %".
                numberCell(row, column, n->value, kind == CellKind::Money && !n->format.endsWith(u'%') ? QStringLiteral("#,##0.00") : n->format,
                           bold);
            } else {
                string(row, column, text, bold);
            }
            return;
        case CellKind::Date:
        case CellKind::Time:
        case CellKind::DateTime:
            if (date) {
                dateTime(row, column, item.value, type, item.displayFormat, bold);
            } else if (const QVariant v = dateText(text, kind); v.isValid()) {
                // The type comes from what the text turned out to be: "25/08/2026" in a DateTime
                // cell is a Date and, with no display format, shows as "dd/mm/yyyy" without a
                // midnight beside it.
                dateTime(row, column, v, typeOfValue(v), item.displayFormat, bold);
            } else {
                string(row, column, text, bold);
            }
            return;
        case CellKind::Auto:
            // A value computed as text under a number format the element declares is a figure.
            if (!number && !date && type == FieldType::String && isNumberFormat(item.displayFormat)) {
                // Calls itself once at most, as the Number case does not come back here. The
                // declared format only decides that the text is a figure; the cell's format is
                // derived from the text.
                cell(row, column, item, CellKind::Number);
                return;
            }
            if (number)
                numberCell(row, column, type == FieldType::Numeric ? item.value.value<Decimal>().toDouble() : item.value.toDouble(),
                           excelFormat(item.displayFormat, type), bold);
            else if (date)
                dateTime(row, column, item.value, type, item.displayFormat, bold);
            else
                string(row, column, text, bold);
            return;
        }
    }

    void string(int row, int column, const QString &text, bool bold)
    {
        worksheet_write_string(m_sheet, lxw_row_t(row), lxw_col_t(column), text.toUtf8().constData(), format(QString(), bold));
    }

    void numberCell(int row, int column, double value, const QString &numberFormat, bool bold)
    {
        worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(column), value, format(numberFormat, bold));
    }

    // A value of a plain row: numbers as numbers, dates and times as such, texts as texts; an
    // empty value leaves its cell empty.
    void value(int row, int column, const QVariant &v, bool bold = false)
    {
        // Null and empty texts are skipped, but a zero is a value and is written.
        if (v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()))
            return;
        const FieldType type = typeOfValue(v);
        if (isNumericType(type)) {
            const double number = type == FieldType::Numeric ? v.value<Decimal>().toDouble() : v.toDouble();
            worksheet_write_number(m_sheet, lxw_row_t(row), lxw_col_t(column), number, format(QString(), bold));
        } else if (type == FieldType::Date || type == FieldType::DateTime || type == FieldType::Time) {
            // With no display format, the default for the type applies, for example "dd/mm/yyyy
            // hh:mm" for a date with a time.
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
        // The parts of an invalid QTime are -1, so a value without a time, such as a plain date,
        // is written at midnight.
        if (!t.isValid())
            t = QTime(0, 0);
        QString numberFormat = excelFormat(displayFormat, type);
        // Three cases drop the date: a time type, a day before 1900, where the spreadsheet's
        // calendar starts, and a display format without day or year. A date-time under "hh:nn" is
        // therefore stored as its time alone.
        const bool timeOfDay = type == FieldType::Time || (d.isValid() && d < QDate(1900, 1, 1))
                               || (!displayFormat.isEmpty() && !showsDate(displayFormat));
        if (timeOfDay) {
            d = QDate();
            // The format has to lose the date along with the value: a date-time on 30/12/1899 with
            // no display format would otherwise carry "dd/mm/yyyy hh:mm" and show a day that was
            // never meant.
            if (showsDate(numberFormat) || numberFormat.isEmpty())
                numberFormat = QStringLiteral("hh:mm");
        }
        // Zeros for year, month and day tell the library there is no date, which leaves a fraction
        // of a day: 12:00 is stored as 0.5. Milliseconds go in as part of the seconds, so 5 s and
        // 250 ms are 5.25.
        lxw_datetime when = {d.isValid() ? d.year() : 0, d.isValid() ? d.month() : 0, d.isValid() ? d.day() : 0,
                             t.hour(), t.minute(), t.second() + t.msec() / 1000.0};
        worksheet_write_datetime(m_sheet, lxw_row_t(row), lxw_col_t(column), &when, format(numberFormat, bold));
    }

    // The letter "m" is not looked for, because it stands for minutes as well as months: "hh:mm"
    // must not count as a date.
    static bool showsDate(const QString &displayFormat)
    {
        return displayFormat.contains(u'd', Qt::CaseInsensitive) || displayFormat.contains(u'y', Qt::CaseInsensitive);
    }

    // Gives the same format object to cells that look alike, instead of adding one to the workbook
    // for each cell. No number format and no bold needs none, and null means the default.
    lxw_format *format(const QString &numberFormat, bool bold)
    {
        if (numberFormat.isEmpty() && !bold)
            return nullptr;
        // The suffix keeps the bold and the plain version of one number format apart, as "0.00B"
        // and "0.00-".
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

    // The formats belong to the workbook, which frees them when it closes; the cache only points
    // at them.
    lxw_workbook *m_book;
    lxw_worksheet *m_sheet;
    QHash<QString, lxw_format *> m_formats;
};

// Excel refuses a sheet name that is empty, longer than 31 characters or holds one of these
// characters, so they are dropped and the rest is cut: "Vendas 01/02" becomes "Vendas 0102". A
// title with nothing left gets a fixed name.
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
    // An existing file that cannot be removed, for instance one held open in the spreadsheet
    // program, stops the export here, before any row is built.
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

// Writes the file and frees the workbook, so neither `book` nor its sheets and formats may be used
// afterwards, whatever the result. Errors of writing to disk show up here and not while cells are
// added.
ExportResult closeWorkbook(lxw_workbook *book, const QString &fileName)
{
    lxw_error rc = workbook_close(book);
    if (rc != LXW_NO_ERROR) {
        // What a failed write left behind is removed, so that half a workbook is not taken for a
        // finished one.
        QFile::remove(fileName);
        // The library's own words are English: the user reads what happened in his.
        QString reason;
        switch (rc) {
        case LXW_ERROR_CREATING_XLSX_FILE:
            reason = QStringLiteral("não é possível gravar na pasta \"%1\"")
                         .arg(QDir::toNativeSeparators(QFileInfo(fileName).absolutePath()));
            break;
        case LXW_ERROR_MEMORY_MALLOC_FAILED: reason = QStringLiteral("faltou memória para montá-la"); break;
        case LXW_ERROR_CREATING_TMPFILE: reason = QStringLiteral("não foi possível criar um arquivo temporário"); break;
        default: reason = QStringLiteral("a gravação falhou (código %1)").arg(int(rc)); break;
        }
        return ExportResult::failure(cannotWrite(fileName, reason));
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

// Goes through the pages in order and adds to one list of rows that runs across them, so a page
// break leaves no trace in the sheet. The cells keep pointers to the document's items, hence the
// document must not change or go away while the rows are in use.
std::vector<SheetRow> rowsOf(const ReportDocument &document)
{
    std::unordered_map<QString, int> index;
    for (int c = 0; c < int(document.columns.size()); ++c)
        index[document.columns[size_t(c)].key] = c;
    std::vector<SheetRow> rows;
    // Keyed texts to their columns first, then the others, in the order they print, into the
    // columns the row leaves free.
    auto place = [&](SheetRow &row, const std::vector<const ReportItem *> &items) {
        std::vector<const ReportItem *> free;
        auto taken = [&row](int c) {
            return std::any_of(row.cells.begin(), row.cells.end(), [c](const SheetCell &x) { return x.column == c; });
        };
        // A text with a known key takes its column, or the next free one to the right: if column 2
        // is taken, it goes to 3. One without a key, or with a key no column has, waits for the
        // second pass.
        for (const ReportItem *item : items) {
            auto it = item->column.isEmpty() ? index.end() : index.find(item->column);
            if (it == index.end()) {
                free.push_back(item);
                continue;
            }
            int c = it->second;
            while (taken(c))
                ++c;
            CellKind kind = item->cellKind;
            // An undecided kind is settled by the column the key names, even when the cell itself
            // was pushed further right.
            if (kind == CellKind::Auto)
                kind = document.columns[size_t(it->second)].kind;
            row.cells.push_back({c, item, kind});
        }
        // The counter is not reset between texts, so the unkeyed ones keep their order from left
        // to right. With columns 0 and 2 taken, two of them land in 1 and 3, which may lie beyond
        // the titled columns.
        int c = 0;
        for (const ReportItem *item : free) {
            while (taken(c))
                ++c;
            row.cells.push_back({c, item, item->cellKind});
        }
    };
    for (const ReportPage &page : document.pages) {
        // The texts of each band, in the order they print, rows top to bottom.
        std::vector<std::vector<const ReportItem *>> ofBand(page.bands.size());
        for (const ReportItem &item : page.items) {
            // Left out are items outside any band, column titles, omitted ones and blank texts.
            // The index of the others must lie within the page's bands, as it is used directly
            // below.
            if (item.band < 0 || item.columnTitle || item.cellKind == CellKind::Omitted || item.text.trimmed().isEmpty())
                continue;
            if (item.kind != ReportItem::Kind::Text && item.kind != ReportItem::Kind::Image)
                continue;
            ofBand[size_t(item.band)].push_back(&item);
        }
        for (int b = 0; b < int(page.bands.size()); ++b) {
            const BandInstance &band = page.bands[size_t(b)];
            if (!exportsBand(band.role) || ofBand[size_t(b)].empty())
                continue;
            std::vector<const ReportItem *> &items = ofBand[size_t(b)];
            // One record is one row: the detail with the lines that go on under it.
            if (band.role == BandType::Detail || band.role == BandType::SubDetail) {
                // A child band adds to the last row when that row has the same role; otherwise a
                // new row starts. Since the rows outlive the page, a child printed at the top of
                // the next page still joins the record it belongs to.
                if (band.type != BandType::Child || rows.empty() || rows.back().role != band.role)
                    rows.push_back({band.role, {}});
                place(rows.back(), items);
                continue;
            }
            // Any other band: a row for each line of texts; a block of lines a text of its own
            // prints (a summary table) a row for each of its lines.
            std::stable_sort(items.begin(), items.end(), [](const ReportItem *x, const ReportItem *y) {
                return x->rect.top() < y->rect.top() - 1.5 || (std::abs(x->rect.top() - y->rect.top()) <= 1.5 && x->rect.left() < y->rect.left());
            });
            // Starts far above any text so that the first one opens a row. After that it holds the
            // top of the text that opened the current row: with tops 10, 11 and 13, the first two
            // share a row and 13, being beyond 11.5, opens another.
            double top = -1e9;
            for (const ReportItem *item : items) {
                if (item->rect.top() > top + 1.5) {
                    rows.push_back({band.role, {}});
                    top = item->rect.top();
                }
                if (item->text.contains(u'\n') && item->column.isEmpty() && band.role == BandType::Summary) {
                    const QStringList lines = item->text.split(u'\n');
                    // The first line uses the row just opened and each further line opens its own,
                    // so a block of four lines makes four rows.
                    for (int l = 0; l < lines.size(); ++l) {
                        if (l > 0)
                            rows.push_back({band.role, {}});
                        rows.back().lines.push_back(lines[l]);
                    }
                    top = 1e9;
                    continue;
                }
                place(rows.back(), {item});
            }
        }
    }
    return rows;
}

ExportResult render(const ReportDocument &document, const QString &fileName)
{
    ExportResult failure;
    lxw_workbook *book = newWorkbook(fileName, failure);
    if (!book)
        return failure;
    lxw_worksheet *sheet = workbook_add_worksheet(book, sheetName(document.title).toUtf8().constData());
    Writer writer(book, sheet);
    // The titles once, then a row for each record, group line and total.
    for (int c = 0; c < int(document.columns.size()); ++c)
        writer.value(0, c, document.columns[size_t(c)].title, true);
    // Row 0 holds the titles, so the data starts at 1.
    int row = 1;
    for (const SheetRow &r : rowsOf(document)) {
        for (const SheetCell &cell : r.cells)
            writer.cell(row, cell.column, *cell.item, cell.kind);
        // A line of a block the summary prints as a table: its fields (apart by two spaces or
        // more) in columns from the first, a figure as a number; its rules left out.
        for (const QString &line : r.lines) {
            static const QRegularExpression apart(QStringLiteral("\\s{2,}"));
            static const QRegularExpression rule(QStringLiteral("^[-=_ ]*$"));
            if (rule.match(line).hasMatch())
                continue;
            const QStringList fields = line.trimmed().split(apart, Qt::SkipEmptyParts);
            for (int c = 0; c < fields.size(); ++c) {
                // Only a field with a comma is tried as a figure: "Total  1.234,56" gives the text
                // "Total" and the number 1234.56, while "2024" or "025" stays a text and keeps its
                // digits as printed.
                const std::optional<NumberText> n = fields[c].contains(u',') ? numberText(fields[c]) : std::nullopt;
                if (n)
                    writer.numberCell(row, c, n->value, n->format, false);
                else
                    writer.string(row, c, fields[c], false);
            }
        }
        // A row made only of rules or blank lines does not move the counter on, so the next row
        // takes its place and no gap is left in the sheet.
        if (!r.lines.isEmpty() && std::all_of(r.lines.begin(), r.lines.end(), [](const QString &l) {
                return QRegularExpression(QStringLiteral("^[-=_ ]*$")).match(l).hasMatch();
            }))
            continue;
        ++row;
    }
    // The width is the title's length plus 2, held between 10 and 40: "Qtd" gives 5 and so 10, a
    // title of 20 characters gives 22. The contents of the cells are not measured.
    for (int c = 0; c < int(document.columns.size()); ++c)
        worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c),
                             std::clamp(double(document.columns[size_t(c)].title.size()) + 2, 10.0, 40.0), nullptr);
    return closeWorkbook(book, fileName);
}

// Writes the lists as they come, the first one on row 0; a heading is simply the first list and
// gets no bold.
ExportResult renderRows(const QList<QVariantList> &rows, const QString &fileName, const QString &sheetTitle,
                        bool fitColumns)
{
    ExportResult failure;
    lxw_workbook *book = newWorkbook(fileName, failure);
    if (!book)
        return failure;
    // Without a title the name is null and the library picks its default one.
    lxw_worksheet *sheet = workbook_add_worksheet(book, sheetTitle.isEmpty() ? nullptr : sheetName(sheetTitle).toUtf8().constData());
    Writer writer(book, sheet);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            writer.value(r, c, rows[r][c]);
    if (fitColumns) {
        std::vector<int> widths;
        for (const QVariantList &row : rows)
            for (int c = 0; c < row.size(); ++c) {
                // Rows may differ in length, so the list of widths grows to the longest one met.
                if (int(widths.size()) <= c)
                    widths.resize(size_t(c) + 1, 0);
                widths[size_t(c)] = std::max(widths[size_t(c)], int(row[c].toString().size()));
            }
        // Two characters of margin are added, so a longest text of 6 gives a width of 8. A column
        // with nothing but empty values keeps the default width.
        for (int c = 0; c < int(widths.size()); ++c)
            if (widths[size_t(c)] > 0)
                worksheet_set_column(sheet, lxw_col_t(c), lxw_col_t(c), widths[size_t(c)] + 2.0, nullptr);
    }
    return closeWorkbook(book, fileName);
}

} // namespace XlsxRenderer
