#pragma once

#include "core/TDadosAmbiente.h"

#include "shell/TEmpresa.h"
#include "support/ComandosSql.h"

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
            executa(a.dbs.fatura(), QStringLiteral("INSERT INTO ACESSOSC (OPERADOR, PROGRAMA, INCLUIR, ALTERAR, EXCLUIR, IMPRIMIR) "
                                   "VALUES (%1, 'Dados da Empresa', '%2', '%3', '%4', '%5')")
                        .arg(usuario, flags.mid(0, 1), flags.mid(1, 1), flags.mid(2, 1), flags.mid(3, 1)));
        a.cria();
        a.ctx.UsuarioEmUso = usuario;
        a.ctx.IPMaquina = QStringLiteral("10.1.2.3");
        a.ctx.VersaoSistema = QStringLiteral("Estoque-2.3.4");
        a.dados->Acesso().open();
        empresa = std::make_unique<TEmpresa>(*a.sgbd);
    }

    AmbienteDados a;
    std::unique_ptr<TEmpresa> empresa;
};
