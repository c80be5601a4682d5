#include "lookups/AmbienteConsultasDedicadas.h"
#include "lookups/TConsultaFin.h"

#include "data/DbError.h"

namespace {

class ConsultaFin : public ConsultaSemJanela<TConsultaFin> {
protected:
    TConsultaFin c{a.sgbd().TransFinanceiro(), a.sgbd().TransFatura()};

    void SetUp() override
    {
        tocaSemJanela(c);
    }

    void digita(const QString &texto) { digitaEm(c, texto); }

    QStringList coluna(const QString &campo) { return AmbienteConsultasDedicadas::coluna(*c.grade(), campo); }
};

TEST_F(ConsultaFin, NaturezasComGrupoDeTituloETitulosEmNegrito)
{
    c.Label3 = "CUSTOS";
    usuario = [&] {
        Dataset &ds = *c.grade();
        ASSERT_TRUE(ds.locate("CONTAS", "4.1.01"));
        EXPECT_EQ(ds.fieldByName("GRUPO").asString(), QStringLiteral("4.1 - MATERIAIS E MEDICAMENTOS"));
        EXPECT_TRUE(c.linhaEmNegrito(coluna("CONTAS").indexOf("4.1")));
        EXPECT_FALSE(c.linhaEmNegrito(ds.recNo() - 1));
        // An inactive nature is not listed at first.
        EXPECT_FALSE(coluna("A_NOME").contains("MANUTENÇÃO DE EQUIPAMENTOS"));
    };
    ASSERT_EQ(c.ShowModalParts(), 1);
    EXPECT_EQ(c.titulo(), QStringLiteral("Selecione uma Natureza de Operação"));
    EXPECT_EQ(c.le("Contas").toString(), QStringLiteral("4.1.01"));
    EXPECT_TRUE(c.le("CUSTO").isValid());
}

// Set by one screen for one showing: a later natures lookup from another screen lists every
// type again.
TEST_F(ConsultaFin, TipoDeContaValeSoParaAQueleUso)
{
    c.Label3 = "CUSTOS";
    c.wTipoContaContabil = "Despesa";
    QStringList contas;
    usuario = [&] { contas = coluna("CONTAS"); };
    c.ShowModalParts();
    ASSERT_FALSE(contas.isEmpty());
    for (const QString &conta : contas)
        EXPECT_TRUE(conta.startsWith(u'4')) << conta.toStdString();
    EXPECT_TRUE(c.wTipoContaContabil.isEmpty());

    usuario = [&] { contas = coluna("CONTAS"); };
    c.Show("ShowCUSTO");
    EXPECT_TRUE(contas.contains("3.1.01"));
    EXPECT_TRUE(contas.contains("4.1.01"));

    // A search keeps the type of the showing.
    c.wTipoContaContabil = "Receita";
    usuario = [&] {
        digita("a");
        contas = coluna("CONTAS");
    };
    c.Show("ShowCUSTO");
    ASSERT_FALSE(contas.isEmpty());
    for (const QString &conta : contas)
        EXPECT_TRUE(conta.startsWith(u'3')) << conta.toStdString();
}

struct CasoBusca {
    const char *tipo;
    const char *texto;
    bool parcial;
    bool soAtivo;
    const char *coluna;
    QStringList esperados; // exactly these, in order; a trailing "..." accepts more rows
};

class BuscaFin : public ConsultaFin, public ::testing::WithParamInterface<CasoBusca> {};

TEST_P(BuscaFin, ListaOEsperado)
{
    const CasoBusca &caso = GetParam();
    c.Label3 = QString::fromUtf8(caso.tipo);
    QStringList lista;
    usuario = [&] {
        c.BuscaParcial = caso.parcial;
        c.SoAtivo = caso.soAtivo;
        digita(QString::fromUtf8(caso.texto));
        lista = coluna(QString::fromLatin1(caso.coluna));
    };
    ASSERT_NO_THROW(c.Show(TConsultaFin::metodoDoTipo(c.Label3)));
    if (!caso.esperados.isEmpty() && caso.esperados.back() == QLatin1String("...")) {
        const QStringList inicio = caso.esperados.mid(0, caso.esperados.size() - 1);
        EXPECT_EQ(lista.mid(0, inicio.size()), inicio);
    } else {
        EXPECT_EQ(lista, caso.esperados);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, BuscaFin,
    ::testing::Values(
        // Partial (the start state): names that hold the text; the inactive one only without "Só Ativo".
        CasoBusca{"DEPTO", "compras", true, true, "A_NOME", {}},
        CasoBusca{"DEPTO", "compras", true, false, "A_NOME", {"COMPRAS COMPARTILHADAS (DESATIVADO)"}},
        // Start-at: from the text on, in name order, inactive rows too when "Só Ativo" is off.
        CasoBusca{"DEPTO", "compras", false, false, "A_NOME",
                  {"COMPRAS COMPARTILHADAS (DESATIVADO)", "FARMÁCIA", "INTERNAMENTO", "UTI ADULTO"}},
        // Accents are dropped before the search: "FARMACIA" comes before "FARMÁCIA".
        CasoBusca{"DEPTO", "farmácia", false, true, "A_NOME", {"FARMÁCIA", "INTERNAMENTO", "UTI ADULTO"}},
        // An apostrophe is a blank: the text is searched, nothing breaks.
        CasoBusca{"DEPTO", "uti'adulto", true, true, "A_NOME", {"UTI ADULTO"}},
        CasoBusca{"CUSTOS", "d'agua", true, true, "A_NOME", {}},
        // Blanks only: the kind from its first row.
        CasoBusca{"DEPTO", "   ", false, true, "A_NOME", {"ADMINISTRAÇÃO", "CENTRO CIRÚRGICO", "..."}},
        // Whatever the boxes say, activities are found by any part of their description.
        CasoBusca{"ATIVIDADEFEDERAL", "hospitalar", false, false, "CODIGO", {"8610101"}},
        // A leading "%" is plain text, and no blank becomes a wildcard.
        CasoBusca{"CUSTOS", "material limpeza", true, true, "A_NOME", {}},
        CasoBusca{"CUSTOS", "material de limpeza", true, true, "A_NOME", {"MATERIAL DE LIMPEZA E HIGIENE"}},
        CasoBusca{"Contas", "caixa", true, true, "A_NOME", {"..."}},
        CasoBusca{"ExternoNatureza", "aquisição de mat", false, true, "DESCRICAO",
                  {"AQUISIÇÃO DE MATERIAL HOSPITALAR", "AQUISIÇÃO DE MEDICAMENTOS", "..."}}));

TEST_F(ConsultaFin, BuscaVinculaOTextoLimpo)
{
    const TipoConsultaFin *t = TConsultaFin::tipo("CUSTOS", "ModalParts");
    ASSERT_TRUE(t);
    const auto b = TConsultaFin::montaBusca(*t, "Água D'Ouro  ", true, true);
    EXPECT_TRUE(b.executa);
    EXPECT_EQ(b.valor, QStringLiteral("%Agua D Ouro%"));
    EXPECT_FALSE(b.linha.contains("Ouro"));
    EXPECT_TRUE(b.linha.contains("LIKE"));
    EXPECT_TRUE(b.linha.endsWith(" AND ((ATIVO<>'N') OR (ATIVO IS NULL))"));
    EXPECT_FALSE(TConsultaFin::montaBusca(*t, "", true, true).executa);
    EXPECT_EQ(TConsultaFin::montaBusca(*t, "%x", false, false).valor, QStringLiteral("%x"));
}

TEST_F(ConsultaFin, SetaParaBaixoLevaAClassificacaoParaABusca)
{
    c.Label3 = "CUSTOS";
    usuario = [&] {
        const QStringList contas = coluna("CONTAS");
        c.w_BuscaKeyDown(false);
        EXPECT_EQ(escrito, contas.value(1));
        EXPECT_TRUE(c.BuscaAlterada);
    };
    c.ShowModalParts();
}

TEST_F(ConsultaFin, OrdenaPeloTituloDaColuna)
{
    c.Label3 = "CUSTOS";
    usuario = [&] {
        c.DBGrid1TitleClick("A_NOME");
        EXPECT_EQ(coluna("A_NOME").value(0), QStringLiteral("DESPESAS"));
        EXPECT_TRUE(c.grade()->selectSql().contains("ORDER BY A_NOME"));
        // A name that is no column of the list changes nothing.
        c.DBGrid1TitleClick("A_NOME; DROP");
        EXPECT_TRUE(c.grade()->selectSql().contains("ORDER BY A_NOME"));
    };
    c.ShowModalParts();
}

TEST_F(ConsultaFin, ContaBancariaFechaAoLerEPedeUmaLeituraSo)
{
    c.Label3 = "Contas";
    ASSERT_EQ(c.Show("ShowContas"), 1);
    EXPECT_EQ(c.grade(), &c.Query2);
    EXPECT_TRUE(c.le("CodigoConta").isValid());
    EXPECT_THROW(c.le("CodigoConta"), DataError);
    // ShowModalParts has no bank-account branch.
    EXPECT_EQ(c.ShowModalParts(), 1);
}

TEST_F(ConsultaFin, TiposDoBancoPrincipalLeemOBancoPrincipal)
{
    c.Label3 = "Usuário";
    QStringList nomes;
    usuario = [&] {
        nomes = coluna("A_NOME");
        digita("zz");
    };
    ASSERT_EQ(c.Show("ShowUsuario"), 1);
    EXPECT_FALSE(nomes.isEmpty());
    EXPECT_FALSE(c.le("CodigoUser").isValid());

    c.Label3 = "MatMed";
    usuario = nullptr;
    ASSERT_EQ(c.ShowModalParts(), 1);
    EXPECT_EQ(c.titulo(), QStringLiteral("Selecione um Mat/Med"));
    EXPECT_TRUE(c.grade()->findField("ULTPRECO"));
    EXPECT_TRUE(c.le("CodigoMM").isValid());
}

TEST_F(ConsultaFin, MetodoDeOutroTipoNaoMontaNada)
{
    c.Label3 = "DEPTO";
    c.Show("ShowDepto");
    c.Label3 = "Depto";
    c.Show("ShowDepto");
    EXPECT_EQ(c.tipoMontado()->rotulo, QStringLiteral("DEPTO"));
    EXPECT_FALSE(c.maiusculas());
    c.Label3 = "DAIH210";
    c.Show("ShowDaih210");
    EXPECT_TRUE(c.maiusculas());
}

} // namespace

namespace {

// A code typed into a box bound to a finance kind names its row, or nothing.
TEST_F(ConsultaFin, DescreveUmCodigoDigitado)
{
    const auto natureza = c.descreve("CUSTOS", "6");
    ASSERT_TRUE(natureza);
    EXPECT_EQ(natureza->value("CONTAS").toString(), QStringLiteral("4.1.01"));
    EXPECT_EQ(natureza->value("GRUPO").toString(), QStringLiteral("4.1 - MATERIAIS E MEDICAMENTOS"));
    EXPECT_FALSE(c.descreve("CUSTOS", "abc"));
    EXPECT_FALSE(c.descreve("CUSTOS", "999"));
    EXPECT_FALSE(c.descreve("CUSTOS", ""));
    const auto porClassificacao = c.descreve("CUSTOS", "4.1.02", "CONTAS");
    ASSERT_TRUE(porClassificacao);
    EXPECT_EQ(porClassificacao->value("A_NOME").toString(), QStringLiteral("MATERIAL MÉDICO-HOSPITALAR"));
    EXPECT_THROW(c.descreve("CUSTOS", "1", "CUSTOS = 1 OR 1"), DataError);
    EXPECT_EQ(c.descreve("ATIVIDADEFEDERAL", "8610101")->value("DESCRICAO").toString().left(12),
              QStringLiteral("Atividades d"));
    EXPECT_FALSE(c.descreve("Depto", "1"));
}

} // namespace
