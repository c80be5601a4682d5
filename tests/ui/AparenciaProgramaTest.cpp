#include "ui/AparenciaPrograma.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTranslator>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The texts of a menu without accelerators' shortcut columns and separators.
QStringList textos(const QMenu &menu)
{
    QStringList out;
    for (const QAction *a : menu.actions())
        if (!a->isSeparator())
            out << a->text().section(u'\t', 0, 0);
    return out;
}

// Qt's translation stays installed only while a test needs it: the other tests of this
// program read Qt's own texts in English.
class TraducaoQt {
public:
    TraducaoQt() : m_traducao(carregaTraducaoQt(*QCoreApplication::instance())) {}
    ~TraducaoQt()
    {
        if (m_traducao) {
            QCoreApplication::removeTranslator(m_traducao);
            delete m_traducao;
        }
    }
    bool carregada() const { return m_traducao != nullptr; }

private:
    QTranslator *m_traducao;
};

} // namespace

TEST(AparenciaPrograma, QtsOwnMenusSpeakPortuguese)
{
    const TraducaoQt traducao;
    ASSERT_TRUE(traducao.carregada()) << "qtbase_pt_BR.qm is missing (package qt6-translations-l10n)";

    QLineEdit edit;
    const std::unique_ptr<QMenu> contexto(edit.createStandardContextMenu());
    EXPECT_EQ(textos(*contexto), (QStringList{u"&Desfazer"_s, u"&Refazer"_s, u"Recor&tar"_s, u"&Copiar"_s,
                                              u"C&olar"_s, u"Excluir"_s, u"Selecionar tudo"_s}));

    QMdiSubWindow filha;
    const QStringList sistema = textos(*filha.systemMenu());
    for (const QString &texto : {u"&Restaurar"_s, u"&Mover"_s, u"Mi&nimizar"_s, u"Ma&ximizar"_s, u"Fe&char"_s})
        EXPECT_TRUE(sistema.contains(texto)) << sistema.join(u", ").toStdString();
}

TEST(AparenciaPrograma, TheProgramHasItsOwnIconInEverySize)
{
    const QIcon icone = iconePrograma();
    ASSERT_FALSE(icone.isNull());
    for (int lado : {16, 32, 48, 256}) {
        EXPECT_TRUE(icone.availableSizes().contains(QSize(lado, lado))) << lado;
        const QImage imagem = icone.pixmap(QSize(lado, lado)).toImage();
        ASSERT_EQ(imagem.size(), QSize(lado, lado));
        // The blue tile fills the middle of the left edge; the corners are rounded off.
        EXPECT_GT(imagem.pixelColor(lado / 8, lado / 2).blue(), 120) << lado;
        EXPECT_EQ(imagem.pixelColor(0, 0).alpha(), 0) << lado;
    }

    QApplication::setWindowIcon(icone);
    QWidget janela;
    EXPECT_EQ(janela.windowIcon().cacheKey(), icone.cacheKey());
    QApplication::setWindowIcon(QIcon());
}

TEST(AparenciaPrograma, ToolbarPicturesComeFromBreezeOrFromQt)
{
    const QString temaAntes = QIcon::themeName();
    escolheTemaIcones();
    EXPECT_EQ(QIcon::themeName(), u"breeze"_s) << "package breeze-icon-theme";

    const QIcon casa = figuraDoTema(u"go-home"_s, QStyle::SP_DirHomeIcon);
    EXPECT_EQ(casa.name(), u"go-home"_s);
    EXPECT_FALSE(casa.pixmap(QSize(28, 28)).isNull()) << "Qt's SVG icon engine (package libqt6svg6)";

    // A name no theme has still gives the button a picture.
    const QIcon reserva = figuraDoTema(u"zelvaro-nao-existe"_s, QStyle::SP_DirHomeIcon);
    ASSERT_FALSE(reserva.isNull());
    EXPECT_EQ(reserva.pixmap(QSize(16, 16)).toImage(),
              QApplication::style()->standardIcon(QStyle::SP_DirHomeIcon).pixmap(QSize(16, 16)).toImage());
    QIcon::setThemeName(temaAntes);
}
