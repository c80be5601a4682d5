#pragma once

#include <functional>

class Database;
class DbError;

// Who holds a row the engine refused to change exists only while the other transaction lives:
// once the refused statement's unit of work has rolled back and the error has reached the
// user, the other workstation has usually committed and its transaction is gone from the
// server's monitoring tables. The observer is called on the refused statement's own thread and
// connection the moment the engine reports a lock conflict, before anything is rolled back;
// it must not throw (what it throws is dropped) and must not write. A conflict raised inside
// the observer is not observed again.
using ObservadorDeConflito = std::function<void(Database &, const DbError &)>;

// Installs the observer for every connection of the process; an empty one removes it.
void DefineObservadorDeConflito(ObservadorDeConflito observador);

// Called by the data layer with each lock conflict a statement of `banco` met outside a
// ConflitoTratadoAqui.
void AvisaConflito(Database &banco, const DbError &erro);

// Marks, on this thread and for its lifetime, a stretch whose lock conflicts are handled where
// they happen and shown to nobody with the blocking workstation: a retry loop, a sweep that
// leaves what is held for its next round, a refusal of its own that names no workstation. The
// observer is not called for them: it runs a query on the server's monitoring tables, which
// the server builds afresh for each transaction that reads them. Stretches nest.
class ConflitoTratadoAqui {
public:
    ConflitoTratadoAqui();
    ~ConflitoTratadoAqui();
    ConflitoTratadoAqui(const ConflitoTratadoAqui &) = delete;
    ConflitoTratadoAqui &operator=(const ConflitoTratadoAqui &) = delete;
};
