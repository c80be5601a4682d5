/*
 * Builds the window of the interval filter and registers it with the main menu under the filter's
 * class name. The menu's first callback makes the filter and its dialog as a pair, and the second
 * hands the menu item to the base dialog's preparation. The window keeps no state of its own: it
 * passes the filter to the base class.
 */
#include "stockreports/TFiltroIntervDataDialog.h"

#include "stockreports/TFiltroIntervData.h"

#include "ui/MenuPrincipal.h"

TFiltroIntervDataDialog::TFiltroIntervDataDialog(TFiltroIntervData &logica, QWidget *parent)
    : FiltroRelatorioDialog(logica, parent)
{
    setWindowTitle(TFiltroIntervData::Titulo);
    // a short dialog of two dates: Enter keeps to the field it is in
    setEnterComoTab(false);
    adicionaBotaoSaida(QStringLiteral("BitBtn3"), QStringLiteral("&Tela"), FiltroRelatorio::TagTela);
    adicionaBotaoSaida(QStringLiteral("BitBtn4"), QStringLiteral("&Impressora"), FiltroRelatorio::TagImpressora);
    atualiza();
}

void RegistraTelaFiltroIntervData()
{
    MenuPrincipal::registraTela(QStringLiteral("TFiltroIntervData"),
                                {[](QWidget *dono) -> QWidget * {
                                     auto *filtro = new TFiltroIntervData;
                                     auto *dialogo = new TFiltroIntervDataDialog(*filtro, dono);
                                     // The dialog takes the filter by reference, so the filter is
                                     // made first and parented afterwards; from here the dialog
                                     // deletes it.
                                     filtro->setParent(dialogo);
                                     return dialogo;
                                 },
                                 [](QWidget *tela, const MenuPrincipal::Item &item) {
                                     FiltroRelatorioDialog::prepara(tela, item);
                                 },
                                 {}});
}
