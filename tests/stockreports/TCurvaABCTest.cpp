/*
 * Runs the ABC curve report through its filter dialog on a test database and checks what comes
 * out: rows, classes, printed texts, the spreadsheet and the classes written back to the product
 * tables. The fixture builds the ledger, hands the dialog a recorder in place of a real output and
 * registers its own report object as the branch the dialog opens. A test adds exits, calls abre()
 * and then imprime(), and reads the result from the report's rows, the recorder or the tables.
 * Options and dates are changed after abre(), and the same dialog can be run again after each
 * change.
 */
#include "support/PlanilhaDoRelatorio.h"
#include "LivroMovimentos.h"
#include "SaidaRegistrada.h"

#include "stockreports/RamosAnaliseProdutos.h"
#include "stockreports/TCurvaABC.h"
#include "stockreports/TFiltroData.h"

#include "support/ScriptedPrompter.h"
#include "core/TDados.h"
#include "core/TTabFiltroZelva.h"
#include "data/Query.h"

namespace {

// The literals hold accents, as in "Cód.", so they are decoded as UTF-8 before they meet the
// report's texts.
QString n(const char *t) { return QString::fromUtf8(t); }

// March 2026, stock 1, every product bought in February at 1,00 so an exit's value is its
// quantity: amoxicilina 50, buscopan 30, dipirona 15, gaze 5 (out of 100), all to UTI ADULTO;
// amoxicilina also leaves stock 2.
struct Curva : LivroMovimentos {
    // The purchases must exist before a test records exits, and the dialog gets its callbacks and
    // its output before FormCreate runs.
    Curva()
    {
        classe = zelva(n("INSERT INTO CLASSES (CLASSE, NOME) VALUES (0, 'MEDICAMENTOS') RETURNING CLASSE")).toInt();
        gaze = produto("GAZE", classe);
        // The three products inherited from the base fixture join the class just created for gaze,
        // so all four share one class.
        for (int p : {amoxicilina, buscopan, dipirona})
            zelva(n("UPDATE PRODUTOS SET TIPO = :T WHERE NUMERO = :P"), {{n("T"), classe}, {n("P"), p}});
        cc2 = zelva(n("INSERT INTO CCUSTO (CCUSTO, A_NOME) VALUES (0, 'CENTRO CIRURGICO') RETURNING CCUSTO")).toInt();
        for (int p : {amoxicilina, buscopan, dipirona, gaze})
            entrada(p, {2026, 2, 1}, "100", "1");
        // Stock 2 gets its own 100 units so that amoxicilina can leave there too. After the 7 of
        // saidas() it holds 93, which the all-stocks balance curve adds to the 50 left in stock 1.
        entrada(amoxicilina, {2026, 2, 1}, "100", "1", "1", 2);

        ambiente.dados->w_NumFarmacia = 1;
        tab = std::make_unique<TTabFiltroZelva>(*ambiente.sgbd);
        filtro = std::make_unique<TFiltroData>(*ambiente.dados, tab.get());
        // The three callbacks give fixed answers: an empty parameter, access granted and company
        // type 1. The tests therefore do not depend on settings or permissions stored in the
        // database.
        filtro->Parametro = [](const QString &) { return QString(); };
        filtro->Acesso = [](const QString &, int, int, int, const QString &) { return true; };
        filtro->TipoEmpresa = [] { return QStringLiteral("1"); };
        filtro->setSaida(&gravada);
        filtro->FormCreate();
        // A fixed today makes the date stored by the balance curve predictable: 7 April 2026 is
        // expected as "07/04/26".
        rel.Hoje = [] { return QDate(2026, 4, 7); };
        // The branch captures this and returns the fixture's own rel, so the rows a test reads are
        // those of the report the dialog ran. The other four branches stay empty.
        RegistraRamosAnaliseProdutos({[this]() -> TCurvaABC & { return rel; }, {}, {}, {}, {}});
    }
    // The registration is not tied to the dialog object, so it would outlive the fixture and leave
    // a branch pointing at a destroyed rel for the next test.
    ~Curva() { TFiltroData::removeRamo(TFiltroData::CurvaABC); }

