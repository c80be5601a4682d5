#pragma once

class QObject;

// Cuts every connection from a screen's logic object, and from the objects it owns (its
// datasets, its register actions), to `janela`.
//
// A window whose logic is its child calls it in its destructor: QWidget's destructor, which
// runs after the window's own, deletes the logic, whose datasets close and signal on the way
// out; those signals must no longer reach handlers of a window that is already half gone.
// Handlers that touch the window are connected with the window as their context for this.
//
//   TCad_ProdutosWindow::~TCad_ProdutosWindow() { desligaLogica(*m_logica, *this); }
void desligaLogica(QObject &logica, QObject &janela);
