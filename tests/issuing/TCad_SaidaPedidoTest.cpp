// Serving ward requests into exits on copies of the demo databases: the refusals before anything
// is saved, the two ways of filling the lines, the check of the lines and what happens when it
// fails, the request list tab, and the pending items served later.

#include "AmbienteItensSaida.h"

#include "base/Recusa.h"
#include "core/IniFile.h"
#include "data/ContagemDeComandos.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "estoque/ReservaPedido.h"

#include <QDir>
#include <QFile>

namespace {

// Each test writes its requests straight into PV1 and PV2 with pedido(), opens the screen with
// abreTela() and types into it with serve(). Results are then read back from the database, while p
// gathers the messages and vistos the calls of the viewer.
class PedidoSaida : public ItensSaidaTest {
protected:
    // The base set-up runs first; p1 and p2 are filled afterwards, so a test may use them from its
    // first line.
    void SetUp() override
    {
        ItensSaidaTest::SetUp();
        produtosLivres(p1, p2);
    }

    // An item without `autorizado` stores NULL in AUTORIZADO, which is not the same as authorising
    // 0. With {p1, 6, 5} the line asks for 6 and 5 are authorised.
    struct Item {
        qint64 produto;
        double quantidade;
        QVariant autorizado{};
    };
    // The defaults make a request the screen accepts: printed, for stock 1, dated today, with no
    // attendance and no manager's signature. Tests fill the fields by position, so {itens, "S", 2}
    // sets the stock; a field added in the middle would shift the values of those calls.
    struct NovoPedido {
        std::vector<Item> itens;
        QString impresso = QStringLiteral("S");
        int estoque = 1;
        qint64 atendimento = 0;
        int assinante = 0;
        int ccusto = 8;
        QDate data = QDate::currentDate();
    };

    // The number comes from the database through RETURNING, since 0 is inserted, and every PV2
    // line is tied to it. Header and lines are committed together, because the screen reads
    // through its own transactions and would not see them before.
    qint64 pedido(const NovoPedido &n)
    {
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        q.setSql(QStringLiteral(
            "INSERT INTO PV1 (NUMERO, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, CODIGOINT, TRATAMENTO, ESTOQUE, TIPOSOLPROD, "
            "URGENCIA, IMPRESSO, NOTASAIDA, ASS_GERENTE) VALUES (0, :CC, :DATA, '1899-12-30 08:00:00', 2, 2, :AT, 0, :E, '1', "
            "'N', :IMP, 0, :ASS) RETURNING NUMERO"));
        q.setParam(QStringLiteral("CC"), n.ccusto);
        q.setParam(QStringLiteral("DATA"), n.data.startOfDay());
        q.setParam(QStringLiteral("AT"), n.atendimento);
        q.setParam(QStringLiteral("E"), n.estoque);
        q.setParam(QStringLiteral("IMP"), n.impresso);
        // With 0 the request is unsigned, which stops it when SaidaComPedidoAutorizado is S.
        q.setParam(QStringLiteral("ASS"), n.assinante);
        const qint64 numero = q.singleValue().toLongLong();
        for (const Item &i : n.itens) {
            Query l(tr);
            l.setSql(QStringLiteral("INSERT INTO PV2 (SEQUENCIA, NUMERO, CODIGO, QUANTIDADE, AUTORIZADO, FATOR) "
                                    "VALUES (0, :N, :P, :Q, :A, 1)"));
            l.setParam(QStringLiteral("N"), numero);
            l.setParam(QStringLiteral("P"), i.produto);
            l.setParam(QStringLiteral("Q"), i.quantidade);
            l.setParam(QStringLiteral("A"), i.autorizado);
            l.exec();
        }
        tr.commit();
        return numero;
    }

    // Replaces the viewer with a function that records the call and answers `continua`. The field
    // is read at each call, so a test may change it after the screen is open. Saida1 is opened
    // here because serve() looks at its state and appends to it.
    TCad_Saida &abreTela()
    {
        TCad_Saida &s = abre();
        s.Pedidos.VisualizaPedido = [this](qint64 numero, bool autoriza, bool) {
            vistos.push_back({numero, autoriza});
            return continua;
        };
        s.Saida1.open();
        return s;
    }

    // Types `texto` into the request box of a new exit; false when the import was refused.
    bool serve(TCad_Saida &s, const QString &texto)
    {
        // A refusal can leave the new exit still being typed; that record is then used again
        // instead of appending a second one.
        if (s.Saida1.state() != Dataset::State::Insert)
            s.Saida1.append();
        // True means only that no SilentAbort was thrown, not that an exit exists: closing the
        // viewer without continuing also gives true. Other exceptions are not caught and fail the
        // test.
        try {
            s.Pedidos.DigitaPedido(texto);
            return true;
        } catch (const SilentAbort &) {
            return false;
        }
    }

    // Counts by PEDIDO alone, so an exit made from a prescription whose part has the same number
    // is counted too.
    int saidasDoPedido(qint64 numero)
    {
        return le(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM SAIDA1 WHERE PEDIDO = :P"),
                  {{QStringLiteral("P"), numero}})
            .toInt();
    }

