#include "app/RegistroTelas.h"
#include "app/VersaoPrograma.h"
#include "base/ControleDeErro.h"
#include "core/ContextoSistema.h"
#include "core/EncerramentoPorSinal.h"
#include "core/LeitorDigital.h"
#include "core/ServicosExternos.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "core/TTabFiltro.h"
#include "core/TTabFiltroFin.h"
#include "core/TTabFiltroZelva.h"
#include "core/TextosPadrao.h"
#include "core/TraduzErroBanco.h"
#include "lookups/TConsultaFinWindow.h"
#include "lookups/TConsultaWindow.h"
#include "receiving/TCad_Entrada.h"
#include "receiving/TCad_EntradaWindow.h"
#include "issuing/TCad_Saida.h"
#include "issuing/TCad_SaidaWindow.h"
#include "inventory/TCad_CtrlProducao.h"
#include "shell/MenuPrincipalWindow.h"
#include "base/SilentAbort.h"
#include "ui/CaixaData.h"
#include "ui/LookupProvider.h"
#include "shell/PerfilUsuarioWindow.h"
#include "shell/RecursoVersao.h"
#include "shell/ConfiguracaoRegional.h"
#include "shell/TPrincipalWindow.h"
#include "shell/TSenhaPapelWindow.h"
#include "shell/TSenhaWindow.h"
#include "shell/TSplashFormWindow.h"
#include "ui/AparenciaPrograma.h"
#include "ui/NavegadorWindow.h"
#include "ui/QtPrompter.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMdiSubWindow>
#include <QUrl>

#include <memory>

namespace {

// Every exception that escapes an event handler goes to the program's error path instead of
// ending the program.
class Aplicacao : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            ControleDeErroException(std::current_exception());
            return false;
        }
    }
};

} // namespace

