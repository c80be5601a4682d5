#pragma once

// Registers the inventory screens with the main menu: the stock register, the lot and expiry
// adjustments, the lock dates and the balance-chart dialog.
void RegistraTelasInventario();
