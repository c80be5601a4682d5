/*
 * Tests the stock lookups through the provider that screens use, and the product lookup as a
 * report filter opens it. Each test queues steps, makes a call that blocks on the dialog, and then
 * checks the value that comes back. The windows are shared instances, so the steps reach the one
 * on screen through its class, and each test's end discards them before the databases go. Searches
 * are driven by calling the timer's handler directly, so no test waits in real time.
 */
#include "AmbienteEstoque.h"

#include "lookups/ConsultasEstoqueWindow.h"
#include "lookups/TConsultaFor.h"
#include "lookups/TConsultaForWindow.h"
#include "lookups/TConsultaKits.h"
#include "lookups/TConsultaKitsWindow.h"
#include "lookups/TConsultaMatMed.h"
#include "lookups/TConsultaMatMedWindow.h"
#include "lookups/TConsultaWindow.h"
#include "lookups/TConsultaZelva.h"
#include "lookups/TConsultaZelvaWindow.h"
#include "reportkit/FiltroRelatorioDialog.h"
#include "ui/DBGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

class ConsultasEstoqueJanela : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The databases must exist before the rows below can be inserted; registering the lookups
        // comes last.
        a.cria(QStringLiteral("1"));
        a.zelva("INSERT INTO ESTOQUE (ESTOQUE, A_NOME, CASADECIMAL, RASTROMANUAL, ATIVO) VALUES (1, 'ALMOXARIFADO', '2', 'N', 'S')");
        a.zelva("INSERT INTO MEDIDAS (UNIDADE, NOME, FATOR) VALUES (1, 'UN', 1)");
        // Two products with different beginnings, so a search for "PARA" has one to find and one
        // to leave out.
        a.zelva("INSERT INTO PRODUTOS (NUMERO, A_NOME, TIPO, COD_EMBALAGEM, ATIVO) VALUES (1, 'DIPIRONA 500 MG', 1, 1, 'S')");
        a.zelva("INSERT INTO PRODUTOS (NUMERO, A_NOME, TIPO, COD_EMBALAGEM, ATIVO) VALUES (2, 'PARACETAMOL 750 MG', 1, 1, 'S')");
        a.zelva("INSERT INTO PRODSTOK (INDICE, PRODUTO, STOK, ENTRADA) VALUES (1, 2, 1, 12.5)");
        a.zelva("INSERT INTO CADASTRO (FORNECEDOR, NOME, FANTASIA, TIPO, CGC, ATIVO, CODIGO, A_CODIGO1) "
                "VALUES (1, 'DISTRIBUIDORA ALFA', 'ALFA', 'Fornecedor', '12345678000195', 'S', 1, 1)");
        a.zelva("INSERT INTO CCUSTO (CCUSTO, A_NOME, ATIVO) VALUES (1, 'UTI', 'S')");
        a.fatura("INSERT INTO PACOTE1 (PACOTE, NOME, GRUPO, ATIVO) VALUES (1, 'CURATIVO', 'Cirurgia', 'S')");
        RegistraConsultasEstoque();
    }

    void TearDown() override
    {
        // A window kept from one test would still be tied to that test's databases, which are
        // destroyed right after this.
        TConsultaMatMedWindow::descarta();
        TConsultaZelvaWindow::descarta();
        TConsultaForWindow::descarta();
        TConsultaKitsWindow::descarta();
    }

    // Runs `passos` once the modal dialog is shown.
    static void quandoAberta(std::function<void()> passos) { QTimer::singleShot(0, std::move(passos)); }

    AmbienteEstoque a;
    TConsultaWindow::Provedor provedor;
};

TEST_F(ConsultasEstoqueJanela, ProductCodeBoxPicksThroughTheProductLookup)
{
    quandoAberta([] {
        // Gives the same window that choose has just shown, which the visibility check confirms.
        TConsultaMatMedWindow &j = TConsultaMatMedWindow::instancia(nullptr);
        EXPECT_TRUE(j.isVisible());
        j.w_Busca->setText(QStringLiteral("PARA"));
        // The bound is inclusive, so the handler runs one time more than the number of ticks the
        // search waits for, and the search has happened when the loop ends.
        for (int i = 0; i <= TConsultaMatMed::TicksAteBuscar; ++i)
            j.consulta().Timer1Timer();
        EXPECT_EQ(j.DBGrid1->model()->rowCount(), 1);
        j.BitBtn1->click();
    });
    const auto escolhido = provedor.choose(nullptr, LookupRequest{"Produtos", {}, {}, {}, {}});
    ASSERT_TRUE(escolhido.has_value());
    EXPECT_EQ(escolhido->toLongLong(), 2);
    const auto descrito = provedor.describe(LookupRequest{"Produtos", {}, {}, {}, {}}, 2);
    ASSERT_TRUE(descrito.has_value());
    EXPECT_EQ(descrito->value(QStringLiteral("A_NOME")).toString(), QStringLiteral("PARACETAMOL 750 MG"));
    // The code must be a clean number: "2;" is refused, although it begins with a product that
    // exists.
    EXPECT_FALSE(provedor.describe(LookupRequest{"Produtos", {}, {}, {}, {}}, QStringLiteral("2;")).has_value());
}

