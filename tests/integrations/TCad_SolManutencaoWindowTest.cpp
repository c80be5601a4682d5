// The maintenance request window offscreen: its header bound to the request, the lists that
// store codes, the equipment grid with its read-only columns, and the pages.

#include "integrations/AmbienteSolManutencao.h"
#include "integrations/TCad_SolManutencaoWindow.h"
#include "integrations/TelasIntegracoes.h"
#include "documento/DocumentoWindow.h"
#include "documento/GradeDocumentoWindow.h"
#include "report/ReportPreviewWindow.h"
#include "support/ListaDeConsulta.h"
#include "ui/BarraCadastro.h"
#include "ui/DBGrid.h"
#include "ui/DatasetModel.h"
#include "ui/MenuPrincipal.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <string_view>

namespace {

// Opens the request window offscreen, drives it with mouse clicks and key presses, and checks the
// outcome both in the widgets and by SQL on the patrim database. A test that needs an existing
// request inserts it before abreJanela, so that the window opens on it, and confirms this through
// SolicitacaoMostrada. The fixture owns the one window of the moment. The prompter of the
// environment records the messages shown and gives the answers queued in it, so an empty list of
// texts means the user was told nothing.
class TCad_SolManutencaoWindowTest : public AmbienteSolManutencao {
protected:
    // The window goes first, while the databases of the base fixture are still up, and the base is
    // torn down last.
    void TearDown() override
    {
        janela.reset();
        // Objects released with deleteLater wait for a DeferredDelete event, which plain
        // processEvents calls may leave pending, so it is delivered here by name.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        AmbienteSolManutencao::TearDown();
    }
    // A second call builds the new window before the assignment destroys the previous one.
    // References and widget pointers taken from the earlier window are dead from then on and must
    // be fetched again.
    TCad_SolManutencaoWindow &abreJanela()
    {
        janela = std::make_unique<TCad_SolManutencaoWindow>();
        janela->resize(1280, 800);
        janela->show();
        // Lets the events posted by show run, so that the widgets are laid out before a test
        // clicks on them.
        QApplication::processEvents();
        return *janela;
    }
    // Does nothing unless ZELVARO_CAPTURA names a folder. The picture is then saved there as nome
    // with the .png extension.
    void captura(const char *nome)
    {
        const QByteArray pasta = qgetenv("ZELVARO_CAPTURA");
        if (!pasta.isEmpty())
            janela->grab().save(QString::fromLocal8Bit(pasta) + u'/' + QLatin1String(nome) + QStringLiteral(".png"));
    }
    std::unique_ptr<TCad_SolManutencaoWindow> janela;
};

} // namespace

