#pragma once

// The exit's data core over the test's copies of the demo stock and main databases, logged in
// as user 1 on stock 1 (which accepts negative balances), with exits written straight into the
// database in any state the guards must see.

#include "core/TDadosAmbiente.h"
#include "data/FieldType.h"
#include "issuing/TCad_Saida.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "support/ComandosSql.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <memory>

class AmbienteSaida : public ::testing::Test {
protected:
    void SetUp() override
    {
        a.cria(QStringLiteral("1"));
        a.ctx.UsuarioEmUso = QStringLiteral("1");
        a.ctx.IPMaquina = QStringLiteral("10.1.1.7");
        a.ctx.VersaoSistema = QStringLiteral("Estoque-9.1");
    }
    void TearDown() override { saida.reset(); }

    TCad_Saida &abre()
    {
        saida = std::make_unique<TCad_Saida>(*a.dados);
        saida->DiasLimiteSaida = 3;
        return *saida;
    }

    // The exit lock of the shared company row, as "Bloquear Datas" confirms it.
    void travaSaidas(const QDate &data)
    {
        Dataset &empresa = a.dados->Empresas();
        if (!empresa.active())
            empresa.open();
        empresa.edit();
        empresa.fieldByName("DATASTOKSAIDA").setValue(data.isValid() ? QVariant(data.startOfDay()) : QVariant());
        empresa.post();
    }

    qint64 produto()
    {
        return le(a.dbs.zelva(), QStringLiteral("SELECT NUMERO FROM PRODUTOS WHERE A_NOME = 'DIPIRONA SÓDICA 500 MG COMPRIMIDO'"))
            .toLongLong();
    }

    double saldo(qint64 prod, int stok = 1)
    {
        const QVariant v = le(a.dbs.zelva(), QStringLiteral("SELECT SALDO FROM PRODSTOK WHERE PRODUTO = :P AND STOK = :S"),
                              {{QStringLiteral("P"), prod}, {QStringLiteral("S"), stok}});
        return Convert::toDouble(v);
    }

    // An attendance of the main database of kind CODIGOPLA `plano`.
    qint64 atendimento(int plano)
    {
        return le(a.dbs.fatura(), QStringLiteral("INSERT INTO CPS1 (CODIGOCPS, CODIGOPAC, CODIGOPLA, A_DATAFAT) "
                                 "VALUES (0, 1, :PLANO, CURRENT_DATE) RETURNING CODIGOCPS"),
                  {{QStringLiteral("PLANO"), plano}})
            .toLongLong();
    }

    struct NovaSaida {
        QString impresso{};
        int assinatura = 0;
        QString stok = QStringLiteral("1");
        QString tipo = QStringLiteral("1");
        int diasAtras = 0;
        qint64 atendimento = 0;
        int tratamento = 0;
        QString lote = QStringLiteral("L1");
        qint64 pedido = 0;
        int prescricao = 0;
    };

