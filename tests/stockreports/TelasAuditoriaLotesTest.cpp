/*
 * Opens three filter dialogs over one test environment and checks that their controls follow the
 * filter objects behind them and write back to them. Printing goes to a recorder that notes each
 * output, and messages go to a scripted prompter, so the test can tell a printed report from a
 * refusal. For two of the dialogs the activation step is run by hand through executa. A second
 * test registers the screens and checks that the menu can find a factory for each.
 */
#include "ConsumoCC.h"

#include "stockreports/TFiltroAuditaSaida.h"
#include "stockreports/TFiltroAuditaSaidaDialog.h"
#include "stockreports/TFiltroDataAvaliacao.h"
#include "stockreports/TFiltroDataAvaliacaoDialog.h"
#include "stockreports/TFiltroIntervData.h"
#include "stockreports/TFiltroIntervDataDialog.h"

#include "support/ScriptedPrompter.h"
#include "ui/MenuPrincipal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

QString n(const char *t) { return QString::fromUtf8(t); }

// Asks whether the widget would show inside its window, whatever the state of the window itself. A
// control that wasn't found counts as not in view.
bool aVista(const QWidget *w) { return w && w->isVisibleTo(w->window()); }

// ZELVARO_CAPTURA names a folder for a picture of the window (to look at it under Xvfb).
void captura(QWidget &w, const char *nome)
{
    // With the variable unset nothing is written, so a normal run leaves no pictures.
    const QString pasta = qEnvironmentVariable("ZELVARO_CAPTURA");
    if (!pasta.isEmpty())
        w.grab().save(pasta + u'/' + n(nome) + n(".png"));
}

} // namespace