// The row is filled with codes by SQL before the window opens, so each text expected below must
// come from translating a stored code: PRIORIDADE 3 reads "Urgente", AVALIACAO '4' reads "Ótimo"
// and STATUS 2 reads "Análise".
TEST_F(TCad_SolManutencaoWindowTest, CabecalhoListasEGradeMostramASolicitacao)
{
    const qint64 k = criaSolicitacao(2, 5, QStringLiteral("MONITOR DESLIGANDO"));
    executa(a.dbs.patrim(), QStringLiteral("UPDATE AGENDA SET PRIORIDADE = 3, AVALIACAO = '4', STATUS = 2, CONCLUSAO = 'Fonte em análise.' "
                           "WHERE INDICE = :I"),
            {{QStringLiteral("I"), k}});
    executa(a.dbs.patrim(), QStringLiteral("INSERT INTO AGENDAPATRIM (INDICE, AGENDA, PATRIM, STATUS) VALUES (0, :A, 3, 'Em bancada')"),
            {{QStringLiteral("A"), k}});
    TCad_SolManutencaoWindow &w = abreJanela();
    EXPECT_EQ(w.windowTitle(), "Solictação de Manutenção");
    ASSERT_EQ(w.logica()->SolicitacaoMostrada(), k);

    auto *prioridade = w.findChild<QComboBox *>(QStringLiteral("PRIORIDADE"));
    auto *avaliacao = w.findChild<QComboBox *>(QStringLiteral("AVALIACAO"));
    auto *setor = w.findChild<QComboBox *>(QStringLiteral("bd_Setor"));
    // The combo boxes are found by object name and used without further checks, so a renamed one
    // stops the test here instead of crashing it.
    ASSERT_TRUE(prioridade && avaliacao && setor);
    EXPECT_EQ(prioridade->currentText(), "Urgente");
    EXPECT_EQ(avaliacao->currentText(), "Ótimo");
    EXPECT_EQ(setor->currentText(), "UTI ADULTO");
    EXPECT_EQ(w.findChild<QLabel *>(QStringLiteral("w_Situacao"))->text(), "Análise");
    EXPECT_EQ(w.findChild<QPlainTextEdit *>(QStringLiteral("w_Conclusao"))->toPlainText(), "Fonte em análise.");

    GradeDocumentoWindow *grade = w.equipamentos();
    QStringList titulos;
    // Titles are collected in model order, so the comparison fails on a column moved as well as on
    // one missing or renamed.
    for (int c = 0; c < grade->grade()->model()->columnCount(); ++c)
        titulos << grade->grade()->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titulos, (QStringList{"Data", "Hora", "Cód", "Equipamento", "Data Fim", "Hora Fim", "Situação"}));
    for (const char *campo : {"NOME", "STATUS", "DATAFIM", "HORAFIM"})
        EXPECT_TRUE(grade->somenteLeitura(QLatin1String(campo))) << campo;
    // The asset code is the column the user fills in. The name, status and end date and time
    // checked above cannot be typed over.
    EXPECT_FALSE(grade->somenteLeitura(QStringLiteral("PATRIM")));

    QStringList paginas;
    for (int i = 0; i < w.paginas()->count(); ++i)
        paginas << w.paginas()->tabText(i);
    EXPECT_EQ(paginas, (QStringList{"Equipamentos", "Imagens", "Histórico"}));
    captura("solicitacao-manutencao");

    // A priority chosen in the list stores its code.
    w.logica()->Alterar();
    prioridade->setCurrentIndex(0);
    // setCurrentIndex does not emit activated, which Qt reserves for a choice made by the user, so
    // the signal is sent by hand to act as that choice.
    emit prioridade->activated(0);
    w.logica()->Gravar();
    // The database is read rather than the combo box: the first entry of the list has to arrive in
    // PRIORIDADE as 0, replacing the 3 stored earlier.
    EXPECT_EQ(le(a.dbs.patrim(), QStringLiteral("SELECT PRIORIDADE FROM AGENDA WHERE INDICE = :I"), {{QStringLiteral("I"), k}}).toInt(), 0);
}

// Equipment goes under a saved request: a request being typed is saved as the user clicks into
// the equipment or on "Incluir Kit (Ins)", which then asks for the kit.
TEST_F(TCad_SolManutencaoWindowTest, UmaSolicitacaoNovaEGravadaAoEntrarNosEquipamentos)
{
    int kitsPedidos = 0;
    // Replaces the kit dialog with a counter that returns an empty optional, as if no kit had been
    // chosen. The hook is static and the lambda refers to a local variable, so it has to be
    // cleared before this test ends.
    TCad_SolManutencaoWindow::escolheKit = [&kitsPedidos](QWidget *) {
        ++kitsPedidos;
        return std::optional<std::pair<qint64, int>>();
    };
    // Each pass takes one way into the equipment: a click inside the grid, then a click on the kit
    // button. The second pass starts with the request saved by the first already in the table.
    for (const char *entrada : {"DBGrid1", "BotaoKit"}) {
        SCOPED_TRACE(entrada);
        kitsPedidos = 0;
        TCad_SolManutencaoWindow &w = abreJanela();
        TCad_SolManutencao &l = *w.logica();
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        w.findChild<BarraCadastro *>()->acao(AcoesCadastro::Incluir)->trigger();
        // The header must really be in Insert here, otherwise the Browse state expected later
        // would prove nothing about a save.
        ASSERT_EQ(l.Agenda.state(), Dataset::State::Insert);
        auto *assunto = w.findChild<QPlainTextEdit *>(QStringLiteral("DESCRICAO"));
        ASSERT_NE(assunto, nullptr);
        // The click gives the field the focus, so the next click on the grid or the button leaves
        // it as a user would, with the text just typed.
        QTest::mouseClick(assunto->viewport(), Qt::LeftButton);
        QTest::keyClicks(assunto, QStringLiteral("BOMBA DE INFUSAO"));

        if (std::string_view(entrada) == "DBGrid1") {
            auto *grade = w.equipamentos()->grade();
            QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        } else {
            QTest::mouseClick(w.findChild<QPushButton *>(QLatin1String(entrada)), Qt::LeftButton);
        }
        QApplication::processEvents();
        // The save happens without any question or warning to the user.
        EXPECT_EQ(a.prompter.texts(), QStringList());
        ASSERT_EQ(l.Agenda.state(), Dataset::State::Browse);
        const qint64 k = l.SolicitacaoMostrada();
        // A number above zero shows that the new request got its key, which the equipment lines
        // need in their AGENDA column.
        ASSERT_GT(k, 0);
        EXPECT_EQ(le(a.dbs.patrim(), QStringLiteral("SELECT DESCRICAO FROM AGENDA WHERE INDICE = :I"),
                     {{QStringLiteral("I"), k}})
                      .toString()
                      .trimmed(),
                  QStringLiteral("BOMBA DE INFUSAO"));
        // The button saves and then asks for the kit exactly once, while entering the grid saves
        // without asking for one.
        EXPECT_EQ(kitsPedidos, std::string_view(entrada) == "BotaoKit" ? 1 : 0);
    }
    // Drops the lambda before kitsPedidos goes out of scope, so no later window can call into a
    // dead variable.
    TCad_SolManutencaoWindow::escolheKit = nullptr;
}

