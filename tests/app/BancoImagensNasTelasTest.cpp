// The image bank as the program plugs it into its screens: the company register's tab
// "Imagens" lists the company's documents, takes a picture and a PDF, and shows them again
// after the tab was left (which closes the images connection); the users register's
// "Documentos" shows the documents of the user on screen; the prescription list's "Imagens"
// shows the pictures of the current prescription's prescriber; the internal mail keeps the
// attachments of each message, which its recipient finds on the message board.

#include "app/BancoImagensNasTelas.h"
#include "imagens/ImagensTeste.h"
#include "patientcare/TPrescricaoMedica.h"
#include "patientcare/TPrescricaoMedicaWindow.h"
#include "shell/EmpresaTeste.h"
#include "shell/SessaoUsuario.h"
#include "shell/TCad_UsuarioWindow.h"
#include "shell/TMostraMensagemCartaWindow.h"
#include "shell/TMudarDadosWindow.h"
#include "purchasing/TCad_Pedido.h"
#include "purchasing/TCad_PedidoWindow.h"

#include "imagens/ImageStore.h"
#include "imagens/TBancoImagens.h"
#include "report/ReportDocument.h"
#include "shell/TEmpresaWindow.h"

#include <QAbstractButton>
#include <QDir>
#include <QPageSize>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QTabWidget>
#include <QTemporaryDir>

namespace {

// The session's config.ini names the images database beside the main and stock ones.
void comImagens(Sessao &s)
{
    // The paths are filled in by one arg call with three strings, which replaces the markers in a
    // single pass, so a path that itself holds a percent sign and a digit stays as it is. Each
    // test here calls this before s.abre.
    s.configCompleto = QStringLiteral("[sgbd]\nfatura=%1\nzelva=%2\nimagens=%3\n")
                           .arg(s.dbs.path(QStringLiteral("fatura")), s.dbs.path(QStringLiteral("zelva")),
                                s.dbs.path(QStringLiteral("imagens")));
}

} // namespace

