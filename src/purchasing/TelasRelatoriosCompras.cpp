/*
 * Registers the purchasing reports with the main menu under their names. The two filter reports
 * get a dialog wrapped around a filter object, and TListaAVF gets a hidden holder that previews it
 * at each click. Each registration passes its callbacks in one order: create the widget, adjust it
 * for a menu item, show it.
 */
#include "purchasing/TelasRelatoriosCompras.h"

#include "purchasing/TFiltroClifor.h"
#include "purchasing/TFiltroCliforDialog.h"
#include "purchasing/TFiltroFornecDialog.h"
#include "purchasing/TFiltroMotivoCompra.h"
#include "purchasing/TListaAVF.h"

#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "report/ReportDocument.h"
#include "report/ReportPreviewWindow.h"
#include "ui/MenuPrincipal.h"

#include <QWidget>

#include <memory>

namespace {

// A report the menu opens with no dialog: the menu keeps this holder for the run, and each
// click previews the report again.
class RelatorioDoMenu : public QWidget {
public:
    // Takes ownership of the report, which must not be null.
    RelatorioDoMenu(std::unique_ptr<Report> relatorio, QWidget *dono)
        : QWidget(dono), m_relatorio(std::move(relatorio))
    {
        // Read through the member, because the parameter is empty once it has been moved from.
        setWindowTitle(m_relatorio->title);
        // A child widget appears along with its parent unless it was hidden explicitly, and this
        // one has nothing to display.
        hide();
    }
    // Prepares the report again at each call, and hangs the preview on the owner because the
    // holder itself stays hidden.
    void mostra() { ReportPreviewWindow::preview(m_relatorio->prepare(), parentWidget()); }

private:
    std::unique_ptr<Report> m_relatorio;
};

} // namespace

void RegistraTelasRelatoriosCompras()
{
    RegistraTelaFiltroFornec();
    MenuPrincipal::registraTela(QStringLiteral("TFiltroMotivoCompra"),
                                {[](QWidget *dono) -> QWidget * {
                                     auto *filtro = new TFiltroMotivoCompra;
                                     auto *dialogo = new FiltroRelatorioDialog(*filtro, dono);
                                     // The dialog takes the filter by reference, so the filter is
                                     // built first. Parenting it afterwards makes the dialog
                                     // delete it, and only once the dialog's own destructor body
                                     // has run.
                                     filtro->setParent(dialogo);
                                     dialogo->setWindowTitle(filtro->Caption);
                                     dialogo->adicionaBotaoSaida(QStringLiteral("BitBtn1"), QStringLiteral("&Tela"),
                                                                 FiltroRelatorio::TagTela);
                                     dialogo->adicionaBotaoSaida(QStringLiteral("BitBtn2"),
                                                                 QStringLiteral("&Impressora"),
                                                                 FiltroRelatorio::TagImpressora);
                                     return dialogo;
                                 },
                                 // The dialog keeps its own caption whatever the menu item says.
                                 [](QWidget *tela, const MenuPrincipal::Item &) {
                                     // The cast holds because the factory registered under this
                                     // same name creates exactly this type.
                                     auto *dialogo = static_cast<FiltroRelatorioDialog *>(tela);
                                     dialogo->setWindowTitle(dialogo->logica().Caption);
                                 },
                                 {}});
    MenuPrincipal::registraTela(QStringLiteral("TFiltroClifor"),
                                {[](QWidget *dono) -> QWidget * {
                                     auto *filtro = new TFiltroClifor;
                                     auto *dialogo = new TFiltroCliforDialog(*filtro, dono);
                                     filtro->setParent(dialogo);
                                     return dialogo;
                                 },
                                 [](QWidget *tela, const MenuPrincipal::Item &) {
                                     auto *dialogo = static_cast<TFiltroCliforDialog *>(tela);
                                     dialogo->setWindowTitle(dialogo->filtro().Caption);
                                     dialogo->executa([dialogo] { dialogo->filtro().FormShow(); });
                                 },
                                 {}});
    MenuPrincipal::registraTela(
        QStringLiteral("TListaAVF"),
        {[](QWidget *dono) -> QWidget * {
             // Looked up when the menu creates the screen, so the context has to exist by then but
             // not yet at registration.
             TDados &dados = *ContextoSistema::atual().dados;
             return new RelatorioDoMenu(std::make_unique<TListaAVF>(dados.sgbd().TransZelva(), &dados), dono);
         },
         {},
         [](QWidget *tela) { static_cast<RelatorioDoMenu *>(tela)->mostra(); }});
}
