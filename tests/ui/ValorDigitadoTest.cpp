/*
 * Checks the conversion between what a user types in a box and the value a field stores, in both
 * directions. Most tests walk a table of typed texts with the expected value or the exact refusal,
 * and a trace names the row that failed. Numbers and dates are first read on their own, then the
 * range is taken from a field's column, and then both are combined for whole fields. The last test
 * goes from a stored value to text and, for numbers, back again.
 */
#include "data/DbError.h"
#include "data/Field.h"
#include "ui/ValorDigitado.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Renders a value for comparison with the tables: a Decimal through its own toString(), which
// writes a decimal point, and other types through QVariant's conversion.
std::string texto(const QVariant &v)
{
    return v.metaType() == QMetaType::fromType<Decimal>() ? v.value<Decimal>().toString().toStdString()
                                                          : v.toString().toStdString();
}

// What each text reads as: the thousands point and the decimal comma as Brazilians write them;
// a point that groups no three digits is not guessed at.
TEST(ValorDigitado, NumbersAreReadAsBraziliansWriteThem)
{
    // In "1.180,5" the point groups three digits and is dropped and the comma becomes the decimal
    // mark, giving 1180.5. "1.18" has two digits after the point and "1.1800" four, so both are
    // refused rather than read as decimals. Blanks around the number are ignored, while a lone
    // sign or an empty text is no number.
    const struct {
        const char *digitado;
        const char *lido; // nullptr: refused
    } casos[] = {{"1.180", "1180"},       {"1,18", "1.18"},         {"1.180,5", "1180.5"},  {"100.570", "100570"},
                 {"1180", "1180"},        {"1,5", "1.5"},           {"-7", "-7"},           {" 12,25 ", "12.25"},
                 {"1.000.000", "1000000"}, {",5", "0.5"},           {"0,000001", "0.000001"}, {"+3", "3"},
                 {"1.5", nullptr},        {"1.18", nullptr},        {"1.1800", nullptr},    {"1,180,5", nullptr},
                 {"abc", nullptr},        {"12a", nullptr},         {"", nullptr},          {"-", nullptr},
                 {"1.180.5", nullptr},    {"1180,5.", nullptr},     {".180", nullptr}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.digitado);
        const std::optional<Decimal> d = ValorDigitado::numero(QString::fromUtf8(c.digitado));
        // The text after << is evaluated only when the expectation fails, that is, when d holds a
        // value, so an empty d is not dereferenced.
        if (!c.lido) {
            EXPECT_FALSE(d.has_value()) << d->toString().toStdString();
            continue;
        }
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(d->toString().toStdString(), c.lido);
    }
    try {
        // numero() answers a bad text with an empty optional; this variant throws, with the typed
        // text quoted in the message.
        ValorDigitado::numeroOuRecusa(QStringLiteral("abc"));
        ADD_FAILURE() << "letters taken as a number";
    } catch (const DataError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("'abc' não é um valor numérico válido"));
    }
}

