// Converting a listed prescription part into an exit on copies of the demo databases: the lines
// per kit item, the refusals, the marks of the prescription lines, two workstations converting
// the same part, the intravenous solutions, the alignment pass and the viewer's own rules.

#include "AmbientePrescricaoSaida.h"

#include "core/TDados.h"
#include "data/DbError.h"
#include "core/TSGBD.h"
#include "data/ContagemDeComandos.h"
#include "documento/CorteDeConfirmacao.h"
#include "estoque/ReservaPedido.h"

#include <stdexcept>

namespace {

class ConversaoSaida : public PrescricaoSaida {};

TEST_F(ConversaoSaida, LinesPerItemFollowDosesKitQuantityAndTheTotalSetting)
{
    struct Caso {
        const char *nome;
        QString total;      // DISPENSAQUANTTOTAL
        QString unitario;   // the kit's UNITARIO
        bool multidose;
        std::vector<double> esperadas;
    };
    const std::vector<Caso> casos{
        {"3 per dose x 8/8 h x 2 per kit: 18 lines of 1", QStringLiteral("N"), QStringLiteral("N"), false, std::vector<double>(18, 1.0)},
        {"the same in one line", QStringLiteral("S"), QStringLiteral("N"), false, {18.0}},
        {"a unit kit gives one", QStringLiteral("N"), QStringLiteral("S"), false, {1.0}},
        {"a multidose product gives one", QStringLiteral("S"), QStringLiteral("N"), true, {1.0}},
    };
    for (const Caso &c : casos) {
        executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET MULTIDOSE = :M WHERE NUMERO = :P"),
                {{QStringLiteral("M"), c.multidose ? QStringLiteral("S") : QStringLiteral("N")}, {QStringLiteral("P"), p1}});
        const int k = kit({{p1, 2}}, c.unitario);
        const qint64 n = prescricao(atendimento(1));
        const qint64 seq = linha(n, {.kit = k, .quantidade = 3, .posologia = QStringLiteral("8/8 h")});
        TCad_Saida &s = tela();
        s.Config.DISPENSAQUANTTOTAL = c.total;
        const qint64 cod = converte(s, n);
        ASSERT_NE(cod, 0) << c.nome;
        EXPECT_EQ(quantidades(cod), c.esperadas) << c.nome;
        EXPECT_EQ(marca(seq), QVariant(cod)) << c.nome;
        EXPECT_EQ(s.Saida1.fieldByName("PRESCRICAO").asLargeInt(), n);
        EXPECT_EQ(s.Saida1.fieldByName("PEDIDO").asInteger(), 1);
        EXPECT_EQ(s.Saida1.fieldByName("CCUSTO").asInteger(), 8);
        saida.reset();
    }
}

TEST_F(ConversaoSaida, RefusalsBeforeAnythingIsWritten)
{
    const int k = kit({{p1, 1}});
    const qint64 existente = conta(QStringLiteral("SELECT MIN(CODSAIDA) FROM SAIDA1 WHERE CODSAIDA > :C"), 0);
    struct Caso {
        const char *nome;
        QVariant marca;
        QString impresso;
        bool estoquePaciente;
        const char *mensagem; // nullptr: converts
    };
    const std::vector<Caso> casos{
        {"printed automatically (0) converts", 0, QStringLiteral("S"), true, nullptr},
        {"dropped for discharge", -1, QStringLiteral("S"), true, "Já dispensado"},
        {"dispensed by an exit or a request", existente, QStringLiteral("S"), true, "Já dispensado"},
        {"not finalised", QVariant(), QStringLiteral("N"), true, "Prescrição não está finalizada"},
        {"a stock that does not dispense to patients", QVariant(), QStringLiteral("S"), false,
         "Estoque não pode dispensar itens para pacientes"},
    };
    for (const Caso &c : casos) {
        const qint64 n = prescricao(atendimento(1), c.impresso);
        const qint64 seq = linha(n, {.kit = k, .numeroref = c.marca});
        TCad_Saida &s = tela();
        s.GrupoPacienteHabilitado = c.estoquePaciente;
        const int exits = conta(QStringLiteral("SELECT COUNT(*) FROM SAIDA1 WHERE CODSAIDA > :C"), 0);
        a.prompter.shown.clear();
        const qint64 cod = converte(s, n);
        if (!c.mensagem) {
            EXPECT_NE(cod, 0) << c.nome;
            EXPECT_EQ(marca(seq), QVariant(cod)) << c.nome;
        } else {
            EXPECT_EQ(a.prompter.texts(), QStringList{QString::fromUtf8(c.mensagem)}) << c.nome;
            EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM SAIDA1 WHERE CODSAIDA > :C"), 0), exits) << c.nome;
            EXPECT_EQ(marca(seq), c.marca) << c.nome;
        }
        saida.reset();
    }
}

