/*
 * Tests two stock reports through the general filter, the list of stock exits and the comparison
 * of purchases with billing. A fixture hooks both reports into the filter's branches and writes
 * entries, exits and bills to a test database. A test then opens the filter, sets its fields and
 * clicks the output button. What comes out is checked in the reports' in-memory rows, in the
 * recorded page texts and colours, in the spreadsheet and in the text export. The SQL conditions,
 * the hour check, the product description and the markup are also called directly, without the
 * filter.
 */
#include "FiltroGeral.h"
#include "support/PlanilhaDoRelatorio.h"

#include "stockreports/RamosRelacaoSaidas.h"
#include "stockreports/TFiltroData.h"
#include "stockreports/TRelacaoSaidas.h"
#include "stockreports/TValorEntraConsumo.h"

#include "core/IniFile.h"
#include "core/TDados.h"
#include "data/Query.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Literals are read as UTF-8, so accented words such as "Saída" compare equal to the report's
// texts.
QString n(const char *t) { return QString::fromUtf8(t); }

// The general filter with the exit list's and the purchases against billing's reports.
struct Saidas : FiltroGeral {
    // The lambdas capture this and read the members when they are called. A test can therefore
    // change matmedCpsSUS, or replace EstoqueAtual, after construction and the next run sees it.
    // Any parameter name other than matmedCpsSUS yields a null string.
    Saidas()
    {
        rel.Parametro = [this](const QString &nome) { return nome == u"matmedCpsSUS" ? matmedCpsSUS : QString(); };
        rel.EstoqueAtual = [] { return 1; };
        // The branches get functions returning references, so the filter works on this fixture's
        // own report objects and the tests can read their rows after a click.
        RegistraRamosRelacaoSaidas({[this]() -> TRelacaoSaidas & { return rel; },
                                    [this]() -> TValorEntraConsumo & { return valores; }});
    }
    // The branches are removed through static calls, so they are not tied to one filter object.
    // They hold lambdas pointing at this fixture, and one left registered would refer to a
    // destroyed object in the next test.
    ~Saidas()
    {
        TFiltroData::removeRamo(TFiltroData::RelacaoSaidas);
        TFiltroData::removeRamo(TFiltroData::EntradaConsumo);
    }
    void abre(const QString &titulo = TFiltroData::RelacaoSaidas, QDate d1 = {2026, 3, 1}, QDate d2 = {2026, 3, 31})
    {
        FiltroGeral::abre(titulo, d1, d2);
    }
    // An exit of one product at a time of day, stored as the exit screen stores it (on the
    // base date 30/12/1899).
    int saidaAs(int produto, const QDate &data, const QTime &hora, const char *qtde, int stok = 1, int cps_ = 0,
                const char *tipo = "1")
    {
        // The helper creates the exit without a time of day, so the returned key is needed to set
        // HORA in a second statement.
        const int s = saida(produto, data, qtde, stok, cps_, 0, tipo);
        zelva(n("UPDATE SAIDA1 SET HORA = :H WHERE CODSAIDA = :S"),
              {{n("H"), QDateTime(QDate(1899, 12, 30), hora)}, {n("S"), s}});
        return s;
    }
    // A second item on an existing exit.
    void item(int codsaida, int produto, const char *qtde, int stok = 1)
    {
        // The item carries its own MOVSTOK, so stok should match the stock of the exit it is added
        // to, as the calls here do with stock 2.
        zelva(n("INSERT INTO SAIDA2 (SEQUENCIA, CODSAIDA, CODIGOMM, QUANTIDADE, LOTE, MOVSTOK) "
                "VALUES (0, :C, :P, :Q, 'L1', :S)"),
              {{n("C"), codsaida}, {n("P"), produto}, {n("Q"), n(qtde)}, {n("S"), QString::number(stok)}});
    }
    QString matmedCpsSUS;
    // Both reports are built from ambiente, which belongs to the base class and so exists before
    // these members are initialised.
    TRelacaoSaidas rel{ambiente.sgbd->TransZelva(), ambiente.sgbd->TransFatura(), ambiente.dados.get()};
    TValorEntraConsumo valores{ambiente.sgbd->TransZelva(), ambiente.sgbd->TransFatura(), ambiente.dados.get()};
};

