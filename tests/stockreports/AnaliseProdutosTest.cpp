/*
 * Runs the product analysis reports from stock movements to finished output and compares the rows,
 * the printed texts and the exported file with figures worked out by hand. Most tests enter
 * movements, open the filter for a report type and press its button; the filter then reaches the
 * report through a branch that the fixture registered. The branches refer to the fixture's own
 * report objects, so they are registered before the filter opens and removed when the fixture
 * ends. The report on time without movement is driven directly instead, with its condition and
 * parameters set by hand.
 */
#include "FiltroGeral.h"

#include "stockreports/RamosAnaliseProdutos.h"
#include "stockreports/TCurvaABC.h"
#include "stockreports/TFiltroData.h"
#include "stockreports/TMediaEstocagem.h"
#include "stockreports/TRelCtrlLoteValidadeRastro.h"
#include "stockreports/TRelProdSemMov.h"
#include "stockreports/TRelProdSemMovimentarProcedure.h"
#include "stockreports/TRotatividade.h"

#include "core/IniFile.h"
#include "core/TDados.h"
#include "core/TTabFiltroZelva.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Source literals are UTF-8, so accented titles must be decoded as such before they are compared.
QString n(const char *t) { return QString::fromUtf8(t); }

// The movements of March 2026 in stock 1: amoxicilina came in (20 at 2,00) and went out (10);
// buscopan only went out (10, the stock accepts negative balances); dipirona only came in (20).
struct Analise : FiltroGeral {
    Analise()
    {
        usuario.writeString(n("main"), n("arquivotxt"), txt());
        usuario.writeString(n("main"), n("exportatxt"), n("1"));
        // The exporter receives a pointer to usuario, which is declared before media and therefore
        // outlives it.
        media.Texto = ExportaRelatorioTxt(&usuario);
        // The functions return references into this object, so each test reads its results from
        // the same reports that the filter ran. They also capture its address, so it must not be
        // copied or moved while the branches are registered.
        RegistraRamosAnaliseProdutos({[this]() -> TCurvaABC & { return curva; },
                                      [this]() -> TRotatividade & { return giro; },
                                      [this]() -> TRelProdSemMov & { return semMov; },
                                      [this]() -> TMediaEstocagem & { return media; },
                                      [this]() -> TRelCtrlLoteValidadeRastro & { return lotes; }});
    }
    ~Analise()
    {
        // The branches are static and would outlive the fixture, leaving functions that point to a
        // destroyed object. Four types cover five reports, because TRelProdSemMov shares
        // GiroAntiGiro with TRotatividade.
        for (const QString &t : {TFiltroData::CurvaABC, TFiltroData::GiroAntiGiro, TFiltroData::MediaEstocagem,
                                 TFiltroData::LoteValidade})
            TFiltroData::removeRamo(t);
    }
    void movimentos()
    {
        entrada(amoxicilina, {2026, 3, 2}, "20", "2");
        saida(amoxicilina, {2026, 3, 10}, "10");
        saida(buscopan, {2026, 3, 11}, "10");
        entrada(dipirona, {2026, 3, 12}, "20", "2");
    }
    QString txt() const { return dir.filePath(n("relatorio.txt")); }

    // Members are built in the order of declaration: the directory must exist before usuario takes
    // its path from it. The reports draw on ambiente, which the base class has already built.
    QTemporaryDir dir;
    IniFile usuario{dir.filePath(n("user.ini"))};
    TCurvaABC curva{ambiente.sgbd->TransZelva(), ambiente.dados.get()};
    TRotatividade giro{ambiente.sgbd->TransZelva(), ambiente.dados.get()};
    TRelProdSemMov semMov{ambiente.sgbd->TransZelva(), ambiente.dados.get()};
    TMediaEstocagem media{ambiente.sgbd->TransZelva(), ambiente.dados.get()};
    TRelCtrlLoteValidadeRastro lotes{ambiente.sgbd->TransZelva(), ambiente.dados.get()};
};

} // namespace

