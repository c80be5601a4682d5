/*
 * Checks a stock card report: moving-average cost, row names and totals, the printed page, and the
 * repair that moves documents dated after a negative balance. Typically a test books movements
 * through LivroMovimentos, opens a TRelCardex on that book's transaction with Abre, runs prepare,
 * then reads the computed rows and the page model. Abre comes first because it takes the product,
 * period and stock that prepare works on. CorrigeSaldo carries state both ways: the caller sets
 * "S" to ask for repeat mode and the pass leaves its outcome there. CorrecaoSaldoNegativo::Repete
 * runs such passes until the card settles or a cap is reached.
 */
#include "LivroMovimentos.h"

#include "core/IniFile.h"
#include "stockreports/CorrecaoSaldoNegativo.h"
#include "stockreports/TRelCardex.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Movements booked before Inicio do not get rows of their own; they feed the opening row.
const QDate Inicio(2026, 3, 1), Fim(2026, 3, 31);

QDate dia(int d) { return {2026, 3, d}; }

class RelCardexTest : public ::testing::Test {
protected:
    // The lambda reads casas when it is called, so a test may change casas after SetUp and before
    // gera.
    void SetUp() override { cardex.casaDecimal = [this] { return casas; }; }

    // Opens the card for stock 1 and runs it once; the rows stay readable through valor and texto
    // until the next run. The checks are EXPECT because ASSERT macros return without a value and
    // cannot be used in a function that returns one. With the repair switched on, a call can also
    // change document dates.
    ReportDocument gera(int produto)
    {
        ReportDocument doc;
        EXPECT_TRUE(cardex.Abre(QString::number(produto), QStringLiteral("AMOXICILINA 500 MG"), Inicio, Fim, 1));
        EXPECT_DB(doc = cardex.prepare());
        return doc;
    }
    // Gives the Decimal's own text, without print formatting, so 304.5 is compared as "304.5" and
    // not "304,500". A null cell comes back as an empty string, which keeps it distinct from a
    // zero.
    QString valor(int linha, const char *coluna) const
    {
        const QVariant v = cardex.linhas().at(linha, cardex.linhas().indexOf(QString::fromLatin1(coluna)));
        return v.isValid() ? v.value<Decimal>().toString() : QString();
    }
    QString texto(int linha, const char *coluna) const
    {
        return cardex.linhas().at(linha, cardex.linhas().indexOf(QString::fromLatin1(coluna))).toString();
    }
    // Reads the totals line from the last page; if w_Totais occurs more than once there, the last
    // one wins. Colour is folded into the text, so one string comparison covers both. The result
    // is empty when the element is missing, and the document must have at least one page.
    static QString totais(const ReportDocument &doc)
    {
        const ReportItem *t = nullptr;
        for (const ReportItem &i : doc.pages.back().items)
            if (i.element == u"w_Totais")
                t = &i;
        return t ? t->text + (t->color == QColor(Qt::red) ? QStringLiteral(" (red)") : QString()) : QString();
    }

    LivroMovimentos l;
    // Declared after l because it is built from l's transaction and data; members are destroyed in
    // reverse order, so the report goes before the book it uses.
    TRelCardex cardex{l.ambiente.sgbd->TransZelva(), l.ambiente.dados.get()};
    QString casas = QStringLiteral("2");
};

// Each case: the movements of one product in stock 1 (day, kind, quantity, unit value), the
// stock's CASADECIMAL and, for every row after the opening one, SALDO / UNITSALDO / TOTALSALDO.
struct Movimento {
    // The kind is 'E' for an entry and 'S' for an exit; the cost test treats any other letter as a
    // return. Only entries use unitario, so the other kinds leave it empty.
    int dia;
    char tipo;
    const char *qtde, *unitario;
};
struct CasoCusto {
    const char *nome;
    const char *casas;
    std::vector<Movimento> movimentos;
    // One string per movement, in date order; the opening row is not listed.
    QStringList linhas;
};

