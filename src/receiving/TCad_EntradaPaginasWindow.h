#pragma once

class QTabWidget;
class QWidget;
class TCad_Entrada;

// The entry screen's lower tabs "Serviços" (service lines and the header's service taxes) and
// "C. Custos/Nat. de Operação" (the apportionment grid, or the read-only distribution by
// nature of operation), and the lookups, keys and help button of the screen they need.
class TCad_EntradaPaginasWindow {
public:
    static void criaRateio(TCad_Entrada &logica, QTabWidget *internas);
    static void criaServicos(TCad_Entrada &logica, QTabWidget *internas);
    // The lookups the logic opens, F1 in the cost-centre box and the help button beside the
    // search by invoice; `janela` is the entry screen.
    static void instala(TCad_Entrada &logica, QWidget *janela);
};
