// The message board on copies of the demo databases (one unread message from user 1 to user 2):
// the unread filter, marking read, senders who no longer exist, and the board shown after the
// login and from the toolbar button.

#include "SessaoUsuario.h"

#include "shell/TMostraMensagemCarta.h"
#include "shell/TMostraMensagemCartaWindow.h"
#include "ui/TCheckDBGrid.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

namespace {

// Rows are read by index, not by stepping the cursor, so a test can compare the list and go on
// using the board's current row. The subjects keep the dataset's own order, so the comparison
// checks the sorting as well.
QStringList assuntos(Dataset &ds)
{
    QStringList lista;
    const Field &f = ds.fieldByName("ASSUNTO");
    const int n = ds.recordCount();
    for (int i = 0; i < n; ++i)
        lista << ds.valueAt(i, f).toString();
    return lista;
}

// Mail to user 2: a read one, and one whose sender was deleted.
void criaCartas(Sessao &s)
{
    executa(s.dbs.fatura(), QStringLiteral("INSERT INTO CARTA (DE, PARA, ASSUNTO, MENSAGEM, DATA1, LIDA) "
                                     "VALUES (3, 2, 'Lida', 'ok', CURRENT_TIMESTAMP - 2, 'S')"));
    // LIDA is left out here, so the row takes the column's default and must still count as unread.
    // No user has code 99: a board query that insisted on a matching sender would lose this row.
    executa(s.dbs.fatura(), QStringLiteral("INSERT INTO CARTA (DE, PARA, ASSUNTO, MENSAGEM, DATA1) "
                                     "VALUES (99, 2, 'De quem saiu', 'sem remetente', CURRENT_TIMESTAMP - 1)"));
}

TEST(TMostraMensagemCarta, UnreadFilterAndMarkingRead)
{
    Sessao s;
    criaCartas(s);
    s.abre(2);
    TMostraMensagemCarta quadro(s.ctx);
    quadro.FormActivate();
    EXPECT_TRUE(quadro.SomenteNaoLidas());
    EXPECT_TRUE(quadro.GradeHabilitada());
    EXPECT_EQ(assuntos(quadro.Recebidas), (QStringList{"Bem-vinda ao sistema de estoque", "De quem saiu"}));
    EXPECT_EQ(quadro.Assunto(), "Bem-vinda ao sistema de estoque");
    EXPECT_TRUE(quadro.Corpo().startsWith(QStringLiteral("Maria, seu acesso")));
    quadro.Recebidas.next();
    EXPECT_EQ(quadro.Recebidas.fieldByName("A_NOME").asString(), "") << "sender deleted";
    EXPECT_EQ(quadro.Corpo(), "sem remetente");

    // MarcaLida acts on the current row, so the cursor goes back to the welcome message first.
    quadro.Recebidas.first();
    ASSERT_DB(quadro.MarcaLida(true));
    EXPECT_EQ(le(s.dbs.fatura(), QStringLiteral("SELECT LIDA FROM CARTA WHERE ASSUNTO = 'Bem-vinda ao sistema de estoque'"))
                  .toString(),
              "S")
        << "committed at once";
    EXPECT_EQ(assuntos(quadro.Recebidas), QStringList{"De quem saiu"}) << "a read message leaves the unread list";

    // Passing false lifts the unread filter, which brings back the message just marked and the one
    // inserted as read: three rows. "Lida" was inserted first yet is expected last, so insertion
    // order does not decide the list.
    quadro.CheckBox1Click(false);
    EXPECT_EQ(assuntos(quadro.Recebidas),
              (QStringList{"Bem-vinda ao sistema de estoque", "De quem saiu", "Lida"}));
    ASSERT_TRUE(quadro.Recebidas.locate(QStringLiteral("ASSUNTO"), QStringLiteral("Lida")));
    // With the filter off the row stays in the list after its flag changes, which lets the board
    // return to it.
    ASSERT_DB(quadro.MarcaLida(false));
    EXPECT_EQ(le(s.dbs.fatura(), QStringLiteral("SELECT LIDA FROM CARTA WHERE ASSUNTO = 'Lida'")).toString(), "N");
    EXPECT_EQ(quadro.Assunto(), "Lida") << "back on the same position";
    EXPECT_TRUE(s.prompter.shown.empty()) << s.prompter.texts().join('\n').toStdString();
}

TEST(TMostraMensagemCartaWindow, ShownAfterTheLoginOnlyForUnreadMailFromExistingSenders)
{
    const struct {
        int usuario;
        bool mostra;
    } casos[] = {{2, true}, {3, false}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.usuario);
        // A new session per case keeps the message marked read for user 2 from affecting the case
        // of user 3.
        SessaoJanela s;
        // User 3's only unread message comes from a sender who no longer exists.
        executa(s.dbs.fatura(), QStringLiteral("INSERT INTO CARTA (DE, PARA, ASSUNTO, DATA1) VALUES (99, 3, 'x', CURRENT_TIMESTAMP)"));
        s.abreJanela(c.usuario);
        TMostraMensagemCartaWindow::instala(*s.janela);
        bool mostrado = false;
        // Queued before ativa() because the board opens modal inside that call: the callback has
        // to run while the call is still in progress, and mostrado is checked right after it
        // returns.
        QTimer::singleShot(0, [&] {
            auto *quadro = s.janela->findChild<TMostraMensagemCartaWindow *>();
            if (!quadro || !quadro->isVisible())
                return;
            mostrado = true;
            EXPECT_TRUE(quadro->isModal());
            EXPECT_TRUE(quadro->CheckBox1()->isChecked());
            EXPECT_TRUE(quadro->grade()->isEnabled());
            EXPECT_EQ(quadro->LabelAssunto()->text(), "Bem-vinda ao sistema de estoque");
            EXPECT_TRUE(quadro->Corpo()->toPlainText().startsWith(QStringLiteral("Maria")));
            // The read flag ticked in the grid: posted at once, and the list is empty.
            quadro->grade()->setCurrentIndex(quadro->grade()->model()->index(0, 3));
            // toggleCurrent works on the current cell, set just above to row 0, column 3. User 2
            // has one unread message here, so the filtered list must drop to 0 rows.
            quadro->grade()->toggleCurrent();
            EXPECT_EQ(quadro->logica().Recebidas.recordCount(), 0);
            quadro->findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
        });
        ASSERT_DB(s.ativa());
        EXPECT_EQ(mostrado, c.mostra);
        if (c.mostra) {
            EXPECT_EQ(conta(s.dbs.fatura(), QStringLiteral("SELECT COUNT(*) FROM CARTA WHERE PARA = 2 AND LIDA = 'S'")), 1);
        }
        // For user 3 no modal board ran the event loop, so the timer may still be pending. Its
        // callback refers to locals of this iteration, so it is run off before they go out of
        // scope.
        QApplication::processEvents();
    }
}

