/*
 * Converts between what a user types and typed field values, in both directions. Numbers pass
 * first through formaC, which settles the Brazilian notation, then through Decimal::parse, and
 * those bound to a field through the range of its column. Dates go through data(), which answers
 * with an invalid date instead of throwing. valor() and texto() are a pair: a change in what one
 * writes must remain readable by the other. The refusals that throw use DataError, before any
 * value is returned.
 */
#include "ui/ValorDigitado.h"

#include "data/DbError.h"
#include "data/Field.h"

#include <QLocale>

#include <limits>

namespace {

// The number in C form ("-1180.5") when `texto` is written as Brazilians write one; nullopt
// otherwise. A point is taken only as a thousands separator between groups of three digits:
// "1.5" may be one and a half or fifteen, and is refused rather than guessed.
std::optional<QString> formaC(QStringView texto)
{
    QStringView t = texto.trimmed();
    QString sinal;
    // One sign is taken, with blanks allowed after it: "- 7" gives "-7", and a "+" is dropped. A
    // second sign fails the digit test below.
    if (!t.isEmpty() && (t.front() == u'-' || t.front() == u'+')) {
        if (t.front() == u'-')
            sinal = QStringLiteral("-");
        t = t.mid(1).trimmed();
    }
    // A second comma makes the number ambiguous, so it is refused.
    const qsizetype virgula = t.indexOf(u',');
    if (virgula >= 0 && t.indexOf(u',', virgula + 1) >= 0)
        return std::nullopt;
    const QStringView inteira = virgula >= 0 ? t.left(virgula) : t;
    const QStringView decimais = virgula >= 0 ? t.mid(virgula + 1) : QStringView();
    // Accepts only the digits 0 to 9, and an empty text too; the callers handle emptiness
    // themselves.
    auto soDigitos = [](QStringView s) {
        for (QChar c : s)
            if (c < u'0' || c > u'9')
                return false;
        return true;
    };
    // One side of the comma may be missing, not both: ",5" and "5," pass, while "," and an empty
    // text do not.
    if (!soDigitos(decimais) || (inteira.isEmpty() && decimais.isEmpty()))
        return std::nullopt;
    QString digitos;
    if (inteira.contains(u'.')) {
        const QList<QStringView> grupos = inteira.split(u'.');
        // "1.234.567" splits into "1", "234" and "567" and joins as "1234567". "1180.500" fails on
        // its first group of four digits, "1.5" on its second of one, and ".500" on its empty
        // first group.
        for (qsizetype i = 0; i < grupos.size(); ++i) {
            const QStringView g = grupos.at(i);
            const bool tamanhoCerto = i == 0 ? g.size() >= 1 && g.size() <= 3 : g.size() == 3;
            if (!tamanhoCerto || !soDigitos(g))
                return std::nullopt;
            digitos += g;
        }
    } else {
        if (!soDigitos(inteira))
            return std::nullopt;
        digitos = inteira.toString();
    }
    // Reached with a text such as ",5", which becomes "0.5".
    if (digitos.isEmpty())
        digitos = QStringLiteral("0");
    return sinal + digitos + (decimais.isEmpty() ? QString() : u'.' + decimais.toString());
}

[[noreturn]] void recusaNumero(const QString &texto)
{
    throw DataError(QStringLiteral("'%1' não é um valor numérico válido").arg(texto.trimmed()));
}

QString textoBr(const Decimal &d)
{
    // The point must become a comma for the text to be read back: formaC refuses "1180.5" and
    // would take "1.180" for 1180.
    return d.toString().replace(u'.', u',');
}

// A Decimal holds at most what 64 bits hold at its four decimals.
const Decimal kMaiorDecimal = Decimal::fromRaw(std::numeric_limits<std::int64_t>::max());
// One above the lowest raw value, which makes it the exact negative of kMaiorDecimal.
const Decimal kMenorDecimal = Decimal::fromRaw(std::numeric_limits<std::int64_t>::min() + 1);

} // namespace