TEST_F(TCad_SolManutencaoWindowTest, RegistradaNoMenu)
{
    // The screens have to be registered before the menu can find the factory under this name.
    RegistraTelasIntegracoes();
    ASSERT_NE(MenuPrincipal::fabrica(QStringLiteral("TCad_SolManutencao")), nullptr);
}

// The description of an existing line typed and, at once, the request printed and the window
// closed: the print saved what was typed, so nothing is asked and nothing is lost. Typed
// again and the window closed: the user is asked, and Yes saves it.
TEST_F(TCad_SolManutencaoWindowTest, DescricaoDigitadaNaLinhaEGravadaAoImprimirOuPerguntadaAoFechar)
{
    const qint64 k = criaSolicitacao(2);
    executa(a.dbs.patrim(), QStringLiteral("INSERT INTO AGENDAPATRIM (INDICE, AGENDA, PATRIM, STATUS) VALUES (0, :A, 3, 'Em bancada')"),
            {{QStringLiteral("A"), k}});
    // Runs the query again at every call, so each check sees what is stored at that moment and not
    // what the box shows.
    auto descricao = [&] {
        return le(a.dbs.patrim(), QStringLiteral("SELECT DESCRICAO FROM AGENDAPATRIM WHERE AGENDA = :A"), {{QStringLiteral("A"), k}})
            .toString()
            .trimmed();
    };
    TCad_SolManutencaoWindow &w = abreJanela();
    ASSERT_EQ(w.logica()->SolicitacaoMostrada(), k);
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto *caixa = w.findChild<QPlainTextEdit *>(QStringLiteral("w_DescricaoEquipamento"));
    ASSERT_NE(caixa, nullptr);
    QTest::mouseClick(caixa->viewport(), Qt::LeftButton);
    QTest::keyClicks(caixa, QStringLiteral("TELA TREMENDO"));

    int previas = 0;
    QTimer fecha;
    // The preview is modal and holds up the click that opened it. The timer still fires meanwhile,
    // looks every 20 ms for a preview as the active modal window, counts it and closes it, which
    // lets the test go on.
    QObject::connect(&fecha, &QTimer::timeout, [&previas] {
        if (auto *v = qobject_cast<ReportPreviewWindow *>(QApplication::activeModalWidget())) {
            ++previas;
            v->close();
        }
    });
    fecha.start(20);
    QTest::mouseClick(w.findChild<BarraCadastro *>()->botao(AcoesCadastro::Imprimir), Qt::LeftButton);
    fecha.stop();
    EXPECT_EQ(previas, 1);
    // The text was typed and never saved explicitly, so finding it in the table shows that
    // printing stored it first.
    EXPECT_EQ(descricao(), QStringLiteral("TELA TREMENDO"));
    // With nothing left unsaved, the window closes at once and the prompter stays empty.
    EXPECT_TRUE(w.close());
    EXPECT_EQ(a.prompter.texts(), QStringList());

    TCad_SolManutencaoWindow &outra = abreJanela();
    outra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&outra));
    // The earlier pointer belonged to the window that abreJanela has just destroyed, so the box is
    // looked up again in the new one.
    caixa = outra.findChild<QPlainTextEdit *>(QStringLiteral("w_DescricaoEquipamento"));
    QTest::mouseClick(caixa->viewport(), Qt::LeftButton);
    // Ctrl+End puts the cursor after the stored text wherever the click landed, so the typing
    // extends "TELA TREMENDO" instead of splitting it.
    QTest::keyClick(caixa, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(caixa, QStringLiteral(" E APAGANDO"));
    // The first attempt is answered with Cancel: close returns false, and the window keeps the
    // typed text for the second attempt.
    a.prompter.answers = {Prompter::mrCancel};
    EXPECT_FALSE(outra.close()) << "Cancel keeps the window";
    EXPECT_EQ(a.prompter.texts(), QStringList{DocumentoWindow::PerguntaDigitado});
    a.prompter.answers = {Prompter::mrYes};
    EXPECT_TRUE(outra.close());
    // The Yes answer saved the extension, so the stored text is now both parts joined.
    EXPECT_EQ(descricao(), QStringLiteral("TELA TREMENDO E APAGANDO"));
}