    qint64 p1 = 0, p2 = 0;
    // The viewer's answer: false is the user closing it without going on with the request.
    bool continua = true;
    // One entry per call of the viewer: the request's number and whether it was opened for
    // authorisation. Empty means that the request was stopped before the review.
    std::vector<std::pair<qint64, bool>> vistos;
    ScriptedPrompter p;
};

// Serving writes the exit's number into PV1.NOTASAIDA, and the second attempt is refused with that
// same number, so the test ties the column, the exit shown and the message together.
TEST_F(PedidoSaida, ARequestServedOnceIsRefusedTheSecondTimeWithTheExitThatServedIt)
{
    const qint64 numero = pedido({{{p1, 4}, {p2, 2}}});
    TCad_Saida &s = abreTela();
    ASSERT_TRUE(serve(s, QString::number(numero))) << p.texts().join(u'|').toStdString();
    const qint64 primeira = s.SaidaMostrada();
    EXPECT_EQ(linhas(primeira), (std::vector<std::pair<qint64, double>>{{p1, 4}, {p2, 2}}));
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT NOTASAIDA FROM PV1 WHERE NUMERO = :N"),
                 {{QStringLiteral("N"), numero}})
                  .toLongLong(),
              primeira);
    EXPECT_EQ(vistos, (std::vector<std::pair<qint64, bool>>{{numero, false}})) << "reviewed in the viewer";

    // The messages accumulate; without this the comparison with a list of exactly one text would
    // also see those of the first serving.
    p.shown.clear();
    EXPECT_FALSE(serve(s, QString::number(numero)));
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Pedido já Dispensado conf. Nota de Saida nº ") + QString::number(primeira)});
    EXPECT_EQ(saidasDoPedido(numero), 1) << "no second exit is saved";
}

// SAIDA1.PEDIDO is shared by two meanings, and PRESCRICAO tells them apart. Here both exits carry
// the same number in PEDIDO, so a search that ignored PRESCRICAO would refuse the request or find
// the wrong exit.
TEST_F(PedidoSaida, AnExitMadeFromAPrescriptionDoesNotCountAsServingTheRequestOfThatNumber)
{
    const qint64 numero = pedido({{{p1, 3}}});
    NovaSaida prescricao;
    prescricao.pedido = numero; // the prescription's part number
    prescricao.prescricao = 77;
    const qint64 dePrescricao = criaSaida(prescricao);

    TCad_Saida &s = abreTela();
    ASSERT_TRUE(serve(s, QString::number(numero))) << p.texts().join(u'|').toStdString();
    const qint64 servida = s.SaidaMostrada();
    EXPECT_NE(servida, dePrescricao);
    EXPECT_EQ(s.Pedidos.SaidaDoPedido(numero), servida);

    // Deleting the prescription's exit leaves the request served by the other.
    s.AbreSaida(dePrescricao);
    // Deleting an exit must not release a request merely because PEDIDO matches: NOTASAIDA names
    // the other exit and has to keep doing so.
    s.ExcluiSaida();
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT NOTASAIDA FROM PV1 WHERE NUMERO = :N"),
                 {{QStringLiteral("N"), numero}})
                  .toLongLong(),
              servida);
}

// Each case must give exactly one message and leave the number of exits as it was. The
// authorisation case comes last, and its parameter stays on for the serving that follows the loop.
TEST_F(PedidoSaida, RefusalsBeforeTheHeaderIsSavedLeaveNoExit)
{
    const qint64 semAutorizacao = pedido({{{p1, 1}}});
    // This request exists, but for stock 2 while the screen works on stock 1; it gets the same
    // message as a number that does not exist.
    const qint64 outroEstoque = pedido({{{p1, 1}}, QStringLiteral("S"), 2});
    const struct {
        QString texto;
        QString parametro;
        QString mensagem;
    } casos[] = {
        {QStringLiteral("12a"), {}, QStringLiteral("'12a' não é um número válido")},
        {QStringLiteral("7.5"), {}, QStringLiteral("'7.5' não é um número válido")},
        {QString::number(outroEstoque), {}, QStringLiteral("Pedido não Cadastrado")},
        {QStringLiteral("999999"), {}, QStringLiteral("Pedido não Cadastrado")},
        {QString::number(semAutorizacao), QStringLiteral("S"), QStringLiteral("Solicitação ainda não autorizada!")},
    };
    TCad_Saida &s = abreTela();
    // All exits are counted, not those of one request, so a header saved without its PEDIDO would
    // be noticed too.
    const int antes = le(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM SAIDA1")).toInt();
    for (const auto &c : casos) {
        a.parametroEmpresa(QStringLiteral("SaidaComPedidoAutorizado"), c.parametro);
        p.shown.clear();
        // The result is not checked, as the message and the count of exits decide the case.
        serve(s, c.texto);
        EXPECT_EQ(p.texts(), QStringList{c.mensagem}) << c.texto.toStdString();
        // Drops the record a refusal may leave in edition, so the next case starts from a new one.
        if (s.Saida1.isEditing())
            s.Saida1.cancel();
    }
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM SAIDA1")).toInt(), antes);
    EXPECT_TRUE(vistos.empty()) << "no refused request reaches the viewer";

    // Authorised, the same request is served, its viewer opened for authorisation.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PV1 SET ASS_GERENTE = 2 WHERE NUMERO = :N"), {{QStringLiteral("N"), semAutorizacao}});
    ASSERT_TRUE(serve(s, QString::number(semAutorizacao))) << p.texts().join(u'|').toStdString();
    // The flag is true because SaidaComPedidoAutorizado is still S from the last case; without
    // that parameter the viewer is opened with false, as in the first test.
    EXPECT_EQ(vistos, (std::vector<std::pair<qint64, bool>>{{semAutorizacao, true}}));
    EXPECT_EQ(saidasDoPedido(semAutorizacao), 1);
}

TEST_F(PedidoSaida, AViewerClosedWithoutContinuingCancelsTheNewExit)
{
    const qint64 numero = pedido({{{p1, 1}}});
    continua = false;
    TCad_Saida &s = abreTela();
    // The import ends without an exception here, so the cancelling shows only in what follows: the
    // record is no longer being edited and no exit names the request.
    EXPECT_TRUE(serve(s, QString::number(numero)));
    EXPECT_FALSE(s.Saida1.isEditing());
    EXPECT_EQ(saidasDoPedido(numero), 0);
}

// The parameter codigodebarra chooses how the lines are filled. The same product is asked for
// twice, as 6 with 5 authorised and as 1, so merging equal products or ignoring the authorised
// quantity would change the result.
TEST_F(PedidoSaida, BothFillModesGiveTheSameLines)
{
    std::vector<std::vector<std::pair<qint64, double>>> resultados;
    for (const char *modo : {"0", "1"}) {
        // A new request for each mode, because one already served would be refused.
        const qint64 numero = pedido({{{p1, 6, 5}, {p2, 2}, {p1, 1}}});
        a.parametroEmpresa(QStringLiteral("codigodebarra"), QString::fromLatin1(modo));
        TCad_Saida &s = abreTela();
        ASSERT_TRUE(serve(s, QString::number(numero))) << modo << p.texts().join(u'|').toStdString();
        resultados.push_back(linhas(s.SaidaMostrada()));
        // Looks for the user and the request's cost centre on all three lines, which shows that
        // the stamping reached each of them in both modes.
        EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM SAIDA2 WHERE CODSAIDA = :C AND USER2 = 1 AND CCUSTO = 8"),
                     {{QStringLiteral("C"), s.SaidaMostrada()}})
                      .toInt(),
                  3)
            << "every line stamped";
        // The screen is destroyed before the parameter changes, so nothing read under one mode
        // passes to the next.
        saida.reset();
    }
    // Compared with fixed values before the two modes are compared with each other; otherwise both
    // could be wrong in the same way and still agree. Lines without an authorised quantity keep
    // what was asked, 2 and 1.
    EXPECT_EQ(resultados.at(0), (std::vector<std::pair<qint64, double>>{{p1, 5}, {p2, 2}, {p1, 1}}))
        << "the authorised quantity wins";
    EXPECT_EQ(resultados.at(0), resultados.at(1));
}

