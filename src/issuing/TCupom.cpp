/*
 * Lays out and fills the printed ticket of one exit: a title band with the exit's data, one detail
 * row per item and a signature footer. The constructor only builds the layout and the queries.
 * Abre() chooses the exit by rewriting the WHERE line of Saida, and the data is read in
 * beforePrint, so Abre() must come before printing. The header expressions then read the open
 * Saida dataset or the names kept in m_paciente and m_ccusto, and afterPrint closes the datasets.
 */
#include "issuing/TCupom.h"

#include "core/FuncoesTexto.h"
#include "core/TDados.h"
#include "data/FieldType.h"
#include "data/Query.h"
#include "report/DataBand.h"
#include "report/PrintContext.h"
#include "report/ReportElement.h"

TCupom::TCupom(Transaction &zelva, Transaction &fatura, TDados *dados)
    : Saida(zelva), Itens(zelva), Paciente(fatura), m_itens(Itens), m_dados(dados)
{
    // The ticket only reads, so none of its datasets may be edited.
    for (Dataset *d : {&Saida, &Itens, &Paciente})
        d->setReadOnly(true);
    Saida.setObjectName(QStringLiteral("Saida"));
    Itens.setObjectName(QStringLiteral("Itens"));
    Paciente.setObjectName(QStringLiteral("Paciente"));
    // Each line of this text is one entry of selectSql(), and Abre() replaces the third. The WHERE
    // clause must therefore stay on the third line, with nothing else on it.
    Saida.setSelectSql(QStringLiteral("SELECT CODSAIDA, DATA, HORA, CODIGOINT, CCUSTO\n"
                                      "FROM SAIDA1\n"
                                      "WHERE CODSAIDA=0"));
    Itens.setSelectSql(QStringLiteral("SELECT S2.CODIGOMM, P.A_NOME,  S2.QUANTIDADE\n"
                                      "FROM SAIDA2 S2\n"
                                      "INNER JOIN PRODUTOS P ON (P.NUMERO=S2.CODIGOMM)\n"
                                      "WHERE S2.CODSAIDA = :CODSAIDA\n"
                                      "ORDER BY S2.CODIGOMM"));
    Paciente.setSelectSql(QStringLiteral("SELECT CPS1.CODIGOPAC, PACIENTE.A_NOME, PACIENTE.NASC\n"
                                         "FROM CPS1 INNER JOIN PACIENTE ON (PACIENTE.CODIGOPAC = CPS1.CODIGOPAC)\n"
                                         "WHERE CPS1.CODIGOCPS = :CODIGOCPS"));

    title = QStringLiteral("Cupom de Saída");
    page.paper = PaperSize::Custom;
    // With margins of 1 on each side, 70.76 of the width is usable; the elements below reach 70 at
    // most, such as the barcode at 40 with width 30.
    page.setCustomSize(72.76, 118.53);
    page.margins = QMarginsF(1, 1, 1, 1);

    ReportBand &cab = titleBand(31);
    cab.expression([this](const PrintContext &) -> QVariant {
        // The company is looked up when the band prints, not when the layout is built; without a
        // data module or an open, non-empty dataset the heading is blank.
        Dataset *empresa = m_dados ? &m_dados->Empresas() : nullptr;
        return empresa && empresa->active() && !empresa->isEmpty()
                   ? empresa->fieldByName("APELIDO").asString().trimmed()
                   : QString();
    },
                   {0, 0, 70, 4}).bold();
    cab.label(QStringLiteral("Saida"), {0, 5, 12, 4}).bold();
    cab.expression([this](const PrintContext &) -> QVariant { return campo("CODSAIDA"); }, {12, 5, 25, 4});
    // The barcode has no text yet. beforePrint finds it by this name, so the name must be the same
    // in both places.
    cab.barcode(BarcodeType::Code128A, QString(), {40, 5, 30, 10}).named(QStringLiteral("QRBarcodeF"));
    cab.label(QStringLiteral("Data....:"), {0, 10, 15, 4});
    cab.expression([this](const PrintContext &) -> QVariant {
        return Saida.active() && !Saida.isEmpty()
                   ? Saida.fieldByName("DATA").value().toDateTime().date().toString(QStringLiteral("dd/MM/yyyy"))
                   : QString();
    },
                   {15, 10, 22, 4});
    cab.label(QStringLiteral("Hora:"), {0, 15, 10, 4});
    cab.expression([this](const PrintContext &) -> QVariant {
        return Saida.active() && !Saida.isEmpty()
                   ? Saida.fieldByName("HORA").value().toDateTime().time().toString(QStringLiteral("hh:mm"))
                   : QString();
    },
                   {10, 15, 20, 4});
    cab.label(QStringLiteral("Paciente:"), {0, 19, 16, 4});
    // The lambda reads the member at print time, so it shows the name beforePrint has just stored.
    cab.expression([this](const PrintContext &) -> QVariant { return m_paciente; }, {16, 19, 54, 4})
        .named(QStringLiteral("PACIENTE"));
    cab.label(QStringLiteral("C. Custo:"), {0, 23, 16, 4});
    cab.expression([this](const PrintContext &) -> QVariant { return m_ccusto; }, {16, 23, 54, 4});
    cab.label(QStringLiteral("Codigo"), {0, 27, 14, 4}).bold();
    cab.label(QStringLiteral("Descrição "), {14, 27, 40, 4}).bold();
    cab.label(QStringLiteral("Quant."), {56, 27, 14, 4}).bold().alignRight();

    ReportBand &item = detail(&m_itens, 4.5).band();
    // Number and name share one wrapping cell, giving for example "120 - GAZE", so a long name
    // continues on the next line instead of running into the quantity.
    item.expression([](const PrintContext &c) -> QVariant {
        return Convert::toString(c.value(QStringLiteral("CODIGOMM"))) + QStringLiteral(" - ")
               + Convert::toString(c.value(QStringLiteral("A_NOME"))).trimmed();
    },
                    {0, 0, 55, 4})
        .wrap();
    // At most two decimals are printed, and none for whole quantities.
    item.field(QStringLiteral("QUANTIDADE"), {56, 0, 14, 4}).format(QStringLiteral("#,##0.##")).alignRight();

    ReportBand &fim = summary(22);
    fim.line(QLineF(5, 10, 65, 10));
    fim.label(QStringLiteral("Assinatura"), {5, 11, 60, 4}).alignCenter();
    fim.system(SystemField::Date, {0, 16, 34, 4}, QStringLiteral("Data: "));
    fim.system(SystemField::Time, {35, 16, 35, 4}, QStringLiteral("Horário: "));

    // The order matters here: Saida is reopened first to pick up the SQL set by Abre(), and the
    // items, barcode, patient and cost centre all take their keys from its row.
    beforePrint = [this](Report &r) {
        Saida.close();
        Saida.open();
        // A ticket of an exit that is not there is not printed at all.
        printIfEmpty = !Saida.isEmpty();
        // Without an exit the number falls back to 0, so the item query still has a parameter
        // value.
        const qint64 codsaida = Saida.isEmpty() ? 0 : Convert::toInt64(Saida.fieldByName("CODSAIDA").value());
        Itens.close();
        Itens.setParam(QStringLiteral("CODSAIDA"), codsaida);
        Itens.open();
        if (ReportElement *b = r.element(QStringLiteral("QRBarcodeF")))
            b->text = NumeroComZeros(codsaida, 6);
        const qint64 atendimento = Saida.isEmpty() ? 0 : Convert::toInt64(Saida.fieldByName("CODIGOINT").value());
        // Cleared before the lookup, so an exit without an attendance, or whose patient is not
        // found, does not show the name from an earlier print.
        m_paciente.clear();
        if (atendimento != 0) {
            Paciente.close();
            Paciente.setParam(QStringLiteral("CODIGOCPS"), atendimento);
            Paciente.open();
            if (!Paciente.isEmpty())
                m_paciente = Paciente.fieldByName("A_NOME").asString().trimmed();
            // The name is already copied into m_paciente, so this dataset need not stay open while
            // the bands print.
            Paciente.close();
        }
        m_ccusto.clear();
        if (!Saida.isEmpty()) {
            // This lookup runs in the transaction of Saida, unlike the patient query, which uses
            // the other transaction given to the constructor.
            Query q(Saida.transaction());
            q.setSql(QStringLiteral("SELECT A_NOME FROM CCUSTO WHERE CCUSTO = :C"));
            q.setParam(QStringLiteral("C"), Saida.fieldByName("CCUSTO").value());
            m_ccusto = Convert::toString(q.singleValue()).trimmed();
        }
    };
    afterPrint = [this](Report &) {
        Itens.close();
        Saida.close();
    };
}

// Gives an empty text when Saida is closed or has no row, so the band can be evaluated without a
// record.
QString TCupom::campo(const char *nome) const
{
    return Saida.active() && !Saida.isEmpty() ? Saida.fieldByName(QString::fromLatin1(nome)).asString() : QString();
}

// Only sets the SQL; the query runs in beforePrint. The list is padded to three entries so that
// index 2 exists.
void TCupom::Abre(qint64 codsaida)
{
    QStringList &sql = Saida.selectSql();
    while (sql.size() < 3)
        sql.append(QString());
    // The number is appended to the 0 already in the text: exit 123 gives "WHERE CODSAIDA=0123",
    // which compares as 123.
    sql[2] = QStringLiteral("WHERE CODSAIDA=0") + QString::number(codsaida);
}