// A new equipment line with its asset typed, F1 on the asset looks another one up and Esc leaves
// the lookup: the line is still the one being typed, not saved behind the lookup.
TEST_F(TCad_SolManutencaoWindowTest, UmaConsultaAbertaDaLinhaEmDigitacaoNaoAGrava)
{
    const qint64 k = criaSolicitacao(2);
    ListaDeConsulta lista(QStringLiteral("patrim"), QStringLiteral("SELECT PRODUTO FROM PATRIMONIO"),
                          QStringLiteral("PRODUTO"), QStringLiteral("PRODUTO"));
    TCad_SolManutencaoWindow &w = abreJanela();
    ASSERT_EQ(w.logica()->SolicitacaoMostrada(), k);
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    Dataset &linhas = w.logica()->AgendaPatrim;
    QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("BotaoNovoEquipamento")), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(linhas.state(), Dataset::State::Insert) << a.prompter.texts().join(u'|').toStdString();
    // Keys go to whichever widget holds the focus, since a cell being edited may have its own
    // editor in front of the grid.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("3"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    DBGrid *grade = w.equipamentos()->grade();
    // If Tab left a cell editor open, Esc closes it and the focus returns to the grid, which must
    // be the one to receive F1.
    if (QApplication::focusWidget() != grade)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_EQ(QApplication::focusWidget(), grade);
    const int patrim = grade->datasetModel()->columnOf(QStringLiteral("PATRIM"));
    // Tab moved past the asset column, so Left walks back to it. The limit of 8 steps keeps the
    // loop from running forever if the column cannot be reached.
    for (int i = 0; i < 8 && grade->currentIndex().column() > patrim; ++i)
        QTest::keyClick(grade, Qt::Key_Left);
    ASSERT_EQ(grade->currentIndex().column(), patrim);
    // Moving between the cells must leave the line in Insert with asset 3 in it, or the check
    // around the lookup would start from the wrong state.
    ASSERT_EQ(linhas.state(), Dataset::State::Insert);
    ASSERT_EQ(linhas.fieldByName("PATRIM").asInteger(), 3);
    a.prompter.shown.clear();

    // Starts as Inactive so that a callback that never ran cannot pass for the expected Insert.
    Dataset::State durante = Dataset::State::Inactive;
    // Captures the state at the moment the lookup opens, because a save at that point could be
    // hidden by the state seen after it closes.
    lista.aoAbrir = [&] { durante = linhas.state(); };
    QTest::keyClick(grade, Qt::Key_F1);
    QApplication::processEvents();
    ASSERT_EQ(lista.aberturas, 1);
    EXPECT_EQ(durante, Dataset::State::Insert) << "the line was saved as the lookup opened";
    EXPECT_EQ(linhas.state(), Dataset::State::Insert);
    // The line exists only in the dataset: no row for this request has reached the table.
    EXPECT_EQ(le(a.dbs.patrim(), QStringLiteral("SELECT COUNT(*) FROM AGENDAPATRIM WHERE AGENDA = :A"),
                 {{QStringLiteral("A"), k}})
                  .toInt(),
              0);
    EXPECT_EQ(a.prompter.texts(), QStringList());
}

