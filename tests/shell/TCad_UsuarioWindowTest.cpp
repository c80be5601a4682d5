// The users register window offscreen: it opens from the menu's registration, the password box
// follows the record's state and the meter follows what is typed.

#include "CadastroUsuarioTeste.h"

#include "shell/TCad_UsuarioWindow.h"
#include "shell/TFiltroTelaLogWindow.h"
#include "ui/BarraCadastro.h"
#include "ui/FieldBinder.h"
#include "ui/FuncoesTela.h"
#include "support/ConsultaFixa.h"
#include "support/ServidorLoopback.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMouseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QTimer>

#include <chrono>
#include <optional>
#include <thread>

namespace {

// Sends one press per character straight to the widget, with key code 0, no release and no need
// for focus. sendEvent delivers at once, so the effect of the typing can be checked on the next
// line.
void digita(QWidget *w, const QString &texto)
{
    for (QChar c : texto) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(w, &press);
    }
}

// A postal code the postal-code database does not know, with the outside service out of reach
// (silent, or refusing the connection): one message in Portuguese, the typed code stays, the
// user types the address himself and saves, and saving again asks nothing.
TEST(TCad_UsuarioWindow, UnknownPostalCodeOfflineIsKeptAndTheUserSaves)
{
    for (const bool mudo : {true, false}) {
        SCOPED_TRACE(mudo ? "silent service" : "connection refused");
        // Declared ahead of the fixture and the window, so the server is destroyed after both and
        // keeps its port for the whole pass.
        std::optional<ServidorLoopback> servico;
        quint16 porta = 0;
        if (mudo) {
            // Reads one line of the request and then holds the connection for 6 seconds without a
            // reply; the wait further down allows 8 seconds.
            servico.emplace(false, [](ServidorLoopback::Conexao &con) {
                con.leLinha();
                std::this_thread::sleep_for(std::chrono::milliseconds(6000));
            });
            porta = servico->porta();
        } else {
            // A port nobody listens on any more.
            ServidorLoopback fechado(false, [](ServidorLoopback::Conexao &) {});
            porta = fechado.porta();
        }
        CadastroUsuario c(1, true);
        TCad_UsuarioWindow w(c.ctx);
        w.logica().EnderecoServicoCEP = QStringLiteral("http://127.0.0.1:%1").arg(porta);
        w.show();
        // Focus moves as on a desktop, so Tab leaves the box and writes it.
        w.activateWindow();
        // The boxes are written when focus leaves them, and focus only moves in an active window;
        // without this the Tab below would prove nothing.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        ASSERT_TRUE(w.logica().LocalizaUsuario(QStringLiteral("2")));
        // Drops what opening and locating may have shown, so the exact list compared below holds
        // only the messages of this edit.
        c.prompter.shown.clear();

        QTest::mouseClick(w.barra()->botao(AcoesCadastro::Alterar), Qt::LeftButton);
        auto *cep = w.findChild<QLineEdit *>(QStringLiteral("CEP"));
        ASSERT_NE(cep, nullptr);
        cep->setFocus();
        cep->selectAll();
        QTest::keyClicks(cep, QStringLiteral("01310100"));
        // Leaving the box starts the query, and the address is typed without waiting for its end,
        // so the answer may arrive while the user is in another box.
        QTest::keyClick(cep, Qt::Key_Tab);
        for (const char *campo : {"UF", "CIDADE", "BAIRRO", "ENDERECO"}) {
            auto *caixa = w.findChild<QLineEdit *>(QLatin1String(campo));
            ASSERT_NE(caixa, nullptr) << campo;
            caixa->setFocus();
            caixa->selectAll();
            // campo is a plain char pointer, so it is wrapped in a string_view to compare the text
            // and not the address.
            QTest::keyClicks(caixa, QString::fromUtf8(std::string_view(campo) == "UF"         ? "SP"
                                                      : std::string_view(campo) == "CIDADE"   ? "SAO PAULO"
                                                      : std::string_view(campo) == "BAIRRO"   ? "BELA VISTA"
                                                                                             : "AVENIDA PAULISTA"));
        }
        // The user reads the message the service's silence brings, and confirms.
        ASSERT_TRUE(espera([&] { return !w.logica().ConsultandoCep(); }, 8000));
        // Clicked only once the query has ended, so this save starts with the typed code already
        // reported as unanswered.
        QTest::mouseClick(w.barra()->botao(AcoesCadastro::Salvar), Qt::LeftButton);

        // The whole list is compared after the save, so a second message from the save itself
        // would fail here as well.
        EXPECT_EQ(c.prompter.texts(),
                  QStringList{"Não foi possível consultar o CEP: o serviço de CEP não respondeu.\n"
                              "O CEP digitado foi mantido; confira o endereço."});
        EXPECT_EQ(w.barra()->Estado()->text(), "Navegando...") << "saved";
        // Read back by SQL and not from the window. One NULL column would turn the whole
        // concatenation into NULL and fail the comparison.
        EXPECT_EQ(c.fatura(QStringLiteral("SELECT CEP || '|' || UF || '|' || CIDADE || '|' || ENDERECO FROM USUARIOS "
                                          "WHERE CODIGO = 2"))
                      .toString(),
                  QStringLiteral("01310100|SP|SAO PAULO|AVENIDA PAULISTA"));

        // Another change of the same user asks the service nothing and saves at once.
        c.prompter.shown.clear();
        QTest::mouseClick(w.barra()->botao(AcoesCadastro::Alterar), Qt::LeftButton);
        auto *celular = w.findChild<QLineEdit *>(QStringLiteral("CELULAR"));
        celular->setFocus();
        celular->selectAll();
        QTest::keyClicks(celular, QStringLiteral("11987654321"));
        QTest::mouseClick(w.barra()->botao(AcoesCadastro::Salvar), Qt::LeftButton);
        // Looked at right after the click with no wait, so a query started by this save would
        // still be seen running against the silent service.
        EXPECT_FALSE(w.logica().ConsultandoCep());
        EXPECT_EQ(c.prompter.texts(), QStringList());
        EXPECT_EQ(w.barra()->Estado()->text(), "Navegando...");
    }
}

