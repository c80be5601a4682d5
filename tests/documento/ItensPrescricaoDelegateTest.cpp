// The prescription item grid's drawing: pictures instead of the state letters, and the items the
// prescriber suspended in red.

#include "DocumentoFixture.h"

#include "documento/ItensPrescricaoDelegate.h"
#include "ui/DBGrid.h"

#include <QImage>
#include <QPainter>

namespace {

// Drawing is judged by colour: a cell is painted by the grid's own delegate into an image, and the
// pixels that pass a colour test are counted.
class ItensPrescricaoDelegateTest : public DocumentoFixture {
protected:
    void SetUp() override
    {
        DocumentoFixture::SetUp();
        // SUSPENSO is not among the columns the grid shows below; it reaches the delegate through
        // the dataset.
        ASSERT_DB(dbs.zelva().executeImmediate(QStringLiteral(
            "CREATE TABLE DOC_PRESC (ID INTEGER NOT NULL PRIMARY KEY, DESCRICAO VARCHAR(40), ESTADO CHAR(1), "
            "OK1 CHAR(1), SUSPENSO CHAR(1))")));
    }

    // How many pixels of the cell the delegate paints that `cor` accepts.
    template <class Cor>
    static int pixels(QAbstractItemView &grade, const QModelIndex &indice, Cor cor)
    {
        QImage imagem(200, 24, QImage::Format_ARGB32);
        // White passes neither colour test (red needs green under 90, green needs red under 90),
        // so an empty cell counts 0.
        imagem.fill(Qt::white);
        QPainter p(&imagem);
        QStyleOptionViewItem opcao;
        opcao.initFrom(&grade);
        opcao.rect = imagem.rect();
        // A selected cell would be drawn in highlight colours, which could change the count.
        opcao.state &= ~QStyle::State_Selected;
        grade.itemDelegate()->paint(&p, opcao, indice);
        p.end();
        int n = 0;
        for (int y = 0; y < imagem.height(); ++y)
            for (int x = 0; x < imagem.width(); ++x)
                n += cor(imagem.pixelColor(x, y)) ? 1 : 0;
        return n;
    }
    static int vermelhos(QAbstractItemView &grade, const QModelIndex &indice)
    {
        // Bounds instead of one exact red let part of the smoothed edges count: 255,0,0 passes,
        // while a half blend with white, 255,128,128, does not.
        return pixels(grade, indice, [](const QColor &c) { return c.red() > 180 && c.green() < 90 && c.blue() < 90; });
    }
    static int verdes(QAbstractItemView &grade, const QModelIndex &indice)
    {
        return pixels(grade, indice, [](const QColor &c) { return c.green() > 110 && c.red() < 90 && c.blue() < 110; });
    }
};

} // namespace

TEST_F(ItensPrescricaoDelegateTest, EachStateHasItsOwnPictureAndOtherValuesNone)
{
    // Edges of the rule: OK12 has pictures but OK13 none, a small h counts, two letters such as NH
    // do not, and N means something under OK1 but nothing under ESTADO.
    const struct {
        const char *campo, *valor;
        bool figura;
    } casos[] = {
        {"ESTADO", "A", true},  {"ESTADO", "V", true},  {"ESTADO", "N", false}, {"ESTADO", "", false},
        {"OK1", "N", true},     {"OK7", "h", true},     {"OK12", "S", true},    {"OK3", "C", true},
        {"OK1", "X", false},    {"OK1", "", false},     {"OK1", "NH", false},   {"OK13", "S", false},
        {"DESCRICAO", "S", false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(!ItensPrescricaoDelegate::figura(QLatin1String(c.campo), QLatin1String(c.valor)).isNull(), c.figura)
            << c.campo << "=" << c.valor;

    // Six different pictures, not one drawn for all.
    QList<QImage> vistas;
    // Only the first element names std::pair; it fixes the list's type, and the braces after it
    // convert to that.
    for (const auto &[campo, valor] : {std::pair{"ESTADO", "A"}, {"ESTADO", "V"}, {"OK1", "N"}, {"OK1", "H"},
                                       {"OK1", "S"}, {"OK1", "C"}}) {
        // Rendered to images because QImage compares by content, so two icons with the same
        // drawing would be caught.
        const QImage i = ItensPrescricaoDelegate::figura(QLatin1String(campo), QLatin1String(valor)).pixmap(16, 16).toImage();
        EXPECT_FALSE(vistas.contains(i)) << campo << "=" << valor;
        vistas << i;
    }
}

TEST_F(ItensPrescricaoDelegateTest, ASuspendedItemIsWrittenInRedAndTheLettersGiveWayToPictures)
{
    // Both rows hold the same description, so red in one alone cannot come from the text. They go
    // in through tr, the transaction the dataset reads with.
    dbs.zelva().executeImmediate(QStringLiteral("INSERT INTO DOC_PRESC VALUES (1, 'DIPIRONA 1 G', 'A', 'S', 'S')"), tr);
    dbs.zelva().executeImmediate(QStringLiteral("INSERT INTO DOC_PRESC VALUES (2, 'DIPIRONA 1 G', NULL, 'N', 'N')"), tr);
    Dataset itens(tr);
    itens.setSelectSql(QStringLiteral("SELECT * FROM DOC_PRESC ORDER BY ID"));
    itens.setReadOnly(true);
    ASSERT_DB(itens.open());
    DBGrid grade;
    grade.setDataset(&itens);
    // This order gives the model columns used below: 0 ESTADO, 1 DESCRICAO, 2 OK1.
    grade.setColumns({QStringLiteral("ESTADO"), QStringLiteral("DESCRICAO"), QStringLiteral("OK1")});
    grade.setItemDelegate(new ItensPrescricaoDelegate(itens, &grade));
    QAbstractItemModel &m = *grade.model();

    // Only more than zero is asked, since the exact count depends on the font.
    EXPECT_GT(vermelhos(grade, m.index(0, 1)), 0) << "the suspended item's text";
    EXPECT_EQ(vermelhos(grade, m.index(1, 1)), 0);

    // The given dose of the suspended item shows the green tick, not its letter in red.
    EXPECT_GT(verdes(grade, m.index(0, 2)), 0);
    EXPECT_EQ(vermelhos(grade, m.index(0, 2)), 0);
}
