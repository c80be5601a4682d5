/*
 * Drains a patient's stock exits and returns into the bill through the audit screen and compares
 * the lines left in INTER32. The fixture builds one treatment with its prices, carrega puts the
 * screen on it, clica presses the button and conta reads the bill over a separate connection, so
 * what counts is what was committed. The prompter stands in for the user: its queued answers are
 * used in the order the boxes appear, so they must be set before the click. A second workstation
 * and a counter of SQL commands cover draining at the same time and the number of reads.
 */
#include "AmbienteAuditoria.h"

#include "base/SilentAbort.h"
#include "core/IniFile.h"
#include "data/ContagemDeComandos.h"
#include "data/Database.h"
#include "patientcare/DrenagemConta.h"
#include "patientcare/TAuditConta.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

using Item = AmbienteAuditoria::Item;

// A bill line as another workstation reads it.
struct LinhaConta {
    qint64 produto;
    int quantidade;
    // Held as text with two decimals, so prices compare exactly and not as floating point.
    QString valor;
    // SAIDA2.SEQUENCIA of the exit line behind the charge. A product issued in several exits has
    // one bill line, which carries the first of them.
    qint64 saida;
    QDate data;
    QTime hora;
    // A variant, so that a line without a business unit can be told from one with the number 0.
    QVariant unidade;
    QString cobrar;
    bool operator==(const LinhaConta &) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LinhaConta; without it a failed comparison would not show the fields in readable form.
void PrintTo(const LinhaConta &l, std::ostream *os)
{
    *os << l.produto << " q=" << l.quantidade << " v=" << l.valor.toStdString() << " s=" << l.saida << " "
        << l.data.toString(Qt::ISODate).toStdString() << " " << l.hora.toString().toStdString() << " un="
        << l.unidade.toString().toStdString() << " " << l.cobrar.toStdString();
}

// Another workstation on the same databases: connections, data module and audit screen of
// its own.
struct OutraEstacao {
    // The context must point to the databases before TDados is built from it, and to TDados before
    // the screen is built, hence the order of the steps.
    explicit OutraEstacao(AmbienteDados &a) : sgbd(a.dbs.folder())
    {
        ctx.EstoqueAtual = QStringLiteral("1");
        ctx.pastaPrograma = a.dbs.folder();
        ctx.setIniConfig(std::make_unique<IniFile>(QDir(a.dbs.folder()).filePath(QStringLiteral("config.ini"))));
        ctx.sgbd = &sgbd;
        dados = std::make_unique<TDados>(sgbd, ctx);
        ctx.dados = dados.get();
        tela = std::make_unique<TAuditConta>(sgbd.TransZelva(), sgbd.TransFatura(), dados.get());
    }

    // Members are destroyed from last to first: the screen goes before the data module it uses,
    // and the data module before the context and the connections.
    TSGBD sgbd;
    ContextoSistema ctx;
    std::unique_ptr<TDados> dados;
    std::unique_ptr<TAuditConta> tela;
};

// Answers as ScriptedPrompter does, but first runs `aoMostrar` once, at the first box whose
// text holds `trecho`: what another workstation does while this one waits on the box.
class PrompterComPausa : public ScriptedPrompter {
public:
    QString trecho;
    std::function<void()> aoMostrar;

    // The callback is taken out of the member before it runs. The other workstation's boxes come
    // through this same method, and with the callback still in place a box with the same text
    // would start it again from within. This box is recorded by the base class after the callback
    // returns, so the other's boxes stand before it in the list.
    int message(Kind kind, const QString &text, Buttons buttons, const QString &caption, Button defaultButton) override
    {
        if (aoMostrar && text.contains(trecho))
            std::exchange(aoMostrar, {})();
        return ScriptedPrompter::message(kind, text, buttons, caption, defaultButton);
    }
};

// MARIA's attendance (plan 3, insurer 1) with one open treatment started on 1 March 2026 at
// 10:00, products priced in the billing catalogue, the UTI cost centre in business unit
// `unidadeUti` and the treatment in `unidadeTratamento`. The screen is loaded on the period 1
// to 2 March and stands on the treatment.
class DrenagemContaTest : public ::testing::Test {
protected:
    // The screen takes its transactions and data module from the environment, which is why `a` is
    // declared before `tela`.
    DrenagemContaTest() : tela(a.ambiente.sgbd->TransZelva(), a.ambiente.sgbd->TransFatura(), a.ambiente.dados.get())
    {
        // Tied to the UTI cost centre, so exits from there are billed to this unit; the posto gets
        // none and falls back on the treatment's.
        unidadeUti = a.fatura(QStringLiteral("INSERT INTO UNIDADENEGOCIO (CODIGO, NOME, CCUSTO) VALUES (0, 'UTI ADULTO', :C) "
                                             "RETURNING CODIGO"),
                              {{QStringLiteral("C"), a.uti}})
                         .toInt();
        unidadeTratamento =
            a.fatura(QStringLiteral("INSERT INTO UNIDADENEGOCIO (CODIGO, NOME) VALUES (0, 'INTERNAMENTO') RETURNING CODIGO")).toInt();
        tratamento = a.fatura(QStringLiteral("INSERT INTO TRATAMENTO (TRATAMENTO, NOME, UNIDADENEGOCIO) VALUES (0, 'CLÍNICO', :U) "
                                             "RETURNING TRATAMENTO"),
                              {{QStringLiteral("U"), unidadeTratamento}})
                         .toInt();
        // The treatment starts open: no invoice number, no closing, sending or end date. Its hour
        // is stored on 30 December 1899, and the 10:00 is the limit the refusal tests work
        // against.
        guia = a.fatura(QStringLiteral("INSERT INTO INTER2 (INTER2NO, CODIGOINT, PARCELA, TRATAMENTO, CONVENIO, A_DATA, A_HORA, "
                                       "FATURANO) VALUES (0, :CPS, 1, :T, 1, '2026-03-01', '1899-12-30 10:00:00', 0) "
                                       "RETURNING INTER2NO"),
                        {{QStringLiteral("CPS"), a.cps1}, {QStringLiteral("T"), tratamento}})
                   .toLongLong();
        // The price date of 1 January 2026 is before every posting date used here, so the
        // catalogue price is in force unless a test adds an insurer's row or deletes the price.
        for (const auto &[produto, preco] : {std::pair{AmbienteAuditoria::Dipirona, "2.10"}, std::pair{AmbienteAuditoria::Morfina, "7.00"},
                                             std::pair{AmbienteAuditoria::Dieta, "40.00"}, std::pair{AmbienteAuditoria::Soro, "25.00"},
                                             std::pair{AmbienteAuditoria::Luva, "0.50"}, std::pair{AmbienteAuditoria::Seringa, "1.00"}}) {
            a.fatura(QStringLiteral("INSERT INTO MATMED (CODIGOMM, A_NOME) VALUES (:P, 'ITEM')"), {{QStringLiteral("P"), produto}});
            a.fatura(QStringLiteral("INSERT INTO MATMEDP (INDICE, CODIGOMM, DATA, PRECO) VALUES (0, :P, '2026-01-01', :V)"),
                     {{QStringLiteral("P"), produto}, {QStringLiteral("V"), QString::fromLatin1(preco)}});
        }
    }

