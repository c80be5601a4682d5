/*
 * Prints or previews a user list and opens the three lists the users register offers. The birthday
 * list goes straight to the preview through MostraListaUsuarios(), while the other two show a
 * filter window that is created once and reused. The three openers run inside protege().
 */
#include "shell/ListaUsuariosWindow.h"

#include "base/ControleDeErro.h"
#include "base/Prompter.h"
#include "core/ContextoSistema.h"
#include "core/TSGBD.h"
#include "report/Report.h"
#include "report/ReportDocument.h"
#include "reportkit/FiltroRelatorioDialog.h"
#include "reportkit/FuncoesRelatorio.h"
#include "shell/TFiltroDeptoFormWindow.h"
#include "shell/TFiltroTelaLogWindow.h"
#include "shell/TListaUserNasc.h"

#include <QPointer>

#include <memory>

void MostraListaUsuarios(Report &relatorio, bool impressora, QWidget *dono)
{
    // The paper is set before prepare(), which lays the pages out.
    ConfiguraPaginaRelatorio(relatorio, QString());
    const ReportDocument documento = relatorio.prepare();
    SaidaRelatorioQt saida(dono);
    if (!impressora) {
        saida.tela(documento);
        return;
    }
    const ExportResult r = saida.impressora(documento);
    if (!r.ok)
        Prompter::current().error(r.message);
}

namespace {

// Keeps a list for as long as the window that started it.
struct GuardaLista : QObject {
    std::unique_ptr<TListaUserNasc> lista;
};

} // namespace

void AbreListaAniversariantes(ContextoSistema &ctx, QWidget *dono)
{
    protege([&ctx, dono] {
        const QString nome = QStringLiteral("TListaUserNasc");
        // GuardaLista has no Q_OBJECT, so qobject_cast cannot be used; the object name, set only
        // below, is what makes the static_cast valid.
        auto *guarda =
            dono ? static_cast<GuardaLista *>(dono->findChild<QObject *>(nome, Qt::FindDirectChildrenOnly)) : nullptr;
        // Without an owner window the holder belongs to this pointer and goes at the end of the
        // call, after the preview.
        std::unique_ptr<GuardaLista> avulsa;
        if (!guarda) {
            guarda = new GuardaLista;
            guarda->setObjectName(nome);
            if (dono)
                guarda->setParent(dono);
            else
                avulsa.reset(guarda);
            guarda->lista = std::make_unique<TListaUserNasc>(ctx.sgbd->TransFatura());
        }
        MostraListaUsuarios(*guarda->lista, false, dono);
    });
}

void AbreListaPorDepartamentos(ContextoSistema &ctx, QWidget *dono)
{
    // The QPointer turns null when the window is destroyed, for instance with its owner, and the
    // next call creates another.
    static QPointer<TFiltroDeptoFormWindow> janela;
    protege([&ctx, dono] {
        if (!janela)
            janela = new TFiltroDeptoFormWindow(ctx.sgbd->TransFatura(), dono);
        janela->show();
        janela->raise();
    });
}

void AbreListaLog(ContextoSistema &ctx, QWidget *dono, int codUsuario)
{
    static QPointer<TFiltroTelaLogWindow> janela;
    protege([&ctx, dono, codUsuario] {
        if (!janela)
            janela = new TFiltroTelaLogWindow(ctx.sgbd->TransFatura(), dono);
        // Set at every call, because the same window serves different users.
        janela->logica().codUsuario = codUsuario;
        janela->exec();
    });
}