// Builds the whole list of exit types unticked, then ticks the given positions. The numbers are
// positions in ItensTipoSaida(), not stored type codes, and each must be smaller than the size of
// that list.
std::vector<EscolhaCondicao::Tipo> tipos(std::initializer_list<int> marcados)
{
    std::vector<EscolhaCondicao::Tipo> t;
    for (const QString &texto : ItensTipoSaida())
        t.push_back({texto, false});
    for (int i : marcados)
        t[size_t(i)].marcado = true;
    return t;
}

} // namespace

TEST(RelacaoSaidas, CondicoesDaListaDeSaidas)
{
    // Dates are written month first. The upper bound carries 23:59, so exits dated at any minute
    // up to then on the last day still fall inside the period.
    const QString periodo = n("WHERE (Saida1.DATA>='03/01/2026' and Saida1.DATA<='03/31/2026 23:59')");
    const QString custos = n(" AND Saida1.CCUSTO>=1 AND Saida1.CCUSTO<=5");
    const QString todos = n(" and (saida2.codigomm is not null)");
    // Each case starts from the same default choice, changes it through ajusta and gives the two
    // expected texts: saidas filters the exits, itens filters their products.
    struct Caso {
        const char *nome;
        std::function<void(EscolhaRelacaoSaidas &)> ajusta;
        QString saidas, itens;
    };
    const Caso casos[] = {
        {"every exit of the running stock all day", [](EscolhaRelacaoSaidas &) {},
         periodo + n(" AND Saida1.STOK=1") + custos, todos},
        {"all stocks, 07:00 to 12:00",
         [](EscolhaRelacaoSaidas &e) {
             // Stock 0 stands for every stock and drops the STOK condition. The end hour gains :59
             // seconds, so 12:00 covers the whole of that minute.
             e.estoque = 0;
             e.hora1 = n("07:00");
             e.hora2 = n("12:00");
         },
         periodo + custos + n(" and saida1.hora between '12/30/1899 07:00' and '12/30/1899 12:00:59'"), todos},
        {"one product of a class range, active and controlled",
         [](EscolhaRelacaoSaidas &e) {
             // The class range, the active flag and the controlled flag all land in the item
             // condition, and the exit condition stays as in the default case. Choosing one
             // product replaces the "codigomm is not null" test with a comparison on its number.
             e.todasClasses = false;
             e.escolha.classe1 = 2;
             e.escolha.classe2 = 3;
             e.escolha.todosProdutos = false;
             e.escolha.produto = 12;
             e.escolha.soAtivos = true;
             e.escolha.controlado = true;
         },
         periodo + n(" AND Saida1.STOK=1") + custos,
         n(" and produtos.tipo between 2 and 3 and ((produtos.ativo='S') or (produtos.ativo is null))"
           " and (produtos.controlado='S') and (produtos.numero=012)")},
        {"exit and loss types", [](EscolhaRelacaoSaidas &e) { e.escolha.tipos = tipos({2, 7}); },
         periodo + n(" AND Saida1.STOK=1") + custos + n(" AND Saida1.TIPOSAIDA in ('1','6')"), todos},
        {"every consumption, losses only, patient accounts only",
         [](EscolhaRelacaoSaidas &e) {
             // Position 1 gives TIPOSAIDA<>'9', while position 0 in the default choice adds no
             // type condition and the later positions list codes: 2 and 7 become '1' and '6'.
             // soPerda is added to the type condition rather than replacing it. The antibiotic
             // flag goes to the items, the patient account flag to the exits.
             e.escolha.tipos = tipos({1});
             e.soPerda = true;
             e.escolha.consumoCPS = true;
             e.escolha.antibioticos = true;
         },
         periodo + n(" AND Saida1.STOK=1") + custos
             + n(" AND Saida1.TIPOSAIDA<>'9' AND Saida1.tiposaida = '6' and (saida1.codigoint > 0)"),
         todos + n(" and (produtos.antibiotico='S')")},
    };
    for (const Caso &c : casos) {
        // The hours are left at their defaults here, which is why the cases that do not set them
        // expect no hour condition.
        EscolhaRelacaoSaidas e;
        e.escolha.tipos = tipos({0});
        e.data1 = {2026, 3, 1};
        e.data2 = {2026, 3, 31};
        e.estoque = 1;
        e.custo1 = 1;
        e.custo2 = 5;
        c.ajusta(e);
        const std::optional<CondicoesRelacaoSaidas> r = CondicaoRelacaoSaidas(e);
        // The result is dereferenced below, so an empty one has to end the test here.
        ASSERT_TRUE(r) << c.nome;
        EXPECT_EQ(r->saidas, c.saidas) << c.nome;
        EXPECT_EQ(r->itens, c.itens) << c.nome;
    }
    // With no type ticked there is nothing to select, and the function returns no conditions at
    // all instead of an unfiltered list.
    EscolhaRelacaoSaidas nenhum;
    nenhum.escolha.tipos = tipos({});
    EXPECT_FALSE(CondicaoRelacaoSaidas(nenhum));
}

