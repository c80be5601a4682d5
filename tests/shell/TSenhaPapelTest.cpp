// The signature dialog on copies of the demo databases: who is selected when it opens, the
// password check, codes of users who may not sign, the fingerprint path, and the dialog shown
// modally as a signing screen shows it.

#include "SessaoUsuario.h"

#include "core/ServicosExternos.h"
#include "core/TSGBD.h"
#include "data/DbError.h"
#include "shell/TSenhaPapel.h"
#include "shell/TSenhaPapelWindow.h"
#include "support/LeitorDigitalFalso.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// A user outside the demo: code 4, ATIVO as given.
void criaUsuario(Sessao &s, const QString &nome, const QString &senha, const QString &ativo)
{
    // Called before the session opens, so the user is there when the lists are read. A null
    // `ativo` is written as SQL NULL, while an empty but non-null string is written as '', a
    // different state. The three values are substituted in one pass, so a "%" inside one of them
    // is left alone.
    executa(s.dbs.fatura(), QStringLiteral("INSERT INTO USUARIOS (A_CPF, A_NOME, APELIDO, SENHA, ATIVO, DEPTO) "
                                     "VALUES ('11144477735', '%1', 'X', '%2', %3, 2)")
                          .arg(nome, senha, ativo.isNull() ? QStringLiteral("NULL") : u'\'' + ativo + u'\''));
}

TEST(TSenhaPapel, OpensOnTheLoggedUserAndConfirmsOnlyTheExactPassword)
{
    Sessao s;
    s.abre(2);
    TSenhaPapel papel(s.ctx);
    // Sets up a choice that FormActivate must override: user 2 is logged in, so 2 is selected
    // afterwards, not 3.
    papel.SelecionaUsuario(3);
    papel.x_Usuario = QStringLiteral("3");
    papel.FormActivate();
    EXPECT_EQ(papel.selecionado(), 2) << "the caller's choice gives way to the logged user";
    EXPECT_EQ(papel.w_Codigo(), "2");
    EXPECT_EQ(papel.usuarios().size(), 3);

    // Wrong case and a trailing blank are refused with a message. An empty box is refused
    // silently, as this user has a stored password.
    const struct {
        const char *senha;
        QStringList mensagens;
    } erradas[] = {
        {"FARMACIA", {"Senha Inválida"}},
        {"farmacia ", {"Senha Inválida"}},
        {"", {}},
    };
    for (const auto &c : erradas) {
        s.prompter.shown.clear();
        papel.setPassword(QString::fromUtf8(c.senha));
        papel.OkClick();
        EXPECT_EQ(s.prompter.texts(), c.mensagens) << c.senha;
        EXPECT_EQ(papel.resultado(), TSenhaPapel::Nenhum) << c.senha;
        EXPECT_EQ(papel.Password(), "") << c.senha;
    }

    papel.setPassword(QStringLiteral("farmacia"));
    papel.OkClick();
    EXPECT_EQ(papel.resultado(), TSenhaPapel::Ok);
    EXPECT_EQ(papel.UsuarioCODIGO(), 2);

    // Another signer chosen by name.
    papel.FormActivate();
    papel.DBLookupComboBox1Click(3);
    EXPECT_EQ(papel.w_Codigo(), "3");
    papel.setPassword(QStringLiteral("enfermagem"));
    papel.OkClick();
    EXPECT_EQ(papel.resultado(), TSenhaPapel::Ok);
    EXPECT_EQ(papel.UsuarioCODIGO(), 3);

    // Blocked after the list was read: the right password no longer signs.
    papel.FormActivate();
    papel.DBLookupComboBox1Click(3);
    // Written behind the dialog's back, after its list was loaded. The refusal shows that OkClick
    // goes by the user's present state, not by the list.
    executa(s.dbs.fatura(), QStringLiteral("UPDATE USUARIOS SET ATIVO = 'B' WHERE CODIGO = 3"));
    s.prompter.shown.clear();
    papel.setPassword(QStringLiteral("enfermagem"));
    papel.OkClick();
    EXPECT_EQ(papel.resultado(), TSenhaPapel::Nenhum);
    EXPECT_EQ(s.prompter.texts(), QStringList{"Senha Inválida"});
}