// A whole number a screen reads from a box of its own (a filter's count or year): read as a bound
// box reads it, refused in the same words.
TEST(ValorDigitado, AWholeNumberOfABoxWithNoFieldIsReadAsABoundBoxReadsIt)
{
    // Rows have three outcomes: a number, a refusal, or neither for the blank text. "1.18" is not
    // a number at all, while "1,5" is one but not whole, so their messages differ. " 0 " and
    // "9.999" sit on the limits, which are included. The long run of nines is beyond a qint64 and
    // must still be reported as out of range, not as unreadable.
    const struct {
        const char *digitado;
        std::optional<qint64> lido;
        const char *recusa; // nullptr: taken
    } casos[] = {
        {"1.180", 1180, nullptr},
        {"2026", 2026, nullptr},
        {" 0 ", 0, nullptr},
        {"9.999", 9999, nullptr},
        {"", std::nullopt, nullptr},
        {"abc", std::nullopt, "'abc' não é um valor numérico válido"},
        {"1.18", std::nullopt, "'1.18' não é um valor numérico válido"},
        {"1,5", std::nullopt, "'1,5' não é um valor inteiro válido"},
        {"10000", std::nullopt, "'10000' não é um valor válido para o campo 'Ano'. O intervalo permitido é de 0 a 9.999"},
        {"-1", std::nullopt, "'-1' não é um valor válido para o campo 'Ano'. O intervalo permitido é de 0 a 9.999"},
        {"99999999999999999999999", std::nullopt,
         "'99999999999999999999999' não é um valor válido para o campo 'Ano'. O intervalo permitido é de 0 a 9.999"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.digitado);
        // A screen that asks again in its own words sees every refusal as none.
        EXPECT_EQ(ValorDigitado::inteiroOuNada(QString::fromUtf8(c.digitado), 0, 9999), c.lido);
        // Where an answer must be given, a blank is no number either.
        try {
            // Differs from inteiro() below only for the blank row: here it throws, and since that
            // row has no refusal of its own the handler supplies the expected words.
            EXPECT_EQ(ValorDigitado::inteiroOuRecusa(QString::fromUtf8(c.digitado), 0, 9999, QStringLiteral("Ano")), c.lido);
            EXPECT_EQ(c.recusa, nullptr);
        } catch (const DataError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.recusa ? c.recusa : "'' não é um valor numérico válido"));
        }
        try {
            // Here a blank gives an empty optional without throwing. If a row that should be taken
            // throws, its message is compared with an empty text and fails.
            EXPECT_EQ(ValorDigitado::inteiro(QString::fromUtf8(c.digitado), 0, 9999, QStringLiteral("Ano")), c.lido);
            EXPECT_EQ(c.recusa, nullptr) << "taken";
        } catch (const DataError &e) {
            EXPECT_EQ(e.message(), QString::fromUtf8(c.recusa ? c.recusa : ""));
        }
    }
}

TEST(ValorDigitado, DatesAreTypedWholeAndImpossibleOnesRefused)
{
    // A two-digit year belongs to the current century. Integer division drops the last two digits,
    // so 2026 gives 2000 and "26" means 2026; computing it keeps the test right in a later
    // century.
    const int seculo = QDate::currentDate().year() / 100 * 100;
    const struct {
        const char *digitado;
        QDate data; // invalid: refused
    } casos[] = {{"01/08/2026", QDate(2026, 8, 1)}, {"01082026", QDate(2026, 8, 1)}, {"1/8/2026", QDate(2026, 8, 1)},
                 {"29/02/2028", QDate(2028, 2, 29)}, {"01/08/26", QDate(seculo + 26, 8, 1)},
                 {"010826", QDate(seculo + 26, 8, 1)}, {"31/02/2026", {}}, {"29/02/2026", {}}, {"32/01/2026", {}},
                 {"00/01/2026", {}}, {"01/13/2026", {}}, {"31022026", {}}, {"01/08", {}}, {"0108202", {}},
                 {"ab/cd/efgh", {}}, {"", {}}, {"01/08/2026/1", {}}};
    // An invalid QDate equals another invalid one, so one comparison covers accepted and refused
    // rows. 29 February passes for 2028 and fails for 2026, which is no leap year. Without
    // separators the date needs six or eight digits, so the seven of "0108202" are refused, and
    // "01/08" is refused for lack of a year.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.digitado);
        EXPECT_EQ(ValorDigitado::data(QString::fromUtf8(c.digitado)), c.data);
    }
    EXPECT_EQ(ValorDigitado::recusaData(QStringLiteral("31/02/2026")),
              QStringLiteral("'31/02/2026' não é um valor de data e hora válido"));
}