// Giro is consumption over entries and AntiGiro the reverse: 20 in and 10 out give 0.5 and 2. A
// zero divisor gives 0 instead of an error. With entries of -5, Giro is also 0 rather than -2,
// while AntiGiro keeps its sign, -5 / 10 = -0.5.
TEST(AnaliseProdutos, GiroEAntiGiroComDivisorZero)
{
    const struct {
        double entrada, consumo, giro, antigiro;
    } casos[] = {{0, 10, 0, 0}, {20, 10, 0.5, 2}, {20, 0, 0, 0}, {0, 0, 0, 0}, {-5, 10, 0, -0.5}};
    for (const auto &c : casos) {
        const Decimal entrada = Decimal::fromDouble(c.entrada), consumo = Decimal::fromDouble(c.consumo);
        EXPECT_EQ(TRotatividade::Giro(entrada, consumo), Decimal::fromDouble(c.giro)) << c.entrada << "/" << c.consumo;
        EXPECT_EQ(TRotatividade::AntiGiro(entrada, consumo), Decimal::fromDouble(c.antigiro)) << c.entrada << "/" << c.consumo;
    }
}

TEST(AnaliseProdutos, RelatorioDeGiroPorNomeDescendente)
{
    Analise a;
    a.movimentos();
    a.abre(TFiltroData::GiroAntiGiro);
    a.filtro->BotaoSaidaClick(FiltroRelatorio::TagTela);
    ASSERT_EQ(a.gravada.chamadas, QStringList{n("tela")});
    const MemoryRowSource &m = a.giro.linhas();
    // DIPIRONA, BUSCOPAN, AMOXICILINA: descending names
    EXPECT_EQ(Analise::coluna(m, "PRODUTO"), (QStringList{QString::number(a.dipirona), QString::number(a.buscopan),
                                                          QString::number(a.amoxicilina)}));
    EXPECT_EQ(Analise::coluna(m, "ENTRADA"), (QStringList{n("20"), n("0"), n("20")}));
    EXPECT_EQ(Analise::coluna(m, "CONSUMO"), (QStringList{n("0"), n("10"), n("10")}));
    EXPECT_EQ(Analise::coluna(m, "GIRO"), (QStringList{n("0"), n("0"), n("0.5")}));
    EXPECT_EQ(Analise::coluna(m, "ANTIGIRO"), (QStringList{n("0"), n("0"), n("2")}));
    EXPECT_EQ(Convert::toDecimal(m.at(2, m.indexOf(n("VALOR")))), Decimal(20));
    // The rows hold the plain number 0.5; the comma and the two decimals appear only in the
    // printed text.
    EXPECT_TRUE(a.gravada.textos.contains(n("0,50")));
    EXPECT_TRUE(a.gravada.textos.contains(n("Giro / Anti-Giro")));
}

// Buscopan's balance is -10, which by the rule days × balance / consumption would give -31 days;
// the report shows 0. Running the report also writes the text file, provided that there are rows.
TEST(AnaliseProdutos, MediaEstocagemExportaSoQuandoTemLinhas)
{
    Analise a;
    a.movimentos();
    a.abre(TFiltroData::MediaEstocagem);
    a.filtro->BotaoSaidaClick(FiltroRelatorio::TagTela);
    const MemoryRowSource &m = a.media.linhas();
    EXPECT_EQ(Analise::coluna(m, "PRODUTO"), (QStringList{QString::number(a.dipirona), QString::number(a.buscopan),
                                                          QString::number(a.amoxicilina)}));
    // amoxicilina: balance 10 lasts 31 days × 10 / 10 consumed; dipirona consumed nothing
    EXPECT_EQ(Analise::coluna(m, "DIAS"), (QStringList{n("31"), n("0"), n("31")}));
    QFile f(a.txt());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray conteudo = f.readAll();
    f.close();
    EXPECT_EQ(conteudo.count("\r\n"), 4); // header and three products
    // The file is in a one-byte encoding, with \xf3 for ó and \xac between the fields. The literal
    // is split because a hex escape takes in every hex digit that follows: the d of "Cód", or the
    // E, C and D that begin the later titles, would otherwise be read as part of it.
    EXPECT_TRUE(conteudo.startsWith("C\xf3" "d.\xac" "Produto\xac" "Entradas\xac" "Consumo\xac" "Dias\r\n"));

    // a period without movement lists nothing and leaves the last export alone
    a.abre(TFiltroData::MediaEstocagem, {2025, 3, 1}, {2025, 3, 31});
    a.filtro->BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_EQ(a.media.linhas().rowCount(), 0);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The same bytes as before show that the empty run neither truncated the file nor wrote a lone
    // header.
    EXPECT_EQ(f.readAll(), conteudo);
}

