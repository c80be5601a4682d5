#include "LivroMovimentos.h"

#include "stockreports/TCad_Consumo.h"
#include "stockreports/TRelatorioResultado.h"

#include "support/SaidaGravada.h"
#include "support/ScriptedPrompter.h"

#include "core/TDados.h"
#include "core/TSGBD.h"
#include "core/TTabFiltroZelva.h"
#include "data/Database.h"
#include "data/DbError.h"
#include "report/ReportInkHelpers.h"
#include "reportkit/FiltroRelatorio.h"

#include <memory>

namespace {

QString n(const char *t) { return QString::fromUtf8(t); }

Decimal dec(const char *t) { return Convert::toDecimal(QString::fromUtf8(t)); }

// March 2026 in both databases. Stock side (cost centre UTI ADULTO): amoxicilina bought at 2,50
// in January, 10 issued and 4 returned in March, 5 more issued as a transfer (type 4) and 6 in
// April, which do not count; buscopan bought at 3,00, nothing issued; dipirona (a class
// without grouping code) 5 issued; a product of the excluded grouping, 7 issued. Main side,
// material lines of March: amoxicilina charged 8 for 20,00 and 1 not charged on an emergency
// account, 3 for 9,00 charged and 2 not charged on an outpatient account, 5 at 3,00 charged
// and 1 not charged on an internment; buscopan billed 0 units for 5,00 on the emergency
// account; the excluded product charged 2 there too.
struct Consumo : LivroMovimentos {
    int medicamentos = 0, excluidos = 0, semAgrupamento = 0;
    int excluido = 0;
    int emergencia = 0, ambulatorio = 0, internamento = 0;
    int linhaNaoCobrada = 0;
    std::unique_ptr<TTabFiltroZelva> tab;
    std::unique_ptr<TCad_Consumo> c;
    SaidaRelatorioGravada gravada;
    ScriptedPrompter prompter;

    Consumo()
    {
        const auto classe = [&](const char *nome, const QVariant &agrupamento) {
            return zelva(n("INSERT INTO CLASSES (CLASSE, NOME, AGRUPAMENTO) VALUES (0, :N, :A) RETURNING CLASSE"),
                         {{n("N"), n(nome)}, {n("A"), agrupamento}})
                .toInt();
        };
        medicamentos = classe("MEDICAMENTOS", n("72000001"));
        excluidos = classe("NAO CONTROLADOS", n("99999999"));
        semAgrupamento = classe("DIVERSOS", QVariant());
        excluido = produto("SORO DE TESTE", excluidos);
        const auto tipo = [&](int p, int t) {
            zelva(n("UPDATE PRODUTOS SET TIPO = :T WHERE NUMERO = :P"), {{n("T"), t}, {n("P"), p}});
        };
        tipo(amoxicilina, medicamentos);
        tipo(buscopan, medicamentos);
        tipo(dipirona, semAgrupamento);

        entrada(amoxicilina, {2026, 1, 10}, "40", "2,5");
        entrada(buscopan, {2026, 1, 10}, "40", "3");
        saida(amoxicilina, {2026, 3, 2}, "6");
        saida(amoxicilina, {2026, 3, 31}, "4");
        saida(amoxicilina, {2026, 3, 5}, "5", 1, 0, 0, "4");
        saida(amoxicilina, {2026, 4, 1}, "6");
        devolucao(amoxicilina, {2026, 3, 20}, "4");
        saida(dipirona, {2026, 3, 10}, "5");
        saida(excluido, {2026, 3, 10}, "7");

        const auto conta = [&](int plano) {
            return fatura(n("INSERT INTO CPS1 (CODIGOCPS, CODIGOPAC, CONVENIO, CODIGOPLA, A_DATAFAT) "
                            "VALUES (0, :P, 1, :PLA, '2026-03-15') RETURNING CODIGOCPS"),
                          {{n("P"), paciente}, {n("PLA"), plano}})
                .toInt();
        };
        emergencia = conta(2);
        ambulatorio = conta(1);
        internamento = conta(3);
        conta3(emergencia, amoxicilina, 8, "20", "S");
        linhaNaoCobrada = conta3(emergencia, amoxicilina, 1, "2,5", "N");
        conta3(ambulatorio, amoxicilina, 3, "9", "S");
        conta3(ambulatorio, amoxicilina, 2, "6", "N");
        conta3(emergencia, buscopan, 0, "5", "S");
        conta3(emergencia, excluido, 2, "4", "S");
        // a line of April is out of the period
        fatura(n("INSERT INTO CPS3 (INDICE, CODIGOCPS, CODIGOMM, DATA, QUANTIDADE, TOTAL, COBRAR) "
                 "VALUES (0, :C, :P, '2026-04-02', 50, 100, 'S')"),
               {{n("C"), emergencia}, {n("P"), amoxicilina}});
        inter32(amoxicilina, 5, "3", "S");
        inter32(amoxicilina, 1, "3", "N");

        // each insert or update of a RESUMO row counts, whoever writes it; a product listed in
        // TESTE_RECUSA cannot be written
        Database &db = ambiente.sgbd->Zelva();
        db.executeImmediate(n("CREATE SEQUENCE TESTE_ESCRITAS_RESUMO"));
        db.executeImmediate(n("CREATE TABLE TESTE_RECUSA (CODIGO INTEGER)"));
        db.executeImmediate(n("CREATE EXCEPTION TESTE_RESUMO_RECUSADO 'recusado'"));
        db.executeImmediate(n("CREATE TRIGGER TESTE_RESUMO_AIU FOR RESUMO AFTER INSERT OR UPDATE AS "
                              "DECLARE X BIGINT; BEGIN X = GEN_ID(TESTE_ESCRITAS_RESUMO, 1); "
                              "IF (EXISTS (SELECT 1 FROM TESTE_RECUSA WHERE CODIGO = NEW.CODIGO)) THEN "
                              "EXCEPTION TESTE_RESUMO_RECUSADO; END"));

        ambiente.dados->w_NumFarmacia = 1;
        tab = std::make_unique<TTabFiltroZelva>(*ambiente.sgbd);
        c = std::make_unique<TCad_Consumo>(*ambiente.dados, tab.get());
        c->Filtro().setSaida(&gravada);
        c->FormActivate();
        c->Filtro().w_Data1 = QDate(2026, 3, 1);
        c->Filtro().w_Data2 = QDate(2026, 3, 31);
    }