    void carrega() { carrega(tela, *a.ambiente.dados); }

    // The attendance is loaded first, then the period and the tab, and the treatment is located
    // last because the drain works on the row where Inter2 stands. Fields changed by a test must
    // be set after this call, since it writes the period and the drain date again. A failed ASSERT
    // leaves this helper but not the test that called it.
    void carrega(TAuditConta &t, TDados &dados)
    {
        t.Edit1 = QString::number(a.cps1);
        ASSERT_TRUE(t.Edit1Exit());
        t.w_Inicio = QDate(2026, 3, 1);
        t.w_Fim = QDate(2026, 3, 2);
        t.DataConta = QDate(2026, 3, 2);
        t.MudaAba(TAuditConta::Aba::Drenar);
        ASSERT_TRUE(dados.Inter2().locate(QStringLiteral("INTER2NO"), guia));
    }

    // "Drenar Itens"; false when a refusal or a No ended it.
    bool clica() { return clica(tela); }

    // Turns SilentAbort, the way the screen stops an operation, into false. Other exceptions pass
    // through, so a database failure is not mistaken for a refusal.
    static bool clica(TAuditConta &t)
    {
        try {
            t.BitBtn1Click();
            return true;
        } catch (const SilentAbort &) {
            return false;
        }
    }

    // Runs the drain answering Yes to every question.
    bool drena()
    {
        // Loading sets the period back to 1 to 2 March, so a test that needs other screen values
        // has to load, change them and click by itself.
        carrega();
        a.ambiente.prompter.defaultAnswer = Prompter::mrYes;
        return clica();
    }

    // Opens its own connection to the billing database, so lines that were posted but not
    // committed are not seen: an empty list means the drain left nothing behind. Ordering by key
    // gives the lines in the order they were posted, which lets tests speak of the first and the
    // last.
    QList<LinhaConta> conta()
    {
        Database outra;
        outra.setPath(a.ambiente.dbs.path(QStringLiteral("fatura")));
        Transaction t(outra);
        Query q(t);
        q.setSql(QStringLiteral("SELECT CODIGOMM, QUANTIDADE, VALOR, SAIDA, A_DATA, A_HORA, UNIDADENEGOCIO, COBRAR FROM INTER32 "
                                "WHERE CODIGOINT = :C AND TRATAMENTO = :T ORDER BY INTER3NO"));
        q.setParam(QStringLiteral("C"), a.cps1);
        q.setParam(QStringLiteral("T"), tratamento);
        QList<LinhaConta> r;
        for (q.open(); !q.eof(); q.next())
            r << LinhaConta{q.field(0).asLargeInt(), q.field(1).asInteger(), q.field(2).asDecimal().toString(2),
                            q.field(3).asLargeInt(), q.field(4).asDate(), q.field(5).asDateTime().time(),
                            q.field(6).value(), q.field(7).asString()};
        return r;
    }

    // SAIDA2.SEQUENCIA of the first line of product `p` in exit `codsaida`.
    qint64 sequencia(int codsaida, int p)
    {
        // Exits live in the stock database, not in the billing one. MIN picks the lowest key when
        // a product appears more than once in the exit.
        return a.zelva(QStringLiteral("SELECT MIN(SEQUENCIA) FROM SAIDA2 WHERE CODSAIDA = :S AND CODIGOMM = :P"),
                       {{QStringLiteral("S"), codsaida}, {QStringLiteral("P"), p}})
            .toLongLong();
    }

    // Searches all boxes recorded so far, so a test that clicks more than once clears `shown`
    // first when an earlier box could match.
    bool disse(const QString &trecho) const
    {
        for (const QString &t : a.ambiente.prompter.texts())
            if (t.contains(trecho))
                return true;
        return false;
    }

