// The ward's second half walked through the running program over fresh copies of the demo
// databases: what the pharmacy served to an inpatient at the nurse's request comes partly back
// (the nurse's return request, taken into the pharmacist's return note and closed, the patient's
// bill reduced once); and the central stockroom sends stock to the pharmacy (a transfer exit of
// stock 1 received as an entry of stock 2 by another user). After each step the balances are
// printed and checked with SQL. scripts/fluxos.sh runs these walks.

#include "FluxosDiarios.h"

#include "base/SilentAbort.h"
#include "core/TraduzErroBanco.h"
#include "data/DbError.h"
#include "data/FieldType.h"
#include "issuing/TCad_Saida.h"
#include "issuing/TCad_SaidaGradeWindow.h"
#include "issuing/TCad_SaidaWindow.h"
#include "requests/TCad_Devolve.h"
#include "requests/TCad_DevolveWindow.h"
#include "requests/TCad_PV.h"
#include "requests/TCad_PVWindow.h"
#include "requests/TCad_SolDev.h"
#include "requests/TCad_SolDevWindow.h"
#include "requests/TCad_TransferenciaWindow.h"
#include "ui/BarraCadastro.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>

namespace {

// The program on `estoque` with `usuario` logged in, and the balances of the demo's tablets.
class FluxoDaDipirona : public ::testing::Test {
protected:
    // The stock goes in as text and the user as a number, and both are fixed here, before SetUp
    // runs. A derived fixture therefore picks its starting login in its constructor, and a test
    // changes it later with entraComo or entraNoEstoque.
    FluxoDaDipirona(const QString &estoque, int usuario) : p(estoque, usuario, ConfigDemo) {}
    ProgramaCompleto p;
    // Receives the PDF files whose text the test searches. QTemporaryDir deletes the folder when
    // the fixture is destroyed, so the files do not outlive the test.
    QTemporaryDir pasta;
    // Stays 0 until SetUp has looked the product up by its description. The query helpers below
    // put this number into their SQL, so they give meaningful figures only from the test body on.
    qint64 produto = 0;
    // The demo's inpatient and the ward the requests come from.
    const qint64 atendimento = 1;
    const int ccusto = 8;

    // A fatal assertion here makes GoogleTest skip the test body, so the walks can count on a
    // running program and a product number above 0.
    void SetUp() override
    {
        // Checked before anything else because the next line already dereferences the main window.
        ASSERT_TRUE(p.pronto);
        p.janela->resize(1400, 900);
        produto = produtoDemo(p, QStringLiteral("DIPIRONA SÓDICA 500 MG COMPRIMIDO"));
        ASSERT_GT(produto, 0);
    }

