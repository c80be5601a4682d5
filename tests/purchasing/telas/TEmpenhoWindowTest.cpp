// The commitment screen in the running program, offscreen: opened through its entry point on a
// commitment, its pages and signature buttons, and a status moved from the list. With
// ZELVARO_CAPTURA naming a folder, the pages are saved there as pictures.

#include "shell/JanelaPrincipalTeste.h"

#include "core/TDadosAmbiente.h"

#include "base/ControleDeErro.h"
#include "purchasing/TEmpenho.h"
#include "purchasing/TEmpenhoWindow.h"
#include "shell/PerfilUsuarioWindow.h"
#include "shell/TPrincipalWindow.h"

#include <QDir>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

struct Programa : AmbientePrincipal {
    Programa()
    {
        // As criaJanelaPrincipal, with the finance and images databases the screen works on.
        escreve(QStringLiteral("config.ini"),
                QStringLiteral("[sgbd]\nfatura=%1\nzelva=%2\nfinanceiro=%3\nimagens=%4\n")
                    .arg(dbs.path(QStringLiteral("fatura")), dbs.path(QStringLiteral("zelva")),
                         dbs.path(QStringLiteral("financeiro")), dbs.path(QStringLiteral("imagens"))));
        ctx.pastaPrograma = dbs.folder();
        ctx.Encerrar = [this] { ++encerramentos; };
        ContextoSistema::definirAtual(&ctx);
        sgbd = std::make_unique<TSGBD>(dbs.folder());
        ctx.sgbd = sgbd.get();
        janela = std::make_unique<TPrincipalWindow>(ctx, QStringList{QStringLiteral("1")},
                                                    RecursoVersao::doPrograma(QStringLiteral("2.3.4")));
        janela->logica().MostraLogin = loginComo(janela->logica(), ctx, 1);
        janela->logica().IniciaPerfil = [this] { PerfilUsuarioWindow::inicia(*janela, QString()); };
        criaDados();
        janela->show();
        pronto = espera([&] { return ctx.UsuarioEmUso == u"1" && !ctx.PrimeiraAtivacao; });
        prompter.shown.clear();
    }
    ~Programa() { janela.reset(); }
    bool pronto = false;
    std::unique_ptr<TPrincipalWindow> janela;
};

void captura(QWidget *w, const QString &nome)
{
    const QString pasta = qEnvironmentVariable("ZELVARO_CAPTURA");
    if (!pasta.isEmpty())
        w->grab().save(QDir(pasta).filePath(nome + QStringLiteral(".png")));
}

} // namespace

TEST(TEmpenhoWindow, AbreNoEmpenhoComPaginasEAssinaturasDoUsuario)
{
    Programa p;
    ASSERT_TRUE(p.pronto);
    qint64 id = 0;
    {
        Transaction tr(p.dbs.financeiro());
        id = executaConfirmando(tr, QStringLiteral(
                                        "INSERT INTO EMPENHO (EMPENHO_ID, FORNECEDOR, TP_EMPENHO, OBS, ORCAMENTO_ANO, VALOR, "
                                        "DATA, VALIDADE, STATUS, DEPTO_ID, STATUSEMPENHO, CHECADO, USER1) VALUES (0, 1, 1, "
                                        "'Compra de luvas', EXTRACT(YEAR FROM CURRENT_DATE), 100, CURRENT_TIMESTAMP, "
                                        "CURRENT_TIMESTAMP + 30, 1, 1, '0', 'N', 1) RETURNING EMPENHO_ID"))
                 .toLongLong();
        executaConfirmando(tr, QStringLiteral("INSERT INTO EMPENHO2 (EMPENHO2_ID, EMPENHO_ID, CUSTOS_ID, VALOR) "
                                              "VALUES (0, :E, 6, 100)"),
                           {{QStringLiteral("E"), id}});
    }
    TEmpenhoWindow *w = nullptr;
    ASSERT_TRUE(protege([&] { w = TEmpenhoWindow::abre(p.janela.get(), id); }));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->logica()->EmpenhoMostrado(), id);
    auto *abas = w->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    ASSERT_NE(abas, nullptr);
    ASSERT_EQ(abas->count(), 3);
    EXPECT_EQ(abas->tabText(1), QStringLiteral("Lista de Empenhos"));
    captura(w, QStringLiteral("empenho"));
    abas->setCurrentIndex(1);
    captura(w, QStringLiteral("lista"));
    // User 1 has no AssinarEmpenho: no signature buttons.
    for (int i = 1; i <= 3; ++i) {
        auto *b = w->findChild<QPushButton *>(QStringLiteral("Assina%1").arg(i));
        ASSERT_NE(b, nullptr);
        EXPECT_FALSE(b->isVisibleTo(w));
    }
    protege([&] { w->logica()->EmVerificacao(); });
    EXPECT_EQ(leNoutraConexao(p.dbs.financeiro(), QStringLiteral("SELECT STATUSEMPENHO FROM EMPENHO WHERE EMPENHO_ID = :E"),
                              {{QStringLiteral("E"), id}})
                  .toString(),
              QStringLiteral("2"));
    w->close();
}
