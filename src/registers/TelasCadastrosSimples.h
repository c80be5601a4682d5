#pragma once

// Registers the screens of the small registers and the D.E.F. view with the main menu.
void RegistraTelasCadastrosSimples();
