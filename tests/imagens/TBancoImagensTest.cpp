/*
 * Drives the image bank frame through its buttons, menus and pages, and compares what it shows
 * with what the database holds. Most tests store rows with gravaDocumento, open the frame on an
 * owner key with abre, act, and then read the row back with colunaGravada or look at the shown
 * picture. The frame and its dataset share one state, browsing, inserting or editing, and buttons
 * and menu items follow it. Work files go to a cache folder that the Frame fixture redirects to a
 * temporary directory. The tests that need the wider application data build AmbienteDados and call
 * cria before making a frame.
 */
#include "imagens/ImagensTeste.h"

#include "core/TDadosAmbiente.h"

#include "imagens/FiguraDocumento.h"
#include "imagens/ImageStore.h"
#include "imagens/TBancoImagens.h"
#include "support/ScriptedPrompter.h"
#include "ui/TCheckDBGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QLabel>
#include <QPageSize>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest/QTest>

#include <string_view>

namespace {

// Declaration order matters: the old cache path is saved before the constructor body replaces it,
// and the frame is destroyed before the transaction and databases it uses. The frame is already
// built when the variable changes, so the work folder has to be worked out when it is used, not
// when the frame is constructed.
struct Frame {
    UsuarioLogado logado;
    QTemporaryDir cache;
    QByteArray cacheAntes = qgetenv("XDG_CACHE_HOME");
    TestDatabases dbs;
    Transaction tr{dbs.imagens()};
    ScriptedPrompter prompter;
    TBancoImagens frame{nullptr, &tr};

    // The user is fixed before the frame is constructed, since the frame's permissions depend on
    // who is logged in.
    explicit Frame(int usuario = 1)
        : logado(usuario)
    {
        qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
        frame.resize(1100, 700);
    }
    // Runs even when an ASSERT leaves the test early, so the next test finds the former cache
    // path.
    ~Frame() { qputenv("XDG_CACHE_HOME", cacheAntes); }
};

// Writes a one-page A5 document. QPdfWriter works at 1200 dots per inch by default, so the
// rectangle of 3000 by 800 is 2.5 by about 0.67 inches, and 24 point text, 400 units high, fits
// inside it.
QString escrevePdf(const QString &caminho, const QString &texto)
{
    QPdfWriter w(caminho);
    w.setPageSize(QPageSize(QPageSize::A5));
    QPainter p(&w);
    p.setFont(QFont(QStringLiteral("Liberation Sans"), 24));
    p.drawText(QRect(0, 0, 3000, 800), texto);
    // Ending the painter finishes the document; the caller may then open the path as a complete
    // PDF.
    p.end();
    return caminho;
}

} // namespace

// The row says JPG but holds BMP bytes. Showing it must decode by content and leave the row as it
// was: no edit state, no new author or date, the same bytes and the same type.
TEST(TBancoImagens, BitmapMostradoDuasVezesNaoMudaALinha)
{
    Frame f;
    Database &db = f.dbs.imagens();
    const QByteArray bmp = figuraBytes(30, 20, "BMP");
    const int numero = gravaDocumento(db, QStringLiteral("USUARIO2"), QStringLiteral("FOTO"), QStringLiteral("JPG"), bmp);
    // A second row gives next somewhere to go, so that first really comes back and shows the
    // bitmap again.
    gravaDocumento(db, QStringLiteral("USUARIO2"), QStringLiteral("OUTRA"), QStringLiteral("JPG"), figuraBytes(8, 8));
    for (int vez = 0; vez < 2; ++vez) {
        f.frame.abre({QStringLiteral("USUARIO2")});
        ASSERT_EQ(f.frame.logica().Imag.fieldByName("NUMERO").asInteger(), numero);
        EXPECT_EQ(f.frame.figuraAtual().size(), QSize(30, 20)) << "the bitmap is shown";
        f.frame.logica().Imag.next();
        f.frame.logica().Imag.first();
        EXPECT_EQ(f.frame.logica().Imag.state(), Dataset::State::Browse);
    }
    // Nulls here prove that no post took place, since gravaDocumento left both columns empty and a
    // post by the frame would be expected to sign them.
    EXPECT_TRUE(colunaGravada(db, numero, QStringLiteral("USER2")).isNull());
    EXPECT_TRUE(colunaGravada(db, numero, QStringLiteral("DATA2")).isNull());
    EXPECT_EQ(colunaGravada(db, numero, QStringLiteral("IMAGEM")).toByteArray(), bmp);
    EXPECT_EQ(colunaGravada(db, numero, QStringLiteral("EXTENSAO")).toString(), "JPG");
}