    // Prints one row for each of the two stocks. The tests use it for the printed trail and ignore
    // the rows it returns; the checks themselves go through saldo().
    Linhas saldos(const QString &titulo)
    {
        return mostra(p, titulo + QStringLiteral(" - PRODSTOK"), QStringLiteral("zelva"),
                      QStringLiteral("SELECT STOK, SALDO FROM PRODSTOK WHERE PRODUTO = %1 AND STOK IN (1, 2) ORDER BY STOK")
                          .arg(produto));
    }
    // The lots of the product in each stock, as the lot pickers read them.
    Linhas lotes(const QString &titulo)
    {
        // The marker %1 stands twice in this SQL and one arg() call fills both, since QString::arg
        // replaces all occurrences of the lowest marker. Adding a second arg() would need a %2 in
        // the text.
        return mostra(p, titulo + QStringLiteral(" - lotes"), QStringLiteral("zelva"),
                      QStringLiteral("SELECT 1 AS STOK, TRIM(LOTE) AS LOTE, VALIDADE, QTDE FROM LOTEVALIDADE(%1, 1) UNION ALL "
                                     "SELECT 2, TRIM(LOTE), VALIDADE, QTDE FROM LOTEVALIDADE(%1, 2) ORDER BY 1, 2")
                          .arg(produto));
    }
    // The patient's bill of the product (inpatient account).
    Linhas conta(const QString &titulo)
    {
        return mostra(p, titulo + QStringLiteral(" - conta do paciente (INTER32)"), QStringLiteral("fatura"),
                      QStringLiteral("SELECT INTER3NO, TRATAMENTO, SAIDA, QUANTIDADE FROM INTER32 WHERE CODIGOINT = %1 "
                                     "AND CODIGOMM = %2 ORDER BY INTER3NO")
                          .arg(atendimento)
                          .arg(produto));
    }
    // Nets the quantities of the product on the patient's bill into one figure, read from the
    // billing database and not from the stock database. COALESCE turns the NULL that SUM gives
    // over no rows into 0, so a patient not yet billed for the product still yields a usable
    // starting figure.
    Decimal totalConta()
    {
        return Convert::toDecimal(le(p.dbs.fatura(),
                                     QStringLiteral("SELECT COALESCE(SUM(QUANTIDADE), 0) FROM INTER32 WHERE CODIGOINT = %1 "
                                                    "AND CODIGOMM = %2")
                                         .arg(atendimento)
                                         .arg(produto)));
    }
    // Reads the balance of a single stock with SQL and not from the open screen's datasets, so an
    // assertion looks at the database and not at what a window shows.
    Decimal saldo(int estoque)
    {
        return Convert::toDecimal(le(p.dbs.zelva(), QStringLiteral("SELECT SALDO FROM PRODSTOK WHERE PRODUTO = %1 AND STOK = %2")
                                                        .arg(produto)
                                                        .arg(estoque)));
    }
};

// The nurse (user 3) on the central pharmacy (stock 2).
class FluxoDevolucao : public FluxoDaDipirona {
protected:
    FluxoDevolucao() : FluxoDaDipirona(QStringLiteral("2"), 3) {}
};

// Follows two figures against their starting values. With 100 units in stock 2 and a bill of 0,
// serving 10 gives 90 and 10, opening the return note for 4 gives 94 while the bill stays at 10,
// and closing the note leaves 94 and brings the bill to 6. Each step hands only a document number
// to the next, so the steps cannot be reordered.
TEST_F(FluxoDevolucao, EnfermeiraDevolveParteDoAtendidoENotaDeDevolucaoEstornaAConta)
{
    passo(QStringLiteral("Devolução: antes"));
    // Later checks are written as differences from these three values, so they do not depend on
    // the quantities the demo databases start with. They must be read before the first request is
    // made.
    const Decimal saldo1 = saldo(1), saldo2 = saldo(2), contaAntes = totalConta();
    saldos(QStringLiteral("Antes"));
    lotes(QStringLiteral("Antes"));
    conta(QStringLiteral("Antes"));

    // 1. The nurse's request for the inpatient, served by the pharmacy: the patient is billed.
    passo(QStringLiteral("Solicitação da enfermeira para o paciente internado (usuário 3, estoque 2)"));
    qint64 pedido = 0;
    {
        auto *tela = abreDoMenu<TCad_PVWindow>(p, "S&olicitação de Produtos");
        ASSERT_NE(tela, nullptr);
        TCad_PV &pv = *tela->logica();
        BarraCadastro *barra = tela->findChild<BarraCadastro *>();
        ASSERT_NE(barra, nullptr);
        barra->acao(AcoesCadastro::Incluir)->trigger();
        // The notices are streamed into the failure message, and GoogleTest evaluates that part
        // only when the assertion fails, so a passing check does not consume them.
        ASSERT_EQ(pv.PV1.state(), Dataset::State::Insert) << avisos(p).join(u'|').toStdString();
        digita(tela, QStringLiteral("w_CCusto"), QString::number(ccusto));
        escolhe(tela, QStringLiteral("bd_Estoque"), 2);
        digita(tela, QStringLiteral("w_CodigoInt"), QString::number(atendimento));
        // No value is passed, so the test does not know at this point which treatment was taken.
        // It is read back from PV1 further down and reused for the return request.
        escolhe(tela, QStringLiteral("bd_Tratamento"));
        // The header has to be stored before a line is added: the checks below want PV1 back in
        // Browse and a request number above 0 before the new item button is pressed.
        barra->acao(AcoesCadastro::Salvar)->trigger();
        ASSERT_EQ(pv.PV1.state(), Dataset::State::Browse) << avisos(p).join(u'|').toStdString() << p.erros.join(u'|').toStdString();
        pedido = pv.PedidoMostrado();
        ASSERT_GT(pedido, 0);
        tela->findChild<QPushButton *>(QStringLiteral("BotaoNovoItem"))->click();
        ASSERT_EQ(pv.PV2.state(), Dataset::State::Insert) << avisos(p).join(u'|').toStdString();
        pv.PV2.fieldByName("CODIGO").setValue(produto);
        pv.PV2.fieldByName("QUANTIDADE").setValue(10);
        // The dataset's state after the post tells whether the line was accepted. One that is
        // still in Insert fails the next assertion, with the collected notices and errors in the
        // message.
        protege([&] { pv.PV2.post(); });
        ASSERT_EQ(pv.PV2.state(), Dataset::State::Browse) << avisos(p).join(u'|').toStdString() << p.erros.join(u'|').toStdString();
    }
    mostra(p, QStringLiteral("Solicitação"), QStringLiteral("zelva"),
           QStringLiteral("SELECT P.NUMERO, P.ESTOQUE, P.CCUSTO, P.CODIGOINT, P.TRATAMENTO, P.NOTASAIDA, L.CODIGO, L.QUANTIDADE "
                          "FROM PV1 P JOIN PV2 L ON L.NUMERO = P.NUMERO WHERE P.NUMERO = %1")
               .arg(pedido));
    // Kept for the rest of the walk: the return request must name the same treatment that the
    // served units were billed under, and the expected SOLDEV1 row is built from it.
    const int tratamento =
        le(p.dbs.zelva(), QStringLiteral("SELECT TRATAMENTO FROM PV1 WHERE NUMERO = %1").arg(pedido)).toInt();
    EXPECT_GT(tratamento, 0) << "the inpatient's open treatment is chosen";

    passo(QStringLiteral("Atendimento pela farmácia (usuário 2, estoque 2)"));
    entraComo(p, 2);
    qint64 codsaida = 0;
    {
        auto *saida = abreDoMenu<TCad_SaidaWindow>(p, "S&aidas de Produtos");
        ASSERT_NE(saida, nullptr);
        TCad_Saida &s = saida->logica();
        saida->findChild<BarraCadastro *>()->acao(AcoesCadastro::Incluir)->trigger();
        ASSERT_EQ(s.Saida1.state(), Dataset::State::Insert);
        {
            // The handler must exist before the request number is typed, because the window it
            // answers appears while that input is being handled. It returns true only after
            // pressing the button, and false for other windows or when no visible button carries
            // the text. The enclosing block ends its life once the request has been taken.
            Modais m(p, [&](QWidget *w) {
                if (w->objectName() != QStringLiteral("TMostraPedido"))
                    return false;
                for (QPushButton *b : w->findChildren<QPushButton *>())
                    if (b->text() == QStringLiteral("&Continuar Dispensando") && b->isVisible()) {
                        b->click();
                        return true;
                    }
                return false;
            });
            digita(saida, QStringLiteral("w_Pedido"), QString::number(pedido));
            // The condition is constantly false, so the wait runs to its limit of 50 and pending
            // events are handled while the modal handler is still alive.
            espera([] { return false; }, 50);
        }
        // Salvar was not pressed on this screen. Taking the request in is expected to store the
        // exit by itself, which is why the dataset must already be in Browse and hold a CODSAIDA.
        ASSERT_EQ(s.Saida1.state(), Dataset::State::Browse) << avisos(p).join(u'|').toStdString();
        codsaida = s.Saida1.fieldByName("CODSAIDA").asLargeInt();
        avisos(p);
        // Printing the exit note closes it: the patient's bill is posted then.
        const QList<ReportDocument> nota = imprimeComPrevia(
            p, [&] { saida->findChild<BarraCadastro *>()->acao(AcoesCadastro::Imprimir)->trigger(); });
        EXPECT_EQ(p.erros, QStringList());
        EXPECT_EQ(nota.size(), 1) << avisos(p).join(u'|').toStdString();
        avisos(p);
    }
    ASSERT_GT(codsaida, 0);
    EXPECT_EQ(p.erros, QStringList());
    const Linhas saidaLinhas =
        mostra(p, QStringLiteral("Saída do pedido"), QStringLiteral("zelva"),
               QStringLiteral("SELECT S.CODSAIDA, S.PEDIDO, S.STOK, S.CODIGOINT, S.TRATAMENTO, L.SEQUENCIA, L.CODIGOMM, "
                              "TRIM(L.LOTE) AS LOTE, L.QUANTIDADE FROM SAIDA1 S JOIN SAIDA2 L ON L.CODSAIDA = S.CODSAIDA "
                              "WHERE S.CODSAIDA = %1")
                   .arg(codsaida));
    // Fatal because the checks below index row 0. It also pins the case the walk relies on: the 10
    // units leave as one exit line from one lot.
    ASSERT_EQ(saidaLinhas.size(), 1);
    // The numbers passed to value() are column positions in the SELECT above: 3 is CODIGOINT, 5 is
    // SEQUENCIA and 8 is QUANTIDADE. Adding or moving a column there means changing them here.
    EXPECT_EQ(saidaLinhas[0].value(3), QString::number(atendimento));
    EXPECT_EQ(saidaLinhas[0].value(8), QStringLiteral("10"));
    const QString sequenciaSaida = saidaLinhas[0].value(5);
    EXPECT_EQ(saldo(2), saldo2 - Decimal(10));
    EXPECT_EQ(totalConta(), contaAntes + Decimal(10)) << "the served units are billed once";
    const Linhas contaServida = conta(QStringLiteral("Depois do atendimento"));
    // Ties the bill to the exit line: column 2 of conta() holds the SEQUENCIA of the SAIDA2 row.
    // The total alone would also accept two rows of 5, whereas this asks for exactly one row of
    // 10.
    EXPECT_EQ(std::count_if(contaServida.begin(), contaServida.end(),
                            [&](const QStringList &l) { return l.value(2) == sequenciaSaida && l.value(3) == u"10"; }),
              1);
    lotes(QStringLiteral("Depois do atendimento"));

    // 2. The nurse asks to return 4 of the 10.
    passo(QStringLiteral("Solicitação de devolução de 4 unidades (usuário 3, estoque 2)"));
    entraComo(p, 3);
    qint64 solicitacao = 0;
    {
        auto *tela = abreDoMenu<TCad_SolDevWindow>(p, "&Solicitação de Devolução");
        ASSERT_NE(tela, nullptr);
        TCad_SolDev &sd = *tela->logica();
        BarraCadastro *barra = tela->findChild<BarraCadastro *>();
        ASSERT_NE(barra, nullptr);
        avisos(p);
        barra->acao(AcoesCadastro::Incluir)->trigger();
        ASSERT_EQ(sd.SOLDEV1.state(), Dataset::State::Insert) << avisos(p).join(u'|').toStdString();
        digita(tela, QStringLiteral("w_Estoque"), QStringLiteral("2"));
        digita(tela, QStringLiteral("w_CCusto"), QString::number(ccusto));
        digita(tela, QStringLiteral("w_CodigoInt"), QString::number(atendimento));
        // The treatment is given explicitly here, unlike in the first request, so that the return
        // is made against the treatment that was served.
        escolhe(tela, QStringLiteral("bd_Tratamento"), tratamento);
        escolhe(tela, QStringLiteral("bd_Motivo"));
        barra->acao(AcoesCadastro::Salvar)->trigger();
        ASSERT_EQ(sd.SOLDEV1.state(), Dataset::State::Browse)
            << avisos(p).join(u'|').toStdString() << p.erros.join(u'|').toStdString();
        solicitacao = sd.PedidoMostrado();
        ASSERT_GT(solicitacao, 0);
        tela->findChild<QPushButton *>(QStringLiteral("BotaoNovoItem"))->click();
        ASSERT_EQ(sd.SOLDEV2.state(), Dataset::State::Insert) << avisos(p).join(u'|').toStdString();
        sd.SOLDEV2.fieldByName("CODIGO").setValue(produto);
        sd.SOLDEV2.fieldByName("QUANTIDADE").setValue(4);
        protege([&] { sd.SOLDEV2.post(); });
        ASSERT_EQ(sd.SOLDEV2.state(), Dataset::State::Browse)
            << avisos(p).join(u'|').toStdString() << p.erros.join(u'|').toStdString();
        avisos(p);
        // Printing belongs to the step and is not only a look at the paper: the row compared below
        // expects IMPRESSO to be S.
        const QList<ReportDocument> impresso =
            imprimeComPrevia(p, [&] { barra->acao(AcoesCadastro::Imprimir)->trigger(); });
        EXPECT_EQ(p.erros, QStringList());
        ASSERT_EQ(impresso.size(), 1) << avisos(p).join(u'|').toStdString();
        const QString texto = textoDoPdf(impresso.first(), pasta.filePath(QStringLiteral("solicitacao-devolucao.pdf")));
        EXPECT_TRUE(texto.contains(QStringLiteral("DIPIRONA SÓDICA 500 MG COMPRIMIDO"))) << texto.toStdString();
    }
    // Captures solicitacao by reference and is called twice, before and after the return note, so
    // both readings have the same columns. The delivery date is reduced to S or N, which keeps the
    // comparison independent of the clock.
    auto estadoSolicitacao = [&](const QString &titulo) {
        return mostra(p, titulo, QStringLiteral("zelva"),
                      QStringLiteral("SELECT S.NUMERO, S.ESTOQUE, S.CCUSTO, S.CODIGOINT, S.TRATAMENTO, S.IMPRESSO, "
                                     "S.NOTADEVOLUCAO, IIF(S.DATAENTREGA IS NULL, 'N', 'S') AS ENTREGUE, L.CODIGO, L.QUANTIDADE "
                                     "FROM SOLDEV1 S JOIN SOLDEV2 L ON L.NUMERO = S.NUMERO WHERE S.NUMERO = %1")
                          .arg(solicitacao));
    };
    // The whole row is compared, including the two fields the return note will change:
    // NOTADEVOLUCAO is still 0 and ENTREGUE is still N.
    EXPECT_EQ(estadoSolicitacao(QStringLiteral("Solicitação de devolução")),
              (Linhas{{QString::number(solicitacao), QStringLiteral("2"), QString::number(ccusto),
                       QString::number(atendimento), QString::number(tratamento), QStringLiteral("S"), QStringLiteral("0"),
                       QStringLiteral("N"), QString::number(produto), QStringLiteral("4")}}));
    EXPECT_EQ(saldo(2), saldo2 - Decimal(10)) << "a request moves no stock";
    EXPECT_EQ(totalConta(), contaAntes + Decimal(10)) << "a request touches no bill";

    // 3. The pharmacist takes the request into a return note and closes it.
    passo(QStringLiteral("Nota de devolução a partir da solicitação, fechada (usuário 2, estoque 2)"));
    entraComo(p, 2);
    qint64 nota = 0;
    {
        auto *tela = abreDoMenu<TCad_DevolveWindow>(p, "&Registro de Devolução");
        ASSERT_NE(tela, nullptr);
        TCad_Devolve &d = *tela->logica();
        BarraCadastro *barra = tela->findChild<BarraCadastro *>();
        ASSERT_NE(barra, nullptr);
        avisos(p);
        barra->acao(AcoesCadastro::Incluir)->trigger();
        ASSERT_EQ(d.DEV1.state(), Dataset::State::Insert) << avisos(p).join(u'|').toStdString();
        // Typing the request number does the work of several steps: the note is stored without
        // Salvar, gets its number and already holds one line. The form must be in Insert first, as
        // the assertion above makes sure.
        digita(tela, QStringLiteral("w_Pedido"), QString::number(solicitacao));
        EXPECT_EQ(p.erros, QStringList());
        ASSERT_EQ(d.DEV1.state(), Dataset::State::Browse) << avisos(p).join(u'|').toStdString();
        nota = d.NotaMostrada();
        ASSERT_GT(nota, 0) << avisos(p).join(u'|').toStdString();
        EXPECT_EQ(d.DEV2.recordCount(), 1) << avisos(p).join(u'|').toStdString();
        avisos(p);
        mostra(p, QStringLiteral("Nota de devolução aberta"), QStringLiteral("zelva"),
               QStringLiteral("SELECT D.NUMERO, D.PEDIDO, D.STOK, D.CODIGOINT, D.TRATAMENTO, D.IMPRESSO, L.SEQUENCIA, "
                              "L.NUMERO AS PRODUTO, TRIM(L.LOTE) AS LOTE, L.QUANTIDADE FROM DEV1 D JOIN DEV2 L ON "
                              "L.CODDEV = D.NUMERO WHERE D.NUMERO = %1")
                   .arg(nota));
        // Stock and bill move at different moments. Opening the note already gives 10 - 4 = 6
        // units out of stock 2, while the bill still shows all 10.
        EXPECT_EQ(saldo(2), saldo2 - Decimal(6)) << "the note's line takes the units back into the pharmacy";
        EXPECT_EQ(totalConta(), contaAntes + Decimal(10)) << "the bill is reduced when the note is closed, not before";

        const QList<ReportDocument> impresso =
            imprimeComPrevia(p, [&] { barra->acao(AcoesCadastro::Imprimir)->trigger(); });
        EXPECT_EQ(p.erros, QStringList());
        ASSERT_EQ(impresso.size(), 1) << avisos(p).join(u'|').toStdString();
        const QString texto = textoDoPdf(impresso.first(), pasta.filePath(QStringLiteral("nota-devolucao.pdf")));
        EXPECT_TRUE(texto.contains(QStringLiteral("DIPIRONA SÓDICA 500 MG COMPRIMIDO"))) << texto.toStdString();
        avisos(p);

        // Closing it again (printing a second copy) takes nothing more off the bill.
        passo(QStringLiteral("Segunda impressão da nota fechada"));
        imprimeComPrevia(p, [&] { barra->acao(AcoesCadastro::Imprimir)->trigger(); });
        EXPECT_EQ(p.erros, QStringList());
        avisos(p);
    }
    // The LEFT JOIN keeps a note line in the printout even when it has no row in DEVESTORNO;
    // ESTORNADO would then be NULL.
    mostra(p, QStringLiteral("Nota de devolução fechada"), QStringLiteral("zelva"),
           QStringLiteral("SELECT D.NUMERO, D.PEDIDO, D.IMPRESSO, L.SEQUENCIA, L.QUANTIDADE, E.QUANTIDADE AS ESTORNADO "
                          "FROM DEV1 D JOIN DEV2 L ON L.CODDEV = D.NUMERO LEFT JOIN DEVESTORNO E ON E.SEQUENCIA = L.SEQUENCIA "
                          "WHERE D.NUMERO = %1")
               .arg(nota));
    EXPECT_EQ(le(p.dbs.zelva(), QStringLiteral("SELECT IMPRESSO FROM DEV1 WHERE NUMERO = %1").arg(nota)).toString(),
              QStringLiteral("S"));
    // The note has been printed twice by now. A reversal recorded on both occasions would make
    // this sum 8 instead of 4.
    EXPECT_EQ(Convert::toDecimal(le(p.dbs.zelva(), QStringLiteral("SELECT SUM(E.QUANTIDADE) FROM DEVESTORNO E WHERE E.CODDEV = %1")
                                                       .arg(nota))),
              Decimal(4));
    // The billing database has its own record of the reversal, separate from DEVESTORNO in the
    // stock database, so the two are checked one by one.
    EXPECT_EQ(Convert::toDecimal(le(p.dbs.fatura(), QStringLiteral("SELECT SUM(QUANTIDADE) FROM ESTORNODEV WHERE CODDEV = %1")
                                                        .arg(nota))),
              Decimal(4));
    const Linhas solicitacaoFinal = estadoSolicitacao(QStringLiteral("Solicitação de devolução depois da nota"));
    ASSERT_EQ(solicitacaoFinal.size(), 1);
    EXPECT_EQ(solicitacaoFinal[0].value(6), QString::number(nota)) << "the request names the note that took it in";
    EXPECT_EQ(solicitacaoFinal[0].value(7), QStringLiteral("S"));
    conta(QStringLiteral("Depois da devolução"));
    // 10 served less 4 returned leaves 6. A second reversal by the second print would leave 2.
    EXPECT_EQ(totalConta(), contaAntes + Decimal(6)) << "the returned units are taken off the bill exactly once";
    saldos(QStringLiteral("Depois da devolução"));
    lotes(QStringLiteral("Depois da devolução"));
    EXPECT_EQ(saldo(2), saldo2 - Decimal(6));
    EXPECT_EQ(saldo(1), saldo1);

    conta(QStringLiteral("No fim"));
    EXPECT_EQ(totalConta(), contaAntes + Decimal(6));
}

// The central stockroom sends 20 units to the pharmacy: a transfer exit of stock 1 by the
// administrator, received in stock 2 by the pharmacist in the transfer register.
// The administrator (user 1) in the central stockroom (stock 1) sends; the pharmacist receives
// in the central pharmacy (stock 2).
class FluxoTransferencia : public FluxoDaDipirona {
protected:
    FluxoTransferencia() : FluxoDaDipirona(QStringLiteral("1"), 1) {}
};

// Moves 20 units in two halves and checks the balances after each. With 100 units in stock 1 and
// 30 in stock 2, the exit leaves 80 and 30, so the units are in neither balance, and the receipt
// gives 80 and 50. The exit number is what links the two halves.
TEST_F(FluxoTransferencia, AlmoxarifadoEnviaEFarmaciaRecebeUmaVez)
{
    passo(QStringLiteral("Transferência: antes"));
    const Decimal saldo1 = saldo(1), saldo2 = saldo(2);
    saldos(QStringLiteral("Antes"));
    lotes(QStringLiteral("Antes"));
    passo(QStringLiteral("Transferência do estoque 1 para o 2: saída (usuário 1, estoque 1)"));
    // The exit is addressed to the pharmacy through its cost centre, which is read from the
    // stock's own row so that the test does not fix the number.
    const int ccustoFarmacia =
        le(p.dbs.zelva(), QStringLiteral("SELECT CCUSTO FROM ESTOQUE WHERE ESTOQUE = 2")).toInt();
    ASSERT_GT(ccustoFarmacia, 0);
    qint64 transferencia = 0;
    {
        auto *saida = abreDoMenu<TCad_SaidaWindow>(p, "S&aidas de Produtos");
        ASSERT_NE(saida, nullptr);
        TCad_Saida &s = saida->logica();
        BarraCadastro *barra = saida->findChild<BarraCadastro *>();
        avisos(p);
        barra->acao(AcoesCadastro::Incluir)->trigger();
        ASSERT_EQ(s.Saida1.state(), Dataset::State::Insert) << avisos(p).join(u'|').toStdString();
        auto *tipos = saida->findChild<QComboBox *>(QStringLiteral("w_TipoSaida"));
        ASSERT_NE(tipos, nullptr);
        // The type is found by its displayed text, and findText gives -1 when no entry matches, so
        // a renamed entry stops the test here.
        const int i = tipos->findText(QStringLiteral("4-Transferência"));
        ASSERT_GE(i, 0);
        tipos->setCurrentIndex(i);
        // Setting the index from code does not make QComboBox emit activated, which Qt sends only
        // for a user's choice. It is emitted by hand so that the screen reacts as if the user had
        // picked the type.
        emit tipos->activated(i);
        digita(saida, QStringLiteral("w_CCusto"), QString::number(ccustoFarmacia));
        barra->acao(AcoesCadastro::Salvar)->trigger();
        ASSERT_EQ(s.Saida1.state(), Dataset::State::Browse)
            << avisos(p).join(u'|').toStdString() << p.erros.join(u'|').toStdString();
        transferencia = s.Saida1.fieldByName("CODSAIDA").asLargeInt();
        ASSERT_GT(transferencia, 0);
        auto *grade = saida->findChild<TCad_SaidaGradeWindow *>();
        ASSERT_NE(grade, nullptr);
        // The button is looked up inside the item grid, which is a child window of the exit screen
        // with its own class.
        grade->findChild<QPushButton *>(QStringLiteral("BotaoNovoItem"))->click();
        ASSERT_EQ(s.Saida2.state(), Dataset::State::Insert) << avisos(p).join(u'|').toStdString();
        // SilentAbort is swallowed because the state check after the block decides the outcome: a
        // post that was broken off does not leave the dataset in Browse. A database error is
        // passed to the translator first, and the same check then stops the test.
        try {
            s.Saida2.fieldByName("CODIGOMM").setValue(produto);
            s.Saida2.fieldByName("QUANTIDADE").setValue(20);
            s.Saida2.post();
        } catch (const SilentAbort &) {
        } catch (const DbError &d) {
            TraduzErroBanco(*p.sgbd, d);
        }
        ASSERT_EQ(s.Saida2.state(), Dataset::State::Browse)
            << avisos(p).join(u'|').toStdString() << p.erros.join(u'|').toStdString();
        avisos(p);
        const QList<ReportDocument> impresso =
            imprimeComPrevia(p, [&] { barra->acao(AcoesCadastro::Imprimir)->trigger(); });
        EXPECT_EQ(p.erros, QStringList());
        EXPECT_EQ(impresso.size(), 1) << avisos(p).join(u'|').toStdString();
        avisos(p);
    }
    mostra(p, QStringLiteral("Saída de transferência"), QStringLiteral("zelva"),
           QStringLiteral("SELECT S.CODSAIDA, S.STOK, S.TIPOSAIDA, S.CCUSTO, S.IMPRESSO, L.CODIGOMM, TRIM(L.LOTE) AS LOTE, "
                          "L.QUANTIDADE FROM SAIDA1 S JOIN SAIDA2 L ON L.CODSAIDA = S.CODSAIDA WHERE S.CODSAIDA = %1")
               .arg(transferencia));
    saldos(QStringLiteral("Depois da saída de transferência"));
    EXPECT_EQ(saldo(1), saldo1 - Decimal(20));
    EXPECT_EQ(saldo(2), saldo2) << "the pharmacy has nothing until it receives";

    passo(QStringLiteral("Transferência do estoque 1 para o 2: recebimento (usuário 2, estoque 2)"));
    // Changes stock and user together, since the receiver works in stock 2. The other walk stays
    // in one stock and needs only entraComo.
    entraNoEstoque(p, QStringLiteral("2"), 2);
    {
        auto *tela = abreDoMenu<TCad_TransferenciaWindow>(p, "Registro de Transferência");
        ASSERT_NE(tela, nullptr);
        digita(tela, QStringLiteral("w_CodigoSaida"), QString::number(transferencia));
        auto *grade = tela->findChild<QTableWidget *>(QStringLiteral("GradeSaida"));
        ASSERT_NE(grade, nullptr);
        // Fatal because item() returns null for a cell that does not exist, and the next line
        // dereferences it. Column 2 of the grid shows the quantity.
        ASSERT_EQ(grade->rowCount(), 1) << avisos(p).join(u'|').toStdString();
        EXPECT_EQ(grade->item(0, 2)->text(), QStringLiteral("20"));
        tela->findChild<QPushButton *>(QStringLiteral("BotaoProcessar"))->click();
        espera([] { return false; }, 50);
        EXPECT_EQ(p.erros, QStringList());
        // Throws away the notices of the first processing, so that the single notice expected
        // further down can only come from the second attempt.
        avisos(p);
        // The same exit a second time is refused: nothing is received twice.
        passo(QStringLiteral("A mesma transferência processada de novo"));
        tela->findChild<QPushButton *>(QStringLiteral("BotaoProcessar"))->click();
        espera([] { return false; }, 50);
        const QStringList segunda = avisos(p);
        ASSERT_EQ(segunda.size(), 1) << segunda.join(u'|').toStdString();
        // Only the beginning is compared, because the text goes on with the number of the entry,
        // which the test does not know in advance.
        EXPECT_TRUE(segunda.first().startsWith(QStringLiteral("Transferência já registrada na Entrada nº:")))
            << segunda.first().toStdString();
    }
    // The entry's number was not read from the screen, so the newest entry of stock 2 is taken.
    // This holds as long as nothing else is entered into that stock after the transfer.
    const Linhas entrada =
        mostra(p, QStringLiteral("Entrada da transferência"), QStringLiteral("zelva"),
               QStringLiteral("SELECT E.NUMERO, E.STOK, TRIM(E.EMPENHO) AS EMPENHO, E.CODIGO, L.NUMERO AS PRODUTO, TRIM(L.LOTE) AS LOTE, "
                              "L.QUANTIDADE FROM ENTRA1 E JOIN ENTRA2 L ON L.ENTRADA = E.NUMERO WHERE E.STOK = 2 AND "
                              "E.NUMERO = (SELECT MAX(NUMERO) FROM ENTRA1 WHERE STOK = 2)"));
    ASSERT_EQ(entrada.size(), 1);
    // Column 3 is ENTRA1.CODIGO, the user who made the entry. The CODIGO of SAIDA1 below plays the
    // same part for the exit, so the two halves must show users 2 and 1.
    EXPECT_EQ(entrada[0].value(3), QStringLiteral("2")) << "received by the pharmacist";
    EXPECT_EQ(entrada[0].value(6), QStringLiteral("20"));
    EXPECT_EQ(le(p.dbs.zelva(), QStringLiteral("SELECT CODIGO FROM SAIDA1 WHERE CODSAIDA = %1").arg(transferencia)).toInt(), 1)
        << "sent by the administrator";
    saldos(QStringLiteral("Depois do recebimento"));
    lotes(QStringLiteral("Depois do recebimento"));
    // Receiving takes nothing more from the sender, so the two balances together are back at their
    // starting sum. Had the second attempt been accepted, stock 2 would stand at 40 above its
    // start instead of 20.
    EXPECT_EQ(saldo(1), saldo1 - Decimal(20));
    EXPECT_EQ(saldo(2), saldo2 + Decimal(20)) << "received once";
}

} // namespace