int main(int argc, char **argv)
{
    NavegadorWindow::preparaAplicacao();
    Aplicacao app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Sistema de Zelvaro"));
    QApplication::setApplicationVersion(VersaoDoPrograma());
    // Qt's own texts in Portuguese, the program's icon and its toolbar pictures' theme.
    preparaAparencia(app);
    // Dates, numbers and the calendars' day and month names in Brazilian Portuguese from the
    // first window on: a widget takes the default locale when it is made.
    ConfiguracaoRegional::Aplica();
    // Every date box of every window takes a date typed whole, and refuses an impossible one.
    CaixaData::instalaEmTodas(app);

    QtPrompter prompter;
    Prompter::setCurrent(&prompter);
    InstalaTraducaoErroBanco();
    TraduzMensagensVCL();

    ContextoSistema ctx;
    ctx.pastaPrograma = QCoreApplication::applicationDirPath();
    // Queued, so that a request made before the event loop runs ends it as soon as it starts.
    // exit(), not quit(): quit() would first offer the main window's close question, and
    // answering No would keep a refused login (or a barred user) in the program.
    ctx.Encerrar = [] { QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(1); }, Qt::QueuedConnection); };
    ContextoSistema::definirAtual(&ctx);
    // Code boxes bound to lookups open the generic lookup dialog.
    TConsultaWindow::Provedor consultas;
    LookupProvider::setCurrent(&consultas);
    RegistraTodasAsTelas();
    DefineAbridorEnderecos([](const QString &endereco) { QDesktopServices::openUrl(QUrl(endereco)); });
    // The workstation's fingerprint reader, when it has one, for the whole run.
    std::unique_ptr<LeitorDigital> leitor = LeitorDigital::doSistema();
    LeitorDigital::definirAtual(leitor.get());

    // Declared in creation order; torn down in reverse below, screens before the data
    // modules they show, the modules before the connections.
    std::unique_ptr<TPrincipalWindow> principal;

    // The system's request to end (SIGTERM when the session closes) closes the main window as
    // the user would, with no one to answer its question, and ends every event loop still
    // running, a modal window's among them. Installed before the first database use, so the
    // engine never shuts itself down under the open screens.
    bool encerradoDeFora = false;
    EncerramentoPorSinal sinais([&principal, &encerradoDeFora] {
        encerradoDeFora = true;
        if (principal) {
            principal->logica().encerraSemPergunta();
            principal->close();
        }
        // Queued: a request served before the event loop runs ends it as soon as it starts.
        QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
    });

    auto sgbd = std::make_unique<TSGBD>(ctx.pastaPrograma);
    if (sgbd->terminateRequested())
        return 1;
    ctx.sgbd = sgbd.get();

    std::unique_ptr<TDados> dados;
    std::unique_ptr<TTabFiltro> tabFiltro;
    std::unique_ptr<TTabFiltroZelva> tabFiltroZelva;
    std::unique_ptr<TTabFiltroFin> tabFiltroFin;

    int resultado = 1;
    try {
        const RecursoVersao versao = RecursoVersao::doPrograma(VersaoDoPrograma());
        principal = std::make_unique<TPrincipalWindow>(ctx, QCoreApplication::arguments().mid(1), versao);
        TPrincipal &logica = principal->logica();
        logica.MostraLogin = [&ctx, &principal] { return TSenhaWindow::MostraLogin(ctx, *principal); };
        const QString argumento2 = QCoreApplication::arguments().value(2);
        logica.IniciaPerfil = [&principal, argumento2] { PerfilUsuarioWindow::inicia(*principal, argumento2); };
        InstalaNaJanelaPrincipal(*principal);
        TSenhaPapelWindow::instalaAssinatura(ctx);
        // A transfer exit closed with "Saída Direta" is taken in at once by the entry screen's
        // own transfer import, which writes it to the stock the exit's cost centre feeds.
        TCad_Saida::AbreSaidaDireta = [&principal](qint64 codsaida, const QString &) {
            principal->Opcao11Click();
            for (QMdiSubWindow *sub : principal->filhas())
                if (auto *entrada = qobject_cast<TCad_EntradaWindow *>(sub->widget())) {
                    protege([&] { entrada->logica()->ProcessarEntrada(QString::number(codsaida)); });
                    break;
                }
        };

        // A finished production batch is issued on the exit screen, opened (and so shown) by
        // its menu item when it is not open yet, so that the exit's own rules apply.
        TCad_CtrlProducao::EmiteSaida = [&principal](qint64 codsaida, qint64 ccusto,
                                                     const TCad_CtrlProducao::LinhasSaida &linhas,
                                                     const std::function<void(qint64)> &gravado) -> qint64 {
            principal->menu()->executa(1, 3);
            auto *tela = qobject_cast<TCad_SaidaWindow *>(principal->menu()->referencia(QStringLiteral("TCad_Saida")));
            if (!tela)
                throw SilentAbort();
            return tela->logica().EmiteLinhas(codsaida, ccusto, linhas, gravado);
        };

        // Without a stock number the user has been told; nothing else may start.
        if (!ctx.encerramentoPedido) {
            dados = std::make_unique<TDados>(*sgbd, ctx);
            ctx.dados = dados.get();
            // Guarded actions of a company that asks for a login at each of them.
            dados->MostraLogin = [&ctx, &principal] { return TSenhaWindow::MostraLogin(ctx, *principal); };
            tabFiltro = std::make_unique<TTabFiltro>(*sgbd);
            ctx.tabFiltro = tabFiltro.get();
            auto splash = std::make_unique<TSplashFormWindow>(versao);
            tabFiltroZelva = std::make_unique<TTabFiltroZelva>(*sgbd);
            ctx.tabFiltroZelva = tabFiltroZelva.get();
            tabFiltroFin = std::make_unique<TTabFiltroFin>(*sgbd);
            ctx.tabFiltroFin = tabFiltroFin.get();
            // The finance lookup is kept from start-up, as the central data module is.
            TConsultaFinWindow::instancia(principal.get());

            splash->mostra();
            splash->hide();
            splash.reset();
        }

        if (encerradoDeFora) {
            resultado = 0;
        } else if (!ctx.encerramentoPedido) {
            principal->show();
            principal->activateWindow();
            resultado = app.exec();
        }
    } catch (...) {
        ControleDeErroException(std::current_exception());
    }

    DescartaTelasAntesDaPrincipal();
    principal.reset();
    DescartaTelasDepoisDaPrincipal();
    ctx.tabFiltroFin = nullptr;
    tabFiltroFin.reset();
    ctx.tabFiltroZelva = nullptr;
    tabFiltroZelva.reset();
    ctx.tabFiltro = nullptr;
    tabFiltro.reset();
    ctx.dados = nullptr;
    dados.reset();
    ctx.sgbd = nullptr;
    sgbd.reset();
    ContextoSistema::definirAtual(nullptr);
    LeitorDigital::definirAtual(nullptr);
    return resultado;
}
