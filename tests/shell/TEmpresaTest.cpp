// The company register's logic against real databases: the company row and its rights, the
// report colours, the token of the access-control service (at a loopback HTTP stand-in), the
// economic activities and the parameter editor.

#include "EmpresaTeste.h"

#include "base/SilentAbort.h"
#include "core/IniFile.h"
#include "support/HttpStub.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

const QString razao = QStringLiteral("HOSPITAL SÃO LUCAS LTDA");

// Reads from the row the company dataset stands on, so the result depends on any earlier move of
// its cursor.
QString campo(TEmpresa &e, const char *nome)
{
    return e.Empresa.fieldByName(QString::fromLatin1(nome)).asString();
}

TEST(Empresa, FieldHelpersStoreWhatTheDatabaseExpects)
{
    // Pairs of typed text and stored code: two letters are raised to capitals, a list entry such
    // as PR-PARANÁ is reduced to its code, and empty text stays empty.
    const std::pair<const char *, const char *> ufs[] = {
        {"df", "DF"}, {"SE-SERGIPE", "SE"}, {"PR-PARANÁ", "PR"}, {"PB-PARAÍBA", "PB"}, {"", ""}};
    for (const auto &[digitado, guardado] : ufs)
        EXPECT_EQ(TEmpresa::SiglaUF(QString::fromUtf8(digitado)), QString::fromUtf8(guardado)) << digitado;
    EXPECT_EQ(TEmpresa::SimNao(QStringLiteral("Sim")), "S");
    EXPECT_EQ(TEmpresa::SimNao(QStringLiteral("Não")), "N");

    const QStringList &lista = TEmpresa::UFs();
    // Brazil has 26 states besides the Federal District, which the list leaves out although
    // SiglaUF accepts "df".
    ASSERT_EQ(lista.size(), 26);
    EXPECT_FALSE(lista.join(u' ').contains(QStringLiteral("DF-"))) << "no Federal District";
    // Paraná stands directly before Paraíba, so the list is not in order of the codes; sorting it
    // would fail here.
    EXPECT_EQ(lista.indexOf(QStringLiteral("PR-PARANÁ")) + 1, lista.indexOf(QStringLiteral("PB-PARAÍBA")));

    // In BGR order the highest of the three bytes is blue, so 0x800000 is navy and gets its name.
    // A colour without a name is written as $ and eight hexadecimal digits, and StringToColor must
    // read either form back.
    EXPECT_EQ(TEmpresa::corParaTexto(Cor::deBGR(0x800000)), "clNavy");
    EXPECT_EQ(TEmpresa::corParaTexto(Cor::deBGR(0x123456)), "$00123456");
    EXPECT_EQ(StringToColor(TEmpresa::corParaTexto(Cor::deBGR(0xA1B2C3))), Cor::deBGR(0xA1B2C3));

    // The token starts at the 45th character and is at most 256 long: 44 characters give nothing,
    // 47 give the last 3, and 344 give 256 of the 300 that follow the head.
    EXPECT_EQ(TEmpresa::recorteToken(QString(44, u'x')), "") << "shorter than 45 characters";
    EXPECT_EQ(TEmpresa::recorteToken(QString(44, u'x') + QStringLiteral("abc")), "abc");
    EXPECT_EQ(TEmpresa::recorteToken(QString(44, u'x') + QString(300, u'T')), QString(256, u'T'));
}

