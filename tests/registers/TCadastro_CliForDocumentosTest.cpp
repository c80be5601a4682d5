/*
 * Tests how the partner register finds a partner's scanned documents and how it exchanges, loads,
 * pastes and cuts the logo. The fixture's helpers write rows through their own committed
 * transactions, and the checks read the databases back as well as the register's fields, so an
 * edit on screen is told apart from a saved one. Three tests drive TCadastro_CliFor directly, the
 * first with listeners in place of the window; the last drives TCadastro_CliForWindow through its
 * tabs and indicator button. Partners and images are created before the register opens them.
 */
#include "CliForAmbiente.h"

#include "imagens/ImageStore.h"
#include "imagens/ImagensTeste.h"
#include "registers/TCadastro_CliForWindow.h"

#include <QApplication>

#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTabWidget>

namespace {

// The tests tell logos apart by comparing whole byte arrays, so the colour is what identifies the
// source of a logo.
QByteArray figura(const QColor &cor)
{
    return figuraBytes(8, 6, "BMP", cor);
}

} // namespace

class CliForDocumentosTest : public CliForAmbiente {
protected:
    CliForDocumentosTest() : CliForAmbiente({QStringLiteral("imagens"), QStringLiteral("suporte")}) {}

    // The tests look at the owner key and the name only, so the last two arguments stay empty.
    void imagem(const QString &tipo, const QString &nome) { gravaDocumento(a.dbs.imagens(), tipo, nome, {}, {}); }

    // The row is named OUTRO so that one added by the register, which carries the partner's own
    // name, can be recognised later.
    void logoNoSuporte(const QString &cnpj, const QByteArray &logo)
    {
        Transaction tr(a.dbs.database(QStringLiteral("suporte")));
        Query q(tr);
        q.setSql(QStringLiteral("INSERT INTO CADASTRO (CNPJ, NOME, LOGO) VALUES (:C, 'OUTRO', :L)"));
        q.setParam(QStringLiteral("C"), cnpj);
        q.setParam(QStringLiteral("L"), logo);
        q.exec();
        // Without the commit the register, reading in another transaction, would not find the row.
        tr.commit();
    }

    // Reads the stored column rather than the register's Logo(), so it shows what a save really
    // wrote.
    QByteArray logoDoEstoque(qint64 codigo)
    {
        return le(a.dbs.zelva(), QStringLiteral("SELECT LOGO FROM CADASTRO WHERE FORNECEDOR = %1").arg(codigo))
            .toByteArray();
    }

    // Writes past the register, so it has to run before the partner is opened there; the tests
    // call it ahead of abre().
    void poeLogoNoEstoque(qint64 codigo, const QByteArray &logo)
    {
        Transaction tr(a.dbs.zelva());
        Query q(tr);
        q.setSql(QStringLiteral("UPDATE CADASTRO SET LOGO = :L WHERE FORNECEDOR = :F"));
        q.setParam(QStringLiteral("L"), logo);
        q.setParam(QStringLiteral("F"), codigo);
        q.exec();
        tr.commit();
    }
};

