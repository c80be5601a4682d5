// The return screen offscreen, for its wiring: the toolbar over the header, the save as the focus
// enters the lines, and a reading typed into the barcode entry.

#include "../AmbienteDevolucao.h"

#include "requests/TCad_DevolveWindow.h"
#include "requests/TCodigoBarrasDevWindow.h"
#include "ui/BarraCadastro.h"
#include "ui/DBGrid.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

void espera(int ms = 50)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QApplication::processEvents();
}

} // namespace

class TCad_DevolveWindowTest : public AmbienteDevolucao {};

TEST_F(TCad_DevolveWindowTest, ANewNoteIsSavedAsTheFocusEntersItsLinesAndTakesAReading)
{
    a.parametroEmpresa(QStringLiteral("checasaidacc"), QStringLiteral("N"));
    escreve(QStringLiteral("zelva"), QStringLiteral("UPDATE PRODUTOS SET CODIGOBARRA2 = '7891234567895' WHERE NUMERO = :P"),
            {{QStringLiteral("P"), produto}});
    TCad_DevolveWindow w;
    w.show();
    espera();
    TCad_Devolve &l = *w.logica();
    auto *barra = w.findChild<BarraCadastro *>();
    ASSERT_NE(barra, nullptr);
    barra->acao(AcoesCadastro::Incluir)->trigger();
    EXPECT_EQ(barra->Estado()->text(), "Incluindo...");
    auto *cc = w.findChild<QLineEdit *>(QStringLiteral("w_CCusto"));
    ASSERT_NE(cc, nullptr);
    cc->setFocus();
    cc->setText(QStringLiteral("8"));
    emit cc->textEdited(cc->text());
    auto *grade = w.findChild<DBGrid *>(QStringLiteral("DBGrid1"));
    ASSERT_NE(grade, nullptr);
    grade->setFocus();
    espera();
    EXPECT_EQ(a.prompter.texts(), QStringList());
    ASSERT_EQ(l.DEV1.state(), Dataset::State::Browse) << "entering the lines saved the header";
    const qint64 nota = l.NotaMostrada();
    EXPECT_EQ(le(QStringLiteral("zelva"), QStringLiteral("SELECT CCUSTO FROM DEV1 WHERE NUMERO = :N"),
                 {{QStringLiteral("N"), nota}})
                  .toInt(),
              8);

    // The reader types 13 characters: the line is added without Enter.
    QTimer::singleShot(0, [&] {
        auto *dialogo = w.findChild<TCodigoBarrasDevWindow *>();
        ASSERT_NE(dialogo, nullptr);
        EXPECT_EQ(dialogo->windowTitle(), QStringLiteral("Seleção de Produtos"));
        for (QChar c : QStringLiteral("7891234567895"))
            dialogo->caixa()->insert(QString(c));
        EXPECT_EQ(dialogo->caixa()->text(), QString()) << "the box is emptied after each reading";
        dialogo->accept();
    });
    auto *leitor = w.findChild<QPushButton *>(QStringLiteral("BotaoCodigoBarras"));
    ASSERT_NE(leitor, nullptr);
    leitor->click();
    EXPECT_EQ(le(QStringLiteral("zelva"), QStringLiteral("SELECT COUNT(*) FROM DEV2 WHERE CODDEV = :N AND CODIGOBARRA = "
                                                         "'7891234567895'"),
                 {{QStringLiteral("N"), nota}})
                  .toInt(),
              1);
    EXPECT_EQ(l.DEV2.recordCount(), 1);
}
