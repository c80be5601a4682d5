#pragma once

#include <QString>

// Reads a value of config.ini that the installation's tool scrambled with `Chave` (see
// CriptoConstantes.h). Works on UTF-16 code units; only the low byte of each input character
// counts, at most the first (length mod 256) characters are read, and the stop character ends
// the value. An empty key returns the text unchanged. Never fails.
QString Descriptografa(const QString &Texto, const QString &Chave);