TEST(RelacaoSaidas, HorasForaDoFormatoOuInvertidasNoMesmoDia)
{
    // ValidaHorasSaida is not handed the prompter, yet its messages are counted in p.shown, so p
    // has to exist before the first call.
    ScriptedPrompter p;
    const QDate dia(2026, 3, 10);
    // Both hours need exactly hh:mm, so 7:00 and 12:00:30 are refused, as are 24:00 and 07:60.
    // Order matters only within one day: 23:00 to 06:00 passes because it ends on the next day,
    // while 12:00 to 07:00 on the same day does not.
    const struct {
        const char *h1, *h2;
        QDate d2;
        bool aceita;
    } casos[] = {{"07:00", "12:00", dia, true},   {"00:00", "23:59", dia, true}, {"23:00", "06:00", dia.addDays(1), true},
                 {"7:00", "12:00", dia, false},   {"07:00", "24:00", dia, false}, {"07:60", "12:00", dia, false},
                 {"ab:cd", "12:00", dia, false},  {"", "12:00", dia, false},      {"12:00", "07:00", dia, false},
                 {"07:00", "12:00:30", dia, false}};
    for (const auto &c : casos) {
        // Counting from the size before the call shows that a refusal gives exactly one message
        // and an accepted pair gives none.
        const size_t antes = p.shown.size();
        EXPECT_EQ(ValidaHorasSaida(n(c.h1), n(c.h2), dia, c.d2), c.aceita) << c.h1 << "-" << c.h2;
        EXPECT_EQ(p.shown.size() - antes, c.aceita ? 0u : 1u) << c.h1 << "-" << c.h2;
    }
    EXPECT_TRUE(p.texts().contains(n("A hora inicial (12:00) é posterior à hora final (07:00) no mesmo dia.")));
    EXPECT_TRUE(p.texts().contains(
        n("Hora inválida: \"24:00\". Informe a hora no formato hh:mm, entre 00:00 e 23:59.")));
}

TEST(RelacaoSaidas, JanelaDeHorasIncluiOsSegundosDoUltimoMinuto)
{
    Saidas s;
    const QDate dia(2026, 3, 10);
    s.entrada(s.amoxicilina, {2026, 3, 2}, "100", "2");
    // The four exits sit around the edges of 07:00 to 12:00. 06:59:59 is one second early, 07:00
    // is the first instant inside, 12:00:30 is still inside because the end runs to 12:00:59, and
    // 12:01 is outside.
    const int cedo = s.saidaAs(s.amoxicilina, dia, {6, 59, 59}, "1");
    const int abre = s.saidaAs(s.amoxicilina, dia, {7, 0}, "1");
    const int fim = s.saidaAs(s.amoxicilina, dia, {12, 0, 30}, "1");
    const int tarde = s.saidaAs(s.amoxicilina, dia, {12, 1}, "1");
    s.abre();
    s.filtro->w_hora1 = n("07:00");
    s.filtro->w_hora2 = n("12:00");
    s.filtro->BotaoSaidaClick(FiltroRelatorio::TagTela);
    ASSERT_EQ(s.gravada.chamadas, QStringList{n("tela")});
    EXPECT_EQ(s.coluna(s.rel.saidas(), "CODSAIDA"), (QStringList{QString::number(abre), QString::number(fim)}));

    // the whole day: no time condition, every exit
    s.filtro->w_hora1 = n("00:00");
    s.filtro->w_hora2 = n("23:59");
    s.filtro->BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_EQ(s.coluna(s.rel.saidas(), "CODSAIDA"),
              (QStringList{QString::number(cedo), QString::number(abre), QString::number(fim), QString::number(tarde)}));
    // The rows alone would not show whether a 00:00 to 23:59 condition was still being sent, so
    // the SQL text is checked too.
    EXPECT_FALSE(s.rel.Saida1.selectSql().join(u' ').contains(n("hora between")));

    // a window that ends before it starts on one day is refused and nothing is output
    s.filtro->w_Data1 = dia;
    s.filtro->w_Data2 = dia;
    s.filtro->w_hora1 = n("12:00");
    s.filtro->w_hora2 = n("07:00");
    s.filtro->BotaoSaidaClick(FiltroRelatorio::TagTela);
    // The two earlier clicks each produced one output. The count staying at 2 shows that the
    // refused click stopped before any output.
    EXPECT_EQ(s.gravada.chamadas.size(), 2);
    EXPECT_TRUE(s.ambiente.prompter.texts().last().startsWith(n("A hora inicial (12:00)")));
}