TEST_F(ConversaoSaida, IfNeededItemsAreMarkedWithoutLinesAndMissingProductsStayOpen)
{
    parametro(QStringLiteral("DispensaSeNec"), QStringLiteral("S"));
    parametro(QStringLiteral("DispensaSeACM"), QStringLiteral("S"));
    const qint64 fora = executa(a.dbs.fatura(), QStringLiteral("INSERT INTO MATMED (CODIGOMM, A_NOME) VALUES (0, 'SO NO FATURAMENTO') RETURNING CODIGOMM"), {})
                            .toLongLong();
    const int k = kit({{p1, 1}});
    const int semProduto = kit({{fora, 1}});
    const qint64 n = prescricao(atendimento(1));
    const qint64 seNec = linha(n, {.kit = k, .posologia = QStringLiteral("Se necessário")});
    const qint64 flag = linha(n, {.kit = k, .seNecessario = QStringLiteral("s")});
    const qint64 acm = linha(n, {.kit = k, .posologia = QStringLiteral("a.c.m. 6/6h")});
    const qint64 normal = linha(n, {.kit = k, .posologia = QStringLiteral("12/12 h")});
    const qint64 faltando = linha(n, {.kit = semProduto});
    const qint64 suspensa = linha(n, {.kit = k, .suspenso = QStringLiteral("S")});
    TCad_Saida &s = tela();
    const qint64 cod = converte(s, n);
    ASSERT_NE(cod, 0);
    EXPECT_EQ(linhas(cod), (std::vector<std::pair<qint64, double>>{{p1, 1}, {p1, 1}}));
    for (qint64 l : {seNec, flag, acm, normal})
        EXPECT_EQ(marca(l), QVariant(cod)) << l;
    EXPECT_TRUE(marca(faltando).isNull()) << "no catalogue product: no line and no mark";
    EXPECT_TRUE(marca(suspensa).isNull());

    // A part whose only kit has no catalogue product stays open: it can be converted again.
    const qint64 n2 = prescricao(atendimento(1), QStringLiteral("S"), 1);
    const qint64 so = linha(n2, {.kit = semProduto});
    const qint64 vazia = converte(s, n2);
    ASSERT_NE(vazia, 0);
    EXPECT_TRUE(linhas(vazia).empty());
    EXPECT_TRUE(marca(so).isNull());
    s.Prescricoes.w_ProcessaClick();
    ASSERT_TRUE(s.Prescricoes.NotaMed.locate(QStringLiteral("A_NOTAMED;PARCELA"), QVariantList{n2, 1}));
    EXPECT_TRUE(s.Prescricoes.NotaMed.fieldByName("NUMEROREF").isNull());
}

TEST_F(ConversaoSaida, TwoWorkstationsConvertingThePartGiveOneExit)
{
    const int k = kit({{p1, 1}});
    const qint64 n = prescricao(atendimento(1));
    const qint64 seq = linha(n, {.kit = k});
    TCad_Saida &primeira = tela();
    primeira.Prescricoes.w_ProcessaClick();

    // The second workstation: its own connections to the same databases, its list read before
    // the first one converted.
    TSGBD sgbd2(a.dbs.folder());
    TDados dados2(sgbd2, a.ctx);
    a.ctx.dados = a.dados.get();
    TCad_Saida segunda(dados2);
    segunda.Config.DISPENSAQUANTTOTAL = QStringLiteral("N");
    segunda.Prescricoes.FiltroPrescricao = primeira.Prescricoes.FiltroPrescricao;
    segunda.Prescricoes.ImprimeFicha = primeira.Prescricoes.ImprimeFicha;
    segunda.Prescricoes.w_ProcessaClick();
    ASSERT_TRUE(segunda.Prescricoes.NotaMed.locate(QStringLiteral("A_NOTAMED;PARCELA"), QVariantList{n, 1}));

    // A third workstation claiming the part at this very instant (its claim not committed yet):
    // the second is told so and writes nothing.
    const int todas = conta(QStringLiteral("SELECT COUNT(*) FROM SAIDA1 WHERE CODSAIDA > :C"), 0);
    const qint64 mostradaAntes = segunda.NumeroMostrado();
    {
        Transaction terceira(a.dbs.fatura());
        Query segura(terceira);
        segura.setSql(QStringLiteral("UPDATE NOTAMED2 SET NUMEROREF = 0 WHERE A_NOTAMED = :N"));
        segura.setParam(QStringLiteral("N"), n);
        segura.exec();
        a.prompter.shown.clear();
        segunda.Prescricoes.DBGridPDblClick();
        EXPECT_EQ(a.prompter.texts(), QStringList{QStringLiteral("Prescrição sendo dispensada em outra estação neste momento.\r"
                                                                 "Nada foi gravado nesta estação.")});
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM SAIDA1 WHERE CODSAIDA > :C"), 0), todas);
        EXPECT_EQ(segunda.NumeroMostrado(), mostradaAntes);
        terceira.rollback();
    }

    const qint64 cod = converte(primeira, n);
    ASSERT_NE(cod, 0);
    const int exits = conta(QStringLiteral("SELECT COUNT(*) FROM SAIDA1 WHERE PRESCRICAO = :C"), n);
    a.prompter.shown.clear();
    segunda.Prescricoes.DBGridPDblClick();
    // The loser is told who converted it, writes nothing and stays on its own exit.
    ASSERT_EQ(a.prompter.texts().size(), 1);
    EXPECT_TRUE(a.prompter.texts().front().startsWith(QStringLiteral("Já dispensado\rSaída nº %1").arg(cod)))
        << a.prompter.texts().front().toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM SAIDA1 WHERE PRESCRICAO = :C"), n), exits);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM SAIDA1 WHERE CODSAIDA > :C"), 0), todas + 1);
    EXPECT_EQ(segunda.NumeroMostrado(), mostradaAntes);
    EXPECT_EQ(marca(seq), QVariant(cod));
    EXPECT_EQ(linhas(cod).size(), 1u);
    segunda.Saida1.close();
    segunda.Saida2.close();
}