TEST(Empresa, SaveStoresMaskedFieldsAsDigitsAndOnlyPositiveReportColours)
{
    AmbienteEmpresa e;
    e.a.dados->MudaEmpresa(1);
    TEmpresa &emp = *e.empresa;
    emp.FormActivate();
    ASSERT_EQ(campo(emp, "RAZAOSOCIAL"), razao);
    ASSERT_TRUE(emp.habilitado(TEmpresa::Editar));
    emp.executa(TEmpresa::Editar);
    // The values are typed with their masks and in small letters; the save has to strip them to
    // digits and capitals, so 30.140-010 becomes 30140010.
    emp.Empresa.fieldByName("CEP").setAsString(QStringLiteral("30.140-010"));
    emp.Empresa.fieldByName("TELEFONE").setAsString(QStringLiteral("(31) 3214-5001"));
    emp.Empresa.fieldByName("UF").setAsString(QStringLiteral("se"));
    // Zero is a valid colour, but since only positive values are stored it ends up as null, while
    // 0x00C0DCC0 is stored as the decimal text 12639424.
    emp.CorRelatorio = 0;          // black
    emp.CorListras = 0x00C0DCC0;   // a plain colour
    emp.executa(TEmpresa::Salvar);
    EXPECT_EQ(emp.Empresa.state(), Dataset::State::Browse);
    EXPECT_EQ(le(e.a.dbs.fatura(), QStringLiteral("SELECT CEP || '|' || TELEFONE || '|' || UF FROM EMPRESAS WHERE CODIGO = 1")).toString(),
              "30140010|3132145001|SE");
    EXPECT_TRUE(le(e.a.dbs.fatura(), QStringLiteral("SELECT CORRELATORIO FROM EMPRESAS WHERE CODIGO = 1")).isNull());
    EXPECT_EQ(le(e.a.dbs.fatura(), QStringLiteral("SELECT CORRELATORIO1 FROM EMPRESAS WHERE CODIGO = 1")).toString(),
              QString::number(0x00C0DCC0));
    EXPECT_EQ(e.a.dados->Empresas().fieldByName("CEP").asString(), "30140010")
        << "the shared company dataset sees the saved row";

    // As a 32-bit value this is 0xFF000005: the set top byte makes the number negative, so it is
    // not stored either.
    emp.CorRelatorio = -16777211; // a system colour
    emp.executa(TEmpresa::Editar);
    emp.executa(TEmpresa::Salvar);
    EXPECT_TRUE(le(e.a.dbs.fatura(), QStringLiteral("SELECT CORRELATORIO FROM EMPRESAS WHERE CODIGO = 1")).isNull());
}

TEST(Empresa, UserWithoutTheEditRightCannotEditNorLoadALogo)
{
    AmbienteEmpresa e(TestDatabases::Content::Demo, QStringLiteral("2"), QStringLiteral("SNSS"));
    TEmpresa &emp = *e.empresa;
    emp.FormActivate();
    EXPECT_FALSE(emp.temDireitoAlterar());
    EXPECT_FALSE(emp.habilitado(TEmpresa::Editar));
    // Running a disabled command does nothing and shows nothing: the one message checked below
    // comes from the logo call, which refuses with a message and SilentAbort.
    emp.executa(TEmpresa::Editar);
    EXPECT_EQ(emp.Empresa.state(), Dataset::State::Browse);
    EXPECT_THROW(emp.CarregaLogo(QByteArray("BM-imagem")), SilentAbort);
    EXPECT_EQ(e.a.prompter.texts(), QStringList{"Usuário não tem acesso para editar."});
    EXPECT_EQ(emp.Empresa.state(), Dataset::State::Browse) << "the logo does not open an edit";
}

TEST(Empresa, LogoPutsTheRowIntoEditForAUserWithTheRight)
{
    // Same user number as in the refusal test, with only the second letter of the rights changed
    // from N to S, so the different outcome is due to the edit right alone.
    AmbienteEmpresa e(TestDatabases::Content::Demo, QStringLiteral("2"), QStringLiteral("SSSS"));
    TEmpresa &emp = *e.empresa;
    emp.FormActivate();
    // Loading the logo opens the edit by itself, without a previous Editar, but the image reaches
    // the table only with the Salvar below.
    emp.CarregaLogo(QByteArray("BM-imagem"));
    EXPECT_EQ(emp.Empresa.state(), Dataset::State::Edit);
    emp.executa(TEmpresa::Salvar);
    EXPECT_EQ(le(e.a.dbs.fatura(), QStringLiteral("SELECT LOGO FROM EMPRESAS WHERE CODIGO = 1")).toByteArray(), "BM-imagem");
}

