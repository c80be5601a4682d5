#pragma once

// Registers the supplier and product evaluations with the main menu.
void RegistraTelasAvaliacoes();
