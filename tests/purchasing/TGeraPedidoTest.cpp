// The quotation's minimum-stock filter: its three lists on a fixture, ticks kept in the stock's
// rows for the next opening, the consumption suggestion rounded to even, and the quotation
// lines "&Gerar Pedido" appends (quantities per tab, refused lines dropped quietly, nothing
// twice, nothing on a closed quotation).

#include "AmbienteCotacao.h"

#include "base/SilentAbort.h"
#include "data/ContagemDeComandos.h"
#include "purchasing/TGeraPedido.h"
#include "support/ScriptedPrompter.h"

namespace {

// A quotation line as stored.
struct Item {
    // Mirrors three PEDIDOITEM columns: produto holds CODIGOMM, solicitado SOLICITADO and qtde
    // QTDE.
    qint64 produto;
    double solicitado, qtde;
    // Compares the doubles exactly, which suits the small whole quantities these tests store.
    bool operator==(const Item &o) const = default;
};

// GoogleTest finds this by argument lookup and uses it in failure messages, so a line reads like
// 57:12/12 instead of raw bytes.
void PrintTo(const Item &i, std::ostream *os)
{
    *os << i.produto << ':' << i.solicitado << '/' << i.qtde;
}

// Each test inserts its own products, drives the filter dialog over a quotation, then checks the
// outcome mostly by SQL against the stored rows rather than through what the dialog displays.
class TGeraPedidoTest : public AmbienteCotacao {
protected:
    void SetUp() override
    {
        AmbienteCotacao::SetUp();
        // Must match the STOK value 1 that novo() writes and prodstok() reads; otherwise the
        // filter would be working on another stock than the fixture's rows.
        a.ctx.EstoqueAtual = QStringLiteral("1");
        // The key goes in as 0 and RETURNING gives back the one actually stored, so no test
        // depends on a fixed class number.
        classe = le(a.dbs.zelva(), QStringLiteral("INSERT INTO CLASSES (CLASSE, NOME, ATIVO) VALUES (0, 'AAA COMPRAS', 'S') "
                                   "RETURNING CLASSE"))
                     .toInt();
        outraClasse = le(a.dbs.zelva(), QStringLiteral("INSERT INTO CLASSES (CLASSE, NOME, ATIVO) VALUES (0, 'ZZZ OUTRA', 'S') "
                                        "RETURNING CLASSE"))
                          .toInt();
    }

    // A product of `cls` with its stock-1 row.
    qint64 novo(const QString &nome, double saldo, const QVariant &resuprimento, const QVariant &comprar = {},
                int cls = 0, const QString &ativo = QStringLiteral("S"))
    {
        // A cls of 0 stands for the fixture's main class. An omitted comprar stays an invalid
        // QVariant, so QUANTOCOMPRAR has no suggestion, which differs from an explicit 0.
        const qint64 p = le(a.dbs.zelva(), QStringLiteral("INSERT INTO PRODUTOS (NUMERO, A_NOME, ATIVO, COD_EMBALAGEM, TIPO) "
                                           "VALUES (0, :NOME, :ATIVO, (SELECT MIN(UNIDADE) FROM MEDIDAS), :TIPO) "
                                           "RETURNING NUMERO"),
                            {{QStringLiteral("NOME"), nome}, {QStringLiteral("ATIVO"), ativo},
                             {QStringLiteral("TIPO"), cls ? cls : classe}})
                             .toLongLong();
        executa(a.dbs.zelva(), QStringLiteral("INSERT INTO PRODSTOK (INDICE, PRODUTO, STOK, ATIVO, SALDOANTERIOR, RESUPRIMENTO, "
                               "QUANTOCOMPRAR) VALUES (0, :P, 1, 'S', :S, :R, :Q)"),
                {{QStringLiteral("P"), p}, {QStringLiteral("S"), saldo}, {QStringLiteral("R"), resuprimento},
                 {QStringLiteral("Q"), comprar}});
        return p;
    }
    // Records consumption as a header and one line joined by CODSAIDA; the header carries the date
    // and the line the product and quantity.
    void saida(qint64 p, double quantidade, const QDate &dia)
    {
        const qint64 n = le(a.dbs.zelva(), QStringLiteral("INSERT INTO SAIDA1 (CODSAIDA, CCUSTO, DATA, HORA, CODIGO, A_CODIGO1, STOK, "
                                           "TIPOSAIDA) VALUES (0, 8, :D, :D, 1, 1, '1', '1') RETURNING CODSAIDA"),
                            {{QStringLiteral("D"), QDateTime(dia, QTime(10, 0))}})
                             .toLongLong();
        executa(a.dbs.zelva(), QStringLiteral("INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, MOVSTOK) "
                               "VALUES (0, :N, :P, :Q, '1')"),
                {{QStringLiteral("N"), n}, {QStringLiteral("P"), p}, {QStringLiteral("Q"), quantidade}});
    }
    QVariant prodstok(qint64 p, const char *coluna)
    {
        // A column name cannot be a bound parameter, so it is spliced into the text; callers pass
        // only literals. Reading the table directly shows what was stored, whatever the dialog's
        // lists hold.
        return le(a.dbs.zelva(), QStringLiteral("SELECT %1 FROM PRODSTOK WHERE PRODUTO = :P AND STOK = 1").arg(QLatin1String(coluna)),
                  {{QStringLiteral("P"), p}});
    }
    // Keeps the dataset's order, so comparing the result with a list checks the order too. The
    // cursor ends on the first row, not where the caller left it.
    static QList<qint64> produtos(Dataset &d, const char *campo = "PRODUTO")
    {
        QList<qint64> r;
        for (d.first(); !d.eof(); d.next())
            r << d.fieldByName(QLatin1String(campo)).asLargeInt();
        d.first();
        return r;
    }

