// The stand-in list chooser over the demo stock database's cost centres.

#include "core/TDadosAmbiente.h"

#include "data/DbError.h"
#include "ui/DBGrid.h"
#include "ui/EscolhaSimples.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTimer>

namespace {

class EscolhaSimplesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        a.cria();
    }
    // Runs `f` on the modal list as soon as it shows.
    void naLista(std::function<void(QDialog &)> f)
    {
        QTimer::singleShot(0, [f] {
            auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (d)
                f(*d);
        });
    }

    AmbienteDados a{TestDatabases::Content::Demo, {QStringLiteral("fatura"), QStringLiteral("zelva")}};
    EscolhaSimples escolha;
};

TEST_F(EscolhaSimplesTest, DescribeFindsTheRowOfAKeyAndNothingForAnUnknownOne)
{
    const auto linha = escolha.describe({"CCUSTO", {}, {}, {}, {}}, 2);
    ASSERT_TRUE(linha.has_value());
    EXPECT_EQ(linha->value("A_NOME").toString(), "FARMÁCIA CENTRAL");
    EXPECT_FALSE(escolha.describe({"CCUSTO", {}, {}, {}, {}}, 999).has_value());
    EXPECT_FALSE(escolha.describe({"CCUSTO", "ATIVO = 'N'", {}, {}, {}}, 2).has_value()) << "the fixed filter holds";
}

TEST_F(EscolhaSimplesTest, TheListFiltersByTheTypedStartAndReturnsTheChosenKey)
{
    naLista([](QDialog &d) {
        d.findChild<QLineEdit *>("Busca")->setText("farmácia sat");
        EXPECT_EQ(d.findChild<DBGrid *>("Lista")->dataset()->rowCount(), 1);
        d.accept();
    });
    const auto chave = escolha.choose(nullptr, {"CCUSTO", {}, "FAR", {}, {}});
    ASSERT_TRUE(chave.has_value());
    EXPECT_EQ(chave->toInt(), 3);

    naLista([](QDialog &d) { d.reject(); });
    EXPECT_FALSE(escolha.choose(nullptr, {"CCUSTO", {}, {}, {}, {}}).has_value());

    // A quote in the search is a value, not SQL.
    naLista([](QDialog &d) {
        d.findChild<QLineEdit *>("Busca")->setText("X' OR '1'='1");
        EXPECT_EQ(d.findChild<DBGrid *>("Lista")->dataset()->rowCount(), 0);
        d.accept();
    });
    EXPECT_FALSE(escolha.choose(nullptr, {"CCUSTO", {}, {}, {}, {}}).has_value());
}

// Only the listed kinds have a list: a kind that happens to name a table is not read from it.
TEST_F(EscolhaSimplesTest, AKindNotListedIsRefusedNotReadAsATable)
{
    EXPECT_FALSE(escolha.describe({"PRODUTOS", {}, {}, {}, {}}, 1).has_value());
    EXPECT_THROW(escolha.choose(nullptr, {"PRODUTOS", {}, {}, {}, {}}), DataError);
    const auto fornecedor = escolha.describe({"Fornecedor", {}, {}, {}, {}}, 1);
    ASSERT_TRUE(fornecedor.has_value());
    EXPECT_FALSE(fornecedor->value("NOME").toString().isEmpty());
}

} // namespace
