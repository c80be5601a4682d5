#pragma once

#include <QString>
#include <QVariant>

class Dataset;

// The authorship box of the registers (F12 or the audit button) and the field-by-field change
// log that some registers keep in the main database.

// Shows the audit columns of the current record in one information box, with the creating
// and last changing users' names and departments read from the main database. Callers pass
// the columns as text (a user code as its digits, a date as the field shows it); any may be
// empty. With neither user it says "Sem dados da auditoria do Registro!" and throws
// SilentAbort, so the action that asked for the box ends there.
void MostraAuditoria(const QString &User1, const QString &User2, const QString &Data1, const QString &Data2,
                     const QString &IP1, const QString &Versao1, const QString &IP2, const QString &Versao2);

// A field value as the change log writes it: integers as digits, other numbers with a decimal
// comma, dates and date-times as "dd/mm/yyyy" (the time is dropped), Booleans "T" or "F",
// text as it is; NULL, times and binary values give an empty text.
QString VariantParaTexto(const QVariant &valor);

// What changed in the record being edited or inserted, one line per data field (BLOB and
// memo fields left out), lines joined by a carriage return:
//   "Quantidade= Ant: 5 Apos: 7", "Lote= Apos: A12" (was empty), "Obs= Ant: urgente" (cleared).
// Empty when nothing changed.
QString DescreveAlteracoes(const Dataset &ds);

// Hands one change-log entry to the main database's procedure INS_logtabelas and commits the
// main transaction (retaining), but only when the company parameter "Logtabelas" is "S" and
// there is something to log. Logging never stops the caller: a failure is ignored.
void GravaLogTabela(const QString &Sistema, const QString &NomeTabela, int CodUsuario, double ChaveTabela,
                    const QString &Conteudo);
