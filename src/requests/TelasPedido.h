#pragma once

// Registers the request screen with the main menu.
void RegistraTelasPedido();
