#pragma once

// The purchase order's logic over copies of the demo stock, main, finance and images databases, with
// orders written straight into the database by "another workstation".

#include "core/TDadosAmbiente.h"
#include "purchasing/TCad_PC.h"
#include "support/ComandosSql.h"

#include <gtest/gtest.h>

#include <memory>

// An order as another workstation stores it.
struct PedidoGravado {
    QString tipo = QStringLiteral("P-Pedido");
    qint64 cotacao = 0;
    QVariant assinatura3{};
    QString total = QStringLiteral("100");
    QString data = QStringLiteral("CURRENT_DATE");
    QVariant status{};
};

class AmbientePC : public ::testing::Test {
protected:
    void SetUp() override
    {
        a.cria(QStringLiteral("1"));
        a.ctx.UsuarioEmUso = QStringLiteral("1");
        // A supplier whose payment, freight and delivery terms the header takes.
        executa(a.dbs.zelva(), QStringLiteral("UPDATE CADASTRO SET PRAZOENTREGA = 10, PRAZO = 30, FORMA = 'BOLETO', "
                               "TIPOFRETE = 'FOB', HTML = 'http://fornecedor.example' WHERE FORNECEDOR = :F"),
                {{QStringLiteral("F"), fornecedor()}});
    }
    void TearDown() override { pc.reset(); }

    TCad_PC &abre(int usuario = 1)
    {
        pc.reset();
        a.ctx.UsuarioEmUso = QString::number(usuario);
        pc = std::make_unique<TCad_PC>(*a.dados);
        pc->Cria();
        return *pc;
    }

    qint64 fornecedor(int n = 0)
    {
        return le(a.dbs.zelva(), QStringLiteral("SELECT FORNECEDOR FROM CADASTRO ORDER BY FORNECEDOR ROWS %1 TO %1").arg(n + 1))
            .toLongLong();
    }
    // Active products that the lines list (they have a unit of measure row).
    qint64 produto(int n = 0)
    {
        return le(a.dbs.zelva(), QStringLiteral("SELECT P.NUMERO FROM PRODUTOS P JOIN MEDIDAS M ON M.UNIDADE = P.COD_EMBALAGEM "
                                 "WHERE P.ATIVO = 'S' ORDER BY P.NUMERO ROWS %1 TO %1")
                      .arg(n + 1))
            .toLongLong();
    }

    // An order stored by another workstation; its number.
    qint64 criaPedido(const PedidoGravado &p = PedidoGravado())
    {
        return le(a.dbs.zelva(), QStringLiteral("INSERT INTO PC1 (NUMERO, TIPO, CLIFOR, DATA, TOTAL, DESCONTO, IMPOSTO, ACRESCIMO, "
                                 "PARCELA, CODIGO, A_CODIGO1, COTACAO, ASSINATURA3, STATUS, CHECADO) VALUES (0, :T, :F, "
                                 "%1, %2, 0, 0, 0, 0, 1, 1, :C, :A, :S, 'N') RETURNING NUMERO")
                      .arg(p.data, p.total),
                  {{QStringLiteral("T"), p.tipo},
                   {QStringLiteral("F"), fornecedor()},
                   {QStringLiteral("C"), p.cotacao == 0 ? QVariant() : QVariant(p.cotacao)},
                   {QStringLiteral("A"), p.assinatura3},
                   {QStringLiteral("S"), p.status}})
            .toLongLong();
    }
    qint64 criaLinha(qint64 pedido, qint64 produto, const QString &quantidade, const QString &unitario)
    {
        return le(a.dbs.zelva(), QStringLiteral("INSERT INTO PC2 (SEQUENCIA, PEDIDOPC, NUMERO, QUANTIDADE, FATOR, UNITARIO, DESCONTO, "
                                 "IPI) VALUES (0, :P, :N, %1, 1, %2, 0, 0) RETURNING SEQUENCIA")
                      .arg(quantidade, unitario),
                  {{QStringLiteral("P"), pedido}, {QStringLiteral("N"), produto}})
            .toLongLong();
    }

    AmbienteDados a{TestDatabases::Content::Demo,
                    {QStringLiteral("fatura"), QStringLiteral("zelva"), QStringLiteral("financeiro"),
                     QStringLiteral("imagens")}};
    std::unique_ptr<TCad_PC> pc;
};