// A picture needs both bytes and a known type. Empty bytes show nothing, even for ZIP, while a ZIP
// with two bytes gets a picture without being read as one. JPEG bytes are shown under JPEG but not
// under PNG or XYZ, and bytes that are no image give a blank under JPG.
TEST(TBancoImagens, LinhaVaziaOuTipoDesconhecidoMostraFiguraEmBranco)
{
    const QByteArray jpeg = figuraBytes(16, 9);
    const struct {
        const char *tipo;
        QByteArray dados;
        bool figura;
    } casos[] = {
        {"JPG", {}, false}, {"", {}, false},       {"ZIP", {}, false},   {"XYZ", jpeg, false},
        {"PNG", jpeg, false}, {"JPEG", jpeg, true}, {"ZIP", "PK", true}, {"JPG", "lixo", false},
    };
    Frame f;
    // Rows are stored in table order and the second loop steps through the list beside the table,
    // so the two must stay in the same order. The added X keeps the name from being empty when the
    // type is.
    for (const auto &c : casos)
        gravaDocumento(f.dbs.imagens(), QStringLiteral("MSM1"), QString::fromLatin1(c.tipo) + "X",
                       QString::fromLatin1(c.tipo), c.dados);
    f.frame.abre({QStringLiteral("MSM1")});
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + "/" + c.dados.left(4).toStdString());
        EXPECT_EQ(!f.frame.figuraAtual().isNull(), c.figura);
        // The last argument asks for the thumbnail; the large picture and the thumbnail must agree
        // on all eight cases.
        EXPECT_EQ(!FiguraDocumento::figura(c.dados, QString::fromLatin1(c.tipo), {}, true).isNull(), c.figura);
        f.frame.logica().Imag.next();
    }
}

// The large picture takes TIFF bytes through a file in the work folder, while the thumbnail call
// gets no picture at all from the same bytes.
TEST(TBancoImagens, TifLidoPeloLeitorDeImagensSoNaFiguraGrande)
{
    Frame f;
    const QByteArray tif = figuraBytes(24, 12, "TIFF");
    // Without the TIFF plugin there would be no bytes to store, and the size check further down
    // would fail for the wrong reason.
    ASSERT_FALSE(tif.isEmpty()) << "Qt's TIFF reader is installed";
    gravaDocumento(f.dbs.imagens(), QStringLiteral("CPR4"), QStringLiteral("PAGINA NUMERO 1"), QStringLiteral("TIF"), tif);
    f.frame.abre({QStringLiteral("CPR4")});
    EXPECT_EQ(f.frame.figuraAtual().size(), QSize(24, 12));
    EXPECT_TRUE(QFileInfo::exists(ImageStore::pastaTrabalho() + QStringLiteral("/bmp_p_jpg.tif")));
    EXPECT_TRUE(FiguraDocumento::figura(tif, QStringLiteral("TIF"), {}, true).isNull()) << "thumbnails show none";
}

