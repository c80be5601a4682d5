#pragma once

// Registers the company register "Dados da Empresa" (TEmpresa) with the main menu.
void RegistraTelasEmpresa();
