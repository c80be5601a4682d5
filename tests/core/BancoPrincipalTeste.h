#pragma once

#include "core/ContextoSistema.h"
#include "core/TSGBD.h"
#include "data/Database.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "support/ComandosSql.h"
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
//   executa(banco.fatura(), "INSERT INTO DEPTO (NOME) VALUES ('FARMÁCIA')");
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
