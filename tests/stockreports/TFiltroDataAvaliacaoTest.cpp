/*
 * These tests drive the stock valuation filter from its button handler to the printed texts, over
 * a database filled with a small set of movements. The fixture inserts classes, products, entries
 * and issues, activates the filter and sets the period, so a test just changes choices and calls
 * BotaoSaidaClick. A run leaves its traces in three places that the checks read: the rows held by
 * the report, the texts and calls recorded by the output, and the query with its parameters in
 * Memo1. The clause builder is also tested alone, without a database.
 */
#include "ConsumoCC.h"

#include "stockreports/TFiltroDataAvaliacao.h"
#include "stockreports/TRelInventarioProcedureA.h"

#include "support/ScriptedPrompter.h"

#include "base/SilentAbort.h"
#include "core/TDados.h"
#include "core/TTabFiltroZelva.h"

namespace {

QString n(const char *t) { return QString::fromUtf8(t); }

// February 2026 in stock 1, valued at each product's last purchase price:
//   amoxicilina (medicine, class grouping " 72000001" with blanks): bought 40 at 2,00 and 10 at
//     2,50 in January, then a transfer entry at 9,00 that is no purchase; 28 issued in February;
//   buscopan (medicine): only a transfer entry, so no purchase price;
//   gaze (material): 3 issued in February without stock, bought later in stock 2 at 0,50;
//   algodao (material): issued without stock in January and again in February;
//   protese (material, OPME): bought 1 at 1500 in February.
struct Avaliacao : LivroMovimentos {
    int medicamentos = 0, materiais = 0;
    int gaze = 0, algodao = 0, protese = 0;
    // Declared before f, which is given its raw pointer: members are destroyed in reverse order,
    // so the filter goes first.
    std::unique_ptr<TTabFiltroZelva> tab;
    std::unique_ptr<TFiltroDataAvaliacao> f;
    SaidaGravada gravada;
    QStringList acessos;
    // Read by the callback during a run, so a test can flip it between two runs without rebuilding
    // the filter.
    bool inventario2 = false;

