/*
 * Drives the image store against a real test database and checks both what the store shows and
 * what reaches the table. Most tests build the fixture from the shared header, open the store on
 * one or more owner keys, act through its click methods, then compare the current row with a
 * second read by colunaGravada, which uses a transaction of its own. Messages are caught by the
 * scripted prompter, which also supplies the answers to questions. The logged user in the fixture
 * decides who signs a row and who may delete. The remaining tests call static helpers that need no
 * open store.
 */
#include "imagens/ImagensTeste.h"

#include "base/SilentAbort.h"
#include "core/IniFile.h"
#include "imagens/ImageStore.h"
#include "support/ScriptedPrompter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <functional>

namespace {

using Banco = BancoImagens;

} // namespace

// Covers one listing built from three owner keys, then an insertion and an edit in it. An inserted
// row goes to the first key, while an edited row stays with the key it was stored under.
TEST(ImageStore, TresChavesListamTudoENovasLinhasFicamNaPrimeira)
{
    Banco b;
    Database &db = b.dbs.imagens();
    gravaDocumento(db, QStringLiteral("EST110"), QStringLiteral("NOTA"), QStringLiteral("JPG"), figuraBytes(8, 8));
    const int doPedido =
        gravaDocumento(db, QStringLiteral("PC120"), QStringLiteral("PEDIDO"), QStringLiteral("JPG"), figuraBytes(8, 8));
    gravaDocumento(db, QStringLiteral("CONTACAO30"), QStringLiteral("MAPA"), QStringLiteral("PDF"), "%PDF-1.4");
    gravaDocumento(db, QStringLiteral("EST111"), QStringLiteral("OUTRA ENTRADA"), QString(), figuraBytes(8, 8));

    b.store.abre({QStringLiteral("EST110"), QStringLiteral("PC120"), QStringLiteral("CONTACAO30")},
                 ImageStore::linhaDasChaves(3));
    // The fourth document is absent although its key, EST111, differs from EST110 in the last
    // digit alone, so keys have to match to the end.
    EXPECT_EQ(nomesListados(b.store.Imag), (QStringList{"NOTA", "PEDIDO", "MAPA"}));

    b.store.IncluirClick();
    // Two rules meet in this value. Setting the field trims it and drops the accent, and
    // confirming turns it to capitals, so "  laudo técnico " ends as "LAUDO TECNICO".
    b.store.Imag.fieldByName("NOME").setAsString(QStringLiteral("  laudo técnico "));
    b.store.ConfirmarClick();
    Dataset &imag = b.store.Imag;
    ASSERT_EQ(imag.state(), Dataset::State::Browse);
    EXPECT_EQ(imag.fieldByName("NOME").asString(), "LAUDO TECNICO") << "stays on the new row";
    // The number is taken from the current row, so the checks below depend on the store still
    // standing on the new row after the confirmation.
    const int novo = imag.fieldByName("NUMERO").asInteger();
    // Read through another transaction, so a value here means the confirmation was committed and
    // not merely posted.
    EXPECT_EQ(colunaGravada(db, novo, QStringLiteral("TIPO")).toString(), "EST110");
    EXPECT_EQ(colunaGravada(db, novo, QStringLiteral("USER1")).toInt(), 5);
    EXPECT_TRUE(colunaGravada(db, novo, QStringLiteral("DATA1")).toDateTime().isValid());
    EXPECT_EQ(colunaGravada(db, novo, QStringLiteral("DATA")).toDateTime().date(), QDate::currentDate());
    // USER1 and DATA1 are filled on insertion. USER2 stays null until somebody edits the row,
    // which is what the second half of the test does.
    EXPECT_TRUE(colunaGravada(db, novo, QStringLiteral("USER2")).isNull());

    // A document of the order is edited in place and keeps its owner.
    ASSERT_TRUE(imag.locate(QStringLiteral("NUMERO"), doPedido));
    // This row came from gravaDocumento, which writes user 7 in USER1. The 5 found in USER2
    // further down can therefore only come from this edit by the logged user.
    imag.edit();
    imag.fieldByName("CODIGO").setAsString(QStringLiteral(" 12 "));
    b.store.ConfirmarClick();
    EXPECT_EQ(imag.fieldByName("NUMERO").asInteger(), doPedido);
    EXPECT_EQ(colunaGravada(db, doPedido, QStringLiteral("TIPO")).toString(), "PC120");
    // Trimmed before comparing, so the test fixes the code itself and leaves open which blanks are
    // stored around it.
    EXPECT_EQ(colunaGravada(db, doPedido, QStringLiteral("CODIGO")).toString().trimmed(), "12");
    EXPECT_EQ(colunaGravada(db, doPedido, QStringLiteral("USER2")).toInt(), 5);
    EXPECT_TRUE(colunaGravada(db, doPedido, QStringLiteral("DATA2")).toDateTime().isValid());
    // Three listed documents plus the inserted one. The edit must not add a row, and EST111 still
    // stays out.
    EXPECT_EQ(imag.recordCount(), 4);
}

