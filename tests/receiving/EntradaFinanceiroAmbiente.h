#pragma once

// The entry screen with the finance database beside the stock one: stock 1 (cost centre 7) and a
// supplier whose default nature of operation is 31; in the finance database nature 31
// "MEDICAMENTOS", department 7 "ALMOXARIFADO" and the service activity "14.01". Each fixture adds
// its own products (a medicine, `remedio`, and a paper, `papel`) in cadastros(). Logged in as user
// 1 on stock 1.

#include "EntradaAmbiente.h"

class EntradaFinanceiroAmbiente : public BaseAmbienteEntrada {
protected:
    EntradaFinanceiroAmbiente()
        : BaseAmbienteEntrada({QStringLiteral("fatura"), QStringLiteral("zelva"), QStringLiteral("financeiro")})
    {
    }

    void SetUp() override
    {
        Database &z = a.dbs.zelva();
        ASSERT_DB(z.executeImmediate("INSERT INTO ESTOQUE (ESTOQUE, A_NOME, COMPRA, CCUSTO) VALUES (1, 'ALMOXARIFADO', 'S', 7)"));
        // Cost centres take their keys from the generator: renumbered to the codes the tests use.
        ASSERT_DB(z.executeImmediate("INSERT INTO CCUSTO (CCUSTO, A_NOME) VALUES (0, 'ALMOXARIFADO CENTRAL')"));
        ASSERT_DB(z.executeImmediate("UPDATE CCUSTO SET CCUSTO = 7"));
        ASSERT_DB(z.executeImmediate("INSERT INTO CADASTRO (FORNECEDOR, NOME, ATIVO, CODIGO, A_CODIGO1, CUSTOS) "
                                     "VALUES (0, 'DISTRIBUIDORA SUL', 'S', 1, 1, 31)"));
        cadastros();
        if (HasFatalFailure())
            return;
        ASSERT_DB(a.dbs.fatura().executeImmediate("INSERT INTO EMPRESAS (CODIGO, RAZAOSOCIAL) VALUES (1, 'HOSPITAL')"));
        Database &f = a.dbs.financeiro();
        // The finance keys come from its generators: renumbered to the codes the tests use.
        ASSERT_DB(f.executeImmediate("INSERT INTO CUSTOS (CUSTOS, A_NOME) VALUES (0, 'MEDICAMENTOS')"));
        ASSERT_DB(f.executeImmediate("UPDATE CUSTOS SET CUSTOS = 31"));
        ASSERT_DB(f.executeImmediate("INSERT INTO DEPARTAMENTO (DEPTO, A_NOME) VALUES (0, 'ALMOXARIFADO')"));
        ASSERT_DB(f.executeImmediate("UPDATE DEPARTAMENTO SET DEPTO = 7"));
        ASSERT_DB(f.executeImmediate("INSERT INTO CNES_EMPRESA (INDICE, CODIGO, DESCRICAO) VALUES (1, '14.01', "
                                     "'Lubrificação, limpeza e revisão de máquinas')"));
        fornecedor = le(a.dbs.zelva(), "SELECT MIN(FORNECEDOR) FROM CADASTRO").toInt();
        remedio = le(a.dbs.zelva(), "SELECT NUMERO FROM PRODUTOS WHERE CONTAS = '31'").toInt();
        papel = le(a.dbs.zelva(), "SELECT NUMERO FROM PRODUTOS WHERE CONTAS = '45'").toInt();
        ASSERT_DB(a.cria(QStringLiteral("1")));
        a.ctx.UsuarioEmUso = QStringLiteral("1");
        a.ctx.EstoqueAtual = QStringLiteral("1");
    }
    // The fixture's own rows of the stock database: at least a product of nature "31" and one of
    // nature "45".
    virtual void cadastros() = 0;

    TCad_Entrada &abre(qint64 numero)
    {
        tela.reset();
        tela = std::make_unique<TCad_Entrada>(a.sgbd->TransZelva());
        tela->FormCreate();
        tela->FormActivate();
        EXPECT_TRUE(tela->AbreEntrada(numero));
        return *tela;
    }

    int remedio = 0, papel = 0;
};