    // The exits of stock 1 add up to 100, so each quantity is also its percentage. The last exit,
    // from stock 2, shows whether stocks are kept apart.
    void saidas()
    {
        saida(amoxicilina, {2026, 3, 2}, "50");
        saida(buscopan, {2026, 3, 3}, "30");
        saida(dipirona, {2026, 3, 4}, "15");
        saida(gaze, {2026, 3, 5}, "5");
        saida(amoxicilina, {2026, 3, 5}, "7", 2);
    }
    // Caption picks the report and is set before the form events run. The dates come last, so
    // whatever those events leave in them, the run covers 1 to 31 March.
    void abre()
    {
        filtro->Caption = TFiltroData::CurvaABC;
        filtro->FormShow();
        filtro->FormActivate();
        filtro->w_Data1 = QDate(2026, 3, 1);
        filtro->w_Data2 = QDate(2026, 3, 31);
    }
    void imprime() { filtro->BotaoSaidaClick(FiltroRelatorio::TagTela); }
    // Gives one field over all rows in report order, so a single comparison checks both values and
    // sorting. An empty report gives an empty list. The field must exist, since the index found is
    // used unchecked.
    QStringList coluna(const char *nome) const
    {
        QStringList t;
        for (int i = 0; i < rel.linhas().rowCount(); ++i)
            t << rel.linhas().at(i, rel.linhas().indexOf(n(nome))).toString();
        return t;
    }
    // With stok 0 the row is looked up by NUMERO, as in PRODUTOS; any other value looks it up by
    // PRODUTO and STOK, as in PRODSTOK. Names are joined into the statement and values are bound.
    // A NULL class comes back as an empty string, which is how the tests recognise a cleared one.
    QString classeDe(const char *tabela, int produto, const char *coluna = "CLASSEABC", int stok = 0)
    {
        const QString chave = stok ? n(" WHERE PRODUTO = :P AND STOK = :S") : n(" WHERE NUMERO = :P");
        QVariantMap valores{{n("P"), produto}};
        if (stok)
            valores[n("S")] = stok;
        return zelva(n("SELECT ") + n(coluna) + n(" FROM ") + n(tabela) + chave, valores)
            .toString()
            .trimmed();
    }

    int classe = 0, gaze = 0, cc2 = 0;
    // The order of these members matters: they are destroyed from the last to the first, so the
    // dialog goes before the recorder and the table filter whose addresses it was given.
    SaidaRegistrada gravada;
    std::unique_ptr<TTabFiltroZelva> tab;
    std::unique_ptr<TFiltroData> filtro;
    TCurvaABC rel{ambiente.sgbd->TransZelva(), ambiente.dados.get()};
};

} // namespace

TEST(CurvaABC, ClasseDaParticipacaoAcumuladaComArredondamentoPar)
{
    // running share, cut-offs A and B, expected class
    const struct {
        // 80.05 has no exact binary form, so it is a tie only if Decimal::fromDouble gives back
        // the decimal as written. With A at 80.2, the 80.25 row tells the rounding modes apart:
        // half to even gives 80.2 and A, half up would give 80.3 and B.
        double acumulado, a, b;
        char classe;
    } casos[] = {
        {50, 80, 15, 'A'},    {80, 80, 15, 'A'},    {80.04, 80, 15, 'A'}, {80.05, 80, 15, 'A'},
        {80.06, 80, 15, 'B'}, {95, 80, 15, 'B'},    {95.06, 80, 15, 'C'}, {100, 80, 15, 'C'},
        {70, 70, 20, 'A'},    {90, 70, 20, 'B'},    {90.1, 70, 20, 'C'},  {0, 80, 15, 'A'},
        // exact ties of the share go to the even neighbour
        {80.15, 80, 15, 'B'}, {80.25, 80.2, 15, 'A'}, {80.35, 80.4, 15, 'A'}, {80.45, 80.4, 15, 'A'},
    };
    for (const auto &c : casos)
        EXPECT_EQ(TCurvaABC::Classe(Decimal::fromDouble(c.acumulado), Decimal::fromDouble(c.a), Decimal::fromDouble(c.b)),
                  QChar(c.classe))
            << c.acumulado << " " << c.a << " " << c.b;
}

