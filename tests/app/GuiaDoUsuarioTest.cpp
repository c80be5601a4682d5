// The daily flows of the user's guide, each opened from its menu item by the demo user who does
// it, in the stock where that user works: the screen comes up on the demo data without an error
// or a warning. With ZELVARO_CAPTURA naming a folder, each one is saved there as the guide's
// picture (<name>.png), the main window with any dialog the item opened drawn where it stands.

#include "ProgramaCompleto.h"
#include "support/QtPrinters.h"

#include "inventory/TCad_Ajuste.h"
#include "inventory/TCad_AjusteWindow.h"
#include "receiving/TCad_Entrada.h"
#include "receiving/TCad_EntradaWindow.h"
#include "shell/MenuPrincipalWindow.h"
#include "ui/AparenciaPrograma.h"

#include <QAbstractItemView>
#include <QDir>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The stock names and report page of the demo installation, as scripts/run.sh writes them.
const QString ConfigDemo = QStringLiteral("saldonegativo=S\n[estoque]\nestoque1=ALMOXARIFADO CENTRAL\n"
                                          "estoque2=FARMÁCIA CENTRAL\nestoque3=FARMÁCIA SATÉLITE UTI\n"
                                          "[relatorios]\npagina=A4\n");

// The state a flow's picture shows beyond what its screen opens on, set as the user sets it.
using Prepara = void (*)(ProgramaCompleto &);

struct Fluxo {
    const char *imagem;
    const char *estoque;
    int usuario;
    const char *menu; // the item's caption, as the menu table spells it
    Prepara prepara;  // nullptr: the screen as it opens
    bool dialogo;     // the item opens a dialog (a report's filter) instead of a screen
};

// The entry screen opens on the stock's last entry, which may be a transfer: the purchase flow
// shows the last purchase, lines and all.
void ultimaCompra(ProgramaCompleto &p)
{
    auto *tela = p.janela->findChild<TCad_EntradaWindow *>();
    ASSERT_NE(tela, nullptr);
    const qint64 numero = le(p.dbs.zelva(), QStringLiteral("SELECT MAX(NUMERO) FROM ENTRA1 WHERE STOK = '%1' "
                                                                       "AND TIPOENTRADA = '1'")
                                                            .arg(p.ctx.EstoqueAtual))
                              .toLongLong();
    ASSERT_GT(numero, 0);
    ASSERT_TRUE(tela->logica()->AbreEntrada(numero));
}

// The demo holds no count: a new adjustment of the stock with the painkillers included.
void ajusteComItens(ProgramaCompleto &p)
{
    auto *tela = p.janela->findChild<TCad_AjusteWindow *>();
    ASSERT_NE(tela, nullptr);
    TCad_Ajuste &ajuste = *tela->logica();
    ajuste.Incluir();
    ajuste.Gravar();
    ASSERT_GT(ajuste.AjusteMostrado(), 0);
    EXPECT_GT(ajuste.InclusaoAutomatica(1, 1, false), 0);
    // The inclusion's count box is the user's answer to the click, not a warning of the screen.
    p.prompter.shown.clear();
}

// The most rows any list of the open screens shows.
int linhasNaTela(QWidget *janela)
{
    int linhas = 0;
    for (QAbstractItemView *v : janela->findChildren<QAbstractItemView *>()) {
        if (v->isVisible() && v->model())
            linhas = std::max(linhas, v->model()->rowCount());
    }
    return linhas;
}

// The main window as the user sees it: the window itself, then every other visible top-level
// window (a report's filter) drawn over it where it stands.
QImage retrato(QWidget *janela)
{
    QImage imagem = janela->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QPainter p(&imagem);
    const QPoint origem = janela->mapToGlobal(QPoint());
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w == janela || !w->isVisible() || w->isHidden() || w->windowType() == Qt::ToolTip)
            continue;
        // The offscreen platform draws no frame: a caption bar with the window's title stands for it.
        const QPoint canto = w->mapToGlobal(QPoint()) - origem;
        const QRect titulo(canto - QPoint(0, 24), QSize(w->width(), 24));
        p.fillRect(titulo, QColor(0x2f, 0x4f, 0x6f));
        p.setPen(Qt::white);
        p.drawText(titulo.adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft, w->windowTitle());
        p.drawPixmap(canto, w->grab());
    }
    return imagem;
}

