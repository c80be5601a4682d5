#pragma once

// Registers the billing-side pickers of the kit lines with the lookup interface (kinds
// "ConsultaProc", "ConsultaMatMed2" and "LeitorMagnetico2", which answers the text read) and
// the two price-guide screens with the main menu ("TSimpro", "TConsultaBrasIndice"). Called once
// by main() after the lookup provider is installed.
void RegistraConsultasFatura();
