// The image store's captures (a pasted picture, a folder of scanned pages) and its output (the
// desktop opener, export, clearing, the queued e-mail) over real images and main databases.

#include "imagens/ImagensTeste.h"

#include "core/TDadosAmbiente.h"
#include "base/SilentAbort.h"
#include "imagens/ImageStore.h"
#include "core/Parametros.h"
#include "support/ScriptedPrompter.h"
#include "support/LeArquivo.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

namespace {

using Banco = BancoImagens;

// Returns void because ASSERT_TRUE can only be used in such a function. A failed open marks the
// test as failed and leaves this helper, but the caller goes on. The file is closed when f goes
// out of scope.
void escreve(const QString &caminho, const QByteArray &dados)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(dados);
}

// Reads from the row the dataset stands on, so a caller has to position it first.
QString coluna(Dataset &d, const char *nome)
{
    return d.fieldByName(QString::fromLatin1(nome)).asString();
}

// The work folder follows XDG_CACHE_HOME; each test gets its own.
struct CacheTemporario {
    // The old value is saved in the initialiser list, before the body overwrites the variable.
    CacheTemporario() : antes(qgetenv("XDG_CACHE_HOME")) { qputenv("XDG_CACHE_HOME", dir.path().toUtf8()); }
    // The body of a destructor runs before the members are destroyed, so the variable stops
    // pointing to the folder before the folder is removed.
    ~CacheTemporario() { qputenv("XDG_CACHE_HOME", antes); }
    QTemporaryDir dir;
    QByteArray antes;
};

} // namespace

// Pastes a picture over a stored spreadsheet: first an empty picture, which must change nothing,
// then a real one. The results are read from the database and not from the store's list.
TEST(ImageStoreCaptura, FiguraColadaViraJpegEGuardaOTipo)
{
    Banco b;
    const int n = gravaDocumento(b.dbs.imagens(), QStringLiteral("EST11"), QStringLiteral("NOTA"), QStringLiteral("XLSX"),
                                 "planilha");
    b.store.abre({QStringLiteral("EST11")});
    EXPECT_FALSE(b.store.ColaFigura(QImage())) << "nothing happens without a picture";
    EXPECT_TRUE(b.store.navegando());
    EXPECT_EQ(colunaGravada(b.dbs.imagens(), n, QStringLiteral("IMAGEM")).toByteArray(), "planilha");

    QImage figura(64, 32, QImage::Format_ARGB32);
    // Half transparent on purpose. JPEG has no transparency, so the picture cannot be stored just
    // as it was pasted.
    figura.fill(QColor(200, 10, 10, 128));
    ASSERT_TRUE(b.store.ColaFigura(figura));
    EXPECT_TRUE(b.store.navegando()) << "posted";
    const QByteArray gravada = colunaGravada(b.dbs.imagens(), n, QStringLiteral("IMAGEM")).toByteArray();
    QBuffer buffer;
    buffer.setData(gravada);
    // The reader gets bare bytes with no file name, so the format it reports comes from the
    // content itself.
    QImageReader leitor(&buffer);
    EXPECT_EQ(leitor.format(), "jpeg");
    EXPECT_EQ(leitor.read().size(), QSize(64, 32));
    // Only the content was replaced. The type still says XLSX although the bytes are now a JPEG.
    EXPECT_EQ(colunaGravada(b.dbs.imagens(), n, QStringLiteral("EXTENSAO")).toString(), "XLSX");
}

