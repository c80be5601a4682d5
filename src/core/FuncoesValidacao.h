#pragma once

#include <QStringView>

// Checks of identity and tax numbers, postal codes, e-mail addresses and numeric search texts
// that the registers run before they store or search. Only ValidaCEP and ValidaEmail speak to
// the user (through Prompter::current()); the others answer and leave the message to the caller.
// A non-digit in a position that must hold a digit throws DataError, the conversion error that
// the program-wide handler shows.

// 11 digits without separators with both check digits right, and not one of the ten
// repeated-digit numbers. Any other length is false.
bool ValidaCPF(QStringView cpf);
// 14 digits without separators with both check digits right (repeated digits are not refused).
// Any other length is false.
bool ValidaCNPJ(QStringView cnpj);
// True for a blank code, or for a code of digits above 01000-000 that reaches position 8 and
// whose first three digits fall in the range of the state `uf` (two capital letters). A code
// that is not a number above 01000-000 shows an error box; a short code or one of another
// state is refused without a message.
bool ValidaCEP(QStringView cep, QStringView uf);
// True when the address passes every format rule; otherwise a warning naming the last broken
// rule is shown and the answer is false.
bool ValidaEmail(QStringView email);
// True when the text is not empty and every character is "0" to "9".
bool SoNumeros(QStringView texto);
