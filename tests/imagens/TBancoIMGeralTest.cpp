// The general document frame: the search by group and owner key (bound, "%" for LIKE), the
// sort that keeps it, its file types, edits that keep the last author, and the PDF mailed at
// once through the SMTP sink.

#include "imagens/ImagensTeste.h"

#include "core/TDadosAmbiente.h"
#include "imagens/ImageStore.h"
#include "imagens/TBancoIMGeral.h"
#include "support/ScriptedPrompter.h"
#include "support/SmtpSink.h"

#include <QComboBox>
#include <QTemporaryDir>

namespace {

// Rows under test, all written with USER1 7, USER2 8 and DATA2 in 2020 while user 1 is logged in,
// so a test can tell an untouched column from one the edit rewrote. Members are destroyed in
// reverse order: the store goes first, then the transaction it works on, then the databases.
struct Geral {
    UsuarioLogado logado{1};
    TestDatabases dbs;
    Transaction tr{dbs.imagens()};
    ScriptedPrompter prompter;
    ImageStore store{tr};

    Geral()
    {
        // General mode is set before a test searches or edits; the same ImageStore class also
        // serves the other document frame.
        store.modoGeral();
        Transaction t(dbs.imagens());
        Query q(t);
        q.setSql(QStringLiteral("INSERT INTO IMAGENS (TIPO, ARQUIVO, NOME, DATA, USER1, USER2, DATA2) "
                                "VALUES (:TIPO, :ARQUIVO, :NOME, :DATA, 7, 8, '2020-01-02')"));
        // Days and names run in different orders: A CONTRATO is dated the 5th and B CONTRATO the
        // 3rd, so ascending by name gives A, B and ascending by date gives B, A.
        const struct {
            const char *tipo, *arquivo, *nome;
            int dia;
        } linhas[] = {
            {"FORNEC12", "CONTRATOS", "B CONTRATO", 3}, {"FORNEC7", "CONTRATOS", "A CONTRATO", 5},
            {"CLIENTE1", "CONTRATOS", "C CONTRATO", 1}, {"FORNEC12", "NOTAS", "NOTA", 2},
            {"O'BRIEN", "D'AVILA", "APOSTROFO", 4},
        };
        // One query serves all five rows; the four parameters are set again on each pass, while
        // the author columns are constants in the statement.
        for (const auto &l : linhas) {
            q.setParam(QStringLiteral("TIPO"), QString::fromLatin1(l.tipo));
            q.setParam(QStringLiteral("ARQUIVO"), QString::fromLatin1(l.arquivo));
            q.setParam(QStringLiteral("NOME"), QString::fromLatin1(l.nome));
            q.setParam(QStringLiteral("DATA"), QDate(2024, 1, l.dia));
            q.exec();
        }
        // The rows are written in a transaction of their own and must be committed before the
        // store, which reads through tr, can find them.
        t.commit();
    }

    // Names in the order the list holds them, so callers that do not care about order sort first.
    QStringList nomes() { return nomesListados(store.Imag); }
};

} // namespace

// The first argument is matched against ARQUIVO and the second against TIPO; an empty one sets no
// condition. "CONTRATOS" with "FORNEC%" finds FORNEC12 and FORNEC7 but not CLIENTE1, and the
// FORNEC12 row in NOTAS stays out because of its group. The call returns the owner key to display,
// without the percent sign. The last case is SQL text taken as a plain value, so it equals no
// group and the list is empty instead of holding five rows.
TEST(TBancoIMGeral, BuscaPorTipoESubTipoComPercentEApostrofo)
{
    Geral g;
    const struct {
        const char *tipo, *subTipo;
        QStringList nomes;
        const char *mostrado;
    } casos[] = {
        {"", "", {"B CONTRATO", "A CONTRATO", "C CONTRATO", "NOTA", "APOSTROFO"}, ""},
        {"CONTRATOS", "FORNEC%", {"B CONTRATO", "A CONTRATO"}, "FORNEC"},
        {"CONTRATOS", "FORNEC12", {"B CONTRATO"}, "FORNEC12"},
        {"CONTRATOS", "", {"B CONTRATO", "A CONTRATO", "C CONTRATO"}, ""},
        {"", "FORNEC12", {"B CONTRATO", "NOTA"}, "FORNEC12"},
        {"D'AVILA", "O'BRIEN", {"APOSTROFO"}, "O'BRIEN"},
        {"' OR 1=1 --", "", {}, ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + "/" + c.subTipo);
        EXPECT_EQ(g.store.BuscarGeral(QString::fromLatin1(c.tipo), QString::fromLatin1(c.subTipo)),
                  QString::fromLatin1(c.mostrado));
        // Both sides are sorted because this test settles which rows are found, not their order.
        QStringList achados = g.nomes();
        QStringList esperados = c.nomes;
        achados.sort();
        esperados.sort();
        EXPECT_EQ(achados, esperados);
    }
    // CONTRATOS stands on three rows but is listed once. Owner keys come in text order, so
    // FORNEC12 precedes FORNEC7.
    EXPECT_EQ(g.store.Tipos(), (QStringList{"CONTRATOS", "D'AVILA", "NOTAS"}));
    EXPECT_EQ(g.store.Tipos1(QStringLiteral("D'AVILA")), QStringList{"O'BRIEN"});
    EXPECT_EQ(g.store.Tipos1(QStringLiteral("CONTRATOS")), (QStringList{"CLIENTE1", "FORNEC12", "FORNEC7"}));
}

