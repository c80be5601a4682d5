// Generator reading, the navigation conditions and NavegaRegistro over a table with gaps.

#include "TDadosAmbiente.h"

#include "core/Generators.h"

namespace {

// The texts are compared character by character, so the uneven spacing and the mix of WHERE and
// Where are part of what is fixed here. The previous key is worked out before the text is built:
// "10" gives 9, and " 1 " gives 0 because blanks around a key are accepted. The next and first
// keys are left to a subselect. The last one uses GEN_ID with step 0, which reads a generator
// without advancing it.
TEST(Generators, ConditionTextsAreExact)
{
    struct Caso {
        QString obtido;
        const char *esperado;
    } casos[] = {
        {WherePrimeiro("NUMERO", "PRODUTOS"), "WHERE NUMERO = ( SELECT MIN( NUMERO ) FROM PRODUTOS)"},
        {WhereAnterior("NUMERO", "PRODUTOS", "10"), "WHERE NUMERO = 9"},
        {WhereAnterior("CODSAIDA", "", " 1 "), "WHERE CODSAIDA = 0"},
        {WhereAnteriorFaixa("NUMERO", "PRODUTOS", "10", 3000),
         "Where NUMERO=(SELECT MAX(NUMERO) FROM PRODUTOS WHERE (NUMERO >(10 - 3000)) AND (NUMERO<10))"},
        {WhereProximo("INDICE", "MOTIVOCOMPRA", "42"),
         "Where INDICE = ( SELECT MIN( INDICE ) FROM MOTIVOCOMPRA WHERE INDICE > 42)"},
        {WhereUltimo("NUMERO", "ENTRA1", "GEN_ENTRA1"),
         "WHERE NUMERO = ( SELECT GEN_ID( GEN_ENTRA1, 0 ) FROM RDB$DATABASE )"},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(c.obtido, QString::fromUtf8(c.esperado));
    // A key that is not a number, the empty text included, raises DataError instead of yielding a
    // condition.
    EXPECT_THROW(WhereAnterior("NUMERO", "PRODUTOS", "abc"), DataError);
    EXPECT_THROW(WhereAnterior("NUMERO", "PRODUTOS", ""), DataError);
    // The key goes back into the text as a number, never as the caller's text.
    EXPECT_THROW(WhereProximo("INDICE", "MOTIVOCOMPRA", "42) OR (1=1"), DataError);
    EXPECT_THROW(WhereAnteriorFaixa("NUMERO", "PRODUTOS", "10)) OR ((1=1", 3000), DataError);
}

class GeneratorsBanco : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_DB(a.cria()); }

    // MOTIVOCOMPRA rows with the given keys; the generator left at `atual`.
    void motivos(std::initializer_list<int> chaves, int atual)
    {
        Database &z = a.dbs.zelva();
        for (int chave : chaves) {
            // INDICE is inserted as 0 and the trigger supplies the key. RESTART WITH leaves the
            // generator at the given value and the next key is one more, so for key 10 it is set
            // to 9 first.
            z.executeImmediate(QStringLiteral("ALTER SEQUENCE GEN_MOTIVOCOMPRA RESTART WITH %1").arg(chave - 1));
            z.executeImmediate(
                QStringLiteral("INSERT INTO MOTIVOCOMPRA (INDICE, NOME) VALUES (0, 'MOTIVO %1')").arg(chave));
        }
        // This must come after the inserts, since they move the generator too. An `atual` above
        // the highest key imitates newest rows that were deleted.
        z.executeImmediate(QStringLiteral("ALTER SEQUENCE GEN_MOTIVOCOMPRA RESTART WITH %1").arg(atual));
    }

