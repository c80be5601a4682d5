// The exit screen in the running program, offscreen: opened from the menu and from the
// toolbar (one kept window), and a header typed and saved for a cost centre and for a patient.

#include "ProgramaSaida.h"

#include "base/ControleDeErro.h"
#include "issuing/TCad_Saida.h"
#include "issuing/TCad_SaidaWindow.h"
#include "issuing/TCodigoBarrasWindow.h"
#include "issuing/TelasSaida.h"
#include "shell/MenuPrincipalWindow.h"
#include "shell/PerfilUsuarioWindow.h"
#include "shell/TPrincipalWindow.h"
#include "ui/BarraCadastro.h"
#include "ui/LookupProvider.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <string_view>

// Saves two exits in one window, the first for a cost centre alone and the second for a patient.
// Each is typed into the boxes, saved by the toolbar action and then read back from the table.
TEST(TCad_SaidaWindow, AbrePeloMenuEPelaBarraEGravaCabecalhosDeCentroDeCustoEDePaciente)
{
    Programa p;
    ASSERT_TRUE(p.pronto);
    QAction *item = p.janela->menu()->acao(QStringLiteral("S&aidas de Produtos"));
    ASSERT_NE(item, nullptr);
    item->trigger();
    TCad_SaidaWindow *w = p.tela();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Cadastro de Saidas"));
    p.janela->botao(QStringLiteral("SpeedButton7"))->click();
    // The second opening must neither add a subwindow nor replace the first: the count stays at
    // one, and the pointer compared next is still the same.
    EXPECT_EQ(p.janela->areaTelas()->subWindowList().size(), 1) << "the toolbar shows the same window";
    EXPECT_EQ(p.tela(), w);
    EXPECT_TRUE(w->findChild<QGroupBox *>(QStringLiteral("GroupBoxPaciente"))->isEnabled());
    for (const char *leitor : {"BotaoCodigoBarras", "BotaoPreencheLote"}) {
        auto *b = w->findChild<QWidget *>(QLatin1String(leitor));
        ASSERT_NE(b, nullptr) << leitor;
        // Visibility is asked relative to the screen, so the answer depends on the buttons and the
        // containers between them and the screen, not on whether the main window is displayed.
        EXPECT_TRUE(b->isVisibleTo(w)) << leitor;
    }

    auto *barra = w->findChild<BarraCadastro *>();
    ASSERT_NE(barra, nullptr);
    TCad_Saida &s = w->logica();
    barra->acao(AcoesCadastro::Incluir)->trigger();
    EXPECT_EQ(barra->Estado()->text(), QStringLiteral("Incluindo..."));
    digita(w, "w_CCusto", QStringLiteral("8"));
    // The name beside the box shows that the typed code was looked up, not merely accepted as a
    // number.
    EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("l_NomeCCusto"))->text(), QStringLiteral("CLÍNICA MÉDICA"));
    barra->acao(AcoesCadastro::Salvar)->trigger();
    EXPECT_EQ(p.prompter.texts(), QStringList());
    // Back in browse state means the record was posted. The test stops here otherwise, since the
    // code read next would not belong to a saved exit.
    ASSERT_EQ(s.Saida1.state(), Dataset::State::Browse);
    const qint64 doCusto = s.Saida1.fieldByName("CODSAIDA").asLargeInt();
    EXPECT_EQ(le(p.dbs.zelva(), QStringLiteral("SELECT CCUSTO FROM SAIDA1 WHERE CODSAIDA = %1").arg(doCusto)).toInt(), 8);

    // An inpatient with an open treatment (the demo company requires one).
    executa(p.dbs.fatura(), QStringLiteral("INSERT INTO CPS1 (CODIGOCPS, CODIGOPAC, CODIGOPLA, A_DATAFAT) "
                                                       "VALUES (0, 1, 3, CURRENT_DATE)"));
    // The attendance was inserted with 0 as its code and the number it received is read back as
    // the highest one. That holds because nothing else inserts attendances between the two
    // statements.
    const qint64 cps = le(p.dbs.fatura(), QStringLiteral("SELECT MAX(CODIGOCPS) FROM CPS1")).toLongLong();
    // Opens treatment 2 for that attendance, the same pair of numbers that is typed into the
    // header below.
    executa(p.dbs.fatura(), QStringLiteral("INSERT INTO INTER2 (INTER2NO, CODIGOINT, TRATAMENTO, FATURANO, A_DATA) "
                             "VALUES (0, %1, 2, 0, CURRENT_DATE)").arg(cps));
    barra->acao(AcoesCadastro::Incluir)->trigger();
    digita(w, "w_CCusto", QStringLiteral("4"));
    digita(w, "w_CodigoInt", QString::number(cps));
    digita(w, "w_Tratamento", QStringLiteral("2"));
    EXPECT_EQ(w->findChild<QLabel *>(QStringLiteral("l_NomePaciente"))->text().isEmpty(), false);
    barra->acao(AcoesCadastro::Salvar)->trigger();
    EXPECT_EQ(p.prompter.texts(), QStringList());
    ASSERT_EQ(s.Saida1.state(), Dataset::State::Browse);
    const qint64 doPaciente = s.Saida1.fieldByName("CODSAIDA").asLargeInt();
    // A higher code shows that the second header became a new exit and did not overwrite the
    // first.
    EXPECT_GT(doPaciente, doCusto);
    EXPECT_EQ(le(p.dbs.zelva(), QStringLiteral("SELECT CODIGOINT FROM SAIDA1 WHERE CODSAIDA = %1").arg(doPaciente))
                  .toLongLong(),
              cps);
    EXPECT_EQ(le(p.dbs.zelva(), QStringLiteral("SELECT TRATAMENTO FROM SAIDA1 WHERE CODSAIDA = %1").arg(doPaciente))
                  .toInt(),
              2);
    EXPECT_EQ(barra->Estado()->text(), QStringLiteral("Navegando..."));
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(u'\n').toStdString();
}

