#pragma once

#include "data/Decimal.h"
#include "data/FieldType.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <optional>

class Field;

// How every box of the screens takes what the user typed into a field's value, and how a box is
// filled from a stored value so that it reads back as the same value: numbers as Brazilians
// write them ("." groups thousands, "," starts the decimals), dates typed whole ("01/08/2026",
// "01082026"), a number checked against what its column can hold. A text that is none of these
// is refused with the message the user sees, and nothing is written.
//
//   Decimal q = ValorDigitado::numero(u"1.180").value();                 // 1180
//   field.setValue(ValorDigitado::valor(field, caixa->text()));          // may throw DataError
//   caixa->setText(ValorDigitado::texto(field));                         // "1180,5", "01/08/2026"
namespace ValorDigitado {

// "1.180" 1180, "1,18", "1.180,5", "-7", "1180"; a "." that does not group three digits ("1.5"),
// letters or an empty text give nullopt, as does a number beyond what Decimal holds. Decimals past
// `decimais` round half up.
std::optional<Decimal> numero(QStringView texto, int decimais = Decimal::MaxScale);
// The same, refused with "'abc' não é um valor numérico válido".
Decimal numeroOuRecusa(const QString &texto, int decimais = Decimal::MaxScale);

// A date typed whole: "01/08/2026", "1/8/2026", "01082026", "01/08/26" and "010826" (a two-digit
// year falls in the hundred years the screens use). Invalid for anything else, 31/02 included.
QDate data(QStringView texto);
// "'31/02/2026' não é um valor de data e hora válido".
QString recusaData(const QString &texto);

// The least and the greatest value a numeric field's column holds, from its storage (SMALLINT,
// INTEGER, BIGINT or the NUMERIC built on them) and its decimals; nullopt for other fields.
struct Faixa {
    Decimal minimo;
    Decimal maximo;
};
std::optional<Faixa> faixa(const Field &f);
// Refuses, in the user's words, a value the field's column cannot hold:
// "'99999999999' não é um valor válido para o campo 'QUANTIDADE'. O intervalo permitido é de
// -2.147.483.648 a 2.147.483.647".
void confereFaixa(const Field &f, const Decimal &v);

// A whole number typed into a box no field is bound to (a filter's count, year or code), read
// as a bound box reads one: "1.180" 1180, a blank nullopt. Refused as a bound box refuses:
// "'abc' não é um valor numérico válido", "'1,5' não é um valor inteiro válido", and a value
// outside minimo..maximo "'…' não é um valor válido para o campo '<rotulo>'. O intervalo
// permitido é de … a …". A box of this kind: CaixaInteiro.
std::optional<qint64> inteiro(const QString &texto, qint64 minimo, qint64 maximo, const QString &rotulo);
// The same for a screen that asks again in its own words: nullopt for a blank and for every text
// inteiro() refuses.
std::optional<qint64> inteiroOuNada(const QString &texto, qint64 minimo, qint64 maximo);
// The same where an answer must be given (a count asked in an input box): a blank is refused too,
// as no number.
qint64 inteiroOuRecusa(const QString &texto, qint64 minimo, qint64 maximo, const QString &rotulo);
// The value `f` takes from a box holding `texto`: NULL for a blank; a number read as above and
// checked against the column; a date typed whole (a timestamp may carry its time); any other
// field the text as it stands. Throws DataError with the refusal.
QVariant valor(const Field &f, const QString &texto);
// The text a box shows to be typed over, read back by valor() as the same value: "1180,5" (no
// grouping, the stored decimals), "01/08/2026", "01/08/2026 10:30".
QString texto(const Field &f);
QString texto(const QVariant &v, FieldType tipo);

} // namespace ValorDigitado
