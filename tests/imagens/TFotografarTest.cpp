// The webcam window over a stand-in capture device: one photograph per showing, the JPEG
// quality and device kept in config.ini, the image bank's series of photographs, and the
// picture file taken instead when the workstation has no camera.

#include "imagens/ImagensTeste.h"

#include "core/IniFile.h"
#include "imagens/CaptureDevice.h"
#include "imagens/ImageStore.h"
#include "imagens/TBancoImagens.h"
#include "imagens/TFotografar.h"
#include "support/ScriptedPrompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Stands for the driver: the test chooses the device names and decides when a frame arrives.
// Switching on works for a listed name alone, so an empty list behaves as a workstation without a
// camera.
class CameraFalsa : public CaptureDevice {
public:
    explicit CameraFalsa(QStringList nomes) : m_nomes(std::move(nomes)) {}
    QStringList dispositivos() override { return m_nomes; }
    // The flag takes the result too, so a failed start also leaves the device off.
    bool liga(const QString &nome) override { return m_ligada = m_nomes.contains(nome); }
    void desliga() override { m_ligada = false; }
    bool ligado() const override { return m_ligada; }
    // Sends a frame whether or not the device is on, so tests switch it on first. Lines in 20 of
    // the 160 columns break up the plain colour.
    void entrega(QColor cor)
    {
        QImage img(160, 120, QImage::Format_RGB32);
        img.fill(cor);
        for (int x = 0; x < 160; x += 8)
            for (int y = 0; y < 120; ++y)
                img.setPixel(x, y, qRgb(x, y, 255 - x)); // detail that the quality shows
        emit quadro(img);
    }

private:
    QStringList m_nomes;
    bool m_ligada = false;
};

struct Ambiente {
    explicit Ambiente(QStringList nomes = {QStringLiteral("Camera Falsa")}, const QByteArray &config = {})
    {
        logado.ctx.pastaPrograma = programa.path();
        // With no text given, no file is written and the window starts from its defaults.
        if (!config.isEmpty()) {
            QFile f(QDir(programa.path()).filePath(QStringLiteral("config.ini")));
            f.open(QIODevice::WriteOnly);
            f.write(config);
        }
        CaptureDevice::fabrica = [this, nomes] {
            auto c = std::make_unique<CameraFalsa>(nomes);
            // A borrowed pointer: ownership passes to whoever called the factory, so it may be
            // used while the window lives.
            camera = c.get();
            return c;
        };
        janela = std::make_unique<TFotografar>(nullptr, &tr);
        // The factory is shared by the whole program and its lambda refers to this object, so it
        // is cleared as soon as the window has its device.
        CaptureDevice::fabrica = nullptr;
    }
    // Reads the file again on each call, so it reports what was saved and not what the window
    // still holds.
    QString config(const char *secao, const char *chave) const
    {
        return IniFile(QDir(programa.path()).filePath(QStringLiteral("config.ini")))
            .readString(QString::fromLatin1(secao), QString::fromLatin1(chave));
    }
    int fotos()
    {
        Transaction t(dbs.imagens());
        Query q(t);
        q.setSql(QStringLiteral("SELECT COUNT(*) FROM IMAGENS WHERE NOME = 'FOTO'"));
        return q.singleValue().toInt();
    }

    // User 3 is the author expected in USER1 of the photographs. The window is declared last so
    // that it is destroyed before the transaction and databases.
    UsuarioLogado logado{3};
    QTemporaryDir programa;
    TestDatabases dbs;
    Transaction tr{dbs.imagens()};
    ScriptedPrompter prompter;
    CameraFalsa *camera = nullptr;
    std::unique_ptr<TFotografar> janela;
};

} // namespace

