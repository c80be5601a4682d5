#pragma once

#include "core/ContextoSistema.h"
#include "core/IniFile.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Dataset.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "support/ComandosSql.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"

#include <QDir>
#include <QVariantMap>
#include <QFile>

#include <memory>

// The program's start-up in miniature over the test's own database copies: a config.ini that
// names the chosen databases, the connection module, the system context installed as the
// running one, and the central data module created last (cria()), as main() creates them.
// Rows a test needs before the module starts are written first through dbs, each statement
// committed.
//
//   AmbienteDados a(TestDatabases::Content::Demo);
//   a.cria();
//   a.dados->MudaEmpresa(1);
struct AmbienteDados {
    explicit AmbienteDados(TestDatabases::Content content = TestDatabases::Content::Empty,
                           const QStringList &bancos = {QStringLiteral("fatura"), QStringLiteral("zelva"),
                                                        QStringLiteral("financeiro")})
        : dbs(content), m_bancos(bancos)
    {
        for (const QString &b : bancos)
            dbs.path(b);
    }

    ~AmbienteDados()
    {
        dados.reset();
        if (ContextoSistema::existe() && &ContextoSistema::atual() == &ctx)
            ContextoSistema::definirAtual(nullptr);
    }

    // [main] lines of config.ini (for instance "orcamento=0").
    QString principal;
    // Further [sgbd] lines of config.ini (for instance "usuarioext=MATRIZ").
    QString sgbd_extra;

    void cria(const QString &estoque = QStringLiteral("1"))
    {
        QString texto = QStringLiteral("[sgbd]\n");
        for (const QString &b : m_bancos)
            texto += b + u'=' + dbs.path(b) + u'\n';
        texto += sgbd_extra + u'\n';
        texto += QStringLiteral("[main]\n") + principal + u'\n';
        QFile f(QDir(dbs.folder()).filePath(QStringLiteral("config.ini")));
        if (f.open(QIODevice::WriteOnly)) {
            f.write(texto.toUtf8());
            f.close();
        }
        sgbd = std::make_unique<TSGBD>(dbs.folder());
        ctx.EstoqueAtual = estoque;
        ctx.pastaPrograma = dbs.folder();
        ctx.setIniConfig(std::make_unique<IniFile>(QDir(dbs.folder()).filePath(QStringLiteral("config.ini"))));
        ctx.sgbd = sgbd.get();
        ContextoSistema::definirAtual(&ctx);
        dados = std::make_unique<TDados>(*sgbd, ctx);
        ctx.dados = dados.get();
    }

    // A company parameter as the installation sets it (replacing the demo's value).
    void parametroEmpresa(const QString &nome, const QString &valor)
    {
        for (int i = 0; i < ctx.VetorConfig.size(); ++i)
            if (ctx.VetorConfig.at(i).compare(nome, Qt::CaseInsensitive) == 0) {
                ctx.VetorConfigVal[i] = valor;
                return;
            }
        ctx.VetorConfig << nome;
        ctx.VetorConfigVal << valor;
    }

    TestDatabases dbs;
    ScriptedPrompter prompter;
    std::unique_ptr<TSGBD> sgbd;
    ContextoSistema ctx;
    std::unique_ptr<TDados> dados;

private:
    QStringList m_bancos;
};

// A rights row of `usuario` for `programa` in the main database, as another workstation gives
// it: `flags` are the include, edit, delete and print letters ("SNSN").
inline void gravaDireito(Database &fatura, int usuario, const QString &programa, const QString &flags)
{
    Transaction tr(fatura);
    Query q(tr);
    q.setSql("INSERT INTO ACESSOSC (OPERADOR, PROGRAMA, INCLUIR, ALTERAR, EXCLUIR, IMPRIMIR) "
             "VALUES (:OPERADOR, :PROGRAMA, :I, :A, :E, :P)");
    q.setParam("OPERADOR", usuario);
    q.setParam("PROGRAMA", programa);
    q.setParam("I", flags.mid(0, 1));
    q.setParam("A", flags.mid(1, 1));
    q.setParam("E", flags.mid(2, 1));
    q.setParam("P", flags.mid(3, 1));
    q.exec();
    tr.commit();
}