    // The filter of a fresh dialog over quotation `cotacao`, on this fixture's class.
    TGeraPedido &filtro(qint64 cotacao)
    {
        // The quotation window is opened once per test and reused, while the filter dialog is
        // rebuilt on each call. A reference returned by an earlier call dangles after the next
        // one, so tests must switch to the new reference.
        if (!cot)
            abre();
        EXPECT_TRUE(cot->MostraCotacao(cotacao));
        g = std::make_unique<TGeraPedido>(*a.dados, *cot);
        g->Abre();
        EXPECT_TRUE(g->Classes.locate(QStringLiteral("CLASSE"), classe));
        g->MudaClasse();
        return *g;
    }

    QList<Item> itens(qint64 cotacao)
    {
        // Uses its own transaction instead of the window's open dataset, and orders by NUMERO so
        // that expected lists can be compared position by position.
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        q.setSql(QStringLiteral("SELECT CODIGOMM, SOLICITADO, QTDE FROM PEDIDOITEM WHERE PEDIDO = :C ORDER BY NUMERO"));
        q.setParam(QStringLiteral("C"), cotacao);
        QList<Item> r;
        for (q.open(); !q.eof(); q.next())
            r.append({q.field(0).asLargeInt(), q.field(1).asFloat(), q.field(2).asFloat()});
        tr.commit();
        return r;
    }

