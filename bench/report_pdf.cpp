// A 10,000-line report grouped by class and group over a catalogue query shaped like the
// demo's, written as PDF. Prints the time of running the query alone (open and read every
// row through the Dataset a report uses), the time of the layout alone (the same rows, already
// read, laid out into pages), the PDF writing speed and the ratio layout / query.

#include "report/DatasetRowSource.h"
#include "report/PdfRenderer.h"
#include "report/Report.h"
#include "report/ReportColor.h"
#include "report/ReportDocument.h"

#include "data/Database.h"
#include "data/Dataset.h"
#include "data/Transaction.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Fills a throwaway Firebird database once, then runs three rounds of query, layout and PDF
// writing over it and keeps the smallest time of each stage. A round opens the Dataset, wraps it
// in a row source and passes that to declare, which describes the bands; prepare turns them into a
// document and the renderer writes it. The query's column names and sort order, the fields and the
// two groups in declare depend on one another, so they have to change together. A wrong row count
// or a failed write is printed to stderr and the run goes on.
constexpr int Rows = 10000;

// Sorting by class name and then group name brings equal keys together, in the same order in which
// declare adds its two groups; the product name orders the rows inside a group.
const char *Select = "SELECT C.NOME AS NOMECLASSE, G.A_NOME AS NOMEGRUPO, P.NUMERO, P.A_NOME, P.UNIDADE,\n"
                     "P.QUANTIDADE, P.CUSTO, P.QUANTIDADE * P.CUSTO AS TOTAL\n"
                     "FROM PRODUTOS P\n"
                     "INNER JOIN CLASSES C ON C.CLASSE = P.TIPO\n"
                     "INNER JOIN GRUPO1 G ON G.A_GRUPO = P.GRUPO\n"
                     "ORDER BY C.NOME, G.A_NOME, P.A_NOME";

void createData(Database &db)
{
    db.executeImmediate("CREATE TABLE CLASSES (CLASSE INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(40))");
    db.executeImmediate("CREATE TABLE GRUPO1 (A_GRUPO INTEGER NOT NULL PRIMARY KEY, A_NOME VARCHAR(40))");
    db.executeImmediate("CREATE TABLE PRODUTOS (NUMERO INTEGER NOT NULL PRIMARY KEY, A_NOME VARCHAR(200), "
                        "TIPO INTEGER, GRUPO INTEGER, UNIDADE VARCHAR(10), QUANTIDADE NUMERIC(18,4), "
                        "CUSTO NUMERIC(18,4))");
    // The accented names are decoded with fromUtf8 and pasted between single quotes, so a name
    // holding an apostrophe would break the INSERT.
    const char *classes[] = {"MEDICAMENTOS", "MATERIAL MÉDICO-HOSPITALAR", "SOLUÇÕES PARENTERAIS",
                             "SANEANTES E ANTISSÉPTICOS", "MATERIAL DE EXPEDIENTE"};
    for (int i = 0; i < 5; ++i)
        db.executeImmediate(QStringLiteral("INSERT INTO CLASSES VALUES (%1, '%2')").arg(i + 1).arg(QString::fromUtf8(classes[i])));
    db.executeImmediate(QStringLiteral(
        "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= 40) DO BEGIN "
        "INSERT INTO GRUPO1 VALUES (:I, 'GRUPO TERAPÊUTICO ' || :I); I = I + 1; END END"));
    // The loop runs inside the server, which spares a round trip per row. Since 40 is a multiple
    // of 5, a group falls in one class: 40 groups of 250 rows, 8 groups to a class. Row 100 gets
    // class 1, group 21, quantity 200.25 and cost 3.39. The keys stay within 1 to 5 and 1 to 40,
    // so the inner joins drop no row.
    db.executeImmediate(QStringLiteral(
                            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN WHILE (I <= %1) DO BEGIN "
                            "INSERT INTO PRODUTOS VALUES (:I, 'PRODUTO HOSPITALAR DE TESTE ' || :I || ' MG COMPRIMIDO', "
                            "MOD(:I, 5) + 1, MOD(:I, 40) + 1, 'CX', MOD(:I * 7, 500) + 0.25, MOD(:I, 97) * 1.13); "
                            "I = I + 1; END END")
                            .arg(Rows));
}