// Follows a PDF from the file chosen by the user to the row, the viewer and the copy in the work
// folder, then shows that the copy can be made again from the row.
TEST(TBancoImagens, PdfImportadoAbreNoQuadroEPaginaRenderiza)
{
    Frame f;
    QTemporaryDir pasta;
    const QString arquivo = escrevePdf(pasta.filePath(QStringLiteral("nota.pdf")), QStringLiteral("NOTA 77"));
    f.frame.abre({QStringLiteral("EST177")});
    f.frame.IncluirClick();
    // The name is set before the file is chosen, because choosing a PDF posts the row and the name
    // becomes part of the work file's name.
    f.frame.logica().Imag.fieldByName("NOME").setAsString(QStringLiteral("nota fiscal"));
    f.frame.ArquivoClick(arquivo);

    Dataset &imag = f.frame.logica().Imag;
    ASSERT_EQ(imag.state(), Dataset::State::Browse) << "a PDF is posted at once";
    EXPECT_EQ(imag.fieldByName("EXTENSAO").asString(), "PDF");
    EXPECT_TRUE(f.frame.mostrandoPdf());
    // The frame is never shown in this test, so visibility is asked relative to it; isVisible
    // would be false for all buttons.
    EXPECT_FALSE(f.frame.botao(QStringLiteral("Impressora"))->isVisibleTo(&f.frame));
    QPdfDocument *pdf = f.frame.documentoPdf();
    ASSERT_EQ(pdf->status(), QPdfDocument::Status::Ready);
    ASSERT_EQ(pdf->pageCount(), 1);
    const QImage pagina = pdf->render(0, QSize(300, 420));
    ASSERT_FALSE(pagina.isNull());
    EXPECT_NE(pagina.pixel(10, 10), pagina.pixel(pagina.width() / 2, pagina.height() / 2)) << "the page has ink";
    EXPECT_TRUE(pdf->pageLabel(0).size() >= 0);
    // Written to the user's work folder, never beside the program.
    const QString esperado = ImageStore::pastaTrabalho() + QStringLiteral("/PDF/NOTA FISCAL")
        + imag.fieldByName("NUMERO").asString() + QStringLiteral(".PDF");
    // The file name is the posted name in upper case followed by the row number, so two documents
    // of the same name do not share a file. Row 12 would give "NOTA FISCAL12.PDF".
    EXPECT_TRUE(QFileInfo::exists(esperado)) << esperado.toStdString();
    EXPECT_TRUE(esperado.startsWith(f.cache.path()));

    // Entering the frame again writes a missing file and shows it.
    f.frame.fecha();
    // The removal is asserted because a copy left behind would let the final check pass without
    // anything being written.
    ASSERT_TRUE(QFile::remove(esperado));
    f.frame.abre({QStringLiteral("EST177")});
    EXPECT_TRUE(f.frame.mostrandoPdf());
    EXPECT_TRUE(QFileInfo::exists(esperado));
}

// "Incluir Imagem" clicked, the user types the document's name: it lands in the name, not in
// the date, which would refuse it as a date.
TEST(TBancoImagens, IncluirImagemPoeOFocoNoNomeQueOUsuarioDigita)
{
    Frame f;
    gravaDocumento(f.dbs.imagens(), QStringLiteral("EST24"), QStringLiteral("PEDIDO"), QString(), figuraBytes(4, 4));
    f.frame.abre({QStringLiteral("EST24")});
    f.frame.show();
    f.frame.activateWindow();
    // Key focus exists in an active window alone, so the test waits for activation before it
    // clicks and types.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.frame));
    QAbstractButton *incluir = f.frame.botao(QStringLiteral("Incluir"));
    QTest::mouseClick(incluir, Qt::LeftButton);
    // Lets any focus change queued by the click happen before the first key is sent.
    QApplication::processEvents();
    ASSERT_FALSE(f.frame.logica().navegando());
    // Each key to whatever has the focus then: the first one opens the cell's editor.
    for (const char c : std::string_view("nota fiscal"))
        QTest::keyClick(QApplication::focusWidget(), c);
    // The focus is looked up again, since the cell's editor now has it; Return hands the typed
    // text over to the field.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    // A text refused as a date would have raised a message, so an empty list shows that the typing
    // went to the right cell.
    EXPECT_EQ(f.prompter.texts(), QStringList());
    // The row is not posted yet, so the comparison trims and raises the case itself instead of
    // relying on the normalised name.
    EXPECT_EQ(f.frame.logica().Imag.fieldByName("NOME").asString().trimmed().toUpper(), QStringLiteral("NOTA FISCAL"));
}