// A field's range comes from its column: the storage under it and its decimals.
TEST(ValorDigitado, TheRangeComesFromTheColumn)
{
    // The limit is the largest integer of the storage divided by the power of ten of the decimals,
    // not the declared digits. Nine digits with two decimals use 32 bits: 2147483647 / 100 =
    // 21474836.47. Four digits use 16 bits: 32767 / 100 = 327.67. Eighteen digits use 64 bits,
    // where a Decimal's own limit can be reached first.
    const struct {
        FieldType tipo;
        int tamanho;
        int casas;
        const char *maximo;
    } casos[] = {{FieldType::SmallInt, 4, 0, "32767"},
                 {FieldType::Integer, 9, 0, "2147483647"},
                 {FieldType::Numeric, 9, 2, "21474836.47"},
                 {FieldType::Numeric, 9, 4, "214748.3647"},
                 {FieldType::Numeric, 4, 2, "327.67"},
                 {FieldType::Numeric, 18, 4, "922337203685477.5807"},
                 // Wider than a Decimal holds: a Decimal's own limit.
                 {FieldType::Numeric, 18, 2, "922337203685477.5807"},
                 {FieldType::BigInt, 18, 0, "922337203685477.5807"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.maximo);
        Field f(nullptr, QStringLiteral("QUANTIDADE"), c.tipo, c.tamanho);
        f.setScale(c.casas);
        const std::optional<ValorDigitado::Faixa> l = ValorDigitado::faixa(f);
        ASSERT_TRUE(l.has_value());
        EXPECT_EQ(l->maximo.toString().toStdString(), c.maximo);
        // Leaves room for the extra unit that signed storage has below zero: for SmallInt, -32768
        // passes against -32767 + 1 = -32766.
        EXPECT_LT(l->minimo, -l->maximo + Decimal(1));
        EXPECT_NO_THROW(ValorDigitado::confereFaixa(f, l->maximo));
        // One raw unit more must be refused. Rows already at the largest raw value skip this, as
        // the addition itself would overflow.
        if (l->maximo < Decimal::fromRaw(std::numeric_limits<std::int64_t>::max()))
            EXPECT_THROW(ValorDigitado::confereFaixa(f, l->maximo + Decimal::fromRaw(1)), DataError);
    }
    // A text column has no numeric range, which is reported as an empty optional instead of as
    // limits.
    Field texto(nullptr, QStringLiteral("A_NOME"), FieldType::String, 40);
    EXPECT_FALSE(ValorDigitado::faixa(texto).has_value());
}

// What a box's text writes into each kind of field, and the refusals in the user's words.
TEST(ValorDigitado, ATypedTextBecomesTheFieldsValueOrIsRefused)
{
    // Nine digits with four decimals reach 214748.3647, so "99.999" fits and "9.999.999" does not.
    // The display label is what the refusal must name; CODIGO below has none and is named by its
    // field name.
    Field quantidade(nullptr, QStringLiteral("QUANTIDADE"), FieldType::Numeric, 9);
    quantidade.setScale(4);
    quantidade.setDisplayLabel(QStringLiteral("Quantidade"));
    Field inteiro(nullptr, QStringLiteral("CODIGO"), FieldType::Integer, 9);
    Field data(nullptr, QStringLiteral("DATAENTR"), FieldType::Date, 0);
    Field momento(nullptr, QStringLiteral("DATAHORA"), FieldType::DateTime, 0);
    Field nome(nullptr, QStringLiteral("A_NOME"), FieldType::String, 40);
    // A row with neither valor nor recusa expects NULL, as the empty box does. Fourteen nines fit
    // a qint64 but not the 32-bit column and twenty fit neither, yet both must give the range
    // message. The same "1.180" is 1180 in a numeric field and stays as typed in a text field.
    const struct {
        const Field *campo;
        const char *digitado;
        const char *valor;    // as text; nullptr: NULL
        const char *recusa;   // set: refused with it
    } casos[] = {
        {&quantidade, "1.180", "1180", nullptr},
        {&quantidade, "1,5", "1.5", nullptr},
        {&quantidade, "", nullptr, nullptr},
        {&quantidade, "abc", nullptr, "'abc' não é um valor numérico válido"},
        {&quantidade, "99.999", "99999", nullptr},
        {&quantidade, "9.999.999", nullptr,
         "'9999999' não é um valor válido para o campo 'Quantidade'. O intervalo permitido é de -214.748,3648 a 214.748,3647"},
        {&inteiro, "1.180", "1180", nullptr},
        {&inteiro, "1,5", nullptr, "'1,5' não é um valor inteiro válido"},
        {&inteiro, "MED", nullptr, "'MED' não é um valor numérico válido"},
        {&inteiro, "99999999999999", nullptr,
         "'99999999999999' não é um valor válido para o campo 'CODIGO'. O intervalo permitido é de -2.147.483.648 a "
         "2.147.483.647"},
        {&inteiro, "99999999999999999999", nullptr,
         "'99999999999999999999' não é um valor válido para o campo 'CODIGO'. O intervalo permitido é de "
         "-2.147.483.648 a 2.147.483.647"},
        {&data, "01/08/2026", "2026-08-01", nullptr},
        {&data, "01082026", "2026-08-01", nullptr},
        {&data, "31/02/2026", nullptr, "'31/02/2026' não é um valor de data e hora válido"},
        {&momento, "01/08/2026 10:30", "2026-08-01T10:30:00.000", nullptr},
        {&momento, "01/08/2026 25:30", nullptr, "'01/08/2026 25:30' não é um valor de data e hora válido"},
        {&nome, "1.180", "1.180", nullptr},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.campo->fieldName().toStdString()) + " " + c.digitado);
        try {
            const QVariant v = ValorDigitado::valor(*c.campo, QString::fromUtf8(c.digitado));
            EXPECT_EQ(c.recusa, nullptr) << "taken as " << texto(v);
            if (!c.valor) {
                // NULL is an invalid QVariant; a zero or an empty string would be stored as a real
                // value.
                EXPECT_FALSE(v.isValid());
                continue;
            }
            // Dates are written in ISO form so that the table can compare them as text, with
            // milliseconds for a date and time.
            const std::string lido = v.typeId() == QMetaType::QDate       ? v.toDate().toString(Qt::ISODate).toStdString()
                                     : v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(Qt::ISODateWithMs).toStdString()
                                                                          : texto(v);
            EXPECT_EQ(lido, c.valor);
        } catch (const DataError &e) {
            // Stops the test with the message if a text that should have been taken was refused.
            ASSERT_NE(c.recusa, nullptr) << e.message().toStdString();
            EXPECT_EQ(e.message(), QString::fromUtf8(c.recusa));
        }
    }
}

