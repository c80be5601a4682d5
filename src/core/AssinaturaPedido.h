#pragma once

#include "data/Decimal.h"

#include <QString>

// Whether a purchase order carries the signatures its value needs before it is printed or
// mailed, where the installation requires signed orders (company parameter EXIGIRASSINATURA
// "S"). Above 4999 the superintendent's signature is needed (all three include it); up to
// 4999, the buyer's and the controllership's together, or the superintendent's alone. The
// message speaks of R$ 5.000,00 though the limit is 4999: users know the rule by that text.
//
//   const QString recusa = RecusaAssinaturaPedido(liquido, a1, a2, a3);
//   if (!recusa.isEmpty())
//       Prompter::current().message(Prompter::Kind::Error, recusa);
//
// Empty when the order may go; otherwise the refusal ("\r" breaks the line).
QString RecusaAssinaturaPedido(const Decimal &liquido, bool comprador, bool controladoria, bool superintendente);