TEST(RelacaoSaidas, CustoUmaVezPorProdutoEDoEstoqueUmComMatmedCpsSUS)
{
    // The same product has a different cost in each stock, so the figures reveal which stock a
    // cost was taken from.
    Saidas s;
    // stock 1 bought amoxicilina at 2,00; stock 2 at 5,00 and issued it from there
    s.entrada(s.amoxicilina, {2026, 3, 2}, "100", "2", "1", 1);
    s.entrada(s.amoxicilina, {2026, 3, 2}, "100", "5", "1", 2);
    s.entrada(s.dipirona, {2026, 3, 2}, "10", "3", "1", 2);
    const int a = s.saidaAs(s.amoxicilina, {2026, 3, 10}, {9, 0}, "2", 2, s.cps);
    s.item(a, s.dipirona, "1", 2);
    const int b = s.saidaAs(s.amoxicilina, {2026, 3, 11}, {9, 0}, "3", 2);
    // The second amoxicilina line in the same exit makes the product appear three times in all,
    // which is what tests that its cost is fetched once.
    s.item(b, s.amoxicilina, "1", 2);
    // The current stock and the pharmacy number are both moved to 2, the stock the exits were made
    // from, before the filter is opened.
    s.rel.EstoqueAtual = [] { return 2; };
    s.ambiente.dados->w_NumFarmacia = 2;
    s.abre();
    s.filtro->w_TodosEstoquesClick(true);

    s.filtro->BotaoSaidaClick(FiltroRelatorio::TagTela);
    // three amoxicilina lines and one dipirona line: two products costed
    EXPECT_EQ(s.rel.ChamadasCusto, 2);
    // Every line takes the stock 2 cost. The first exit is 2 x 5 + 1 x 3 = 13 and the second 3 x 5
    // + 1 x 5 = 20, which gives the printed 33,00. The second exit has no patient account, so its
    // patient is null.
    EXPECT_EQ(s.coluna(s.rel.itens(), "CMU"), (QStringList{n("5"), n("3"), n("5"), n("5")}));
    EXPECT_EQ(s.coluna(s.rel.itens(), "TOTALPRODUTO"), (QStringList{n("10"), n("3"), n("15"), n("5")}));
    EXPECT_EQ(s.coluna(s.rel.saidas(), "TOTAL"), (QStringList{n("13"), n("20")}));
    EXPECT_EQ(s.coluna(s.rel.saidas(), "PACIENTE"), (QStringList{n("JOSE DA SILVA"), QString()}));
    EXPECT_TRUE(s.gravada.textos.contains(n("33,00")));

    // matmedCpsSUS "S": the average entry cost of stock 1, whatever stock is listed; dipirona
    // never entered stock 1, so its line has no cost and adds nothing
    s.matmedCpsSUS = n("S");
    s.filtro->BotaoSaidaClick(FiltroRelatorio::TagTela);
    // Two, not four: the second run does not add to the count of the first.
    EXPECT_EQ(s.rel.ChamadasCusto, 2);
    // At the stock 1 cost of 2, the first exit is 2 x 2 + 1 x 0 = 4 and the second 3 x 2 + 1 x 2 =
    // 8.
    EXPECT_EQ(s.coluna(s.rel.itens(), "CMU"), (QStringList{n("2"), n("0"), n("2"), n("2")}));
    EXPECT_EQ(s.coluna(s.rel.saidas(), "TOTAL"), (QStringList{n("4"), n("8")}));
}

