#pragma once

// Registers the product register with the main menu.
void RegistraTelasProdutos();
