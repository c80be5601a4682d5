/*
 * Shows the consumption charts and passes the user's choices to the logic object. Reading and
 * drawing are separate: AtualGrafico and a page change copy the boxes to the logic and read data,
 * while a new chart kind, colour or bar shape only redraws from the open datasets through desenha.
 * Colour and bar shape are kept per page, in arrays indexed by paginaAtual; the chart kind is
 * shared by both pages.
 */
#include "stockreports/TGraficoConsumoWindow.h"

#include "graficos/GraficoRelatorio.h"
#include "ui/FuncoesTela.h"

#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

namespace {

// The position in this list is the tag given to FormaBarra, so reordering it means changing
// FormaCilindro as well, which must stay the index of "Cilindro".
const char *const Formas[] = {"Retangulo", "Piramede", "Piramide Invertida", "Cilindro", "Elipse", "Setas"};
constexpr int FormaCilindro = 3;

// Gives the fill for the bars: the plain colour for each shape except the cylinder, which gets a
// horizontal gradient of that colour.
QBrush pincelBarra(const QColor &cor, int forma)
{
    if (forma != FormaCilindro)
        return cor;
    // Lit from the left, as a cylinder seen from the front.
    QLinearGradient g(0, 0, 1, 0);
    // Makes the coordinates 0 to 1 span each painted bar. Without it they would be plain units,
    // and the shading would be squeezed into the first one.
    g.setCoordinateMode(QGradient::ObjectBoundingMode);
    g.setColorAt(0, cor.darker(160));
    g.setColorAt(0.35, cor.lighter(150));
    g.setColorAt(1, cor.darker(180));
    return g;
}

void corNoSwatch(QToolButton *b, const QColor &cor)
{
    b->setStyleSheet(QStringLiteral("QToolButton { background-color: %1; border: 1px solid gray; }").arg(cor.name()));
}

} // namespace

// Copies the points into the chart library's own type and converts the chart kind by its number,
// so the two Tipo enums must keep the same values in the same order.
void TGraficoConsumoWindow::MontaGrafico(QChart &grafico, TGraficoConsumo::Tipo tipo,
                                         const QList<TGraficoConsumo::Ponto> &pontos, const QColor &cor, int formaBarra)
{
    QList<GraficoRelatorio::Ponto> p;
    p.reserve(pontos.size());
    for (const auto &ponto : pontos)
        p.append({ponto.rotulo, ponto.valor});
    GraficoRelatorio::Monta(grafico, GraficoRelatorio::Tipo(int(tipo)), p, cor, pincelBarra(cor, formaBarra));
}

TGraficoConsumoWindow::TGraficoConsumoWindow(TGraficoConsumo &logica, QWidget *parent)
    : HistoricoProdutoWindow(logica, parent), m_logica(logica)
{
    setObjectName(QStringLiteral("GraficoConsumo"));
    setWindowTitle(QStringLiteral("Consumo de Produtos"));
    resize(1040, 680);
    m_cor[0] = m_cor[1] = QColor(0, 0, 255);

    auto *raiz = new QVBoxLayout(this);
    raiz->addLayout(linhaProduto());

    auto *controles = new QHBoxLayout;
    auto *periodo = new QGroupBox(QStringLiteral(" Periodo "));
    auto *lp = new QHBoxLayout(periodo);
    w_Ano = new QSpinBox;
    w_Ano->setRange(TGraficoConsumo::AnoMinimo, TGraficoConsumo::AnoMaximo);
    // The value has to follow setRange: a spin box starts with the range 0 to 99 and would cut
    // 2024 down to 99.
    w_Ano->setValue(m_logica.w_Ano.toInt());
    lp->addWidget(w_Ano);
    controles->addWidget(periodo);

    auto *atualiza = new QPushButton(QStringLiteral("Atualizar Grafico"));
    atualiza->setObjectName(QStringLiteral("AtualGrafico"));
    QGridLayout *le = nullptr;
    // grupoEstoques sets le to the grid of the stock group; the colour label and button are then
    // placed in column 3 of that grid.
    controles->addWidget(grupoEstoques(atualiza, le), 1);
    le->addWidget(new QLabel(QStringLiteral("Cor")), 0, 3);
    Shape1 = new QToolButton;
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFixedSize(28, 20);
    le->addWidget(Shape1, 1, 3);
    controles->addWidget(grupoTipos());
    raiz->addLayout(controles);

    Paginas = new QTabWidget;
    auto *mes = new QWidget;
    auto *lm = new QVBoxLayout(mes);
    GraficoMes = new QChartView;
    GraficoMes->chart()->setTitle(QStringLiteral("Consumo do Produto mês a mês"));
    GraficoMes->chart()->legend()->hide();
    GraficoMes->setRenderHint(QPainter::Antialiasing);
    lm->addWidget(GraficoMes, 1);
    auto *totais = new QGridLayout;
    // Each total takes two grid columns, the caption and then the value: coluna 2 fills grid
    // columns 4 and 5. The captions go through fromUtf8 because they hold accented characters.
    const auto total = [&](const char *legenda, int linha, int coluna) {
        totais->addWidget(new QLabel(QString::fromUtf8(legenda)), linha, coluna * 2);
        auto *l = new QLabel(QStringLiteral("0"));
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setMinimumWidth(60);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        totais->addWidget(l, linha, coluna * 2 + 1);
        return l;
    };
    w_Total = total("Consumo Anual", 0, 0);
    w_Total1S = total("Consumo 1 Semestre", 0, 1);
    w_Total2S = total("Consumo 2 Semestre", 1, 1);
    w_Trimestre[0] = total("Consumo 1º Trimestre", 0, 2);
    w_Trimestre[1] = total("Consumo 2º Trimestre", 1, 2);
    w_Trimestre[2] = total("Consumo 3º Trimestre", 0, 3);
    w_Trimestre[3] = total("Consumo 4º Trimestre", 1, 3);
    w_Media = total("Consumo Médio Mensal", 1, 0);
    w_PorMes = new QLabel;
    // Row 2, column 1 puts this text right below the value of the monthly average.
    totais->addWidget(w_PorMes, 2, 1);
    lm->addLayout(totais);
    Paginas->addTab(mes, QStringLiteral("Mês a Mês"));
    GraficoAno = new QChartView;
    GraficoAno->chart()->setTitle(QStringLiteral("Consumo do Produto ano a ano"));
    GraficoAno->chart()->legend()->hide();
    GraficoAno->setRenderHint(QPainter::Antialiasing);
    Paginas->addTab(GraficoAno, QStringLiteral("Ano a Ano"));
    raiz->addWidget(Paginas, 1);

    // One menu serves both charts. It carries no page of its own: FormaBarra applies the shape to
    // the page on view.
    m_formas = new QMenu(this);
    for (int tag = 0; tag < 6; ++tag)
        m_formas->addAction(QString::fromLatin1(Formas[tag]), this, [this, tag] { FormaBarra(tag); });
    for (QChartView *v : {GraficoMes, GraficoAno}) {
        v->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(v, &QWidget::customContextMenuRequested, this,
                [this, v](const QPoint &p) { m_formas->popup(v->mapToGlobal(p)); });
    }

    connect(atualiza, &QPushButton::clicked, this, &TGraficoConsumoWindow::AtualGrafico);
    connect(w_Tipo, &QButtonGroup::idClicked, this, [this](int id) { MudaTipo(TGraficoConsumo::Tipo(id)); });
    connect(Shape1, &QToolButton::clicked, this, &TGraficoConsumoWindow::escolheCor);
    // Connected only after both tabs exist, because adding the first tab already emits
    // currentChanged and would start a read during construction.
    connect(Paginas, &QTabWidget::currentChanged, this, [this](int pagina) {
        // The parent is the " Periodo " group, so the frame disappears together with the year box,
        // which the yearly page does not use.
        w_Ano->parentWidget()->setVisible(pagina == 0);
        // The boxes go to the logic before MudaPagina, which may query at once with the product
        // and stocks they hold.
        paraLogica();
        if (m_logica.MudaPagina(pagina == 0 ? TGraficoConsumo::Pagina::MesAMes : TGraficoConsumo::Pagina::AnoAAno))
            desenha();
    });

    m_logica.CarregaEstoques();
    mostraEstoques();
    desenha();
}

