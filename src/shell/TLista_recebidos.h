#pragma once

#include "shell/ListaCartas.h"

// The list of the internal messages the user received, with each sender (ListaCartas).
//
//   TLista_recebidos lista(sgbd.TransFatura());
//   lista.setParametros(codigo, de, ate);
//   ReportPreviewWindow::preview(lista.prepare(), this);
class TLista_recebidos : public ListaCartas {
public:
    explicit TLista_recebidos(Transaction &tr, TDados *dados = nullptr) : ListaCartas(tr, Sentido::Recebidas, dados) {}
};
