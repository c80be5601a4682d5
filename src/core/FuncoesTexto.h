#pragma once

#include "data/Decimal.h"

#include <QString>

// Fixed-width text and numbers for printed documents and export files, and the small text
// clean-ups that names need before they go into SQL, XML or a file. Pure functions; positions
// count from 1 as the screens and reports that call them do.

// The first `tamanho` characters of the text, padded on the right with blanks to exactly `tamanho`.
QString CompletaDireita(const QString &texto, int tamanho);
// The text without outer blanks (and control characters), padded on the left with blanks up
// to `tamanho`; a longer text comes back whole.
QString CompletaEsquerda(const QString &texto, int tamanho);
// The text repeated `vezes` times; empty for 0 or less.
QString Replica(const QString &texto, int vezes);

// The number's decimal digits left-padded with "0" to at least `tamanho` characters.
QString NumeroComZeros(int valor, int tamanho);
QString NumeroComZeros(qint64 valor, int tamanho);
// The value rounded to one decimal with the decimal part then dropped (12.96 gives 13, 12.94
// gives 12), left-padded with "0" to at least `tamanho` characters; a minus sign stays in front.
QString NumeroComZeros(double valor, int tamanho);
QString NumeroComZeros(Decimal valor, int tamanho);
// The number right-aligned with blanks in `tamanho` columns; a longer number comes back whole.
QString NumeroComEspacos(qint64 valor, int tamanho);

// The typed text (blanks around it ignored) as a whole number; any other text throws DataError
// "'texto' não é um valor inteiro válido".
int InteiroDoTexto(const QString &texto);

// The first `n` characters.
QString Esquerda(const QString &texto, int n);
// The characters from position `posicao` (from 1) to the end.
QString CopiaDesde(const QString &texto, int posicao);
QString EscolheTexto(bool condicao, const QString &textoSim, const QString &textoNao);

// The text without every occurrence of the character.
QString TiraCaractere(const QString &texto, QChar caractere);
// Only the first pair of blanks becomes one blank.
QString TiraEspacoDuplo(const QString &texto);
// The text without any blank.
QString TiraEspacos(const QString &texto);
// The digits of `texto`, in order ("12.345.678/0001-90" gives "12345678000190").
QString SoDigitos(const QString &texto);
// Only the first occurrence of `caractere` is replaced.
QString TrocaCaractere(const QString &texto, QChar caractere, const QString &novo);
// Every apostrophe doubled, for text placed inside an SQL literal.
QString DuplicaAspas(const QString &texto);

// Accented Portuguese letters replaced by the plain letter of the same case (À..Ä, Ç, È..Ë,
// Ì..Ï, Ñ, Ò..Ö, Ù..Ü and their small forms); every other character is kept.
QString TiraAcentos(const QString &texto);
// As TiraAcentos, and also the apostrophe to a blank, "ª" to "a" and "º" to "o".
QString TiraCaracteresEspeciais(const QString &texto);