    Avaliacao()
    {
        // Inserts with key 0 and takes the real key from RETURNING, so no test depends on a fixed
        // class number.
        const auto classe = [&](const char *nome, const char *agrupamento) {
            return zelva(n("INSERT INTO CLASSES (CLASSE, NOME, AGRUPAMENTO) VALUES (0, :N, :A) RETURNING CLASSE"),
                         {{n("N"), n(nome)}, {n("A"), n(agrupamento)}})
                .toInt();
        };
        medicamentos = classe("MEDICAMENTOS", " 72000001 ");
        materiais = classe("MATERIAIS", "72140046");
        zelva(n("INSERT INTO GRUPO1 (A_GRUPO, A_NOME) VALUES (0, 'GERAL')"));
        const int unidade = zelva(n("INSERT INTO MEDIDAS (UNIDADE, NOME) VALUES (0, 'UN') RETURNING UNIDADE")).toInt();
        gaze = produto("GAZE ESTERIL", materiais);
        algodao = produto("ALGODAO", materiais);
        protese = produto("PROTESE DE QUADRIL", materiais);
        // These products already exist in the base fixture, so they are updated into their classes
        // instead of being inserted.
        for (int p : {amoxicilina, buscopan})
            zelva(n("UPDATE PRODUTOS SET TIPO = :T WHERE NUMERO = :P"), {{n("T"), medicamentos}, {n("P"), p}});
        zelva(n("UPDATE PRODUTOS SET TIPO = :T WHERE NUMERO = :P"), {{n("T"), materiais}, {n("P"), dipirona}});
        // There is no WHERE, so the whole product table gets the same unit and group. IIF sets 'S'
        // on the prosthesis and 'N' on the rest, which is what later separates OPME from the
        // materials.
        zelva(n("UPDATE PRODUTOS SET COD_EMBALAGEM = :U, GRUPO = (SELECT MIN(A_GRUPO) FROM GRUPO1), ORTESEPROTESE = "
                "IIF(NUMERO = :O, 'S', 'N')"),
              {{n("U"), unidade}, {n("O"), protese}});

        entrada(amoxicilina, {2026, 1, 10}, "40", "2");
        entrada(amoxicilina, {2026, 1, 20}, "10", "2,5");
        // The fifth argument "3" makes this the transfer entry. Its 5 units count in the opening
        // quantity, but its later date and higher price must not replace the 2,50 of the last
        // purchase.
        entrada(amoxicilina, {2026, 1, 25}, "5", "9", "3");
        entrada(buscopan, {2026, 1, 10}, "30", "3", "3");
        saida(algodao, {2026, 1, 20}, "2");
        entrada(protese, {2026, 2, 2}, "1", "1500");
        saida(amoxicilina, {2026, 2, 3}, "28");
        saida(gaze, {2026, 2, 15}, "3");
        saida(algodao, {2026, 2, 16}, "1");
        // Falls after the period and in stock 2, yet its 0,50 is the unit price expected for gaze
        // in February, while the closing quantity in stock 1 stays at -3.
        entrada(gaze, {2026, 3, 10}, "20", "0,5", "1", 2);

        ambiente.dados->w_NumFarmacia = 1;
        tab = std::make_unique<TTabFiltroZelva>(*ambiente.sgbd);
        f = std::make_unique<TFiltroDataAvaliacao>(*ambiente.dados, tab.get());
        f->setSaida(&gravada);
        // Grants each request and keeps the program name, so a test can check which right was
        // asked for and how many times.
        f->Acesso = [this](const QString &programa, int, int, int, const QString &) {
            acessos << programa;
            return true;
        };
        f->Inventario2TodosEstoques = [this] { return inventario2; };
        f->FormActivate();
        // The period is set after activation, so these dates stand whatever FormActivate puts in
        // the fields.
        f->w_Data1 = QDate(2026, 2, 1);
        f->w_Data2 = QDate(2026, 2, 28);
        f->Relatorio().Parametro = [](const QString &) { return QString(); };
    }
    // Goes through the click handler by control name, as a user's tick would, instead of writing a
    // field.
    void marca(const char *caixa, bool marcado = true) { f->CaixaClick(n(caixa), marcado); }
    // Looks in the rows of the latest run and returns the first match. A product without a row
    // gives an invalid QVariant.
    QVariant de(int produto, const char *coluna) const
    {
        const MemoryRowSource &m = f->Relatorio().linhas();
        for (int i = 0; i < m.rowCount(); ++i)
            if (m.at(i, m.indexOf(n("CODIGOMM"))).toInt() == produto)
                return m.at(i, m.indexOf(n(coluna)));
        return {};
    }
    double d(int produto, const char *coluna) const { return de(produto, coluna).value<Decimal>().toDouble(); }
    // Sorting makes the comparison independent of the report's order, so expected lists must be in
    // ascending product number. Duplicates are kept, and a product listed twice fails the check.
    std::vector<int> produtos() const
    {
        std::vector<int> p;
        const MemoryRowSource &m = f->Relatorio().linhas();
        for (int i = 0; i < m.rowCount(); ++i)
            p.push_back(m.at(i, m.indexOf(n("CODIGOMM"))).toInt());
        std::sort(p.begin(), p.end());
        return p;
    }
    // Adds the column over the product rows, so a category total is checked from its parts and not
    // from the printed figure.
    double soma(const char *coluna) const
    {
        double s = 0;
        const MemoryRowSource &m = f->Relatorio().linhas();
        for (int i = 0; i < m.rowCount(); ++i)
            s += m.at(i, m.indexOf(n(coluna))).value<Decimal>().toDouble();
        return s;
    }
};

} // namespace