// A workstation that went away between claiming the part's lines and issuing them leaves an
// empty exit holding the prescription. The next opening of the screen removes the exit and
// gives the lines back, so the part can still be dispensed; an exit that issued its lines, or
// one of another workstation still at work, keeps what it holds.
TEST_F(ConversaoSaida, AnExitLeftBetweenTheClaimAndItsLinesGivesThePrescriptionBack)
{
    const int k = kit({{p1, 1}});
    const auto cabecalho = [](OutraEstacao &e, qint64 n, const QDateTime &quando) {
        return e.executa(QStringLiteral("INSERT INTO SAIDA1 (CODSAIDA, PEDIDO, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, STOK, "
                                        "TIPOSAIDA, PRESCRICAO, IP, DATA1) VALUES (0, 1, 8, :D, :D, 1, 1, '1', '1', :N, "
                                        "'10.0.0.99', :D) RETURNING CODSAIDA"),
                         {{QStringLiteral("D"), quando}, {QStringLiteral("N"), n}})
            .toLongLong();
    };
    const qint64 largada = prescricao(atendimento(1));
    const qint64 seqLargada = linha(largada, {.kit = k});
    OutraEstacao foi(a.dbs);
    const qint64 vazia = cabecalho(foi, largada, QDateTime::currentDateTime().addSecs(-600));
    foi.sai();
    executa(a.dbs.fatura(), QStringLiteral("UPDATE NOTAMED2 SET NUMEROREF = :C WHERE SEQUENCIA = :S"),
           {{QStringLiteral("C"), vazia}, {QStringLiteral("S"), seqLargada}});

    const qint64 emCurso = prescricao(atendimento(1), QStringLiteral("S"), 1);
    const qint64 seqEmCurso = linha(emCurso, {.kit = k});
    OutraEstacao trabalhando(a.dbs);
    const qint64 recente = cabecalho(trabalhando, emCurso, QDateTime::currentDateTime().addSecs(-60));
    executa(a.dbs.fatura(), QStringLiteral("UPDATE NOTAMED2 SET NUMEROREF = :C WHERE SEQUENCIA = :S"),
           {{QStringLiteral("C"), recente}, {QStringLiteral("S"), seqEmCurso}});

    // A sweep without the main database (the return screen's, were it given none) cannot give
    // the lines back, so it leaves the exit for one that can.
    ReservaPedido::limpaAbandonadas(a.dbs.zelva());
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM SAIDA1 WHERE CODSAIDA = :C"), vazia), 1);
    EXPECT_EQ(marca(seqLargada), QVariant(vazia));

    TCad_Saida &s = tela();
    s.Cria(); // as the window opens the screen
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM SAIDA1 WHERE CODSAIDA = :C"), vazia), 0);
    EXPECT_TRUE(marca(seqLargada).isNull());
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM SAIDA1 WHERE CODSAIDA = :C"), recente), 1);
    EXPECT_EQ(marca(seqEmCurso), QVariant(recente));

    const qint64 cod = converte(s, largada);
    ASSERT_NE(cod, 0);
    EXPECT_EQ(marca(seqLargada), QVariant(cod));
    EXPECT_EQ(linhas(cod).size(), 1u);
}

// A workstation killed in the middle of a conversion loses what it had not committed. What it
// had committed must tell the lines it reached from those it only claimed: while the second
// kit is being read, the committed picture holds the first kit's line and, as pending, only
// the kits not reached. The next opening of that workstation's exit screen gives those back
// and keeps the exit with what it issued; a conversion whose attachment is still alive keeps
// its claim.
TEST_F(ConversaoSaida, AConversionCutMidwayGivesBackOnlyTheLinesItHadNotReached)
{
    parametro(QStringLiteral("codigodebarra"), QStringLiteral("1"));
    const int k = kit({{p1, 1}});
    const qint64 n = prescricao(atendimento(1));
    const std::vector<qint64> seqs{linha(n, {.kit = k}), linha(n, {.kit = k}), linha(n, {.kit = k})};
    const auto pendentes = [this](qint64 cod) {
        std::vector<qint64> v;
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        q.setSql(QStringLiteral("SELECT SEQUENCIA FROM PRESCRICAOCONVERSAO WHERE CODSAIDA = :C ORDER BY SEQUENCIA"));
        q.setParam(QStringLiteral("C"), cod);
        for (q.open(); !q.eof(); q.next())
            v.push_back(q.value(0).toLongLong());
        return v;
    };
    TCad_Saida &s = tela();
    int leituras = 0;
    qint64 emConversao = 0;
    std::vector<qint64> pendentesNoSegundo;
    std::vector<std::pair<qint64, double>> linhasNoSegundo;
    s.CodigoBarras.MostraCaptura = [&](const QString &) {
        if (++leituras == 2) {
            // What a kill here would leave: only what is committed.
            emConversao = s.SaidaMostrada();
            pendentesNoSegundo = pendentes(emConversao);
            linhasNoSegundo = linhas(emConversao);
        }
        a.dados->CodigoBarra = 7891000000000.0 + leituras;
        a.dados->CodigoMM = int(p1);
        s.CodigoBarras.CodigodeBarra();
    };
    const qint64 cod = converte(s, n);
    ASSERT_NE(cod, 0);
    EXPECT_EQ(emConversao, cod);
    EXPECT_EQ(pendentesNoSegundo, (std::vector<qint64>{seqs[1], seqs[2]}));
    EXPECT_EQ(linhasNoSegundo.size(), 1u);
    EXPECT_TRUE(pendentes(cod).empty()) << "a conversion that ends leaves nothing pending";
    for (qint64 seq : seqs)
        EXPECT_EQ(marca(seq), QVariant(cod));

    // The same picture left by a workstation that is gone (its attachment no longer exists),
    // and one by a workstation still converting (this test's own attachment stands for it).
    const auto cortada = [&](const QVariant &conexao) {
        const qint64 outra = prescricao(atendimento(1), QStringLiteral("S"), 5);
        const std::vector<qint64> l{linha(outra, {.kit = k}), linha(outra, {.kit = k}), linha(outra, {.kit = k})};
        const qint64 saida = le(a.dbs.zelva(),
                                QStringLiteral("INSERT INTO SAIDA1 (CODSAIDA, PEDIDO, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, "
                                               "STOK, TIPOSAIDA, PRESCRICAO, IP, DATA1) VALUES (0, 1, 8, :D, :D, 1, 1, '1', '1', :N, "
                                               ":IP, :D) RETURNING CODSAIDA"),
                                {{QStringLiteral("D"), QDateTime::currentDateTime().addSecs(-600)},
                                 {QStringLiteral("N"), outra}, {QStringLiteral("IP"), a.ctx.IPMaquina}})
                                 .toLongLong();
        executa(a.dbs.zelva(), QStringLiteral("INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, DATA, CCUSTO) "
                                              "VALUES (0, :C, :P, 1, CURRENT_DATE, 8)"),
                {{QStringLiteral("C"), saida}, {QStringLiteral("P"), p1}});
        for (qint64 seq : l)
            executa(a.dbs.fatura(), QStringLiteral("UPDATE NOTAMED2 SET NUMEROREF = :C WHERE SEQUENCIA = :S"),
                    {{QStringLiteral("C"), saida}, {QStringLiteral("S"), seq}});
        for (qint64 seq : {l[1], l[2]})
            executa(a.dbs.zelva(), QStringLiteral("INSERT INTO PRESCRICAOCONVERSAO (CODSAIDA, SEQUENCIA, ANTERIOR, CONEXAO) "
                                                  "VALUES (:C, :S, NULL, %1)").arg(conexao.toString()),
                    {{QStringLiteral("C"), saida}, {QStringLiteral("S"), seq}});
        return std::pair{saida, l};
    };
    const auto [morta, linhasMorta] = cortada(QStringLiteral("-1"));
    const auto [viva, linhasViva] = cortada(QStringLiteral("CURRENT_CONNECTION"));

    TCad_Saida &depois = tela();
    depois.Cria(); // as the window opens the screen
    EXPECT_EQ(linhas(morta).size(), 1u) << "the exit keeps what it issued";
    EXPECT_EQ(marca(linhasMorta[0]), QVariant(morta));
    EXPECT_TRUE(marca(linhasMorta[1]).isNull());
    EXPECT_TRUE(marca(linhasMorta[2]).isNull());
    EXPECT_TRUE(pendentes(morta).empty());
    for (qint64 seq : linhasViva)
        EXPECT_EQ(marca(seq), QVariant(viva));
    EXPECT_EQ(pendentes(viva), (std::vector<qint64>{linhasViva[1], linhasViva[2]}));
}

