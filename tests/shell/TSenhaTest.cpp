// The login rules on copies of the demo databases (users 1 "admin", 2 "farmacia" with
// registration number 12345, 3 "enfermagem"), and the login window driven by keys offscreen.

#include "shell/AmbientePrincipal.h"

#include "core/FuncoesBanco.h"
#include "core/LeitorDigital.h"
#include "core/ServicosExternos.h"
#include "data/Dataset.h"
#include "data/DbError.h"
#include "shell/TSenha.h"
#include "shell/TSenhaFalhas.h"
#include "shell/TSenhaWindow.h"
#include "support/LdapStub.h"
#include "support/LeitorDigitalFalso.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <atomic>
#include <thread>

namespace {

using Controle = TSenha::Controle;
using Tecla = TSenha::Tecla;

// The program started on stock 1 over the demo databases, and a login window's rules. The
// server clock reads today at noon unless a test moves it.
struct Login : AmbientePrincipal {
    // Opens the program, then the login rules, in the order a start-up needs. The replaceable
    // functions are set before FormCreate and FormShow, so those already use the fixed clock and
    // user name. Rows a test needs at opening must be written before this call.
    void abre()
    {
        inicia({QStringLiteral("1")});
        // Taken from the server, as the tests write dates with the server's CURRENT_DATE and both
        // must mean the same day.
        hoje = DataHoraServidor().date();
        senha = std::make_unique<TSenha>(ctx);
        // Evaluated at each call, so a test may set `agora` after opening; while it is invalid the
        // clock stands at noon.
        senha->Agora = [this] { return agora.isValid() ? agora : QDateTime(hoje, QTime(12, 0)); };
        senha->NomeUsuarioSistema = [] { return QStringLiteral("operador"); };
        senha->EscondeBarraAtalho = [this] { ++barraEscondida; };
        senha->FormCreate();
        senha->FormShow();
    }

    // Chooses the user in the name list (no checks run) and types the password.
    void escolhe(int codigo, const QString &texto)
    {
        senha->DBLookupComboBox1Click(codigo);
        senha->setSenha(texto);
        // The focus is part of the rules: a click on Logar from the code box only moves to the
        // password, so it is set here to make the next click a real attempt.
        senha->setFoco(Controle::Senha);
    }

    // Types the code and leaves the box, as the keyboard does.
    void digitaCodigo(const QString &codigo)
    {
        senha->setFoco(Controle::Codigo);
        senha->setCodigo(codigo);
        // The focus moves on before the exit handler runs, as when the keyboard leaves the box.
        // The handler then sends it to the password, or back to the code if the user is refused.
        senha->setFoco(Controle::Nome);
        senha->w_CodigoExit();
    }

    void enter() { senha->FormKeyDown(Tecla::Enter); }

    // The user whose row the data module holds now, which can differ from what the login window's
    // own fields say.
    int vendedor() { return dados->Vendedor().fieldByName("CODIGO").asInteger(); }
    QString ativo(int codigo)
    {
        // Reads the stored flag from the database rather than any copy held by the program.
        return le(dbs.fatura(), QStringLiteral("SELECT ATIVO FROM USUARIOS WHERE CODIGO = %1").arg(codigo)).toString();
    }
    QString data(int dias) const { return hoje.addDays(dias).toString(QStringLiteral("yyyy-MM-dd")); }

    // A new login window over the same program, as after a restart.
    struct Janela {
        explicit Janela(Login &l)
        {
            // Replaces the window held by the fixture: the new rules are built first and the old
            // ones destroyed on assignment. The window belongs to `l.senha`, so it lives on after
            // this object leaves its scope.
            l.senha = std::make_unique<TSenha>(l.ctx);
            l.senha->Agora = [&l] { return QDateTime(l.hoje, QTime(12, 0)); };
            l.senha->FormCreate();
            l.senha->FormShow();
        }
    };

