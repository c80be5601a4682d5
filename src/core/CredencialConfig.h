#pragma once

#include <QString>

class IniFile;

// A credential of config.ini that no default stands in for (the other installation's and the
// support database's logins, the WhatsApp gateway's key). With [sgbd] `cripto` "S" or "T" the
// value is scrambled as the installation's tool writes the others and is read with the
// installation's key ([sgbd] `chave`, itself scrambled with the program's fixed key); without a
// stored key it is taken as written. A missing key reads as empty text.
//
//   const QString chave = LeCredencialConfig(config, QStringLiteral("whatsapp"), QStringLiteral("apikey"));
QString LeCredencialConfig(const IniFile &config, const QString &secao, const QString &chave);

// The installation's key for scrambled values: [sgbd] `chave` descrambled with the fixed key,
// or empty text when config.ini stores none or does not scramble (`cripto` neither "S" nor "T").
QString ChaveGuardadaConfig(const IniFile &config);
