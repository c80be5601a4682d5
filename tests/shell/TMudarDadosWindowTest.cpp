// The mail window opened from the main menu offscreen: its tabs and top panel, the print button
// on the inbox and sent tabs, and a group message to the rows selected in the grid.

#include "SessaoUsuario.h"

#include "ui/MenuPrincipal.h"
#include "shell/MenuPrincipalWindow.h"
#include "shell/TMudarDadosWindow.h"
#include "ui/DBGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace {

// The check body is queued with a zero timer because executa() further down does not return while
// the modal window is open. The queued lambda runs inside the window's own event loop and ends it
// with accept(). Only afterwards are the database and the shown messages examined.
TEST(TMudarDadosWindow, OpensFromTheMenuAndSendsToTheSelectedRows)
{
    SessaoJanela s;
    // These three join department 2, which the group tab later lists as FARMÁCIA. With one user
    // already there, its grid holds four rows.
    for (const char *nome : {"ANA AUXILIAR", "BRUNO BALCONISTA", "CÉLIA CAIXA"})
        executa(s.dbs.fatura(), QStringLiteral("INSERT INTO USUARIOS (A_CPF, A_NOME, APELIDO, SENHA, ATIVO, DEPTO) "
                                         "VALUES ('11144477735', '%1', 'X', 'x', 'S', 2)")
                              .arg(QString::fromUtf8(nome)));
    s.abreJanela(2);
    ASSERT_DB(s.ativa());
    TMudarDadosWindow::registra([&s]() -> ContextoSistema & { return s.ctx; });
    const MenuPrincipal::Item *item = MenuPrincipal::itemPorCaption(QStringLiteral("Correio Eletrônico Interno/Troca de Senha"));
    ASSERT_NE(item, nullptr);

    bool aberta = false;
    // An ASSERT in here leaves only the lambda, not the test. The flag aberta is therefore checked
    // outside, so that a window that never opened still fails the test.
    QTimer::singleShot(0, [&] {
        auto *w = s.janela->findChild<TMudarDadosWindow *>();
        ASSERT_TRUE(w && w->isVisible());
        aberta = true;
        EXPECT_TRUE(w->isModal());
        EXPECT_EQ(w->windowTitle(), "Correio Eletrônico Interno/Troca de Senha");
        QStringList abas;
        for (int i = 0; i < w->abas()->count(); ++i)
            abas << w->abas()->tabText(i);
        EXPECT_EQ(abas, (QStringList{"Redigir Mensagens", "Regidir Mensagem para Grupo", "Caixa de Entrada",
                                     "Itens Enviados", "Mudar Dados/Senha", "Acessos"}));
        EXPECT_EQ(w->abas()->currentIndex(), 0);
        EXPECT_EQ(w->Estado()->text(), "Navegando...");
        EXPECT_FALSE(w->botao(QStringLiteral("BitBtnImprimir"))->isVisible());
        EXPECT_FALSE(w->botao(QStringLiteral("AcaoSalvar"))->isEnabled());

        // Tab 2 is the inbox. The print button was hidden on tab 0, so its visibility must follow
        // the tab change.
        w->abas()->setCurrentIndex(2);
        EXPECT_TRUE(w->botao(QStringLiteral("BitBtnImprimir"))->isVisible());
        EXPECT_TRUE(w->findChild<QCheckBox *>(QStringLiteral("CheckBox1"))->isVisible());
        EXPECT_EQ(w->logica().Recebidas.recordCount(), 1);

        // One-recipient message through the buttons and the name list.
        w->abas()->setCurrentIndex(0);
        w->botao(QStringLiteral("AcaoIncluir"))->click();
        EXPECT_EQ(w->Estado()->text(), "Incluindo...");
        EXPECT_TRUE(w->Para()->isEnabled());
        const int joao = w->Para()->findText(QStringLiteral("JOÃO ENFERMAGEM"));
        ASSERT_GE(joao, 0);
        w->Para()->setCurrentIndex(joao);
        // Qt emits activated only when a user picks an entry, not on setCurrentIndex(), so the
        // signal is sent by hand. The same holds for textEdited after setText().
        emit w->Para()->activated(joao);
        auto *assunto = w->findChild<QLineEdit *>(QStringLiteral("Assunto"));
        assunto->setText(QStringLiteral("Plantão"));
        emit assunto->textEdited(assunto->text());
        w->findChild<QPlainTextEdit *>(QStringLiteral("Mensagem"))->setPlainText(QStringLiteral("Troca de plantão"));
        w->botao(QStringLiteral("AcaoSalvar"))->click();
        EXPECT_EQ(w->Estado()->text(), "Navegando...");

        // Group: two rows selected in the grid of the pharmacy department.
        w->abas()->setCurrentIndex(1);
        auto *depto = w->findChild<QComboBox *>(QStringLiteral("Depto"));
        const int farmacia = depto->findText(QStringLiteral("FARMÁCIA"));
        ASSERT_GE(farmacia, 0);
        depto->setCurrentIndex(farmacia);
        emit depto->activated(farmacia);
        DBGrid *grade = w->GradeGrupo();
        ASSERT_EQ(grade->model()->rowCount(), 4);
        QItemSelectionModel *sel = grade->selectionModel();
        // The Select flag adds to the current selection. Without clearing first, a row already
        // selected would also receive the message.
        sel->clearSelection();
        sel->select(grade->model()->index(0, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        // Rows 0 and 2 leave row 1 out on purpose: a send that took the whole range, or just the
        // current row, would give a wrong count below.
        sel->select(grade->model()->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        w->findChild<QLineEdit *>(QStringLiteral("AssuntoGrupo"))->setText(QStringLiteral("Balanço"));
        w->findChild<QPlainTextEdit *>(QStringLiteral("TextoGrupo"))->setPlainText(QStringLiteral("Sexta"));
        w->botao(QStringLiteral("Enviar"))->click();
        w->botao(QStringLiteral("Limpar"))->click();
        EXPECT_EQ(w->findChild<QLineEdit *>(QStringLiteral("AssuntoGrupo"))->text(), "");
        w->accept();
    });
    // Blocks until the lambda has accepted the window.
    s.janela->menu()->executa(*item);
    EXPECT_TRUE(aberta);
    EXPECT_EQ(conta(s.dbs.fatura(), QStringLiteral("SELECT COUNT(*) FROM CARTA WHERE ASSUNTO = 'Plantão' AND DE = 2 AND PARA = 3")), 1);
    // The join proves that the two letters went to ANA and CÉLIA, the users of rows 0 and 2. The
    // plain count after it proves that nobody else got one.
    EXPECT_EQ(conta(s.dbs.fatura(), QStringLiteral("SELECT COUNT(*) FROM CARTA C JOIN USUARIOS U ON U.CODIGO = C.PARA "
                                     "WHERE C.ASSUNTO = 'Balanço' AND U.A_NOME IN ('ANA AUXILIAR', 'CÉLIA CAIXA')")),
              2);
    EXPECT_EQ(conta(s.dbs.fatura(), QStringLiteral("SELECT COUNT(*) FROM CARTA WHERE ASSUNTO = 'Balanço'")), 2);
    // Two sends were made, yet the list must hold exactly this one text.
    EXPECT_EQ(s.prompter.texts(), QStringList{"Mensagens Enviadas com Sucesso!"});
    // The registered callback holds a reference to the local s, so the registration must not
    // outlive this test.
    MenuPrincipal::removeTela(QStringLiteral("TMudarDados"));
}

// Typing in the data tab puts the session's shared Vendedor dataset into edit state, and reject()
// must cancel that edit without posting or asking anything.
TEST(TMudarDadosWindow, ClosingWithoutOkLeavesTheUserRowAsItWas)
{
    SessaoJanela s;
    s.abreJanela(2);
    ASSERT_DB(s.ativa());
    // Declared after s, the window is destroyed first, while its parent and the context still
    // exist.
    TMudarDadosWindow w(s.ctx, s.janela.get());
    w.show();
    w.abas()->setCurrentIndex(4);
    auto *html = w.findChild<QLineEdit *>(QStringLiteral("HTML"));
    ASSERT_NE(html, nullptr);
    html->setText(QStringLiteral("https://digitado.local"));
    emit html->textEdited(html->text());
    Dataset &vendedor = s.dados->Vendedor();
    EXPECT_EQ(vendedor.state(), Dataset::State::Edit) << "typing edits the user's row";
    w.reject();
    EXPECT_EQ(vendedor.state(), Dataset::State::Browse);
    // Read from the table itself, so a value that had been posted before the state returned to
    // Browse would show up here.
    EXPECT_TRUE(le(s.dbs.fatura(), QStringLiteral("SELECT HTML FROM USUARIOS WHERE CODIGO = 2")).isNull());
    EXPECT_TRUE(s.prompter.shown.empty()) << s.prompter.texts().join('\n').toStdString();
}

} // namespace