TEST(TMostraMensagemCartaWindow, ToolbarButtonShowsEveryMessageWithoutWaiting)
{
    SessaoJanela s;
    executa(s.dbs.fatura(), QStringLiteral("UPDATE CARTA SET LIDA = 'S'"));
    s.abreJanela(2);
    TMostraMensagemCartaWindow::instala(*s.janela);
    ASSERT_DB(s.ativa());
    EXPECT_EQ(s.janela->findChild<TMostraMensagemCartaWindow *>(), nullptr) << "nothing unread: no board at login";

    // The lookup above found no board, so this click is what creates it. It opens with the filter
    // box unticked, which is why a message already read still appears.
    s.janela->botao(QStringLiteral("BotaoMensagens"))->click();
    auto *quadro = s.janela->findChild<TMostraMensagemCartaWindow *>();
    ASSERT_NE(quadro, nullptr);
    EXPECT_TRUE(quadro->isVisible());
    EXPECT_FALSE(quadro->isModal());
    EXPECT_FALSE(quadro->CheckBox1()->isChecked());
    EXPECT_EQ(quadro->logica().Recebidas.recordCount(), 1) << "the read message is shown";
    quadro->close();

    // User 3 has no mail at all: the button shows nothing.
    s.entra(3);
    s.janela->botao(QStringLiteral("BotaoMensagens"))->click();
    // The pointer is used again after close(), so this test depends on closing hiding the board
    // without deleting it.
    EXPECT_FALSE(quadro->isVisible());
    EXPECT_TRUE(s.prompter.shown.empty()) << s.prompter.texts().join('\n').toStdString();
}

} // namespace
