#pragma once

#include "app/RegistroTelas.h"
#include "app/VersaoPrograma.h"
#include "shell/ErrosGravados.h"
#include "shell/JanelaPrincipalTeste.h"

#include "core/TTabFiltro.h"
#include "core/TTabFiltroFin.h"
#include "core/TTabFiltroZelva.h"
#include "lookups/TConsultaFinWindow.h"
#include "lookups/TConsultaWindow.h"
#include "shell/PerfilUsuarioWindow.h"
#include "shell/TSenhaPapelWindow.h"
#include "shell/TelaIndisponivelWindow.h"
#include "support/HttpStub.h"
#include "ui/AssinaturaEletronica.h"
#include "ui/LookupProvider.h"

#include <QDialog>
#include <QTimer>

#include <functional>
#include <memory>
#include <set>

// The program over the test's copies of every demo database, wired as main() wires it (the
// electronic signature's password dialog included), on stock `estoque` with user `usuario`
// logged in (the administrator in the almoxarifado unless told), with `maisConfig` added to
// config.ini, reporting the program's own version. Errors that reach the program's error path are
// recorded, and every modal window that opens is closed at once, so that a walk goes on; a
// test that wants to see a dialog stops `fechaModais` first.
struct ProgramaCompleto : AmbientePrincipal {
    // `prepara`, when given, writes into the databases before the program starts (a user
    // that logs in, his rights).
    explicit ProgramaCompleto(const QString &estoque = QStringLiteral("1"), int usuario = 1,
                              const QString &maisConfig = {}, const std::function<void(TestDatabases &)> &prepara = {})
    {
        if (prepara)
            prepara(dbs);
        RegistraTodasAsTelas();
        LookupProvider::setCurrent(&consultas);
        QStringList bancos;
        for (const char *banco : {"fatura", "zelva", "financeiro", "patrim", "imagens", "cep", "contabil", "suporte"})
            bancos << QLatin1String(banco);
        janela = criaJanelaPrincipal(*this, estoque, usuario, bancos,
                                     QStringLiteral("[SQLDialect]\nzelva=3\n[main]\ncnpj=15473628000181\nseminternet=SIM\n")
                                         + maisConfig,
                                     VersaoDoPrograma());
        janela->logica().IniciaPerfil = [this] { PerfilUsuarioWindow::inicia(*janela, QString()); };
        // The help pages (the menu's manual, the screens' help buttons) from a stand-in of the
        // maker's help server.
        servidorAjuda.responde(200, "<html><head><title>Ajuda</title></head><body>ajuda</body></html>", "text/html");
        ctx.EnderecoAjuda = servidorAjuda.url() + QStringLiteral("/index.asp?INDICE=");
        InstalaNaJanelaPrincipal(*janela);
        TSenhaPapelWindow::instalaAssinatura(ctx);
        criaDados();
        tabFiltro = std::make_unique<TTabFiltro>(*sgbd);
        ctx.tabFiltro = tabFiltro.get();
        tabFiltroZelva = std::make_unique<TTabFiltroZelva>(*sgbd);
        ctx.tabFiltroZelva = tabFiltroZelva.get();
        tabFiltroFin = std::make_unique<TTabFiltroFin>(*sgbd);
        ctx.tabFiltroFin = tabFiltroFin.get();
        TConsultaFinWindow::instancia(janela.get());
        QObject::connect(&fechaModais, &QTimer::timeout, [] {
            QWidget *m = QApplication::activeModalWidget();
            if (!m)
                return;
            if (auto *d = qobject_cast<QDialog *>(m))
                d->reject();
            else
                m->close();
        });
        fechaModais.start(20);
        janela->show();
        janela->activateWindow();
        pronto = espera([&] { return ctx.UsuarioEmUso == QString::number(usuario) && !ctx.PrimeiraAtivacao; }, 60000);
        espera([] { return false; }, 100);
        gravaErrosEm(erros);
        prompter.shown.clear();
    }

    // As main() ends; the filter tables go with the members, the data module and connections
    // after them with the base.
    ~ProgramaCompleto()
    {
        fechaModais.stop();
        AssinaturaEletronica::instala(nullptr);
        DefineTradutorDeErros(nullptr);
        DescartaTelasAntesDaPrincipal();
        janela.reset();
        DescartaTelasDepoisDaPrincipal();
    }

    // The classes of the "not available" windows open now.
    std::set<QString> indisponiveis() const
    {
        std::set<QString> classes;
        for (TelaIndisponivelWindow *t : janela->findChildren<TelaIndisponivelWindow *>())
            classes.insert(t->property("classeTela").toString().isEmpty() ? t->titulo()
                                                                          : t->property("classeTela").toString());
        return classes;
    }

    HttpStub servidorAjuda;
    TConsultaWindow::Provedor consultas;
    std::unique_ptr<TPrincipalWindow> janela;
    std::unique_ptr<TTabFiltro> tabFiltro;
    std::unique_ptr<TTabFiltroZelva> tabFiltroZelva;
    std::unique_ptr<TTabFiltroFin> tabFiltroFin;
    QTimer fechaModais;
    bool pronto = false;
    QStringList erros;
};
