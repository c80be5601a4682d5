// The users register's actions that reach outside the record: the three e-mails (at the SMTP
// sink), the professional record, fingerprint enrolment (fake reader), the address from the
// postal-code database and from the web service (HTTP stub), and the user as JSON.

#include "CadastroUsuarioTeste.h"

#include "support/HttpStub.h"
#include "support/LeitorDigitalFalso.h"
#include "support/SmtpSink.h"

#include "core/ServicosExternos.h"
#include "data/DbError.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The logged user's own mail account pointed at the sink; the listing tab open on `destino`.
struct Emails : CadastroUsuario {
    // The sink is a member, so it is already built when this body runs and its port can be written
    // to the account of user 1, the user logged in by default.
    Emails()
    {
        executaFatura(QStringLiteral("UPDATE USUARIOS SET SMTP = '127.0.0.1', PORTAEMAIL = %1, EMAILAUTENTIC = 'N', "
                                     "EMAILSSL = 'N' WHERE CODIGO = 1")
                          .arg(sink.porta()));
    }
    // Moves the list's cursor to the addressee while the form goes on showing user 1, so addressee
    // and signer are different people. A failed ASSERT here leaves this helper but not the calling
    // test.
    void escolhe(int destino)
    {
        tela->MudaAba(TCad_Usuario::Aba::Listagem);
        ASSERT_TRUE(tela->ListaUsuarios().locate(QStringLiteral("CODIGO"), destino));
    }
    // Expects exactly one message at the sink. The check is an EXPECT because ASSERT cannot be
    // used in a function that returns a value; with no message an empty MimeLido comes back.
    MimeLido unica()
    {
        const auto m = sink.mensagens();
        EXPECT_EQ(m.size(), 1u);
        return m.empty() ? MimeLido() : LeMime(m[0].dados);
    }
    // The tests address the body by line number, so blank lines count: l[0] is the greeting and
    // l[1] the blank line under it.
    static QStringList linhas(const MimeLido &m) { return m.texto.split(QStringLiteral("\r\n")); }
    QString razao() { return fatura(QStringLiteral("SELECT FIRST 1 RAZAOSOCIAL FROM EMPRESAS")).toString(); }

    SmtpSink sink;
};

// User 2 is the addressee and user 1 the signer, which shows in the greeting at the top and in the
// name under "Atenciosamente,".
TEST(TCad_UsuarioEmails, WelcomeToAWomanSignedByTheShownUser)
{
    Emails c;
    c.escolhe(2);
    c.tela->BemVindoClick();
    const MimeLido m = c.unica();
    EXPECT_EQ(m.assunto, "Bem vindo - " + c.razao());
    EXPECT_TRUE(m.para.contains("farmacia@hsaolucas.com.br"));
    const QStringList l = Emails::linhas(m);
    // Stops the test before the fixed indexes below could run past the end of a short body.
    ASSERT_GT(l.size(), 20);
    EXPECT_EQ(l[0], "Prezada Sra. MARIA FARMACÊUTICA, ");
    EXPECT_EQ(l.mid(1, 2), (QStringList{"", ""}));
    EXPECT_EQ(l[3], "Manifestamos nossa grande satisfação em tê-lo(a) com integrante de equipe de usuários do sistema "
                    "da empresa "
                        + c.razao()
                        + ". A partir de agora você tem um codigo de usuário e senha que te darão acesso ao sistema de "
                          "informações da empresa. ");
    EXPECT_EQ(l[5], "Seu codigo de Usuário é.: 2");
    EXPECT_EQ(l[6], "Seu apelido de Usuário é: MARIA");
    const int assinatura = int(l.indexOf("Atenciosamente,"));
    ASSERT_GT(assinatura, 0);
    // Counted from "Atenciosamente,": one blank line, then the name at +2, "TI." at +3 and a blank
    // at +4. The 73 dashes stand at +5 and the support block begins at +6.
    EXPECT_EQ(l.mid(assinatura + 2, 3), (QStringList{"ADMINISTRADOR", "TI.", ""}));
    EXPECT_EQ(l[assinatura + 5], QString(73, u'-'));
    EXPECT_EQ(l[assinatura + 6], TCad_Usuario::BlocoSuporte().first());
    EXPECT_EQ(c.prompter.texts(), QStringList{"Concluído envio de Envio de E-Mail de boas vindas"});
}