namespace ValorDigitado {

std::optional<Decimal> numero(QStringView texto, int decimais)
{
    const std::optional<QString> c = formaC(texto);
    if (!c)
        return std::nullopt;
    return Decimal::parse(*c, decimais);
}

Decimal numeroOuRecusa(const QString &texto, int decimais)
{
    const std::optional<Decimal> d = numero(texto, decimais);
    if (!d)
        recusaNumero(texto);
    return *d;
}

QDate data(QStringView texto)
{
    const QString t = texto.trimmed().toString();
    int dia = 0, mes = 0, ano = 0;
    bool doisDigitos = false;
    bool ok = true;
    if (t.contains(u'/')) {
        // The lengths are checked before the conversion, so "1/8/2026" passes and "01/08/202" does
        // not. An empty day or month gets through here but fails its toInt.
        const QStringList partes = t.split(u'/');
        if (partes.size() != 3 || partes.at(0).size() > 2 || partes.at(1).size() > 2
            || (partes.at(2).size() != 2 && partes.at(2).size() != 4))
            return {};
        bool a = false, b = false, c = false;
        dia = partes.at(0).toInt(&a);
        mes = partes.at(1).toInt(&b);
        ano = partes.at(2).toInt(&c);
        ok = a && b && c;
        doisDigitos = partes.at(2).size() == 2;
    } else if (t.size() == 8 || t.size() == 6) {
        // Without separators the positions decide: "010826" is day 01, month 08 and year 26, the
        // last still to be given its century.
        for (QChar ch : t)
            ok = ok && ch.isDigit();
        dia = t.left(2).toInt();
        mes = t.mid(2, 2).toInt();
        ano = t.mid(4).toInt();
        doisDigitos = t.size() == 6;
    } else {
        return {};
    }
    if (!ok)
        return {};
    // The century depends on today's year, so the same two digits may be read differently in
    // another year.
    if (doisDigitos)
        ano = anoDeDoisDigitos(ano, QDate::currentDate().year());
    // QDate checks the calendar: a day or month that does not exist gives an invalid date, as the
    // refusals above do.
    return QDate(ano, mes, dia);
}

QString recusaData(const QString &texto)
{
    return QStringLiteral("'%1' não é um valor de data e hora válido").arg(texto.trimmed());
}

std::optional<Faixa> faixa(const Field &f)
{
    std::int64_t maior = 0;
    switch (f.dataType()) {
    case FieldType::SmallInt: maior = std::numeric_limits<std::int16_t>::max(); break;
    case FieldType::Integer: maior = std::numeric_limits<std::int32_t>::max(); break;
    case FieldType::BigInt: maior = std::numeric_limits<std::int64_t>::max(); break;
    case FieldType::Numeric:
        // The declared size tells the storage integer: 4 is 16 bits, 9 is 32 bits and any other
        // size is taken as 64. The limits come from that storage, not from the declared count of
        // digits.
        maior = f.size() == 4   ? std::numeric_limits<std::int16_t>::max()
                : f.size() == 9 ? std::numeric_limits<std::int32_t>::max()
                                : std::numeric_limits<std::int64_t>::max();
        break;
    default: return std::nullopt;
    }
    const int casas = f.dataType() == FieldType::Numeric ? std::max(0, f.scale()) : 0;
    // The column's limits with its decimals, within what a Decimal holds.
    auto limite = [&](std::int64_t bruto) {
        if (casas <= Decimal::MaxScale) {
            // The whole part is compared before scaling, so that a limit too big for a Decimal is
            // replaced by Decimal's own. A NUMERIC of size 9 and scale 2 has 2147483647 / 100 =
            // 21474836, which fits, and its maximum is 21474836.47. A BIGINT's limits do not fit
            // and are narrowed.
            const std::int64_t inteiro = bruto / [&] {
                std::int64_t p = 1;
                for (int i = 0; i < casas; ++i)
                    p *= 10;
                return p;
            }();
            if (inteiro > kMaiorDecimal.toInt64() || inteiro < kMenorDecimal.toInt64())
                return bruto > 0 ? kMaiorDecimal : kMenorDecimal;
            return Decimal::fromScaled(bruto, casas, std::clamp(casas, Decimal::Scale, Decimal::MaxScale));
        }
        return bruto > 0 ? kMaiorDecimal : kMenorDecimal;
    };
    // The negative side reaches one unit further, as in two's complement; written this way it does
    // not overflow even for 64 bits.
    return Faixa{limite(-maior - 1), limite(maior)};
}

void confereFaixa(const Field &f, const Decimal &v)
{
    // A field without a range, such as a Float, passes unchecked. Both limits are themselves
    // allowed.
    const std::optional<Faixa> l = faixa(f);
    if (!l || (v >= l->minimo && v <= l->maximo))
        return;
    // The limits are shown with the column's own decimals, so an integer column shows none.
    const int casas = f.dataType() == FieldType::Numeric ? std::max(0, f.scale()) : 0;
    throw DataError(QStringLiteral("'%1' não é um valor válido para o campo '%2'. O intervalo permitido é de %3 a %4")
                        .arg(textoBr(v), f.displayLabel(), l->minimo.toBrString(casas), l->maximo.toBrString(casas)));
}

std::optional<qint64> inteiro(const QString &texto, qint64 minimo, qint64 maximo, const QString &rotulo)
{
    if (texto.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<QString> c = formaC(texto);
    if (!c)
        recusaNumero(texto);
    // The form is already known to be good, so a failure here means too many digits and is
    // reported as out of range.
    const std::optional<Decimal> d = Decimal::parse(*c, Decimal::MaxScale);
    auto foraDaFaixa = [&] {
        return DataError(QStringLiteral("'%1' não é um valor válido para o campo '%2'. O intervalo permitido é de %3 a %4")
                             .arg(texto.trimmed(), rotulo, Decimal(std::int64_t(minimo)).toBrString(0), Decimal(std::int64_t(maximo)).toBrString(0)));
    };
    if (!d)
        throw foraDaFaixa();
    // Compares the number with its truncated self: "5,0" passes as 5 and "1,5" is refused. Coming
    // before the range test, it gives a fraction the whole-number message even when it is also out
    // of range.
    if (d->rounded(0, Decimal::Rounding::TowardZero) != *d)
        throw DataError(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto.trimmed()));
    if (*d < Decimal(std::int64_t(minimo)) || *d > Decimal(std::int64_t(maximo)))
        throw foraDaFaixa();
    return d->toInt64();
}

std::optional<qint64> inteiroOuNada(const QString &texto, qint64 minimo, qint64 maximo)
{
    // The label is empty because the message is thrown away. Other exceptions than DataError still
    // reach the caller.
    try {
        return inteiro(texto, minimo, maximo, QString());
    } catch (const DataError &) {
        return std::nullopt;
    }
}

qint64 inteiroOuRecusa(const QString &texto, qint64 minimo, qint64 maximo, const QString &rotulo)
{
    const std::optional<qint64> n = inteiro(texto, minimo, maximo, rotulo);
    if (!n)
        recusaNumero(texto);
    return *n;
}

QVariant valor(const Field &f, const QString &texto)
{
    if (texto.trimmed().isEmpty())
        return {};
    const FieldType tipo = f.dataType();
    // Tested before the type, so the text of such a field is returned as typed, not parsed as a
    // date; texto() makes the same exception.
    if (f.mostraSoHora())
        return texto;
    if (isNumericType(tipo)) {
        // A NUMERIC is read with at least Decimal::Scale decimals, even when its column keeps
        // fewer. The other numeric types use the full precision, so that a fraction typed into an
        // integer field is seen and refused below.
        const int casas = tipo == FieldType::Numeric ? std::clamp(f.scale(), Decimal::Scale, Decimal::MaxScale)
                                                     : Decimal::MaxScale;
        const std::optional<QString> c = formaC(texto);
        if (!c)
            recusaNumero(texto);
        const std::optional<Decimal> d = Decimal::parse(*c, casas);
        if (!d) {
            // Digits enough to overflow any column: refused as out of range, not as letters.
            if (const std::optional<Faixa> l = faixa(f))
                throw DataError(QStringLiteral("'%1' não é um valor válido para o campo '%2'. O intervalo permitido é de %3 a %4")
                                    .arg(texto.trimmed(), f.displayLabel(), l->minimo.toBrString(0), l->maximo.toBrString(0)));
            recusaNumero(texto);
        }
        const bool inteiro = tipo == FieldType::SmallInt || tipo == FieldType::Integer || tipo == FieldType::BigInt;
        if (inteiro && d->rounded(0, Decimal::Rounding::TowardZero) != *d)
            throw DataError(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto.trimmed()));
        // Checked while still a Decimal, before the conversion to the type that the field takes.
        confereFaixa(f, *d);
        if (inteiro)
            return QVariant(qlonglong(d->toInt64()));
        if (tipo == FieldType::Float)
            return d->toDouble();
        return QVariant::fromValue(*d);
    }
    if (tipo == FieldType::Date || tipo == FieldType::DateTime) {
        const QString t = texto.trimmed();
        // The first blank parts date from time: "01/08/2026 10:30" gives "01/08/2026" and "10:30".
        const qsizetype espaco = t.indexOf(u' ');
        const QDate d = data(espaco < 0 ? t : t.left(espaco));
        if (!d.isValid())
            throw DataError(recusaData(t));
        // A timestamp typed without a time is midnight, which texto() in turn leaves out.
        if (espaco < 0)
            return tipo == FieldType::Date ? QVariant(d) : QVariant(QDateTime(d, QTime(0, 0)));
        const QString h = t.mid(espaco + 1).trimmed();
        QTime hora;
        // The formats are tried in order and the first that fits is kept; "9:05" is served by the
        // last one.
        for (const char *formato : {"HH:mm:ss", "HH:mm", "H:mm"})
            if (!hora.isValid())
                hora = QTime::fromString(h, QString::fromLatin1(formato));
        if (!hora.isValid())
            throw DataError(recusaData(t));
        // A date field drops the time, but only after it proved valid: "01/08/2026 abc" is refused
        // there too.
        return tipo == FieldType::Date ? QVariant(d) : QVariant(QDateTime(d, hora));
    }
    return texto;
}

QString texto(const QVariant &v, FieldType tipo)
{
    // NULL becomes an empty box, which valor() reads back as NULL.
    if (!v.isValid())
        return {};
    if (isNumericType(tipo)) {
        if (tipo == FieldType::Float)
            return textoBr(Convert::toDecimal(v, Decimal::MaxScale));
        return textoBr(Convert::toDecimal(v, Decimal::MaxScale));
    }
    if (tipo == FieldType::Date)
        return Convert::toDate(v).toString(QStringLiteral("dd/MM/yyyy"));
    if (tipo == FieldType::DateTime) {
        const QDateTime dt = Convert::toDateTime(v);
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
        // Seconds appear only when they are not zero; valor() reads both forms.
        return dt.toString(dt.time().second() ? QStringLiteral("dd/MM/yyyy HH:mm:ss") : QStringLiteral("dd/MM/yyyy HH:mm"));
    }
    return Convert::toString(v);
}

QString texto(const Field &f)
{
    if (f.mostraSoHora())
        return f.displayText();
    return texto(f.value(), f.dataType());
}

} // namespace ValorDigitado