TEST(Empresa, ReactivationKeepsAnEditAndOtherwiseGoesBackToTheFirstRow)
{
    AmbienteEmpresa e;
    // A second company is needed so that the cursor can stand somewhere other than the first row
    // later in the test.
    executa(e.a.dbs.fatura(), QStringLiteral("INSERT INTO EMPRESAS (CODIGO, RAZAOSOCIAL, CNPJ) VALUES (3, 'FILIAL TRÊS', '11222333000181')"));
    TEmpresa &emp = *e.empresa;
    emp.FormActivate();
    emp.executa(TEmpresa::Editar);
    emp.Empresa.fieldByName("BAIRRO").setAsString(QStringLiteral("SAVASSI"));
    // Activation normally returns to the first row, which would discard an edit in progress; in
    // Edit state it must leave row and typed text alone.
    emp.FormActivate();
    EXPECT_EQ(emp.Empresa.state(), Dataset::State::Edit);
    EXPECT_EQ(campo(emp, "BAIRRO"), "SAVASSI") << "what was typed is still there";
    emp.executa(TEmpresa::Salvar);
    EXPECT_EQ(le(e.a.dbs.fatura(), QStringLiteral("SELECT BAIRRO FROM EMPRESAS WHERE CODIGO = 1")).toString(), "SAVASSI");

    // With the edit saved, the register is back in Browse, so this move to company 3 is undone by
    // the next activation. The image type follows the row: the code is appended for company 3 but
    // not for company 1.
    emp.Empresa.locate(QStringLiteral("CODIGO"), 3);
    EXPECT_EQ(emp.tipoImagem(), "empresa3");
    emp.FormActivate();
    EXPECT_EQ(emp.Empresa.fieldByName("CODIGO").asInteger(), 1);
    EXPECT_EQ(emp.tipoImagem(), "empresa");
}

// The access-control service at a loopback stand-in named in config.ini.
struct AmbienteToken : AmbienteEmpresa {
    AmbienteToken()
    {
        // The members of this struct are built before the constructor body runs, so the stub can
        // already give its address here, and the base has already created the databases' folder
        // and a first register.
        QFile f(QDir(a.dbs.folder()).filePath(QStringLiteral("config.ini")));
        // Append keeps the settings already in the file and adds the new section after them.
        f.open(QIODevice::Append);
        f.write(QStringLiteral("[tokenacesso]\nendereco=%1\nsenha=w804297%\n").arg(stub.url()).toUtf8());
        // The file must be closed before IniFile opens it, or the text just written could still
        // sit in the buffer.
        f.close();
        a.ctx.setIniConfig(std::make_unique<IniFile>(f.fileName()));
        // The register is created anew once the context holds the new configuration, and then
        // activated so that it stands on a company row before a token is requested.
        empresa = std::make_unique<TEmpresa>(*a.sgbd);
        empresa->FormActivate();
    }
    HttpStub stub;
};

TEST(Empresa, TokenRequestIsPostedAndItsSliceStored)
{
    AmbienteToken e;
    // Head, token and tail are filled with different characters, so a slice that started one byte
    // early or ran one byte long would show up in the stored value.
    const QByteArray cabeca(44, 'h');
    const QByteArray token = QByteArray(256, 'k');
    e.stub.responde(200, cabeca + token + "resto da resposta");
    e.empresa->PegaToken();

    // An assertion that stops the test, because the next line indexes the list of requests; it
    // also rules out a repeated request.
    ASSERT_EQ(e.stub.pedidos().size(), 1u);
    const HttpStub::Pedido p = e.stub.pedidos()[0];
    EXPECT_EQ(p.metodo, "POST");
    EXPECT_EQ(p.alvo, "/zover/api/access/connect");
    EXPECT_EQ(p.versao, "HTTP/1.0");
    EXPECT_EQ(p.cabecalhos.value("accept"), "application/json");
    EXPECT_EQ(p.cabecalhos.value("content-type"), "application/json");
    EXPECT_EQ(p.cabecalhos.value("content-encoding"), "utf-8");
    EXPECT_EQ(p.cabecalhos.value("user-agent"), "Mozilla/3.0 (compatible; Indy Library)");
    // User and password travel in the JSON body, so no authorization header may be added.
    EXPECT_FALSE(p.cabecalhos.contains("authorization"));
    const QJsonObject corpo = QJsonDocument::fromJson(p.corpo).object();
    EXPECT_EQ(corpo.size(), 3);
    EXPECT_EQ(corpo.value("Username").toString(), "administrador");
    EXPECT_EQ(corpo.value("Password").toString(), "w804297%");
    // The type is checked apart from the value, because the unit has to be sent as a JSON number
    // and not as text in quotes.
    EXPECT_TRUE(corpo.value("Unitid").isDouble());
    EXPECT_EQ(corpo.value("Unitid").toInt(), 1);

    // Storing the token must also finish the edit it needed, leaving no company row open and no
    // message on the screen.
    EXPECT_EQ(e.empresa->Empresa.state(), Dataset::State::Browse);
    EXPECT_EQ(le(e.a.dbs.fatura(), QStringLiteral("SELECT TOKEN FROM EMPRESAS WHERE CODIGO = 1")).toByteArray(), token);
    EXPECT_TRUE(e.a.prompter.shown.empty());
}

