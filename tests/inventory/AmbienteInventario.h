#pragma once

// The demo databases with a stock of its own ("ESTOQUE DA AUDITORIA") and a class
// and group of its own, into which the tests put products and movements dated in 2024, away
// from the demo's movements, so closings and positions see only what the test wrote.

#include "core/TDadosAmbiente.h"
#include "data/Query.h"
#include "data/Transaction.h"

#include <QDate>

#include <gtest/gtest.h>

class AmbienteInventario : public ::testing::Test {
protected:

    void SetUp() override
    {
        a.cria(QStringLiteral("1"));
        a.ctx.UsuarioEmUso = QStringLiteral("1");
        Estoque = le(QStringLiteral("INSERT INTO ESTOQUE (ESTOQUE, A_NOME, SALDONEGATIVO, ATIVO) "
                                    "VALUES (0, 'ESTOQUE DA AUDITORIA', 'S', 'S') RETURNING ESTOQUE"))
                      .toInt();
        a.dados->w_NumFarmacia = Estoque;
        ccusto = le(QStringLiteral("INSERT INTO CCUSTO (CCUSTO, A_NOME, ATIVO) VALUES (0, 'UTI DA AUDITORIA', 'S') "
                                   "RETURNING CCUSTO"))
                     .toInt();
        classe = le(QStringLiteral("INSERT INTO CLASSES (CLASSE, NOME, ATIVO) VALUES (0, 'CLASSE DA AUDITORIA', 'S') "
                                   "RETURNING CLASSE"))
                     .toInt();
        grupo = le(QStringLiteral("INSERT INTO GRUPO1 (A_GRUPO, A_NOME, TIPO) VALUES (0, 'GRUPO DA AUDITORIA', :T) "
                                  "RETURNING A_GRUPO"),
                   {{QStringLiteral("T"), classe}})
                    .toInt();
    }

    QVariant le(const QString &sql, const QVariantMap &params = {})
    {
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        q.setSql(sql);
        for (auto it = params.begin(); it != params.end(); ++it)
            q.setParam(it.key(), it.value());
        const QVariant v = q.singleValue();
        tr.commit();
        return v;
    }
    void executa(const QString &sql, const QVariantMap &params = {})
    {
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        q.setSql(sql);
        for (auto it = params.begin(); it != params.end(); ++it)
            q.setParam(it.key(), it.value());
        q.exec();
        tr.commit();
    }

    // A product of the test's class and group (or those given), with the first unit.
    int produto(const QString &nome, int classeDoProduto = 0, int grupoDoProduto = 0)
    {
        return le(QStringLiteral("INSERT INTO PRODUTOS (NUMERO, A_NOME, TIPO, GRUPO, COD_EMBALAGEM, ATIVO, CODPUBLICO) "
                                 "VALUES (0, :NOME, :CLASSE, :GRUPO, (SELECT MIN(UNIDADE) FROM MEDIDAS), 'S', "
                                 ":CP) RETURNING NUMERO"),
                  {{QStringLiteral("NOME"), nome},
                   {QStringLiteral("CP"), (QStringLiteral("INT-") + nome).left(14)},
                   {QStringLiteral("CLASSE"), classeDoProduto ? classeDoProduto : classe},
                   {QStringLiteral("GRUPO"), grupoDoProduto ? grupoDoProduto : grupo}})
            .toInt();
    }

    // Movements posted as the screens post them: a header, then its line.
    void entrada(int prod, const QDate &data, double qtde, double unitario, int stok = 0, const QString &lote = {},
                 const QDate &validade = {})
    {
        const int numero = le(QStringLiteral("INSERT INTO ENTRA1 (NUMERO, DATA, HORA, STOK, CCUSTO, TIPOENTRADA, CODIGO, "
                                             "A_CODIGO1) VALUES (0, :D, :D, :S, :C, '1', 1, 1) RETURNING NUMERO"),
                              {{QStringLiteral("D"), data.startOfDay()}, {QStringLiteral("S"), stok ? stok : Estoque},
                               {QStringLiteral("C"), ccusto}})
                               .toInt();
        executa(QStringLiteral("INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, UNITARIO, LOTE, VALIDADE) "
                               "VALUES (0, :E, :P, :Q, :U, :L, :V)"),
                {{QStringLiteral("E"), numero}, {QStringLiteral("P"), prod}, {QStringLiteral("Q"), qtde},
                 {QStringLiteral("U"), unitario}, {QStringLiteral("L"), lote.isEmpty() ? QVariant() : QVariant(lote)},
                 {QStringLiteral("V"), validade.isValid() ? QVariant(validade.startOfDay()) : QVariant()}});
    }
    void saida(int prod, const QDate &data, double qtde, int stok = 0, const QString &lote = {},
               const QDate &validade = {})
    {
        const int cod = le(QStringLiteral("INSERT INTO SAIDA1 (CODSAIDA, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, STOK, "
                                          "TIPOSAIDA) VALUES (0, :C, :D, :D, 1, 1, :S, '1') RETURNING CODSAIDA"),
                           {{QStringLiteral("D"), data.startOfDay()}, {QStringLiteral("S"), stok ? stok : Estoque},
                            {QStringLiteral("C"), ccusto}})
                            .toInt();
        executa(QStringLiteral("INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, LOTE, VALIDADE) "
                               "VALUES (0, :C, :P, :Q, :L, :V)"),
                {{QStringLiteral("C"), cod}, {QStringLiteral("P"), prod}, {QStringLiteral("Q"), qtde},
                 {QStringLiteral("L"), lote.isEmpty() ? QVariant() : QVariant(lote)},
                 {QStringLiteral("V"), validade.isValid() ? QVariant(validade.startOfDay()) : QVariant()}});
    }
    void devolucao(int prod, const QDate &data, double qtde, int stok = 0)
    {
        const int numero = le(QStringLiteral("INSERT INTO DEV1 (NUMERO, CCUSTO, DATA, HORA, STOK, CODIGO, A_CODIGO1) "
                                             "VALUES (0, :C, :D, :D, :S, 1, 1) RETURNING NUMERO"),
                              {{QStringLiteral("D"), data.startOfDay()}, {QStringLiteral("S"), stok ? stok : Estoque},
                               {QStringLiteral("C"), ccusto}})
                               .toInt();
        executa(QStringLiteral("INSERT INTO DEV2 (SEQUENCIA, CODDEV, NUMERO, QUANTIDADE) VALUES (0, :C, :P, :Q)"),
                {{QStringLiteral("C"), numero}, {QStringLiteral("P"), prod}, {QStringLiteral("Q"), qtde}});
    }

    AmbienteDados a{TestDatabases::Content::Demo, {QStringLiteral("fatura"), QStringLiteral("zelva")}};
    // This copy's stock, the one the tests' movements go to unless told otherwise.
    int Estoque = 0;
    int ccusto = 0;
    int classe = 0;
    int grupo = 0;
};