namespace {

// The lookup dialog: answers with `escolha` and records what it was asked.
class ConsultaFixa : public LookupProvider {
public:
    // The object is the current provider for as long as it lives. The destructor sets none instead
    // of restoring an earlier one, so two of these must not be alive together.
    ConsultaFixa() { LookupProvider::setCurrent(this); }
    ~ConsultaFixa() override { LookupProvider::setCurrent(nullptr); }
    std::optional<QVariant> choose(QWidget *, const LookupRequest &r) override
    {
        // The request is recorded before the answer is given, whatever that answer is, so an empty
        // list proves that the lookup was not opened.
        pedidos.push_back(r.kind);
        return escolha;
    }
    std::optional<QVariantMap> describe(const LookupRequest &, const QVariant &) override { return std::nullopt; }

    // Left unset, it makes choose return no value; a test sets it before pressing the key.
    std::optional<QVariant> escolha;
    QStringList pedidos;
};

// Sends the key press straight to the box, and sendEvent returns only after it has been handled,
// so the effect can be checked on the next line. An ASSERT here leaves this helper but not the
// test that called it; the failure is still recorded.
void tecla(QWidget *tela, const char *caixa, Qt::Key k)
{
    auto *e = tela->findChild<QLineEdit *>(QLatin1String(caixa));
    ASSERT_NE(e, nullptr) << caixa;
    e->setFocus();
    QKeyEvent ev(QEvent::KeyPress, k, Qt::NoModifier);
    QApplication::sendEvent(e, &ev);
}

} // namespace

TEST(TCad_SaidaWindow, PesquisasDoCentroDeCustoEDoParceiroSoNaInclusao)
{
    Programa p;
    ASSERT_TRUE(p.pronto);
    // Declared after the program, so it is destroyed first and the provider is already cleared
    // when the program closes.
    ConsultaFixa consulta;
    p.janela->botao(QStringLiteral("SpeedButton7"))->click();
    TCad_SaidaWindow *w = p.tela();
    ASSERT_NE(w, nullptr);
    TCad_Saida &s = w->logica();
    auto *barra = w->findChild<BarraCadastro *>();

    // An answer is ready even though no lookup is expected: if the key did open one while
    // browsing, it would be recorded.
    consulta.escolha = 8;
    tecla(w, "w_CCusto", Qt::Key_F1);
    EXPECT_TRUE(consulta.pedidos.isEmpty()) << "browsing: no lookup";

    barra->acao(AcoesCadastro::Incluir)->trigger();
    tecla(w, "w_CCusto", Qt::Key_F1);
    // The whole list is compared, so it also confirms that the earlier key press, made while
    // browsing, added nothing.
    EXPECT_EQ(consulta.pedidos, QStringList{QStringLiteral("CCUSTO")});
    EXPECT_EQ(s.Saida1.fieldByName("CCUSTO").asInteger(), 8);

    digita(w, "w_CCusto", QStringLiteral("8"));
    // The exit type is set on the field itself, and the short wait that follows lets the screen
    // react before the patient box is checked.
    s.Saida1.fieldByName("TIPOSAIDA").setValue(QStringLiteral("3"));
    espera([] { return false; }, 50);
    EXPECT_FALSE(w->findChild<QGroupBox *>(QStringLiteral("GroupBoxPaciente"))->isVisible()) << "partner type";
    consulta.escolha = 9;
    // The space bar opens the lookup here, where F1 did for the cost centre. The list already
    // holds that first request, hence the look at its last entry.
    tecla(w, "w_CliFor", Qt::Key_Space);
    EXPECT_EQ(consulta.pedidos.last(), QStringLiteral("Fornecedor"));
    EXPECT_EQ(s.Saida1.fieldByName("CLIFOR").asInteger(), 9);
    // Abandons the exit being typed, so the test does not end with an open insertion.
    barra->acao(AcoesCadastro::Cancelar)->trigger();
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(u'\n').toStdString();
}