    QDate hoje;
    QDateTime agora;
    // Counts the calls made to hide the shortcut bar.
    int barraEscondida = 0;
    std::unique_ptr<TSenha> senha;
};

TEST(TSenhaCodigo, SixCharactersAreCutToFiveAndOneLeadingZeroGoes)
{
    // Cutting comes before the zero: "012345" becomes "01234" and then "1234". A single zero goes,
    // so "00123" keeps its second one, yet a code made of zeros comes out empty.
    const char *const casos[][2] = {
        {"012345", "1234"}, {"12345", "12345"}, {"123456", "12345"}, {"0123", "123"},
        {"02", "2"},        {"2", "2"},         {"000000", ""},      {"00123", "0123"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(TSenha::CodigoNormalizado(QLatin1String(c[0])), QLatin1String(c[1])) << c[0];
}

TEST(TSenhaCodigo, FindsByCodeThenByRegistrationNumber)
{
    Login a;
    // A registration number of 1234 is what "012345" turns into, so this user shows that the
    // normalised text is searched, not the text as typed.
    executa(a.dbs.fatura(), QStringLiteral("INSERT INTO USUARIOS (A_CPF, A_NOME, APELIDO, SENHA, ATIVO, DEPTO, MATRICULA, "
                                     "EXPIRA, HORAINICIO, HORAFIM) VALUES ('11144477735', 'CARLOS ALMOXARIFE', "
                                     "'CARLOS', 'estoque', 'S', 4, 1234, CURRENT_DATE + 100, '00:00', '23:59')"));
    // The database assigns the code, so it is read back instead of assumed.
    const int carlos = le(a.dbs.fatura(), QStringLiteral("SELECT CODIGO FROM USUARIOS WHERE MATRICULA = 1234")).toInt();
    ASSERT_DB(a.abre());

    struct Caso {
        const char *digitado;
        const char *caixa;
        int usuario;
    };
    const Caso casos[] = {
        {"012345", "1234", carlos}, // registration 1234, not Maria's 12345
        {"12345", "12345", 2},
        {"3", "3", 3},
        {"02", "2", 2},
    };
    for (const Caso &c : casos) {
        ASSERT_DB(a.digitaCodigo(QLatin1String(c.digitado)));
        EXPECT_EQ(a.senha->w_Codigo(), QLatin1String(c.caixa)) << c.digitado;
        EXPECT_EQ(a.vendedor(), c.usuario) << c.digitado;
        EXPECT_EQ(a.senha->selecionado(), c.usuario) << c.digitado;
        EXPECT_EQ(a.senha->foco(), Controle::Senha) << c.digitado;
    }
    EXPECT_TRUE(a.prompter.shown.empty()) << a.prompter.texts().join(" | ").toStdString();

    // After normalising, 777 matches neither a code nor a registration number. The message is
    // shown first and the silent exception then ends the handling, leaving the window open on the
    // code box.
    EXPECT_THROW(a.digitaCodigo(QStringLiteral("777")), SilentAbort);
    EXPECT_EQ(a.prompter.texts(), QStringList{QStringLiteral("Usuário não Encontrado!")});
    EXPECT_EQ(a.senha->foco(), Controle::Codigo);
    EXPECT_FALSE(a.senha->fechada());
}

TEST(TSenhaValidade, ExpiryDateIsCheckedAgainstTheServersDay)
{
    struct Caso {
        int dias; // EXPIRA from today; 9999: empty
        bool entra;
        QStringList mensagens;
    };
    // The access ends on the date itself: 0 days is refused just like a past or an empty date.
    // With 4 days left the user enters with a warning, and with 6 there is none.
    const Caso casos[] = {
        {0, false, {QStringLiteral("Seu acesso expirou. Entre em contato com o Administrador")}},
        {9999, false, {QStringLiteral("Seu acesso expirou. Entre em contato com o Administrador")}},
        {-3, false, {QStringLiteral("Seu acesso expirou. Entre em contato com o Administrador")}},
        {4, true, {QStringLiteral("Seu acesso expira em %1. Qualquer dúvida: entre em contato com o CPD")}},
        {6, true, {}},
    };
    for (const Caso &c : casos) {
        Login a;
        executa(a.dbs.fatura(), c.dias == 9999 ? QStringLiteral("UPDATE USUARIOS SET EXPIRA = NULL WHERE CODIGO = 3")
                                         : QStringLiteral("UPDATE USUARIOS SET EXPIRA = CURRENT_DATE + %1 WHERE CODIGO = 3")
                                               .arg(c.dias));
        ASSERT_DB(a.abre());
        QStringList esperadas = c.mensagens;
        // The warning carries a %1 for the date, which depends on the day of the run and so can be
        // filled in only after opening.
        if (!esperadas.isEmpty() && esperadas[0].contains(u'%'))
            esperadas[0] = esperadas[0].arg(a.hoje.addDays(c.dias).toString(QStringLiteral("dd/MM/yyyy")));

        // An accepted user is checked twice, on leaving the code box and on the click, so a
        // warning is expected twice with different endings.
        if (c.entra) {
            ASSERT_DB(a.digitaCodigo(QStringLiteral("3")));
            a.senha->setSenha(QStringLiteral("enfermagem"));
            ASSERT_DB(a.senha->LogarClick());
            // The click checks again, with the tail of its own path.
            if (!esperadas.isEmpty())
                esperadas << QString(esperadas[0]).replace(
                    QStringLiteral("o CPD"), QStringLiteral("o Adminsitrador do Sistema"));
            EXPECT_EQ(a.senha->resultado(), TSenha::Ok) << c.dias;
            EXPECT_FALSE(a.ctx.encerramentoPedido) << c.dias;
        } else {
            // A refusal on leaving the code box is final: the window is cancelled and the program
            // is asked to end, before any password.
            EXPECT_THROW(a.digitaCodigo(QStringLiteral("3")), SilentAbort) << c.dias;
            EXPECT_EQ(a.senha->resultado(), TSenha::Cancela) << c.dias;
            EXPECT_TRUE(a.ctx.encerramentoPedido) << c.dias;
            EXPECT_EQ(a.encerramentos, 1) << c.dias;
        }
        EXPECT_EQ(a.prompter.texts(), esperadas) << c.dias;
    }
}

TEST(TSenhaValidade, WorkingHoursAndTheTailOfEachPath)
{
    struct Caso {
        QTime agora;
        const char *caminho;
        const char *mensagem;
    };
    // 23:59:30 is half a minute past the end at 23:59:00, and 5:59:59 is one second before the
    // start at 06:00. The same refusal is worded differently on each path, so the texts are
    // compared in full.
    const Caso casos[] = {
        {QTime(23, 59, 30), "enter",
         "Sua permissão de acesso terminou as 23:59:00. Qualquer dúvida: entre em contato com o TI"},
        {QTime(23, 59, 30), "painel",
         "Sua permissão de acesso terminou as 23:59:00. Qualquer dúvida: entre em contato com o CPD"},
        {QTime(23, 59, 30), "clique",
         "Sua permissão de acesso terminou as 23:59:00. Qualquer dúvida: entre em contato com com o Adminsitrador do "
         "Sistema"},
        {QTime(23, 59, 30), "codigo",
         "Sua permissão de acesso terminou em 23:59:00. Qualquer dúvida: entre em contato com o CPD"},
        {QTime(5, 59, 59), "enter", "Sua permissão de acesso inicia em 06:00:00. Qualquer dúvida: entre em contato com o TI"},
    };
    for (const Caso &c : casos) {
        Login a;
        executa(a.dbs.fatura(), QStringLiteral("UPDATE USUARIOS SET HORAINICIO = '06:00' WHERE CODIGO = 3"));
        ASSERT_DB(a.abre());
        // Moved after opening, so the window itself was created and shown at noon, within the
        // hours.
        a.agora = QDateTime(a.hoje, c.agora);
        const QString caminho = QLatin1String(c.caminho);
        // Four ways in: leaving the code box, Enter on the password, a key while Logar has the
        // focus, and a click. The first refuses before a password is typed; the others choose the
        // user by name, which runs no checks.
        if (caminho == u"codigo") {
            EXPECT_THROW(a.digitaCodigo(QStringLiteral("3")), SilentAbort);
        } else {
            a.escolhe(3, QStringLiteral("enfermagem"));
            if (caminho == u"enter") {
                EXPECT_THROW(a.enter(), SilentAbort);
            } else if (caminho == u"painel") {
                a.senha->setFoco(Controle::Logar);
                EXPECT_THROW(a.senha->FormKeyDown(Tecla::Outra), SilentAbort);
            } else {
                EXPECT_THROW(a.senha->LogarClick(), SilentAbort);
            }
        }
        EXPECT_EQ(a.prompter.texts(), QStringList{QString::fromUtf8(c.mensagem)}) << c.caminho;
        EXPECT_EQ(a.senha->resultado(), TSenha::Cancela) << c.caminho;
        EXPECT_TRUE(a.ctx.encerramentoPedido) << c.caminho;
    }
}

TEST(TSenhaValidade, TheAdministratorIsNeverRefusedForDateOrHours)
{
    Login a;
    // Fails both rules at once: the date was yesterday and the hours ended at 09:00, while the
    // clock is set to 23:59:30. User 1 must still get in, without a message.
    executa(a.dbs.fatura(), QStringLiteral("UPDATE USUARIOS SET EXPIRA = CURRENT_DATE - 1, HORAINICIO = '08:00', "
                                     "HORAFIM = '09:00' WHERE CODIGO = 1"));
    ASSERT_DB(a.abre());
    a.agora = QDateTime(a.hoje, QTime(23, 59, 30));
    ASSERT_DB(a.digitaCodigo(QStringLiteral("1")));
    a.senha->setSenha(QStringLiteral("admin"));
    ASSERT_DB(a.enter());
    EXPECT_EQ(a.senha->resultado(), TSenha::Ok);
    EXPECT_TRUE(a.prompter.shown.empty()) << a.prompter.texts().join(" | ").toStdString();
}

// The count lives in the main database: a restart of the program (a new login window) or
// another workstation goes on from where the last one stopped, and each user counts alone.
TEST(TSenhaTentativas, TheTenthFailureInARowBlocksTheUserAcrossRestartsLogsItAndEndsTheProgram)
{
    Login a;
    ASSERT_DB(a.abre());
    // Differs from the right password only by its capital letter. A plain wrong password does not
    // throw: it empties the box and keeps the focus there, ready for another try.
    const auto erra = [&a](int usuario, int vezes) {
        for (int i = 0; i < vezes; ++i) {
            a.escolhe(usuario, QStringLiteral("Enfermagem"));
            ASSERT_DB(a.senha->LogarClick());
            EXPECT_TRUE(a.senha->Password().isEmpty());
            EXPECT_EQ(a.senha->foco(), Controle::Senha);
        }
    };
    // User 3 now has 4 failures. The 5 of user 2 that follow leave 10 - 5 = 5, so the two counts
    // were not added together.
    erra(3, 4);
    erra(2, 5); // another user's failures are not user 3's
    EXPECT_EQ(a.prompter.texts().last(), QStringLiteral("Senha Invalida. restam 5 vezes"));

    // Restarted, and then on another workstation.
    for (int janela = 0; janela < 2; ++janela) {
        Login::Janela nova(a);
        // Three failures in the first new window and two in the second: 4 + 3 + 2 = 9, one short
        // of the block.
        erra(3, janela == 0 ? 3 : 2);
    }
    EXPECT_EQ(a.prompter.texts().last(), QStringLiteral("Senha Invalida. restam 1 vezes"));
    EXPECT_EQ(a.senha->vezes(), 9);
    EXPECT_EQ(a.ativo(3), QStringLiteral("S"));
    EXPECT_FALSE(a.ctx.encerramentoPedido);
    // Nothing is logged before the block; the row checked further down comes from the tenth
    // failure.
    EXPECT_EQ(le(a.dbs.fatura(), QStringLiteral("SELECT COUNT(*) FROM LOGUSUARIO")).toInt(), 0);
    // Remembers how many messages were shown, so the tenth failure's own can be cut out below.
    const int mensagens = int(a.prompter.shown.size());

    a.escolhe(3, QStringLiteral("enfermagen"));
    // The tenth failure does not throw either, although it blocks the user and asks the program to
    // end.
    ASSERT_DB(a.senha->LogarClick());

    // The order matters: the notice of the block comes first, then the usual count, which has
    // reached 0.
    EXPECT_EQ(a.prompter.texts().mid(mensagens),
              (QStringList{QStringLiteral("Senha Bloqueada. Entre em contato com com o Adminsitrador do Sistema"),
                           QStringLiteral("Senha Invalida. restam 0 vezes")}));
    EXPECT_EQ(a.ativo(3), QStringLiteral("B"));
    EXPECT_EQ(a.ativo(2), QStringLiteral("S"));
    // A transaction of its own, so the log is read as the database has it, not through the login's
    // objects.
    Transaction tr(a.dbs.fatura());
    Query q(tr);
    q.setSql(QStringLiteral("SELECT USUARIO, SISTEMA, ENTRADA, SAIDA, IP, VERSAO FROM LOGUSUARIO"));
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.value("USUARIO").toInt(), 3);
    EXPECT_EQ(q.value("SISTEMA").toString(), QStringLiteral("estoque"));
    EXPECT_FALSE(q.fieldByName("ENTRADA").isNull());
    EXPECT_TRUE(q.fieldByName("SAIDA").isNull());
    EXPECT_EQ(q.value("IP").toString(), QStringLiteral("10.20.30.40"));
    EXPECT_EQ(q.value("VERSAO").toString(), QStringLiteral("Estoque-2.3.4*"));
    // Exactly one row: the block is logged once, with an entry time and no exit time.
    q.next();
    EXPECT_TRUE(q.eof());
    q.close();
    EXPECT_TRUE(a.ctx.encerramentoPedido);
    EXPECT_EQ(a.encerramentos, 1);
    EXPECT_EQ(a.senha->resultado(), TSenha::Cancela);
    // The block carries the refusal from now on; an administrator who lifts it gives ten more.
    EXPECT_EQ(le(a.dbs.fatura(), QStringLiteral("SELECT COUNT(*) FROM Z_FALHAS_LOGIN WHERE USUARIO = 3")).toInt(), 0);
    // Clearing the count of the blocked user leaves the failures of user 2 as they were.
    EXPECT_EQ(le(a.dbs.fatura(), QStringLiteral("SELECT FALHAS FROM Z_FALHAS_LOGIN WHERE USUARIO = 2")).toInt(), 5);
}

// A right password ends the run of failures.
// An unknown code leaves nobody chosen: neither the first user by name, loaded when the window
// opens, nor the user of the code typed before. The password typed next is refused without
// counting against anyone, and the user can still log in.
TEST(TSenhaTentativas, APasswordAfterAnUnknownCodeCountsAgainstNobody)
{
    struct Caso {
        QStringList codigos;
        bool porEnter;
    };
    // An unknown code typed first, after a valid one, and twice in a row. A valid code loads a
    // user, whose row must not be left behind to take the blame for the next password.
    const Caso casos[] = {
        {{"99"}, true},        {{"99"}, false},       {{"1", "99"}, true},
        {{"1", "99"}, false},  {{"2", "99"}, false},  {{"3", "99", "98"}, true},
    };
    for (const Caso &c : casos) {
        const std::string nome = c.codigos.join(" then ").toStdString() + (c.porEnter ? " by Enter" : " by Logar");
        Login a;
        ASSERT_DB(a.abre());
        for (const QString &codigo : c.codigos) {
            // An unknown code throws after its message. It is caught so that the next code can be
            // typed, as a user would go on doing.
            try {
                a.digitaCodigo(codigo);
            } catch (const SilentAbort &) {
            }
        }
        EXPECT_EQ(a.senha->selecionado(), 0) << nome;
        a.senha->setSenha(QStringLiteral("errada"));
        // The refusal put the focus back on the code box, from where a click on Logar would only
        // move to the password and attempt nothing.
        a.senha->setFoco(Controle::Senha);
        if (c.porEnter) {
            ASSERT_DB(a.enter());
        } else {
            ASSERT_DB(a.senha->LogarClick());
        }
        EXPECT_FALSE(a.senha->fechada()) << nome;
        EXPECT_EQ(a.senha->vezes(), 0) << nome;
        EXPECT_EQ(a.prompter.texts().last(), QStringLiteral("Usuário não Encontrado!")) << nome;
        EXPECT_EQ(a.senha->foco(), Controle::Codigo) << nome;
        // Reads the stored counts directly, since vezes() shows only the window's own view and a
        // failure could have gone to another user.
        TSenhaFalhas falhas(a.dbs.fatura());
        for (int usuario : {1, 2, 3})
            EXPECT_EQ(falhas.contagem(usuario), 0) << nome << ", user " << usuario;

        ASSERT_DB(a.digitaCodigo(QStringLiteral("1")));
        a.senha->setSenha(QStringLiteral("admin"));
        ASSERT_DB(a.enter());
        EXPECT_EQ(a.senha->resultado(), TSenha::Ok) << nome;
    }
}

TEST(TSenhaTentativas, ALoginClearsTheCount)
{
    Login a;
    ASSERT_DB(a.abre());
    // Nine failures, one below the limit, so the user can still log in.
    for (int i = 0; i < 9; ++i) {
        a.escolhe(3, QStringLiteral("errada"));
        ASSERT_DB(a.senha->LogarClick());
    }
    a.escolhe(3, QStringLiteral("enfermagem"));
    ASSERT_DB(a.senha->LogarClick());
    ASSERT_EQ(a.senha->resultado(), TSenha::Ok);

    // A new window reads the stored count. The next failure leaves 9, so it was counted as the
    // first; had the nine been kept, it would have been the tenth and blocked the user.
    Login::Janela outra(a);
    a.escolhe(3, QStringLiteral("errada"));
    ASSERT_DB(a.senha->LogarClick());
    EXPECT_EQ(a.prompter.texts().last(), QStringLiteral("Senha Invalida. restam 9 vezes"));
    EXPECT_EQ(a.ativo(3), QStringLiteral("S"));
}

// Blocked by the flag or by a count another workstation reached: wrong and right passwords get
// the one answer, nothing is counted and a directory account's directory is not asked.
TEST(TSenhaTentativas, ABlockedUserGetsOneAnswerWhateverThePassword)
{
    // Records each bind it receives, which is how the test can tell that the directory was not
    // asked.
    LdapStub ldap;
    ldap.aceita("joao@127.0.0.1", "diretorio-2024");
    struct Caso {
        const char *nome;
        const char *sql;
    };
    // Two ways to be blocked: by the flag, or by a stored count of 10 while the flag still says
    // active.
    const Caso casos[] = {
        {"ATIVO B", "UPDATE USUARIOS SET ATIVO = 'B' WHERE CODIGO = %1"},
        {"ten failures elsewhere", "INSERT INTO Z_FALHAS_LOGIN (USUARIO, FALHAS) VALUES (%1, 10)"},
    };
    for (const Caso &c : casos) {
        for (const int usuario : {2, 3}) {
            SCOPED_TRACE(std::string(c.nome) + " user " + std::to_string(usuario));
            Login a;
            // User 3 becomes a directory account, written as domain, backslash, name; the doubled
            // backslash is one character in the stored text. User 2 keeps the password in the
            // database.
            if (usuario == 3)
                executa(a.dbs.fatura(), QStringLiteral("UPDATE USUARIOS SET USUARIOAD = '%1\\joao' WHERE CODIGO = 3").arg(ldap.dominio()));
            ASSERT_DB(a.abre());
            // Written after the window has opened, so the attempt itself must notice the block.
            executa(a.dbs.fatura(), QString::fromLatin1(c.sql).arg(usuario));
            const QString certa = usuario == 2 ? QStringLiteral("farmacia") : QStringLiteral("diretorio-2024");
            QStringList respostas;
            for (const QString &digitada : {certa, QStringLiteral("errada")}) {
                a.escolhe(usuario, digitada);
                EXPECT_THROW(a.senha->LogarClick(), SilentAbort);
                // Chosen and typed again, so that Enter starts from the same state as the click
                // and does not depend on what the refusal left in the box.
                a.escolhe(usuario, digitada);
                EXPECT_THROW(a.enter(), SilentAbort);
            }
            // The right password comes first and the wrong one second, and the two pairs are
            // equal. Within a pair only the click's message ends in "#", which tells the two paths
            // apart.
            EXPECT_EQ(a.prompter.texts(),
                      (QStringList{QStringLiteral("Usuário Bloqueado. Você não tem mais acesso ao sistema#"),
                                   QStringLiteral("Usuário Bloqueado. Você não tem mais acesso ao sistema"),
                                   QStringLiteral("Usuário Bloqueado. Você não tem mais acesso ao sistema#"),
                                   QStringLiteral("Usuário Bloqueado. Você não tem mais acesso ao sistema")}));
            EXPECT_FALSE(a.senha->fechada());
            EXPECT_FALSE(a.ctx.encerramentoPedido);
            // The stored count stays where the case put it: none with the flag, 10 with the
            // inserted row. A blocked attempt is not added.
            EXPECT_EQ(le(a.dbs.fatura(), QStringLiteral("SELECT COALESCE(MAX(FALHAS), 0) FROM Z_FALHAS_LOGIN")).toInt(),
                      QLatin1String(c.nome) == u"ATIVO B" ? 0 : 10);
        }
    }
    // Checked after the loops, so it covers the user with the directory account in both kinds of
    // block.
    EXPECT_TRUE(ldap.binds().empty());
}

// Workstations failing for one user at the same moment lose no failure.
TEST(TSenhaTentativas, SimultaneousFailuresAllCount)
{
    TestDatabases dbs(TestDatabases::Content::Demo);
    // Taken once before the threads start; they share the path and nothing else of the main
    // connection.
    const QString caminho = dbs.path(QStringLiteral("fatura"));
    constexpr int Estacoes = 4;
    constexpr int Cada = 15;
    std::vector<std::thread> estacoes;
    std::atomic<int> erros{0};
    for (int e = 0; e < Estacoes; ++e) {
        estacoes.emplace_back([&] {
            try {
                // A connection for each thread, as separate workstations would have; sharing one
                // would not test concurrent updates.
                Database banco(QStringLiteral("estacao"));
                banco.setPath(caminho);
                TSenhaFalhas falhas(banco);
                for (int i = 0; i < Cada; ++i)
                    falhas.registra(3);
            } catch (...) {
                // An exception leaving a thread would end the whole process, so it is counted here
                // and reported after the join.
                ++erros;
            }
        });
    }
    // The threads use variables of this scope, and the total is complete only when they have
    // finished, so they are joined before anything is read.
    for (std::thread &t : estacoes)
        t.join();
    EXPECT_EQ(erros.load(), 0);
    Transaction tr(dbs.fatura());
    Query q(tr);
    q.setSql(QStringLiteral("SELECT FALHAS FROM Z_FALHAS_LOGIN WHERE USUARIO = 3"));
    // 4 stations with 15 failures each must give 60. Updates that read, add and write without
    // guarding against each other would lose some and end lower.
    EXPECT_EQ(q.singleValue().toInt(), Estacoes * Cada);
}

// A main database from before the table gets it on the first login window.
TEST(TSenhaTentativas, AnOlderMainDatabaseGetsTheTable)
{
    Login a;
    // Dropped before opening, so the window has to create the table itself; the failure counted
    // below shows that it can then be used.
    executa(a.dbs.fatura(), QStringLiteral("DROP TABLE Z_FALHAS_LOGIN"));
    ASSERT_DB(a.abre());
    a.escolhe(3, QStringLiteral("errada"));
    ASSERT_DB(a.senha->LogarClick());
    EXPECT_EQ(le(a.dbs.fatura(), QStringLiteral("SELECT FALHAS FROM Z_FALHAS_LOGIN WHERE USUARIO = 3")).toInt(), 1);
}

// A login asked again during the run (a company that asks at guarded actions) and cancelled or
// refused leaves the logged user in place: the window's own choice of user is not a login.
TEST(TSenhaTentativas, ALoginCancelledLaterInTheRunKeepsTheLoggedUser)
{
    Login a;
    ASSERT_DB(a.abre());
    ASSERT_DB(a.digitaCodigo(QStringLiteral("3")));
    a.senha->setSenha(QStringLiteral("enfermagem"));
    ASSERT_DB(a.senha->LogarClick());
    ASSERT_EQ(a.senha->resultado(), TSenha::Ok);

    // Three ways for the second login to end without success. The last does nothing in the window,
    // so the restoring has to come from its destruction alone.
    for (const char *como : {"Sair", "wrong password", "window destroyed"}) {
        SCOPED_TRACE(como);
        {
            Login::Janela outra(a);
            // Opening the window loads the first name of the list into the same dataset that holds
            // the logged user, which is why that user has to be put back.
            EXPECT_EQ(a.vendedor(), 1) << "the window stands on the first name of its list";
            if (QLatin1String(como) == u"Sair") {
                a.senha->SairClick();
            } else if (QLatin1String(como) == u"wrong password") {
                a.escolhe(1, QStringLiteral("chute"));
                ASSERT_DB(a.senha->LogarClick());
                EXPECT_EQ(a.vendedor(), 1);
                a.senha->SairClick();
            }
            // The checks below come after the window is gone, as user 3 is expected back by then
            // in all three cases.
            a.senha.reset();
        }
        EXPECT_EQ(a.vendedor(), 3);
        EXPECT_EQ(a.dados->VendedorCODIGO(), 3);
    }
}

// The name list holds codes and names; only the chosen user's row is read, passwords included.
TEST(TSenhaTentativas, OnlyTheChosenUsersRowIsRead)
{
    Login a;
    ASSERT_DB(a.abre());
    EXPECT_EQ(a.senha->usuarios().size(), 3);
    // Three names in the list but one row in the dataset, and still one after choosing by name or
    // by code: the row is replaced, not added.
    EXPECT_EQ(a.dados->Vendedor().recordCount(), 1);
    a.escolhe(2, QStringLiteral("farmacia"));
    EXPECT_EQ(a.dados->Vendedor().recordCount(), 1);
    EXPECT_EQ(a.vendedor(), 2);
    ASSERT_DB(a.digitaCodigo(QStringLiteral("3")));
    EXPECT_EQ(a.dados->Vendedor().recordCount(), 1);
    EXPECT_EQ(a.vendedor(), 3);
}

TEST(TSenhaSenha, CaseMattersAndAnEmptyPasswordPassesOnlyByClick)
{
    Login a;
    // An empty stored password, so that an empty box is the right answer for user 3.
    executa(a.dbs.fatura(), QStringLiteral("UPDATE USUARIOS SET SENHA = '' WHERE CODIGO = 3"));
    ASSERT_DB(a.abre());

    a.escolhe(2, QStringLiteral("Farmacia"));
    ASSERT_DB(a.senha->LogarClick());
    EXPECT_EQ(a.senha->vezes(), 1);
    EXPECT_EQ(a.prompter.texts(), QStringList{QStringLiteral("Senha Invalida. restam 9 vezes")});

    // With blanks or nothing typed, Enter just moves to the next control. It is not an attempt, so
    // the count stays at the 1 left by user 2's failure.
    a.escolhe(3, QStringLiteral("   "));
    EXPECT_EQ(a.senha->FormKeyDown(Tecla::Enter), TSenha::Efeito::ProximoControle) << "Enter ignores blanks";
    a.escolhe(3, QString());
    EXPECT_EQ(a.senha->FormKeyDown(Tecla::Enter), TSenha::Efeito::ProximoControle);
    EXPECT_FALSE(a.senha->fechada());
    EXPECT_EQ(a.senha->vezes(), 1);

    // The box is still empty and the user still chosen; only the focus differs. The first click
    // moves it and the second, now from the password box, compares and accepts.
    a.senha->setFoco(Controle::Codigo);
    ASSERT_DB(a.senha->LogarClick());
    EXPECT_FALSE(a.senha->fechada()) << "from the code box a click only moves to the password";
    EXPECT_EQ(a.senha->foco(), Controle::Senha);
    ASSERT_DB(a.senha->LogarClick());
    EXPECT_EQ(a.senha->resultado(), TSenha::Ok);
    EXPECT_EQ(a.vendedor(), 3);
}

TEST(TSenhaSenha, AUserFoundByRegistrationNumberLogsInWithLogarOnly)
{
    Login a;
    ASSERT_DB(a.abre());
    // The box keeps the registration number 12345 while the user found has code 2. Enter wants the
    // two to agree and does nothing, whereas the click goes by the user found.
    ASSERT_DB(a.digitaCodigo(QStringLiteral("12345")));
    a.senha->setSenha(QStringLiteral("farmacia"));
    ASSERT_DB(a.enter());
    EXPECT_FALSE(a.senha->fechada()) << "the code box does not hold the user's code";
    ASSERT_DB(a.senha->LogarClick());
    EXPECT_EQ(a.senha->resultado(), TSenha::Ok);
    EXPECT_EQ(a.vendedor(), 2);
    EXPECT_TRUE(a.prompter.shown.empty());
}

TEST(TSenhaSenha, ABlockedUserIsRefusedByCodeAndByPassword)
{
    Login a;
    executa(a.dbs.fatura(), QStringLiteral("UPDATE USUARIOS SET ATIVO = 'B' WHERE CODIGO = 3"));
    ASSERT_DB(a.abre());
    // By code the refusal comes before the password. Choosing by name runs no checks, so there the
    // right password is typed and refused on both paths.
    EXPECT_THROW(a.digitaCodigo(QStringLiteral("3")), SilentAbort);
    EXPECT_EQ(a.senha->foco(), Controle::Codigo);

    a.escolhe(3, QStringLiteral("enfermagem"));
    EXPECT_THROW(a.senha->LogarClick(), SilentAbort);
    a.escolhe(3, QStringLiteral("enfermagem"));
    EXPECT_THROW(a.enter(), SilentAbort);
    EXPECT_EQ(a.prompter.texts(),
              (QStringList{QStringLiteral("Cadastro de usuário Bloqueado!"),
                           QStringLiteral("Usuário Bloqueado. Você não tem mais acesso ao sistema#"),
                           QStringLiteral("Usuário Bloqueado. Você não tem mais acesso ao sistema")}));
    EXPECT_FALSE(a.senha->fechada());
    // Refusing a blocked user is not a failed password, so nothing is counted.
    EXPECT_EQ(a.senha->vezes(), 0);
}

TEST(TSenhaSenha, OnlyTheKeyboardPathsApplyThePreferredCompany)
{
    struct Caso {
        const char *caminho;
        int empresa;
    };
    for (const Caso c : {Caso{"enter", 2}, Caso{"painel", 2}, Caso{"clique", 1}}) {
        Login b;
        // A second company must exist for the preference of user 2 to point at; the program itself
        // starts on company 1.
        executa(b.dbs.fatura(), QStringLiteral("INSERT INTO EMPRESAS (CODIGO, RAZAOSOCIAL, CNPJ) "
                                         "VALUES (2, 'CLÍNICA SÃO LUCAS LTDA', '15473628000262')"));
        executa(b.dbs.fatura(), QStringLiteral("INSERT INTO USUARIOCONFIG (USUARIO, SISTEMA, PARAMETRO, VALOR) "
                                         "VALUES (2, 'ESTOQUE', 'CodEmpresaRel', '2')"));
        ASSERT_DB(b.abre());
        ASSERT_DB(b.digitaCodigo(QStringLiteral("2")));
        b.senha->setSenha(QStringLiteral("farmacia"));
        const QString caminho = QLatin1String(c.caminho);
        if (caminho == u"enter") {
            ASSERT_DB(b.enter());
        } else if (caminho == u"painel") {
            b.senha->setFoco(Controle::Logar);
            // With the focus on Logar, a key other than Enter logs in as well, and it follows the
            // keyboard's rule for the company.
            ASSERT_DB(b.senha->FormKeyDown(Tecla::Outra));
        } else {
            ASSERT_DB(b.senha->LogarClick());
        }
        EXPECT_EQ(b.senha->resultado(), TSenha::Ok) << c.caminho;
        // A click leaves the company at 1, the one in place at start-up, even though the user has
        // a preference for 2.
        EXPECT_EQ(b.dados->Empresas().fieldByName("CODIGO").asInteger(), c.empresa) << c.caminho;
    }
}

TEST(TSenhaDiretorio, ADirectoryAccountIsCheckedByTheDirectoryOnly)
{
    LdapStub ldap;
    ldap.aceita("joao@127.0.0.1", "diretorio-2024");
    // First the password stored in the database, then the directory's. Both go through a new
    // program, so the count of 1 belongs to a single attempt.
    for (const char *digitada : {"enfermagem", "diretorio-2024"}) {
        Login a;
        executa(a.dbs.fatura(), QStringLiteral("UPDATE USUARIOS SET USUARIOAD = '%1\\joao' WHERE CODIGO = 3").arg(ldap.dominio()));
        ASSERT_DB(a.abre());
        a.escolhe(3, QLatin1String(digitada));
        const bool doDiretorio = QLatin1String(digitada) == u"diretorio-2024";
        if (doDiretorio) {
            ASSERT_DB(a.senha->LogarClick());
            EXPECT_EQ(a.senha->resultado(), TSenha::Ok);
            EXPECT_TRUE(a.prompter.shown.empty()) << a.prompter.texts().join(" | ").toStdString();
        } else {
            // The stored password is not an alternative.
            EXPECT_THROW(a.senha->LogarClick(), SilentAbort);
            EXPECT_FALSE(a.senha->fechada());
            EXPECT_EQ(a.senha->vezes(), 1);
            EXPECT_EQ(a.prompter.texts(), QStringList{QStringLiteral("Senha Invalida. restam 9 vezes")});
        }
    }
    const auto binds = ldap.binds();
    // Two attempts, two binds: even the stored password was sent to the directory rather than
    // compared locally.
    ASSERT_EQ(binds.size(), 2u);
    EXPECT_EQ(binds[0].nome, QByteArray("joao@127.0.0.1"));
    EXPECT_EQ(binds[0].senha, QByteArray("enfermagem"));
    EXPECT_EQ(binds[1].senha, QByteArray("diretorio-2024"));
}

TEST(TSenhaDigital, TheFingerLogsTheEnrolledUserInAndAStrangeFingerNobody)
{
    LeitorDigitalFalso leitor;
    Login a;
    executa(a.dbs.fatura(), QStringLiteral("INSERT INTO EMPRESAS (CODIGO, RAZAOSOCIAL) VALUES (2, 'CLÍNICA SÃO LUCAS LTDA')"));
    // User 2 prefers company 2, which lets the last check show that the fingerprint ignores the
    // preference.
    executa(a.dbs.fatura(), QStringLiteral("INSERT INTO USUARIOCONFIG (USUARIO, SISTEMA, PARAMETRO, VALOR) "
                                     "VALUES (2, 'ESTOQUE', 'CodEmpresaRel', '2')"));
    {
        Transaction tr(a.dbs.fatura());
        leitor.abre();
        // The reader sees whichever finger `dedo` names, so it is set before each enrolment. The
        // prints are committed before the program opens and can then read them.
        leitor.dedo = QStringLiteral("maria-indicador");
        GravaDigital(tr, 2, leitor.cadastra());
        leitor.dedo = QStringLiteral("joao-polegar");
        GravaDigital(tr, 3, leitor.cadastra());
        tr.commit();
        leitor.fecha();
    }
    ASSERT_DB(a.abre());

    // The reader first fails to open and then sees an unknown finger. Neither closes the window,
    // and the flag is reset in between so that the second try reaches the comparison.
    leitor.falhaAbertura = true;
    ASSERT_DB(a.senha->sbDigitalClick());
    leitor.falhaAbertura = false;
    leitor.dedo = QStringLiteral("desconhecido");
    ASSERT_DB(a.senha->sbDigitalClick());
    EXPECT_EQ(a.prompter.texts(), (QStringList{QStringLiteral("Erro ao abrir dispositivo biométrico"),
                                               QStringLiteral("Digital de Usuário não identificada!")}));
    EXPECT_FALSE(a.senha->fechada());

    leitor.dedo = QStringLiteral("maria-indicador");
    ASSERT_DB(a.senha->sbDigitalClick());
    EXPECT_EQ(a.senha->resultado(), TSenha::Ok);
    EXPECT_EQ(a.vendedor(), 2);
    EXPECT_EQ(a.senha->w_Codigo(), QStringLiteral("2"));
    EXPECT_FALSE(leitor.aberto) << "the reader is left closed";
    EXPECT_EQ(a.dados->Empresas().fieldByName("CODIGO").asInteger(), 1)
        << "the fingerprint keeps the company chosen at start-up";
}

TEST(TSenhaMostra, PreselectsTheWorkstationsUserAndPassword)
{
    Login a;
    // This setting of the preselected user is what makes the shortcut bar hide, counted in
    // `barraEscondida`.
    executa(a.dbs.fatura(), QStringLiteral("UPDATE USUARIOS SET BARRAPROG = 'N' WHERE CODIGO = 3"));
    // A user whose ATIVO is 'N', there to be missing from the name list checked below.
    executa(a.dbs.fatura(), QStringLiteral("INSERT INTO USUARIOS (A_CPF, A_NOME, APELIDO, SENHA, ATIVO, DEPTO) "
                                     "VALUES ('11144477735', 'ANTIGO FUNCIONÁRIO', 'ANTIGO', 'x', 'N', 4)"));
    // A general user 2 and, in the section, an entry under "operador", the system user name the
    // fixture reports. The specific entry must win, so the code is 3; the password comes from the
    // general part.
    a.usuario = QStringLiteral("usuario=2\nsenha=enfermagem\n[usuario]\noperador=3\n");
    ASSERT_DB(a.abre());
    EXPECT_EQ(a.senha->w_Codigo(), QStringLiteral("3")) << "the system user's entry wins";
    EXPECT_EQ(a.senha->Password(), QStringLiteral("enfermagem"));
    EXPECT_EQ(a.senha->selecionado(), 3);
    EXPECT_EQ(a.senha->foco(), Controle::Senha);
    EXPECT_EQ(a.barraEscondida, 1);
    QStringList nomes;
    for (const TSenha::Usuario &u : a.senha->usuarios())
        nomes << u.nome;
    // Ordered by name, not by code: user 3 comes before user 2.
    EXPECT_EQ(nomes, (QStringList{QStringLiteral("ADMINISTRADOR"), QStringLiteral("JOÃO ENFERMAGEM"),
                                  QStringLiteral("MARIA FARMACÊUTICA")}));
    // User and password are both filled in, so Enter is enough to log in without typing anything.
    ASSERT_DB(a.enter());
    EXPECT_EQ(a.senha->resultado(), TSenha::Ok);

    // Without those settings the boxes stay empty, although the data module already stands on the
    // first user of the list.
    Login b;
    ASSERT_DB(b.abre());
    EXPECT_TRUE(b.senha->w_Codigo().isEmpty());
    EXPECT_TRUE(b.senha->Password().isEmpty());
    EXPECT_EQ(b.vendedor(), 1) << "stands on the first user";
    EXPECT_EQ(b.barraEscondida, 0);
}

TEST(TSenhaFecha, LogMarcacaoTellsTheConnectionWhoIsWorking)
{
    for (const bool marca : {false, true}) {
        Login a;
        if (marca)
            executa(a.dbs.fatura(), QStringLiteral("INSERT INTO EMPRESACONFIG (SISTEMA, PARAMETRO, VALOR) "
                                             "VALUES ('ESTOQUE', 'LogMarcacao', 'S')"));
        ASSERT_DB(a.abre());
        ASSERT_DB(a.digitaCodigo(QStringLiteral("2")));
        a.senha->setSenha(QStringLiteral("farmacia"));
        ASSERT_DB(a.senha->LogarClick());
        ASSERT_EQ(a.senha->resultado(), TSenha::Ok);
        // USER_SESSION variables belong to one connection, so this has to ask through the
        // program's own; any other connection would find nothing even when the login had set the
        // variable.
        Query q(TransacaoPrincipal());
        q.setSql(QStringLiteral("SELECT RDB$GET_CONTEXT('USER_SESSION', 'USUARIO') FROM RDB$DATABASE"));
        EXPECT_EQ(q.singleValue().toString(), marca ? QStringLiteral("2") : QString()) << marca;
    }
}

TEST(TSenhaIgualdade, ComparesWholeTexts)
{
    // Equal means the same characters throughout: case, accents and trailing blanks count, and a
    // text is not equal to a shorter one it begins with. Two empty texts are equal.
    EXPECT_TRUE(TSenha::SenhasIguais(QStringLiteral("farmácia"), QStringLiteral("farmácia")));
    EXPECT_TRUE(TSenha::SenhasIguais(QString(), QString()));
    EXPECT_FALSE(TSenha::SenhasIguais(QStringLiteral("farmacia"), QStringLiteral("farmacia ")));
    EXPECT_FALSE(TSenha::SenhasIguais(QStringLiteral("farmacia"), QStringLiteral("Farmacia")));
    EXPECT_FALSE(TSenha::SenhasIguais(QStringLiteral("a"), QString()));
    EXPECT_FALSE(TSenha::SenhasIguais(QStringLiteral("á"), QStringLiteral("a")));
}

// ---------------------------------------------------------------- the window

template <class Condicao>
bool espera(Condicao c, int ms = 3000)
{
    // Polls the condition between slices of the event loop, so it returns as soon as the condition
    // holds and gives up after `ms`.
    QElapsedTimer t;
    t.start();
    while (!c() && t.elapsed() < ms)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    // Asked once more, so that a condition met by the last events still counts when the time has
    // run out.
    return c();
}

// Sends a press and a release straight to the widget that has the focus, then runs the events they
// caused. Without a focused widget the ASSERT leaves this function only, and the caller goes on.
void tecla(int codigo, const QString &texto = {})
{
    QWidget *foco = QApplication::focusWidget();
    ASSERT_NE(foco, nullptr);
    QKeyEvent aperta(QEvent::KeyPress, codigo, Qt::NoModifier, texto);
    QApplication::sendEvent(foco, &aperta);
    QKeyEvent solta(QEvent::KeyRelease, codigo, Qt::NoModifier, texto);
    QApplication::sendEvent(foco, &solta);
    QApplication::processEvents();
}

void digita(const QString &texto)
{
    // Works for digits and unaccented letters: '2' gives Key_0 + 2, and 'f' becomes 'F', 5 places
    // after 'A', so Key_F. The text keeps the character as typed, so lower case reaches the box.
    for (const QChar c : texto)
        tecla(c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_A + (c.toUpper().unicode() - u'A'), QString(c));
}

TEST(TSenhaWindow, ShowsItsControlsAndLogsInByKeyboard)
{
    Login a;
    // Starts the program without the fixture's abre(), because the window brings its own login
    // rules, reached through logica().
    ASSERT_DB(a.inicia({QStringLiteral("1")}));
    TSenhaWindow janela(a.ctx);
    // Run before the window is shown, so the names and boxes are filled by the time it appears.
    ASSERT_DB(janela.logica().FormShow());
    janela.show();
    janela.activateWindow();
    // Keys go to the focused widget, and a window that is not active has none, so typing must wait
    // for this.
    ASSERT_TRUE(espera([&] { return janela.isActiveWindow(); }));

    EXPECT_EQ(janela.windowTitle(), QStringLiteral("Senha de Acesso ao Sistema"));
    QStringList rotulos;
    // Gathers the texts of the labels wherever they sit in the window, so the check does not
    // depend on the layout or on object names.
    for (const QLabel *l : janela.findChildren<QLabel *>())
        rotulos << l->text();
    for (const char *texto : {"TARNISCO", "Seja bem-vindo", "Codigo", "Nome", "Digite a sua Senha", "Logar",
                              "Limpar Senha", "Sair do Sistema",
                              "Nota: a comparação da senha faz distinção entre letras maíusculas e minusculas"})
        EXPECT_TRUE(rotulos.contains(QString::fromUtf8(texto))) << texto;
    EXPECT_EQ(janela.findChild<QToolButton *>(QStringLiteral("SpeedButton1"))->toolTip(),
              QStringLiteral("Mostrar a Senha Digitada"));
    EXPECT_EQ(janela.findChild<QToolButton *>(QStringLiteral("sbDigital"))->toolTip(),
              QStringLiteral("Logar com impressão digital"));
    auto *nomes = janela.findChild<QComboBox *>(QStringLiteral("DBLookupComboBox1"));
    ASSERT_NE(nomes, nullptr);
    EXPECT_EQ(nomes->count(), 3);

    auto *codigo = janela.findChild<QLineEdit *>(QStringLiteral("w_Codigo"));
    auto *senha = janela.findChild<QLineEdit *>(QStringLiteral("Password"));
    codigo->setFocus();
    // The focus change may take effect later through the event loop; typing before it would send
    // the digit to another control.
    ASSERT_TRUE(espera([&] { return codigo->hasFocus(); }));
    digita(QStringLiteral("2"));
    tecla(Qt::Key_Return, QStringLiteral("\r"));
    // Enter moved on; leaving the code box chose the user and went to the password.
    ASSERT_TRUE(espera([&] { return senha->hasFocus(); }));
    EXPECT_EQ(nomes->currentText(), QStringLiteral("MARIA FARMACÊUTICA"));
    digita(QStringLiteral("farmacia"));
    // The password must stay masked after typing; the button that shows it was not pressed.
    EXPECT_EQ(senha->echoMode(), QLineEdit::Password);
    tecla(Qt::Key_Return, QStringLiteral("\r"));

    // The dialog's result and the result of its rules are kept apart, so both are checked to show
    // that the window passes the login on.
    EXPECT_EQ(janela.result(), QDialog::Accepted);
    EXPECT_EQ(janela.logica().resultado(), TSenha::Ok);
    EXPECT_TRUE(a.prompter.shown.empty()) << a.prompter.texts().join(" | ").toStdString();
}

} // namespace
