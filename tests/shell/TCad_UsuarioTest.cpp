// The users register on copies of the demo databases: the password rules and where the password
// goes, new-user defaults, the delete refusals in their order, the field checks and going to a
// code.

#include "CadastroUsuarioTeste.h"

#include "data/DbError.h"

#include <QDate>

namespace {

// Exercises the register's record actions, with each test on a CadastroUsuario of its own. An
// action run through Acoes puts the user dataset into insert or edit, poe and setSenha change it,
// and salva applies the password rules before anything is posted. Refusals are read from the
// prompter, which also supplies scripted answers, and stored results are read back by SQL. The
// password reaches the table in a write that follows the post, so some tests hook afterPost or
// read SENHA directly.
TEST(TCad_Usuario, OpensOnTheLoggedUserWithItsRights)
{
    CadastroUsuario c(3);
    EXPECT_EQ(c.tela->codigoAtual(), 3);
    // Replaces the rights of user 3 with one row that allows changes and nothing else.
    c.executaFatura("DELETE FROM ACESSOSC WHERE OPERADOR = 3 AND PROGRAMA = 'Usuários'");
    c.executaFatura("INSERT INTO ACESSOSC (OPERADOR, PROGRAMA, INCLUIR, ALTERAR, EXCLUIR, IMPRIMIR) "
                    "VALUES (3, 'Usuários', 'N', 'S', 'N', 'N')");
    // The rights dataset may still hold the old rows; closing it makes FormActivate read the new
    // ones.
    c.dados->Acesso().close();
    c.tela->FormActivate();
    EXPECT_FALSE(c.tela->Acoes.habilitada(AcoesCadastro::Incluir));
    EXPECT_TRUE(c.tela->Acoes.habilitada(AcoesCadastro::Alterar));
    EXPECT_FALSE(c.tela->Acoes.habilitada(AcoesCadastro::Excluir));
    // Moving between users does not depend on the rights row, in which all but ALTERAR is 'N'.
    EXPECT_TRUE(c.tela->Acoes.habilitada(AcoesCadastro::Proximo));
}

TEST(TCad_Usuario, NewUserPasswordRulesAndWhatIsStored)
{
    // The digit rule speaks first, as the empty password breaks them all and gets its message.
    // "a1" passes digit and letter and fails on length, and the 41 characters of the long one
    // exceed the limit of 40. "1234567!" shows that a sign satisfies the letter rule. "  Abc1  "
    // is measured with its spaces, 8 characters, and stored without them. The quote in the last
    // one must arrive unchanged.
    const struct {
        const char *senha;
        const char *mensagem;
        const char *guardada;
    } casos[] = {
        {"abcdefgh", "Senha deve possuir no mínimo um núumero", nullptr},
        {"12345678", "Senha deve possuir no mínimo uma letra", nullptr},
        {"a1", "Senha deve possuir no mínimo 8 digitos", nullptr},
        {"", "Senha deve possuir no mínimo um núumero", nullptr},
        {"abcdefghij1234567890abcdefghij1234567890X", "Senha deve possuir no máximo 40 digitos", nullptr},
        {"1234567!", nullptr, "1234567!"},
        {"abcdefg1", nullptr, "abcdefg1"},
        {"  Abc1  ", nullptr, "Abc1"},
        {"ab'c; --1", nullptr, "ab'c; --1"},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.senha);
        CadastroUsuario c;
        c.novo(QStringLiteral("11144477735"));
        // For the empty case the box is never touched, which shows that a new user cannot be saved
        // without a password.
        if (*caso.senha)
            c.tela->setSenha(QString::fromUtf8(caso.senha));
        const bool salvou = c.salva();
        EXPECT_EQ(salvou, caso.mensagem == nullptr);
        const int usuarios = conta(c.dbs.fatura(), QStringLiteral("SELECT COUNT(*) FROM USUARIOS WHERE A_CPF = '11144477735'"));
        if (caso.mensagem) {
            EXPECT_EQ(c.prompter.texts(), QStringList{QString::fromUtf8(caso.mensagem)});
            EXPECT_EQ(usuarios, 0) << "nothing posted";
            // After a refusal the dataset is still inserting, so the typed data is kept and can be
            // corrected.
            EXPECT_EQ(c.u().state(), Dataset::State::Insert);
            continue;
        }
        ASSERT_EQ(usuarios, 1);
        const int codigo = c.fatura(QStringLiteral("SELECT CODIGO FROM USUARIOS WHERE A_CPF = '11144477735'")).toInt();
        EXPECT_EQ(c.senha(codigo), QString::fromUtf8(caso.guardada));
        // Storing a password sets the expiry to 180 days from today, replacing the 1000 days
        // proposed when the insert began.
        EXPECT_EQ(c.fatura(QStringLiteral("SELECT EXPIRA FROM USUARIOS WHERE CODIGO = %1").arg(codigo)).toDate(),
                  QDate::currentDate().addDays(180));
        EXPECT_EQ(c.tela->codigoAtual(), codigo) << "the new user is shown";
        EXPECT_EQ(c.tela->xestado, "0");
    }
}

