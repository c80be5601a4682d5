/*
 * Drives the TConsultaBrasIndice search through its event methods, with the timer ticked by hand.
 * SetUp adds rows and then activates the form; each test changes the three boxes through digita
 * and reads the ITEM column of Query1. The prompter records the messages shown, so tests can tell
 * a refused code from a search that was simply not made.
 */
#include "lookups/TConsultaBrasIndice.h"
#include "lookups/AmbienteConsultasDedicadas.h"
#include "support/ComandosSql.h"
#include "support/ScriptedPrompter.h"

namespace {

class BrasIndice : public ::testing::Test {
protected:
    // Declared before b, whose initializer takes its transaction from here; members are built in
    // declaration order.
    AmbienteConsultasDedicadas a;
    ScriptedPrompter prompter;
    TConsultaBrasIndice b{a.sgbd().TransFatura()};

    void SetUp() override
    {
        // The code is stored in different shapes: eight digits in TUSS, ten in TISS, and for
        // ZIDOVUDINA the bare 12345 in both. The searches below depend on these differences.
        executa(a.sgbd().TransFatura(), "INSERT INTO BRASINDICE (ITEM, APRESENTACAO, TUSS, TISS) VALUES ('ABACAVIR', 'CP', '00012345', NULL)");
        executa(a.sgbd().TransFatura(), "INSERT INTO BRASINDICE (ITEM, APRESENTACAO, TUSS, TISS) VALUES ('ZINCO', 'XPE', '00012345', NULL)");
        executa(a.sgbd().TransFatura(), "INSERT INTO BRASINDICE (ITEM, APRESENTACAO, TUSS, TISS) VALUES ('ZZ TESTE', 'AMP', NULL, '0000012345')");
        executa(a.sgbd().TransFatura(), "INSERT INTO BRASINDICE (ITEM, APRESENTACAO, TUSS, TISS) VALUES ('ZIDOVUDINA', 'CP', '12345', '12345')");
        executa(a.sgbd().TransFatura(), "INSERT INTO BRASINDICE (ITEM, APRESENTACAO) VALUES ('D''ÁGUA MINERAL', 'FR D''ÁGUA')");
        // Comes after the inserts because the first test counts the rows of this opening without
        // searching.
        b.FormActivate();
    }

    void digita(const QString &item, const QString &apresentacao, const QString &codigo)
    {
        b.w_NomeChange(item, apresentacao, codigo);
        for (int i = 0; i <= TConsultaBrasIndice::TicksAteBuscar; ++i)
            b.Timer1Timer();
    }
    QStringList itens() { return AmbienteConsultasDedicadas::coluna(b.Query1, "ITEM"); }
};

TEST_F(BrasIndice, CaixasSomamCondicoes)
{
    EXPECT_EQ(b.Query1.recordCount(), 11);
    // Item and presentation mean "from this text on", while the code must match in its zero-padded
    // form. "Z" with 12345 gives ZINCO (TUSS 00012345) and ZZ TESTE (TISS 0000012345), but not
    // ZIDOVUDINA, whose codes are unpadded. "z" with "b" drops ZZ TESTE because its AMP sorts
    // before B.
    const struct {
        const char *item, *apresentacao, *codigo;
        QStringList esperado;
    } casos[] = {
        {"Z", "", "12345", {"ZINCO", "ZZ TESTE"}},
        {"", "", "0012345", {"ABACAVIR", "ZINCO", "ZZ TESTE"}},
        {"", "XPE", "", {"ZINCO"}},
        {"z", "b", "", {"ZIDOVUDINA", "ZINCO"}},
        {"D'Á", "FR D'", "", {"D'ÁGUA MINERAL", "SORO FISIOLÓGICO 0,9%", "ZINCO"}},
        {"OMEPRAZOL", "", "", {"OMEPRAZOL", "SORO FISIOLÓGICO 0,9%", "ZIDOVUDINA", "ZINCO", "ZZ TESTE"}},
    };
    for (const auto &c : casos) {
        digita(QString::fromUtf8(c.item), QString::fromUtf8(c.apresentacao), QString::fromUtf8(c.codigo));
        EXPECT_EQ(itens(), c.esperado) << c.item << "/" << c.apresentacao << "/" << c.codigo;
    }
    EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(BrasIndice, CaixasVaziasOuCodigoInvalidoDeixamAUltimaLista)
{
    digita("Z", "", "");
    const QStringList antes = itens();
    digita("", "", "");
    EXPECT_EQ(itens(), antes);
    for (const char *codigo : {"12A", "1' or '1'='1"}) {
        digita("", "", QString::fromLatin1(codigo));
        EXPECT_TRUE(b.Query1.active());
        EXPECT_EQ(itens(), antes) << codigo;
    }
    // One message for each of the two bad codes, despite the many ticks, and none for the empty
    // boxes.
    ASSERT_EQ(prompter.shown.size(), 2u);
    EXPECT_EQ(prompter.shown.at(0).kind, Prompter::Kind::Error);
    // The condition is kept for the next activation; closing stops the timer.
    b.FormCloseQuery();
    EXPECT_FALSE(b.Timer1.isActive());
    b.FormActivate();
    EXPECT_EQ(itens(), antes);
}

} // namespace
