/*
 * Drives the dedicated lookup dialogs as a user would and checks what they draw, what they hand
 * back and which request kinds they accept. Showing a dialog blocks until it closes, so each test
 * queues its steps first and they run while the dialog is up; the steps finish by choosing or
 * leaving, which lets the blocked call return. Two tests show a dialog straight from its logic
 * object and compare pixels of the grabbed grid afterwards. The others go through the provider,
 * either choosing in a dialog or describing a typed code with none.
 */
#include "lookups/AmbienteConsultasDedicadas.h"
#include "lookups/EsperaEventos.h"
#include "lookups/TConsultaContabil.h"
#include "lookups/TConsultaContabilWindow.h"
#include "lookups/TConsultaConvenio.h"
#include "lookups/TConsultaConvenioWindow.h"
#include "lookups/TConsultaFin.h"
#include "lookups/TConsultaFinWindow.h"
#include "lookups/TConsultaMedicos.h"
#include "lookups/TConsultaMedicosWindow.h"
#include "lookups/TConsultaWindow.h"

#include "data/Query.h"
#include "ui/DBGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QPushButton>
#include <QDir>
#include <QEventLoop>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace {

void enter(QWidget *w)
{
    // sendEvent delivers at once and takes no ownership, so the event can live on the stack and
    // the key has been handled by the time this returns.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(w, &press);
}

// The grid as drawn; kept as a PNG in ZELVARO_CAPTURA when that folder is given, to be looked at.
QImage desenho(QWidget &janela, DBGrid &grade, const QString &nome)
{
    const QString pasta = qEnvironmentVariable("ZELVARO_CAPTURA");
    if (!pasta.isEmpty())
        janela.grab().save(QDir(pasta).filePath(nome + QStringLiteral(".png")));
    // Only the viewport is grabbed, without the headers, so the rectangles from visualRect, which
    // are viewport coordinates, fit this image directly.
    return grade.viewport()->grab().toImage();
}

// The rows the test read from the dataset itself, shown as the view would fetch them.
void mostraTodas(DBGrid &grade)
{
    // A row the model has not fetched has no valid index, and its visualRect would be empty.
    while (grade.model()->canFetchMore({}))
        grade.model()->fetchMore({});
}

QColor pixel(const QImage &imagem, QPoint ponto)
{
    // The grab is in device pixels while points are logical: at a ratio of 2, point (10, 3) reads
    // pixel (20, 6).
    return imagem.pixelColor(ponto * imagem.devicePixelRatio());
}

// Runs `passos` once the dialog that is about to be shown is up.
void quandoAberta(std::function<void()> passos)
{
    // A zero timer waits for the next pass of an event loop, which is the dialog's own, so this
    // must be called before the dialog is shown.
    QTimer::singleShot(0, qApp, std::move(passos));
}

class Cartoes : public ::testing::Test {
protected:
    AmbienteConsultasDedicadas a;

    // Runs before the fixture's members are destroyed, so the windows go while the databases
    // behind them still exist.
    void TearDown() override { JanelaConsultaWindow::descartaTodas(); }
};

TEST_F(Cartoes, ProfissionaisComFotoOuFiguraPadrao)
{
    TConsultaMedicos logica(a.sgbd().TransFatura(), a.sgbd().TransImagens());
    TConsultaMedicosWindow janela(logica);
    QImage imagem;
    QRect foto, semFoto, nome;
    quandoAberta([&] {
        EXPECT_EQ(janela.windowTitle(), QStringLiteral(" Profissionais"));
        EXPECT_EQ(janela.DBGrid1->verticalHeader()->defaultSectionSize(), 48);
        // The names come in dataset order, so a position in this list is also the row in the grid.
        const QStringList nomes = AmbienteConsultasDedicadas::coluna(logica.Query1, "A_NOME");
        mostraTodas(*janela.DBGrid1);
        const int carlos = nomes.indexOf("CARLOS EDUARDO MENEZES");
        const int juliana = nomes.indexOf("JULIANA COSTA LIMA");
        foto = janela.DBGrid1->visualRect(janela.DBGrid1->model()->index(carlos, 0));
        semFoto = janela.DBGrid1->visualRect(janela.DBGrid1->model()->index(juliana, 0));
        // The picture has to be taken while the dialog is still open; the colours are checked
        // after it closes.
        imagem = desenho(janela, *janela.DBGrid1, "profissionais");
        janela.done(2);
    });
    logica.Show();
    // A null image means the queued steps never got as far as the grab, and there would be no
    // pixels to read.
    ASSERT_FALSE(imagem.isNull());
    // The photo's blue background at the top of the cell; the placeholder's grey.
    const QColor azul = pixel(imagem, QPoint(foto.center().x(), foto.top() + 3));
    // A grey has about equal channels and fails this margin; a red of 60 needs a blue above 100.
    EXPECT_GT(azul.blue(), azul.red() + 40);
    // The placeholder's grey figure at the bottom of the cell.
    const QColor figura = pixel(imagem, QPoint(semFoto.center().x(), semFoto.bottom() - 3));
    // Being darker than 190 tells the figure from a white cell, and the close red and blue below
    // tell it from a coloured photo.
    EXPECT_LT(figura.red(), 190);
    EXPECT_LT(std::abs(figura.red() - figura.blue()), 40);
}

