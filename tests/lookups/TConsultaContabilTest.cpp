/*
 * Exercises TConsultaContabil, one lookup that serves several kinds of list, without opening its
 * window. Label3 picks the kind, Show or ShowModalParts runs the showing, and the usuario callback
 * plays the user while the list is up. What was chosen is read afterwards with le. Searches go
 * through digita, or through bare timer ticks where a test needs to prove that nothing is
 * searched.
 */
#include "lookups/AmbienteConsultasDedicadas.h"
#include "lookups/TConsultaContabil.h"

#include "data/DbError.h"

namespace {

class ConsultaContabil : public ConsultaSemJanela<TConsultaContabil> {
protected:
    // The three transactions come from the base class member a, which is already built when this
    // initializer runs.
    TConsultaContabil c{a.sgbd().TransContabil(), a.sgbd().TransFatura(), a.sgbd().TransPatrim()};

    void SetUp() override
    {
        tocaSemJanela(c);
    }

    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            c.Timer1Timer();
    }
    void digita(const QString &texto) { digitaEm(c, texto); }
    QStringList coluna(const QString &campo) { return AmbienteConsultasDedicadas::coluna(*c.grade(), campo); }
};

// The account code is compared as text: "211010001" is a liability, "2" itself too, "3" not.
TEST_F(ConsultaContabil, GrupoDeContasFiltraPeloTextoDoCodigo)
{
    // As text the first character decides, so "211010001" falls between "2" and "3", where a
    // numeric comparison would put it far above both. The empty lower bound of Ativo lets in any
    // code below "2".
    const struct {
        TConsultaContabil::Grupo grupo;
        QString de, ate; // de <= CONTAS < ate
    } casos[] = {
        {TConsultaContabil::Ativo, "", "2"},
        {TConsultaContabil::Passivo, "2", "3"},
        {TConsultaContabil::Receita, "3", "4"},
        {TConsultaContabil::Despesas, "4", "5"},
    };
    c.Label3 = "Resumido";
    for (const auto &caso : casos) {
        c.GrupodeContas = caso.grupo;
        QStringList contas;
        usuario = [&] { contas = coluna("CONTAS"); };
        c.Show("ShowResumido");
        // An empty list would let the loop below pass without checking a single account.
        ASSERT_FALSE(contas.isEmpty()) << caso.grupo;
        for (const QString &conta : contas)
            EXPECT_TRUE(conta >= caso.de && conta < caso.ate) << conta.toStdString();
        if (caso.grupo == TConsultaContabil::Passivo) {
            EXPECT_TRUE(contas.contains("2"));
            EXPECT_TRUE(contas.contains("211010001"));
        }
    }
    c.GrupodeContas = TConsultaContabil::Tudo;
    QStringList todas;
    usuario = [&] {
        todas = coluna("CONTAS");
        // Searching keeps the group.
        c.GrupodeContasClick(TConsultaContabil::Passivo);
        digita("f");
        for (const QString &conta : coluna("CONTAS"))
            EXPECT_TRUE(conta.startsWith(u'2')) << conta.toStdString();
    };
    c.Show("ShowResumido");
    EXPECT_TRUE(todas.contains("1") && todas.contains("421010001"));
}

// With nothing in the search box, choosing a group only records it: after three ticks the list
// still holds 211010001, a liability, although Ativo was chosen. The next typed text applies both
// conditions together.
TEST_F(ConsultaContabil, GrupoComACaixaVaziaNaoMudaALista)
{
    c.Label3 = "Contas";
    usuario = [&] {
        const QStringList antes = coluna("CONTAS");
        c.GrupodeContasClick(TConsultaContabil::Ativo);
        ticks(3);
        EXPECT_EQ(coluna("CONTAS"), antes);
        EXPECT_TRUE(antes.contains("211010001"));
        // The first text typed brings the group in.
        digita("c");
        // Inside the callback ASSERT leaves only the lambda, so the showing still ends normally
        // and the test goes on.
        ASSERT_FALSE(coluna("CONTAS").isEmpty());
        for (const QString &conta : coluna("CONTAS"))
            EXPECT_LT(conta, QStringLiteral("2"));
    };
    c.ShowModalParts();
    EXPECT_TRUE(c.grupoVisivel());
}

TEST_F(ConsultaContabil, TextoPostoPeloChamadorSoBuscaQuandoMudado)
{
    c.Label3 = "Resumido";
    c.setTextoBusca("FORNECEDORES");
    usuario = [&] {
        EXPECT_NE(coluna("NOME").value(0), QStringLiteral("FORNECEDORES"));
        // Text set by the caller counts as already there, so thirty ticks pass without a search.
        ticks(30);
        EXPECT_NE(coluna("NOME").value(0), QStringLiteral("FORNECEDORES"));
        // The trailing blank makes the text differ from the one set by the caller, which is enough
        // to start the search, and the blank does not stop FORNECEDORES from being found.
        digita("FORNECEDORES ");
        EXPECT_EQ(coluna("NOME").value(0), QStringLiteral("FORNECEDORES"));
    };
    c.Show("ShowResumido");
    EXPECT_EQ(c.le("Contas").toLongLong(), 211);
}

