#pragma once

#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Database.h"
#include "data/Dataset.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "shell/NomeClienteTerminal.h"
#include "shell/TPrincipal.h"
#include "support/ComandosSql.h"
#include "support/ScriptedPrompter.h"
#include "support/TestDatabases.h"

#include <QDir>
#include <QFile>

#include <memory>
#include <optional>

// A terminal-server client name chosen by the test; std::nullopt stands for a place that
// cannot be read.
class NomeClienteFixo : public NomeClienteTerminal {
public:
    explicit NomeClienteFixo(std::optional<QString> nome) : m_nome(std::move(nome)) {}
    std::optional<QString> nome() const override { return m_nome; }

private:
    std::optional<QString> m_nome;
};

// The central data module's Vendedor on user `codigo`, as a login leaves it; false when there
// is no such user.
inline bool ficaNoUsuario(TDados &dados, int codigo)
{
    Dataset &vendedor = dados.Vendedor();
    vendedor.close();
    vendedor.setParam(QStringLiteral("CODIGO"), codigo);
    vendedor.open();
    return !vendedor.isEmpty();
}

// A login that always lets `codigo` in, as the login window does after a right password: the
// central data module's Vendedor on that user, the user in the context and the status bar.
inline std::function<bool()> loginComo(TPrincipal &principal, ContextoSistema &ctx, int codigo)
{
    return [&principal, &ctx, codigo] {
        if (!ficaNoUsuario(*ctx.dados, codigo))
            return false;
        Dataset &vendedor = ctx.dados->Vendedor();
        ctx.UsuarioEmUso = QString::number(codigo);
        principal.setUsuario(ctx.UsuarioEmUso, vendedor.fieldByName("A_NOME").asString());
        return true;
    };
}

// The program's start-up in miniature over the test's own copies of the demo main and stock
// databases: config.ini (with the test's [main] and [estoque] lines) and user.ini in the test
// folder, which is the program's folder; the system context installed as the running one and
// recording the end of the run; the connection module; the main window's logic created with
// the test's arguments (criaPrincipal), then the central data module (criaDados), as main()
// creates them. Rows a test needs before the start are written first through executa().
//
//   AmbientePrincipal a;
//   a.config = "cnpj=11222333000181\n";
//   a.inicia({"2"});
//   a.principal->FormShow();
struct AmbientePrincipal {
    AmbientePrincipal() : dbs(TestDatabases::Content::Demo)
    {
        dbs.path(QStringLiteral("fatura"));
        dbs.path(QStringLiteral("zelva"));
    }

    ~AmbientePrincipal()
    {
        principal.reset();
        ctx.dados = nullptr;
        dados.reset();
        ctx.sgbd = nullptr;
        sgbd.reset();
        if (ContextoSistema::existe() && &ContextoSistema::atual() == &ctx)
            ContextoSistema::definirAtual(nullptr);
    }

    // Lines of config.ini's [main] section, of its [estoque] section and of user.ini's [main].
    QString config;
    QString estoques;
    QString usuario;
    // The whole config.ini instead of the one built from the test databases and the lines above.
    std::optional<QString> configCompleto;

    void escreve(const QString &nome, const QString &texto)
    {
        QFile f(QDir(dbs.folder()).filePath(nome));
        if (!f.open(QIODevice::WriteOnly))
            throw std::runtime_error("cannot write " + nome.toStdString());
        f.write(texto.toUtf8());
    }

    void criaPrincipal(const QStringList &argumentos)
    {
        escreve(QStringLiteral("config.ini"),
                configCompleto ? *configCompleto
                               : QStringLiteral("[sgbd]\nfatura=%1\nzelva=%2\n[main]\n%3\n[estoque]\n%4\n")
                                     .arg(dbs.path(QStringLiteral("fatura")), dbs.path(QStringLiteral("zelva")), config,
                                          estoques));
        escreve(QStringLiteral("user.ini"), QStringLiteral("[main]\n") + usuario + u'\n');
        ctx.pastaPrograma = dbs.folder();
        ctx.Encerrar = [this] { ++encerramentos; };
        ContextoSistema::definirAtual(&ctx);
        sgbd = std::make_unique<TSGBD>(dbs.folder());
        ctx.sgbd = sgbd.get();
        principal = std::make_unique<TPrincipal>(ctx, argumentos, RecursoVersao::doPrograma(QStringLiteral("2.3.4")));
        principal->terminal = std::make_unique<NomeClienteFixo>(clienteTerminal);
        principal->EnderecoLocal = enderecoLocal;
        principal->FormCreate();
    }

    void criaDados()
    {
        dados = std::make_unique<TDados>(*sgbd, ctx);
        ctx.dados = dados.get();
    }

    // Creation, central data module and first show, as the program runs them.
    void inicia(const QStringList &argumentos)
    {
        criaPrincipal(argumentos);
        criaDados();
        principal->FormShow();
    }

    std::optional<QString> clienteTerminal = QString();
    std::function<QString()> enderecoLocal = [] { return QStringLiteral("10.20.30.40"); };

    TestDatabases dbs;
    ScriptedPrompter prompter;
    ContextoSistema ctx;
    int encerramentos = 0;
    std::unique_ptr<TSGBD> sgbd;
    std::unique_ptr<TDados> dados;
    std::unique_ptr<TPrincipal> principal;
};