TEST_F(RelCardexTest, MovingAverageCostAndBalanceValue)
{
    // An entry averages the old value with the new: 6 × 2 + 10 × 3 = 42 over 16 units is 2.625,
    // kept as 2.62 at two decimals. The balance value comes from that rounded cost, hence 16 ×
    // 2.62 = 41.92 and not 42. With fewer than two decimals the cost still has two: (203 + 0.65) /
    // 4 = 50.9125 becomes 50.91. A negative balance has cost and value 0, so the next entry sets
    // the cost alone: 10 - 3 = 7 units at 4 give 28.
    const CasoCusto casos[] = {
        {"entry, exit, entry at another price", "2",
         {{2, 'E', "10", "2"}, {3, 'S', "4", ""}, {4, 'E', "10", "3"}},
         {"10 2 20", "6 2 12", "16 2.62 41.92"}},
        {"the same at three decimals", "3",
         {{2, 'E', "10", "2"}, {3, 'S', "4", ""}, {4, 'E', "10", "3"}},
         {"10 2 20", "6 2 12", "16 2.625 42"}},
        // The stock's decimals are its quantities': a stock of whole units still costs in cents.
        {"no decimals: costs and values in cents", "",
         {{2, 'E', "3", "1.4"}, {3, 'E', "1", "2.6"}},
         {"3 1.4 4.2", "4 1.7 6.8"}},
        {"0 decimals: a cost under one real is not 0", "0",
         {{2, 'E', "3", "101.5"}, {3, 'S', "1", ""}, {4, 'E', "2", "0.325"}},
         {"3 101.5 304.5", "2 101.5 203", "4 50.91 203.64"}},
        {"one decimal: cents all the same", "1",
         {{2, 'E', "3", "1.44"}, {3, 'E', "1", "2.65"}},
         {"3 1.44 4.32", "4 1.74 6.96"}},
        {"an entry into a negative balance restarts the cost", "2",
         {{2, 'E', "2", "5"}, {3, 'S', "5", ""}, {4, 'E', "10", "4"}},
         {"2 5 10", "-3 0 0", "7 4 28"}},
        {"a return keeps the cost", "2",
         {{2, 'E', "10", "2"}, {3, 'S', "6", ""}, {4, 'D', "2", ""}},
         {"10 2 20", "4 2 8", "6 2 12"}},
    };
    for (const CasoCusto &c : casos) {
        SCOPED_TRACE(c.nome);
        // A new book per case keeps one case's movements out of the next one's average.
        LivroMovimentos livro;
        TRelCardex rel(livro.ambiente.sgbd->TransZelva(), livro.ambiente.dados.get());
        rel.casaDecimal = [&c] { return QString::fromLatin1(c.casas); };
        const int p = livro.amoxicilina;
        for (const Movimento &m : c.movimentos) {
            if (m.tipo == 'E')
                livro.entrada(p, dia(m.dia), m.qtde, m.unitario);
            else if (m.tipo == 'S')
                livro.saida(p, dia(m.dia), m.qtde);
            else
                livro.devolucao(p, dia(m.dia), m.qtde);
        }
        ASSERT_TRUE(rel.Abre(QString::number(p), QStringLiteral("AMOXICILINA"), Inicio, Fim, 1));
        ASSERT_DB(rel.prepare());
        const MemoryRowSource &r = rel.linhas();
        // Fatal on purpose: the loop below indexes c.linhas by row, and a surplus row would read
        // past its end. The extra one is the opening row, which exists even when nothing was
        // booked before the period.
        ASSERT_EQ(r.rowCount(), int(c.linhas.size()) + 1);
        for (int i = 1; i < r.rowCount(); ++i) {
            QStringList obtido;
            for (const char *col : {"SALDO", "UNITSALDO", "TOTALSALDO"})
                obtido << r.at(i, r.indexOf(QString::fromLatin1(col))).value<Decimal>().toString();
            EXPECT_EQ(obtido.join(u' '), c.linhas.at(i - 1)) << "row " << i;
        }
    }
}

