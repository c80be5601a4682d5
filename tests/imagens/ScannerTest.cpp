// Scanning into the image bank: the store's choice of device, its messages and the settings
// the scanner's dialog keeps over a stand-in scanner, and real pages read through SANE's own
// test backend with the settings chosen.

#include "imagens/ImagensTeste.h"

#include "imagens/AjustesScannerDialog.h"
#include "imagens/ImageStore.h"
#include "imagens/ScannerSane.h"
#include "imagens/TBancoImagens.h"
#include "support/ScriptedPrompter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Stands in for a device and keeps a record of each scan, so that tests can check which device and
// settings the store passed on.
class ScannerFalso : public Scanner {
public:
    bool disponivel() override { return instalado; }
    QStringList dispositivos() override { return lista; }
    OpcoesScanner opcoes(const QString &) override { return oferta; }
    QImage digitaliza(const QString &dispositivo, const AjustesScanner &a) override
    {
        usados << dispositivo;
        ajustes << a;
        // The width tells the scans apart. The device was added to the list just above, so the
        // first scan is 50 x 30 and the second 60 x 30; clearing the list starts the count again.
        QImage img(40 + 10 * int(usados.size()), 30, QImage::Format_RGB32);
        img.fill(Qt::blue);
        return img;
    }
    // By default the scanner is installed and has a single device, so a test that is not about
    // choosing needs no chooser.
    bool instalado = true;
    QStringList lista{QStringLiteral("genesys:libusb:001:004")};
    QStringList usados;
    QList<AjustesScanner> ajustes;
    // Left empty unless a test fills it, as with a device that offers no choices.
    OpcoesScanner oferta;
};

// user.ini is read from a folder of the test's own.
struct Banco : BancoImagens {
    QTemporaryDir programa;
    // The base, with its store, is already built when the folder is set. This works because
    // user.ini is looked up when a scan is asked for.
    Banco() { logado.ctx.pastaPrograma = programa.path(); }
};

// Gives the pixel size of the picture stored in a row. QImageReader opens the buffer itself. The
// format is fixed, so data that is not JPEG gives an invalid size and fails the comparison.
QSize tamanhoGravado(Database &db, int numero)
{
    QBuffer b;
    b.setData(colunaGravada(db, numero, QStringLiteral("IMAGEM")).toByteArray());
    QImageReader r(&b, "JPEG");
    return r.size();
}

// SANE reading its backends from a folder of the test program's own, with the test backend
// described by `conf`. SANE reads SANE_CONFIG_DIR once per process, so every test shares the
// folder and rewrites the description.
struct SaneDeTeste {
    // Has to be built before the first SANE call of a test, since both the description and the
    // variable must be in place when SANE looks for its backends.
    explicit SaneDeTeste(const QByteArray &conf)
    {
        // Static, so the folder outlives each object and is removed when the process ends.
        static QTemporaryDir config;
        // dll.conf names the backends to load. Listing just the test one keeps real scanners of
        // the machine out of the results.
        for (const auto &[nome, texto] : {std::pair{"dll.conf", QByteArray("test\n")}, std::pair{"test.conf", conf}}) {
            QFile f(QDir(config.path()).filePath(QString::fromLatin1(nome)));
            if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                f.write(texto);
        }
        qputenv("SANE_CONFIG_DIR", config.path().toUtf8());
    }
};

} // namespace

// The scanned page is stored as JPEG, yet the row keeps the TIF extension it had: a scan replaces
// the data and not the declared type.
TEST(Scanner, DuasDigitalizacoesSeguidasSubstituemODocumentoEMantemOTipo)
{
    Banco b;
    const int n = gravaDocumento(b.dbs.imagens(), QStringLiteral("T1"), QStringLiteral("GUIA"), QStringLiteral("TIF"), "x");
    b.store.abre({QStringLiteral("T1")});
    ScannerFalso scanner;
    for (int i = 1; i <= 2; ++i) {
        SCOPED_TRACE(i);
        // A successful scan saves the row and returns to browsing, so each turn has to open it
        // again.
        b.store.Imag.edit();
        ASSERT_TRUE(b.store.ScannerClick(scanner, {}));
        EXPECT_TRUE(b.store.navegando());
        // Expects a width of 50 and then 60, so the second turn fails if the first page was left
        // in the row.
        EXPECT_EQ(tamanhoGravado(b.dbs.imagens(), n), QSize(40 + 10 * i, 30));
        EXPECT_EQ(colunaGravada(b.dbs.imagens(), n, QStringLiteral("EXTENSAO")).toString(), "TIF");
    }
    EXPECT_TRUE(b.prompter.shown.empty());
}