    int conta3(int cps_, int produto, int quantidade, const char *total, const char *cobrar)
    {
        return fatura(n("INSERT INTO CPS3 (INDICE, CODIGOCPS, CODIGOMM, DATA, QUANTIDADE, TOTAL, COBRAR) "
                        "VALUES (0, :C, :P, '2026-03-12', :Q, :T, :COB) RETURNING INDICE"),
                      {{n("C"), cps_}, {n("P"), produto}, {n("Q"), quantidade}, {n("T"), n(total)}, {n("COB"), n(cobrar)}})
            .toInt();
    }
    void inter32(int produto, int quantidade, const char *valor, const char *cobrar)
    {
        fatura(n("INSERT INTO INTER32 (INTER3NO, CODIGOINT, CODIGOMM, A_DATA, QUANTIDADE, VALOR, COBRAR) "
                 "VALUES (0, :C, :P, '2026-03-14', :Q, :V, :COB)"),
               {{n("C"), internamento}, {n("P"), produto}, {n("Q"), quantidade}, {n("V"), n(valor)}, {n("COB"), n(cobrar)}});
    }

    void calcula()
    {
        prompter.answers = {Prompter::mrYes};
        c->CalculoConsumoClick();
    }
    qint64 escritas() { return zelva(n("SELECT GEN_ID(TESTE_ESCRITAS_RESUMO, 0) FROM RDB$DATABASE")).toLongLong(); }

    struct Linha {
        QString faturado, naoCobrado, consumo, devolucao, ultCompra, valor;
        QDate data;
    };
    std::optional<Linha> linha(int produto)
    {
        Query q(ambiente.sgbd->TransZelva());
        q.setSql(n("SELECT QUANT_FATURA, QUANT_FATURA1, QUANT_CONSUMO, DEVOLUCAO, ULTCOMPRA, VALORFATURADO, "
                   "DATAULTCOMPRA FROM RESUMO WHERE CODIGO = :C"));
        q.setParam(n("C"), produto);
        q.open();
        if (q.eof())
            return std::nullopt;
        Linha l;
        QString *campos[] = {&l.faturado, &l.naoCobrado, &l.consumo, &l.devolucao, &l.ultCompra, &l.valor};
        for (int i = 0; i < 6; ++i)
            *campos[i] = q.field(i).asDecimal().toBrString(2);
        l.data = q.field(6).asDate();
        return l;
    }
    QVariant naGrade(int produto, const char *campo)
    {
        if (!c->Resumo.locate(n("CODIGO"), produto))
            return {};
        return c->Resumo.fieldByName(n(campo)).value();
    }
};

} // namespace