// The name is validated as it is assigned to the field, before any confirmation. A refusal shows
// one warning, throws, and leaves the former value in place.
TEST(ImageStore, NomeRecusadoAvisaENaoMudaOCampo)
{
    // Two cases break two rules at once and so fix the order of the checks: "a/b.c" must complain
    // of the dot and not of the slash, and the name with a backslash and a double blank must
    // complain of the backslash.
    const struct {
        const char *nome;
        const char *aviso;
    } casos[] = {
        {"nota.pdf", "Não é Permitida a utilização de ponto"},
        {"a/b.c", "Não é Permitida a utilização de ponto"},
        {"NOTA/FISCAL", "Não é Permitida a utilização da barra"},
        {"NOTA\\FISCAL  X", "Não é Permitida a utilização da barra invertida"},
        {"NOTA  FISCAL", "Não é Permitida a utilização de Espaço Duplo"},
    };
    Banco b;
    b.store.abre({QStringLiteral("USUARIO3")});
    b.store.IncluirClick();
    Field &nome = b.store.Imag.fieldByName("NOME");
    // A valid name goes in first, so that a field left unchanged can be told from one that was
    // emptied.
    nome.setAsString(QStringLiteral("RECIBO"));
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        // Emptied on each turn, so the count of one below belongs to this name alone.
        b.prompter.shown.clear();
        EXPECT_ANY_THROW(nome.setAsString(QString::fromUtf8(c.nome)));
        ASSERT_EQ(b.prompter.shown.size(), 1u);
        EXPECT_EQ(b.prompter.shown[0].text, QString::fromUtf8(c.aviso));
        EXPECT_EQ(b.prompter.shown[0].kind, Prompter::Kind::Warning);
        EXPECT_EQ(nome.asString(), "RECIBO");
    }
    b.prompter.shown.clear();
    // This name begins with two blanks and is still accepted, so the outer blanks have to go
    // before the double blank rule is applied. Its case is kept, since capitals come with the
    // confirmation.
    nome.setAsString(QStringLiteral("  Guia do Convênio São João "));
    EXPECT_TRUE(b.prompter.shown.empty());
    EXPECT_EQ(nome.asString(), "Guia do Convenio Sao Joao") << "outer blanks go, single inner ones stay";
}

// Accented letters lose their accent one for one and keep their case, so the length changes only
// by the outer blanks.
TEST(ImageStore, NormalizaNomeSoTrocaAsLetrasDaTabela)
{
    EXPECT_EQ(ImageStore::normalizaNome(QStringLiteral(" ÀÁÂÃÄ Ç ÈÉÊË ÌÍÎÏ Ñ ÒÓÔÕÖ ÙÚÛÜ ")),
              "AAAAA C EEEE IIII N OOOOO UUUU");
    EXPECT_EQ(ImageStore::normalizaNome(QStringLiteral("àáâãä ç èéêë ìíîï ñ òóôõö ùúûü")),
              "aaaaa c eeee iiii n ooooo uuuu");
    // Letters outside the table pass through untouched, even next to one that is replaced: Å, Ø
    // and Ý stay while ñ becomes n.
    EXPECT_EQ(ImageStore::normalizaNome(QStringLiteral("ÅØÝ ñ")), "ÅØÝ n");
}

