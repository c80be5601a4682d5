/*
 * The lookup of professionals is checked at two levels: plain tests call the static functions that
 * build the search condition and format phone numbers, and fixture tests drive the dialog against
 * professionals already in the database. In the fixture, digita() types a text, usuario holds the
 * checks made while the dialog is open, and escrito shows what the dialog wrote back to the search
 * box. The condition keeps the search text and the group apart from the SQL line, so quotes in
 * them need no doubling.
 */
#include "lookups/AmbienteConsultasDedicadas.h"
#include "lookups/TConsultaMedicos.h"

#include <QImage>

namespace {

class ConsultaMedicos : public ConsultaSemJanela<TConsultaMedicos> {
protected:
    // Photos come over the second connection; the last test passes a null one, and the list has to
    // work without it.
    TConsultaMedicos c{a.sgbd().TransFatura(), a.sgbd().TransImagens()};

    void SetUp() override
    {
        tocaSemJanela(c);
    }

    void digita(const QString &texto) { digitaEm(c, texto); }
    QStringList nomes() { return AmbienteConsultasDedicadas::coluna(c.Query1, "A_NOME"); }
};

TEST(CondicaoMedicos, PadraoDaBusca)
{
    // In a partial search a blank becomes %% and the whole text is wrapped in %, so "a b c" would
    // give %a%%b%%c%. Otherwise the text is a lower bound for the name, and an empty one lists
    // from the beginning. Blanks at the end are dropped in either form.
    const struct {
        const char *texto;
        bool parcial;
        const char *operador;
        const char *valor;
    } casos[] = {
        {"ana paula ferreira", true, "LIKE", "%ana%%paula%%ferreira%"},
        // Only the first three blanks become wildcards.
        {"a b c d e", true, "LIKE", "%a%%b%%c%%d e%"},
        // A leading "%" sends the text as typed, without a closing wildcard.
        {"%paula ", false, "LIKE", "%paula"},
        {"%paula", true, "LIKE", "%paula"},
        {"ana ", false, ">=", "ana"},
        {"", false, ">=", ""},
    };
    for (const auto &caso : casos) {
        const auto cond = TConsultaMedicos::montaCondicao(caso.texto, caso.parcial, false, "Todos");
        EXPECT_TRUE(cond.linha.startsWith(QStringLiteral("WHERE M.A_NOME ") + caso.operador)) << caso.texto;
        EXPECT_EQ(cond.busca, QString::fromUtf8(caso.valor)) << caso.texto;
        // The typed words must stay out of the SQL line; they are handed over in busca.
        EXPECT_FALSE(cond.linha.contains("paula")) << caso.texto;
    }
    const auto grupo = TConsultaMedicos::montaCondicao("x", false, true, "D'AVILA");
    EXPECT_TRUE(grupo.linha.endsWith(" AND ((M.ATIVO='S') OR (M.ATIVO IS NULL)) AND (G.A_NOMEGRUPO=:GRUPO)"));
    EXPECT_EQ(grupo.grupo, QStringLiteral("D'AVILA"));
}

TEST(CondicaoMedicos, Telefones)
{
    EXPECT_EQ(TConsultaMedicos::formataTelefone("31994561230"), QStringLiteral("(31)99456-1230"));
    // The punctuation is removed first, leaving 3132145001. Two digits go into the brackets, five
    // before the dash and four after it; with ten digits only three are left, and a blank fills
    // the fourth place.
    EXPECT_EQ(TConsultaMedicos::formataTelefone("(31)3214-5001"), QStringLiteral("(31)32145-001 "));
    EXPECT_EQ(TConsultaMedicos::formataTelefone(""), QString());
}

TEST_F(ConsultaMedicos, GrupoComACaixaVaziaListaOGrupoDoComecoDoAlfabeto)
{
    EXPECT_EQ(c.gruposProfissionais(),
              (QStringList{"Todos", "ENFERMEIROS", "FISIOTERAPEUTAS", "MÉDICOS DO CORPO CLÍNICO"}));
    usuario = [&] {
        // The search for z leaves no rows, so the names seen after the group change can only come
        // from a new query.
        digita("z");
        EXPECT_TRUE(nomes().isEmpty());
        // No ticks follow this change, so TipoProfissionalChange has to query by itself, using the
        // emptied box and not the earlier z.
        c.w_BuscaChange("");
        c.TipoProfissionalChange("ENFERMEIROS");
        EXPECT_EQ(nomes(), QStringList{"PATRÍCIA SOUZA REIS"});
        c.TipoProfissionalChange("Todos");
        EXPECT_EQ(nomes().value(0), QStringLiteral("ANA PAULA FERREIRA"));
    };
    c.Show();
}

TEST_F(ConsultaMedicos, InativoListadoSemSoAtivo)
{
    usuario = [&] {
        digita("f");
        EXPECT_FALSE(nomes().contains("FERNANDO BARRETO (DESLIGADO)"));
        // SoAtivos is a plain field and queries nothing when set; the next text has to differ from
        // "f" to bring the inactive row in.
        c.SoAtivos = false;
        digita("fe");
        EXPECT_EQ(nomes().value(0), QStringLiteral("FERNANDO BARRETO (DESLIGADO)"));
        EXPECT_EQ(c.Query1.fieldByName("ATIVO").asString(), QStringLiteral("N"));
        // Typing the same line again runs no query.
        int aberturas = 0;
        // Counts only the openings from here on: none for "fe ", which equals "fe" without its
        // blank, and one for the text with the quote.
        c.Query1.afterOpen.add(&c, [&](Dataset &) { ++aberturas; });
        digita("fe ");
        EXPECT_EQ(aberturas, 0);
        // A quote is searched for like any other character.
        EXPECT_NO_THROW(digita("d'avila"));
        EXPECT_EQ(aberturas, 1);
    };
    c.Show();
}

TEST_F(ConsultaMedicos, BuscaParcialERetornoDoCodigo)
{
    usuario = [&] {
        c.BuscaParcial = true;
        digita("paula ferreira");
        EXPECT_EQ(nomes(), QStringList{"ANA PAULA FERREIRA"});
        // Moving in the grid writes the name only in a start-at search.
        c.linhaAlterada(true);
        EXPECT_TRUE(escrito.isEmpty());
    };
    ASSERT_EQ(c.Show(), 1);
    EXPECT_EQ(c.A_MEDICOS(), QVariant(QStringLiteral("2")));
    EXPECT_EQ(c.Query1.fieldByName("ESPECIALIDADES").asString(), QStringLiteral("CIRURGIA GERAL"));
}

TEST_F(ConsultaMedicos, SetaParaCimaBuscaONomeAnterior)
{
    usuario = [&] {
        digita("JULIANA");
        // The name searched for heads its list, so the one before it is not in the grid and has to
        // be fetched separately. That step also reaches an inactive professional, whom the list
        // leaves out.
        c.DBGrid1KeyUp();
        EXPECT_EQ(escrito, QStringLiteral("FERNANDO BARRETO (DESLIGADO)"));
        c.BuscaParcial = false;
        // The argument decides: false leaves the box as it is, true writes the name of the current
        // row.
        c.linhaAlterada(false);
        EXPECT_EQ(escrito, QStringLiteral("FERNANDO BARRETO (DESLIGADO)"));
        c.linhaAlterada(true);
        EXPECT_EQ(escrito, c.Query1.fieldByName("A_NOME").asString());
    };
    c.Show();
}

TEST_F(ConsultaMedicos, FotoEEspecialidades)
{
    c.Show();
    const QStringList lista = nomes();
    const int carlos = lista.indexOf("CARLOS EDUARDO MENEZES");
    const int juliana = lista.indexOf("JULIANA COSTA LIMA");
    ASSERT_GE(carlos, 0);
    ASSERT_GE(juliana, 0);
    // foto takes a position in the current list, so the row is found by name first and no fixed
    // order is assumed.
    const auto foto = c.foto(carlos);
    ASSERT_TRUE(foto.has_value());
    // Decoding the bytes and comparing the size shows that a whole picture came back, not merely
    // some data.
    const QImage imagem = QImage::fromData(*foto);
    EXPECT_FALSE(imagem.isNull());
    EXPECT_EQ(imagem.size(), QSize(36, 48));
    // Without a photo row the card shows the placeholder.
    EXPECT_FALSE(c.foto(juliana).has_value());
    EXPECT_EQ(c.especialidades(1), QStringLiteral("CARDIOLOGIA, CLÍNICA MÉDICA"));
    EXPECT_EQ(c.especialidades(6), QString());
}

TEST_F(ConsultaMedicos, SemBancoDeImagensNaoHaFoto)
{
    TConsultaMedicos semImagens(a.sgbd().TransFatura(), nullptr);
    semImagens.Show();
    EXPECT_FALSE(semImagens.foto(0).has_value());
}

} // namespace
