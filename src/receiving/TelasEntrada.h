#pragma once

// Registers the stock-entry screen and the electronic-invoice importer with the main menu.
void RegistraTelasEntrada();