TEST_F(RelCardexTest, RowsNamesTotalsAndTheOpeningRowWithoutUnitValue)
{
    const int p = l.amoxicilina;
    // Dated before Inicio, so it appears only as the opening balance of 4.
    l.entrada(p, {2026, 2, 10}, "4", "2");
    l.entrada(p, dia(2), "10", "2", "P");
    // Exits carry no price of their own here; they leave at the running cost. The stock is 14
    // units at 2, so 3.5 × 2 = 7, and the return of 1 comes back at the same 2.
    l.saida(p, dia(3), "3.5", 1, 0, 0, "6");
    l.devolucao(p, dia(4), "1");
    const ReportDocument doc = gera(p);
    ASSERT_EQ(cardex.linhas().rowCount(), 4);
    EXPECT_EQ(texto(0, "TIPO"), QStringLiteral("A"));
    EXPECT_EQ(valor(0, "SALDO"), QStringLiteral("4"));
    EXPECT_EQ(texto(1, "NOMETIPO"), QStringLiteral("Tr.Pj"));
    EXPECT_EQ(valor(1, "TOTALENTRADA"), QStringLiteral("20"));
    EXPECT_EQ(texto(2, "NOMETIPO"), QStringLiteral("Perda"));
    EXPECT_EQ(valor(2, "UNITSAIDA"), QStringLiteral("2"));
    EXPECT_EQ(valor(2, "TOTALSAIDA"), QStringLiteral("7"));
    EXPECT_EQ(texto(3, "NOMETIPO"), QStringLiteral("Devol"));
    EXPECT_EQ(valor(3, "TOTALDEV"), QStringLiteral("2"));
    // This total is a quantity, not a value, and the returned unit is not deducted from it.
    EXPECT_EQ(cardex.x_TotalSaida.toString(), QStringLiteral("3.5"));

    // The opening row has no document: its unit value column is empty.
    std::vector<QString> unitarios;
    // Items come in print order with one w_Unitario per row, so the index in unitarios is the row
    // number.
    for (const ReportItem &i : doc.pages.front().items)
        if (i.element == u"w_Unitario")
            unitarios.push_back(i.text);
    ASSERT_EQ(unitarios.size(), 4u);
    EXPECT_EQ(unitarios[0], QString());
    EXPECT_EQ(unitarios[1], QStringLiteral("2,000"));
    const QStringList titulo = doc.pages.front().texts(BandType::Title);
    EXPECT_TRUE(titulo.contains(QStringLiteral("Ficha de Cardex Estoque 1")));
    EXPECT_TRUE(doc.pages.front().texts(BandType::ColumnHeader).contains(QStringLiteral("AMOXICILINA 500 MG")));
    EXPECT_TRUE(doc.pages.back().texts(BandType::PageFooter).join(u' ').contains(QStringLiteral("RelCardex")));
    EXPECT_EQ(totais(doc), QStringLiteral("Totais:"));
}

