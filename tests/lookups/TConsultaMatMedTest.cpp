/*
 * Three product lookups on the stock database are checked: the main dialog with its name,
 * substance and drug reference tabs, the grid of products against cost centres, and the list of
 * generics that share a substance. The fixture inserts stocks, a unit, a substance and four
 * products; consulta() builds the main dialog at its first use, so a test can add rows or settings
 * before it exists. A modal run activates the form, calls usuario if one is set and closes the
 * form. The object outlives that run, and many tests go on searching and reading its datasets
 * after ShowModalParts has returned.
 */
#include "AmbienteEstoque.h"

#include "lookups/TConsultaMatMed.h"
#include "lookups/TConsultaMatMedCC.h"
#include "lookups/TGenerico.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Keys come from the generators: the rows are written in key order. Four stocks (the fourth inactive, the second tracing lots by hand and showing three
// decimals), one unit and products of types 1 and 2; the lookup runs in stock 2.
class ConsultaMatMedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        a.cria(QStringLiteral("2"));
        // The blank after ALMOXARIFADO has to be gone from the column title checked below. Stock 2
        // has a null ATIVO and still counts as active.
        a.zelva("INSERT INTO ESTOQUE (ESTOQUE, A_NOME, CASADECIMAL, RASTROMANUAL, ATIVO) VALUES (1, 'ALMOXARIFADO ', '0', 'N', 'S')");
        a.zelva("INSERT INTO ESTOQUE (ESTOQUE, A_NOME, CASADECIMAL, RASTROMANUAL, ATIVO) VALUES (2, 'FARMACIA', '3', 'S', NULL)");
        a.zelva("INSERT INTO ESTOQUE (ESTOQUE, A_NOME, CASADECIMAL, RASTROMANUAL, ATIVO) VALUES (3, 'UTI', '', 'N', 'S')");
        a.zelva("INSERT INTO ESTOQUE (ESTOQUE, A_NOME, CASADECIMAL, RASTROMANUAL, ATIVO) VALUES (4, 'FECHADO', '2', 'N', 'N')");
        a.zelva("INSERT INTO MEDIDAS (UNIDADE, NOME, FATOR) VALUES (1, 'UN', 1)");
        a.zelva("INSERT INTO SUBSTANCIAS (SUB_CODIX, SUB_DESC) VALUES (1, 'DIPIRONA')");
        produto(1, "DIPIRONA 500 MG", 1);
        produto(2, "DIPIRONA GOTAS", 2);
        produto(3, "D'AVILA POMADA", 1);
        produto(4, "PARACETAMOL 750 MG", 1);
    }

    // numero has to be the key the generator will hand out next, that is, products must be added
    // in the order 1, 2, 3 and so on. Otherwise balances and lots that refer to the number would
    // belong to another product.
    void produto(int numero, const char *nome, int tipo, const char *ativo = "S")
    {
        a.zelva(QStringLiteral("INSERT INTO PRODUTOS (NUMERO, A_NOME, TIPO, COD_EMBALAGEM, SUB_CODI, ATIVO) "
                               "VALUES (%1, '%2', %3, 1, 1, '%4')")
                    .arg(numero)
                    .arg(QString::fromUtf8(nome).replace(u'\'', QStringLiteral("''")))
                    .arg(tipo)
                    .arg(QString::fromUtf8(ativo)));
    }

    // The balance shown is ENTRADA less SAIDA, so 7.5 in and 1 out give 6.5. A product without a
    // row for a stock has a null balance there, not 0.
    void saldo(int indice, int produto, int estoque, const char *entrada, const char *saida = "0")
    {
        a.zelva(QStringLiteral("INSERT INTO PRODSTOK (INDICE, PRODUTO, STOK, ENTRADA, SAIDA) VALUES (%1, %2, %3, %4, %5)")
                    .arg(indice)
                    .arg(produto)
                    .arg(estoque)
                    .arg(QString::fromUtf8(entrada), QString::fromUtf8(saida)));
    }

    TConsultaMatMed &consulta()
    {
        // Later calls return the same object, so the text, the flags and the rows of one run are
        // still there in the next run of the same test.
        if (!c) {
            c = std::make_unique<TConsultaMatMed>(a.ambiente.sgbd->TransZelva(), a.ambiente.dados.get(), a.ambiente.ctx);
            c->exibeModal = [this] {
                c->FormActivate();
                // The default result is 2, unlike the kits' 1, so a test that expects an accepted
                // pick has to return 1 from usuario.
                const int r = usuario ? usuario() : 2;
                c->FormClose();
                return r;
            };
        }
        return *c;
    }

    void busca(const QString &texto)
    {
        // Going through consulta() means that even a first search creates the dialog if the test
        // has not done so yet.
        consulta().w_BuscaChange(texto);
        for (int i = 0; i <= TConsultaMatMed::TicksAteBuscar; ++i)
            consulta().Timer1Timer();
    }

    // The tabs have separate grids, so a test that has changed tab must name the one it wants to
    // read.
    QStringList nomes(int aba = TConsultaMatMed::NomeCadastrado)
    {
        return AmbienteEstoque::coluna(*consulta().grade(aba), QStringLiteral("A_NOME"));
    }

    AmbienteEstoque a;
    std::unique_ptr<TConsultaMatMed> c;
    std::function<int()> usuario;
};