// F1 in a report filter's product code opens the program's product lookup, whose choice
// comes back into the code.
TEST_F(ConsultasEstoqueJanela, ReportFilterProductCodeAsksTheProductLookup)
{
    FiltroRelatorio filtro(*a.ambiente.dados, nullptr, nullptr);
    filtro.GrupoVisivel = true;
    FiltroRelatorioDialog janela(filtro, nullptr);
    janela.show();
    // The code box takes input only once its check box is on, as the assertion below confirms.
    janela.findChild<QCheckBox *>(QStringLiteral("CheckBox4"))->click();
    auto *w_Codigo = janela.findChild<QLineEdit *>(QStringLiteral("w_Codigo"));
    ASSERT_TRUE(w_Codigo->isEnabled());
    quandoAberta([] {
        TConsultaMatMedWindow &j = TConsultaMatMedWindow::instancia(nullptr);
        EXPECT_TRUE(j.isVisible());
        // Opened from the report filter, the lookup must already have its partial search switched
        // on.
        EXPECT_TRUE(j.consulta().BuscaParcial);
        j.w_Busca->setText(QStringLiteral("PARA"));
        for (int i = 0; i <= TConsultaMatMed::TicksAteBuscar; ++i)
            j.consulta().Timer1Timer();
        j.BitBtn1->click();
    });
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // Does not return until the lookup it opens has closed, so the chosen code is in the box by
    // the next line.
    QApplication::sendEvent(w_Codigo, &f1);
    EXPECT_EQ(w_Codigo->text(), QStringLiteral("2"));
    // The hook is static and would outlast this test, so it is emptied here.
    FiltroRelatorioDialog::setConsultaProduto({});
}

TEST_F(ConsultasEstoqueJanela, LeavingAListKeepsTheCallersValue)
{
    // Leaving by this button must give no value, even though the list has a row that could be
    // taken.
    quandoAberta([] { TConsultaZelvaWindow::instancia(nullptr).BitBtn2->click(); });
    EXPECT_FALSE(provedor.choose(nullptr, LookupRequest{"CCUSTO", {}, {}, {}, {}}).has_value());
    quandoAberta([] {
        TConsultaForWindow &j = TConsultaForWindow::instancia(nullptr);
        // Matches no supplier, so the confirm button is pressed over an empty list.
        j.w_Busca->setText(QStringLiteral("ZZZ"));
        for (int i = 0; i <= 10; ++i)
            j.consulta().Timer1Timer();
        j.BitBtn1->click();
    });
    EXPECT_FALSE(provedor.choose(nullptr, LookupRequest{"Fornecedor", {}, {}, {}, {}}).has_value())
        << "an empty list gives nothing";
    quandoAberta([] { TConsultaZelvaWindow::instancia(nullptr).BitBtn1->click(); });
    // The same button over a filled list does choose. value_or turns a missing choice into an
    // invalid value that reads as 0, so the comparison fails without an exception.
    EXPECT_EQ(provedor.choose(nullptr, LookupRequest{"CCUSTO", {}, {}, {}, {}}).value_or(QVariant()).toInt(), 1);
}

TEST_F(ConsultasEstoqueJanela, KitQuantityComesBackWithTheKit)
{
    quandoAberta([] {
        TConsultaKitsWindow &j = TConsultaKitsWindow::instancia(nullptr);
        EXPECT_TRUE(j.pnKit->isVisible());
        j.edKit->setValue(3);
        j.BitBtn1->click();
    });
    const auto kit = provedor.choose(nullptr, LookupRequest{"ConsultaKits", {}, {}, {}, {}});
    ASSERT_TRUE(kit.has_value());
    EXPECT_EQ(kit->toInt(), 1);
    // The provider returns only the kit's code; the quantity stays in the lookup as text, where
    // the caller can still read it because the window is kept after closing.
    EXPECT_EQ(TConsultaKitsWindow::instancia(nullptr).consulta().edKit, QStringLiteral("3"));
}