// A box filled from a stored value reads back as the same value, however many decimals it has.
TEST(ValorDigitado, TheTextToTypeOverReadsBackAsTheStoredValue)
{
    // Six decimals, as many as the longest value below, so that reading the text back can't lose
    // digits to the field's scale.
    Field preco(nullptr, QStringLiteral("PRECO"), FieldType::Numeric, 18);
    preco.setScale(6);
    const struct {
        QVariant valor;
        FieldType tipo;
        const char *texto;
    } casos[] = {{QVariant::fromValue(Decimal(1180)), FieldType::Numeric, "1180"},
                 {QVariant::fromValue(Decimal::parse(u"100570.25").value()), FieldType::Numeric, "100570,25"},
                 {QVariant::fromValue(Decimal::parse(u"0.085", 6).value()), FieldType::Numeric, "0,085"},
                 {QVariant::fromValue(Decimal::parse(u"0.123456", 6).value()), FieldType::Numeric, "0,123456"},
                 {QVariant(1180), FieldType::Integer, "1180"},
                 {QVariant(2.5), FieldType::Float, "2,5"},
                 {QVariant(QDate(2026, 8, 1)), FieldType::Date, "01/08/2026"},
                 {QVariant(QDateTime(QDate(2026, 8, 1), QTime(10, 30))), FieldType::DateTime, "01/08/2026 10:30"},
                 {QVariant(), FieldType::Numeric, ""}};
    // The text has a decimal comma but no grouping points: 1180 gives "1180", not "1.180".
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        const QString t = ValorDigitado::texto(c.valor, c.tipo);
        EXPECT_EQ(t.toStdString(), c.texto);
        // Only numbers that hold a value are read back; the blank text of a NULL reads as NULL,
        // which has no Decimal to compare.
        if (c.tipo == FieldType::Numeric && c.valor.isValid())
            EXPECT_EQ(ValorDigitado::valor(preco, t).value<Decimal>(), c.valor.value<Decimal>());
    }
}

} // namespace
