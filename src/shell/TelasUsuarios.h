#pragma once

// Registers the users register with the main menu.
void RegistraTelasUsuarios();
