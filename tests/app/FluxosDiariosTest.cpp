// The hospital's daily flows walked end to end through the running program over fresh copies of
// the demo databases, each screen opened from its menu item by the demo user who does that step,
// in that user's stock: the real window's buttons and its data bound as the window binds it.
// After each step the balances are printed as a table (stock per product and lot, bill lines,
// document states) and checked exactly with SQL; the printed documents go to PDF and are read
// back with pdftotext. scripts/fluxos.sh runs these walks.

#include "FluxosDiarios.h"

#include "base/SilentAbort.h"
#include "core/TraduzErroBanco.h"
#include "data/DbError.h"
#include "data/Decimal.h"
#include "data/FieldType.h"
#include "issuing/TCad_Saida.h"
#include "issuing/TCad_SaidaGradeWindow.h"
#include "issuing/TCad_SaidaWindow.h"
#include "receiving/TCad_Entrada.h"
#include "requests/TCad_PV.h"
#include "requests/TCad_PVWindow.h"
#include "receiving/TCad_EntradaWindow.h"
#include "report/PdfRenderer.h"
#include "report/ReportDocument.h"
#include "report/ReportPreviewWindow.h"
#include "report/ReportTestHelpers.h"
#include "shell/MenuPrincipalWindow.h"
#include "ui/BarraCadastro.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>

namespace {

// ---------------------------------------------------------------------------------------------
// The pharmacy: the pharmacist (user 2) receives a purchase with two lots on the central
// pharmacy (stock 2), dispenses to the inpatient choosing each lot, is refused a made-up lot and
// a negative quantity, and prints the exit note.

class FluxoFarmacia : public ::testing::Test {
protected:
    // The first argument is the stock as text and the second the user. As a fixture member the
    // program is built anew for each test, so no balance or open screen carries over from another
    // one.
    ProgramaCompleto p{QStringLiteral("2"), 2, ConfigDemo};
    QTemporaryDir pasta;

    // 0 is what produtoDemo returns when the name is not found, so SetUp demands a value above it
    // before the queries use it.
    qint64 produto = 0;
    // The two names sort as A then B, the row order that the expected tables rely on.
    const QString loteA = QStringLiteral("FX2601A");
    const QString loteB = QStringLiteral("FX2601B");
    // Both dates count from the day of the run, so the lots are unexpired whenever the test runs,
    // and lot A expires before lot B.
    const QDate validadeA = QDate::currentDate().addDays(400);
    const QDate validadeB = QDate::currentDate().addDays(700);

    // A failed ASSERT here is fatal in googletest and keeps the test body from running, so the
    // walk can count on a ready program and a known product.
    void SetUp() override
    {
        ASSERT_TRUE(p.pronto);
        p.janela->resize(1400, 900);
        produto = produtoDemo(p, QStringLiteral("DIPIRONA SÓDICA 500 MG COMPRIMIDO"));
        ASSERT_GT(produto, 0);
    }

