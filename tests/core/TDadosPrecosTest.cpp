// Health-plan prices: one plan and one product (code 1) per case, priced on 01/06/2024 against the
// price tables the case writes.

#include "TDadosAmbiente.h"

#include "base/SilentAbort.h"
#include "core/PrecosConvenioLote.h"

namespace {

// One row of the parameter table. The test turns it into a plan, a product and price rows, and
// compares the price as text, so a new case needs no code of its own.
struct CasoPreco {
    // Becomes the suffix of the gtest name through the lambda at the end of the table, so it must
    // be unique there and hold letters and digits without spaces.
    const char *nome;
    // CONVENIO columns after the code (FROMCONVENIO, SIMPRO, SIMPROX, BRASINDICE, PAGTGENERICO, ORTPROT)
    const char *plano;
    // Given without quotes, because the INSERT puts them around it; plano, in contrast, goes into
    // the SQL as it stands and brings its own quotes and NULLs.
    const char *classe;          // MATMED.A_CODAMB
    // Run in the order given. A statement starting with "Z:" goes to the zelva database, the
    // others to fatura.
    std::vector<const char *> sql; // rows of the price tables
    // Text with two decimals, as toString(2) writes it: "6.00", not "6".
    const char *esperado;
    // Expected PrecoEspecial after the price is asked. It stays false in the basic-rule cases,
    // even where the price comes from MATMEDCONV.
    bool especial = false;
    bool basico = false; // the older rule
};

// A fixed day keeps the cases independent of today's date: rows of January and May 2024 already
// count, those of July and September do not yet.
const QDate Dia(2024, 6, 1);

class PrecoConvenio : public ::testing::TestWithParam<CasoPreco> {};

// Writes the rows of the case, places the plan dataset on plan 1, prices product 1 with the rule
// the case asks for, and then prices it again through the batch reader to compare both ways.
TEST_P(PrecoConvenio, PriceOfTheCase)
{
    const CasoPreco &c = GetParam();
    AmbienteDados a;
    Database &f = a.dbs.fatura();
    // The code is written as 0 and the database numbers the row itself; as the first plan it
    // becomes 1, the code that locate looks for below and that the MATMEDCONV rows name.
    ASSERT_DB(f.executeImmediate(
        QStringLiteral("INSERT INTO CONVENIO (CONVENIO, A_NOME, FROMCONVENIO, SIMPRO, SIMPROX, BRASINDICE, "
                       "PAGTGENERICO, ORTPROT) VALUES (0, 'PLANO', %1)")
            .arg(c.plano)));
    // Numbered in the same way, so the product is code 1 in the price rows and in the calls.
    ASSERT_DB(f.executeImmediate(
        QStringLiteral("INSERT INTO MATMED (CODIGOMM, A_NOME, A_CODAMB) VALUES (0, 'ITEM', '%1')").arg(c.classe)));
    // The stock entries of the at-cost case name this stock, 1, in their STOK column.
    ASSERT_DB(a.dbs.zelva().executeImmediate(
        "INSERT INTO ESTOQUE (ESTOQUE, A_NOME, SALDONEGATIVO) VALUES (1, 'ALMOXARIFADO', 'S')"));
    for (const char *sql : c.sql) {
        SCOPED_TRACE(sql);
        // The prefix picks the database and mid(2) removes it before the statement runs: "Z:INSERT
        // INTO CCUSTO..." reaches zelva as "INSERT INTO CCUSTO...".
        const bool estoque = QString(sql).startsWith("Z:");
        ASSERT_DB((estoque ? a.dbs.zelva() : f).executeImmediate(estoque ? QString(sql).mid(2) : QString(sql)));
    }
    // Comes after all the rows, EMPRESACONFIG settings included, so that nothing read here or at
    // the open below can miss them.
    ASSERT_DB(a.cria());
    Dataset &plano = a.dados->Convenio();
    ASSERT_DB(plano.open());
    // The pricing calls take a product and a date but no plan: they price for the row on which
    // Convenio() stands. Without this position the percentages could come from another plan.
    ASSERT_TRUE(plano.locate("CONVENIO", 1));
    Decimal preco;
    // Both rules are meant to differ on the same rows. With a special price of 100 and a factor of
    // 4, the full rule gives 25.00 and the basic one 100.00.
    ASSERT_DB(preco = c.basico ? a.dados->PrecoMatMedConvenioBasico(1, false, Dia) : a.dados->PrecoMatMedConvenio(1, Dia));
    EXPECT_EQ(preco.toString(2), c.esperado);
    // Must be read before the next pricing call, since PrecoEspecial is a member of the shared
    // object and not part of the returned price.
    EXPECT_EQ(a.dados->PrecoEspecial, c.especial);

    // Priced with others, the product gets the price the basic rule gives it alone.
    Decimal sozinho;
    // Computed anew instead of reusing preco, because the batch follows the basic rule: in the
    // case with the factor of 4, preco is 25.00 while the batch has to give 100.00.
    ASSERT_DB(sozinho = a.dados->PrecoMatMedConvenioBasico(1, false, Dia));
    PrecosConvenioLote lote(*a.dados, Dia);
    // Code 2 has no row in MATMED here, so the batch also has to cope with an unknown product
    // beside the real one.
    ASSERT_DB(lote.le({1, 2}));
    EXPECT_EQ(lote.preco(1).valor.toString(2), sozinho.toString(2));
}

// Neutral plan for cases about the reference or special price: with no percentage set, the
// expected value comes from the price rows alone.
const char *SemPercentuais = "0, NULL, NULL, NULL, 'N', NULL";
// The class code steers which percentage of the plan applies. This one is used where none should,
// while the next two reach the BRASINDICE and ORTPROT columns.
const char *Material = "70000001";
const char *Medicamento = "72140011";
const char *Protese = "72000008";

// An exact half cent goes to the even cent: 0.125 gives 0.12, 0.135 gives 0.14, and an entry at
// 12.345 gives 12.34. Percentages are added to the price: 100 with 10 is 110.00, 20 with -10 is
// 18.00, and a factory price of 30 with INDICEPF 10 is 33.00. A value band replaces the prosthesis
// percentage instead of adding to it: 1000 lies between 500 and 2000, so it takes 5, not 20, and
// gives 1050.00. The at-cost plan ignores the special price of 100, and without entries it charges
// 0.01, not zero.
INSTANTIATE_TEST_SUITE_P(
    Casos, PrecoConvenio,
    ::testing::Values(
        CasoPreco{"HalfCentDownToEven", SemPercentuais, Material,
                  {"INSERT INTO MATMEDP (INDICE, CODIGOMM, DATA, PRECO) VALUES (1, 1, '2024-01-01', 0.125)"}, "0.12"},
        CasoPreco{"HalfCentUpToEven", SemPercentuais, Material,
                  {"INSERT INTO MATMEDP (INDICE, CODIGOMM, DATA, PRECO) VALUES (1, 1, '2024-01-01', 0.135)"}, "0.14"},
        CasoPreco{"NewestReferenceOnOrBeforeTheDate", SemPercentuais, Material,
                  {"INSERT INTO MATMEDP (INDICE, CODIGOMM, DATA, PRECO) VALUES (1, 1, '2024-01-01', 5)",
                   "INSERT INTO MATMEDP (INDICE, CODIGOMM, DATA, PRECO) VALUES (2, 1, '2024-05-01', 6)",
                   "INSERT INTO MATMEDP (INDICE, CODIGOMM, DATA, PRECO) VALUES (3, 1, '2024-07-01', 7)"},
                  "6.00"},
        CasoPreco{"NoPriceAtAll", SemPercentuais, Material, {}, "0.00"},
        CasoPreco{"SpecialPricePlusPercentage", SemPercentuais, Material,
                  {"INSERT INTO MATMEDCONV (INDICE, CONVENIO, CODIGOMM, VALOR, ACRESCDESCON) VALUES (1, 1, 1, 100, 10)",
                   "INSERT INTO MATMEDP (INDICE, CODIGOMM, DATA, PRECO) VALUES (1, 1, '2024-01-01', 3)"},
                  "110.00", true},
        CasoPreco{"SpecialPriceDividedByItsFactor", SemPercentuais, Material,
                  {"INSERT INTO MATMEDCONV (INDICE, CONVENIO, CODIGOMM, VALOR, FATOR) VALUES (1, 1, 1, 100, 4)"},
                  "25.00", true},
        CasoPreco{"SpecialPriceWithAFactorOfZeroIsNotDivided", SemPercentuais, Material,
                  {"INSERT INTO MATMEDCONV (INDICE, CONVENIO, CODIGOMM, VALOR, FATOR) VALUES (1, 1, 1, 100, 0)"},
                  "100.00", true},
        CasoPreco{"SpecialPriceOfALaterDateDoesNotApply", SemPercentuais, Material,
                  {"INSERT INTO MATMEDCONV (INDICE, CONVENIO, CODIGOMM, VALOR, DATA) VALUES (1, 1, 1, 100, '2024-07-01')",
                   "INSERT INTO MATMEDP (INDICE, CODIGOMM, DATA, PRECO) VALUES (1, 1, '2024-01-01', 3)"},
                  "3.00"},
        CasoPreco{"MedicineWithTheGuidePercentage", "0, NULL, NULL, -10, 'N', NULL", Medicamento,
                  {"INSERT INTO MATMEDP (INDICE, CODIGOMM, DATA, PRECO) VALUES (1, 1, '2024-01-01', 20)"}, "18.00"},
        CasoPreco{"GenericTableWithoutDeflator", "0, NULL, NULL, -10, 'S', NULL", Medicamento,
                  {"INSERT INTO MATMEDPG (INDICE, CODIGOMM, DATA, PRECO) VALUES (1, 1, '2024-01-01', 20)",
                   "INSERT INTO EMPRESACONFIG (INDICE, SISTEMA, PARAMETRO, VALOR) VALUES (1, 'CONVENIO1', "
                   "'DeflatorBrasindiceGenerico', 'N')"},
                  "20.00"},
        CasoPreco{"GenericTableFallsBackToTheNormalOne", "0, NULL, NULL, -10, 'S', NULL", Medicamento,
                  {"INSERT INTO MATMEDP (INDICE, CODIGOMM, DATA, PRECO) VALUES (1, 1, '2024-01-01', 20)"}, "18.00"},
        CasoPreco{"SimproPercentage", "0, 10, 'S', NULL, 'N', NULL", "72000000",
                  {"INSERT INTO MATMEDP (INDICE, CODIGOMM, DATA, PRECO) VALUES (1, 1, '2024-01-01', 50)"}, "55.00"},
        CasoPreco{"ProsthesisPercentage", "0, NULL, NULL, NULL, 'N', 20", Protese,
                  {"INSERT INTO MATMEDP (INDICE, CODIGOMM, DATA, PRECO) VALUES (1, 1, '2024-01-01', 1000)"}, "1200.00"},
        CasoPreco{"ProsthesisValueBand", "0, NULL, NULL, NULL, 'N', 20", Protese,
                  {"INSERT INTO MATMEDP (INDICE, CODIGOMM, DATA, PRECO) VALUES (1, 1, '2024-01-01', 1000)",
                   "INSERT INTO EMPRESACONFIG (INDICE, SISTEMA, PARAMETRO, VALOR) VALUES (1, 'CONVENIO1', "
                   "'FaixaOrtProt', 'S')",
                   "INSERT INTO CONVMATMEDFAIXA (INDICE, CONVENIO, INICIO, FIM, VALOR1, VALOR2, TIPOMATMED, PERCENTUAL) "
                   "VALUES (1, 1, '2024-01-01', '2024-12-31', 500, 2000, '72000008', 5)",
                   "INSERT INTO CONVMATMEDFAIXA (INDICE, CONVENIO, INICIO, FIM, VALOR1, VALOR2, TIPOMATMED, PERCENTUAL) "
                   "VALUES (2, 1, '2024-01-01', '2024-12-31', 2000.01, 9000, '72000008', 50)"},
                  "1050.00"},
        CasoPreco{"AtCostPlanWithoutEntries", "10, NULL, NULL, NULL, 'N', NULL", Material,
                  {"INSERT INTO EMPRESACONFIG (INDICE, SISTEMA, PARAMETRO, VALOR) VALUES (1, 'ESTOQUE', "
                   "'CustoMatMedSUS', 'S')",
                   "INSERT INTO MATMEDCONV (INDICE, CONVENIO, CODIGOMM, VALOR) VALUES (1, 1, 1, 100)"},
                  "0.01"},
        CasoPreco{"AtCostPlanChargesTheNewestEntry", "10, NULL, NULL, NULL, 'N', NULL", Material,
                  {"INSERT INTO EMPRESACONFIG (INDICE, SISTEMA, PARAMETRO, VALOR) VALUES (1, 'ESTOQUE', "
                   "'CustoMatMedSUS', 'S')",
                   "INSERT INTO MATMEDCONV (INDICE, CONVENIO, CODIGOMM, VALOR) VALUES (1, 1, 1, 100)",
                   "Z:INSERT INTO CCUSTO (CCUSTO, A_NOME) VALUES (7, 'FARMACIA')",
                   "Z:INSERT INTO PRODUTOS (NUMERO, A_NOME) VALUES (0, 'ITEM')",
                   "Z:INSERT INTO ENTRA1 (NUMERO, DATA, HORA, STOK, CCUSTO, TIPOENTRADA, CODIGO, A_CODIGO1) "
                   "VALUES (1, '2024-01-01', '2024-01-01', 1, 7, '1', 1, 1)",
                   "Z:INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, UNITARIO) VALUES (0, 1, 1, 1, 3)",
                   "Z:INSERT INTO ENTRA1 (NUMERO, DATA, HORA, STOK, CCUSTO, TIPOENTRADA, CODIGO, A_CODIGO1) "
                   "VALUES (2, '2024-02-01', '2024-02-01', 1, 7, '1', 1, 1)",
                   "Z:INSERT INTO ENTRA2 (SEQUENCIA, ENTRADA, NUMERO, QUANTIDADE, UNITARIO) VALUES (0, 2, 1, 1, 12.345)"},
                  "12.34"},
        CasoPreco{"RestrictedPriceNeedsARestrictedMedicine", "0, NULL, NULL, NULL, 'N', NULL", Medicamento,
                  {"UPDATE CONVENIO SET INDICEPF = 10",
                   "INSERT INTO MATMEDP (INDICE, CODIGOMM, DATA, PRECO, PRECOPFB) VALUES (1, 1, '2024-01-01', 20, 0)"},
                  "20.00"},
        CasoPreco{"RestrictedMedicineOnTheFactoryPrice", "0, NULL, NULL, NULL, 'N', NULL", Medicamento,
                  {"UPDATE CONVENIO SET INDICEPF = 10", "UPDATE MATMED SET USORESTRITO = 'S'",
                   "INSERT INTO MATMEDP (INDICE, CODIGOMM, DATA, PRECO, PRECOPFB) VALUES (1, 1, '2024-01-01', 20, 30)"},
                  "33.00"},
        CasoPreco{"OlderRuleUsesTheFactoryPriceOfEveryMedicine", "0, NULL, NULL, NULL, 'N', NULL", Medicamento,
                  {"UPDATE CONVENIO SET INDICEPF = 10",
                   "INSERT INTO MATMEDP (INDICE, CODIGOMM, DATA, PRECO, PRECOPFB) VALUES (1, 1, '2024-01-01', 20, 0)"},
                  "0.00", false, true},
        CasoPreco{"OlderRuleIgnoresTheFactorOfASpecialPrice", SemPercentuais, Material,
                  {"INSERT INTO MATMEDCONV (INDICE, CONVENIO, CODIGOMM, VALOR, FATOR) VALUES (1, 1, 1, 100, 4)"},
                  "100.00", false, true},
        CasoPreco{"OlderRuleHasNoAtCostStep", "10, NULL, NULL, NULL, 'N', NULL", Material,
                  {"INSERT INTO EMPRESACONFIG (INDICE, SISTEMA, PARAMETRO, VALOR) VALUES (1, 'ESTOQUE', "
                   "'CustoMatMedSUS', 'S')",
                   "INSERT INTO MATMEDCONV (INDICE, CONVENIO, CODIGOMM, VALOR) VALUES (1, 1, 1, 100)"},
                  "100.00", false, true}),
    [](const ::testing::TestParamInfo<CasoPreco> &i) { return std::string(i.param.nome); });

// Both rules must refuse a blocked product by throwing, so that a caller cannot go on with a
// price; the batch test below shows the other behaviour, a mark without an exception.
TEST(PrecoConvenioBloqueado, ABlockedProductStopsTheCallerAfterTheErrorBox)
{
    AmbienteDados a;
    Database &f = a.dbs.fatura();
    ASSERT_DB(f.executeImmediate("INSERT INTO CONVENIO (CONVENIO, A_NOME) VALUES (0, 'PLANO')"));
    ASSERT_DB(f.executeImmediate("INSERT INTO MATMED (CODIGOMM, A_NOME) VALUES (0, 'ITEM')"));
    // The row also carries a value of 100, so the test shows that the block wins over an existing
    // special price.
    ASSERT_DB(f.executeImmediate(
        "INSERT INTO MATMEDCONV (INDICE, CONVENIO, CODIGOMM, VALOR, BLOQUEADO) VALUES (1, 1, 1, 100, 'S')"));
    ASSERT_DB(a.cria());
    // No locate is needed: the single plan inserted above is the current row once the dataset is
    // open.
    ASSERT_DB(a.dados->Convenio().open());
    EXPECT_THROW(a.dados->PrecoMatMedConvenio(1, Dia), SilentAbort);
    EXPECT_THROW(a.dados->PrecoMatMedConvenioBasico(1, false, Dia), SilentAbort);
    // One box for each of the two calls. The size is asserted first because the next lines index
    // the list.
    ASSERT_EQ(a.prompter.shown.size(), 2u);
    EXPECT_EQ(a.prompter.shown[0].text, "Material bloqueado para cobrança para esse convênio");
    EXPECT_EQ(a.prompter.shown[0].kind, Prompter::Kind::Error);
}

// Products priced together, more than one block of them: each gets its own price, the insurer's
// packing factor and the catalogue's divisor, as priced alone; a blocked one is only marked.
TEST(PrecoConvenioLote, ManyProductsPricedTogetherAsEachAlone)
{
    AmbienteDados a;
    Database &f = a.dbs.fatura();
    ASSERT_DB(f.executeImmediate("INSERT INTO CONVENIO (CONVENIO, A_NOME) VALUES (0, 'PLANO')"));
    // Enough codes for the patterns below to overlap: product 12, for example, has a divisor, a
    // special price and a factor all at once.
    constexpr int Produtos = 45;
    // Products are inserted in order with code 0, so the database gives the i-th one the code i,
    // which the price rows then use directly.
    for (int i = 1; i <= Produtos; ++i) {
        // Every fourth product has a divisor of 5; the others keep NULL, which the batch must
        // report as no divisor at all.
        ASSERT_DB(f.executeImmediate(QStringLiteral("INSERT INTO MATMED (CODIGOMM, A_NOME, DIVISOR) VALUES (0, 'ITEM', %1)")
                                         .arg(i % 4 == 0 ? QStringLiteral("5") : QStringLiteral("NULL"))));
        // The price equals the product's code, so a price handed to the wrong product shows up at
        // once.
        ASSERT_DB(f.executeImmediate(
            QStringLiteral("INSERT INTO MATMEDP (INDICE, CODIGOMM, DATA, PRECO) VALUES (0, %1, '2024-01-01', %1)").arg(i)));
        // Dated after Dia, so it must not count. If the batch simply took the newest row, an
        // ordinary product would cost 999.
        ASSERT_DB(f.executeImmediate(
            QStringLiteral("INSERT INTO MATMEDP (INDICE, CODIGOMM, DATA, PRECO) VALUES (0, %1, '2024-09-01', 999)").arg(i)));
        // Each third product gets a special price of ten times its code. Odd ones have no factor
        // and even ones have 6: product 9 has 90 and NULL, product 12 has 120 and 6.
        if (i % 3 == 0)
            ASSERT_DB(f.executeImmediate(QStringLiteral("INSERT INTO MATMEDCONV (INDICE, CONVENIO, CODIGOMM, DATA, VALOR, FATOR) "
                                                        "VALUES (0, 1, %1, '2024-02-01', %2, %3)")
                                             .arg(i)
                                             .arg(i * 10)
                                             .arg(i % 2 ? QStringLiteral("NULL") : QStringLiteral("6"))));
    }
    // 7 is not a multiple of 3, so this blocking row is its single MATMEDCONV row.
    ASSERT_DB(f.executeImmediate(
        "INSERT INTO MATMEDCONV (INDICE, CONVENIO, CODIGOMM, VALOR, BLOQUEADO) VALUES (0, 1, 7, 100, 'S')"));
    ASSERT_DB(a.cria());
    ASSERT_DB(a.dados->Convenio().open());
    QList<qint64> produtos;
    // Asked in descending order, the reverse of the insertion, so the results may not rely on the
    // order of the codes.
    for (int i = Produtos; i >= 1; --i)
        produtos << i;
    produtos << 999; // not in the catalogue
    PrecosConvenioLote lote(*a.dados, Dia);
    ASSERT_DB(lote.le(produtos));
    for (const qint64 p : produtos) {
        SCOPED_TRACE(p);
        const PrecosConvenioLote::Preco preco = lote.preco(p);
        // The comparison below is skipped because the basic rule throws SilentAbort for a blocked
        // product instead of returning a price.
        if (p == 7) {
            EXPECT_TRUE(preco.bloqueado);
            continue;
        }
        EXPECT_FALSE(preco.bloqueado);
        Decimal sozinho;
        ASSERT_DB(sozinho = a.dados->PrecoMatMedConvenioBasico(int(p), false, Dia));
        // The value is not yet divided by the factor: product 6 has the price 60.00 with the
        // factor 6 beside it, and applying the factor is left to the caller.
        EXPECT_EQ(preco.valor.toString(2), sozinho.toString(2));
        // 999 is itself a multiple of 3, so without the exclusion the test would expect a special
        // price for a product that does not exist.
        EXPECT_EQ(preco.especial, p != 999 && p % 3 == 0);
        // A missing factor is reported as 1, so a caller can divide by it without a check; the
        // divisor below is an optional instead and has to be tested first.
        EXPECT_EQ(preco.fator.toString(0), p != 999 && p % 6 == 0 ? "6" : "1");
        EXPECT_EQ(preco.divisor.has_value(), p != 999 && p % 4 == 0);
    }
    // Fixed amounts beside the comparison with the basic rule, which would not notice if both went
    // wrong in the same way: 2 has its reference price, 9 its special one, 999 none.
    EXPECT_EQ(lote.preco(2).valor.toString(2), "2.00");
    EXPECT_EQ(lote.preco(9).valor.toString(2), "90.00");
    EXPECT_EQ(lote.preco(999).valor.toString(2), "0.00");
}

TEST(PrecoConvenioTabelas, ReferenceAndGuideUnitPrices)
{
    AmbienteDados a;
    Database &f = a.dbs.fatura();
    // The two products receive the codes 1 and 2 in this order, and MED_CODI with APR_CODI ties
    // each to its package and its price in the guide.
    for (const char *sql : {
             "INSERT INTO MATMED (CODIGOMM, A_NOME, MED_CODI, APR_CODI) VALUES (0, 'AMPOLA', 'M1', 'A1')",
             "INSERT INTO MATMED (CODIGOMM, A_NOME, MED_CODI, APR_CODI) VALUES (0, 'FRASCO', 'M2', 'A2')",
             "INSERT INTO BRASINDICE2 (APR_CODI, MED_CODI, APR_QTDE) VALUES ('A1', 'M1', 3)",
             "INSERT INTO BRASINDICE3 (PRE_MEDI, PRE_APRE, PRE_EX2) VALUES ('M1', 'A1', 10)",
             "INSERT INTO BRASINDICE2 (APR_CODI, MED_CODI, APR_QTDE) VALUES ('A2', 'M2', 0)",
             "INSERT INTO BRASINDICE3 (PRE_MEDI, PRE_APRE, PRE_EX2) VALUES ('M2', 'A2', 10)",
             "INSERT INTO MATMEDP (INDICE, CODIGOMM, DATA, PRECO) VALUES (1, 1, '2024-01-01', 2.345)",
             "INSERT INTO MATMEDPG (INDICE, CODIGOMM, DATA, PRECO) VALUES (1, 1, '2024-01-01', 1.5)",
         })
        ASSERT_DB(f.executeImmediate(sql));
    ASSERT_DB(a.cria());
    // PRE_EX2 of 10 over APR_QTDE of 3.
    EXPECT_EQ(a.dados->PrecoUnitarioBrasindice(1).toString(4), "3.3333") << "package price over its units";
    // A quantity of 0 must give zero rather than a division error, although the package has a
    // price of 10.
    EXPECT_EQ(a.dados->PrecoUnitarioBrasindice(2).toString(4), "0.0000") << "a package of no units";
    // No product has code 99; an unknown code gives zero and does not throw.
    EXPECT_EQ(a.dados->PrecoUnitarioBrasindice(99).toString(4), "0.0000");
    // The half cent of 2.345 goes to the even cent, and the generic table, with 1.5 for the same
    // product, must not mix in.
    EXPECT_EQ(a.dados->PrecoMatMedP(1, Dia).toString(2), "2.34");
    EXPECT_EQ(a.dados->PrecoMatMedPG(1, Dia).toString(2), "1.50");
    // One day before the first row of the table, so no price is valid yet.
    EXPECT_EQ(a.dados->PrecoMatMedP(1, QDate(2023, 12, 31)).toString(2), "0.00");
}

} // namespace
