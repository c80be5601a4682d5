// Closing a stock at a date and reopening it: the lock dates, the snapshot rows (never
// rewritten), the general stock's company dates, the refusals that leave everything as it was,
// the product-list file and the pause between rows.

#include "inventory/AmbienteInventario.h"
#include "inventory/TTravaEstoque.h"

#include "base/SilentAbort.h"
#include "data/DbError.h"
#include "data/Decimal.h"
#include "data/FieldType.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>

namespace {

// The screen's clock is fixed at this day, so the limits on closing dates do not depend on when
// the tests run. Marco is a past month end and Abril lies two days back, so both are dates that
// can be closed.
const QDate Hoje(2024, 4, 10);
const QDate Marco(2024, 3, 31);
const QDate Abril(2024, 4, 8);

// A test books entries and exits, closes the stock with fecha() and may reopen it with
// bbAbrirClick. The outcome is read from the tables: foto() for the snapshot rows, travadoEm() for
// the product's lock and dataEmpresa() for the company dates used by the general stock.
class TTravaEstoqueTest : public AmbienteInventario {
protected:
    void SetUp() override
    {
        AmbienteInventario::SetUp();
        // Confirmations are accepted unless a test queues other answers.
        a.prompter.defaultAnswer = Prompter::mrYes;
        trava = std::make_unique<TTravaEstoque>(*a.dados);
        trava->Hoje = [] { return Hoje; };
        // The pauses are recorded instead of waited for, so the tests can check them without being
        // slowed down.
        trava->Espera = [this](int ms) { pausas << ms; };
        trava->FormActivate();
        trava->dbComboEstoqueClick(Estoque);
    }
    void TearDown() override { trava.reset(); }

