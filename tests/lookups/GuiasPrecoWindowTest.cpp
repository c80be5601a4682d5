/*
 * Drives the price-guide windows, the procedure and item pickers and the card reader through their
 * widgets: text goes in, a timer acts on it while a real event loop runs, and the result is read
 * from the dataset, the grid or the database. The guide windows are local objects polled with
 * esperaAte. The pickers and the reader are shared instances that block while shown, so the user's
 * part is queued with a zero-delay timer before the blocking call and runs inside its loop.
 */
#include "core/TDados.h"
#include "lookups/EsperaEventos.h"
#include "lookups/ConsultasFaturaWindow.h"
#include "lookups/TConsultaBrasIndiceWindow.h"
#include "lookups/TConsultaMatMed2Window.h"
#include "lookups/TConsultaProcWindow.h"
#include "lookups/TLeitorMagnetico2Window.h"
#include "lookups/TSimproWindow.h"
#include "lookups/TConsultaWindow.h"
#include "lookups/AmbienteConsultasDedicadas.h"
#include "support/ComandosSql.h"
#include "ui/DBGrid.h"
#include "support/ScriptedPrompter.h"
#include "ui/MenuPrincipal.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QEventLoop>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>

namespace {

// Kept as a PNG in ZELVARO_CAPTURA when that folder is given, to be looked at.
void captura(QWidget &janela, const QString &nome)
{
    // An unset variable reads as an empty string, so a normal run writes no picture.
    const QString pasta = qEnvironmentVariable("ZELVARO_CAPTURA");
    if (!pasta.isEmpty())
        janela.grab().save(QDir(pasta).filePath(nome + QStringLiteral(".png")));
}

QString primeira(Dataset &ds, const char *campo)
{
    // A closed or empty dataset gives an empty string instead of a failed read, which lets the
    // waits below poll it while a search is still pending.
    return ds.active() && !ds.isEmpty() ? ds.valueAt(0, ds.fieldByName(QString::fromLatin1(campo))).toString()
                                        : QString();
}

class GuiasPrecoJanelas : public ::testing::Test {
protected:
    AmbienteConsultasDedicadas a;
    ScriptedPrompter prompter;