TEST_F(ConsultaMatMedTest, BalanceColumnsOfTheActiveStocksWithTheRunningStockFirst)
{
    saldo(1, 1, 1, "5");
    saldo(2, 1, 2, "7.5", "1");
    // Stock 4 is inactive, so this balance of 9 must not bring a SALDO4 column.
    saldo(3, 1, 4, "9");
    saldo(4, 4, 3, "2");
    consulta().TeclaInicial = QStringLiteral("DIP");
    consulta().ShowModalParts();

    QStringList campos, titulos, formatos;
    for (const auto &col : consulta().colunasNome()) {
        campos << col.campo;
        titulos << col.titulo;
        formatos << col.formato;
    }
    // Three fixed columns come first, then the running stock 2 ahead of 1 and 3. A CASADECIMAL of
    // '3' becomes the format 0.###, while '0' and the empty value leave the format empty.
    EXPECT_EQ(campos, (QStringList{"NUMERO", "A_NOME", "UNDMEDIDAS", "SALDO2", "SALDO1", "SALDO3"}));
    EXPECT_EQ(titulos.mid(3), (QStringList{"FARMACIA", "ALMOXARIFADO", "UTI"}));
    EXPECT_EQ(formatos.mid(3), (QStringList{"0.###", "", ""}));

    Dataset &ds = consulta().Query1;
    EXPECT_EQ(ds.findField("SALDO4"), nullptr) << "an inactive stock has no balance";
    ASSERT_TRUE(ds.locate(QStringLiteral("NUMERO"), 1));
    EXPECT_DOUBLE_EQ(ds.fieldByName("SALDO1").asFloat(), 5);
    EXPECT_DOUBLE_EQ(ds.fieldByName("SALDO2").asFloat(), 6.5);
    EXPECT_TRUE(ds.fieldByName("SALDO3").isNull());
    ASSERT_TRUE(ds.locate(QStringLiteral("NUMERO"), 4));
    EXPECT_DOUBLE_EQ(ds.fieldByName("SALDO3").asFloat(), 2);
    EXPECT_EQ(ds.fieldByName("SALDO2").displayFormat(), QStringLiteral("0.###"));
}

TEST_F(ConsultaMatMedTest, CaptionsThatHideTheBalancesWhenTheCompanyAsks)
{
    a.parametro(QStringLiteral("NaoExibirSaldoSolicitacao"), QStringLiteral("S"));
    // 3 is the number of fixed columns, and 6 adds one for each of the three active stocks. The
    // parameter is on for all the captions, so the caption alone makes the difference.
    struct Caso {
        const char *tela;
        int colunas;
    } casos[] = {{"Pedido da Farmácia", 3}, {"Solicitação de Produtos", 3}, {"Entrada de Produtos", 6}};
    for (const Caso &k : casos) {
        // The same dialog is shown again under another caption, so the columns have to be worked
        // out at each opening.
        consulta().LabelTopo = QString::fromUtf8(k.tela);
        consulta().ShowModalParts();
        EXPECT_EQ(consulta().colunasNome().size(), k.colunas) << k.tela;
    }
}