// A conversion cut after its first kit leaves that line with its exit and the others claimed;
// once the sweep gives those back, the part's row offers them again: the list shows no exit
// for it, a double-click converts the given-back lines into a new exit, and the line already
// issued keeps its own. Partly dispensed, the part is not printed again by the automatic
// printing, which would mark every line of it.
TEST_F(ConversaoSaida, LinesGivenBackAfterACutConversionConvertAgainFromTheList)
{
    const int k = kit({{p1, 1}});
    const qint64 n = prescricao(atendimento(1));
    const std::vector<qint64> l{linha(n, {.kit = k}), linha(n, {.kit = k}), linha(n, {.kit = k})};
    OutraEstacao cortada(a.dbs);
    const qint64 primeira = cortada.executa(
        QStringLiteral("INSERT INTO SAIDA1 (CODSAIDA, PEDIDO, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, STOK, TIPOSAIDA, "
                       "PRESCRICAO, IP, DATA1) VALUES (0, 1, 8, :D, :D, 1, 1, '1', '1', :N, :IP, :D) RETURNING CODSAIDA"),
        {{QStringLiteral("D"), QDateTime::currentDateTime().addSecs(-600)}, {QStringLiteral("N"), n},
         {QStringLiteral("IP"), a.ctx.IPMaquina}})
                                .toLongLong();
    for (qint64 seq : {l[1], l[2]})
        cortada.executa(QStringLiteral("INSERT INTO PRESCRICAOCONVERSAO (CODSAIDA, SEQUENCIA, ANTERIOR, CONEXAO) "
                                       "VALUES (:C, :S, NULL, CURRENT_CONNECTION)"),
                        {{QStringLiteral("C"), primeira}, {QStringLiteral("S"), seq}});
    for (qint64 seq : l)
        executa(a.dbs.fatura(), QStringLiteral("UPDATE NOTAMED2 SET NUMEROREF = :C WHERE SEQUENCIA = :S"),
                {{QStringLiteral("C"), primeira}, {QStringLiteral("S"), seq}});
    cortada.executa(QStringLiteral("INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, DATA, CCUSTO) "
                                   "VALUES (0, :C, :P, 1, CURRENT_DATE, 8)"),
                    {{QStringLiteral("C"), primeira}, {QStringLiteral("P"), p1}});
    cortada.sai();

    TCad_Saida &s = tela();
    s.Cria(); // the sweep of the screen's opening
    ASSERT_EQ(marca(l[0]), QVariant(primeira));
    ASSERT_TRUE(marca(l[1]).isNull());
    ASSERT_TRUE(marca(l[2]).isNull());

    s.Prescricoes.w_ProcessaClick();
    ASSERT_TRUE(s.Prescricoes.NotaMed.locate(QStringLiteral("A_NOTAMED;PARCELA"), QVariantList{n, 1}));
    EXPECT_TRUE(s.Prescricoes.NotaMed.fieldByName("NUMEROREF").isNull());
    EXPECT_TRUE(s.Prescricoes.TimerPrescricaoImpTimer().empty());
    EXPECT_EQ(marca(l[0]), QVariant(primeira)) << "not marked printed over its exit";

    a.prompter.shown.clear();
    const qint64 segunda = converte(s, n);
    ASSERT_NE(segunda, 0) << a.prompter.texts().join(u'|').toStdString();
    EXPECT_NE(segunda, primeira);
    EXPECT_EQ(linhas(segunda).size(), 2u);
    EXPECT_EQ(marca(l[0]), QVariant(primeira));
    EXPECT_EQ(marca(l[1]), QVariant(segunda));
    EXPECT_EQ(marca(l[2]), QVariant(segunda));

    // Every line dispensed: the part shows an exit and is not converted a third time.
    a.prompter.shown.clear();
    EXPECT_EQ(converte(s, n), 0);
    EXPECT_EQ(a.prompter.texts(), QStringList{QStringLiteral("Já dispensado")});
}