TEST_F(PedidoSaida, LineByLineAsksWhatToServeWhenTheBalanceIsShort)
{
    parametro(QStringLiteral("codigodebarra"), QStringLiteral("1"));
    // What the pharmacist types is read as every box reads a number; a text that is no number is
    // told and asked again, and a cancelled box serves the balance.
    const struct {
        // The balance is below the authorised quantity in each case, which is what opens the box:
        // 4 held for 10 authorised, or 1500 for 2000.
        double saldo;
        int pedida, autorizada;
        QStringList digitado; // the answers, in order; fewer than asked = cancelled
        // The balance as the prompt writes it: 1500 appears without a thousands separator,
        // although the typed "1.180" is read with one and serves 1180.
        const char *saldoMostrado;
        double servida;
        // Null when the answer is accepted or the box is cancelled, and then no message is looked
        // for.
        const char *recusa;
    } casos[] = {
        {4, 12, 10, {"3"}, "4", 3, nullptr},
        {1500, 2500, 2000, {"1.180"}, "1500", 1180, nullptr},
        {4, 12, 10, {"abc", "2"}, "4", 2, "'abc' não é um valor numérico válido"},
        {4, 12, 10, {}, "4", 4, nullptr},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.digitado.join(u'|').toStdString());
        // Set again in each pass, since the exit of the pass before has taken from the balance.
        defineSaldo(p1, c.saldo);
        const qint64 numero = pedido({{{p1, c.pedida, c.autorizada}}});
        p.asked.clear();
        p.shown.clear();
        p.inputs.clear();
        for (const QString &d : c.digitado)
            p.inputs.push_back(d);
        TCad_Saida &s = abreTela();
        ASSERT_TRUE(serve(s, QString::number(numero))) << p.texts().join(u'|').toStdString();
        ASSERT_GE(p.asked.size(), 1u);
        EXPECT_EQ(p.asked.at(0).caption, "Saldo menor do que a quantidade solicitada/autorizada.");
        // Only the end of the prompt is compared, so the text in front of the figures is free. The
        // figures are separated by carriage returns, not line feeds.
        EXPECT_TRUE(p.asked.at(0).prompt.endsWith(QStringLiteral("Qtde. Solicitada: %1\rQtde. Autorizada: %2\rSaldo: %3")
                                                      .arg(c.pedida)
                                                      .arg(c.autorizada)
                                                      .arg(QLatin1String(c.saldoMostrado))))
            << p.asked.at(0).prompt.toStdString();
        // One box per answer, and one even without answers: "abc" then "2" gives two, while the
        // cancelled case still opens one and serves the balance of 4.
        EXPECT_EQ(p.asked.size(), std::max<size_t>(1, size_t(c.digitado.size())));
        EXPECT_EQ(linhas(s.SaidaMostrada()), (std::vector<std::pair<qint64, double>>{{p1, c.servida}}));
        if (c.recusa)
            EXPECT_TRUE(p.texts().contains(QString::fromUtf8(c.recusa))) << p.texts().join(u'|').toStdString();
        saida.reset();
    }
}