TEST(ImageStore, SoOUsuario1ExcluiEOutroNaoApagaNada)
{
    Banco b;
    Database &db = b.dbs.imagens();
    const int primeiro = gravaDocumento(db, QStringLiteral("FORNEC9"), QStringLiteral("A"), QString(), {});
    const int segundo = gravaDocumento(db, QStringLiteral("FORNEC9"), QStringLiteral("B"), QString(), {});
    b.store.abre({QStringLiteral("FORNEC9")});
    EXPECT_FALSE(b.store.podeExcluir());
    // Without the right, the click returns before asking anything. That is why the prompter is
    // still empty and both rows remain.
    b.store.ExcluirClick();
    EXPECT_TRUE(b.prompter.shown.empty());
    EXPECT_EQ(b.store.Imag.recordCount(), 2);

    b.logado.ctx.UsuarioEmUso = QStringLiteral("1");
    // The right depends on the logged user, so it is worked out again after the user changes and
    // before podeExcluir is asked.
    b.store.atualizaDireitos();
    ASSERT_TRUE(b.store.podeExcluir());
    // The user now has the right but answers no, which must keep both rows. The yes further down
    // differs from this in the answer alone.
    b.prompter.answers = {Prompter::mrNo};
    b.store.ExcluirClick();
    EXPECT_EQ(b.store.Imag.recordCount(), 2);
    b.prompter.answers = {Prompter::mrYes};
    b.store.ExcluirClick();
    EXPECT_EQ(b.prompter.texts().last(), "Excluir Registro?");
    // NUMERO is read back from a row that should be gone. colunaGravada gives a null value when
    // the query finds nothing, so null here means that the row no longer exists for other
    // transactions.
    EXPECT_TRUE(colunaGravada(db, primeiro, QStringLiteral("NUMERO")).isNull()) << "committed at once";
    EXPECT_EQ(b.store.Imag.fieldByName("NUMERO").asInteger(), segundo)
        << "the next row becomes current";
}

// A chosen file fills the extension, the data and sometimes the code of the row being inserted.
// ArquivoClick returns true for all four files, so its result does not tell whether the row was
// also saved; navegando does.
TEST(ImageStore, ArquivoImportadoDefineTipoCodigoEGrava)
{
    Banco b;
    QTemporaryDir pasta;
    // The JPG and the PDF are saved at once, while the other two leave the row open for the user
    // to confirm. Digits in the file name are not enough for a code, as 123456.zip gives none, and
    // an overlong extension is left blank instead of being cut.
    const struct {
        const char *arquivo;
        QByteArray dados;
        const char *extensao;
        const char *codigo;
        bool gravado;
    } casos[] = {
        {"1234.jpg", figuraBytes(10, 5), "JPG", "1234", true},
        {"nota.pdf", "%PDF-1.4 fake", "PDF", "", true},
        {"123456.zip", "PK", "ZIP", "", false},
        {"planilha.extensaomuitolonga", "x", "", "", false},
    };
    b.store.abre({QStringLiteral("EST15")});
    for (const auto &c : casos) {
        SCOPED_TRACE(c.arquivo);
        const QString caminho = pasta.filePath(QString::fromLatin1(c.arquivo));
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.dados);
        f.close();
        b.store.IncluirClick();
        b.prompter.shown.clear();
        // A missing name is answered with a message and false, not with an exception, and the same
        // row can then be named and given the file.
        EXPECT_FALSE(b.store.ArquivoClick(caminho)) << "a document needs its name first";
        EXPECT_EQ(b.prompter.texts(), QStringList{"Descreva Primeiro o documento"});
        b.store.Imag.fieldByName("NOME").setAsString(QStringLiteral("DOC"));
        ASSERT_TRUE(b.store.ArquivoClick(caminho));
        EXPECT_EQ(b.store.navegando(), c.gravado);
        Dataset &imag = b.store.Imag;
        EXPECT_EQ(imag.fieldByName("EXTENSAO").asString(), QString::fromLatin1(c.extensao));
        EXPECT_EQ(imag.fieldByName("CODIGO").asString().trimmed(), QString::fromLatin1(c.codigo));
        EXPECT_EQ(imag.fieldByName("IMAGEM").asBytes(), c.dados);
        // A row that was not saved is still being inserted, so it is dropped here and the next
        // turn starts from browsing.
        if (!c.gravado)
            b.store.NaoConfirmarClick();
    }
}

