/*
 * Prepares a logged-in workstation for each test and lets the test store requests, attendances and
 * treatments before it drives the request logic. The writing helpers commit on their own, so the
 * object under test finds their rows as finished work of somebody else. The user's ini file and
 * the company parameters live in the shared context a.ctx, while the user parameters are rows in
 * fatura. abre() builds TCad_PV over the environment's data, and TearDown releases it while the
 * environment still exists.
 */
#pragma once

// The request's logic over the test's copies of the demo stock and main databases, logged in as
// user 1 on stock 1, with requests written straight into the database by "another workstation"
// in any state the guards and the navigation must see.

#include "core/TDadosAmbiente.h"
#include "requests/TCad_PV.h"
#include "support/ComandosSql.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

class AmbientePedido : public ::testing::Test {
protected:
    void SetUp() override
    {
        a.cria(QStringLiteral("1"));
        a.ctx.UsuarioEmUso = QStringLiteral("1");
        a.ctx.IPMaquina = QStringLiteral("10.1.1.9");
        a.ctx.VersaoSistema = QStringLiteral("Estoque-9.1");
        // Starts each test from a user.ini with an empty [main] section; a test that needs
        // settings calls userIni() again.
        userIni(QString());
    }
    void TearDown() override { pv.reset(); }

    // The [main] lines of the workstation's user.ini.
    void userIni(const QString &main)
    {
        const QString caminho = QDir(a.dbs.folder()).filePath(QStringLiteral("user.ini"));
        QFile f(caminho);
        // WriteOnly truncates the file, so the settings of an earlier call do not add up with the
        // new ones. Closing it before IniFile is created puts the text on disk first.
        if (f.open(QIODevice::WriteOnly)) {
            f.write((QStringLiteral("[main]\n") + main + u'\n').toUtf8());
            f.close();
        }
        a.ctx.setIniUsuario(std::make_unique<IniFile>(caminho));
    }

    // A company parameter as the installation sets it (replacing the demo's value).
    void parametroEmpresa(const QString &nome, const QString &valor)
    {
        // VetorConfig and VetorConfigVal are parallel lists: the value of a name sits at the same
        // index. Names match without regard to case, so "ERDC" replaces the value stored for
        // "erdc".
        for (int i = 0; i < a.ctx.VetorConfig.size(); ++i)
            if (a.ctx.VetorConfig.at(i).compare(nome, Qt::CaseInsensitive) == 0) {
                a.ctx.VetorConfigVal[i] = valor;
                return;
            }
        // An unknown name is appended to both lists together; adding to just one would shift the
        // pairs that follow.
        a.ctx.VetorConfig << nome;
        a.ctx.VetorConfigVal << valor;
    }

    // Adds a row for the 'estoque' system and does not look for an earlier one of the same name.
    // The key is the highest INDICE plus one, or 1 when the table is empty.
    void parametroUsuario(int usuario, const QString &nome, const QString &valor)
    {
        executa(a.dbs.fatura(), QStringLiteral("INSERT INTO USUARIOCONFIG (INDICE, USUARIO, SISTEMA, PARAMETRO, VALOR) "
                               "VALUES ((SELECT COALESCE(MAX(INDICE), 0) + 1 FROM USUARIOCONFIG), :U, 'estoque', :P, :V)"),
                {{QStringLiteral("U"), usuario}, {QStringLiteral("P"), nome}, {QStringLiteral("V"), valor}});
    }

    // Replaces any earlier object, so references from a previous call must not be used afterwards.
    // The tag goes straight to the TCad_PV constructor.
    TCad_PV &abre(int tag = 0)
    {
        pv = std::make_unique<TCad_PV>(*a.dados, tag);
        pv->Cria();
        return *pv;
    }

    // Left as it is, this is a request of today made and last changed by user 1, not printed, with
    // no exit note, authorizer or attendance.
    struct NovoPedido {
        int criador = 1;
        int ultimo = 1;
        int ccusto = 8;
        int diasAtras = 0;
        QString impresso = QStringLiteral("N");
        qint64 notaSaida = 0;
        int autorizador = 0;
        qint64 atendimento = 0;
        int tratamento = 0;
        int estoque = 1;
        qint64 numero = 0; // 0: the trigger's
    };