TEST_F(ConsultaMatMedTest, ProductTypesOfUserIniRestrictTheListsExceptOnRequests)
{
    // DIPIRONA GOTAS is the one product of type 2, so whether it is listed tells if the
    // restriction is in force.
    a.userIni(QStringLiteral("[main]\ntipo='1'\n"));
    consulta().ShowModalParts();
    EXPECT_FALSE(nomes().contains(QStringLiteral("DIPIRONA GOTAS")));
    busca(QStringLiteral("DIP"));
    // PARACETAMOL 750 MG is missing as well, because BuscaParcial is on unless a test turns it
    // off. A search that starts at DIP would have listed it.
    EXPECT_EQ(nomes(), (QStringList{"DIPIRONA 500 MG"}));

    // The return request opens unrestricted, its first search restricts.
    consulta().LabelTopo = QStringLiteral("Solicitação de Devolução");
    consulta().TeclaInicial = QString();
    consulta().w_BuscaChange(QStringLiteral("DIP"));
    consulta().ShowModalParts();
    EXPECT_TRUE(nomes().contains(QStringLiteral("DIPIRONA GOTAS")));
    busca(QStringLiteral("DIP"));
    EXPECT_FALSE(nomes().contains(QStringLiteral("DIPIRONA GOTAS")));

    // The product request never restricts.
    consulta().LabelTopo = QStringLiteral("Solicitação de Produtos");
    busca(QStringLiteral("DIP"));
    EXPECT_TRUE(nomes().contains(QStringLiteral("DIPIRONA GOTAS")));

    // Without the key nothing is restricted; a list of no type restricts to nothing.
    a.userIni(QStringLiteral("[main]\n"));
    consulta().LabelTopo.clear();
    consulta().ShowModalParts();
    busca(QStringLiteral("DIP"));
    EXPECT_TRUE(nomes().contains(QStringLiteral("DIPIRONA GOTAS")));
    // This value is not a list of type numbers, so no type is taken from it and the restriction
    // matches no product. Had the text been copied into the condition, 1=1 would have listed them
    // all.
    a.userIni(QStringLiteral("[main]\ntipo=1) OR (1=1\n"));
    consulta().ShowModalParts();
    busca(QStringLiteral("DIP"));
    EXPECT_TRUE(nomes().isEmpty()) << qPrintable(nomes().join(u','));
}

TEST_F(ConsultaMatMedTest, SearchTextIsBoundInEveryForm)
{
    consulta().ShowModalParts();
    // The apostrophe sorts before the letters, so a list that starts at "D'A" holds all four
    // products, while the partial search keeps the one name containing it. "%GOTAS" shows that a
    // leading % searches inside the name even with BuscaParcial off.
    struct Caso {
        const char *texto;
        bool parcial;
        QStringList esperado;
    } casos[] = {
        {"D'A", false, {"D'AVILA POMADA", "DIPIRONA 500 MG", "DIPIRONA GOTAS", "PARACETAMOL 750 MG"}},
        {"D'A", true, {"D'AVILA POMADA"}},
        {"%GOTAS", false, {"DIPIRONA GOTAS"}},
        {"500 MG", true, {"DIPIRONA 500 MG"}},
    };
    for (const Caso &k : casos) {
        consulta().BuscaParcial = k.parcial;
        busca(QString::fromUtf8(k.texto));
        EXPECT_EQ(nomes(), k.esperado) << k.texto;
    }
}

