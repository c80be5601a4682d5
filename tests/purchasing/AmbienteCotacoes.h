#pragma once

// The quotation's logic with supplier quotes and lines written straight into the database, for
// the tests of the quotes, the automatic choice and the line tools.

#include "purchasing/AmbienteCotacao.h"

class AmbienteCotacoes : public AmbienteCotacao {
protected:
    // Suppliers of the demo data, by code order.
    qint64 fornecedor(int n)
    {
        return le(a.dbs.zelva(), QStringLiteral("SELECT FORNECEDOR FROM CADASTRO ORDER BY FORNECEDOR ROWS %1 TO %1").arg(n + 1))
            .toLongLong();
    }
    // A quote of quotation `pedido`; its number.
    qint64 cotacao(qint64 pedido, qint64 produto, qint64 forn, const QString &preco, const QVariant &ativo = QStringLiteral("S"),
                   const QString &tipo = QStringLiteral("P"), const QVariant &referencia = QVariant(),
                   const QVariant &medida = QVariant())
    {
        return le(a.dbs.zelva(), QStringLiteral("INSERT INTO VINCULO (NUMERO, PRODUTO, FORNECEDOR, TIPO, PEDIDO, PRECO, ATIVO, DATA, "
                                 "REFERENCIA, CODMEDIDA) VALUES (0, :P, :F, NULLIF(:T, ''), :C, :PRECO, :A, "
                                 "CURRENT_DATE, :R, :M) RETURNING NUMERO"),
                  {{QStringLiteral("P"), produto}, {QStringLiteral("F"), forn}, {QStringLiteral("T"), tipo},
                   {QStringLiteral("C"), pedido}, {QStringLiteral("PRECO"), preco}, {QStringLiteral("A"), ativo},
                   {QStringLiteral("R"), referencia}, {QStringLiteral("M"), medida}})
            .toLongLong();
    }
    void linha(qint64 numero, const QString &qtde, const QVariant &autoriz, const QVariant &forn = QVariant(),
               const QVariant &valor = QVariant())
    {
        poeNaLinha(numero, QStringLiteral("QTDE = :Q, QTDEAUTORIZ = :A, FORNECEDOR = :F, VALOR = :V"),
                   {{QStringLiteral("Q"), qtde}, {QStringLiteral("A"), autoriz}, {QStringLiteral("F"), forn},
                    {QStringLiteral("V"), valor}});
    }
    void poeNaLinha(qint64 numero, const QString &atribuicoes, const QVariantMap &valores = {})
    {
        QVariantMap v = valores;
        v.insert(QStringLiteral("N"), numero);
        executa(a.dbs.zelva(), QStringLiteral("UPDATE PEDIDOITEM SET %1 WHERE NUMERO = :N").arg(atribuicoes), v);
    }
    QVariant daLinha(qint64 numero, const char *campo)
    {
        return le(a.dbs.zelva(), QStringLiteral("SELECT %1 FROM PEDIDOITEM WHERE NUMERO = :N").arg(QLatin1String(campo)),
                  {{QStringLiteral("N"), numero}});
    }
    // A number of the line with two decimals, "null" when empty.
    QString decDaLinha(qint64 numero, const char *campo)
    {
        const QVariant v = daLinha(numero, campo);
        return v.isNull() ? QStringLiteral("null") : Convert::toDecimal(v).toString(2);
    }
    // The screen on quotation `c`, its lines in product order.
    TCad_Pedido &mostra(qint64 c)
    {
        TCad_Pedido &t = abre();
        EXPECT_TRUE(t.MostraCotacao(c));
        t.OrdenaPor(QStringLiteral("Codigo"));
        t.PedidoItem.first();
        return t;
    }
    void vaiParaLinha(TCad_Pedido &t, qint64 numero)
    {
        ASSERT_TRUE(t.PedidoItem.locate(QStringLiteral("NUMERO"), numero));
        t.AbreCotacoes();
    }
};