class GuiaDoUsuario : public ::testing::TestWithParam<Fluxo> {};

TEST_P(GuiaDoUsuario, FlowOpensFromItsMenuOnTheDemoData)
{
    const Fluxo &f = GetParam();
    // The icons the program shows: its icon theme, chosen as its start does, before the main
    // window loads its toolbar; the tests' own theme comes back afterwards.
    const QString temaAntes = QIcon::themeName();
    const QStringList pastasAntes = QIcon::themeSearchPaths();
    const auto volta = qScopeGuard([&] {
        QIcon::setThemeSearchPaths(pastasAntes);
        QIcon::setThemeName(temaAntes);
    });
    escolheTemaIcones();
    ProgramaCompleto p(QString::fromLatin1(f.estoque), f.usuario, ConfigDemo);
    ASSERT_TRUE(p.pronto);
    // A window tall enough for every screen of the guide whole, its bottom toolbar included.
    p.janela->resize(1280, 960);
    const MenuPrincipal::Item *item = MenuPrincipal::itemPorCaption(QString::fromUtf8(f.menu));
    ASSERT_NE(item, nullptr) << f.menu;
    p.erros.clear();
    p.prompter.shown.clear();
    // A dialog the item opens stays up long enough to be seen, then closes as the walk goes on.
    p.fechaModais.stop();
    QImage imagem;
    bool dialogo = false;
    int linhas = 0;
    bool preparado = false;
    QTimer::singleShot(300, [&] {
        dialogo = QApplication::activeModalWidget() != nullptr;
        if (!dialogo && f.prepara)
            f.prepara(p);
        preparado = true;
        QApplication::processEvents();
        linhas = linhasNaTela(p.janela.get());
        imagem = retrato(p.janela.get());
        p.fechaModais.start(20);
    });
    p.janela->menu()->executa(*item);
    espera([&] { return !imagem.isNull(); });
    ASSERT_TRUE(preparado);
    ASSERT_FALSE(imagem.isNull());
    EXPECT_EQ(dialogo, f.dialogo);
    if (!f.dialogo)
        EXPECT_GT(linhas, 0) << "the screen shows a document of the demo with its lines";
    EXPECT_EQ(p.erros, QStringList());
    QStringList avisos;
    for (const ScriptedPrompter::Box &b : p.prompter.shown)
        avisos << b.text;
    EXPECT_EQ(avisos, QStringList());
    EXPECT_TRUE(p.indisponiveis().empty());
    // The picture's status bar names the version the program itself reports.
    const auto *rodape = p.janela->findChild<QLabel *>(QStringLiteral("LabelCopyRight"));
    ASSERT_NE(rodape, nullptr);
    EXPECT_TRUE(rodape->text().endsWith(QStringLiteral(" - Versão: ") + VersaoDoPrograma())) << rodape->text().toStdString();

    if (const QString pasta = qEnvironmentVariable("ZELVARO_CAPTURA"); !pasta.isEmpty()) {
        QDir().mkpath(pasta);
        EXPECT_TRUE(imagem.save(QDir(pasta).filePath(QString::fromLatin1(f.imagem) + QStringLiteral(".png"))));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fluxos, GuiaDoUsuario,
    ::testing::Values(Fluxo{"entrada", "1", 1, "&Entrada de Produtos", ultimaCompra, false},
                      Fluxo{"saida", "2", 2, "S&aidas de Produtos", nullptr, false},
                      Fluxo{"solicitacao", "3", 3, "S&olicitação de Produtos", nullptr, false},
                      Fluxo{"pedido", "1", 1, "&Pedido/Tomada de Preços", nullptr, false},
                      Fluxo{"ajuste", "2", 2, "Ajuste de Estoque", ajusteComItens, false},
                      Fluxo{"saldos", "2", 2, "Listagem de &Saldos", nullptr, true}),
    [](const ::testing::TestParamInfo<Fluxo> &i) { return std::string(i.param.imagem); });

} // namespace