TEST(TFiltroDataAvaliacao, ValoresAoPrecoDaUltimaCompraMarcasELegenda)
{
    Avaliacao a;
    a.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    // An ASSERT, because the checks below need the rows that a completed run leaves.
    ASSERT_EQ(a.gravada.chamadas, QStringList{n("tela")});
    EXPECT_EQ(a.acessos, QStringList{n("Inventário do Estoque")});
    TRelInventarioProcedureA &r = a.f->Relatorio();
    EXPECT_EQ(r.w_Titulo, n("Posicao Estoque UPC - 1 - FARMACIA"));

    // product, unit price, opening value, exits value, closing quantity and value, mark
    const struct {
        int produto;
        // For amoxicilina the opening quantity is 40 + 10 + 5 = 55, worth 55 x 2,50 = 137,50. The
        // 28 issued are worth 70, which leaves 27 units worth 67,50.
        double unitario, anterior, saidas, quantSaldo, saldo;
        // Both marked products close at -3: gaze opens at zero and has a price, algodao already
        // opens at -2 and has none. Buscopan shows that a missing price alone brings no mark.
        const char *marca;
    } linhas[] = {
        {a.amoxicilina, 2.5, 137.5, 70, 27, 67.5, ""},
        {a.buscopan, 0, 0, 0, 30, 0, ""},
        {a.gaze, 0.5, 0, 1.5, -3, -1.5, "**"},
        {a.algodao, 0, 0, 0, -3, 0, "#"},
        {a.protese, 1500, 0, 0, 1, 1500, ""},
    };
    for (const auto &l : linhas) {
        SCOPED_TRACE(l.produto);
        // The five cost columns must agree, since opening, entries and exits are valued at one
        // price per product.
        for (const char *c : {"CUSTOACALC", "CUSTOECALC", "CUSTOSCALC", "CUSTODCALC", "CUSTOTCALC"})
            EXPECT_DOUBLE_EQ(a.d(l.produto, c), l.unitario) << c;
        EXPECT_DOUBLE_EQ(a.d(l.produto, "ANTERIORTOTAL"), l.anterior);
        EXPECT_DOUBLE_EQ(a.d(l.produto, "SAIDATOTAL"), l.saidas);
        EXPECT_DOUBLE_EQ(a.d(l.produto, "QUANTSALDO"), l.quantSaldo);
        EXPECT_DOUBLE_EQ(a.d(l.produto, "SALDOTOTAL"), l.saldo);
        EXPECT_EQ(a.de(l.produto, "STATUSPRODUTOS").toString(), n(l.marca));
    }
    // categories: the blanks around the grouping code still count as medicines; OPME apart
    EXPECT_DOUBLE_EQ(a.soma("TOTALMEDICAMENTO"), 67.5);
    // The prosthesis belongs to the material class, but its 1500 counts under OPME alone.
    // Materials are left with gaze's -1,50, as algodao has no price.
    EXPECT_DOUBLE_EQ(a.soma("TOTALMATERIAL"), -1.5);
    EXPECT_DOUBLE_EQ(a.soma("TOTALORTESEPROTESE"), 1500);
    for (const char *t : {"Legenda:", "Total Geral:", "Total de Medicamento:", "OPME:", "Outros:", "Total Grupo de Produtos:",
                          "Posicao Estoque UPC - 1 - FARMACIA", "RelInventarioProcedure", "**", "#"})
        EXPECT_TRUE(a.gravada.textos.contains(n(t))) << t;

    // the medicines alone carry no mark: no legend
    FaixaFiltro &classe = *a.f->faixa(FaixaFiltro::Tipo::Classe);
    classe.Todos = false;
    // Equal ends narrow the range to a single class, which gives the "between" with the same key
    // twice checked below.
    classe.chave1 = classe.chave2 = a.medicamentos;
    a.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_EQ(a.produtos(), (std::vector<int>{a.amoxicilina, a.buscopan}));
    EXPECT_FALSE(a.gravada.textos.contains(n("Legenda:")));
    // the SQL tab: the text, the separator and the four parameters
    const QStringList &memo = a.f->Memo1;
    // Guards the fixed indexes below: 0 to 6 hold the query text, 7 the separator, 8 to 10 the
    // dates and the stock, and 11 the product clause.
    ASSERT_EQ(memo.size(), 12);
    EXPECT_EQ(memo[7], n("== Parametros ==============================================="));
    EXPECT_EQ(memo.mid(8, 3), (QStringList{n("01/02/2026"), n("28/02/2026"), n("1")}));
    EXPECT_EQ(memo[11], QStringLiteral("where (tipo between %1 and %1) ").arg(a.medicamentos));
}