TEST(TBancoIMGeral, OrdenarMantemAsDuasCondicoes)
{
    Geral g;
    g.store.BuscarGeral(QStringLiteral("CONTRATOS"), QStringLiteral("FORNEC%"));
    g.store.OrdenaPor(QStringLiteral("NOME"));
    // The fourth entry of the select text holds the sort direction; the first sort on a column
    // gives DESC and the second call on NOME turns it round.
    EXPECT_EQ(g.store.Imag.selectSql().at(3), "DESC");
    EXPECT_EQ(g.nomes(), (QStringList{"B CONTRATO", "A CONTRATO"}));
    g.store.OrdenaPor(QStringLiteral("NOME"));
    EXPECT_EQ(g.nomes(), (QStringList{"A CONTRATO", "B CONTRATO"}));
    g.store.OrdenaPor(QStringLiteral("DATA"));
    EXPECT_EQ(g.nomes(), (QStringList{"A CONTRATO", "B CONTRATO"})) << "DESC by date";
    // The list must still hold the two rows of the earlier search: neither the sort nor the two
    // conditions may be lost.
    g.store.OrdenaPor(QStringLiteral("NOME; DELETE FROM IMAGENS"));
    EXPECT_EQ(g.nomes().size(), 2) << "a column the list does not show is ignored";
}

// The type is the last three characters in upper case, so "nota.jpeg" gives PEG, except that xlsx
// and docx keep all four. A name shorter than three is taken whole: "ab" gives AB.
TEST(TBancoIMGeral, TipoPelosUltimosTresEEdicaoSemAutor)
{
    const struct {
        const char *arquivo, *tipo;
    } casos[] = {{"nota.jpeg", "PEG"}, {"planilha.xlsx", "XLSX"}, {"carta.docx", "DOCX"},
                 {"foto.jpg", "JPG"}, {"c:/x/contrato.pdf", "PDF"}, {"ab", "AB"}};
    for (const auto &c : casos)
        EXPECT_EQ(ImageStore::tipoGeral(QString::fromLatin1(c.arquivo)), QString::fromLatin1(c.tipo)) << c.arquivo;

    Geral g;
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("123.pdf"));
    {
        // The inner block closes the file, so its bytes are on disk before ArquivoGeral reads it.
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4");
    }
    // Group and owner together leave one row, B CONTRATO, so NUMERO identifies it for the checks
    // after the post.
    g.store.BuscarGeral(QStringLiteral("CONTRATOS"), QStringLiteral("FORNEC12"));
    const int n = g.store.Imag.fieldByName("NUMERO").asInteger();
    g.store.Imag.edit();
    // Posting normalises the name: the apostrophe becomes a space, º becomes O and letters go to
    // upper case.
    g.store.Imag.fieldByName("NOME").setAsString(QStringLiteral("d'ouro nº 1"));
    ASSERT_TRUE(g.store.ArquivoGeral(pdf));
    EXPECT_TRUE(g.store.editando()) << "a PDF waits for confirmation here";
    g.store.ConfirmarClick();
    EXPECT_EQ(colunaGravada(g.dbs.imagens(), n, QStringLiteral("NOME")).toString(), "D OURO NO 1");
    EXPECT_EQ(colunaGravada(g.dbs.imagens(), n, QStringLiteral("EXTENSAO")).toString(), "PDF");
    EXPECT_TRUE(colunaGravada(g.dbs.imagens(), n, QStringLiteral("CODIGO")).isNull());
    EXPECT_EQ(colunaGravada(g.dbs.imagens(), n, QStringLiteral("USER2")).toInt(), 8) << "the last author stays";
    EXPECT_EQ(colunaGravada(g.dbs.imagens(), n, QStringLiteral("DATA2")).toDate(), QDate(2020, 1, 2));

    // A new row takes its group and owner from the search still in force, and its author from the
    // logged user. DATA1 holds the day alone, hence midnight.
    g.store.IncluirClick();
    g.store.Imag.fieldByName("NOME").setAsString(QStringLiteral("nova"));
    g.store.ConfirmarClick();
    const int nova = g.store.Imag.fieldByName("NUMERO").asInteger();
    EXPECT_EQ(colunaGravada(g.dbs.imagens(), nova, QStringLiteral("ARQUIVO")).toString(), "CONTRATOS");
    EXPECT_EQ(colunaGravada(g.dbs.imagens(), nova, QStringLiteral("TIPO")).toString(), "FORNEC12");
    EXPECT_EQ(colunaGravada(g.dbs.imagens(), nova, QStringLiteral("USER1")).toInt(), 1);
    EXPECT_EQ(colunaGravada(g.dbs.imagens(), nova, QStringLiteral("DATA1")).toDateTime().time(), QTime(0, 0));
    EXPECT_EQ(g.nomes().size(), 2) << "the search runs again after the post";
}

