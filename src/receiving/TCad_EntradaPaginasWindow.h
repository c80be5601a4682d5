#pragma once

#include "documento/GradeDocumentoWindow.h"

#include <vector>

class Dataset;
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
    // A grid of the entry from the document kit's table of columns, its grid named `nome`; the
    // columns marked read-only are shown and never edited.
    static GradeDocumentoWindow *grade(Dataset &ds, std::vector<ColunaGrade> colunas, const QString &nome, QWidget *pai);
};