// Stores a picture and a PDF through the frame's own buttons, leaves the tab and comes back, then
// checks what the reopened dataset holds.
TEST(BancoImagensNasTelas, EmpresaGuardaFiguraEPdfNaAbaImagens)
{
    QTemporaryDir cache;
    const QByteArray cacheAntes = qgetenv("XDG_CACHE_HOME");
    // Points the user cache at a temporary folder for the length of the test, so cache files that
    // follow this variable stay out of the real one; the old value is put back at the end.
    qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
    InstalaBancoImagens();
    AmbienteEmpresa e(TestDatabases::Content::Demo, QStringLiteral("1"), {},
                      {QStringLiteral("fatura"), QStringLiteral("zelva"), QStringLiteral("financeiro"),
                       QStringLiteral("imagens")});
    // The content is no picture, since only the row's absence is checked. Its key begins with the
    // same word as the key of the company on screen, so a filter by prefix would let it in and
    // break the count of 0.
    gravaDocumento(e.a.dbs.imagens(), QStringLiteral("empresa2"), QStringLiteral("DE OUTRA EMPRESA"), QString(), "x");
    QTemporaryDir pasta;
    const QString jpg = pasta.filePath(QStringLiteral("alvara.jpg"));
    {
        // The block closes the file, which flushes the bytes to disk before the frame reads them
        // by path.
        QFile f(jpg);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(figuraBytes(80, 40));
    }
    const QString pdf = pasta.filePath(QStringLiteral("contrato.pdf"));
    {
        QPdfWriter w(pdf);
        w.setPageSize(QPageSize(QPageSize::A4));
        // Declared after the writer, the painter is destroyed first, which ends the document; the
        // PDF is complete only once both are gone.
        QPainter p(&w);
        // The rectangle is in device units: at the writer's default 1200 dpi, 4000 by 400 is about
        // 3.3 by 0.33 inches.
        p.drawText(QRect(100, 100, 4000, 400), QStringLiteral("CONTRATO SOCIAL"));
    }

    {
        // The window has its own block so that it is destroyed while the test environment still
        // exists and before the hooks are cleared.
        TEmpresaWindow w;
        w.show();
        w.abas()->setCurrentIndex(2);
        auto *frame = qobject_cast<TBancoImagens *>(w.abas()->widget(2));
        ASSERT_NE(frame, nullptr);
        // This reference is used again after the tab was left and reopened, so the frame must
        // outlive the tab change; only its data is closed and opened.
        ImageStore &store = frame->logica();
        ASSERT_TRUE(store.Imag.active());
        EXPECT_EQ(store.Imag.recordCount(), 0) << "another company's documents stay out";
        for (const auto &[nome, arquivo] : {std::pair{"alvara", jpg}, std::pair{"contrato social", pdf}}) {
            frame->IncluirClick();
            store.Imag.fieldByName("NOME").setAsString(QString::fromLatin1(nome));
            frame->ArquivoClick(arquivo);
            // Back in Browse, the record was posted by ArquivoClick itself, with no separate save;
            // the next pass can then start another insert.
            ASSERT_EQ(store.Imag.state(), Dataset::State::Browse);
        }
        // The PDF was added last, so it is the current record here.
        EXPECT_TRUE(frame->mostrandoPdf());
        EXPECT_EQ(frame->documentoPdf()->status(), QPdfDocument::Status::Ready);

        // Going away and back makes the count of 2 come from the database and not from rows still
        // held in memory.
        w.abas()->setCurrentIndex(0);
        w.abas()->setCurrentIndex(2);
        ASSERT_EQ(store.Imag.recordCount(), 2);
        store.Imag.first();
        EXPECT_EQ(store.Imag.fieldByName("TIPO").asString(), "empresa");
        EXPECT_EQ(frame->figuraAtual().size(), QSize(80, 40));
        EXPECT_EQ(frame->preparaImpressao().pages.size(), 1u);
    }
    qputenv("XDG_CACHE_HOME", cacheAntes);
    // The hooks are static members and outlive the test; cleared, they cannot affect a later test
    // in the same process.
    TEmpresaWindow::criaFrameImagens = nullptr;
    TEmpresaWindow::abreFrameImagens = nullptr;
}

TEST(BancoImagensNasTelas, CadastroDeUsuariosMostraOsDocumentosDoUsuario)
{
    InstalaBancoImagens();
    Sessao s;
    comImagens(s);
    s.abre(2);
    // Both rows have the same name and the same picture and differ only in the user's code, so a
    // count of 1 shows that the code selects them.
    gravaDocumento(s.dbs.imagens(), QStringLiteral("USUARIO2"), QStringLiteral("ASSINATURA"), QString(),
                   figuraBytes(60, 20));
    gravaDocumento(s.dbs.imagens(), QStringLiteral("USUARIO1"), QStringLiteral("ASSINATURA"), QString(),
                   figuraBytes(60, 20));
    TCad_UsuarioWindow w(s.ctx);
    w.show();
    ASSERT_EQ(w.logica().codigoAtual(), 2);
    w.abas()->setCurrentIndex(int(TCad_Usuario::Aba::Documentos));
    auto *frame = w.abas()->currentWidget()->findChild<TBancoImagens *>();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->logica().Imag.recordCount(), 1);
    EXPECT_EQ(frame->figuraAtual().size(), QSize(60, 20));
    EXPECT_FALSE(frame->botao(QStringLiteral("Excluir"))->isEnabled()) << "only user 1 deletes";
    TCad_UsuarioWindow::mostraDocumentos = nullptr;
}