// The help button shows this screen's topic in the program's on-line help window.
TEST(TCad_UsuarioWindow, HelpButtonOpensTheScreensTopicInTheHelpWindow)
{
    CadastroUsuario c;
    // The address ends at the parameter, and the screen appends its own topic number, 47, to it.
    c.ctx.EnderecoAjuda = QStringLiteral("http://127.0.0.1:9/index.asp?INDICE=");
    QList<QUrl> ajuda;
    // Takes the place of the real opener, so no browser starts; returning true reports the page as
    // opened.
    setAbridorAjudaOnline([&ajuda](const QUrl &u) {
        ajuda << u;
        return true;
    });
    TCad_UsuarioWindow w(c.ctx);
    w.botao(QStringLiteral("Ajuda"))->click();
    // The opener is shared by the whole program and holds a reference to the local list, so it is
    // replaced before the list goes out of scope.
    setAbridorAjudaOnline({});
    EXPECT_EQ(ajuda, QList<QUrl>{QUrl(QStringLiteral("http://127.0.0.1:9/index.asp?INDICE=47"))});
    EXPECT_TRUE(c.prompter.shown.empty()) << c.prompter.texts().join(u'|').toStdString();
}

// Goes from browsing to inserting and back by cancelling; the state label, the password box and
// the fingerprint button must change together at each step.
TEST(TCad_UsuarioWindow, PasswordBoxAndMeterFollowTheRecord)
{
    CadastroUsuario c;
    TCad_UsuarioWindow w(c.ctx);
    w.show();
    EXPECT_EQ(w.barra()->Estado()->text(), "Navegando...");
    EXPECT_FALSE(w.caixaSenha()->isEnabled());
    EXPECT_EQ(w.caixaSenha()->text().size(), 10) << "a filler that is never stored";
    w.barra()->acao(AcoesCadastro::Incluir)->trigger();
    EXPECT_EQ(w.barra()->Estado()->text(), "Incluindo...");
    EXPECT_TRUE(w.caixaSenha()->isEnabled());
    EXPECT_TRUE(w.caixaSenha()->text().isEmpty());
    // The cases differ by one trait each: from the first to the second one more letter raises 65
    // to 75, and from the first to the third the missing capital lowers 65 to 40.
    const struct {
        const char *texto;
        const char *rotulo;
    } casos[] = {{"Abcdef1", "Média 65%"}, {"Abcdefg1", "Boa 75%"}, {"abcdef1", "Regular 40%"}};
    for (const auto &caso : casos) {
        // The keys typed are added to what the box holds, so without clearing it the second case
        // would be rated on both passwords joined.
        w.caixaSenha()->clear();
        digita(w.caixaSenha(), QString::fromUtf8(caso.texto));
        // The logic holds the text after the last key, while the focus has not left the box.
        EXPECT_EQ(w.logica().senha(), QString::fromUtf8(caso.texto));
        EXPECT_EQ(w.forcaSenha()->text(), QString::fromUtf8(caso.rotulo));
    }
    EXPECT_FALSE(w.botao("Cadastrar Digital")->isEnabled()) << "only while browsing";
    // Cancelling asks for confirmation inside the trigger call, so the answer has to be queued
    // first.
    c.prompter.answers = {Prompter::mrYes};
    w.barra()->acao(AcoesCadastro::Cancelar)->trigger();
    EXPECT_TRUE(w.botao("Cadastrar Digital")->isEnabled());
    EXPECT_EQ(w.logica().codigoAtual(), 1);
}

