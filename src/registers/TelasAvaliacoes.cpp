/*
 * Ties two screen names to factories in the menu's table; no window is built until a factory is
 * called with its owner widget.
 */
#include "registers/TelasAvaliacoes.h"

#include "registers/TAvaliaFornecedorWindow.h"
#include "registers/TAvaliaProdutosWindow.h"
#include "ui/MenuPrincipal.h"

void RegistraTelasAvaliacoes()
{
    MenuPrincipal::registraTela(QStringLiteral("TAvaliaFornecedor"),
                                {[](QWidget *dono) { return new TAvaliaFornecedorWindow(dono); }, {}, {}});
    MenuPrincipal::registraTela(QStringLiteral("TAvaliaProdutos"),
                                {[](QWidget *dono) { return new TAvaliaProdutosWindow(dono); }, {}, {}});
}
