#pragma once

#include "SessaoUsuario.h"

#include "shell/TCad_Usuario.h"

#include <memory>

// The users register over copies of the demo databases, logged in as `logado` (1 by
// default): the screen created as the menu creates it, on the logged user's record.
//
//   CadastroUsuario c;
//   c.novo("11144477735");
//   c.tela->setSenha("abcdefg1");
//   c.salva();
struct CadastroUsuario : Sessao {
    explicit CadastroUsuario(int logado = 1, bool comCep = false)
    {
        if (comCep)
            configCompleto = QStringLiteral("[sgbd]\nfatura=%1\nzelva=%2\ncep=%3\n")
                                 .arg(dbs.path(QStringLiteral("fatura")), dbs.path(QStringLiteral("zelva")),
                                      dbs.path(QStringLiteral("cep")));
        abre(logado);
        ctx.IPMaquina = QStringLiteral("10.1.2.3");
        ctx.VersaoSistema = QStringLiteral("Estoque-2.3.4");
        tela = std::make_unique<TCad_Usuario>(ctx);
        tela->FormCreate();
        prompter.shown.clear();
    }
    ~CadastroUsuario() { tela.reset(); }

    Dataset &u() { return tela->Usuario; }
    void poe(const char *campo, const QVariant &v) { u().fieldByName(QLatin1String(campo)).setValue(v); }
    QVariant campo(const char *nome) { return u().fieldByName(QLatin1String(nome)).value(); }

    // A new user with the required columns filled.
    void novo(const QString &cpf, const QString &nome = QStringLiteral("NOVO USUARIO"))
    {
        tela->Acoes.executa(AcoesCadastro::Incluir);
        poe("A_CPF", cpf);
        poe("A_NOME", nome);
        poe("APELIDO", nome.left(10));
        poe("DEPTO", 1);
    }
    // Confirm; a refusal ends in SilentAbort as the window's error path sees it.
    bool salva()
    {
        try {
            tela->Acoes.executa(AcoesCadastro::Salvar);
            return true;
        } catch (const SilentAbort &) {
            return false;
        }
    }
    QVariant fatura(const QString &sql) { return le(dbs.fatura(), sql); }
    void executaFatura(const QString &sql) { executa(dbs.fatura(), sql); }

    std::unique_ptr<TCad_Usuario> tela;
};
