#pragma once

#include "base/ControleDeErro.h"
#include "base/Recusa.h"

// A refusal of a value typed in a record (a lot that does not exist, say): the record stays as
// typed, to be corrected, even where a unit of work drops a refused record
// (UnidadeDeTrabalho::AoRecusar::Cancela). Told and thrown as recusa() does:
//
//   if (!existe)
//       recusaValor(Prompter::Kind::Warning, "O lote " + lote + " não existe ...");
class RecusaDeValor : public Recusa {
public:
    using Recusa::Recusa;
};

[[noreturn]] inline void recusaValor(Prompter::Kind tipo, const QString &texto)
{
    RecusaDeValor r(tipo, texto);
    MostraRecusa(r);
    r.mostrada = true;
    throw r;
}
