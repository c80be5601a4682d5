// "Selecione um Paciente" (the attendance picker of the exit and return screens), searched by
// keys as the user does: every attendance of the patient is offered, the open internment
// included whatever its kind's row in the bed board's table, each labelled with its kind.

#include "lookups/AmbienteConsultasDedicadas.h"
#include "lookups/ConsultasEstoqueWindow.h"
#include "lookups/TConsultaAPacWindow.h"
#include "lookups/TConsultaWindow.h"

#include "data/Query.h"
#include "ui/DBGrid.h"
#include "ui/DatasetModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>

namespace {

// Keeps the event loop turning until `condicao` holds or `ms` have passed, so timers and repaints
// go on during the wait. The condition is tested once more at the end, and the result tells
// success from a timeout.
bool esperaAte(const std::function<bool()> &condicao, int ms = 3000)
{
    QElapsedTimer relogio;
    relogio.start();
    while (!condicao() && relogio.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // The short sleep keeps the wait from spinning at full speed when no events are pending.
        QThread::msleep(10);
    }
    return condicao();
}

void tecla(QWidget *w, int key, const QString &texto = {})
{
    // Press and release are both sent, each handled before the next line, so a widget that reacts
    // to either one sees the key.
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, texto);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, texto);
    QApplication::sendEvent(w, &release);
}

// Types `texto` key by key, as a keyboard does.
void digita(QWidget *w, const QString &texto)
{
    // Plain letters become Qt key codes, which follow the alphabet: 'c' is 2 past 'A' and gives
    // Key_C. Other characters, such as a space or 'É', pass their own code as the key; the text
    // argument carries the character in its original case.
    for (QChar c : texto)
        tecla(w, c.isLetter() && c.unicode() < 128 ? Qt::Key_A + (c.toUpper().unicode() - u'A') : int(c.unicode()), QString(c));
}

// A double click with the left button at `ponto` of `w`.
void cliqueDuplo(QWidget *w, QPoint ponto)
{
    const QPointF p(ponto);
    const QPointF g(w->mapToGlobal(ponto));
    // Qt reports a double click as press, release, double click, release, and the view is given
    // the same sequence.
    for (QEvent::Type tipo : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseButtonRelease}) {
        // On a release the button is already up, so the set of held buttons is empty.
        QMouseEvent e(tipo, p, g, Qt::LeftButton,
                      tipo == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }
}

class ConsultaAPacWindow : public ::testing::Test {
protected:
    void SetUp() override { RegistraConsultasEstoque(); }
    // The window outlives a single use, so it is dropped here, before the databases it reads are
    // destroyed.
    void TearDown() override { TConsultaAPacWindow::descarta(); }

    QVariant fatura(const QString &sql)
    {
        Query q(a.sgbd().TransFatura());
        q.setSql(sql);
        return q.singleValue();
    }

    AmbienteConsultasDedicadas a;
    TConsultaWindow::Provedor provedor;
};