    AmbienteAuditoria a;
    TAuditConta tela;
    int unidadeUti = 0, unidadeTratamento = 0, tratamento = 0;
    qint64 guia = 0;
};

TEST_F(DrenagemContaTest, TheTreatmentListShowsItsStartAsADateAndAnHour)
{
    carrega();
    Dataset &tratamentos = a.ambiente.dados->Inter2();
    // The display text is checked, not the value, because the stored date and timestamp would be
    // right even with the wrong format on the list.
    EXPECT_EQ(tratamentos.fieldByName(QStringLiteral("A_DATA")).displayText(), QStringLiteral("01/03/2026"));
    // The hour is kept on the day the database counts from; the list shows the hour alone.
    EXPECT_EQ(tratamentos.fieldByName(QStringLiteral("A_HORA")).displayText(), QStringLiteral("10:00"));
}

// Exits less returns inside the period: Dipirona 2 + 3 - 1 = 4, Morfina 5 - 5 = 0 and so no line,
// Dieta returned without an exit and so no line either. Luva keeps its 4, since its return is
// dated after the period.
TEST_F(DrenagemContaTest, NetPerProductOfThePeriodBecomesOneLineEach)
{
    const int s1 = a.saida(a.cps1, a.uti, {{2026, 3, 1}, {11, 0}},
                           {{AmbienteAuditoria::Dipirona, 2, "L1", {}}, {AmbienteAuditoria::Morfina, 5, "M1", {}}});
    a.saida(a.cps1, a.posto, {{2026, 3, 2}, {9, 0}}, {{AmbienteAuditoria::Dipirona, 3, "L1", {}}});
    a.saida(a.cps1, a.uti, {{2026, 3, 5}, {9, 0}}, {{AmbienteAuditoria::Dipirona, 50, "L1", {}}}); // after the period
    a.saida(a.cps2, a.uti, {{2026, 3, 1}, {12, 0}}, {{AmbienteAuditoria::Luva, 9, "", {}}});       // another patient
    const int s4 = a.saida(a.cps1, a.posto, {{2026, 3, 2}, {10, 0}}, {{AmbienteAuditoria::Luva, 4, "", {}}});
    a.devolucao(a.cps1, a.uti, {{2026, 3, 2}, {12, 0}},
                {{AmbienteAuditoria::Dipirona, 1, "L1", {}}, {AmbienteAuditoria::Morfina, 5, "M1", {}},
                 {AmbienteAuditoria::Dieta, 2, "", {}}});
    a.devolucao(a.cps1, a.uti, {{2026, 3, 4}, {12, 0}}, {{AmbienteAuditoria::Luva, 4, "", {}}}); // after the period

    EXPECT_TRUE(drena());

    // Dipirona left from two cost centres; its one line takes the exit key and the business unit
    // of the first, the UTI. Both lines are dated on the last day of the period and not on the day
    // of issue.
    const QList<LinhaConta> esperadas = {
        {AmbienteAuditoria::Dipirona, 4, "2.10", sequencia(s1, AmbienteAuditoria::Dipirona), {2026, 3, 2}, {10, 0}, unidadeUti, "S"},
        // The posto has no business unit of its own: the treatment's.
        {AmbienteAuditoria::Luva, 4, "0.50", sequencia(s4, AmbienteAuditoria::Luva), {2026, 3, 2}, {10, 0}, unidadeTratamento, "S"},
    };
    EXPECT_EQ(conta(), esperadas);
    EXPECT_TRUE(disse(QStringLiteral("Final da Importação de Itens.\rItens Drenados para o Tratamento:\rCLÍNICO")));
    EXPECT_EQ(tela.w_Tratamento, QString::number(tratamento));
    EXPECT_FALSE(tela.RichEdit1.isEmpty()); // the expense sheet came first
}

// With CheckBox4 ticked the drain date replaces the end of the period. 20 March lies outside the
// period, so it cannot be confused with the date used when the box is clear.
TEST_F(DrenagemContaTest, TickedDateAndTypedTimeGoOnEveryLine)
{
    a.saida(a.cps1, a.uti, {{2026, 3, 1}, {11, 0}}, {{AmbienteAuditoria::Dipirona, 2, "L1", {}}, {AmbienteAuditoria::Luva, 1, "", {}}});
    carrega();
    tela.CheckBox4 = true;
    tela.DataConta = QDate(2026, 3, 20);
    tela.w_hora = QStringLiteral("07:45");
    a.ambiente.prompter.defaultAnswer = Prompter::mrYes;
    EXPECT_TRUE(clica());
    const QList<LinhaConta> linhas = conta();
    ASSERT_EQ(linhas.size(), 2);
    for (const LinhaConta &l : linhas) {
        EXPECT_EQ(l.data, QDate(2026, 3, 20));
        EXPECT_EQ(l.hora, QTime(7, 45));
    }
}

// Soro: 3 x 10 = 30 units at 25.00 / 10 = 2.50. Dieta: the insurer's factor takes the place of the
// divisor, so 2 x 5 = 10 at the insurer's 3.00. Morfina: the row of 10 March is later than the
// line of 2 March, so the undated one applies, 6.00, and its missing factor leaves the 2 alone.
// Luva: factor 0 also leaves the quantity as it is, 3 at 0.40.
TEST_F(DrenagemContaTest, DivisorAndInsurerPackingFactorDecidedPerLine)
{
    // Soro: divisor 10, no insurer row. Dieta: divisor 10 but an insurer row (its price, factor
    // 5). Morfina: an insurer row dated after the line and one without a factor. Luva: a row
    // with a factor 0.
    a.fatura(QStringLiteral("UPDATE MATMED SET DIVISOR = 10 WHERE CODIGOMM IN (:A, :B)"),
             {{QStringLiteral("A"), AmbienteAuditoria::Soro}, {QStringLiteral("B"), AmbienteAuditoria::Dieta}});
    // A null `data` writes a row without a date, and an empty variant a row without a factor; both
    // are cases of their own and not the same as a zero.
    const auto conv = [&](int produto, const char *data, const char *valor, QVariant fator) {
        a.fatura(QStringLiteral("INSERT INTO MATMEDCONV (INDICE, CONVENIO, CODIGOMM, DATA, VALOR, FATOR) VALUES (0, 1, :P, :D, :V, :F)"),
                 {{QStringLiteral("P"), produto},
                  {QStringLiteral("D"), data ? QVariant(QString::fromLatin1(data)) : QVariant()},
                  {QStringLiteral("V"), QString::fromLatin1(valor)},
                  {QStringLiteral("F"), fator}});
    };
    conv(AmbienteAuditoria::Dieta, "2026-02-01", "3.00", 5);
    conv(AmbienteAuditoria::Morfina, nullptr, "6.00", QVariant());
    conv(AmbienteAuditoria::Morfina, "2026-03-10", "9.00", 4);
    conv(AmbienteAuditoria::Luva, nullptr, "0.40", 0);
    // A special price seen earlier in the run changes nothing here.
    a.ambiente.dados->PrecoEspecial = true;
    a.saida(a.cps1, a.uti, {{2026, 3, 1}, {11, 0}},
            {{AmbienteAuditoria::Soro, 3, "", {}}, {AmbienteAuditoria::Dieta, 2, "", {}}, {AmbienteAuditoria::Morfina, 2, "", {}},
             {AmbienteAuditoria::Luva, 3, "", {}}});
    EXPECT_TRUE(drena());
    struct Esperado {
        qint64 produto;
        int quantidade;
        const char *valor;
    };
    const Esperado esperados[] = {{AmbienteAuditoria::Soro, 30, "2.50"},
                                  {AmbienteAuditoria::Dieta, 10, "3.00"},
                                  {AmbienteAuditoria::Morfina, 2, "6.00"},
                                  {AmbienteAuditoria::Luva, 3, "0.40"}};
    const QList<LinhaConta> linhas = conta();
    ASSERT_EQ(linhas.size(), 4);
    for (const Esperado &e : esperados) {
        SCOPED_TRACE(e.produto);
        // Looked up by product, so the order of posting plays no part in this test.
        const auto it = std::find_if(linhas.begin(), linhas.end(), [&](const LinhaConta &l) { return l.produto == e.produto; });
        ASSERT_NE(it, linhas.end());
        EXPECT_EQ(it->quantidade, e.quantidade);
        EXPECT_EQ(it->valor, QString::fromLatin1(e.valor));
    }
}

// Three rounds over the same period: declined with one new product, declined with none, then
// accepted. The bill goes from 2 lines to 3, stays at 3, and ends at 6.
TEST_F(DrenagemContaTest, SecondDrainOfTheSamePeriodAsksFirstAndNoPostsOnlyWhatWasNeverBilled)
{
    a.saida(a.cps1, a.uti, {{2026, 3, 1}, {11, 0}}, {{AmbienteAuditoria::Dipirona, 2, "L1", {}}, {AmbienteAuditoria::Luva, 1, "", {}}});
    EXPECT_TRUE(drena());
    ASSERT_EQ(conta().size(), 2);
    // Issued after the first drain and never billed.
    const int nova = a.saida(a.cps1, a.uti, {{2026, 3, 2}, {9, 0}}, {{AmbienteAuditoria::Morfina, 10, "M1", {}}});

    // Declined: the products already billed are skipped, the new one is posted, and the closing
    // message names both.
    carrega();
    a.ambiente.prompter.shown.clear();
    // Yes goes to the opening "Tem Certeza?" and No to "Lançar novamente?". The closing message
    // takes the default answer set below.
    a.ambiente.prompter.answers = {Prompter::mrYes, Prompter::mrNo};
    a.ambiente.prompter.defaultAnswer = Prompter::mrOk;
    EXPECT_TRUE(clica());
    const QList<LinhaConta> linhas = conta();
    ASSERT_EQ(linhas.size(), 3);
    EXPECT_EQ(linhas.last().produto, AmbienteAuditoria::Morfina);
    EXPECT_EQ(linhas.last().quantidade, 10);
    EXPECT_EQ(linhas.last().saida, sequencia(nova, AmbienteAuditoria::Morfina));
    EXPECT_TRUE(disse(QStringLiteral("já foram drenados para o tratamento")));
    const QStringList textos = a.ambiente.prompter.texts();
    ASSERT_FALSE(textos.isEmpty());
    // The closing message is the last box shown; the earlier question also names products already
    // billed and must not be searched by mistake.
    const QString fim = textos.last();
    EXPECT_TRUE(fim.startsWith(QStringLiteral("Final da Importação de Itens.\rItens Drenados para o Tratamento:\rCLÍNICO")))
        << fim.toStdString();
    // The positions of the two headings cut the message in two, so a product is checked under the
    // heading it belongs to and not just somewhere in the text.
    const qsizetype lancados = fim.indexOf(QStringLiteral("Itens lançados:"));
    const qsizetype pulados = fim.indexOf(QStringLiteral("Itens não lançados, já drenados pela mesma saída:"));
    ASSERT_GT(lancados, 0) << fim.toStdString();
    ASSERT_GT(pulados, lancados) << fim.toStdString();
    EXPECT_TRUE(fim.mid(lancados, pulados - lancados).contains(QString::number(AmbienteAuditoria::Morfina) + QStringLiteral(" - ")))
        << fim.toStdString();
    for (const qint64 produto : {qint64(AmbienteAuditoria::Dipirona), qint64(AmbienteAuditoria::Luva)})
        EXPECT_TRUE(fim.mid(pulados).contains(QString::number(produto) + QStringLiteral(" - "))) << fim.toStdString();
    EXPECT_FALSE(fim.mid(pulados).contains(QString::number(AmbienteAuditoria::Morfina) + QStringLiteral(" - ")));

    // Declined again with nothing new: nothing posted, and the message says so.
    carrega();
    a.ambiente.prompter.shown.clear();
    a.ambiente.prompter.answers = {Prompter::mrYes, Prompter::mrNo};
    EXPECT_TRUE(clica());
    EXPECT_EQ(conta().size(), 3);
    EXPECT_TRUE(disse(QStringLiteral("Itens lançados:\rnenhum")));

    // Accepted: billed again.
    carrega();
    // The second Yes posts all three products again without touching the earlier lines: 3 + 3 = 6.
    a.ambiente.prompter.answers = {Prompter::mrYes, Prompter::mrYes};
    EXPECT_TRUE(clica());
    EXPECT_EQ(conta().size(), 6);
}

TEST_F(DrenagemContaTest, SecondDrainNamesEveryExitLineAlreadyBilled)
{
    // Dipirona issued in three exits, each drained on its own (the exit filter), then the
    // whole period: the product's one line covers the three, all billed before.
    const int s1 = a.saida(a.cps1, a.uti, {{2026, 3, 1}, {11, 0}}, {{AmbienteAuditoria::Dipirona, 3, "L1", {}}});
    const int s2 = a.saida(a.cps1, a.uti, {{2026, 3, 2}, {9, 0}}, {{AmbienteAuditoria::Dipirona, 2, "L1", {}}});
    const int s3 = a.saida(a.cps1, a.uti, {{2026, 3, 2}, {15, 0}}, {{AmbienteAuditoria::Dipirona, 1, "L1", {}}});
    for (const int s : {s1, s2, s3}) {
        carrega();
        // With CheckBox2 clear and an exit number typed, the drain takes that exit alone, which
        // gives one bill line per exit, three in all.
        tela.CheckBox2 = false;
        tela.w_NotaSaida = QString::number(s);
        a.ambiente.prompter.defaultAnswer = Prompter::mrYes;
        EXPECT_TRUE(clica());
    }
    ASSERT_EQ(conta().size(), 3);

    carrega();
    // Back to the whole period. The helper carrega does not set these two fields itself, so the
    // exit filter of the loop above is undone here.
    tela.CheckBox2 = true;
    tela.w_NotaSaida = QStringLiteral("0");
    a.ambiente.prompter.shown.clear();
    a.ambiente.prompter.answers = {Prompter::mrYes, Prompter::mrNo};
    EXPECT_TRUE(clica());
    const QString item = QStringLiteral("%1 - DIPIRONA 500MG/ML AMPOLA 2ML INJETAVEL").arg(AmbienteAuditoria::Dipirona);
    // The three quantities differ, 3, 2 and 1, so a message that paired a quantity with the wrong
    // exit would not match. The product is filled in first because arg replaces every %1 at once,
    // and the exit keys then take %2 to %4 in order.
    EXPECT_TRUE(disse(QStringLiteral("Atenção!\rEstes itens já foram drenados para o tratamento pela mesma saída:\r"
                                     "%1 (saída %2): 3 já lançados\r%1 (saída %3): 2 já lançados\r"
                                     "%1 (saída %4): 1 já lançados\rLançar novamente?")
                          .arg(item)
                          .arg(sequencia(s1, AmbienteAuditoria::Dipirona))
                          .arg(sequencia(s2, AmbienteAuditoria::Dipirona))
                          .arg(sequencia(s3, AmbienteAuditoria::Dipirona))))
        << a.ambiente.prompter.texts().join(u'\n').toStdString();
    EXPECT_EQ(conta().size(), 3);
}

TEST_F(DrenagemContaTest, TreatmentDrainedElsewhereMeanwhileIsNotDrainedAgain)
{
    // Luva's restriction for the insurer warns while the lines are being posted: this
    // workstation waits on that box with Dipirona's line posted and nothing committed, and
    // the other workstation drains meanwhile.
    a.fatura(QStringLiteral("INSERT INTO MATMEDCONVREST (INDICE, CODIGOMM, CONVENIO, INTER) VALUES (0, :P, 1, 'M')"),
             {{QStringLiteral("P"), AmbienteAuditoria::Luva}});
    a.saida(a.cps1, a.uti, {{2026, 3, 1}, {11, 0}}, {{AmbienteAuditoria::Dipirona, 2, "L1", {}}, {AmbienteAuditoria::Luva, 4, "", {}}});
    OutraEstacao outra(a.ambiente);
    PrompterComPausa prompter;
    prompter.defaultAnswer = Prompter::mrYes;
    carrega();
    // Both screens are loaded before either click, so the other workstation starts from a bill
    // that has no lines yet.
    carrega(*outra.tela, *outra.dados);
    // Starts as true so that the check further down fails if the other drain never ran or was not
    // refused.
    bool drenouLa = true;
    qsizetype vistasAntes = 0;
    prompter.trecho = QStringLiteral("com restrição para o Convênio");
    // Runs inside this workstation's own click, while its transaction is open. The number of boxes
    // is noted first, so that the texts from that position on begin with those of the other
    // workstation.
    prompter.aoMostrar = [&] {
        vistasAntes = qsizetype(prompter.shown.size());
        drenouLa = clica(*outra.tela);
    };
    EXPECT_TRUE(clica());
    // The opening question comes before the restriction warning, so a count above zero proves that
    // the callback ran.
    ASSERT_GT(vistasAntes, 0);

    const QList<LinhaConta> linhas = conta();
    // Two lines, one set: a second drain let through would have left four.
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas.at(0).produto, AmbienteAuditoria::Dipirona);
    EXPECT_EQ(linhas.at(1).produto, AmbienteAuditoria::Luva);
    EXPECT_FALSE(drenouLa);
    QStringList la;
    for (std::size_t i = std::size_t(vistasAntes); i < prompter.shown.size(); ++i)
        la << prompter.shown.at(i).text;
    EXPECT_TRUE(la.contains(QStringLiteral("Este tratamento está sendo drenado ou alterado em outra estação. Aguarde o término e "
                                           "drene novamente.\rATENÇÃO! NADA FOI IMPORTADO PARA CONTA")))
        << la.join(u'\n').toStdString();

