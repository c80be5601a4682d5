// The image bank's capture and output on the company register, as a user reaches them: the
// "Imagens" tab imports a folder, pastes the clipboard's picture, takes a photograph (the
// picture-file way of a workstation without camera) and queues an e-mail; the "Arquivo
// Digital" tab holds the general document frame.

#include "app/BancoImagensNasTelas.h"
#include "imagens/ImagensTeste.h"
#include "shell/EmpresaTeste.h"

#include "imagens/CaptureDevice.h"
#include "imagens/ImageStore.h"
#include "imagens/TBancoIMGeral.h"
#include "imagens/TBancoImagens.h"
#include "imagens/TFotografar.h"
#include "shell/TEmpresaWindow.h"

#include <QAbstractButton>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// A workstation without a camera: it lists no device and refuses to turn one on, which leaves the
// picture file as the way to a photograph.
class SemCamera : public CaptureDevice {
public:
    QStringList dispositivos() override { return {}; }
    bool liga(const QString &) override { return false; }
    void desliga() override {}
    bool ligado() const override { return false; }
};

} // namespace

TEST(BancoImagensCapturaNasTelas, AbaImagensImportaColaFotografaEEnfileiraEmail)
{
    QTemporaryDir cache;
    // The cache folder is redirected for this test before the image bank is installed, and the
    // former value is kept to be put back at the end.
    const QByteArray cacheAntes = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
    InstalaBancoImagens();
    AmbienteEmpresa e(TestDatabases::Content::Demo, QStringLiteral("1"), {},
                      {QStringLiteral("fatura"), QStringLiteral("zelva"), QStringLiteral("financeiro"),
                       QStringLiteral("imagens")});
    QTemporaryDir paginas;
    // Both files hold JPEG bytes, whatever their extension, so "p1.tif" also covers a name that
    // does not match its content.
    for (const char *nome : {"p1.tif", "p2.jpg"}) {
        QFile f(paginas.filePath(QString::fromLatin1(nome)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(figuraBytes(60, 80, "JPEG", Qt::darkYellow));
    }
    {
        // Names the folder to import. The entry is appended, keeping what the file already has,
        // and the inner block closes the file so that the text is on disk before the window is
        // opened.
        QFile ini(QDir(e.a.dbs.folder()).filePath(QStringLiteral("user.ini")));
        ASSERT_TRUE(ini.open(QIODevice::Append));
        ini.write("\n[main]\npath=" + paginas.path().toUtf8() + "\n");
    }
    QTemporaryDir fotos;
    const QString foto = fotos.filePath(QStringLiteral("foto.png"));
    {
        QFile f(foto);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(figuraBytes(90, 120, "PNG", Qt::darkMagenta));
    }

    {
        // The window lives in this block so that it is gone before the cache variable and the
        // static hooks are reset.
        TEmpresaWindow w;
        w.resize(1280, 800);
        w.show();
        w.abas()->setCurrentIndex(2);
        auto *frame = qobject_cast<TBancoImagens *>(w.abas()->widget(2));
        ASSERT_NE(frame, nullptr);
        ImageStore &store = frame->logica();

        // Two files give two records, and the emptied folder shows that an import takes the files
        // away.
        frame->ImportarImagensClick();
        EXPECT_EQ(store.Imag.recordCount(), 2);
        EXPECT_TRUE(QDir(paginas.path()).isEmpty());
        EXPECT_EQ(e.a.prompter.texts().last(), "Imagens Importadas com Sucesso");

        // Each picture in the test has its own size, so the size alone tells which one is
        // displayed: 60x80 imported, 200x100 pasted, 90x120 photographed.
        QImage colada(200, 100, QImage::Format_RGB32);
        colada.fill(Qt::darkCyan);
        QGuiApplication::clipboard()->setImage(colada);
        store.Imag.first();
        frame->botao(QStringLiteral("Colar"))->click();
        EXPECT_EQ(frame->figuraAtual().size(), QSize(200, 100));

        // The factory is replaced only while the photograph window is constructed, then cleared so
        // that nothing later gets the fake device.
        CaptureDevice::fabrica = [] { return std::make_unique<SemCamera>(); };
        TFotografar janela(nullptr, &store.Imag.transaction());
        CaptureDevice::fabrica = nullptr;
        frame->fotografar = &janela;
        // The answer to the file question is queued before the click that asks it.
        e.a.prompter.files.push_back(foto);
        // Posted before BotaoCameraClick, so the press on "Arquivo" waits until that call
        // processes events with the photograph window in use.
        QTimer::singleShot(0, &janela, [&] { janela.findChild<QAbstractButton *>(QStringLiteral("Arquivo"))->click(); });
        frame->BotaoCameraClick();
        // Two imported pages plus the photograph make three: the paste changed an existing record
        // and added none.
        EXPECT_EQ(store.Imag.recordCount(), 3);
        EXPECT_EQ(store.Imag.fieldByName("NOME").asString(), "FOTO");
        EXPECT_EQ(frame->figuraAtual().size(), QSize(90, 120));

        e.a.prompter.inputs.push_back(QStringLiteral("contabilidade@hospital.test"));
        frame->EnviarEmailClick();
        EXPECT_EQ(e.a.prompter.texts().last(), "Concluído envio de Documento!");
        // The queued message is read through a transaction of the test's own, not the one the
        // image store uses.
        Transaction tr(e.a.dbs.fatura());
        Query q(tr);
        q.setSql(QStringLiteral("SELECT EMAILDESTINO FROM SERVIDOREMAIL"));
        EXPECT_EQ(q.singleValue().toString(), "contabilidade@hospital.test");

        auto *geral = qobject_cast<TBancoIMGeral *>(w.abas()->widget(3));
        ASSERT_NE(geral, nullptr) << "the general document frame on Arquivo Digital";
        w.abas()->setCurrentIndex(3);
        // A lower bound, because this frame lists the whole table, which may hold other documents
        // besides the three made here.
        EXPECT_GE(geral->logica().Imag.recordCount(), 3) << "every document of the table";
    }
    qputenv("XDG_CACHE_HOME", cacheAntes);
    // These hooks are static and outlive the window; cleared, they do not carry over into tests
    // that run later in the same process.
    TEmpresaWindow::criaFrameImagens = nullptr;
    TEmpresaWindow::abreFrameImagens = nullptr;
    TEmpresaWindow::criaFrameArquivo = nullptr;
}
