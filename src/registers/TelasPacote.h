#pragma once

// Registers the kit register with the main menu.
void RegistraTelasPacote();