TEST_F(ConsultaContabil, BuscaVinculadaSemCuringaNoBranco)
{
    c.Label3 = "Resumido";
    usuario = [&] {
        digita("caixa");
        EXPECT_EQ(coluna("NOME").value(0), QStringLiteral("CAIXA GERAL"));
        c.BuscaParcial = true;
        digita("de medicamentos");
        EXPECT_EQ(coluna("NOME"), (QStringList{"CONSUMO DE MEDICAMENTOS", "ESTOQUE DE MEDICAMENTOS"}));
        // A blank stands for itself: "CONSUMO DE MEDICAMENTOS" has DE between the two words, so
        // this text is not part of it and nothing is listed.
        digita("consumo medicamentos");
        EXPECT_TRUE(coluna("NOME").isEmpty());
        // A quote is searched for like any other character.
        EXPECT_NO_THROW(digita("d'agua"));
        EXPECT_TRUE(coluna("NOME").isEmpty());
        // The typed text travels as a bound value, so it must not appear in the SQL itself.
        EXPECT_FALSE(c.grade()->selectSql().join(' ').contains("agua"));
    };
    c.Show("ShowResumido");
}

TEST_F(ConsultaContabil, HistoricosMostramOTextoSemBusca)
{
    c.Label3 = "Historico";
    usuario = [&] {
        EXPECT_FALSE(c.buscaVisivel());
        EXPECT_FALSE(c.memoVisivel());
        const QStringList textos = coluna("TRADUCAO");
        EXPECT_TRUE(textos.contains("TRANSFERÊNCIA ENTRE CONTAS BANCÁRIAS"));
    };
    ASSERT_EQ(c.Show("ShowHistorico"), 1);
    // This kind has its own dataset, so code that reads the rows must go through grade() and not
    // assume one fixed query.
    EXPECT_EQ(c.grade(), &c.Historic);
    EXPECT_TRUE(c.le("Historico").isValid());
}

TEST_F(ConsultaContabil, OutrosTiposNosSeusBancos)
{
    c.Label3 = "Patrim";
    c.Show("ShowPatrim");
    EXPECT_EQ(c.titulo(), QStringLiteral("Selecione um Equipamento"));
    EXPECT_TRUE(c.le("CodigoPatrim").isValid());
    // For this kind the value can be read once per showing; a second le throws, so a caller has to
    // keep the first result.
    EXPECT_THROW(c.le("CodigoPatrim"), DataError);

    c.Label3 = "Usuário";
    usuario = [&] {
        c.DBGrid1TitleClick("CODIGO");
        // Index 2 is the third line of the statement, where a click on a column title puts the
        // order.
        EXPECT_EQ(c.grade()->selectSql().value(2), QStringLiteral("ORDER BY CODIGO"));
        EXPECT_EQ(coluna("CODIGO").value(0), QStringLiteral("1"));
    };
    c.ShowModalParts();
    EXPECT_EQ(c.le("CodigoUser").toInt(), 1);

    c.Label3 = "REFERENCIAL";
    usuario = [&] { digita("caixa"); };
    c.Show("ShowREFERENCIAL");
    EXPECT_EQ(c.le("Referencial").toString(), QStringLiteral("1.01.01.01.00"));

    c.Label3 = "CENTROCUSTO";
    c.ShowModalParts();
    EXPECT_EQ(c.titulo(), QStringLiteral("Selecione um Centro de Custo"));
    EXPECT_FALSE(c.memoVisivel());
    EXPECT_TRUE(c.le("CCusto").isValid());
}

TEST_F(ConsultaContabil, MemoMostraAFuncaoDaConta)
{
    c.Label3 = "Resumido";
    usuario = [&] {
        digita("caixa");
        EXPECT_EQ(c.textoMemo(), QStringLiteral("Registra o numerário em poder da tesouraria."));
    };
    c.ShowModalParts();
    EXPECT_TRUE(c.memoVisivel());
}

TEST_F(ConsultaContabil, DescreveUmCodigoDigitado)
{
    // descreve needs no showing. Without a third argument the key is the internal code, so 13
    // finds account 211; naming CONTAS searches by account code instead.
    const auto conta = c.descreve("Resumido", 13);
    ASSERT_TRUE(conta);
    EXPECT_EQ(conta->value("CONTAS").toString(), QStringLiteral("211"));
    EXPECT_EQ(c.descreve("Resumido", "211010001", "CONTAS")->value("NOME").toString(),
              QStringLiteral("FORNECEDORES NACIONAIS"));
    // A key that cannot match gives an empty result, while a column not accepted as a key throws
    // DataError. Callers must handle the two differently.
    EXPECT_FALSE(c.descreve("Resumido", "x"));
    EXPECT_THROW(c.descreve("Resumido", "1", "FUNCAO"), DataError);
    EXPECT_TRUE(c.descreve("Patrim", 1));
}

} // namespace
