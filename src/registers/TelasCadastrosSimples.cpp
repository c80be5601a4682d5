#include "registers/TelasCadastrosSimples.h"

#include "registers/CadastroSimplesWindow.h"
#include "registers/TConsultaDefWindow.h"
#include "shell/MenuPrincipal.h"

void RegistraTelasCadastrosSimples()
{
    for (const MembroCadastro &m : MembrosCadastro()) {
        const QString classe = m.classe;
        MenuPrincipal::registraTela(classe, {[classe](QWidget *dono) { return new CadastroSimplesWindow(classe, dono); }, {}, {}});
    }
    MenuPrincipal::registraTela(QStringLiteral("TConsultaDef"),
                                {[](QWidget *dono) { return TConsultaDefWindow::cria(dono); }, {}, {}});
}
