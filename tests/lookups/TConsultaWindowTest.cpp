/*
 * Exercises the lookup dialog through its real widgets: typing, keys, grid clicks, buttons and
 * closing. Since showing the dialog blocks, a test first queues its steps on a zero timer and then
 * calls Show, escolhe or choose; the steps run inside the dialog's event loop and must end it.
 * Results are checked after the call returns, through le for Show and through the returned
 * optional for the other two.
 */
#include "lookups/AmbienteConsulta.h"
#include "lookups/TConsultaWindow.h"

#include "ui/DBGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QEventLoop>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// Waits in a nested event loop, so the lookup's timer and pending repaints keep running. A plain
// sleep would block them and no search would ever start.
void espera(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Sends the events straight to the widget, whichever one has the focus. sendEvent returns after
// delivery and does not take ownership, so events on the stack are fine.
void tecla(QWidget *w, int key, const QString &texto = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, texto);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, texto);
    QApplication::sendEvent(w, &release);
}

// The window is declared last, so it is destroyed before the lookup logic it refers to. Steps have
// to be queued before the blocking call, otherwise nobody closes the dialog.
class Janela : public ::testing::Test {
protected:
    AmbienteConsulta a;
    TConsulta &c = *a.consulta;
    TConsultaWindow janela{c};

    // Runs `passos` once the dialog is shown.
    void quandoAberta(std::function<void()> passos) { QTimer::singleShot(0, &janela, std::move(passos)); }
};

