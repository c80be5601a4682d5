// The partner register window over the demo databases: it opens on the last partner, shows the
// accounting hints and runs the tax-number box through the logic.

#include "CliForAmbiente.h"

#include "registers/TCadastro_CliForWindow.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QtTest/QTest>

namespace {

class TCadastro_CliForWindowTest : public CliForAmbiente {};

// The first half reads the window while browsing; the second half starts an insert, and the final
// cancel drops it, so the new partner is not kept.
TEST_F(TCadastro_CliForWindowTest, OpensOnTheLastPartnerAndFollowsTheRecord)
{
    // Read straight from the database before the window exists, so the expected code does not
    // depend on the window's own query.
    const qint64 ultimo = le(a.dbs.zelva(), "SELECT MAX(FORNECEDOR) FROM CADASTRO").toLongLong();
    TCadastro_CliForWindow w;
    w.resize(1100, 700);
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(a.prompter.texts(), QStringList());
    QStringList abas;
    for (int i = 0; i < w.paginas()->count(); ++i)
        abas << w.paginas()->tabText(i);
    // In their designed order, without the pages this version lacks (nor, without an image
    // bank, "Arquivo Digital").
    EXPECT_EQ(abas, (QStringList{"Geral-F7", "Dados Complementares-F8", "Contatos-F9", "Lançamentos-F10", "Produtos",
                                 "Contratos", "Entradas de NF", "a Receber"}));
    EXPECT_EQ(w.logica().CodigoAtual(), ultimo);
    auto *nome = w.findChild<QLineEdit *>("w_Nome");
    ASSERT_NE(nome, nullptr);
    EXPECT_EQ(nome->text(), w.logica().Fornec.fieldByName("NOME").asString());
    auto *grupo = w.findChild<QComboBox *>("w_GrupoFornec");
    ASSERT_NE(grupo, nullptr);
    // The box holds one entry more than the table has rows. That matters below too: choosing index
    // 2 needs at least three entries, so two groups in the table.
    EXPECT_EQ(grupo->count(), conta(a.dbs.zelva(), "SELECT COUNT(*) FROM GRUPOFORNEC") + 1);
    // The left join and COALESCE make a partner without a group give an empty text, which the box
    // must then show as well.
    EXPECT_EQ(grupo->currentText(),
              le(a.dbs.zelva(), QStringLiteral("SELECT COALESCE(G.DESCRICAO, '') FROM CADASTRO C LEFT JOIN GRUPOFORNEC G "
                                         "ON G.INDICE = C.GRUPOFORNEC WHERE C.FORNECEDOR = %1").arg(ultimo))
                  .toString()
                  .trimmed());
    EXPECT_FALSE(grupo->isEnabled());
    auto *relatorio = w.findChild<QCheckBox *>("w_Relatorio");
    ASSERT_NE(relatorio, nullptr);
    EXPECT_FALSE(relatorio->isVisible()) << "shown only for clients";

    w.logica().Acoes.executa(AcoesCadastro::Incluir);
    QApplication::processEvents();
    auto *cnpj = w.findChild<QLineEdit *>("w_CNPJ");
    ASSERT_NE(cnpj, nullptr);
    // Without an active window Qt reports no focus widget at all, so the focus is checked only
    // where the platform gives one.
    EXPECT_TRUE(cnpj->hasFocus() || !QApplication::focusWidget());
    EXPECT_TRUE(grupo->isEnabled());
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the signal is emitted by hand. The field must receive the item's data, not the description
    // shown.
    grupo->setCurrentIndex(2);
    emit grupo->activated(2);
    EXPECT_EQ(w.logica().Fornec.fieldByName("GRUPOFORNEC").value(), grupo->itemData(2));
    w.logica().Fornec.fieldByName("TIPO").setAsString("Cliente");
    QApplication::processEvents();
    // isVisible is true only when the page and the window are shown too, so the first page must
    // still be the current one here.
    EXPECT_TRUE(relatorio->isVisible());
    // Optional screenshots: the variable's value is a path prefix, so /tmp/tela gives
    // /tmp/tela-geral.png and /tmp/tela-complementares.png.
    if (qEnvironmentVariableIsSet("ZELVARO_TELA_CLIFOR")) {
        w.grab().save(qEnvironmentVariable("ZELVARO_TELA_CLIFOR") + "-geral.png");
        w.paginas()->setCurrentIndex(1);
        QApplication::processEvents();
        w.grab().save(qEnvironmentVariable("ZELVARO_TELA_CLIFOR") + "-complementares.png");
    }
    w.logica().Fornec.cancel();
}

TEST_F(TCadastro_CliForWindowTest, TaxNumbersAndAccountsAreTypedThroughTheirMasksAndStoredAsDigits)
{
    // Stored before the window is built, because the mask is read from the window's logic right
    // after it is shown.
    parametroEmpresa(QStringLiteral("mascaracontabil"), QStringLiteral("9.9.9.99.999;0;_"));
    executa(a.dbs.contabil(), "INSERT INTO PLANOCONTAS (CONTAS, NOME) VALUES ('11101', 'SUBGRUPO')");
    TCadastro_CliForWindow w;
    w.show();
    QApplication::processEvents();
    // Each 9 becomes 0, since in a Qt mask 9 demands a digit and 0 lets the place stay empty. The
    // middle section is dropped and the underscore remains as the blank character.
    EXPECT_EQ(w.logica().MascaraContabilQt(), "0.0.0.00.000;_");
    w.logica().Acoes.executa(AcoesCadastro::Incluir);
    w.logica().Fornec.fieldByName("CGC").setAsString("11222333000181");
    w.logica().Fornec.fieldByName("CONTABILX").setAsString("112010001");
    w.logica().Fornec.fieldByName("CONTABILX1").setAsString("111");
    QApplication::processEvents();
    EXPECT_EQ(w.findChild<QLineEdit *>("w_CNPJ")->displayText(), "11.222.333/0001-81");
    // The three digits of 111 fill the first three places and the other five show as underscores,
    // so a short account is displayed without being padded in the field.
    EXPECT_EQ(w.findChild<QLineEdit *>("DBCONTABILFORNECEDOR")->displayText(), "1.1.1.__.___");
    w.paginas()->setCurrentIndex(1);
    auto *conta = w.findChild<QLineEdit *>("DBCONTABILFORNECEDOR");
    conta->setFocus();
    conta->setText("11101");
    // End moves the cursor and leaves the text alone, so the box gets a real key press between the
    // filling and the edit signal.
    QKeyEvent tecla(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
    QApplication::sendEvent(conta, &tecla);
    // setText does not emit textEdited, so the test does. With a mask, text() still carries the
    // dots, which the stored 11101 must not have.
    emit conta->textEdited(conta->text());
    // Emitted in place of a save, so the box's text has to be in the field by the time the next
    // line reads it.
    emit w.logica().Fornec.updateRecord();
    EXPECT_EQ(w.logica().Fornec.fieldByName("CONTABILX1").asString(), "11101");
    w.logica().Fornec.cancel();
}

// A supplier's average term ("Prazo Médio"), typed after Alterar: -7 and a term past its bound
// are refused in the user's words with nothing written, 30 days is taken; Cancelar, its question
// answered Ok, leaves the partner as stored.
TEST_F(TCadastro_CliForWindowTest, TheAverageTermTakesNoNegativeNorPastItsBoundDays)
{
    TCadastro_CliForWindow w;
    w.resize(1100, 700);
    w.show();
    w.activateWindow();
    // Clicks, Tab and focus changes below depend on an active window, so the test stops here if it
    // never becomes one.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    const qint64 codigo = w.logica().CodigoAtual();
    // Kept as a QVariant so that a null term and a zero term stay distinct in the final
    // comparison.
    const QVariant antes = le(a.dbs.zelva(), QStringLiteral("SELECT PRAZO FROM CADASTRO WHERE FORNECEDOR = %1").arg(codigo));
    // Finds a button by its default action's text with the accelerator mark removed, and gives
    // null when none matches; both buttons used are checked before the first click.
    auto botao = [&](const char *texto) -> QToolButton * {
        for (auto *b : w.findChildren<QToolButton *>())
            if (b->defaultAction() && b->defaultAction()->text().remove(u'&') == QLatin1String(texto))
                return b;
        return nullptr;
    };
    ASSERT_TRUE(botao("Alterar") && botao("Cancelar"));
    QTest::mouseClick(botao("Alterar"), Qt::LeftButton);
    ASSERT_TRUE(w.logica().Fornec.isEditing()) << a.prompter.texts().join(u'|').toStdString();
    auto *prazo = w.findChild<QLineEdit *>("w_Prazo");
    ASSERT_NE(prazo, nullptr);
    // The box's own page, as the user clicks its tab.
    for (int i = 0; i < w.paginas()->count(); ++i)
        if (w.paginas()->widget(i)->isAncestorOf(prazo) && w.paginas()->currentIndex() != i)
            QTest::mouseClick(w.paginas()->tabBar(), Qt::LeftButton, {}, w.paginas()->tabBar()->tabRect(i).center());
    QApplication::processEvents();
    ASSERT_TRUE(prazo->isVisible());
    // A reference to the live field, so each read in the loop sees what the box has just written.
    const Field &campo = w.logica().Fornec.fieldByName("PRAZO");
    // A null recusa marks a term that is taken. 10000 is the first value past the bound, and 30
    // comes last so that Cancelar has a changed record to undo.
    const struct {
        const char *digitado, *recusa;
    } casos[] = {{"-7", "O valor não pode ser negativo."}, {"10000", "O valor deve estar entre 0 e 9999"}, {"30", nullptr}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.digitado);
        a.prompter.shown.clear();
        const QVariant valor = campo.value();
        QTest::mouseClick(prazo, Qt::LeftButton);
        // Selecting everything first makes the typed digits replace whatever the box holds,
        // including text left by a refused case.
        QTest::keyClick(prazo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(prazo, QString::fromLatin1(c.digitado));
        // Leaving the box ends its editing, so the message and the field are looked at only after
        // Tab.
        QTest::keyClick(prazo, Qt::Key_Tab);
        QApplication::processEvents();
        if (c.recusa) {
            EXPECT_EQ(a.prompter.texts(), QStringList{QString::fromUtf8(c.recusa)});
            EXPECT_EQ(campo.value(), valor) << "nothing written";
        } else {
            EXPECT_EQ(a.prompter.texts(), QStringList());
            EXPECT_EQ(campo.asInteger(), 30);
        }
    }
    a.prompter.shown.clear();
    // The answer must be queued before the click, since the question is put while the click is
    // being handled.
    a.prompter.answers = {Prompter::mrOk};
    QTest::mouseClick(botao("Cancelar"), Qt::LeftButton);
    QApplication::processEvents();
    // The register's own question, answered Ok, and nothing else.
    EXPECT_EQ(a.prompter.texts(), QStringList{QStringLiteral("Deseja Cancelar Atualização?")});
    EXPECT_FALSE(w.logica().Fornec.isEditing());
    // Read from the database again, not from the dataset, to show that the accepted 30 never
    // reached the table.
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT PRAZO FROM CADASTRO WHERE FORNECEDOR = %1").arg(codigo)), antes);
}

} // namespace