// Two short lines take the two ways out. p1 asks 5 with 3 held and the answer is yes, so 3 are
// issued; p2 asks 4 with 1 held and the answer is no, so its line goes and the item is recorded as
// pending.
TEST_F(PedidoSaida, ANegativeLineIsFilledWithWhatIsLeftOrRecordedAsPending)
{
    recusaNegativo(false);
    parametro(QStringLiteral("PreencherSaidaComSaldoDispo"), QStringLiteral("S"));
    parametro(QStringLiteral("GradeItensPendentes"), QStringLiteral("S"));
    const qint64 numero = pedido({{{p1, 5}, {p2, 4}}});
    defineSaldo(p1, 3);
    defineSaldo(p2, 1);
    TCad_Saida &s = abreTela();
    // The answers are taken in the order of the request's lines: yes for p1, no for p2. Swapping
    // the items of the request would swap the results.
    p.answers = {Prompter::mrYes, Prompter::mrNo};
    ASSERT_TRUE(serve(s, QString::number(numero))) << p.texts().join(u'|').toStdString();
    const qint64 cod = s.SaidaMostrada();
    EXPECT_EQ(linhas(cod), (std::vector<std::pair<qint64, double>>{{p1, 3}}));
    // The pending record keeps the whole quantity asked, 4, and not the 3 missing from the
    // balance, because nothing of that line was issued.
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM SAIDAPENDENTE WHERE PEDIDO = :N AND ITEM = :P "
                                                         "AND QTDPEDIDO = 4 AND STOK = 1 AND CCUSTO = 8"),
                 {{QStringLiteral("N"), numero}, {QStringLiteral("P"), p2}})
                  .toInt(),
              1);
    EXPECT_TRUE(le(a.dbs.zelva(), QStringLiteral("SELECT CAST(OBSERVACAO AS VARCHAR(200)) FROM SAIDA1 WHERE CODSAIDA = :C"),
                   {{QStringLiteral("C"), cod}})
                    .toString()
                    .contains(QStringLiteral(" não foi dispensado")));
}

// The check first removes p2, which is not for patients, and then stamps the lines with the user.
// The trigger makes the stamp fail, so the removal, already told to the user, has to be undone
// with it.
TEST_F(PedidoSaida, AFailureWhileCheckingTheLinesIsShownAndNothingOfTheCheckIsKept)
{
    // The rule of PODEPACIENTE concerns patients, so the request needs an attendance for p2 to be
    // refused.
    const qint64 at = atendimento(1);
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET PODEPACIENTE = 'N' WHERE NUMERO = :P"), {{QStringLiteral("P"), p2}});
    const qint64 numero = pedido({{{p1, 2}, {p2, 1}}, QStringLiteral("S"), 1, at});
    // The exception has to exist before the trigger that names it. The trigger fires on updates
    // that leave USER2 filled, so inserting and deleting lines still works and the failure falls
    // on the stamp.
    executa(a.dbs.zelva(), QStringLiteral("CREATE EXCEPTION E_TESTE_CARIMBO 'carimbo recusado'"), {});
    executa(a.dbs.zelva(), QStringLiteral("CREATE TRIGGER CARIMBO_FALHA FOR SAIDA2 ACTIVE BEFORE UPDATE POSITION 99 AS BEGIN "
                           "IF (NEW.USER2 IS NOT NULL) THEN EXCEPTION E_TESTE_CARIMBO; END"), {});
    TCad_Saida &s = abreTela();
    // The failure reaches the user as a message and not as an exception, hence true even though
    // the check was undone.
    EXPECT_TRUE(serve(s, QString::number(numero)));
    const QStringList textos = p.texts();
    // Exactly two messages, in the order of the steps: the refusal of p2, then the database's
    // error.
    ASSERT_EQ(textos.size(), 2) << textos.join(u'|').toStdString();
    EXPECT_TRUE(textos.at(0).contains(QStringLiteral("não pode ser dispensado para Paciente.")));
    EXPECT_TRUE(textos.at(1).contains(QStringLiteral("carimbo recusado"))) << textos.at(1).toStdString();
    const qint64 cod = s.SaidaMostrada();
    EXPECT_EQ(linhas(cod), (std::vector<std::pair<qint64, double>>{{p1, 2}, {p2, 1}}))
        << "the deletion of the check is undone with the failed stamp";
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM SAIDA2 WHERE CODSAIDA = :C AND USER2 IS NOT NULL"),
                 {{QStringLiteral("C"), cod}})
                  .toInt(),
              0);
    // The lines on the screen must agree with the database after the undoing; a list still without
    // p2 would hide a line that is saved.
    EXPECT_EQ(s.Saida2.recordCount(), 2);
}

// Checking the balances of a request reads the exit's lines once per pass, not once per line:
// a request twice as long is checked with about as many reads, with every line served or with
// a line refused on the way (which starts one more pass); the lines kept are the ones served.
TEST_F(PedidoSaida, ALongRequestIsCheckedWithAboutAsManyReadsAsAShortOne)
{
    recusaNegativo(true);
    // Far more than all the passes issue together, so no line is short and the one refusal is the
    // one made through PODEPACIENTE.
    defineSaldo(p1, 1000);
    defineSaldo(p2, 1000);
    for (const bool recusaUma : {false, true}) {
        SCOPED_TRACE(recusaUma ? "the last line refused" : "every line served");
        // with an attendance, p2 (not for patients) is the line refused
        executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET PODEPACIENTE = :S WHERE NUMERO = :P"),
                {{QStringLiteral("S"), recusaUma ? QStringLiteral("N") : QStringLiteral("S")}, {QStringLiteral("P"), p2}});
        std::vector<int> leituras;
        for (const int n : {15, 30}) {
            std::vector<Item> itens;
            // Without a refusal the two products alternate. With one, all n lines are p1 and a p2
            // is added at the end, so n + 1 are asked for and n remain.
            for (int i = 0; i < n; ++i)
                itens.push_back({i % 2 && !recusaUma ? p2 : p1, 1});
            if (recusaUma)
                itens.push_back({p2, 1});
            const qint64 numero = pedido({itens, QStringLiteral("S"), 1, recusaUma ? atendimento(1) : 0});
            TCad_Saida &s = abreTela();
            // The text of the query that reads the exit's lines, with its white space evened out,
            // is the key by which the counter finds those reads among the other commands.
            const QString leitura = s.Saida2.selectSql().value(0).simplified();
            ASSERT_FALSE(leitura.isEmpty());
            // Created after the screen is open and just before the serving, so the reads of the
            // opening stay out of the count.
            ContagemDeComandos contagem;
            ASSERT_TRUE(serve(s, QString::number(numero))) << p.texts().join(u'|').toStdString();
            leituras.push_back(contagem.vezes(leitura));
            EXPECT_EQ(linhas(s.SaidaMostrada()).size(), size_t(n)) << n;
            EXPECT_EQ(s.Saida2.recordCount(), n);
            saida.reset();
        }
        // read once per line, the 15 lines more would add 15 reads
        EXPECT_LE(leituras.at(1), leituras.at(0) + 2) << leituras.at(0) << " " << leituras.at(1);
        // The bound above compares the two lengths; this one limits the short request itself, as
        // one read per line would already make 15.
        EXPECT_LT(leituras.at(0), 15);
    }
}

