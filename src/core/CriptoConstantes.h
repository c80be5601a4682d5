#pragma once

#include <QChar>
#include <QStringView>

// The constants shared with the installation's tool that scrambles the database credentials and
// paths of config.ini. Changing any of them makes every scrambled config.ini unreadable.
namespace Cripto {

// The character that ends a scrambled value is BaseParada minus the low bytes of the key's
// first two characters.
inline constexpr char16_t BaseParada = 241;
inline constexpr char16_t Deslocamento = 59;

// Scrambles the key stored in config.ini [sgbd] chave.
inline constexpr QStringView ChaveFixa = u"quelone";

// With this key the descrambled password is used as it stands instead of being assembled.
inline constexpr QStringView ChaveEspecial = u"carapacas";

// Written over characters 1, 4 and 12 of a descrambled password.
inline constexpr QChar SenhaFixa1 = u'#';
inline constexpr QChar SenhaFixa2 = u'7';
inline constexpr QChar SenhaFixa3 = u'K';

} // namespace Cripto