TEST(TelasAuditoriaLotes, DialogosMostramSeusControlesESaem)
{
    LivroMovimentos l;
    ScriptedPrompter prompter;
    l.zelva(n("INSERT INTO CLASSES (CLASSE, NOME) VALUES (0, 'MEDICAMENTOS')"));
    l.ambiente.dados->w_NumFarmacia = 1;
    SaidaGravada gravada;

    // Inserted before the supplier dialog is built, so that its pick list can offer this name.
    // RETURNING gives the code that the choice is later compared with.
    const int fornecedor1 =
        l.zelva(n("INSERT INTO CADASTRO (FORNECEDOR, NOME, CODIGO, A_CODIGO1) VALUES (0, 'DROGARIA NORTE', 1, 1) RETURNING FORNECEDOR")).toInt();

    TFiltroIntervData interv(*l.ambiente.dados);
    interv.setSaida(&gravada);
    TFiltroIntervDataDialog d1(interv, nullptr);
    d1.show();
    EXPECT_EQ(d1.windowTitle(), n("Intervalo entre Datas"));
    // no key preview here: Enter leaves the focus where it is
    auto *inicio = d1.findChild<QWidget *>(n("w_Data1"));
    inicio->setFocus();
    QTest::keyClick(inicio, Qt::Key_Return);
    EXPECT_EQ(d1.focusWidget(), inicio);
    captura(d1, "TFiltroIntervData");
    d1.findChild<QPushButton *>(n("BitBtn3"))->click();
    // Comparing the whole list shows that the button caused one output, to the screen, and nothing
    // else.
    EXPECT_EQ(gravada.chamadas, QStringList{n("tela")});

    TFiltroAuditaSaida audita(*l.ambiente.dados);
    audita.setSaida(&gravada);
    TFiltroAuditaSaidaDialog d2(audita, nullptr);
    d2.show();
    // executa runs the step on the filter and lets the dialog show the result.
    d2.executa([&] { audita.FormActivate(); });
    EXPECT_FALSE(aVista(d2.findChild<QCheckBox *>(n("cbSomenteComSaldo"))));
    auto *todos = d2.findChild<QCheckBox *>(n("cbTodosFornecedor"));
    auto *fornecedor = d2.findChild<QLineEdit *>(n("w_Fornecedor"));
    ASSERT_TRUE(todos && fornecedor);
    EXPECT_FALSE(fornecedor->isEnabled());
    EXPECT_EQ(d2.findChild<QGroupBox *>(n("w_Datas"))->title(), n(" Intervalo de Data de Vencimento"));
    // The box starts ticked, which keeps the supplier field disabled. This click clears it, and
    // both the field and the filter's flag must follow.
    todos->click();
    EXPECT_TRUE(fornecedor->isEnabled());
    EXPECT_FALSE(audita.TodosFornecedor);
    // choosing in the supplier pick writes its code
    auto *lista = d2.findChild<QComboBox *>(n("w_FornecedorLista"));
    ASSERT_TRUE(lista);
    const int linha = lista->findText(n("DROGARIA NORTE"));
    ASSERT_GE(linha, 0);
    lista->setCurrentIndex(linha);
    // Setting the index from code doesn't emit activated, which Qt keeps for a choice made by the
    // user, so the test emits it.
    emit lista->activated(linha);
    EXPECT_EQ(fornecedor->text(), QString::number(fornecedor1));
    EXPECT_EQ(audita.w_Fornecedor, QString::number(fornecedor1));
    todos->click();
    captura(d2, "TFiltroAuditaSaida");
    audita.Caption = TFiltroAuditaSaida::LoteValidade;
    // The caption was changed directly on the filter, so the dialog has to be told to bring its
    // controls in line.
    d2.atualiza();
    EXPECT_TRUE(aVista(d2.findChild<QCheckBox *>(n("cbSomenteComSaldo"))));
    captura(d2, "TFiltroAuditaSaida-lote");
    // the batch report's stock box opens empty: "Tela" pressed as it stands says so and prints nothing
    gravada.chamadas.clear();
    auto *tela = d2.findChild<QPushButton *>(n("BitBtn3"));
    ASSERT_TRUE(tela);
    QTest::mouseClick(tela, Qt::LeftButton);
    EXPECT_TRUE(gravada.chamadas.isEmpty());
    EXPECT_EQ(prompter.texts(), QStringList{n("Favor selecionar uma unidade de estoque")});
    // Emptied after the expected message, so that the check at the end covers just what the last
    // dialog shows.
    prompter.shown.clear();

    TTabFiltroZelva tab(*l.ambiente.sgbd);
    TFiltroDataAvaliacao avaliacao(*l.ambiente.dados, &tab);
    avaliacao.setSaida(&gravada);
    // Both hooks get fixed answers, access granted and not all stocks, so the result doesn't hang
    // on a user's rights or settings.
    avaliacao.Acesso = [](const QString &, int, int, int, const QString &) { return true; };
    avaliacao.Inventario2TodosEstoques = [] { return false; };
    TFiltroDataAvaliacaoDialog d3(avaliacao, nullptr);
    d3.show();
    d3.executa([&] { avaliacao.FormActivate(); });
    EXPECT_EQ(d3.windowTitle(), n("Relatório..."));
    d3.findChild<QPushButton *>(n("BitBtn3"))->click();
    // The button's result is looked for in the memo, where the parameters section must appear.
    EXPECT_TRUE(d3.findChild<QPlainTextEdit *>(n("Memo1"))->toPlainText().contains(n("== Parametros")));
    captura(d3, "TFiltroDataAvaliacao");
    EXPECT_TRUE(prompter.shown.empty()) << qPrintable(prompter.texts().join(u'|'));
}

TEST(TelasAuditoriaLotes, ItensDoMenuAbremAsTelas)
{
    RegistraTelaFiltroIntervData();
    RegistraTelaFiltroAuditaSaida();
    RegistraTelaFiltroDataAvaliacao();
    // The names have to match those used at registration; a factory is looked up but no window is
    // created.
    for (const char *c : {"TFiltroIntervData", "TFiltroAuditaSaida", "TFiltroDataAvaliacao"})
        EXPECT_TRUE(MenuPrincipal::fabrica(n(c))) << c;
}