// Deleting takes two conditions, user 1 and a browsing list. The other buttons depend on the state
// alone: Incluir while browsing, Confirmar, Arquivo and Scanner while a row is open for change.
TEST(TBancoImagens, ExcluirNuncaHabilitadoParaOutroUsuario)
{
    for (int usuario : {2, 1}) {
        SCOPED_TRACE(usuario);
        // Each user gets a new fixture, with fresh databases and a frame built under that login.
        Frame f(usuario);
        gravaDocumento(f.dbs.imagens(), QStringLiteral("PC15"), QStringLiteral("PEDIDO"), QString(), figuraBytes(4, 4));
        QAbstractButton *excluir = f.frame.botao(QStringLiteral("Excluir"));
        // Checks the five buttons against one expected state; the text names the step when a check
        // fails.
        auto confere = [&](const char *quando, bool navegando) {
            EXPECT_EQ(excluir->isEnabled(), usuario == 1 && navegando) << quando;
            EXPECT_EQ(f.frame.botao(QStringLiteral("Incluir"))->isEnabled(), navegando) << quando;
            EXPECT_EQ(f.frame.botao(QStringLiteral("Confirmar"))->isEnabled(), !navegando) << quando;
            EXPECT_EQ(f.frame.botao(QStringLiteral("Arquivo"))->isEnabled(), !navegando) << quando;
            EXPECT_EQ(f.frame.botao(QStringLiteral("Scanner"))->isEnabled(), !navegando) << quando;
        };
        f.frame.abre({QStringLiteral("PC15")});
        confere("open", true);
        EXPECT_EQ(f.frame.Estado(), "Navegando...");
        f.frame.IncluirClick();
        confere("insert", false);
        EXPECT_EQ(f.frame.Estado(), "Incluindo...");
        f.frame.NaoConfirmarClick();
        confere("cancel", true);
        // The edit starts on the dataset itself, not through a button, so the buttons and the
        // state text must be following the dataset.
        f.frame.logica().Imag.edit();
        EXPECT_EQ(f.frame.Estado(), "Editando...");
        confere("edit", false);
        f.frame.logica().Imag.fieldByName("CODIGO").setAsString(QStringLiteral("S"));
        f.frame.ConfirmarClick();
        confere("post", true);
    }
}

// Entering the second page builds one check box and one picture for each row. The boxes are named
// by the row's NUMERO, which is how a tick finds its way back to the right document.
TEST(TBancoImagens, PaginaDeMiniaturasPosicionaEMarcaSelecao)
{
    Frame f;
    std::vector<int> numeros;
    // The numbers are kept in storing order, which must also be the order of the thumbnails: index
    // i is used both for the row and for its place. The last row is a ZIP, so a picture is
    // expected for that type as well.
    for (int i = 0; i < 6; ++i)
        numeros.push_back(gravaDocumento(f.dbs.imagens(), QStringLiteral("patri8"), QStringLiteral("P%1").arg(i),
                                         i == 5 ? QStringLiteral("ZIP") : QString(), figuraBytes(600, 400)));
    f.frame.abre({QStringLiteral("patri8")});
    f.frame.paginas()->setCurrentIndex(1);
    QWidget *painel = f.frame.PainelImagens();
    EXPECT_FALSE(f.frame.grade()->isVisibleTo(&f.frame)) << "the list gives its room to the thumbnails";
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        auto *caixa = painel->findChild<QCheckBox *>(QStringLiteral("Check_%1").arg(numeros[size_t(i)]));
        auto *foto = painel->findChild<QLabel *>(QStringLiteral("foto_%1").arg(numeros[size_t(i)]));
        ASSERT_TRUE(caixa && foto);
        EXPECT_EQ(caixa->geometry(), QRect(ImageStore::posicaoMiniatura(i), QSize(120, 20)));
        // The picture hangs 20 below the box, which takes that height, and 600 by 400 is halved to
        // 300 by 200.
        EXPECT_EQ(foto->geometry(), QRect(ImageStore::posicaoMiniatura(i) + QPoint(0, 20), QSize(300, 200)));
        EXPECT_FALSE(foto->pixmap().isNull());
        EXPECT_EQ(caixa->text(), "Selecionar");
        EXPECT_FALSE(caixa->isChecked());
    }
    // Index 4 starts at 220, one box of 20 plus one picture of 200, and its picture sits 20 lower,
    // at 240.
    EXPECT_EQ(painel->findChild<QLabel *>(QStringLiteral("foto_%1").arg(numeros[4]))->geometry().top(), 240)
        << "the fifth starts a second line";

    // A tick is stored at once, S when set and N when cleared, with no Confirmar in between.
    painel->findChild<QCheckBox *>(QStringLiteral("Check_%1").arg(numeros[2]))->setChecked(true);
    EXPECT_EQ(colunaGravada(f.dbs.imagens(), numeros[2], QStringLiteral("CODIGO")).toString().trimmed(), "S");
    painel->findChild<QCheckBox *>(QStringLiteral("Check_%1").arg(numeros[2]))->setChecked(false);
    EXPECT_EQ(colunaGravada(f.dbs.imagens(), numeros[2], QStringLiteral("CODIGO")).toString().trimmed(), "N");

    // Built again on each entry, never twice over.
    f.frame.paginas()->setCurrentIndex(0);
    EXPECT_TRUE(f.frame.grade()->isVisibleTo(&f.frame));
    f.frame.paginas()->setCurrentIndex(1);
    // Leaving the page and coming back must replace the old widgets; adding to them would give
    // twelve.
    EXPECT_EQ(painel->findChildren<QCheckBox *>().size(), 6);
    EXPECT_TRUE(painel->findChild<QCheckBox *>(QStringLiteral("Check_%1").arg(numeros[2]))->isChecked() == false);
}

