/*
 * Drives the main window object through its life: creation from the command line, first show,
 * first activation with login, toolbar use and closing. Each test sets ini texts, database rows
 * and replaced callbacks on a fresh AmbientePrincipal before starting it, since those inputs are
 * read during the start. criaPrincipal() stops after creation, while inicia() goes on through the
 * first show; FormActivate() is then called by hand. Results are read from the shared context,
 * from the plain screen state that tela() returns, and from the messages the prompter recorded.
 * One test checks the regional settings on their own.
 */
#include "AmbientePrincipal.h"

#include "core/IniFile.h"
#include "data/Dataset.h"
#include "data/DbError.h"
#include "shell/ConfiguracaoRegional.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace {

// Compared as a whole, including the \r that separates its two lines.
const QString MensagemSemEstoque = QStringLiteral(
    "Você deve selecionar uma unidade de estoque.\rCaso você esteja chamando o programa externamente voce deve "
    "especificar um parametro");

const QString EmpresaDemo = QStringLiteral("HOSPITAL SÃO LUCAS LTDA");
const QString CnpjDemo = QStringLiteral("15473628000181");

// A second company in the main database, as a group of hospitals has.
void insereClinica(AmbientePrincipal &a)
{
    // The config.ini and stock row cases below use this tax number to point at the second company
    // instead of the demo's.
    executa(a.dbs.fatura(), QStringLiteral("INSERT INTO EMPRESAS (CODIGO, RAZAOSOCIAL, CNPJ) VALUES (2, 'CLÍNICA SANTA RITA', "
                             "'11222333000181')"));
}

// ---------------------------------------------------------------- creation

TEST(TPrincipalCriacao, StockNumberMissingOrNotAWholeNumberEndsTheProgramWithTheMessage)
{
    // nullopt passes no argument at all, while the empty string passes one that is empty; both
    // must be refused. "-1" and "1a" show that a sign or a trailing letter is enough to reject the
    // number.
    const std::optional<QString> casos[] = {std::nullopt, QString(), QStringLiteral("abc"), QStringLiteral("1a"),
                                            QStringLiteral("-1"), QStringLiteral("1;DROP")};
    // A new environment for each case, because the messages and the count of end requests add up
    // within one.
    for (const auto &argumento : casos) {
        AmbientePrincipal a;
        a.criaPrincipal(argumento ? QStringList{*argumento} : QStringList{});
        const QString nome = argumento ? *argumento : QStringLiteral("(nenhum)");
        ASSERT_EQ(a.prompter.shown.size(), 1u) << nome.toStdString();
        EXPECT_EQ(a.prompter.shown[0].kind, Prompter::Kind::Error) << nome.toStdString();
        EXPECT_EQ(a.prompter.shown[0].text, MensagemSemEstoque) << nome.toStdString();
        EXPECT_TRUE(a.ctx.encerramentoPedido) << nome.toStdString();
        // The end must be requested exactly once, besides setting the flag in the context.
        EXPECT_EQ(a.encerramentos, 1) << nome.toStdString();
    }
}

// Checks what creation alone leaves in the context, before any dataset exists: stock number,
// version, help address, ini files and regional settings. The extra UPDATE argument must not cause
// a message.
TEST(TPrincipalCriacao, PublishesTheRunWideValues)
{
    AmbientePrincipal a;
    // The title joins the number from the command line with the name found under the key "estoque"
    // plus that number, here giving "2-FARMÁCIA".
    a.estoques = QStringLiteral("estoque2=FARMÁCIA\n");
    a.criaPrincipal({QStringLiteral("2"), QStringLiteral("UPDATE")});

    EXPECT_TRUE(a.prompter.shown.empty());
    EXPECT_FALSE(a.ctx.encerramentoPedido);
    EXPECT_EQ(a.ctx.EstoqueAtual, QStringLiteral("2"));
    EXPECT_EQ(a.ctx.SistemaAtual, QStringLiteral("estoque"));
    EXPECT_TRUE(a.ctx.PrimeiraAtivacao);
    EXPECT_EQ(a.ctx.VersaoSistema, QStringLiteral("Estoque-2.3.4"));
    EXPECT_TRUE(a.principal->tela().LabelCopyRight.endsWith(QStringLiteral(" - Versão: 2.3.4")));
    EXPECT_EQ(a.principal->tela().LabelTopo, QStringLiteral("Controle de Estoque - 2-FARMÁCIA"));
    EXPECT_EQ(a.principal->tela().Caption, QStringLiteral("Sistema de Zelvaro"));
    EXPECT_TRUE(a.ctx.EnderecoAjuda.endsWith(QStringLiteral("INDICE=")));
    EXPECT_TRUE(a.ctx.EnderecoAjuda.contains(QStringLiteral("/index.asp?")));
    // The same colour serves later as the strip's fallback when the stock row has no usable COR.
    EXPECT_EQ(a.principal->tela().PanelAtalhoCor, Cor::deBGR(11565340));
    EXPECT_EQ(a.principal->corprincipal, Cor::deBGR(0x800000));
    EXPECT_EQ(a.principal->corsecundaria, Cor::deRGB(166, 202, 240));
    // Asserted rather than expected, because both pointers are dereferenced just below.
    ASSERT_NE(a.ctx.IniConfig(), nullptr);
    ASSERT_NE(a.ctx.IniUsuario(), nullptr);
    EXPECT_EQ(QFileInfo(a.ctx.IniConfig()->fileName()).fileName(), QStringLiteral("config.ini"));
    EXPECT_EQ(QFileInfo(a.ctx.IniUsuario()->fileName()).fileName(), QStringLiteral("user.ini"));
    // A default-constructed QLocale takes the process-wide default, so these lines show that
    // creation replaced it for the whole program and not just for one object.
    EXPECT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
    EXPECT_EQ(QLocale().groupSeparator(), QStringLiteral("."));
    EXPECT_EQ(QLocale().toString(QDate(2024, 3, 9), QLocale::ShortFormat), QStringLiteral("09/03/2024"));
}

