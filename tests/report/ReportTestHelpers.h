/*
 * Supplies report tests with both ends of a run: rows and a declared layout to feed in, and ways
 * to read the result back as plain text. A test fills a MemoryRowSource, declares bands on a
 * Report and prepares it; bandLines then flattens the document into strings that can be compared,
 * while runTool inspects exported files through command-line programs. The listing layout reads
 * class, product and quantity columns, so it fits the rows of fillCatalogue but not those of
 * fillNumbered.
 */
#pragma once

#include "support/QtPrinters.h"

#include "report/MemoryRowSource.h"
#include "report/ReportDocument.h"

#include "data/Decimal.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>


inline QString bandCode(BandType type)
{
    // There is no default case, so a compiler that warns about unhandled enumerators can point out
    // a band type added later. Until it gets a code, such a type falls through to the empty
    // string.
    switch (type) {
    case BandType::Title: return QStringLiteral("T");
    case BandType::PageHeader: return QStringLiteral("PH");
    case BandType::ColumnHeader: return QStringLiteral("CH");
    case BandType::GroupHeader: return QStringLiteral("GH");
    case BandType::Detail: return QStringLiteral("D");
    case BandType::SubDetailHeader: return QStringLiteral("SH");
    case BandType::SubDetail: return QStringLiteral("SD");
    case BandType::SubDetailFooter: return QStringLiteral("SF");
    case BandType::GroupFooter: return QStringLiteral("GF");
    case BandType::Summary: return QStringLiteral("S");
    case BandType::PageFooter: return QStringLiteral("PF");
    case BandType::Child: return QStringLiteral("C");
    }
    return {};
}

inline bool isFurniture(BandType role)
{
    // Group headers and footers, sub-detail bands and the summary do not count as furniture, since
    // they carry report data that tests want to see.
    return role == BandType::PageHeader || role == BandType::PageFooter || role == BandType::ColumnHeader
           || role == BandType::Title;
}

// One line per band printed: its code and its texts, "GF 5,00 MED"; page furniture left out
// unless asked for.
inline QStringList bandLines(const ReportDocument &doc, bool furniture = false)
{
    QStringList out;
    for (const ReportPage &page : doc.pages)
        for (int b = 0; b < int(page.bands.size()); ++b) {
            const BandInstance &band = page.bands[size_t(b)];
            // Filtering goes by role while the printed code comes from type, and the two may
            // differ. A Child band with role PageHeader is dropped with the furniture; one with
            // role Detail is kept and printed as "C".
            if (!furniture && isFurniture(band.role))
                continue;
            QStringList texts;
            for (const ReportItem *i : page.itemsOf(b))
                if (i->kind == ReportItem::Kind::Text)
                    texts << i->text;
            // Trimming removes the space left after the code when a band has no text items, so a
            // bare detail band gives "D", not "D ". It also strips trailing blanks from the last
            // text.
            out << (bandCode(band.type) + u' ' + texts.join(u' ')).trimmed();
        }
    return out;
}

// A catalogue as the listings read it: class, group, product, quantity.
inline void fillCatalogue(MemoryRowSource &t)
{
    t.addColumn(QStringLiteral("NOMECLASSE"));
    t.addColumn(QStringLiteral("NOMEGRUPO"));
    t.addColumn(QStringLiteral("A_NOME"));
    t.addColumn(QStringLiteral("QUANTIDADE"), FieldType::Numeric);
    // Rows of one class stand together, as do rows of one group, so grouping sees each value as a
    // single run. The quantities add up to 2 + 3 + 5 = 10 for MEDICAMENTOS and 7 + 1.5 = 8.5 for
    // MATERIAIS, 18.5 in all; changing a row changes these totals.
    t.addRow({QStringLiteral("MEDICAMENTOS"), QStringLiteral("ANALGÉSICOS"), QStringLiteral("DIPIRONA 500 MG"), QVariant::fromValue(Decimal(2))});
    t.addRow({QStringLiteral("MEDICAMENTOS"), QStringLiteral("ANALGÉSICOS"), QStringLiteral("PARACETAMOL 750 MG"), QVariant::fromValue(Decimal(3))});
    t.addRow({QStringLiteral("MEDICAMENTOS"), QStringLiteral("ANTIMICROBIANOS"), QStringLiteral("AMOXICILINA 500 MG"), QVariant::fromValue(Decimal(5))});
    t.addRow({QStringLiteral("MATERIAIS"), QStringLiteral("LUVAS"), QStringLiteral("LUVA PROCEDIMENTO P"), QVariant::fromValue(Decimal(7))});
    t.addRow({QStringLiteral("MATERIAIS"), QStringLiteral("LUVAS"), QStringLiteral("LUVA PROCEDIMENTO M"), QVariant::fromValue(Decimal::parse(u"1,5").value())});
}