TEST_F(CliForDocumentosTest, ArquivoDigitalListsThePartnersImagesAndFollowsThePartner)
{
    const qint64 primeiro = criaParceiro(QStringLiteral("PRIMEIRO"));
    const qint64 segundo = criaParceiro(QStringLiteral("SEGUNDO"));
    const qint64 semImagens = criaParceiro(QStringLiteral("SEM IMAGENS"));
    const QString chave1 = TCadastro_CliFor::ChaveDocumentos(primeiro);
    // The key is the prefix followed by the partner's code: code 12 gives FORNEC12, and the key
    // with an extra 0 used below becomes FORNEC120.
    EXPECT_EQ(chave1, QStringLiteral("FORNEC%1").arg(primeiro));
    imagem(chave1, QStringLiteral("CONTRATO SOCIAL"));
    imagem(chave1, QStringLiteral("ALVARA"));
    // Owners whose keys start alike are someone else's documents.
    imagem(chave1 + u'0', QStringLiteral("DE OUTRO"));
    imagem(TCadastro_CliFor::ChaveDocumentos(segundo), QStringLiteral("CERTIDAO"));
    // Same number under another prefix: matching on the number alone would wrongly list TITULO for
    // this partner.
    imagem(QStringLiteral("CPR%1").arg(primeiro), QStringLiteral("TITULO"));

    TCadastro_CliFor &t = abre();
    ImageStore banco(*a.sgbd->TransImagens());
    QStringList mostradas;
    int fechadas = 0;
    // With banco as context object both connections end when it is destroyed, which happens before
    // t goes, so t cannot call lambdas whose captured locals are gone.
    QObject::connect(&t, &TCadastro_CliFor::mostraDocumentos, &banco, [&](const QString &chave) {
        mostradas << chave;
        banco.abre({chave});
    });
    QObject::connect(&t, &TCadastro_CliFor::fechaDocumentos, &banco, [&] {
        ++fechadas;
        banco.Imag.close();
    });
    // Sorting keeps the checks independent of the order in which the store returns the rows.
    auto nomes = [&] {
        QStringList n;
        for (banco.Imag.first(); !banco.Imag.eof(); banco.Imag.next())
            n << banco.Imag.fieldByName("NOME").asString();
        n.sort();
        return n;
    };

    ASSERT_TRUE(t.AbreFornecedor(primeiro));
    EXPECT_TRUE(mostradas.isEmpty()) << "the list is read only while its page is shown";
    EXPECT_TRUE(t.TemImagemVinculada) << "the indicator follows the partner on every page";
    t.PageControl1Change(TCadastro_CliFor::PaginaArquivoDigital);
    // Comparing the whole list also proves that opening the partner and then its page asked for
    // the documents exactly once.
    EXPECT_EQ(mostradas, QStringList{chave1});
    EXPECT_EQ(nomes(), (QStringList{QStringLiteral("ALVARA"), QStringLiteral("CONTRATO SOCIAL")}));
    EXPECT_TRUE(t.TemImagemVinculada);

    // No page change is made here: with the document page showing, opening a partner must itself
    // ask for the new list.
    ASSERT_TRUE(t.AbreFornecedor(segundo));
    EXPECT_EQ(nomes(), QStringList{QStringLiteral("CERTIDAO")});
    EXPECT_TRUE(t.TemImagemVinculada);

    ASSERT_TRUE(t.AbreFornecedor(semImagens));
    EXPECT_TRUE(nomes().isEmpty());
    EXPECT_FALSE(t.TemImagemVinculada);

    // Leaving the page closes the list and lets the images database go.
    EXPECT_TRUE(a.sgbd->Imagens()->connected());
    t.PageControl1Change(TCadastro_CliFor::PaginaComplementares);
    EXPECT_EQ(fechadas, 1);
    EXPECT_FALSE(a.sgbd->Imagens()->connected());
    // The count taken here shows that opening partners off the page requests no list, while the
    // indicator still goes true, false and true again.
    const int antes = int(mostradas.size());
    ASSERT_TRUE(t.AbreFornecedor(primeiro));
    EXPECT_EQ(mostradas.size(), antes);
    EXPECT_TRUE(t.TemImagemVinculada);
    ASSERT_TRUE(t.AbreFornecedor(semImagens));
    EXPECT_FALSE(t.TemImagemVinculada);
    ASSERT_TRUE(t.AbreFornecedor(primeiro));

    // Back on the page, the partner shown now is listed again.
    t.PageControl1Change(TCadastro_CliFor::PaginaArquivoDigital);
    // The partner opened just before this had no images, so two names here prove the list was read
    // again and not kept.
    EXPECT_EQ(mostradas.last(), chave1);
    EXPECT_EQ(nomes().size(), 2);
    EXPECT_TRUE(t.TemImagemVinculada);
}

