/*
 * Runs four stock report filters (quantitative exits, movement by stock, requests, products
 * without movement) against a database filled with known movements, and compares what they print
 * with expected rows. The base fixture writes the ledger and keeps the generated numbers. Each
 * derived fixture adds one filter, hands it the recording output and sets the period. A test then
 * changes the filter's fields, clicks the output button with a screen or printer tag, and reads
 * the result from the recorded document or the report's row source. Filters are built after the
 * data and preset themselves on activation, so the fixtures set their own values afterwards.
 */
#include "LivroMovimentos.h"

#include "stockreports/TFiltroConsumo.h"
#include "stockreports/TFiltroDataPedido.h"
#include "stockreports/TFiltroDataSaida.h"
#include "stockreports/TFiltroProdSemMov.h"
#include "stockreports/TListaMovimentoEstoques.h"
#include "stockreports/TRelPedidos.h"
#include "stockreports/TRelProdSemMovimentarProcedure.h"
#include "stockreports/TRelacaoSaidasQuant.h"

#include "base/SilentAbort.h"
#include "core/IniFile.h"
#include "core/TTabFiltroZelva.h"
#include "data/Query.h"
#include "report/ReportColor.h"
#include "support/SaidaGravada.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

namespace {

// Literals go through UTF-8 so that accented texts such as "Relação de Saidas Estoque" compare
// equal to what the reports print.
QString n(const char *t) { return QString::fromUtf8(t); }
QString num(int v) { return QString::number(v); }

// March 2026 over five stocks, of which 1 (FARMACIA) and 4 (SATELITE CENTRO CIRURGICO) serve
// patients; 5 is inactive. Two cost centres (UTI ADULTO, CENTRO CIRURGICO).
//
//   entries:  amoxicilina 100 (stock 1), 50 (2), 20 (4); dipirona 30 (3)
//   exits:    amoxicilina 10 UTI (1, 10/03); dipirona 4 CENTRO CIRURGICO (1, 31/03 10:00);
//             buscopan 2 UTI adjusted (type 9, 1, 20/03); amoxicilina 5 (4, 12/03);
//             amoxicilina 3 (2, 15/03); amoxicilina 1 (1, 01/04: after the period)
//   returns:  amoxicilina 1 (1, 11/03)
//   requests: ANA amoxicilina 5 (1, 10/03) and dipirona 2 (1, 31/03 15:30); BRUNO buscopan 1
//             (1, 12/03); ANA buscopan 1 (2, 12/03); ANA (1, 01/04: after the period)
// Idle products of class PARADOS for June 2026, each last moved in stock 1: P40 on 21/05
// (and in stock 2 on 05/06), P100 on 22/03, P200 on 12/12/2025, P400 on 26/05/2025, NUNCA never
// (only its stock row); ATIVO moved on 10/06.
struct MovimentoEstoques : LivroMovimentos {
    int cc2 = 0;
    // Document numbers come from the database, so the tests compare with these fields and not with
    // fixed numbers.
    int s10 = 0, s31 = 0, sAjuste = 0, sEstoque4 = 0, sEstoque2 = 0, sAbril = 0;
    int pAna1 = 0, pAna2 = 0, pBruno = 0, pAnaEstoque2 = 0;
    int parados = 0, outros = 0;
    int p40 = 0, p100 = 0, p200 = 0, p400 = 0, nunca = 0, ativo = 0;
    // Filled at the end of the constructor. The derived fixtures pass the raw pointer to their
    // filters; since it is owned here in the base, it is destroyed after those filters.
    std::unique_ptr<TTabFiltroZelva> tabela;
    // The filters keep writing to this object through the pointer given to setSaida. As a base
    // member it outlives them.
    SaidaRelatorioGravada gravada;

    // MATCHING makes this overwrite a stock that already exists, so it also serves for stocks the
    // base ledger created. SALDONEGATIVO is set to 'S' for each stock written here, which lets
    // buscopan leave stocks it never entered.
    void estoque(int numero, const char *nome, const char *paciente, const char *ativo_ = "S")
    {
        zelva(n("UPDATE OR INSERT INTO ESTOQUE (ESTOQUE, A_NOME, PACIENTE, ATIVO, SALDONEGATIVO) "
                "VALUES (:E, :N, :P, :A, 'S') MATCHING (ESTOQUE)"),
              {{n("E"), numero}, {n("N"), n(nome)}, {n("P"), n(paciente)}, {n("A"), n(ativo_)}});
    }
    // Writes a request header and one product line, and returns the number the database gave the
    // header. The same date and time goes into both DATA and HORA, and the cost centre is the
    // first one, cc, so no request belongs to cc2.
    int pedido(int usuario, const QDateTime &quando, int estoque_, int produto, const char *qtde)
    {
        const int numero = zelva(n("INSERT INTO PV1 (NUMERO, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, ESTOQUE) "
                                   "VALUES (0, :CC, :D, :D, :U, :U, :E) RETURNING NUMERO"),
                                 {{n("CC"), cc}, {n("D"), quando}, {n("U"), usuario}, {n("E"), estoque_}})
                               .toInt();
        // The line is tied to its header by the number RETURNING gave back, so the header has to
        // be inserted first.
        zelva(n("INSERT INTO PV2 (SEQUENCIA, NUMERO, CODIGO, QUANTIDADE) VALUES (0, :N, :P, :Q)"),
              {{n("N"), numero}, {n("P"), produto}, {n("Q"), n(qtde)}});
        return numero;
    }
    // saida() takes no cost centre, so an exit is moved to another one after it has been written.
    void paraCusto(int custo, int codsaida)
    {
        zelva(n("UPDATE SAIDA1 SET CCUSTO = :C WHERE CODSAIDA = :S"), {{n("C"), custo}, {n("S"), codsaida}});
    }
    int classe(const char *nome)
    {
        return zelva(n("INSERT INTO CLASSES (CLASSE, NOME, ATIVO) VALUES (0, :N, 'S') RETURNING CLASSE"),
                     {{n("N"), n(nome)}})
            .toInt();
    }