TEST(Empresa, TokenAnswerShorterThan45CharactersStoresAnEmptyToken)
{
    AmbienteToken e;
    executa(e.a.dbs.fatura(), QStringLiteral("UPDATE EMPRESAS SET TOKEN = 'antigo'"));
    // The constructor had already activated the register before the UPDATE, so it is activated
    // again after the table was changed from outside.
    e.empresa->FormActivate();
    // The answer is 16 characters long, too short for a slice. Unlike a failed request, this one
    // succeeded with status 200, so the old token is replaced by an empty one.
    e.stub.responde(200, "{\"erro\":\"curto\"}");
    e.empresa->PegaToken();
    // COALESCE lets the check pass whether the empty token is stored as null or as empty text.
    EXPECT_EQ(le(e.a.dbs.fatura(), QStringLiteral("SELECT COALESCE(TOKEN, '') FROM EMPRESAS WHERE CODIGO = 1")).toString(), "");
}

TEST(Empresa, FailedTokenRequestTellsTheUserAndKeepsTheToken)
{
    AmbienteToken e;
    executa(e.a.dbs.fatura(), QStringLiteral("UPDATE EMPRESAS SET TOKEN = 'antigo'"));
    e.empresa->FormActivate();
    // The body is long enough on purpose: 300 characters less the head of 44 would give a full
    // slice of 256, so a register that ignored the status would overwrite the token with it.
    e.stub.responde(500, QByteArray(300, 'e'), "text/plain");
    e.empresa->PegaToken();
    ASSERT_EQ(e.a.prompter.shown.size(), 1u);
    EXPECT_TRUE(e.a.prompter.shown[0].text.startsWith(QStringLiteral("Atenção ocorreu um na autenticação ")));
    EXPECT_EQ(le(e.a.dbs.fatura(), QStringLiteral("SELECT TOKEN FROM EMPRESAS WHERE CODIGO = 1")).toString(), "antigo");
    EXPECT_EQ(e.empresa->Empresa.state(), Dataset::State::Browse);
}