// The first call puts a frame on the label and clears its text; a second call for the same label
// returns that same frame. No transaction is passed in, so the application's databases are set up
// beforehand.
TEST(TBancoImagens, NaPaginaCriaUmSoQuadroNoLugarDoAviso)
{
    AmbienteDados a(TestDatabases::Content::Demo,
                    {QStringLiteral("fatura"), QStringLiteral("zelva"), QStringLiteral("financeiro"),
                     QStringLiteral("imagens")});
    a.cria();
    gravaDocumento(a.dbs.imagens(), QStringLiteral("USUARIO3"), QStringLiteral("CRACHA"), QString(), figuraBytes(4, 4));
    QLabel pagina(QStringLiteral("Documentos do usuário"));
    TBancoImagens *f = TBancoImagens::naPagina(&pagina);
    EXPECT_EQ(TBancoImagens::naPagina(&pagina), f);
    EXPECT_TRUE(pagina.text().isEmpty());
    f->abre({QStringLiteral("USUARIO3")});
    EXPECT_EQ(f->logica().Imag.recordCount(), 1);
}

// Both paste buttons must show the clipboard picture while the list stays browsing, and the
// picture menu must switch its items with the state.
TEST(TBancoImagens, ColarMostraAFiguraDaAreaDeTransferenciaEMenuSegueOEstado)
{
    Frame f;
    gravaDocumento(f.dbs.imagens(), QStringLiteral("T9"), QStringLiteral("RECEITA"), QString(), figuraBytes(8, 8));
    f.frame.abre({QStringLiteral("T9")});
    f.frame.show();
    QImage colada(120, 60, QImage::Format_RGB32);
    colada.fill(Qt::red);
    QGuiApplication::clipboard()->setImage(colada);
    for (const char *botao : {"CopiarMem", "Colar"}) {
        SCOPED_TRACE(botao);
        ASSERT_TRUE(f.frame.botao(QString::fromLatin1(botao))->isEnabled());
        f.frame.botao(QString::fromLatin1(botao))->click();
        EXPECT_TRUE(f.frame.logica().navegando());
        // Cross products compare the proportions, since the picture may be scaled: 240 by 120
        // gives 14400 on both sides, just as 120 by 60 gives 7200.
        EXPECT_EQ(f.frame.figuraAtual().size().width() * 60, f.frame.figuraAtual().size().height() * 120)
            << "the pasted picture is shown";
        const QImage mostrada = f.frame.figuraAtual().convertToFormat(QImage::Format_RGB32);
        // The centre is only required to be strongly red, which leaves room for scaling or lossy
        // compression.
        EXPECT_GT(qRed(mostrada.pixel(mostrada.width() / 2, mostrada.height() / 2)), 200);
    }

    // An action that is not found counts as disabled, so the later checks that expect true also
    // prove that those names exist.
    auto habilitado = [&](const char *nome) {
        QAction *a = f.frame.menuFigura()->findChild<QAction *>(QString::fromLatin1(nome));
        return a && a->isEnabled();
    };
    f.frame.IncluirClick();
    EXPECT_FALSE(habilitado("AbrirArquivo1")) << "output waits for a browsing row";
    EXPECT_FALSE(habilitado("EnviarEmail"));
    f.frame.NaoConfirmarClick();
    EXPECT_TRUE(habilitado("AbrirArquivo1"));
    EXPECT_TRUE(habilitado("ImportarImagens"));
    EXPECT_EQ(f.frame.menuFigura()->defaultAction()->text(), "Importar Imagens");
}

