#pragma once

// Registers the entry list by date ("TFiltroDataCompras"), the invoice list ("TFiltroDataNF")
// and the annual product movement ("TFiltroMoviAnual") with the main menu: one dialog each for
// the run.
void RegistraTelasRelacoesCompras();
