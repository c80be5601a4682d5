#pragma once

#include "shell/ListaCartas.h"

// The list of the internal messages the user sent, with each recipient (ListaCartas).
//
//   TLista_enviados lista(sgbd.TransFatura());
//   lista.setParametros(codigo, de, ate);
//   ReportPreviewWindow::preview(lista.prepare(), this);
class TLista_enviados : public ListaCartas {
public:
    explicit TLista_enviados(Transaction &tr, TDados *dados = nullptr) : ListaCartas(tr, Sentido::Enviadas, dados) {}
};