TEST_F(RelCardexTest, AStockOfWholeUnitsPrintsItsMoneyInCents)
{
    casas = QStringLiteral("0");
    const int p = l.amoxicilina;
    l.entrada(p, dia(2), "3", "101.5");
    l.saida(p, dia(3), "1");
    const ReportDocument doc = gera(p);
    ASSERT_EQ(cardex.linhas().rowCount(), 3);
    EXPECT_EQ(valor(1, "TOTALENTRADA"), QStringLiteral("304.5"));
    EXPECT_EQ(valor(2, "UNITSAIDA"), QStringLiteral("101.5"));
    EXPECT_EQ(valor(2, "TOTALSAIDA"), QStringLiteral("101.5"));
    // The closing value equals the ledger's (2 × 101,50), not a figure rounded to whole reais.
    const QVariant ledger = l.zelva(QStringLiteral("select sum(quantidade * unitario) from entra2 where numero = :p"),
                                    {{QStringLiteral("p"), p}});
    // The ledger sum is 3 × 101.5 = 304.5, the same as the entry total of row 1. Rounding the
    // price to whole units first would give 303 or 306.
    EXPECT_EQ(Convert::toDecimal(ledger).toString(), valor(1, "TOTALENTRADA"));
    QStringList impressos;
    // The texts are pooled, so the checks below do not depend on which row or element printed
    // them. The unit value and entry total print with three decimals and the balance value, 2 ×
    // 101.5, with two.
    for (const ReportItem &i : doc.pages.front().items)
        if (i.element == u"w_Unitario" || i.element == u"w_TotalEntrada" || i.element == u"w_TotalSaldo")
            impressos << i.text;
    EXPECT_TRUE(impressos.contains(QStringLiteral("101,500"))) << impressos.join(u'|').toStdString();
    EXPECT_TRUE(impressos.contains(QStringLiteral("304,500"))) << impressos.join(u'|').toStdString();
    EXPECT_TRUE(impressos.contains(QStringLiteral("203,00"))) << impressos.join(u'|').toStdString();
}

// The generator acts as a switch that Abre reads while building the SQL: at 1 the text at index 4
// of the statement uses cardex.HORA, at 0 it does not.
TEST_F(RelCardexTest, TheOrderFollowsGenMovhoraWithoutAdvancingIt)
{
    for (const int valor : {0, 1}) {
        l.zelva(QStringLiteral("SET GENERATOR gen_movhora TO %1").arg(valor));
        ASSERT_TRUE(cardex.Abre(QString::number(l.amoxicilina), QString(), Inicio, Fim, 0));
        EXPECT_EQ(cardex.Produtos.selectSql().at(4).contains(QStringLiteral("cardex.HORA")), valor == 1);
        // GEN_ID with step 0 reads the generator without changing it, so a step taken by Abre
        // would show up here as a different value.
        EXPECT_EQ(l.zelva(QStringLiteral("SELECT GEN_ID(gen_movhora, 0) FROM RDB$DATABASE")).toInt(), valor);
        EXPECT_EQ(cardex.title, QStringLiteral("Ficha de Cardex Estoque Geral"));
    }
}

// The card closes at -5 + 10 = 5, yet the totals are red: one negative row is enough, whatever the
// final balance. SaldoNegativo is left unset, so the entry must keep its date.
TEST_F(RelCardexTest, NegativeBalanceInRedAndNothingWrittenWithoutTheRepair)
{
    const int p = l.amoxicilina;
    l.saida(p, dia(5), "5");
    const int e = l.entrada(p, dia(10), "10", "2");
    const ReportDocument doc = gera(p);
    EXPECT_EQ(valor(1, "SALDO"), QStringLiteral("-5"));
    EXPECT_EQ(valor(1, "UNITSALDO"), QStringLiteral("0"));
    EXPECT_EQ(totais(doc), QStringLiteral("Totais: (red)"));
    EXPECT_EQ(l.dataDe("ENTRA1", "NUMERO", e), dia(10));
}

