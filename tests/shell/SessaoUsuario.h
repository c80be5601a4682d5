#pragma once

#include "shell/JanelaPrincipalTeste.h"

#include "base/SilentAbort.h"
#include "core/FuncoesBanco.h"
#include "shell/TPrincipalWindow.h"
#include "shell/TSenha.h"

#include <QApplication>
#include <QElapsedTimer>

// The program started on stock 1 over copies of the demo databases (users 1 "admin",
// 2 "farmacia" of the pharmacy department, 3 "enfermagem" of nursing) with a user logged in:
// the central data module's Vendedor on that user and the user in the context.
//
//   Sessao s;
//   executa(s.dbs.fatura(), "UPDATE USUARIOS SET SOLICITASENHA = 'S' WHERE CODIGO = 2");
//   s.abre(2);
struct Sessao : AmbientePrincipal {
    void abre(int usuario)
    {
        inicia({QStringLiteral("1")});
        entra(usuario);
    }

    // Another user logs in on the same program.
    void entra(int usuario)
    {
        ctx.UsuarioEmUso = QString::number(usuario);
        ficaNoUsuario(*dados, usuario);
    }

    QString senha(int codigo)
    {
        return le(dbs.fatura(), QStringLiteral("SELECT SENHA FROM USUARIOS WHERE CODIGO = %1").arg(codigo))
            .toString();
    }

    // A login through the login window's rules at noon: true when `texto` lets `codigo` in.
    bool loga(int codigo, const QString &texto)
    {
        TSenha login(ctx);
        const QDate hoje = DataHoraServidor().date();
        login.Agora = [hoje] { return QDateTime(hoje, QTime(12, 0)); };
        login.NomeUsuarioSistema = [] { return QStringLiteral("operador"); };
        login.FormCreate();
        login.FormShow();
        login.DBLookupComboBox1Click(codigo);
        login.setSenha(texto);
        login.setFoco(TSenha::Controle::Senha);
        try {
            login.LogarClick();
        } catch (const SilentAbort &) {
        }
        return login.resultado() == TSenha::Ok;
    }
};

// The same start with the program's main window (not shown): its first show and activation
// are run by hand, with a login that lets `usuario` in.
struct SessaoJanela : Sessao {
    void abreJanela(int usuario)
    {
        janela = criaJanelaPrincipal(*this, QStringLiteral("1"), usuario);
        criaDados();
    }

    // The first show and activation; what they open stays open.
    void ativa()
    {
        janela->logica().FormShow();
        janela->logica().FormActivate();
    }

    ~SessaoJanela() { janela.reset(); }

    std::unique_ptr<TPrincipalWindow> janela;
};