TEST(Empresa, ActivitiesAreOpenOnlyWhileTheirTabIsShownAndKeepDigitsOnly)
{
    AmbienteEmpresa e;
    Dataset *atividades = e.empresa->Atividades();
    ASSERT_NE(atividades, nullptr);
    EXPECT_FALSE(atividades->active());
    e.empresa->mostraAtividades(true);
    ASSERT_TRUE(atividades->active());
    EXPECT_EQ(atividades->recordCount(), 1);
    // This call opens the new row; the test then fills it and posts it directly on the dataset,
    // where the code is reduced from 86.30-5-01 to 8630501.
    e.empresa->incluiAtividade();
    atividades->fieldByName("CODIGO").setAsString(QStringLiteral("86.30-5-01"));
    atividades->fieldByName("DESCRICAO").setAsString(QStringLiteral("Atividade médica ambulatorial"));
    atividades->post();
    EXPECT_EQ(atividades->fieldByName("CODIGO").asString(), "8630501");
    EXPECT_EQ(conta(e.a.dbs.financeiro(), QStringLiteral("SELECT COUNT(*) FROM CNES_EMPRESA WHERE CODIGO = '8630501'")), 1)
        << "committed at once";
    // The answer is queued before the deletion because the question is asked, and must be
    // answered, inside the call.
    e.a.prompter.answers = {Prompter::mrYes};
    e.empresa->excluiAtividade();
    EXPECT_EQ(conta(e.a.dbs.financeiro(), QStringLiteral("SELECT COUNT(*) FROM CNES_EMPRESA WHERE CODIGO = '8630501'")), 0);
    e.empresa->mostraAtividades(false);
    EXPECT_FALSE(atividades->active());
}

TEST(Empresa, WithoutAFinanceDatabaseTheRegisterHasNoActivities)
{
    // The list of databases leaves out the finance one, where the activities live. The register
    // then returns a null dataset, and showing the tab has to cope with that while the company row
    // works as usual.
    AmbienteEmpresa e(TestDatabases::Content::Demo, QStringLiteral("1"), {},
                      {QStringLiteral("fatura"), QStringLiteral("zelva")});
    EXPECT_EQ(e.empresa->Atividades(), nullptr);
    e.empresa->FormActivate();
    e.empresa->mostraAtividades(true);
    EXPECT_EQ(campo(*e.empresa, "RAZAOSOCIAL"), razao);
}

// ---------------------------------------------------------------- parameter editor

QStringList chaves(Dataset &ds)
{
    // Walks the dataset itself, in its current order and filter, and leaves the cursor at the end;
    // a caller that needs the current row must read it before.
    QStringList l;
    for (ds.first(); !ds.eof(); ds.next())
        l << ds.fieldByName("PARAMETRO").asString();
    return l;
}

TEST(EditorParametros, NewRowKeepsTheSystemKeyInSmallLettersAndIsListed)
{
    AmbienteEmpresa e;
    TEmpresa &emp = *e.empresa;
    emp.FormActivate();
    emp.entraParametros();
    const int antes = emp.Parametros.recordCount();
    emp.Parametros.append();
    emp.Parametros.fieldByName("PARAMETRO").setAsString(QStringLiteral("NOVOPARAMETRO"));
    emp.Parametros.fieldByName("VALOR").setAsString(QStringLiteral("X"));
    emp.Parametros.post();
    // A row typed in the editor gets the system name in small letters, unlike the rows of the
    // catalogue run, which carry ESTOQUE.
    EXPECT_EQ(le(e.a.dbs.fatura(), QStringLiteral("SELECT SISTEMA || '|' || USER1 || '|' || IP FROM EMPRESACONFIG "
                                  "WHERE PARAMETRO = 'NOVOPARAMETRO'")).toString(),
              "estoque|1|10.1.2.3");
    // The new row has no group or description, yet it must appear in the list at once.
    EXPECT_EQ(emp.Parametros.recordCount(), antes + 1);
    EXPECT_EQ(emp.Parametros.fieldByName("PARAMETRO").asString(), "NOVOPARAMETRO")
        << "back on the posted row";
}

TEST(EditorParametros, EditAndDeleteNeedTheEditRight)
{
    AmbienteEmpresa e(TestDatabases::Content::Demo, QStringLiteral("2"), QStringLiteral("SNSS"));
    TEmpresa &emp = *e.empresa;
    emp.FormActivate();
    emp.entraParametros();
    ASSERT_FALSE(emp.Parametros.isEmpty());
    // Editing is refused by an exception before the state changes, so the dataset stays in Browse;
    // deleting is refused in the same way but with its own message.
    EXPECT_THROW(emp.Parametros.edit(), SilentAbort);
    EXPECT_EQ(emp.Parametros.state(), Dataset::State::Browse);
    EXPECT_THROW(emp.Parametros.remove(), SilentAbort);
    EXPECT_EQ(e.a.prompter.texts(),
              (QStringList{"Usuário não tem acesso para editar.", "Usuário não tem acesso para excluir."}));
}

