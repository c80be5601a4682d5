/*
 * Builds the window over a TFiltroDataBalancoCCC and gives the main menu the functions that create
 * and prepare it. A pick in the exit type combo goes straight into the filter, and
 * atualizaProprios carries the filter's state back to the combo.
 */
#include "stockreports/TFiltroDataBalancoCCCDialog.h"

#include "stockreports/TFiltroDataBalancoCCC.h"
#include "stockreports/TFiltroDataBalancoCCDialog.h"

#include "ui/MenuPrincipal.h"

#include <QComboBox>

TFiltroDataBalancoCCCDialog::TFiltroDataBalancoCCCDialog(TFiltroDataBalancoCCC &logica, QWidget *parent)
    : FiltroRelatorioDialog(logica, parent), m_filtro(logica)
{
    m_tipoSaida = adicionaLista(QStringLiteral("w_TipoSaida"), QStringLiteral("Tipo Saída"), QStringLiteral("ComboBox1"),
                                [this](int i) { m_filtro.ComboBox1 = i; }, 1);

    adicionaBotaoSaida(QStringLiteral("BitBtn3"), QStringLiteral("&Tela"), FiltroRelatorio::TagTela);
    adicionaBotaoSaida(QStringLiteral("BitBtn4"), QStringLiteral("&Impressora"), FiltroRelatorio::TagImpressora);
    TodosEstoquesNoPeriodo(*this);
    atualiza();
}

void TFiltroDataBalancoCCCDialog::atualizaProprios()
{
    // A refresh that comes before the constructor has stored the combo has nothing to fill.
    if (!m_tipoSaida)
        return;
    MostraItens(m_tipoSaida, m_filtro.ComboBox1Itens, m_filtro.ComboBox1);
}

void RegistraTelaFiltroDataBalancoCCC()
{
    MenuPrincipal::registraTela(
        QStringLiteral("TFiltroDataBalancoCCC"),
        {[](QWidget *dono) -> QWidget * {
             auto *filtro = new TFiltroDataBalancoCCC;
             auto *dialogo = new TFiltroDataBalancoCCCDialog(*filtro, dono);
             // The dialog holds a reference to the filter, so the filter is made first; becoming
             // the dialog's child afterwards makes it be destroyed with the window.
             filtro->setParent(dialogo);
             return dialogo;
         },
         [](QWidget *tela, const MenuPrincipal::Item &item) {
             FiltroRelatorioDialog::prepara(tela, item, [](FiltroRelatorioDialog &d) {
                 static_cast<TFiltroDataBalancoCCCDialog &>(d).filtro().FormShow();
             });
         },
         {}});
}
