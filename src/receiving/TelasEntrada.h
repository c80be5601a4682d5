#pragma once

// Registers the stock-entry screen with the main menu.
void RegistraTelasEntrada();