// The saved device is not in the list, so nothing is selected although the saved quality, 40, is
// taken over. Closing with reject writes the quality and device then chosen.
TEST(TFotografar, ConfiguracaoLidaEGravadaAoFechar)
{
    Ambiente a({QStringLiteral("Camera Falsa"), QStringLiteral("Outra")},
               "[Config]\nJPGQuality=40\n[WEBCAM]\nDevice=Desconectada\n");
    TFotografar &w = *a.janela;
    EXPECT_EQ(w.windowTitle(), "Fotografia");
    EXPECT_EQ(w.cbb1()->count(), 2);
    EXPECT_EQ(w.cbb1()->currentIndex(), -1) << "a device no longer present leaves no selection";
    EXPECT_EQ(w.edt2()->text(), "40");
    EXPECT_EQ(w.trckbr1()->value(), 40);

    w.show();
    w.btnligarClick();
    EXPECT_FALSE(w.fActivated()) << "nothing selected, nothing started";
    EXPECT_EQ(w.lbl_camstatus()->text(), "Desligada");
    w.cbb1()->setCurrentIndex(1);
    w.trckbr1()->setValue(7);
    EXPECT_EQ(w.edt2()->text(), "7");
    w.reject();
    EXPECT_EQ(a.config("Config", "JPGQuality"), "7");
    EXPECT_EQ(a.config("WEBCAM", "Device"), "Outra");
    EXPECT_EQ(a.fotos(), 0) << "closing without a capture stores nothing";
}

// Permission to store is primeiraVez, set by the caller before each showing and cleared by the
// photograph. Two showings therefore give two rows, and a third capture without the flag adds
// none.
TEST(TFotografar, UmaFotografiaPorExibicaoEmQualquerQualidade)
{
    Ambiente a;
    TFotografar &w = *a.janela;
    w.cbb1()->setCurrentIndex(0);
    w.IndiceImagens = QStringLiteral("paciente77");
    w.primeiraVez = true;
    w.show();
    // The camera is still off, so the capture ends in a message and the flag is not spent on a
    // stored row.
    w.btn3Click();
    EXPECT_EQ(a.prompter.texts(), QStringList{"A Webcam precisa estar ligada!"});
    EXPECT_EQ(a.fotos(), 0);

    QByteArrayList gravadas;
    for (int qualidade : {1, 100}) {
        SCOPED_TRACE(qualidade);
        w.trckbr1()->setValue(qualidade);
        w.primeiraVez = true;
        w.show();
        w.btnligarClick();
        ASSERT_TRUE(w.fActivated());
        EXPECT_EQ(w.lbl_camstatus()->text(), "Ligada");
        // The frame arrives after the camera is on and before the capture, which gives the capture
        // a picture to store.
        a.camera->entrega(Qt::darkGreen);
        w.btn2Click();
        EXPECT_FALSE(w.img1()->pixmap().isNull()) << "live preview";
        w.btn3Click();
        EXPECT_FALSE(w.isVisible()) << "the window closes after the photograph";
        EXPECT_FALSE(w.fActivated());
        EXPECT_FALSE(w.primeiraVez);
        const int n = w.ultimaFotografia();
        const QByteArray jpeg = colunaGravada(a.dbs.imagens(), n, QStringLiteral("IMAGEM")).toByteArray();
        QBuffer b;
        b.setData(jpeg);
        QImageReader r(&b, "JPEG");
        // The bytes are fully decoded as JPEG, so the lowest quality must still give a whole
        // picture of the original size.
        EXPECT_EQ(r.read().size(), QSize(160, 120));
        gravadas << jpeg;
        for (const auto &[coluna, valor] : {std::pair{"TIPO", "paciente77"}, std::pair{"NOME", "FOTO"},
                                           std::pair{"ARQUIVO", "Fotografia do Paciente"}, std::pair{"EXTENSAO", "JPG"},
                                           std::pair{"USER1", "3"}})
            EXPECT_EQ(colunaGravada(a.dbs.imagens(), n, QString::fromLatin1(coluna)).toString(), QString::fromLatin1(valor));
        EXPECT_GT(colunaGravada(a.dbs.imagens(), n, QStringLiteral("DATA")).toDateTime().time(), QTime(0, 0));
    }
    // Same picture, so the smaller size at quality 1 shows that the slider reaches the encoder.
    EXPECT_LT(gravadas[0].size(), gravadas[1].size());

    // A capture without a new showing (the flag not set again) stores nothing.
    w.show();
    w.btnligarClick();
    w.btn3Click();
    EXPECT_EQ(a.fotos(), 2);
}