// The identity and photograph items file the row under the patient of the account the
// patient-care screens stand on; without one they stay disabled and add nothing.
TEST(TBancoImagens, ItensDeIdentidadeArquivamNoPacienteDaContaAtual)
{
    AmbienteDados a(TestDatabases::Content::Demo,
                    {QStringLiteral("fatura"), QStringLiteral("zelva"), QStringLiteral("financeiro"),
                     QStringLiteral("imagens")});
    a.cria();
    a.ctx.UsuarioEmUso = QStringLiteral("1");
    ScriptedPrompter prompter;
    Transaction tr(a.dbs.imagens());
    TBancoImagens frame(nullptr, &tr);
    frame.abre({QStringLiteral("EST1")});
    QMenu *menu = frame.menuDocumentos();
    // Finds an item by its visible text, or gives null, which the two assertions below rule out
    // before the items are used.
    auto item = [menu](const char *texto) {
        for (QAction *acao : menu->actions())
            if (acao->text() == QString::fromUtf8(texto))
                return acao;
        return static_cast<QAction *>(nullptr);
    };
    ASSERT_NE(item("IDENTIDADE FRENTE"), nullptr);
    ASSERT_NE(item("FOTO"), nullptr);

    Dataset &conta = a.dados->CPS1();
    conta.close();
    // The menu is never opened here, so the signal is sent by hand; the items take their enabled
    // state from the account at that moment. It has to be sent again after the account opens.
    emit menu->aboutToShow();
    EXPECT_FALSE(item("IDENTIDADE FRENTE")->isEnabled());
    EXPECT_FALSE(item("FOTO")->isEnabled());
    EXPECT_TRUE(item("LAUDOS")->isEnabled());
    // Triggering a disabled action does nothing, so the list must still be browsing.
    item("IDENTIDADE FRENTE")->trigger();
    EXPECT_TRUE(frame.logica().navegando()) << "no row without a patient";

    conta.open();
    ASSERT_FALSE(conta.isEmpty()) << "the demo has attendances";
    const QString paciente = conta.fieldByName("CODIGOPAC").asString();
    ASSERT_FALSE(paciente.isEmpty());
    emit menu->aboutToShow();
    for (const char *texto : {"IDENTIDADE FRENTE", "FOTO"}) {
        SCOPED_TRACE(texto);
        QAction *acao = item(texto);
        ASSERT_TRUE(acao->isEnabled());
        acao->trigger();
        Dataset &imag = frame.logica().Imag;
        EXPECT_EQ(imag.state(), Dataset::State::Insert);
        // The owner key is the word paciente joined to the patient's code, so code 12 files under
        // "paciente12", although the frame was opened on EST1.
        EXPECT_EQ(imag.fieldByName("TIPO").asString(), QStringLiteral("paciente") + paciente);
        EXPECT_EQ(imag.fieldByName("NOME").asString(), QString::fromUtf8(texto));
        // Cancelling returns the list to browsing, so the second item starts from the same state
        // and nothing is stored.
        frame.NaoConfirmarClick();
    }
    EXPECT_TRUE(prompter.shown.empty()) << prompter.texts().join(u'\n').toStdString();
}