TEST(TCad_Usuario, NewUserDefaults)
{
    CadastroUsuario c;
    // GEN_ID with step 0 reads the generator without advancing it, so adding 1 predicts the next
    // code. It must be read before novo, which takes that code.
    const int esperado = c.fatura("SELECT GEN_ID(GEN_USUARIO, 0) + 1 FROM RDB$DATABASE").toInt();
    c.novo(QStringLiteral("11144477735"));
    // A new user starts with the password marked as changed, so the rules are applied on saving
    // even if nobody types one.
    EXPECT_TRUE(c.tela->MudouSenha);
    EXPECT_EQ(c.campo("CODIGO").toInt(), esperado);
    EXPECT_EQ(c.campo("EXPIRA").toDate(), QDate::currentDate().addDays(1000));
    EXPECT_EQ(c.campo("ATIVO").toString(), "S");
    EXPECT_EQ(c.campo("MAQUINAS").toInt(), 1);
    EXPECT_EQ(c.campo("HORAINICIO").toTime(), QTime(0, 0));
    EXPECT_EQ(c.campo("HORAFIM").toTime(), QTime(23, 59));
    EXPECT_EQ(c.campo("HTML").toString(), TCad_Usuario::PaginaInicialPadrao());
    EXPECT_EQ(c.campo("UF").toString(), c.fatura("SELECT FIRST 1 UF FROM EMPRESAS").toString());
    // USER1 and IP1 record who created the user and from where; a later change is recorded in
    // USER2 and IP2.
    EXPECT_EQ(c.campo("USER1").toInt(), 1);
    EXPECT_EQ(c.campo("IP1").toString(), "10.1.2.3");
    EXPECT_EQ(c.campo("VERSAO").toString(), "Estoque-2.3.4");
}

// Another workstation creates a user between this one's insert and its password write: each
// user keeps his own password.
TEST(TCad_Usuario, NewUserGetsItsOwnPasswordWhileAnotherWorkstationAddsOne)
{
    CadastroUsuario c;
    c.novo(QStringLiteral("11144477735"), QStringLiteral("DESTA ESTACAO"));
    c.tela->setSenha(QStringLiteral("minha123"));
    // The other user enters after this one's post and before the password write, so he holds the
    // newer code. A password written to the latest user would land on him.
    c.u().afterPost.addRule([&c](Dataset &) {
        c.executaFatura("INSERT INTO USUARIOS (A_CPF, A_NOME, APELIDO, DEPTO, SENHA) "
                        "VALUES ('12345678909', 'OUTRA ESTACAO', 'OUTRA', 1, 'outra123')");
    });
    ASSERT_TRUE(c.salva());
    EXPECT_EQ(c.fatura("SELECT SENHA FROM USUARIOS WHERE A_NOME = 'DESTA ESTACAO'").toString(), "minha123");
    EXPECT_EQ(c.fatura("SELECT SENHA FROM USUARIOS WHERE A_NOME = 'OUTRA ESTACAO'").toString(), "outra123");
    EXPECT_EQ(c.campo("A_NOME").toString(), "DESTA ESTACAO") << "this workstation's user is shown";
}

TEST(TCad_Usuario, EditingWithoutTouchingThePasswordKeepsItAndItsExpiry)
{
    CadastroUsuario c;
    ASSERT_TRUE(c.tela->LocalizaUsuario("2"));
    const QDate expira = c.campo("EXPIRA").toDate();
    c.tela->Acoes.executa(AcoesCadastro::Alterar);
    EXPECT_FALSE(c.tela->MudouSenha);
    c.poe("A_NOME", "MARIA DE TAL");
    ASSERT_TRUE(c.salva());
    // "farmacia" has no digit and would fail the rules for a new password, so the successful save
    // also proves that an untouched password is not checked.
    EXPECT_EQ(c.senha(2), "farmacia");
    EXPECT_EQ(c.fatura("SELECT EXPIRA FROM USUARIOS WHERE CODIGO = 2").toDate(), expira);
    EXPECT_EQ(c.fatura("SELECT A_NOME FROM USUARIOS WHERE CODIGO = 2").toString(), "MARIA DE TAL");
    EXPECT_EQ(c.campo("USER2").toInt(), 1);
    EXPECT_EQ(c.campo("IP2").toString(), "10.1.2.3");
}