TEST(CurvaABC, CurvaPorValorComAsClassesPadraoEDaTabela)
{
    Curva c;
    c.saidas();
    c.abre();
    c.imprime();
    ASSERT_EQ(c.gravada.chamadas, QStringList{n("tela")});
    // Binding the query to stock 1 keeps out the 7 units of stock 2: amoxicilina is 50 of 100 and
    // not 57 of 107.
    EXPECT_EQ(c.rel.Produtos.params().byName(n("stok")).value().toInt(), 1);
    EXPECT_EQ(c.coluna("CODIGOMM"), (QStringList{QString::number(c.amoxicilina), QString::number(c.buscopan),
                                                 QString::number(c.dipirona), QString::number(c.gaze)}));
    EXPECT_EQ(c.coluna("CEM"), (QStringList{n("50,0"), n("30,0"), n("15,0"), n("5,0")}));
    EXPECT_EQ(c.coluna("CEMTOTAL"), (QStringList{n("50,0"), n("80,0"), n("95,0"), n("100,0")}));
    // Buscopan reaches exactly 80,0 and is still A, and dipirona exactly 95,0, which is 80 + 15,
    // and is still B. Only gaze, at 100,0, passes both limits.
    EXPECT_EQ(c.coluna("W_CLASSE"), (QStringList{n("A"), n("A"), n("B"), n("C")}));
    EXPECT_EQ(c.rel.QRLabel7, QStringList{n("A = 80% B = 15% C=5%")});
    EXPECT_TRUE(c.gravada.textos.contains(n("A = 80% B = 15% C=5%")));
    EXPECT_TRUE(c.gravada.textos.contains(n("Curva ABC")));

    // cut-offs from the table: 70 and 20 move buscopan (80) to B and dipirona (95) to C
    c.zelva(n("INSERT INTO CLASSEABC (ABC, PERCENTUAL) VALUES ('A', 70)"));
    c.zelva(n("INSERT INTO CLASSEABC (ABC, PERCENTUAL) VALUES ('B', 20)"));
    c.zelva(n("INSERT INTO CLASSEABC (ABC, PERCENTUAL) VALUES ('C', 10)"));
    // The dialog is not reopened, so this also shows that the cut-offs are read at each run. The
    // limits are now 70 and 90: 80 falls between them and 95 lies above.
    c.imprime();
    EXPECT_EQ(c.coluna("W_CLASSE"), (QStringList{n("A"), n("B"), n("C"), n("C")}));
    EXPECT_EQ(c.rel.QRLabel7, QStringList{n("A = 70% B = 20% C=10%")});

    // by quantity: the same order here, the shares stay shares of value
    c.filtro->CheckListBox2Click(0, false);
    // The value option is switched off before the quantity option is switched on, as two separate
    // clicks on the list.
    c.filtro->CheckListBox2Click(1, true);
    c.imprime();
    // The sort clause is expected at index 2 of the statement's lines, so a line inserted before
    // it in the query breaks this check.
    EXPECT_EQ(c.rel.Produtos.selectSql().at(2), n("order by curvaabc.quantidade desc"));
    EXPECT_TRUE(c.gravada.textos.contains(n("Qtde")));
    EXPECT_EQ(c.coluna("CEM"), (QStringList{n("50,0"), n("30,0"), n("15,0"), n("5,0")}));
}

// "Ultima Compra" is the newest purchase: a later transfer received in another stock, or a
// later adjustment or gift entry, is not one.
TEST(CurvaABC, UltimaCompraIsTheNewestPurchaseNotTheNewestEntry)
{
    Curva c;
    // This is the purchase that must win. The two later entries differ from it in type, 3 and 9,
    // and each has its own price, so a wrong pick shows in the price as well as in the date.
    c.entrada(c.amoxicilina, {2026, 3, 10}, "10", "0.95");
    c.entrada(c.amoxicilina, {2026, 3, 13}, "5", "0.85", "3", 2);
    c.entrada(c.amoxicilina, {2026, 3, 14}, "1", "0.70", "9");
    // The type is that of a purchase but the price is 0, so the February purchase at 1 must remain
    // buscopan's last one.
    c.entrada(c.buscopan, {2026, 3, 11}, "1", "0", "1");
    c.saidas();
    c.abre();
    c.imprime();
    const QStringList codigos = c.coluna("CODIGOMM");
    for (int p : {c.amoxicilina, c.buscopan}) {
        SCOPED_TRACE(p);
        const int linha = codigos.indexOf(QString::number(p));
        // A product missing from the report gives -1, and the test has to stop before that is used
        // as a row number.
        ASSERT_GE(linha, 0);
        Query q(c.ambiente.sgbd->TransZelva());
        // The expected values come from a separate query that spells out the rule: type 1, price
        // above zero, newest date first, in whatever stock. Amoxicilina gives 10 March and
        // buscopan 1 February.
        q.setSql(n("SELECT FIRST 1 E2.UNITARIO, E1.DATA FROM ENTRA2 E2 JOIN ENTRA1 E1 ON E1.NUMERO = E2.ENTRADA "
                   "WHERE E2.NUMERO = :P AND E1.TIPOENTRADA = '1' AND E2.UNITARIO > 0 ORDER BY E1.DATA DESC"));
        q.setParam(n("P"), p);
        q.open();
        ASSERT_FALSE(q.eof());
        const MemoryRowSource &r = c.rel.linhas();
        EXPECT_DOUBLE_EQ(r.at(linha, r.indexOf(n("ULTIMACOMPRA"))).toDouble(), q.field(0).asFloat());
        EXPECT_EQ(r.at(linha, r.indexOf(n("DATAULTIMACOMPRA"))).toDateTime().date(), q.field(1).asDate());
    }
    const MemoryRowSource &r = c.rel.linhas();
    const int amox = codigos.indexOf(QString::number(c.amoxicilina));
    // The literal values back up the comparison above, which would also pass if the query and the
    // report shared the same mistake.
    EXPECT_DOUBLE_EQ(r.at(amox, r.indexOf(n("ULTIMACOMPRA"))).toDouble(), 0.95);
    EXPECT_EQ(r.at(amox, r.indexOf(n("DATAULTIMACOMPRA"))).toDateTime().date(), QDate(2026, 3, 10));
}

