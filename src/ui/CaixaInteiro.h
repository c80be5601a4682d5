#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

class QLineEdit;

// A box no field is bound to whose whole number the screen reads itself (a filter's count, year
// or code), typed as every bound box is typed (ValorDigitado::inteiro): "1.180" is 1180, and
// letters, decimals or a value outside the range are refused in the bound boxes' words as the
// box is left (Tab, Return, a click away), the box going back to the text it held. A screen that
// connects to the box's editingFinished after instala() sees only a text valor() reads.
//
//   CaixaInteiro::instala(w_Qtd, 0, 999999999, QStringLiteral("Quant. de Registros"));
//   const qint64 n = CaixaInteiro::valor(w_Qtd).value_or(0);
namespace CaixaInteiro {

void instala(QLineEdit *caixa, qint64 minimo, qint64 maximo, const QString &rotulo);
// The number the box holds; nullopt when it is blank. Throws the refusal.
std::optional<qint64> valor(const QLineEdit *caixa);
// True for a box instala() made one.
bool eh(const QLineEdit *caixa);

} // namespace CaixaInteiro