TEST(TCad_UsuarioEmails, RightsOfAManOneLinePerProgram)
{
    Emails c;
    // The demo rights of user 3 are removed first, so the table in the message holds just the two
    // programs inserted here.
    c.executaFatura("DELETE FROM ACESSOSC WHERE OPERADOR = 3");
    c.executaFatura("INSERT INTO ACESSOSC (OPERADOR, PROGRAMA, INCLUIR, ALTERAR, EXCLUIR) "
                    "VALUES (3, 'Relatório de Ponto de Pedido por Centro', 'S', 'N', 'S')");
    c.executaFatura("INSERT INTO ACESSOSC (OPERADOR, PROGRAMA, INCLUIR, ALTERAR, EXCLUIR) "
                    "VALUES (3, 'Usuários', 'N', 'S', 'N')");
    c.escolhe(3);
    c.tela->AcessosClick();
    const MimeLido m = c.unica();
    EXPECT_EQ(m.assunto, "Seus novos acessos do programa " + c.razao());
    const QStringList l = Emails::linhas(m);
    EXPECT_EQ(l[0], QString::fromUtf8("Prezado Sr. JOÃO ENFERMAGEM, ")) << l[0].toUtf8().toHex().toStdString();
    // The wording follows the addressee's sex: "o Sr." here, "da Sra." in the notice to user 2.
    EXPECT_EQ(l[2], "Estamos encaminhado um relação com os seus novos acessos, que a partir desta data, o Sr. terá "
                    "direito junto a instituição.");
    const int titulo = int(l.indexOf("Descrição da Rotina                Incluir Alterar Excluir"));
    ASSERT_GT(titulo, 0);
    EXPECT_EQ(l[titulo - 1], QString(58, u'-'));
    EXPECT_EQ(l[titulo + 1], QString(58, u'-'));
    // The program name is cut to 38 characters: this one has 39 and loses its final "o". One space
    // follows, so the first flag stands in column 40 for long and short names alike.
    EXPECT_EQ(l[titulo + 2], "Relatório de Ponto de Pedido por Centr S      N      S");
    EXPECT_EQ(l[titulo + 3], "Usuários                               N      S      N");
    // The dashes after the last program close the table, which proves that no third row was
    // written.
    EXPECT_EQ(l[titulo + 4], QString(73, u'-'));
    EXPECT_EQ(c.prompter.texts(), QStringList{"Concluído envio de Envio de E-Mail de acessos"});
}

TEST(TCad_UsuarioEmails, NoticeCarriesTheChosenError)
{
    Emails c;
    // Inserted before the list reaches user 2, because choosing the user is what loads the errors
    // from which the notice takes its text.
    c.executaFatura("INSERT INTO ERROSUSER (CODIGO, DATA, ACONTECIDO) VALUES (2, CURRENT_DATE, 'Deixou a farmácia aberta.')");
    c.escolhe(2);
    c.tela->AdvertenciaClick();
    const QStringList l = Emails::linhas(c.unica());
    EXPECT_EQ(l[2], "Estamos encaminhado ao conhecimento da Sra., que foi registrado por esta instituição o seguinte fato:");
    EXPECT_EQ(l[4], "Deixou a farmácia aberta.");
    EXPECT_EQ(l[6], "Estamos convictos de que esse fato não irá se repetir no futuro.");
    EXPECT_EQ(c.prompter.texts(), QStringList{"Concluído envio de Envio de E-Mail de Ocorrência"});
}