TEST_F(ConsultaMatMedTest, UpAndDownPutTheRowsNameInTheBoxUnlessTheTextBeginsWithPercent)
{
    QString caixa;
    // No window is attached, so caixa plays the search box and receives the text the dialog asks
    // it to show.
    QObject::connect(&consulta(), &TConsultaMatMed::textoBuscaDefinido, [&](const QString &t) { caixa = t; });
    consulta().BuscaParcial = false;
    consulta().ShowModalParts();
    busca(QStringLiteral("DIP"));
    // false is Down and true is Up. Down leaves DIPIRONA 500 MG, the first name from DIP onward,
    // and reaches DIPIRONA GOTAS.
    consulta().w_BuscaKeyDown(false);
    EXPECT_EQ(caixa, QStringLiteral("DIPIRONA GOTAS"));
    EXPECT_TRUE(consulta().BuscaAlterada) << "the name reached arms the search";
    // Emptied so that a name written after this point would be noticed.
    caixa.clear();
    busca(QStringLiteral("%GOTAS"));
    consulta().w_BuscaKeyDown(true);
    EXPECT_TRUE(caixa.isEmpty());
    EXPECT_EQ(consulta().textoBusca(), QStringLiteral("%GOTAS"));
}

TEST_F(ConsultaMatMedTest, AnUntouchedDialogQueriesAgainAfterAThousandTicks)
{
    consulta().ShowModalParts();
    consulta().BuscaParcial = false;
    // The product is added after the list was opened, so it can appear only through a new query.
    // The loop stops one tick short of TicksAteRefrescar, and the single tick after it has to run
    // that query.
    produto(5, "AAS 100 MG", 1);
    for (int i = 0; i < TConsultaMatMed::TicksAteRefrescar - 1; ++i)
        consulta().Timer1Timer();
    EXPECT_FALSE(nomes().contains(QStringLiteral("AAS 100 MG")));
    consulta().Timer1Timer();
    EXPECT_TRUE(nomes().contains(QStringLiteral("AAS 100 MG")));
}

TEST_F(ConsultaMatMedTest, LotsOfTheProductArePickedByDoubleClick)
{
    // Two of the four lots may be listed: L0 has a quantity of 0, and OUTRO lies in stock 1. L2 is
    // inserted before L1 so that the expected order, L1 then L2, cannot come from the order of
    // insertion.
    a.zelva("INSERT INTO AJUSTELOTEVAL (INDICE, CODIGOMM, STOK, DATA, LOTE, VALIDADE, QUANTIDADE) "
            "VALUES (1, 1, 2, CURRENT_TIMESTAMP, 'L2', '2027-05-01', 4)");
    a.zelva("INSERT INTO AJUSTELOTEVAL (INDICE, CODIGOMM, STOK, DATA, LOTE, VALIDADE, QUANTIDADE) "
            "VALUES (2, 1, 2, CURRENT_TIMESTAMP, 'L1', '2027-01-01', 5)");
    a.zelva("INSERT INTO AJUSTELOTEVAL (INDICE, CODIGOMM, STOK, DATA, LOTE, VALIDADE, QUANTIDADE) "
            "VALUES (3, 1, 2, CURRENT_TIMESTAMP, 'L0', '2026-01-01', 0)");
    a.zelva("INSERT INTO AJUSTELOTEVAL (INDICE, CODIGOMM, STOK, DATA, LOTE, VALIDADE, QUANTIDADE) "
            "VALUES (4, 1, 1, CURRENT_TIMESTAMP, 'OUTRO', '2026-01-01', 8)");
    usuario = [&] {
        busca(QStringLiteral("DIPIRONA 5"));
        // Stock 2 has RASTROMANUAL 'S', which brings up the lots grid. From then on a pick has to
        // name a lot, so the double click on the product is refused.
        EXPECT_TRUE(consulta().gradeLotesVisivel());
        EXPECT_FALSE(consulta().DBGrid1DblClick()) << "the product grid no longer picks";
        EXPECT_EQ(AmbienteEstoque::coluna(consulta().LoteValidade, QStringLiteral("LOTE")),
                  (QStringList{"L1", "L2"}));
        // The step from L1 to L2 must still hold after the dialog closes, since the lot and its
        // expiry date are read from that row afterwards.
        consulta().LoteValidade.next();
        return consulta().GridProdutosDblClick() ? 1 : 2;
    };
    consulta().BuscaParcial = false;
    ASSERT_EQ(consulta().ShowModalParts(), 1);
    EXPECT_EQ(consulta().CodigoMM(), 1);
    EXPECT_EQ(consulta().LoteValidadeLOTE(), QStringLiteral("L2"));
    EXPECT_EQ(consulta().LoteValidadeVALIDADE().toDate(), QDate(2027, 5, 1));
}

