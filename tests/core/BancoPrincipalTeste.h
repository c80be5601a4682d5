#pragma once

#include "core/ContextoSistema.h"
#include "core/TSGBD.h"
#include "data/Database.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "support/TestDatabases.h"

#include <QDir>
#include <QFile>

#include <memory>
#include <utility>
#include <vector>

// A run-wide context installed for one test, whose connection module reaches the test's own
// copy of the main database (and of the stock database, which must be configured too), as
// the library routines find it in the running program. The program folder is the test's temporary folder.
//
//   BancoPrincipalTeste banco;
//   banco.executa("INSERT INTO DEPTO (NOME) VALUES ('FARMÁCIA')");
//   MostraAuditoria(...);   // reads ContextoSistema::atual().sgbd->TransFatura()
class BancoPrincipalTeste {
public:
    explicit BancoPrincipalTeste(TestDatabases::Content conteudo = TestDatabases::Content::Empty) : dbs(conteudo)
    {
        QFile config(QDir(dbs.folder()).filePath(QStringLiteral("config.ini")));
        if (!config.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write config.ini");
        config.write(QStringLiteral("[sgbd]\nfatura=%1\nzelva=%2\n")
                         .arg(dbs.path(QStringLiteral("fatura")), dbs.path(QStringLiteral("zelva")))
                         .toUtf8());
        config.close();
        sgbd = std::make_unique<TSGBD>(dbs.folder());
        ctx.sgbd = sgbd.get();
        ctx.pastaPrograma = dbs.folder();
        ContextoSistema::definirAtual(&ctx);
    }
    ~BancoPrincipalTeste() { ContextoSistema::definirAtual(nullptr); }

    Database &fatura() { return sgbd->Fatura(); }
    Transaction &transacao() { return sgbd->TransFatura(); }

    // Runs a statement in its own committed transaction.
    void executa(const QString &sql) { fatura().executeImmediate(sql); }

    // Runs an INSERT ... RETURNING and gives the returned value.
    QVariant insere(const QString &sql)
    {
        Transaction tr(fatura());
        Query q(tr);
        q.setSql(sql);
        q.exec();
        QVariant v = q.value(0);
        tr.commit();
        return v;
    }

    // Reads a value in a transaction of its own, so only committed work is seen.
    QVariant le(const QString &sql)
    {
        Transaction tr(fatura());
        Query q(tr);
        q.setSql(sql);
        return q.singleValue();
    }

    void parametros(const std::vector<std::pair<QString, QString>> &lista)
    {
        ctx.VetorConfig.clear();
        ctx.VetorConfigVal.clear();
        for (const auto &[nome, valor] : lista) {
            ctx.VetorConfig << nome;
            ctx.VetorConfigVal << valor;
        }
    }

    TestDatabases dbs;
    ContextoSistema ctx;
    std::unique_ptr<TSGBD> sgbd;
};