// Imports a folder named in user.ini and checks the number of pages, their names and types, the
// files left behind and what a second import does.
TEST(ImageStoreCaptura, PastaImportadaNumeraAsPaginasEApagaOsArquivos)
{
    Banco b;
    QTemporaryDir programa;
    // user.ini is looked for in this folder, so the test writes its own copy there further down.
    b.logado.ctx.pastaPrograma = programa.path();
    // Four documents are already stored under CPS9. The pages are numbered on from there, so the
    // first one imported becomes number 5.
    for (int i = 0; i < 4; ++i)
        gravaDocumento(b.dbs.imagens(), QStringLiteral("CPS9"), QStringLiteral("DOC") + QString::number(i), QString(),
                       figuraBytes(4, 4));
    QTemporaryDir pasta;
    // Five files of the kinds that are imported, one of them with its extension in capitals. The
    // PNG that follows is there to be passed over.
    for (const char *nome : {"c.tif", "a.tif", "b.TIF", "d.jpg", "e.jpg"})
        escreve(pasta.filePath(QString::fromLatin1(nome)), figuraBytes(8, 8));
    escreve(pasta.filePath(QStringLiteral("f.png")), figuraBytes(8, 8, "PNG"));
    {
        // The inner block closes the file, and so flushes it, before the import reads it.
        QFile ini(QDir(programa.path()).filePath(QStringLiteral("user.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[main]\npath=" + pasta.path().toUtf8() + "\n");
    }
    b.store.abre({QStringLiteral("CPS9")});

    EXPECT_EQ(b.store.ImportaPasta(), 5);
    EXPECT_EQ(b.prompter.texts(), QStringList{"Imagens Importadas com Sucesso"});
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files), QStringList{"f.png"}) << "imported files leave the folder";

    Transaction tr(b.dbs.imagens());
    Query q(tr);
    // The filter leaves out the four DOC rows, and NUMERO gives the order of storing. The three
    // tif files come first, as pages 5 to 7, all with type TIF whatever the case of the extension.
    // The two jpg files follow as 8 and 9 with a blank type.
    q.setSql(QStringLiteral("SELECT NOME, EXTENSAO, USER1, TIPO FROM IMAGENS WHERE NOME LIKE 'PAGINA%' ORDER BY NUMERO"));
    q.open();
    QStringList linhas;
    for (; !q.eof(); q.next())
        linhas << q.fieldByName("NOME").asString() + u'|' + q.fieldByName("EXTENSAO").asString()
                      + u'|' + q.fieldByName("USER1").asString() + u'|'
                      + q.fieldByName("TIPO").asString();
    // The name check of the store turns the accented letter plain, as for a typed name.
    EXPECT_EQ(linhas, (QStringList{"PAGINA NUMERO 5|TIF|5|CPS9", "PAGINA NUMERO 6|TIF|5|CPS9",
                                   "PAGINA NUMERO 7|TIF|5|CPS9", "PAGINA NUMERO 8||5|CPS9", "PAGINA NUMERO 9||5|CPS9"}));
    EXPECT_EQ(coluna(b.store.Imag, "NOME"), "PAGINA NUMERO 9") << "the list stands on the last page";
    EXPECT_FALSE(b.store.importando());

    // The same folder again: nothing left to import.
    b.prompter.shown.clear();
    // The first run removed what it imported, so only the PNG is left. That counts as an empty
    // folder, and the message names it.
    EXPECT_EQ(b.store.ImportaPasta(), 0);
    EXPECT_EQ(b.prompter.texts(), QStringList{"Unidade " + pasta.path() + " esta Vazio"});
}

// With no user.ini the folder comes from a file dialog. Cancelling it gives the explanation and 0,
// and picking a file gives that file's folder.
TEST(ImageStoreCaptura, PastaSemUserIniPerguntaOuAvisa)
{
    Banco b;
    QTemporaryDir programa;
    b.logado.ctx.pastaPrograma = programa.path();
    b.store.abre({QStringLiteral("CPS9")});
    // No file was queued in the scripted prompter, which stands for a cancelled dialog.
    EXPECT_EQ(b.store.ImportaPasta(), 0) << "the file dialog was cancelled";
    EXPECT_EQ(b.prompter.texts(), QStringList{"Não foi encontrado no arquivo user.ini, chave [main], parametro path\n"
                                              "como o caminho para busca das imagens: Exemplo path=f:\\imagens"});

    QTemporaryDir pasta;
    escreve(pasta.filePath(QStringLiteral("p.jpg")), figuraBytes(8, 8));
    b.prompter.shown.clear();
    b.prompter.files.push_back(pasta.filePath(QStringLiteral("p.jpg")));
    // Nothing is stored under CPS9 in this database, so numbering starts at 1.
    EXPECT_EQ(b.store.ImportaPasta(), 1) << "the picked file's folder is imported";
    EXPECT_EQ(coluna(b.store.Imag, "NOME"), "PAGINA NUMERO 1");
}

