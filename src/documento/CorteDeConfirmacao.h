#pragma once

#include <functional>

class Transaction;

// A seam for the tests and the stress runs that stop the program at a chosen point of a unit of
// work that spans two databases: called after each transaction the unit commits, before the
// next. What it throws leaves the transactions not yet committed to roll back, as a program
// killed there would. Empty in the program.
namespace CorteDeConfirmacao {
extern std::function<void(Transaction &)> aposConfirmar;
}