// The spreadsheet of the list: an exit without an order number keeps its empty cell, and its
// date, time, cost centre and figures stay under their headings; a time the exit screen kept on
// 30/12/1899 is a time of day, the figures numbers.
TEST(RelacaoSaidas, PlanilhaComCadaCelulaSobSeuTitulo)
{
    Saidas s;
    s.entrada(s.amoxicilina, {2026, 3, 2}, "100", "2");
    const int semPedido = s.saidaAs(s.amoxicilina, {2026, 3, 10}, {9, 47}, "3");
    const int comPedido = s.saidaAs(s.amoxicilina, {2026, 3, 11}, {10, 0}, "2");
    // Just one exit gets an order number, so the empty and the filled cell are compared in the
    // same sheet.
    s.zelva(n("UPDATE SAIDA1 SET PEDIDO = 120 WHERE CODSAIDA = :S"), {{n("S"), comPedido}});
    s.abre();
    s.filtro->BotaoSaidaClick(FiltroRelatorio::TagTela);
    // The sheet is built from the recorded document, so it needs the click above to have produced
    // one.
    const XlsxReader::Sheet p = PlanilhaDoRelatorio(s.gravada.doc);
    ASSERT_TRUE(p.ok) << p.message.toStdString();
    using T = CelulaDaPlanilha::Tipo;
    const struct {
        int saida;
        std::vector<CelulaDaPlanilha> celulas;
    } casos[] = {
        {semPedido,
         {{n("Pedido"), T::Vazia}, {n("Data"), T::Data, QDate(2026, 3, 10)}, {n("Hora"), T::Hora, QTime(9, 47)},
          {n("Centro de Custo"), T::Texto, n("UTI ADULTO")}}},
        {comPedido,
         {{n("Pedido"), T::Numero, 120}, {n("Data"), T::Data, QDate(2026, 3, 11)}, {n("Hora"), T::Hora, QTime(10, 0)},
          {n("Centro de Custo"), T::Texto, n("UTI ADULTO")}}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.saida);
        // The row is found by the exit code in column 1. It must lie below row 1, which holds the
        // headings.
        const int linha = LinhaDaPlanilha(p, 1, QString::number(c.saida));
        ASSERT_GT(linha, 1) << TextoDaPlanilha(p);
        EXPECT_TRUE(p.isNumber(linha, 1));
        ConfereLinhaDaPlanilha(p, 1, linha, c.celulas);
        // the exit's item on the row below it, its figures under the items' headings (in the
        // one row of headings)
        ConfereLinhaDaPlanilha(p, 1, linha + 1, {{n("Quant."), T::Numero, c.saida == semPedido ? 3 : 2},
                                                 {n("Custo"), T::Numero, 2},
                                                 {n("Total"), T::Numero, c.saida == semPedido ? 6 : 4}});
    }
}

TEST(RelacaoSaidas, DescricaoComCodigoPublico)
{
    // The code is added in brackets only when it is usable. Blank codes, one starting with a dot
    // and one starting with XXXX leave the description alone, while a single leading X, as in X12,
    // is kept. The description is trimmed in every case.
    const struct {
        const char *codigo, *esperado;
    } casos[] = {{"7891", "DIPIRONA GOTAS (7891)"}, {"XXXX123", "DIPIRONA GOTAS"}, {".45", "DIPIRONA GOTAS"},
                 {"", "DIPIRONA GOTAS"},           {"  ", "DIPIRONA GOTAS"},   {"X12", "DIPIRONA GOTAS (X12)"}};
    for (const auto &c : casos)
        EXPECT_EQ(TRelacaoSaidas::Descricao(n("  DIPIRONA GOTAS  "), n(c.codigo)), n(c.esperado)) << c.codigo;
}