    // An exit stored by another workstation: its header, one line of the demo product (moving
    // stock 1) and one kit line.
    qint64 criaSaida(const NovaSaida &n)
    {
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        q.setSql(QStringLiteral(
            "INSERT INTO SAIDA1 (CODSAIDA, PEDIDO, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, CODIGOINT, IMPRESSO, "
            "TRATAMENTO, STOK, TIPOSAIDA, ASSINATURA1, PRESCRICAO, DATA1) "
            "VALUES (0, :PEDIDO, 8, :DATA, :HORA, 1, 1, :CODIGOINT, :IMPRESSO, :TRATAMENTO, :STOK, :TIPO, "
            ":ASSINATURA, :PRESCRICAO, CURRENT_TIMESTAMP) RETURNING CODSAIDA"));
        q.setParam(QStringLiteral("PEDIDO"), n.pedido ? QVariant(n.pedido) : QVariant());
        q.setParam(QStringLiteral("DATA"), QDateTime(QDate::currentDate().addDays(-n.diasAtras), QTime(0, 0)));
        q.setParam(QStringLiteral("HORA"), QDateTime(QDate(1899, 12, 30), QTime(10, 0)));
        q.setParam(QStringLiteral("CODIGOINT"), n.atendimento);
        q.setParam(QStringLiteral("IMPRESSO"), n.impresso.isEmpty() ? QVariant() : QVariant(n.impresso));
        q.setParam(QStringLiteral("TRATAMENTO"), n.tratamento);
        q.setParam(QStringLiteral("STOK"), n.stok);
        q.setParam(QStringLiteral("TIPO"), n.tipo);
        q.setParam(QStringLiteral("ASSINATURA"), n.assinatura);
        q.setParam(QStringLiteral("PRESCRICAO"), n.prescricao);
        const qint64 cod = q.singleValue().toLongLong();
        Query l(tr);
        l.setSql(QStringLiteral("INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, MOVSTOK, LOTE, USER1) "
                                "VALUES (0, :C, :P, 2, '1', :LOTE, 1)"));
        l.setParam(QStringLiteral("C"), cod);
        l.setParam(QStringLiteral("P"), produto());
        l.setParam(QStringLiteral("LOTE"), n.lote);
        l.exec();
        Query k(tr);
        k.setSql(QStringLiteral("INSERT INTO SAIDA3 (SEQUENCIA, CODSAIDA, KIT, QUANTIDADE) VALUES (0, :C, 1, 1)"));
        k.setParam(QStringLiteral("C"), cod);
        k.exec();
        tr.commit();
        return cod;
    }

    int conta(const QString &sql, qint64 cod)
    {
        return le(a.dbs.zelva(), sql, {{QStringLiteral("C"), cod}}).toInt();
    }

    // Another workstation's own attachment to the test's stock database: what it saves is owned
    // by that attachment, which goes when the object goes or sai() is called, as a workstation
    // that is closed or killed does.
    struct OutraEstacao {
        explicit OutraEstacao(TestDatabases &dbs, const QString &login = {})
        {
            db.setPath(dbs.path(QStringLiteral("zelva")));
            if (!login.isEmpty())
                db.setUser(login);
        }
        // One statement, committed: the first column of the row it returns.
        QVariant executa(const QString &sql, const QVariantMap &valores = {}) { return ::le(db, sql, valores); }
        // An exit header of stock 1 without lines, as the screen saves it, naming request `pedido`
        // (0: none) and claiming it; `criada` is its creation time.
        qint64 cabecalho(qint64 pedido = 0, const QDateTime &criada = QDateTime::currentDateTime(), const QString &ip = {})
        {
            Transaction tr(db);
            Query h(tr);
            h.setSql(QStringLiteral("INSERT INTO SAIDA1 (CODSAIDA, PEDIDO, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, STOK, "
                                    "TIPOSAIDA, IP, DATA1) VALUES (0, :P, 8, CURRENT_DATE, CURRENT_TIMESTAMP, 1, 1, '1', '1', "
                                    ":IP, :CRIADA) RETURNING CODSAIDA"));
            h.setParam(QStringLiteral("P"), pedido ? QVariant(pedido) : QVariant());
            h.setParam(QStringLiteral("IP"), ip.isEmpty() ? QVariant() : QVariant(ip));
            h.setParam(QStringLiteral("CRIADA"), criada);
            const qint64 cod = h.singleValue().toLongLong();
            if (pedido) {
                Query r(tr);
                r.setSql(QStringLiteral("UPDATE PV1 SET NOTASAIDA = :C WHERE NUMERO = :P"));
                r.setParam(QStringLiteral("C"), cod);
                r.setParam(QStringLiteral("P"), pedido);
                r.exec();
            }
            tr.commit();
            return cod;
        }
        void sai() { db.disconnect(); }
        Database db;
    };

    AmbienteDados a{TestDatabases::Content::Demo, {QStringLiteral("fatura"), QStringLiteral("zelva")}};
    std::unique_ptr<TCad_Saida> saida;
};