// The screen fits a 1280-pixel-wide display: no page of it asks for more, and every button of
// the sheet is still there to click.
TEST(TCad_SaidaWindow, CabeNumaTelaDe1280PixelsSemEsconderBotoes)
{
    Programa p;
    ASSERT_TRUE(p.pronto);
    p.janela->botao(QStringLiteral("SpeedButton7"))->click();
    TCad_SaidaWindow *w = p.tela();
    ASSERT_NE(w, nullptr);
    EXPECT_LE(w->minimumSizeHint().width(), 1280);
    // The screen sits inside an MDI frame whose borders and title add to its size, so the frame
    // has to fit the 1280 pixels as well.
    auto *moldura = qobject_cast<QMdiSubWindow *>(w->parentWidget());
    ASSERT_NE(moldura, nullptr);
    EXPECT_LE(moldura->minimumSizeHint().width(), 1280);

    QStringList aVista;
    // Buttons hidden by themselves or by a container inside the screen, such as a tab page that is
    // not current, are left out.
    for (const QPushButton *b : w->findChildren<QPushButton *>())
        if (b->isVisibleTo(w))
            aVista << b->text();
    // Captions are compared exactly as the buttons hold them, with the line break of one and the &
    // that marks the shortcut letter of another.
    for (const char *texto : {"Busca por Codigo - F6", "Busca pelo Pedido - F3", "Busca pela Prescrição",
                              "Assinatura\nEletrônica", "Verificar Integridade", "Auditória Itens", "Auditória Kits",
                              "Reposição", "&Quimioterapia", "Busca Paciente", "Busca pelo Mapa de Ocupação",
                              "Cód. Barras", "Lote/Validade", "Etiqueta Paciente", "Lista"})
        EXPECT_TRUE(aVista.contains(QString::fromUtf8(texto))) << texto;
    EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(u'\n').toStdString();
}

// The barcode buttons of the header add to the lines: an exit being typed is saved by their
// click before the reader opens, or before the lot filling finds no line to fill.
TEST(TCad_SaidaWindow, OsBotoesDeCodigoDeBarrasGravamASaidaEmDigitacao)
{
    Programa p;
    ASSERT_TRUE(p.pronto);
    p.janela->botao(QStringLiteral("SpeedButton7"))->click();
    TCad_SaidaWindow *w = p.tela();
    ASSERT_NE(w, nullptr);
    TCad_Saida &s = w->logica();
    // Each button gets its own cost centre, so the value read back from the table shows that the
    // saved exit is the one typed in that round.
    const std::pair<const char *, int> casos[] = {{"BotaoPreencheLote", 4}, {"BotaoCodigoBarras", 8}};
    for (const auto &[botao, custo] : casos) {
        SCOPED_TRACE(botao);
        p.prompter.shown.clear();
        w->findChild<BarraCadastro *>()->acao(AcoesCadastro::Incluir)->trigger();
        ASSERT_EQ(s.Saida1.state(), Dataset::State::Insert);
        digita(w, "w_CCusto", QString::number(custo));
        // Counting before and after shows that the click saved exactly one exit, neither none nor
        // two.
        const qint64 antes = le(p.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM SAIDA1")).toLongLong();

        QTest::mouseClick(w->findChild<QPushButton *>(QLatin1String(botao)), Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(s.Saida1.state(), Dataset::State::Browse) << p.prompter.texts().join(u'|').toStdString();
        EXPECT_EQ(le(p.dbs.zelva(), QStringLiteral("SELECT COUNT(*) FROM SAIDA1")).toLongLong(), antes + 1);
        const qint64 codsaida = s.Saida1.fieldByName("CODSAIDA").asLargeInt();
        EXPECT_EQ(le(p.dbs.zelva(), QStringLiteral("SELECT CCUSTO FROM SAIDA1 WHERE CODSAIDA = %1").arg(codsaida)).toInt(),
                  custo);
        // The string_view makes this a comparison of the characters; two plain char pointers would
        // be compared by address.
        if (std::string_view(botao) == "BotaoCodigoBarras") {
            EXPECT_EQ(p.prompter.texts(), QStringList());
            auto *leitor = w->findChild<TCodigoBarrasWindow *>();
            ASSERT_NE(leitor, nullptr);
            EXPECT_TRUE(leitor->isVisible());
            // The reader is closed before the round ends so that it does not stay open over the
            // screen.
            leitor->close();
        } else {
            // The exit has just been saved without lines, so the lot filling stops with this
            // single message. The header stays saved all the same, as the checks above have shown.
            EXPECT_EQ(p.prompter.texts(), QStringList{QStringLiteral("Primeiro insira um produto")});
        }
        EXPECT_TRUE(p.erros.isEmpty()) << p.erros.join(u'\n').toStdString();
    }
}