// Fixes the order in which a device is settled: first the installation, then the list, then the
// device named in user.ini if it is still connected, then a sole device, and the question to the
// user last.
TEST(Scanner, EscolhaDoDispositivoEMensagens)
{
    Banco b;
    b.store.abre({QStringLiteral("T1")});
    b.store.IncluirClick();
    ScannerFalso scanner;
    EXPECT_FALSE(b.store.ScannerClick(scanner, {}));
    EXPECT_EQ(b.prompter.texts(), QStringList{"Descreva Primeiro o documento"});
    b.store.Imag.fieldByName("NOME").setAsString(QStringLiteral("GUIA"));

    std::optional<QString> resposta;
    int perguntas = 0;
    // Takes the answer and the counter by reference, so each case of the table can set them
    // without a new lambda. It also checks that the user is offered the full list.
    auto escolhe = [&](const QStringList &lista) {
        ++perguntas;
        EXPECT_EQ(lista, scanner.lista);
        return resposta;
    };
    // A null optional as the answer means the user cancelled. The device "sumiu" is no longer
    // connected: with two devices that leads back to the question, with one it is simply passed
    // over.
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
        // Each case has either a message or a device used and never both, so one of the two can
        // always name it.
        SCOPED_TRACE(c.mensagem ? c.mensagem : c.usado);
        // Rewritten for each case with the same store, so the setting must be read afresh at each
        // click.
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
        // A failed attempt leaves the row in edit and a successful scan saves it, so the row is
        // opened again only when needed.
        if (!b.store.editando()) {
            b.store.Imag.edit();
        }
        EXPECT_EQ(b.store.ScannerClick(scanner, escolhe), c.usado != nullptr);
        EXPECT_EQ(b.prompter.texts(), c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList{});
        EXPECT_EQ(scanner.usados, c.usado ? QStringList{QString::fromLatin1(c.usado)} : QStringList{});
        EXPECT_EQ(perguntas, c.perguntas);
    }
}

// The test backend of SANE makes up a page.
TEST(Scanner, PaginaLidaPeloBackendDeTesteDoSane)
{
    // A colour page of 80 x 60 mm at 75 dpi: about 236 x 177 pixels.
    SaneDeTeste config("number_of_devices 1\nmode Color\ndepth 8\nresolution 75\ntl_x 0.0\ntl_y 0.0\nbr_x 80.0\nbr_y 60.0\n");
    // Created after the configuration above, which SANE needs to find when it starts.
    ScannerSane sane;
    EXPECT_TRUE(sane.disponivel());
    const QStringList dispositivos = sane.dispositivos();
    ASSERT_FALSE(dispositivos.isEmpty());
    EXPECT_TRUE(dispositivos.first().startsWith(QStringLiteral("test"))) << dispositivos.join(u' ').toStdString();
    // Empty settings leave everything to the device, so the page has the size written in the
    // configuration.
    const QImage pagina = sane.digitaliza(dispositivos.first(), {});
    EXPECT_FALSE(pagina.isNull());
    // Millimetres / 25.4 * dpi: 80 / 25.4 * 75 = 236.2 across and 60 / 25.4 * 75 = 177.2 down. The
    // margin of 2 allows for the rounding of the device.
    EXPECT_NEAR(pagina.width(), 236, 2);
    EXPECT_NEAR(pagina.height(), 177, 2);
    EXPECT_THROW(sane.digitaliza(QStringLiteral("nenhum:dispositivo"), {}), std::runtime_error);

    // Into a row, as the frame's button does it.
    Banco b;
    const int n = gravaDocumento(b.dbs.imagens(), QStringLiteral("T1"), QStringLiteral("GUIA"), QString(), {});
    b.store.abre({QStringLiteral("T1")});
    b.store.Imag.edit();
    // No chooser is passed, as the configuration describes a single device, and no user.ini
    // exists, so the page is scanned as in the direct call above.
    ASSERT_TRUE(b.store.ScannerClick(sane, {})) << b.prompter.texts().join(u' ').toStdString();
    EXPECT_EQ(tamanhoGravado(b.dbs.imagens(), n), pagina.size());
}