TEST_F(Cartoes, ConveniosComLogo)
{
    TConsultaConvenio logica(a.sgbd().TransFatura());
    TConsultaConvenioWindow janela(logica);
    QImage imagem;
    QRect logo, semLogo;
    quandoAberta([&] {
        // Clicked before the names are read, so the row numbers belong to the list that the click
        // leaves on screen.
        janela.w_Ativos->click();
        const QStringList nomes = AmbienteConsultasDedicadas::coluna(logica.Query1, "A_NOME");
        mostraTodas(*janela.DBGrid1);
        logo = janela.DBGrid1->visualRect(janela.DBGrid1->model()->index(nomes.indexOf("UNIMED BELO HORIZONTE"), 0));
        semLogo = janela.DBGrid1->visualRect(janela.DBGrid1->model()->index(nomes.indexOf("PARTICULAR"), 0));
        imagem = desenho(janela, *janela.DBGrid1, "convenios");
        janela.done(2);
    });
    logica.Show();
    ASSERT_FALSE(imagem.isNull());
    // Both cells are sampled at the same offset, 5 across and 9 down: with a logo, green must lead
    // red by more than 60; without one, the two must nearly match.
    const QColor verde = pixel(imagem, QPoint(logo.left() + 5, logo.top() + 9));
    EXPECT_GT(verde.green(), verde.red() + 60);
    const QColor fundo = pixel(imagem, QPoint(semLogo.left() + 5, semLogo.top() + 9));
    EXPECT_LT(std::abs(fundo.green() - fundo.red()), 16);
}