// A table of `rows` numbered products ("PRODUTO 001"...), quantity = number.
inline void fillNumbered(MemoryRowSource &t, int rows)
{
    // The number goes in as an integer and the name as text padded to three digits: row 7 gives 7
    // and "PRODUTO 007". From 1000 on, the name simply grows wider.
    t.addColumn(QStringLiteral("NUMERO"), FieldType::Integer);
    t.addColumn(QStringLiteral("A_NOME"));
    for (int i = 1; i <= rows; ++i)
        t.addRow({i, QStringLiteral("PRODUTO %1").arg(i, 3, 10, QChar(u'0'))});
}

// Runs a program and returns its standard output; fails the test when it does not run.
inline QString runTool(const QString &program, const QStringList &arguments)
{
    QProcess p;
    p.start(program, arguments);
    // waitForFinished also returns false when the program could not be started or is still running
    // after 60 seconds. The exit status is tested before the exit code because the code means
    // nothing after a crash.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        // ADD_FAILURE records the failure without returning, which a fatal assertion could not do
        // in a function that returns a value. The caller goes on with an empty string, so its own
        // checks on the output usually fail too.
        ADD_FAILURE() << program.toStdString() << " failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

#include "report/Report.h"
#include "report/ReportColor.h"

// A catalogue listing with the usual furniture: company title, column headings, classes with
// their totals, zebra rows, a summary and a footer with date, time and pages.
inline void declareListing(Report &r, RowSource &rows)
{
    const QColor zebra = ReportColor::fromTColor(16767927);
    const QColor silver(0xC0, 0xC0, 0xC0);
    r.title = QStringLiteral("Relatório do QUANDEL");
    ReportBand &title = r.titleBand(24);
    title.label(QStringLiteral("HOSPITAL SÃO LUCAS LTDA"), {0, 0, 190, 7}).fontSize(13).bold();
    title.label(QStringLiteral("Endereço: RUA DAS FLORES, 100 - CENTRO"), {0, 7, 120, 4});
    title.label(QStringLiteral("CNPJ: 12.345.678/0001-90"), {120, 7, 70, 4}).alignRight();
    title.line(QLineF(0, 12, 190, 12), 0.3);
    title.label(QStringLiteral("Listagem de Produtos por Classe"), {0, 14, 190, 7}).fontSize(12).bold().alignCenter();
    ReportBand &columns = r.columnHeader(6);
    columns.background = silver;
    columns.label(QStringLiteral("Produto"), {2, 1, 120, 4}).bold();
    columns.label(QStringLiteral("Quantidade"), {150, 1, 38, 4}).bold().alignRight();
    // Only the address of rows is handed over, so the source must outlive the preparation of the
    // report.
    DataBand &d = r.detail(&rows, 5);
    d.band().background = zebra;
    // Each call flips the colour the band had before: it starts as zebra, so the first call makes
    // it white, the second zebra, and so on. The colour is captured by value because the callback
    // runs after this function has returned.
    d.band().beforePrint = [zebra](ReportBand &b, bool &) {
        b.background = b.background == QColor(Qt::white) ? zebra : QColor(Qt::white);
    };
    d.band().field(QStringLiteral("A_NOME"), {2, 0.5, 140, 4});
    // Starts at 150 and is 38 wide, like the column heading and both totals; with right alignment
    // they all end at 188, which keeps the figures in one column. Move one and the others must
    // follow.
    d.band().field(QStringLiteral("QUANTIDADE"), {150, 0.5, 38, 4}).format(QStringLiteral("#,##0.00")).alignRight();
    ReportGroup &classe = d.addGroup(QStringLiteral("NOMECLASSE"), 7);
    classe.header().label(QStringLiteral("Classe:"), {0, 2, 15, 4}).bold();
    classe.header().field(QStringLiteral("NOMECLASSE"), {16, 2, 120, 4}).bold();
    ReportBand &total = classe.footer(7);
    total.line(QLineF(110, 0.5, 190, 0.5));
    total.label(QStringLiteral("Total da classe:"), {110, 1.5, 40, 4}).bold();
    total.sum(QStringLiteral("QUANTIDADE"), {150, 1.5, 38, 4}).format(QStringLiteral("#,##0.00")).alignRight().bold();
    ReportBand &summary = r.summary(10);
    summary.label(QStringLiteral("Total geral:"), {110, 3, 40, 4}).bold();
    summary.sum(QStringLiteral("QUANTIDADE"), {150, 3, 38, 4}).format(QStringLiteral("#,##0.00")).alignRight().bold();
    ReportBand &footer = r.pageFooter(6);
    footer.background = silver;
    footer.system(SystemField::Time, {2, 1, 40, 4}, QStringLiteral("Horário: "));
    footer.system(SystemField::Date, {45, 1, 40, 4}, QStringLiteral("Data: "));
    footer.system(SystemField::PageOfPages, {140, 1, 48, 4}).alignRight();
}
