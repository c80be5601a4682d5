// A request another workstation is serving, through the server as a hospital runs it: the
// refusal names the workstation that held the request when this one was refused.

#include "ServidorTeste.h"

#include "base/Recusa.h"
#include "core/TraduzErroBanco.h"
#include "data/DbError.h"
#include "data/ObservaConflito.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "estoque/ReservaPedido.h"

#include <functional>

namespace {

class ReservaPedidoServidor : public ServidorTeste {
protected:
    void TearDown() override { DefineObservadorDeConflito({}); }
};

// The other workstation holds the request while this one probes it or claims it, and lets it
// go (its serving failed, or it committed elsewhere) right after this one was refused: by the
// time the refusal is written the other transaction is gone from the monitoring tables.
TEST_F(ReservaPedidoServidor, TheRefusalNamesTheWorkstationThatHeldTheRequestWhenItWasRefused)
{
    ASSERT_NO_FATAL_FAILURE(criaBancos(false));
    auto zelva = conecta(QStringLiteral("zelva"));
    auto outra = conecta(QStringLiteral("zelva"));
    qint64 pedido = 0;
    {
        for (const char *sql : {"INSERT INTO ESTOQUE (ESTOQUE, A_NOME, SALDONEGATIVO) VALUES (0, 'ALMOXARIFADO', 'S')",
                                "INSERT INTO CCUSTO (CCUSTO, A_NOME) VALUES (0, 'UTI ADULTO')"})
            ASSERT_DB(zelva->executeImmediate(QString::fromUtf8(sql)));
        Transaction tr(*zelva);
        Query q(tr);
        q.setSql("INSERT INTO PV1 (NUMERO, CCUSTO, DATA, CODIGO, A_CODIGO1, ESTOQUE) VALUES (0, "
                 "(SELECT MIN(CCUSTO) FROM CCUSTO), CURRENT_TIMESTAMP, 1, 1, (SELECT MIN(ESTOQUE) FROM ESTOQUE)) "
                 "RETURNING NUMERO");
        ASSERT_DB(q.exec());
        pedido = q.field(0).asInteger();
        ASSERT_DB(tr.commit());
    }
    const QString recusa = QStringLiteral("Pedido nº %1 está sendo dispensado neste momento em outra estação "
                                          "(I.P. 127.0.0.1).\rAguarde e consulte o pedido novamente.")
                               .arg(pedido);

    struct Caso {
        const char *nome;
        std::function<void(Transaction &)> tenta;
    };
    const Caso casos[] = {
        {"the probe before serving", [&](Transaction &) { ReservaPedido::confereLivre(*zelva, pedido); }},
        {"the claim inside the serving", [&](Transaction &tr) { ReservaPedido::reserva(tr, pedido, 777); }},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        Transaction trOutra(*outra);
        Query trava(trOutra);
        trava.setSql("UPDATE PV1 SET NOTASAIDA = NOTASAIDA WHERE NUMERO = :P");
        trava.setParam("P", pedido);
        ASSERT_DB(trava.exec());
        DefineObservadorDeConflito([&](Database &banco, const DbError &e) {
            AnotaBloqueador(banco, e);
            trOutra.rollback();
        });
        Transaction propria(*zelva);
        QString texto;
        try {
            c.tenta(propria);
            ADD_FAILURE() << "the request was not refused";
        } catch (const Recusa &r) {
            texto = r.texto;
        }
        DefineObservadorDeConflito({});
        EXPECT_FALSE(trOutra.active());
        EXPECT_EQ(texto.toStdString(), recusa.toStdString());
        propria.rollback();
    }
}

} // namespace