TEST(RelacaoSaidas, TotalPorSaidaSemItensEResumo)
{
    Saidas s;
    s.entrada(s.amoxicilina, {2026, 3, 2}, "100", "2");
    s.entrada(s.buscopan, {2026, 3, 2}, "100", "4");
    // With amoxicilina at 2 and buscopan at 4, the exits are worth 2 x 2 + 1 x 4 = 8, then 3 x 4 =
    // 12, then 5 x 2 = 10, which add up to 30.
    const int a = s.saidaAs(s.amoxicilina, {2026, 3, 10}, {8, 0}, "2");
    s.item(a, s.buscopan, "1");
    s.saidaAs(s.buscopan, {2026, 3, 10}, {9, 0}, "3");
    s.saidaAs(s.amoxicilina, {2026, 3, 12}, {9, 0}, "5");
    s.abre();

    s.filtro->BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_TRUE(s.gravada.textos.contains(n("AMOXICILINA 500 MG")));
    EXPECT_FALSE(s.gravada.textos.contains(n("Total por Saída")));
    // Three exits give two subtotals because two of them share 10 March: 8 + 12 = 20 for that day
    // and 10 for 12 March.
    EXPECT_EQ(s.gravada.textos.count(n("Sub Total:")), 2);
    EXPECT_TRUE(s.gravada.textos.contains(n("Total:")));
    EXPECT_TRUE(s.gravada.textos.contains(n("30,00")));

    // This box replaces the product lines and their heading with one total per exit, while the day
    // and grand totals stay the same.
    s.filtro->CaixaClick(n("cbTotalporSaida"), true);
    s.filtro->BotaoSaidaClick(FiltroRelatorio::TagTela);
    const QStringList t = s.gravada.textos;
    EXPECT_FALSE(t.contains(n("AMOXICILINA 500 MG")));
    EXPECT_FALSE(t.contains(n("Descrição do Produto")));
    EXPECT_EQ(t.count(n("Total por Saída")), 3);
    EXPECT_TRUE(t.contains(n("8,00")));
    EXPECT_TRUE(t.contains(n("12,00")));
    EXPECT_TRUE(t.contains(n("20,00")));
    EXPECT_TRUE(t.contains(n("30,00")));

    // "Resumo": the exit lines alone
    s.filtro->CaixaClick(n("cbTotalporSaida"), false);
    // The box for totals per exit is cleared first, so what disappears here is due to the summary
    // alone. The summary only changes what is printed: the three exits are still loaded.
    s.filtro->w_ResumoClick(true);
    s.filtro->BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_FALSE(s.gravada.textos.contains(n("Sub Total:")));
    EXPECT_FALSE(s.gravada.textos.contains(n("AMOXICILINA 500 MG")));
    EXPECT_EQ(s.rel.saidas().rowCount(), 3);
}

namespace {

// Purchases, exits and bills of March 2026 for the purchases against billing.
struct Vendas : Saidas {
    // Turns on the text export and points it to a file in the temporary directory, so the test can
    // read back what the report wrote. The exporter receives a pointer to usuario, which must
    // therefore still exist when the report runs.
    Vendas()
    {
        usuario.writeString(n("main"), n("arquivotxt"), txt());
        usuario.writeString(n("main"), n("exportatxt"), n("1"));
        valores.Texto = ExportaRelatorioTxt(&usuario);
    }
    // Opens a patient account and returns its key for the billing lines. An invalid date, passed
    // as {}, stands for an account not billed yet.
    int conta(const QDate &faturada)
    {
        return fatura(n("INSERT INTO CPS1 (CODIGOCPS, CODIGOPAC, A_DATAFAT) VALUES (0, :P, :D) RETURNING CODIGOCPS"),
                      {{n("P"), paciente}, {n("D"), faturada}})
            .toInt();
    }
    // An outpatient line stores the total of the line, not a unit price: 2 units for "25" means
    // 12,50 each.
    void ambulatorial(int conta, int produto, int qtde, const char *total)
    {
        fatura(n("INSERT INTO CPS3 (INDICE, CODIGOCPS, CODIGOMM, QUANTIDADE, TOTAL) VALUES (0, :C, :P, :Q, :T)"),
               {{n("C"), conta}, {n("P"), produto}, {n("Q"), qtde}, {n("T"), n(total)}});
    }
    // An inpatient line stores the unit price, so its amount is quantity times VALOR: 2 at 12.5 is
    // worth the same 25 as the outpatient line above.
    void internado(int conta, int produto, int qtde, const char *unitario)
    {
        fatura(n("INSERT INTO INTER32 (INTER3NO, CODIGOINT, CODIGOMM, QUANTIDADE, VALOR) VALUES (0, :C, :P, :Q, :V)"),
               {{n("C"), conta}, {n("P"), produto}, {n("Q"), qtde}, {n("V"), n(unitario)}});
    }
    void servico(int conta, int codigo, int qtde, const char *valor)
    {
        fatura(n("INSERT INTO CPS2 (CODIGOCPS2, CODIGOCPS, CODIGOSERV, QUANTIDADE, VALOR) VALUES (0, :C, :S, :Q, :V)"),
               {{n("C"), conta}, {n("S"), codigo}, {n("Q"), qtde}, {n("V"), n(valor)}});
    }
    void movimento()
    {
        // amoxicilina: bought 10 at 10,00, issued 6, billed 4 at 12,50 (twice 2: outpatient and
        // inpatient); buscopan: bought 5 at 4,00, never billed; dipirona: bought in February,
        // issued and billed 10 for 30,00
        entrada(amoxicilina, {2026, 3, 2}, "10", "10");
        entrada(amoxicilina, {2026, 3, 2}, "50", "1", "1", 2); // another stock
        // Buscopan has a purchase but no exit and no bill within the period, so it shows that a
        // product appears on the strength of its purchase alone.
        entrada(buscopan, {2026, 3, 3}, "5", "4");
        entrada(dipirona, {2026, 2, 3}, "20", "2");
        saida(amoxicilina, {2026, 3, 10}, "6");
        saida(dipirona, {2026, 3, 10}, "10");
        const int marco = conta({2026, 3, 15});
        ambulatorial(marco, amoxicilina, 2, "25");
        internado(marco, amoxicilina, 2, "12.5");
        ambulatorial(marco, dipirona, 10, "30");
        ambulatorial(marco, dipirona, 0, "5");   // nothing billed on this line
        servico(marco, buscopan, 1, "999");      // a service whose code a product also has
        ambulatorial(conta({2026, 4, 2}), amoxicilina, 7, "700"); // billed in April
        ambulatorial(conta({}), buscopan, 3, "300");              // not billed yet
    }
    QString txt() const { return dir.filePath(n("relatorio.txt")); }

