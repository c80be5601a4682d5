#pragma once

// The kit register over the test's copies of the demo main and stock databases, logged in as
// user 1 on stock 1. Statements run "as another workstation" go through the test's own
// attachments, each committed at once.

#include "core/TDadosAmbiente.h"
#include "registers/TCad_Pacote.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <memory>

class PacoteAmbiente : public ::testing::Test {
protected:
    void SetUp() override
    {
        a.cria(QStringLiteral("1"));
        a.ctx.UsuarioEmUso = QStringLiteral("1");
    }
    void TearDown() override { tela.reset(); }

    TCad_Pacote &abre()
    {
        tela = std::make_unique<TCad_Pacote>(a.sgbd->TransFatura(), a.sgbd->TransZelva(), *a.dados);
        tela->FormCreate();
        tela->FormActivate();
        return *tela;
    }

    void parametroEmpresa(const QString &nome, const QString &valor)
    {
        a.ctx.VetorConfig.prepend(nome);
        a.ctx.VetorConfigVal.prepend(valor);
    }

    void executa(const QString &banco, const QString &sql) { a.dbs.database(banco).executeImmediate(sql); }
    QVariant le(const QString &banco, const QString &sql) { return leNoutraConexao(a.dbs.database(banco), sql); }
    int conta(const QString &banco, const QString &sql) { return le(banco, sql).toInt(); }

    // A kit written straight into the main database; its code.
    qint64 criaPacote(const QString &nome)
    {
        Transaction tr(a.dbs.fatura());
        Query q(tr);
        q.setSql(QStringLiteral("INSERT INTO PACOTE1 (PACOTE, NOME, ATIVO) VALUES (0, :NOME, 'S') RETURNING PACOTE"));
        q.setParam(QStringLiteral("NOME"), nome);
        const qint64 pacote = q.singleValue().toLongLong();
        tr.commit();
        return pacote;
    }

    // A catalogue item of the main database; its code.
    qint64 criaItem(const QString &nome)
    {
        Transaction tr(a.dbs.fatura());
        Query q(tr);
        q.setSql(QStringLiteral("INSERT INTO MATMED (CODIGOMM, A_NOME, A_ATIVO, MAXDIA) VALUES (0, :NOME, 'S', 999) "
                                "RETURNING CODIGOMM"));
        q.setParam(QStringLiteral("NOME"), nome);
        const qint64 codigo = q.singleValue().toLongLong();
        tr.commit();
        return codigo;
    }

    AmbienteDados a{TestDatabases::Content::Demo, {QStringLiteral("fatura"), QStringLiteral("zelva")}};
    std::unique_ptr<TCad_Pacote> tela;
};
