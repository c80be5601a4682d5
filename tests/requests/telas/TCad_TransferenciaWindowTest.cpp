// The transfer register offscreen, for its wiring: leaving the code box fills the grid, the
// button takes the exit in and rests while it runs; a balance row held by another workstation
// is told as the lock it is.

#include "../AmbientePedido.h"

#include "base/ControleDeErro.h"
#include "core/TraduzErroBanco.h"
#include "requests/TCad_Transferencia.h"
#include "requests/TCad_TransferenciaWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

// Drives the window without keyboard input: the exit is written straight into the database, the
// code is set in the box and the signal is emitted by hand, so the test needs no active window.
// The test after this one types real keys instead.
TEST_F(AmbientePedido, TransferRegisterWindowShowsTheExitAndTakesItIn)
{
    // The test brings in no goods before it takes 4 units out of stock 2, so every stock is first
    // set to accept a negative balance.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE ESTOQUE SET SALDONEGATIVO = 'S'"), {});
    const qint64 produto = le(a.dbs.zelva(), QStringLiteral("SELECT MIN(NUMERO) FROM PRODUTOS WHERE ATIVO = 'S'"))
                               .toLongLong();
    // CODSAIDA goes in as 0 and the number the row really got comes back through RETURNING; the
    // line below, the code box and the final count all depend on it.
    const qint64 codsaida =
        le(a.dbs.zelva(), QStringLiteral("INSERT INTO SAIDA1 (CODSAIDA, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, STOK, TIPOSAIDA) VALUES (0, "
                          "(SELECT CCUSTO FROM ESTOQUE WHERE ESTOQUE = 1), CURRENT_DATE, CURRENT_TIMESTAMP, 1, 1, '2', '4') "
                          "RETURNING CODSAIDA"))
            .toLongLong();
    executa(a.dbs.zelva(), QStringLiteral("INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, CUSTO, MOVSTOK) "
                           "VALUES (0, :C, :P, 4, 1, '2')"),
            {{QStringLiteral("C"), codsaida}, {QStringLiteral("P"), produto}});

    TCad_TransferenciaWindow w;
    w.resize(800, 400);
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.windowTitle(), "Registro de Transferencias entre Estoques");
    w.caixaCodigo()->setText(QString::number(codsaida));
    // setText does not emit editingFinished, which Qt sends on Enter or on loss of focus. Without
    // this line the grid would not be asked to fill.
    emit w.caixaCodigo()->editingFinished();
    // Stops here on an empty grid, because item(0, 0) would then be null and the next line would
    // dereference it.
    ASSERT_EQ(w.grade()->rowCount(), 1);
    EXPECT_EQ(w.grade()->item(0, 0)->text(), QString::number(produto));
    // The header's STOK and the line's MOVSTOK are both 2, so this cell does not tell which of
    // them it was read from.
    EXPECT_EQ(w.grade()->item(0, 3)->text(), "2");
    // The picture is taken only when the variable names a folder, and before the button is
    // pressed, while the exit still stands in the grid.
    if (const QByteArray pasta = qgetenv("ZELVARO_SCREENSHOTS"); !pasta.isEmpty())
        w.grab().save(QString::fromLocal8Bit(pasta) + QStringLiteral("/TCad_Transferencia.png"));

    w.botaoProcessar()->click();
    // Comparing with a one-item list also fails on a second box, not just on a wrong text.
    EXPECT_EQ(a.prompter.texts(), QStringList{"Transferência Efetuada com Sucesso!"});
    EXPECT_TRUE(w.botaoProcessar()->isEnabled());
    // The entry is tied to its exit through EMPENHO, which holds TR and the exit code: exit 57 is
    // looked up as TR57. A count of 1 also rules out a double entry.
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM ENTRA1 WHERE TRIM(EMPENHO) = :E"),
                 {{QStringLiteral("E"), QStringLiteral("TR%1").arg(codsaida)}})
                  .toInt(),
              1);
}