// The spreadsheet of the curve: the share and the running share are numbers, each under its
// heading, beside the product's class and value.
TEST(CurvaABC, PlanilhaComAsParticipacoesComoNumeros)
{
    Curva c;
    c.saidas();
    c.abre();
    c.imprime();
    const XlsxReader::Sheet s = PlanilhaDoRelatorio(c.gravada.doc);
    ASSERT_TRUE(s.ok) << s.message.toStdString();
    // The heading row is found by its first column. Its position must be above 0, and each
    // product's row must lie below it.
    const int titulos = LinhaDaPlanilha(s, 1, n("Cód."));
    ASSERT_GT(titulos, 0) << TextoDaPlanilha(s);
    using T = CelulaDaPlanilha::Tipo;
    const struct {
        int produto;
        const char *classe;
        double valor, participacao, acumulada;
    } casos[] = {{c.amoxicilina, "A", 50, 50, 50}, {c.buscopan, "A", 30, 30, 80}, {c.dipirona, "B", 15, 15, 95}, {c.gaze, "C", 5, 5, 100}};
    for (const auto &p : casos) {
        SCOPED_TRACE(p.produto);
        const int linha = LinhaDaPlanilha(s, 1, QString::number(p.produto));
        ASSERT_GT(linha, titulos) << TextoDaPlanilha(s);
        // Cells are found through their headings and compared as numbers, so a share written as
        // the text "50,0" would fail here.
        ConfereLinhaDaPlanilha(s, titulos, linha,
                               {{n("Classe"), T::Texto, n(p.classe)}, {n("Valor Unit"), T::Numero, 1},
                                {n("%"), T::Numero, p.participacao}, {n("Acum."), T::Numero, p.acumulada}});
        // the measure column, after the last purchase's price
        EXPECT_TRUE(s.isNumber(linha, 6)) << TextoDaPlanilha(s);
        // The measure is addressed by its position, column 6, so a column added before it means
        // changing this number.
        EXPECT_DOUBLE_EQ(s.cell(linha, 6).toDouble(), p.valor);
    }
}

TEST(CurvaABC, SemSaidasTotalZeroEUmSoProduto)
{
    Curva c;
    // With no exits in the period the report must still run to its end and give no rows.
    c.abre();
    c.imprime();
    EXPECT_EQ(c.rel.linhas().rowCount(), 0);

    // a product that left at no cost: total 0, share "0,0", class A
    c.zelva(n("INSERT INTO PRODUTOS (NUMERO, A_NOME, TIPO) VALUES (0, 'AMOSTRA', :T)"), {{n("T"), c.classe}});
    // The product was inserted with NUMERO 0 and gets its real number from the database, so the
    // highest number is taken as the new one.
    const int amostra = c.zelva(n("SELECT MAX(NUMERO) FROM PRODUTOS")).toInt();
    c.saida(amostra, {2026, 3, 2}, "3");
    // The cost is cleared after the exit is recorded. The period's total becomes 0, and the share
    // must come out as 0 with no division by that total.
    c.zelva(n("UPDATE SAIDA2 SET CUSTO = 0 WHERE CODIGOMM = :P"), {{n("P"), amostra}});
    c.imprime();
    EXPECT_EQ(c.coluna("CEM"), QStringList{n("0,0")});
    EXPECT_EQ(c.coluna("CEMTOTAL"), QStringList{n("0,0")});
    EXPECT_EQ(c.coluna("W_CLASSE"), QStringList{n("A")});

    // one product carrying the whole value is class C: its running share is 100
    c.saida(c.buscopan, {2026, 3, 3}, "4");
    c.imprime();
    // Buscopan carries the whole value and comes first with 100,0; AMOSTRA adds nothing and
    // repeats it. In the other order the first row would show 0,0.
    EXPECT_EQ(c.coluna("CEMTOTAL"), (QStringList{n("100,0"), n("100,0")}));
}