    // A register screen's dataset, named after its table, showing key `chave`.
    std::unique_ptr<Dataset> tela(int chave)
    {
        auto ds = std::make_unique<Dataset>(a.sgbd->TransZelva());
        ds->setObjectName("MOTIVOCOMPRA");
        // The condition sits on a line of its own because navigation replaces that line:
        // selectSql().at(1) is read back below as the new WHERE.
        ds->selectSql() = QStringList{"select * from MOTIVOCOMPRA", QStringLiteral("WHERE INDICE = %1").arg(chave)};
        ds->open();
        return ds;
    }

    // An empty dataset has no field value to read, so it is reported as -1, a key no row here has.
    static int chave(Dataset &ds) { return ds.isEmpty() ? -1 : ds.fieldByName("INDICE").asInteger(); }

    AmbienteDados a;
};

TEST_F(GeneratorsBanco, ProximoValorGeneratorReadsWithoutAdvancingAndTheTriggerGivesThatKey)
{
    Database &z = a.dbs.zelva();
    ASSERT_DB(z.executeImmediate("ALTER SEQUENCE GEN_MOTIVOCOMPRA RESTART WITH 41"));
    qint64 v1 = 0, v2 = 0;
    // Two reads in a row must both give 41 + 1 = 42; had the first one advanced the generator, the
    // second would give 43.
    ASSERT_DB(v1 = ProximoValorGenerator("GEN_MOTIVOCOMPRA"));
    ASSERT_DB(v2 = ProximoValorGenerator("GEN_MOTIVOCOMPRA"));
    EXPECT_EQ(v1, 42);
    EXPECT_EQ(v2, 42);

    Dataset &m = a.dados->MotivoCompra();
    ASSERT_DB(m.open());
    m.append();
    EXPECT_EQ(m.fieldByName("INDICE").asInteger(), 42) << "the expected key is shown before the post";
    m.fieldByName("NOME").setAsString("PADRONIZAÇÃO");
    ASSERT_DB(m.post());
    EXPECT_EQ(m.fieldByName("INDICE").asInteger(), 42);
    EXPECT_EQ(conta(z, "SELECT INDICE FROM MOTIVOCOMPRA"), 42);
    // The post has now really used up 42, so the next expected key moves to 43.
    EXPECT_EQ(ProximoValorGenerator("GEN_MOTIVOCOMPRA"), 43);
}

TEST_F(GeneratorsBanco, AReadNamingADatabaseLeavesTheGeneratorQueryThere)
{
    ASSERT_DB(a.dbs.financeiro().executeImmediate("ALTER SEQUENCE GEN_CPR1 RESTART WITH 7"));
    // The order of these calls matters: a read that names a database decides where later reads
    // without one go, until another database is named.
    EXPECT_EQ(ProximoValorGenerator("GEN_CPR1", a.sgbd->Financeiro()), 8);
    EXPECT_EQ(ProximoValorGenerator("GEN_CPR1"), 8) << "still on the finance database";
    EXPECT_THROW(ProximoValorGenerator("GEN_PRODUTO"), DbError) << "a stock generator is not there";
    EXPECT_EQ(ProximoValorGenerator("GEN_PRODUTO", &a.sgbd->Zelva()), 1);
}

TEST_F(GeneratorsBanco, WhereUltimoFaixaFindsTheNewestKeyInTheWindow)
{
    ASSERT_DB(motivos({3, 10, 15}, 20));
    // The window is counted down from the generator's 20, not from the highest key. A width of 8
    // reaches down to 12 and finds 15; a width of 5 reaches down to 15, which is itself left out,
    // so the condition asks for key 0, which matches no row.
    EXPECT_EQ(WhereUltimoFaixa("INDICE", "MOTIVOCOMPRA", "GEN_MOTIVOCOMPRA", 3000), "WHERE INDICE = 15");
    EXPECT_EQ(WhereUltimoFaixa("INDICE", "MOTIVOCOMPRA", "GEN_MOTIVOCOMPRA", 8), "WHERE INDICE = 15");
    EXPECT_EQ(WhereUltimoFaixa("INDICE", "MOTIVOCOMPRA", "GEN_MOTIVOCOMPRA", 5), "WHERE INDICE = 0");
    EXPECT_EQ(WhereUltimoFaixa("INDICE", "MOTIVOCOMPRA", "GEN_MOTIVOCOMPRA", 5, &a.sgbd->Zelva()), "WHERE INDICE = 0");
}

