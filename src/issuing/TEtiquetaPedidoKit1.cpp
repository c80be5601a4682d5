/*
 * Draws the larger label on the base class's data, sheet and blank-position handling. The
 * constructor builds one band holding the elements of both variants; Soro and Medicamento then
 * switch captions and visibility by element name, so those names must match in all three places.
 * Abre, inherited, still has to run before each print, while the chosen variant stays until the
 * other method is called.
 */
#include "issuing/TEtiquetaPedidoKit1.h"

#include "report/DataBand.h"
#include "report/PrintContext.h"
#include "report/ReportElement.h"

#include <QImage>

// Passing false keeps the base from drawing its own label, so this band is the only one over
// m_linhas.
TEtiquetaPedidoKit1::TEtiquetaPedidoKit1(Transaction &zelva, Transaction &fatura)
    : TEtiquetaPedidoKit(zelva, fatura, false)
{
    title = QStringLiteral("Etiqueta de Soro/Medicação");
    // The page has 256.7 mm between its vertical margins, so three labels of 84.6 (253.8) fit in a
    // column, nine on a sheet.
    ReportBand &e = detail(&m_linhas, 84.6).band();
    e.image(QImage(), {2, 0.5, 12, 6.5}).named(QStringLiteral("LOGO"));
    e.label(QStringLiteral("RÓTULO DE SORO"), {14, 1, 52, 5}).bold().fontSize(11).alignCenter().named(
        QStringLiteral("w_titulosoro"));
    e.label(QStringLiteral("Leito:"), {2, 8, 11, 4}).bold();
    e.expression([this](const PrintContext &) { return paciente("LEITO"); }, {13, 8, 30, 4});
    e.label(QStringLiteral("CPS:"), {44, 8, 9, 4}).bold();
    e.field(QStringLiteral("CODIGOINT"), {53, 8, 14, 4});
    e.label(QStringLiteral("Paciente:"), {2, 13, 16, 4}).bold();
    e.expression([this](const PrintContext &) { return paciente("A_NOME"); }, {18, 13, 49, 4});
    e.expression([this](const PrintContext &) { return paciente("MAE"); }, {18, 18, 49, 4});
    e.label(QStringLiteral("Data:"), {2, 23, 10, 4}).bold().named(QStringLiteral("QRLabel4"));
    e.field(QStringLiteral("DATA"), {12, 23, 16, 4}).format(QStringLiteral("dd/mm/yy")).named(QStringLiteral("QRDBText5"));
    e.field(QStringLiteral("HORA"), {28, 23, 10, 4}).format(QStringLiteral("hh:nn")).named(QStringLiteral("QRDBText6"));
    e.label(QStringLiteral("Pedido:"), {40, 23, 13, 4}).bold();
    e.field(QStringLiteral("NUMERO"), {53, 23, 14, 4});
    e.label(QStringLiteral("Saida:"), {2, 28, 11, 4}).bold();
    // Named w_Saida because the inherited Abre looks for that name to write the exit's number.
    e.label(QString(), {13, 28, 30, 4}).named(QStringLiteral("w_Saida"));
    e.label(QString(), {2, 34, 64, 10}).bold().wrap(false).named(QStringLiteral("w_soro"));
    e.label(QStringLiteral("Gotas/Min"), {2, 47, 18, 4}).named(QStringLiteral("QRLabel6"));
    e.line(QLineF(20, 51, 66, 51));
    e.label(QStringLiteral("Término"), {2, 54, 18, 4}).named(QStringLiteral("QRLabel8"));
    e.line(QLineF(20, 58, 66, 58));
    e.label(QStringLiteral("Inicio:"), {2, 61, 13, 4});
    e.line(QLineF(15, 65, 38, 65));
    e.label(QStringLiteral("Hora:"), {40, 61, 10, 4});
    e.line(QLineF(50, 65, 66, 65));
    e.line(QLineF(15, 76, 66, 76));
    e.label(QStringLiteral("Técnico"), {15, 77, 51, 4}).alignCenter();
    escondeNaPosicaoVazia(e);
    // This is the report's own beforePrint, apart from the band's beforePrint and the report's
    // afterPrint that escondeNaPosicaoVazia has just set, so the three work together. The logo is
    // replaced at the start of each run.
    beforePrint = [this](Report &) {
        element(QStringLiteral("LOGO"))->image = QImage::fromData(m_mobilia.DadosEmpresa().LOGO);
    };
}

// Sets every element that Medicamento changes, so it fully undoes an earlier medicine label. A
// blank product returns before touching anything, which leaves the previous variant in force.
void TEtiquetaPedidoKit1::Soro(const QString &produto)
{
    if (produto.trimmed().isEmpty())
        return;
    element(QStringLiteral("w_soro"))->text = produto.trimmed();
    element(QStringLiteral("QRLabel6"))->text = QStringLiteral("Gotas/Min");
    element(QStringLiteral("QRLabel8"))->text = QStringLiteral("Término");
    element(QStringLiteral("w_soro"))->visible = true;
    element(QStringLiteral("w_titulosoro"))->visible = true;
    element(QStringLiteral("w_titulosoro"))->text = QStringLiteral("RÓTULO DE SORO");
    // The date caption and its two fields belong to the medicine variant alone.
    for (const char *nome : {"QRLabel4", "QRDBText5", "QRDBText6"})
        element(QString::fromLatin1(nome))->visible = false;
}

// The mirror of Soro: it hides the product and the title but keeps their text, and brings the date
// and time back. An element added to one variant has to be set in both methods, or it carries over
// from one print to the next.
void TEtiquetaPedidoKit1::Medicamento()
{
    element(QStringLiteral("QRLabel6"))->text = QStringLiteral("Med:");
    element(QStringLiteral("QRLabel8"))->text = QStringLiteral("Med:");
    element(QStringLiteral("w_soro"))->visible = false;
    element(QStringLiteral("w_titulosoro"))->visible = false;
    for (const char *nome : {"QRLabel4", "QRDBText5", "QRDBText6"})
        element(QString::fromLatin1(nome))->visible = true;
}
