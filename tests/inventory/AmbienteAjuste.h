/*
 * Base fixture for tests of the adjustment screen. SetUp creates the databases, fills the session
 * context, writes a blank user.ini and inserts a class and a group, whose codes produto then gives
 * to its products. Tests write their data and settings first and call abre, which builds the
 * screen that item reads from.
 */
#pragma once

// The adjustment screen's logic over copies of the demo databases, logged in on stock 1, with a
// class and group of its own whose products the tests create with the entries, balances and
// prices they need, and adjustments or items written by "another workstation".

#include "core/TDadosAmbiente.h"
#include "inventory/TCad_Ajuste.h"
#include "support/ComandosSql.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

class AmbienteAjuste : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes first: the databases and the context used by the lines below are set up by this
        // call.
        a.cria(QStringLiteral("1"));
        a.ctx.UsuarioEmUso = QStringLiteral("1");
        a.ctx.IPMaquina = QStringLiteral("10.1.1.9");
        a.ctx.VersaoSistema = QStringLiteral("Estoque-9.1");
        userIni(QString());
        classe = le(a.dbs.zelva(), QStringLiteral("INSERT INTO CLASSES (CLASSE, NOME, ATIVO) VALUES (0, 'CLASSE DO AJUSTE', 'S') "
                                   "RETURNING CLASSE"))
                     .toInt();
        // Follows the class insert because the group's TIPO holds the new class code.
        grupo = le(a.dbs.zelva(), QStringLiteral("INSERT INTO GRUPO1 (A_GRUPO, A_NOME, TIPO) VALUES (0, 'GRUPO DO AJUSTE', :T) "
                                  "RETURNING A_GRUPO"),
                   {{QStringLiteral("T"), classe}})
                    .toInt();
    }
    // Destroys the screen while the databases and data module it works on still exist.
    void TearDown() override { ajuste.reset(); }

    // Rewrites the whole file with the given lines under [main], dropping earlier settings, and
    // gives the context a new IniFile on it. Call it before abre for settings the screen reads as
    // it opens.
    void userIni(const QString &main)
    {
        const QString caminho = QDir(a.dbs.folder()).filePath(QStringLiteral("user.ini"));
        QFile f(caminho);
        if (f.open(QIODevice::WriteOnly)) {
            f.write((QStringLiteral("[main]\n") + main + u'\n').toUtf8());
            // Closed before the IniFile is made, so the text is on disk when it is read.
            f.close();
        }
        a.ctx.setIniUsuario(std::make_unique<IniFile>(caminho));
    }

    void parametroUsuario(int usuario, const QString &nome, const QString &valor)
    {
        Transaction tr(a.dbs.fatura());
        Query q(tr);
        // The key is the highest INDICE plus one; COALESCE makes it 1 when the table is empty.
        q.setSql(QStringLiteral("INSERT INTO USUARIOCONFIG (INDICE, USUARIO, SISTEMA, PARAMETRO, VALOR) "
                                "VALUES ((SELECT COALESCE(MAX(INDICE), 0) + 1 FROM USUARIOCONFIG), :U, 'estoque', :P, :V)"));
        q.setParam(QStringLiteral("U"), usuario);
        q.setParam(QStringLiteral("P"), nome);
        q.setParam(QStringLiteral("V"), valor);
        q.exec();
        // Committed so that the screen's own transactions can see the parameter.
        tr.commit();
    }

    // The defaults describe an active product in stock 1 whose balance of 10 comes wholly from
    // entries, leaving an opening balance of 0.
    struct NovoProduto {
        QString nome;
        double entrada = 10;
        double saldo = 10;
        double preco = 5;
        int estoque = 1;
        QString ativo = QStringLiteral("S");
    };
    // A product of the test's class and group with a row in `estoque`: `entrada` as its entry
    // total and the rest of `saldo` as its opening balance (which the recalculation keeps).
    int produto(const NovoProduto &n)
    {
        const int numero =
            le(a.dbs.zelva(), QStringLiteral("INSERT INTO PRODUTOS (NUMERO, A_NOME, TIPO, GRUPO, COD_EMBALAGEM, ATIVO, PRECOULTCOMPRA) "
                              "VALUES (0, :NOME, :CLASSE, :GRUPO, (SELECT MIN(UNIDADE) FROM MEDIDAS), :ATIVO, :PRECO) "
                              "RETURNING NUMERO"),
               {{QStringLiteral("NOME"), n.nome},
                {QStringLiteral("CLASSE"), classe},
                {QStringLiteral("GRUPO"), grupo},
                {QStringLiteral("ATIVO"), n.ativo},
                {QStringLiteral("PRECO"), n.preco}})
                .toInt();
        // The opening balance is the difference: saldo 10 with entrada 4 stores 6, and 6 + 4 gives
        // the 10 back. An entrada above saldo makes it negative.
        le(a.dbs.zelva(), QStringLiteral("INSERT INTO PRODSTOK (INDICE, PRODUTO, STOK, ATIVO, SALDOANTERIOR, PSALDOANT, ENTRADA, SAIDA, "
                          "DEVOLUCAO) VALUES (0, :P, :E, 'S', :ANT, 0, :ENT, 0, 0) RETURNING INDICE"),
           {{QStringLiteral("P"), numero},
            {QStringLiteral("E"), n.estoque},
            {QStringLiteral("ANT"), n.saldo - n.entrada},
            {QStringLiteral("ENT"), n.entrada}});
        return numero;
    }

    // An adjustment written by another workstation.
    qint64 criaAjuste(int stok = 1, const QVariantList &contadores = {})
    {
        QVariantMap p{{QStringLiteral("STOK"), stok}};
        // Binds all three counters whatever the list's length: missing ones become null, and a
        // fourth or later one is ignored.
        for (int i = 0; i < 3; ++i)
            p.insert(QStringLiteral("C%1").arg(i + 1), i < contadores.size() ? contadores.at(i) : QVariant());
        return le(a.dbs.zelva(), QStringLiteral("INSERT INTO AJUSTE (NUMERO, CCUSTO, DATA, HORA, USER1, CONCLUIDO, IMPRESSO, STOK, "
                                 "CONT01, CONT02, CONT03) VALUES (0, 1, CURRENT_DATE, CURRENT_TIMESTAMP, 1, 'N', 'N', "
                                 ":STOK, :C1, :C2, :C3) RETURNING NUMERO"),
                  p)
            .toLongLong();
    }

    // Opens a fresh screen for the given user. The previous one is destroyed first, so references
    // from an earlier call, or from item, must not be used afterwards. The user is set before the
    // screen is built, so that it starts under that user.
    TCad_Ajuste &abre(const QString &usuario = QStringLiteral("1"))
    {
        ajuste.reset();
        a.ctx.UsuarioEmUso = usuario;
        ajuste = std::make_unique<TCad_Ajuste>(*a.dados);
        ajuste->Cria();
        return *ajuste;
    }

    // Field of the current item row. Valid only after abre, since ajuste is null until then.
    Field &item(const char *campo) { return ajuste->Itens.AjusteItem.fieldByName(QLatin1String(campo)); }

    // Declared before ajuste so that it is destroyed after it; the screen is built on the data
    // module held here.
    AmbienteDados a{TestDatabases::Content::Demo, {QStringLiteral("fatura"), QStringLiteral("zelva")}};
    std::unique_ptr<TCad_Ajuste> ajuste;
    int classe = 0;
    int grupo = 0;
};