TEST_F(PedidoSaida, APatientDischargedBeforeTodayIsRefusedOneDischargedTodayIsServed)
{
    // The exit itself takes discharged patients for three days; the request is stricter.
    const QString caminho = QDir(a.dbs.folder()).filePath(QStringLiteral("config-pedido.ini"));
    // The file is closed before IniFile is given its path, so the text has left the buffer by the
    // time it is read. The context takes ownership of the object.
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[main]\naceitasaidadias=3\n");
    f.close();
    a.ctx.setIniConfig(std::make_unique<IniFile>(caminho));
    for (int dias : {1, 0}) {
        const qint64 at = atendimento(1);
        // The discharge is counted back from the database's CURRENT_DATE: 1 gives yesterday, which
        // is refused, and 0 gives today, which is served.
        ASSERT_DB(a.dbs.database(QStringLiteral("fatura"))
                      .executeImmediate(QStringLiteral("UPDATE CPS1 SET DATASAIDA = CURRENT_DATE - %1 WHERE CODIGOCPS = %2")
                                            .arg(dias)
                                            .arg(at)));
        const qint64 numero = pedido({{{p1, 1}}, QStringLiteral("S"), 1, at});
        TCad_Saida &s = abreTela();
        p.shown.clear();
        serve(s, QString::number(numero));
        if (dias == 1) {
            EXPECT_TRUE(p.texts().contains(QStringLiteral("Paciente se Encontra de Alta!")));
            EXPECT_EQ(saidasDoPedido(numero), 0);
        } else {
            EXPECT_FALSE(p.texts().contains(QStringLiteral("Paciente se Encontra de Alta!")));
            EXPECT_EQ(saidasDoPedido(numero), 1) << p.texts().join(u'|').toStdString();
        }
        saida.reset();
    }
}

// Follows the list from its filters to the warning and the double click. The order matters: the
// warning is measured from the last opening of the list, and reading the list moves its cursor, so
// locate() comes before each double click.
TEST_F(PedidoSaida, TheRequestListFiltersWarnsOfNewRequestsAndServesTheOneUnderTheCursor)
{
    TCad_Saida &s = abreTela();
    const qint64 impresso = pedido({{{p1, 1}}});
    const qint64 naoImpresso = pedido({{{p1, 1}}, QStringLiteral("N")});
    const qint64 outroEstoque = pedido({{{p1, 1}}, QStringLiteral("S"), 2});
    // Keeps only the three requests made here, because the copied database may hold others, and
    // leaves the cursor at the end of the list.
    const auto numeros = [&] {
        QList<qint64> v;
        for (s.Pedidos.ListaPedido.first(); !s.Pedidos.ListaPedido.eof(); s.Pedidos.ListaPedido.next()) {
            const qint64 n = s.Pedidos.ListaPedido.fieldByName("NUMERO").asLargeInt();
            if (n == impresso || n == naoImpresso || n == outroEstoque)
                v << n;
        }
        return v;
    };
    using F = PedidosSaida::FiltroPedidos;
    // With the default filter the unprinted request and the one for stock 2 stay out, which leaves
    // the first.
    s.Pedidos.AbreListaPedido();
    EXPECT_EQ(numeros(), QList<qint64>{impresso});
    s.Pedidos.FiltroPedido.impresso = F::Impresso::Todos;
    s.Pedidos.FiltroPedido.todosEstoques = true;
    s.Pedidos.AbreListaPedido();
    QList<qint64> todos = numeros();
    // Sorted because the order of the list is not what is being tested; the numbers are expected
    // to grow as the requests are made.
    std::sort(todos.begin(), todos.end());
    EXPECT_EQ(todos, (QList<qint64>{impresso, naoImpresso, outroEstoque}));
    s.Pedidos.FiltroPedido.autorizacao = F::Autorizacao::Autorizado;
    s.Pedidos.AbreListaPedido();
    // None of the three has a manager's signature, so asking for authorised ones empties the list.
    EXPECT_TRUE(numeros().isEmpty());
    s.Pedidos.FiltroPedido = F();
    s.Pedidos.AbreListaPedido();

    int avisos = 0;
    s.Pedidos.AvisaNovoPedido = [&avisos] { ++avisos; };
    // Nothing has been added since the list was opened. After the next request the timer gives
    // true once and then false again, so each new request is announced a single time.
    EXPECT_FALSE(s.Pedidos.Timer3Timer());
    pedido({{{p2, 1}}});
    EXPECT_TRUE(s.Pedidos.Timer3Timer());
    EXPECT_FALSE(s.Pedidos.Timer3Timer());
    EXPECT_EQ(avisos, 1);

    s.Pedidos.FiltroPedido.impresso = F::Impresso::Todos;
    s.Pedidos.AbreListaPedido();
    // The unprinted request is in the list only because the filter was widened; the double click
    // then refuses it with a message.
    ASSERT_TRUE(s.Pedidos.ListaPedido.locate(QStringLiteral("NUMERO"), naoImpresso));
    p.shown.clear();
    s.Pedidos.DBGrid3DblClick();
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Pedido não está finalizado")});
    ASSERT_TRUE(s.Pedidos.ListaPedido.locate(QStringLiteral("NUMERO"), impresso));
    s.Pedidos.DBGrid3DblClick();
    EXPECT_EQ(saidasDoPedido(impresso), 1);
    s.Pedidos.AbreListaPedido();
    // It is gone even with the filter on all printing states, so it left for being served.
    EXPECT_FALSE(s.Pedidos.ListaPedido.locate(QStringLiteral("NUMERO"), impresso)) << "a served request leaves the list";
}