    void TearDown() override
    {
        // TearDown runs before the fixture's members are destroyed, so the shared windows go while
        // the databases in `a` still exist.
        TConsultaProcWindow::descarta();
        TConsultaMatMed2Window::descarta();
        TLeitorMagnetico2Window::descarta();
    }
};

TEST_F(GuiasPrecoJanelas, MenuAbreAsTelasDosGuias)
{
    RegistraConsultasFatura();
    for (const char *classe : {"TSimpro", "TConsultaBrasIndice"}) {
        const MenuPrincipal::Fabrica *f = MenuPrincipal::fabrica(QString::fromLatin1(classe));
        ASSERT_TRUE(f) << classe;
        // Created without a parent, so the test owns the window and deletes it on each turn.
        std::unique_ptr<QWidget> tela(f->cria(nullptr));
        EXPECT_EQ(tela->objectName(), QString::fromLatin1(classe));
    }
}

TEST_F(GuiasPrecoJanelas, SimproBuscaEGravaAPaginaDigitadaNaGrade)
{
    TSimproWindow janela;
    janela.resize(1100, 420);
    janela.show();
    // Whatever activation the window system sends has come before the typing.
    espera(100);
    janela.ativada();
    Dataset &ds = janela.logica().Simpro();
    EXPECT_EQ(primeira(ds, "DESCRICAO"), QStringLiteral("CATETER INTRAVENOSO 20G"));
    // The leading "%" makes this a contains search: GOTAS stands in the middle of MACROGOTAS. The
    // result comes only after timer ticks, hence the wait.
    janela.w_Nome->setText(QStringLiteral("%GOTAS"));
    esperaAte([&] { return primeira(ds, "DESCRICAO").startsWith(u"EQUIPO"); });
    ASSERT_EQ(primeira(ds, "DESCRICAO"), QStringLiteral("EQUIPO MACROGOTAS COM INJETOR LATERAL"));
    // The grid shows the code padded with zeros to ten digits; the SQL below finds the same row as
    // '91002'.
    EXPECT_EQ(janela.DBGrid1->model()->index(0, 0).data().toString(), QStringLiteral("0000091002"));

    QAbstractItemModel *m = janela.DBGrid1->model();
    EXPECT_FALSE(m->flags(m->index(0, 1)).testFlag(Qt::ItemIsEditable));
    ASSERT_TRUE(m->flags(m->index(0, 10)).testFlag(Qt::ItemIsEditable));
    // Setting the cell must write through to the table, which the SELECT below reads in the same
    // transaction.
    ASSERT_TRUE(m->setData(m->index(0, 10), 555, Qt::EditRole));
    captura(janela, QStringLiteral("simpro"));
    EXPECT_EQ(le(a.sgbd().TransFatura(), "SELECT PAGINA FROM SIMPRO WHERE CD_SIMPRO = '91002'").toInt(), 555);
    janela.desativada();
    EXPECT_FALSE(ds.active());
}

TEST_F(GuiasPrecoJanelas, BrasIndicePorItemETuss)
{
    TConsultaBrasIndiceWindow janela;
    janela.resize(1100, 360);
    janela.show();
    // Whatever activation the window system sends has come before the typing.
    espera(100);
    janela.ativada();
    Dataset &ds = janela.logica().Query1;
    janela.w_Item->setText(QStringLiteral("h"));
    janela.w_TussTiss->setText(QStringLiteral("90234567"));
    // Each box alone may list several rows, so the wait ends only when both filters together leave
    // one.
    esperaAte([&] { return ds.active() && ds.recordCount() == 1; });
    EXPECT_EQ(primeira(ds, "ITEM"), QStringLiteral("HEPARINA SÓDICA"));
    captura(janela, QStringLiteral("brasindice"));
}

TEST_F(GuiasPrecoJanelas, EscolheProcedimentoEItemPelaInterfaceDeConsultas)
{
    Dataset &convenio = a.ambiente.dados->Convenio();
    convenio.open();
    // The request below carries no plan, so the plan dataset is left on this row before the picker
    // opens.
    ASSERT_TRUE(convenio.locate("A_NOME", "UNIMED BELO HORIZONTE"));
    executa(a.sgbd().TransFatura(), "UPDATE SERVICOS SET CH = 30 WHERE A_CODAMB = '10101039'");

    // Queued first because escolhe blocks. The lambda reaches the same shared instance, and
    // done(1) ends the showing with the current row chosen.
    QTimer::singleShot(0, qApp, [] {
        auto &j = TConsultaProcWindow::instancia(nullptr);
        j.w_MostrarValores->setChecked(true);
        j.w_Busca->setText(QStringLiteral("CONSULTA"));
        esperaAte([&] { return primeira(j.consulta().Query1, "A_NOME") == u"CONSULTA EM PRONTO SOCORRO"; });
        EXPECT_EQ(j.LabelTabelas->text(), QStringLiteral("CBHPM 5ª EDIÇÃO + TABELA PRÓPRIA DE TAXAS E DIÁRIAS"));
        EXPECT_EQ(j.DBGrid1->model()->index(0, 1).data().toString().size(), 8);
        captura(j, QStringLiteral("procedimentos"));
        j.done(1);
    });
    const auto amb = TConsultaProcWindow::escolhe(nullptr, {QStringLiteral("ConsultaProc"), {}, {}, {}, {}});
    ASSERT_TRUE(amb);
    EXPECT_EQ(amb->toString(), QStringLiteral("10101039"));

    QTimer::singleShot(0, qApp, [] {
        auto &j = TConsultaMatMed2Window::instancia(nullptr);
        // The third field of the request arrives as the box's initial text, so nothing is typed
        // here.
        EXPECT_EQ(j.w_Busca->text(), QStringLiteral("PARACETAMOL"));
        j.w_MostrarValores->setChecked(true);
        esperaAte([&] { return primeira(j.consulta().Query1, "A_NOME").startsWith(u"PARACETAMOL"); });
        captura(j, QStringLiteral("itens"));
        j.done(1);
    });
    const auto item = TConsultaMatMed2Window::escolhe(nullptr, {QStringLiteral("ConsultaMatMed2"), {}, "PARACETAMOL", {}, {}});
    ASSERT_TRUE(item);
    // The picker gives back the item's key; its name is read from the table and cut to 11
    // characters, the length of PARACETAMOL.
    EXPECT_EQ(le(a.sgbd().TransFatura(), QStringLiteral("SELECT A_NOME FROM MATMED WHERE CODIGOMM = %1").arg(item->toInt()))
                  .toString()
                  .left(11),
              QStringLiteral("PARACETAMOL"));
}

TEST_F(GuiasPrecoJanelas, LeitorFechaSozinhoDepoisDaPassagem)
{
    TLeitorMagnetico2Window &j = TLeitorMagnetico2Window::instancia(nullptr);
    j.leitor().Timer1.setInterval(100);
    QTimer::singleShot(0, qApp, [&j] {
        j.Memo1->setPlainText(QStringLiteral("%PACIENTE\n;CARTAO 1234"));
        // About three ticks of the 100 ms timer pass over a text without a CNS number, and the
        // window must stay open.
        espera(300);
        EXPECT_TRUE(j.isVisible());
        j.Memo1->setPlainText(QStringLiteral("%PACIENTE\n;CNS:898001160660003"));
        // Taken before control returns to the event loop, so the timer cannot yet have closed the
        // window.
        captura(j, QStringLiteral("leitor"));
    });
    // Returns once the reader closes itself; the lambda never closes it.
    j.leitor().ShowModal();
    EXPECT_EQ(j.leitor().Leitor, QStringLiteral("CNS:898001160660003"));
    EXPECT_TRUE(j.Memo1->toPlainText().isEmpty());
}

// The reader asked through the lookup interface answers only what this showing read: closed
// without a passage, it answers nothing, not the previous card.
TEST_F(GuiasPrecoJanelas, LeitorFechadoSemPassagemNaoRepeteALeituraAnterior)
{
    RegistraConsultasFatura();
    TConsultaWindow::Provedor provedor;
    TLeitorMagnetico2Window &j = TLeitorMagnetico2Window::instancia(nullptr);
    j.leitor().Timer1.setInterval(50);
    const LookupRequest pedido{QStringLiteral("LeitorMagnetico2"), QStringLiteral("GAZE"), {}, {}, {}};
    QTimer::singleShot(0, qApp, [&j] { j.Memo1->setPlainText(QStringLiteral("%X\n;CNS:123")); });
    const auto primeira = provedor.choose(nullptr, pedido);
    ASSERT_TRUE(primeira);
    EXPECT_EQ(primeira->toString(), QStringLiteral("CNS:123"));
    // The second field of the request is shown as the label.
    EXPECT_EQ(j.Label1->text(), QStringLiteral("GAZE"));
    QTimer::singleShot(0, qApp, [&j] { j.reject(); });
    EXPECT_FALSE(provedor.choose(nullptr, pedido));
}

} // namespace
