/*
 * Covers the lookup of materials and drugs under a health plan: the price CalcMatMed gives an
 * item, the rows a search lists, their order, and the text written back to the search box. SetUp
 * adds items named ZTESTE to a database that already holds others, then gives them plan prices in
 * MATMEDCONV and dated prices in MATMEDP. CalcMatMed receives no plan, so the tests depend on the
 * row where the shared Convenio dataset stands; whoever reopens it has to locate the plan again.
 * Checks on the open dialog run inside usuario.
 */
#include "core/TDados.h"
#include "lookups/TConsultaMatMed2.h"
#include "lookups/AmbienteConsultasDedicadas.h"
#include "support/ComandosSql.h"

namespace {

class ConsultaMatMed2 : public ConsultaSemJanela<TConsultaMatMed2> {
protected:
    // The initialiser uses a member of the base class, which is constructed before this one.
    TConsultaMatMed2 c{a.sgbd().TransFatura(), *a.ambiente.dados};

    void SetUp() override
    {
        tocaSemJanela(c);
        // Each entry gives A_NOME, A_CODAMB and GENERICO. The two DATADO items get the same prices
        // below, so a different result can only come from these fields. ZTESTE EXCLUIDO has the
        // same flag as ZTESTE PLANO and differs in its code, 99999999, which keeps it out of the
        // lists.
        const char *itens[][3] = {
            {"ZTESTE PLANO", "72140011", "S"},          {"ZTESTE PLANO ZERO", "72140011", "S"},
            {"ZTESTE DATADO SIMPRO", "72140046", "S"},  {"ZTESTE DATADO MEDICAMENTO", "72140011", "N"},
            {"ZTESTE SEM PRECO", "72140011", "S"},      {"ZTESTE ULTIMO ZERO", "72140046", "S"},
            {"ZTESTE D'AGUA", "72140011", "N"},         {"ZTESTE EXCLUIDO", "99999999", "S"},
        };
        for (const auto &i : itens)
            executa(a.sgbd().TransFatura(), QStringLiteral("INSERT INTO MATMED (A_NOME, A_CODAMB, GENERICO, A_ATIVO) VALUES ('%1', '%2', '%3', 'S')")
                          .arg(QString::fromLatin1(i[0]).replace("'", "''"), QString::fromLatin1(i[1]),
                               QString::fromLatin1(i[2])));
        // Code and generic flag are those of ZTESTE PLANO, so A_ATIVO is what leaves this item
        // out.
        executa(a.sgbd().TransFatura(), "INSERT INTO MATMED (A_NOME, A_CODAMB, GENERICO, A_ATIVO) VALUES ('ZTESTE INATIVO', '72140011', 'S', 'N')");
        Dataset &convenio = a.ambiente.dados->Convenio();
        convenio.open();
        // This has to come before the calls to preco: plano goes into their statements, and the
        // dataset must stay on this row for the price calculation.
        ASSERT_TRUE(convenio.locate("A_NOME", "UNIMED BELO HORIZONTE"));
        plano = convenio.fieldByName("CONVENIO").asInteger();
        preco("ZTESTE PLANO", "INSERT INTO MATMEDCONV (CONVENIO, CODIGOMM, VALOR) VALUES (%2, %1, 12.345)");
        // The plan price of 0 competes with the dated price of 50 on the next line, and the plan's
        // row has to win.
        preco("ZTESTE PLANO ZERO", "INSERT INTO MATMEDCONV (CONVENIO, CODIGOMM, VALOR) VALUES (%2, %1, 0)");
        preco("ZTESTE PLANO ZERO", "INSERT INTO MATMEDP (CODIGOMM, DATA, PRECO) VALUES (%1, CURRENT_DATE - 1, 50)");
        // Of the three prices, 10.05 is the one in force today: 8 is older, and 20 starts only in
        // five days.
        for (const char *nome : {"ZTESTE DATADO SIMPRO", "ZTESTE DATADO MEDICAMENTO"}) {
            preco(nome, "INSERT INTO MATMEDP (CODIGOMM, DATA, PRECO) VALUES (%1, CURRENT_DATE - 30, 8)");
            preco(nome, "INSERT INTO MATMEDP (CODIGOMM, DATA, PRECO) VALUES (%1, CURRENT_DATE - 10, 10.05)");
            preco(nome, "INSERT INTO MATMEDP (CODIGOMM, DATA, PRECO) VALUES (%1, CURRENT_DATE + 5, 20)");
        }
        // The newest price is the 0 of two days ago; the older 3 must not be used in its place.
        preco("ZTESTE ULTIMO ZERO", "INSERT INTO MATMEDP (CODIGOMM, DATA, PRECO) VALUES (%1, CURRENT_DATE - 40, 3)");
        preco("ZTESTE ULTIMO ZERO", "INSERT INTO MATMEDP (CODIGOMM, DATA, PRECO) VALUES (%1, CURRENT_DATE - 2, 0)");
    }