class Pendentes : public PedidoSaida {
protected:
    // Writes an item still owed by stock 1, as a serving with a pending line would leave it.
    // CCUSTO is NULL unless given, and then the cost centre has to come from the request.
    qint64 pendente(qint64 numero, qint64 item, double qtd, const QVariant &ccusto = QVariant())
    {
        return le(a.dbs.zelva(), QStringLiteral("INSERT INTO SAIDAPENDENTE (INDICE, ITEM, PEDIDO, DISPENSADO, QTDPEDIDO, STOK, CCUSTO) "
                                 "VALUES (0, :I, :P, 'N', :Q, 1, :CC) RETURNING INDICE"),
                  {{QStringLiteral("I"), item}, {QStringLiteral("P"), numero}, {QStringLiteral("Q"), qtd},
                   {QStringLiteral("CC"), ccusto}})
            .toLongLong();
    }
};

TEST_F(Pendentes, AServedItemBecomesAPrintedExitOfTheRunningStockAndLeavesTheList)
{
    // The request was made for stock 2; the item is owed by the running stock 1.
    const qint64 numero = pedido({{{p1, 5}}, QStringLiteral("S"), 2});
    const qint64 indice = pendente(numero, p1, 3);
    // The fields are given by position up to the cost centre 9999, which is unknown, so this item
    // is expected to stay out of the list.
    const qint64 semCCusto = pendente(pedido({{{p1, 5}}, QStringLiteral("S"), 1, 0, 0, 9999}), p1, 1);
    TCad_Saida &s = abreTela();
    // Reloads the list and returns how many items it has: two were written and one is shown.
    ASSERT_EQ(s.Pedidos.BitBtn6Click(), 1) << "an item whose request has no known cost centre is missing";
    EXPECT_FALSE(s.Pedidos.Pendentes.locate(QStringLiteral("INDICE"), semCCusto));
    ASSERT_TRUE(s.Pedidos.Pendentes.locate(QStringLiteral("INDICE"), indice));

    s.DBGrid5DblClick();
    const qint64 cod = s.SaidaMostrada();
    // Stock 1 although the request says 2, printed, cost centre 8 taken from the request, and no
    // attendance. A NULL in one of the columns would make the whole concatenation NULL and fail
    // the comparison.
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT STOK || '/' || IMPRESSO || '/' || CCUSTO || '/' || CODIGOINT "
                                                         "FROM SAIDA1 WHERE CODSAIDA = :C"),
                 {{QStringLiteral("C"), cod}})
                  .toString(),
              "1/S/8/0");
    EXPECT_EQ(linhas(cod), (std::vector<std::pair<qint64, double>>{{p1, 3}}));
    EXPECT_EQ(s.Pedidos.Pendentes.recordCount(), 0) << "the list was reloaded without it";

    // The served item is still stored, marked S and dated, and this filter brings it back. A
    // second double click on it must throw instead of issuing it again.
    s.Pedidos.FiltroPendente.dispensados = true;
    ASSERT_EQ(s.Pedidos.BitBtn6Click(), 1);
    EXPECT_EQ(s.Pedidos.Pendentes.fieldByName("DISPENSADO").asString(), "S");
    EXPECT_FALSE(s.Pedidos.Pendentes.fieldByName("DATA_DISP").isNull());
    p.shown.clear();
    EXPECT_THROW(s.DBGrid5DblClick(), SilentAbort);
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Pedido já dispensado!")});
}

TEST_F(Pendentes, TheListRefusesACostCentreFilterWithoutACode)
{
    TCad_Saida &s = abreTela();
    s.Pedidos.FiltroPendente.porCCusto = true;
    // Called directly and not through serve(), so the SilentAbort reaches the test.
    EXPECT_THROW(s.Pedidos.BitBtn6Click(), SilentAbort);
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Necessário escolher centro de custos!")});
}

// Two workstations serving the same request. The other workstation is a second connection whose
// transaction is held open (or committed) at a chosen moment, so the race always runs the same.
class PedidoConcorrente : public PedidoSaida {
protected:
    // The other workstation's exit for `numero`, with its claim of the request; not committed.
    qint64 outraReserva(Transaction &outra, qint64 numero)
    {
        // Header and claim are written in the caller's transaction, which decides when they become
        // visible. Until it commits, the changed PV1 row stays held and other connections cannot
        // see the new exit.
        Query h(outra);
        h.setSql(QStringLiteral("INSERT INTO SAIDA1 (CODSAIDA, PEDIDO, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, STOK, TIPOSAIDA, "
                                "IP, DATA1) VALUES (0, :P, 8, CURRENT_DATE, CURRENT_TIMESTAMP, 1, 1, '1', '1', '10.9.9.9', "
                                "CURRENT_TIMESTAMP) RETURNING CODSAIDA"));
        h.setParam(QStringLiteral("P"), numero);
        const qint64 codsaida = h.singleValue().toLongLong();
        Query c(outra);
        // The condition makes the claim exclusive: it changes one row if the request is free and
        // none if an exit already has it. The count of rows is checked because a claim that
        // changed nothing would leave no race to test.
        c.setSql(QStringLiteral("UPDATE PV1 SET NOTASAIDA = :C WHERE NUMERO = :P AND COALESCE(NOTASAIDA, 0) <= 0"));
        c.setParam(QStringLiteral("C"), codsaida);
        c.setParam(QStringLiteral("P"), numero);
        c.exec();
        EXPECT_EQ(c.rowsAffected(), 1);
        return codsaida;
    }