// Another workstation deletes the request shown; the user clicks "Novo Equipamento", keys an
// equipment code and Enter: told the request was deleted there, and no line names it.
TEST_F(TCad_SolManutencaoWindowTest, SolicitacaoExcluidaEmOutraEstacaoNaoGanhaEquipamento)
{
    const qint64 k = criaSolicitacao(2);
    TCad_SolManutencaoWindow &w = abreJanela();
    ASSERT_EQ(w.logica()->SolicitacaoMostrada(), k);
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    // The row is removed directly in the database, so the window still shows a request that is no
    // longer there.
    executa(a.dbs.patrim(), QStringLiteral("DELETE FROM AGENDA WHERE INDICE = :I"), {{QStringLiteral("I"), k}});
    a.prompter.shown.clear();

    QTest::mouseClick(w.findChild<QPushButton *>(QStringLiteral("BotaoNovoEquipamento")), Qt::LeftButton);
    QApplication::processEvents();
    // The refusal may leave no widget with the focus, in which case the keys go to the window
    // itself.
    QWidget *foco = QApplication::focusWidget() ? QApplication::focusWidget() : &w;
    QTest::keyClicks(foco, QStringLiteral("1"));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, Qt::Key_Return);
    QApplication::processEvents();

    // Each attempt (the button, the keys typed after it) is told the same, never the engine's text.
    const QStringList textos = a.prompter.texts();
    ASSERT_FALSE(textos.isEmpty());
    for (const QString &t : textos)
        EXPECT_EQ(t, QStringLiteral("Solicitação nº %1 foi excluída em outra estação.\rImpossível modificar.").arg(k));
    // Counts the whole table without filtering by request, so a line saved under any other number
    // would also be caught.
    EXPECT_EQ(le(a.dbs.patrim(), QStringLiteral("SELECT COUNT(*) FROM AGENDAPATRIM")).toInt(), 0);
    // No half-typed line may stay open after the refusal.
    EXPECT_FALSE(w.logica()->AgendaPatrim.isEditing());
}

// Both workstations change the subject; this one's save is refused ("cancele para ver o que
// está gravado"), and its Cancel shows the subject as the other stored it, on the same request.
TEST_F(TCad_SolManutencaoWindowTest, CancelarDepoisDaRecusaMostraOAssuntoGravado)
{
    const qint64 k = criaSolicitacao(2, 4, QStringLiteral("MONITOR DESLIGANDO"));
    TCad_SolManutencaoWindow &w = abreJanela();
    ASSERT_EQ(w.logica()->SolicitacaoMostrada(), k);
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto *assunto = w.findChild<QPlainTextEdit *>(QStringLiteral("DESCRICAO"));
    ASSERT_NE(assunto, nullptr);
    auto *barra = w.findChild<BarraCadastro *>();
    QTest::mouseClick(barra->botao(AcoesCadastro::Alterar), Qt::LeftButton);
    // The edit must begin before the other station writes, so that the subject this window started
    // from no longer matches the stored one when it saves.
    ASSERT_EQ(w.logica()->Agenda.state(), Dataset::State::Edit) << a.prompter.texts().join(u'|').toStdString();
    QTest::mouseClick(assunto->viewport(), Qt::LeftButton);
    QTest::keyClick(assunto, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(assunto, QStringLiteral(" E REINICIANDO"));
    // Plays the other station: the table now holds "MONITOR TROCADO" while the window holds the
    // old subject with " E REINICIANDO" added.
    executa(a.dbs.patrim(), QStringLiteral("UPDATE AGENDA SET DESCRICAO = 'MONITOR TROCADO' WHERE INDICE = :I"),
            {{QStringLiteral("I"), k}});
    a.prompter.shown.clear();

    QTest::mouseClick(barra->botao(AcoesCadastro::Salvar), Qt::LeftButton);
    // Exactly one message is expected, and the subject is printed on failure to show what the
    // window tried to save.
    ASSERT_EQ(a.prompter.shown.size(), 1u) << w.logica()->Agenda.fieldByName("DESCRICAO").asString().toStdString();
    EXPECT_TRUE(a.prompter.shown.front().text.contains(QStringLiteral("cancele para ver o que está gravado")))
        << a.prompter.shown.front().text.toStdString();
    QTest::mouseClick(barra->botao(AcoesCadastro::Cancelar), Qt::LeftButton);
    QApplication::processEvents();

    EXPECT_EQ(w.logica()->SolicitacaoMostrada(), k);
    EXPECT_EQ(w.logica()->Agenda.state(), Dataset::State::Browse);
    // The box shows the other station's text, so Cancel went back to the table and not to the
    // "MONITOR DESLIGANDO" loaded at the start.
    EXPECT_EQ(assunto->toPlainText(), QStringLiteral("MONITOR TROCADO"));
    // Confirms that neither the refused save nor the Cancel wrote over the other station's
    // subject.
    EXPECT_EQ(le(a.dbs.patrim(), QStringLiteral("SELECT DESCRICAO FROM AGENDA WHERE INDICE = :I"), {{QStringLiteral("I"), k}})
                  .toString()
                  .trimmed(),
              QStringLiteral("MONITOR TROCADO"));
}
