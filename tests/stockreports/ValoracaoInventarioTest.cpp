#include "stockreports/ValoracaoInventario.h"

#include <gtest/gtest.h>

namespace {

namespace V = ValoracaoInventario;

Decimal d(const char *texto) { return Decimal::parse(QString::fromLatin1(texto)).value(); }

} // namespace

TEST(ValoracaoInventario, ValorArredondaUmaVezParaParComDuasCasas)
{
    const struct {
        const char *custo, *quantidade, *valor;
    } casos[] = {
        {"1.2346", "3", "3.70"},    // 3.7038
        {"0.0125", "10", "0.12"},   // exactly 0.125: to the even neighbour
        {"0.0375", "10", "0.38"},   // exactly 0.375
        {"0.1251", "1", "0.13"},
        // 0.12500001 exactly: cut to four decimals first it would tie and fall to 0.12
        {"0.0001", "1250.0001", "0.13"},
        {"2", "-5", "0"},           // a negative quantity is worth nothing
        {"2.5", "0", "0"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(V::Valor(d(c.custo), d(c.quantidade)), d(c.valor)) << c.custo << " x " << c.quantidade;
}

TEST(ValoracaoInventario, SaldoAnteriorNegativoZeraAberturaEDevolucao)
{
    // opening -4, entries 10, exits 3, returns 2; costs 2, 3, 2.5, 2
    const V::Valores v = V::Valora({d("-4"), d("10"), d("3"), d("2")}, {d("2"), d("3"), d("2.5"), d("2")});
    EXPECT_EQ(v.anteriorTotal, Decimal());
    EXPECT_EQ(v.devolucaoTotal, Decimal()); // although a return quantity exists
    EXPECT_EQ(v.entradaTotal, d("30"));
    EXPECT_EQ(v.saidaTotal, d("7.5"));
    EXPECT_EQ(v.quantSaldo, d("5"));
    EXPECT_EQ(v.saldoTotal, d("22.5"));

    // the same return onto a positive opening counts
    const V::Valores p = V::Valora({d("4"), d("0"), d("0"), d("2")}, {d("2"), d("0"), d("0"), d("2")});
    EXPECT_EQ(p.devolucaoTotal, d("4"));
    EXPECT_EQ(p.saldoTotal, d("12"));
}

TEST(ValoracaoInventario, ReconciliacaoLevaADiferencaParaAsSaidas)
{
    const struct {
        const char *saida, *saldo;
        std::optional<const char *> fechamento;
        const char *esperado;
    } casos[] = {
        {"50", "100.02", "100.00", "50.02"}, // the printed row then balances at 100.00
        {"50", "100.02", "100.02", "50"},
        {"0.01", "100.02", "100.00", "0.01"}, // exits not above the difference stay
        {"30", "25", std::nullopt, "55"},      // no closing row counts as 0
        {"10", "25", std::nullopt, "10"},
        {"10", "25", "30", "5"},               // closing above the row: exits shrink
    };
    for (const auto &c : casos) {
        const std::optional<Decimal> f = c.fechamento ? std::optional(d(*c.fechamento)) : std::nullopt;
        EXPECT_EQ(V::Reconcilia(d(c.saida), d(c.saldo), f), d(c.esperado)) << c.saida << " " << c.saldo;
    }
}

TEST(ValoracaoInventario, MarcaNomeECategoria)
{
    EXPECT_EQ(V::Marca(QStringLiteral("S"), QStringLiteral("S")), QStringLiteral("#"));
    EXPECT_EQ(V::Marca(QStringLiteral("S"), QStringLiteral("N")), QStringLiteral("*"));
    EXPECT_EQ(V::Marca(QStringLiteral("N"), QStringLiteral("S")), QStringLiteral("**"));
    EXPECT_EQ(V::Marca(QStringLiteral("N"), QString()), QString());

    const QString longo = QString(60, QLatin1Char('X'));
    EXPECT_EQ(V::NomeProduto(QStringLiteral("A"), QStringLiteral("DIPIRONA")), QStringLiteral("A- DIPIRONA"));
    EXPECT_EQ(V::NomeProduto(QString(), longo), QString(40, QLatin1Char('X')));

    using C = V::Categoria;
    const struct {
        const char *ortese, *agrupamento;
        C categoria;
    } casos[] = {
        {"N", " 72000001", C::Medicamento}, // blanks around the code
        {"S", "72000001 ", C::OrteseProtese}, // the flag wins over the grouping
        {"N", "72140046", C::Material},
        {"", "72000009", C::Material},
        {"N", "", C::Outros},
        {"N", "72000003", C::Outros},
    };
    for (const auto &c : casos)
        EXPECT_EQ(V::CategoriaDe(QString::fromLatin1(c.ortese), QString::fromLatin1(c.agrupamento)), c.categoria)
            << c.ortese << "/" << c.agrupamento;
}