    // The order matters: stocks come before the documents that use them, the existing products are
    // classed before the PARADOS ones are created, and the filter table is built last. Derived
    // fixtures construct their filters after this body has run, so they see the complete ledger.
    MovimentoEstoques()
    {
        estoque(1, "FARMACIA", "S");
        estoque(2, "ALMOXARIFADO", "N");
        estoque(3, "ALMOX. MANUTENCAO", "N");
        estoque(4, "SATELITE CENTRO CIRURGICO", "S");
        estoque(5, "FARMACIA ANTIGA", "N", "N");
        cc2 = zelva(n("INSERT INTO CCUSTO (CCUSTO, A_NOME) VALUES (0, 'CENTRO CIRURGICO') RETURNING CCUSTO")).toInt();

        entrada(amoxicilina, {2026, 3, 2}, "100", "1");
        entrada(amoxicilina, {2026, 3, 3}, "50", "1", "1", 2);
        entrada(amoxicilina, {2026, 3, 4}, "20", "1", "1", 4);
        entrada(dipirona, {2026, 3, 5}, "30", "1", "1", 3);
        s10 = saida(amoxicilina, {2026, 3, 10}, "10");
        s31 = saida(dipirona, {2026, 3, 31}, "4");
        // The one exit moved to cc2, so a range from cc2 to cc2 must select s31 alone.
        paraCusto(cc2, s31);
        // Type "9" marks the adjustment. The exit list shows it under choice 10 and leaves it out
        // under choice 2, and the consumption listing ignores it.
        sAjuste = saida(buscopan, {2026, 3, 20}, "2", 1, 0, 0, "9");
        sEstoque4 = saida(amoxicilina, {2026, 3, 12}, "5", 4);
        sEstoque2 = saida(amoxicilina, {2026, 3, 15}, "3", 2);
        // One day past the period, to catch an end limit that reaches into the next day.
        sAbril = saida(amoxicilina, {2026, 4, 1}, "1");
        devolucao(amoxicilina, {2026, 3, 11}, "1");

        pAna1 = pedido(ana, {{2026, 3, 10}, {10, 0}}, 1, amoxicilina, "5");
        // An afternoon hour on the last day: a limit compared as midnight of 31/03 would lose this
        // request.
        pAna2 = pedido(ana, {{2026, 3, 31}, {15, 30}}, 1, dipirona, "2");
        pBruno = pedido(bruno, {{2026, 3, 12}, {8, 0}}, 1, buscopan, "1");
        pAnaEstoque2 = pedido(ana, {{2026, 3, 12}, {9, 0}}, 2, buscopan, "1");
        // Midnight of 01/04 is the first instant after the period, so a limit that includes the
        // start of the next day would wrongly list it. Its number is not kept because no test
        // expects it.
        pedido(ana, {{2026, 4, 1}, {0, 0}}, 1, buscopan, "1");

        outros = classe("MEDICAMENTOS");
        parados = classe("PARADOS");
        // There is no WHERE, so every product existing at this point goes to MEDICAMENTOS. Run
        // after the next lines, it would also take the PARADOS products out of their class.
        zelva(n("UPDATE PRODUTOS SET TIPO = :C"), {{n("C"), outros}});
        p40 = produto("P40", parados);
        p100 = produto("P100", parados);
        p200 = produto("P200", parados);
        p400 = produto("P400", parados);
        nunca = produto("NUNCA", parados);
        ativo = produto("ATIVO", parados);
        // The numbers in the names are the days from the last stock 1 movement to 30/06/2026:
        // 21/05 gives 10 + 30 = 40 for P40, 22/03 gives 9 + 30 + 31 + 30 = 100 for P100, and
        // likewise 200 and 400.
        entrada(p40, {2026, 5, 21}, "5", "2");
        // This movement falls inside June but in stock 2, so P40 is idle when stock 1 is asked for
        // and not when all stocks are.
        entrada(p40, {2026, 6, 5}, "5", "2", "1", 2);
        entrada(p100, {2026, 3, 22}, "5", "2");
        entrada(p200, {2025, 12, 12}, "5", "2");
        entrada(p400, {2025, 5, 26}, "5", "2");
        entrada(ativo, {2026, 6, 10}, "5", "2");
        // A stock row without any document behind it, the case of a product that has no last
        // movement date to count from.
        zelva(n("INSERT INTO PRODSTOK (INDICE, PRODUTO, STOK) VALUES (0, :P, 1)"), {{n("P"), nunca}});

        tabela = std::make_unique<TTabFiltroZelva>(*ambiente.sgbd);
    }