// One pass from the search box to the received message: the JPG row is found, turned into a PDF,
// mailed and its work file removed.
TEST(TBancoIMGeral, EmailDiretoComOPdfDaImpressao)
{
    QTemporaryDir cache;
    const QByteArray cacheAntes = qgetenv("XDG_CACHE_HOME");
    // The work folder lies under this directory, so the PDF is made in a temporary place and the
    // old value is put back at the end.
    qputenv("XDG_CACHE_HOME", cache.path().toUtf8());
    SmtpSink sink;
    AmbienteDados a(TestDatabases::Content::Demo, {QStringLiteral("fatura"), QStringLiteral("zelva"),
                                                   QStringLiteral("financeiro"), QStringLiteral("imagens")});
    a.cria();
    a.ctx.UsuarioEmUso = QStringLiteral("1");
    {
        Transaction t(a.dbs.fatura());
        Query q(t);
        q.setSql(QStringLiteral("UPDATE EMPRESAS SET SMTP = '127.0.0.1', USERID = 'empresa', SENHASMTP = 'x', "
                                "EMAIL = 'docs@hospital.test'"));
        q.exec();
        // The port is known once the sink exists, so it is written into the user's row here, with
        // authentication and SSL off.
        q.setSql(QStringLiteral("UPDATE USUARIOS SET PORTAEMAIL = %1, EMAILAUTENTIC = 'N', EMAILSSL = 'N' WHERE CODIGO = 1")
                     .arg(sink.porta()));
        q.exec();
        t.commit();
    }
    // The company is selected after the commit, so the SMTP settings just written are there to be
    // read.
    a.dados->MudaEmpresa(1);
    const QString razao = a.dados->Empresas().fieldByName("RAZAOSOCIAL").asString();
    gravaDocumento(a.dbs.imagens(), QStringLiteral("FORNEC1"), QStringLiteral("ALVARA"), QStringLiteral("JPG"),
                   figuraBytes(60, 40), QStringLiteral("vale até dezembro"));
    Transaction tr(a.dbs.imagens());
    {
        TBancoIMGeral frame(nullptr, &tr);
        frame.FrameEnter();
        frame.w_Codigo()->setCurrentText(QStringLiteral("FORNEC1"));
        frame.BitBtn4Click();
        ASSERT_EQ(frame.logica().Imag.recordCount(), 1);
        // Answers are taken in order: the recipient first, then the message text.
        a.prompter.inputs = {QStringLiteral("diretoria@hospital.test"), QStringLiteral("Segue o alvará")};
        frame.emailxClick();
    }
    const auto m = sink.mensagens();
    ASSERT_EQ(m.size(), 1u) << a.prompter.texts().join(u'|').toStdString();
    const MimeLido mime = LeMime(m[0].dados);
    EXPECT_EQ(mime.assunto, "IMAGEM - ALVARA - " + razao);
    EXPECT_TRUE(mime.para.contains(QStringLiteral("diretoria@hospital.test")));
    EXPECT_TRUE(mime.de.contains(QStringLiteral("docs@hospital.test")));
    EXPECT_TRUE(mime.texto.contains(QStringLiteral("Segue o alvará")));
    ASSERT_EQ(mime.anexos.size(), 1);
    EXPECT_EQ(mime.anexos[0].nome, "ALVARA.pdf");
    EXPECT_TRUE(mime.anexos[0].conteudo.startsWith("%PDF"));
    EXPECT_FALSE(QFileInfo::exists(ImageStore::pastaTrabalho() + QStringLiteral("/ALVARA.pdf"))) << "removed after";
    qputenv("XDG_CACHE_HOME", cacheAntes);
}
