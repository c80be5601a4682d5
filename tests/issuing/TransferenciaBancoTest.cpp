// The database's own transfer import: an exit of another stock becomes an entry of the receiving
// stock tied by the transfer link, once, or is refused with nothing written.

#include "AmbienteSaida.h"

#include "estoque/EmpenhoTransferencia.h"

// Each test issues an exit, has the database procedure turn it into an entry, and then compares
// the procedure's answer with what the tables hold. saidaDeTransferencia prepares the exit and its
// cost, transfere runs the procedure and commits, and entradas and saldo read the outcome back
// with queries of their own. Refusals are judged by the same reads, so an answer of "N" that still
// wrote an entry would fail.
class TransferenciaBancoTest : public AmbienteSaida {
protected:
    struct Resposta {
        QString status;
        QString resposta;
    };

    Resposta transfere(qint64 cod, int destino, const QString &comValor = QStringLiteral("N"))
    {
        // The procedure writes while it is being selected from, so the transaction has to be
        // committed after the row is read for the later checks to find the entry.
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        q.setSql(QStringLiteral("SELECT STATUS, RESPOSTA FROM TRANSFERENCIA(:COD, :DESTINO, 0, 0, 1, :VALOR)"));
        q.setParam(QStringLiteral("COD"), cod);
        q.setParam(QStringLiteral("DESTINO"), destino);
        q.setParam(QStringLiteral("VALOR"), comValor);
        q.open();
        Resposta r{q.field(0).asString().trimmed(), q.field(1).asString()};
        q.close();
        tr.commit();
        return r;
    }

    int entradas(qint64 cod)
    {
        return le(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM ENTRA1 WHERE TRIM(EMPENHO) = :E"),
                  {{QStringLiteral("E"), EmpenhoTransferencia(cod)}})
            .toInt();
    }

    // A transfer exit of stock 1 whose one line (2 units of the demo product) has cost `custo`.
    qint64 saidaDeTransferencia(const QString &tipo, double custo)
    {
        NovaSaida n;
        n.tipo = tipo;
        const qint64 cod = criaSaida(n);
        le(a.dbs.zelva(), QStringLiteral("UPDATE SAIDA2 SET CUSTO = :V WHERE CODSAIDA = :C RETURNING CODSAIDA"),
           {{QStringLiteral("V"), custo}, {QStringLiteral("C"), cod}});
        return cod;
    }
};

TEST_F(TransferenciaBancoTest, TransferenciaViraEntradaDoEstoqueDestinoUmaVezSo)
{
    const qint64 prod = produto();
    const qint64 cod = saidaDeTransferencia(QStringLiteral("4"), 1.5);
    // Taken before the transfer so that the test depends on the difference alone: the 2 units of
    // the line, whatever the demo stock held.
    const double antes = saldo(prod, 2);

    const Resposta r = transfere(cod, 2);
    EXPECT_EQ(r.status, "S") << r.resposta.toStdString();
    EXPECT_EQ(entradas(cod), 1);
    EXPECT_DOUBLE_EQ(saldo(prod, 2), antes + 2);
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM ENTRA1 E JOIN ENTRA2 L ON L.ENTRADA = E.NUMERO "
                                "WHERE TRIM(E.EMPENHO) = :E AND E.STOK = '2' AND E.TIPOENTRADA = '3' "
                                "AND L.QUANTIDADE = 2 AND L.UNITARIO = 1.5 AND L.LOTE = 'L1' AND L.MOVSTOK = '2'"),
                 {{QStringLiteral("E"), EmpenhoTransferencia(cod)}})
                  .toInt(),
              1);

    // The same exit again: a second entry would show as a count of 2 and a balance of antes + 4.
    const Resposta outra = transfere(cod, 2);
    EXPECT_EQ(outra.status, "N");
    EXPECT_EQ(outra.resposta, "Transferência já realizada.");
    EXPECT_EQ(entradas(cod), 1);
    EXPECT_DOUBLE_EQ(saldo(prod, 2), antes + 2);
}

TEST_F(TransferenciaBancoTest, RecusasNaoGravamNada)
{
    struct Caso {
        const char *nome;
        QString tipo;
        double custo;
        int destino;
        QString comValor;
        QString resposta; // %1 = the exit's number
    };
    // Each case breaks one condition: the type, the destination (1 is the exit's own stock), or
    // the cost, which is 0 while the value is asked for with "S".
    const Caso casos[] = {
        {"saida comum", "1", 1.0, 2, "N", "A saída %1 não é de transferência."},
        {"para o proprio estoque", "4", 1.0, 1, "N", "A saída %1 é deste estoque."},
        {"com valor e item sem custo", "4", 0.0, 2, "S", "Item sem valor."},
    };
    for (const Caso &c : casos) {
        const qint64 cod = saidaDeTransferencia(c.tipo, c.custo);
        // Read after the exit is created, so what the exit itself does to the balance is not taken
        // for an effect of the transfer.
        const double antes = saldo(produto(), c.destino);
        const Resposta r = transfere(cod, c.destino, c.comValor);
        EXPECT_EQ(r.status, "N") << c.nome;
        EXPECT_EQ(r.resposta, QString(c.resposta).arg(cod)) << c.nome;
        EXPECT_EQ(entradas(cod), 0) << c.nome;
        EXPECT_DOUBLE_EQ(saldo(produto(), c.destino), antes) << c.nome;
    }
    const Resposta inexistente = transfere(99999999, 2);
    EXPECT_EQ(inexistente.status, "N");
    EXPECT_EQ(inexistente.resposta, "Saída 99999999 não encontrada.");
}