TEST(CurvaABC, CurvaPorCentroDeCustoTemParticipacaoETotaisPorGrupo)
{
    Curva c;
    c.saida(c.amoxicilina, {2026, 3, 2}, "40");
    c.saida(c.buscopan, {2026, 3, 2}, "10");
    // These three exit numbers are kept because the exits are moved to the second cost centre
    // below.
    const int s1 = c.saida(c.dipirona, {2026, 3, 3}, "15");
    const int s2 = c.saida(c.gaze, {2026, 3, 3}, "5");
    const int s3 = c.saida(c.amoxicilina, {2026, 3, 4}, "1");
    for (int s : {s1, s2, s3})
        c.zelva(n("UPDATE SAIDA1 SET CCUSTO = :C WHERE CODSAIDA = :S"), {{n("C"), c.cc2}, {n("S"), s}});
    c.abre();
    c.filtro->CaixaClick(n("cbGrupoCC"), true);
    c.filtro->CaixaClick(n("cbTotalporSaida"), true);
    // Every product gets a known class and month beforehand, so anything the run stored would show
    // as a change from 'B' and "02/2026".
    c.zelva(n("UPDATE PRODUTOS SET CLASSEABC = 'B', CLASSEABCTIT = '02/2026'"));
    // The prompter is created before the run so that the message shown during it can be counted
    // and read below.
    ScriptedPrompter prompter;
    c.imprime();

    EXPECT_EQ(c.rel.ListaGrupo, (QStringList{QString::number(c.cc), QString::number(c.cc2)}));
    EXPECT_EQ(c.coluna("GRUPO"), (QStringList{QString::number(c.cc), QString::number(c.cc), QString::number(c.cc2),
                                              QString::number(c.cc2), QString::number(c.cc2)}));
    EXPECT_EQ(c.coluna("NOMEGRUPO").first(), n("UTI ADULTO"));
    EXPECT_EQ(c.coluna("NOMEGRUPO").last(), n("CENTRO CIRURGICO"));
    // The running share starts again in each group. The first has 40 and 10 of 50; the second has
    // 15, 5 and 1 of 21, which gives 71,4, then 20 / 21 = 95,2, then 100.
    EXPECT_EQ(c.coluna("CEMTOTAL"), (QStringList{n("80,0"), n("100,0"), n("71,4"), n("95,2"), n("100,0")}));
    // 95,2 is above 95: the row that crosses a cut-off already belongs to the next class
    EXPECT_EQ(c.coluna("W_CLASSE"), (QStringList{n("A"), n("C"), n("A"), n("C"), n("C")}));
    // The summary follows the cut-offs after an empty line. Names fill 40 positions and values are
    // right-aligned in 10, hence the rule of 50 signs.
    const QStringList resumo{n("A = 80% B = 15% C=5%"), QString(),
                             n("Descricao").leftJustified(40) + n("     Valor"), QString(50, u'='),
                             n("UTI ADULTO").leftJustified(40) + n("     50,00"),
                             n("CENTRO CIRURGICO").leftJustified(40) + n("     21,00")};
    EXPECT_EQ(c.rel.QRLabel7, resumo);

    // amoxicilina is A in one group and C in the other: a split curve stores nothing and says so
    EXPECT_EQ(c.classeDe("PRODUTOS", c.amoxicilina), n("B"));
    EXPECT_EQ(c.classeDe("PRODUTOS", c.amoxicilina, "CLASSEABCTIT"), n("02/2026"));
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_TRUE(prompter.shown[0].text.contains(n("não é armazenada")));
}