TEST(EditorParametros, EditWhileTheCompanyRowIsEditedIsRefusedAndOtherwiseStamped)
{
    AmbienteEmpresa e;
    TEmpresa &emp = *e.empresa;
    emp.FormActivate();
    emp.entraParametros();
    // This user has the right to edit, so the refusal comes from the open company row alone, and
    // the same call succeeds once that edit is cancelled.
    emp.executa(TEmpresa::Editar);
    EXPECT_THROW(emp.Parametros.edit(), SilentAbort);
    emp.executa(TEmpresa::Cancelar);
    emp.Parametros.edit();
    emp.Parametros.fieldByName("VALOR").setAsString(QStringLiteral("Z"));
    emp.Parametros.post();
    const QString chave = emp.Parametros.fieldByName("PARAMETRO").asString();
    // A change fills USER2, IP1 and VERSAO1, a set of columns apart from USER1 and IP, which are
    // filled when a row is created.
    EXPECT_EQ(le(e.a.dbs.fatura(), QStringLiteral("SELECT USER2 || '|' || IP1 || '|' || VERSAO1 FROM EMPRESACONFIG WHERE PARAMETRO = '%1'")
                       .arg(chave))
                  .toString(),
              "1|10.1.2.3|Estoque-2.3.4");
}

TEST(EditorParametros, TitleClicksFlipTheDirectionAndKeepTheFilter)
{
    AmbienteEmpresa e;
    TEmpresa &emp = *e.empresa;
    emp.entraParametros();
    // The list opens in ascending order of the key, which makes this copy the reference for both
    // sort directions below.
    const QStringList todos = chaves(emp.Parametros);
    ASSERT_GT(todos.size(), 3);
    // The direction is kept apart from the order clause. The first click turns ascending into
    // DESC, the second back to ASC, and the third gives DESC again even though it names another
    // column.
    emp.ordenaPor(QStringLiteral("PARAMETRO"));
    EXPECT_EQ(emp.ordem(), "ORDER BY EMPRESACONFIG.PARAMETRO");
    EXPECT_EQ(emp.direcao(), "DESC");
    QStringList invertida = todos;
    std::reverse(invertida.begin(), invertida.end());
    EXPECT_EQ(chaves(emp.Parametros), invertida);
    emp.ordenaPor(QStringLiteral("PARAMETRO"));
    EXPECT_EQ(emp.direcao(), "ASC");
    EXPECT_EQ(chaves(emp.Parametros), todos);
    emp.ordenaPor(QStringLiteral("VALOR"));
    EXPECT_EQ(emp.direcao(), "DESC") << "another column keeps flipping";

    emp.escolheGrupo(QStringLiteral("Lançamentos"));
    EXPECT_FALSE(emp.colunaGrupoVisivel());
    EXPECT_EQ(emp.tituloParametros(), "Parametros ( Lançamentos)");
    // The size of the group is noted before sorting: if the sort rebuilt the query without the
    // filter, the count would go back to the full list.
    const int doGrupo = emp.Parametros.recordCount();
    EXPECT_LT(doGrupo, todos.size());
    emp.ordenaPor(QStringLiteral("DESCRICAO"));
    EXPECT_EQ(emp.Parametros.recordCount(), doGrupo) << "sorting keeps the group";
    emp.escolheGrupo(QStringLiteral("Todos"));
    EXPECT_TRUE(emp.colunaGrupoVisivel());
    EXPECT_EQ(emp.tituloParametros(), "Parametros");
    EXPECT_EQ(emp.Parametros.recordCount(), todos.size());
}