// The first calculation stores one row per product outside the excluded grouping, with the
// figures of the period, the cost centres and the emergency accounts (the default choice).
TEST(TCad_Consumo, PrimeiroCalculoGravaUmaLinhaPorProduto)
{
    Consumo t;
    t.calcula();
    ASSERT_EQ(t.prompter.texts(), (QStringList{n("Calcular Estoque"), n("Final de Calculo")}));
    EXPECT_EQ(t.prompter.shown.at(0).kind, Prompter::Kind::Confirmation);

    const auto amox = t.linha(t.amoxicilina);
    ASSERT_TRUE(amox);
    EXPECT_EQ(amox->consumo, n("10,00"));
    EXPECT_EQ(amox->devolucao, n("4,00"));
    EXPECT_EQ(amox->ultCompra, n("2,50"));
    EXPECT_EQ(amox->faturado, n("8,00"));
    EXPECT_EQ(amox->valor, n("20,00"));
    EXPECT_EQ(amox->naoCobrado, n("1,00"));
    EXPECT_EQ(amox->data, QDate(2026, 3, 31));
    // a class without grouping code counts; the excluded grouping never does
    ASSERT_TRUE(t.linha(t.dipirona));
    EXPECT_EQ(t.linha(t.dipirona)->consumo, n("5,00"));
    EXPECT_FALSE(t.linha(t.excluido));
    EXPECT_EQ(t.c->Gravados, 3);
    EXPECT_EQ(t.escritas(), 3);
    EXPECT_EQ(t.c->Maximo, 3);
    EXPECT_EQ(t.c->Posicao, 3);

    // the grid: consumption 6, its cost 15,00 and a result of 5,00; unit value 20 / 8
    EXPECT_EQ(t.naGrade(t.amoxicilina, "CONSUMO").value<Decimal>(), Decimal(6));
    EXPECT_EQ(t.naGrade(t.amoxicilina, "TOTALCONSUMO").value<Decimal>(), dec("15"));
    EXPECT_EQ(t.naGrade(t.amoxicilina, "LUCRO").value<Decimal>(), dec("5"));
    EXPECT_EQ(t.naGrade(t.amoxicilina, "UNITARIOFATURADO").value<Decimal>(), dec("2,5"));
    // billed 0 units for 5,00: the unit value is 0, not a division by zero
    EXPECT_EQ(t.naGrade(t.buscopan, "UNITARIOFATURADO").value<Decimal>(), Decimal());
    EXPECT_EQ(t.naGrade(t.buscopan, "VALORFATURADO").value<Decimal>(), dec("5"));
}

// Nothing changed: nothing is written. One changed figure rewrites that product's row alone.
TEST(TCad_Consumo, RecalculoSoEscreveOQueMudou)
{
    Consumo t;
    t.calcula();
    ASSERT_EQ(t.escritas(), 3);
    t.calcula();
    EXPECT_EQ(t.c->Gravados, 0);
    EXPECT_EQ(t.escritas(), 3);

    // only the not-charged quantity changes
    t.fatura(n("UPDATE CPS3 SET QUANTIDADE = 4 WHERE INDICE = :I"), {{n("I"), t.linhaNaoCobrada}});
    t.c->Filtro().w_Data2 = QDate(2026, 3, 31);
    t.calcula();
    EXPECT_EQ(t.c->Gravados, 1);
    EXPECT_EQ(t.escritas(), 4);
    EXPECT_EQ(t.linha(t.amoxicilina)->naoCobrado, n("4,00"));
}