TEST(TFiltroDataAvaliacao, ResumoSemMovimentoETodosOsEstoques)
{
    Avaliacao a;
    a.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    // A copy, because the next run records its own texts in the same object.
    const QStringList detalhado = a.gravada.textos;
    // summary: the same totals, no product rows
    a.f->w_ResumoClick(true);
    a.f->BotaoSaidaClick(FiltroRelatorio::TagImpressora);
    EXPECT_EQ(a.gravada.chamadas.last(), n("impressora"));
    EXPECT_FALSE(a.gravada.textos.contains(n("PROTESE DE QUADRIL")));
    for (const QString &t : detalhado) {
        // Having both a comma and a point picks out amounts of a thousand or more, such as
        // "1.500,00". The explicit check after the loop keeps the test from passing when no text
        // qualifies.
        if (t.contains(u',') && t.contains(u'.')) {
            EXPECT_TRUE(a.gravada.textos.contains(t)) << qPrintable(t);
        }
    }
    EXPECT_TRUE(a.gravada.textos.contains(n("1.500,00")));
    a.f->w_ResumoClick(false);

    // without movement for one run, then all products again
    a.marca("CheckBox8");
    a.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    // Buscopan has a transfer entry, but in January. Movement is judged within the period, so it
    // is listed beside dipirona, which has none.
    EXPECT_EQ(a.produtos(), (std::vector<int>{a.buscopan, a.dipirona}));
    a.marca("CheckBox8", false);
    a.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    // The five products of the scenario plus dipirona, which has no movement but still gets a row.
    EXPECT_EQ(a.produtos().size(), 6u);

    // all stocks: stok 0, and INVENTARIO2 where the installation says so
    a.f->w_TodosEstoquesClick(true);
    a.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_TRUE(a.f->Relatorio().w_Titulo.startsWith(n("Posicao Estoque UPC - 0")));
    EXPECT_EQ(a.f->Memo1[10], n("0"));
    // The parenthesis matters: "inventario(" does not match a call to inventario2.
    EXPECT_TRUE(a.f->Memo1[0].contains(n("from inventario(")));
    a.inventario2 = true;
    a.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_TRUE(a.f->Memo1[0].contains(n("inventario2(:inicio, :final, :stok, :CONSULTA) as INVENTARIO")));
    EXPECT_EQ(a.produtos().size(), 6u);
}