TEST_F(ConversaoSaida, TheNewExitIsFilledEvenWhenAnotherExitNamesThePart)
{
    const int k = kit({{p1, 1}});
    const qint64 n = prescricao(atendimento(1));
    linha(n, {.kit = k});
    NovaSaida antiga;
    antiga.prescricao = int(n);
    antiga.pedido = 1;
    const qint64 velha = criaSaida(antiga);
    const auto antes = linhas(velha);
    TCad_Saida &s = tela();
    const qint64 cod = converte(s, n);
    ASSERT_NE(cod, 0);
    EXPECT_NE(cod, velha);
    EXPECT_EQ(linhas(cod).size(), 1u);
    EXPECT_EQ(linhas(velha), antes);
}

TEST_F(ConversaoSaida, RefusedLinesAreNotedAndPendingAndTheKitLineIsStillMarked)
{
    parametro(QStringLiteral("GradeItensPendentes"), QStringLiteral("S"));
    recusaNegativo(true);
    defineSaldo(p2, 0);
    const int k = kit({{p1, 1}, {p2, 1}});
    const qint64 n = prescricao(atendimento(1));
    const qint64 seq = linha(n, {.kit = k});
    TCad_Saida &s = tela();
    const qint64 cod = converte(s, n);
    ASSERT_NE(cod, 0);
    EXPECT_EQ(linhas(cod), (std::vector<std::pair<qint64, double>>{{p1, 1}}));
    EXPECT_EQ(marca(seq), QVariant(cod));
    const QString obs = le(a.dbs.zelva(), QStringLiteral("SELECT OBSERVACAO FROM SAIDA1 WHERE CODSAIDA = :C"),
                           {{QStringLiteral("C"), cod}})
                            .toString();
    EXPECT_TRUE(obs.contains(QString::number(p2) + u'-' + nomeProduto(p2) + QStringLiteral(" não foi dispensado"))) << obs.toStdString();
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM SAIDAPENDENTE WHERE ITEM = :P AND PEDIDO = :N"),
                 {{QStringLiteral("P"), p2}, {QStringLiteral("N"), n}})
                  .toInt(),
              1);
}

// An error that stops a conversion half-way (here the pending-items list refusing its row)
// reaches the user; the line already issued keeps the exit's mark and the lines not reached go
// back to the prescription, so that another exit can still dispense them.
TEST_F(ConversaoSaida, AConversionStoppedByAnErrorGivesTheLinesNotReachedBack)
{
    parametro(QStringLiteral("GradeItensPendentes"), QStringLiteral("S"));
    recusaNegativo(true);
    defineSaldo(p2, 0);
    executa(a.dbs.zelva(), QStringLiteral("CREATE EXCEPTION E_TESTE_PENDENTES 'Lista de pendentes fora do ar'"));
    executa(a.dbs.zelva(), QStringLiteral("CREATE TRIGGER TESTE_PENDENTES FOR SAIDAPENDENTE BEFORE INSERT AS\n"
                                          "BEGIN EXCEPTION E_TESTE_PENDENTES; END"));
    const int comSaldo = kit({{p1, 1}});
    const int semSaldo = kit({{p2, 1}});
    const qint64 n = prescricao(atendimento(1));
    const qint64 primeira = linha(n, {.kit = comSaldo});
    const qint64 recusada = linha(n, {.kit = semSaldo});
    const qint64 seguinte = linha(n, {.kit = comSaldo});
    TCad_Saida &s = tela();
    s.Prescricoes.w_ProcessaClick();
    ASSERT_TRUE(s.Prescricoes.NotaMed.locate(QStringLiteral("A_NOTAMED;PARCELA"), QVariantList{n, 1}));
    EXPECT_THROW(s.Prescricoes.DBGridPDblClick(), DbError);
    const qint64 cod = le(a.dbs.zelva(), QStringLiteral("SELECT MAX(CODSAIDA) FROM SAIDA1 WHERE PRESCRICAO = :N"),
                          {{QStringLiteral("N"), n}})
                           .toLongLong();
    ASSERT_GT(cod, 0);
    EXPECT_EQ(linhas(cod), (std::vector<std::pair<qint64, double>>{{p1, 1}}));
    EXPECT_EQ(marca(primeira), QVariant(cod));
    EXPECT_TRUE(marca(recusada).isNull());
    EXPECT_TRUE(marca(seguinte).isNull());
}

