#pragma once

#include "documento/LeituraCodigoWindow.h"

class TCad_Devolve;
class TCodigoBarrasDev;

// "Seleção de Produtos" for a return note: a box the barcode reader types into; each reading
// (Enter, or 13 characters) becomes a line of the note through TCodigoBarrasDev. Modal; the
// return screen creates it once.
class TCodigoBarrasDevWindow : public LeituraCodigoWindow {
    Q_OBJECT
public:
    TCodigoBarrasDevWindow(TCad_Devolve &nota, QWidget *parent = nullptr);
    TCodigoBarrasDev &logica() const { return *m_logica; }

    void Incluir();

protected:
    void le() override { Incluir(); }
    // Enter anywhere in the window reads the box.
    void keyPressEvent(QKeyEvent *e) override;

private:
    TCodigoBarrasDev *m_logica = nullptr;
};