// The address comes from the replaceable enderecoLocal callback, unless config.ini says
// seminternet=sim in upper or lower case, which gives the loopback address. A callback that throws
// leaves the address empty and shows no message, so a machine without a network can still start.
TEST(TPrincipalCriacao, WorkstationAddress)
{
    struct Caso {
        const char *config;
        std::function<QString()> rede;
        const char *esperado;
    };
    const Caso casos[] = {
        {"seminternet=sim", [] { return QStringLiteral("10.20.30.40"); }, "127.0.0.1"},
        {"seminternet=SIM", [] { return QStringLiteral("10.20.30.40"); }, "127.0.0.1"},
        {"", [] { return QStringLiteral("10.20.30.40"); }, "10.20.30.40"},
        {"seminternet=nao", [] { return QStringLiteral("10.20.30.40"); }, "10.20.30.40"},
        {"", []() -> QString { throw std::runtime_error("sem rede"); }, ""},
    };
    for (const Caso &c : casos) {
        AmbientePrincipal a;
        a.config = QString::fromLatin1(c.config);
        a.enderecoLocal = c.rede;
        a.criaPrincipal({QStringLiteral("1")});
        EXPECT_EQ(a.ctx.IPMaquina, QString::fromLatin1(c.esperado)) << c.config;
        EXPECT_TRUE(a.prompter.shown.empty()) << c.config;
    }
}

// The client's own file replaces user.ini only when three things hold together: terminal=1, a
// client name that is not empty, and an existing file of that name.
TEST(TPrincipalCriacao, TerminalClientWithItsOwnSettingsFileReplacesUserIni)
{
    struct Caso {
        const char *descricao;
        const char *terminal;
        // Three states matter: a name, an empty string for no remote session, and nullopt for a
        // name that could not be read. Only the last one warns, and the start still goes on with
        // user.ini.
        std::optional<QString> cliente;
        bool criaArquivo;
        const char *arquivoEsperado;
        bool aviso;
    };
    // The last case does create ESTACAO7.ini, which shows that terminal=0 outweighs an existing
    // file.
    const Caso casos[] = {
        {"client with its file", "1", QStringLiteral("ESTACAO7"), true, "ESTACAO7.ini", false},
        {"client without a file", "1", QStringLiteral("ESTACAO7"), false, "user.ini", false},
        {"no remote session", "1", QString(), false, "user.ini", false},
        {"name not readable", "1", std::nullopt, false, "user.ini", true},
        {"not a terminal", "0", QStringLiteral("ESTACAO7"), true, "user.ini", false},
    };
    for (const Caso &c : casos) {
        AmbientePrincipal a;
        a.usuario = QStringLiteral("terminal=") + QString::fromLatin1(c.terminal);
        a.clienteTerminal = c.cliente;
        if (c.criaArquivo)
            a.escreve(QStringLiteral("ESTACAO7.ini"), QStringLiteral("[main]\ntela=3\n"));
        // Both the user.ini text and the client's file must be in place by now, since creation is
        // what chooses between them.
        a.criaPrincipal({QStringLiteral("1")});
        EXPECT_EQ(QFileInfo(a.ctx.IniUsuario()->fileName()).fileName(), QString::fromLatin1(c.arquivoEsperado))
            << c.descricao;
        if (c.aviso) {
            ASSERT_EQ(a.prompter.shown.size(), 1u) << c.descricao;
            EXPECT_EQ(a.prompter.shown[0].kind, Prompter::Kind::Warning);
            // The text is matched exactly, with its trailing space.
            EXPECT_EQ(a.prompter.shown[0].text, QStringLiteral("Erro - Não oconseguir acessar o registro do Windows "));
        } else {
            EXPECT_TRUE(a.prompter.shown.empty()) << c.descricao;
        }
    }
}