TEST(CurvaABC, ArmazenaParaTodosOsEstoquesEParaUmEstoque)
{
    Curva c;
    c.saidas();
    c.abre();
    c.filtro->CaixaClick(n("cbTotalporSaida"), true);
    // a stale class of a product that no longer appears is cleared
    const int parado = c.produto("PARADO", c.classe);
    // PARADO has no movements, so its old class can only disappear if the run clears classes as
    // well as writing new ones.
    c.zelva(n("UPDATE PRODUTOS SET CLASSEABC = 'A', CLASSEABCTIT = '01/2026' WHERE NUMERO = :P"), {{n("P"), parado}});

    // all stocks, balance curve: today's date as dd/mm/yy
    c.filtro->w_TodosEstoques = true;
    // The option is looked up by its text, so the test does not depend on its position in the
    // list.
    c.filtro->w_Intervalo = int(c.filtro->w_IntervaloItens.indexOf(TFiltroData::CurvaDeSaldo));
    c.imprime();
    EXPECT_EQ(c.rel.w_Titulo, n("Curva ABC de Saldo"));
    EXPECT_EQ(c.rel.FalhasArmazenamento, 0);
    EXPECT_EQ(c.classeDe("PRODUTOS", parado), QString());
    // balances 50+93, 70, 85, 95: amoxicilina first
    EXPECT_EQ(c.classeDe("PRODUTOS", c.amoxicilina), n("A"));
    EXPECT_EQ(c.classeDe("PRODUTOS", c.amoxicilina, "CLASSEABCTIT"), n("07/04/26"));
    EXPECT_EQ(c.classeDe("PRODUTOS", c.gaze, "CLASSEABCTIT"), n("07/04/26"));

    // stock 1, exits of March: PRODSTOK of stock 1 holds the end month, stock 2 keeps its own
    c.zelva(n("UPDATE PRODSTOK SET CLASSEABC = 'C', CLASSEABCTIT = 'x' WHERE STOK = 2"));
    c.filtro->w_TodosEstoques = false;
    // The interval is changed back first and the dates are set afterwards, so the run uses March
    // whatever the change does to them.
    c.filtro->w_IntervaloChange(0);
    c.filtro->w_Data1 = QDate(2026, 3, 1);
    c.filtro->w_Data2 = QDate(2026, 3, 31);
    c.imprime();
    EXPECT_EQ(c.rel.w_Titulo, n("Curva ABC"));
    const struct {
        int produto;
        const char *classe;
    } esperado[] = {{c.amoxicilina, "A"}, {c.buscopan, "A"}, {c.dipirona, "B"}, {c.gaze, "C"}};
    for (const auto &e : esperado) {
        EXPECT_EQ(c.classeDe("PRODSTOK", e.produto, "CLASSEABC", 1), n(e.classe));
        // For a curve of exits the stored text is the month of the period's end date, 31 March,
        // and not today's date.
        EXPECT_EQ(c.classeDe("PRODSTOK", e.produto, "CLASSEABCTIT", 1), n("03/2026"));
    }
    // This curve makes amoxicilina A in stock 1, so the 'C' still found in stock 2 shows that the
    // update is limited to the chosen stock.
    EXPECT_EQ(c.classeDe("PRODSTOK", c.amoxicilina, "CLASSEABC", 2), n("C"));
}

TEST(CurvaABC, AtualizacaoRecusadaEContadaEAsOutrasGravadas)
{
    Curva c;
    c.saidas();
    c.zelva(n("CREATE EXCEPTION E_CLASSE_TRAVADA 'produto travado'"));
    // The exception is committed before the trigger that names it is created, and the trigger is
    // committed before the run that must meet it.
    c.ambiente.sgbd->TransZelva().commit();
    // The trigger refuses only a class being given to dipirona; setting it to NULL passes, so
    // clearing old classes still works. The product number is joined into the text because this
    // statement takes no parameters.
    c.zelva(n("CREATE TRIGGER T_TRAVA_CLASSE FOR PRODSTOK BEFORE UPDATE AS BEGIN "
              "IF (NEW.PRODUTO = ") + QString::number(c.dipirona) +
            n(" AND NEW.CLASSEABC IS NOT NULL) THEN EXCEPTION E_CLASSE_TRAVADA; END"));
    c.ambiente.sgbd->TransZelva().commit();
    c.abre();
    c.filtro->CaixaClick(n("cbTotalporSaida"), true);
    ScriptedPrompter prompter;
    c.imprime();
    EXPECT_EQ(c.rel.FalhasArmazenamento, 1);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].text, n("A classe de 1 produto(s) não pôde ser armazenada."));
    // Gaze comes after dipirona in the curve, so its stored class shows that one refused update
    // neither stops nor undoes the others.
    EXPECT_EQ(c.classeDe("PRODSTOK", c.gaze, "CLASSEABC", 1), n("C"));
    EXPECT_EQ(c.classeDe("PRODSTOK", c.dipirona, "CLASSEABC", 1), QString());
}