TEST(AnaliseProdutos, ProdutosComSaldoSemMovimentoContamOsDiasSemSinal)
{
    Analise a;
    // with balance: amoxicilina last left 30 days before today, buscopan's exit is dated in
    // the future, dipirona never left; gaze has no balance
    a.entrada(a.amoxicilina, {2026, 1, 2}, "50", "2");
    a.entrada(a.buscopan, {2026, 1, 2}, "50", "3");
    a.entrada(a.dipirona, {2026, 1, 2}, "50", "4");
    a.saida(a.amoxicilina, {2026, 1, 8}, "5");
    a.saida(a.buscopan, {2026, 4, 20}, "5");
    // A fixed today makes the day counts repeatable. From 8 January to 7 February is 30 days; from
    // 7 February to 20 April is 72, shown without a sign although that exit lies ahead.
    a.semMov.Hoje = [] { return QDate(2026, 2, 7); };
    a.abre(TFiltroData::GiroAntiGiro, {2026, 2, 1}, {2026, 2, 28});
    // CheckBox8 makes the GiroAntiGiro filter run the report on products without movement instead
    // of the turnover report.
    a.filtro->CaixaClick(n("CheckBox8"), true);
    a.filtro->BotaoSaidaClick(FiltroRelatorio::TagTela);
    ASSERT_EQ(a.gravada.chamadas, QStringList{n("tela")});
    const MemoryRowSource &m = a.semMov.linhas();
    EXPECT_EQ(Analise::coluna(m, "PRODUTO"), (QStringList{QString::number(a.amoxicilina), QString::number(a.buscopan),
                                                          QString::number(a.dipirona)}));
    EXPECT_EQ(Analise::coluna(m, "QTD"), (QStringList{n("30"), n("72"), n("Sem Mov")}));
    EXPECT_EQ(Analise::coluna(m, "SALDO"), (QStringList{n("45"), n("45"), n("50")}));
    EXPECT_EQ(Analise::coluna(m, "UNITARIO"), (QStringList{n("2"), n("3"), n("4")}));
    EXPECT_TRUE(a.gravada.textos.contains(n("Sem Mov")));
}

TEST(AnaliseProdutos, ProdutosPorTempoSemMovimentoFaixasFiltroEValor)
{
    Analise a;
    // idle days at the end of April 2026
    a.entrada(a.amoxicilina, {2026, 3, 31}, "10", "2"); // 30 -> "030 dias"
    a.entrada(a.buscopan, {2026, 3, 1}, "10", "3");     // 60 -> "060 dias"
    a.entrada(a.dipirona, {2025, 1, 1}, "10", "4");     // 484 -> "Mais de 365 dias"
    a.saida(a.dipirona, {2025, 1, 1}, "10");            // no balance: valued 0
    const int nunca = a.produto("NUNCA MOVIDO", a.outros);
    // The stock row is written directly, with a previous balance of 3 and no movement at all. This
    // is the product that has no last date to count from.
    a.zelva(n("INSERT INTO PRODSTOK (PRODUTO, STOK, SALDOANTERIOR) VALUES (:P, 1, 3)"), {{n("P"), nunca}});
    const int movido = a.produto("MOVIDO EM ABRIL", a.outros);
    a.entrada(movido, {2026, 4, 2}, "1", "1");          // moved in the period: not listed

    TRelProdSemMovimentarProcedure r{a.ambiente.sgbd->TransZelva(), a.ambiente.dados.get()};
    r.Parametro = [](const QString &) { return QString(); };
    // Runs the report for a minimum of idle days. The query is closed first, because its second
    // SQL line and its parameters are about to change, and each run then reads the rows anew.
    const auto roda = [&](int dias) {
        r.Produtos.close();
        r.Produtos.selectSql()[1] = TRelProdSemMovimentarProcedure::Filtro(dias);
        r.Produtos.setParam(n("INICIO"), n("01/04/2026"));
        r.Produtos.setParam(n("FINAL"), n("30/04/2026"));
        r.Produtos.setParam(n("STOK"), 1);
        r.Produtos.setParam(n("TIPO1"), a.medicamentos);
        r.Produtos.setParam(n("TIPO2"), a.outros);
        r.w_titulo2 = TRelProdSemMovimentarProcedure::TituloEstoque(1);
        return r.prepare();
    };
    ReportDocument doc = roda(0);
    const MemoryRowSource &m = r.linhas();
    EXPECT_EQ(Analise::coluna(m, "CODIGOMM"), (QStringList{QString::number(a.amoxicilina), QString::number(a.buscopan),
                                                           QString::number(a.dipirona), QString::number(nunca)}));
    EXPECT_EQ(Analise::coluna(m, "TEMPOSEMUSO"),
              (QStringList{n("030 dias"), n("060 dias"), n("Mais de 365 dias"), n("Sem Movimentacao")}));
    // A product that never moved gets 1000 days, which places it after the real counts and lets it
    // pass a minimum such as 90.
    EXPECT_EQ(Analise::coluna(m, "QTDDIAS"), (QStringList{n("30"), n("60"), n("484"), n("1000")}));
    EXPECT_EQ(Analise::coluna(m, "GRUPO").first(), n("Sem movimentar até: 030 dias"));
    EXPECT_EQ(Analise::coluna(m, "GRUPO").last(), n("Sem Movimentacao"));
    EXPECT_EQ(Analise::coluna(m, "TOTALGRUPO").last(), n("Sem Movimentacao"));
    // balance × average cost on the day of the last movement
    EXPECT_EQ(Analise::coluna(m, "VALOR"), (QStringList{n("20"), n("30"), n("0"), n("0")}));
    // The texts of all pages are collected, so the checks do not depend on where a group total
    // happens to be printed.
    QStringList textos;
    for (const ReportPage &p : doc.pages)
        textos << p.texts();
    EXPECT_TRUE(textos.contains(n("Total: 060 dias")));
    EXPECT_TRUE(textos.contains(n("Estoque - 1")));

    // Of 30, 60, 484 and 1000 days, only the last two reach 90. NuncaMovimentado then narrows the
    // list to the product without any movement.
    roda(90);
    EXPECT_EQ(Analise::coluna(r.linhas(), "CODIGOMM"), (QStringList{QString::number(a.dipirona), QString::number(nunca)}));
    roda(TRelProdSemMovimentarProcedure::NuncaMovimentado);
    EXPECT_EQ(Analise::coluna(r.linhas(), "CODIGOMM"), QStringList{QString::number(nunca)});
    EXPECT_EQ(TRelProdSemMovimentarProcedure::Filtro(60), n("where PRODUTO_SEM_MOVIMENTAR.QTDDIAS >=60"));
    // A number of days that has no condition of its own yields an empty line, which leaves the
    // query unfiltered.
    EXPECT_EQ(TRelProdSemMovimentarProcedure::Filtro(45), QString());
    EXPECT_EQ(TRelProdSemMovimentarProcedure::TituloEstoque(0), n("Todos Estoques"));
}

