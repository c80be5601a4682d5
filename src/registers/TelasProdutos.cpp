/*
 * Adds one named screen to the menu's table, with its window built on demand.
 */
#include "registers/TelasProdutos.h"

#include "registers/TCad_ProdutosWindow.h"
#include "ui/MenuPrincipal.h"

void RegistraTelasProdutos()
{
    MenuPrincipal::registraTela(QStringLiteral("TCad_Produtos"),
                                {[](QWidget *dono) { return new TCad_ProdutosWindow(dono); }, {}, {}});
}