TEST(TCad_UsuarioEmails, AddresseeWithoutAddressGetsNothing)
{
    Emails c;
    c.executaFatura("UPDATE USUARIOS SET EMAIL = NULL WHERE CODIGO = 2");
    c.escolhe(2);
    // The message is shown first and SilentAbort then ends the action, so the sink must stay empty
    // and no "Concluído" text may appear.
    EXPECT_THROW(c.tela->BemVindoClick(), SilentAbort);
    EXPECT_EQ(c.prompter.texts(), QStringList{"Usuário não possue email cadastrado"});
    EXPECT_TRUE(c.sink.mensagens().empty());
}

TEST(TCad_UsuarioProfissional, CouncilByJobTitle)
{
    // Both nursing titles lead to COREN, though one begins with TECNICO and the other with
    // ENFERMEIRA. TECNICO alone does not decide, since TECNICO DE RAIO X gets CRM, the answer also
    // given for an empty title.
    const char *const casos[][2] = {{"TECNICO DE ENFERMAGEM", "COREN"}, {"ENFERMEIRA CHEFE", "COREN"},
                                    {"FISIOTERAPEUTA", "CREFITO"},      {"", "CRM"},
                                    {"MEDICO", "CRM"},                  {"TECNICO DE RAIO X", "CRM"}};
    for (const auto &c : casos)
        EXPECT_EQ(TCad_Usuario::TipoConselho(QString::fromUtf8(c[0])), QString::fromUtf8(c[1])) << c[0];
}

// Another workstation registers a professional right after this one's: the user is linked to
// his own record.
TEST(TCad_UsuarioProfissional, CreatesTheRecordAndLinksTheUserOnce)
{
    CadastroUsuario c;
    // The link is emptied so that the click has something to fill, and the job title is set
    // because the council is derived from it.
    c.executaFatura("UPDATE USUARIOS SET FUNCAO = 'ENFERMEIRO', MEDICO = NULL WHERE CODIGO = 3");
    ASSERT_TRUE(c.tela->LocalizaUsuario("3"));
    const int antes = conta(c.dbs.fatura(), "SELECT COUNT(*) FROM MEDICOS");
    // The rule runs right after the form posts its professional and adds a second one. Taking the
    // newest record for the link would therefore connect user 3 to OUTRA ESTACAO.
    c.dados->Medicos().afterPost.addRule([&c](Dataset &) {
        c.executaFatura("INSERT INTO MEDICOS (A_NOME, A_CPF) VALUES ('OUTRA ESTACAO', '24681357928')");
    });
    c.tela->GerarCadastroProfissionalClick();
    // The record is looked up by the CPF of user 3, which is independent of the code the form
    // reports. A missing record gives 0 and stops the test at the next line.
    const int codigo = c.fatura("SELECT A_MEDICOS FROM MEDICOS WHERE A_CPF = '70163592802'").toInt();
    ASSERT_GT(codigo, 0);
    EXPECT_EQ(c.fatura("SELECT MEDICO FROM USUARIOS WHERE CODIGO = 3").toInt(), codigo);
    // Joining with || gives null as soon as one part is null, so this single comparison also
    // proves that all five columns were filled.
    EXPECT_EQ(c.fatura(QStringLiteral("SELECT TIPOCONSELHO || '/' || A_CREMEB || '/' || UFCREMEB || '/' || TELEFONE3 || "
                                      "'/' || A_GRUPOM FROM MEDICOS WHERE A_MEDICOS = %1")
                           .arg(codigo))
                  .toString(),
              "COREN/456789/MG/31993456789/1");
    EXPECT_EQ(c.prompter.texts(),
              QStringList{QStringLiteral("Profissional nº %1, registrado com sucesso\nFavor ir ao cadastro profissional "
                                         "completar o cadastro")
                              .arg(codigo)});

    c.prompter.shown.clear();
    // Puts the user back to having no link while his professional record still exists; the form
    // then has to find that record instead of creating one.
    c.executaFatura("UPDATE USUARIOS SET MEDICO = NULL WHERE CODIGO = 3");
    // The link was changed by SQL behind the form's back, so the user is located again to reload
    // it.
    c.tela->LocalizaUsuario("3");
    c.tela->GerarCadastroProfissionalClick();
    EXPECT_EQ(c.prompter.texts(),
              QStringList{"Já existe ficha de profissional pare este Usuário.\nImpossível Registrar novamente."});
    // The two extra rows are the one the form created and the one the rule added. A second post
    // would also fire the rule again and raise the count further.
    EXPECT_EQ(conta(c.dbs.fatura(), "SELECT COUNT(*) FROM MEDICOS"), antes + 2) << "no second record";
    EXPECT_EQ(c.fatura("SELECT MEDICO FROM USUARIOS WHERE CODIGO = 3").toInt(), codigo) << "an empty link is filled";
}