namespace {


// Tells a colour page from a grey one: in grey the three channels of a pixel are equal. It samples
// every seventh pixel in both directions, enough for a pattern that covers the page but not for a
// stray coloured dot.
bool temCor(const QImage &img)
{
    // Brought to one format first, so that grey and colour scans are compared in the same way.
    const QImage rgb = img.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); y += 7)
        for (int x = 0; x < rgb.width(); x += 7) {
            const QRgb p = rgb.pixel(x, y);
            if (qRed(p) != qGreen(p) || qGreen(p) != qBlue(p))
                return true;
        }
    return false;
}

} // namespace

TEST(Scanner, OpcoesEAjustesDoBackendDeTesteDoSane)
{
    // A glass of 400 x 400 mm (A4, A5, A6, letter and legal fit), a colour pattern to tell the
    // modes apart, standing on 50 dpi grey.
    SaneDeTeste sane("number_of_devices 1\nmode Gray\ndepth 8\nresolution 50\ntest-picture \"Color pattern\"\n"
                     "geometry_max 400.0\nbr_x 80.0\nbr_y 60.0\n");
    ScannerSane scanner;
    const QStringList dispositivos = scanner.dispositivos();
    ASSERT_FALSE(dispositivos.isEmpty());
    const OpcoesScanner o = scanner.opcoes(dispositivos.first());
    EXPECT_EQ(o.modos, (QStringList{"Gray", "Color"}));
    EXPECT_EQ(o.fontes, (QStringList{"Flatbed", "Automatic Document Feeder"}));
    // A range of every dot per inch offers the usual ones within it, and the current one.
    EXPECT_EQ(o.resolucoes, (QList<int>{50, 75, 100, 150, 200, 300, 400, 600, 1200}));
    EXPECT_EQ(o.atuais.resolucao, 50);
    EXPECT_EQ(o.atuais.modo, "Gray");
    EXPECT_EQ(o.atuais.fonte, "Flatbed");
    QStringList paginas;
    // PaginasScanner builds the list from the largest area of the device, with the full area as
    // its first entry.
    for (const PaginaScanner &p : PaginasScanner(o.areaMaxima))
        paginas << p.nome;
    EXPECT_GE(o.areaMaxima.width(), 200);
    EXPECT_TRUE(paginas.startsWith(AreaMaxima));
    EXPECT_TRUE(paginas.contains(QStringLiteral("A6")));

    // Expected sizes follow from millimetres / 25.4 * dpi: A6 at 100 dpi is 105 / 25.4 * 100 = 413
    // by 583, and at 75 dpi 310 by 437. The case with nothing chosen comes after two A6 scans, so
    // it also shows that settings of one scan do not carry over to the next.
    const struct {
        AjustesScanner ajustes;
        QSize tamanho;
        bool cor;
    } casos[] = {
        // A6 is 105 x 148 mm.
        {{100, QStringLiteral("Color"), QStringLiteral("Flatbed"), QStringLiteral("A6")}, {413, 583}, true},
        {{75, QStringLiteral("Gray"), QStringLiteral("Automatic Document Feeder"), QStringLiteral("A6")}, {310, 437}, false},
        // Nothing chosen: the device's own 80 x 60 mm at 50 dpi.
        {{}, {157, 118}, false},
        // A mode the device does not have is left to the device.
        {{50, QStringLiteral("Halftone"), {}, {}}, {157, 118}, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tamanho.width());
        const QImage pagina = scanner.digitaliza(dispositivos.first(), c.ajustes);
        ASSERT_FALSE(pagina.isNull());
        EXPECT_NEAR(pagina.width(), c.tamanho.width(), 2);
        EXPECT_NEAR(pagina.height(), c.tamanho.height(), 2);
        EXPECT_EQ(temCor(pagina), c.cor);
    }
}