// With the kit prices shown, the value column holds a five-digit price whole.
TEST_F(ConsultasEstoqueJanela, KitValueColumnHoldsAWholePrice)
{
    // Set before the dialog is opened, since the columns offered depend on it.
    a.parametro(QStringLiteral("ExibirValorPacoteKit"), QStringLiteral("S"));
    int largura = 0;
    int precisa = 0;
    quandoAberta([&] {
        TConsultaKitsWindow &j = TConsultaKitsWindow::instancia(nullptr);
        // The price is expected as the last column, and its name is checked before the width is
        // measured.
        const int coluna = j.consulta().colunas().size() - 1;
        ASSERT_EQ(j.consulta().colunas().at(coluna).first, QStringLiteral("VALOR"));
        largura = j.DBGrid1->columnWidth(coluna);
        // The sample text is measured in the grid's own font, so the check follows whatever font
        // the platform gives.
        precisa = j.DBGrid1->fontMetrics().horizontalAdvance(QStringLiteral("12.345,678"));
        j.BitBtn1->click();
    });
    provedor.choose(nullptr, LookupRequest{"ConsultaKits", {}, {}, {}, {}});
    // Both start at 0 and the comparison is strict, so the test also fails if the queued steps
    // never ran.
    EXPECT_GT(largura, precisa);
}

} // namespace

// The request screen's external mode looks products up in the other installation's catalogue;
// the next ordinary look-up is over this installation's again.
TEST_F(ConsultasEstoqueJanela, TheExternalProductLookupSearchesTheOtherInstallation)
{
    // A second, empty set of databases plays the other installation; its only product has number
    // 7, which does not exist in the local catalogue.
    TestDatabases outra(TestDatabases::Content::Empty);
    {
        Transaction tr(outra.zelva());
        for (const char *sql : {"INSERT INTO ESTOQUE (ESTOQUE, A_NOME, CASADECIMAL, RASTROMANUAL, ATIVO) "
                                "VALUES (1, 'MATRIZ', '2', 'N', 'S')",
                                "INSERT INTO MEDIDAS (UNIDADE, NOME, FATOR) VALUES (1, 'UN', 1)",
                                "INSERT INTO PRODUTOS (NUMERO, A_NOME, TIPO, COD_EMBALAGEM, ATIVO) "
                                "VALUES (7, 'PARACETAMOL DA MATRIZ', 1, 1, 'S')"}) {
            Query q(tr);
            q.setSql(QLatin1String(sql));
            q.exec();
        }
        // The lookup reads through another connection, which sees these rows only once they are
        // committed.
        tr.commit();
    }
    // The external connection takes the local user and password, and only its path leads to the
    // other databases.
    Database &externo = a.ambiente.dados->ZelvaExterno();
    externo.setUser(a.ambiente.dbs.zelva().user());
    externo.setPassword(a.ambiente.dbs.zelva().password());
    externo.setPath(outra.path(QStringLiteral("zelva")));
    externo.setDialect(3);
    // Disconnects on every way out, including a failed assertion. Being declared after `outra`, it
    // is destroyed first, so the connection is closed before those databases go.
    struct Desliga {
        Database &db;
        ~Desliga() { db.disconnect(); }
    } desliga{externo};

    QList<int> linhas;
    // Both lookups get the same search, and the row count of each is noted in the order they ran.
    auto procura = [&linhas](TConsultaMatMedWindow &j) {
        j.w_Busca->setText(QStringLiteral("PARA"));
        for (int i = 0; i <= TConsultaMatMed::TicksAteBuscar; ++i)
            j.consulta().Timer1Timer();
        linhas << j.DBGrid1->model()->rowCount();
        j.BitBtn1->click();
    };
    // The external lookup has a window of its own, separate from the one the ordinary request
    // shows.
    quandoAberta([&] { procura(TConsultaMatMedWindow::instanciaExterna(nullptr)); });
    const auto daMatriz = provedor.choose(nullptr, LookupRequest{"ProdutosExterno", {}, {}, {}, {}});
    ASSERT_TRUE(daMatriz.has_value());
    EXPECT_EQ(daMatriz->toLongLong(), 7);
    // A typed code is also resolved in the other catalogue, where 7 exists.
    const auto descrito = provedor.describe(LookupRequest{"ProdutosExterno", {}, {}, {}, {}}, 7);
    ASSERT_TRUE(descrito.has_value());
    EXPECT_EQ(descrito->value(QStringLiteral("A_NOME")).toString(), QStringLiteral("PARACETAMOL DA MATRIZ"));

    quandoAberta([&] { procura(TConsultaMatMedWindow::instancia(nullptr)); });
    const auto daqui = provedor.choose(nullptr, LookupRequest{"Produtos", {}, {}, {}, {}});
    ASSERT_TRUE(daqui.has_value());
    EXPECT_EQ(daqui->toLongLong(), 2);
    // Compares addresses: the ordinary lookup must be using the local transaction object itself,
    // not merely one that gives equal results.
    EXPECT_EQ(&TConsultaMatMedWindow::instancia(nullptr).consulta().Query1.transaction(), &a.ambiente.sgbd->TransZelva());
    // Each catalogue holds one product beginning with "PARA", so a search that mixed the two would
    // count 2.
    EXPECT_EQ(linhas, (QList<int>{1, 1}));
}