TEST(TCad_UsuarioDigital, EnrolsAndFindsTheUserByHisFinger)
{
    CadastroUsuario c;
    // The fake is not handed to the form: creating it is enough for the form to use it, so it has
    // to live through all the calls below.
    LeitorDigitalFalso leitor;
    c.tela->LocalizaUsuario("3");
    EXPECT_FALSE(c.tela->temDigital());
    leitor.dedo = QStringLiteral("joao-polegar");
    leitor.numeroDedo = 2;
    c.tela->CadastrarDigitalClick();
    EXPECT_TRUE(c.prompter.shown.empty());
    // "3/2" is the user's code followed by the finger number set on the fake.
    EXPECT_EQ(c.fatura("SELECT USERID || '/' || FINGERID FROM USUARIOS_DIGITAL WHERE CODIGO = 3").toString(), "3/2");
    EXPECT_TRUE(c.tela->temDigital());
    EXPECT_TRUE(c.tela->digitalPendente()) << "the older column is empty";

    // The form leaves user 3 first, so that finding him again by finger shows as a change of user.
    c.tela->LocalizaUsuario("1");
    c.tela->BuscaPorDigital();
    EXPECT_EQ(c.tela->codigoAtual(), 1) << "no reader parameter: the key does nothing";
    c.tela->LeitorBiometrico = QStringLiteral("S");
    c.tela->BuscaPorDigital();
    EXPECT_EQ(c.tela->codigoAtual(), 3);

    // With no finger on the reader the capture fails. Two messages appear, and the count below
    // shows that the earlier fingerprint is still the only row.
    leitor.dedo.clear();
    c.tela->CadastrarDigitalClick();
    EXPECT_EQ(c.prompter.texts(), (QStringList{"Erro de captura", "Erro"}));
    EXPECT_EQ(conta(c.dbs.fatura(), "SELECT COUNT(*) FROM USUARIOS_DIGITAL"), 1);
}