    // Once this one is done, the other sees every line it posted and asks; declined, it posts
    // nothing again.
    prompter.shown.clear();
    prompter.answers = {Prompter::mrYes, Prompter::mrNo};
    // The other screen is not loaded again, so the click itself has to read the lines committed in
    // the meantime. Without that it would find nothing billed and post everything twice.
    EXPECT_TRUE(clica(*outra.tela));
    bool perguntou = false;
    for (const QString &t : prompter.texts())
        perguntou = perguntou || (t.contains(QStringLiteral("já foram drenados")) && t.contains(QStringLiteral("LUVA")));
    EXPECT_TRUE(perguntou) << prompter.texts().join(u'\n').toStdString();
    EXPECT_EQ(conta().size(), 2);
}

// Dipirona and Soro can be billed in every case and Luva cannot. The bill must stay empty all the
// same: a drain is posted whole or not at all, and the message names the product and the reason.
TEST_F(DrenagemContaTest, OneRefusedLinePostsNothing)
{
    struct Caso {
        const char *nome;
        std::function<void()> prepara;
        const char *motivo;
    };
    // Columns and values are pasted into the SQL, so a case can add just the insurer's column that
    // causes its refusal. The row is for insurer 1 and Luva.
    const auto conv = [&](const char *colunas, const char *valores) {
        a.fatura(QStringLiteral("INSERT INTO MATMEDCONV (INDICE, CONVENIO, CODIGOMM, %1) VALUES (0, 1, :P, %2)")
                     .arg(QString::fromLatin1(colunas), QString::fromLatin1(valores)),
                 {{QStringLiteral("P"), AmbienteAuditoria::Luva}});
    };
    // The second case bills 4 x 10000 = 40000 units, above 32767, the largest 16-bit integer. The
    // third deletes Luva's price and nothing puts it back, so it has to stay last.
    const Caso casos[] = {
        {"convênio bloqueia o produto", [&] { conv("VALOR, BLOQUEADO", "1, 'S'"); }, "bloqueado para cobrança para esse convênio"},
        {"quantidade acima da coluna", [&] { conv("VALOR, FATOR", "1, 10000"); },
         "quantidade 40000 acima do limite da conta (32767)"},
        {"sem preço", [&] { a.fatura(QStringLiteral("DELETE FROM MATMEDP WHERE CODIGOMM = :P"), {{QStringLiteral("P"), AmbienteAuditoria::Luva}}); },
         "sem preço para o convênio em 02/03/2026"},
    };
    a.saida(a.cps1, a.uti, {{2026, 3, 1}, {11, 0}},
            {{AmbienteAuditoria::Dipirona, 2, "L1", {}}, {AmbienteAuditoria::Soro, 1, "", {}}, {AmbienteAuditoria::Luva, 4, "", {}}});
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Removes the row of the previous case, so that the reason found belongs to the case being
        // run.
        a.fatura(QStringLiteral("DELETE FROM MATMEDCONV"));
        c.prepara();
        a.ambiente.prompter.shown.clear();
        EXPECT_FALSE(drena());
        EXPECT_TRUE(conta().isEmpty());
        EXPECT_TRUE(disse(QStringLiteral("ATENÇÃO! NADA FOI IMPORTADO PARA CONTA\rItens recusados:\r%1 - LUVA DE PROCEDIMENTO M: %2")
                              .arg(AmbienteAuditoria::Luva)
                              .arg(QString::fromUtf8(c.motivo))));
    }
}

