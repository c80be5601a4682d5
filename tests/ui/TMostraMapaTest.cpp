// The map frame's page addresses and its place on the generic register's map page, with the
// map shown in the frame's own browser.

#include "ui/TMostraMapa.h"
#include "ui/TMostraMapaWindow.h"

#include "core/ContextoSistema.h"
#include "core/IniFile.h"
#include "core/ServicosExternos.h"
#include "support/HttpStub.h"
#include "ui/NavegadorWindow.h"

#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <optional>

namespace {

TMostraMapa mapa()
{
    TMostraMapa m;
    // This server ends in a slash, while the stubs' addresses in the tests below do not. Both must
    // give a single slash before "maps".
    m.servidor = QStringLiteral("http://mapas.teste/");
    return m;
}

// Records the addresses opened while it lives.
struct Abertos {
    // The registered function holds `this`, so the object must stay where it was built. The
    // destructor withdraws the function before the list it writes to is gone.
    Abertos() { DefineAbridorEnderecos([this](const QString &e) { lista << e; }); }
    ~Abertos() { DefineAbridorEnderecos(nullptr); }
    QStringList lista;
};

} // namespace

// Compares the addresses as plain text, before any percent-encoding: blanks stay blanks in the map
// address and become plus signs in the route.
TEST(TMostraMapa, PageAddresses)
{
    struct Caso {
        const char *nome;
        std::function<void(TMostraMapa &)> preenche;
        QString mapa;
        QString rota;
    };
    // Parts left empty add nothing, not even their separator in the map address, so an untouched
    // object yields just the country, at both ends of the route.
    const Caso casos[] = {
        {"empty", [](TMostraMapa &) {}, QStringLiteral("http://mapas.teste/maps?q=BRASIL"),
         QStringLiteral("http://mapas.teste/maps?f=d&hl=pt-BR&geocode=&time=&date=&ttype=&saddr=,BRASIL&daddr="
                        ",BRASIL&ie=UTF8end")},
        {"two-word city",
         [](TMostraMapa &m) {
             // The blanks around the name must be trimmed, while those inside it are kept in the
             // map address and turned into "+" in the route. City and state are joined by " - " in
             // the first and by "+" in the second.
             m.Cidade = QStringLiteral(" FEIRA DE SANTANA ");
             m.Uf = QStringLiteral("BA");
         },
         QStringLiteral("http://mapas.teste/maps?q=BRASIL;FEIRA DE SANTANA - BA"),
         QStringLiteral("http://mapas.teste/maps?f=d&hl=pt-BR&geocode=&time=&date=&ttype=&saddr=,BRASIL&daddr="
                        ",FEIRA+DE+SANTANA+BA,BRASIL&ie=UTF8end")},
        {"whole",
         [](TMostraMapa &m) {
             m.Endereco = QStringLiteral("RUA CHILE");
             m.bairro = QStringLiteral("CENTRO");
             m.Cidade = QStringLiteral("SALVADOR");
             m.Uf = QStringLiteral("BA");
             // The postal code gets a dot after its fifth digit: 40020000 becomes 40020.000.
             m.CEP = QStringLiteral("40020000");
             // The house number is filled in, yet neither expected address contains it.
             m.Numero = QStringLiteral("12");
             // The fields ending in O describe the starting point and go into saddr; the
             // destination in daddr comes from the fields without it.
             m.EnderecoO = QStringLiteral("AVENIDA BRASIL");
             m.CidadeO = QStringLiteral("BELO HORIZONTE");
             m.UfO = QStringLiteral("MG");
             m.CEPO = QStringLiteral("30140002");
         },
         QStringLiteral("http://mapas.teste/maps?q=BRASIL;SALVADOR - BA;RUA CHILE;CENTRO;40020.000"),
         QStringLiteral("http://mapas.teste/maps?f=d&hl=pt-BR&geocode=&time=&date=&ttype=&saddr=30140.002,BELO+HORIZONTE+MG"
                        ",AVENIDA+BRASIL;CENTRO,BRASIL&daddr=40020.000,SALVADOR+BA,RUA+CHILE,BRASIL&ie=UTF8end")},
        {"hyphenated code",
         [](TMostraMapa &m) { m.CEP = QStringLiteral("40000-000"); },
         QStringLiteral("http://mapas.teste/maps?q=BRASIL;40000.-00"),
         QStringLiteral("http://mapas.teste/maps?f=d&hl=pt-BR&geocode=&time=&date=&ttype=&saddr=,BRASIL&daddr="
                        "40000.-00,BRASIL&ie=UTF8end")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts from a new object, so nothing filled in by an earlier one carries over.
        TMostraMapa m = mapa();
        c.preenche(m);
        EXPECT_EQ(m.EnderecoMapa(), c.mapa);
        EXPECT_EQ(m.EnderecoRota(), c.rota);
    }
}

// What the user typed never cuts the page address short: the characters that end or split a
// query go percent-encoded, blanks and accented letters as the URL writes them.
TEST(TMostraMapa, TypedPartsAreEncodedInThePageAddress)
{
    const struct {
        const char *nome;
        std::function<void(TMostraMapa &)> preenche;
        const char *mapa;
        const char *rota;
    } casos[] = {
        {"accents and blanks",
         [](TMostraMapa &m) {
             // The letter Ã is the two bytes C3 83 in UTF-8, hence %C3%83. A blank is %20 in the
             // map address and "+" in the route, which is why a typed plus sign has to become %2B.
             m.Cidade = QStringLiteral("SÃO PAULO");
             m.Uf = QStringLiteral("SP");
         },
         "http://mapas.teste/maps?q=BRASIL;S%C3%83O%20PAULO%20-%20SP",
         "http://mapas.teste/maps?f=d&hl=pt-BR&geocode=&time=&date=&ttype=&saddr=,BRASIL&daddr=,S%C3%83O+PAULO+SP,BRASIL"
         "&ie=UTF8end"},
        {"number sign, ampersand, plus and percent in the street",
         [](TMostraMapa &m) { m.Endereco = QStringLiteral("RUA A & B #12 +1 50%"); },
         "http://mapas.teste/maps?q=BRASIL;RUA%20A%20%26%20B%20%2312%20%2B1%2050%25",
         "http://mapas.teste/maps?f=d&hl=pt-BR&geocode=&time=&date=&ttype=&saddr=,BRASIL&daddr=,RUA+A+%26+B+%2312+%2B1+50%25"
         ",BRASIL&ie=UTF8end"},
        {"district in both parts of the route",
         [](TMostraMapa &m) { m.bairro = QStringLiteral("RIO VERMELHO"); },
         "http://mapas.teste/maps?q=BRASIL;RIO%20VERMELHO",
         "http://mapas.teste/maps?f=d&hl=pt-BR&geocode=&time=&date=&ttype=&saddr=;RIO+VERMELHO,BRASIL&daddr=,BRASIL"
         "&ie=UTF8end"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        TMostraMapa m = mapa();
        c.preenche(m);
        // FullyEncoded is needed for the comparison: by default QUrl's toString turns escapes such
        // as %20 back into readable characters and would hide what is tested here.
        EXPECT_EQ(m.UrlMapa().toString(QUrl::FullyEncoded), QString::fromUtf8(c.mapa));
        EXPECT_EQ(m.UrlRota().toString(QUrl::FullyEncoded), QString::fromUtf8(c.rota));
    }
}

TEST(TMostraMapa, ButtonsOpenTheAddressesInTheFramesBrowserOrTheDesktops)
{
    Abertos abertos;
    TMostraMapa m = mapa();
    m.Cidade = QStringLiteral("SALVADOR");
    m.Uf = QStringLiteral("BA");
    // `abre` is not set yet, so both buttons fall back to the registered opener, which `abertos`
    // records in the order of the clicks.
    m.BtMostraMapClick();
    m.BtComoChegarClick();
    EXPECT_EQ(abertos.lista, (QStringList{m.UrlMapa().toString(QUrl::FullyEncoded), m.UrlRota().toString(QUrl::FullyEncoded)}));
    QList<QUrl> noQuadro;
    // Once `abre` is set it takes the addresses instead of the opener, as QUrl objects and no
    // longer as encoded text.
    m.abre = [&noQuadro](const QUrl &u) { noQuadro << u; };
    m.BtMostraMapClick();
    m.BtComoChegarClick();
    EXPECT_EQ(noQuadro, (QList<QUrl>{m.UrlMapa(), m.UrlRota()}));
    EXPECT_EQ(abertos.lista.size(), 2) << "nothing more in the desktop's browser";
}

// The register hands over the whole address; the map is shown inside the frame, from the map
// service of config.ini [mapas] servidor, a stand-in on loopback.
TEST(TMostraMapa, TheRegisterPageGetsOneFrameThatShowsTheRecordsMapInside)
{
    Abertos abertos;
    HttpStub servico;
    servico.responde(200, "<html><head><title>Mapa de teste</title></head><body>mapa</body></html>", "text/html");
    QTemporaryDir pastaConfig;
    ASSERT_TRUE(pastaConfig.isValid());
    ContextoSistema ctx;
    ctx.setIniConfig(std::make_unique<IniFile>(pastaConfig.filePath(QStringLiteral("config.ini"))));
    // The server must be in the configuration, and the context made current, before the frame is
    // created, as MostraNaPagina is given only the page and the address.
    ctx.IniConfig()->writeString(QStringLiteral("mapas"), QStringLiteral("servidor"), servico.url());
    ContextoSistema::definirAtual(&ctx);
    // A guard, not an owner: `ctx` lives on the stack, so the deleter only clears the current
    // context. It also runs when an ASSERT leaves the test early, and, being declared after `ctx`,
    // before that is destroyed.
    const std::unique_ptr<ContextoSistema, void (*)(ContextoSistema *)> semContexto(
        &ctx, [](ContextoSistema *) { ContextoSistema::definirAtual(nullptr); });
    QWidget pagina;
    new QVBoxLayout(&pagina);
    pagina.resize(800, 600);
    pagina.show();
    // The list is read by position: street, number, district, city, state, postal code. The checks
    // on logica() below confirm that each part lands in its own field.
    const QStringList endereco{QStringLiteral("RUA CHILE"), QStringLiteral("12"), QStringLiteral("CENTRO"),
                               QStringLiteral("SALVADOR"), QStringLiteral("BA"), QStringLiteral("40020000")};
    TMostraMapaWindow::MostraNaPagina(&pagina, endereco);
    auto *frame = pagina.findChild<TMostraMapaWindow *>();
    ASSERT_TRUE(frame);
    QSignalSpy carregou(frame->WebBrowser1(), &NavegadorWindow::carregou);
    EXPECT_EQ(frame->logica().Endereco, "RUA CHILE");
    EXPECT_EQ(frame->logica().Numero, "12");
    EXPECT_EQ(frame->logica().bairro, "CENTRO");
    EXPECT_EQ(frame->logica().Cidade, "SALVADOR");
    EXPECT_EQ(frame->logica().Uf, "BA");
    EXPECT_EQ(frame->logica().CEP, "40020000");
    // toString without a format gives the readable form, so the blanks appear as typed here; the
    // request received by the stub, checked further down, has them as %20.
    EXPECT_EQ(frame->WebBrowser1()->endereco().toString(),
              servico.url() + QStringLiteral("/maps?q=BRASIL;SALVADOR - BA;RUA CHILE;CENTRO;40020.000"));
    // Showing the same page again must reuse the frame already there, not add a second one.
    TMostraMapaWindow::MostraNaPagina(&pagina, endereco);
    EXPECT_EQ(pagina.findChildren<TMostraMapaWindow *>().size(), 1);

    // Looks for a success anywhere in the list and not just at its end, since the page was shown
    // twice and a load can be reported as failed when another replaces it.
    const auto mostrou = [&carregou] {
        return std::any_of(carregou.cbegin(), carregou.cend(), [](const QList<QVariant> &a) { return a.at(0).toBool(); });
    };
    QElapsedTimer relogio;
    relogio.start();
    while (!mostrou() && relogio.elapsed() < 30000)
        carregou.wait(200);
    ASSERT_TRUE(mostrou());
    EXPECT_EQ(frame->WebBrowser1()->pagina()->title(), "Mapa de teste");
    EXPECT_FALSE(frame->WebBrowser1()->findChild<QWidget *>(QStringLiteral("Aviso"))->isVisible());
    // Optional: when the environment variable names a folder, a picture of the page is saved
    // there, after a short wait that gives the view time to paint. The test's result does not
    // depend on it.
    if (const QString pasta = qEnvironmentVariable("ZELVARO_CAPTURA"); !pasta.isEmpty()) {
        QTest::qWait(300);
        pagina.grab().save(QDir(pasta).filePath(QStringLiteral("mapa-no-quadro.png")));
    }
    // front() on an empty list is undefined, so the test stops here if the stub received no
    // request.
    ASSERT_FALSE(servico.pedidos().empty());
    EXPECT_EQ(servico.pedidos().front().alvo, "/maps?q=BRASIL;SALVADOR%20-%20BA;RUA%20CHILE;CENTRO;40020.000");
    // The route opens in the same browser, so its address replaces the map's. Only the destination
    // part is compared.
    frame->BtComoChegar()->click();
    EXPECT_TRUE(frame->WebBrowser1()->endereco().toString().contains(QStringLiteral("&daddr=40020.000,SALVADOR+BA,RUA+CHILE,BRASIL")));
    EXPECT_TRUE(abertos.lista.isEmpty()) << "nothing opens outside the program";
}

// A page the browser cannot reach (the service down, no network) leaves the frame saying so
// under the view, with the address it tried; the next page that loads takes the line away.
TEST(TMostraMapa, AnUnreachablePageIsToldUnderTheView)
{
    // A port that was just free and is closed again.
    quint16 fechada = 0;
    {
        // The stub lives only inside this block: its port number is kept, and its destructor stops
        // the listening, so that a connection to the port is refused.
        HttpStub servidor;
        fechada = servidor.porta();
    }
    HttpStub servico;
    servico.responde(200, "<html><head><title>Mapa</title></head><body>mapa</body></html>", "text/html");
    TMostraMapaWindow frame;
    frame.resize(600, 400);
    frame.show();
    QLabel *aviso = frame.WebBrowser1()->findChild<QLabel *>(QStringLiteral("Aviso"));
    ASSERT_NE(aviso, nullptr);
    // Points the frame at a server, clicks the map button and returns what the browser reported.
    // The result has three values: true, false, or empty when nothing came within 30 s, so a
    // timeout matches neither expectation below.
    const auto espera = [&frame](const QString &servidor) {
        // Created for each call and before the click, so it holds only reports made from then on
        // and not those of the earlier page.
        QSignalSpy carregou(frame.WebBrowser1(), &NavegadorWindow::carregou);
        // The page address is put together when the button is clicked, so changing the server
        // beforehand is enough.
        frame.logica().servidor = servidor;
        frame.BtMostraMap()->click();
        QElapsedTimer relogio;
        relogio.start();
        while (carregou.isEmpty() && relogio.elapsed() < 30000)
            carregou.wait(200);
        return carregou.isEmpty() ? std::optional<bool>() : std::optional<bool>(carregou.last().at(0).toBool());
    };
    // The failure comes first so that there is a visible line for the later success to take away.
    EXPECT_EQ(espera(QStringLiteral("http://127.0.0.1:%1").arg(fechada)), std::optional<bool>(false));
    EXPECT_TRUE(aviso->isVisible());
    // Only the beginning is compared: the line goes on with the query part of the address.
    EXPECT_TRUE(aviso->text().startsWith(QStringLiteral("Não foi possível abrir a página http://127.0.0.1:%1/maps").arg(fechada)))
        << aviso->text().toStdString();
    EXPECT_EQ(espera(servico.url()), std::optional<bool>(true));
    EXPECT_FALSE(aviso->isVisible());
}