// The window starts at the current year minus 90. For 2024 it runs from 1934 to 2033, so 33
// becomes 2033 and 34 becomes 1934; one year later 34 has moved on to 2034.
TEST(ConfiguracaoRegional, TwoDigitYearsFallInTheHundredYearsBeginningNinetyYearsAgo)
{
    const ConfiguracaoRegional &r = ConfiguracaoRegional::padrao();
    struct Caso {
        int ano, anoAtual, esperado;
    };
    // The cases sit on both edges of the window. With 2000 as the current year it spans 1910 to
    // 2009, hence 9 gives 2009 and 10 gives 1910.
    const Caso casos[] = {
        {33, 2024, 2033}, {34, 2024, 1934}, {99, 2024, 1999}, {0, 2024, 2000},
        {34, 2025, 2034}, {35, 2025, 1935}, {50, 2000, 1950}, {9, 2000, 2009}, {10, 2000, 1910},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(r.anoCompleto(c.ano, c.anoAtual), c.esperado) << c.ano << " em " << c.anoAtual;
    // The name lists count from zero: index 2 is March, and index 6 is Saturday, so the week
    // begins on Sunday.
    EXPECT_EQ(r.NomesLongosMeses.at(2), QStringLiteral("Março"));
    EXPECT_EQ(r.NomesCurtosDias.at(6), QStringLiteral("Sab"));
    EXPECT_EQ(r.NomesLongosDias.at(6), QStringLiteral("Sábado"));
}

// ---------------------------------------------------------------- first show

TEST(TPrincipalPrimeiroShow, CompanyRowStockTaxNumberThenConfigThenFirstRow)
{
    // The company is looked for in order: the tax number of the stock row, then the one in
    // config.ini, then the first row. Only a company found through the stock puts its name into
    // the window caption; the other two ways keep the caption given at creation.
    struct Caso {
        const char *descricao;
        const char *estoque;
        const char *config;
        const char *cnpjEstoque; // written into the stock row first; null keeps the demo's
        QString empresa;
        QString caption;
    };
    const QString clinica = QStringLiteral("CLÍNICA SANTA RITA");
    const QString padrao = QStringLiteral("Sistema de Zelvaro");
    // In the first and fourth cases config.ini names the other company, so a swapped order of
    // precedence would select the wrong row. Three blanks in the stock row must count as no
    // number, or the search would stop there without a match.
    const Caso casos[] = {
        {"stock tax number wins over config.ini", "1", "cnpj=11222333000181", nullptr, EmpresaDemo,
         QStringLiteral("Sistema de Estoque - ") + EmpresaDemo},
        {"stock without one: config.ini", "2", "cnpj=11222333000181", nullptr, clinica, padrao},
        {"neither: the first row", "2", "", nullptr, EmpresaDemo, padrao},
        {"stock names the second company", "3", "cnpj=15473628000181", "11222333000181", clinica,
         QStringLiteral("Sistema de Estoque - ") + clinica},
        {"blank stock tax number counts as none", "3", "cnpj=11222333000181", "   ", clinica, padrao},
    };
    for (const Caso &c : casos) {
        AmbientePrincipal a;
        insereClinica(a);
        // Must come before inicia(), because the stock row is read during the first show.
        if (c.cnpjEstoque)
            executa(a.dbs.zelva(), QStringLiteral("UPDATE ESTOQUE SET CNPJ = '%1' WHERE ESTOQUE = %2")
                                                   .arg(QLatin1String(c.cnpjEstoque), QLatin1String(c.estoque)));
        a.config = QString::fromLatin1(c.config);
        a.inicia({QString::fromLatin1(c.estoque)});
        Dataset &empresas = a.dados->Empresas();
        // An open dataset with a row is the precondition for reading RAZAOSOCIAL below.
        ASSERT_TRUE(empresas.active()) << c.descricao;
        ASSERT_FALSE(empresas.isEmpty()) << c.descricao;
        EXPECT_EQ(empresas.fieldByName("RAZAOSOCIAL").asString(), c.empresa) << c.descricao;
        EXPECT_EQ(a.principal->tela().Caption, c.caption) << c.descricao;
        for (Dataset *ds : {&a.dados->Acesso(), &a.dados->Programa(), &a.dados->Vendedor()})
            EXPECT_TRUE(ds->active()) << c.descricao << " " << ds->objectName().toStdString();
        EXPECT_TRUE(a.prompter.shown.empty()) << c.descricao;
    }
}

// Stock 2 has no tax number, so the text from config.ini is used. Bound as a parameter, the whole
// text is compared with CNPJ and matches no row; pasted into the SQL, its OR part would match
// every company. The empty result also shows that a number without a match does not fall back to
// the first row.
TEST(TPrincipalPrimeiroShow, TaxNumberFromConfigIsBoundNotPasted)
{
    AmbientePrincipal a;
    a.config = QStringLiteral("cnpj=1' OR '1'='1");
    a.inicia({QStringLiteral("2")});
    Dataset &empresas = a.dados->Empresas();
    ASSERT_TRUE(empresas.active());
    EXPECT_TRUE(empresas.isEmpty());
    EXPECT_TRUE(a.prompter.shown.empty());
}

// A value in the stock row decides first: 'N' gives N and the other values tried give S, even 'X'.
// With NULL, or with stock 9, which the update does not touch, config.ini decides, and there only
// a capital N gives N; a lower-case n or a missing key means S.
TEST(TPrincipalPrimeiroShow, AceitaSaldoNegativoFromTheStockThenConfigIni)
{
    struct Caso {
        const char *saldoNegativo; // SQL literal written into stock 2
        const char *config;
        const char *estoque;
        const char *esperado;
    };
    const Caso casos[] = {
        {"'N'", "saldonegativo=S", "2", "N"},
        {"'S'", "saldonegativo=N", "2", "S"},
        {"'X'", "", "2", "S"},
        {"NULL", "saldonegativo=N", "2", "N"},
        {"NULL", "", "2", "S"},
        {"NULL", "saldonegativo=n", "2", "S"},
        {"NULL", "saldonegativo=N", "9", "N"},
        {"NULL", "", "9", "S"},
    };
    for (const Caso &c : casos) {
        AmbientePrincipal a;
        executa(a.dbs.zelva(), QStringLiteral("UPDATE ESTOQUE SET SALDONEGATIVO = %1 WHERE ESTOQUE = 2")
                                               .arg(QLatin1String(c.saldoNegativo)));
        a.config = QString::fromLatin1(c.config);
        // A marker that is neither S nor N, so a start that never assigned the field would fail
        // the comparison.
        a.ctx.AceitaSaldoNegativo = QStringLiteral("?");
        a.inicia({QString::fromLatin1(c.estoque)});
        EXPECT_EQ(a.ctx.AceitaSaldoNegativo, QString::fromLatin1(c.esperado))
            << c.saldoNegativo << " / " << c.config << " / stock " << c.estoque;
    }
}

// The first show rewrites the title from the stock row and colours the bar by stock number, by COR
// and by whether a toolbar picture exists.
TEST(TPrincipalPrimeiroShow, TitleBarColoursAndMenuChanges)
{
    struct Caso {
        const char *estoque;
        const char *cor;     // stock 2's COR, SQL literal
        const char *figura;  // a picture of the toolbar strip that exists, or null
        QString labelTopo;
        Cor corLabelTopo;
        Cor corFaixa;
    };
    const Cor branco = Cor::deRGB(255, 255, 255);
    const Cor preto = Cor::deRGB(0, 0, 0);
    const Cor amarelo = Cor::deRGB(255, 255, 0);
    const Cor azul = Cor::deBGR(11565340);
    // After the first show a space separates number and name, and the name comes from the
    // database. At creation it was a hyphen and the name from the estoques text.
    const QString topo1 = QStringLiteral("Controle de Estoque - 1 ALMOXARIFADO CENTRAL");
    const QString topo2 = QStringLiteral("Controle de Estoque - 2 FARMÁCIA CENTRAL");
    // Stock 2 has a black title with or without a picture. Stock 1 has a white one, which turns
    // yellow once its picture exists. A COR that is not a number, such as 'verde', or NULL leaves
    // the default strip colour, and the first case shows that stock 2's colour does not reach
    // stock 1.
    const Caso casos[] = {
        {"1", "'12639424'", nullptr, topo1, branco, azul},
        {"2", "'12639424'", nullptr, topo2, preto, Cor::deBGR(12639424)},
        {"2", "'verde'", nullptr, topo2, preto, azul},
        {"2", "NULL", "BarraPrincipal2.bmp", topo2, preto, azul},
        {"1", "NULL", "BarraPrincipal1.bmp", topo1, amarelo, azul},
    };
    for (const Caso &c : casos) {
        AmbientePrincipal a;
        executa(a.dbs.zelva(), QStringLiteral("UPDATE ESTOQUE SET COR = %1 WHERE ESTOQUE = 2").arg(QLatin1String(c.cor)));
        if (c.figura) {
            QDir(a.dbs.folder()).mkpath(QStringLiteral("figuras"));
            // Two letters are enough as content, because the test only needs the file to exist
            // under the name that carries the stock number.
            a.escreve(QStringLiteral("figuras/") + QLatin1String(c.figura), QStringLiteral("BM"));
        }
        a.inicia({QString::fromLatin1(c.estoque)});
        const TPrincipal::Tela &t = a.principal->tela();
        EXPECT_EQ(t.LabelTopo, c.labelTopo) << c.estoque << c.cor;
        EXPECT_EQ(t.LabelTopoCor, c.corLabelTopo) << c.estoque << c.cor;
        EXPECT_EQ(t.PanelAtalhoCor, c.corFaixa) << c.estoque << c.cor;
        // The picture is set exactly when its file was written above.
        EXPECT_EQ(t.FiguraBarra.isEmpty(), c.figura == nullptr);
        EXPECT_EQ(t.Label1Cor, branco);
        EXPECT_EQ(t.PanelTopo1Cor, a.dados->CorDBGridTit);
        // Creation leaves this caption as "&Inventário"; the first show changes it.
        EXPECT_EQ(t.CaptionInventario, QStringLiteral("Posição do Estoque"));
        EXPECT_TRUE(a.prompter.shown.empty());
    }
}

// The item is enabled only if the configuration has a BDPEDIDO entry.
TEST(TPrincipalPrimeiroShow, ExternalRequestsItemFollowsBdpedido)
{
    for (bool comBanco : {false, true}) {
        AmbientePrincipal a;
        a.criaPrincipal({QStringLiteral("1")});
        a.criaDados();
        if (comBanco) {
            // Names and values are parallel lists matched by position, so both must grow together,
            // and before FormShow() reads them.
            a.ctx.VetorConfig << QStringLiteral("BDPEDIDO");
            a.ctx.VetorConfigVal << QStringLiteral("servidor:/dados/pedidos.fdb");
        }
        a.principal->FormShow();
        EXPECT_EQ(a.principal->tela().SolicitacoesExternaHabilitada, comBanco);
    }
}

// PrimeiraAtivacao guards the whole first show. With it false, the title stays as creation made
// it, "1-" with an empty name because no estoques text was given, and the menu caption is
// unchanged.
TEST(TPrincipalPrimeiroShow, DoesNothingOnceTheFirstActivationIsOver)
{
    AmbientePrincipal a;
    a.criaPrincipal({QStringLiteral("1")});
    a.criaDados();
    a.ctx.PrimeiraAtivacao = false;
    a.principal->FormShow();
    EXPECT_EQ(a.principal->tela().LabelTopo, QStringLiteral("Controle de Estoque - 1-"));
    EXPECT_EQ(a.principal->tela().CaptionInventario, QStringLiteral("&Inventário"));
}

// ---------------------------------------------------------------- first activation

TEST(TPrincipalPrimeiraAtivacao, WithoutLoginNoUserAndNothingFollows)
{
    // No MostraLogin is set here, which differs from a login that returns false: the window is
    // still maximised, but no user is set, no profile starts and the program is not ended.
    AmbientePrincipal a;
    a.inicia({QStringLiteral("1")});
    int perfil = 0;
    int maximizar = 0;
    a.principal->IniciaPerfil = [&perfil] { ++perfil; };
    QObject::connect(a.principal.get(), &TPrincipal::maximizar, [&maximizar] { ++maximizar; });

    a.principal->FormActivate();

    EXPECT_EQ(maximizar, 1);
    EXPECT_EQ(a.principal->tela().Caption, QStringLiteral("Sistema de Estoque - ") + EmpresaDemo);
    EXPECT_TRUE(a.ctx.UsuarioEmUso.isEmpty());
    EXPECT_TRUE(a.principal->tela().w_Usuario.isEmpty());
    EXPECT_EQ(perfil, 0);
    EXPECT_TRUE(a.prompter.shown.empty());
    EXPECT_FALSE(a.ctx.encerramentoPedido);
}

// FormActivate() runs each time the window is activated, but the login and what follows it belong
// to the first time only. The second call must leave the profile count at 1.
TEST(TPrincipalPrimeiraAtivacao, ALoginGoesOnOnceWithItsUser)
{
    AmbientePrincipal a;
    a.inicia({QStringLiteral("1")});
    int perfil = 0;
    int cartas = 0;
    a.principal->MostraLogin = loginComo(*a.principal, a.ctx, 1);
    a.principal->IniciaPerfil = [&perfil] { ++perfil; };
    a.principal->MostraCartas = [&cartas] { ++cartas; };

    a.principal->FormActivate();
    a.principal->FormActivate();

    EXPECT_EQ(a.ctx.UsuarioEmUso, QStringLiteral("1"));
    EXPECT_EQ(a.principal->tela().w_Usuario, QStringLiteral("1"));
    // The name is expected with a leading space.
    EXPECT_EQ(a.principal->tela().w_UsuarioNome, QStringLiteral(" ADMINISTRADOR"));
    EXPECT_EQ(a.dados->Vendedor().fieldByName("CODIGO").asInteger(), 1);
    EXPECT_EQ(perfil, 1);
    EXPECT_EQ(cartas, 0); // the demo's only letter is for user 2
}

// After the login, unread mail opens the letters and SOLICITASENHA = 'S' opens the password
// change, each independently of the other. A letter counts as unread when LIDA is NULL or 'N'; a
// NULL in SOLICITASENHA asks for nothing. The profile starts in every case.
TEST(TPrincipalPrimeiraAtivacao, PasswordChangeAndUnreadMailOfTheLoggedUser)
{
    struct Caso {
        const char *lida;
        const char *solicitaSenha;
        int cartas;
        int senhas;
    };
    const Caso casos[] = {{"NULL", "'N'", 1, 0}, {"'N'", "'S'", 1, 1}, {"'S'", "NULL", 0, 0}};
    for (const Caso &c : casos) {
        AmbientePrincipal a;
        // No WHERE is needed, since the demo holds a single letter, addressed to user 2, who logs
        // in below.
        executa(a.dbs.fatura(), QStringLiteral("UPDATE CARTA SET LIDA = %1").arg(QLatin1String(c.lida)));
        executa(a.dbs.fatura(), QStringLiteral("UPDATE USUARIOS SET SOLICITASENHA = %1 WHERE CODIGO = 2")
                                                .arg(QLatin1String(c.solicitaSenha)));
        a.inicia({QStringLiteral("1")});
        int cartas = 0, senhas = 0, perfil = 0;
        a.principal->MostraLogin = [&a] {
            return ficaNoUsuario(*a.dados, 2);
        };
        a.principal->MostraCartas = [&cartas] { ++cartas; };
        a.principal->MostraAlteraSenha = [&senhas] { ++senhas; };
        a.principal->IniciaPerfil = [&perfil] { ++perfil; };

        a.principal->FormActivate();

        EXPECT_EQ(cartas, c.cartas) << c.lida;
        EXPECT_EQ(senhas, c.senhas) << c.solicitaSenha;
        EXPECT_EQ(perfil, 1);
        EXPECT_FALSE(a.ctx.encerramentoPedido);
    }
}

// A login that returns false ends the run: both databases are disconnected, the end is requested,
// and SilentAbort leaves FormActivate() before the profile starts.
TEST(TPrincipalPrimeiraAtivacao, CancelledLoginDisconnectsAndEndsTheProgram)
{
    AmbientePrincipal a;
    a.inicia({QStringLiteral("1")});
    int perfil = 0;
    a.principal->MostraLogin = [] { return false; };
    a.principal->IniciaPerfil = [&perfil] { ++perfil; };
    // Confirms the connections were open, since otherwise the checks after the abort would pass
    // without proving a disconnect.
    ASSERT_TRUE(a.sgbd->Fatura().connected());
    ASSERT_TRUE(a.sgbd->Zelva().connected());

    EXPECT_THROW(a.principal->FormActivate(), SilentAbort);

    EXPECT_TRUE(a.ctx.encerramentoPedido);
    EXPECT_FALSE(a.sgbd->Fatura().connected());
    EXPECT_FALSE(a.sgbd->Zelva().connected());
    EXPECT_EQ(perfil, 0);
}

// A start that fails before the login shows why and ends the run: the main window never stays
// open without a logged user.
TEST(TPrincipalPrimeiraAtivacao, FailedStartEndsTheProgramWithoutALogin)
{
    struct Caso {
        const char *nome;
        // "%1": a file of the test folder that is no database; "%2": the stock database; "%3": the main one
        const char *config;
    };
    // The first three cases give no usable database settings and stop at creation. The last two
    // name a file that exists but is no database, so they fail only when the first show opens it.
    const Caso casos[] = {
        {"empty config.ini", ""},
        {"garbage", "\x01\x02 lixo ]]] [[[ =\n\xff\xfe"},
        {"no sections", "fatura=%2\nzelva=%2\n"},
        {"main database that is not one", "[sgbd]\nfatura=%1\nzelva=%2\n"},
        {"stock database that is not one", "[sgbd]\nfatura=%3\nzelva=%1\n"},
    };
    int abertos = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        AmbientePrincipal a;
        // The three-argument arg() fills all markers in one pass, so a path that happened to
        // contain a percent sign and a digit would not be replaced again. user.ini serves as the
        // file that is no database.
        a.configCompleto = QString::fromLatin1(c.config).arg(QDir(a.dbs.folder()).filePath(QStringLiteral("user.ini")),
                                                             a.dbs.path(QStringLiteral("zelva")),
                                                             a.dbs.path(QStringLiteral("fatura")));
        a.criaPrincipal({QStringLiteral("1")});
        // main() ends the run before any window when the connections cannot be configured.
        if (a.sgbd->terminateRequested()) {
            EXPECT_FALSE(a.prompter.shown.empty()) << "ended without telling why";
            continue;
        }
        a.criaDados();
        ++abertos;
        int logins = 0;
        int perfil = 0;
        // This login would succeed if it were called, so a count of zero means that it was never
        // asked, not that it was refused.
        a.principal->MostraLogin = [&logins] { return ++logins > 0; };
        a.principal->IniciaPerfil = [&perfil] { ++perfil; };

        // FormActivate() is still called after the failed show, to prove that it then does
        // nothing: no exception, no login and no second request to end.
        EXPECT_THROW(a.principal->FormShow(), SilentAbort);
        EXPECT_NO_THROW(a.principal->FormActivate());

        EXPECT_TRUE(a.ctx.encerramentoPedido);
        EXPECT_EQ(a.encerramentos, 1);
        EXPECT_FALSE(a.prompter.shown.empty()) << "ended without telling why";
        EXPECT_EQ(logins, 0);
        EXPECT_EQ(perfil, 0);
        EXPECT_TRUE(a.ctx.UsuarioEmUso.isEmpty());
    }
    // Guards against the loop passing for the wrong reason: if every case stopped at creation, the
    // checks after the show would never have run.
    EXPECT_EQ(abertos, 2) << "the cases of databases that are none reach the main window";
}

