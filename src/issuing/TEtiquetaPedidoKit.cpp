/*
 * Prints labels three across a Letter sheet, with values pulled from two datasets on two different
 * transactions. Abre binds the parameters and opens both datasets, the run draws one label per PV1
 * row, and the end of the run closes them, so another print needs another Abre. Rows without a
 * date stand for positions to leave blank, and m_visiveis remembers what was visible before such a
 * row hid it. A derived layout skips the drawing here, adds its own band over m_linhas and then
 * calls escondeNaPosicaoVazia on it.
 */
#include "issuing/TEtiquetaPedidoKit.h"

#include "report/DataBand.h"
#include "report/PrintContext.h"
#include "report/ReportElement.h"
#include "ui/ValorDigitado.h"

#include <limits>

namespace {

QString dataCurta(const QVariant &v)
{
    // A null column prints as nothing; 5 March 2024 prints as 05/03/24.
    return v.isNull() ? QString() : v.toDateTime().date().toString(QStringLiteral("dd/MM/yy"));
}

QString hora(const QVariant &v)
{
    return v.isNull() ? QString() : v.toDateTime().time().toString(QStringLiteral("hh:mm"));
}

} // namespace

TEtiquetaPedidoKit::TEtiquetaPedidoKit(Transaction &zelva, Transaction &fatura) : TEtiquetaPedidoKit(zelva, fatura, true)
{
}

// m_linhas is declared after PV1, so the row source receives a dataset that is already built. Keep
// that order in the class.
TEtiquetaPedidoKit::TEtiquetaPedidoKit(Transaction &zelva, Transaction &fatura, bool desenhaEtiqueta)
    : PV1(zelva), Paciente(fatura), m_linhas(PV1)
{
    PV1.setObjectName(QStringLiteral("PV1"));
    Paciente.setObjectName(QStringLiteral("Paciente"));
    PV1.setReadOnly(true);
    Paciente.setReadOnly(true);
    PV1.setSelectSql(QStringLiteral(
        "select numero, data, hora, codigoint from EtiquetaSaida(:numero,:posicao,:quantidade)"));
    // The inner select takes only the first open stay (DATAFIM null) by INTER4NO, so several open
    // stays still give one row, and none gives a null bed.
    Paciente.setSelectSql(QStringLiteral(
        "SELECT P.A_NOME, P.MAE,\n"
        "(SELECT FIRST 1 L.A_NOME FROM INTER4 I JOIN LEITOS L ON L.LEITO = I.LEITO\n"
        " WHERE I.CODIGOINT = C.CODIGOCPS AND I.DATAFIM IS NULL ORDER BY I.INTER4NO) AS LEITO\n"
        "FROM CPS1 C JOIN PACIENTE P ON P.CODIGOPAC = C.CODIGOPAC WHERE C.CODIGOCPS = :codigoint"));

    title = QStringLiteral("Etiqueta de Pedido");
    page.paper = PaperSize::Letter;
    page.margins = QMarginsF(4.8, 10, 4.8, 12.7);
    // A Letter page is 215.9 mm wide; less the two 4.8 margins it leaves 206.3, or about 68.7 per
    // column, and the label's elements end at 67. Filling across makes the leading undated rows
    // fall on the sheet's first positions, left to right.
    page.columns = 3;
    page.columnOrder = ColumnOrder::Across;
    printIfEmpty = false;
    if (desenhaEtiqueta)
        desenha();
}

