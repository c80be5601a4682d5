#pragma once

class QWidget;

// Registers with the main menu the catalogue listing filter ("TFiltroClasse"), the units of
// measure listing ("TListaMedidas") and the product barcode listing ("TRelProdutosCodBarra"):
// one of each for the run.
void RegistraTelasListagensCatalogo();

// The reorder-point notice after login (the hook of PerfilUsuarioWindow::setAvisoPontoPedido).
void MostraAvisoPontoPedido(QWidget *dono);
