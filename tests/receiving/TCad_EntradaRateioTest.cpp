// The apportionment tab of an entry: the finance names beside the codes, the refusal of
// unknown codes, the read-only distribution by nature of operation, the finance lookups of
// the grid and the header's cost-centre key, against real stock, main and finance databases.

#include "PaginasEntradaAmbiente.h"

#include "base/SilentAbort.h"

namespace {

using TCad_EntradaRateioTest = PaginasEntradaAmbiente;

// The rows are put in by plain SQL, so the field rules that refuse unknown codes do not run on
// them. The same codes typed into the open dataset are refused, which the second half checks.
TEST_F(TCad_EntradaRateioTest, RowsShowTheFinanceNamesAndUnknownCodesAreRefused)
{
    const qint64 e = entrada("100");
    executa(a.dbs.zelva(), QStringLiteral("INSERT INTO ENTRA4 (SEQUENCIA, NUMEROCPR, CUSTOS, DEPTO, VALOR) VALUES (0, %1, 31, 7, 60)").arg(e));
    // Neither 88 nor 99 has a name in the finance data, so this row must still be listed, with
    // both name fields empty.
    executa(a.dbs.zelva(), QStringLiteral("INSERT INTO ENTRA4 (SEQUENCIA, NUMEROCPR, CUSTOS, DEPTO, VALOR) VALUES (0, %1, 88, 99, 40)").arg(e));
    TCad_Entrada &t = abre(e);
    t.PageControl2Change(QStringLiteral("C. Custos/Nat. de Operação"));
    Dataset &r = t.Entra4;
    ASSERT_EQ(r.recordCount(), 2);
    EXPECT_EQ(r.fieldByName("NomeCustos").asString(), "MEDICAMENTOS");
    EXPECT_EQ(r.fieldByName("NomeDepto").asString(), "ALMOXARIFADO");
    r.next();
    EXPECT_EQ(r.fieldByName("NomeCustos").asString(), "") << "a code without a row shows no name";
    EXPECT_EQ(r.fieldByName("NomeDepto").asString(), "");

    struct Caso {
        const char *campo;
        int antigo;
        const char *mensagem;
    };
    r.first();
    // One edit serves both cases. A refused code must leave the row in edit with its old value,
    // otherwise the second setValue would start from a different state.
    r.edit();
    for (const Caso &c : {Caso{"CUSTOS", 31, "Natureza de Operação não Cadastrada"},
                          Caso{"DEPTO", 7, "Departamento não Cadastrada"}}) {
        SCOPED_TRACE(c.campo);
        // 55 is unknown both as a nature of operation and as a department, so one value can test
        // the two rules, each with its own message.
        EXPECT_THROW(r.fieldByName(c.campo).setValue(55), SilentAbort);
        EXPECT_EQ(mensagens().last(), QString::fromUtf8(c.mensagem));
        EXPECT_EQ(r.fieldByName(c.campo).asInteger(), c.antigo);
        EXPECT_TRUE(r.isEditing());
    }
    r.cancel();
}

TEST_F(TCad_EntradaRateioTest, DistributionSumsTheLinesByNatureOfOperation)
{
    const qint64 e = entrada("60");
    linha(e, remedio, "10");
    linha(e, remedio, "20.5");
    linha(e, papel, "30");
    // This line belongs to another entry but has the same product. If the query did not filter by
    // entry, the 30.00 below would read 37.00.
    linha(entrada("7"), papel, "7");
    TCad_Entrada &t = abre(e);
    t.PageControl2Change(QStringLiteral("C. Custos/Nat. de Operação"));
    Dataset &d = t.Distribuicao;
    ASSERT_TRUE(d.active());
    QStringList linhas;
    for (d.first(); !d.eof(); d.next())
        linhas << QStringLiteral("%1|%2|%3|%4")
                      .arg(d.fieldByName("CCUSTO").asString(), d.fieldByName("CONTAS").asString().trimmed(),
                           d.fieldByName("TOTAL").asDecimal().toString(2), d.fieldByName("NOMENATUREZA").asString());
    // The two lines of the first product add up, 10 + 20.5 = 30.50, under nature 31. The other
    // product gives 30.00 under 45, which has no name. The lists are compared in order, so the
    // order of the rows is checked too.
    EXPECT_EQ(linhas, (QStringList{"7|45|30.00|", "7|31|30.50|MEDICAMENTOS"}));
    EXPECT_THROW(d.edit(), std::exception);
}

TEST_F(TCad_EntradaRateioTest, GridLookupsEditTheRowOrAppendOneFromTheButton)
{
    const qint64 e = entrada("100");
    TCad_Entrada &t = abre(e);
    t.PageControl2Change(QStringLiteral("C. Custos/Nat. de Operação"));
    Dataset &r = t.Entra4;
    QVariant resposta;
    QStringList pedidos;
    // The stub records the request before it answers, so a cancelled lookup is recorded too. It
    // reads resposta by reference: while that is invalid the lookup counts as cancelled, and a
    // later assignment changes the next answer.
    t.consulta = [&](const QString &tipo, const QVariant &) -> std::optional<QVariant> {
        pedidos << tipo;
        return resposta.isValid() ? std::optional<QVariant>(resposta) : std::nullopt;
    };

    // Cancelled: nothing happens.
    t.GridCCustosConsulta(QStringLiteral("DEPTO"), true);
    EXPECT_FALSE(r.isEditing());

    // An empty grid gets its first row, proposed as any new row.
    resposta = 7;
    // The second argument tells the button (true) from the key (false). With no row to edit, even
    // the key has to start an insert.
    t.GridCCustosConsulta(QStringLiteral("DEPTO"), false);
    ASSERT_TRUE(r.state() == Dataset::State::Insert);
    EXPECT_EQ(r.fieldByName("DEPTO").asInteger(), 7);
    EXPECT_EQ(r.fieldByName("CUSTOS").asInteger(), 31);
    // The whole 100 of the entry is proposed because no row has taken a share yet. It is then
    // lowered to 60, so that the posted row has a value of its own.
    EXPECT_EQ(r.fieldByName("VALOR").asDecimal(), Decimal(100));
    r.fieldByName("VALOR").setValue(60);
    r.post();
    EXPECT_EQ(r.fieldByName("NomeDepto").asString(), "ALMOXARIFADO");

    // A row with a value: the button and the key both edit it.
    resposta = 31;
    t.GridCCustosConsulta(QStringLiteral("CUSTOS"), true);
    EXPECT_EQ(r.state(), Dataset::State::Edit);
    r.post();
    resposta = 7;
    t.GridCCustosConsulta(QStringLiteral("DEPTO"), true);
    EXPECT_EQ(r.state(), Dataset::State::Edit);
    // With its value cleared the row still counts as a row but takes no share. This is the state
    // in which the button and the key behave differently.
    r.fieldByName("VALOR").clear();
    r.post();

    // A row without a value: the button appends a new one, the key edits the current one.
    t.GridCCustosConsulta(QStringLiteral("DEPTO"), false);
    EXPECT_EQ(r.state(), Dataset::State::Edit);
    // The key's edit is dropped first, so the button starts from a browsing dataset and its move
    // to Insert is its own doing.
    r.cancel();
    t.GridCCustosConsulta(QStringLiteral("DEPTO"), true);
    EXPECT_EQ(r.state(), Dataset::State::Insert);
    EXPECT_EQ(r.fieldByName("VALOR").asDecimal(), Decimal(100)) << "rows without value split nothing yet";
    r.post();
    // The two rows are the first one, now without a value, and the one the button appended. The
    // cancelled edit added nothing.
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM ENTRA4 WHERE NUMEROCPR = %1").arg(e)).toInt(), 2);

    // An unknown code from the list is refused as a typed one.
    resposta = 99;
    // The key puts the current row in edit before the answer is stored, and the refusal comes from
    // the field rule. The row is therefore left in edit and has to be cancelled.
    EXPECT_THROW(t.GridCCustosConsulta(QStringLiteral("CUSTOS"), false), SilentAbort);
    EXPECT_EQ(mensagens().last(), "Natureza de Operação não Cadastrada");
    r.cancel();
    EXPECT_EQ(pedidos.first(), "DEPTO");
    EXPECT_TRUE(pedidos.contains("CUSTOS"));
}

TEST_F(TCad_EntradaRateioTest, F1InTheCostCentreBoxOnlyWhileTheHeaderIsTyped)
{
    const qint64 semCentro = entrada();
    // A cost centre of 0 stands for none: the lookup must then be opened with an invalid QVariant,
    // not with the number 0.
    executa(a.dbs.zelva(), QStringLiteral("UPDATE ENTRA1 SET CCUSTO = 0 WHERE NUMERO = %1").arg(semCentro));
    struct Caso {
        qint64 entrada;
        QVariant inicial;
    };
    for (const Caso &c : {Caso{entrada(), QVariant(qint64(7))}, Caso{semCentro, QVariant()}}) {
        SCOPED_TRACE(c.entrada);
        TCad_Entrada &t = abre(c.entrada);
        int pedidos = 0;
        QVariant inicial;
        // The callback holds references to variables of this pass of the loop, so it may be called
        // only while the pass lasts.
        t.consulta = [&](const QString &tipo, const QVariant &i) -> std::optional<QVariant> {
            EXPECT_EQ(tipo, "CCUSTO");
            ++pedidos;
            inicial = i;
            return QVariant(9);
        };
        t.DBEdit2KeyDown();
        EXPECT_EQ(pedidos, 0) << "browsing: no lookup";
        t.Entra1.edit();
        t.DBEdit2KeyDown();
        EXPECT_EQ(pedidos, 1);
        EXPECT_EQ(inicial.isValid(), c.inicial.isValid());
        if (c.inicial.isValid()) {
            EXPECT_EQ(inicial.toLongLong(), c.inicial.toLongLong());
        }
        EXPECT_EQ(t.Entra1.fieldByName("CCUSTO").asInteger(), 9);
        // The 9 taken from the lookup is thrown away, so the stored header keeps its cost centre.
        t.Entra1.cancel();
    }
}

} // namespace