// The row source is passed on by address and has to outlive the report; main declares it first, so
// it is destroyed last.
void declare(Report &r, RowSource &rows)
{
    const QColor zebra = ReportColor::fromTColor(16767927);
    r.title = QStringLiteral("Relatório do QUANDEL");
    ReportBand &title = r.titleBand(16);
    title.label(QStringLiteral("HOSPITAL DEMONSTRAÇÃO"), {0, 0, 190, 7}).fontSize(13).bold();
    title.label(QStringLiteral("Posição do Estoque por Classe e Grupo"), {0, 8, 190, 6}).fontSize(11).bold().alignCenter();
    ReportBand &columns = r.columnHeader(6);
    columns.background = QColor(0xC0, 0xC0, 0xC0);
    columns.label(QStringLiteral("Código"), {0, 1, 15, 4}).bold();
    columns.label(QStringLiteral("Produto"), {17, 1, 95, 4}).bold();
    columns.label(QStringLiteral("Un."), {113, 1, 10, 4}).bold();
    columns.label(QStringLiteral("Quantidade"), {124, 1, 22, 4}).bold().alignRight();
    columns.label(QStringLiteral("Custo"), {147, 1, 20, 4}).bold().alignRight();
    columns.label(QStringLiteral("Total"), {168, 1, 22, 4}).bold().alignRight();
    DataBand &d = r.detail(&rows, 4.5);
    ReportBand &row = d.band();
    row.background = zebra;
    // The band's own background holds the state: it starts as zebra, the first call turns it
    // white, the second back to zebra. Nothing here resets it when a group changes. The colour is
    // captured by value because the local is gone once declare returns.
    row.beforePrint = [zebra](ReportBand &b, bool &) {
        b.background = b.background == QColor(Qt::white) ? zebra : QColor(Qt::white);
    };
    row.field(QStringLiteral("NUMERO"), {0, 0.3, 15, 4});
    row.field(QStringLiteral("A_NOME"), {17, 0.3, 95, 4});
    row.field(QStringLiteral("UNIDADE"), {113, 0.3, 10, 4});
    row.field(QStringLiteral("QUANTIDADE"), {124, 0.3, 22, 4}).format(QStringLiteral("#,##0.00")).alignRight();
    row.field(QStringLiteral("CUSTO"), {147, 0.3, 20, 4}).format(QStringLiteral("#,##0.00")).alignRight();
    row.field(QStringLiteral("TOTAL"), {168, 0.3, 22, 4}).format(QStringLiteral("#,##0.00")).alignRight();
    // The class is added before the group, matching the first two sort keys. The footer sums end
    // at 190, the right edge of the Total column (168 + 22), but start further left to leave room
    // for longer figures.
    for (const char *key : {"NOMECLASSE", "NOMEGRUPO"}) {
        ReportGroup &g = d.addGroup(QString::fromLatin1(key), 6);
        g.header().field(g.field, {0, 1.5, 120, 4}).bold();
        ReportBand &f = g.footer(6);
        f.label(QStringLiteral("Total:"), {124, 1, 20, 4}).bold();
        f.sum(QStringLiteral("TOTAL"), {150, 1, 40, 4}).format(QStringLiteral("#,##0.00")).alignRight().bold();
    }
    ReportBand &summary = r.summary(8);
    summary.label(QStringLiteral("Total geral:"), {124, 2, 25, 4}).bold();
    summary.sum(QStringLiteral("TOTAL"), {150, 2, 40, 4}).format(QStringLiteral("#,##0.00")).alignRight().bold();
    ReportBand &footer = r.pageFooter(6);
    footer.system(SystemField::Date, {0, 1, 40, 4}, QStringLiteral("Data: "));
    footer.system(SystemField::PageOfPages, {140, 1, 50, 4}).alignRight();
}

double msSince(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    // Qt reads the platform when the application object is built, so this has to come first; a
    // value already set in the environment is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    Database db(QStringLiteral("bench"));
    db.setPath(dir.filePath(QStringLiteral("bench.fdb")));
    db.create();
    createData(db);

    // Starting far above any real time lets the first round replace these values through std::min.
    double query = 1e18, layout = 1e18, pdf = 1e18;
    int pages = 0;
    for (int run = 0; run < 3; ++run) {
        Transaction tr(db);
        Dataset produtos(tr);
        produtos.setSelectSql(QString::fromLatin1(Select));
        QElapsedTimer t;
        t.start();
        produtos.open();
        int n = produtos.recordCount();
        query = std::min(query, msSince(t));
        if (n != Rows)
            std::fprintf(stderr, "query read %d rows\n", n);

        DatasetRowSource rows(produtos);
        Report r;
        declare(r, rows);
        // The timer restarts after declare, so describing the bands is not counted as layout.
        t.restart();
        ReportDocument doc = r.prepare();
        layout = std::min(layout, msSince(t));
        pages = doc.pageCount();

        t.restart();
        ExportResult written = PdfRenderer::render(doc, dir.filePath(QStringLiteral("bench.pdf")));
        pdf = std::min(pdf, msSince(t));
        if (!written)
            std::fprintf(stderr, "%s\n", qPrintable(written.message));
        tr.commit();
    }
    // The rate converts milliseconds to seconds: 200 pages in 50 ms would print 4000 pages/s. The
    // ratio divides two minimums, which may come from different rounds.
    std::printf("rows: %d\npages: %d\nquery alone: %.1f ms\nlayout alone: %.1f ms\nPDF: %.1f ms (%.0f pages/s)\n"
                "ratio: %.2f\n",
                Rows, pages, query, layout, pdf, pages / (pdf / 1000.0), layout / query);
    db.drop();
    return 0;
}