// The attendance kinds: the condition each choice writes, and the figures it gives.
TEST(TCad_Consumo, TiposDeAtendimento)
{
    const struct {
        bool ambulatorio, emergencia;
        const char *linha;
    } linhas[] = {{true, false, "AND CPS1.CODIGOPLA = 1"},
                  {false, true, "AND CPS1.CODIGOPLA = 2"},
                  {true, true, "AND CPS1.CODIGOPLA < 3"},
                  {false, false, ""}};
    for (const auto &l : linhas)
        EXPECT_EQ(TCad_Consumo::LinhaAtendimento(l.ambulatorio, l.emergencia), n(l.linha));

    const struct {
        bool ambulatorio, emergencia, internamento;
        const char *faturado, *valor, *naoCobrado;
    } casos[] = {
        // the not-charged quantity counts the emergency accounts whatever is chosen
        {true, false, false, "3,00", "9,00", "1,00"},
        {false, true, false, "8,00", "20,00", "1,00"},
        {true, true, false, "11,00", "29,00", "1,00"},
        {false, false, true, "5,00", "15,00", "1,00"},
        {false, true, true, "13,00", "35,00", "2,00"},
        {false, false, false, "0,00", "0,00", "0,00"},
    };
    Consumo t;
    for (const auto &c : casos) {
        SCOPED_TRACE(testing::Message() << c.ambulatorio << c.emergencia << c.internamento);
        t.c->Ambulatorio = c.ambulatorio;
        t.c->Emergencia = c.emergencia;
        t.c->Internamento = c.internamento;
        t.calcula();
        const auto amox = t.linha(t.amoxicilina);
        ASSERT_TRUE(amox);
        EXPECT_EQ(amox->faturado, n(c.faturado));
        EXPECT_EQ(amox->valor, n(c.valor));
        EXPECT_EQ(amox->naoCobrado, n(c.naoCobrado));
        // the stock's figures do not depend on the accounts
        EXPECT_EQ(amox->consumo, n("10,00"));
    }
    // nothing billed: the result is minus the consumption cost
    t.c->AbreResumo();
    EXPECT_EQ(t.naGrade(t.amoxicilina, "LUCRO").value<Decimal>(), dec("-15"));
}

// A narrower cost-centre range and a narrower period leave out what lies outside them.
TEST(TCad_Consumo, FaixaDeCentrosDeCustoEPeriodo)
{
    Consumo t;
    const int cc2 = t.zelva(n("INSERT INTO CCUSTO (CCUSTO, A_NOME) VALUES (0, 'PEDIATRIA') RETURNING CCUSTO")).toInt();
    const int s = t.saida(t.amoxicilina, {2026, 3, 3}, "20");
    t.zelva(n("UPDATE SAIDA1 SET CCUSTO = :C WHERE CODSAIDA = :S"), {{n("C"), cc2}, {n("S"), s}});
    t.c->FormActivate();
    t.calcula();
    EXPECT_EQ(t.linha(t.amoxicilina)->consumo, n("30,00"));

    FaixaFiltro &custos = t.c->Custos();
    custos.TodosClick(false);
    custos.SaiCodigo1(QString::number(t.cc));
    custos.SaiCodigo2(QString::number(t.cc));
    t.calcula();
    EXPECT_EQ(t.linha(t.amoxicilina)->consumo, n("10,00"));

    // the exit of the 31st, made at ten in the morning, is in a period that ends that day
    t.c->Filtro().w_Data1 = QDate(2026, 3, 31);
    t.calcula();
    EXPECT_EQ(t.linha(t.amoxicilina)->consumo, n("4,00"));
    EXPECT_EQ(t.linha(t.amoxicilina)->devolucao, n("0,00"));

    // a code that is no whole number never reaches the statement
    custos.SaiCodigo2(n("1 OR 1=1"));
    t.prompter.answers = {Prompter::mrYes};
    EXPECT_THROW(t.c->CalculoConsumoClick(), std::exception);
}

// Quantities are stored as whole numbers (half to even) and prices to two decimals.
TEST(TCad_Consumo, ArredondamentosDasSomas)
{
    Consumo t;
    t.saida(t.dipirona, {2026, 3, 11}, "0,5");
    t.saida(t.buscopan, {2026, 3, 11}, "1,5");
    t.entrada(t.dipirona, {2026, 2, 1}, "10", "1,235");
    // bought on the period's last day counts, bought after it does not
    t.entrada(t.buscopan, {2026, 3, 31}, "5", "3,5");
    t.entrada(t.amoxicilina, {2026, 4, 1}, "5", "9");
    t.calcula();
    EXPECT_EQ(t.linha(t.dipirona)->consumo, n("6,00"));  // 5,5 -> 6
    EXPECT_EQ(t.linha(t.buscopan)->consumo, n("2,00"));  // 1,5 -> 2
    EXPECT_EQ(t.linha(t.dipirona)->ultCompra, n("1,24"));
    EXPECT_EQ(t.linha(t.buscopan)->ultCompra, n("3,50"));
    EXPECT_EQ(t.linha(t.amoxicilina)->ultCompra, n("2,50"));
    EXPECT_EQ(TCad_Consumo::Arredonda2(dec("2,345")), dec("2,34"));
    EXPECT_EQ(TCad_Consumo::Arredonda2(dec("2,355")), dec("2,36"));
}