// The products of a drain are priced and checked together: three times the products run the
// price reads (the catalogue row, the insurer's row, the reference price, the plan's parameter)
// and the insurer's restrictions no more often, where pricing one by one would run each once per
// product, and nothing runs per line but its insert and the bill lines' read of the key it is
// expected to get. The lines of one drain carry one moment of entry.
TEST_F(DrenagemContaTest, OnlyTheInsertsGrowWithTheProducts)
{
    // Matched against the SQL text as it is issued, so a change in the wording of these reads must
    // be repeated here.
    const char *leituras[] = {"FROM MATMED WHERE", "FROM MATMEDCONV WHERE", "FROM MATMEDP WHERE", "FROM EMPRESACONFIG",
                              "FROM MatMedConvRest"};
    // Soro is priced by the insurer's row, the others by the reference price. Luva, of the
    // second drain, is not to be charged to the insurer.
    a.fatura(QStringLiteral("INSERT INTO MATMEDCONV (INDICE, CONVENIO, CODIGOMM, DATA, VALOR) VALUES (0, 1, :P, '2026-01-01', 20)"),
             {{QStringLiteral("P"), AmbienteAuditoria::Soro}});
    a.fatura(QStringLiteral("INSERT INTO MATMEDCONVREST (INDICE, CODIGOMM, CONVENIO, INTER, OBSERVACAO) VALUES (0, :P, 1, 'N', 'PACOTE')"),
             {{QStringLiteral("P"), AmbienteAuditoria::Luva}});
    a.saida(a.cps1, a.uti, {{2026, 3, 1}, {11, 0}}, {{AmbienteAuditoria::Dipirona, 2, "L1", {}}, {AmbienteAuditoria::Soro, 1, "", {}}});
    // The first drain of the run also describes the bill lines' table and opens the insurers,
    // once: the counts compare the two that follow it.
    std::vector<std::vector<int>> vezes;
    // Rounds one and two have the same two products; the third adds four, since the earlier exits
    // stay in the stock, and so reaches six.
    for (const int produtos : {2, 2, 6}) {
        SCOPED_TRACE(produtos);
        // Starts each round with an empty bill. It also means that the checks after the loop see
        // the six lines of the last round and nothing older.
        a.fatura(QStringLiteral("DELETE FROM INTER32"));
        if (produtos == 6) {
            a.saida(a.cps1, a.uti, {{2026, 3, 1}, {12, 0}},
                    {{AmbienteAuditoria::Morfina, 1, "M1", {}}, {AmbienteAuditoria::Dieta, 1, "", {}},
                     {AmbienteAuditoria::Luva, 1, "", {}}, {AmbienteAuditoria::Seringa, 1, "", {}}});
        }
        carrega();
        // The drain class is called here without the button, so the exit and return queries that
        // SomaItens reads have to be opened by hand.
        tela.w_ProcessaClick();
        Dataset &inter2 = a.ambiente.dados->Inter2();
        DrenagemConta::Tratamento t;
        t.atendimento = a.cps1;
        t.numero = tratamento;
        t.convenio = inter2.fieldByName("CONVENIO").asInteger();
        const DrenagemConta::Itens itens = DrenagemConta::SomaItens(tela.ConsultaSaida, tela.ConsultaDevolucao, QDate(2026, 3, 1));
        ASSERT_EQ(itens.itens.size(), produtos);
        DrenagemConta drenagem(tela);
        // Created just before the drain, after the screen was loaded and the items were summed, so
        // that those commands stay out of the count.
        ContagemDeComandos contagem;
        EXPECT_EQ(drenagem.Drena(guia, t, itens.itens, QDate(2026, 3, 2), QTime(10, 0)).size(), produtos);
        vezes.emplace_back();
        for (const char *l : leituras)
            vezes.back().push_back(contagem.vezes(QString::fromLatin1(l)));
        EXPECT_EQ(contagem.vezes(QStringLiteral("INSERT INTO INTER32")), produtos);
        EXPECT_EQ(contagem.vezes(QStringLiteral("GEN_ID(GEN_INTER32")), produtos);
        // Takes off one insert and one key read per product, 12 commands for six products. What
        // remains must be the same number for two products as for six, which also catches a
        // repeated read missing from the list above.
        vezes.back().push_back(contagem.total() - 2 * produtos);
    }
    // The first round is left out because of its one-time reads.
    EXPECT_EQ(vezes.at(2), vezes.at(1));
    // A product not to be charged is still posted: it gets its line with COBRAR 'N', and the user
    // sees the warning with the restriction's remark.
    EXPECT_EQ(a.fatura(QStringLiteral("SELECT COBRAR FROM INTER32 WHERE CODIGOMM = :P"), {{QStringLiteral("P"), AmbienteAuditoria::Luva}})
                  .toString(),
              QStringLiteral("N"));
    EXPECT_TRUE(disse(QStringLiteral("Produto:%1\rItem de Mat/Med. não deve ser cobrado para o Convênio!\rPACOTE")
                          .arg(AmbienteAuditoria::Luva)));
    EXPECT_EQ(a.fatura(QStringLiteral("SELECT VALOR FROM INTER32 WHERE CODIGOMM = :P"), {{QStringLiteral("P"), AmbienteAuditoria::Soro}})
                  .value<Decimal>()
                  .toString(2),
              QStringLiteral("20.00"));
    EXPECT_EQ(a.fatura(QStringLiteral("SELECT COUNT(DISTINCT DATA1) FROM INTER32")).toInt(), 1);
}

