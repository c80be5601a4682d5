// Scanning into the image bank: the store's choice of device and its messages over a stand-in
// scanner, and a real page read through SANE's own test backend.

#include "imagens/ImagensTeste.h"

#include "imagens/ImageStore.h"
#include "imagens/ScannerSane.h"
#include "support/ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

namespace {

class ScannerFalso : public Scanner {
public:
    bool disponivel() override { return instalado; }
    QStringList dispositivos() override { return lista; }
    QImage digitaliza(const QString &dispositivo) override
    {
        usados << dispositivo;
        QImage img(40 + 10 * int(usados.size()), 30, QImage::Format_RGB32);
        img.fill(Qt::blue);
        return img;
    }
    bool instalado = true;
    QStringList lista{QStringLiteral("genesys:libusb:001:004")};
    QStringList usados;
};

// user.ini is read from a folder of the test's own.
struct Banco : BancoImagens {
    QTemporaryDir programa;
    Banco() { logado.ctx.pastaPrograma = programa.path(); }
};

QSize tamanhoGravado(Database &db, int numero)
{
    QBuffer b;
    b.setData(colunaGravada(db, numero, QStringLiteral("IMAGEM")).toByteArray());
    QImageReader r(&b, "JPEG");
    return r.size();
}

} // namespace

TEST(Scanner, DuasDigitalizacoesSeguidasSubstituemODocumentoEMantemOTipo)
{
    Banco b;
    const int n = gravaDocumento(b.dbs.imagens(), QStringLiteral("T1"), QStringLiteral("GUIA"), QStringLiteral("TIF"), "x");
    b.store.abre({QStringLiteral("T1")});
    ScannerFalso scanner;
    for (int i = 1; i <= 2; ++i) {
        SCOPED_TRACE(i);
        b.store.Imag.edit();
        ASSERT_TRUE(b.store.ScannerClick(scanner, {}));
        EXPECT_TRUE(b.store.navegando());
        EXPECT_EQ(tamanhoGravado(b.dbs.imagens(), n), QSize(40 + 10 * i, 30));
        EXPECT_EQ(colunaGravada(b.dbs.imagens(), n, QStringLiteral("EXTENSAO")).toString(), "TIF");
    }
    EXPECT_TRUE(b.prompter.shown.empty());
}

TEST(Scanner, EscolhaDoDispositivoEMensagens)
{
    Banco b;
    b.store.abre({QStringLiteral("T1")});
    b.store.IncluirClick();
    ScannerFalso scanner;
    EXPECT_FALSE(b.store.ScannerClick(scanner, {}));
    EXPECT_EQ(b.prompter.texts(), QStringList{"Descreva Primeiro o documento"});
    b.store.Imag.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("GUIA"));

    std::optional<QString> resposta;
    int perguntas = 0;
    auto escolhe = [&](const QStringList &lista) {
        ++perguntas;
        EXPECT_EQ(lista, scanner.lista);
        return resposta;
    };
    const struct {
        bool instalado;
        QStringList lista;
        const char *ini;
        std::optional<QString> resposta;
        const char *mensagem;
        const char *usado;
        int perguntas;
    } casos[] = {
        {false, {"a"}, "", {}, "Twain não esta instalado corretamente", nullptr, 0},
        {true, {}, "", {}, "Não foi possivel determinar os Scanner Concetados!", nullptr, 0},
        {true, {"a", "b"}, "", std::nullopt, "Cancelado", nullptr, 1},
        {true, {"a", "b"}, "", QStringLiteral("b"), nullptr, "b", 1},
        {true, {"a", "b"}, "[SCANNER]\nDevice=b\n", {}, nullptr, "b", 0},
        {true, {"a", "b"}, "[SCANNER]\nDevice=sumiu\n", QStringLiteral("a"), nullptr, "a", 1},
        {true, {"unico"}, "[SCANNER]\nDevice=sumiu\n", {}, nullptr, "unico", 0},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mensagem ? c.mensagem : c.usado);
        QFile ini(QDir(b.programa.path()).filePath(QStringLiteral("user.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(c.ini);
        ini.close();
        scanner.instalado = c.instalado;
        scanner.lista = c.lista;
        scanner.usados.clear();
        resposta = c.resposta;
        perguntas = 0;
        b.prompter.shown.clear();
        if (!b.store.editando()) {
            b.store.Imag.edit();
        }
        EXPECT_EQ(b.store.ScannerClick(scanner, escolhe), c.usado != nullptr);
        EXPECT_EQ(b.prompter.texts(), c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList{});
        EXPECT_EQ(scanner.usados, c.usado ? QStringList{QString::fromLatin1(c.usado)} : QStringList{});
        EXPECT_EQ(perguntas, c.perguntas);
    }
}

// SANE reads its backends from SANE_CONFIG_DIR; the test backend makes up a page.
TEST(Scanner, PaginaLidaPeloBackendDeTesteDoSane)
{
    QTemporaryDir config;
    QFile dll(QDir(config.path()).filePath(QStringLiteral("dll.conf")));
    ASSERT_TRUE(dll.open(QIODevice::WriteOnly));
    dll.write("test\n");
    dll.close();
    // A colour page of 80 x 60 mm at 75 dpi: about 236 x 177 pixels.
    QFile conf(QDir(config.path()).filePath(QStringLiteral("test.conf")));
    ASSERT_TRUE(conf.open(QIODevice::WriteOnly));
    conf.write("number_of_devices 1\nmode Color\ndepth 8\nresolution 75\ntl_x 0.0\ntl_y 0.0\nbr_x 80.0\nbr_y 60.0\n");
    conf.close();
    const QByteArray antes = qgetenv("SANE_CONFIG_DIR");
    qputenv("SANE_CONFIG_DIR", config.path().toUtf8());

    ScannerSane sane;
    EXPECT_TRUE(sane.disponivel());
    const QStringList dispositivos = sane.dispositivos();
    ASSERT_FALSE(dispositivos.isEmpty());
    EXPECT_TRUE(dispositivos.first().startsWith(QStringLiteral("test"))) << dispositivos.join(u' ').toStdString();
    const QImage pagina = sane.digitaliza(dispositivos.first());
    EXPECT_FALSE(pagina.isNull());
    EXPECT_NEAR(pagina.width(), 236, 2);
    EXPECT_NEAR(pagina.height(), 177, 2);
    EXPECT_THROW(sane.digitaliza(QStringLiteral("nenhum:dispositivo")), std::runtime_error);

    // Into a row, as the frame's button does it.
    Banco b;
    const int n = gravaDocumento(b.dbs.imagens(), QStringLiteral("T1"), QStringLiteral("GUIA"), QString(), {});
    b.store.abre({QStringLiteral("T1")});
    b.store.Imag.edit();
    ASSERT_TRUE(b.store.ScannerClick(sane, {})) << b.prompter.texts().join(u' ').toStdString();
    EXPECT_EQ(tamanhoGravado(b.dbs.imagens(), n), pagina.size());
    qputenv("SANE_CONFIG_DIR", antes);
}