// A file named as a picture or a PDF that no reader opens is refused as it is chosen: the row
// keeps no data and stays to be given a real file; a readable one still goes in.
TEST(ImageStore, ArquivoQueNenhumLeitorAbreEhRecusadoAoSerEscolhido)
{
    Banco b;
    QTemporaryDir pasta;
    b.store.abre({QStringLiteral("EST24")});
    // The file is closed when the lambda returns and its QFile is destroyed, so the store finds
    // the whole content on disk.
    const auto grava = [&](const char *nome, const QByteArray &dados) {
        const QString caminho = pasta.filePath(QString::fromLatin1(nome));
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(dados);
        return caminho;
    };
    b.store.IncluirClick();
    b.store.Imag.fieldByName("NOME").setAsString(QStringLiteral("NOTA FISCAL"));
    // Only the first pair is spelled out; it gives the list its element type. The second text
    // carries its own article because it is placed as it stands in the expected message.
    for (const auto &[nome, tipo] : {std::pair{"falsa.jpg", "uma imagem"}, {"falsa.bmp", "uma imagem"}, {"falsa.pdf", "um PDF"}}) {
        SCOPED_TRACE(nome);
        const QString caminho = grava(nome, "isto nao e uma imagem\n");
        b.prompter.shown.clear();
        // Unlike a missing name, which returns false, an unreadable file shows its message and
        // then throws. The row remains in edit, so each turn can reuse it.
        EXPECT_THROW(b.store.ArquivoClick(caminho), SilentAbort);
        EXPECT_EQ(b.prompter.texts(), QStringList{QStringLiteral("O arquivo \"%1\" não é %2 que se possa abrir e não foi "
                                                                 "importado.")
                                                      .arg(QDir::toNativeSeparators(caminho), QLatin1String(tipo))});
        EXPECT_FALSE(b.store.navegando());
        EXPECT_TRUE(b.store.Imag.fieldByName("IMAGEM").asBytes().isEmpty());
    }
    // No new insertion is started here: the row that refused three files takes this one and is
    // saved at once.
    ASSERT_TRUE(b.store.ArquivoClick(grava("boa.jpg", figuraBytes(10, 5))));
    EXPECT_TRUE(b.store.navegando());
    EXPECT_EQ(b.store.Imag.fieldByName("IMAGEM").asBytes(), figuraBytes(10, 5));
}

TEST(ImageStore, RegrasDeExibicaoPorTipo)
{
    // The columns are the icon index in the frame, the index in a thumbnail, whether the type is
    // shown as a picture, and whether it is exempt from stretching; -1 means no icon. Blanks and
    // case are ignored, MIME names work, and an empty type counts as a picture, but PNG and TIF do
    // not.
    const struct {
        const char *tipo;
        int icone, iconeMiniatura;
        bool figura, semEsticar;
    } casos[] = {
        {"", -1, -1, true, false},          {"jpg", -1, -1, true, false},        {" BMP ", -1, -1, true, false},
        {"image/jpeg", -1, -1, true, false}, {"PDF", 2, 2, false, false},         {"application/pdf", 2, 2, false, false},
        {"XLSX", 0, 0, false, true},       {"LSX", 0, 0, false, false},         {"MP3", 1, 1, false, false},
        {"PTW", 3, 3, false, false},       {"WAV", 4, 4, false, false},         {"DOCX", 5, 5, false, true},
        {"RTF", 5, -1, false, true},       {"OCX", 5, 5, false, false},         {"ZIP", 6, 6, false, false},
        {"AVI", 7, 7, false, false},       {"TXT", 8, 8, false, false},         {"XML", 9, 9, false, false},
        {"PNG", -1, -1, false, false},     {"TIF", -1, -1, false, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tipo);
        const QString t = QString::fromLatin1(c.tipo);
        EXPECT_EQ(ImageStore::indiceIcone(t), c.icone);
        // RTF is the one type in the table whose two icons differ: 5 in the frame and none in a
        // thumbnail.
        EXPECT_EQ(ImageStore::indiceIcone(t, true), c.iconeMiniatura);
        EXPECT_EQ(ImageStore::ehFigura(t), c.figura);
        EXPECT_EQ(ImageStore::semEsticar(t), c.semEsticar);
    }
}

// Thumbnails stand 300 apart across and 220 down. For number 9, 9 % 4 = 1 gives x = 300 and 9 / 4
// = 2 gives y = 440.
TEST(ImageStore, MiniaturasQuatroPorLinha)
{
    const struct {
        int n, x, y;
    } casos[] = {{0, 0, 0}, {1, 300, 0}, {3, 900, 0}, {4, 0, 220}, {5, 300, 220}, {9, 300, 440}};
    for (const auto &c : casos)
        EXPECT_EQ(ImageStore::posicaoMiniatura(c.n), QPoint(c.x, c.y)) << c.n;
}