// The trigger lets two inserts through and fails on the third, so an empty bill shows that the
// first two were rolled back and not merely that nothing was tried.
TEST_F(DrenagemContaTest, FailureAtTheThirdInsertLeavesTheBillAsItWas)
{
    // The exception has to exist before the trigger that raises it can be created.
    a.fatura(QStringLiteral("CREATE EXCEPTION E_TESTE_FALHA 'falha no terceiro item'"));
    a.fatura(QStringLiteral("CREATE TRIGGER T_TESTE_FALHA FOR INTER32 BEFORE INSERT AS BEGIN "
                            "IF (NEW.CODIGOMM = %1) THEN EXCEPTION E_TESTE_FALHA; END")
                 .arg(AmbienteAuditoria::Dieta)); // third in the exit query's order
    a.saida(a.cps1, a.uti, {{2026, 3, 1}, {11, 0}},
            {{AmbienteAuditoria::Dipirona, 2, "L1", {}}, {AmbienteAuditoria::Luva, 1, "", {}}, {AmbienteAuditoria::Soro, 1, "", {}},
             {AmbienteAuditoria::Dieta, 1, "", {}}});
    carrega();
    a.ambiente.prompter.defaultAnswer = Prompter::mrYes;
    // Called directly and not through clica, since the error is expected to reach the caller and
    // not to end as a quiet refusal.
    EXPECT_ANY_THROW(tela.BitBtn1Click());
    EXPECT_TRUE(conta().isEmpty());
    // The bill lines' dataset must be closed too, so that the screen does not go on showing lines
    // the database no longer has.
    EXPECT_FALSE(a.ambiente.dados->Inter32().active());
    EXPECT_FALSE(disse(QStringLiteral("Final da Importação")));
}

