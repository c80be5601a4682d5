#pragma once

// The entry screen with the finance database beside the stock one: stock 1 (cost centre 7), a
// supplier whose default nature of operation is 31, a medicine (nature "31") and a paper
// (nature "45"); in the finance database nature 31 "MEDICAMENTOS", department 7
// "ALMOXARIFADO" and the service activity "14.01". Logged in as user 1 on stock 1.

#include "core/TDadosAmbiente.h"
#include "receiving/TCad_Entrada.h"

#include "data/Query.h"

#include <gtest/gtest.h>

#include <memory>

class PaginasEntradaAmbiente : public ::testing::Test {
protected:
    void SetUp() override
    {
        Database &z = a.dbs.zelva();
        ASSERT_DB(z.executeImmediate("INSERT INTO ESTOQUE (ESTOQUE, A_NOME, COMPRA, CCUSTO) VALUES (1, 'ALMOXARIFADO', 'S', 7)"));
        // Cost centres take their keys from the generator: renumbered to the codes the tests use.
        ASSERT_DB(z.executeImmediate("INSERT INTO CCUSTO (CCUSTO, A_NOME) VALUES (0, 'ALMOXARIFADO CENTRAL')"));
        ASSERT_DB(z.executeImmediate("UPDATE CCUSTO SET CCUSTO = 7"));
        ASSERT_DB(z.executeImmediate("INSERT INTO CCUSTO (CCUSTO, A_NOME) VALUES (0, 'MANUTENÇÃO')"));
        ASSERT_DB(z.executeImmediate("UPDATE CCUSTO SET CCUSTO = 9 WHERE CCUSTO <> 7"));
        ASSERT_DB(z.executeImmediate("INSERT INTO CADASTRO (FORNECEDOR, NOME, ATIVO, CODIGO, A_CODIGO1, CUSTOS) "
                                     "VALUES (0, 'DISTRIBUIDORA SUL', 'S', 1, 1, 31)"));
        ASSERT_DB(z.executeImmediate("INSERT INTO PRODUTOS (NUMERO, A_NOME, CONTAS) VALUES (0, 'DIPIRONA 500 MG', '31')"));
        ASSERT_DB(z.executeImmediate("INSERT INTO PRODUTOS (NUMERO, A_NOME, CONTAS) VALUES (0, 'PAPEL A4', '45')"));
        ASSERT_DB(a.dbs.fatura().executeImmediate("INSERT INTO EMPRESAS (CODIGO, RAZAOSOCIAL) VALUES (1, 'HOSPITAL')"));
        Database &f = a.dbs.financeiro();
        // The finance keys come from its generators: renumbered to the codes the tests use.
        ASSERT_DB(f.executeImmediate("INSERT INTO CUSTOS (CUSTOS, A_NOME) VALUES (0, 'MEDICAMENTOS')"));
        ASSERT_DB(f.executeImmediate("UPDATE CUSTOS SET CUSTOS = 31"));
        ASSERT_DB(f.executeImmediate("INSERT INTO DEPARTAMENTO (DEPTO, A_NOME) VALUES (0, 'ALMOXARIFADO')"));
        ASSERT_DB(f.executeImmediate("UPDATE DEPARTAMENTO SET DEPTO = 7"));
        ASSERT_DB(f.executeImmediate("INSERT INTO CNES_EMPRESA (INDICE, CODIGO, DESCRICAO) VALUES (1, '14.01', "
                                     "'Lubrificação, limpeza e revisão de máquinas')"));
        fornecedor = le("SELECT MIN(FORNECEDOR) FROM CADASTRO").toInt();
        remedio = le("SELECT NUMERO FROM PRODUTOS WHERE CONTAS = '31'").toInt();
        papel = le("SELECT NUMERO FROM PRODUTOS WHERE CONTAS = '45'").toInt();
        ASSERT_DB(a.cria(QStringLiteral("1")));
        a.ctx.UsuarioEmUso = QStringLiteral("1");
        a.ctx.EstoqueAtual = QStringLiteral("1");
    }
    void TearDown() override { tela.reset(); }

    TCad_Entrada &abre(qint64 numero)
    {
        tela.reset();
        tela = std::make_unique<TCad_Entrada>(a.sgbd->TransZelva());
        tela->FormCreate();
        tela->FormActivate();
        EXPECT_TRUE(tela->AbreEntrada(numero));
        return *tela;
    }
    void parametroEmpresa(const QString &nome, const QString &valor)
    {
        a.ctx.VetorConfig.prepend(nome);
        a.ctx.VetorConfigVal.prepend(valor);
    }
    void executa(const QString &sql) { ASSERT_DB(a.dbs.zelva().executeImmediate(sql)); }
    // Read through a connection of its own: only what was committed.
    QVariant le(const QString &sql)
    {
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        q.setSql(sql);
        QVariant v = q.singleValue();
        tr.commit();
        return v;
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
        executa(QStringLiteral("INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, FATOR, UNITARIO, LIQUIDO, "
                               "MOVSTOK) VALUES (0, %1, %2, 1, 1, %3, %3, '1')")
                    .arg(entrada)
                    .arg(produto)
                    .arg(liquido));
    }
    QStringList mensagens() const { return a.prompter.texts(); }

    AmbienteDados a{TestDatabases::Content::Empty,
                    {QStringLiteral("fatura"), QStringLiteral("zelva"), QStringLiteral("financeiro")}};
    std::unique_ptr<TCad_Entrada> tela;
    int fornecedor = 0, remedio = 0, papel = 0;
};
