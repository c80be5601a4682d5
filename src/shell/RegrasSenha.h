#pragma once

#include <QString>

// The rules a new password keeps, checked in this order on the text as typed (outer blanks
// count): at least one digit, at least one character that is not a digit (a letter, a blank or
// a symbol), at least 8 characters, at most 40 (the size of USUARIOS.SENHA, so a password that
// would not fit is refused before anything is written), and different from the stored one
// (letter case counts). Returns the message of the first rule broken, empty when it keeps all.
//
//   const QString falha = RegrasSenha(nova, vendedor.fieldByName("SENHA").asString());
//   if (!falha.isEmpty()) { Prompter::current().warning(falha); throw SilentAbort(); }
QString RegrasSenha(const QString &nova, const QString &antiga);

// The most characters a stored password holds.
inline constexpr int TamanhoMaximoSenha = 40;

// How strong a password looks, for the meter beside a password box: it informs and blocks
// nothing. 15 points for 6 characters and 10 more for 8; 25 for an accented letter or a
// symbol, 25 for a capital letter "A" to "Z", 25 for a digit. The label: "Fraca" up to 25,
// "Regular" from 40, "Média" from 60, "Boa" from 75, "Ótima" at 100.
struct ForcaDaSenha {
    int pontos = 0;
    QString rotulo;
};
ForcaDaSenha ForcaSenha(const QString &senha);
