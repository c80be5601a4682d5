// The three-month consumption listing of a quotation over copies of the demo databases: its
// period and month headings, its rows and sum, and the workbook it writes when asked, read back.

#include "AmbienteImpressos.h"

#include "purchasing/TListagemAutorizaMediaItem.h"
#include "report/XlsxReader.h"
#include "support/ScriptedPrompter.h"

#include <QTemporaryDir>

namespace {

// A quotation is set up around the three-month period, Prepara fixes the quotation, stock and
// reference day, and prepare builds the listing and, with GerarEmExcel set, the workbook too.
// cotacaoComConsumo fills the members `comprado` and `nuncaComprado`, which the row checks read
// afterwards, so it must run first. Dialog answers and messages pass through a ScriptedPrompter
// that lives in the test.
class TListagemAutorizaMediaItemTest : public AmbienteImpressos {
protected:
    // A quotation of stock 1 with two products: one bought twice and consumed in each month of
    // the period ending before `hoje`, the other never bought nor consumed.
    qint64 cotacaoComConsumo(const QDate &hoje)
    {
        comprado = novoProduto(QStringLiteral("ALCOOL 70%"), classeA, grupo1);
        nuncaComprado = novoProduto(QStringLiteral("BISTURI 15"), classeB, grupo3);
        const qint64 c = criaCotacao();
        linha(c, comprado, QStringLiteral("30"));
        linha(c, nuncaComprado, QStringLiteral("5"));
        // Purchases and issues are placed relative to the period's first day, so the data fits
        // whatever day the tests run on.
        const QDate inicio = TListagemAutorizaMediaItem::Periodo(hoje).first;
        compra(comprado, QStringLiteral("4.10"), inicio.addDays(-20));
        // The later of the two purchases, ten days before the period against twenty, so 3.95 and
        // not 4.10 is the last price expected in the listing.
        compra(comprado, QStringLiteral("3.95"), inicio.addDays(-10), 0, 1, QStringLiteral("20"));
        // The three months hold different amounts, 6, 9 and 15, so swapped columns show at once.
        // Their average is 30 / 3 = 10, the figure from which the computed quantity starts.
        saida(comprado, QStringLiteral("6"), QStringLiteral("1"), inicio.addDays(2));
        saida(comprado, QStringLiteral("9"), QStringLiteral("1"), inicio.addMonths(1).addDays(3));
        saida(comprado, QStringLiteral("15"), QStringLiteral("1"), inicio.addMonths(2).addDays(4));
        saida(comprado, QStringLiteral("100"), QStringLiteral("1"), inicio.addMonths(3).addDays(1)); // after the period
        return c;
    }
    Decimal saldo(qint64 produto)
    {
        // The balance is read from the database, since the setup writes purchases and issues but
        // sets no balance of its own.
        return le(a.dbs.zelva(), QStringLiteral("SELECT SALDO FROM PRODSTOK WHERE PRODUTO = :P AND STOK = 1"), {{QStringLiteral("P"), produto}})
            .value<Decimal>();
    }

    qint64 comprado = 0, nuncaComprado = 0;
};

TEST_F(TListagemAutorizaMediaItemTest, PeriodIsTheThreeWholeMonthsBeforeToday)
{
    // The current month is left out even on its first day: 1 January 2026 gives October to
    // December 2025. The other cases cover a leap February, which ends the period on the 29th, and
    // periods that begin in the previous year.
    const struct {
        QDate hoje, data1, data2;
        QStringList meses;
    } casos[] = {
        {{2026, 5, 17}, {2026, 2, 1}, {2026, 4, 30}, {"02/2026", "03/2026", "04/2026"}},
        {{2024, 3, 15}, {2023, 12, 1}, {2024, 2, 29}, {"12/2023", "01/2024", "02/2024"}},
        {{2027, 1, 10}, {2026, 10, 1}, {2026, 12, 31}, {"10/2026", "11/2026", "12/2026"}},
        {{2026, 1, 1}, {2025, 10, 1}, {2025, 12, 31}, {"10/2025", "11/2025", "12/2025"}},
    };
    TListagemAutorizaMediaItem lista(a.sgbd->TransZelva(), a.dados.get());
    const qint64 c = criaCotacao();
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.hoje.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(TListagemAutorizaMediaItem::Periodo(caso.hoje), std::make_pair(caso.data1, caso.data2));
        // One listing object is prepared again for each day, so headings left over from the case
        // before would fail here.
        lista.Prepara(c, 1, caso.hoje);
        const QStringList t = textos(lista.prepare());
        EXPECT_EQ(lista.Meses(), caso.meses);
        for (const QString &m : caso.meses)
            EXPECT_TRUE(t.contains(m)) << m.toStdString();
    }
}