// Each change of tab opens the data set of the tab entered; the parameters' one is also closed on
// leaving, which is checked after moving to the listing.
TEST(TCad_UsuarioWindow, TabsOpenTheirLists)
{
    CadastroUsuario c;
    TCad_UsuarioWindow w(c.ctx);
    w.show();
    w.abas()->setCurrentIndex(int(TCad_Usuario::Aba::Parametros));
    EXPECT_TRUE(w.logica().Parametros.active());
    w.botao("Recuperar Parametros")->click();
    EXPECT_EQ(w.logica().Parametros.recordCount(), 21);
    w.abas()->setCurrentIndex(int(TCad_Usuario::Aba::Listagem));
    EXPECT_FALSE(w.logica().Parametros.active());
    EXPECT_TRUE(w.logica().Erros.active());
    w.abas()->setCurrentIndex(int(TCad_Usuario::Aba::OutrosDados));
    EXPECT_TRUE(w.logica().LogUsuario.active());
    EXPECT_TRUE(c.prompter.texts().contains("Parametros do Usuário Gerados com sucesso!"));
}

// The listing tab's log button opens the log filter for the user shown on the "Cadastro" tab.
TEST(TCad_UsuarioWindow, LogListButtonOpensTheFilterForTheShownUser)
{
    CadastroUsuario c;
    TCad_UsuarioWindow w(c.ctx);
    w.show();
    w.abas()->setCurrentIndex(int(TCad_Usuario::Aba::Listagem));
    ASSERT_NE(w.botao("Lista de Aniversariantes"), nullptr);
    ASSERT_NE(w.botao("Lista por Departamentos"), nullptr);
    int codigo = -1;
    // The click below blocks in the filter's modal loop. This timer, queued beforehand, fires
    // inside that loop, reads the user and closes the filter; queued after the click, it would
    // never run. If no filter opens, codigo stays -1 and the comparison fails.
    QTimer::singleShot(0, [&codigo] {
        if (auto *filtro = qobject_cast<TFiltroTelaLogWindow *>(QApplication::activeModalWidget())) {
            codigo = filtro->logica().codUsuario;
            filtro->reject();
        }
    });
    w.botao("Lista de Log")->click();
    EXPECT_EQ(codigo, w.logica().codigoAtual());
}

} // namespace

