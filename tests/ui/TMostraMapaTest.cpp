// The map frame's page addresses and its place on the generic register's map page.

#include "ui/TMostraMapa.h"
#include "ui/TMostraMapaWindow.h"

#include "core/ServicosExternos.h"

#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

TMostraMapa mapa()
{
    TMostraMapa m;
    m.servidor = QStringLiteral("http://mapas.teste/");
    return m;
}

// Records the addresses opened while it lives.
struct Abertos {
    Abertos() { DefineAbridorEnderecos([this](const QString &e) { lista << e; }); }
    ~Abertos() { DefineAbridorEnderecos(nullptr); }
    QStringList lista;
};

} // namespace

TEST(TMostraMapa, PageAddresses)
{
    struct Caso {
        const char *nome;
        std::function<void(TMostraMapa &)> preenche;
        QString mapa;
        QString rota;
    };
    const Caso casos[] = {
        {"empty", [](TMostraMapa &) {}, QStringLiteral("http://mapas.teste/maps?q=BRASIL"),
         QStringLiteral("http://mapas.teste/maps?f=d&hl=pt-BR&geocode=&time=&date=&ttype=&saddr=,BRASIL&daddr="
                        ",BRASIL&ie=UTF8end")},
        {"two-word city",
         [](TMostraMapa &m) {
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
             m.CEP = QStringLiteral("40020000");
             m.Numero = QStringLiteral("12");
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
        TMostraMapa m = mapa();
        c.preenche(m);
        EXPECT_EQ(m.EnderecoMapa(), c.mapa);
        EXPECT_EQ(m.EnderecoRota(), c.rota);
    }
}

TEST(TMostraMapa, ButtonsOpenTheAddressesInTheBrowser)
{
    Abertos abertos;
    TMostraMapa m = mapa();
    m.Cidade = QStringLiteral("SALVADOR");
    m.Uf = QStringLiteral("BA");
    m.BtMostraMapClick();
    m.BtComoChegarClick();
    EXPECT_EQ(abertos.lista, (QStringList{m.EnderecoMapa(), m.EnderecoRota()}));
}

TEST(TMostraMapa, TheRegisterPageGetsOneFrameThatShowsTheRecordsCity)
{
    Abertos abertos;
    QWidget pagina;
    new QVBoxLayout(&pagina);
    const QStringList endereco{QStringLiteral("RUA CHILE"), QStringLiteral("12"), QStringLiteral("CENTRO"),
                               QStringLiteral("SALVADOR"), QStringLiteral("BA"), QStringLiteral("40020000")};
    TMostraMapaWindow::MostraNaPagina(&pagina, endereco);
    TMostraMapaWindow::MostraNaPagina(&pagina, endereco);
    EXPECT_EQ(pagina.findChildren<TMostraMapaWindow *>().size(), 1);
    auto *frame = pagina.findChild<TMostraMapaWindow *>();
    ASSERT_TRUE(frame);
    // The register hands over its state, city, postal code and number.
    EXPECT_EQ(frame->logica().Cidade, "SALVADOR");
    EXPECT_EQ(frame->logica().CEP, "40020000");
    EXPECT_EQ(frame->logica().Numero, "12");
    EXPECT_TRUE(frame->logica().Endereco.isEmpty());
    ASSERT_EQ(abertos.lista.size(), 2);
    EXPECT_EQ(abertos.lista[0], ServidorMapas() + QStringLiteral("/maps?q=BRASIL;SALVADOR - BA;40020.000"));
    frame->BtComoChegar()->click();
    EXPECT_TRUE(abertos.lista.last().contains(QStringLiteral("&daddr=40020.000,SALVADOR+BA,BRASIL")));
}