void TEtiquetaPedidoKit::desenha()
{
    ReportBand &e = detail(&m_linhas, 25.4).band();
    e.label(QStringLiteral("Leito:"), {2, 1, 11, 4}).bold();
    e.expression([this](const PrintContext &) { return paciente("LEITO"); }, {13, 1, 30, 4});
    e.label(QStringLiteral("CPS:"), {44, 1, 9, 4}).bold();
    e.field(QStringLiteral("CODIGOINT"), {53, 1, 14, 4});
    e.label(QStringLiteral("Paciente:"), {2, 6, 16, 4}).bold();
    e.expression([this](const PrintContext &) { return paciente("A_NOME"); }, {18, 6, 49, 4});
    e.label(QStringLiteral("Mãe:"), {2, 11, 9, 4}).bold().named(QStringLiteral("QRLabelMae"));
    e.expression([this](const PrintContext &) { return paciente("MAE"); }, {11, 11, 56, 4});
    e.label(QStringLiteral("Data:"), {2, 16, 10, 4}).bold();
    // The hour is looked at only when there is a date, so an undated row gives no stray separator;
    // otherwise the text reads like "05/03/24 14:30".
    e.expression([](const PrintContext &c) -> QVariant {
        const QVariant d = c.value(QStringLiteral("DATA"));
        return d.isNull() ? QString() : dataCurta(d) + u' ' + hora(c.value(QStringLiteral("HORA")));
    },
                 {12, 16, 24, 4});
    e.label(QStringLiteral("Pedido:"), {38, 16, 13, 4}).bold();
    e.field(QStringLiteral("NUMERO"), {51, 16, 16, 4});
    e.label(QStringLiteral("Codigo de Saida:"), {2, 20.5, 28, 4}).bold().named(QStringLiteral("QRLabelSaida"));
    // Starts empty; Abre finds it by this name and writes the exit's number.
    e.label(QString(), {30, 20.5, 30, 4}).named(QStringLiteral("w_CodigoSaida"));
    escondeNaPosicaoVazia(e);
}

// Takes over the band's beforePrint and the report's afterPrint, so a layout that assigns either
// one later loses the hiding or the closing. The band is captured by reference and must live as
// long as the report.
void TEtiquetaPedidoKit::escondeNaPosicaoVazia(ReportBand &etiqueta)
{
    // What the caller showed and hid is put back at the first label that prints, and after the
    // run, so a blank position never changes the label's own choices.
    const auto restaura = [this, &etiqueta] {
        if (m_visiveis.empty())
            return;
        for (size_t i = 0; i < etiqueta.elements().size() && i < m_visiveis.size(); ++i)
            etiqueta.elements()[i]->visible = m_visiveis[i];
        // An empty list means nothing is hidden, so the next blank position saves the visibility
        // in force by then.
        m_visiveis.clear();
    };
    etiqueta.beforePrint = [this, &etiqueta, restaura](ReportBand &, bool &) {
        if (!PV1.fieldByName("DATA").isNull()) {
            restaura();
            return;
        }
        // Only the first blank of a series saves. With three blanks in a row, saving at the second
        // would record every element as hidden and the first real label would print empty.
        if (m_visiveis.empty())
            for (const auto &el : etiqueta.elements())
                m_visiveis.push_back(el->visible);
        for (const auto &el : etiqueta.elements())
            el->visible = false;
    };
    afterPrint = [this, restaura](Report &) {
        restaura();
        PV1.close();
        Paciente.close();
    };
}

QVariant TEtiquetaPedidoKit::paciente(const char *campo) const
{
    if (!Paciente.active() || Paciente.isEmpty())
        return QString();
    return Paciente.fieldByName(QString::fromLatin1(campo)).asString().trimmed();
}

// Both datasets are closed before any number is parsed, so a refused position or quantity leaves
// them closed instead of holding the previous exit's rows.
void TEtiquetaPedidoKit::Abre(qint64 codsaida, const QString &posicao, const QString &quantidade, qint64 atendimento)
{
    m_codsaida = codsaida;
    Paciente.close();
    PV1.close();
    PV1.setParam(QStringLiteral("numero"), codsaida);
    // typed as every box takes a whole number: "1.180" is a thousand one hundred and eighty
    const qint64 maior = std::numeric_limits<int>::max();
    PV1.setParam(QStringLiteral("posicao"), ValorDigitado::inteiroOuRecusa(posicao, 0, maior, QStringLiteral("Posição")));
    PV1.setParam(QStringLiteral("quantidade"),
                 ValorDigitado::inteiroOuRecusa(quantidade, 0, maior, QStringLiteral("Quantidade")));
    PV1.open();
    // The two layouts name this label differently; the name that the current layout lacks is
    // skipped.
    for (const char *nome : {"w_CodigoSaida", "w_Saida"})
        if (ReportElement *e = element(QString::fromLatin1(nome)))
            e->text = QString::number(codsaida);
    Paciente.setParam(QStringLiteral("codigoint"), atendimento);
    Paciente.open();
}