// The login itself failing (its database unreadable) ends the run as a refused login does.
TEST(TPrincipalPrimeiraAtivacao, ALoginThatFailsEndsTheProgram)
{
    // The DataError thrown by the login does not leave FormActivate() as it is. Its text is shown
    // once and SilentAbort is thrown in its place, so the caller sees the same outcome as for a
    // refused login.
    AmbientePrincipal a;
    a.inicia({QStringLiteral("1")});
    int perfil = 0;
    a.principal->MostraLogin = []() -> bool { throw DataError(QStringLiteral("falha no login")); };
    a.principal->IniciaPerfil = [&perfil] { ++perfil; };

    EXPECT_THROW(a.principal->FormActivate(), SilentAbort);

    EXPECT_TRUE(a.ctx.encerramentoPedido);
    EXPECT_EQ(perfil, 0);
    ASSERT_EQ(a.prompter.shown.size(), 1u);
    EXPECT_EQ(a.prompter.shown[0].text, QStringLiteral("falha no login"));
}

// ---------------------------------------------------------------- closing

TEST(TPrincipalFechamento, AnswerNoKeepsTheProgramRunning)
{
    AmbientePrincipal a;
    a.inicia({QStringLiteral("1")});
    // The answer has to be queued before the call, because the prompter replies from this list
    // instead of waiting for a user.
    a.prompter.answers = {Prompter::mrNo};

    EXPECT_FALSE(a.principal->FormCloseQuery());

    ASSERT_EQ(a.prompter.shown.size(), 1u);
    EXPECT_EQ(a.prompter.shown[0].kind, Prompter::Kind::Confirmation);
    EXPECT_EQ(a.prompter.shown[0].text, QStringLiteral("Você gostaria realmente de Sair do Sistema?"));
    EXPECT_EQ(a.prompter.shown[0].buttons, Prompter::Yes | Prompter::No);
    EXPECT_TRUE(a.sgbd->Fatura().connected());
    // Refusing must leave everything usable, so both the connection and the user's dataset are
    // still open.
    EXPECT_TRUE(a.dados->Vendedor().active());
}

