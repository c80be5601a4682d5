#pragma once

#include <functional>

class QMdiArea;
class QMdiSubWindow;
class QWidget;

// The one way a screen becomes a child window of the main window's MDI area, and is brought
// to the front. Child windows are shown maximised. A kept child window survives its closing:
// its screen is asked as a closing window is (a refusal keeps it as it was), then it is
// minimised (hidden when it already was), and the front one of the others that are still shown is maximised
// in its place, so the area never falls back to loose windows on its grey background. One
// created to be freed on closing is deleted, with the same hand-over.
//
//   QMdiSubWindow *sub = adicionaTelaFilha(*area, tela);
//   mostraTelaFilha(sub);
QMdiSubWindow *adicionaTelaFilha(QMdiArea &area, QWidget *tela, bool liberaAoFechar = false);

// Maximised and active; the area's own step runs first (the main window's start panel gives
// way to it), whether the menu or another screen brings it.
void mostraTelaFilha(QMdiSubWindow *sub);
// The same for the few screens that open in their own size: active, in front and not
// maximised, even over a maximised one (which the area would otherwise hand its state on to).
void mostraTelaFilhaNormal(QMdiSubWindow *sub);

// What `area` does before it shows a child window in front.
void defineAoMostrarTelaFilha(QMdiArea &area, std::function<void()> acao);

// The main window's area of child windows that `tela` belongs to (the one above it), else the
// one of any window of the program; none in a program without a main window.
QMdiArea *areaDaTela(QWidget *tela);