// Declining the question does nothing; a failure half-way keeps the rows written before it.
TEST(TCad_Consumo, RecusaEFalhaNoMeio)
{
    Consumo t;
    t.prompter.answers = {Prompter::mrNo};
    t.c->CalculoConsumoClick();
    EXPECT_EQ(t.escritas(), 0);
    EXPECT_EQ(t.c->Inicio, n("00:00:00"));

    t.zelva(n("INSERT INTO TESTE_RECUSA (CODIGO) VALUES (:P)"), {{n("P"), t.dipirona}});
    t.prompter.answers = {Prompter::mrYes};
    EXPECT_THROW(t.c->CalculoConsumoClick(), DbError);
    EXPECT_FALSE(t.prompter.texts().contains(n("Final de Calculo")));
    const int antes = t.c->Gravados;
    t.ambiente.sgbd->TransZelva().rollback();
    EXPECT_EQ(t.zelva(n("SELECT COUNT(*) FROM RESUMO")).toInt(), antes);
    EXPECT_FALSE(t.linha(t.dipirona));
}

// The grid's order: a stored column or the name becomes the order, a calculated one only flips
// the direction, and nothing else is taken.
TEST(TCad_Consumo, OrdemPeloTitulo)
{
    Consumo t;
    t.calcula();
    t.c->TituloClick(n("QUANT_CONSUMO"));
    EXPECT_EQ(t.c->LinhasResumo[5], n("ORDER BY R.QUANT_CONSUMO"));
    EXPECT_EQ(t.c->LinhasResumo[6], n("DESC"));
    t.c->Resumo.first();
    EXPECT_EQ(t.c->Resumo.fieldByName(n("CODIGO")).asInteger(), t.amoxicilina);
    t.c->TituloClick(n("LUCRO"));
    EXPECT_EQ(t.c->LinhasResumo[5], n("ORDER BY R.QUANT_CONSUMO"));
    EXPECT_EQ(t.c->LinhasResumo[6], n("ASC"));
    t.c->TituloClick(n("A_NOME"));
    EXPECT_EQ(t.c->LinhasResumo[5], n("ORDER BY P.A_NOME"));
    t.c->TituloClick(n("1; DROP TABLE RESUMO"));
    EXPECT_EQ(t.c->LinhasResumo[5], n("ORDER BY P.A_NOME"));
    // the excluded grouping stays out of the grid even with a stored row
    t.zelva(n("INSERT INTO RESUMO (CODIGO, QUANT_CONSUMO) VALUES (:P, 3)"), {{n("P"), t.excluido}});
    t.c->AbreResumo();
    EXPECT_FALSE(t.c->Resumo.locate(n("CODIGO"), t.excluido));
}

// A row edited in the grid is committed at once; a deleted one goes too.
TEST(TCad_Consumo, EdicaoNaGrade)
{
    Consumo t;
    t.calcula();
    ASSERT_TRUE(t.c->Resumo.locate(n("CODIGO"), t.dipirona));
    t.c->Resumo.edit();
    t.c->Resumo.fieldByName(n("ULTCOMPRA")).setAsDecimal(dec("2"));
    t.c->Resumo.post();
    EXPECT_EQ(t.c->Resumo.fieldByName(n("TOTALCONSUMO")).value().value<Decimal>(), dec("10"));
    t.ambiente.sgbd->TransZelva().rollback();
    EXPECT_EQ(t.linha(t.dipirona)->ultCompra, n("2,00"));
    t.c->AbreResumo();
    ASSERT_TRUE(t.c->Resumo.locate(n("CODIGO"), t.buscopan));
    t.c->Resumo.remove();
    t.ambiente.sgbd->TransZelva().rollback();
    EXPECT_FALSE(t.linha(t.buscopan));
}

