#pragma once

#include <QString>

class Database;
class Transaction;

// A ward request is served by one exit. The exit claims the request (PV1.NOTASAIDA = its code)
// in the same unit of work that saves the exit's header, with one statement that succeeds only
// while nobody holds the request; an exit that ends without lines gives it back together with
// its header, so a request is never held by an exit that issued nothing.
namespace ReservaPedido {

// Asks, without waiting, whether the request could be claimed now. Refuses (a Recusa already
// told) when another exit serves it ("Pedido já Dispensado conf. Nota de Saida nº ...") or when
// another workstation is claiming it at this moment (who, when the server can say). Runs on a
// short transaction of its own on `zelva`, so a workstation holding the request never makes
// this one wait. The claim itself (reserva) still decides.
void confereLivre(Database &zelva, qint64 pedido);

// Claims request `pedido` for exit `codsaida` on `tr` (not committed: the caller's unit commits
// the header and the claim together). Refuses like confereLivre when the request is served or
// being served by another exit.
void reserva(Transaction &tr, qint64 pedido, qint64 codsaida);

// Deletes exit `codsaida` when it has no product or kit line and gives its request back (the
// request's pending items made by that exit go with it). Not committed. False when the exit
// has lines or is gone.
bool desfazSaidaVazia(Transaction &tr, qint64 codsaida);

// Exits and return notes left without any line by a workstation that went away (killed, or
// closed in the middle of a new document). A header is abandoned only when the stock database
// attachment that saved it (SAIDAABERTA, DEVOLUCAOABERTA) is gone from the server's list of
// attachments; its address or user says nothing, as several workstations may share them. An
// owner this attachment cannot see (another login, when this one is not shown every
// attachment) or that was never recorded counts as gone once the header is a day old. Exits
// give their requests back. An exit converted from a prescription claims the prescription's
// lines in the main database before it issues them: with `fatura` given, an abandoned exit's
// lines are given back first (NUMEROREF empty again, listed as not dispensed), and so are the
// lines a conversion cut midway claimed and never reached (PRESCRICAOCONVERSAO, once the
// attachment that converted is gone) though its exit keeps what it issued; so a prescription
// line is never held by an exit that did not issue it. Without `fatura`, exits from
// prescriptions are left for a sweep that has it. With `fatura`, lines of recent prescriptions
// whose mark names an exit or request that no longer exists (a delete cut between the two
// databases' commits) are given back too. Committed on transactions of their own; the number
// of headers removed.
int limpaAbandonadas(Database &zelva, Database *fatura = nullptr);

// Gives request `pedido` back when the exit holding it is abandoned as limpaAbandonadas
// judges it (no line, not closed, its owner gone), so the next workstation to serve it is not
// kept out by an exit that issued nothing. On a transaction of its own, committed; false when
// nothing was given back (held, free, or another workstation is on it right now).
bool soltaAbandonada(Database &zelva, qint64 pedido);

} // namespace ReservaPedido
