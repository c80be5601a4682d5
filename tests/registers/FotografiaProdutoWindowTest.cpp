// The product's photograph on the register window, driven as the user does: a double click on
// the picture loads a bitmap file, the context menu (a right click) copies, cuts and pastes, and
// the register's save or cancel decides what reaches PRODUTOS.FOTO.

// Mouse events go through the window system, which turns a right click into the context menu.
#define QTEST_QPA_MOUSE_HANDLING

#include "ProdutosAmbiente.h"

#include "registers/TCad_ProdutosWindow.h"
#include "ui/CaixaFigura.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QMenu>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>

namespace {

class FotografiaProdutoWindowTest : public ProdutosAmbiente {
protected:
    void TearDown() override
    {
        janela.reset();
        QApplication::clipboard()->clear();
        ProdutosAmbiente::TearDown();
    }

    // The register open on `numero`, on its page "Outras Informações-F8" chosen with F8; null
    // when the page has no photograph.
    CaixaFigura *abreNaFoto(qint64 numero)
    {
        janela = std::make_unique<TCad_ProdutosWindow>();
        janela->resize(1100, 760);
        janela->show();
        janela->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(janela.get()));
        janela->logica().AbreProduto(numero);
        QApplication::processEvents();
        tecla(Qt::Key_F8);
        EXPECT_EQ(janela->paginas()->currentIndex(), 1);
        auto *foto = janela->findChild<CaixaFigura *>(QStringLiteral("FOTO"));
        EXPECT_TRUE(foto && foto->isVisible()) << "no photograph on the page";
        return foto;
    }

    void tecla(int k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        // The offscreen platform gives the activation back to the window after a popup menu
        // only when asked, as a desktop does by itself.
        if (!janela->isActiveWindow()) {
            janela->activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(janela.get()));
        }
        QWidget *foco = QApplication::focusWidget();
        QTest::keyClick(foco ? foco : janela.get(), Qt::Key(k), m);
        QApplication::processEvents();
    }

    // Right click on the picture and a click on the menu item `item`; the items' enabled state
    // as the menu showed them.
    QMap<QString, bool> menu(CaixaFigura &foto, const QString &item)
    {
        QMap<QString, bool> habilitados;
        bool mostrado = false;
        QTimer::singleShot(0, [&] {
            auto *m = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!m)
                return;
            mostrado = true;
            QAction *escolhida = nullptr;
            for (QAction *a : m->actions()) {
                habilitados[a->text()] = a->isEnabled();
                if (a->text() == item)
                    escolhida = a;
            }
            if (escolhida && escolhida->isEnabled())
                QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(escolhida).center());
            else
                m->close();
        });
        QTest::mouseClick(&foto, Qt::RightButton);
        QApplication::processEvents();
        EXPECT_TRUE(mostrado) << "no context menu on the picture";
        return habilitados;
    }

    QByteArray fotoGravada(qint64 numero)
    {
        return le(a.dbs.zelva(), QStringLiteral("SELECT FOTO FROM PRODUTOS WHERE NUMERO = %1").arg(numero)).toByteArray();
    }

    void gravaFoto(qint64 numero, const QImage &figura)
    {
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        q.setSql(QStringLiteral("UPDATE PRODUTOS SET FOTO = :FOTO WHERE NUMERO = :NUMERO"));
        q.setParam(QStringLiteral("FOTO"), CaixaFigura::bitmap(figura));
        q.setParam(QStringLiteral("NUMERO"), numero);
        q.exec();
        tr.commit();
    }

    static QImage figura(const QColor &cor, QSize tamanho = {40, 30})
    {
        QImage f(tamanho, QImage::Format_RGB32);
        f.fill(cor);
        f.setPixelColor(0, 0, Qt::black);
        return f;
    }

    static bool mesmaFigura(const QImage &a, const QImage &b)
    {
        return !a.isNull() && a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
    }

    QTemporaryDir pasta;
    std::unique_ptr<TCad_ProdutosWindow> janela;
};