// Entries and exits are netted per lot, and a lot is listed only while something is left: 8 - 3 =
// 5 for buscopan, 10 - 10 = 0 for amoxicilina. Dipirona has a balance, but in stock 2, which the
// filter does not cover.
TEST(AnaliseProdutos, LotesSoComSaldoPositivo)
{
    Analise a;
    a.entrada(a.amoxicilina, {2026, 3, 2}, "10", "2");      // lot L1
    a.saida(a.amoxicilina, {2026, 3, 5}, "10");             // L1 nets to zero
    a.entrada(a.buscopan, {2026, 3, 2}, "8", "2");
    a.saida(a.buscopan, {2026, 3, 5}, "3");
    a.entrada(a.dipirona, {2026, 3, 2}, "4", "2", "1", 2);  // another stock
    a.abre(TFiltroData::LoteValidade);
    a.filtro->BotaoSaidaClick(FiltroRelatorio::TagTela);
    ASSERT_EQ(a.gravada.chamadas, QStringList{n("tela")});
    const MemoryRowSource &m = a.lotes.linhas();
    EXPECT_EQ(Analise::coluna(m, "PRODUTO"), QStringList{QString::number(a.buscopan)});
    EXPECT_EQ(Analise::coluna(m, "QTDE"), QStringList{n("5")});
    EXPECT_EQ(Analise::coluna(m, "LOTE"), QStringList{n("L1")});
    // The report works from rows already copied to memory, so its query must be closed once the
    // run is over.
    EXPECT_FALSE(a.lotes.Produtos.active());

    // one product: the condition is composed from its number
    a.filtro->CheckBox4 = false;
    // Amoxicilina is chosen because its lot nets to zero. The earlier run left one row, so an
    // empty result proves that the report ran again with the new condition.
    a.filtro->w_Codigo = QString::number(a.amoxicilina);
    a.filtro->w_CodInicial = QVariant();
    a.filtro->BotaoSaidaClick(FiltroRelatorio::TagTela);
    EXPECT_EQ(a.lotes.linhas().rowCount(), 0);
}
