#pragma once

// The exit's data core with its line rules, and what the line tests write and read: company
// parameters, balances of the demo product in stock 1, lines saved the way the screen saves them.

#include "AmbienteSaida.h"

#include "base/SilentAbort.h"
#include "support/ComandosSql.h"

class ItensSaidaTest : public AmbienteSaida {
protected:
    void parametro(const QString &nome, const QString &valor)
    {
        a.ctx.VetorConfig.append(nome);
        a.ctx.VetorConfigVal.append(valor);
    }

    // Stock 1 refuses negative balances in the program; `noBanco` makes the database's own
    // check refuse them too.
    void recusaNegativo(bool noBanco)
    {
        a.ctx.AceitaSaldoNegativo = QStringLiteral("N");
        executa(a.dbs.zelva(), QStringLiteral("UPDATE ESTOQUE SET SALDONEGATIVO = %1 WHERE ESTOQUE = 1")
                    .arg(noBanco ? QStringLiteral("'N'") : QStringLiteral("NULL")), {});
    }

    void defineSaldo(qint64 prod, double valor)
    {
        executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODSTOK SET SALDOANTERIOR = :V - (ENTRADA - SAIDA + DEVOLUCAO) "
                               "WHERE PRODUTO = :P AND STOK = 1"),
                {{QStringLiteral("V"), valor}, {QStringLiteral("P"), prod}});
    }

    QString nomeProduto(qint64 prod)
    {
        return le(a.dbs.zelva(), QStringLiteral("SELECT TRIM(A_NOME) FROM PRODUTOS WHERE NUMERO = :P"),
                  {{QStringLiteral("P"), prod}})
            .toString();
    }

    // An open exit of stock 1 with no line of its own.
    TCad_Saida &saidaVazia(const QString &tipo = QStringLiteral("1"), qint64 pedido = 0)
    {
        NovaSaida n;
        n.tipo = tipo;
        n.pedido = pedido;
        const qint64 cod = criaSaida(n);
        executa(a.dbs.zelva(), QStringLiteral("DELETE FROM SAIDA2 WHERE CODSAIDA = :C"), {{QStringLiteral("C"), cod}});
        TCad_Saida &s = abre();
        s.AbreSaida(cod);
        return s;
    }

    // Appends and saves a line; false when it was refused.
    bool gravaLinha(TCad_Saida &s, qint64 prod, double quantidade)
    {
        try {
            s.Saida2.append();
            s.Saida2.fieldByName("CODIGOMM").setValue(prod);
            s.Saida2.fieldByName("QUANTIDADE").setValue(quantidade);
            s.Saida2.post();
            return true;
        } catch (const SilentAbort &) {
            if (s.Saida2.isEditing())
                s.Saida2.cancel();
            return false;
        }
    }

    bool alteraQuantidade(TCad_Saida &s, double quantidade)
    {
        try {
            s.Saida2.edit();
            s.Saida2.fieldByName("QUANTIDADE").setValue(quantidade);
            s.Saida2.post();
            return true;
        } catch (const SilentAbort &) {
            if (s.Saida2.isEditing())
                s.Saida2.cancel();
            return false;
        }
    }

    double quantidadeGravada(TCad_Saida &s)
    {
        return Convert::toDouble(le(a.dbs.zelva(), QStringLiteral("SELECT SUM(QUANTIDADE) FROM SAIDA2 WHERE CODSAIDA = :C"),
                                    {{QStringLiteral("C"), s.Saida1.fieldByName("CODSAIDA").asLargeInt()}}));
    }

    // (product, quantity) of every line of the exit, in line order.
    std::vector<std::pair<qint64, double>> linhas(qint64 codsaida)
    {
        std::vector<std::pair<qint64, double>> v;
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        q.setSql(QStringLiteral("SELECT CODIGOMM, QUANTIDADE FROM SAIDA2 WHERE CODSAIDA = :C ORDER BY SEQUENCIA"));
        q.setParam(QStringLiteral("C"), codsaida);
        for (q.open(); !q.eof(); q.next())
            v.emplace_back(q.value(0).toLongLong(), Convert::toDouble(q.value(1)));
        tr.commit();
        return v;
    }

    // The demo product and the next one of stock 1, free of barcode, lot and patient restrictions,
    // with 100 in stock.
    void produtosLivres(qint64 &p1, qint64 &p2)
    {
        p1 = produto();
        p2 = le(a.dbs.zelva(), QStringLiteral("SELECT MIN(PRODUTO) FROM PRODSTOK WHERE STOK = 1 AND PRODUTO > :P"),
                {{QStringLiteral("P"), p1}})
                 .toLongLong();
        for (qint64 p : {p1, p2}) {
            executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET CODIGOBARRA = '0', OBRIGATORIOBARRAS = 'N', PODEPACIENTE = 'S', "
                                   "FRACIONADO = 'N', ATIVO = 'S', CONTROLADO = 'N', CONSIGNADO = 'N' WHERE NUMERO = :P"),
                    {{QStringLiteral("P"), p}});
            defineSaldo(p, 100);
        }
    }
};
