/*
 * Prepares databases, a session and an entry screen for tests of goods received. The base class
 * owns the environment and the screen; the derived fixture fills the empty databases in SetUp and
 * then creates the session. A test usually sets company parameters, writes entries and issues with
 * the helpers, and calls abre() to build a screen over them. The helpers insert in transactions of
 * their own and commit, because uncommitted rows would stay invisible to the screen's transaction.
 */
#pragma once

#include "core/TDadosAmbiente.h"
#include "receiving/TCad_Entrada.h"

#include "data/Query.h"
#include "support/ComandosSql.h"

#include <gtest/gtest.h>

#include <memory>

// What every entry-screen fixture holds: empty copies of the databases it names, the screen,
// and rows written and read as another workstation would.
class BaseAmbienteEntrada : public ::testing::Test {
protected:
    explicit BaseAmbienteEntrada(const QStringList &bancos) : a{TestDatabases::Content::Empty, bancos} {}
    // Drops the screen while the environment, whose transaction it was built on, still exists.
    void TearDown() override { tela.reset(); }

    // Name and value sit at the same index of two parallel lists, so both must be prepended
    // together. Setting A and then B leaves B at index 0 and A at index 1; a repeated name lands
    // ahead of its earlier pair.
    void parametroEmpresa(const QString &nome, const QString &valor)
    {
        a.ctx.VetorConfig.prepend(nome);
        a.ctx.VetorConfigVal.prepend(valor);
    }
    QStringList mensagens() const { return a.prompter.texts(); }
    // A product in package unit 1 written on `db` (the stock database of this or of another
    // installation); its number.
    static int produtoNovo(Database &db, const char *nome, const char *ativo = "S", const QVariant &publico = {})
    {
        Transaction tr(db);
        Query q(tr);
        q.setSql("INSERT INTO PRODUTOS (NUMERO, A_NOME, COD_EMBALAGEM, ATIVO, CODPUBLICO) VALUES (0, :N, 1, :A, :C) "
                 "RETURNING NUMERO");
        q.setParam("N", QString::fromUtf8(nome));
        q.setParam("A", QString::fromLatin1(ativo));
        q.setParam("C", publico);
        // The row is inserted with number 0, and the real key comes back through RETURNING.
        const int n = q.singleValue().toInt();
        tr.commit();
        return n;
    }

    AmbienteDados a;
    std::unique_ptr<TCad_Entrada> tela;
    // Stays 0 until a derived SetUp reads the key of the supplier it inserted; entry headers use
    // it as CLIFOR.
    int fornecedor = 0;
};

// The entry screen over empty copies of the main and stock databases with stock 1 (buys,
// cost centre 7), stock 2 (does not buy), a supplier, a product, and a company row; logged in
// as user 1 on stock 1.
class EntradaAmbiente : public BaseAmbienteEntrada {
protected:
    EntradaAmbiente() : BaseAmbienteEntrada({QStringLiteral("fatura"), QStringLiteral("zelva")}) {}

    // A failed assertion here ends SetUp, and the test framework then skips the test body, so no
    // test runs on half-filled databases.
    void SetUp() override
    {
        Database &z = a.dbs.zelva();
        ASSERT_DB(z.executeImmediate("INSERT INTO ESTOQUE (ESTOQUE, A_NOME, COMPRA, CCUSTO) VALUES (1, 'ALMOXARIFADO', 'S', 7)"));
        ASSERT_DB(z.executeImmediate("INSERT INTO ESTOQUE (ESTOQUE, A_NOME, COMPRA, CCUSTO) VALUES (2, 'FARMÁCIA', 'N', 8)"));
        ASSERT_DB(z.executeImmediate("INSERT INTO CCUSTO (CCUSTO, A_NOME) VALUES (7, 'ALMOXARIFADO CENTRAL')"));
        ASSERT_DB(z.executeImmediate("INSERT INTO CCUSTO (CCUSTO, A_NOME) VALUES (8, 'FARMÁCIA CENTRAL')"));
        ASSERT_DB(z.executeImmediate("INSERT INTO CADASTRO (FORNECEDOR, NOME, ATIVO, CODIGO, A_CODIGO1) "
                                     "VALUES (0, 'DISTRIBUIDORA SUL', 'S', 1, 1)"));
        ASSERT_DB(z.executeImmediate("INSERT INTO PRODUTOS (NUMERO, A_NOME) VALUES (0, 'DIPIRONA 500 MG')"));
        ASSERT_DB(a.dbs.fatura().executeImmediate("INSERT INTO EMPRESAS (CODIGO, RAZAOSOCIAL) VALUES (1, 'HOSPITAL')"));
        // Supplier and product were inserted with key 0 and received generated keys. The databases
        // started empty, so MIN finds the single row of each table.
        fornecedor = le(a.dbs.zelva(), "SELECT MIN(FORNECEDOR) FROM CADASTRO").toInt();
        produto = le(a.dbs.zelva(), "SELECT MIN(NUMERO) FROM PRODUTOS").toInt();
        ASSERT_DB(a.cria(QStringLiteral("1")));
        a.ctx.UsuarioEmUso = QStringLiteral("1");
    }