    // A request stored by another workstation, with one item of a demo product.
    qint64 criaPedido(const NovoPedido &n, Database *db = nullptr)
    {
        // `db` lets a caller store the request in another database than the fixture's own zelva,
        // with the same columns.
        Transaction tr(db ? *db : a.dbs.zelva());
        if (n.numero > 0) {
            // Asks for a chosen number by moving the sequence to just before it: for 500 it
            // restarts at 499, so that the next number drawn is 500. The change is committed by
            // itself before the insert that depends on it.
            Query g(tr);
            g.setSql(QStringLiteral("ALTER SEQUENCE GEN_PV1 RESTART WITH %1").arg(n.numero - 1));
            g.exec();
            tr.commit();
        }
        Query q(tr);
        q.setSql(QStringLiteral(
            "INSERT INTO PV1 (NUMERO, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, CODIGOINT, TRATAMENTO, ESTOQUE, "
            "TIPOSOLPROD, URGENCIA, IMPRESSO, NOTASAIDA, ASS_GERENTE, DATA1) VALUES (0, :CC, :DATA, :HORA, :CRIADOR, "
            ":ULTIMO, :ATEND, :TRAT, :ESTOQUE, '1', 'N', :IMPRESSO, :NOTA, :AUT, CURRENT_TIMESTAMP) RETURNING NUMERO"));
        q.setParam(QStringLiteral("CC"), n.ccusto);
        q.setParam(QStringLiteral("DATA"), QDateTime(QDate::currentDate().addDays(-n.diasAtras), QTime(0, 0)));
        q.setParam(QStringLiteral("HORA"), QDateTime(QDate(1899, 12, 30), QTime(9, 30)));
        q.setParam(QStringLiteral("CRIADOR"), n.criador);
        q.setParam(QStringLiteral("ULTIMO"), n.ultimo);
        q.setParam(QStringLiteral("ATEND"), n.atendimento);
        q.setParam(QStringLiteral("TRAT"), n.tratamento);
        q.setParam(QStringLiteral("ESTOQUE"), n.estoque);
        // An empty `impresso` goes in as NULL, so a test can tell a request never marked from one
        // marked 'N'.
        q.setParam(QStringLiteral("IMPRESSO"), n.impresso.isEmpty() ? QVariant() : QVariant(n.impresso));
        q.setParam(QStringLiteral("NOTA"), n.notaSaida);
        q.setParam(QStringLiteral("AUT"), n.autorizador);
        // The number is read back from the insert and not taken from n.numero, so callers get the
        // key the row really has.
        const qint64 numero = q.singleValue().toLongLong();
        Query i(tr);
        // The item is always two units of the lowest-numbered product, whether that product is
        // active or not.
        i.setSql(QStringLiteral("INSERT INTO PV2 (SEQUENCIA, NUMERO, CODIGO, QUANTIDADE, USER1) "
                                "VALUES (0, :N, (SELECT MIN(NUMERO) FROM PRODUTOS), 2, 1)"));
        i.setParam(QStringLiteral("N"), numero);
        i.exec();
        tr.commit();
        return numero;
    }

    // An attendance of the main database of kind CODIGOPLA `plano`, admitted `admitidoHa` days ago.
    qint64 atendimento(int plano, int admitidoHa = 0, bool alta = false)
    {
        // `alta` sets the discharge to today; without it DATASAIDA stays null.
        return le(a.dbs.fatura(), QStringLiteral("INSERT INTO CPS1 (CODIGOCPS, CODIGOPAC, CODIGOPLA, A_DATAFAT, DATASAIDA) "
                                 "VALUES (0, 1, :PLANO, :ADM, :ALTA) RETURNING CODIGOCPS"),
                  {{QStringLiteral("PLANO"), plano},
                   {QStringLiteral("ADM"), QDate::currentDate().addDays(-admitidoHa)},
                   {QStringLiteral("ALTA"), alta ? QVariant(QDate::currentDate()) : QVariant()}})
            .toLongLong();
    }

    // A new treatment given to the attendance (INTER2 over a TRATAMENTO row); its code.
    int tratamento(qint64 atendimento, const QString &nome)
    {
        // The treatment row comes first because its generated code is what ties INTER2 to it and
        // what the caller puts into requests.
        const int codigo = le(a.dbs.fatura(), QStringLiteral("INSERT INTO TRATAMENTO (TRATAMENTO, NOME, ATIVO) VALUES (0, :NOME, 'S') "
                                             "RETURNING TRATAMENTO"),
                              {{QStringLiteral("NOME"), nome}})
                               .toInt();
        executa(a.dbs.fatura(), QStringLiteral("INSERT INTO INTER2 (INTER2NO, CODIGOINT, TRATAMENTO, A_DATA) "
                               "VALUES (0, :C, :T, CURRENT_DATE)"),
                {{QStringLiteral("C"), atendimento}, {QStringLiteral("T"), codigo}});
        return codigo;
    }


    // Declared before pv, so it is destroyed after it; TCad_PV is built over *a.dados and must not
    // outlive it.
    AmbienteDados a{TestDatabases::Content::Demo, {QStringLiteral("fatura"), QStringLiteral("zelva")}};
    std::unique_ptr<TCad_PV> pv;
};