    int classe = 0, outraClasse = 0;
    // Built over a.dados and cot, which it must not outlive; as a member of the derived fixture it
    // is destroyed before the base's members.
    std::unique_ptr<TGeraPedido> g;
};

TEST_F(TGeraPedidoTest, TicksOnTheThreeTabsLiveInTheStockRowsForTheNextOpening)
{
    const qint64 igual = novo(QStringLiteral("IGUAL"), 5, 5);
    const qint64 abaixo = novo(QStringLiteral("ABAIXO"), 2, 5);
    novo(QStringLiteral("ACIMA"), 9, 5);
    novo(QStringLiteral("PONTO ZERO"), 0, 0);
    novo(QStringLiteral("INATIVO"), 0, 5, {}, 0, QStringLiteral("N"));
    const qint64 outra = novo(QStringLiteral("OUTRA CLASSE"), 1, 5, {}, outraClasse);
    const qint64 cotacao = criaCotacao();

    TGeraPedido &f = filtro(cotacao);
    // Balance equal to the reorder point counts (5 against 5), as does below it (2 against 5).
    // Left out are 9 against 5, a reorder point of 0, the inactive product and the other class.
    EXPECT_EQ(produtos(f.PontoPedido), (QList<qint64>{igual, abaixo}));
    f.MostraAba(FiltroEstoqueMinimo::Aba::TodasClasses);
    const QList<qint64> todas = produtos(f.TodasClasses);
    EXPECT_TRUE(todas.contains(igual) && todas.contains(abaixo) && todas.contains(outra));

    // On the all-classes tab "Marcar Todos" ticks that list as well as the class's.
    f.MarcarTodos();
    for (qint64 p : {igual, abaixo, outra})
        EXPECT_EQ(prodstok(p, "MARCAPED").toString(), "S") << p;

    // Another opening, as after a restart or on another workstation, sees the ticks.
    TGeraPedido &outraAbertura = filtro(cotacao);
    for (outraAbertura.PontoPedido.first(); !outraAbertura.PontoPedido.eof(); outraAbertura.PontoPedido.next())
        EXPECT_EQ(outraAbertura.PontoPedido.fieldByName("MARCAPED").asString(), "S");
    // Going back to the class tab narrows the unticking to that class: igual turns to N while
    // outra, ticked from the all-classes tab, stays S.
    outraAbertura.MostraAba(FiltroEstoqueMinimo::Aba::PontoPedido);
    outraAbertura.DesmarcarTodos();
    EXPECT_EQ(prodstok(igual, "MARCAPED").toString(), "N");
    EXPECT_EQ(prodstok(outra, "MARCAPED").toString(), "S");

    // Closing starts the next opening again at the first class.
    outraAbertura.Fecha();
    EXPECT_FALSE(outraAbertura.Classes.active());
    outraAbertura.Abre();
    outraAbertura.Classes.first();
    EXPECT_EQ(outraAbertura.Classes.recNo(), 1);
}

TEST_F(TGeraPedidoTest, FilterRoundsTheSuggestionToEvenAndASecondRunChangesNothing)
{
    const QDate mes = QDate::currentDate().addMonths(-1);
    // The 10th exists in every month, so the date is valid and in the previous month whatever day
    // the test runs.
    const QDate dia(mes.year(), mes.month(), 10);
    // COMPRAPRODUTOS: consumption x 1.3 less the balance left: 15 x 1.3 - 15 = 4.5, 25 x 1.3 - 5 = 27.5.
    const qint64 meioPar = novo(QStringLiteral("MEIO PAR"), 30, 0, 7);
    const qint64 meioImpar = novo(QStringLiteral("MEIO IMPAR"), 30, 0);
    saida(meioPar, 15, dia);
    saida(meioImpar, 25, dia);
    TGeraPedido &f = filtro(criaCotacao());
    f.MostraAba(FiltroEstoqueMinimo::Aba::Consumo);
    f.Filtrar();
    // Ties go to the even neighbour: 4.5 gives 4, where rounding half up would give 5, and 27.5
    // gives 28, where truncation would give 27. Both cases are needed to tell the rules apart.
    EXPECT_DOUBLE_EQ(Convert::toDouble(prodstok(meioPar, "QUANTOCOMPRAR")), 4);
    EXPECT_DOUBLE_EQ(Convert::toDouble(prodstok(meioImpar, "QUANTOCOMPRAR")), 28);

    executa(a.dbs.zelva(), QStringLiteral("CREATE EXCEPTION E_TESTE_FILTRO 'gravou de novo'"), {});
    // From here any update of a PRODSTOK row raises, even one writing the same value, so the
    // second run passes only by skipping rows already holding their suggestion.
    executa(a.dbs.zelva(), QStringLiteral("CREATE TRIGGER T_TESTE_FILTRO FOR PRODSTOK BEFORE UPDATE AS BEGIN "
                           "EXCEPTION E_TESTE_FILTRO; END"), {});
    EXPECT_NO_THROW(f.Filtrar());
    EXPECT_EQ(produtos(f.Consumo, "CODIGOMM").size(), 2);
}

TEST_F(TGeraPedidoTest, GenerateAppendsTheTickedRowsWithEachTabsQuantities)
{
    const qint64 comprar = novo(QStringLiteral("COMPRAR 12"), 1, 5, 12);
    const qint64 semComprar = novo(QStringLiteral("COMPRAR ZERO"), 1, 5, 0);
    const qint64 desativado = novo(QStringLiteral("DESATIVADO DEPOIS"), 1, 5, 4);
    const qint64 cotacao = criaCotacao();
    TGeraPedido &f = filtro(cotacao);
    f.MarcarTodos();
    // Made inactive by another workstation after the list was read: the line rules refuse it.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE PRODUTOS SET ATIVO = 'N' WHERE NUMERO = :P"), {{QStringLiteral("P"), desativado}});
    f.PontoPedido.close();
    f.PontoPedido.open();

    ScriptedPrompter p;
    f.GerarPedido();
    EXPECT_TRUE(p.shown.empty()) << p.texts().join(u'|').toStdString();
    // On this tab both quantities come from QUANTOCOMPRAR: 12 gives 12 and 12, while 0 falls back
    // to 1 and 1. The deactivated product leaves no line and, as checked above, no message.
    const QList<Item> esperados{{comprar, 12, 12}, {semComprar, 1, 1}};
    EXPECT_EQ(itens(cotacao), esperados);
    EXPECT_EQ(cot->PedidoItem.recordCount(), 2);
    // Generating leaves the ticks in place, so the second run meets the same ticked rows and must
    // recognise them as already quoted.
    EXPECT_EQ(prodstok(comprar, "MARCAPED").toString(), "S");

    // A second run finds both products in the quotation already.
    f.GerarPedido();
    EXPECT_EQ(itens(cotacao), esperados);

    // The all-classes tab leaves "Solicitado" at its default and asks "Comprar" (or 1).
    const qint64 outraCotacao = criaCotacao();
    TGeraPedido &todas = filtro(outraCotacao);
    todas.MostraAba(FiltroEstoqueMinimo::Aba::TodasClasses);
    // No ticking is needed in this new dialog, because the ticks set earlier are still in the
    // stock rows.
    todas.GerarPedido();
    const QList<Item> gerados = itens(outraCotacao);
    // The same product that gave 12 and 12 on the order-point tab gives 1 and 12 here.
    EXPECT_TRUE(gerados.contains(Item{comprar, 1, 12}));
    EXPECT_TRUE(gerados.contains(Item{semComprar, 1, 1}));
    EXPECT_FALSE(std::any_of(gerados.begin(), gerados.end(), [&](const Item &i) { return i.produto == desativado; }));
}

// A long list is generated with the quotation's lines read a fixed number of times, not once
// per line saved, and ends shown whole from its first line with the total told.
TEST_F(TGeraPedidoTest, ALongListIsGeneratedWithTheLinesReadOnceNotPerLine)
{
    const int n = 30;
    QList<qint64> produtos;
    for (int i = 0; i < n; ++i)
        produtos << novo(QStringLiteral("LONGA %1").arg(i, 2, 10, QLatin1Char('0')), 1, 5, 2);
    const qint64 cotacao = criaCotacao();
    TGeraPedido &f = filtro(cotacao);
    f.MarcarTodos();
    int totais = 0;
    QObject::connect(cot.get(), &TCad_Pedido::totalMudou, [&totais] { ++totais; });

    // Created after the filter is opened and ticked, just before the generation it measures.
    ContagemDeComandos contagem;
    f.GerarPedido();
    // Reading the lines again after each save would take at least 30 selects for 30 products; the
    // limit of 2 does not grow with n.
    EXPECT_LE(contagem.vezes(QStringLiteral("SELECT PEDIDOITEM.*, TRIM(P.CODPUBLICO)")), 2);
    EXPECT_EQ(itens(cotacao).size(), n);
    EXPECT_EQ(cot->PedidoItem.recordCount(), n);
    EXPECT_EQ(cot->PedidoItem.recNo(), 1);
    EXPECT_GE(totais, 1);
}

// The filter still opens and accepts ticks over a closed quotation; the refusal comes only on
// generating.
TEST_F(TGeraPedidoTest, AClosedQuotationTakesNothing)
{
    const qint64 prod = novo(QStringLiteral("FECHADA"), 1, 5, 3);
    const qint64 cotacao = criaCotacao(1, QStringLiteral("S"));
    TGeraPedido &f = filtro(cotacao);
    f.MarcarTodos();
    ScriptedPrompter p;
    EXPECT_THROW(f.GerarPedido(), SilentAbort);
    // Comparing the whole list requires exactly one message, shown before the silent abort unwinds
    // the call.
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("Não Permitido Modificar Cotação Fechada")});
    EXPECT_TRUE(itens(cotacao).isEmpty());
    // The refusal does not undo the tick, so the selection remains for another quotation.
    EXPECT_EQ(prodstok(prod, "MARCAPED").toString(), "S");
}

} // namespace