// The patient's name typed, Enter, then a double click on the attendance wanted.
TEST_F(ConsultaAPacWindow, InternamentoAbertoApareceComOTipoDoAtendimento)
{
    struct Caso {
        const char *digitado;
        const char *paciente;
    };
    // Both patients go through the same kept window, so the second round also shows that nothing
    // of the first search is left in the list.
    for (const Caso &caso : {Caso{"JOSÉ CARLOS", "JOSÉ CARLOS DA SILVA"}, Caso{"FRANCISCO", "FRANCISCO DE ASSIS PEREIRA"}}) {
        SCOPED_TRACE(caso.digitado);
        const QString paciente = QString::fromUtf8(caso.paciente);
        // Every attendance of the patient, by the kind its plan code says.
        std::map<qint64, QString> esperado;
        {
            Query q(a.sgbd().TransFatura());
            q.setSql(QStringLiteral("SELECT C.CODIGOCPS, C.CODIGOPLA FROM CPS1 C JOIN PACIENTE P ON P.CODIGOPAC = "
                                    "C.CODIGOPAC WHERE P.A_NOME = :N"));
            q.setParam(QStringLiteral("N"), paciente);
            for (q.open(); !q.eof(); q.next()) {
                const int plano = q.field(1).asInteger();
                // Plan codes 1 and 2 have a label each, 3 and 7 share one, and the rest count as
                // AIH. Keying by attendance code makes the later comparison independent of row
                // order.
                esperado[q.field(0).asLargeInt()] = plano == 1   ? QStringLiteral("Ambulatório")
                                                    : plano == 2 ? QStringLiteral("Emergência")
                                                    : plano == 3 || plano == 7 ? QStringLiteral("Internamento")
                                                                               : QStringLiteral("AIH");
            }
        }
        // An internment is open while it has no exit date. When the query finds none the value
        // converts to 0, which the assertion below catches.
        const qint64 internamento =
            fatura(QStringLiteral("SELECT FIRST 1 C.CODIGOCPS FROM CPS1 C JOIN PACIENTE P ON P.CODIGOPAC = C.CODIGOPAC "
                                  "WHERE P.A_NOME = '%1' AND C.CODIGOPLA = 3 AND C.DATASAIDA IS NULL")
                       .arg(paciente))
                .toLongLong();
        ASSERT_GT(internamento, 0) << "the demo keeps the patient in an open internment";

        std::map<qint64, QString> oferecidos;
        // Queued before choose, which blocks until the window closes; capturing locals by
        // reference works because they outlive that call.
        QTimer::singleShot(0, qApp, [&] {
            auto *janela = qobject_cast<TConsultaAPacWindow *>(QApplication::activeModalWidget());
            ASSERT_NE(janela, nullptr);
            // The window is kept between uses: the earlier search is typed over.
            janela->SearchEd->selectAll();
            digita(janela->SearchEd, QString::fromUtf8(caso.digitado));
            tecla(janela->SearchEd, Qt::Key_Return, QStringLiteral("\r"));
            DBGrid *grade = janela->DBGrid2;
            // Waits for at least as many rows as expected, not exactly as many, so that surplus
            // rows reach the comparison of the two maps and fail there.
            esperaAte([&] { return grade->datasetModel()->rowCount() >= int(esperado.size()); });
            DatasetModel *m = grade->datasetModel();
            // Columns are found by field name, so reordering the grid does not break the test.
            const int cps = m->columnOf(QStringLiteral("CODIGOCPS"));
            const int tipo = m->columnOf(QStringLiteral("DESCRICAO"));
            int linhaInternamento = -1;
            for (int r = 0; r < m->rowCount(); ++r) {
                const qint64 codigo = m->index(r, cps).data().toLongLong();
                oferecidos[codigo] = m->index(r, tipo).data().toString();
                if (codigo == internamento)
                    linhaInternamento = r;
            }
            // Without the wanted row there is nothing to click; closing lets choose return, and
            // the assertions after it report the failure.
            if (linhaInternamento < 0) {
                janela->close();
                return;
            }
            // visualRect is in viewport coordinates, which is why the clicks go to the viewport
            // and not to the grid itself.
            const QRect celula = grade->visualRect(m->index(linhaInternamento, cps));
            cliqueDuplo(grade->viewport(), celula.center());
            // If the double click did not choose and close, the window is closed here so that
            // choose can return with no value.
            if (QApplication::activeModalWidget() == janela)
                janela->close();
        });
        const std::optional<QVariant> escolhido = provedor.choose(nullptr, LookupRequest{QStringLiteral("Atendimento"), {}, {}, {}, {}});
        EXPECT_EQ(oferecidos, esperado);
        ASSERT_TRUE(escolhido.has_value());
        EXPECT_EQ(escolhido->toLongLong(), internamento);
    }
}

} // namespace
