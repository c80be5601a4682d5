// The own-password window on copies of the demo databases: each refusal with its text and
// nothing written, and a change that the next login accepts. Also the window the first
// activation of the main window shows when the user's record asks for a new password.

#include "SessaoUsuario.h"

#include "shell/RegrasSenha.h"
#include "shell/TAlteraSenha.h"
#include "shell/TAlteraSenhaWindow.h"
#include "shell/TPrincipalWindow.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

namespace {

TEST(RegrasSenha, EachRuleInItsOrder)
{
    // An empty falha means the password passes. The rules are tried in order and the first broken
    // one answers: an empty password lacks everything but is told about the number, and a1, with
    // number and letter, gets as far as the length. The letter rule is met by a character that is
    // not a digit, so 1234567 followed by ! or by a space passes. Spaces count towards the length
    // too. Forty characters pass and 41 do not; ABCDEFG1 differs from abcdefg1 because case
    // counts.
    const struct {
        const char *nova;
        const char *antiga;
        const char *falha;
    } casos[] = {
        {"abcdefg1", "", ""},
        {"1234567!", "", ""},
        {"1234567 ", "", ""},
        {"abcdefgh", "", "Senha deve possuir no mínimo um núumero"},
        {"", "", "Senha deve possuir no mínimo um núumero"},
        {"12345678", "", "Senha deve possuir no mínimo uma letra"},
        {"a1", "", "Senha deve possuir no mínimo 8 digitos"},
        {" a1     ", "", ""},
        {"abcdefghij1234567890abcdefghij1234567890", "", ""},
        {"abcdefghij1234567890abcdefghij1234567890X", "", "Senha deve possuir no máximo 40 digitos"},
        {"abcdefg1", "abcdefg1", "Senha deve ser diferente da antiga"},
        {"ABCDEFG1", "abcdefg1", ""},
    };
    for (const auto &c : casos)
        EXPECT_EQ(RegrasSenha(QString::fromUtf8(c.nova), QString::fromUtf8(c.antiga)), QString::fromUtf8(c.falha))
            << c.nova;
}

TEST(TAlteraSenha, EachRefusalShowsItsTextAndWritesNothing)
{
    // A wrong old password or a confirmation that differs is an Error, a broken password rule a
    // Warning. The old password is compared with case: Farmacia1 is not farmacia1.
    const struct {
        const char *antiga;
        const char *nova;
        const char *confirma;
        Prompter::Kind tipo;
        const char *texto;
    } casos[] = {
        {"Farmacia1", "nova12345", "nova12345", Prompter::Kind::Error, "Senha antiga não confere."},
        {"", "nova12345", "nova12345", Prompter::Kind::Error, "Senha antiga não confere."},
        {"farmacia1", "nova12345", "nova12346", Prompter::Kind::Error, "Senhas não coincidem."},
        {"farmacia1", "novasenha", "novasenha", Prompter::Kind::Warning, "Senha deve possuir no mínimo um núumero"},
        {"farmacia1", "12345678", "12345678", Prompter::Kind::Warning, "Senha deve possuir no mínimo uma letra"},
        {"farmacia1", "nova1", "nova1", Prompter::Kind::Warning, "Senha deve possuir no mínimo 8 digitos"},
        {"farmacia1", "", "", Prompter::Kind::Warning, "Senha deve possuir no mínimo um núumero"},
        {"farmacia1", "farmacia1", "farmacia1", Prompter::Kind::Warning, "Senha deve ser diferente da antiga"},
    };
    Sessao s;
    // The stored password satisfies the rules itself. The demo password farmacia has no number, so
    // reusing it in the last case would stop at that rule and not reach the one about the old
    // password.
    executa(s.dbs.fatura(), QStringLiteral("UPDATE USUARIOS SET SENHA = 'farmacia1', SOLICITASENHA = 'S' WHERE CODIGO = 2"));
    s.abre(2);
    TAlteraSenha altera(s.ctx);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        // One window serves all the cases, so a refusal has to leave it usable, and the messages
        // are emptied for the count of one to hold.
        s.prompter.shown.clear();
        altera.SenhaAntiga = QString::fromUtf8(c.antiga);
        altera.NovaSenha = QString::fromUtf8(c.nova);
        altera.ConfirmaSenha = QString::fromUtf8(c.confirma);
        EXPECT_THROW(altera.AlterarClick(), SilentAbort);
        ASSERT_EQ(s.prompter.shown.size(), 1u);
        EXPECT_EQ(s.prompter.shown[0].text, QString::fromUtf8(c.texto));
        EXPECT_EQ(s.prompter.shown[0].kind, c.tipo);
        EXPECT_FALSE(altera.fechada());
        // No edit may be left pending on the user's record, or a later post could still write the
        // refused password.
        EXPECT_EQ(s.dados->Vendedor().state(), Dataset::State::Browse);
    }
    EXPECT_EQ(s.senha(2), "farmacia1");
    EXPECT_EQ(le(s.dbs.fatura(), QStringLiteral("SELECT SOLICITASENHA FROM USUARIOS WHERE CODIGO = 2")).toString(), "S");
}

