/*
 * Tests TConsultaConvenio, the lookup of health plans, with the usuario callback acting as the
 * user during Show. The tests cover the active-only filter, the timed search, the logos, the
 * returned code and the upward step from the search box. Query1 stays open after Show, so its rows
 * can still be read until CodigoConv is called.
 */
#include "lookups/AmbienteConsultasDedicadas.h"
#include "lookups/TConsultaConvenio.h"

#include <QImage>

namespace {

class ConsultaConvenio : public ConsultaSemJanela<TConsultaConvenio> {
protected:
    TConsultaConvenio c{a.sgbd().TransFatura()};
    int aberturas = 0;

    void SetUp() override
    {
        tocaSemJanela(c);
        // Counts each opening of Query1, the first list included, so tests compare with a count
        // taken during the showing instead of with zero.
        c.Query1.afterOpen.add(&c, [this](Dataset &) { ++aberturas; });
    }

    void digita(const QString &texto) { digitaEm(c, texto); }
    QStringList coluna(const char *campo) { return AmbienteConsultasDedicadas::coluna(c.Query1, campo); }
};

TEST_F(ConsultaConvenio, SoAtivoGuardaOsNormaisEOsSemSituacao)
{
    usuario = [&] {
        const QStringList nomes = coluna("A_NOME");
        EXPECT_TRUE(nomes.contains("CASSI"));
        EXPECT_TRUE(nomes.contains("UNIMED BELO HORIZONTE"));
        EXPECT_FALSE(nomes.contains("ASSIM SAÚDE"));
        EXPECT_FALSE(nomes.contains("GOLDEN CROSS"));
        // The list is read again at once, with no timer tick in between.
        c.w_AtivosClick(false);
        EXPECT_TRUE(coluna("A_NOME").contains("ASSIM SAÚDE"));
        EXPECT_TRUE(coluna("A_NOME").contains("GOLDEN CROSS"));
    };
    c.Show();
    // An empty situation gets the same text as "C".
    EXPECT_EQ(TConsultaConvenio::textoSituacao(""), QStringLiteral("Situação: NÃO TEM MAIS VINCULO (CANCELADO)"));
    EXPECT_EQ(TConsultaConvenio::textoSituacao("C"), QStringLiteral("Situação: NÃO TEM MAIS VINCULO (CANCELADO)"));
    EXPECT_EQ(TConsultaConvenio::textoSituacao("B"), QStringLiteral("Situação: BLOQUEADO TEMPORARIAMENTE"));
    EXPECT_EQ(TConsultaConvenio::textoSituacao("N"), QStringLiteral("Situação: NORMAL"));
}

TEST_F(ConsultaConvenio, BuscaSoQuandoALinhaMuda)
{
    c.TeclaInicial = "SUL";
    usuario = [&] {
        // The initial key is written into the box without marking the search as changed, so it
        // starts no query by itself.
        EXPECT_EQ(escrito, QStringLiteral("SUL"));
        EXPECT_FALSE(c.BuscaAlterada);
        const int antes = aberturas;
        digita("sul");
        EXPECT_EQ(coluna("A_NOME").value(0), QStringLiteral("SULAMÉRICA SAÚDE"));
        EXPECT_EQ(aberturas, antes + 1);
        // The same text again, or the box emptied: no query.
        digita("sul ");
        c.w_BuscaChange("");
        for (int i = 0; i < 30; ++i)
            c.Timer1Timer();
        EXPECT_EQ(aberturas, antes + 1);
        EXPECT_EQ(coluna("A_NOME").value(0), QStringLiteral("SULAMÉRICA SAÚDE"));
        // A quote is searched for like any other character.
        EXPECT_NO_THROW(digita("d'or"));
        EXPECT_EQ(aberturas, antes + 2);
        c.BuscaParcial = true;
        digita("saúde");
        EXPECT_EQ(coluna("A_NOME"), (QStringList{"BRADESCO SAÚDE", "SULAMÉRICA SAÚDE"}));
    };
    ASSERT_EQ(c.Show(), 1);
    // The initial key serves one showing and is then cleared.
    EXPECT_TRUE(c.TeclaInicial.isEmpty());
    // Reading the code closes Query1, so anything else needed from the row must be read before
    // this call.
    EXPECT_EQ(c.CodigoConv().toInt(), 4);
    EXPECT_FALSE(c.Query1.active());
}

TEST_F(ConsultaConvenio, LogoDecodificaEPlanoSemLogoFicaVazio)
{
    c.Show();
    const QStringList nomes = coluna("A_NOME");
    // logo takes a row position in the current list, which is why the index comes from names read
    // from that same list. QImage gives a null image when the bytes do not decode.
    const QImage logo = QImage::fromData(c.logo(nomes.indexOf("UNIMED BELO HORIZONTE")));
    EXPECT_FALSE(logo.isNull());
    EXPECT_EQ(logo.size(), QSize(64, 32));
    EXPECT_TRUE(c.logo(nomes.indexOf("PARTICULAR")).isEmpty());
}

TEST_F(ConsultaConvenio, ListaVaziaNaoDevolveCodigo)
{
    usuario = [&] { digita("zzz"); };
    c.Show();
    // With no row to choose, the result is an invalid QVariant, which a caller can tell apart from
    // a code of 0.
    EXPECT_FALSE(c.CodigoConv().isValid());
}

TEST_F(ConsultaConvenio, SetaParaCimaRespeitaSoAtivo)
{
    usuario = [&] {
        digita("CASSI");
        // The step goes by the text in the box and writes the preceding name there.
        c.DBGrid1KeyUp();
        EXPECT_EQ(escrito, QStringLiteral("BRADESCO SAÚDE"));
        c.SoAtivo = false;
        c.w_BuscaChange("CASSI");
        c.DBGrid1KeyUp();
        EXPECT_EQ(escrito, QStringLiteral("BRADESCO SAÚDE"));
        c.w_BuscaChange("GOLDEN CROSS");
        // With inactive plans allowed, GOLDEN CROSS steps back to CASSI. With active ones only,
        // IPSEMG also lands on CASSI, because the inactive GOLDEN CROSS between them is skipped.
        // No tick runs here, so the new box text alone decides.
        c.DBGrid1KeyUp();
        EXPECT_EQ(escrito, QStringLiteral("CASSI"));
        c.SoAtivo = true;
        c.w_BuscaChange("IPSEMG");
        c.DBGrid1KeyUp();
        EXPECT_EQ(escrito, QStringLiteral("CASSI"));
    };
    c.Show();
}

} // namespace