    // Only the date is set here; stock, product and the "all" and "general" choices stay as the
    // test left them. A refused closing leaves through here as SilentAbort.
    void fecha(const QDate &data)
    {
        trava->w_Data1 = data;
        trava->bbFecharClick();
    }
    // SALDO and VALOR of the snapshot row, "" when there is none.
    QString foto(int prod, const QDate &data, int stok = -1)
    {
        // The values are turned into text by the database, so they keep its four decimals: 70
        // units at 1.234 read "70.0000 1.2340". A negative stok stands for Estoque, which leaves 0
        // free for the general stock.
        const QVariant v = le(a.dbs.zelva(), QStringLiteral("SELECT CAST(SALDO AS VARCHAR(30)) || ' ' || CAST(VALOR AS VARCHAR(30)) "
                                             "FROM POSICAOESTOQUE WHERE CODIGOMM = :P AND STOK = :S AND DATA = :D"),
                              {{QStringLiteral("P"), prod}, {QStringLiteral("S"), stok < 0 ? Estoque : stok}, {QStringLiteral("D"), data}});
        return v.toString();
    }
    QDate travadoEm(int prod)
    {
        // A lock that is NULL comes back as an invalid date, which the tests use as "not locked".
        return le(a.dbs.zelva(), QStringLiteral("SELECT TRAVADOEM FROM PRODSTOK WHERE PRODUTO = :P AND STOK = :S"),
                  {{QStringLiteral("P"), prod}, {QStringLiteral("S"), Estoque}})
            .toDateTime()
            .date();
    }
    // Counts every stock and date, so 0 means that no snapshot exists at all.
    int linhasFoto() { return le(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM POSICAOESTOQUE")).toInt(); }
    QDate dataEmpresa(const char *campo)
    {
        // A new transaction on each call reads what has been committed by then.
        Transaction tr(a.dbs.fatura());
        Query q(tr);
        q.setSql(QStringLiteral("SELECT FIRST 1 %1 FROM EMPRESAS").arg(QLatin1String(campo)));
        return q.singleValue().toDateTime().date();
    }

    std::unique_ptr<TTravaEstoque> trava;
    QList<int> pausas;
};

TEST_F(TTravaEstoqueTest, FechamentosMovemATravaSoParaFrenteENuncaReescrevemAFoto)
{
    const int dipirona = produto(QStringLiteral("DIPIRONA"));
    const int gaze = produto(QStringLiteral("GAZE"));
    const int parado = produto(QStringLiteral("SEM SAIDA"));
    // 1.2345 lies exactly between 1.234 and 1.235, so the snapshot shows which way a half is
    // rounded.
    entrada(dipirona, QDate(2024, 3, 1), 100, 1.2345);
    entrada(gaze, QDate(2024, 3, 1), 50, 2);
    entrada(parado, QDate(2024, 3, 1), 5, 3);
    // By the end of March the balances are 100 - 30 = 70 and 50 - 10 = 40. The third product has
    // no exit, which keeps it out of the snapshot.
    saida(dipirona, QDate(2024, 3, 20), 30);
    saida(gaze, QDate(2024, 3, 31), 10);
    // A row locked later already keeps its date.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODSTOK SET TRAVADOEM = '2024-06-30' WHERE PRODUTO = :P"), {{"P", parado}});

    fecha(Marco);
    // VALOR is the average cost rounded to 3 places, an exact half going to the even neighbour.
    EXPECT_EQ(foto(dipirona, Marco), QStringLiteral("70.0000 1.2340"));
    EXPECT_EQ(foto(gaze, Marco), QStringLiteral("40.0000 2.0000"));
    EXPECT_EQ(foto(parado, Marco), QString()) << "not issued in the 30 days";
    EXPECT_EQ(travadoEm(dipirona), Marco);
    // The closing at 31 March must not pull back a lock that already stands at 30 June.
    EXPECT_EQ(travadoEm(parado), QDate(2024, 6, 30));
    EXPECT_EQ(a.prompter.texts().last(),
              QStringLiteral("Estoque nº %1 fechado até 31/03/2024\rTravamento do Estoque Efetuado com Sucesso!").arg(Estoque));
    EXPECT_TRUE(trava->bbAbrirEnabled);
    EXPECT_EQ(trava->bbFecharCaption, TTravaEstoque::FecharNaData);

    // A late exit dated before the closing changes the balance, not the snapshot taken.
    saida(dipirona, QDate(2024, 3, 25), 5);
    saida(gaze, QDate(2024, 4, 2), 1);
    // Closing the same date again would now find 100 - 30 - 5 = 65, but the row already taken
    // keeps its 70.
    fecha(Marco);
    EXPECT_EQ(foto(dipirona, Marco), QStringLiteral("70.0000 1.2340"));

    fecha(Abril);
    EXPECT_EQ(travadoEm(dipirona), Abril);
    // The new date gets the balances of that day: the late exit makes 65, and 50 - 10 - 1 makes
    // 39.
    EXPECT_EQ(foto(dipirona, Abril), QStringLiteral("65.0000 1.2340"));
    EXPECT_EQ(foto(gaze, Abril), QStringLiteral("39.0000 2.0000"));

    // An earlier closing leaves the later lock and writes its own snapshot only.
    fecha(QDate(2024, 3, 21));
    EXPECT_EQ(travadoEm(dipirona), Abril);
    // On 21 March only the exit of 30 had happened; the 5 units of the 25th are not in this
    // balance.
    EXPECT_EQ(foto(dipirona, QDate(2024, 3, 21)), QStringLiteral("70.0000 1.2340"));
    EXPECT_EQ(foto(dipirona, Marco), QStringLiteral("70.0000 1.2340"));
    EXPECT_EQ(foto(dipirona, Abril), QStringLiteral("65.0000 1.2340"));
    // The newest date comes first whatever the order of closing, and 31 March appears once
    // although it was closed twice.
    EXPECT_EQ(trava->Fechamentos(), (QList<QDate>{Abril, Marco, QDate(2024, 3, 21)}));
}

TEST_F(TTravaEstoqueTest, ReabrirVoltaAoFechamentoAnteriorEAoFimA2000)
{
    const int dipirona = produto(QStringLiteral("DIPIRONA"));
    entrada(dipirona, QDate(2024, 3, 1), 100, 1);
    saida(dipirona, QDate(2024, 3, 20), 30);
    fecha(Marco);
    fecha(Abril);

    // Reopening removes the latest closing only: its snapshot goes and the lock returns to the
    // closing before it.
    trava->bbAbrirClick();
    EXPECT_EQ(foto(dipirona, Abril), QString());
    EXPECT_NE(foto(dipirona, Marco), QString());
    EXPECT_EQ(travadoEm(dipirona), Marco);
    EXPECT_EQ(a.prompter.texts().last(), QStringLiteral("Estoque nº %1 aberto. Ultima data Travado 31/03/2024").arg(Estoque));

    trava->bbAbrirClick();
    // With no earlier closing to return to, the lock falls back to 1 January 2000 and is not
    // emptied.
    EXPECT_EQ(travadoEm(dipirona), QDate(2000, 1, 1));
    EXPECT_EQ(a.prompter.texts().last(), QStringLiteral("Estoque nº %1 aberto. Ultima data Travado 01/01/2000").arg(Estoque));
    EXPECT_EQ(linhasFoto(), 0);

    // With no closing left, reopening is refused and the lock dates stay.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODSTOK SET TRAVADOEM = '2024-02-01' WHERE PRODUTO = :P"), {{"P", dipirona}});
    // The lock was set by hand to 1 February, so a reopening that went ahead would show by moving
    // it to 2000.
    EXPECT_THROW(trava->bbAbrirClick(), SilentAbort);
    EXPECT_EQ(a.prompter.texts().last(), QStringLiteral("Não há fechamento do estoque para abrir"));
    EXPECT_EQ(travadoEm(dipirona), QDate(2024, 2, 1));

    // A declined confirmation changes nothing either.
    fecha(Marco);
    // The queued "no" takes the place of the default "yes" for this one question.
    a.prompter.answers = {Prompter::mrNo};
    trava->bbAbrirClick();
    EXPECT_NE(foto(dipirona, Marco), QString());
}

TEST_F(TTravaEstoqueTest, FechamentosRecusadosNadaGravam)
{
    const int dipirona = produto(QStringLiteral("DIPIRONA"));
    entrada(dipirona, QDate(2024, 3, 1), 100, 1);
    // An exit on 8 April makes the product eligible for a closing at Abril, so a closing that was
    // not refused would leave a row to be counted.
    saida(dipirona, QDate(2024, 4, 8), 30);

    struct Caso {
        const char *nome;
        QDate data;
        // Held as a variant so that an empty value can stand for "no stock chosen".
        QVariant estoque;
        QString produto;
        QString mensagem;
    };
    // With the clock at 10 April, the 10th and 11th are refused, while the 9th is accepted at the
    // end of the test. The last two cases use a valid date, so only the missing stock or the
    // product text can stop them.
    const Caso casos[] = {
        {"hoje", Hoje, Estoque, {}, QStringLiteral("Data tem que ser inferior a data de ontem")},
        {"amanhã", Hoje.addDays(1), Estoque, {}, QStringLiteral("Data tem que ser inferior a data de ontem")},
        {"sem estoque nem geral", Abril, {}, {}, QStringLiteral("Escolha o Estoque a fechar ou marque Estoque Geral")},
        {"produto não numérico", Abril, Estoque, QStringLiteral("12 OR 1=1"),
         QStringLiteral("Produto inválido: '12 OR 1=1' não é um número")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        trava->dbComboEstoque = c.estoque;
        trava->w_Produto = c.produto;
        a.prompter.shown.clear();
        EXPECT_THROW(fecha(c.data), SilentAbort);
        // Exactly one message means that the refusal came before the user was asked to confirm.
        EXPECT_EQ(a.prompter.texts(), QStringList{c.mensagem});
        EXPECT_EQ(linhasFoto(), 0);
        EXPECT_FALSE(travadoEm(dipirona).isValid());
    }

    // Yesterday is accepted.
    trava->dbComboEstoque = Estoque;
    // The last case left a product text that would have this closing refused too.
    trava->w_Produto.clear();
    fecha(Hoje.addDays(-1));
    EXPECT_NE(foto(dipirona, Hoje.addDays(-1)), QString());
}

// A write the database refuses half-way takes the action's earlier writes with it: a closing
// keeps no position of the products before the refused one (its lock date, claimed first,
// stays), and a reopening keeps the positions it deleted when the lock dates cannot go back.
TEST_F(TTravaEstoqueTest, EscritaRecusadaNoMeioNaoDeixaMetadeDoFechamentoOuDaReabertura)
{
    const int dipirona = produto(QStringLiteral("DIPIRONA"));
    const int gaze = produto(QStringLiteral("GAZE"));
    entrada(dipirona, QDate(2024, 3, 1), 100, 1);
    entrada(gaze, QDate(2024, 3, 1), 50, 2);
    // The closing reads the products by what left in the month, the most first.
    saida(dipirona, QDate(2024, 3, 20), 30);
    // 10 units against 30 put gaze after dipirona, so blocking gaze's row stops the closing when
    // dipirona's has already been written.
    saida(gaze, QDate(2024, 3, 21), 10);
    // Both triggers raise this one exception, so it is created once, outside the loop.
    executa(a.dbs.zelva(), QStringLiteral("CREATE EXCEPTION E_TESTE_TRAVA 'escrita recusada'"));

    // antes brings the stock to the state the action needs, gatilho then makes the database refuse
    // part of the action, and ficamPosicoes tells whether the snapshot rows should be there
    // afterwards.
    struct Caso {
        const char *nome;
        std::function<void()> antes;
        QString gatilho; // refuses the action's second write
        std::function<void()> acao;
        bool ficamPosicoes;
    };
    // The two actions report failure differently: a closing shows a message and returns, a
    // reopening lets DbError through. The second trigger refuses only a lock that moves back, as
    // from 31 March to 1 January 2000.
    const Caso casos[] = {
        {"fechamento recusado na posição da gaze", [] {},
         QStringLiteral("CREATE TRIGGER TESTE_TRAVA FOR POSICAOESTOQUE BEFORE INSERT AS BEGIN "
                        "IF (NEW.CODIGOMM = %1) THEN EXCEPTION E_TESTE_TRAVA; END")
             .arg(gaze),
         [&] {
             fecha(Marco);
             EXPECT_EQ(a.prompter.texts().last(), QStringLiteral("Erro na execução do Travamento do Estoque"));
         },
         false},
        {"reabertura recusada na data de trava", [&] { fecha(Marco); },
         QStringLiteral("CREATE TRIGGER TESTE_TRAVA FOR PRODSTOK BEFORE UPDATE AS BEGIN "
                        "IF (NEW.TRAVADOEM < OLD.TRAVADOEM) THEN EXCEPTION E_TESTE_TRAVA; END"),
         [&] { EXPECT_THROW(trava->bbAbrirClick(), DbError); }, true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts from a stock with no snapshot and no lock, whatever the case before
        // left.
        executa(a.dbs.zelva(), QStringLiteral("DELETE FROM POSICAOESTOQUE WHERE STOK = :S"), {{QStringLiteral("S"), Estoque}});
        executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODSTOK SET TRAVADOEM = NULL WHERE STOK = :S"), {{QStringLiteral("S"), Estoque}});
        c.antes();
        // Created after antes, so the closing that prepares the second case is not exposed to the
        // trigger.
        executa(a.dbs.zelva(), c.gatilho);
        c.acao();
        EXPECT_EQ(foto(dipirona, Marco), c.ficamPosicoes ? QStringLiteral("70.0000 1.0000") : QString());
        EXPECT_EQ(foto(gaze, Marco), c.ficamPosicoes ? QStringLiteral("40.0000 2.0000") : QString());
        // The lock is 31 March in both cases for different reasons: the failed closing had already
        // set it, and the failed reopening could not take it back.
        EXPECT_EQ(travadoEm(dipirona), Marco);
        EXPECT_EQ(travadoEm(gaze), Marco);
        // Both cases use the same trigger name, so it has to be free again for the next one.
        executa(a.dbs.zelva(), QStringLiteral("DROP TRIGGER TESTE_TRAVA"));
    }
}

TEST_F(TTravaEstoqueTest, EstoqueGeralMoveAsDatasDaEmpresaEReabreParaA2000)
{
    const int dipirona = produto(QStringLiteral("DIPIRONA"));
    entrada(dipirona, QDate(2024, 3, 1), 100, 2);
    saida(dipirona, QDate(2024, 3, 20), 30);
    // Estoque stays chosen from SetUp, yet the general choice wins: the snapshot is written under
    // stock 0.
    trava->w_GeralClick(true);
    fecha(Marco);
    for (const char *c : {"DATASTOKENTRADA", "DATASTOKSAIDA", "DATASTOKDEVOLUCAO"})
        EXPECT_EQ(dataEmpresa(c), Marco) << c;
    EXPECT_EQ(foto(dipirona, Marco, 0), QStringLiteral("70.0000 2.0000"));
    EXPECT_FALSE(travadoEm(dipirona).isValid()) << "the general stock leaves the product lock dates";
    EXPECT_TRUE(a.prompter.texts().last().startsWith(QStringLiteral("Estoque nº 0 fechado até 31/03/2024")));

    // This was the only general closing, so all three company dates go back to 1 January 2000.
    trava->bbAbrirClick();
    for (const char *c : {"DATASTOKENTRADA", "DATASTOKSAIDA", "DATASTOKDEVOLUCAO"})
        EXPECT_EQ(dataEmpresa(c), QDate(2000, 1, 1)) << c;
    EXPECT_EQ(a.prompter.texts().last(), QStringLiteral("Estoque geral aberto. Ultima data Travado 01/01/2000"));
}

TEST_F(TTravaEstoqueTest, TodosFechaCadaEstoqueEPerguntaPeloGeral)
{
    const int dipirona = produto(QStringLiteral("DIPIRONA"));
    entrada(dipirona, QDate(2024, 3, 1), 100, 1);
    saida(dipirona, QDate(2024, 3, 20), 30);
    // Read beforehand, because this test does not set the company's date and only needs it to stay
    // unchanged.
    const QDate antes = dataEmpresa("DATASTOKSAIDA");
    trava->w_Todos = true;
    // The answers are used in the order of the questions: yes to the closing, OK to the success
    // message, no to the general stock.
    a.prompter.answers = {Prompter::mrYes, Prompter::mrOk, Prompter::mrNo};
    fecha(Marco);
    EXPECT_EQ(a.prompter.texts(),
              (QStringList{QStringLiteral("Deseja Realmente Fecha o Estoque em 31/03/2024"),
                           QStringLiteral("Todos os Estoques fechados até 31/03/2024\rTravamento do Estoque Efetuado com "
                                          "Sucesso!"),
                           QStringLiteral("Deseja Fechar o Estoque Geral Também?")}));
    EXPECT_EQ(travadoEm(dipirona), Marco);
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM POSICAOESTOQUE WHERE STOK = 0")).toInt(), 0);
    EXPECT_EQ(dataEmpresa("DATASTOKSAIDA"), antes);
    // More than one stock must carry the date; a closing of Estoque alone would give 1.
    EXPECT_GT(le(a.dbs.zelva(), QStringLiteral("SELECT COUNT(DISTINCT STOK) FROM PRODSTOK WHERE TRAVADOEM = '2024-03-31'")).toInt(), 1)
        << "every stock's rows are stamped";
}

TEST_F(TTravaEstoqueTest, ListaDeProdutosFechaAsLinhasBoasENomeiaAsRuins)
{
    const int dipirona = produto(QStringLiteral("DIPIRONA"));
    const int gaze = produto(QStringLiteral("GAZE"));
    // There are no exits here, so a closing by what was issued would leave both products out.
    entrada(dipirona, QDate(2024, 3, 1), 100, 1);
    entrada(gaze, QDate(2024, 3, 1), 10, 1);
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("lista.txt"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("%1\r\n3;\r\n%2\r\n").arg(dipirona).arg(gaze).toLatin1());
    // Closing flushes the text to disk before the screen opens the file.
    f.close();

    // This is the path handed over when the screen asks for a file.
    a.prompter.files = {arquivo};
    trava->w_Data1 = Marco;
    trava->SpeedButton1Click();
    // Products named in the file are snapshot whether or not they were issued.
    EXPECT_EQ(foto(dipirona, Marco), QStringLiteral("100.0000 1.0000"));
    EXPECT_EQ(foto(gaze, Marco), QStringLiteral("10.0000 1.0000"));
    EXPECT_EQ(linhasFoto(), 2);
    EXPECT_EQ(a.prompter.texts().last(), QStringLiteral("Linhas ignoradas, não contêm um código de produto:\rLinha 2: 3;"));
    // The question is asked for each product closed, so twice here; the ignored line does not ask.
    EXPECT_EQ(a.prompter.texts().count(QStringLiteral("Deseja Realmente Fecha o Estoque em 31/03/2024")), 2);
    EXPECT_EQ(trava->w_Produto, QString::number(gaze));
}

TEST_F(TTravaEstoqueTest, PausaACadaVinteLinhasGravadas)
{
    // 41 rows reach the twentieth and the fortieth and leave one over, so two pauses are expected
    // and none for the remainder.
    for (int i = 0; i < 41; ++i) {
        const int p = produto(QStringLiteral("PRODUTO %1").arg(i));
        entrada(p, QDate(2024, 3, 1), 100, 1);
        // The quantities run from 1 to 41, so every product has an exit in the month and none runs
        // out of its 100.
        saida(p, QDate(2024, 3, 20), 1 + i);
    }
    // The choice is in seconds and tempo in milliseconds: 3 becomes 3000.
    trava->w_ProcessoChange(3);
    fecha(Marco);
    EXPECT_EQ(trava->tempo, 3000);
    EXPECT_EQ(pausas, (QList<int>{3000, 3000}));
    // The bar's maximum is the fixed limit of products, not the number found, so it stops at 41
    // without being full.
    EXPECT_EQ(trava->ProgressBarMax, TTravaEstoque::MaisSaidos);
    EXPECT_EQ(trava->ProgressBarPosition, 41);

    // "100%" writes without pausing.
    pausas.clear();
    trava->w_ProcessoChange(0);
    // Another date is closed because the rows for 31 March exist and are not written again; new
    // rows are needed to show that no pause comes between them.
    fecha(QDate(2024, 3, 30));
    EXPECT_TRUE(pausas.isEmpty());
}

// "Abrir ultima data" follows the list of closings shown, whichever box changed it: a dialog
// opened afresh (another day, another workstation) and turned to the general stock can reopen
// the general closing it lists. A closing is listed by its snapshot rows, so the month closed
// here has an exit: without one the general closing would snapshot nothing and list nothing.
TEST_F(TTravaEstoqueTest, AbrirSegueOsFechamentosMostradosAoMarcarEstoqueGeral)
{
    const int dipirona = produto(QStringLiteral("DIPIRONA"));
    entrada(dipirona, QDate(2024, 3, 1), 100, 2);
    saida(dipirona, QDate(2024, 3, 20), 30);
    trava->w_GeralClick(true);
    fecha(Marco);
    ASSERT_EQ(foto(dipirona, Marco, 0), QStringLiteral("70.0000 2.0000"));

    // A second screen on the same data knows nothing of the first one's choices and finds the
    // closing only in the database. It needs the fixed clock as well.
    TTravaEstoque outra(*a.dados);
    outra.Hoje = [] { return Hoje; };
    outra.FormActivate();
    EXPECT_FALSE(outra.bbAbrirEnabled) << "no stock chosen yet";

    // The steps run in this order on one screen, each starting from what the one before left.
    // Estoque itself has no closing, so the list is empty whenever the general choice is off.
    const struct {
        const char *passo;
        std::function<void()> faz;
        QList<QDate> lista;
        bool abrir;
    } passos[] = {
        {"Estoque Geral marcado", [&] { outra.w_GeralClick(true); }, {Marco}, true},
        {"o estoque escolhido, sem fechamento", [&] { outra.w_GeralClick(false); outra.dbComboEstoqueClick(Estoque); },
         {}, false},
        {"Estoque Geral marcado de novo", [&] { outra.w_GeralClick(true); }, {Marco}, true},
        {"Estoque Geral desmarcado", [&] { outra.w_GeralClick(false); }, {}, false},
    };
    for (const auto &p : passos) {
        SCOPED_TRACE(p.passo);
        p.faz();
        EXPECT_EQ(outra.Fechamentos(), p.lista);
        // The button has to agree with the list at every step: enabled with a closing shown,
        // disabled with none.
        EXPECT_EQ(outra.bbAbrirEnabled, p.abrir);
    }

    // The last step left the general choice off; it must be on again for the reopening to act on
    // the general closing.
    outra.w_GeralClick(true);
    outra.bbAbrirClick();
    EXPECT_EQ(dataEmpresa("DATASTOKSAIDA"), QDate(2000, 1, 1));
    EXPECT_EQ(a.prompter.texts().last(), QStringLiteral("Estoque geral aberto. Ultima data Travado 01/01/2000"));
    // The list is refreshed by the reopening itself, without another click on a box.
    EXPECT_TRUE(outra.Fechamentos().isEmpty());
}

} // namespace