TEST(TAlteraSenha, TheNewPasswordIsStoredAndTheNextLoginTakesIt)
{
    Sessao s;
    executa(s.dbs.fatura(), QStringLiteral("UPDATE USUARIOS SET SOLICITASENHA = 'S' WHERE CODIGO = 2"));
    s.abre(2);
    // Another user's row under the cursor: the change still goes to the logged user.
    ficaNoUsuario(*s.dados, 3);
    TAlteraSenha altera(s.ctx);
    int fechou = 0;
    QObject::connect(&altera, &TAlteraSenha::fechar, [&fechou] { ++fechou; });
    altera.SenhaAntiga = QStringLiteral("farmacia");
    // The apostrophe would end a quoted SQL text early, so reading the password back whole shows
    // the value was carried intact; the space is kept as well.
    altera.NovaSenha = altera.ConfirmaSenha = QStringLiteral("Farm'acia 2026");
    ASSERT_DB(altera.AlterarClick());
    EXPECT_TRUE(s.prompter.shown.empty()) << s.prompter.texts().join('\n').toStdString();
    EXPECT_TRUE(altera.fechada());
    EXPECT_EQ(fechou, 1);
    EXPECT_EQ(s.senha(2), "Farm'acia 2026") << "committed: another attachment reads it";
    EXPECT_EQ(s.senha(3), "enfermagem");
    // The request is withdrawn together with the change, so the next login does not ask again.
    EXPECT_EQ(le(s.dbs.fatura(), QStringLiteral("SELECT SOLICITASENHA FROM USUARIOS WHERE CODIGO = 2")).toString(), "N");

    EXPECT_TRUE(s.loga(2, QStringLiteral("Farm'acia 2026")));
    s.prompter.shown.clear();
    EXPECT_FALSE(s.loga(2, QStringLiteral("farmacia")));
}

TEST(TAlteraSenhaWindow, ShownAfterALoginThatAsksForIt_ClosesOnlyAfterTheChange)
{
    SessaoJanela s;
    executa(s.dbs.fatura(), QStringLiteral("UPDATE USUARIOS SET SOLICITASENHA = 'S' WHERE CODIGO = 3"));
    s.abreJanela(3);
    // Has to come before ativa, because the first activation is what shows the window.
    TAlteraSenhaWindow::instala(*s.janela);
    ASSERT_DB(s.ativa());
    TPrincipalWindow &janela = *s.janela;

    auto *altera = janela.findChild<TAlteraSenhaWindow *>();
    ASSERT_NE(altera, nullptr);
    EXPECT_TRUE(altera->isVisible());
    EXPECT_FALSE(altera->isModal());
    EXPECT_EQ(altera->windowTitle(), "   Alterar Senha");
    EXPECT_TRUE(altera->windowFlags() & Qt::WindowStaysOnTopHint);
    // close() returns false when the window ignores the close event; reject() is the other way out
    // of a dialog, the one Esc takes, and has to be blocked separately.
    EXPECT_FALSE(altera->close()) << "no way out but a change";
    altera->reject();
    EXPECT_TRUE(altera->isVisible());

    altera->SenhaAntiga()->setText(QStringLiteral("enfermagem"));
    altera->NovaSenha()->setText(QStringLiteral("plantao2026"));
    altera->ConfirmaSenha()->setText(QStringLiteral("plantao2026"));
    altera->findChild<QPushButton *>(QStringLiteral("Alterar"))->click();
    EXPECT_TRUE(s.prompter.shown.empty()) << s.prompter.texts().join('\n').toStdString();
    EXPECT_FALSE(altera->isVisible());
    EXPECT_EQ(s.senha(3), "plantao2026");
    EXPECT_TRUE(s.loga(3, QStringLiteral("plantao2026")));
}

} // namespace
