#pragma once

// The kit register over the test's copies of the demo main and stock databases (AmbienteRegistros:
// user 1 on stock 1). Statements "of another workstation" go through the test's own attachments,
// each committed at once.

#include "AmbienteRegistros.h"
#include "registers/TCad_Pacote.h"
#include "support/ComandosSql.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <memory>

class PacoteAmbiente : public ::testing::Test {
protected:
    void TearDown() override { tela.reset(); }

    TCad_Pacote &abre()
    {
        tela = std::make_unique<TCad_Pacote>(a.sgbd->TransFatura(), a.sgbd->TransZelva(), *a.dados);
        tela->FormCreate();
        tela->FormActivate();
        return *tela;
    }

    // A company parameter read before the demo's own.
    void parametroEmpresa(const QString &nome, const QString &valor)
    {
        a.ctx.VetorConfig.prepend(nome);
        a.ctx.VetorConfigVal.prepend(valor);
    }

    // A row written straight into the main database; the key its trigger gave.
    qint64 insere(const QString &sql, const QString &nome)
    {
        Transaction tr(a.dbs.fatura());
        Query q(tr);
        q.setSql(sql);
        q.setParam(QStringLiteral("NOME"), nome);
        const qint64 chave = q.singleValue().toLongLong();
        tr.commit();
        return chave;
    }
    qint64 criaPacote(const QString &nome)
    {
        return insere(QStringLiteral("INSERT INTO PACOTE1 (PACOTE, NOME, ATIVO) VALUES (0, :NOME, 'S') RETURNING PACOTE"), nome);
    }
    qint64 criaItem(const QString &nome)
    {
        return insere(QStringLiteral("INSERT INTO MATMED (CODIGOMM, A_NOME, A_ATIVO, MAXDIA) VALUES (0, :NOME, 'S', 999) "
                                     "RETURNING CODIGOMM"),
                      nome);
    }

    AmbienteRegistros registros;
    AmbienteDados &a = registros.a;
    std::unique_ptr<TCad_Pacote> tela;
};
