// The exit screen's list tab and navigation in the running program, offscreen.

#include "shell/AmbientePrincipal.h"

#include "base/ControleDeErro.h"
#include "issuing/TCad_Saida.h"
#include "issuing/TCad_SaidaWindow.h"
#include "issuing/TelasSaida.h"
#include "shell/MenuPrincipalWindow.h"
#include "shell/PerfilUsuarioWindow.h"
#include "shell/TPrincipalWindow.h"
#include "ui/BarraCadastro.h"
#include "ui/DBGrid.h"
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
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

template <class Condicao>
bool espera(Condicao c, int ms = 3000)
{
    QElapsedTimer t;
    t.start();
    while (!c() && t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    return c();
}

// The program on stock 2 (which dispenses to patients) over the demo databases, logged in as
// user 1; errors that reach the program's error path are recorded.
struct Programa : AmbientePrincipal {
    Programa()
    {
        RegistraTelasSaida();
        escreve(QStringLiteral("config.ini"), QStringLiteral("[sgbd]\nfatura=%1\nzelva=%2\n")
                                                  .arg(dbs.path(QStringLiteral("fatura")), dbs.path(QStringLiteral("zelva"))));
        ctx.pastaPrograma = dbs.folder();
        ctx.Encerrar = [this] { ++encerramentos; };
        ContextoSistema::definirAtual(&ctx);
        sgbd = std::make_unique<TSGBD>(dbs.folder());
        ctx.sgbd = sgbd.get();
        janela = std::make_unique<TPrincipalWindow>(ctx, QStringList{QStringLiteral("2")},
                                                    RecursoVersao::doPrograma(QStringLiteral("2.3.4")));
        janela->logica().MostraLogin = loginComo(janela->logica(), ctx, 1);
        janela->logica().IniciaPerfil = [this] { PerfilUsuarioWindow::inicia(*janela, QString()); };
        criaDados();
        janela->show();
        janela->activateWindow();
        pronto = espera([&] { return ctx.UsuarioEmUso == QLatin1String("1") && !ctx.PrimeiraAtivacao; });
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

} // namespace

// The list tab lists the stock's exits of the chosen days; a double click shows the exit on the
// first tab; the navigation buttons move between exits.
TEST(TCad_SaidaNavegacaoWindow, ListaENavegacao)
{
    Programa p;
    ASSERT_TRUE(p.pronto);
    p.janela->menu()->acao(QStringLiteral("S&aidas de Produtos"))->trigger();
    TCad_SaidaWindow *w = p.tela();
    ASSERT_NE(w, nullptr);
    TCad_Saida &s = w->logica();
    auto *barra = w->findChild<BarraCadastro *>();
    ASSERT_NE(barra, nullptr);
    for (int i = 0; i < 2; ++i) {
        barra->acao(AcoesCadastro::Incluir)->trigger();
        s.Saida1.fieldByName(QStringLiteral("CCUSTO")).setValue(8);
        barra->acao(AcoesCadastro::Salvar)->trigger();
    }
    const qint64 ultima = s.SaidaMostrada();
    barra->acao(AcoesCadastro::Anterior)->trigger();
    const qint64 anterior = s.SaidaMostrada();
    EXPECT_LT(anterior, ultima);
    EXPECT_GT(anterior, 0);

    auto *paginas = w->findChild<QTabWidget *>(QStringLiteral("PageControl1"));
    ASSERT_NE(paginas, nullptr);
    paginas->setCurrentIndex(paginas->count() - 1);
    EXPECT_EQ(paginas->tabText(paginas->currentIndex()), QStringLiteral("Lista Ultimas Saidas"));
    ASSERT_TRUE(s.Lista.active());
    EXPECT_GE(s.Lista.recordCount(), 2);
    EXPECT_TRUE(s.Lista.locate(QStringLiteral("CODSAIDA"), ultima));
    auto *grade = w->findChild<DBGrid *>(QStringLiteral("DBGridLista"));
    ASSERT_NE(grade, nullptr);
    emit grade->doubleClicked(grade->model()->index(s.Lista.currentRow(), 0));
    EXPECT_EQ(paginas->currentIndex(), 0);
    EXPECT_EQ(s.SaidaMostrada(), ultima);
    EXPECT_EQ(p.erros, QStringList());
}
