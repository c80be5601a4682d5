#pragma once

// Registers the label printing window with the main menu (its class "TImpEtiqueta").
void RegistraTelasEtiqueta();