// Follows the settings through three steps: what user.ini holds is adjusted to what the device
// offers, shown in the dialog, and written back once a scan is accepted.
TEST(Scanner, DialogoDoScannerParteDoQueFicouGuardadoEOGuarda)
{
    Banco b;
    const int n = gravaDocumento(b.dbs.imagens(), QStringLiteral("T1"), QStringLiteral("GUIA"), QString(), {});
    b.store.abre({QStringLiteral("T1")});
    ScannerFalso scanner;
    scanner.oferta.resolucoes = {100, 200, 300};
    scanner.oferta.modos = {QStringLiteral("Color"), QStringLiteral("Gray")};
    scanner.oferta.fontes = {QStringLiteral("Flatbed")};
    scanner.oferta.areaMaxima = QSizeF(216, 356);
    // What the device itself stands on. It differs from user.ini in resolution, mode and page, so
    // the values the dialog receives show which of the two won.
    scanner.oferta.atuais = {100, QStringLiteral("Gray"), QStringLiteral("Flatbed"), AreaMaxima};
    const QString ini = QDir(b.programa.path()).filePath(QStringLiteral("user.ini"));
    {
        // Settings of an earlier scan; the source is another scanner's.
        QFile f(ini);
        // The inner block closes the file at its end, so the text is on disk before the store
        // reads it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[SCANNER]\nResolucao=300\nModo=Color\nFonte=ADF\nPagina=A4\n");
    }
    std::optional<AjustesScanner> resposta;
    QList<AjustesScanner> mostrados;
    // Plays the dialog: it records the settings it would start from and returns the prepared
    // answer, where a null optional stands for Cancel.
    auto dialogo = [&](const QString &dispositivo, const OpcoesScanner &o) {
        EXPECT_EQ(dispositivo, scanner.lista.first());
        EXPECT_EQ(o.resolucoes, scanner.oferta.resolucoes);
        mostrados << o.atuais;
        return resposta;
    };

    // Cancelled at the dialog: nothing scanned, nothing said, the settings kept.
    b.store.Imag.edit();
    // The empty second argument is the device chooser, not needed with a single device. Cancelling
    // returns false without a message, unlike cancelling the choice of device, which says
    // "Cancelado".
    EXPECT_FALSE(b.store.ScannerClick(scanner, {}, dialogo));
    EXPECT_TRUE(scanner.usados.isEmpty());
    EXPECT_TRUE(b.prompter.shown.empty());
    ASSERT_EQ(mostrados.size(), 1);
    EXPECT_EQ(mostrados[0].resolucao, 300);
    EXPECT_EQ(mostrados[0].modo, "Color");
    EXPECT_EQ(mostrados[0].fonte, "Flatbed") << "a source the device lacks gives way to its own";
    EXPECT_EQ(mostrados[0].pagina, "A4");

    resposta = AjustesScanner{200, QStringLiteral("Gray"), QStringLiteral("Flatbed"), QStringLiteral("Carta")};
    ASSERT_TRUE(b.store.ScannerClick(scanner, {}, dialogo));
    EXPECT_TRUE(b.store.navegando());
    // One entry, although this is the second click: the cancelled one never reached the scanner.
    ASSERT_EQ(scanner.ajustes.size(), 1);
    EXPECT_EQ(scanner.ajustes[0].resolucao, 200);
    EXPECT_EQ(scanner.ajustes[0].pagina, "Carta");
    EXPECT_EQ(tamanhoGravado(b.dbs.imagens(), n), QSize(50, 30));

    // The next scan starts from those; without a dialog they are used as they are.
    b.store.Imag.edit();
    ASSERT_TRUE(b.store.ScannerClick(scanner, {}, dialogo));
    // The dialog now starts from 200 and Carta, so the accepted settings have replaced the 300 and
    // A4 of the file.
    EXPECT_EQ(mostrados.last().resolucao, 200);
    EXPECT_EQ(mostrados.last().pagina, "Carta");
    b.store.Imag.edit();
    // Without a dialog nobody supplies settings, so the 200 dpi and Gray seen below come from what
    // was stored.
    ASSERT_TRUE(b.store.ScannerClick(scanner, {}));
    EXPECT_EQ(scanner.ajustes.last().resolucao, 200);
    EXPECT_EQ(scanner.ajustes.last().modo, "Gray");
}

