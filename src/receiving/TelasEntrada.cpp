#include "receiving/TelasEntrada.h"

#include "receiving/TCad_EntradaWindow.h"
#include "shell/MenuPrincipal.h"
#include "ui/EscolhaSimples.h"

void RegistraTelasEntrada()
{
    MenuPrincipal::registraTela(QStringLiteral("TCad_Entrada"),
                                {[](QWidget *dono) { return new TCad_EntradaWindow(dono); }, {}, {}});
    // The supplier box names its list by kind; where the generic lookup is not installed the
    // simple chooser reads it from the partners' table.
    EscolhaSimples::registraTipo(QStringLiteral("Fornecedor"),
                                 {QStringLiteral("zelva"), QStringLiteral("CADASTRO"), QStringLiteral("FORNECEDOR"),
                                  {QStringLiteral("NOME")}});
}