// The user types the code of a printed transfer exit, leaves the box and presses "Processar
// Transferência" while another workstation holds the receiving stock's balance row of the
// exit's product: the box is the lock conflict's, the exit stays printed and no entry is kept;
// pressed again once the row is free, the exit is taken in.
TEST_F(AmbientePedido, TransferRegisterWindowTellsABalanceRowHeldElsewhereAsALock)
{
    executa(a.dbs.zelva(), QStringLiteral("UPDATE ESTOQUE SET SALDONEGATIVO = 'S'"), {});
    const qint64 produto = le(a.dbs.zelva(), QStringLiteral("SELECT MIN(NUMERO) FROM PRODUTOS WHERE ATIVO = 'S'"))
                               .toLongLong();
    // The receiving balance row must exist before it can be locked. MATCHING updates the row when
    // product and stock are already there, so no duplicate arises.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE OR INSERT INTO PRODSTOK (PRODUTO, STOK) VALUES (:P, 1) "
                                          "MATCHING (PRODUTO, STOK)"),
            {{QStringLiteral("P"), produto}});
    const qint64 codsaida =
        le(a.dbs.zelva(), QStringLiteral("INSERT INTO SAIDA1 (CODSAIDA, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, STOK, TIPOSAIDA, "
                                         "IMPRESSO) VALUES (0, (SELECT CCUSTO FROM ESTOQUE WHERE ESTOQUE = 1), CURRENT_DATE, "
                                         "CURRENT_TIMESTAMP, 1, 1, '2', '4', 'S') RETURNING CODSAIDA"))
            .toLongLong();
    executa(a.dbs.zelva(), QStringLiteral("INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, CUSTO, MOVSTOK) "
                                          "VALUES (0, :C, :P, 4, 1, '2')"),
            {{QStringLiteral("C"), codsaida}, {QStringLiteral("P"), produto}});
    const auto entradas = [&] {
        return le(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM ENTRA1 WHERE TRIM(EMPENHO) = :E"),
                  {{QStringLiteral("E"), QStringLiteral("TR%1").arg(codsaida)}})
            .toInt();
    };
    // A null flag reads as "nulo", so a failure message tells it apart from an empty one.
    const auto impresso = [&] {
        return le(a.dbs.zelva(), QStringLiteral("SELECT COALESCE(IMPRESSO, 'nulo') FROM SAIDA1 WHERE CODSAIDA = :C"),
                  {{QStringLiteral("C"), codsaida}})
            .toString();
    };

    InstalaTraducaoErroBanco();
    // The translator is set for the whole process. The destructor takes it off even when an ASSERT
    // leaves the test early, and being declared before the window it runs after the window is
    // gone.
    struct Tradutor {
        ~Tradutor() { DefineTradutorDeErros(nullptr); }
    } tradutor;
    TCad_TransferenciaWindow w;
    w.resize(800, 400);
    w.show();
    w.activateWindow();
    // Focus and typed keys need an active window; Tab then moves the focus on, which makes the box
    // emit editingFinished by itself.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.caixaCodigo()->setFocus();
    QTest::keyClicks(w.caixaCodigo(), QString::number(codsaida));
    QTest::keyClick(w.caixaCodigo(), Qt::Key_Tab);
    ASSERT_EQ(w.grade()->rowCount(), 1);
    {
        // This transaction plays the other workstation. Setting ATIVO to its own value changes no
        // data but still holds the row until the block ends.
        Transaction outra(a.dbs.zelva());
        Query h(outra);
        h.setSql(QStringLiteral("UPDATE PRODSTOK SET ATIVO = ATIVO WHERE STOK = 1 AND PRODUTO = :P"));
        h.setParam(QStringLiteral("P"), produto);
        h.exec();
        // With no row touched nothing would be locked, and the press below would succeed for the
        // wrong reason.
        ASSERT_EQ(h.rowsAffected(), 1);

        QTest::mouseClick(w.botaoProcessar(), Qt::LeftButton);
        ASSERT_EQ(a.prompter.shown.size(), 1u) << a.prompter.texts().join(u'|').toStdString();
        // Only the start is compared, because what follows the last colon varies.
        EXPECT_TRUE(a.prompter.shown.at(0).text.startsWith(
            QStringLiteral("A ação que você está tentando está travado por outro usuário.\rI.P. número: ")))
            << a.prompter.shown.at(0).text.toStdString();
        EXPECT_TRUE(w.botaoProcessar()->isEnabled());
        EXPECT_EQ(impresso(), "S");
        EXPECT_EQ(entradas(), 0);
    }

    // The lock message is dropped so that the second press can be compared with exactly one box.
    a.prompter.shown.clear();
    QTest::mouseClick(w.botaoProcessar(), Qt::LeftButton);
    EXPECT_EQ(a.prompter.texts(), QStringList{"Transferência Efetuada com Sucesso!"});
    EXPECT_EQ(entradas(), 1);
    EXPECT_EQ(impresso(), "S");
}
