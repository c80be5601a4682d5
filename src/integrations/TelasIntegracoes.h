#pragma once

// Registers the integration screens with the main menu: the movement export "Horus" and the
// stock invoices passed to finance ("TImportaNotasEstoque").
void RegistraTelasIntegracoes();