// xxLogUsuario holds the INDICE of the login row of this run. On closing, that row receives its
// SAIDA time; with 0 there is no such row, and the inserted one must stay without a time. Both
// runs disconnect.
TEST(TPrincipalFechamento, AnswerYesClosesTheLoginRowAndDisconnects)
{
    for (bool comLogin : {true, false}) {
        AmbientePrincipal a;
        executa(a.dbs.fatura(), QStringLiteral("INSERT INTO LOGUSUARIO (USUARIO, SISTEMA, ENTRADA) "
                                                           "VALUES (1, 'estoque', CURRENT_TIMESTAMP)"));
        // The row was just inserted, so the highest INDICE is its own.
        const qint64 indice = le(a.dbs.fatura(), QStringLiteral("SELECT MAX(INDICE) FROM LOGUSUARIO")).toLongLong();
        a.inicia({QStringLiteral("1")});
        a.ctx.xxLogUsuario = comLogin ? indice : 0;
        a.prompter.answers = {Prompter::mrYes};
        // Taken one second early, so that a SAIDA stored without fractions of a second does not
        // compare as earlier than the start of the close.
        const QDateTime antes = QDateTime::currentDateTime().addSecs(-1);

        EXPECT_TRUE(a.principal->FormCloseQuery());

        EXPECT_EQ(a.prompter.shown.size(), 1u);
        EXPECT_FALSE(a.sgbd->Fatura().connected());
        EXPECT_FALSE(a.dados->Vendedor().active());
        // Read through the test's own connection, because the program's is already closed.
        const QVariant saida = le(a.dbs.fatura(), QStringLiteral("SELECT SAIDA FROM LOGUSUARIO WHERE INDICE = %1").arg(indice));
        if (comLogin) {
            ASSERT_TRUE(saida.isValid());
            EXPECT_GE(saida.toDateTime(), antes);
        } else {
            EXPECT_FALSE(saida.isValid());
        }
    }
}