TEST(TSenhaPapel, CodeOfAUserWhoMayNotSignClearsTheSelectionAndThePassword)
{
    // In the first two cases code 4 is the user created below, blocked or cancelled. In the last
    // that user is active, but the code typed belongs to nobody.
    const struct {
        const char *ativo;
        const char *codigo;
        const char *aviso;
    } casos[] = {
        {"B", "4", "Cadastro de usuário Bloqueado!"},
        {"N", "4", "Cadastro de usuário Cancelado!"},
        {"S", "99", "Usuário não Encontrado!"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.ativo);
        Sessao s;
        criaUsuario(s, QStringLiteral("ZÉ BLOQUEADO"), QStringLiteral("ze12345"), QString::fromUtf8(c.ativo));
        s.abre(2);
        TSenhaPapel papel(s.ctx);
        papel.FormActivate();
        // Typed for user 2 before the code changes, so the test can see that it does not survive
        // into the failed selection.
        papel.setPassword(QStringLiteral("farmacia"));
        papel.setCodigo(QString::fromUtf8(c.codigo));
        papel.w_CodigoExit();
        EXPECT_EQ(s.prompter.texts(), QStringList{QString::fromUtf8(c.aviso)});
        EXPECT_EQ(s.prompter.shown[0].kind, Prompter::Kind::Warning);
        EXPECT_EQ(papel.selecionado(), 0);
        EXPECT_EQ(papel.w_Codigo(), "");
        EXPECT_EQ(papel.Password(), "");

        // The previous user's password no longer signs for anyone.
        s.prompter.shown.clear();
        // Still the right password for user 2, but with nobody selected it must match no one, and
        // the signer's code stays 0.
        papel.setPassword(QStringLiteral("farmacia"));
        papel.OkClick();
        EXPECT_EQ(papel.resultado(), TSenhaPapel::Nenhum);
        EXPECT_EQ(s.prompter.texts(), QStringList{"Senha Inválida"});
        EXPECT_EQ(papel.UsuarioCODIGO(), 0);
    }
}

TEST(TSenhaPapel, NotANumberKeepsTheSelection_EmptyStoredPasswordSignsWithAnEmptyBox)
{
    Sessao s;
    criaUsuario(s, QStringLiteral("ANA SEM ESTADO"), QString(), QStringLiteral(""));
    s.abre(2);
    TSenhaPapel papel(s.ctx);
    papel.FormActivate();
    papel.setCodigo(QStringLiteral("2x"));
    // Text that is not a number is an error of the input itself. It is thrown rather than shown,
    // and the selection stays on user 2.
    EXPECT_THROW(papel.w_CodigoExit(), DataError);
    EXPECT_EQ(papel.selecionado(), 2);

    // The three demo users plus this one, whose ATIVO is an empty string and neither 'B' nor 'N'.
    EXPECT_EQ(papel.usuarios().size(), 4) << "an empty state is in the list";
    papel.setCodigo(QStringLiteral("4"));
    papel.w_CodigoExit();
    EXPECT_EQ(papel.selecionado(), 4);
    // The empty box equals the empty stored password, so here it signs, unlike the empty box for
    // user 2 in the first test.
    papel.setPassword(QString());
    papel.OkClick();
    EXPECT_EQ(papel.resultado(), TSenhaPapel::Ok);
    EXPECT_EQ(papel.UsuarioCODIGO(), 4);
    EXPECT_TRUE(s.prompter.shown.empty());
}