// The tab "Faturado": the arguments handed to CPS and the lines behind the grid's product.
TEST(TCad_Consumo, LinhasFaturadasDoProduto)
{
    EXPECT_EQ(TCad_Consumo::ArgumentoAtendimentos({2026, 3, 1}, {2026, 3, 31}),
              n("where (a_datafat between '03/01/2026' and '03/31/2026') and (codigopla <> 3)"));
    EXPECT_EQ(TCad_Consumo::ArgumentoInternamento(42, {2026, 3, 1}, {2026, 3, 31}),
              n("where ( codigocps in ( select codigoint from inter32 where (codigomm = 42) and (a_data between "
                "'03/01/2026' and '03/31/2026')))"));

    Consumo t;
    t.calcula();
    ASSERT_TRUE(t.c->Resumo.locate(n("CODIGO"), t.amoxicilina));
    t.c->FaturadoShow(0);
    // the outpatient and emergency lines of the accounts billed in March, totals of the charged
    int linhas = 0;
    for (t.c->Pacientes.first(); !t.c->Pacientes.eof(); t.c->Pacientes.next())
        ++linhas;
    EXPECT_EQ(linhas, 5);
    EXPECT_EQ(t.c->QuantTotal, n("61"));
    EXPECT_EQ(t.c->ValorTotal, n("129,00"));

    t.c->AbaFaturadoChange(1);
    linhas = 0;
    for (t.c->Pacientes1.first(); !t.c->Pacientes1.eof(); t.c->Pacientes1.next()) {
        EXPECT_EQ(t.c->Pacientes1.fieldByName(n("CODIGOCPS")).asInteger(), t.internamento);
        ++linhas;
    }
    EXPECT_EQ(linhas, 2);
    EXPECT_EQ(t.c->QuantTotal, n("61"));
}

// The report prints the stored rows with the difference between charged and consumed, red
// where less was charged, and leaves out rows without movement and the excluded grouping.
TEST(TCad_Consumo, RelatorioComDiferenca)
{
    Consumo t;
    t.calcula();
    t.zelva(n("INSERT INTO RESUMO (CODIGO, QUANT_CONSUMO) VALUES (:P, 3)"), {{n("P"), t.excluido}});
    t.c->ImprimirClick();
    ASSERT_EQ(t.gravada.chamadas, QStringList{n("tela")});
    const MemoryRowSource &m = t.c->Relatorio().linhas();
    EXPECT_EQ(m.rowCount(), 0);  // emptied after printing
    EXPECT_TRUE(t.gravada.textos.contains(n("Relatório de Consumo/Faturado")));
    EXPECT_TRUE(t.gravada.textos.contains(n("01/03/2026")));
    EXPECT_TRUE(t.gravada.textos.contains(n("31/03/2026")));
    EXPECT_EQ(t.gravada.de("x_Custo1"), QStringList{QString::number(t.cc)});

    // amoxicilina 8 charged - 6 consumed = 2; dipirona 0 - 5 = -5 in red; buscopan, billed only
    // in value, has no quantity to print, and the excluded product never prints
    const QStringList codigos = t.gravada.de("CODIGO");
    EXPECT_EQ(codigos, (QStringList{QString::number(t.amoxicilina), QString::number(t.dipirona)}));
    const QStringList dif = t.gravada.de("DIFERENCA");
    EXPECT_EQ(dif, (QStringList{n("2"), n("-5")}));
    int vermelhas = 0;
    for (const ReportPage &p : t.gravada.doc.pages)
        for (const ReportItem &i : p.items)
            if (i.element == u"DIFERENCA") {
                const bool falta = i.text.startsWith(u'-');
                EXPECT_EQ(i.color, falta ? QColor(Qt::red) : QColor(Qt::black)) << i.text.toStdString();
                vermelhas += falta;
            }
    EXPECT_EQ(vermelhas, 1);
    EXPECT_EQ(t.gravada.de("w_TotalConsumo"), QStringList{n("15,00")});
    EXPECT_EQ(t.gravada.de("w_TotalFaturado"), QStringList{n("20,00")});
    EXPECT_EQ(t.gravada.de("w_TotalLucro"), QStringList{n("5,00")});

    EXPECT_EQ(TRelatorioResultado::Diferenca(dec("7,5"), dec("6,5")), Decimal(2));  // 8 - 6

    // every column title whole on the page, none running into its neighbour
    const QStringList cortados = inkCut(t.gravada.doc, BandType::ColumnHeader);
    EXPECT_TRUE(cortados.isEmpty()) << cortados.join(u'\n').toStdString();
    const QStringList sobrepostos = inkOverlaps(t.gravada.doc, BandType::ColumnHeader);
    EXPECT_TRUE(sobrepostos.isEmpty()) << sobrepostos.join(u'\n').toStdString();

    // an empty table still prints the frame
    t.zelva(n("DELETE FROM RESUMO"));
    t.c->ImprimirClick();
    EXPECT_TRUE(t.gravada.textos.contains(n("Relatório de Consumo/Faturado")));
    EXPECT_TRUE(t.gravada.de("CODIGO").isEmpty());
}
