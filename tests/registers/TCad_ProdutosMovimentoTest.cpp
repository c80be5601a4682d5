// The product register's movement page, log page, line deletion and prints, over the demo
// databases with movements of the test's own.

#include "MovimentosAmbiente.h"

#include "registers/TRelentradaProd.h"
#include "report/ReportDocument.h"
#include "reportkit/RelatoriosProduto.h"

#include <QFile>

namespace {

// Runs the register's logic without its window: movement lists and their yearly charts, the log,
// line deletion, and the requests handed to the reports. Products and movements are created per
// test by the base fixture's helpers, so the expected figures come from the quantities written
// here. Filters are set on the logic's fields and take effect with AtualGraficoClick, while
// PageControl2Change picks the list that is open. Report windows are replaced by recording
// handlers, which are global and have to be cleared before the objects they write to go away.
class TCad_ProdutosMovimentoTest : public MovimentosAmbiente {};

TEST_F(TCad_ProdutosMovimentoTest, ListsAndChartsFollowPeriodStocksCostCentresAndType)
{
    // The arguments after the product are stock, date, type, cost centre and quantity. The lists
    // show stock units, here twice the quantity entered: 10 reads 20, 3 reads 6 and 1 reads 2.
    const qint64 p = criaProduto(QStringLiteral("AMOXICILINA 500 MG"));
    entrada(p, 5, "2025-01-10", "1", 4, 10, "10, 5");
    entrada(p, 5, "2025-02-20", "3", 5, 3);
    // An upper bound compared with midnight of the last day would lose this entry, made at 18:30.
    entrada(p, 5, "2025-03-31 18:30:00", "1", 5, 1);
    // Three lines that the first list must leave out: this one belongs to stock 1, the next falls
    // the day before the year starts, and the last lies in July, after the period.
    entrada(p, 1, "2025-02-21", "1", 4, 100);
    entrada(p, 5, "2024-12-31", "1", 4, 100);
    entrada(p, 5, "2025-07-01", "1", 4, 7);

    TCad_Produtos &t = abreMovimento(p);
    // The range starts at the first and last cost centres, so at first it filters nothing out.
    EXPECT_EQ(t.CustoDe, t.CentrosCusto.front().estoque);
    EXPECT_EQ(t.CustoAte, t.CentrosCusto.back().estoque);
    EXPECT_EQ(t.TiposMovimento.value(6), QStringLiteral("6-Desconto"));
    EXPECT_EQ(t.TipoMovimento, QStringLiteral("*Todos*"));
    EXPECT_EQ(coluna(t.Entradas, "QUANT"), (QStringList{"2", "6", "20"}))
        << "stock 5 only, the whole last day, newest first, in stock units";
    // Newest first puts the January entry last. Its price is 10 - 1.00 = 9.00, plus 5% of 9.00 =
    // 9.45. Taking the 5% on the undiscounted 10 would give 9.50.
    t.Entradas.last();
    EXPECT_EQ(t.Entradas.fieldByName("UNITARIOCALC").asDecimal().toString(), QStringLiteral("9.45"))
        << "10 less 10% plus 5% IPI";
    // July's 7 units show as 14 although the list's period ends in March. The entries of stock 1
    // and of December 2024 stay out of the chart as well.
    EXPECT_EQ(t.Meses(TCad_Produtos::Aba::Entradas),
              (QList<double>{20, 6, 2, 0, 0, 0, 14, 0, 0, 0, 0, 0}))
        << "the chart covers the whole year of \"De\"";

    // filtraTipo is the state of the type box, and tipo counts only while that is true. custo1 and
    // custo2 are both included in the range. meses runs from January to December.
    struct Caso {
        const char *nome;
        bool filtraTipo;
        const char *tipo;
        int custo1, custo2;
        QStringList lista;
        QList<double> meses;
    };
    // The third case keeps "3-Transferência" chosen with the box off and expects the full list, so
    // the choice alone must not filter. The last one drops January's 20 and July's 14, both of
    // cost centre 4.
    const Caso casos[] = {
        {"transfers", true, "3-Transferência", 1, 99, {"6"}, {0, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"all types", true, "*Todos*", 1, 99, {"2", "6", "20"}, {20, 6, 2, 0, 0, 0, 14, 0, 0, 0, 0, 0}},
        {"type box off", false, "3-Transferência", 1, 99, {"2", "6", "20"}, {20, 6, 2, 0, 0, 0, 14, 0, 0, 0, 0, 0}},
        {"cost centre 5", false, "*Todos*", 5, 5, {"2", "6"}, {0, 6, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The cases share one register, so each sets all four filters; one left out would carry
        // over from the case before. The click then reloads list and chart together.
        t.cbTodosMovimentosClick(c.filtraTipo);
        t.TipoMovimento = QString::fromUtf8(c.tipo);
        t.CustoDe = c.custo1;
        t.CustoAte = c.custo2;
        t.AtualGraficoClick();
        EXPECT_EQ(coluna(t.Entradas, "QUANT"), c.lista);
        EXPECT_EQ(t.Meses(TCad_Produtos::Aba::Entradas), c.meses);
    }

    // With stocks 1 to 9 the entry of 21 February joins, between those of 31 March and 20
    // February. The type filter is still off from the last case.
    t.EstoqueDe = 1;
    t.EstoqueAte = 9;
    t.CustoDe = 1;
    t.CustoAte = 99;
    t.AtualGraficoClick();
    EXPECT_EQ(coluna(t.Entradas, "STOK"), (QStringList{"5", "1", "5", "5"}));

    // Hiding the page closes the chart's query along with the list.
    t.MovimentoVisivel(false);
    EXPECT_FALSE(t.Entradas.active());
    EXPECT_FALSE(t.GraficoEntradas.active());
}

TEST_F(TCad_ProdutosMovimentoTest, ExitAndReturnListsNameTheirTypesAndAccounts)
{
    // The optional last argument of saida is the patient account, given on one line only.
    // Quantities in these lists read as entered, with no conversion to stock units.
    const qint64 p = criaProduto(QStringLiteral("DIPIRONA 1 G"));
    saida(p, 5, "2025-01-05", "1", 4, 2);
    saida(p, 5, "2025-01-06", "E", 4, 3, QStringLiteral("77"));
    saida(p, 5, "2025-02-07", "3", 4, 4);
    // Stock 9 lies outside the stock shown, so the 50 must appear neither in the list nor in
    // February's total.
    saida(p, 9, "2025-02-08", "1", 4, 50);
    devolucao(p, 5, "2025-03-01", "1", 4, 1);
    devolucao(p, 5, "2025-03-02", "9", 5, 5);
    // The product is this row's destination and product 3 its origin, so the log has to find rows
    // by PRODUTODESTINO too.
    executa(a.dbs.zelva(), QStringLiteral("INSERT INTO LOGMOVIMENTACAO (INDICE, CHAVE, TIPO, STATUS, STOK, PRODUTOORIGEM, PRODUTODESTINO, "
                                    "QUANTIDADEORIGEM, QUANTIDADEDESTINO, USUARIO, DATA, IP1, VERSAO1) VALUES "
                                    "(999999999, 1, 'A', 'S', 5, 3, %1, 1, 1, 1, '2025-01-01', '127.0.0.1', '1.0')")
                         .arg(p));

    TCad_Produtos &t = abreMovimento(p);
    t.PageControl2Change(TCad_Produtos::Aba::Saidas);
    // The type names are reloaded for the page opened. Code 3 is a transfer among entries but
    // "Pag. de Emprestimo" among exits.
    EXPECT_EQ(t.TiposMovimento.size(), 17);
    EXPECT_EQ(coluna(t.Saidas, "QUANTIDADE"), (QStringList{"4", "3", "2"}));
    EXPECT_EQ(coluna(t.Saidas, "NOMETIPO"), (QStringList{"Pag. de Emprestimo", "Transferência Cancelada", "Saida"}));
    EXPECT_EQ(coluna(t.Saidas, "CODIGOINT"), (QStringList{"0", "77", "0"})) << "no patient account reads 0";
    // January adds 2 and 3 to give 5; February has only the loan payment of 4. With loan payments
    // left out February falls to 0 and January keeps its 5.
    EXPECT_EQ(t.Meses(TCad_Produtos::Aba::Saidas).mid(0, 2), (QList<double>{5, 4}));
    t.RetirarPagEmprestimos = true;
    t.AtualGraficoClick();
    EXPECT_EQ(t.Meses(TCad_Produtos::Aba::Saidas).mid(0, 2), (QList<double>{5, 0})) << "loan payments left out";

    t.PageControl2Change(TCad_Produtos::Aba::Devolucoes);
    // Opening one list closes the one shown before.
    EXPECT_FALSE(t.Saidas.active());
    EXPECT_EQ(coluna(t.Devolucao, "NOMETIPO"), (QStringList{"Ajuste de Estoque", "Devolucao"}));
    t.cbTodosMovimentosClick(true);
    // The choice is the whole "code-name" text, as in TiposMovimento.
    t.TipoMovimento = QStringLiteral("9-Ajuste de Estoque");
    t.AtualGraficoClick();
    EXPECT_EQ(coluna(t.Devolucao, "QUANTIDADE"), (QStringList{"5"}));
    // Index 2 is March. Without the filter it would read 6, the adjustment of 5 plus the plain
    // return of 1.
    EXPECT_EQ(t.Meses(TCad_Produtos::Aba::Devolucoes).value(2), 5);

    t.LogVisivel(true);
    EXPECT_EQ(coluna(t.Log, "PRODUTOORIGEM"), (QStringList{"3"}));
    t.LogVisivel(false);
    EXPECT_FALSE(t.Log.active());
}

TEST_F(TCad_ProdutosMovimentoTest, PresetPeriods)
{
    TCad_Produtos &t = abre();
    // Choice 4 is the whole previous calendar month. On 15 March 2025 it runs from 1 to 28
    // February: the end is the first of this month less one day, which needs no month lengths.
    // Choice 0 is today at both ends.
    t.w_IntervaloChange(4);
    const QDate hoje = QDate::currentDate();
    const QDate mesPassado = hoje.addMonths(-1);
    EXPECT_EQ(t.De, QDate(mesPassado.year(), mesPassado.month(), 1));
    EXPECT_EQ(t.Ate, QDate(hoje.year(), hoje.month(), 1).addDays(-1));
    t.w_IntervaloChange(0);
    EXPECT_EQ(t.De, hoje);
    EXPECT_EQ(t.Ate, hoje);
}

TEST_F(TCad_ProdutosMovimentoTest, DeletingALineNeedsTheConfiguredPasswordAndAnOpenDocument)
{
    const qint64 p = criaProduto(QStringLiteral("SORO FISIOLOGICO 0,9%"));
    // Reads the stock's exit total afresh on every call, so it can be compared before and after a
    // deletion.
    auto saidaDoEstoque = [&] {
        return le(a.dbs.zelva(), QStringLiteral("SELECT CAST(SAIDA AS INTEGER) FROM PRODSTOK WHERE PRODUTO = %1 AND STOK = 5").arg(p)).toInt();
    };
    // digitada tells a cancelled prompt (nullopt) from one confirmed empty (an empty string). The
    // texts in mensagens keep a %1 for the document's number, which is known only once the line
    // exists.
    struct Caso {
        const char *nome;
        const char *senhaConfigurada;
        std::optional<QString> digitada;
        bool impresso;
        bool devolucao;
        bool excluida;
        QStringList mensagens;
    };
    const QString travada = QStringLiteral("já foi impressa e está travada: a linha não pode ser excluída.");
    // With no password configured the deletion is refused, not left open to everybody. The printed
    // cases give the right password and are still refused, this time with a message; password
    // refusals show none.
    const Caso casos[] = {
        {"no password configured", "", QStringLiteral("jexo"), false, false, false, {}},
        {"cancelled", "segredo", std::nullopt, false, false, false, {}},
        {"empty", "segredo", QString(), false, false, false, {}},
        {"wrong", "segredo", QStringLiteral("jexo"), false, false, false, {}},
        {"printed exit", "segredo", QStringLiteral("segredo"), true, false, false, {QStringLiteral("A saída nº %1 ") + travada}},
        {"printed return", "segredo", QStringLiteral("segredo"), true, true, false, {QStringLiteral("A devolução nº %1 ") + travada}},
        {"open exit", "segredo", QStringLiteral("segredo"), false, false, true, {}},
        {"open return", "segredo", QStringLiteral("segredo"), false, true, true, {}},
    };
    TCad_Produtos &t = abreMovimento(p);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        a.ctx.IniConfig()->writeString(QStringLiteral("main"), QStringLiteral("senhaexclusaomovimento"),
                                       QString::fromLatin1(c.senhaConfigurada));
        const QString impresso = c.impresso ? QStringLiteral("S") : QStringLiteral("N");
        // Every case gets a line of its own, so a deletion in one cannot affect the next.
        const qint64 seq = c.devolucao ? devolucao(p, 5, "2025-02-01", "1", 4, 3, impresso)
                                       : saida(p, 5, "2025-02-01", "1", 4, 3, QStringLiteral("NULL"), impresso);
        const QString tabela = c.devolucao ? QStringLiteral("DEV2") : QStringLiteral("SAIDA2");
        // The document's number has to be read now: once the line is deleted there is nothing left
        // to read it from.
        const QString documento = le(a.dbs.zelva(), c.devolucao ? QStringLiteral("SELECT CODDEV FROM DEV2 WHERE SEQUENCIA = %1").arg(seq)
                                                          : QStringLiteral("SELECT CODSAIDA FROM SAIDA2 WHERE SEQUENCIA = %1").arg(seq))
                                      .toString();
        // Taken after the line was added, so the total already includes its 3 units and deletion
        // must bring it down by exactly 3.
        const double antes = saidaDoEstoque();
        // Changing the page reopens the list with the new line in it. remove() acts on the current
        // row, hence the locate.
        t.PageControl2Change(c.devolucao ? TCad_Produtos::Aba::Devolucoes : TCad_Produtos::Aba::Saidas);
        Dataset &lista = c.devolucao ? t.Devolucao : t.Saidas;
        ASSERT_TRUE(lista.locate(QStringLiteral("SEQUENCIA"), seq));
        a.prompter.shown.clear();
        a.prompter.asked.clear();
        a.prompter.inputs = {c.digitada};
        // A refusal may arrive as SilentAbort and a deletion returns normally. The outcome is
        // judged below by the prompts and the table, not by the exception.
        try {
            lista.remove();
        } catch (const SilentAbort &) {
        }
        // The password is asked once in every case, even when none is configured and the answer
        // cannot help.
        ASSERT_EQ(a.prompter.asked.size(), 1u);
        EXPECT_EQ(a.prompter.asked[0].caption, QStringLiteral("Senha"));
        EXPECT_EQ(a.prompter.asked[0].prompt, QStringLiteral("entre com a senha"));
        QStringList esperadas;
        for (const QString &m : c.mensagens)
            esperadas << m.arg(documento);
        EXPECT_EQ(a.prompter.texts(), esperadas);
        const bool existe =
            le(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM %1 WHERE SEQUENCIA = %2").arg(tabela).arg(seq)).toInt() == 1;
        EXPECT_EQ(existe, !c.excluida) << "read on another connection: the deletion is committed at once";
        if (c.excluida && !c.devolucao) {
            EXPECT_EQ(saidaDoEstoque(), antes - 3);
        }
    }
}

TEST_F(TCad_ProdutosMovimentoTest, PrintButtonsHandTheReportWindowsTheirRequest)
{
    // Collects what the handlers below receive. They hold it by reference, so it must outlive
    // their registration.
    struct Registro {
        QList<RelatoriosProduto::PedidoRazao> razao;
        QList<RelatoriosProduto::PedidoCardex> cardex;
        QList<RelatoriosProduto::PedidoGraficoSaldos> saldos;
        QStringList produtos;
    } r;
    RelatoriosProduto::DefineRazao([&r](const RelatoriosProduto::PedidoRazao &p, QWidget *) { r.razao << p; });
    RelatoriosProduto::DefineCardex([&r](const RelatoriosProduto::PedidoCardex &p, QWidget *) { r.cardex << p; });
    RelatoriosProduto::DefineGraficoSaldos([&r](const RelatoriosProduto::PedidoGraficoSaldos &p, QWidget *) { r.saldos << p; });
    RelatoriosProduto::DefineGraficoConsumo([&r](const QString &c, const QString &n, QWidget *) { r.produtos << "consumo " + c + ' ' + n; });
    RelatoriosProduto::DefineUltimasCompras([&r](const QString &c, const QString &n, QWidget *) { r.produtos << "compras " + c + ' ' + n; });
    // Clears the handlers on every way out, including an ASSERT that returns early. Declared after
    // r, it is destroyed first, so no handler is left pointing at a dead record.
    struct Limpa {
        ~Limpa()
        {
            RelatoriosProduto::DefineRazao({});
            RelatoriosProduto::DefineCardex({});
            RelatoriosProduto::DefineGraficoSaldos({});
            RelatoriosProduto::DefineGraficoConsumo({});
            RelatoriosProduto::DefineUltimasCompras({});
        }
    } limpa;

    const qint64 p = criaProduto(QStringLiteral("HEPARINA 5000 UI"));
    TCad_Produtos &t = abre();
    ASSERT_TRUE(t.AbreProduto(p));
    const QString codigo = QString::number(p);
    t.ImpDe = QDate(2025, 1, 1);
    t.ImpAte = QDate(2025, 6, 30);
    // The "direct" flag is what arrives as imprime in the request.
    t.ImprimeRazaoDireto = true;
    t.ActImprimirExecute();
    ASSERT_EQ(r.razao.size(), 1);
    EXPECT_EQ(r.razao[0].produto, codigo);
    EXPECT_EQ(r.razao[0].data1, QDate(2025, 1, 1));
    EXPECT_EQ(r.razao[0].data2, QDate(2025, 6, 30));
    EXPECT_EQ(r.razao[0].estoque, 1);
    EXPECT_TRUE(r.razao[0].imprime);

    // estoqueDaCopia becomes the running stock and usuario the running user. The last two fields
    // are what the request must carry.
    struct Caso {
        const char *nome;
        const char *estoqueDaCopia;
        const char *usuario;
        bool geral, corrige, direto;
        int estoque;
        bool corrigeSaldo;
    };
    // General stock is sent as 0, and only from stock 1: the same tick on stock 2 still asks for
    // stock 2. The repair flag passes for user 1 and is dropped for user 2 although the box is
    // ticked.
    const Caso casos[] = {
        {"stock card of stock 1", "1", "1", false, false, false, 1, false},
        {"general stock on stock 1", "1", "1", true, false, true, 0, false},
        {"general stock only on stock 1", "2", "1", true, false, false, 2, false},
        {"repair for user 1", "1", "1", false, true, false, 1, true},
        {"repair never for others", "1", "2", false, true, false, 1, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        a.ctx.EstoqueAtual = QString::fromLatin1(c.estoqueDaCopia);
        a.ctx.UsuarioEmUso = QString::fromLatin1(c.usuario);
        t.EstoqueGeral = c.geral;
        t.CorrigirSaldoNegativo = c.corrige;
        t.ImprimeCardexDireto = c.direto;
        // Emptied per case, so a size of 1 proves that one click makes one request.
        r.cardex.clear();
        t.SpeedButton2Click();
        ASSERT_EQ(r.cardex.size(), 1);
        EXPECT_EQ(r.cardex[0].produto, codigo);
        EXPECT_EQ(r.cardex[0].nome, QStringLiteral("HEPARINA 5000 UI"));
        EXPECT_EQ(r.cardex[0].data1, t.ImpDe);
        EXPECT_EQ(r.cardex[0].data2, t.ImpAte);
        EXPECT_EQ(r.cardex[0].estoque, c.estoque);
        EXPECT_EQ(r.cardex[0].corrigeSaldo, c.corrigeSaldo);
        EXPECT_EQ(r.cardex[0].imprime, c.direto);
    }
    a.ctx.EstoqueAtual = QStringLiteral("2");
    t.SpeedButton7Click();
    ASSERT_EQ(r.saldos.size(), 1);
    EXPECT_EQ(r.saldos[0].produto, codigo);
    EXPECT_EQ(r.saldos[0].estoque, 2);
    // The balance chart takes its own span, the 365 days up to today, and ignores ImpDe and
    // ImpAte.
    EXPECT_EQ(r.saldos[0].data1, QDate::currentDate().addDays(-365));
    EXPECT_EQ(r.saldos[0].data2, QDate::currentDate());
    EXPECT_EQ(r.saldos[0].tipoDevolucao, QStringLiteral("D"));
    // Both handlers write to the same list, so the order of these two clicks is the order
    // expected.
    t.SpeedButton6Click();
    t.SpeedButton8Click();
    EXPECT_EQ(r.produtos, (QStringList{"consumo " + codigo + " HEPARINA 5000 UI", "compras " + codigo + " HEPARINA 5000 UI"}));
}

TEST_F(TCad_ProdutosMovimentoTest, RepairRunWritesTheListAndRepairsEachProductInTurn)
{
    // Each product gets an exit of 5 from stock 1 and no entry, which drives its balance below
    // zero there.
    const qint64 p1 = criaProduto(QStringLiteral("NEGATIVO UM"));
    const qint64 p2 = criaProduto(QStringLiteral("NEGATIVO DOIS"));
    saida(p1, 1, "2025-02-01", "1", 4, 5);
    saida(p2, 1, "2025-02-02", "1", 4, 5);
    QList<RelatoriosProduto::PedidoCardex> reparos;
    RelatoriosProduto::DefineCorrecaoProduto([&reparos](const RelatoriosProduto::PedidoCardex &p, QWidget *) { reparos << p; });
    struct Limpa {
        ~Limpa() { RelatoriosProduto::DefineCorrecaoProduto({}); }
    } limpa;

    TCad_Produtos &t = abre();
    t.ImpDe = QDate(2025, 2, 1);
    t.ImpAte = QDate(2025, 2, 28);

    // The run needs the repair box ticked and direct printing off. The two conditions are broken
    // one at a time, and neither attempt may send a repair.
    t.x_matmedpClick();
    EXPECT_TRUE(reparos.isEmpty()) << "only with \"Corrigir saldo negativo\" ticked";
    t.CorrigirSaldoNegativo = true;
    t.ImprimeCardexDireto = true;
    t.x_matmedpClick();
    EXPECT_TRUE(reparos.isEmpty()) << "never printing straight to the printer";
    t.ImprimeCardexDireto = false;

    for (const bool decrescente : {false, true}) {
        SCOPED_TRACE(decrescente ? "descending" : "ascending");
        reparos.clear();
        a.prompter.shown.clear();
        // Yes to the question sorts descending and No ascending.
        a.prompter.answers = {decrescente ? Prompter::mrYes : Prompter::mrNo};
        t.x_matmedpClick();
        EXPECT_EQ(a.prompter.texts().value(0), QStringLiteral("Desesa ordenar decrescente"));
        QFile arquivo(t.ArquivoProdutosNegativos());
        ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
        // Lines end in CR LF. Skipping empty parts drops the piece after the last line end, which
        // would otherwise count as a product.
        const QStringList linhas = QString::fromLatin1(arquivo.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        QStringList reparados;
        for (const auto &r : reparos) {
            reparados << r.produto;
            EXPECT_EQ(r.estoque, 1);
            EXPECT_EQ(r.data1, t.ImpDe);
            EXPECT_TRUE(r.corrigeSaldo);
        }
        EXPECT_EQ(reparados, linhas) << "each listed product, in the file's order";
        // Both captions end at the number of lines in the file once the run is over.
        EXPECT_EQ(t.CaptionDe, QString::number(linhas.size()));
        EXPECT_EQ(t.CaptionAte, QString::number(linhas.size()));
        // The demo may hold other negative products, so only the relative place of these two is
        // checked. By name "DOIS" would come before "UM", so the ascending order expected here is
        // not alphabetical.
        const int i1 = linhas.indexOf(QString::number(p1));
        const int i2 = linhas.indexOf(QString::number(p2));
        ASSERT_GE(i1, 0);
        ASSERT_GE(i2, 0);
        EXPECT_EQ(i1 < i2, !decrescente);
    }
    // The boxes still allow the run; the user is the one thing changed.
    a.ctx.UsuarioEmUso = QStringLiteral("2");
    reparos.clear();
    t.x_matmedpClick();
    EXPECT_TRUE(reparos.isEmpty()) << "user 1 only";
}

TEST_F(TCad_ProdutosMovimentoTest, EntriesReportListsTheLinesWithAnInvoice)
{
    const qint64 p = criaProduto(QStringLiteral("LUVA PROCEDIMENTO M"));
    // This entry keeps the invoice number the helper gives it, the "55" expected below.
    entrada(p, 1, "2025-01-10", "1", 4, 10);
    // An invoice number of "0" stands for no invoice, so this line of 7 must be missing from the
    // report.
    const qint64 semNota = entrada(p, 1, "2025-01-11", "1", 4, 7);
    executa(a.dbs.zelva(), QStringLiteral("UPDATE ENTRA1 SET NUMERONF = '0' WHERE NUMERO = (SELECT ENTRADA FROM ENTRA2 WHERE SEQUENCIA = %1)")
                         .arg(semNota));
    const qint64 serie = entrada(p, 1, "2025-01-12", "1", 4, 1);
    executa(a.dbs.zelva(), QStringLiteral("UPDATE ENTRA1 SET NUMERONF = 'A-12' WHERE NUMERO = (SELECT ENTRADA FROM ENTRA2 WHERE SEQUENCIA = %1)")
                         .arg(serie));
    TCad_Produtos &t = abre();
    ASSERT_TRUE(t.AbreProduto(p));
    // The report takes the product already open in the register, so AbreProduto comes first.
    TRelentradaProd &rel = t.RelEntradaProd();
    EXPECT_EQ(coluna(rel.Entradas, "QUANTIDADE"), (QStringList{"2", "20"}));
    EXPECT_EQ(coluna(rel.Entradas, "NUMERONF"), (QStringList{"A-12", "55"})) << "an invoice number with letters is listed too";
    EXPECT_EQ(rel.element(QStringLiteral("w_Produto"))->text, QStringLiteral("%1 - LUVA PROCEDIMENTO M").arg(p));
    EXPECT_FALSE(rel.prepare().pages.empty());
}

} // namespace