// Runs the search timer's ticks until it stops.
void esperaBusca(TEmpresa &emp)
{
    // The timer needs a running event loop, which a plain test lacks, so events are processed
    // here. The limit of five seconds keeps a timer that never stops from hanging the whole run.
    QElapsedTimer t;
    t.start();
    while (emp.TimerBusca.isActive() && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

TEST(EditorParametros, SearchRunsAfterTheWaitAndAnApostropheIsJustText)
{
    AmbienteEmpresa e;
    TEmpresa &emp = *e.empresa;
    emp.entraParametros();
    const int todos = emp.Parametros.recordCount();
    emp.mudaBusca(QStringLiteral("saida"));
    QElapsedTimer t;
    t.start();
    esperaBusca(emp);
    // Eleven ticks make 825 ms. The lower bound of 700 leaves room for the inaccuracy of Qt's
    // timers and for the time that passed before the clock was started.
    EXPECT_GE(t.elapsed(), 700) << "eleven ticks of 75 ms";
    // The search finds the text anywhere in the key and ignores case. The order ignores case as
    // well: by character code the capital H of CHECASAIDA would come before the small e of
    // CentroCustroSaidaApraz.
    EXPECT_EQ(chaves(emp.Parametros), (QStringList{"CentroCustroSaidaApraz", "CHECASAIDA", "SAIDACOMTRATAMENTO"}));
    emp.ordenaPor(QStringLiteral("PARAMETRO"));
    EXPECT_EQ(chaves(emp.Parametros), (QStringList{"SAIDACOMTRATAMENTO", "CHECASAIDA", "CentroCustroSaidaApraz"}))
        << "sorting keeps the search";

    emp.tipoBusca = TEmpresa::TipoBusca::Descricao;
    // Unescaped, the apostrophe would end the SQL text early and the query would fail; the list
    // must instead stay open and simply find nothing.
    emp.mudaBusca(QStringLiteral("d'água"));
    esperaBusca(emp);
    EXPECT_TRUE(emp.Parametros.active());
    EXPECT_EQ(emp.Parametros.recordCount(), 0);
    emp.mudaBusca(QString());
    esperaBusca(emp);
    EXPECT_EQ(emp.Parametros.recordCount(), todos) << "an empty box shows every parameter";
}

TEST(EditorParametros, LeavingTheTabClosesTheListAndComingBackShowsAll)
{
    AmbienteEmpresa e;
    TEmpresa &emp = *e.empresa;
    emp.entraParametros();
    EXPECT_EQ(emp.Arvore.value(0), "Todos");
    EXPECT_TRUE(emp.Arvore.contains("Etiquetas"));
    const int todos = emp.Parametros.recordCount();
    emp.escolheGrupo(QStringLiteral("Etiquetas"));
    // The tab is left with a group still chosen, so the full count after coming back shows that
    // the filter was dropped and not merely applied again.
    emp.saiParametros();
    EXPECT_FALSE(emp.Parametros.active());
    emp.entraParametros();
    EXPECT_EQ(emp.Parametros.recordCount(), todos);
}

} // namespace

namespace {

TEST(EditorParametros, DeleteAsksFirstAndIsCommittedAtOnce)
{
    AmbienteEmpresa e;
    TEmpresa &emp = *e.empresa;
    emp.entraParametros();
    const int todos = emp.Parametros.recordCount();
    // The key is read first, because after the deletion the cursor stands on another row.
    const QString chave = emp.Parametros.fieldByName("PARAMETRO").asString();
    // The answers are used up in order: the first question gets no and must leave the list as it
    // was, the second gets yes.
    e.a.prompter.answers = {Prompter::mrNo, Prompter::mrYes};
    emp.excluiParametro();
    EXPECT_EQ(emp.Parametros.recordCount(), todos) << "answered no";
    emp.excluiParametro();
    EXPECT_EQ(e.a.prompter.texts(), (QStringList{"Excluir Registro?", "Excluir Registro?"}));
    EXPECT_EQ(emp.Parametros.recordCount(), todos - 1);
    // Counting in the database itself, and not in the grid, shows that the deletion was written
    // and not just hidden from the list.
    EXPECT_EQ(conta(e.a.dbs.fatura(),
                                 QStringLiteral("SELECT COUNT(*) FROM EMPRESACONFIG WHERE PARAMETRO = '%1'").arg(chave)),
              0);
}

} // namespace