// With ErroFinal set the close is granted at once: the question would make no sense when the
// program cannot go on.
TEST(TPrincipalFechamento, AfterAFatalDatabaseErrorClosesWithoutAsking)
{
    AmbientePrincipal a;
    a.inicia({QStringLiteral("1")});
    a.sgbd->ErroFinal = true;

    EXPECT_TRUE(a.principal->FormCloseQuery());

    EXPECT_TRUE(a.prompter.shown.empty());
}

// ---------------------------------------------------------------- toolbar and field information

TEST(TPrincipalBarra, PreviousScreen)
{
    AmbientePrincipal a;
    a.criaPrincipal({QStringLiteral("1")});
    using J = TPrincipal::JanelaFilha;

    // Without child windows the result is -1 and a warning is shown. That single warning is still
    // the only one at the end of the test.
    EXPECT_EQ(a.principal->SpeedButton13Click({}), -1);
    ASSERT_EQ(a.prompter.shown.size(), 1u);
    EXPECT_EQ(a.prompter.shown[0].kind, Prompter::Kind::Warning);
    EXPECT_EQ(a.prompter.shown[0].text, QStringLiteral("Não existe tela anterior a essa"));

    struct Caso {
        QList<J> filhas;
        int esperado;
    };
    // The result is the index of the last child that is not the help window, marked by true. With
    // help at index 2 the answer is 1; when help is the only child, it is taken after all, with
    // index 0.
    const Caso casos[] = {
        {{J{QStringLiteral("Produtos")}}, 0},
        {{J{QStringLiteral("Produtos")}, J{QStringLiteral("Saidas de Produtos")}}, 1},
        {{J{QStringLiteral("Produtos")}, J{QStringLiteral("Saidas de Produtos")}, J{QStringLiteral("Ajuda On-line"), true}}, 1},
        {{J{QStringLiteral("Ajuda On-line"), true}}, 0},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(a.principal->SpeedButton13Click(c.filhas), c.esperado);
        EXPECT_EQ(a.principal->tela().LabelTopo, c.filhas.at(c.esperado).caption);
    }
    EXPECT_EQ(a.prompter.shown.size(), 1u);
}