TEST(ImageStoreSaida, AbrirExportarELimparSoComDocumento)
{
    Banco b;
    CacheTemporario cache;
    Database &db = b.dbs.imagens();
    // Five rows, addressed below by position from 1: one without a document, one with a MIME type,
    // two of the same name with a blank type, and one with a plain type.
    gravaDocumento(db, QStringLiteral("T1"), QStringLiteral("VAZIO"), QStringLiteral("PDF"), {});
    gravaDocumento(db, QStringLiteral("T1"), QStringLiteral("CONTRATO"), QStringLiteral("application/pdf"), "%PDF-1");
    gravaDocumento(db, QStringLiteral("T1"), QStringLiteral("NOTA"), QString(), "jpeg1");
    gravaDocumento(db, QStringLiteral("T1"), QStringLiteral("NOTA"), QString(), "jpeg2");
    gravaDocumento(db, QStringLiteral("T1"), QStringLiteral("PLANILHA"), QStringLiteral("XLSX"), "xlsx");
    std::vector<std::pair<QString, bool>> abertos;
    // The opener is a static hook, so it holds for every store. It keeps a reference to the local
    // list, which is why it is taken out again at the end of the test.
    ImageStore::abridorDocumentos = [&](const QString &arquivo, bool imprimir) { abertos.emplace_back(arquivo, imprimir); };
    b.store.abre({QStringLiteral("T1")});
    Dataset &imag = b.store.Imag;

    // On the row without a document both calls return false without throwing, the opener is not
    // called, and the export's missing path does not come into play.
    imag.first();
    EXPECT_FALSE(b.store.AbrirArquivo());
    EXPECT_FALSE(b.store.ExportarArquivo(QStringLiteral("/nao/existe")));
    EXPECT_TRUE(abertos.empty());

    // Each case gives the row, the print flag and the file expected. The type application/pdf
    // becomes .PDF, a blank one becomes .jpg, and XLSX is used as it is.
    const struct {
        int linha;
        bool imprimir;
        const char *arquivo, *dados;
    } casos[] = {{2, false, "CONTRATO.PDF", "%PDF-1"}, {3, true, "NOTA.jpg", "jpeg1"}, {5, false, "PLANILHA.XLSX", "xlsx"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.arquivo);
        imag.setRecNo(c.linha);
        abertos.clear();
        ASSERT_TRUE(b.store.AbrirArquivo(c.imprimir));
        ASSERT_EQ(abertos.size(), 1u);
        EXPECT_EQ(QFileInfo(abertos[0].first).fileName(), QString::fromLatin1(c.arquivo));
        EXPECT_EQ(abertos[0].second, c.imprimir);
        EXPECT_EQ(leArquivo(abertos[0].first), c.dados);
    }

    QTemporaryDir destino;
    imag.setRecNo(2);
    // Called without a path, the export asks for one, and the name picked in the dialog is used
    // instead of CONTRATO.PDF.
    b.prompter.files.push_back(destino.filePath(QStringLiteral("escolhido.pdf")));
    ASSERT_TRUE(b.store.ExportarArquivo());
    EXPECT_EQ(leArquivo(destino.filePath(QStringLiteral("escolhido.pdf"))), "%PDF-1");
    // Row 2 has a type of its own, so the Jpg passed in does not show in the name.
    EXPECT_EQ(b.store.nomeArquivoDocumento(QStringLiteral("Jpg")), "CONTRATO.PDF");

    // Rows of the same name leave the last one's file; the row without a document none.
    QTemporaryDir todos;
    // Four of the five rows have a document, so 4 is returned, yet only three files remain: the
    // second NOTA overwrites the first, which is why its content is jpeg2.
    EXPECT_EQ(b.store.ExportarTudo(todos.path()), 4);
    EXPECT_EQ(QDir(todos.path()).entryList(QDir::Files, QDir::Name),
              (QStringList{"CONTRATO.PDF", "NOTA.jpg", "PLANILHA.XLSX"}));
    EXPECT_EQ(leArquivo(QDir(todos.path()).filePath(QStringLiteral("NOTA.jpg"))), "jpeg2");

    // The row is chosen again, as the export of the whole list has just run. Its number is kept
    // before the clearing so that the stored columns can be looked up afterwards.
    imag.setRecNo(5);
    const int n = imag.fieldByName("NUMERO").asInteger();
    b.store.LimparConteudo();
    EXPECT_TRUE(b.store.navegando());
    EXPECT_TRUE(colunaGravada(db, n, QStringLiteral("IMAGEM")).isNull());
    EXPECT_EQ(colunaGravada(db, n, QStringLiteral("EXTENSAO")).toString(), "");
    // The hook would outlive this test while its list does not, and a later call would write to a
    // list that is gone.
    ImageStore::abridorDocumentos = nullptr;
}