// The frame's "Scanner" shows the dialog over what the device offers, in Portuguese, and scans
// with what is chosen there; "Cancelar" leaves the row as it was.
TEST(Scanner, BotaoDoQuadroPassaPeloDialogoDoScanner)
{
    Banco b;
    const int n = gravaDocumento(b.dbs.imagens(), QStringLiteral("T1"), QStringLiteral("GUIA"), QString(), {});
    ScannerFalso falso;
    ScannerFalso *scanner = &falso;
    scanner->oferta.resolucoes = {150, 300};
    scanner->oferta.modos = {QStringLiteral("Color"), QStringLiteral("Gray"), QStringLiteral("Lineart")};
    scanner->oferta.fontes = {QStringLiteral("Flatbed"), QStringLiteral("ADF")};
    scanner->oferta.areaMaxima = QSizeF(216, 297);
    scanner->oferta.atuais = {150, QStringLiteral("Color"), QStringLiteral("Flatbed"), AreaMaxima};
    // The frame's scanner lives for one click; the stand-in lives for the test.
    struct Emprestado : Scanner {
        // The factory must hand over an object that its caller owns and destroys. This one only
        // forwards to the scanner of the test, whose records therefore survive the click.
        explicit Emprestado(Scanner &s) : s(s) {}
        bool disponivel() override { return s.disponivel(); }
        QStringList dispositivos() override { return s.dispositivos(); }
        OpcoesScanner opcoes(const QString &d) override { return s.opcoes(d); }
        QImage digitaliza(const QString &d, const AjustesScanner &a) override { return s.digitaliza(d, a); }
        Scanner &s;
    };
    // The factory is shared by the whole process and the lambda refers to a local object, so it
    // has to be reset before the test ends.
    Scanner::fabrica = [&falso] { return std::make_unique<Emprestado>(falso); };
    TBancoImagens frame(nullptr, &b.tr);
    frame.abre({QStringLiteral("T1")});
    frame.show();

    // The cancelled turn comes first, so the single scan expected in the second turn also proves
    // that cancelling scanned nothing.
    for (const bool digitaliza : {false, true}) {
        SCOPED_TRACE(digitaliza);
        frame.logica().Imag.edit();
        QStringList vistos;
        // The click lets events through before the dialog shows: wait for it.
        QTimer espera;
        // ScannerClick does not return while the modal dialog is open, so the dialog has to be
        // operated from a timer that runs inside its event loop. The timer tries every 10 ms until
        // the active modal window is the scanner's dialog.
        QObject::connect(&espera, &QTimer::timeout, [&] {
            auto *d = qobject_cast<AjustesScannerDialog *>(QApplication::activeModalWidget());
            if (!d)
                return;
            // Stopped as soon as the dialog is found, so that the steps below run once per click.
            espera.stop();
            for (QComboBox *c : {d->Resolucao(), d->Modo(), d->Fonte(), d->Pagina()})
                for (int i = 0; i < c->count(); ++i)
                    vistos << c->itemText(i);
            // A picture of the dialog is saved only when this variable names a folder; otherwise
            // the test leaves no file behind.
            if (const QString pasta = qEnvironmentVariable("ZELVARO_CAPTURA"); !pasta.isEmpty() && digitaliza)
                d->grab().save(QDir(pasta).filePath(QStringLiteral("scanner.png")));
            // Looked up by the item's data, which is the device's own name for the mode, because
            // the visible text is the Portuguese "Tons de cinza".
            d->Modo()->setCurrentIndex(d->Modo()->findData(QStringLiteral("Gray")));
            d->Pagina()->setCurrentIndex(d->Pagina()->findData(QStringLiteral("A5")));
            if (digitaliza)
                d->Digitalizar()->click();
            else
                d->reject();
        });
        espera.start(10);
        frame.ScannerClick();
        // The texts come in the order the four boxes were read: resolution, mode, source, page.
        // The glass is 297 mm high, so A4 just fits.
        EXPECT_EQ(vistos, (QStringList{"150 dpi", "300 dpi", "Colorido", "Tons de cinza", "Preto e branco",
                                       "Mesa (vidro)", "Alimentador automático", AreaMaxima, "A4", "A5", "A6",
                                       "Carta"}));
        EXPECT_EQ(frame.logica().navegando(), digitaliza);
        // The button is enabled only while the row is in edit: still so after cancelling, no
        // longer after a scan has saved the row.
        EXPECT_TRUE(frame.botao(QStringLiteral("Scanner"))->isEnabled() == !digitaliza);
        if (digitaliza) {
            ASSERT_EQ(scanner->ajustes.size(), 1);
            EXPECT_EQ(scanner->ajustes[0].modo, "Gray");
            EXPECT_EQ(scanner->ajustes[0].pagina, "A5");
            EXPECT_EQ(scanner->ajustes[0].resolucao, 150);
            EXPECT_EQ(tamanhoGravado(b.dbs.imagens(), n), QSize(50, 30));
        } else {
            // The cancelled turn leaves the row in edit, so the edit is dropped before the next
            // turn opens it again.
            frame.NaoConfirmarClick();
        }
    }
    // Cleared so that no later test calls a lambda whose scanner no longer exists.
    Scanner::fabrica = nullptr;
    EXPECT_TRUE(b.prompter.shown.empty()) << b.prompter.texts().join(u' ').toStdString();
}