    TCad_Entrada &abre(const QString &estoque = QStringLiteral("1"))
    {
        // The old screen goes before the current stock changes and the new one is built; assigning
        // alone would construct the second while the first was still alive. References returned by
        // earlier calls end here.
        tela.reset();
        a.ctx.EstoqueAtual = estoque;
        tela = std::make_unique<TCad_Entrada>(a.sgbd->TransZelva());
        tela->FormCreate();
        tela->FormActivate();
        return *tela;
    }

    // An entry header written as another workstation would; its number.
    qint64 entrada(const QString &estoque, const QDate &data = QDate::currentDate(), const QString &nf = QStringLiteral("0"))
    {
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        // The cost centre is fixed at 7 whatever stock is passed, so an entry for stock 2 carries
        // 7 as well.
        q.setSql("INSERT INTO ENTRA1 (NUMERO, NUMERONF, CLIFOR, DATA, HORA, STOK, CCUSTO, TIPOENTRADA, TIPO2, CODIGO, "
                 "A_CODIGO1) VALUES (0, :NF, :F, :D, CURRENT_TIMESTAMP, :S, 7, '1', '2', 1, 1) RETURNING NUMERO");
        q.setParam("NF", nf);
        q.setParam("F", fornecedor);
        q.setParam("D", data);
        q.setParam("S", estoque);
        const qint64 n = q.singleValue().toLongLong();
        tr.commit();
        return n;
    }
    // Adds a line of the fixture's product at unit price 2. The default lot and expiry are the
    // same as in saida(), so linha(e, 10) followed by saida(d, 4) concerns one lot, L1 expiring on
    // 31 January 2030.
    void linha(qint64 entrada, int quantidade, const QString &lote = QStringLiteral("L1"),
               const QDate &validade = QDate(2030, 1, 31))
    {
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        q.setSql("INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, UNITARIO, LOTE, VALIDADE, MOVSTOK) "
                 "VALUES (0, :E, :P, :Q, 2, :L, :V, '1')");
        q.setParam("E", entrada);
        q.setParam("P", produto);
        q.setParam("Q", quantidade);
        q.setParam("L", lote);
        q.setParam("V", validade);
        q.exec();
        tr.commit();
    }
    // Header and line share one transaction, so another reader sees the whole issue or none of it.
    void saida(const QDate &data, int quantidade, const QString &lote = QStringLiteral("L1"),
               const QDate &validade = QDate(2030, 1, 31))
    {
        Transaction tr(a.dbs.zelva());
        Query h(tr);
        // The parameter D appears twice, so the single value set below fills both DATA and HORA.
        h.setSql("INSERT INTO SAIDA1 (CODSAIDA, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, STOK, TIPOSAIDA) "
                 "VALUES (0, 7, :D, :D, 1, 1, '1', '1') RETURNING CODSAIDA");
        h.setParam("D", data);
        const qint64 c = h.singleValue().toLongLong();
        Query l(tr);
        l.setSql("INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, LOTE, VALIDADE, MOVSTOK) "
                 "VALUES (0, :C, :P, :Q, :L, :V, '1')");
        l.setParam("V", validade);
        l.setParam("C", c);
        l.setParam("P", produto);
        l.setParam("Q", quantidade);
        l.setParam("L", lote);
        l.exec();
        tr.commit();
    }
    // Skips `n` entry numbers, as the entries of other stocks do.
    void saltaNumeros(int n) { le(a.dbs.zelva(), QStringLiteral("SELECT GEN_ID(GEN_ENTRA1, %1) FROM RDB$DATABASE").arg(n)); }

    int produto = 0;
};