// Each click flips the start panel as long as a child window exists; with none, the panel stays
// visible. The result is the index of a child to maximise, or -1 for none.
TEST(TPrincipalBarra, HomeTogglesTheStartPanel)
{
    AmbientePrincipal a;
    a.estoques = QStringLiteral("estoque1=ALMOXARIFADO");
    a.criaPrincipal({QStringLiteral("1")});
    using J = TPrincipal::JanelaFilha;
    const QString titulo = QStringLiteral("Controle de Estoque - 1-ALMOXARIFADO");

    EXPECT_EQ(a.principal->CasaClick({}), -1);
    EXPECT_TRUE(a.principal->tela().PanelPrincipalVisivel);

    // Gives the title another text, so the next check can tell that hiding the panel puts the
    // stock title back.
    a.principal->setLabelTopo(QStringLiteral("Produtos"));
    EXPECT_EQ(a.principal->CasaClick({J{QStringLiteral("Produtos")}}), -1);
    EXPECT_FALSE(a.principal->tela().PanelPrincipalVisivel);
    EXPECT_EQ(a.principal->tela().LabelTopo, titulo);
    EXPECT_EQ(a.principal->CasaClick({J{QStringLiteral("Produtos")}}), -1);
    EXPECT_TRUE(a.principal->tela().PanelPrincipalVisivel);

    // With the help window open and the start panel shown, a screen comes back maximised.
    EXPECT_EQ(a.principal->CasaClick({J{QStringLiteral("Produtos")}, J{QStringLiteral("Ajuda On-line"), true}}), 1);
    EXPECT_FALSE(a.principal->tela().PanelPrincipalVisivel);
    // This click shows the panel again, so it returns -1. An index comes back only from clicks
    // that hide the panel while help is open, and it follows the help window's place in the list:
    // 1 when it is second, 0 when it is first.
    EXPECT_EQ(a.principal->CasaClick({J{QStringLiteral("Ajuda On-line"), true}, J{QStringLiteral("Produtos")}}), -1);
    EXPECT_TRUE(a.principal->tela().PanelPrincipalVisivel);
    EXPECT_EQ(a.principal->CasaClick({J{QStringLiteral("Ajuda On-line"), true}, J{QStringLiteral("Produtos")}}), 0);
}

