#pragma once

#include "core/TDadosAmbiente.h"

#include "shell/TEmpresa.h"

// The central data module over the test's database copies with the logged user `usuario`, and
// the company register's logic on them. A user other than "1" gets the rights row `flags`
// (INCLUIR, ALTERAR, EXCLUIR, IMPRIMIR) for "Dados da Empresa" unless `flags` is empty.
struct AmbienteEmpresa {
    explicit AmbienteEmpresa(TestDatabases::Content conteudo = TestDatabases::Content::Demo,
                             const QString &usuario = QStringLiteral("1"), const QString &flags = {},
                             const QStringList &bancos = {QStringLiteral("fatura"), QStringLiteral("zelva"),
                                                          QStringLiteral("financeiro")})
        : a(conteudo, bancos)
    {
        if (!flags.isEmpty())
            executa(QStringLiteral("INSERT INTO ACESSOSC (OPERADOR, PROGRAMA, INCLUIR, ALTERAR, EXCLUIR, IMPRIMIR) "
                                   "VALUES (%1, 'Dados da Empresa', '%2', '%3', '%4', '%5')")
                        .arg(usuario, flags.mid(0, 1), flags.mid(1, 1), flags.mid(2, 1), flags.mid(3, 1)));
        a.cria();
        a.ctx.UsuarioEmUso = usuario;
        a.ctx.IPMaquina = QStringLiteral("10.1.2.3");
        a.ctx.VersaoSistema = QStringLiteral("Estoque-2.3.4");
        a.dados->Acesso().open();
        empresa = std::make_unique<TEmpresa>(*a.sgbd);
    }

    // A statement on the main database, committed: what another workstation does.
    void executa(const QString &sql)
    {
        Transaction tr(a.dbs.fatura());
        Query q(tr);
        q.setSql(sql);
        q.exec();
        tr.commit();
    }

    // The first column of the first row, read on a fresh transaction.
    QVariant le(const QString &sql, const QString &banco = QStringLiteral("fatura"))
    {
        Transaction tr(a.dbs.database(banco));
        Query q(tr);
        q.setSql(sql);
        QVariant v = q.singleValue();
        tr.commit();
        return v;
    }

    AmbienteDados a;
    std::unique_ptr<TEmpresa> empresa;
};