TEST(TCad_UsuarioDigital, ReaderCheckedAtCreationWhenTheCompanyUsesOne)
{
    const struct {
        bool comLeitor;
        bool falha;
        const char *parametro;
        QStringList mensagens;
    } casos[] = {
        {true, true, "S", {"Modulo Leitor Biometrico Falhou !"}},
        {true, false, "S", {}},
        {false, false, "S", {}},
        {true, true, "N", {}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(std::to_string(caso.comLeitor) + std::to_string(caso.falha) + caso.parametro);
        CadastroUsuario c;
        // The two lists are parallel: a name and its value share the same index, so both must be
        // appended together.
        c.ctx.VetorConfig << QStringLiteral("LEITORDIGITAL");
        c.ctx.VetorConfigVal << QString::fromUtf8(caso.parametro);
        std::optional<LeitorDigitalFalso> leitor;
        if (caso.comLeitor) {
            // Built only for the cases that have a reader. It is declared after the fixture and so
            // is destroyed before it.
            leitor.emplace();
            leitor->falhaAbertura = caso.falha;
        }
        // Called after the parameter and the reader are in place, since this is the step that
        // checks them.
        c.tela->FormCreate();
        EXPECT_EQ(c.prompter.texts(), caso.mensagens);
        if (leitor) {
            EXPECT_FALSE(leitor->aberto) << "left closed";
        }
    }
}

TEST(TCad_UsuarioEndereco, DatabaseFillsOnlyEmptyBoxesOfAnExistingUser)
{
    CadastroUsuario c(1, true);
    HttpStub web;
    c.tela->EnderecoServicoCEP = web.url();
    c.tela->LocalizaUsuario("2");
    c.tela->Acoes.executa(AcoesCadastro::Alterar);
    // Emptying the address lets the database fill it, while the district keeps its value to show
    // that a filled box is left alone.
    c.poe("ENDERECO", QVariant());
    c.poe("CEP", "30130001");
    EXPECT_EQ(c.campo("BAIRRO").toString(), "SION") << "a typed district stays";
    EXPECT_EQ(c.campo("ENDERECO").toString(), "AVENIDA AFONSO PENA");
    EXPECT_EQ(c.campo("UF").toString(), "MG");
    EXPECT_TRUE(web.pedidos().empty()) << "found in the database: the web is not asked";
    EXPECT_TRUE(c.prompter.shown.empty());

    // Drops the changes of the first part so that the second starts again from the stored record.
    c.tela->Acoes.executa(AcoesCadastro::Cancelar);
    c.tela->Acoes.executa(AcoesCadastro::Alterar);
    // The code belongs to MG, so BA contradicts it. The form warns, but poe must not throw and the
    // code stays in its field.
    c.poe("UF", "BA");
    c.poe("CEP", "30130001");
    EXPECT_EQ(c.campo("CEP").toString(), "30130001") << "kept despite the state";
    // Only the last text is compared, because cancelling has already put its own question in the
    // list.
    EXPECT_EQ(c.prompter.texts().last(), "C.E.P. não Compativel com UF");
}

// For a new user the database wins over a typed city, CONTAGEM becoming BELO HORIZONTE, while a
// typed district is kept.
TEST(TCad_UsuarioEndereco, NewUserTakesCityAndStateFromTheDatabase)
{
    CadastroUsuario c(1, true);
    c.novo(QStringLiteral("11144477735"));
    c.poe("BAIRRO", "MEU BAIRRO");
    c.poe("CIDADE", "CONTAGEM");
    c.poe("CEP", "30130001");
    EXPECT_EQ(c.campo("CIDADE").toString(), "BELO HORIZONTE");
    EXPECT_EQ(c.campo("BAIRRO").toString(), "MEU BAIRRO");
}

TEST(TCad_UsuarioEndereco, WebServiceAnswerOverwritesTheAddress)
{
    CadastroUsuario c(1, true);
    HttpStub web;
    // The answer is script and not plain JSON: the object is wrapped in a call to meu_callback,
    // which must be removed before the fields are read. The escaped quotes in the district check
    // that a value does not end at its first inner quote.
    web.responde(200,
                 "meu_callback({\n  \"cep\": \"01310-100\",\n  \"logradouro\": \"Avenida Paulista\",\n"
                 "  \"complemento\": \"de 612 a 1510 - lado par\",\n  \"bairro\": \"Bela \\\"Vista\\\"\",\n"
                 "  \"localidade\": \"São Paulo\",\n  \"uf\": \"SP\"\n});",
                 "application/javascript");
    c.tela->EnderecoServicoCEP = web.url();
    c.tela->LocalizaUsuario("2");
    c.tela->Acoes.executa(AcoesCadastro::Alterar);
    c.poe("CEP", "01310100");
    // The query runs in the background and poe returns before the answer is in, so the fields can
    // be read only once ConsultandoCep is false.
    ASSERT_TRUE(espera([&] { return !c.tela->ConsultandoCep(); }, 8000));
    ASSERT_EQ(web.pedidos().size(), 1u);
    EXPECT_EQ(web.pedidos()[0].alvo, "/ws/01310100/json/?callback=meu_callback");
    EXPECT_EQ(c.campo("UF").toString(), "SP");
    // Text from the service is stored in capitals and without accents: "São Paulo" becomes "SAO
    // PAULO".
    EXPECT_EQ(c.campo("CIDADE").toString(), "SAO PAULO");
    EXPECT_EQ(c.campo("BAIRRO").toString(), "BELA \"VISTA\"") << "a typed district is overwritten";
    EXPECT_EQ(c.campo("ENDERECO").toString(), "AVENIDA PAULISTA");
    EXPECT_TRUE(c.prompter.shown.empty());
}

// A code the service does not know, or a service in trouble, is said once and kept: the user
// goes on with the address he types.
TEST(TCad_UsuarioEndereco, UnknownPostalCodeIsKeptWithOneMessage)
{
    const char *const inexistente = "CEP Inexistente.\nNão foi encontrado cep na nossa base, nem na internet";
    const char *const semServico = "Não foi possível consultar o CEP: o serviço de CEP não respondeu.\n"
                                   "O CEP digitado foi mantido; confira o endereço.";
    const struct {
        int status;
        const char *corpo;
        const char *mensagem;
    } casos[] = {
        {200, "meu_callback({\n  \"erro\": true\n});", inexistente},
        {200, "pagina sem resposta", inexistente},
        {500, "erro interno", semServico},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.corpo);
        CadastroUsuario c;
        HttpStub web;
        web.responde(caso.status, caso.corpo);
        c.tela->EnderecoServicoCEP = web.url();
        c.tela->LocalizaUsuario("2");
        c.tela->Acoes.executa(AcoesCadastro::Alterar);
        EXPECT_NO_THROW(c.poe("CEP", "99999999"));
        ASSERT_TRUE(espera([&] { return !c.tela->ConsultandoCep(); }, 8000));
        EXPECT_EQ(c.prompter.texts(), QStringList{QString::fromUtf8(caso.mensagem)});
        EXPECT_EQ(c.campo("CEP").toString(), "99999999") << "the typed code stays";
        // The state is still that of the stored user, so a failed query does not clear the
        // address.
        EXPECT_EQ(c.campo("UF").toString(), "MG");
    }
}

