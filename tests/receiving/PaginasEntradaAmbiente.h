/*
 * Supplies the stock rows and the entry helpers for tests of the entry screen's pages. The base
 * SetUp calls cadastros() after creating cost centre 7 and before looking up the two products by
 * their nature, so both must exist when it returns. Tests then write a header with entrada() and
 * pass its number to linha().
 */
#pragma once

// The entry screen with the finance database beside the stock one, with a second cost centre 9,
// a medicine (nature "31") and a paper (nature "45").

#include "EntradaFinanceiroAmbiente.h"

class PaginasEntradaAmbiente : public EntradaFinanceiroAmbiente {
protected:
    void cadastros() override
    {
        Database &z = a.dbs.zelva();
        ASSERT_DB(z.executeImmediate("INSERT INTO CCUSTO (CCUSTO, A_NOME) VALUES (0, 'MANUTENÇÃO')"));
        // The new cost centre received a generated key; the condition leaves the base fixture's 7
        // untouched.
        ASSERT_DB(z.executeImmediate("UPDATE CCUSTO SET CCUSTO = 9 WHERE CCUSTO <> 7"));
        ASSERT_DB(z.executeImmediate("INSERT INTO PRODUTOS (NUMERO, A_NOME, CONTAS) VALUES (0, 'DIPIRONA 500 MG', '31')"));
        ASSERT_DB(z.executeImmediate("INSERT INTO PRODUTOS (NUMERO, A_NOME, CONTAS) VALUES (0, 'PAPEL A4', '45')"));
    }

    qint64 entrada(const QString &total = QStringLiteral("0"))
    {
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        q.setSql("INSERT INTO ENTRA1 (NUMERO, NUMERONF, CLIFOR, DATA, DATAENTR, HORA, STOK, CCUSTO, TIPOENTRADA, TIPO2, "
                 "TOTAL, IMPOSTO, DESCONTO, VALORFRETE, CODIGO, A_CODIGO1) VALUES (0, '0', :F, CURRENT_DATE, CURRENT_DATE, "
                 "CURRENT_TIMESTAMP, '1', 7, '1', '2', :TOTAL, 0, 0, 0, 1, 1) RETURNING NUMERO");
        q.setParam("F", fornecedor);
        q.setParam("TOTAL", total);
        const qint64 n = q.singleValue().toLongLong();
        tr.commit();
        return n;
    }
    void linha(qint64 entrada, int produto, const QString &liquido)
    {
        // Quantity and factor are 1, so the same value serves as unit price and net amount. It
        // enters the SQL text unquoted and needs a decimal point, as in 12.50.
        executa(a.dbs.zelva(), QStringLiteral("INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, FATOR, UNITARIO, LIQUIDO, "
                               "MOVSTOK) VALUES (0, %1, %2, 1, 1, %3, %3, '1')")
                    .arg(entrada)
                    .arg(produto)
                    .arg(liquido));
    }
};
