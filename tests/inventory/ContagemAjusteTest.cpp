// The blind counts: the counts-to-quantity table, counter ranks and columns, and the database
// procedure every counter's write goes through.

#include "inventory/AmbienteAjuste.h"
#include "inventory/ContagemAjuste.h"

#include <gtest/gtest.h>

namespace {

// Checks the blind-count rules at two levels. Plain tests call ContagemAjuste for the quantity,
// the counter's rank and the visible columns, with no database, while the AjustaProcedureTest
// fixture drives the database procedure AJUSTA and reads the row back from AJUSTEITEM. Rank links
// the two: 1 to 3 names the count being written, and the same agreement rules show up in the
// stored quantity. This helper returns an optional so that present and missing counts can share
// one table.
std::optional<Decimal> d(int v)
{
    return Decimal(v);
}

} // namespace

// Rank 1 sets the quantity outright, rank 2 while no third count exists. Rank 3 looks for two
// equal counts, so 10, 12, 12 gives 12, and 10, 12, 11 leaves the quantity alone.
TEST(ContagemAjusteTest, CountsDecideTheQuantity)
{
    const auto nada = std::optional<Decimal>();
    struct Caso {
        const char *nome;
        int ordem;
        std::optional<Decimal> c1, c2, c3;
        std::optional<Decimal> quantidade; // empty: unchanged
    } casos[] = {
        {"first count always", 1, d(10), d(12), d(12), d(10)},
        {"first count missing reads 0", 1, nada, d(12), nada, d(0)},
        {"second count without a third", 2, d(10), d(12), nada, d(12)},
        {"second count while a third is there", 2, d(10), d(12), d(11), nada},
        {"second count missing", 2, d(10), nada, nada, nada},
        {"third agrees with second", 3, d(10), d(12), d(12), d(12)},
        {"third agrees with first", 3, d(10), d(12), d(10), d(10)},
        {"second agrees with first", 3, d(10), d(10), d(12), d(10)},
        {"all three differ", 3, d(10), d(12), d(11), nada},
        {"third with the second missing", 3, d(10), nada, d(10), nada},
        {"first missing, second and third agree", 3, nada, d(12), d(12), d(12)},
    };
    // Optionals are compared whole: an empty result equals an empty expectation, so "unchanged"
    // stays distinct from a quantity of 0.
    for (const Caso &c : casos)
        EXPECT_EQ(ContagemAjuste::Quantidade(c.ordem, c.c1, c.c2, c.c3), c.quantidade) << c.nome;
}

TEST(ContagemAjusteTest, ACounterSeesHisOwnCountOnly)
{
    EXPECT_EQ(ContagemAjuste::Ordem(7, 7, 0, 7), 1) << "first and third counter works as first";
    EXPECT_EQ(ContagemAjuste::Ordem(7, 3, 7, 0), 2);
    // Rank 0 means the user is none of the three counters, which is how the manager's view below
    // is selected.
    EXPECT_EQ(ContagemAjuste::Ordem(7, 3, 4, 5), 0);

    for (int ordem = 1; ordem <= 3; ++ordem) {
        SCOPED_TRACE(ordem);
        const ContagemAjuste::Colunas c = ContagemAjuste::ColunasVisiveis(ordem, true, true);
        EXPECT_EQ(c.cont1, ordem == 1);
        EXPECT_EQ(c.cont2, ordem == 2);
        EXPECT_EQ(c.cont3, ordem == 3);
        EXPECT_FALSE(c.inserirContagem || c.saldoDtAjuste || c.ajusteNecessario || c.saldoAgora);
    }

    // With rank 0 the second argument, false here and true in the loop above, goes with the second
    // count being hidden while the first and third are shown.
    const ContagemAjuste::Colunas gerente = ContagemAjuste::ColunasVisiveis(0, false, true);
    EXPECT_TRUE(gerente.cont1 && gerente.inserirContagem && gerente.saldoDtAjuste && gerente.saldoAgora);
    EXPECT_FALSE(gerente.cont2);
    EXPECT_TRUE(gerente.cont3);
}

class AjustaProcedureTest : public AmbienteAjuste {
protected:
    // The count is a QVariant so that a delete can pass null together with "S".
    void ajusta(qint64 numero, int produto, QVariant contagem, int ordem, const char *exclui, int usuario = 2,
                double saldo = 9)
    {
        le(a.dbs.zelva(), QStringLiteral("EXECUTE PROCEDURE AJUSTA(:N, :P, :C, :O, :E, :U, :S)"),
           {{QStringLiteral("N"), numero},
            {QStringLiteral("P"), produto},
            {QStringLiteral("C"), contagem},
            {QStringLiteral("O"), ordem},
            {QStringLiteral("E"), QString::fromLatin1(exclui)},
            {QStringLiteral("U"), usuario},
            {QStringLiteral("S"), saldo}});
    }
    // Puts the whole row in one string, with -1 for a missing count, so one comparison also
    // catches a change to a neighbouring column.
    QString linha(qint64 numero, int produto)
    {
        return le(a.dbs.zelva(), QStringLiteral("SELECT COALESCE(CONT01, -1) || '/' || COALESCE(CONT02, -1) || '/' || "
                                 "COALESCE(CONT03, -1) || '=' || QUANTIDADE || ' saldo ' || SALDO FROM AJUSTEITEM "
                                 "WHERE NUMERO = :N AND CODIGO = :P"),
                  {{QStringLiteral("N"), numero}, {QStringLiteral("P"), produto}})
            .toString();
    }
};

TEST_F(AjustaProcedureTest, ThreeCountersWriteOneRowAndADeleteClearsOnlyItsCount)
{
    const qint64 numero = criaAjuste();
    const int p = produto({QStringLiteral("GAZE")});
    ajusta(numero, p, 10, 1, "N");
    // The same count sent twice must update the existing row, hence the row count of 1 below.
    ajusta(numero, p, 10, 1, "N");
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM AJUSTEITEM WHERE NUMERO = :N"), {{QStringLiteral("N"), numero}}),
              1);
    EXPECT_EQ(linha(numero, p), QStringLiteral("10.0000/-1.0000/-1.0000=10.0000 saldo 9.0000"));
    ajusta(numero, p, 12, 2, "N", 3, 55);
    EXPECT_EQ(linha(numero, p), QStringLiteral("10.0000/12.0000/-1.0000=12.0000 saldo 9.0000"))
        << "a later counter keeps the balance taken when the row was made";
    ajusta(numero, p, 10, 3, "N", 1);
    EXPECT_EQ(linha(numero, p), QStringLiteral("10.0000/12.0000/10.0000=10.0000 saldo 9.0000"));
    // Clearing the third count leaves 10 and 12, which disagree; the quantity stays at the 10 set
    // before.
    ajusta(numero, p, QVariant(), 3, "S", 1);
    EXPECT_EQ(linha(numero, p), QStringLiteral("10.0000/12.0000/-1.0000=10.0000 saldo 9.0000"));
    EXPECT_EQ(conta(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM AJUSTEITEM WHERE NUMERO = :N"), {{QStringLiteral("N"), numero}}),
              1);
    // Ranks stop at 3, so a fourth is an error and not a silent no-op.
    EXPECT_ANY_THROW(ajusta(numero, p, 1, 4, "N"));
}