    // The order of these members matters: the path of usuario is taken from dir, so dir must be
    // constructed first. Being destroyed last, it also keeps the directory in place while usuario
    // exists.
    QTemporaryDir dir;
    IniFile usuario{dir.filePath(n("user.ini"))};
};

} // namespace

TEST(RelacaoSaidas, FaturadoPorFaixaDeDatasNoBancoPrincipal)
{
    Vendas v;
    v.movimento();
    Query q(v.ambiente.sgbd->TransFatura());
    // cps takes the text of a WHERE clause as its parameter. Grouping by cpsdhe as well as by code
    // keeps a product (M) apart from a service (S) that has the same number.
    q.setSql(n("select cpsdhe, codigoserv, sum(quantidade), sum(valor) from cps(:c) group by 1, 2 order by 1, 2"));
    q.setParam(n("c"), n("where a_datafat between '03/01/2026' and '03/31/2026'"));
    QStringList linhas;
    for (q.open(); !q.eof(); q.next())
        linhas << QStringList{q.field(0).asString(), q.field(1).asString(), q.field(2).asString(),
                              q.field(3).asDecimal().toString(2)}
                      .join(u' ');
    // Amoxicilina adds 2 + 2 units and 25 + 2 x 12.5 = 50. Dipirona comes to 35 because the line
    // with quantity 0 still brings its 5. The accounts of April and without a billing date are
    // left out.
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("M %1 4 50.00").arg(v.amoxicilina),
                                   QStringLiteral("M %1 10 35.00").arg(v.dipirona),
                                   QStringLiteral("S %1 1 999.00").arg(v.buscopan)}));
}

