// The tallest filter dialogs on a laptop screen (1280x800): the cost-centre balance and the
// ABC curve, offscreen.

#include "ConsumoCC.h"

#include "stockreports/TBalancoEstoqueCC.h"
#include "stockreports/TFiltroData.h"
#include "stockreports/TFiltroDataBalancoCC.h"
#include "stockreports/TFiltroDataBalancoCCDialog.h"
#include "stockreports/TFiltroDataDialog.h"

#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// Shown, the dialog fits its screen's available area. Fitted to a taller area it keeps the
// height its groups need, without a scroll bar; fitted to 800 or 600 pixels it fits them,
// frame included, and 1280 pixels across, with every button of its bar in view and the groups
// scrolling at their full height instead of being squeezed.
void confereAltura(FiltroRelatorioDialog &d)
{
    d.show();
    const QRect tela = d.screen()->availableGeometry();
    EXPECT_LE(d.frameGeometry().height(), tela.height());

    auto *rolagem = d.findChild<QScrollArea *>(QStringLiteral("RolagemFiltro"));
    ASSERT_NE(rolagem, nullptr);
    auto *fechar = d.findChild<QPushButton *>(QStringLiteral("BitBtn5"));
    ASSERT_NE(fechar, nullptr);
    const QList<QPushButton *> botoes = fechar->parentWidget()->findChildren<QPushButton *>();

    d.cabeEmAltura(4000);
    d.adjustSize();
    const int natural = d.height();
    EXPECT_GT(natural, 800) << "the dialog needs more than a laptop screen";
    EXPECT_EQ(rolagem->verticalScrollBar()->maximum(), 0);

    for (const int altura : {800, 600}) {
        SCOPED_TRACE(altura);
        d.cabeEmAltura(altura);
        d.adjustSize();
        EXPECT_LE(d.frameGeometry().height(), altura);
        EXPECT_LE(d.frameGeometry().width(), 1280);
        EXPECT_GT(rolagem->verticalScrollBar()->maximum(), 0);
        EXPECT_GE(rolagem->widget()->height(), rolagem->widget()->minimumSizeHint().height());
        for (const QPushButton *b : botoes) {
            EXPECT_TRUE(b->isVisibleTo(&d)) << b->objectName().toStdString();
            const QRect r(b->mapTo(&d, QPoint(0, 0)), b->size());
            EXPECT_TRUE(d.rect().contains(r)) << b->objectName().toStdString();
        }
    }
}

} // namespace

TEST(FiltrosAltos, BalancoPorCentroDeCustoECurvaABCCabemNaTelaComOsBotoes)
{
    ConsumoCC l;
    {
        SCOPED_TRACE("Balanço por Centro de Custo");
        TBalancoEstoqueCC rel(l.ambiente.sgbd->TransZelva(), l.ambiente.dados.get());
        TFiltroDataBalancoCC filtro(*l.ambiente.dados, l.tabela.get());
        filtro.Parametro = [](const QString &) { return QString(); };
        filtro.ParametroUsuario = [](const QString &) { return QString(); };
        filtro.Acesso = [](const QString &, const QString &) { return true; };
        filtro.TipoEmpresa = [] { return QStringLiteral("1"); };
        filtro.Balanco = [&rel]() -> TBalancoEstoqueCC & { return rel; };
        filtro.Caption = QStringLiteral("Balanço por Centro de Custo");
        TFiltroDataBalancoCCDialog janela(filtro, nullptr);
        janela.executa([&] { filtro.FormShow(); filtro.FormActivate(); });
        confereAltura(janela);
    }
    {
        SCOPED_TRACE("Relatório Curva A-B-C");
        TFiltroData filtro(*l.ambiente.dados, l.tabela.get());
        filtro.Parametro = [](const QString &) { return QString(); };
        filtro.Acesso = [](const QString &, int, int, int, const QString &) { return true; };
        filtro.TipoEmpresa = [] { return QStringLiteral("1"); };
        filtro.FormCreate();
        filtro.Caption = TFiltroData::CurvaABC;
        TFiltroDataDialog janela(filtro, nullptr);
        janela.executa([&] { filtro.FormShow(); filtro.FormActivate(); });
        confereAltura(janela);
    }
}