TEST_F(ConversaoSaida, SolutionsOfPartOneBecomeLines)
{
    parametro(QStringLiteral("Venoclise9"), QString::number(p2));
    parametro(QStringLiteral("Venoclise1"), QString::number(p1));
    const int k = kit({{p1, 1}});
    const qint64 n = prescricao(atendimento(1));
    linha(n, {.kit = k, .parcela = 1});
    linha(n, {.kit = k, .parcela = 2});
    const auto solucao = [&](const char *nome, const char *tamanho, QVariant quantidade) {
        executa(a.dbs.fatura(), QStringLiteral("INSERT INTO NOTAMED12 (INDICE, PRESCRICAO, SEQUENCIA, SOLUCAO, APRESENTACAO, QUANTIDADE) "
                              "VALUES (0, :N, 1, :S, :T, :Q)"),
               {{QStringLiteral("N"), n}, {QStringLiteral("S"), QString::fromUtf8(nome)},
                {QStringLiteral("T"), QString::fromUtf8(tamanho)}, {QStringLiteral("Q"), quantidade}});
    };
    solucao("Glicosada 5%", "500ml", 2);
    solucao("Glicosada 5%", "1000ml", 1);
    solucao(" Ringer lactato ", "500ml", QVariant());
    solucao("Glicosada 10%", "500ml", 1); // Venoclise7 is not set
    TCad_Saida &s = tela();
    const qint64 parte1 = converte(s, n, 1);
    ASSERT_NE(parte1, 0);
    EXPECT_EQ(linhas(parte1), (std::vector<std::pair<qint64, double>>{{p1, 1}, {p2, 2}, {p1, 1}}));
    const qint64 parte2 = converte(s, n, 2);
    ASSERT_NE(parte2, 0);
    EXPECT_EQ(linhas(parte2), (std::vector<std::pair<qint64, double>>{{p1, 1}})) << "solutions go with part 1 only";
}

TEST_F(ConversaoSaida, AlignmentRemovesNegativeLinesAndShowsItsErrors)
{
    const int k = kit({{p1, 1}});
    const qint64 n = prescricao(atendimento(1));
    linha(n, {.kit = k});
    TCad_Saida &s = tela();
    const qint64 cod = converte(s, n);
    ASSERT_NE(cod, 0);

    // A line that left the balance negative in a stock that no longer accepts it.
    defineSaldo(p1, -1);
    recusaNegativo(false);
    a.prompter.shown.clear();
    s.AbreSaida(cod);
    s.Prescricoes.AlinhaItensPrescricao();
    ASSERT_EQ(a.prompter.shown.size(), 1u);
    EXPECT_TRUE(a.prompter.shown[0].text.endsWith(QStringLiteral("deixar os saldos do estoque negativos. (6350)")));
    EXPECT_TRUE(linhas(cod).empty());

    // A line the database refuses to align: the pass stops and says why.
    defineSaldo(p1, 50);
    a.ctx.AceitaSaldoNegativo = QStringLiteral("S");
    ASSERT_TRUE(gravaLinha(s, p1, 1));
    executa(a.dbs.zelva(), QStringLiteral("UPDATE SAIDA2 SET CCUSTO = 9 WHERE CODSAIDA = :C"), {{QStringLiteral("C"), cod}});
    executa(a.dbs.zelva(), QStringLiteral("CREATE EXCEPTION E_ALINHA 'linha travada'"), {});
    executa(a.dbs.zelva(), QStringLiteral("CREATE TRIGGER SAIDA2_TRAVA FOR SAIDA2 BEFORE UPDATE AS BEGIN EXCEPTION E_ALINHA; END"), {});
    a.prompter.shown.clear();
    s.AbreSaida(cod);
    s.Prescricoes.AlinhaItensPrescricao();
    ASSERT_EQ(a.prompter.shown.size(), 1u);
    EXPECT_TRUE(a.prompter.shown[0].text.contains(QStringLiteral("linha travada"))) << a.prompter.shown[0].text.toStdString();
}

TEST_F(ConversaoSaida, DischargedPatientsRowDropsOnlyWhatWasNotDispensed)
{
    const int k = kit({{p1, 1}});
    const qint64 cps = atendimento(1);
    executa(a.dbs.fatura(), QStringLiteral("UPDATE CPS1 SET MOTIVO = 1 WHERE CODIGOCPS = :C"), {{QStringLiteral("C"), cps}});
    const qint64 n = prescricao(cps);
    const qint64 aberta = linha(n, {.kit = k, .parcela = 1});
    const qint64 dispensada = linha(n, {.kit = k, .parcela = 2, .numeroref = 555});
    TCad_Saida &s = tela();
    s.Prescricoes.w_ProcessaClick();
    ASSERT_TRUE(s.Prescricoes.NotaMed.locate(QStringLiteral("A_NOTAMED;PARCELA"), QVariantList{n, 1}));
    a.prompter.answers = {Prompter::mrYes};
    s.Prescricoes.DBGridPDblClick();
    ASSERT_EQ(a.prompter.shown.size(), 1u);
    EXPECT_TRUE(a.prompter.shown[0].text.startsWith(QStringLiteral("Deseja eliminar da tela esta prescrição.")));
    EXPECT_EQ(marca(aberta), QVariant(-1));
    EXPECT_EQ(marca(dispensada), QVariant(555)) << "the exit that dispensed it stays";
}

