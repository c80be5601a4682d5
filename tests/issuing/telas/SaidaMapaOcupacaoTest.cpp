// The pharmacy picks the patient of a new exit from the bed-occupancy board: the exit screen's
// "Busca pelo Mapa de Ocupação" shows the board the program installs, the user searches a name
// and double-clicks the patient, and the header takes the attendance.

#include "ProgramaSaida.h"

#include "patientcare/TOcupLeito.h"
#include "patientcare/TOcupLeitoWindow.h"
#include "ui/DBGrid.h"
#include "ui/EscolhaAtendimento.h"

#include <QPushButton>
#include <QTimer>

namespace {

struct ProgramaComMapa : Programa {
    ProgramaComMapa() { DefineEscolhaAtendimento(&TOcupLeitoWindow::escolheAtendimento); }
    ~ProgramaComMapa()
    {
        DefineEscolhaAtendimento({});
        TOcupLeitoWindow::descarta();
    }
};

} // namespace

TEST(SaidaMapaOcupacao, TheHeaderTakesTheAttendanceDoubleClickedOnTheBoard)
{
    ProgramaComMapa p;
    ASSERT_TRUE(p.pronto);
    p.janela->menu()->acao(QStringLiteral("S&aidas de Produtos"))->trigger();
    TCad_SaidaWindow *w = p.tela();
    ASSERT_TRUE(w);
    w->findChild<BarraCadastro *>()->acao(AcoesCadastro::Incluir)->trigger();
    QPushButton *mapa = nullptr;
    for (QPushButton *b : w->findChildren<QPushButton *>())
        if (b->text() == u"Busca pelo Mapa de Ocupação")
            mapa = b;
    ASSERT_TRUE(mapa);
    ASSERT_TRUE(mapa->isEnabled());

    QStringList vistos;
    QTimer::singleShot(0, [&] {
        auto *board = qobject_cast<TOcupLeitoWindow *>(QApplication::activeModalWidget());
        if (!board)
            return;
        // Typed "JO" and Enter: the list starts at JOSÉ CARLOS DA SILVA.
        auto *busca = board->findChild<QLineEdit *>(QStringLiteral("w_Busca"));
        busca->setText(QStringLiteral("JO"));
        emit busca->textEdited(busca->text());
        emit busca->returnPressed();
        board->logica().TimerTick();
        Dataset &lista = board->logica().LeitoPac;
        for (lista.first(); !lista.eof(); lista.next())
            vistos << lista.fieldByName("NOMEPACIENTE").asString();
        auto *grade = board->findChild<DBGrid *>(QStringLiteral("DBGridPacientes"));
        emit grade->doubleClicked(grade->model()->index(0, 1));
    });
    mapa->click();
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("JOSÉ CARLOS DA SILVA"), QStringLiteral("PEDRO HENRIQUE ARAÚJO")}));
    EXPECT_EQ(w->logica().Saida1.fieldByName("CODIGOINT").asInteger(), 1);
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(u'\n').toStdString();
}