TEST_F(CliForDocumentosTest, DrenarLogoTakesTheSharedLogoOrSharesItsOwn)
{
    const QByteArray azul = figura(Qt::blue);
    const QByteArray verde = figura(Qt::green);
    const QByteArray vermelho = figura(Qt::red);
    // The four partners cover the cases: no tax number, logo only in the support database, logo
    // only on the partner, and a logo on both sides.
    const qint64 semCnpj = criaParceiro(QStringLiteral("SEM CNPJ"));
    const qint64 recebe = criaParceiro(QStringLiteral("RECEBE LOGO"), QStringLiteral("11222333000181"));
    const qint64 compartilha = criaParceiro(QStringLiteral("COMPARTILHA LOGO"), QStringLiteral("44555666000107"));
    const qint64 jaExiste = criaParceiro(QStringLiteral("JA NO SUPORTE"), QStringLiteral("77888999000159"));
    logoNoSuporte(QStringLiteral("11222333000181"), azul);
    logoNoSuporte(QStringLiteral("77888999000159"), verde);
    poeLogoNoEstoque(semCnpj, vermelho);
    poeLogoNoEstoque(compartilha, vermelho);
    poeLogoNoEstoque(jaExiste, vermelho);
    Database &suporte = a.dbs.database(QStringLiteral("suporte"));
    const QString contaSuporte = QStringLiteral("SELECT COUNT(*) FROM CADASTRO");
    TCadastro_CliFor &t = abre();

    // Without a tax number nothing is asked of the support database.
    ASSERT_TRUE(t.AbreFornecedor(semCnpj));
    // This partner does have a logo, so the missing tax number alone must keep the count at the
    // two rows inserted above.
    t.BotaoDrenaImagemClick();
    EXPECT_FALSE(t.Fornec.isEditing());
    EXPECT_EQ(conta(suporte, contaSuporte), 2);

    // A partner without a logo takes the shared one; the user saves it.
    ASSERT_TRUE(t.AbreFornecedor(recebe));
    EXPECT_TRUE(t.Logo().isEmpty());
    t.BotaoDrenaImagemClick();
    EXPECT_TRUE(t.Fornec.isEditing());
    EXPECT_EQ(t.Logo(), azul);
    // The button only puts the logo in the record being edited; the stored column is compared
    // after this save.
    ASSERT_DB(t.ActGravarExecute());
    EXPECT_EQ(logoDoEstoque(recebe), azul);

    // A tax number already in the support database keeps its logo there.
    ASSERT_TRUE(t.AbreFornecedor(jaExiste));
    t.BotaoDrenaImagemClick();
    // The partner's logo is red and the shared one green. Finding green and still two rows shows
    // that the shared logo was neither replaced nor duplicated.
    EXPECT_FALSE(t.Fornec.isEditing());
    EXPECT_EQ(le(suporte, QStringLiteral("SELECT LOGO FROM CADASTRO WHERE CNPJ = '77888999000159'"))
                  .toByteArray(),
              verde);
    EXPECT_EQ(conta(suporte, contaSuporte), 2);

    // A logo the support database lacks is added there, committed at once.
    ASSERT_TRUE(t.AbreFornecedor(compartilha));
    t.BotaoDrenaImagemClick();
    EXPECT_FALSE(t.Fornec.isEditing());
    // The two prepared rows plus the new one make three, and no save is called on the register in
    // between.
    EXPECT_EQ(conta(suporte, contaSuporte), 3);
    EXPECT_EQ(le(suporte, QStringLiteral("SELECT NOME FROM CADASTRO WHERE CNPJ = '44555666000107'")),
              QVariant(QStringLiteral("COMPARTILHA LOGO")));
    EXPECT_EQ(le(suporte, QStringLiteral("SELECT LOGO FROM CADASTRO WHERE CNPJ = '44555666000107'"))
                  .toByteArray(),
              vermelho);
}

TEST_F(CliForDocumentosTest, LogoFromAFileThePasteAndTheCutAreSavedWithThePartner)
{
    const qint64 codigo = criaParceiro(QStringLiteral("COM LOGO"));
    const QString arquivo = QDir(a.dbs.folder()).filePath(QStringLiteral("logo.bmp"));
    const QByteArray azul = figura(Qt::blue);
    {
        // The inner block destroys f, which flushes and closes the file before the register has to
        // read it.
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(azul);
    }
    TCadastro_CliFor &t = abre();
    ASSERT_TRUE(t.AbreFornecedor(codigo));

    // The picture dialog cancelled changes nothing.
    a.prompter.files.push_back(QString());
    t.Imagem1DblClick();
    EXPECT_FALSE(t.Fornec.isEditing());

    // Queued answers stand for the file dialog: the empty one above was a cancel, this one picks
    // the bitmap.
    a.prompter.files.push_back(arquivo);
    t.Imagem1DblClick();
    EXPECT_TRUE(t.Fornec.isEditing());
    EXPECT_EQ(t.Logo(), azul);
    ASSERT_DB(t.ActGravarExecute());
    EXPECT_EQ(logoDoEstoque(codigo), azul);
    // Saving the partner also has to carry the logo to its copy in the finance database.
    EXPECT_EQ(le(a.dbs.financeiro(), QStringLiteral("SELECT LOGO FROM CADASTRO WHERE FORNECEDOR = %1").arg(codigo))
                  .toByteArray(),
              azul);

    const QByteArray verde = figura(Qt::green);
    // The bytes are handed over directly, so the test does not depend on the system clipboard.
    t.ColaLogo(verde);
    EXPECT_EQ(t.Logo(), verde);
    ASSERT_DB(t.ActGravarExecute());
    EXPECT_EQ(logoDoEstoque(codigo), verde);

    t.RecortaLogo();
    EXPECT_TRUE(t.Logo().isEmpty());
    ASSERT_DB(t.ActGravarExecute());
    // A null column and a zero-length one both read as an empty array, so either passes.
    EXPECT_TRUE(logoDoEstoque(codigo).isEmpty());
}