TEST_F(ConversaoSaida, ViewerAsksForACostCentreAndKeepsTheBedsForOutpatients)
{
    const int k = kit({{p1, 1}});
    const int ccustoLeito = 8;
    const int leito = executa(a.dbs.fatura(), QStringLiteral("INSERT INTO LEITOS (LEITO, A_NOME, CCUSTO) VALUES (GEN_ID(GEN_LEITOS, 1), 'LEITO T', :C) "
                                            "RETURNING LEITO"),
                             {{QStringLiteral("C"), ccustoLeito}})
                          .toInt();
    const qint64 internado = atendimento(3);
    // The attendance shows with its insurer and responsible physician.
    executa(a.dbs.fatura(), QStringLiteral("UPDATE CPS1 SET CONVENIO = (SELECT MIN(CONVENIO) FROM CONVENIO), "
                          "MEDRESP = (SELECT MIN(A_MEDICOS) FROM MEDICOS) WHERE CODIGOCPS = :C"),
           {{QStringLiteral("C"), internado}});
    executa(a.dbs.fatura(), QStringLiteral("INSERT INTO INTER4 (INTER4NO, CODIGOINT, LEITO, DATA, HORA) VALUES (0, :C, :L, :D, :D)"),
           {{QStringLiteral("C"), internado}, {QStringLiteral("L"), leito}, {QStringLiteral("D"), Dia.startOfDay()}});
    const qint64 n1 = prescricao(internado);
    linha(n1, {.kit = k});
    linha(n1, {.kit = 999999}); // a kit not registered is not shown
    const qint64 n2 = prescricao(atendimento(1));
    linha(n2, {.kit = k});

    TCad_Saida &s = tela();
    TMostraPrescricao &v = TMostraPrescricao::Instancia(a.ctx, a.dados->sgbd().TransFatura(), a.dados->sgbd().TransZelva(), &s);
    EXPECT_EQ(&TMostraPrescricao::Instancia(a.ctx, a.dados->sgbd().TransFatura(), a.dados->sgbd().TransZelva(), nullptr), &v) << "one for the program";
    v.Prepara(n1, 1);
    v.FormActivate();
    EXPECT_EQ(v.NotaMed2.recordCount(), 1);
    EXPECT_EQ(v.CCusto.toInt(), ccustoLeito);
    v.Prepara(n2, 1);
    v.FormActivate();
    EXPECT_EQ(v.CCusto.toInt(), ccustoLeito) << "an outpatient keeps the previous cost centre";
    v.CCusto = QVariant();
    a.prompter.shown.clear();
    EXPECT_FALSE(v.BitBtn1Click());
    EXPECT_EQ(a.prompter.texts(), QStringList{QStringLiteral("É necessário definir o centro de custo da saída.")});

    // Leaving the viewer without confirming writes nothing.
    confirma = false;
    const int exits = conta(QStringLiteral("SELECT COUNT(*) FROM SAIDA1 WHERE CODSAIDA > :C"), 0);
    converte(s, n2);
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM SAIDA1 WHERE CODSAIDA > :C"), 0), exits);
    EXPECT_NE(s.Saida1.state(), Dataset::State::Insert);
    saida.reset();
    EXPECT_EQ(TMostraPrescricao::Existente(), nullptr) << "owned by the screen that made it";
}

} // namespace

namespace {

TEST_F(ConversaoSaida, WithBarcodesEveryUnitIsReadAndALeftReadingSkipsTheRest)
{
    parametro(QStringLiteral("codigodebarra"), QStringLiteral("1"));
    const int k = kit({{p1, 2}});
    const qint64 n = prescricao(atendimento(1));
    const qint64 seq = linha(n, {.kit = k, .posologia = QStringLiteral("12/12 h")});
    TCad_Saida &s = tela();
    QStringList pedidos;
    s.CodigoBarras.MostraCaptura = [&](const QString &prompt) {
        pedidos << prompt;
        // The first two units are read; the third time the dialog is left without a reading.
        if (pedidos.size() <= 2) {
            a.dados->CodigoBarra = 7891000000000.0 + pedidos.size();
            a.dados->CodigoMM = int(p1);
            s.CodigoBarras.CodigodeBarra();
        }
    };
    const qint64 cod = converte(s, n);
    ASSERT_NE(cod, 0);
    const QString nome = nomeProduto(p1);
    EXPECT_EQ(pedidos, (QStringList{nome + QStringLiteral(" 1/4"), nome + QStringLiteral(" 2/4"), nome + QStringLiteral(" 3/4")}));
    EXPECT_EQ(linhas(cod).size(), 2u);
    EXPECT_EQ(marca(seq), QVariant(cod));
    EXPECT_EQ(a.dados->CodigoMM, 0) << "the hand-off is cleared after each reading";
}

// Each item of a part costs the exit the same statements whatever the part's length, and the
// exit's lines are not read again per line: parts of 2, 4 and 8 items, the 4 items more of the
// last costing twice the 2 more of the second.
TEST_F(ConversaoSaida, EachItemCostsTheSameStatementsWhateverThePartsLength)
{
    const int k1 = kit({{p1, 1}}), k2 = kit({{p2, 1}});
    TCad_Saida &s = tela();
    const auto parte = [&](int itens) {
        const qint64 n = prescricao(atendimento(1));
        for (int i = 0; i < itens; ++i)
            linha(n, {.kit = i % 2 ? k2 : k1});
        return n;
    };
    // The first conversion of the screen describes its tables once.
    ASSERT_NE(converte(s, parte(2)), 0);
    const QString leitura = s.Saida2.selectSql().value(0).simplified();
    ASSERT_FALSE(leitura.isEmpty());
    std::vector<int> comandos, leituras;
    for (const int itens : {2, 4, 8}) {
        const qint64 n = parte(itens);
        s.Prescricoes.w_ProcessaClick();
        ASSERT_TRUE(s.Prescricoes.NotaMed.locate(QStringLiteral("A_NOTAMED;PARCELA"), QVariantList{n, 1}));
        ContagemDeComandos contagem;
        s.Prescricoes.DBGridPDblClick();
        comandos.push_back(contagem.total());
        leituras.push_back(contagem.vezes(leitura));
        const qint64 cod = s.SaidaMostrada();
        ASSERT_EQ(linhas(cod).size(), size_t(itens)) << a.prompter.texts().join(u'|').toStdString();
    }
    const int porItem = (comandos.at(1) - comandos.at(0)) / 2;
    EXPECT_GT(porItem, 0);
    EXPECT_EQ(comandos.at(2) - comandos.at(1), 4 * porItem) << comandos.at(0) << " " << comandos.at(1) << " " << comandos.at(2);
    EXPECT_EQ(leituras.at(2), leituras.at(0)) << leituras.at(0) << " " << leituras.at(2);
}

} // namespace

