#pragma once

#include "ui/AcoesCadastro.h"

// The toolbar of a header-and-lines screen calls the same handlers on every document: the
// navigation buttons by their place (1 first ... 4 last), include, edit, save, cancel, delete and
// the go-to box. What a screen adds (audit, print, its own buttons) it sets after this.
template <class Documento>
void LigaAcoesDocumento(AcoesCadastro &acoes, Documento &documento)
{
    acoes.navegacao = [&documento](AcoesCadastro::Acao a) {
        documento.Navega(int(a) - int(AcoesCadastro::Primeiro) + 1);
    };
    acoes.incluir = [&documento] { documento.Incluir(); };
    acoes.alterar = [&documento] { documento.Alterar(); };
    acoes.gravar = [&documento] { documento.Gravar(); };
    acoes.cancelar = [&documento] { documento.Cancelar(); };
    acoes.excluirRegistro = [&documento] { documento.Excluir(); };
    acoes.buscaCodigo = [&documento] { documento.IrParaCodigo(); };
}
