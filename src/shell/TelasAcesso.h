#pragma once

// Registers the rights editor with the main menu.
void RegistraTelasAcesso();