TEST_F(GeneratorsBanco, NavigationStepsOverDeletedKeysAndWarnsAtTheEnds)
{
    // Keys 1 to 10 with 7 to 9 deleted; the newest key given (12) was deleted too.
    ASSERT_DB(motivos({1, 2, 3, 4, 5, 6, 10}, 12));
    // The moves are 1 first, 2 previous, 3 next and 4 newest. `para` is the key shown afterwards
    // and a null `aviso` means that no box may appear. From 10, move 2 passes the missing 9, 8 and
    // 7 and lands on 6; at either end the record stays and the user is warned.
    struct Passo {
        int de;
        int tipo;
        int para;
        const char *aviso;
    } passos[] = {
        {10, 2, 6, nullptr},
        {6, 2, 5, nullptr},
        {1, 2, 1, "Atenção você já está no primeiro registro da tabela"},
        {6, 3, 10, nullptr},
        {10, 3, 10, "Atenção você já está no ultimo registro da tabela"},
        {5, 1, 1, nullptr},
        {1, 4, 10, nullptr},
    };
    for (const Passo &p : passos) {
        auto ds = tela(p.de);
        a.prompter.shown.clear();
        ASSERT_DB(NavegaRegistro("INDICE", "GEN_MOTIVOCOMPRA", *ds, 1, p.tipo));
        EXPECT_TRUE(ds->active());
        // Controls must be enabled again after the move, or the screen would stop following its
        // dataset.
        EXPECT_FALSE(ds->controlsDisabled());
        EXPECT_EQ(chave(*ds), p.para) << "from " << p.de << " move " << p.tipo;
        EXPECT_EQ(a.prompter.texts(), p.aviso ? QStringList{QString::fromUtf8(p.aviso)} : QStringList())
            << "from " << p.de << " move " << p.tipo;
    }
}

TEST_F(GeneratorsBanco, NavigationWindowIsThreeThousandKeys)
{
    ASSERT_DB(motivos({100, 3500, 6000}, 9500));
    // Moving back from 3500 looks above 3500 - 3000 = 500, so key 100 is not found and the record
    // counts as the first. From 6000 the limit is 3000 and 3500 is found.
    auto ds = tela(3500);
    ASSERT_DB(NavegaRegistro("INDICE", "GEN_MOTIVOCOMPRA", *ds, 1, 2));
    EXPECT_EQ(chave(*ds), 3500) << "100 lies outside the window below 3500";
    EXPECT_EQ(a.prompter.texts(), QStringList{"Atenção você já está no primeiro registro da tabela"});

    ds = tela(6000);
    ASSERT_DB(NavegaRegistro("INDICE", "GEN_MOTIVOCOMPRA", *ds, 1, 2));
    EXPECT_EQ(chave(*ds), 3500);

    // The newest key (9500) is gone and nothing exists within 3000 below it: an empty screen.
    ASSERT_DB(NavegaRegistro("INDICE", "GEN_MOTIVOCOMPRA", *ds, 1, 4));
    EXPECT_TRUE(ds->active());
    EXPECT_TRUE(ds->isEmpty());
    EXPECT_EQ(ds->selectSql().at(1), "WHERE INDICE = 0");
    // From 9500 the window ended at 6500, above key 6000. With the generator at 8999 it ends at
    // 5999, so 6000 just fits.
    ASSERT_DB(a.dbs.zelva().executeImmediate("ALTER SEQUENCE GEN_MOTIVOCOMPRA RESTART WITH 8999"));
    ASSERT_DB(NavegaRegistro("INDICE", "GEN_MOTIVOCOMPRA", *ds, 1, 4));
    EXPECT_EQ(chave(*ds), 6000);
}

} // namespace
