#pragma once

// Registers the laundry control with the main menu.
void RegistraTelasRouparia();