// Field and table names are put in capitals and the lines are separated by \r. A lookup field gets
// two more lines naming its key field and the table it is read from.
TEST(TPrincipalBarra, FieldInformationText)
{
    TPrincipal::InformacaoCampo simples;
    simples.campo = QStringLiteral("a_nome");
    simples.tabela = QStringLiteral("Produtos");
    simples.obrigatorio = true;
    EXPECT_EQ(TPrincipal::TextoInformacoesCampo(simples),
              QStringLiteral("INFORMAÇÕES SOBRE O CAMPO\r\rNOME DO CAMPO:A_NOME\rTabela:PRODUTOS\rCAMPO OBRIGATÓRIO"));

    // obrigatorio is left at its default here, which the expected text shows as NÃO OBRIGATÓRIO.
    TPrincipal::InformacaoCampo lookup;
    lookup.campo = QStringLiteral("NomeClasse");
    lookup.tabela = QStringLiteral("Produtos");
    lookup.lookup = true;
    lookup.campoChave = QStringLiteral("Tipo");
    lookup.tabelaLista = QStringLiteral("Classe");
    EXPECT_EQ(TPrincipal::TextoInformacoesCampo(lookup),
              QStringLiteral("INFORMAÇÕES SOBRE O CAMPO\r\rNOME DO CAMPO:NOMECLASSE\rTabela:PRODUTOS\rCAMPO NÃO "
                             "OBRIGATÓRIO\r\rO VALOR DO CAMPO ACIMA VEM DO CAMPO TIPO\rQUE ESTA NA TABELA CLASSE"));

    AmbientePrincipal a;
    a.criaPrincipal({QStringLiteral("1")});
    // nullopt stands for no field to describe, and then no message may appear.
    a.principal->Action1Execute(std::nullopt);
    EXPECT_TRUE(a.prompter.shown.empty());
    a.principal->Action1Execute(simples);
    ASSERT_EQ(a.prompter.shown.size(), 1u);
    EXPECT_EQ(a.prompter.shown[0].kind, Prompter::Kind::Information);
}

} // namespace
