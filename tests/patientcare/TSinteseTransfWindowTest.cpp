// The transfer synthesis screen and its placement dialog offscreen: the board's "Mudar Paciente
// de Leito" opens the screen on the patient with the dialog, a confirmed placement closes the
// dialog and a refused one keeps it open; the screen's buttons follow the attendance box. With
// ZELVARO_CAPTURA naming a folder, the dialog and the screen are saved there as pictures.

#include "AmbienteTransferencia.h"
#include "FigurasDeTeste.h"

#include "patientcare/TInsTransLeitoDialog.h"
#include "patientcare/TOcupLeito.h"
#include "patientcare/TOcupLeitoWindow.h"
#include "patientcare/TSinteseTransfWindow.h"
#include "ui/DBGrid.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

class SinteseTransfWindow : public ::testing::Test {
protected:
    void TearDown() override
    {
        TSinteseTransfWindow::descarta();
        TOcupLeitoWindow::descarta();
    }

    // Fills the placement dialog once it is shown: ward and bed, then Confirmar; the dialog
    // still open afterwards goes into `aberto`.
    void confirmaQuandoAberto(int leito)
    {
        QTimer::singleShot(0, [this, leito] {
            auto *d = qobject_cast<TInsTransLeitoDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            const int i = d->w_Alas->findData(t.alaDo(leito));
            d->w_Alas->setCurrentIndex(i);
            emit d->w_Alas->activated(i);
            auto *grade = d->w_leito;
            for (int r = 0; r < grade->model()->rowCount(); ++r)
                if (grade->model()->index(r, 0).data().toString() == nomeLeito) {
                    grade->setCurrentIndex(grade->model()->index(r, 0));
                    emit grade->clicked(grade->model()->index(r, 0));
                }
            if (!captura.isEmpty())
                d->grab().save(captura + QStringLiteral("/TInsTransLeito-") + nomeLeito + QStringLiteral(".png"));
            d->Confirmar->click();
            aberto = d->isVisible();
            if (aberto)
                d->NaoConfirmar->click();
        });
    }

    AmbienteTransferencia t;
    QString nomeLeito;
    bool aberto = false;
    const QString captura = qEnvironmentVariable("ZELVARO_CAPTURA");
};

} // namespace

TEST_F(SinteseTransfWindow, TheBoardMovesAPatientThroughTheScreenAndItsDialog)
{
    const int ana = t.internado(QStringLiteral("ANA"), t.leitos[0]);
    const int bia = t.internado(QStringLiteral("BIA"), t.leitos[1]);
    t.abre();

    TOcupLeitoWindow board;
    board.logica().FormActivate();
    ASSERT_TRUE(board.logica().LeitoPac.locate(QStringLiteral("CODIGOCPS"), ana));

    // BIA's bed is refused and the dialog stays open.
    nomeLeito = QStringLiteral("102");
    confirmaQuandoAberto(t.leitos[1]);
    board.logica().MudarPacienteLeitoClick();
    EXPECT_TRUE(aberto);
    EXPECT_TRUE(t.a.ambiente.prompter.texts().contains(TInsTransLeito::MensagemOcupado(bia, QStringLiteral("BIA"))));
    EXPECT_EQ(t.cadeia(ana).size(), 1u);

    nomeLeito = QStringLiteral("201");
    confirmaQuandoAberto(t.leitos[3]);
    board.logica().MudarPacienteLeitoClick();
    EXPECT_FALSE(aberto);
    EXPECT_EQ(t.cadeia(ana).size(), 2u);
    EXPECT_EQ(t.ocupante(t.leitos[3]), ana);

    TSinteseTransfWindow &tela = TSinteseTransfWindow::instancia(nullptr);
    EXPECT_EQ(tela.w_Paciente->text(), QString::number(ana));
    EXPECT_EQ(tela.logica().Inter4.recordCount(), 2);
    for (const char *nome : {"IncluirLeito", "Excluir", "SpeedButton1", "BitBtn6", "BitBtn2", "BitBtn1", "BitBtn4"}) {
        auto *b = tela.findChild<QPushButton *>(QString::fromLatin1(nome));
        ASSERT_NE(b, nullptr) << nome;
        EXPECT_TRUE(b->isEnabled()) << nome;
    }
    if (!captura.isEmpty()) {
        tela.resize(1200, 640);
        tela.grab().save(captura + QStringLiteral("/TSinteseTransf.png"));
        board.resize(1180, 720);
        board.grab().save(captura + QStringLiteral("/TOcupLeito.png"));
    }
    tela.w_Paciente->clear();
    emit tela.w_Paciente->textEdited(QString());
    EXPECT_FALSE(tela.findChild<QPushButton *>(QStringLiteral("IncluirLeito"))->isEnabled());
}

TEST_F(SinteseTransfWindow, ButtonsTakeTheirPicturesFromTheFigurasFolder)
{
    t.abre();
    FigurasDeTeste f;
    t.a.ambiente.ctx.pastaPrograma = f.caminho();
    f.figura("Print1.bmp", Qt::red);
    f.figura("Pesquisa.bmp", Qt::green);
    f.figura("Incluir.bmp", Qt::blue);
    f.figura("Excluir.bmp", Qt::yellow);
    f.figura("Gravar.bmp", Qt::cyan);
    TSinteseTransfWindow tela;
    const struct {
        const char *botao;
        QColor cor;
    } botoes[] = {{"SpeedButton2", Qt::red}, {"BitBtn6", Qt::red},        {"BitBtn1", Qt::red},
                  {"SpeedButton3", Qt::red}, {"BitBtn4", Qt::green},      {"IncluirLeito", Qt::blue},
                  {"Excluir", Qt::yellow},   {"SpeedButton1", Qt::cyan}};
    for (const auto &b : botoes)
        EXPECT_EQ(FigurasDeTeste::cor(tela.findChild<QAbstractButton *>(QString::fromLatin1(b.botao))), b.cor) << b.botao;
}