namespace {

class ConversaoCortada : public PrescricaoSaida {
protected:
    std::vector<qint64> pendentes(qint64 cod)
    {
        std::vector<qint64> v;
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        q.setSql(QStringLiteral("SELECT SEQUENCIA FROM PRESCRICAOCONVERSAO WHERE CODSAIDA = :C ORDER BY SEQUENCIA"));
        q.setParam(QStringLiteral("C"), cod);
        for (q.open(); !q.eof(); q.next())
            v.push_back(q.value(0).toLongLong());
        tr.commit();
        return v;
    }
};

// A workstation killed inside a kit (its first item read, the second not yet) leaves that kit
// as if never started: none of its items on the exit, its line still pending for the sweep to
// give back whole. The kit before it, whole, keeps its line issued by the exit. Before, the
// line left the pending list with its first item, and the rest of the kit was never issued.
TEST_F(ConversaoCortada, AKillInsideAKitLeavesNoneOfItIssuedAndItsLinePending)
{
    parametro(QStringLiteral("codigodebarra"), QStringLiteral("1"));
    const int um = kit({{p1, 1}});
    const int dois = kit({{p1, 1}, {p2, 1}});
    const qint64 n = prescricao(atendimento(1));
    const qint64 inteira = linha(n, {.kit = um});
    const qint64 cortada = linha(n, {.kit = dois});
    TCad_Saida &s = tela();
    int leituras = 0;
    qint64 emConversao = 0;
    std::vector<qint64> pendentesNaMorte;
    std::vector<std::pair<qint64, double>> linhasNaMorte;
    QVariant marcaNaMorte;
    s.CodigoBarras.MostraCaptura = [&](const QString &) {
        ++leituras;
        if (leituras == 3) {
            // The kill: the second kit's first item was read, its second is being read.
            emConversao = s.SaidaMostrada();
            pendentesNaMorte = pendentes(emConversao);
            linhasNaMorte = linhas(emConversao);
        }
        a.dados->CodigoBarra = 7891000000000.0 + leituras;
        a.dados->CodigoMM = int(leituras == 3 ? p2 : p1);
        s.CodigoBarras.CodigodeBarra();
    };
    const qint64 cod = converte(s, n);
    ASSERT_NE(cod, 0);
    ASSERT_EQ(emConversao, cod);
    EXPECT_EQ(linhasNaMorte, (std::vector<std::pair<qint64, double>>{{p1, 1}})) << "only the whole kit is committed";
    EXPECT_EQ(pendentesNaMorte, std::vector<qint64>{cortada}) << "the cut kit's line is still pending";
    // Ended normally, the conversion issues both kits whole and leaves nothing pending.
    EXPECT_EQ(linhas(cod), (std::vector<std::pair<qint64, double>>{{p1, 1}, {p1, 1}, {p2, 1}}));
    EXPECT_TRUE(pendentes(cod).empty());
    EXPECT_EQ(marca(inteira), QVariant(cod));
    EXPECT_EQ(marca(cortada), QVariant(cod));
}

// An exit made from a prescription, deleted with a kill between the stock database's commit and
// the main database's: the exit is gone and its prescription lines still name it. Converting
// the part again gives those lines back and issues them in a new exit, instead of "Já
// dispensado" for ever; lines of a standing exit are not touched.
TEST_F(ConversaoCortada, LinesNamingAnExitDeletedWithACutConvertAgain)
{
    const int k = kit({{p1, 1}});
    const qint64 n = prescricao(atendimento(1));
    const std::vector<qint64> l{linha(n, {.kit = k}), linha(n, {.kit = k})};
    const qint64 outra = prescricao(atendimento(1), QStringLiteral("S"), 7);
    const qint64 deOutra = linha(outra, {.kit = k});
    TCad_Saida &s = tela();
    const qint64 primeira = converte(s, n);
    ASSERT_NE(primeira, 0);
    const qint64 daOutra = converte(s, outra);
    ASSERT_NE(daOutra, 0);
    for (qint64 seq : l)
        ASSERT_EQ(marca(seq), QVariant(primeira));

    // The delete, killed once the stock database has committed and before the main database
    // does: what is committed is what a program killed there leaves.
    s.AbreSaida(primeira);
    ASSERT_EQ(s.SaidaMostrada(), primeira);
    Transaction &estoque = s.Saida1.transaction();
    CorteDeConfirmacao::aposConfirmar = [&estoque](Transaction &t) {
        if (&t == &estoque)
            throw std::runtime_error("killed between the two commits");
    };
    EXPECT_THROW(s.ExcluiSaida(), std::runtime_error);
    CorteDeConfirmacao::aposConfirmar = nullptr;
    saida.reset();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM SAIDA1 WHERE CODSAIDA = :C"), primeira), 0) << "the exit is gone";
    for (qint64 seq : l)
        ASSERT_EQ(marca(seq), QVariant(primeira)) << "its lines still name it";

    TCad_Saida &depois = tela();
    depois.Cria(); // as the window opens the screen after the restart
    a.prompter.shown.clear();
    const qint64 nova = converte(depois, n);
    ASSERT_NE(nova, 0) << a.prompter.texts().join(u'|').toStdString();
    EXPECT_EQ(linhas(nova), (std::vector<std::pair<qint64, double>>{{p1, 1}, {p1, 1}}));
    for (qint64 seq : l)
        EXPECT_EQ(marca(seq), QVariant(nova));
    EXPECT_EQ(marca(deOutra), QVariant(daOutra)) << "a standing exit keeps its lines";

    // Converted again, the part is dispensed, by the new exit.
    a.prompter.shown.clear();
    EXPECT_EQ(converte(depois, n), 0);
    EXPECT_EQ(a.prompter.texts().size(), 1);
    EXPECT_TRUE(a.prompter.texts().value(0).startsWith(QStringLiteral("Já dispensado")));
}

} // namespace