TEST(TCad_UsuarioEndereco, UserAsJsonEscapesItsValues)
{
    CadastroUsuario c;
    // The C++ literal puts one backslash at the end of the name. Written unescaped, it would
    // swallow the closing quote of the JSON string.
    c.executaFatura("UPDATE USUARIOS SET A_NOME = 'ANA \"DA\" SILVA\\' WHERE CODIGO = 2");
    c.tela->LocalizaUsuario("2");
    const QString json = c.tela->UsuarioJson();
    // The raw text is compared first for its layout and the order of its keys, which are lost once
    // it is parsed; the values are then checked through the parser.
    EXPECT_TRUE(json.startsWith("{\n    \"store_id\": \"2\",\n    \"employee_id\": \"2\",\n")) << json.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(json.toUtf8()).object();
    EXPECT_EQ(o.value("name").toString(), "ANA \"DA\" SILVA\\");
    EXPECT_EQ(o.value("email").toString(), "farmacia@hsaolucas.com.br");
}

TEST(TCad_UsuarioEndereco, MapAndMailThroughTheDesktopOpener)
{
    CadastroUsuario c;
    QStringList abertos;
    // Replaces the opener for the whole program, so that addresses are collected here and nothing
    // is opened on the desktop.
    DefineAbridorEnderecos([&abertos](const QString &e) { abertos << e; });
    c.tela->LocalizaUsuario("2");
    c.tela->EnviarEmailClick();
    c.tela->PesquisarCEPClick();
    // The lambda refers to the local list, so it is removed before the list goes out of scope. It
    // comes before the ASSERT, which would leave the test early and skip it.
    DefineAbridorEnderecos(nullptr);
    ASSERT_EQ(abertos.size(), 2);
    EXPECT_EQ(abertos[0], "mailto:farmacia@hsaolucas.com.br");
    EXPECT_TRUE(abertos[1].startsWith("https://"));
}

} // namespace