// Three products cover the three kinds of document the repair can move: a plain entry, a return
// and a transfer. Each is dated after an exit that drives its balance below zero, and each gera
// call repairs only the product it was given.
TEST_F(RelCardexTest, TheRepairMovesTheDocumentThatFollowsANegativeBalance)
{
    const int p = l.amoxicilina;
    l.entrada(p, dia(1), "10", "2");
    l.saida(p, dia(5), "15");
    // Without the move the balance runs 10, -5, 5. Once this entry is dated the 4th it runs 10,
    // 20, 5 and never falls below zero.
    const int entrada = l.entrada(p, dia(10), "10", "2");
    const int devolvida = l.devolucao(l.buscopan, dia(8), "3");
    l.saida(l.buscopan, dia(5), "5");
    int saidaOrigem = 0;
    // Also hands back the number of the exit that feeds the transfer, because both documents must
    // end on the same date.
    const int transf = l.transferencia(l.dipirona, dia(9), "10", "1", &saidaOrigem);
    l.saida(l.dipirona, dia(6), "5");

    cardex.SaldoNegativo = QStringLiteral("S");
    // The asterisks mark a pass that moved something. It is still red because the rows were
    // computed with the old dates; only the next run shows the corrected card.
    EXPECT_EQ(totais(gera(p)), QStringLiteral("*** Totais: (red)"));
    EXPECT_EQ(l.dataDe("ENTRA1", "NUMERO", entrada), dia(4)) << "the entry goes to the day before the exit";
    EXPECT_EQ(totais(gera(l.buscopan)), QStringLiteral("*** Totais: (red)"));
    EXPECT_EQ(l.dataDe("DEV1", "NUMERO", devolvida), dia(4)) << "so does a return";
    gera(l.dipirona);
    EXPECT_EQ(l.dataDe("ENTRA1", "NUMERO", transf), dia(5)) << "a transfer moves through its procedure";
    EXPECT_EQ(l.dataDe("SAIDA1", "CODSAIDA", saidaOrigem), dia(5)) << "with the exit it came from";
    EXPECT_TRUE(l.ambiente.prompter.shown.empty());

    // The next card shows the effect and has nothing left to move.
    EXPECT_EQ(totais(gera(p)), QStringLiteral("Totais:"));
    EXPECT_EQ(valor(1, "SALDO"), QStringLiteral("10"));
}

// The transfer is the first document after the negative balance, and its date procedure is
// replaced by one that raises an exception. The repair must stop there: moving the later entry
// instead would hide the failure and reorder the documents.
TEST_F(RelCardexTest, AFailingTransferStopsTheRepairOfThatCardAndSaysWhichEntry)
{
    const int p = l.amoxicilina;
    l.saida(p, dia(5), "5");
    const int transf = l.transferencia(p, dia(9), "2", "1");
    const int seguinte = l.entrada(p, dia(12), "10", "2");
    l.ambiente.dbs.zelva().executeImmediate(
        "CREATE OR ALTER PROCEDURE CPC_MUDADATATRANSF (ENTRADA INTEGER, DATA TIMESTAMP) AS "
        "BEGIN EXCEPTION E_MUDADATATRANSF 'Transferência bloqueada.'; END");

    cardex.SaldoNegativo = QStringLiteral("S");
    // Puts the card in repeat mode, so the test can see that a failed repair ends the repetition.
    cardex.CorrigeSaldo = QStringLiteral("S");
    const ReportDocument doc = gera(p);
    EXPECT_TRUE(cardex.reparoInterrompido());
    EXPECT_EQ(l.dataDe("ENTRA1", "NUMERO", transf), dia(9));
    EXPECT_EQ(l.dataDe("ENTRA1", "NUMERO", seguinte), dia(12)) << "the next entry is not moved in its place";
    ASSERT_EQ(l.ambiente.prompter.shown.size(), 1u);
    const QString msg = l.ambiente.prompter.shown.front().text;
    EXPECT_TRUE(msg.contains(QStringLiteral("entrada de transferência %1").arg(transf))) << msg.toStdString();
    EXPECT_TRUE(msg.contains(QStringLiteral("Transferência bloqueada."))) << msg.toStdString();
    EXPECT_EQ(totais(doc), QStringLiteral("Totais: (red)"));
    EXPECT_EQ(cardex.CorrigeSaldo, QStringLiteral("N")) << "another pass would fail the same way";
}