TEST(RelacaoSaidas, CompraContraVendaComProdutoNaoFaturadoENaoComprado)
{
    Vendas v;
    v.movimento();
    v.abre(TFiltroData::EntradaConsumo);
    // the stock combo counts even with every stock ticked
    v.filtro->w_TodosEstoquesClick(true);
    // Stock 1 keeps the 50 units bought for stock 2 out of the figures, so amoxicilina shows 10
    // bought and not 60.
    v.filtro->w_Estoque = 1;
    v.filtro->BotaoSaidaClick(FiltroRelatorio::TagTela);
    ASSERT_EQ(v.gravada.chamadas, QStringList{n("tela")});
    const MemoryRowSource &m = v.valores.linhas();
    // A product is listed if it was bought, issued or billed in the period. Dipirona has no
    // purchase in March and still gets a row, with zeros for the purchase.
    EXPECT_EQ(v.coluna(m, "CODIGOMM"), (QStringList{QString::number(v.amoxicilina), QString::number(v.buscopan),
                                                    QString::number(v.dipirona)}));
    EXPECT_EQ(v.coluna(m, "QTDEENT"), (QStringList{n("10"), n("5"), n("0")}));
    EXPECT_EQ(v.coluna(m, "UNITARIOENT"), (QStringList{n("10"), n("4"), n("0")}));
    EXPECT_EQ(v.coluna(m, "QTDECONS"), (QStringList{n("6"), n("0"), n("10")}));
    EXPECT_EQ(v.coluna(m, "QTDEVENDA"), (QStringList{n("4"), n("0"), n("10")}));
    EXPECT_EQ(v.coluna(m, "UNITARIOCONS"), (QStringList{n("12.5"), n("0"), n("3")}));
    // Dipirona is 30 here, not the 35 that cps adds up: the line with quantity 0 does not count in
    // this report. The unit price follows from the total, 50 / 4 = 12.5 and 30 / 10 = 3.
    EXPECT_EQ(v.coluna(m, "TOTALCONS"), (QStringList{n("50"), n("0"), n("30")}));
    EXPECT_EQ(v.coluna(m, "W_PERCENT"), (QStringList{n("25,00"), n("0,00"), n("0,00")}));
    // The two balances run in opposite directions. Quantity is bought minus billed, 10 - 4 = 6,
    // and the 6 units issued play no part. Value is billed minus bought, 50 - 10 x 10 = -50, so a
    // negative value means that billing has not covered the purchase.
    EXPECT_EQ(v.coluna(m, "QTDESALDO"), (QStringList{n("6"), n("5"), n("-10")}));
    EXPECT_EQ(v.coluna(m, "TOTALSALDO"), (QStringList{n("-50"), n("-20"), n("30")}));

    // rows whose billing falls short of the purchase print red, the others black
    QHash<QString, QColor> cores;
    for (const ReportPage &p : v.gravada.doc.pages)
        for (const ReportItem &i : p.items)
            if (i.element == u"PRODUTO")
                cores.insert(i.text, i.color);
    EXPECT_EQ(cores.value(n("AMOXICILINA 500 MG")), QColor(Qt::red));
    EXPECT_EQ(cores.value(n("BUSCOPAN COMPOSTO")), QColor(Qt::red));
    EXPECT_EQ(cores.value(n("DIPIRONA GOTAS")), QColor(Qt::black));
    EXPECT_TRUE(v.gravada.textos.contains(n("Relatório se Refere ao movimentação de Todos os estoques da empresa")));

    // the printed rows go to the text export
    QFile f(v.txt());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray conteudo = f.readAll();
    f.close();
    const QList<QByteArray> linhas = conteudo.split('\n');
    // Four line ends are the heading and the three products. Splitting at the line feed leaves the
    // carriage return on each row, which is why the expected row ends in \r.
    ASSERT_EQ(conteudo.count("\r\n"), 4);
    // The export is written in a single-byte encoding with \xac between the fields. The literals
    // are cut after \xac because a hex escape goes on over any hex digit that follows, such as the
    // D of Descri or the digits of a number.
    EXPECT_TRUE(linhas[0].startsWith("Codigo\xac" "Descri\xe7\xe3o\xac" "Compra Quant."));
    EXPECT_EQ(linhas[1], QByteArray::number(v.amoxicilina)
                             + "\xac" "AMOXICILINA 500 MG\xac" "10\xac" "10\xac" "100\xac" "6\xac" "4\xac" "12,5\xac"
                               "50\xac" "25,00\xac" "6\xac" "-50\r");

    // a period without rows prints nothing and leaves the last export alone
    v.abre(TFiltroData::EntradaConsumo, {2025, 3, 1}, {2025, 3, 31});
    v.filtro->BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_EQ(v.valores.linhas().rowCount(), 0);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file was closed above so that it can be opened again here. Identical bytes show that the
    // empty report did not truncate it.
    EXPECT_EQ(f.readAll(), conteudo);
}

TEST(RelacaoSaidas, MarkupSobreOPrecoDeCompra)
{
    // The markup is the gain over the purchase price: (12.5 - 10) / 10 is 25%, and (30 - 2) / 2 is
    // 1400%, printed with a thousands point. A sale at or below cost gives 0,00 rather than a
    // negative figure, and so does a purchase price of zero, which leaves nothing to divide by.
    const struct {
        double entrada, venda;
        const char *esperado;
    } casos[] = {{10, 12.5, "25,00"}, {10, 9, "0,00"}, {10, 10, "0,00"}, {0, 12.5, "0,00"},
                 {10, 0, "0,00"},     {2, 30, "1.400,00"}};
    for (const auto &c : casos)
        EXPECT_EQ(TValorEntraConsumo::Percentual(Decimal::fromDouble(c.entrada), Decimal::fromDouble(c.venda)), n(c.esperado)) << c.entrada << "/" << c.venda;
}
