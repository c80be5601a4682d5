// The billing item price lookup over the main database: an item with its type, guide
// descriptions and histories newest first, one without histories, a number with no item, and
// the search by code.

#include "AmbienteCotacao.h"

#include "base/SilentAbort.h"
#include "purchasing/TMMPreco.h"
#include "support/ScriptedPrompter.h"

namespace {

// Rows are written straight into the billing database, then a TMMPreco built over the same data
// module loads them by item number and the tests read its datasets and text methods. The fixture
// supplies only the inserts and a reader for price lists. Guide and laboratory rows have to carry
// the same codes that the item helper writes, or the descriptions come back empty.
class TMMPrecoTest : public AmbienteCotacao {
protected:
    void fatura(const QString &sql, const QVariantMap &params = {})
    {
        // The transaction is scoped to this call, so it has ended before a test goes on to load
        // the item.
        Transaction tr(a.dbs.fatura());
        executa(tr, sql, params);
    }
    // Every item made here carries the codes M900, A900 and 901, so one set of guide and
    // laboratory rows serves them all. Name and A_CODAMB vary, and the new key is returned.
    qint64 item(const QString &nome, const QString &codamb)
    {
        return le(a.dbs.fatura(), QStringLiteral("INSERT INTO MATMED (A_NOME, A_ATIVO, A_CODAMB, MED_CODI, APR_CODI, LABOBRAS, SIMPRO) "
                                 "VALUES (:N, 'S', :C, 'M900', 'A900', '901', 123) RETURNING CODIGOMM"),
                  {{QStringLiteral("N"), nome}, {QStringLiteral("C"), codamb}})
            .toLongLong();
    }
    // Leaves the dataset at its end, so a caller that wants a field afterwards must go back to a
    // row first.
    static QList<double> precos(Dataset &d)
    {
        QList<double> r;
        for (d.first(); !d.eof(); d.next())
            r << d.fieldByName("PRECO").asFloat();
        return r;
    }
};

TEST_F(TMMPrecoTest, AnItemShowsItsTypeGuideAndHistoriesNewestFirst)
{
    fatura(QStringLiteral("INSERT INTO BRASINDICE1 (MED_CODI, MED_DESC, MED_SOLU) VALUES ('M900', 'DIPIRONA TESTE', 'N')"));
    fatura(QStringLiteral("INSERT INTO BRASINDICE2 (APR_CODI, MED_CODI, APR_DESC) VALUES ('A900', 'M900', 'CX 10 CP')"));
    fatura(QStringLiteral("INSERT INTO BRASINDICE3 (PRE_MEDI, PRE_APRE, PRE_EX2) VALUES ('M900', 'A900', 12.5)"));
    fatura(QStringLiteral("INSERT INTO LABORA (LAB_CODI, LAB_DESC) VALUES ('901', 'LABORATORIO TESTE')"));
    const qint64 comHistorico = item(QStringLiteral("COM HISTORICO"), QStringLiteral("72000008"));
    // The rows go in as 30, 1 and 90 days ago, so the expected 2.25, 1.5, 1.125 can't be insertion
    // order. These prices are exact in binary, which lets the lists be compared as doubles.
    for (const auto &[dias, preco] : {std::pair{30, 1.5}, {1, 2.25}, {90, 1.125}})
        for (const char *tabela : {"MATMEDP", "MATMEDPG"})
            fatura(QStringLiteral("INSERT INTO %1 (CODIGOMM, DATA, PRECO, BRASINDICE) VALUES (:C, :D, :P, '123')")
                       .arg(QLatin1String(tabela)),
                   {{QStringLiteral("C"), comHistorico}, {QStringLiteral("D"), QDate::currentDate().addDays(-dias)}, {QStringLiteral("P"), preco}});
    const qint64 semHistorico = item(QStringLiteral("SEM HISTORICO"), QStringLiteral("12345678"));

    TMMPreco mm(*a.dados);
    mm.Load(comHistorico);
    EXPECT_EQ(mm.MatMed.fieldByName("A_NOME").asString(), "COM HISTORICO");
    EXPECT_EQ(mm.Tipo(), "72000008 Ortese/Protese");
    EXPECT_EQ(mm.DescricaoMedicamento(), "DIPIRONA TESTE");
    EXPECT_EQ(mm.DescricaoApresentacao(), "CX 10 CP");
    EXPECT_EQ(mm.NomeLaboratorio(), "LABORATORIO TESTE");
    EXPECT_EQ(precos(mm.MatMedP), (QList<double>{2.25, 1.5, 1.125}));
    EXPECT_EQ(precos(mm.MatMedPG), (QList<double>{2.25, 1.5, 1.125}));
    // The price reader above ran to the end, so the cursor returns to the newest row, whose 2.25
    // is shown with three decimals.
    mm.MatMedP.first();
    EXPECT_EQ(mm.MatMedP.fieldByName("PRECO").displayText(), "2,250");

    // The same object is loaded again, so values left over from the first item would show up here.
    // The code 12345678 belongs to no billing class and gives an empty type.
    mm.Load(semHistorico);
    EXPECT_EQ(mm.Tipo(), "");
    EXPECT_TRUE(mm.MatMedP.isEmpty() && mm.MatMedPG.isEmpty());

    // A number with no item must also blank the description that the earlier loads had filled.
    mm.Load(99999999);
    EXPECT_TRUE(mm.MatMed.isEmpty());
    EXPECT_EQ(mm.DescricaoMedicamento(), "");
}

TEST_F(TMMPrecoTest, TypeNamesEachBillingClass)
{
    // An unlisted code gives an empty text, not the bare code: 72140012 is one above a listed
    // medicine code and still has no type.
    const std::pair<const char *, const char *> casos[] = {
        {"72140011", "72140011 Medicamento"},      {"72140046", "72140046 Material"},
        {"72000000", "72000000 Mat. Especial"},    {"72000001", "72000001 Contraste"},
        {"72000002", "72000002 Med. Especial"},    {"72000008", "72000008 Ortese/Protese"},
        {"72000009", "72000009 Sintese/Especial"}, {"99999999", "99999999 Não Cobrar"},
        {"72140012", ""},                          {"", ""},
    };
    for (const auto &[codigo, tipo] : casos)
        EXPECT_EQ(TMMPreco::TipoDoCodigo(QLatin1String(codigo)), QString::fromUtf8(tipo)) << codigo;
}

TEST_F(TMMPrecoTest, SearchByCodeLoadsTheAnswerAndRefusesText)
{
    const qint64 numero = item(QStringLiteral("BUSCADO"), QStringLiteral("72140046"));
    TMMPreco mm(*a.dados);
    mm.Load(1);
    ScriptedPrompter p;
    // One answer is used per search, in this order: a valid number, an empty answer, a text.
    p.inputs = {QString::number(numero), QString(), QStringLiteral("abc")};
    mm.BuscaPorCodigo();
    EXPECT_EQ(mm.MatMed.fieldByName("CODIGOMM").asLargeInt(), numero);
    ASSERT_EQ(p.asked.size(), 1u);
    EXPECT_EQ(p.asked.at(0).caption, "Informe o Código");
    EXPECT_EQ(p.asked.at(0).prompt, "Código");
    mm.BuscaPorCodigo(); // empty answer: nothing changes
    EXPECT_EQ(mm.MatMed.fieldByName("CODIGOMM").asLargeInt(), numero);
    // The refusal shows its message first and then throws. The list of texts holds that one
    // message, so the two earlier searches showed none.
    EXPECT_THROW(mm.BuscaPorCodigo(), SilentAbort);
    EXPECT_EQ(p.texts(), QStringList{QStringLiteral("'abc' não é um valor inteiro válido")});
}

} // namespace
