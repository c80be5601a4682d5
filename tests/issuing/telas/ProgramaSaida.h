#pragma once

// The running program with the exit screen's registration, offscreen, for the exit screen's
// window tests.

#include "shell/JanelaPrincipalTeste.h"

#include "base/ControleDeErro.h"
#include "issuing/TCad_Saida.h"
#include "issuing/TCad_SaidaGradeWindow.h"
#include "issuing/TCad_SaidaWindow.h"
#include "issuing/TelasSaida.h"
#include "shell/MenuPrincipalWindow.h"
#include "lookups/TConsultaWindow.h"
#include "shell/PerfilUsuarioWindow.h"
#include "shell/TPrincipalWindow.h"
#include "shell/TSenhaPapelWindow.h"
#include "ui/AssinaturaEletronica.h"
#include "ui/BarraCadastro.h"
#include "ui/LookupProvider.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The program on stock 2 (which dispenses to patients) over the demo databases, logged in as
// user 1; errors that reach the program's error path are recorded.
struct Programa : AmbientePrincipal {
    // `maisConfig`: further config.ini settings of the workstation.
    explicit Programa(const QString &maisConfig = {})
    {
        RegistraTelasSaida();
        // The hooks the program installs at start-up for the exit screen.
        TCad_SaidaGradeWindow::escolheKit = &TConsultaWindow::escolheKit;
        TSenhaPapelWindow::instalaAssinatura(ctx);
        janela = criaJanelaPrincipal(*this, QStringLiteral("2"), 1, {QStringLiteral("fatura"), QStringLiteral("zelva")}, maisConfig);
        janela->logica().IniciaPerfil = [this] { PerfilUsuarioWindow::inicia(*janela, QString()); };
        criaDados();
        janela->show();
        janela->activateWindow();
        pronto = espera([&] { return ctx.UsuarioEmUso == QLatin1String("1") && !ctx.PrimeiraAtivacao; }, 60000);
        prompter.shown.clear();
        DefineTradutorDeErros([this](std::exception_ptr e) {
            try {
                std::rethrow_exception(e);
            } catch (const SilentAbort &) {
            } catch (const std::exception &x) {
                erros << QString::fromUtf8(x.what());
            }
            return true;
        });
    }
    ~Programa()
    {
        DefineTradutorDeErros(nullptr);
        janela.reset();
        TCad_SaidaGradeWindow::escolheKit = nullptr;
        AssinaturaEletronica::instala(nullptr);
    }

    TCad_SaidaWindow *tela() const
    {
        for (QMdiSubWindow *s : janela->areaTelas()->subWindowList())
            if (auto *w = qobject_cast<TCad_SaidaWindow *>(s->widget()))
                return w;
        return nullptr;
    }

    bool pronto = false;
    QStringList erros;
    std::unique_ptr<TPrincipalWindow> janela;
};

// Types `texto` into the box and leaves it, as a user does.
inline void digita(QWidget *tela, const char *caixa, const QString &texto)
{
    auto *e = tela->findChild<QLineEdit *>(QLatin1String(caixa));
    ASSERT_NE(e, nullptr) << caixa;
    e->setFocus();
    e->setText(texto);
    emit e->textEdited(texto);
    tela->findChild<QLineEdit *>(QStringLiteral("w_CodSaida"))->setFocus();
    espera([] { return false; }, 50);
}

} // namespace
