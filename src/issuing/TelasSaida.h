#pragma once

// Registers the stock-issuing screens with the main menu.
void RegistraTelasSaida();
