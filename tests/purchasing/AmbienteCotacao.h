#pragma once

// The quotation's logic over copies of the demo stock, main and finance databases, logged in
// as user 1, with quotations and orders written straight into the database by "another
// workstation".

#include "core/TDadosAmbiente.h"
#include "purchasing/TCad_Pedido.h"
#include "support/ComandosSql.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

class AmbienteCotacao : public ::testing::Test {
protected:
    void SetUp() override
    {
        a.cria(QStringLiteral("1"));
        a.ctx.UsuarioEmUso = QStringLiteral("1");
        const QString caminho = QDir(a.dbs.folder()).filePath(QStringLiteral("user.ini"));
        QFile f(caminho);
        if (f.open(QIODevice::WriteOnly))
            f.write("[main]\nestoque=1\n");
        f.close();
        a.ctx.setIniUsuario(std::make_unique<IniFile>(caminho));
    }
    void TearDown() override { cot.reset(); }

    TCad_Pedido &abre(int usuario = 1)
    {
        a.ctx.UsuarioEmUso = QString::number(usuario);
        cot = std::make_unique<TCad_Pedido>(*a.dados);
        cot->Cria();
        return *cot;
    }

    // A quotation of `dono` stored by another workstation; its number.
    qint64 criaCotacao(int dono = 1, const QString &fechado = QStringLiteral("N"))
    {
        return le(a.dbs.zelva(), QStringLiteral("INSERT INTO PEDIDO (NUMERO, DATA, CODIGO, FECHADO, PRIORIDADE, SITUACAO, ESTOQUE, "
                                 "MOTIVOCOMPRA) VALUES (0, CURRENT_DATE, :DONO, :F, '1', 2, 1, "
                                 "(SELECT MIN(INDICE) FROM MOTIVOCOMPRA)) RETURNING NUMERO"),
                  {{QStringLiteral("DONO"), dono}, {QStringLiteral("F"), fechado}})
            .toLongLong();
    }
    qint64 criaLinha(qint64 cotacao, int criador, qint64 produto)
    {
        return le(a.dbs.zelva(), QStringLiteral("INSERT INTO PEDIDOITEM (NUMERO, PEDIDO, CODIGOMM, QTDE, SOLICITADO, USER1) "
                                 "VALUES (0, :C, :P, 1, 1, :U) RETURNING NUMERO"),
                  {{QStringLiteral("C"), cotacao}, {QStringLiteral("P"), produto}, {QStringLiteral("U"), criador}})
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

    AmbienteDados a{TestDatabases::Content::Demo,
                    {QStringLiteral("fatura"), QStringLiteral("zelva"), QStringLiteral("financeiro")}};
    std::unique_ptr<TCad_Pedido> cot;
};
