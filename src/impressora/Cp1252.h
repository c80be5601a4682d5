#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Text for devices that read Windows-1252 bytes (label printers, the unit-dose packager, text
// files handed to older systems). Every character becomes exactly one byte: one the code page
// lacks becomes '?', so a printed field keeps its length and its position on the label instead
// of closing up around a dropped character.
//
//   porta.escreve(Cp1252::linha(QStringLiteral("A30,1,0,1,1,1,N,\"Dipirona\"")));
namespace Cp1252 {

constexpr char Substituto = '?';

QByteArray codifica(QStringView texto);
// The text followed by CR LF.
QByteArray linha(QStringView texto);
// Each text followed by CR LF.
QByteArray linhas(const QStringList &textos);
// The text of Windows-1252 bytes; a byte the code page leaves undefined becomes U+FFFD.
QString decodifica(QByteArrayView bytes);
// The character of one byte, as decodifica() reads it.
QChar caractere(unsigned char byte);

} // namespace Cp1252
