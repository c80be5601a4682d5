// The transfer register offscreen, for its wiring: leaving the code box fills the grid, the
// button takes the exit in and rests while it runs.

#include "../AmbientePedido.h"

#include "requests/TCad_Transferencia.h"
#include "requests/TCad_TransferenciaWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

TEST_F(AmbientePedido, TransferRegisterWindowShowsTheExitAndTakesItIn)
{
    executa(a.dbs.zelva(), QStringLiteral("UPDATE ESTOQUE SET SALDONEGATIVO = 'S'"), {});
    const qint64 produto = le(a.dbs.zelva(), QStringLiteral("SELECT MIN(NUMERO) FROM PRODUTOS WHERE ATIVO = 'S'"))
                               .toLongLong();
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
    emit w.caixaCodigo()->editingFinished();
    ASSERT_EQ(w.grade()->rowCount(), 1);
    EXPECT_EQ(w.grade()->item(0, 0)->text(), QString::number(produto));
    EXPECT_EQ(w.grade()->item(0, 3)->text(), "2");
    if (const QByteArray pasta = qgetenv("ZELVARO_SCREENSHOTS"); !pasta.isEmpty())
        w.grab().save(QString::fromLocal8Bit(pasta) + QStringLiteral("/TCad_Transferencia.png"));

    w.botaoProcessar()->click();
    EXPECT_EQ(a.prompter.texts(), QStringList{"Transferência Efetuada com Sucesso!"});
    EXPECT_TRUE(w.botaoProcessar()->isEnabled());
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM ENTRA1 WHERE TRIM(EMPENHO) = :E"),
                 {{QStringLiteral("E"), QStringLiteral("TR%1").arg(codsaida)}})
                  .toInt(),
              1);
}
