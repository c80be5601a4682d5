#pragma once

// Registers "TControleAntibioticos" (the antibiotic-use control) with the main menu.
void RegistraTelasAntibioticos();