// The outcome is "S" only when the balance went below zero and was back at zero or more by the
// end. A card that closes negative, such as 5 - 8 = -3, gives "N", while -5 + 5 = 0 counts as
// recovered.
TEST_F(RelCardexTest, RepeatModeOutcomes)
{
    const struct {
        const char *nome;
        std::vector<Movimento> movimentos;
        const char *desfecho;
    } casos[] = {
        {"never negative", {{2, 'E', "10", "2"}, {3, 'S', "3", ""}}, "N"},
        {"negative at the end", {{2, 'E', "5", "2"}, {3, 'S', "8", ""}}, "N"},
        {"negative, then back to zero", {{3, 'S', "5", ""}, {4, 'E', "5", "2"}}, "S"},
        {"negative, then positive", {{3, 'S', "5", ""}, {4, 'E', "10", "2"}}, "S"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        LivroMovimentos livro;
        TRelCardex rel(livro.ambiente.sgbd->TransZelva(), livro.ambiente.dados.get());
        // The casts to void discard the helpers' results and give both branches of the conditional
        // the same type.
        for (const Movimento &m : c.movimentos)
            m.tipo == 'E' ? void(livro.entrada(livro.amoxicilina, dia(m.dia), m.qtde, m.unitario))
                          : void(livro.saida(livro.amoxicilina, dia(m.dia), m.qtde));
        ASSERT_TRUE(rel.Abre(QString::number(livro.amoxicilina), QString(), Inicio, Fim, 1));
        // An empty string is the ordinary, single-run mode, and prepare must leave it as it is.
        rel.CorrigeSaldo = QString();
        ASSERT_DB(rel.prepare());
        EXPECT_EQ(rel.CorrigeSaldo, QString()) << "outside repeat mode the outcome is not reported";
        EXPECT_FALSE(rel.Fechando);

        // Set again before the second run, because the field doubles as the request and the
        // answer.
        rel.CorrigeSaldo = QStringLiteral("S");
        ASSERT_TRUE(rel.Abre(QString::number(livro.amoxicilina), QString(), Inicio, Fim, 1));
        ASSERT_DB(rel.prepare());
        EXPECT_EQ(rel.CorrigeSaldo, QString::fromLatin1(c.desfecho));
        EXPECT_TRUE(rel.Fechando) << "the caller closes the preview it opened for the pass";
    }
}

TEST_F(RelCardexTest, TheRepeatLoopIsCappedAndNamesTheProduct)
{
    // Without the repair nothing moves, so every pass reports "S" again.
    const int p = l.amoxicilina;
    l.saida(p, dia(3), "5");
    l.entrada(p, dia(4), "10", "2");
    cardex.SaldoNegativo = QStringLiteral("N");
    int passes = 0;
    // Repete drives the passes through the callback, which has to run the whole card, Abre
    // included, so that moved dates are read afresh. It returns how many passes were made.
    const int feitas = CorrecaoSaldoNegativo::Repete(cardex, {p, QStringLiteral("AMOXICILINA 500 MG")}, 4, [&] {
        ++passes;
        gera(p);
    });
    EXPECT_EQ(feitas, 4);
    EXPECT_EQ(passes, 4);
    // Reaching the cap also ends repeat mode, so a later run of this card does not carry on with
    // it.
    EXPECT_EQ(cardex.CorrigeSaldo, QStringLiteral("N"));
    ASSERT_EQ(l.ambiente.prompter.shown.size(), 1u);
    EXPECT_TRUE(l.ambiente.prompter.shown.front().text.startsWith(
        QStringLiteral("O saldo do produto %1 - AMOXICILINA 500 MG continua negativo após 4 passagens").arg(p)));

    // With the repair the same card settles after the entry moved.
    l.ambiente.prompter.shown.clear();
    cardex.SaldoNegativo = QStringLiteral("S");
    // Two passes: the first finds -5 then 5, moves the entry from the 4th to the 2nd and asks for
    // another; the second finds 10 then 5 and has nothing to repair.
    EXPECT_EQ(CorrecaoSaldoNegativo::Repete(cardex, {p, QString()}, 4, [&] { gera(p); }), 2);
    EXPECT_TRUE(l.ambiente.prompter.shown.empty());

    const QString ini = l.ambiente.dbs.folder() + QStringLiteral("/limite.ini");
    // A number in the file is used as it stands; text that is not a number, or a missing key,
    // falls back to 20.
    for (const auto &[texto, limite] : std::vector<std::pair<const char *, int>>{
             {"[relatorios]\nlimitecorrecaosaldo=3\n", 3}, {"[relatorios]\nlimitecorrecaosaldo=x\n", 20}, {"", 20}}) {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(texto);
        // Closed before IniFile opens the same path, so the text is on disk and not in QFile's
        // buffer.
        f.close();
        const IniFile config(ini);
        EXPECT_EQ(CorrecaoSaldoNegativo::Limite(&config), limite) << texto;
    }
    EXPECT_EQ(CorrecaoSaldoNegativo::Limite(nullptr), CorrecaoSaldoNegativo::LimitePadrao);
}

// A product is listed if its balance was negative at some point, even if it recovered: buscopan
// goes to -5 and ends at 5. Dipirona has no movement in March but enters the period at -1.
// Amoxicilina only has an entry and stays out.
TEST_F(RelCardexTest, TheBatchFindsTheProductsThatWentNegative)
{
    l.saida(l.buscopan, dia(3), "5");
    l.entrada(l.buscopan, dia(4), "10", "2");
    l.entrada(l.amoxicilina, dia(3), "5", "2");
    l.saida(l.dipirona, {2026, 2, 3}, "1");
    const auto negativos = CorrecaoSaldoNegativo::ProdutosNegativos(l.ambiente.sgbd->TransZelva(), Inicio, Fim, 1);
    std::vector<qint64> numeros;
    for (const auto &n : negativos)
        numeros.push_back(n.numero);
    EXPECT_EQ(numeros, (std::vector<qint64>{l.buscopan, l.dipirona})) << "within and before the period";
}

TEST_F(RelCardexTest, BadInputIsRefusedAndNothingIsWritten)
{
    const int p = l.amoxicilina;
    l.saida(p, dia(5), "5");
    const int e = l.entrada(p, dia(10), "10", "2");
    // The repair is on and the data would trigger it, so the unchanged date below shows that a
    // refused Abre never got that far.
    cardex.SaldoNegativo = QStringLiteral("S");
    EXPECT_FALSE(cardex.Abre(QStringLiteral("1;DROP"), QString(), Inicio, Fim, 1));
    EXPECT_FALSE(cardex.Abre(QString::number(p), QString(), Fim, Inicio, 1));
    // One message per refusal: the product that is not a number, then the period whose end
    // precedes its start.
    EXPECT_EQ(l.ambiente.prompter.shown.size(), 2u);
    EXPECT_FALSE(cardex.Produtos.active());
    EXPECT_EQ(l.dataDe("ENTRA1", "NUMERO", e), dia(10));
}

TEST_F(RelCardexTest, PdfOutput)
{
    l.entrada(l.amoxicilina, dia(2), "10", "2");
    l.saida(l.amoxicilina, dia(3), "4");
    ASSERT_TRUE(cardex.Abre(QString::number(l.amoxicilina), QStringLiteral("AMOXICILINA"), Inicio, Fim, 1));
    EXPECT_TRUE(geraPdf(cardex, l.ambiente.dbs.folder() + QStringLiteral("/cardex.pdf")));
}

} // namespace

namespace {

// The procedure must raise an error both for an ordinary purchase and for a number that has no
// entry, and the purchase must keep its date.
TEST(MudaDataTransferencia, RefusesAnEntryThatIsNotATransfer)
{
    LivroMovimentos l;
    const int compra = l.entrada(l.amoxicilina, {2026, 3, 9}, "2", "1");
    for (const int numero : {compra, 999}) {
        EXPECT_THROW(l.zelva(QStringLiteral("execute procedure cpc_mudadatatransf(:N, :D)"),
                             {{QStringLiteral("N"), numero}, {QStringLiteral("D"), QDate(2026, 3, 1)}}),
                     DbError)
            << numero;
    }
    EXPECT_EQ(l.dataDe("ENTRA1", "NUMERO", compra), QDate(2026, 3, 9));
}

} // namespace