TEST_F(Janela, DigitarBuscaPeloTimerEEnterConfirma)
{
    c.Label3 = "MatMed";
    QString primeiro;
    quandoAberta([&] {
        EXPECT_TRUE(c.Timer1.isActive());
        EXPECT_EQ(janela.windowTitle(), QStringLiteral("Selecione um Material/Medicamento"));
        EXPECT_EQ(janela.DBGrid1->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Descrição"));
        janela.w_Busca->setText("dipirona sódica 500 mg/ml solução o");
        // The search starts a number of ticks after the last change, so the wait covers those
        // ticks plus four spare ones.
        espera(TConsulta::IntervaloTimer * (TConsulta::TicksAteBuscar + 4));
        // On a busy machine the timer's ticks come late: give the search time to land.
        for (int i = 0; i < 100 && c.BuscaAlterada; ++i)
            espera(TConsulta::IntervaloTimer);
        // Copied while the dialog is open, because the check happens after it has closed.
        primeiro = janela.DBGrid1->model()->index(0, 0).data().toString();
        tecla(janela.w_Busca, Qt::Key_Return, "\r");
    });
    ASSERT_EQ(c.Show("ShowMatMed"), 1);
    EXPECT_EQ(primeiro, QStringLiteral("DIPIRONA SÓDICA 500 MG/ML SOLUÇÃO ORAL GOTAS 20 ML"));
    EXPECT_TRUE(c.le("CodigoMM").isValid());
    EXPECT_FALSE(c.Timer1.isActive());
}

TEST_F(Janela, EscNaBuscaSaiComDoisEEsqueceOTextoInicial)
{
    c.Label3 = "MatMed";
    c.TeclaInicial = "DIPI";
    quandoAberta([&] {
        EXPECT_EQ(janela.w_Busca->text(), QStringLiteral("DIPI"));
        // The cursor is placed behind the four letters, so further typing extends the start text.
        EXPECT_EQ(janela.w_Busca->cursorPosition(), 4);
        tecla(janela.w_Busca, Qt::Key_Escape, QString(QChar(27)));
    });
    EXPECT_EQ(c.Show("ShowMatMed"), 2);
    EXPECT_TRUE(c.TeclaInicial.isEmpty());
}

// The start text runs no search until the user types; nor does Enter, which confirms the row
// under the cursor.
TEST_F(Janela, EnterSemMudarOTextoInicialConfirmaALinhaAtual)
{
    c.Label3 = "MatMed";
    c.TeclaInicial = "DIPI";
    QVariant atual;
    quandoAberta([&] {
        // Moves off the first row, so that confirming the current row can be told apart from
        // confirming the top one.
        c.Query1.next();
        atual = c.Query1.fieldByName("CODIGOMM").value();
        ASSERT_FALSE(c.Query1.fieldByName("A_NOME").asString().startsWith(u"DIPI"));
        tecla(janela.w_Busca, Qt::Key_Return, "\r");
    });
    ASSERT_EQ(c.Show("ShowMatMed"), 1);
    EXPECT_EQ(c.le("CodigoMM").toLongLong(), atual.toLongLong());
}

// The down key in the search box moves the grid and copies the row's first column into the box. A
// double click on a row ends the dialog with 1, like Enter.
TEST_F(Janela, SetasTituloEDuploCliqueNaGrade)
{
    c.Label3 = "MatMed";
    quandoAberta([&] {
        tecla(janela.w_Busca, Qt::Key_Down);
        EXPECT_EQ(janela.w_Busca->text(), janela.DBGrid1->model()->index(1, 0).data().toString());
        EXPECT_EQ(janela.DBGrid1->currentIndex().row(), 1);
        // Section indexes count from 0, so 3 is the fourth column, here the one backed by A_LABO.
        emit janela.DBGrid1->horizontalHeader()->sectionClicked(3);
        EXPECT_EQ(c.Query1.selectSql().at(2), QStringLiteral("ORDER BY A_LABO"));
        emit janela.DBGrid1->doubleClicked(janela.DBGrid1->model()->index(0, 0));
    });
    EXPECT_EQ(c.Show("ShowMatMed"), 1);
}

// One window serves both kinds, so the second showing also proves that the kit panel is hidden
// again. Leaving through the include button yields no key: the caller learns of it through
// aoIncluir.
TEST_F(Janela, PaineisDoKitEDoPacienteEIncluir)
{
    bool incluiu = false;
    quandoAberta([&] {
        EXPECT_TRUE(janela.pnKit->isVisible());
        EXPECT_TRUE(janela.CheckBox1->isVisible());
        EXPECT_TRUE(janela.CheckBox1->isChecked());
        EXPECT_FALSE(janela.btnIncluir->isVisible());
        janela.done(2);
    });
    EXPECT_FALSE(janela.escolhe({.tipo = "Kits"}).has_value());
    quandoAberta([&] {
        EXPECT_TRUE(janela.btnIncluir->isVisible());
        EXPECT_FALSE(janela.pnKit->isVisible());
        janela.btnIncluir->click();
    });
    EXPECT_FALSE(janela.escolhe({.tipo = "Pacientes", .aoIncluir = [&] { incluiu = true; }}).has_value());
    EXPECT_TRUE(incluiu);
    EXPECT_TRUE(c.Incluir);
}

// Without campo the result is the kind's key, 12345; with campo UF it is that column of the same
// row, MG. Cancel and closing the window both give an empty optional.
TEST_F(Janela, EscolheDevolveAChaveDoTipo)
{
    quandoAberta([&] {
        janela.w_Busca->setText("ana");
        espera(TConsulta::IntervaloTimer * (TConsulta::TicksAteBuscar + 4));
        janela.BitBtn1->click();
    });
    const auto chave = janela.escolhe({.tipo = "MEDICOSOL"});
    ASSERT_TRUE(chave.has_value());
    EXPECT_EQ(chave->toString(), QStringLiteral("12345"));

    // No text is typed: the preset alone puts the cursor on 103, and OK confirms it.
    quandoAberta([&] { janela.BitBtn1->click(); });
    const auto servico = janela.escolhe(
        {.tipo = "Procedimentos", .filtro = {{"CONVENIO", 3}}, .preset = 103, .metodo = "ShowModalParts"});
    ASSERT_TRUE(servico.has_value());
    EXPECT_EQ(servico->toInt(), 103);

    quandoAberta([&] {
        janela.w_Busca->setText("ana");
        espera(TConsulta::IntervaloTimer * (TConsulta::TicksAteBuscar + 4));
        janela.BitBtn1->click();
    });
    const auto uf = janela.escolhe({.tipo = "MEDICOSOL", .campo = "UF"});
    ASSERT_TRUE(uf.has_value());
    EXPECT_EQ(uf->toString(), QStringLiteral("MG"));

    quandoAberta([&] { janela.BitBtn2->click(); });
    EXPECT_FALSE(janela.escolhe({.tipo = "MatMed"}).has_value());
    quandoAberta([&] { janela.close(); });
    EXPECT_FALSE(janela.escolhe({.tipo = "MatMed"}).has_value());
    EXPECT_EQ(janela.result(), 2);
    // Here an unknown kind throws, while Show on the logic object leaves the previous list in
    // place.
    EXPECT_THROW(janela.escolhe({.tipo = "Usuario"}), DataError);
}

// The provider opens the window itself, so the steps reach it as the active modal widget. The cast
// tells the two dialogs apart: it succeeds for the generic lookup and gives null for the plain
// chooser.
TEST(Provedor, TiposDaConsultaGenericaAbremODialogoEOsOutrosALista)
{
    AmbienteConsulta a;
    QWidget dono;
    TConsultaWindow::Provedor provedor;
    QTimer::singleShot(0, [] {
        auto *j = qobject_cast<TConsultaWindow *>(QApplication::activeModalWidget());
        ASSERT_NE(j, nullptr);
        j->w_Busca->setText("ana");
        espera(TConsulta::IntervaloTimer * (TConsulta::TicksAteBuscar + 4));
        j->BitBtn1->click();
    });
    const auto chave = provedor.choose(&dono, LookupRequest{"MEDICOSOL", {}, {}, {}, {}});
    ASSERT_TRUE(chave.has_value());
    EXPECT_EQ(chave->toString(), QStringLiteral("12345"));
    const auto linha = provedor.describe(LookupRequest{"MEDICOSOL", {}, {}, {}, {}}, "54321");
    ASSERT_TRUE(linha.has_value());
    EXPECT_EQ(linha->value("NOME").toString(), QStringLiteral("BRUNO D'ÁVILA"));

    // A kind of another lookup goes to the plain list chooser.
    QTimer::singleShot(0, [] {
        QWidget *w = QApplication::activeModalWidget();
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(qobject_cast<TConsultaWindow *>(w), nullptr);
        w->close();
    });
    // The kind has to be registered before choose, which finds its query, key column and text
    // column by this name.
    EscolhaSimples::registraTipo("DEPARTAMENTOS", {"fatura", "SELECT DEPTO, NOME FROM DEPTO", "DEPTO", "NOME"});
    EXPECT_FALSE(provedor.choose(&dono, LookupRequest{"DEPARTAMENTOS", {}, {}, {}, {}}).has_value());
    // Runs while the environment and the owner widget, both locals of this test, still exist.
    TConsultaWindow::descarta();
}

TEST_F(Janela, MunicipiosEmMaiusculas)
{
    quandoAberta([&] {
        // The text is converted as soon as it is set, so the check needs no wait for the timer.
        janela.w_Busca->setText("belo");
        EXPECT_EQ(janela.w_Busca->text(), QStringLiteral("BELO"));
        janela.done(2);
    });
    janela.escolhe({.tipo = "DAIH210"});
}

} // namespace