    // The exits and their product lines as the last document printed them: "exit" rows hold
    // the exit's number, product rows "  product quantity".
    QStringList saidasImpressas() const
    {
        // Walks pages and bands in document order, so the result also shows that each product line
        // comes under its own exit.
        QStringList t;
        for (const ReportPage &p : gravada.doc.pages)
            for (size_t b = 0; b < p.bands.size(); ++b) {
                const BandType tipo = p.bands[b].type;
                // Titles, headers and footers are left out; an exit is a Detail band and its
                // products are SubDetail bands.
                if (tipo != BandType::Detail && tipo != BandType::SubDetail)
                    continue;
                const auto itens = p.itemsOf(int(b));
                // front() and back() below need at least one item.
                if (itens.empty())
                    continue;
                // An exit gives its first item, the number. A product gives its first and last
                // items, code and quantity, as in "  7 10,00" for a product with code 7.
                if (tipo == BandType::Detail)
                    t << itens.front()->text;
                else
                    t << n("  ") + itens.front()->text + u' ' + itens.back()->text;
            }
        return t;
    }
};

// ---------------------------------------------------------------- quantitative exit list

struct RelacaoSaidasQuant : MovimentoEstoques {
    // The base is complete when this member is initialised, so the database is filled and
    // tabela.get() already points to the table.
    TFiltroDataSaida f{*ambiente.dados, tabela.get()};
    RelacaoSaidasQuant()
    {
        f.setSaida(&gravada);
        // Activation presets fields of the filter, so the test period is set after it and cannot
        // be replaced by those presets.
        f.FormActivate();
        f.w_Data1 = QDate(2026, 3, 1);
        f.w_Data2 = QDate(2026, 3, 31);
    }
    // Turns off the choice of all products and gives one code. CheckBox4Click(true) goes back to
    // all of them.
    void escolheProduto(int codigo)
    {
        f.CheckBox4Click(false);
        f.w_Codigo = num(codigo);
    }
};

// Checks how type, product and period combine. The exits of stocks 2 and 4 and the one of April
// must be missing in every case, and no message may be shown.
TEST(RelacaoSaidasQuant, TipoProdutoEPeriodoEscolhemAsSaidas)
{
    RelacaoSaidasQuant r;
    const QString amox = n("  ") + num(r.amoxicilina) + n(" 10,00");
    const QString dip = n("  ") + num(r.dipirona) + n(" 4,00");
    const QString busc = n("  ") + num(r.buscopan) + n(" 2,00");
    // tipo is the position in the type combo, and produto 0 means all products. esperado has the
    // shape saidasImpressas() returns: exit numbers, each followed by its indented lines.
    const struct {
        int tipo;
        int produto;
        QStringList esperado;
    } casos[] = {
        // every type: this stock's exits of the period in date order, the last day's included
        {0, 0, {num(r.s10), amox, num(r.sAjuste), busc, num(r.s31), dip}},
        {1, 0, {num(r.s10), amox, num(r.sAjuste), busc, num(r.s31), dip}},
        {10, 0, {num(r.sAjuste), busc}},
        {2, 0, {num(r.s10), amox, num(r.s31), dip}},
        {3, 0, {}},
        // a product: every exit still listed, only its lines under them
        {0, r.amoxicilina, {num(r.s10), amox, num(r.sAjuste), num(r.s31)}},
        {0, r.dipirona, {num(r.s10), num(r.sAjuste), num(r.s31), dip}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(testing::Message() << "tipo " << c.tipo << " produto " << c.produto);
        r.f.ComboTipoSaida = c.tipo;
        // One filter serves all the cases, so each sets both type and product again; otherwise the
        // product chosen by an earlier case would carry over.
        if (c.produto)
            r.escolheProduto(c.produto);
        else
            r.f.CheckBox4Click(true);
        r.f.BotaoSaidaClick(FiltroRelatorio::TagTela);
        EXPECT_EQ(r.saidasImpressas(), c.esperado);
        EXPECT_TRUE(r.gravada.textos.contains(n("Relação de Saidas Estoque")));
    }
    EXPECT_TRUE(r.ambiente.prompter.shown.empty());
}

// Follows the cost centre range and the stock name into the printed header, first with a name in
// the configuration and then with no configuration at all.
TEST(RelacaoSaidasQuant, CentroDeCustoNomesEEstoqueNoCabecalho)
{
    RelacaoSaidasQuant r;
    QTemporaryDir dir;
    IniFile config(dir.filePath(n("config.ini")));
    config.writeString(n("estoque"), n("estoque1"), n("FARMACIA CENTRAL"));
    // The report asks for its configuration through this function, which returns a pointer to the
    // local config, so config has to outlive the outputs that use it.
    r.f.RelacaoSaidasQuant().Configuracao = [&config] { return &config; };
    FaixaFiltro &custos = *r.f.faixa(FaixaFiltro::Tipo::Custos);
    custos.TodosClick(false);
    // Both ends get the same code, which narrows the range to CENTRO CIRURGICO; the header must
    // then show that name twice.
    custos.SaiCodigo1(num(r.cc2));
    custos.SaiCodigo2(num(r.cc2));
    r.f.BotaoSaidaClick(FiltroRelatorio::TagImpressora);
    EXPECT_EQ(r.gravada.chamadas, QStringList{n("impressora")});
    EXPECT_EQ(r.saidasImpressas(), (QStringList{num(r.s31), n("  ") + num(r.dipirona) + n(" 4,00")}));
    EXPECT_EQ(r.gravada.de("w_Depto1"), QStringList{n("CENTRO CIRURGICO")});
    EXPECT_EQ(r.gravada.de("w_Depto2"), QStringList{n("CENTRO CIRURGICO")});
    EXPECT_EQ(r.gravada.de("Numero"), QStringList{n("1-FARMACIA CENTRAL")});
    EXPECT_EQ(r.gravada.de("w_DataInicial"), QStringList{n("01/03/2026")});

    // a stock without a name in config.ini prints its number alone; an empty period still prints
    // the frame
    custos.TodosClick(true);
    // The ledger has no exits on this single day, so the frame is printed without detail rows.
    r.f.w_Data1 = r.f.w_Data2 = QDate(2026, 2, 1);
    r.f.RelacaoSaidasQuant().Configuracao = [] { return nullptr; };
    r.f.BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_TRUE(r.saidasImpressas().isEmpty());
    EXPECT_EQ(r.gravada.de("Numero"), QStringList{n("1-")});
    EXPECT_TRUE(r.gravada.textos.contains(n("Até Departamento:")));
}

// The product's code reaches the exit lines' condition only as a whole number.
TEST(RelacaoSaidasQuant, CodigoDeProdutoQueNaoEInteiroERecusado)
{
    RelacaoSaidasQuant r;
    QSignalSpy foco(&r.f, &FiltroRelatorio::focoPedido);
    for (const char *codigo : {"", "  ", "abc", "1' OR '1'='1", "12;"}) {
        SCOPED_TRACE(codigo);
        // Cleared for each code so that texts() holds just the message of the current case.
        r.ambiente.prompter.shown.clear();
        r.f.CheckBox4Click(false);
        r.f.w_Codigo = n(codigo);
        r.f.BotaoSaidaClick(FiltroRelatorio::TagTela);
        ASSERT_EQ(r.ambiente.prompter.texts(), QStringList{n("Favor selecionar um produto")});
        // takeLast() below needs a recorded signal. Its argument is the name of the field that
        // should receive the focus.
        ASSERT_FALSE(foco.isEmpty());
        EXPECT_EQ(foco.takeLast().at(0).toString(), n("w_Codigo"));
    }
    // None of the five codes may have reached the output, neither screen nor printer.
    EXPECT_TRUE(r.gravada.chamadas.isEmpty());
    // a code with blanks around it is the product's
    r.f.w_Codigo = n(" ") + num(r.dipirona) + n(" ");
    r.f.BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_TRUE(r.saidasImpressas().contains(n("  ") + num(r.dipirona) + n(" 4,00")));
}

// ---------------------------------------------------------------- movement by stock

using Linhas = std::vector<QStringList>;

Linhas linhasMovimento(const ReportDocument &doc)
{
    Linhas l;
    for (const QStringList &celulas : linhasDetalhe(doc))
        l.push_back(celulas);
    return l;
}

// This filter takes no filter table and is not activated here; the output and the period are
// enough for its listings.
struct MovimentoPorEstoque : MovimentoEstoques {
    TFiltroConsumo f{*ambiente.dados};
    MovimentoPorEstoque()
    {
        f.setSaida(&gravada);
        f.w_Data1 = QDate(2026, 3, 1);
        f.w_Data2 = QDate(2026, 3, 31);
    }
};

// Compares headings, rows, titles and row colours of both listings. For amoxicilina, consumption
// is 10 - 1 returned = 9 in stock 1 and 5 in stock 4, total 14; the 3 from stock 2 stay out
// because it serves no patients. Buscopan has no row, its March exit being an adjustment.
TEST(TListaMovimentoEstoques, ColunasPorEstoqueNasDuasListagens)
{
    MovimentoPorEstoque m;
    const QString amox = num(m.amoxicilina), dip = num(m.dipirona);
    // Pads the headings to the ten columns of the report: two stocks plus eight blanks for
    // consumption, five plus five for entries.
    const auto vazias = [](int k) { return QStringList(k, QString()); };
    // A row has thirteen cells: product code, name, ten stock quantities and the total. In the
    // entries, amoxicilina adds 100 + 50 + 20 = 170, and P100 appears because its entry of 22/03
    // falls in this period too.
    const struct {
        QString caption;
        const char *titulo, *rodape;
        QStringList colunas;
        Linhas linhas;
    } casos[] = {
        // consumption: exits less returns of the patients' stocks, adjustments aside
        {TFiltroConsumo::Consumo,
         " Lista de Consumo",
         "xListadeTodosConsumos",
         QStringList{n("FARMACIA"), n("SATELITE CENTR")} + vazias(8),
         {{amox, n("AMOXICILINA 500 MG"), n("9"), n("5"), n("0"), n("0"), n("0"), n("0"), n("0"), n("0"), n("0"),
           n("0"), n("14")},
          {dip, n("DIPIRONA GOTAS"), n("4"), n("0"), n("0"), n("0"), n("0"), n("0"), n("0"), n("0"), n("0"), n("0"),
           n("4")}}},
        // entries: every stock, active or not
        {TFiltroConsumo::Entradas,
         " Lista de Entradas (Quantidades)",
         "xListadeTodosEntradas",
         QStringList{n("FARMACIA"), n("ALMOXARIFADO"), n("ALMOX. MANUTEN"), n("SATELITE CENTR"), n("FARMACIA ANTIG")}
             + vazias(5),
         {{amox, n("AMOXICILINA 500 MG"), n("100"), n("50"), n("0"), n("20"), n("0"), n("0"), n("0"), n("0"), n("0"),
           n("0"), n("170")},
          {dip, n("DIPIRONA GOTAS"), n("0"), n("0"), n("30"), n("0"), n("0"), n("0"), n("0"), n("0"), n("0"), n("0"),
           n("30")},
          {num(m.p100), n("P100"), n("5"), n("0"), n("0"), n("0"), n("0"), n("0"), n("0"), n("0"), n("0"), n("0"),
           n("5")}}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caption.toStdString());
        // The caption selects the listing the button produces, so it must be set before the click.
        m.f.Caption = c.caption;
        m.f.BotaoSaidaClick(FiltroRelatorio::TagTela);
        TListaMovimentoEstoques &lista =
            c.caption == TFiltroConsumo::Consumo ? m.f.ListaConsumo() : m.f.ListaEntradas();
        EXPECT_EQ(lista.titulos(), c.colunas);
        QStringList impressas;
        // Reads the headings back from the printed fields w_Estoque1 to w_Estoque10. value(0)
        // gives an empty text when a field printed nothing, which matches the padding of colunas.
        for (int k = 1; k <= 10; ++k)
            impressas << m.gravada.de(QStringLiteral("w_Estoque%1").arg(k).toLatin1().constData()).value(0);
        EXPECT_EQ(impressas, c.colunas);
        EXPECT_EQ(linhasMovimento(m.gravada.doc), c.linhas);
        EXPECT_TRUE(m.gravada.textos.contains(n(c.titulo)));
        EXPECT_TRUE(m.gravada.textos.contains(n(c.rodape)));
        EXPECT_EQ(m.gravada.doc.pages.at(0).size.width(), 297);
        // the rows alternate from light green
        const auto detalhes = m.gravada.doc.pages.at(0).bandsOf(BandType::Detail);
        ASSERT_GE(detalhes.size(), 2u);
        EXPECT_EQ(detalhes[0]->background, ReportColor::fromTColor(14548957));
        EXPECT_EQ(detalhes[1]->background, QColor(Qt::white));
    }
    EXPECT_EQ(m.gravada.chamadas, (QStringList{n("tela"), n("tela")}));

    // printing, and a period without movement still printing the frame
    m.f.w_Data1 = m.f.w_Data2 = QDate(2026, 2, 1);
    // The caption is still the one of the last case, so this prints the entries listing.
    m.f.BotaoSaidaClick(FiltroRelatorio::TagImpressora);
    EXPECT_EQ(m.gravada.chamadas.last(), n("impressora"));
    EXPECT_TRUE(linhasMovimento(m.gravada.doc).empty());
    EXPECT_TRUE(m.gravada.textos.contains(n("Estoques")));
}

// With more stocks than columns the first ten by number are shown, each cut to 14 characters;
// a stock that does not serve patients never heads a consumption column.
TEST(TListaMovimentoEstoques, DezEstoquesNoMaximo)
{
    MovimentoPorEstoque m;
    // Together with stocks 1 to 5 this makes fifteen. "SATELITE NUMERO 10" is cut to "SATELITE
    // NUMER", as are the other new names, so the headings cannot tell these stocks apart and the
    // quantities below have to.
    for (int e = 6; e <= 15; ++e)
        m.estoque(e, QStringLiteral("SATELITE NUMERO %1").arg(e).toUtf8().constData(), "S");
    // Stock 9 stays active, so its absence from the consumption columns depends on PACIENTE alone.
    m.zelva(n("UPDATE ESTOQUE SET ATIVO = 'S', PACIENTE = 'N' WHERE ESTOQUE = 9"));
    // Each movement has a different quantity (7, 8, 3, 6, 1), so a figure in a column, or a wrong
    // total, shows which stock it came from.
    m.entrada(m.buscopan, {2026, 3, 6}, "7", "1", "1", 10);
    m.entrada(m.buscopan, {2026, 3, 6}, "8", "1", "1", 11);
    m.saida(m.buscopan, {2026, 3, 7}, "3", 14);
    m.saida(m.buscopan, {2026, 3, 7}, "6", 15);
    m.saida(m.buscopan, {2026, 3, 7}, "1", 9);
    Transaction &tr = m.ambiente.sgbd->TransZelva();

    const QStringList entradas = TListaMovimentoEstoques::TitulosEstoques(tr, TListaMovimentoEstoques::Tipo::Entradas);
    ASSERT_EQ(entradas.size(), 10);
    EXPECT_EQ(entradas.at(9), n("SATELITE NUMER"));
    EXPECT_EQ(entradas.at(4), n("FARMACIA ANTIG"));
    const QStringList consumo = TListaMovimentoEstoques::TitulosEstoques(tr, TListaMovimentoEstoques::Tipo::Consumo);
    // 1, 4, 6, 7, 8, 10, 11, 12, 13, 14 (15 is the eleventh): stock 9 serves no patients
    EXPECT_EQ(consumo, (QStringList{n("FARMACIA"), n("SATELITE CENTR"), n("SATELITE NUMER"), n("SATELITE NUMER"),
                                    n("SATELITE NUMER"), n("SATELITE NUMER"), n("SATELITE NUMER"), n("SATELITE NUMER"),
                                    n("SATELITE NUMER"), n("SATELITE NUMER")}));

    // Runs one of the two procedures and returns the product's ten columns followed by the total,
    // or an empty list when it has no row. The procedure name is put into the text because SQL
    // parameters stand for values only; the product code is bound.
    const auto buscopan = [&](const char *procedimento) {
        Query q(tr);
        q.setSql(QStringLiteral("SELECT * FROM %1('01/03/2026', '31/03/2026') WHERE NUMERO = :P")
                     .arg(QString::fromLatin1(procedimento)));
        q.setParam(n("P"), m.buscopan);
        q.open();
        QStringList t;
        if (!q.eof())
            for (int k = 1; k <= 10; ++k)
                t << q.fieldByName(QStringLiteral("ESTOQUE%1").arg(k)).asString();
        if (!q.eof())
            t << q.fieldByName(n("CONSUMOGERAL")).asString();
        q.close();
        return t;
    };
    // entries into stock 10 (the tenth column) count, stock 11 has no column
    EXPECT_EQ(buscopan("MOVIMENTOGERAL2"),
              (QStringList{n("0"), n("0"), n("0"), n("0"), n("0"), n("0"), n("0"), n("0"), n("0"), n("7"), n("7")}));
    // exits of stock 14 (the tenth patients' stock) count; 15 is the eleventh, 9 serves no patients
    EXPECT_EQ(buscopan("MOVIMENTOGERAL"),
              (QStringList{n("0"), n("0"), n("0"), n("0"), n("0"), n("0"), n("0"), n("0"), n("0"), n("3"), n("3")}));
}

// ---------------------------------------------------------------- request listing

struct ListagemPedidos : MovimentoEstoques {
    TFiltroDataPedido f{*ambiente.dados, tabela.get()};
    // The answer given to every question about a right. It is read at the time of the question, so
    // a test can change it and call FormShow again.
    bool direito = false;
    QStringList direitosPedidos;
    ListagemPedidos()
    {
        // Set before FormShow, which asks for the right and decides from the answer whether the
        // stock group is visible. Each name asked is recorded.
        f.Acesso = [this](const QString &d) {
            direitosPedidos << d;
            return direito;
        };
        f.setSaida(&gravada);
        f.FormShow();
        f.FormActivate();
        f.w_Data1 = QDate(2026, 3, 1);
        f.w_Data2 = QDate(2026, 3, 31);
    }
    // Takes the numbers from the report's rows, not from the printed pages, and sorts them, so
    // these tests do not check the listing order.
    QStringList numeros() const
    {
        QStringList t;
        const MemoryRowSource &l = f.Relatorio().linhas();
        for (int i = 0; i < l.rowCount(); ++i)
            t << l.at(i, l.indexOf(n("NUMERO"))).toString();
        // Compared as integers, because as text "10" would come before "9".
        std::sort(t.begin(), t.end(), [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
        return t;
    }
};

// Follows the user choice through unticking, typing a code, picking a name and activating again.
// The first listing has three requests: the one in stock 2 and the one of April are out.
TEST(TFiltroDataPedido, TodosOsUsuariosOuUm)
{
    ListagemPedidos l;
    l.f.BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_EQ(l.numeros(), (QStringList{num(l.pAna1), num(l.pAna2), num(l.pBruno)}));
    EXPECT_TRUE(l.gravada.de("x_NomeUsuario").value(0).isEmpty());

    // the user's list opens when "Todos" is unticked; a code typed picks its name
    EXPECT_TRUE(l.f.itensUsuario().empty());
    l.f.TodosUsuariosClick(false);
    EXPECT_TRUE(l.f.usuarioHabilitado());
    QStringList nomes;
    for (const ItemLookup &i : l.f.itensUsuario())
        nomes << i.nome;
    // Also guards the click further down, which needs a valid position of ANA in this same list.
    ASSERT_TRUE(nomes.contains(n("ANA")));
    EXPECT_LT(nomes.indexOf(n("ANA")), nomes.indexOf(n("BRUNO")));
    l.f.edUsuarioExit(num(l.bruno));
    EXPECT_EQ(l.f.NomeUsuario(), n("BRUNO"));
    l.f.w_UsuarioClick(int(nomes.indexOf(n("ANA"))));
    EXPECT_EQ(l.f.edUsuario, num(l.ana));
    l.f.BotaoSaidaClick(FiltroRelatorio::TagImpressora);
    EXPECT_EQ(l.numeros(), (QStringList{num(l.pAna1), num(l.pAna2)}));
    EXPECT_EQ(l.gravada.de("x_NomeUsuario"), QStringList{n("Usuário")});
    EXPECT_EQ(l.gravada.de("w_NomeUsuario"), QStringList{n("ANA")});
    EXPECT_EQ(l.gravada.chamadas, (QStringList{n("tela"), n("impressora")}));

    // a new activation (a preview closed) keeps the user, presets the ranges again
    FaixaFiltro &custos = *l.f.faixa(FaixaFiltro::Tipo::Custos);
    custos.TodosClick(false);
    // All requests were written on the first cost centre, so this range must leave the listing
    // empty.
    custos.SaiCodigo1(num(l.cc2));
    custos.SaiCodigo2(num(l.cc2));
    l.f.BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_TRUE(l.numeros().isEmpty());
    // Activation puts the cost centre range back to start at cc, which brings ANA's two requests
    // back, while the chosen user stays.
    l.f.FormActivate();
    EXPECT_EQ(custos.codigo1, num(l.cc));
    EXPECT_EQ(l.f.edUsuario, num(l.ana));
    l.f.BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_EQ(l.numeros(), (QStringList{num(l.pAna1), num(l.pAna2)}));

    l.f.TodosUsuariosClick(true);
    EXPECT_TRUE(l.f.itensUsuario().empty());
    EXPECT_FALSE(l.f.usuarioHabilitado());
}

// Only users with the right choose the stock; the others always list this copy's stock.
TEST(TFiltroDataPedido, EstoqueSoComODireito)
{
    // A new fixture for each pass keeps the stock and right of one from affecting the other.
    for (const bool direito : {false, true}) {
        SCOPED_TRACE(direito);
        ListagemPedidos l;
        l.direito = direito;
        // The constructor already ran FormShow with the right denied, so it is run again after the
        // answer changes.
        l.f.FormShow();
        EXPECT_EQ(l.f.GrupoUnidadeEstoqueVisivel, direito);
        EXPECT_EQ(l.direitosPedidos.last(), n("Imprimir todos os Inventários"));
        // Set in both passes: without the right the value must be ignored and stock 1 listed, with
        // it the request of stock 2 alone is listed.
        l.f.w_Estoque = 2;
        l.f.BotaoSaidaClick(FiltroRelatorio::TagTela);
        EXPECT_EQ(l.numeros(), direito ? QStringList{num(l.pAnaEstoque2)}
                                       : (QStringList{num(l.pAna1), num(l.pAna2), num(l.pBruno)}));
        EXPECT_EQ(l.f.Relatorio().w_estoquesc, direito ? n("2") : n("1"));
        // Activation puts the stock back to 1 even for a user who may choose it.
        l.f.FormActivate();
        EXPECT_EQ(l.f.w_Estoque.toInt(), 1);
    }
}

// An empty or non-numeric user code is refused before anything reaches the database.
TEST(TFiltroDataPedido, CodigoDeUsuarioInvalidoERecusado)
{
    ListagemPedidos l;
    QSignalSpy foco(&l.f, &FiltroRelatorio::focoPedido);
    l.f.TodosUsuariosClick(false);
    for (const char *codigo : {"", " ", "ANA", "1 OR 1=1", "2;"}) {
        SCOPED_TRACE(codigo);
        l.ambiente.prompter.shown.clear();
        // The code is given as if the user had left the field, and the refusal is expected at the
        // button.
        l.f.edUsuarioExit(n(codigo));
        l.f.BotaoSaidaClick(FiltroRelatorio::TagTela);
        EXPECT_EQ(l.ambiente.prompter.texts(), QStringList{n("Favor selecionar um usuário")});
        ASSERT_FALSE(foco.isEmpty());
        EXPECT_EQ(foco.takeLast().at(0).toString(), n("edUsuario"));
    }
    EXPECT_TRUE(l.gravada.chamadas.isEmpty());
}

// ---------------------------------------------------------------- products without movement

struct SemMovimento : MovimentoEstoques {
    TFiltroProdSemMov f{*ambiente.dados, tabela.get()};
    SemMovimento()
    {
        f.setSaida(&gravada);
        f.FormActivate();
        f.w_Data1 = QDate(2026, 6, 1);
        f.w_Data2 = QDate(2026, 6, 30);
        // Both ends are the PARADOS class, so the products in MEDICAMENTOS do not mix with the
        // expected lists.
        FaixaFiltro &classes = *f.faixa(FaixaFiltro::Tipo::Classe);
        classes.SaiCodigo1(num(parados));
        classes.SaiCodigo2(num(parados));
    }
    // Sorted as text, which is why P40 stands between P200 and P400 in the expected lists.
    QStringList produtos() const
    {
        QStringList t;
        const MemoryRowSource &l = f.Relatorio().linhas();
        for (int i = 0; i < l.rowCount(); ++i)
            t << l.at(i, l.indexOf(n("DESCRICAO"))).toString();
        t.sort();
        return t;
    }
};

// Each choice is checked twice, by the condition put into the SELECT and by the products listed.
// With 40, 100, 200 and 400 days, >=90 keeps P100 and >=180 drops it. NUNCA meets every condition
// and is alone at =1000. ATIVO is missing even without a condition, so the procedure itself leaves
// it out.
TEST(TFiltroProdSemMov, CadaTempoSemMovimentacao)
{
    SemMovimento s;
    const struct {
        int escolha;
        const char *linha;
        QStringList produtos;
    } casos[] = {
        {0, "where PRODUTO_SEM_MOVIMENTAR.QTDDIAS >=30", {n("NUNCA"), n("P100"), n("P200"), n("P40"), n("P400")}},
        {1, "where PRODUTO_SEM_MOVIMENTAR.QTDDIAS >=60", {n("NUNCA"), n("P100"), n("P200"), n("P400")}},
        {2, "where PRODUTO_SEM_MOVIMENTAR.QTDDIAS >=90", {n("NUNCA"), n("P100"), n("P200"), n("P400")}},
        {3, "where PRODUTO_SEM_MOVIMENTAR.QTDDIAS >=180", {n("NUNCA"), n("P200"), n("P400")}},
        {4, "where PRODUTO_SEM_MOVIMENTAR.QTDDIAS >=365", {n("NUNCA"), n("P400")}},
        {5, "where PRODUTO_SEM_MOVIMENTAR.QTDDIAS=1000", {n("NUNCA")}},
        {6, "", {n("NUNCA"), n("P100"), n("P200"), n("P40"), n("P400")}},
    };
    // Requires one case for each choice offered, so a choice added to the list without a case
    // fails here.
    ASSERT_EQ(TFiltroProdSemMov::ItensTempo.size(), int(std::size(casos)));
    for (const auto &c : casos) {
        SCOPED_TRACE(TFiltroProdSemMov::ItensTempo.at(c.escolha).toStdString());
        s.f.rgTempoSemMov = c.escolha;
        s.f.BotaoSaidaClick(FiltroRelatorio::TagTela);
        TRelProdSemMovimentarProcedure &rel = s.f.Relatorio();
        // The condition is the second line of the SELECT; the last choice leaves that line empty.
        EXPECT_EQ(rel.Produtos.selectSql().at(1), n(c.linha));
        EXPECT_EQ(s.produtos(), c.produtos);
        EXPECT_EQ(rel.w_titulo2, n("Estoque - 1"));
        EXPECT_EQ(rel.x_Classe1, num(s.parados));
        EXPECT_EQ(rel.x_Classe2, num(s.parados));
        EXPECT_EQ(rel.w_DataInicial, n("01/06/2026"));
        EXPECT_EQ(rel.w_DataFinal, n("30/06/2026"));
    }
    EXPECT_EQ(int(s.gravada.chamadas.size()), int(std::size(casos)));
}

// Covers the choice of all stocks, the class range and a class code that is not a number.
TEST(TFiltroProdSemMov, TodosOsEstoquesEFaixaDeClasses)
{
    SemMovimento s;
    // P40 moved in stock 2 during the period: idle only in stock 1
    s.f.w_TodosEstoquesClick(true);
    s.f.BotaoSaidaClick(FiltroRelatorio::TagImpressora);
    TRelProdSemMovimentarProcedure &rel = s.f.Relatorio();
    // Stock 0 is how the procedure is asked for all stocks.
    EXPECT_EQ(rel.Produtos.params().byName(n("STOK")).value().toInt(), 0);
    EXPECT_EQ(rel.w_titulo2, n("Todos Estoques"));
    EXPECT_EQ(s.produtos(), (QStringList{n("NUNCA"), n("P100"), n("P200"), n("P400")}));
    EXPECT_EQ(s.gravada.chamadas, QStringList{n("impressora")});

    // the class range always applies: the other class's products idle in June are listed only
    // when the range takes their class in
    s.f.w_TodosEstoquesClick(false);
    s.f.BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_FALSE(s.produtos().contains(n("AMOXICILINA 500 MG")));
    FaixaFiltro &classes = *s.f.faixa(FaixaFiltro::Tipo::Classe);
    EXPECT_FALSE(classes.comTodos());
    // The class codes are generated by the database, so min and max give an ascending range
    // whichever class got the lower one.
    classes.SaiCodigo1(num(std::min(s.outros, s.parados)));
    classes.SaiCodigo2(num(std::max(s.outros, s.parados)));
    s.f.BotaoSaidaClick(FiltroRelatorio::TagTela);
    // Amoxicilina last moved on 01/04, so it is idle in June and was missing before because of its
    // class alone.
    EXPECT_TRUE(s.produtos().contains(n("AMOXICILINA 500 MG")));
    EXPECT_TRUE(s.produtos().contains(n("P40")));
    // a class code that is no number never reaches the procedure
    classes.SaiCodigo1(n("1)--"));
    EXPECT_THROW(s.f.BotaoSaidaClick(FiltroRelatorio::TagTela), SilentAbort);
    // One printing and two screen outputs came before; the refused click adds none.
    EXPECT_EQ(s.gravada.chamadas.size(), 3);
}

// Uses the base fixture with a filter of its own because SemMovimento would activate it and
// replace the dates under test.
TEST(TFiltroProdSemMov, DatasIniciais)
{
    MovimentoEstoques m;
    TFiltroProdSemMov f{*m.ambiente.dados, m.tabela.get()};
    const QDate hoje = QDate::currentDate();
    // The start is the first day of the month three months back. From 31/05/2026, addMonths gives
    // 28/02/2026 and the start is 01/02/2026, so a shorter month does not shift the result.
    const QDate tres = hoje.addMonths(-3);
    EXPECT_EQ(f.w_Data1, QDate(tres.year(), tres.month(), 1));
    EXPECT_EQ(f.w_Data2, hoje.addDays(30));
    // Choice 6 is the one without a condition on the days, so a new filter lists every idle
    // product of the range.
    EXPECT_EQ(f.rgTempoSemMov, 6);
    EXPECT_EQ(f.Caption, n("Produto Sem Movimentação"));
    EXPECT_TRUE(f.GrupoUnidadeEstoqueVisivel);
}

} // namespace
