/*
 * Prepares database copies for tests of the commitment screen and opens that screen as a chosen
 * user. SetUp creates the databases and logs in user 1. A test then writes commitments, budget
 * lines and attachments with plain SQL, and calls abre to get a screen, which replaces one opened
 * before. The helpers share the one environment, so what they write is in the databases the screen
 * was built on.
 */
#pragma once

// The commitment screen's logic over copies of the demo databases, with commitments written
// straight into the finance database by "another workstation".

#include "core/TDadosAmbiente.h"
#include "purchasing/TEmpenho.h"
#include "support/ComandosSql.h"

#include <gtest/gtest.h>

#include <memory>

// Values of a stored commitment that tests vary. By default it belongs to user 1, is unchecked and
// has no signatures: an empty QVariant is stored as NULL. The status here goes to STATUSEMPENHO,
// while the separate STATUS column is fixed at 1.
struct EmpenhoGravado {
    int usuario = 1;
    QString status = QStringLiteral("0");
    QVariant contador{}, tesoureiro{}, presidente{};
    QVariant pc1{};
    QString checado = QStringLiteral("N");
};

class AmbienteEmpenho : public ::testing::Test {
protected:
    void SetUp() override
    {
        a.cria(QStringLiteral("1"));
        a.ctx.UsuarioEmUso = QStringLiteral("1");
    }
    void TearDown() override { e.reset(); }

    // `assina`: the user's parameter AssinarEmpenho is "S".
    TEmpenho &abre(int usuario = 1, bool assina = true)
    {
        // The previous screen is destroyed before the parameter and the current user change under
        // it.
        e.reset();
        Transaction tr(a.dbs.fatura());
        // Deleting first makes repeated calls safe to mix: abre(1, true) followed by abre(1,
        // false) leaves no row, and two calls with true do not pile up two.
        executa(tr, QStringLiteral("DELETE FROM USUARIOCONFIG WHERE USUARIO = :U AND PARAMETRO = 'AssinarEmpenho'"),
                           {{QStringLiteral("U"), usuario}});
        if (assina)
            executa(tr,
                               QStringLiteral("INSERT INTO USUARIOCONFIG (INDICE, USUARIO, SISTEMA, PARAMETRO, VALOR) "
                                              "VALUES (0, :U, 'ESTOQUE', 'AssinarEmpenho', 'S')"),
                               {{QStringLiteral("U"), usuario}});
        // The user has to be set before the screen is built, so that it opens as that user.
        a.ctx.UsuarioEmUso = QString::number(usuario);
        e = std::make_unique<TEmpenho>(*a.dados);
        e->Cria();
        return *e;
    }

    qint64 fornecedor(int n = 0)
    {
        // ROWS counts from 1 and includes both ends, so n = 0 becomes ROWS 1 TO 1, the lowest
        // code.
        return le(a.dbs.zelva(), QStringLiteral("SELECT FORNECEDOR FROM CADASTRO ORDER BY FORNECEDOR ROWS %1 TO %1").arg(n + 1))
            .toLongLong();
    }
    qint64 depto() { return le(a.dbs.financeiro(), QStringLiteral("SELECT MIN(DEPTO) FROM DEPARTAMENTO")).toLongLong(); }
    // An expense account that takes lines (not a heading).
    qint64 conta(int n = 0)
    {
        return le(a.dbs.financeiro(), QStringLiteral("SELECT CUSTOS FROM CUSTOS WHERE TIPOCONTA = 'Despesa' AND LISTAR = 'N' "
                                 "ORDER BY CUSTOS ROWS %1 TO %1")
                      .arg(n + 1))
            .toLongLong();
    }

    qint64 criaEmpenho(const EmpenhoGravado &g = EmpenhoGravado())
    {
        // The amount is fixed at 100 and is not tied to the lines added by criaLinha. The validity
        // ends 30 days after now, and the budget year is the current one. Callers must use the
        // returned number, not the 0 passed as the key.
        return le(a.dbs.financeiro(), QStringLiteral("INSERT INTO EMPENHO (EMPENHO_ID, FORNECEDOR, TP_EMPENHO, OBS, ORCAMENTO_ANO, VALOR, "
                                 "DATA, VALIDADE, STATUS, DEPTO_ID, STATUSEMPENHO, CHECADO, USER1, ASS_CONTADOR, "
                                 "ASS_TESOUREIRO, ASS_PRESIDENTE, PC1_ID, NUM_CONTRATO) VALUES (0, :F, 1, 'Histórico', "
                                 "EXTRACT(YEAR FROM CURRENT_DATE), 100, CURRENT_TIMESTAMP, CURRENT_TIMESTAMP + 30, 1, :D, "
                                 ":S, :K, :U, :A1, :A2, :A3, :P, 'CT-1') RETURNING EMPENHO_ID"),
                  {{QStringLiteral("F"), fornecedor()},
                   {QStringLiteral("D"), depto()},
                   {QStringLiteral("S"), g.status},
                   {QStringLiteral("K"), g.checado},
                   {QStringLiteral("U"), g.usuario},
                   {QStringLiteral("A1"), g.contador},
                   {QStringLiteral("A2"), g.tesoureiro},
                   {QStringLiteral("A3"), g.presidente},
                   {QStringLiteral("P"), g.pc1}})
            .toLongLong();
    }
    void criaLinha(qint64 empenho, qint64 custos, const QString &valor, const QString &anterior = QStringLiteral("1000"))
    {
        // The amounts are pasted into the SQL, so they need a decimal point: "12,5" would add an
        // extra value to the list. With "250" and the default "1000", the new balance is stored as
        // 1000 - 250 = 750.
        executa(a.dbs.financeiro(), QStringLiteral("INSERT INTO EMPENHO2 (EMPENHO2_ID, EMPENHO_ID, CUSTOS_ID, VALOR, SLD_ANTERIOR, SLD_ATUAL) "
                               "VALUES (0, :E, :C, %1, %2, %2 - %1)")
                    .arg(valor, anterior),
                {{QStringLiteral("E"), empenho}, {QStringLiteral("C"), custos}});
    }
    // A document in the image bank under `tipo`.
    void anexa(const QString &tipo)
    {
        executa(a.dbs.imagens(), QStringLiteral("INSERT INTO IMAGENS (NUMERO, NOME, TIPO, EXTENSAO) VALUES (0, 'DOC', :T, '.PDF')"),
                {{QStringLiteral("T"), tipo}});
    }

    // The image database is copied too because anexa writes to it.
    AmbienteDados a{TestDatabases::Content::Demo,
                    {QStringLiteral("fatura"), QStringLiteral("zelva"), QStringLiteral("financeiro"),
                     QStringLiteral("imagens")}};
    std::unique_ptr<TEmpenho> e;
};