// EXTENSAO is written by whoever stored the row: only a type of letters and digits names a
// file, so no stored type leads a document out of the folder it is written to. A refused type is
// told and nothing is written, not even the other rows of an export of the whole list.
TEST(ImageStoreSaida, TipoDoDocumentoNaoLevaOArquivoParaForaDaPasta)
{
    Banco b;
    CacheTemporario cache;
    Database &db = b.dbs.imagens();
    std::vector<QString> abertos;
    ImageStore::abridorDocumentos = [&](const QString &arquivo, bool) { abertos.push_back(arquivo); };
    // A slash, a backslash, a dot or a blank refuses the type. The MIME types are accepted in
    // spite of their slash because they are turned into a short type, while XLSX and Mp3 keep the
    // letters and case they were stored with.
    const struct {
        const char *extensao;
        const char *arquivo; // nullptr: refused
    } casos[] = {
        {"pdf/../../../x", nullptr},
        {"../x", nullptr},
        {"PDF\\..\\x", nullptr},
        {"P DF", nullptr},
        {"pdf.exe", nullptr},
        {"image/jpeg", "DOC.jpg"},
        {"application/pdf", "DOC.PDF"},
        {"XLSX", "DOC.XLSX"},
        {"Mp3", "DOC.Mp3"},
    };
    QString tipo = QStringLiteral("T1");
    for (const auto &c : casos) {
        SCOPED_TRACE(c.extensao);
        // Each case gets a longer group name, T11, T111 and so on, so its list holds just the two
        // rows stored next.
        tipo += u'1';
        // This row has a valid type and comes first. If the export checked each row only as it
        // wrote it, ANTES.PDF would already be in the folder when DOC is refused.
        gravaDocumento(db, tipo, QStringLiteral("ANTES"), QStringLiteral("PDF"), "antes");
        gravaDocumento(db, tipo, QStringLiteral("DOC"), QString::fromLatin1(c.extensao), "dados");
        b.store.abre({tipo});
        Dataset &imag = b.store.Imag;
        // Puts the list on DOC, the row with the type being tested, which is the one that opening
        // and the single export act on.
        imag.last();
        abertos.clear();
        b.prompter.shown.clear();
        QTemporaryDir todos;
        if (!c.arquivo) {
            const QString recusa = QStringLiteral("O tipo \"%1\" do documento \"DOC\" não é válido: o tipo de um "
                                                  "arquivo tem só letras e números.")
                                       .arg(QString::fromLatin1(c.extensao));
            EXPECT_THROW(b.store.AbrirArquivo(), SilentAbort);
            EXPECT_THROW(b.store.ExportarArquivo(), SilentAbort);
            EXPECT_THROW(b.store.ExportarTudo(todos.path()), SilentAbort);
            // One message for each of the three refused calls, all with the same text.
            EXPECT_EQ(b.prompter.texts(), QStringList(3, recusa));
            EXPECT_TRUE(abertos.empty());
            // Folders are listed as well as files, so a directory made on the way to a refused
            // path would also be seen.
            EXPECT_TRUE(QDir(todos.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
        } else {
            ASSERT_TRUE(b.store.AbrirArquivo());
            ASSERT_EQ(abertos.size(), 1u);
            EXPECT_EQ(abertos[0], QDir(ImageStore::pastaTrabalho()).filePath(QString::fromLatin1(c.arquivo)));
            EXPECT_EQ(leArquivo(abertos[0]), "dados");
            // Both rows are written when the type is accepted, which shows that ANTES was held
            // back above only because of its neighbour.
            EXPECT_EQ(b.store.ExportarTudo(todos.path()), 2);
            EXPECT_EQ(QDir(todos.path()).entryList(QDir::Files, QDir::Name),
                      (QStringList{"ANTES.PDF", QString::fromLatin1(c.arquivo)}));
            EXPECT_TRUE(b.prompter.texts().isEmpty());
        }
    }
    // Nothing was written anywhere but in the work folder.
    QStringList fora;
    const QString pasta = ImageStore::pastaTrabalho();
    // Walks the whole cache folder of this test. The slash added to the prefix matters: without it
    // a sibling whose name merely begins like the work folder would count as inside.
    for (QDirIterator it(cache.dir.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        if (const QString f = it.next(); !f.startsWith(pasta + u'/'))
            fora << f;
    EXPECT_TRUE(fora.isEmpty()) << fora.join(u' ').toStdString();

    // A work file's own name is held to the work folder too.
    b.prompter.shown.clear();
    // From the folder pdf, two steps up lead out of the work folder, so the name is refused.
    EXPECT_THROW(b.store.gravaArquivoTrabalho(QStringLiteral("pdf/../../fora.pdf")), SilentAbort);
    EXPECT_EQ(b.prompter.texts().size(), 1);
    EXPECT_FALSE(QFileInfo::exists(QDir(pasta).filePath(QStringLiteral("../fora.pdf"))));
    // One step up from pdf lands in the work folder itself, so this name is accepted. What counts
    // is where the path ends, not whether it contains two dots.
    EXPECT_TRUE(b.store.gravaArquivoTrabalho(QStringLiteral("pdf/../dentro.pdf")).startsWith(pasta + u'/'));
    ImageStore::abridorDocumentos = nullptr;
}

namespace {

// Environment for the queued e-mail: a user with a mail account, a current company and an empty
// work folder.
struct AmbienteEmail {
    AmbienteEmail()
        : a(TestDatabases::Content::Demo, {QStringLiteral("fatura"), QStringLiteral("zelva"), QStringLiteral("financeiro"),
                                           QStringLiteral("imagens")})
    {
        a.cria();
        a.ctx.UsuarioEmUso = QStringLiteral("2");
        // The account is stored for user 2, the one set in the context just above, and committed
        // before the company is chosen. The queue row is expected to repeat these values.
        Transaction tr(a.dbs.fatura());
        Query q(tr);
        q.setSql(QStringLiteral("UPDATE USUARIOS SET SMTP = 'smtp.hospital.test', SMTPUSERID = 'farmacia', "
                                "SMTPSENHA = 's3nha', EMAIL = 'farmacia@hospital.test', PORTAEMAIL = 587, "
                                "EMAILAUTENTIC = 'S', EMAILSSL = 'N' WHERE CODIGO = 2"));
        q.exec();
        tr.commit();
        a.dados->MudaEmpresa(1);
        // Kept because the subject begins with this name and the body has it twice.
        razao = a.dados->Empresas().fieldByName("RAZAOSOCIAL").asString();
    }

    // Opens a transaction of its own on each call, so the count is not tied to the view of an
    // earlier one.
    int filaDeEmail()
    {
        Transaction tr(a.dbs.fatura());
        Query q(tr);
        q.setSql(QStringLiteral("SELECT COUNT(*) FROM SERVIDOREMAIL"));
        return q.singleValue().toInt();
    }

    // Declared before the environment, so the cache variable is already set when the environment
    // is built and is put back only after it is gone.
    CacheTemporario cache;
    AmbienteDados a;
    QString razao;
};

} // namespace

// Three attempts on one store: a row without a document, a blank recipient and a valid one. Only
// the last may leave a row in the queue, whose columns, attachment and body are then checked.
TEST(ImageStoreSaida, EmailEnfileiradoComContaDoUsuarioEObservacoesEscapadas)
{
    AmbienteEmail e;
    // With an empty company name the checks on subject and body would say little.
    ASSERT_FALSE(e.razao.isEmpty());
    Database &db = e.a.dbs.imagens();
    // The remarks hold tags, an ampersand and quotes, the characters that must reach the HTML body
    // escaped.
    gravaDocumento(db, QStringLiteral("T1"), QStringLiteral("LAUDO"), QStringLiteral("PDF"), "%PDF-1",
                   QStringLiteral("Dose <b>dupla</b> & \"urgente\""));
    gravaDocumento(db, QStringLiteral("T1"), QStringLiteral("SEM DOCUMENTO"), QStringLiteral("JPG"), {});
    Transaction tr(db);
    ImageStore store(tr);
    store.abre({QStringLiteral("T1")});
    ScriptedPrompter &p = e.a.prompter;

    // No document: refused before anything is asked or queued.
    store.Imag.setRecNo(2);
    EXPECT_FALSE(store.EnviarPorEmail());
    EXPECT_EQ(p.texts(), QStringList{"O registro não possui documento para enviar."});
    EXPECT_TRUE(p.asked.empty());

    // A blank recipient is refused.
    store.Imag.setRecNo(1);
    p.shown.clear();
    // Three blanks are treated as no address at all, so the recipient is trimmed before it is
    // judged.
    p.inputs.push_back(QStringLiteral("   "));
    EXPECT_FALSE(store.EnviarPorEmail());
    EXPECT_EQ(p.texts(), QStringList{"Cliente não possui email cadastrado."});
    EXPECT_EQ(e.filaDeEmail(), 0);

    p.shown.clear();
    p.asked.clear();
    p.inputs.push_back(QStringLiteral("medico@clinica.test"));
    ASSERT_TRUE(store.EnviarPorEmail());
    ASSERT_EQ(p.asked.size(), 1u);
    EXPECT_EQ(p.asked[0].caption, "email do destinatario");
    EXPECT_EQ(p.asked[0].prompt, "email...");
    ASSERT_EQ(p.shown.size(), 1u);
    EXPECT_EQ(p.shown[0].text, "Concluído envio de Documento!");
    EXPECT_EQ(p.shown[0].caption, "Envio de E-Mail");

    // The documents live in the imagens database but the queue is in fatura, so it is read there,
    // in a transaction begun after the sending.
    Transaction lt(e.a.dbs.fatura());
    Query q(lt);
    q.setSql(QStringLiteral("SELECT * FROM SERVIDOREMAIL"));
    q.open();
    ASSERT_FALSE(q.eof());
    auto c = [&](const char *n) { return q.fieldByName(QString::fromLatin1(n)).asString(); };
    EXPECT_EQ(c("SMTP"), "smtp.hospital.test");
    EXPECT_EQ(c("PORTA"), "587");
    EXPECT_EQ(c("EMAILENVIO"), "farmacia@hospital.test");
    EXPECT_EQ(c("SENHA"), "s3nha");
    EXPECT_EQ(c("USUARIO"), "farmacia");
    EXPECT_EQ(c("AUTENTICACAO"), "S");
    EXPECT_EQ(c("SSL"), "N");
    EXPECT_FALSE(c("NOMEENVIO").isEmpty());
    EXPECT_EQ(c("ASSUNTO"), e.razao + " - DOCUMENTOS");
    EXPECT_EQ(c("EMAILDESTINO"), "medico@clinica.test");
    EXPECT_TRUE(c("ENVIADO").isEmpty()) << "left to the sender";
    // Written where the outside mail sender reads: the folder "pdf" beside the program.
    EXPECT_EQ(QDir::fromNativeSeparators(c("ANEXO")), QDir(PastaDoPrograma()).filePath(QStringLiteral("pdf/LAUDO.PDF")));
    EXPECT_EQ(leArquivo(c("ANEXO")), "%PDF-1");
    const QString corpo = c("MENSAGEM");
    EXPECT_TRUE(corpo.contains(QStringLiteral("<br><br>Dose &lt;b&gt;dupla&lt;/b&gt; &amp; &quot;urgente&quot;<br><br>")))
        << corpo.toStdString();
    // corpoEmail is given the raw remarks and does the escaping itself. Text escaped beforehand
    // would come out escaped twice.
    EXPECT_EQ(corpo, ImageStore::corpoEmail(QStringLiteral("Dose <b>dupla</b> & \"urgente\""), e.razao));
    EXPECT_EQ(corpo.count(e.razao), 2);
    EXPECT_TRUE(corpo.startsWith(QStringLiteral("<html><body><hl><br>Segue(m) em Anexo(s)")));
    EXPECT_TRUE(corpo.endsWith(QStringLiteral("penalidades cabíveis.</font></body></html>")));
    // The two refused attempts left nothing behind, so there is no second row.
    q.next();
    EXPECT_TRUE(q.eof()) << "one row per message";
}