TEST_F(CliForDocumentosTest, WindowKeysItsDocumentPageAndIndicatorToThePartner)
{
    const qint64 comImagem = criaParceiro(QStringLiteral("COM IMAGEM"));
    const qint64 semImagem = criaParceiro(QStringLiteral("SEM IMAGEM"));
    imagem(TCadastro_CliFor::ChaveDocumentos(comImagem), QStringLiteral("CONTRATO"));
    QStringList mostradas;
    int fechadas = 0;
    // The callbacks are static and capture locals by reference, so they must be cleared before
    // those locals go out of scope.
    TCadastro_CliForWindow::mostraDocumentos = [&](QWidget *, const QString &chave) { mostradas << chave; };
    TCadastro_CliForWindow::fechaDocumentos = [&](QWidget *) { ++fechadas; };
    // A destructor does the clearing because a failed ASSERT returns early. Being declared before
    // w, it runs after the window is destroyed.
    struct Restaura {
        ~Restaura()
        {
            TCadastro_CliForWindow::mostraDocumentos = nullptr;
            TCadastro_CliForWindow::fechaDocumentos = nullptr;
        }
    } restaura;

    TCadastro_CliForWindow w;
    w.show();
    QApplication::processEvents();
    // Tab positions are looked up from the page identifiers, since a tab's index need not equal
    // its page's value.
    const int pagina = w.indiceDaPagina(TCadastro_CliFor::PaginaArquivoDigital);
    ASSERT_EQ(pagina, w.indiceDaPagina(TCadastro_CliFor::PaginaProdutos) + 1) << "after the supplied products";
    EXPECT_EQ(w.paginas()->tabText(pagina), QStringLiteral("Arquivo Digital"));
    auto *indicador = w.findChild<QPushButton *>(QStringLiteral("BotaoImagem"));
    ASSERT_NE(indicador, nullptr);
    EXPECT_EQ(indicador->text(), QStringLiteral("Tem Imagem Vinculada"));

    ASSERT_TRUE(w.logica().AbreFornecedor(comImagem));
    w.paginas()->setCurrentIndex(pagina);
    EXPECT_EQ(mostradas, QStringList{TCadastro_CliFor::ChaveDocumentos(comImagem)});
    EXPECT_TRUE(indicador->isEnabled());
    // The tab stays selected, so the window itself has to pass on the new key and disable the
    // indicator.
    ASSERT_TRUE(w.logica().AbreFornecedor(semImagem));
    EXPECT_EQ(mostradas.last(), TCadastro_CliFor::ChaveDocumentos(semImagem));
    EXPECT_FALSE(indicador->isEnabled());

    w.paginas()->setCurrentIndex(w.indiceDaPagina(TCadastro_CliFor::PaginaGeral));
    EXPECT_EQ(fechadas, 1);
    // A partner with an image is needed for the last step, because click() does nothing on a
    // disabled button.
    ASSERT_TRUE(w.logica().AbreFornecedor(comImagem));
    w.paginas()->setCurrentIndex(w.indiceDaPagina(TCadastro_CliFor::PaginaArquivoDigital));
    EXPECT_TRUE(indicador->isEnabled());
    w.paginas()->setCurrentIndex(w.indiceDaPagina(TCadastro_CliFor::PaginaGeral));
    indicador->click();
    EXPECT_EQ(w.paginas()->currentIndex(), pagina) << "the indicator shows the page";
}