    QString saldo()
    {
        return consulta(p, QStringLiteral("zelva"),
                        QStringLiteral("SELECT SALDO FROM PRODSTOK WHERE STOK = 2 AND PRODUTO = %1").arg(produto))
            .value(0)
            .value(0);
    }
    // The product's stock card in the pharmacy: balance, then each lot with its quantity.
    Linhas lotes(const QString &titulo)
    {
        // This table is just printed. The caller gets the lots below, and checks the balance apart
        // through saldo().
        mostra(p, titulo + QStringLiteral(" - saldo"), QStringLiteral("zelva"),
               QStringLiteral("SELECT S.PRODUTO, P.A_NOME AS PRODUTO_NOME, S.STOK, S.SALDO FROM PRODSTOK S "
                              "JOIN PRODUTOS P ON P.NUMERO = S.PRODUTO WHERE S.STOK = 2 AND S.PRODUTO = %1")
                   .arg(produto));
        // The filter on the two lot names keeps the demo's own lots out of the comparison, and the
        // order makes it repeatable. The first arg fills %1, and the call with two texts then
        // fills %2 and %3.
        return mostra(p, titulo + QStringLiteral(" - lotes"), QStringLiteral("zelva"),
                      QStringLiteral("SELECT TRIM(LOTE) AS LOTE, VALIDADE, QTDE FROM LOTEVALIDADE(%1, 2) "
                                     "WHERE LOTE IN ('%2', '%3') ORDER BY LOTE")
                          .arg(produto)
                          .arg(loteA, loteB));
    }
};

// The steps depend on each other: the purchase creates the lots, the exit takes from them, and the
// bill is looked up by the exit's line numbers. ASSERT guards what later steps need, while EXPECT
// lets the walk go on and print its tables.
TEST_F(FluxoFarmacia, RecebeDoisLotesDispensaAoPacienteEImprimeANota)
{
    passo(QStringLiteral("Farmácia: antes"));
    // The later balance checks are relative to this value, +50 after the purchase and +43 after
    // the exit, so they don't depend on what the demo holds.
    const double saldoInicial = saldo().toDouble();
    // Neither lot may exist yet, otherwise the quantities checked after the purchase would include
    // older stock.
    EXPECT_EQ(lotes(QStringLiteral("Antes")), Linhas());

    // 1. The purchase: supplier's invoice, two lots of the product, one instalment; closed.
    passo(QStringLiteral("Entrada de compra com dois lotes (usuário 2, estoque 2)"));
    // The caption is matched with its "&" mark, as the menu item holds it.
    auto *entrada = abreDoMenu<TCad_EntradaWindow>(p, "&Entrada de Produtos");
    ASSERT_NE(entrada, nullptr);
    TCad_Entrada &e = *entrada->logica();
    BarraCadastro *barraEntrada = entrada->findChild<BarraCadastro *>();
    ASSERT_NE(barraEntrada, nullptr);
    // Empties the list of boxes, so a failure message further down shows just what the next step
    // raised.
    avisos(p);
    barraEntrada->acao(AcoesCadastro::Incluir)->trigger();
    // The streamed text is evaluated only when the assertion fails. On success avisos(p) is not
    // called there and the boxes stay in the list, which is why the walk also empties it with
    // separate calls.
    ASSERT_EQ(e.Entra1.state(), Dataset::State::Insert) << avisos(p).join(u'|').toStdString();
    e.Entra1.fieldByName("CLIFOR").setValue(1);
    e.Entra1.fieldByName("NUMERONF").setValue(QStringLiteral("778899"));
    e.Entra1.fieldByName("DATAENTR").setValue(QDate::currentDate());
    // The header must be saved before the lines: its number is read next and ties the lines to
    // this entry in the queries.
    barraEntrada->acao(AcoesCadastro::Salvar)->trigger();
    ASSERT_EQ(e.Entra1.state(), Dataset::State::Browse) << avisos(p).join(u'|').toStdString() << p.erros.join(u'|').toStdString();
    const qint64 numeroEntrada = e.NumeroAtual();
    ASSERT_GT(numeroEntrada, 0);
    // The test never sets STOK, so the 2 must come from the stock the program runs in.
    EXPECT_EQ(le(p.dbs.zelva(), QStringLiteral("SELECT STOK FROM ENTRA1 WHERE NUMERO = %1").arg(numeroEntrada))
                  .toString()
                  .trimmed(),
              QStringLiteral("2"));
    if (!e.Entra2.active())
        e.Entra2.open();
    // Lot A brings 30 units and lot B 20, so the product's balance must rise by 50.
    for (const auto &[lote, validade, quantidade] :
         {std::tuple{loteA, validadeA, 30}, std::tuple{loteB, validadeB, 20}}) {
        e.Entra2.append();
        e.Entra2.fieldByName("NUMERO").setValue(produto);
        e.Entra2.fieldByName("FATOR").setValue(1);
        e.Entra2.fieldByName("QUANTIDADE").setValue(quantidade);
        // At 0.25 each the lots cost 30 x 0.25 = 7.50 and 20 x 0.25 = 5.00. Their sum is the
        // "12,50" looked for in the printed note, with a decimal comma.
        e.Entra2.fieldByName("PRECOCOMPRA").setValue(0.25);
        e.Entra2.fieldByName("LOTE").setValue(lote);
        e.Entra2.fieldByName("VALIDADE").setValue(validade);
        e.Entra2.post();
    }
    // The lines are counted in the table rather than in the dataset, which shows that both posts
    // reached the database.
    EXPECT_EQ(le(p.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM ENTRA2 WHERE ENTRADA = %1").arg(numeroEntrada))
                  .toInt(),
              2)
        << avisos(p).join(u'|').toStdString();
    if (!e.Entra3.active())
        e.Entra3.open();
    // An instalment is added just when the program has not filled one in already, so the entry
    // doesn't end up with an extra one.
    if (e.Entra3.isEmpty()) {
        e.Entra3.append();
        e.Entra3.fieldByName("VENCIMENTO").setValue(QDate::currentDate().addDays(28));
        e.Entra3.post();
    }
    avisos(p);
    // The preview is modal, so it has to be answered while the print action runs. imprimeComPrevia
    // does that, keeping the document and closing the window. The stock is compared after this
    // step.
    const QList<ReportDocument> notaEntrada =
        imprimeComPrevia(p, [&] { barraEntrada->acao(AcoesCadastro::Imprimir)->trigger(); });
    EXPECT_EQ(p.erros, QStringList());
    // Reading the boxes also clears them, so they are kept here for the message of the next check.
    const QStringList avisosEntrada = avisos(p);
    ASSERT_EQ(notaEntrada.size(), 1) << avisosEntrada.join(u'|').toStdString();
    const QString textoEntrada = textoDoPdf(notaEntrada.first(), pasta.filePath(QStringLiteral("entrada.pdf")));
    for (const QString &t : {QStringLiteral("778899"), QStringLiteral("DIPIRONA SÓDICA 500 MG COMPRIMIDO"),
                             QStringLiteral("12,50")})
        EXPECT_TRUE(textoEntrada.contains(t)) << t.toStdString() << "\n" << textoEntrada.toStdString();

    mostra(p, QStringLiteral("Entrada"), QStringLiteral("zelva"),
           QStringLiteral("SELECT E.NUMERO, E.NUMERONF, E.STOK, E.TRAVA, L.NUMERO AS PRODUTO, TRIM(L.LOTE) AS LOTE, "
                          "L.VALIDADE, L.QUANTIDADE FROM ENTRA1 E JOIN ENTRA2 L ON L.ENTRADA = E.NUMERO "
                          "WHERE E.NUMERO = %1 ORDER BY L.LOTE")
               .arg(numeroEntrada));
    // The expected texts follow consulta's format: dates as dd/MM/yyyy and quantities without
    // trailing zeros, so 30.000 would be compared as "30".
    EXPECT_EQ(lotes(QStringLiteral("Depois da entrada")),
              (Linhas{{loteA, validadeA.toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("30")},
                      {loteB, validadeB.toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("20")}}));
    EXPECT_DOUBLE_EQ(saldo().toDouble(), saldoInicial + 50);

    // 2. Dispensing to the inpatient of the demo, each line on a lot the pharmacist chooses.
    passo(QStringLiteral("Saída ao paciente internado escolhendo os lotes (usuário 2, estoque 2)"));
    auto *saida = abreDoMenu<TCad_SaidaWindow>(p, "S&aidas de Produtos");
    ASSERT_NE(saida, nullptr);
    TCad_Saida &s = saida->logica();
    BarraCadastro *barraSaida = saida->findChild<BarraCadastro *>();
    ASSERT_NE(barraSaida, nullptr);
    avisos(p);
    barraSaida->acao(AcoesCadastro::Incluir)->trigger();
    ASSERT_EQ(s.Saida1.state(), Dataset::State::Insert);
    // The cost centre goes in before the inpatient. setText does not emit textEdited, so the
    // signal is sent by hand, and moving the focus to another box ends the edit as leaving the
    // field does. The wait has a condition that never holds, which makes it a plain pause for
    // pending events.
    for (const auto &[caixa, valor] : {std::pair{"w_CCusto", "8"}, std::pair{"w_CodigoInt", "1"}}) {
        auto *e = saida->findChild<QLineEdit *>(QLatin1String(caixa));
        ASSERT_NE(e, nullptr) << caixa;
        e->setFocus();
        e->setText(QLatin1String(valor));
        emit e->textEdited(QLatin1String(valor));
        saida->findChild<QLineEdit *>(QStringLiteral("w_CodSaida"))->setFocus();
        espera([] { return false; }, 50);
    }
    auto *tratamentos = saida->findChild<QComboBox *>(QStringLiteral("bd_Tratamento"));
    ASSERT_NE(tratamentos, nullptr);
    // The list is checked after the inpatient's code has been entered, since the treatments
    // offered are that patient's.
    ASSERT_GT(tratamentos->count(), 0) << "the inpatient's open treatment is offered";
    // setCurrentIndex alone does not emit activated, the signal of a choice made by the user, so
    // it is emitted explicitly.
    tratamentos->setCurrentIndex(0);
    emit tratamentos->activated(0);
    // The header is saved from the toolbar before the first line.
    barraSaida->acao(AcoesCadastro::Salvar)->trigger();
    // The items' grid's own button (the kits' grid has one of the same name).
    auto *gradeItens = saida->findChild<TCad_SaidaGradeWindow *>();
    ASSERT_NE(gradeItens, nullptr);
    auto *novoItem = gradeItens->findChild<QPushButton *>(QStringLiteral("BotaoNovoItem"));
    ASSERT_NE(novoItem, nullptr);

    // A line as the item grid saves it; false with the box that refused it.
    auto linha = [&](const QString &lote, const QDate &validade, double quantidade) {
        novoItem->click();
        // If the click did not open a new line there is nothing to fill in, and the attempt counts
        // as refused.
        if (s.Saida2.state() != Dataset::State::Insert)
            return false;
        try {
            s.Saida2.fieldByName("CODIGOMM").setValue(produto);
            s.Saida2.fieldByName("QUANTIDADE").setValue(quantidade);
            s.Saida2.fieldByName("LOTE").setValue(lote);
            s.Saida2.fieldByName("VALIDADE").setValue(validade);
            s.Saida2.post();
            // SilentAbort is swallowed here without a message of its own; the callers read the
            // reason from the boxes through avisos.
            return true;
        } catch (const SilentAbort &) {
        } catch (const DbError &d) {
            // What the program's error path shows the user.
            TraduzErroBanco(*p.sgbd, d);
        }
        // A refused post can leave the line in edit. Cancelling drops it, so that the next attempt
        // starts on a new line and no half-filled one gets saved later.
        if (s.Saida2.isEditing())
            s.Saida2.cancel();
        return false;
    };
    // Checks the header save triggered above; linha has only been defined so far, not called. On
    // failure the three header fields are printed along with the boxes, since they are what the
    // steps above filled in.
    ASSERT_EQ(s.Saida1.state(), Dataset::State::Browse)
        << avisos(p).join(u'|').toStdString() << p.erros.join(u'|').toStdString() << " CCUSTO "
        << s.Saida1.fieldByName("CCUSTO").asString().toStdString() << " CODIGOINT "
        << s.Saida1.fieldByName("CODIGOINT").asString().toStdString() << " TRATAMENTO "
        << s.Saida1.fieldByName("TRATAMENTO").asString().toStdString();
    const qint64 codsaida = s.Saida1.fieldByName("CODSAIDA").asLargeInt();
    ASSERT_GT(codsaida, 0);
    avisos(p);

    // The refusals first: a lot the pharmacy never received, and a negative quantity.
    passo(QStringLiteral("Recusas: lote inventado e quantidade negativa"));
    // Product, validity and quantity are good ones, so the lot's name is the one reason left for
    // the refusal.
    EXPECT_FALSE(linha(QStringLiteral("INVENTADO9"), validadeA, 2));
    EXPECT_EQ(avisos(p), QStringList{QStringLiteral("O lote INVENTADO9 não existe para este produto neste estoque.")});
    // The lot exists and holds 30, so here the sign alone is at fault.
    EXPECT_FALSE(linha(loteA, validadeA, -2));
    const QStringList negativo = avisos(p);
    // Fatal on purpose: first() below needs a non-empty list.
    ASSERT_EQ(negativo.size(), 1) << negativo.join(u'|').toStdString();
    // A negative quantity is refused as typed, in every stock, before the balance is judged.
    EXPECT_EQ(negativo.first(), QStringLiteral("A quantidade não pode ser negativa."));
    // Neither refused attempt may have left a row behind.
    EXPECT_EQ(le(p.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM SAIDA2 WHERE CODSAIDA = %1").arg(codsaida))
                  .toInt(),
              0);

    passo(QStringLiteral("Linhas dos dois lotes"));
    // Takes 4 of the 30 in lot A and then 3 of the 20 in lot B. The different quantities make it
    // possible to tell the lines apart in the bill.
    EXPECT_TRUE(linha(loteA, validadeA, 4)) << avisos(p).join(u'|').toStdString();
    EXPECT_TRUE(linha(loteB, validadeB, 3)) << avisos(p).join(u'|').toStdString();
    avisos(p);

    const QList<ReportDocument> nota = imprimeComPrevia(p, [&] { barraSaida->acao(AcoesCadastro::Imprimir)->trigger(); });
    EXPECT_EQ(p.erros, QStringList());
    // Printing may show boxes that begin with "CPS nº " and no others; showing none passes as
    // well.
    for (const QString &t : avisos(p))
        EXPECT_TRUE(t.startsWith(QStringLiteral("CPS nº "))) << t.toStdString();
    ASSERT_EQ(nota.size(), 1);
    const QString textoNota = textoDoPdf(nota.first(), pasta.filePath(QStringLiteral("nota-saida.pdf")));
    for (const QString &t : {QString::number(codsaida), QStringLiteral("DIPIRONA SÓDICA 500 MG COMPRIMIDO"), loteA, loteB})
        EXPECT_TRUE(textoNota.contains(t)) << t.toStdString() << "\n" << textoNota.toStdString();

    mostra(p, QStringLiteral("Saída"), QStringLiteral("zelva"),
           QStringLiteral("SELECT S.CODSAIDA, S.STOK, S.CODIGOINT, S.IMPRESSO, L.SEQUENCIA, L.CODIGOMM, TRIM(L.LOTE) AS LOTE, "
                          "L.QUANTIDADE FROM SAIDA1 S JOIN SAIDA2 L ON L.CODSAIDA = S.CODSAIDA "
                          "WHERE S.CODSAIDA = %1 ORDER BY L.SEQUENCIA")
               .arg(codsaida));
    // Printing must have marked the exit as printed in the database.
    EXPECT_EQ(le(p.dbs.zelva(), QStringLiteral("SELECT IMPRESSO FROM SAIDA1 WHERE CODSAIDA = %1").arg(codsaida))
                  .toString(),
              QStringLiteral("S"));
    // 30 - 4 = 26 and 20 - 3 = 17: each line must have left the lot chosen for it.
    EXPECT_EQ(lotes(QStringLiteral("Depois da saída")),
              (Linhas{{loteA, validadeA.toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("26")},
                      {loteB, validadeB.toString(QStringLiteral("dd/MM/yyyy")), QStringLiteral("17")}}));
    // 50 received less 4 + 3 dispensed leaves 43 above the opening balance.
    EXPECT_DOUBLE_EQ(saldo().toDouble(), saldoInicial + 43);

    // The bill of the inpatient holds each line once, on the exit's line.
    const Linhas conta =
        mostra(p, QStringLiteral("Conta do paciente (INTER32)"), QStringLiteral("fatura"),
               QStringLiteral("SELECT CODIGOINT, SAIDA, CODIGOMM, QUANTIDADE FROM INTER32 WHERE CODIGOINT = 1 AND SAIDA IN "
                              "(%1) ORDER BY SAIDA")
                   .arg(consulta(p, QStringLiteral("zelva"),
                                 QStringLiteral("SELECT LIST(SEQUENCIA) FROM SAIDA2 WHERE CODSAIDA = %1").arg(codsaida))
                            .value(0)
                            .value(0)));
    // INTER32.SAIDA is matched with the SEQUENCIA of the exit's lines, not with CODSAIDA; LIST
    // joins those numbers with commas to fill the IN. Exactly two rows means that no line was
    // billed twice or left out.
    ASSERT_EQ(conta.size(), 2);
    EXPECT_EQ(conta[0].value(2), QString::number(produto));
    // Ordering by SAIDA follows the lines' SEQUENCIA, so the line of 4 comes before the line of 3.
    EXPECT_EQ(conta[0].value(3), QStringLiteral("4"));
    EXPECT_EQ(conta[1].value(3), QStringLiteral("3"));
}

// ---------------------------------------------------------------------------------------------
// The ward: the nurse (user 3) requests for her ward from the central pharmacy; the

class FluxoEnfermaria : public ::testing::Test {
protected:
    // The same stock as in the pharmacy's walk, but with user 3 logged in. The pharmacist takes
    // over later within the same program.
    ProgramaCompleto p{QStringLiteral("2"), 3, ConfigDemo};
    qint64 produto = 0;

    void SetUp() override
    {
        ASSERT_TRUE(p.pronto);
        p.janela->resize(1400, 900);
        produto = produtoDemo(p, QStringLiteral("DIPIRONA SÓDICA 500 MG COMPRIMIDO"));
        ASSERT_GT(produto, 0);
    }
    // Row 0 is stock 1 and row 1 is stock 2, with the balance in column 1. The end of the test
    // relies on these positions.
    Linhas saldo(const QString &titulo)
    {
        return mostra(p, titulo, QStringLiteral("zelva"),
                      QStringLiteral("SELECT STOK, SALDO FROM PRODSTOK WHERE PRODUTO = %1 AND STOK IN (1, 2) ORDER BY STOK")
                          .arg(produto));
    }
    // The join gives one row per item, so a request with a single item comes back as a single row,
    // and one without items as none.
    Linhas pedido(qint64 numero)
    {
        return mostra(p, QStringLiteral("Solicitação %1").arg(numero), QStringLiteral("zelva"),
                      QStringLiteral("SELECT P.NUMERO, P.ESTOQUE, P.CCUSTO, P.CODIGOINT, P.IMPRESSO, P.NOTASAIDA, L.CODIGO, "
                                     "L.QUANTIDADE FROM PV1 P JOIN PV2 L ON L.NUMERO = P.NUMERO WHERE P.NUMERO = %1")
                          .arg(numero));
    }
};

TEST_F(FluxoEnfermaria, PedidoDaEnfermeiraAtendidoPelaFarmacia)
{
    passo(QStringLiteral("Enfermaria: antes"));
    const Linhas antes = saldo(QStringLiteral("Saldos antes"));
    // Both stocks need a row, because the last check indexes the second one.
    ASSERT_EQ(antes.size(), 2);

    passo(QStringLiteral("Solicitação da enfermeira para a enfermaria (usuário 3)"));
    auto *tela = abreDoMenu<TCad_PVWindow>(p, "S&olicitação de Produtos");
    ASSERT_NE(tela, nullptr);
    TCad_PV &pv = *tela->logica();
    BarraCadastro *barra = tela->findChild<BarraCadastro *>();
    ASSERT_NE(barra, nullptr);
    avisos(p);
    barra->acao(AcoesCadastro::Incluir)->trigger();
    ASSERT_EQ(pv.PV1.state(), Dataset::State::Insert) << avisos(p).join(u'|').toStdString();
    auto *cc = tela->findChild<QLineEdit *>(QStringLiteral("w_CCusto"));
    ASSERT_NE(cc, nullptr);
    cc->setFocus();
    cc->setText(QStringLiteral("8"));
    emit cc->textEdited(cc->text());
    // The end of the edit is signalled directly here instead of by moving the focus away.
    emit cc->editingFinished();
    auto *estoques = tela->findChild<QComboBox *>(QStringLiteral("bd_Estoque"));
    ASSERT_NE(estoques, nullptr);
    // findData returns -1 when stock 2 is not offered, which the next check stops on.
    const int i = estoques->findData(2);
    ASSERT_GE(i, 0);
    estoques->setCurrentIndex(i);
    emit estoques->activated(i);
    barra->acao(AcoesCadastro::Salvar)->trigger();
    ASSERT_EQ(pv.PV1.state(), Dataset::State::Browse) << avisos(p).join(u'|').toStdString() << p.erros.join(u'|').toStdString();
    // Read after the save; the pharmacist later types this number into the exit.
    const qint64 numero = pv.PedidoMostrado();
    ASSERT_GT(numero, 0);
    auto *novo = tela->findChild<QPushButton *>(QStringLiteral("BotaoNovoItem"));
    ASSERT_NE(novo, nullptr);
    novo->click();
    ASSERT_EQ(pv.PV2.state(), Dataset::State::Insert) << avisos(p).join(u'|').toStdString();
    pv.PV2.fieldByName("CODIGO").setValue(produto);
    pv.PV2.fieldByName("QUANTIDADE").setValue(10);
    // The post runs inside protege, and the dataset's state afterwards tells whether the line was
    // accepted: a refused one would not be back in Browse.
    protege([&] { pv.PV2.post(); });
    ASSERT_EQ(pv.PV2.state(), Dataset::State::Browse) << avisos(p).join(u'|').toStdString() << p.erros.join(u'|').toStdString();
    avisos(p);
    const QList<ReportDocument> impresso = imprimeComPrevia(p, [&] { barra->acao(AcoesCadastro::Imprimir)->trigger(); });
    EXPECT_EQ(p.erros, QStringList());
    EXPECT_EQ(impresso.size(), 1) << avisos(p).join(u'|').toStdString();
    // In pedido's column order: stock 2, cost centre 8, no inpatient (0), printed (S), no exit yet
    // (0), then the product and its 10 units.
    EXPECT_EQ(pedido(numero),
              (Linhas{{QString::number(numero), QStringLiteral("2"), QStringLiteral("8"), QStringLiteral("0"),
                       QStringLiteral("S"), QStringLiteral("0"), QString::number(produto), QStringLiteral("10")}}));
    EXPECT_EQ(saldo(QStringLiteral("Saldos depois da solicitação")), antes) << "a request moves no stock";

    // The pharmacist serves it: a new exit takes the request's number, the request is shown for
    // review and "Continuar Dispensando" brings its items into the exit.
    passo(QStringLiteral("Atendimento pela farmácia (usuário 2) na tela de saídas"));
    // Also closes the nurse's screens and clears the boxes, so the checks below start from the
    // pharmacist's own.
    entraComo(p, 2);
    auto *saida = abreDoMenu<TCad_SaidaWindow>(p, "S&aidas de Produtos");
    ASSERT_NE(saida, nullptr);
    TCad_Saida &s = saida->logica();
    BarraCadastro *barraSaida = saida->findChild<BarraCadastro *>();
    ASSERT_NE(barraSaida, nullptr);
    barraSaida->acao(AcoesCadastro::Incluir)->trigger();
    ASSERT_EQ(s.Saida1.state(), Dataset::State::Insert);
    // Shows that the review window really appeared and was answered by its button, not merely
    // closed.
    bool revisto = false;
    {
        // The handler must be in place before the number is typed, since leaving the box opens the
        // review. The braces end it before the printing below creates its own Modais, because the
        // destructor restarts the fixture's timer that closes windows.
        Modais m(p, [&](QWidget *w) {
            if (w->objectName() != QStringLiteral("TMostraPedido"))
                return false;
            for (QPushButton *b : w->findChildren<QPushButton *>())
                if (b->text() == QStringLiteral("&Continuar Dispensando") && b->isVisible()) {
                    // Set before the click, which may close the window; the return right after it
                    // leaves the loop without touching the buttons again.
                    revisto = true;
                    b->click();
                    return true;
                }
            // Returning false hands the window to Modais, which rejects a dialog. A review without
            // the visible button is thus closed, and revisto stays false.
            return false;
        });
        digita(saida, QStringLiteral("w_Pedido"), QString::number(numero));
        espera([] { return false; }, 50);
    }
    EXPECT_TRUE(revisto);
    EXPECT_EQ(p.erros, QStringList());
    // Nothing triggers Salvar in this exit: serving the request must have saved it already, and
    // its number is read next.
    ASSERT_EQ(s.Saida1.state(), Dataset::State::Browse) << avisos(p).join(u'|').toStdString();
    const qint64 codsaida = s.Saida1.fieldByName("CODSAIDA").asLargeInt();
    ASSERT_GT(codsaida, 0);
    avisos(p);
    const QList<ReportDocument> nota = imprimeComPrevia(p, [&] { barraSaida->acao(AcoesCadastro::Imprimir)->trigger(); });
    EXPECT_EQ(p.erros, QStringList());
    ASSERT_EQ(nota.size(), 1) << avisos(p).join(u'|').toStdString();
    // This fixture has no folder member, so the PDF goes to a local one that is removed when the
    // test ends.
    QTemporaryDir pasta;
    const QString textoNota = textoDoPdf(nota.first(), pasta.filePath(QStringLiteral("nota-pedido.pdf")));
    for (const QString &t : {QString::number(codsaida), QStringLiteral("DIPIRONA SÓDICA 500 MG COMPRIMIDO")})
        EXPECT_TRUE(textoNota.contains(t)) << t.toStdString() << "\n" << textoNota.toStdString();
    // The pharmacy's lot that expires first covers the ten: the line takes it, and the lots'
    // balances stay the product's.
    const QString primeiroLote =
        le(p.dbs.zelva(), QStringLiteral("SELECT FIRST 1 TRIM(LOTE) FROM LOTEVALIDADE(%1, 2) GROUP BY LOTE, VALIDADE "
                                         "HAVING SUM(QTDE) > 0 ORDER BY VALIDADE, LOTE")
                              .arg(produto))
            .toString();
    // The lot is looked up after the ten units have left, so it is found only while it still has a
    // balance.
    EXPECT_FALSE(primeiroLote.isEmpty());
    // With the LEFT JOIN an exit without items would still give one row, with "-" in the item
    // columns, so a failure shows the exit itself. CODIGOINT is 0 because the request was for the
    // ward, not for an inpatient.
    EXPECT_EQ(mostra(p, QStringLiteral("Saída do pedido"), QStringLiteral("zelva"),
           QStringLiteral("SELECT S.CODSAIDA, S.PEDIDO, S.STOK, S.CODIGOINT, L.CODIGOMM, TRIM(L.LOTE) AS LOTE, L.QUANTIDADE "
                          "FROM SAIDA1 S LEFT JOIN SAIDA2 L ON L.CODSAIDA = S.CODSAIDA WHERE S.CODSAIDA = %1")
               .arg(codsaida)),
              (Linhas{{QString::number(codsaida), QString::number(numero), QStringLiteral("2"), QStringLiteral("0"),
                       QString::number(produto), primeiroLote, QStringLiteral("10")}}));
    const Linhas lotes =
        mostra(p, QStringLiteral("Saldo do produto e dos seus lotes na farmácia"), QStringLiteral("zelva"),
               QStringLiteral("SELECT P.SALDO, (SELECT SUM(L.QTDE) FROM LOTEVALIDADE(P.PRODUTO, P.STOK) L) AS LOTES FROM PRODSTOK P "
                              "WHERE P.PRODUTO = %1 AND P.STOK = 2")
                   .arg(produto));
    ASSERT_EQ(lotes.size(), 1);
    // Both sums went through consulta, which drops trailing zeros, so a difference in decimal
    // places does not fail the comparison.
    EXPECT_EQ(lotes[0].value(0), lotes[0].value(1));
    // The same row as after the request was printed, except for NOTASAIDA, which goes from 0 to
    // the exit's number.
    EXPECT_EQ(pedido(numero),
              (Linhas{{QString::number(numero), QStringLiteral("2"), QStringLiteral("8"), QStringLiteral("0"),
                       QStringLiteral("S"), QString::number(codsaida), QString::number(produto), QStringLiteral("10")}}))
        << "the request is marked served by this exit";
    // The expected table is a copy of the opening one with a single cell changed, so the
    // comparison also proves that stock 1 did not move.
    Linhas depois = antes;
    // Row 1 is the pharmacy and column 1 its balance: an opening "120" would become "110". toInt
    // needs a whole number, which consulta delivers without a decimal part.
    depois[1][1] = QString::number(antes[1][1].toInt() - 10);
    EXPECT_EQ(saldo(QStringLiteral("Saldos depois do atendimento")), depois) << "served once, from the pharmacy only";
}

} // namespace
