#pragma once

class QTabWidget;
class TCad_Entrada;

// The entry screen's pages of orders waiting for an entry ("Lista Pedidos" with its filters
// and the selected order's lines, "Pedidos Pendêntes") and its lower tab "* Especial *" with
// the import of a transfer exit. Widgets only; the lists and the import are TCad_Entrada's.
class TCad_EntradaPedidosWindow {
public:
    static void criaListas(TCad_Entrada &logica, QTabWidget *paginas);
    static void criaEspecial(TCad_Entrada &logica, QTabWidget *internas);
};