    int codigo(const QString &nome)
    {
        // The inserts give no key, so the code is read back by name. Quotes are doubled because
        // the name is written into the statement's text.
        return le(a.sgbd().TransFatura(), QStringLiteral("SELECT CODIGOMM FROM MATMED WHERE A_NOME = '%1'")
                                  .arg(QString(nome).replace("'", "''")))
            .toInt();
    }
    void preco(const QString &nome, const char *sql)
    {
        // The first arg fills %1 with the item's code and the second fills %2 with the plan,
        // wherever they stand in the text. The MATMEDP statements have no %2, so the plan leaves
        // them unchanged.
        executa(a.sgbd().TransFatura(), QString::fromLatin1(sql).arg(codigo(nome)).arg(plano));
    }
    void digita(const QString &texto) { digitaEm(c, texto); }
    QStringList nomes() { return AmbienteConsultasDedicadas::coluna(c.Query1, "A_NOME"); }

    int plano = 0;
};

TEST_F(ConsultaMatMed2, PrecoDoPlanoDatadoZeroOuNenhum)
{
    const QDateTime agora = QDateTime::currentDateTime();
    // The central billing item stands on a SIMPRO material; each listed item answers for itself.
    a.ambiente.dados->MudaMatMed(codigo("ZTESTE DATADO SIMPRO"));
    // 10.05 × 1.15 = 11.5575, which rounds to 11.56. 12.345 lies half way between two cents and
    // goes to the even one, 12.34. DATADO MEDICAMENTO stays at 10.05 although the central item is
    // the SIMPRO one.
    const struct {
        const char *nome;
        const char *preco;
    } casos[] = {
        {"ZTESTE PLANO", "12.34"},            // the plan's own price, half to even
        {"ZTESTE PLANO ZERO", "0"},           // the plan's price stands even at 0
        {"ZTESTE DATADO SIMPRO", "11.56"},    // 10,05 raised by the plan's 15 %
        {"ZTESTE DATADO MEDICAMENTO", "10.05"},
        {"ZTESTE SEM PRECO", "0"},
        {"ZTESTE ULTIMO ZERO", "99999999"},   // a latest price of 0 is marked
    };
    for (const auto &p : casos)
        EXPECT_EQ(c.CalcMatMed(codigo(p.nome), agora), *Decimal::parse(QString::fromLatin1(p.preco))) << p.nome;
    // Before the dated prices began there is none.
    EXPECT_EQ(c.CalcMatMed(codigo("ZTESTE DATADO MEDICAMENTO"), agora.addDays(-60)), Decimal());

    // Without the plan's SIMPRO flag no item is raised.
    executa(a.sgbd().TransFatura(), QStringLiteral("UPDATE CONVENIO SET SIMPROX = 'N' WHERE CONVENIO = %1").arg(plano));
    // The UPDATE went past the dataset, so it is closed and opened to read the new flag. Opening
    // again does not keep the plan's row for certain, hence the second locate before the price is
    // asked for.
    Dataset &convenio = a.ambiente.dados->Convenio();
    convenio.close();
    convenio.open();
    ASSERT_TRUE(convenio.locate("CONVENIO", plano));
    EXPECT_EQ(c.CalcMatMed(codigo("ZTESTE DATADO SIMPRO"), agora), *Decimal::parse(u"10.05"));
}

TEST_F(ConsultaMatMed2, MostrarValoresPoeOPrecoEmCadaLinha)
{
    usuario = [&] {
        digita("ZTESTE DATADO");
        EXPECT_TRUE(c.Query1.fieldByName("PRECO").isNull());
        c.MostrarValoresClick(true);
        Field &preco = c.Query1.fieldByName("PRECO");
        // By name, row 0 is DATADO MEDICAMENTO and row 1 is DATADO SIMPRO, so the raise has to be
        // decided row by row within one list.
        EXPECT_EQ(c.Query1.valueAt(0, preco).value<Decimal>(), *Decimal::parse(u"10.05"));
        EXPECT_EQ(c.Query1.valueAt(1, preco).value<Decimal>(), *Decimal::parse(u"11.56"));
    };
    c.ShowMatMed();
}

TEST_F(ConsultaMatMed2, BuscasPorNomeParcialEGenericos)
{
    // A plain text lists from that name onward, which is why "ZTESTE SEM" also brings ZTESTE
    // ULTIMO ZERO. A leading % or BuscaParcial finds the text inside the name, and the blanks
    // after "ZERO  " do not count. With generics only, D'AGUA and DATADO MEDICAMENTO drop out
    // because their GENERICO is 'N'.
    const struct {
        const char *texto;
        bool parcial, genericos;
        QStringList esperado;
    } casos[] = {
        {"ZTESTE SEM", false, false, {"ZTESTE SEM PRECO", "ZTESTE ULTIMO ZERO"}},
        {"%ZERO", false, false, {"ZTESTE PLANO ZERO", "ZTESTE ULTIMO ZERO"}},
        {"ZERO  ", true, false, {"ZTESTE PLANO ZERO", "ZTESTE ULTIMO ZERO"}},
        {"ZTESTE D", false, true, {"ZTESTE DATADO SIMPRO", "ZTESTE PLANO", "ZTESTE PLANO ZERO", "ZTESTE SEM PRECO",
                                   "ZTESTE ULTIMO ZERO"}},
        {"ZTESTE D'", false, false, {"ZTESTE D'AGUA", "ZTESTE DATADO MEDICAMENTO", "ZTESTE DATADO SIMPRO",
                                     "ZTESTE PLANO", "ZTESTE PLANO ZERO", "ZTESTE SEM PRECO", "ZTESTE ULTIMO ZERO"}},
    };
    usuario = [&] {
        for (const auto &k : casos) {
            c.BuscaParcial = k.parcial;
            c.SomenteGenericosClick(k.genericos);
            digita(QString::fromLatin1(k.texto));
            EXPECT_EQ(nomes(), k.esperado) << k.texto;
        }
        // At most 18 rows, inactive and excluded items never.
        c.BuscaParcial = false;
        c.SomenteGenericosClick(false);
        digita("A");
        EXPECT_EQ(c.Query1.recordCount(), 18);
        // The fixture adds nine ZTESTE items, well under the limit of 18, so the two names missing
        // here are held back by the filter and not by the cut.
        digita("%ZTESTE");
        EXPECT_FALSE(nomes().contains("ZTESTE INATIVO"));
        EXPECT_FALSE(nomes().contains("ZTESTE EXCLUIDO"));
        // A title orders the list; the price column does not.
        c.DBGrid1TitleClick("CODIGOMM");
        EXPECT_EQ(c.Query1.selectSql().value(2), QStringLiteral("ORDER BY CODIGOMM"));
        c.DBGrid1TitleClick("PRECO");
        EXPECT_EQ(c.Query1.selectSql().value(2), QStringLiteral("ORDER BY CODIGOMM"));
    };
    ASSERT_EQ(c.ShowMatMed(), 1);
    EXPECT_GT(c.CodigoMM(), 0);
}

TEST_F(ConsultaMatMed2, TextoInicialComPorcentoListaSoONomeA)
{
    c.TeclaInicial = "%PLANO";
    usuario = [&] {
        EXPECT_EQ(escrito, QStringLiteral("%PLANO"));
        // Opening writes the initial text into the box but does not query yet: there are no rows,
        // and CodigoMM is 0 until the ticks have passed.
        EXPECT_EQ(c.Query1.recordCount(), 0);
        EXPECT_EQ(c.CodigoMM(), 0);
        for (int i = 0; i <= TConsultaMatMed2::TicksAteBuscar; ++i)
            c.Timer1Timer();
        EXPECT_EQ(nomes(), (QStringList{"ZTESTE PLANO", "ZTESTE PLANO ZERO"}));
        // Down puts nothing in a "%" box; with a plain text it writes the row's name.
        c.w_BuscaSeta(false);
        EXPECT_EQ(escrito, QStringLiteral("%PLANO"));
        // No ticks follow, so the grid still holds the rows of the "%PLANO" search, and the name
        // written next comes from them.
        c.w_BuscaChange("ZTESTE PLANO");
        c.w_BuscaSeta(true);
        EXPECT_EQ(escrito, QStringLiteral("ZTESTE PLANO"));
        c.w_BuscaDblClick();
        EXPECT_EQ(escrito, QString());
    };
    c.ShowModalParts();
    // Closing has to stop the timer, or its ticks would go on driving searches in a closed dialog.
    EXPECT_FALSE(c.Timer1.isActive());
}

} // namespace