TEST(ImageStore, AssinaturaEAnexoSemFrame)
{
    UsuarioLogado logado(4);
    TestDatabases dbs;
    Transaction tr(dbs.imagens());
    EXPECT_TRUE(ImageStore::assinatura(tr, 4).isEmpty());
    const QByteArray jpeg = figuraBytes(40, 10);
    // A second document under the same user key, so that the signature has to be found by its name
    // and not just by its owner.
    gravaDocumento(dbs.imagens(), QStringLiteral("USUARIO4"), QStringLiteral("RUBRICA"), QString(), "x");
    // The name goes in as small letters and is stored in capitals, as it is when a row is
    // confirmed in the store.
    const int numero = ImageStore::anexa(tr, QStringLiteral("USUARIO4"), QStringLiteral("assinatura"), QString(), jpeg);
    EXPECT_GT(numero, 0);
    EXPECT_EQ(colunaGravada(dbs.imagens(), numero, QStringLiteral("NOME")).toString(), "ASSINATURA");
    EXPECT_EQ(colunaGravada(dbs.imagens(), numero, QStringLiteral("USER1")).toInt(), 4);
    EXPECT_EQ(ImageStore::assinatura(tr, 4), jpeg);
    // USUARIO4 is the beginning of the key user 40 would have, so this guards against matching
    // keys by a prefix.
    EXPECT_TRUE(ImageStore::assinatura(tr, 40).isEmpty());
}

TEST(ImageStore, PastaDeTrabalhoPorUsuarioCriadaQuandoFalta)
{
    QTemporaryDir casa;
    // The variable belongs to the whole process, so its value is kept here and put back at the end
    // for the tests that follow.
    const QByteArray antes = qgetenv("XDG_CACHE_HOME");
    qputenv("XDG_CACHE_HOME", casa.path().toUtf8());
    const QString pasta = ImageStore::pastaTrabalho();
    EXPECT_TRUE(pasta.startsWith(casa.path()));
    EXPECT_TRUE(QDir(pasta).exists());
    EXPECT_NE(pasta, QCoreApplication::applicationDirPath());
    qputenv("XDG_CACHE_HOME", antes);
}

TEST(ImageStore, LeftClipERotulosSemAtalho)
{
    // The result has exactly the width asked for: longer text is cut on the right and shorter text
    // is filled with blanks.
    EXPECT_EQ(ImageStore::LeftClip(QStringLiteral("ABCDEF"), 3), "ABC");
    EXPECT_EQ(ImageStore::LeftClip(QStringLiteral("AB"), 4), "AB  ");
    EXPECT_EQ(ImageStore::semAtalho(QStringLiteral("&FOTO")), "FOTO");
    EXPECT_EQ(ImageStore::semAtalho(QStringLiteral("Enviar por &Email")), "Enviar por Email");
    EXPECT_EQ(ImageStore::semAtalho(QStringLiteral("LAUDOS")), "LAUDOS");
}

TEST(ImageStore, OutraInstalacaoListaOsDocumentosDoBancoDela)
{
    Banco b;
    TestDatabases outra;
    Transaction trOutra(outra.imagens());
    gravaDocumento(b.dbs.imagens(), QStringLiteral("EST12"), QStringLiteral("DAQUI"), QString(), {});
    gravaDocumento(outra.imagens(), QStringLiteral("EST12"), QStringLiteral("DE LA"), QString(), {});
    b.store.abre({QStringLiteral("EST12")});
    EXPECT_EQ(nomesListados(b.store.Imag), QStringList{"DAQUI"});
    // Changing the transaction closes the dataset, so rows of the former database cannot linger.
    // The caller has to open the keys again, even when they are the same.
    b.store.setTransaction(trOutra);
    EXPECT_FALSE(b.store.Imag.active());
    b.store.abre({QStringLiteral("EST12")});
    EXPECT_EQ(nomesListados(b.store.Imag), QStringList{"DE LA"});
}