// Takes the prescriber from the list's current row, stores one picture for him and one for the
// next code, and opens the page only then, so that it reads both rows from the database.
TEST(BancoImagensNasTelas, ListaDePrescricoesMostraAsFigurasDoPrescritor)
{
    InstalaBancoImagens();
    AmbienteEmpresa e(TestDatabases::Content::Demo, QStringLiteral("1"), {},
                      {QStringLiteral("fatura"), QStringLiteral("zelva"), QStringLiteral("imagens")});
    {
        TPrescricaoMedicaWindow w;
        w.show();
        w.logica().Internamento = true;
        ASSERT_DB(w.logica().w_ProcessaClick());
        ASSERT_FALSE(w.logica().NotaMed.isEmpty());
        const int medico = w.logica().NotaMed.fieldByName("A_MEDICOS").asInteger();
        // With prescriber 7, for example, the keys are medicos7 for ASSINATURA and medicos8 for
        // RUBRICA.
        gravaDocumento(e.a.dbs.imagens(), QStringLiteral("medicos%1").arg(medico), QStringLiteral("ASSINATURA"),
                       QString(), figuraBytes(60, 20));
        gravaDocumento(e.a.dbs.imagens(), QStringLiteral("medicos%1").arg(medico + 1), QStringLiteral("RUBRICA"),
                       QString(), figuraBytes(30, 30));
        w.abas()->setCurrentIndex(1);
        auto *frame = w.abas()->currentWidget()->findChild<TBancoImagens *>();
        ASSERT_NE(frame, nullptr);
        Dataset &imag = frame->logica().Imag;
        QStringList nomes;
        for (imag.first(); !imag.eof(); imag.next())
            nomes << imag.fieldByName("NOME").asString();
        // Names are checked instead of a count, so other pictures the demo data may hold for this
        // prescriber do not matter.
        EXPECT_TRUE(nomes.contains(QStringLiteral("ASSINATURA"))) << nomes.join(',').toStdString();
        EXPECT_FALSE(nomes.contains(QStringLiteral("RUBRICA"))) << "another prescriber's pictures stay out";
    }
    TPrescricaoMedicaWindow::mostraImagens = nullptr;
    TPrescricaoMedicaWindow::fechaImagens = nullptr;
}

// Saves a new quotation to get its number, stores documents under that number and the next one,
// and checks that the page lists only the first and closes its dataset when left.
TEST(BancoImagensNasTelas, CotacaoMostraOsDocumentosDaCotacaoNaPaginaDocumentos)
{
    InstalaBancoImagens();
    Sessao s;
    comImagens(s);
    s.abre(1);
    TCad_PedidoWindow w;
    w.show();
    TCad_Pedido &c = *w.logica();
    c.Incluir();
    c.Pedido.fieldByName("MOTIVOCOMPRA").setValue(1);
    c.Gravar();
    const qint64 numero = c.CotacaoMostrada();
    ASSERT_GT(numero, 0);
    // The key must be spelled exactly as the screen looks it up: for quotation 12 it is
    // CONTACAO12, and CONTACAO13 must stay out.
    gravaDocumento(s.dbs.imagens(), QStringLiteral("CONTACAO") + QString::number(numero),
                   QStringLiteral("MAPA DE COTAÇÃO"), QString(), figuraBytes(30, 30));
    gravaDocumento(s.dbs.imagens(), QStringLiteral("CONTACAO") + QString::number(numero + 1),
                   QStringLiteral("DE OUTRA COTAÇÃO"), QString(), figuraBytes(30, 30));
    auto *paginas = w.findChild<QTabWidget *>(QStringLiteral("PageControl2"));
    ASSERT_NE(paginas, nullptr);
    paginas->setCurrentIndex(1);
    auto *frame = paginas->currentWidget()->findChild<TBancoImagens *>();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->logica().Imag.recordCount(), 1);
    paginas->setCurrentIndex(0);
    EXPECT_FALSE(frame->logica().Imag.active());
    TCad_PedidoWindow::mostraDocumentos = nullptr;
    TCad_PedidoWindow::fechaDocumentos = nullptr;
}