TEST(TCad_Usuario, ChangedPasswordOfAnExistingUser)
{
    CadastroUsuario c;
    // This password meets all the rules for a new one, so the refusal below can come only from its
    // being equal to the stored one.
    c.executaFatura("UPDATE USUARIOS SET SENHA = 'farmacia1' WHERE CODIGO = 2");
    ASSERT_TRUE(c.tela->LocalizaUsuario("2"));
    c.tela->Acoes.executa(AcoesCadastro::Alterar);
    c.tela->setSenha(QStringLiteral("farmacia1"));
    EXPECT_FALSE(c.salva());
    EXPECT_EQ(c.prompter.texts(), QStringList{"Senha deve ser diferente da antiga"});
    // A difference in letter case is enough to count as a new password. The record is still being
    // edited after the refusal, so Alterar is not run again.
    c.tela->setSenha(QStringLiteral("Farmacia1"));
    ASSERT_TRUE(c.salva());
    EXPECT_EQ(c.senha(2), "Farmacia1");
    // xestado is "1" after saving a change, where the new-user test finds "0" after an insert.
    EXPECT_EQ(c.tela->xestado, "1");
    EXPECT_EQ(c.tela->codigoAtual(), 2);
}

TEST(TCad_Usuario, CancelAsksAndKeepsTheRecord)
{
    CadastroUsuario c;
    c.tela->Acoes.executa(AcoesCadastro::Alterar);
    c.poe("A_NOME", "OUTRO NOME");
    c.prompter.answers = {Prompter::mrNo};
    c.tela->Acoes.executa(AcoesCadastro::Cancelar);
    // Answering no leaves the edit open with its changes; the yes below restores the stored name.
    EXPECT_EQ(c.u().state(), Dataset::State::Edit);
    c.prompter.answers = {Prompter::mrYes};
    c.tela->Acoes.executa(AcoesCadastro::Cancelar);
    EXPECT_EQ(c.campo("A_NOME").toString(), "ADMINISTRADOR");
    EXPECT_EQ(c.prompter.texts(), (QStringList{"Deseja Cancelar Atualização?", "Deseja Cancelar Atualização?"}));
}

TEST(TCad_Usuario, DeleteRefusalsInTheirOrder)
{
    const QString impossivel = QStringLiteral("\nFavor desativar o usuário. Impossível excluir.");
    // Each case clears the reasons that would be reported earlier. User 1 is first refused for his
    // patient records; once those and his accounts are moved to user 2, the refusal of number 1
    // itself appears. User 3 has no such records and reaches the two checks on accounts.
    const struct {
        int usuario;
        const char *preparo;
        QString mensagem;
        Prompter::Kind tipo;
    } casos[] = {
        {1, "", "Existe ficha de paciente feita pelo Usuário." + impossivel, Prompter::Kind::Warning},
        {1, "UPDATE PACIENTE SET CODIGO = 2 WHERE CODIGO = 1;UPDATE CPS2 SET USER1 = 2;UPDATE INTER3 SET USER1 = 2",
         "Não é permitido a Exclusão do Usuário nº 1",
         Prompter::Kind::Warning},
        {3, "UPDATE CPS2 SET USER1 = 3", "Existem lançamentos feito pelo usuário em contas de amb/emerg." + impossivel,
         Prompter::Kind::Error},
        {3, "INSERT INTO INTER3 (CODIGOINT, USER1) VALUES (1, 3)", "Existe lançamento feito pelo usuário em contas de internamento." + impossivel,
         Prompter::Kind::Error},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.mensagem.toStdString());
        CadastroUsuario c;
        // Moves the records made by user 3 to user 2, so that what the case prepares is his only
        // reason for refusal.
        c.executaFatura("UPDATE PACIENTE SET CODIGO = 2 WHERE CODIGO = 3");
        c.executaFatura("UPDATE CPS2 SET USER1 = 2 WHERE USER1 = 3");
        c.executaFatura("UPDATE INTER3 SET USER1 = 2 WHERE USER1 = 3");
        // One case needs several statements, separated by semicolons and run one at a time; an
        // empty text gives none.
        for (const QString &sql : QString::fromUtf8(caso.preparo).split(u';', Qt::SkipEmptyParts))
            c.executaFatura(sql);
        ASSERT_TRUE(c.tela->LocalizaUsuario(QString::number(caso.usuario)));
        EXPECT_THROW(c.tela->Acoes.executa(AcoesCadastro::Excluir), SilentAbort);
        // A single message means that the refusal came before "Excluir Registro?" could be asked.
        ASSERT_EQ(c.prompter.shown.size(), 1u) << "no question after a refusal";
        EXPECT_EQ(c.prompter.shown[0].text, caso.mensagem);
        EXPECT_EQ(c.prompter.shown[0].kind, caso.tipo);
        EXPECT_EQ(conta(c.dbs.fatura(), QStringLiteral("SELECT COUNT(*) FROM USUARIOS WHERE CODIGO = %1").arg(caso.usuario)), 1);
    }
}

