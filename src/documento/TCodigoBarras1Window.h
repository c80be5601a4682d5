#pragma once

#include "documento/LeituraCodigoWindow.h"

class DestinoLinhasDocumento;
class QLineEdit;
class QSpinBox;
class TCodigoBarras1;
class TDados;

// "Seleção de Produtos" for lot filling: the box a traceability label is read into and the
// units it covers (w_Quant with its up-down); "Alterar" fills the document's line through
// TCodigoBarras1. Created once by its screen: the exit shows it modally, the return note beside
// the screen.
class TCodigoBarras1Window : public LeituraCodigoWindow {
    Q_OBJECT
public:
    TCodigoBarras1Window(DestinoLinhasDocumento &destino, TDados &dados, QWidget *parent = nullptr);
    TCodigoBarras1 &logica() const { return *m_logica; }
    QSpinBox *quantidade() const { return m_quant; }

    // The exit's opening: mode, the box at 1 and limit 1, then modal.
    void Mostra(const QString &meutipo);
    // The return note's opening: beside the screen, keeping the quantity box; the mode changes
    // only when one is given.
    void MostraAoLado(const QString &meutipo = {});
    void Alterar();
    void MostraDica();

protected:
    void le() override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    TCodigoBarras1 *m_logica = nullptr;
    QSpinBox *m_quant = nullptr;
    QLineEdit *m_textoQuant = nullptr;
};