namespace {

// Sends the double-click event alone, without the presses and releases a real mouse gives around
// it, so only the double-click handling is exercised.
void duploClique(QWidget *w)
{
    QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

TEST(TCad_UsuarioWindow, DoubleClicksOnTheTopBarAndOnThePhotograph)
{
    CadastroUsuario c;
    TCad_UsuarioWindow w(c.ctx);
    w.show();
    duploClique(w.findChild<QLabel *>("BarraTopo"));
    // Stops the test when nothing was shown, since the next line indexes the first message.
    ASSERT_EQ(c.prompter.shown.size(), 1u);
    EXPECT_TRUE(c.prompter.shown[0].text.contains("\"employee_id\": \"1\""));

    const QString arquivo = QDir(c.dbs.folder()).filePath("foto.bmp");
    QImage imagem(8, 8, QImage::Format_RGB32);
    imagem.fill(Qt::red);
    ASSERT_TRUE(imagem.save(arquivo, "BMP"));
    // Queued before the double click, because the file is asked for while that event is being
    // handled.
    c.prompter.files = {arquivo};
    duploClique(w.findChild<QLabel *>("Foto"));
    EXPECT_EQ(w.logica().Usuario.state(), Dataset::State::Edit);
    EXPECT_FALSE(w.findChild<QLabel *>("Foto")->pixmap().isNull()) << "the photograph is shown";
    w.barra()->acao(AcoesCadastro::Salvar)->trigger();
    // The stored length equals the file's size on disk, so the picture goes into the column at its
    // full file length and not as the decoded pixels.
    EXPECT_EQ(c.fatura("SELECT OCTET_LENGTH(FOTO) FROM USUARIOS WHERE CODIGO = 1").toInt(), QFileInfo(arquivo).size());
}

TEST(TCad_UsuarioWindow, LetterInTheProfessionalBoxOpensItsLookup)
{
    CadastroUsuario c;
    TCad_UsuarioWindow w(c.ctx);
    w.show();
    QString tipo;
    // Stands in for the lookup screen: it records which lookup was asked for and picks code 1 at
    // once.
    w.logica().escolhe = [&tipo](const QString &t) -> std::optional<QVariant> {
        tipo = t;
        return 1;
    };
    // The box is found by the field it is bound to, so this test does not depend on its object
    // name.
    QLineEdit *medico = nullptr;
    for (QLineEdit *e : w.findChildren<QLineEdit *>())
        if (FieldBinder::boundField(e) && FieldBinder::boundField(e)->fieldName() == "MEDICO")
            medico = e;
    ASSERT_NE(medico, nullptr);
    digita(medico, "c");
    EXPECT_EQ(tipo, "Medicos");
    EXPECT_EQ(w.logica().Usuario.state(), Dataset::State::Edit);
    // The chosen code lands in the field itself, with the record already put in edit.
    EXPECT_EQ(w.logica().Usuario.fieldByName("MEDICO").asInteger(), 1);
}

// The professional's code typed over the box's text as users do: a click, Ctrl+A, the digits,
// Tab. Ctrl+A selects (it is no letter typed) and opens no lookup; the code is written.
TEST(TCad_UsuarioWindow, CtrlAInTheProfessionalBoxSelectsForTheCodeTyped)
{
    CadastroUsuario c;
    TCad_UsuarioWindow w(c.ctx);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    ASSERT_TRUE(w.logica().LocalizaUsuario(QStringLiteral("2")));
    QStringList consultas;
    // Returns no choice, as when the user closes the lookup, so a lookup opened by mistake leaves
    // the field alone and shows only in the list.
    w.logica().escolhe = [&consultas](const QString &t) -> std::optional<QVariant> {
        consultas << t;
        return std::nullopt;
    };
    auto *medico = w.findChild<QLineEdit *>(QStringLiteral("MEDICO"));
    ASSERT_NE(medico, nullptr);
    // the professional the code names, for the box's check as it is left
    const QString codigo = c.fatura(QStringLiteral("SELECT FIRST 1 A_MEDICOS FROM MEDICOS ORDER BY A_MEDICOS DESC")).toString();
    ASSERT_FALSE(codigo.isEmpty());
    // Describes whatever code it is given with the same name, so the check on leaving the box
    // finds a professional.
    struct Profissionais : ConsultaFixa {
        std::optional<QVariantMap> describe(const LookupRequest &, const QVariant &) override
        {
            return QVariantMap{{QStringLiteral("A_NOME"), QStringLiteral("DRA. ANA LIMA")}};
        }
    } profissionais;
    c.prompter.shown.clear();
    QTest::mouseClick(medico, Qt::LeftButton);
    QTest::keyClick(medico, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(medico, codigo);
    // Equal only if the selection was replaced; had Ctrl+A not selected, the digits would have
    // been added to the text already there.
    EXPECT_EQ(medico->text(), codigo);
    QTest::keyClick(medico, Qt::Key_Tab);
    EXPECT_EQ(consultas, QStringList()) << "Ctrl+A opened the professionals' lookup";
    EXPECT_EQ(c.prompter.texts(), QStringList());
    EXPECT_EQ(w.logica().Usuario.fieldByName("MEDICO").asString(), codigo);
    // a letter typed still opens it
    QTest::mouseClick(medico, Qt::LeftButton);
    // The list was empty until here, so exactly one entry shows that this single letter opened the
    // lookup once.
    QTest::keyClick(medico, Qt::Key_M);
    EXPECT_EQ(consultas, QStringList{QStringLiteral("Medicos")});
}

} // namespace
