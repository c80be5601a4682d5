// A stock with manual lot choice requires lot and expiry on every exit line; the product's lot
// obligations, when switched on, decide instead.

#include "AmbienteItensSaida.h"

namespace {

// Checks two separate moments of entering an exit line in a stock with manual lots: choosing the
// product, which decides whether LOTE and VALIDADE are required, and posting, which checks that
// the typed lot exists. The parameterized test reads the required flags and never posts. The table
// test posts real lines and compares the stored quantity and the message. Both change the stock
// and product flags in the database before calling Ativa on the screen.
struct CasoManual {
    // This text becomes part of the test's name, where the test framework accepts only letters and
    // digits and needs each name to be unique.
    const char *nome;
    bool obrigControlado;
    bool obrigatorio;
};

class LoteManualTest : public ItensSaidaTest, public ::testing::WithParamInterface<CasoManual> {};

TEST_P(LoteManualTest, EstoqueDeLoteManualExigeLoteSalvoObrigacaoLigada)
{
    const CasoManual &c = GetParam();
    executa(a.dbs.zelva(), QStringLiteral("UPDATE ESTOQUE SET RASTROMANUAL = 'S' WHERE ESTOQUE = 1"), {});
    const qint64 prod = produto();
    // All three marks are cleared so that the product falls under no lot obligation of its own.
    // Otherwise the fields could be required for a reason other than the stock's manual lots.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET CONTROLADO = 'N', ANTIBIOTICO = 'N', CONSIGNADO = 'N' WHERE NUMERO = :P"),
            {{QStringLiteral("P"), prod}});
    TCad_Saida &s = saidaVazia();
    s.Ativa();
    // The switches are set before the product is chosen, because the choice of product is what
    // settles the required flags read below.
    s.Itens.LoteObrigControlado = c.obrigControlado;
    s.Itens.LoteObrigConsig = false;
    s.Saida2.append();
    s.Saida2.fieldByName("CODIGOMM").setValue(prod);
    EXPECT_EQ(s.Saida2.fieldByName("LOTE").required(), c.obrigatorio);
    EXPECT_EQ(s.Saida2.fieldByName("VALIDADE").required(), c.obrigatorio);
    s.Saida2.cancel();
}

// With the obligations off, the manual stock alone makes both fields required. With the
// controlled-product obligation on, an ordinary product needs neither, although the stock is still
// manual.
INSTANTIATE_TEST_SUITE_P(Casos, LoteManualTest,
                         ::testing::Values(CasoManual{"SemObrigacoes", false, true},
                                           CasoManual{"ObrigacaoDeControladoParaProdutoComum", true, false}),
                         [](const auto &info) { return std::string(info.param.nome); });

// A lot typed on a line of a stock with manual lots must be one that stock holds for that
// product; elsewhere the lot is not looked up.
TEST_F(ItensSaidaTest, LoteInexistenteNoEstoqueERecusado)
{
    // The query joins product and lot into one value, for example 12|ABC, because le returns a
    // single value. The split must give exactly two parts, so an empty result or a lot that itself
    // contains the separator stops the test at the assertion.
    const QStringList partes =
        le(a.dbs.zelva(), QStringLiteral("SELECT FIRST 1 NUMERO || '|' || TRIM(LOTE) FROM ENTRA2 WHERE MOVSTOK = '1' AND TRIM(LOTE) <> '' "
                          "ORDER BY SEQUENCIA"))
            .toString()
            .split(u'|');
    ASSERT_EQ(partes.size(), 2) << "the demo stock holds lots";
    const qint64 prod = partes[0].toLongLong();
    const QString lote = partes[1];
    // The refusal for this product relies on the lot not being held for it as well, since the lot
    // is real and only the product differs.
    const qint64 outro =
        le(a.dbs.zelva(), QStringLiteral("SELECT FIRST 1 NUMERO FROM PRODUTOS WHERE NUMERO <> :P ORDER BY NUMERO"),
           {{QStringLiteral("P"), prod}})
            .toLongLong();
    // The marks are cleared on all products, because the cases use two different ones.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET CONTROLADO = 'N', ANTIBIOTICO = 'N', CONSIGNADO = 'N'"), {});
    const struct {
        const char *nome;
        const char *manual;
        qint64 produto;
        QString lote;
        bool aceito;
    } casos[] = {
        {"lote do estoque", "S", prod, lote, true},
        {"lote inventado", "S", prod, QStringLiteral("INVENTADO1"), false},
        {"lote de outro produto", "S", outro, lote, false},
        {"estoque sem lote manual", "N", prod, QStringLiteral("INVENTADO1"), true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        executa(a.dbs.zelva(), QStringLiteral("UPDATE ESTOQUE SET RASTROMANUAL = '%1' WHERE ESTOQUE = 1").arg(QLatin1String(c.manual)), {});
        TCad_Saida &s = saidaVazia();
        s.Ativa();
        // This prompter belongs to the fixture and collects messages from every case, so it is
        // emptied before each attempt.
        a.prompter.shown.clear();
        bool gravou = true;
        // The refusal may come from any step between the append and the post. Only SilentAbort
        // counts as a refusal; another exception leaves the test and fails it. After a refusal the
        // open line is cancelled.
        try {
            s.Saida2.append();
            s.Saida2.fieldByName("CODIGOMM").setValue(c.produto);
            s.Saida2.fieldByName("QUANTIDADE").setValue(1);
            s.Saida2.fieldByName("LOTE").setValue(c.lote);
            s.Saida2.fieldByName("VALIDADE").setValue(QDate(2030, 1, 1));
            s.Saida2.post();
        } catch (const SilentAbort &) {
            gravou = false;
            s.Saida2.cancel();
        }
        EXPECT_EQ(gravou, c.aceito) << a.prompter.texts().join(u'|').toStdString();
        EXPECT_EQ(quantidadeGravada(s), c.aceito ? 1.0 : 0.0);
        if (!c.aceito) {
            // The texts are joined and compared as a whole, so a second message would also fail
            // the case.
            EXPECT_EQ(a.prompter.texts().join(u'|'),
                      QStringLiteral("O lote %1 não existe para este produto neste estoque.").arg(c.lote));
        }
    }
}

} // namespace
