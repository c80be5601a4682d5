/*
 * Checks the screen helpers by their visible effects: painted grid pixels, button icons, opened
 * addresses and message boxes. The picture, colour and help tests make a local ContextoSistema the
 * current one in SetUp and withdraw it in TearDown, because the helpers take no context argument.
 * Replaceable hooks and ScriptedPrompter stand in for real dialogs, so a test prepares the reply,
 * calls the helper and then reads what was recorded. The grid and birthday tests run against real
 * database tables filled by their fixtures.
 */
#include "ui/FuncoesTela.h"

#include "ProdutosFixture.h"
#include "core/BancoPrincipalTeste.h"
#include "core/ContextoSistema.h"
#include "support/QtPrinters.h"
#include "support/ScriptedPrompter.h"
#include "ui/AparenciaPrograma.h"
#include "ui/DBGrid.h"
#include "ui/DatasetModel.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>

#include <array>

using namespace Qt::StringLiterals;

namespace {

// ---------------------------------------------------------------- striped grids

TEST(GradeZebrada, FirstRowStripedThenWhite)
{
    const QColor faixa(200, 230, 255);
    // The stripe depends on parity alone: even rows get it, odd rows are white. Rows 100 and 101
    // show that the pattern does not drift further down.
    const struct {
        int linha;
        QColor cor;
    } casos[] = {{0, faixa}, {1, Qt::white}, {2, faixa}, {3, Qt::white}, {100, faixa}, {101, Qt::white}};
    for (const auto &c : casos)
        EXPECT_EQ(GradeZebradaDelegate::corDaLinha(c.linha, faixa), c.cor) << c.linha;
}

// Draws a real grid over the product table, so that a test can compare the pixels on screen with
// the colours it asked for.
class GradeZebradaTest : public ProdutosFixture {
protected:
    // Set in the constructor because ProdutosFixture::SetUp reads rows when it fills the table; a
    // change in the test body would come too late.
    GradeZebradaTest() { rows = 6; }
    void TearDown() override
    {
        // Order matters: the grid lets go of the dataset before it is destroyed, and the dataset,
        // built on the fixture's transaction, goes before the base class tears down.
        grid.setDataset(nullptr);
        ds.reset();
        ProdutosFixture::TearDown();
    }

    // The colour drawn at the right end of a row's name cell, clear of its text.
    QColor corNaTela(int row)
    {
        const QModelIndex idx = grid.datasetModel()->index(row, grid.datasetModel()->columnOf(u"A_NOME"_s));
        const QRect r = grid.visualRect(idx);
        // visualRect gives viewport coordinates, so the viewport is grabbed rather than the whole
        // grid, whose headers would shift the position.
        const QImage img = grid.viewport()->grab().toImage();
        return img.pixelColor(r.right() - 4, r.center().y());
    }