// A case often breaks several rules at once, and the message shows which is tested first: closing
// date, then sending date, then invoice number, then end date. The "fechamento" case has the first
// three set and reports the first.
TEST_F(DrenagemContaTest, RefusalsBeforeTheQuestionInTheirOrder)
{
    a.saida(a.cps1, a.uti, {{2026, 3, 1}, {11, 0}}, {{AmbienteAuditoria::Dipirona, 2, "L1", {}}});
    struct Caso {
        const char *nome;
        const char *sql; // on the treatment
        std::function<void(TAuditConta &)> tela;
        QString mensagem; // empty: accepted
    };
    const QString imp = QStringLiteral("\rdrenar itens de mat/med.");
    // The hour is compared when the posting date is the day the treatment starts, so those two
    // cases pull the period's end back to 1 March: 09:59 is refused and 10:00, the starting hour
    // itself, is accepted.
    const Caso casos[] = {
        {"todas as contas", nullptr, [](TAuditConta &t) { t.w_TodasContas = true; },
         QStringLiteral("Desmarque \"Todas as Contas\": a drenagem lança na conta somente os itens do atendimento carregado.")},
        {"fechamento", "A_DATADIA = '2026-03-05', A_ENVIO = '2026-03-05', FATURANO = 7", nullptr,
         QStringLiteral("Conta com data de fechamento. impossível") + imp},
        {"envio", "A_ENVIO = '2026-03-05', FATURANO = 7", nullptr, QStringLiteral("Conta com data de envio. Impossível") + imp},
        {"fatura", "FATURANO = 7, A_DATAFIM = '2026-03-05'", nullptr, QStringLiteral("Conta Fechada Nº 7. impossível") + imp},
        {"fim", "A_DATAFIM = '2026-03-05'", nullptr, QStringLiteral("Conta com data final de tratamento. Impossível") + imp},
        {"hora antes do início", nullptr, [](TAuditConta &t) { t.w_Fim = QDate(2026, 3, 1); t.w_hora = QStringLiteral("09:59"); },
         QStringLiteral("Conta com Hora Inicial de tratamento > que Hora de importação. Impossível") + imp},
        {"hora do início", nullptr, [](TAuditConta &t) { t.w_Fim = QDate(2026, 3, 1); t.w_hora = QStringLiteral("10:00"); }, {}},
        {"data marcada antes do início", nullptr,
         [](TAuditConta &t) { t.CheckBox4 = true; t.DataConta = QDate(2026, 2, 28); },
         QStringLiteral("Conta com data Inicial de tratamento < que data de importação. Impossível") + imp},
        // The date posted is the period's end: the drain date does not matter then.
        {"data desmarcada", nullptr, [](TAuditConta &t) { t.DataConta = QDate(2026, 2, 28); }, {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Clears what the previous case wrote, or its refusal would hide the one under test.
        a.fatura(QStringLiteral("UPDATE INTER2 SET A_DATADIA = NULL, A_ENVIO = NULL, FATURANO = 0, A_DATAFIM = NULL"));
        if (c.sql)
            a.fatura(QStringLiteral("UPDATE INTER2 SET %1").arg(QString::fromLatin1(c.sql)));
        // Loaded after the SQL so that Inter2 holds the changed row, and before the case's own
        // screen changes, which loading would overwrite.
        carrega();
        // These fields are not set by carrega itself, so the values of the last case are put back
        // here.
        tela.w_TodasContas = false;
        tela.CheckBox4 = false;
        tela.w_hora = QStringLiteral("10:00");
        if (c.tela)
            c.tela(tela);
        a.ambiente.prompter.shown.clear();
        a.ambiente.prompter.answers = {Prompter::mrNo}; // to "Tem Certeza?"
        // Answering No to "Tem Certeza?" returns in the ordinary way, without SilentAbort, so an
        // accepted case gives true although nothing was drained. False here means that a rule
        // refused it.
        EXPECT_EQ(clica(), c.mensagem.isEmpty());
        // One box in total: a refusal comes in place of the question, not after it.
        ASSERT_EQ(a.ambiente.prompter.shown.size(), 1u);
        EXPECT_EQ(a.ambiente.prompter.shown.at(0).text,
                  c.mensagem.isEmpty() ? QStringLiteral("O procedimento irá importar dados do Estoque. Tem Certeza?") : c.mensagem);
        EXPECT_TRUE(conta().isEmpty());
    }
}

TEST_F(DrenagemContaTest, MovementsBeforeTheTreatmentStart)
{
    a.saida(a.cps1, a.uti, {{2026, 3, 1}, {11, 0}}, {{AmbienteAuditoria::Dipirona, 2, "L1", {}}});
    a.devolucao(a.cps1, a.uti, {{2026, 2, 28}, {12, 0}}, {{AmbienteAuditoria::Luva, 1, "", {}}});
    carrega();
    // Opens the period one day before the treatment starts, so that the movements of 28 February
    // are read at all. The later clicks do not load the screen again and keep this date.
    tela.w_Inicio = QDate(2026, 2, 28);

    // A return dated before: asked; No posts nothing.
    a.ambiente.prompter.answers = {Prompter::mrYes, Prompter::mrNo};
    // The result is left aside; what matters is the question shown and the empty bill.
    clica();
    EXPECT_TRUE(disse(QStringLiteral("Existem itens de Devolução do estoque cuja data\ré inferior a data inicial do tratamento. "
                                     "Deseja Continuar")));
    EXPECT_TRUE(conta().isEmpty());
    a.ambiente.prompter.answers = {Prompter::mrYes, Prompter::mrYes};
    EXPECT_TRUE(clica());
    // Dipirona gives the one line. The Luva that was returned has no exit to be set against and
    // adds nothing.
    EXPECT_EQ(conta().size(), 1);

    // An exit dated before stops everything.
    a.fatura(QStringLiteral("DELETE FROM INTER32"));
    // A return dated before the start can be accepted by the user, but an exit cannot: it ends the
    // drain with a message after the opening Yes.
    a.saida(a.cps1, a.uti, {{2026, 2, 28}, {23, 0}}, {{AmbienteAuditoria::Soro, 1, "", {}}});
    a.ambiente.prompter.shown.clear();
    a.ambiente.prompter.answers = {Prompter::mrYes};
    clica();
    EXPECT_EQ(a.ambiente.prompter.texts().last(),
              QStringLiteral("Atenção!\rExistem itens dispensados do estoque cuja data\ré inferior a data inicial do tratamento\r"
                             "ATENÇÃO! NADA FOI IMPORTADO PARA CONTA"));
    EXPECT_TRUE(conta().isEmpty());
}

TEST_F(DrenagemContaTest, FractionalNetIsWarnedAndOnlyWholeUnitsBilled)
{
    // The exit is created without items and its line is written by SQL, to put the fraction 2.5
    // straight into the stock.
    a.zelva(QStringLiteral("INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE) VALUES (0, :S, :P, 2.5)"),
            {{QStringLiteral("S"), a.saida(a.cps1, a.uti, {{2026, 3, 1}, {11, 0}}, {})}, {QStringLiteral("P"), AmbienteAuditoria::Soro}});
    carrega();
    a.ambiente.prompter.answers = {Prompter::mrYes, Prompter::mrNo};
    // No to the warning ends the drain with nothing posted. With Yes the fraction is dropped and
    // not rounded up: 2.5 is billed as 2.
    EXPECT_FALSE(clica());
    EXPECT_TRUE(disse(QStringLiteral("%1 - SORO FISIOLÓGICO 0,9% 500ML: 2,5 → 2").arg(AmbienteAuditoria::Soro)));
    EXPECT_TRUE(conta().isEmpty());
    a.ambiente.prompter.answers = {Prompter::mrYes, Prompter::mrYes};
    EXPECT_TRUE(clica());
    ASSERT_EQ(conta().size(), 1);
    EXPECT_EQ(conta().at(0).quantidade, 2);
}

// For plan 3 the treatment's own unit comes first, then the one of the specialty, 77 for '9', and
// 0 when neither exists, as with the unknown specialty '1'. Plan 7 gives 0 even for a treatment
// that has a unit, so the plan is decided before the rest.
TEST_F(DrenagemContaTest, TreatmentUnitByPlan)
{
    DrenagemConta d(tela);
    a.fatura(QStringLiteral("INSERT INTO ESPECIALIDADE (CODESP, NOME, UNIDADENEGOCIOINT) VALUES ('9', 'CLINICA', 77)"));
    const int semUnidade =
        a.fatura(QStringLiteral("INSERT INTO TRATAMENTO (TRATAMENTO, NOME) VALUES (0, 'OUTRO') RETURNING TRATAMENTO")).toInt();
    EXPECT_EQ(d.UnidadeTratamento(3, tratamento, QStringLiteral("9")), unidadeTratamento);
    EXPECT_EQ(d.UnidadeTratamento(3, semUnidade, QStringLiteral("9")), 77);
    EXPECT_EQ(d.UnidadeTratamento(3, semUnidade, QStringLiteral("1")), 0);
    EXPECT_EQ(d.UnidadeTratamento(7, tratamento, QStringLiteral("9")), 0);
}

} // namespace