TEST(TSenhaPapel, FingerprintConfirmsAsThePasswordWouldOnlyForActiveUsers)
{
    Sessao s;
    criaUsuario(s, QStringLiteral("ANA SEM ESTADO"), QStringLiteral("ana12345"), QStringLiteral(""));
    s.abre(3);
    LeitorDigitalFalso leitor;
    {
        // Enrols two fingers: user 2, and user 4 whose state is empty. The reader must be open,
        // and `dedo` says which finger it sees next. The commit makes the prints visible to other
        // transactions while keeping this one usable.
        Transaction &tr = s.sgbd->TransFatura();
        leitor.abre();
        leitor.dedo = QStringLiteral("maria");
        GravaDigital(tr, 2, leitor.cadastra());
        leitor.dedo = QStringLiteral("ana");
        GravaDigital(tr, 4, leitor.cadastra());
        leitor.fecha();
        tr.commitRetaining();
    }
    TSenhaPapel papel(s.ctx);
    papel.FormActivate();
    ASSERT_EQ(papel.selecionado(), 3);

    // User 3 is logged in and selected, yet the finger belongs to user 2: the print decides who
    // signs, whatever the selection.
    leitor.dedo = QStringLiteral("maria");
    papel.sbDigitalClick();
    EXPECT_TRUE(s.prompter.shown.empty()) << s.prompter.texts().join('\n').toStdString();
    EXPECT_EQ(papel.resultado(), TSenhaPapel::Ok);
    EXPECT_EQ(papel.UsuarioCODIGO(), 2);
    EXPECT_FALSE(leitor.aberto);

    // "ana" is enrolled but her state is empty, so she is refused just like an unknown finger,
    // although a user in that state can sign by password. The last two cases are a failed reading
    // and a reader that does not open.
    const struct {
        const char *dedo;
        bool falhaAbertura;
        const char *mensagem;
    } casos[] = {
        {"ana", false, "Erro ao identificar usuário"},
        {"ninguem", false, "Erro ao identificar usuário"},
        {"", false, "Erro de execução"},
        {"maria", true, "Erro ao abrir dispositivo biométrico"},
    };
    for (const auto &c : casos) {
        s.prompter.shown.clear();
        // Starts again from the logged user, so the check for 3 below shows that a failed reading
        // leaves the selection alone.
        papel.FormActivate();
        leitor.dedo = QString::fromUtf8(c.dedo);
        leitor.falhaAbertura = c.falhaAbertura;
        papel.sbDigitalClick();
        EXPECT_EQ(s.prompter.texts(), QStringList{QString::fromUtf8(c.mensagem)}) << c.dedo;
        EXPECT_EQ(papel.resultado(), TSenhaPapel::Nenhum) << c.dedo;
        EXPECT_EQ(papel.selecionado(), 3) << c.dedo;
    }
}

TEST(TSenhaPapelWindow, ShownModallyByASigningScreen)
{
    Sessao s;
    s.abre(2);
    TSenhaPapelWindow &senha = TSenhaPapelWindow::instancia(s.ctx, nullptr);
    EXPECT_EQ(&TSenhaPapelWindow::instancia(s.ctx, nullptr), &senha) << "one instance for the program";
    EXPECT_EQ(senha.windowTitle(), "Senha");
    senha.logica().setPassword(QString());
    int resultado = -1;
    // Queued before exec(), which blocks until the dialog ends; the steps therefore run inside the
    // dialog's own loop.
    QTimer::singleShot(0, &senha, [&] {
        EXPECT_EQ(senha.w_Codigo()->text(), "2");
        EXPECT_EQ(senha.DBLookupComboBox1()->currentText(), "MARIA FARMACÊUTICA");
        senha.Password()->setText(QStringLiteral("errada"));
        senha.findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
        EXPECT_EQ(senha.Password()->text(), "") << "wrong: cleared, still open";
        EXPECT_TRUE(senha.isVisible());
        senha.Password()->setText(QStringLiteral("farmacia"));
        // The right password ends the dialog, which lets exec() return with the result checked
        // below.
        senha.findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
    });
    resultado = senha.exec();
    EXPECT_EQ(resultado, TSenhaPapel::Ok);
    EXPECT_EQ(senha.logica().UsuarioCODIGO(), 2);
    EXPECT_EQ(s.prompter.texts(), QStringList{"Senha Inválida"});
    // The instance outlives the test unless deleted, and it was created with this session's
    // context, which goes away when the test ends.
    delete &senha;
}

} // namespace