TEST(TCad_Usuario, DeletesAUserWithoutRecordsAfterTheQuestion)
{
    CadastroUsuario c;
    c.novo(QStringLiteral("11144477735"));
    c.tela->setSenha(QStringLiteral("abcdefg1"));
    ASSERT_TRUE(c.salva());
    const int codigo = c.tela->codigoAtual();
    // Forgets what was shown while the user was being created, so that only the deletion question
    // is compared.
    c.prompter.shown.clear();
    c.prompter.answers = {Prompter::mrYes};
    c.tela->Acoes.executa(AcoesCadastro::Excluir);
    EXPECT_EQ(c.prompter.texts(), QStringList{"Excluir Registro?"});
    EXPECT_EQ(conta(c.dbs.fatura(), QStringLiteral("SELECT COUNT(*) FROM USUARIOS WHERE CODIGO = %1").arg(codigo)), 0);
    EXPECT_EQ(c.tela->codigoAtual(), 3) << "the last user is shown";
}

TEST(TCad_Usuario, FieldChecksRefuseAndKeepTheOldValue)
{
    const struct {
        const char *campo;
        QVariant valor;
        const char *mensagem;
    } casos[] = {
        {"A_CPF", "1234567890", "AtençãoDeve-se Digitar CPF Valido\nsem ., / ou - "},
        {"A_CPF", "11144477736", "Número de C.P.F. Invalido."},
        {"A_CPF", "11111111111", "Número de C.P.F. Invalido."},
        {"A_CPF", "11144477735", nullptr},
        {"NASCIMENTO", QDate::currentDate().addDays(-300), "Data de Nascimento Invalidada"},
        {"NASCIMENTO", QDate::currentDate().addDays(-360), "Data de Nascimento Invalidada"},
        {"NASCIMENTO", QDate::currentDate().addDays(-361), nullptr},
        {"MEDICO", 999, "Profissional não Cadastrado"},
        {"MEDICO", 1, nullptr},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(std::string(caso.campo) + " " + caso.valor.toString().toStdString());
        CadastroUsuario c;
        ASSERT_TRUE(c.tela->LocalizaUsuario("2"));
        c.tela->Acoes.executa(AcoesCadastro::Alterar);
        // Taken after the edit begins and before the value is set, to prove that a refused value
        // leaves the field as it was.
        const QVariant antes = c.campo(caso.campo);
        if (caso.mensagem) {
            EXPECT_THROW(c.poe(caso.campo, caso.valor), SilentAbort);
            EXPECT_EQ(c.prompter.texts(), QStringList{QString::fromUtf8(caso.mensagem)});
            EXPECT_EQ(c.campo(caso.campo), antes);
        } else {
            c.poe(caso.campo, caso.valor);
            EXPECT_TRUE(c.prompter.shown.empty());
        }
    }
}

TEST(TCad_Usuario, GoToCodeAndSearchByName)
{
    CadastroUsuario c;
    // Each search takes the next text: " 3 " is accepted despite its spaces, 77 is a number with
    // no user, and "abc" is not a number.
    c.prompter.inputs = {QStringLiteral(" 3 "), QStringLiteral("77"), QStringLiteral("abc")};
    c.tela->Acoes.executa(AcoesCadastro::BuscaCodigo);
    EXPECT_EQ(c.tela->codigoAtual(), 3);
    c.tela->Acoes.executa(AcoesCadastro::BuscaCodigo);
    EXPECT_EQ(c.prompter.texts(), QStringList{"Registro não Encontrado!"});
    EXPECT_EQ(c.tela->codigoAtual(), 3) << "back on the previous user";
    c.tela->Acoes.executa(AcoesCadastro::BuscaCodigo);
    EXPECT_EQ(c.tela->codigoAtual(), 3) << "not a number: nothing happens";

    QString tipo;
    // Replaces the name search window: it records the kind asked for and returns code 2, to which
    // the form must then move.
    c.tela->escolhe = [&tipo](const QString &t) -> std::optional<QVariant> {
        tipo = t;
        return 2;
    };
    c.tela->Acoes.executa(AcoesCadastro::BuscaNome);
    EXPECT_EQ(tipo, "Usuário");
    EXPECT_EQ(c.tela->codigoAtual(), 2);
}

} // namespace