TEST_F(ConsultaMatMedTest, AnEmptyListGivesNoProduct)
{
    consulta().ShowModalParts();
    busca(QStringLiteral("ZZZ"));
    // Without a current row there is no value at all, rather than a 0 that could pass for a
    // product number.
    EXPECT_EQ(consulta().CodigoMM(), std::nullopt);
    EXPECT_EQ(consulta().parametrosRazao(), std::nullopt);
}

TEST_F(ConsultaMatMedTest, SubstanceTabAndMiniDef)
{
    a.zelva("INSERT INTO DEF (CODIGO, DESCRICAO, FABRICANTE, BULA) VALUES (1, 'NOVALGINA', 'SANOFI', 'Tomar com agua')");
    consulta().ShowModalParts();
    consulta().PageControl1Change(TConsultaMatMed::PrincipioAtivo);
    busca(QStringLiteral("DIPI"));
    // The four products share substance 1, so DIPI finds them through DIPIRONA as the substance,
    // including those whose own names do not contain it.
    EXPECT_EQ(nomes(TConsultaMatMed::PrincipioAtivo).size(), 4);
    EXPECT_EQ(consulta().CodigoMM().has_value(), true);

    consulta().PageControl1Change(TConsultaMatMed::MiniDef);
    // This tab shows reference texts and gives no product back, so OK and the double click are
    // refused. Enter brings ContaTicks straight up to the search limit, which spares the user the
    // wait.
    EXPECT_FALSE(consulta().okHabilitado());
    EXPECT_FALSE(consulta().teclaEnter()) << "Enter searches instead of confirming";
    EXPECT_EQ(consulta().ContaTicks, TConsultaMatMed::TicksAteBuscar);
    busca(QStringLiteral("NOV"));
    EXPECT_EQ(consulta().bula(), QStringLiteral("Tomar com agua"));
    EXPECT_FALSE(consulta().DBGrid1DblClick());
}

TEST_F(ConsultaMatMedTest, LedgerOfTheCurrentProduct)
{
    saldo(1, 1, 2, "3");
    consulta().ShowModalParts();
    consulta().BuscaParcial = false;
    busca(QStringLiteral("DIPIRONA 5"));
    consulta().w_Data1 = QDate(2026, 1, 1);
    consulta().w_Data2 = QDate(2026, 1, 31);
    const auto r = consulta().parametrosRazao();
    ASSERT_TRUE(r.has_value());
    // The filter is text with a 0 in front of the number, so product 1 gives 01. The dates are
    // also handed over as text, day first: 31 January 2026 becomes 31/01/2026.
    EXPECT_EQ(r->filtro, QStringLiteral("where numero = 01"));
    EXPECT_EQ(r->data1, QStringLiteral("01/01/2026"));
    EXPECT_EQ(r->titulo, QStringLiteral("Razão de Produtos Estoque 2"));
    EXPECT_EQ(r->data2, QStringLiteral("31/01/2026"));
    EXPECT_EQ(r->estoque, 2);
    EXPECT_EQ(r->nome, QStringLiteral("DIPIRONA 500 MG"));
}

TEST(FormatoCasaDecimal, DecimalsOfAStock)
{
    // The digit gives the number of # after the point, so 5 yields five of them.
    EXPECT_EQ(FormatoCasaDecimal("1"), "0.#");
    EXPECT_EQ(FormatoCasaDecimal("5"), "0.#####");
    // Values just outside 1 to 5, an empty text, a letter and a number of two digits give an empty
    // format; 6 is not cut down to 5.
    for (const char *outro : {"0", "", "6", "a", "12"})
        EXPECT_EQ(FormatoCasaDecimal(QString::fromUtf8(outro)), QString()) << outro;
}

// Takes over the stocks and products of the other fixture under its own suite name; the dialogs
// below are built directly and not through consulta().
class ConsultaMatMedCCTest : public ConsultaMatMedTest {};