    std::unique_ptr<Dataset> ds;
    DBGrid grid;
};

TEST_F(GradeZebradaTest, DrawsStripesAndTheSelectedRowInTheCompanyColours)
{
    ds = produtos();
    ASSERT_DB(ds->open());
    grid.resize(600, 300);
    grid.setDataset(ds.get());
    grid.setColumns({u"NUMERO"_s, u"A_NOME"_s});
    // View column 1 is A_NOME. At 300 pixels, a name such as "PRODUTO 001" leaves the right end
    // free for corNaTela to sample.
    grid.setColumnWidth(1, 300);
    const QColor faixa(200, 230, 255);
    const QColor selecao(255, 128, 0);
    PintaGradeZebrada(grid, faixa, selecao);
    grid.show();
    // Record numbers start at 1 and view rows at 0, so record 4 is row 3. That row would be white
    // by parity, which shows that the selection colour wins over the stripe.
    ds->setRecNo(4);

    const QColor esperadas[] = {faixa, Qt::white, faixa, selecao, faixa, Qt::white};
    for (int linha = 0; linha < 6; ++linha)
        EXPECT_EQ(corNaTela(linha), esperadas[linha]) << "row " << linha;

    // Replacing the colours replaces the delegate.
    PintaGradeZebrada(grid, QColor(10, 20, 30), selecao);
    // Row 0 is even and not selected, so it must show the new stripe colour.
    EXPECT_EQ(corNaTela(0), QColor(10, 20, 30));
}

TEST(GradeZebrada, WithoutCompanyColoursUsesTheDefaults)
{
    QTableView grid;
    PintaGradeZebrada(grid);
    // The cast gives null if another kind of delegate was installed, hence the ASSERT before it is
    // used.
    auto *zebra = qobject_cast<GradeZebradaDelegate *>(grid.itemDelegate());
    ASSERT_NE(zebra, nullptr);
    EXPECT_EQ(zebra->CorDBGrid(), QColor(236, 236, 236));
    // The default selection colour follows the application palette, so the expected value is read
    // at run time and not written as a constant.
    EXPECT_EQ(zebra->CorSelecao(), QApplication::palette().color(QPalette::Active, QPalette::Highlight));
}

// ---------------------------------------------------------------- button pictures

class FigurasTest : public ::testing::Test {
protected:
    // The program folder becomes a temporary one with an empty "figuras" subfolder, so each test
    // decides which pictures exist.
    void SetUp() override
    {
        ctx.pastaPrograma = pasta.path();
        ContextoSistema::definirAtual(&ctx);
        ASSERT_TRUE(QDir(pasta.path()).mkdir(u"figuras"_s));
    }
    void TearDown() override { ContextoSistema::definirAtual(nullptr); }

    // Writes a blue bitmap, 16 pixels high, into the pictures folder. The format is named
    // explicitly, so it does not depend on the file's suffix.
    void figura(const QString &nome, int largura = 16)
    {
        QImage img(largura, 16, QImage::Format_RGB32);
        img.fill(Qt::blue);
        // The bottom left pixel marks the transparent colour. RGB32 stores no alpha, so any
        // transparency seen later comes from the loading code.
        img.setPixelColor(0, 15, Qt::magenta);
        ASSERT_TRUE(img.save(pasta.filePath(u"figuras/"_s + nome), "BMP"));
    }