    // Gives 0 for a request no exit has claimed, and otherwise the number of the exit that holds
    // it.
    qint64 notaSaida(qint64 numero)
    {
        return le(a.dbs.zelva(), QStringLiteral("SELECT NOTASAIDA FROM PV1 WHERE NUMERO = :N"),
                  {{QStringLiteral("N"), numero}})
            .toLongLong();
    }

    int cabecalhos() { return le(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM SAIDA1")).toInt(); }
};

TEST_F(PedidoConcorrente, ARequestBeingClaimedElsewhereIsRefusedAtOnceAndNothingIsMade)
{
    const qint64 numero = pedido({{{p1, 4}}});
    // Left open on purpose: the other exit cannot be read yet, so the refusal speaks of another
    // workstation and cannot give a number. After the commit the same attempt is refused with the
    // number.
    Transaction outra(a.dbs.zelva());
    const qint64 dela = outraReserva(outra, numero);

    TCad_Saida &s = abreTela();
    const int antes = cabecalhos();
    EXPECT_FALSE(serve(s, QString::number(numero)));
    ASSERT_EQ(p.texts().size(), 1);
    EXPECT_TRUE(p.texts().constFirst().startsWith(QStringLiteral("Pedido nº ") + QString::number(numero)
                                                  + QStringLiteral(" está sendo dispensado neste momento em outra estação")))
        << p.texts().constFirst().toStdString();
    EXPECT_TRUE(vistos.empty()) << "not reviewed while another workstation takes it";
    EXPECT_EQ(cabecalhos(), antes) << "no header of this workstation";

    // Once the other exit is committed, the request names it.
    outra.commit();
    p.shown.clear();
    if (s.Saida1.isEditing())
        s.Saida1.cancel();
    EXPECT_FALSE(serve(s, QString::number(numero)));
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Pedido já Dispensado conf. Nota de Saida nº ") + QString::number(dela)});
    EXPECT_EQ(saidasDoPedido(numero), 1);
    EXPECT_EQ(notaSaida(numero), dela);
}

TEST_F(PedidoConcorrente, AClaimLostWhileTheRequestWasReviewedLeavesNoExitNamingTheRequest)
{
    const qint64 numero = pedido({{{p1, 4}, {p2, 1}}});
    TCad_Saida &s = abreTela();
    qint64 dela = 0;
    // The other workstation takes the request while this user looks at it in the viewer.
    s.Pedidos.VisualizaPedido = [&](qint64, bool, bool) {
        Transaction outra(a.dbs.zelva());
        dela = outraReserva(outra, numero);
        Query l(outra);
        l.setSql(QStringLiteral("INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, MOVSTOK, USER1) "
                                "VALUES (0, :C, :P, 4, '1', 1)"));
        l.setParam(QStringLiteral("C"), dela);
        l.setParam(QStringLiteral("P"), p1);
        l.exec();
        outra.commit();
        return true;
    };
    const double saldoAntes = saldo(p1);
    EXPECT_FALSE(serve(s, QString::number(numero)));
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Pedido já Dispensado conf. Nota de Saida nº ") + QString::number(dela)});
    EXPECT_EQ(saidasDoPedido(numero), 1) << "only the winner's exit names the request";
    EXPECT_EQ(notaSaida(numero), dela);
    // The other exit issued 4, so the balance falls by 4; if this workstation had issued its lines
    // as well, it would fall by 8.
    EXPECT_DOUBLE_EQ(saldo(p1), saldoAntes - 4) << "issued once";
    EXPECT_FALSE(s.Saida1.isEditing());
    EXPECT_NE(s.SaidaMostrada(), 0);
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM SAIDA1 WHERE CODSAIDA = :C"),
                 {{QStringLiteral("C"), s.SaidaMostrada()}})
                  .toInt(),
              1)
        << "the screen shows an exit that exists";
}

TEST_F(PedidoConcorrente, AnExitThatIssuesNothingGivesTheRequestBackAndLeavesNoHeader)
{
    // Nothing asked for: the database fills no line and records nothing pending.
    const qint64 numero = pedido({{{p1, 0}}});
    TCad_Saida &s = abreTela();
    const int antes = cabecalhos();
    serve(s, QString::number(numero));
    // The header that was saved for the claim is withdrawn, NOTASAIDA returns to 0 and the user is
    // told, so the request can be served later.
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Nenhum item do pedido nº ") + QString::number(numero)
                                     + QStringLiteral(" pôde ser dispensado.\rA saída não foi gravada e o pedido voltou à lista.")});
    EXPECT_EQ(cabecalhos(), antes);
    EXPECT_EQ(saidasDoPedido(numero), 0);
    EXPECT_EQ(notaSaida(numero), 0) << "back on the list";
}

