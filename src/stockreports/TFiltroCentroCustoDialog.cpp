/*
 * Builds the window over a cost-centre filter and registers it with the main menu. The filter
 * holds the choices and makes the report, while the window adds the two output buttons, whose tags
 * tell the filter where to send it.
 */
#include "stockreports/TFiltroCentroCustoDialog.h"

#include "stockreports/TFiltroCentroCusto.h"

#include "ui/MenuPrincipal.h"

TFiltroCentroCustoDialog::TFiltroCentroCustoDialog(TFiltroCentroCusto &logica, QWidget *parent)
    : FiltroRelatorioDialog(logica, parent), m_filtro(logica)
{
    adicionaBotaoSaida(QStringLiteral("BitBtn3"), QStringLiteral("&Tela"), FiltroRelatorio::TagTela);
    adicionaBotaoSaida(QStringLiteral("BitBtn4"), QStringLiteral("&Impressora"), FiltroRelatorio::TagImpressora);
    // Comes after the buttons, so the first refresh already finds them.
    atualiza();
}

void RegistraTelaFiltroCentroCusto()
{
    MenuPrincipal::registraTela(QStringLiteral("TFiltroCentroCusto"),
                                {[](QWidget *dono) -> QWidget * {
                                     auto *filtro = new TFiltroCentroCusto;
                                     auto *dialogo = new TFiltroCentroCustoDialog(*filtro, dono);
                                     // The window needs the filter in its constructor, so the
                                     // filter is made first, without a parent. Making it a child
                                     // afterwards ties its life to the window: Qt deletes it with
                                     // the dialog, and m_filtro stays valid until then.
                                     filtro->setParent(dialogo);
                                     return dialogo;
                                 },
                                 [](QWidget *tela, const MenuPrincipal::Item &item) {
                                     FiltroRelatorioDialog::prepara(tela, item);
                                 },
                                 {}});
}
