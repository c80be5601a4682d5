#pragma once

// Registers the clients and suppliers register with the main menu.
void RegistraTelasCliFor();