// A file larger than the documents' limit (config.ini [imagens] tamanhomaximo, in MB) is refused
// before it is read, whichever way it is imported, and the row is left as it was; one at the
// limit is imported. The files are sparse: only their size is claimed on disk.
TEST(ImageStore, ArquivoAcimaDoLimiteRecusadoAntesDeSerLido)
{
    Banco b;
    QTemporaryDir pasta;
    const QString ini = pasta.filePath(QStringLiteral("config.ini"));
    // The file is closed before IniFile is built on it, and the context then gets a new object, so
    // the next import works with the new limit.
    const auto configura = [&](const QByteArray &texto) {
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(texto);
        f.close();
        b.logado.ctx.setIniConfig(std::make_unique<IniFile>(ini));
    };
    // The PDF header lets the file pass as a readable document, so that size is the one reason
    // left to refuse it.
    const auto arquivo = [&](const char *nome, qint64 tamanho) {
        QFile f(pasta.filePath(QString::fromLatin1(nome)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\n");
        EXPECT_TRUE(f.resize(tamanho));
        return f.fileName();
    };
    const qint64 mb = 1024 * 1024;
    const auto aviso = [](const QString &caminho, int limite) {
        return QStringLiteral("O arquivo \"%1\" passa do tamanho máximo de %2 MB de um documento e não foi importado "
                              "(config.ini, [imagens] tamanhomaximo).")
            .arg(caminho)
            .arg(limite);
    };
    using Importa = std::function<void(ImageStore &, const QString &)>;
    // Each way of importing is wrapped in the same signature, so one loop can hold all three to
    // the same message, exception and untouched row.
    const struct {
        const char *caso;
        Importa importa;
    } modos[] = {
        {"Arquivo", [](ImageStore &s, const QString &f) { s.ArquivoClick(f); }},
        {"CarregaFoto", [](ImageStore &s, const QString &f) { s.CarregaFoto(f); }},
        {"ArquivoGeral", [](ImageStore &s, const QString &f) { s.ArquivoGeral(f); }},
    };
    b.store.abre({QStringLiteral("EST31")});
    Dataset &imag = b.store.Imag;
    b.store.IncluirClick();
    imag.fieldByName("NOME").setAsString(QStringLiteral("ANTES"));
    b.store.ConfirmarClick();
    const int numero = imag.fieldByName("NUMERO").asInteger();

    configura("[imagens]\ntamanhomaximo=1\n");
    // One byte above 1 MB, that is 1,048,577 bytes, the smallest size that must be refused.
    const QString grande = arquivo("grande.pdf", mb + 1);
    for (const auto &m : modos) {
        SCOPED_TRACE(m.caso);
        b.prompter.shown.clear();
        EXPECT_THROW(m.importa(b.store, grande), SilentAbort);
        EXPECT_EQ(b.prompter.texts(), QStringList{aviso(grande, 1)});
        // The row was saved before the loop, so a refused import must not even leave it in edit.
        EXPECT_TRUE(b.store.navegando());
        EXPECT_TRUE(imag.fieldByName("IMAGEM").asBytes().isEmpty());
        EXPECT_TRUE(colunaGravada(b.dbs.imagens(), numero, QStringLiteral("IMAGEM")).isNull());
    }

    // At the limit the file goes in whole.
    b.prompter.shown.clear();
    // The limit is inclusive: exactly 1,048,576 bytes are accepted. The store was browsing, so the
    // import opens the saved row and saves it again by itself.
    ASSERT_TRUE(b.store.ArquivoClick(arquivo("limite.pdf", mb)));
    EXPECT_TRUE(b.prompter.texts().isEmpty());
    EXPECT_EQ(colunaGravada(b.dbs.imagens(), numero, QStringLiteral("IMAGEM")).toByteArray().size(), mb);

    // Without the key (or with one not above 0) the limit is 100 MB.
    for (const QByteArray &texto : {QByteArray("[imagens]\n"), QByteArray("[imagens]\ntamanhomaximo=0\n")}) {
        configura(texto);
        EXPECT_EQ(ImageStore::tamanhoMaximoArquivo(), 100 * mb);
    }
    // At 1536 MB, reading this file before checking its size would need about 1.5 GB of memory.
    const QString enorme = arquivo("enorme.pdf", qint64(1536) * mb);
    b.prompter.shown.clear();
    EXPECT_THROW(b.store.ArquivoClick(enorme), SilentAbort);
    EXPECT_EQ(b.prompter.texts(), QStringList{aviso(enorme, 100)});
}