// Screens reach the finance and accounting lookups through the program's lookup interface.
TEST_F(Cartoes, NaturezasEContasPeloProvedor)
{
    TConsultaWindow::Provedor provedor;
    QVariant natureza;
    quandoAberta([&] {
        // The provider creates this window itself, so the steps reach it as the active modal
        // widget, and the cast also proves that the request kind led to the right class.
        auto *janela = qobject_cast<TConsultaFinWindow *>(QApplication::activeModalWidget());
        ASSERT_TRUE(janela);
        EXPECT_EQ(janela->windowTitle(), QStringLiteral("Selecione uma Natureza de Operação"));
        desenho(*janela, *janela->DBGrid1, "naturezas");
        janela->w_Busca->setText("medicamentos");
        // The search runs some time after the text changes, so the current row is waited for; the
        // check that follows reports a wait that ran out.
        esperaAte([&] { return janela->consulta().grade()->fieldByName("CONTAS").asString() == u"4.1"; });
        EXPECT_EQ(janela->consulta().grade()->fieldByName("CONTAS").asString(), QStringLiteral("4.1"));
        // Moves from 4.1 to the row after it, 4.1.01, which Enter then takes; this shows that the
        // current row is returned and not the one the search found.
        janela->consulta().grade()->next();
        enter(janela->w_Busca);
    });
    // The last field names the column to give back, so the answer is the CONTAS text and not a
    // numeric code.
    const auto escolhida = provedor.choose(nullptr, LookupRequest{"CUSTOS", "Despesa", {}, {}, "CONTAS"});
    ASSERT_TRUE(escolhida);
    EXPECT_EQ(escolhida->toString(), QStringLiteral("4.1.01"));

    quandoAberta([&] {
        auto *janela = qobject_cast<TConsultaContabilWindow *>(QApplication::activeModalWidget());
        ASSERT_TRUE(janela);
        EXPECT_TRUE(janela->GrupodeContas->isVisible());
        // The request's third field arrives as the text already in the search box.
        EXPECT_EQ(janela->w_Busca->text(), QStringLiteral("FORNECEDORES"));
        // Asking for "Passivo" must leave only accounts whose number begins with 2.
        for (const QString &conta : AmbienteConsultasDedicadas::coluna(*janela->consulta().grade(), "CONTAS"))
            EXPECT_TRUE(conta.startsWith(u'2')) << conta.toStdString();
        desenho(*janela, *janela->DBGrid1, "contas");
        janela->w_Busca->setText("FORNECEDORES NAC");
        esperaAte([&] { return janela->consulta().grade()->fieldByName("CONTAS").asString() == u"211010001"; });
        enter(janela->w_Busca);
    });
    const auto conta = provedor.choose(nullptr, LookupRequest{"Resumido", "Passivo", "FORNECEDORES", {}, {}});
    ASSERT_TRUE(conta);
    // With no return column requested, the choice comes back as the account's numeric code, so the
    // expected value is read from the table by its CONTAS.
    Query q(*a.sgbd().TransContabil());
    q.setSql("SELECT CODIGOCONTABIL FROM PLANOCONTAS WHERE CONTAS = '211010001'");
    EXPECT_EQ(conta->toLongLong(), q.singleValue().toLongLong());

    quandoAberta([&] {
        auto *janela = qobject_cast<TConsultaMedicosWindow *>(QApplication::activeModalWidget());
        ASSERT_TRUE(janela);
        janela->w_Busca->setText("ROB");
        // Enter takes the current row, so it is held back until the search has landed on code 3.
        esperaAte([&] { return janela->consulta().Query1.fieldByName("A_MEDICOS").asInteger() == 3; });
        enter(janela->w_Busca);
    });
    EXPECT_EQ(provedor.choose(nullptr, LookupRequest{"ConsultaMedicos", {}, {}, {}, {}}), QVariant(3));

    quandoAberta([&] {
        auto *janela = qobject_cast<TConsultaConvenioWindow *>(QApplication::activeModalWidget());
        ASSERT_TRUE(janela);
        EXPECT_EQ(janela->w_Busca->text(), QStringLiteral("B"));
        // Leaves without choosing, which the provider reports as an empty result.
        janela->BitBtn2->click();
    });
    EXPECT_FALSE(provedor.choose(nullptr, LookupRequest{"ConsultaConvenio", {}, "B", {}, {}}));
}

TEST_F(Cartoes, CodigoDigitadoPeloProvedor)
{
    TConsultaWindow::Provedor provedor;
    EXPECT_EQ(provedor.describe(LookupRequest{"ConsultaConvenio", {}, {}, {}, {}}, 3)->value("A_NOME").toString(),
              QStringLiteral("UNIMED BELO HORIZONTE"));
    // The code may come as text, as typed in a box, or as a number like the 3 above.
    EXPECT_EQ(provedor.describe(LookupRequest{"ConsultaMedicos", {}, {}, {}, {}}, "1")->value("A_NOME").toString(),
              QStringLiteral("CARLOS EDUARDO MENEZES"));
    EXPECT_EQ(provedor.describe(LookupRequest{"DEPTO", {}, {}, {}, {}}, 1)->value("A_NOME").toString(),
              QStringLiteral("FARMÁCIA"));
    // A code with no matching row gives an empty result.
    EXPECT_FALSE(provedor.describe(LookupRequest{"ConsultaContabil:CENTROCUSTO", {}, {}, {}, {}}, 99));
    // The generic lookup's kinds stay with it.
    EXPECT_FALSE(TConsultaFinWindow::atende("Usuário"));
    // The prefix sends a kind to this lookup that it refuses when bare, while "Contas" is accepted
    // without one.
    EXPECT_TRUE(TConsultaFinWindow::atende("ConsultaFin:Usuário"));
    EXPECT_TRUE(TConsultaFinWindow::atende("Contas"));
    EXPECT_TRUE(TConsultaContabilWindow::atende("ConsultaContabil:Contas"));
    // The prefix alone is not enough: the kind after it must also be one this lookup knows.
    EXPECT_FALSE(TConsultaContabilWindow::atende("ConsultaContabil:Kits"));
}

} // namespace
