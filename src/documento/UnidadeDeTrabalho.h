#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

class Dataset;
class Transaction;

// One user action's writes, all or nothing. While the unit lives it holds the commits of its
// transactions, so the commit-after-post rules of the datasets and the commits of the handlers
// it runs end nothing; confirma() commits each transaction once (keeping cursors) and ends the
// unit, and a unit that goes without confirma() (a refusal, a database error, any exception)
// rolls all of them back. A unit opened inside another on the same transactions joins it: only
// the outermost commits or rolls back.
//
//   UnidadeDeTrabalho unidade({&zelva, &fatura});
//   saida.Saida2.remove();          // its after-delete rule commits nothing yet
//   lancaConta();                    // nor do the bill's writes
//   unidade.confirma();
//
// Rows a dataset posts or deletes under a unit are put back by the dataset itself when the unit
// rolls back, if the dataset runs its writes through porGravacao().
class UnidadeDeTrabalho {
public:
    explicit UnidadeDeTrabalho(Transaction &tr);
    explicit UnidadeDeTrabalho(std::initializer_list<Transaction *> trs);
    ~UnidadeDeTrabalho();
    UnidadeDeTrabalho(const UnidadeDeTrabalho &) = delete;
    UnidadeDeTrabalho &operator=(const UnidadeDeTrabalho &) = delete;

    // Commits every transaction once (the outermost unit only) and ends the unit: its holds go,
    // so a write later in the same scope commits by its own rules. Throws what the commit
    // throws, and the unit then rolls back.
    void confirma();

    // The deliberate partial confirmation of an action that must claim before it works (a
    // request taken so no other station serves it, a prescription marked as being converted):
    // commits what the unit wrote so far and keeps the unit open, so a later failure rolls back
    // only what came after. Inside another unit on the same transactions it waits, as confirma()
    // does, for the outermost one.
    void confirmaAteAqui();

    // What becomes of a record whose post a rule refused (a Recusa) after it was written: it
    // stays in edit with what was typed, or is cancelled (a new line dropped, an edited one
    // back to what it had), for the screens whose refusal says the change was cancelled. A
    // database error always leaves the record in edit.
    enum class AoRecusar { MantemEdicao, Cancela };

    // Makes every post and delete of `ds`, with its after-events, one unit on the dataset's
    // transaction and on `outras` (a line whose handlers also write elsewhere). A line is
    // then committed once, after all its handlers ran, or not at all. semGravacao() undoes it
    // (a screen that goes leaves a shared dataset as it found it). `antes` runs inside the
    // unit before the write (the dataset's state tells a post from a delete): the checks
    // that must read and claim stored rows in the same unit (a document's stored header, the
    // row unchanged since read); what it throws refuses the write.
    static void porGravacao(Dataset &ds, AoRecusar aoRecusar = AoRecusar::MantemEdicao,
                            const std::vector<Transaction *> &outras = {},
                            std::function<void(Dataset &)> antes = {});
    static void semGravacao(Dataset &ds);

private:
    struct Segura {
        Transaction *tr;
        bool externa; // the outermost unit on this transaction
    };
    std::vector<Segura> m_trs;
    bool m_confirmada = false;
};
