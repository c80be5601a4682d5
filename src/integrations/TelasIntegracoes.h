#pragma once

// Registers the integration screens with the main menu: the movement export "Horus".
void RegistraTelasIntegracoes();