TEST(TFiltroDataAvaliacao, ClausulaDeProdutos)
{
    using E = TFiltroDataAvaliacao::Escolha;
    // The clauses are compared character by character, double spaces included. With the group flag
    // off its bounds 0 and 0 leave no trace, "07" keeps its leading zero because the code is
    // quoted as text, and the apostrophe in D'AGUA is doubled.
    const struct {
        E escolha;
        const char *clausula;
    } casos[] = {
        {{1, 3, false, 0, 0, false, false, false, false, {}}, "where (tipo between 1 and 3) "},
        {{1, 3, true, 10, 20, false, false, false, false, {}}, "where (tipo between 1 and 3)  and (grupo between 10 and 20)"},
        {{2, 2, false, 0, 0, true, true, true, true, "07"},
         "where (tipo between 2 and 2)  and ((ativo='S') or (ativo is null)) and (produtos.controlado='S') and "
         "(produtos.antibiotico='S') and (produtos.ccih='S') AND (produtos.SUBGRUPO='07' )"},
        {{1, 9, false, 0, 0, false, false, false, false, "D'AGUA"},
         "where (tipo between 1 and 9)  AND (produtos.SUBGRUPO='D''AGUA' )"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(TFiltroDataAvaliacao::Consulta(c.escolha), n(c.clausula));
}

TEST(TFiltroDataAvaliacao, SubGrupoDigitadoFicaUmLiteral)
{
    Avaliacao a;
    ScriptedPrompter prompter;
    QString foco;
    QObject::connect(a.f.get(), &FiltroRelatorio::focoPedido, [&](const QString &c) { foco = c; });
    a.f->TodosSubGrupo = false;
    a.f->w_SubGrupo = n("  ");
    // Blanks count as no choice. The message is shown and the focus requested before SilentAbort
    // ends the click, so nothing reaches the output.
    EXPECT_THROW(a.f->BotaoSaidaClick(FiltroRelatorio::TagTela), SilentAbort);
    EXPECT_TRUE(a.gravada.chamadas.isEmpty());
    EXPECT_EQ(prompter.texts(), QStringList{n("Favor selecionar um sub-grupo de produto")});
    EXPECT_EQ(foco, n("w_SubGrupo"));

    // a code that would close the literal and widen the condition never reaches the procedure
    a.f->w_SubGrupo = n("X' OR 'A'='A");
    // Cleared so that the next focus check proves a new request and not the one left by the first
    // refusal.
    foco.clear();
    EXPECT_THROW(a.f->BotaoSaidaClick(FiltroRelatorio::TagTela), SilentAbort);
    EXPECT_TRUE(a.gravada.chamadas.isEmpty());
    // Consulta would quote such a text, but the click demands an integer first and refuses the
    // code before any clause is run.
    EXPECT_EQ(prompter.texts().last(), n("'X' OR 'A'='A' não é um valor inteiro válido"));
    EXPECT_EQ(foco, n("w_SubGrupo"));
    a.zelva(n("UPDATE PRODUTOS SET SUBGRUPO = 7 WHERE NUMERO = :P"), {{n("P"), a.protese}});
    a.f->w_SubGrupo = n("7");
    // The same filter runs normally after two refusals, so an aborted click leaves it usable.
    a.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_EQ(a.produtos(), std::vector<int>{a.protese});
}

TEST(TFiltroDataAvaliacao, SubGrupoEscolhidoNaListaDoGrupoInicial)
{
    Avaliacao a;
    // Links the sub-group to its group by name. The code a product refers to goes in CODIGOANT,
    // while A_GRUPO is the row's own key.
    const auto subGrupo = [&](const char *nome, int codigo, const char *grupo) {
        a.zelva(n("INSERT INTO GRUPO2 (A_GRUPO, A_VINCULO, CODIGOANT, A_NOME) "
                  "VALUES (0, (SELECT A_GRUPO FROM GRUPO1 WHERE A_NOME = :G), :C, :N)"),
                {{n("G"), n(grupo)}, {n("C"), codigo}, {n("N"), n(nome)}});
    };
    // Must come before the sub-groups, because the subselect for "OUTRO" needs this row.
    a.zelva(n("INSERT INTO GRUPO1 (A_GRUPO, A_NOME) VALUES (0, 'OUTRO')"));
    subGrupo("SOROS", 12, "GERAL");
    subGrupo("AMPOLAS", 7, "GERAL");
    subGrupo("DE OUTRO GRUPO", 99, "OUTRO");
    // The fixture activated the form before these rows existed, so it is activated again with them
    // in place.
    a.f->FormActivate();
    const auto lista = [&] {
        QStringList r;
        for (const ItemLookup &i : a.f->itensSubGrupo())
            r << QString::number(i.chave.toInt()) + u' ' + i.nome;
        return r;
    };
    // every sub-group by name while the group range is whole
    EXPECT_EQ(lista(), (QStringList{n("7 AMPOLAS"), n("99 DE OUTRO GRUPO"), n("12 SOROS")}));
    // ticking "Todos" preselects the first sub-group of the range's first group
    a.f->TodosSubGrupoClick(false);
    // Unticked first so that the tick is a real change. The result is 7 because AMPOLAS comes
    // before SOROS by name, not because 7 is the lower code.
    a.f->TodosSubGrupoClick(true);
    EXPECT_EQ(a.f->w_SubGrupo, n("7"));
    // a narrowed group range: the pick offers that group's sub-groups only
    a.f->faixa(FaixaFiltro::Tipo::Grupo)->Todos = false;
    // The click follows the change of group range, and the list read next no longer offers code
    // 99.
    a.f->TodosSubGrupoClick(false);
    EXPECT_EQ(lista(), (QStringList{n("7 AMPOLAS"), n("12 SOROS")}));
    // The index counts from zero in the narrowed list, so 1 is SOROS with code 12.
    a.f->w_SubGrupoClick(1);
    EXPECT_EQ(a.f->w_SubGrupo, n("12"));

    a.zelva(n("UPDATE PRODUTOS SET SUBGRUPO = 12 WHERE NUMERO = :P"), {{n("P"), a.protese}});
    // The field is set directly, which leaves the code 12 just picked in place for the run.
    a.f->TodosSubGrupo = false;
    a.f->BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_EQ(a.produtos(), std::vector<int>{a.protese});
}