// Serving a request commits twice: the header with the claim of the request, then the lines. A
// workstation killed between the two leaves what the first commit holds, an empty exit claiming
// the request. While that workstation lives the exit is its own (it may be filling it now) and
// the request is refused naming it; once it is gone, the next workstation to serve the request
// gives the empty exit back and serves it, without restarting, and the request is issued once.
TEST_F(PedidoConcorrente, AServingCutBetweenTheClaimAndTheLinesHoldsTheRequestOnlyWhileItsWorkstationLives)
{
    const qint64 numero = pedido({{{p1, 4}}});
    OutraEstacao cortada(a.dbs);
    // The exit is a minute old and carries this machine's own address, so neither its age nor the
    // address shows whether its workstation is still there.
    const qint64 dela = cortada.cabecalho(numero, QDateTime::currentDateTime().addSecs(-60), a.ctx.IPMaquina);
    const double saldoAntes = saldo(p1);
    TCad_Saida &s = abreTela();
    EXPECT_FALSE(serve(s, QString::number(numero)));
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Pedido já Dispensado conf. Nota de Saida nº ") + QString::number(dela)});
    EXPECT_EQ(notaSaida(numero), dela);

    cortada.sai();
    p.shown.clear();
    if (s.Saida1.isEditing())
        s.Saida1.cancel();
    ASSERT_TRUE(serve(s, QString::number(numero))) << p.texts().join(u'|').toStdString();
    // The abandoned exit is given back without a word to the user; the new exit takes over the
    // request under another number.
    EXPECT_TRUE(p.texts().isEmpty()) << p.texts().join(u'|').toStdString();
    EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM SAIDA1 WHERE CODSAIDA = :C"), dela), 0);
    EXPECT_EQ(saidasDoPedido(numero), 1);
    const qint64 servida = notaSaida(numero);
    EXPECT_NE(servida, dela);
    EXPECT_EQ(servida, s.SaidaMostrada());
    EXPECT_EQ(linhas(servida).size(), 1u);
    EXPECT_DOUBLE_EQ(saldo(p1), saldoAntes - 4) << "issued once";
}

// The sweep of the exit screen's opening closes an empty exit only when the attachment that
// saved it is gone, whatever address the workstations share; an exit with no recorded owner
// waits a day.
TEST_F(PedidoConcorrente, TheSweepClosesOnlyWhatAWorkstationThatWentAwayLeftEmpty)
{
    // Foi has ended its connection, Vive is still connected, and Nenhum has no row in SAIDAABERTA
    // to say whose the exit is.
    enum class Dono { Foi, Vive, Nenhum };
    struct Caso {
        const char *nome;
        Dono dono;
        int diasAtras;
        bool comLinha;
        QString impresso;
        bool removida;
    };
    const Caso casos[] = {
        {"a workstation that went away", Dono::Foi, 0, false, {}, true},
        {"a workstation that went away, with a line", Dono::Foi, 0, true, {}, false},
        {"a workstation that went away, closed", Dono::Foi, 0, false, QStringLiteral("S"), false},
        {"a workstation at work with the same address", Dono::Vive, 0, false, {}, false},
        {"a workstation at work for two days", Dono::Vive, 2, false, {}, false},
        {"no recorded owner, recent", Dono::Nenhum, 0, false, {}, false},
        {"no recorded owner, two days old", Dono::Nenhum, 2, false, {}, true},
    };
    // Holds the connections until after the sweep. A station local to the loop would be destroyed
    // at the end of its pass, and the living ones would count as gone.
    std::vector<std::unique_ptr<OutraEstacao>> estacoes;
    std::vector<std::pair<qint64, qint64>> feitas; // exit, request
    for (const Caso &c : casos) {
        const qint64 numero = pedido({{{p1, 1}}});
        auto &e = estacoes.emplace_back(std::make_unique<OutraEstacao>(a.dbs));
        const qint64 cod = e->cabecalho(numero, QDateTime::currentDateTime().addDays(-c.diasAtras).addSecs(-60), a.ctx.IPMaquina);
        if (c.comLinha)
            e->executa(QStringLiteral("INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, MOVSTOK, USER1) "
                                      "VALUES (0, :C, :P, 1, '1', 1)"),
                       {{QStringLiteral("C"), cod}, {QStringLiteral("P"), p1}});
        if (!c.impresso.isEmpty())
            e->executa(QStringLiteral("UPDATE SAIDA1 SET IMPRESSO = :I WHERE CODSAIDA = :C"),
                       {{QStringLiteral("I"), c.impresso}, {QStringLiteral("C"), cod}});
        // The owner's row is removed while the station is still connected, and the station then
        // leaves too, so the age of the exit is what separates the two cases without an owner.
        if (c.dono == Dono::Nenhum)
            e->executa(QStringLiteral("DELETE FROM SAIDAABERTA WHERE CODSAIDA = :C"), {{QStringLiteral("C"), cod}});
        if (c.dono != Dono::Vive)
            e->sai();
        feitas.emplace_back(cod, numero);
    }
    // Runs once over all the cases together, so an exit wrongly closed because of its neighbour
    // would also be noticed.
    ReservaPedido::limpaAbandonadas(a.dbs.zelva(), &a.dbs.fatura());
    for (size_t i = 0; i < feitas.size(); ++i) {
        const Caso &c = casos[i];
        const auto [cod, numero] = feitas[i];
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM SAIDA1 WHERE CODSAIDA = :C"), cod), c.removida ? 0 : 1) << c.nome;
        // Closing an empty exit also gives its request back: NOTASAIDA returns to 0 when the
        // header is removed and keeps the exit's number when it stays.
        EXPECT_EQ(notaSaida(numero), c.removida ? 0 : cod) << c.nome;
        // What is left of an owner that went away is no one's to keep.
        EXPECT_EQ(conta(QStringLiteral("SELECT COUNT(*) FROM SAIDAABERTA WHERE CODSAIDA = :C"), cod),
                  c.dono == Dono::Vive ? 1 : 0)
            << c.nome;
    }
}

} // namespace