// Returns strictly 0 or 1, as the result indexes m_cor and m_forma.
int TGraficoConsumoWindow::paginaAtual() const { return Paginas->currentIndex() == 0 ? 0 : 1; }

void TGraficoConsumoWindow::paraLogica()
{
    // The base version is called by name for the fields common to both windows; only the year is
    // added here, as text.
    HistoricoProdutoWindow::paraLogica();
    m_logica.w_Ano = QString::number(w_Ano->value());
}

void TGraficoConsumoWindow::AtualGrafico()
{
    paraLogica();
    // Set before the read, because the logic chooses the query by pagina. If the read is refused,
    // the charts and totals on screen stay as they were.
    m_logica.pagina = paginaAtual() == 0 ? TGraficoConsumo::Pagina::MesAMes : TGraficoConsumo::Pagina::AnoAAno;
    if (!m_logica.AtualGrafico())
        return;
    desenha();
    mostraTotais();
}

void TGraficoConsumoWindow::MudaTipo(TGraficoConsumo::Tipo tipo)
{
    // Needed when the call comes from code and not from a click. setChecked does not emit
    // idClicked, so this does not call MudaTipo again.
    w_Tipo->button(int(tipo))->setChecked(true);
    m_logica.tipo = tipo;
    desenha();
}

void TGraficoConsumoWindow::FormaBarra(int tag)
{
    m_forma[paginaAtual()] = tag;
    desenha();
}

void TGraficoConsumoWindow::escolheCor()
{
    const int p = paginaAtual();
    m_cor[p] = EscolheCor(this, m_cor[p]);
    desenha();
}

// Redraws both charts without running a query; a page whose dataset is closed gets an empty list
// of points. The colour button is updated last, to match the page on view, which is why a page
// change ends here too.
void TGraficoConsumoWindow::desenha()
{
    for (int p = 0; p < 2; ++p) {
        QChartView *v = p == 0 ? GraficoMes : GraficoAno;
        MontaGrafico(*v->chart(), m_logica.tipo,
                     m_logica.Pontos(p == 0 ? TGraficoConsumo::Pagina::MesAMes : TGraficoConsumo::Pagina::AnoAAno),
                     m_cor[p], m_forma[p]);
    }
    // The pie colours each slice: there is no one colour to show or choose.
    Shape1->setVisible(m_logica.tipo != TGraficoConsumo::Tipo::Pizza);
    corNoSwatch(Shape1, m_cor[paginaAtual()]);
}

void TGraficoConsumoWindow::mostraTotais()
{
    const TotaisConsumo &t = m_logica.Totais;
    w_Total->setText(QString::number(t.w_Total));
    w_Total1S->setText(QString::number(t.w_Total1S));
    w_Total2S->setText(QString::number(t.w_Total2S));
    for (int i = 0; i < 4; ++i)
        w_Trimestre[i]->setText(QString::number(t.w_Trimestre[i]));
    // The average and the text below it are already strings in Totais, unlike the other totals,
    // which are converted here.
    w_Media->setText(t.w_Media);
    w_PorMes->setText(t.w_PorMes);
}