TEST_F(FotografiaProdutoWindowTest, APhotographLoadedByDoubleClickIsSavedAndShownWhenTheProductIsOpenedAgain)
{
    const qint64 numero = criaProduto(QStringLiteral("LUVA CIRURGICA"));
    const QString arquivo = pasta.filePath(QStringLiteral("luva.BMP"));
    ASSERT_TRUE(figura(Qt::darkGreen, {64, 48}).save(arquivo, "BMP"));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();

    CaixaFigura *pFoto = abreNaFoto(numero);
    ASSERT_NE(pFoto, nullptr);
    CaixaFigura &foto = *pFoto;
    EXPECT_TRUE(foto.pixmap().isNull()) << "a product without a photograph shows none";
    a.prompter.files = {arquivo};
    QTest::mouseDClick(&foto, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(a.prompter.texts(), QStringList());
    EXPECT_TRUE(a.prompter.files.empty()) << "the double click asked for no file";
    EXPECT_EQ(janela->logica().Produtos.state(), Dataset::State::Edit) << "the product went into edit";
    EXPECT_EQ(foto.pixmap().size(), QSize(64, 48)) << "the picture is shown at once";
    EXPECT_TRUE(fotoGravada(numero).isEmpty()) << "nothing is written before the save";

    tecla(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(a.prompter.texts(), QStringList());
    EXPECT_EQ(janela->logica().Produtos.state(), Dataset::State::Browse);
    EXPECT_EQ(fotoGravada(numero), bytes) << "the bitmap file is stored as it is";
    EXPECT_EQ(le(a.dbs.zelva(), QStringLiteral("SELECT USER2 FROM PRODUTOS WHERE NUMERO = %1").arg(numero)).toString().trimmed(),
              "1")
        << "the change is stamped as any edit of the product";

    // Another window, as after a restart of the program: the stored picture is shown.
    janela.reset();
    CaixaFigura *pDeNovo = abreNaFoto(numero);
    ASSERT_NE(pDeNovo, nullptr);
    CaixaFigura &deNovo = *pDeNovo;
    EXPECT_TRUE(mesmaFigura(deNovo.pixmap().toImage(), figura(Qt::darkGreen, {64, 48})));

    // Going to another product shows its own (none), and coming back shows this one's again.
    const qint64 outro = criaProduto(QStringLiteral("LUVA DE PROCEDIMENTO"));
    janela->logica().AbreProduto(outro);
    QApplication::processEvents();
    EXPECT_TRUE(deNovo.pixmap().isNull());
    janela->logica().AbreProduto(numero);
    QApplication::processEvents();
    EXPECT_FALSE(deNovo.pixmap().isNull());
}

// A file that is no picture, whatever its name says, is refused as it is chosen: the product is
// not put into edit and its photograph stays.
TEST_F(FotografiaProdutoWindowTest, AFileThatIsNoPictureIsRefusedAndThePhotographStays)
{
    const qint64 numero = criaProduto(QStringLiteral("SERINGA 10 ML"));
    gravaFoto(numero, figura(Qt::blue));
    const QByteArray antes = fotoGravada(numero);
    ASSERT_FALSE(antes.isEmpty());
    struct Caso {
        const char *nome;
        QByteArray conteudo;
    };
    const Caso casos[] = {
        {"falsa.bmp", "isto nao e uma imagem\n"},
        {"vazia.BMP", {}},
        {"cortada.bmp", CaixaFigura::bitmap(figura(Qt::red)).left(20)},
    };
    CaixaFigura *pFoto = abreNaFoto(numero);
    ASSERT_NE(pFoto, nullptr);
    CaixaFigura &foto = *pFoto;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString arquivo = pasta.filePath(QString::fromLatin1(c.nome));
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.conteudo);
        f.close();
        a.prompter.shown.clear();
        a.prompter.files = {arquivo};
        QTest::mouseDClick(&foto, Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_EQ(a.prompter.texts(),
                  QStringList{QStringLiteral("O arquivo \"%1\" não é uma imagem que se possa abrir e não foi carregado.")
                                  .arg(QDir::toNativeSeparators(arquivo))});
        EXPECT_EQ(janela->logica().Produtos.state(), Dataset::State::Browse);
        EXPECT_TRUE(mesmaFigura(foto.pixmap().toImage(), figura(Qt::blue)));
    }
    EXPECT_EQ(fotoGravada(numero), antes);
}

// Copy leaves the product alone; cut and paste put it into edit, and the register's save writes
// what the box shows while its cancel brings back what was stored.
TEST_F(FotografiaProdutoWindowTest, CopyCutAndPasteThroughTheContextMenuFollowSaveAndCancel)
{
    const qint64 numero = criaProduto(QStringLiteral("ESPARADRAPO"));
    gravaFoto(numero, figura(Qt::yellow));
    CaixaFigura *pFoto = abreNaFoto(numero);
    ASSERT_NE(pFoto, nullptr);
    CaixaFigura &foto = *pFoto;
    Dataset &ds = janela->logica().Produtos;
    QClipboard *clip = QApplication::clipboard();
    clip->clear();

    auto itens = menu(foto, CaixaFigura::Copiar);
    EXPECT_EQ(itens, (QMap<QString, bool>{{CaixaFigura::Copiar, true}, {CaixaFigura::Recortar, true}, {CaixaFigura::Colar, false}}))
        << "nothing to paste yet";
    EXPECT_TRUE(mesmaFigura(clip->image(), figura(Qt::yellow)));
    EXPECT_EQ(ds.state(), Dataset::State::Browse) << "a copy changes nothing";

    clip->clear();
    menu(foto, CaixaFigura::Recortar);
    EXPECT_TRUE(mesmaFigura(clip->image(), figura(Qt::yellow))) << "the cut picture is on the clipboard";
    EXPECT_EQ(ds.state(), Dataset::State::Edit);
    EXPECT_TRUE(foto.pixmap().isNull());
    itens = menu(foto, QString());
    EXPECT_EQ(itens, (QMap<QString, bool>{{CaixaFigura::Copiar, false}, {CaixaFigura::Recortar, false}, {CaixaFigura::Colar, true}}));
    tecla(Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(ds.state(), Dataset::State::Browse);
    EXPECT_TRUE(fotoGravada(numero).isEmpty()) << "the cut photograph is gone from the product";

    // Pasted and saved: the clipboard's picture is the product's, stored as a bitmap.
    clip->setImage(figura(Qt::magenta, {50, 20}));
    menu(foto, CaixaFigura::Colar);
    EXPECT_EQ(ds.state(), Dataset::State::Edit);
    EXPECT_TRUE(mesmaFigura(foto.pixmap().toImage(), figura(Qt::magenta, {50, 20})));
    tecla(Qt::Key_G, Qt::ControlModifier);
    const QByteArray colada = fotoGravada(numero);
    EXPECT_TRUE(colada.startsWith("BM")) << "stored as a bitmap";
    EXPECT_TRUE(mesmaFigura(QImage::fromData(colada), figura(Qt::magenta, {50, 20})));

    // Pasted and cancelled (Esc, "Cancela Atualizações no Registro?" answered yes): what was
    // stored stays and is shown again.
    clip->setImage(figura(Qt::cyan));
    menu(foto, CaixaFigura::Colar);
    EXPECT_EQ(ds.state(), Dataset::State::Edit);
    a.prompter.shown.clear();
    a.prompter.answers = {Prompter::mrYes};
    tecla(Qt::Key_Escape);
    EXPECT_EQ(a.prompter.texts(), QStringList{"Cancela Atualizações no Registro?"});
    EXPECT_EQ(ds.state(), Dataset::State::Browse);
    EXPECT_EQ(fotoGravada(numero), colada);
    EXPECT_TRUE(mesmaFigura(foto.pixmap().toImage(), figura(Qt::magenta, {50, 20})));
}

} // namespace