TEST(BancoImagensNasTelas, CorreioGuardaOsAnexosDeCadaMensagemEODestinatarioOsVe)
{
    InstalaBancoImagens();
    Sessao s;
    comImagens(s);
    s.abre(2);
    QTemporaryDir pasta;
    const QString jpg = pasta.filePath(QStringLiteral("escala.jpg"));
    {
        QFile f(jpg);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(figuraBytes(64, 48));
    }
    // Kept outside the block because the message's key is what links the sender's window to the
    // recipient's board.
    int indice = 0;
    {
        TMudarDadosWindow w(s.ctx);
        w.show();
        TMudarDados &correio = w.logica();
        auto *paginas = w.findChild<QTabWidget *>(QStringLiteral("PaginasMensagem"));
        ASSERT_NE(paginas, nullptr);
        paginas->setCurrentWidget(w.Anexos());
        // A message being written has no key yet: nothing can be attached to it.
        correio.Acoes.executa(AcoesCadastro::Incluir);
        Dataset &m = correio.Mensagens;
        // User 3 is the one who enters later to read the message.
        m.fieldByName("PARA").setValue(3);
        m.fieldByName("ASSUNTO").setValue(QStringLiteral("Escala de plantão"));
        auto *frame = w.Anexos()->findChild<TBancoImagens *>();
        // Before the save the page may have no frame at all or a disabled one; both are accepted.
        EXPECT_TRUE(!frame || !frame->isEnabled());
        correio.Acoes.executa(AcoesCadastro::Salvar);
        indice = m.fieldByName("INDICE").asInteger();
        ASSERT_GT(indice, 0);

        // Looked up again because the earlier pointer may be null: the frame may be created only
        // when the save gives the message its key.
        frame = w.Anexos()->findChild<TBancoImagens *>();
        ASSERT_NE(frame, nullptr);
        ASSERT_TRUE(frame->isEnabled());
        frame->IncluirClick();
        frame->logica().Imag.fieldByName("NOME").setAsString(QStringLiteral("escala"));
        frame->ArquivoClick(jpg);
        ASSERT_TRUE(frame->logica().navegando());
        // The attachment is tied to its message by this key alone: message 15 gives MSM15.
        EXPECT_EQ(frame->logica().Imag.fieldByName("TIPO").asString(), QStringLiteral("MSM%1").arg(indice));

        // The group tab's page follows the same message.
        w.abas()->setCurrentIndex(1);
        auto *grupo = w.findChild<QTabWidget *>(QStringLiteral("PaginasGrupo"));
        ASSERT_NE(grupo, nullptr);
        grupo->setCurrentWidget(w.AnexosGrupo());
        auto *frameGrupo = w.AnexosGrupo()->findChild<TBancoImagens *>();
        ASSERT_NE(frameGrupo, nullptr);
        // The name was typed in lower case and comes back in capitals; comparing the whole list
        // also rules out a second attachment.
        EXPECT_EQ(nomesListados(frameGrupo->logica().Imag), QStringList{"ESCALA"});
    }

    s.entra(3);
    TMostraMensagemCartaWindow quadro(s.ctx);
    quadro.show();
    // The attachments page shows the board's current message, so the row must be found before the
    // page is chosen.
    ASSERT_TRUE(quadro.logica().Recebidas.locate(QStringLiteral("INDICE"), indice));
    quadro.paginas()->setCurrentWidget(quadro.Anexos());
    auto *anexos = quadro.Anexos()->findChild<TBancoImagens *>();
    ASSERT_NE(anexos, nullptr);
    EXPECT_EQ(nomesListados(anexos->logica().Imag), QStringList{"ESCALA"});
    EXPECT_EQ(anexos->figuraAtual().size(), QSize(64, 48));
    // The screenshot is optional: it is saved only when the variable names a folder, and it plays
    // no part in the checks.
    if (const QString pasta = qEnvironmentVariable("ZELVARO_CAPTURA"); !pasta.isEmpty())
        quadro.grab().save(QDir(pasta).filePath(QStringLiteral("anexos-quadro.png")));
    EXPECT_TRUE(s.prompter.shown.empty()) << s.prompter.texts().join(u'\n').toStdString();
    TMudarDadosWindow::mostraAnexos = nullptr;
    TMostraMensagemCartaWindow::mostraAnexos = nullptr;
}