TEST_F(ConsultaMatMedCCTest, OneRowPerProductAndOneColumnPerCostCentreThatMovesStock)
{
    a.zelva("INSERT INTO CCUSTO (CCUSTO, A_NOME, MOVIMENTAESTOQUE, ATIVO) VALUES (1, 'UTI ', 'S', 'S')");
    a.zelva("INSERT INTO CCUSTO (CCUSTO, A_NOME, MOVIMENTAESTOQUE, ATIVO) VALUES (2, 'ADMINISTRACAO', 'N', 'S')");
    // A null MOVIMENTAESTOQUE counts as yes, so this centre gets a column, while centre 2 with its
    // 'N' gets none.
    a.zelva("INSERT INTO CCUSTO (CCUSTO, A_NOME, MOVIMENTAESTOQUE, ATIVO) VALUES (3, 'CENTRO CIRURGICO', NULL, 'S')");
    TConsultaMatMedCC cc(a.ambiente.sgbd->TransZelva());
    // Row 0 is the header, so four products make five rows, and they are there before FormActivate
    // is called. The centres stand by name, which puts CENTRO CIRURGICO before UTI although it was
    // inserted later.
    ASSERT_EQ(cc.Grid().size(), 5);
    EXPECT_EQ(cc.Grid().at(0), (QStringList{"Descrição do Produto", "Codigo", "CENTRO CIRURGICO", "UTI"}));
    EXPECT_EQ(cc.Grid().at(1), (QStringList{"D'AVILA POMADA", "3", "", ""})) << "no movement, no balance";

    cc.FormActivate();
    cc.w_BuscaChange(QStringLiteral("PARA"));
    for (int i = 0; i <= TConsultaMatMedCC::TicksAteBuscar; ++i)
        cc.Timer1Timer();
    ASSERT_EQ(cc.Grid().size(), 2);
    EXPECT_EQ(cc.Numero(), 4);
    cc.w_BuscaChange(QStringLiteral("ZZ"));
    for (int i = 0; i <= TConsultaMatMedCC::TicksAteBuscar; ++i)
        cc.Timer1Timer();
    // The header stays when nothing is found, so a size of 1 means an empty list, and Numero has
    // no value.
    EXPECT_EQ(cc.Grid().size(), 1);
    EXPECT_EQ(cc.Numero(), std::nullopt);
}

TEST_F(ConsultaMatMedCCTest, GenericsShareTheSubstanceAndShowThePurchasePriceAfterAPurchaseOrder)
{
    // Shares the substance with the others, so the generics list would grow to five if inactive
    // products were let in.
    produto(5, "DIPIRONA INATIVA", 1, "N");
    TGenerico g(a.ambiente.sgbd->TransZelva());
    // The parameter has to be set before FormActivate, which opens the queries with it. The four
    // generics include product 1 itself.
    g.MatMed.setParam(QStringLiteral("W_NUMERO"), QStringLiteral("1"));
    g.FormActivate();
    EXPECT_EQ(g.MatMed.fieldByName("SUB_DESC").asString(), QStringLiteral("DIPIRONA"));
    EXPECT_EQ(AmbienteEstoque::coluna(g.ListaGenerico, QStringLiteral("A_NOME")).size(), 4);
    EXPECT_FALSE(AmbienteEstoque::coluna(g.ListaGenerico, QStringLiteral("A_NOME")).contains("DIPIRONA INATIVA"));
    EXPECT_FALSE(g.ultCompraVisivel());
    // The purchase price follows Tipo at once; the form need not be activated again.
    g.Tipo = QStringLiteral("ZELVA");
    EXPECT_TRUE(g.ultCompraVisivel());
    g.FormClose();

    // A text that is no number has to end in two empty lists and not in a failing query: no
    // product is found, hence no substance to look for.
    g.MatMed.setParam(QStringLiteral("W_NUMERO"), QStringLiteral("abc"));
    g.FormActivate();
    EXPECT_TRUE(g.MatMed.isEmpty());
    EXPECT_TRUE(g.ListaGenerico.isEmpty());
}

} // namespace