    QTemporaryDir pasta;
    ContextoSistema ctx;
};

// Eight pictures are written, one of them unreadable, and a ninth is left out; the call must not
// throw and must leave all nine buttons with an icon.
TEST_F(FigurasTest, MissingOrBrokenPicturesGiveTheButtonsTheThemesPicture)
{
    for (const QString &nome : {u"primeiro.bmp"_s, u"menosUm.bmp"_s, u"maisUm.bmp"_s, u"incluir.bmp"_s,
                                u"alterar.bmp"_s, u"gravar.bmp"_s})
        figura(nome);
    figura(u"cancelar.bmp"_s, 32); // normal and disabled pictures side by side
    QFile quebrada(pasta.filePath(u"figuras/excluir.bmp"_s));
    ASSERT_TRUE(quebrada.open(QIODevice::WriteOnly));
    quebrada.write("isto nao e um bitmap");
    // Closed before the call so that the text is on disk when the loader tries to read it as a
    // bitmap.
    quebrada.close();
    // "ultimo.bmp" is missing.

    std::array<QPushButton, 9> botoes;
    ASSERT_NO_THROW(CarregaFigurasBotoes(&botoes[0], &botoes[1], &botoes[2], &botoes[3], &botoes[4], &botoes[5],
                                         &botoes[6], &botoes[7], &botoes[8]));
    auto imagem = [](const QIcon &icone) { return icone.pixmap(QSize(16, 16)).toImage(); };
    QImage daPasta(16, 16, QImage::Format_RGB32);
    daPasta.fill(Qt::blue);
    // The two fallbacks in the order the loop uses them: go-last for button 3, whose file is
    // missing, and edit-delete for button 6, whose file is broken.
    const QImage tema[] = {imagem(figuraDoTema(u"go-last"_s, QStyle::SP_MediaSkipForward)),
                           imagem(figuraDoTema(u"edit-delete"_s, QStyle::SP_TrashIcon))};
    for (int i = 0; i < 9; ++i) {
        const QImage vista = imagem(botoes[size_t(i)].icon());
        ASSERT_FALSE(vista.isNull()) << "button " << i;
        // The comparison i == 6 doubles as the index into tema: button 3 gives 0 and button 6
        // gives 1. The others are judged by a centre pixel, away from the marked corner.
        if (i == 3 || i == 6)
            EXPECT_EQ(vista, tema[i == 6]) << "button " << i;
        else
            EXPECT_EQ(vista.pixelColor(8, 8), QColor(Qt::blue)) << "button " << i;
    }

    // The file is 32x16. Scaled whole into 16x16 it would come out as 16x8, so a full 16x16 result
    // shows that just one half was used.
    const QImage cancelar = botoes[8].icon().pixmap(QSize(16, 16)).toImage();
    ASSERT_EQ(cancelar.size(), QSize(16, 16));
    EXPECT_EQ(cancelar.pixelColor(0, 15).alpha(), 0);
    EXPECT_EQ(cancelar.pixelColor(8, 8), QColor(Qt::blue));

    // Null buttons are skipped.
    EXPECT_NO_THROW(
        CarregaFigurasBotoes(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
}

TEST_F(FigurasTest, ExisteFiguraLooksInTheProgramsPicturesFolder)
{
    figura(u"primeiro.bmp"_s);
    EXPECT_TRUE(ExisteFigura(u"primeiro.bmp"_s));
    EXPECT_FALSE(ExisteFigura(u"ultimo.bmp"_s));
    // The name is taken relative to "figuras", so this one would mean
    // figuras/figuras/primeiro.bmp, which does not exist.
    EXPECT_FALSE(ExisteFigura(u"figuras"_s + u"/primeiro.bmp"_s));
}

// ---------------------------------------------------------------- colour chooser and help

class EscolhedoresTest : public ::testing::Test {
protected:
    void SetUp() override { ContextoSistema::definirAtual(&ctx); }
    void TearDown() override
    {
        // The hooks installed by the tests capture local variables by reference, so they must be
        // removed before a later call could reach variables that are gone.
        setEscolhedorDeCor({});
        setAbridorDeEndereco({});
        ContextoSistema::definirAtual(nullptr);
    }

    ContextoSistema ctx;
    ScriptedPrompter prompter;
};

TEST_F(EscolhedoresTest, EscolheCorReturnsTheChoiceOrTheCurrentColour)
{
    QWidget dono;
    QColor oferecida;
    QWidget *donoRecebido = nullptr;
    QColor resposta(Qt::red);
    // resposta is captured by reference, so changing it below changes the next answer without
    // installing the hook again.
    setEscolhedorDeCor([&](QWidget *d, const QColor &atual) {
        donoRecebido = d;
        oferecida = atual;
        return resposta;
    });
    EXPECT_EQ(EscolheCor(&dono, Qt::green), QColor(Qt::red));
    EXPECT_EQ(oferecida, QColor(Qt::green));
    EXPECT_EQ(donoRecebido, &dono);

    // An invalid QColor means no choice was made, and EscolheCor then gives back the colour it was
    // called with.
    resposta = QColor(); // cancelled
    EXPECT_EQ(EscolheCor(&dono, Qt::green), QColor(Qt::green));
}

TEST_F(EscolhedoresTest, ChamaManualOpensTheHelpAddressOnTheTopic)
{
    const QString aviso = u"O aplicativo de Ajuda não pode ser encontrado.\rProvavelmente ele não está instalado.\r"
                          u"Entre em contato com o administrador do sistema."_s;
    std::vector<QUrl> abertos;
    bool abre = true;
    // Records the address instead of opening it; abre, also captured by reference, decides whether
    // the opening succeeds.
    setAbridorDeEndereco([&](const QUrl &url) {
        abertos.push_back(url);
        return abre;
    });

    // The topic is appended to this address and percent-encoded, so its spaces become %20;
    // decoding the INDICE item must return the original text.
    ctx.EnderecoAjuda = u"http://127.0.0.1:8080/index.asp?INDICE="_s;
    ChamaManual(u"como dar entrada de produtos"_s);
    ASSERT_EQ(abertos.size(), 1u);
    EXPECT_EQ(abertos[0].toString(QUrl::FullyEncoded),
              u"http://127.0.0.1:8080/index.asp?INDICE=como%20dar%20entrada%20de%20produtos"_s);
    EXPECT_EQ(QUrlQuery(abertos[0]).queryItemValue(u"INDICE"_s, QUrl::FullyDecoded), u"como dar entrada de produtos"_s);
    EXPECT_TRUE(prompter.shown.empty());

    abre = false;
    ChamaManual(u"como dar saída de produtos"_s);
    EXPECT_EQ(prompter.texts(), QStringList{aviso});

    prompter.shown.clear();
    // With no address the opener is not called at all: abertos stays at the 2 entries from the
    // calls above, while the same warning appears.
    ctx.EnderecoAjuda.clear();
    ChamaManual(u"tópico"_s);
    EXPECT_EQ(abertos.size(), 2u);
    ASSERT_EQ(prompter.texts(), QStringList{aviso});
    EXPECT_EQ(prompter.shown[0].kind, Prompter::Kind::Warning);
}

// ---------------------------------------------------------------- birthdays

class LembreteAniversariantesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // MARIA is the plain match. JOSÉ shares her day but has ATIVO "B", ANA points to
        // department 99, which is not created here, and PEDRO was born on 29 February.
        ASSERT_DB({
            const QString farmacia = le(banco.fatura(), u"INSERT INTO DEPTO (NOME) VALUES ('FARMÁCIA') RETURNING DEPTO"_s)
                                         .toString();
            usuario(u"MARIA DA SILVA"_s, u"1990-05-10"_s, u"S"_s, farmacia);
            usuario(u"JOSÉ BLOQUEADO"_s, u"1985-05-10"_s, u"B"_s, farmacia);
            usuario(u"ANA SEM SETOR"_s, u"1980-05-10"_s, u"S"_s, u"99"_s);
            usuario(u"PEDRO BISSEXTO"_s, u"2000-02-29"_s, u"S"_s, farmacia);
        });
    }
    void usuario(const QString &nome, const QString &nascimento, const QString &ativo, const QString &depto)
    {
        // depto goes into the statement without quotes, so it must be the text of a number.
        executa(banco.fatura(), u"INSERT INTO USUARIOS (A_CPF, A_NOME, APELIDO, NASCIMENTO, ATIVO, DEPTO) "
                      "VALUES ('1', '%1', 'X', '%2', '%3', %4)"_s.arg(nome, nascimento, ativo, depto));
    }

    BancoPrincipalTeste banco;
    ScriptedPrompter prompter;
};

TEST_F(LembreteAniversariantesTest, ListsTodaysActiveUsersWithTheirDepartment)
{
    const QString cabecalho = u"Lembrete! Aniversariantes na data de hoje!\rUsuários do Sistema:\r"_s;
    // An empty caixas means that no box appears, not an empty one. On 10 May MARIA alone is
    // listed. PEDRO is listed on 29 February 2024, but neither on 28 February nor on 1 March 2023.
    const struct {
        QDate hoje;
        QStringList caixas;
    } casos[] = {
        {QDate(2024, 5, 10), {cabecalho + u"MARIA DA SILVA\rDepartamento: FARMÁCIA\r"_s}},
        {QDate(2024, 2, 29), {cabecalho + u"PEDRO BISSEXTO\rDepartamento: FARMÁCIA\r"_s}},
        {QDate(2023, 2, 28), {}},
        {QDate(2023, 3, 1), {}},
        {QDate(2024, 5, 11), {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.hoje.toString(Qt::ISODate).toStdString());
        // The prompter serves every case, so boxes from the previous date must not be counted
        // again.
        prompter.shown.clear();
        ASSERT_DB(LembreteAniversariantes(c.hoje));
        EXPECT_EQ(prompter.texts(), c.caixas);
        for (const auto &caixa : prompter.shown)
            EXPECT_EQ(caixa.kind, Prompter::Kind::Information);
    }
}

} // namespace