TEST_F(TListagemAutorizaMediaItemTest, RowsShowLastPriceBalanceMonthsAndTheSumOfComputedQuantities)
{
    const QDate hoje = QDate::currentDate();
    const qint64 c = cotacaoComConsumo(hoje);
    TListagemAutorizaMediaItem lista(a.sgbd->TransZelva(), a.dados.get());
    lista.Prepara(c, 1, hoje);
    const ReportDocument doc = lista.prepare();

    const QStringList t = textos(doc);
    for (const char *h : {"Codigo", "Descrição", "Ult. Compra", "Saldo", "Calculado", "Comprar"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(h))) << h;
    const std::vector<QStringList> l = linhas(doc);
    ASSERT_EQ(l.size(), 2u);
    // Ordered by name: ALCOOL before BISTURI.
    const Decimal sld = saldo(comprado);
    // The computed quantity is the monthly average less the balance, never below zero: a balance
    // of 7 would give 3, and one of 12 would give 0.
    const Decimal calculado = std::max(Decimal(10) - sld, Decimal());
    EXPECT_EQ(l[0], (QStringList{QString::number(comprado), QStringLiteral("ALCOOL 70%"), QStringLiteral("3,95"),
                                 sld.toBrString(0), QStringLiteral("6"), QStringLiteral("9"), QStringLiteral("15"),
                                 calculado.toBrString(2), QStringLiteral("30")}));
    EXPECT_EQ(l[1].value(0), QString::number(nuncaComprado));
    // The empty price leaves no cell, so this row has eight texts instead of nine and whatever
    // follows the name stands one position further left than in the first row.
    EXPECT_EQ(l[1].size(), 8) << "a product never bought prints no last price: " << l[1].join(u'|').toStdString();
    // The product without consumption has an average of 0 and adds nothing, so the sum equals the
    // first row's quantity.
    EXPECT_EQ(lista.Acumulado(), calculado);
    EXPECT_TRUE(t.contains(calculado.toBrString(2)));
}

TEST_F(TListagemAutorizaMediaItemTest, WorkbookHoldsTheHeadingsAndOneTextRowPerProduct)
{
    const QDate hoje = QDate::currentDate();
    const qint64 c = cotacaoComConsumo(hoje);
    QTemporaryDir pasta;
    ScriptedPrompter prompter;
    // The name is given without an extension and the file is read back as "media.xlsx", so the
    // export has to add the ending.
    const QString arquivo = pasta.filePath(QStringLiteral("media"));
    prompter.files = {arquivo};

    TListagemAutorizaMediaItem lista(a.sgbd->TransZelva(), a.dados.get());
    lista.Prepara(c, 1, hoje);
    lista.GerarEmExcel = true;
    const ReportDocument doc = lista.prepare();
    EXPECT_EQ(linhas(doc).size(), 2u) << "the export leaves the printed pass whole";
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, QStringLiteral("Processo concluido com sucesso!"));
    EXPECT_EQ(prompter.shown[0].caption, QStringLiteral("Fim do Processo"));
    EXPECT_EQ(prompter.shown[0].kind, Prompter::Kind::Information);

    const XlsxReader::Sheet s = XlsxReader::readFirstSheet(arquivo + QStringLiteral(".xlsx"));
    ASSERT_TRUE(s.ok) << s.message.toStdString();
    // Five rows: title, blank row, headings and two products. `cell` counts from 1 and `rows` from
    // 0, so cell(5, 1) lies in rows[4].
    ASSERT_EQ(s.rows.size(), 5);
    EXPECT_EQ(s.cell(1, 1), QStringLiteral("****Solicitação de Cotação de Preço****"));
    EXPECT_EQ(s.rows[1].join(QString()), QString());
    EXPECT_EQ(s.rows[2], (QStringList{"Codigo", "Produto", "UltComp", "Saldo", "Terceiro_mes", "Segundo_mes", "Ultimo_mes",
                                      "Comprar"}));
    EXPECT_EQ(s.rows[3].mid(0, 3), (QStringList{QString::number(comprado), "ALCOOL 70%", "3,95"}));
    // The comparison skips the fourth column, the balance. Terceiro_mes holds the oldest month (6)
    // and Ultimo_mes the latest (15), and the computed quantity has no column in the workbook.
    EXPECT_EQ(s.rows[3].mid(4), (QStringList{"6", "9", "15", "30"}));
    EXPECT_EQ(s.cell(5, 1), QString::number(nuncaComprado));
    EXPECT_EQ(s.cell(5, 3), QString());
    EXPECT_EQ(s.cell(5, 8), QStringLiteral("5"));
}

TEST_F(TListagemAutorizaMediaItemTest, WorkbookIsWrittenOnlyWhenAskedAndAFailureIsTold)
{
    const QDate hoje = QDate::currentDate();
    const qint64 c = cotacaoComConsumo(hoje);
    ScriptedPrompter prompter;
    TListagemAutorizaMediaItem lista(a.sgbd->TransZelva(), a.dados.get());
    lista.Prepara(c, 1, hoje);
    lista.prepare();
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_TRUE(prompter.files.empty());

    // A name in a folder that does not exist cannot be written.
    QTemporaryDir pasta;
    prompter.files = {pasta.filePath(QStringLiteral("nao/existe/media.xlsx"))};
    lista.GerarEmExcel = true;
    // The failed export must not cost the printed listing its rows: both products are still there,
    // and the failure is told in a single error message.
    EXPECT_EQ(linhas(lista.prepare()).size(), 2u);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].kind, Prompter::Kind::Error);

    // A cancelled dialog writes nothing and says nothing.
    prompter.shown.clear();
    prompter.files = {QString()};
    lista.prepare();
    EXPECT_TRUE(prompter.shown.empty());
}

} // namespace
