#pragma once

#include "core/TDados.h"

// What the central data module does after a post or a delete of one of its datasets; all but
// Nenhuma commit the write (retaining) before its after-events.
enum class RegraAposGravar {
    Nenhuma,        // the screen that edits it commits
    Confirma,       // the commit only
    ConfirmaReabre, // reopen and return to the row it was on
    ReabreEntra1,   // reopen Entra1 on the entry the lines belong to
    Contatos,       // move Fornec back and forth (the contacts refresh)
};

// One shared component of the central data module, as data: its database and kind, its
// statement (lines separated by '\n'; screens replace single lines by number), the table and
// key fields its writes are derived from, the key generator, the master whose fields feed its
// parameters, and its commit rules.
struct DefinicaoComponente {
    TDados::Componente componente;
    const char *nome;
    TDados::Banco banco;
    TDados::Tipo tipo;
    const char *select;
    const char *tabela;
    const char *chave;
    const char *campoGerador;
    const char *gerador;
    TDados::Componente mestre;
    RegraAposGravar aposPost;
    RegraAposGravar aposDelete;
};

const DefinicaoComponente &definicaoComponente(TDados::Componente c);
