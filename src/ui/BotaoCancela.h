#pragma once

class QWidget;

// A button that cancels the record being typed. The box the focus leaves for it is not written:
// what was typed there, refused or not, is dropped and the stored value shown again, so the
// cancel the button triggers is never stopped by the very value it discards (FieldBinder). A
// button captioned "Cancelar" or "Cancela" is one without being marked.
void MarcaCancela(QWidget *botao);
bool EhCancela(const QWidget *w);