// With the box ticked, the frame shows the window again after each photograph until the box is
// cleared. BotaoCameraClick returns when the series is over, so a timer plays the user meanwhile.
TEST(TFotografar, ManterATelaAbertaGravaUmaFotoPorCapturaNoBanco)
{
    Ambiente a;
    a.janela->cbb1()->setCurrentIndex(0);
    a.janela->CheckBoxTelaAberta()->setChecked(true);
    TBancoImagens frame(nullptr, &a.tr);
    frame.fotografar = a.janela.get();
    gravaDocumento(a.dbs.imagens(), QStringLiteral("paciente5"), QStringLiteral("RG"), QString(), figuraBytes(4, 4));
    frame.abre({QStringLiteral("paciente5")});
    int capturas = 0;
    QTimer robo;
    robo.setInterval(10);
    QObject::connect(&robo, &QTimer::timeout, [&] {
        TFotografar &w = *a.janela;
        // A tick between two showings finds the window hidden and must not count as a capture.
        if (!w.isVisible())
            return;
        ++capturas;
        // The box is cleared before the third photograph is taken, so that one is still stored and
        // the window is not shown a fourth time.
        if (capturas == 3)
            w.CheckBoxTelaAberta()->setChecked(false);
        w.btnligarClick();
        a.camera->entrega(QColor(capturas * 60, 0, 0));
        w.btn3Click();
    });
    robo.start();
    frame.BotaoCameraClick();
    EXPECT_EQ(capturas, 3);
    EXPECT_EQ(a.fotos(), 3);
    EXPECT_EQ(frame.logica().Imag.fieldByName("NOME").asString(), "FOTO")
        << "the list stands on the photograph";
    EXPECT_FALSE(frame.figuraAtual().isNull());
}

// With no device the window offers a file button instead, and the chosen file follows the rules of
// a capture: same owner key, window closed, JPG stored.
TEST(TFotografar, SemCameraAFotografiaVemDeUmArquivo)
{
    Ambiente a(QStringList{});
    TFotografar &w = *a.janela;
    w.show();
    QAbstractButton *arquivo = w.findChild<QAbstractButton *>(QStringLiteral("Arquivo"));
    ASSERT_NE(arquivo, nullptr);
    EXPECT_TRUE(arquivo->isVisible());
    EXPECT_FALSE(w.findChild<QAbstractButton *>(QStringLiteral("btnligar"))->isEnabled());
    w.IndiceImagens = QStringLiteral("paciente9");
    w.primeiraVez = true;
    QTemporaryDir pasta;
    const QString png = pasta.filePath(QStringLiteral("foto.png"));
    {
        QFile f(png);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(figuraBytes(30, 20, "PNG"));
    }
    // Answers the file dialog that the click is about to open.
    a.prompter.files.push_back(png);
    arquivo->click();
    EXPECT_FALSE(w.isVisible());
    const int n = w.ultimaFotografia();
    ASSERT_GT(n, 0);
    EXPECT_EQ(colunaGravada(a.dbs.imagens(), n, QStringLiteral("TIPO")).toString(), "paciente9");
    EXPECT_EQ(colunaGravada(a.dbs.imagens(), n, QStringLiteral("EXTENSAO")).toString(), "JPG");
    QBuffer b;
    b.setData(colunaGravada(a.dbs.imagens(), n, QStringLiteral("IMAGEM")).toByteArray());
    // The reader is told to expect JPEG, so PNG bytes stored unchanged would not give this size:
    // the picture was converted and kept its 30 by 20.
    EXPECT_EQ(QImageReader(&b, "JPEG").size(), QSize(30, 20));
}
