// The entry screen and the batch picker as the user sees them, offscreen.

#include "EntradaAmbiente.h"

#include "receiving/TCad_EntradaWindow.h"

#include "estoque/TSelecionaLoteValidade.h"
#include "estoque/TSelecionaLoteValidadeDialog.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>

namespace {

using TCad_EntradaWindowTest = EntradaAmbiente;

// The header is entered and saved in one window and read back in a second, so the expected texts
// come from the database and from what the screen looks up for them, not from controls that still
// hold what was typed.
TEST_F(TCad_EntradaWindowTest, NewHeaderSavedThroughTheScreenIsShownAfterReopening)
{
    qint64 numero = 0;
    {
        // The inner scope destroys this window before the next one is created; numero is declared
        // outside it to carry the saved number over.
        TCad_EntradaWindow w;
        w.show();
        TCad_Entrada &t = *w.logica();
        t.Acoes.executa(AcoesCadastro::Incluir);
        t.Entra1.fieldByName("CLIFOR").setValue(fornecedor);
        t.Entra1.fieldByName("NUMERONF").setValue("9001");
        t.Acoes.executa(AcoesCadastro::Salvar);
        ASSERT_FALSE(t.Entra1.isEditing()) << a.prompter.texts().join("|").toStdString();
        numero = t.NumeroAtual();
        ASSERT_GT(numero, 0);
    }
    TCad_EntradaWindow w;
    w.show();
    EXPECT_EQ(w.findChild<QLineEdit *>("w_Numero")->text(), QString::number(numero));
    EXPECT_EQ(w.findChild<QLineEdit *>("w_NumeroNF")->text(), "9001");
    EXPECT_EQ(w.findChild<QComboBox *>("w_TipoEntrada")->currentText(), "1-Compra");
    EXPECT_EQ(w.findChild<QLabel *>("w_Estoque")->text(), "1 - ALMOXARIFADO");
    EXPECT_EQ(w.findChild<QLabel *>("w_NomeFornecedor")->text(), "DISTRIBUIDORA SUL");
}

TEST_F(TCad_EntradaWindowTest, BatchPickerShowsTheProductAndItsBatches)
{
    const qint64 n = entrada("1");
    linha(n, 4, "L9", QDate(2031, 5, 31));
    TSelecionaLoteValidadeDialog d;
    // The name is passed with spaces around it because the panel must show it trimmed.
    d.prepara(produto, "  DIPIRONA 500 MG ");
    EXPECT_EQ(d.windowTitle(), "Escolha o Lote");
    EXPECT_EQ(d.findChild<QLabel *>("PanelTopo")->text(), "DIPIRONA 500 MG");
    EXPECT_EQ(d.findChild<QTableView *>("DBGrid1")->model()->rowCount(), 1);
    QString lote;
    QDate validade;
    ASSERT_TRUE(d.logica()->escolha(lote, validade));
    EXPECT_EQ(lote, "L9");
}

} // namespace

namespace {

TEST_F(TCad_EntradaWindowTest, EntriesPageListsTheStocksEntriesOfThePeriod)
{
    // Of the three entries, one meets both conditions: the second is 40 days old and the third
    // belongs to stock 2.
    const qint64 recente = entrada("1");
    entrada("1", QDate::currentDate().addDays(-40));
    entrada("2");
    TCad_EntradaWindow w;
    w.show();
    auto *paginas = w.findChild<QTabWidget *>("PageControl1");
    paginas->setCurrentIndex(1);
    Dataset &lista = w.logica()->Entradas;
    ASSERT_TRUE(lista.active());
    // The list may fetch its rows in steps, so a row still waiting counts as one more: one row
    // loaded with more to come gives 2 and fails.
    EXPECT_EQ(lista.rowCount() + (lista.canFetchMore() ? 1 : 0), 1);
    EXPECT_EQ(lista.fieldByName("NUMERO").asLargeInt(), recente);
    paginas->setCurrentIndex(0);
    // Leaving the page must close the list's dataset, not merely hide its grid.
    EXPECT_FALSE(lista.active());
}

TEST_F(TCad_EntradaWindowTest, PurchaseReasonIsChosenByNameAndStoredByCode)
{
    executa(a.dbs.zelva(), "INSERT INTO MOTIVOCOMPRA (INDICE, NOME) VALUES (0, 'REPOSIÇÃO DE ESTOQUE')");
    executa(a.dbs.zelva(), "INSERT INTO MOTIVOCOMPRA (INDICE, NOME) VALUES (0, 'COMPRA EMERGENCIAL')");
    qint64 numero = 0;
    QVariant motivo;
    {
        TCad_EntradaWindow w;
        w.show();
        TCad_Entrada &t = *w.logica();
        auto *motivos = w.findChild<QComboBox *>("w_MotivoCompra");
        ASSERT_NE(motivos, nullptr);
        const int i = motivos->findText("COMPRA EMERGENCIAL");
        // findText gives -1 when the name is missing; position 0 is refused as well, so the reason
        // must come after some other item.
        ASSERT_GT(i, 0);
        // Both rows were inserted with INDICE 0, so the code to expect is taken from the box
        // instead of being assumed.
        motivo = motivos->itemData(i);
        t.Acoes.executa(AcoesCadastro::Incluir);
        t.Entra1.fieldByName("CLIFOR").setValue(fornecedor);
        t.Entra1.fieldByName("NUMERONF").setValue("9002");
        motivos->setCurrentIndex(i);
        // Qt emits activated for a user's choice and not for setCurrentIndex, so the test emits it
        // to run the code that stores the reason.
        emit motivos->activated(i);
        t.Acoes.executa(AcoesCadastro::Salvar);
        ASSERT_FALSE(t.Entra1.isEditing()) << a.prompter.texts().join("|").toStdString();
        numero = t.NumeroAtual();
    }
    TCad_EntradaWindow w;
    w.show();
    ASSERT_EQ(w.logica()->NumeroAtual(), numero);
    EXPECT_EQ(w.logica()->Entra1.fieldByName("MOTIVOCOMPRA").asInteger(), motivo.toInt());
    EXPECT_EQ(w.findChild<QComboBox *>("w_MotivoCompra")->currentText(), "COMPRA EMERGENCIAL");
}

} // namespace
