#pragma once

#include "core/TDadosAmbiente.h"

#include "registers/CadastroSimples.h"
#include "support/ComandosSql.h"

#include <memory>

// The demo main and stock databases with the central data module, logged in as user 1.
struct AmbienteRegistros {
    AmbienteRegistros(TestDatabases::Content conteudo = TestDatabases::Content::Demo,
                      const QStringList &bancos = {QStringLiteral("fatura"), QStringLiteral("zelva")})
        : a(conteudo, bancos)
    {
        a.cria();
        a.ctx.UsuarioEmUso = QStringLiteral("1");
        a.ctx.IPMaquina = QStringLiteral("10.1.2.3");
        a.ctx.VersaoSistema = QStringLiteral("Estoque-2.3.4");
        a.dados->Acesso().open();
    }

    // A rights row of `usuario` for `programa` ("SSNN": include, edit, delete, print).
    void direito(int usuario, const QString &programa, const QString &flags)
    {
        gravaDireito(a.dbs.fatura(), usuario, programa, flags);
        a.dados->Acesso().close();
        a.dados->Acesso().open();
    }

    template <class T = CadastroSimples>
    std::unique_ptr<T> abre(const QString &classe)
    {
        std::unique_ptr<T> c(static_cast<T *>(CriaCadastroSimples(classe)));
        c->Abre();
        return c;
    }

    AmbienteDados a;
    ScriptedPrompter &prompter = a.prompter;
};
