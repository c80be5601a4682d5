/*
 * Lays out the purchase grid and three charts and keeps them in step with the logic object, which
 * owns the datasets. An update copies the input fields into the logic, runs its queries and, if
 * they were accepted, redraws the charts; the grid is bound directly to the purchase dataset.
 * Changing the chart kind redraws from the data already open, without a new query. Drawing walks
 * the shared datasets, so each walk ends by moving the cursor back to the first row.
 */
#include "stockreports/TUltimasComprasWindow.h"

#include "graficos/GraficoRelatorio.h"

#include "stockreports/TGraficoConsumoWindow.h"
#include "ui/DBGrid.h"
#include "ui/EventosGrade.h"

#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateTimeAxis>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QValueAxis>

namespace {

// Odd record numbers (the first row is 1) in light green with black text; the even rows keep
// the grid's own drawing. A selected cell keeps the system's highlight.
class LinhasAlternadas : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The base call has to come first, because it fills the option from the model and would
    // overwrite colours set before it.
    void initStyleOption(QStyleOptionViewItem *opcao, const QModelIndex &indice) const override
    {
        QStyledItemDelegate::initStyleOption(opcao, indice);
        // Model rows count from 0, so an even index is an odd record number: row 0 is record 1 and
        // turns green.
        if (indice.row() % 2 == 0 && !(opcao->state & QStyle::State_Selected)) {
            opcao->backgroundBrush = TUltimasComprasWindow::CorLinhaImpar();
            opcao->palette.setColor(QPalette::Text, Qt::black);
        }
    }
};

} // namespace

QColor TUltimasComprasWindow::CorLinhaImpar()
{
    constexpr int cor = 15138790;
    // The lowest byte is red: 15138790 splits into red 230, green 255 and blue 230. Red and blue
    // are equal here, so a mix-up of their order would show only with another colour.
    return QColor(cor & 0xFF, (cor >> 8) & 0xFF, (cor >> 16) & 0xFF);
}

TUltimasComprasWindow::TUltimasComprasWindow(TUltimasCompras &logica, int estoqueAtual, QWidget *parent)
    : HistoricoProdutoWindow(logica, parent), m_logica(logica)
{
    setObjectName(QStringLiteral("UltimasCompras"));
    setWindowTitle(QStringLiteral("Ultimas Compras"));
    resize(1180, 780);

    auto *raiz = new QVBoxLayout(this);
    raiz->addLayout(linhaProduto());

    auto *controles = new QHBoxLayout;
    auto *registros = new QGroupBox(QStringLiteral(" Registros "));
    auto *lr = new QHBoxLayout(registros);
    w_Quantidade = new QLineEdit(m_logica.w_Quantidade);
    w_Quantidade->setMaximumWidth(50);
    w_Ano = new QSpinBox;
    w_Ano->setRange(TUltimasCompras::AnoMinimo, TUltimasCompras::AnoMaximo);
    w_Ano->setValue(m_logica.w_Ano.toInt());
    lr->addWidget(new QLabel(QStringLiteral("Qtd")));
    lr->addWidget(w_Quantidade);
    lr->addWidget(new QLabel(QStringLiteral("Ano")));
    lr->addWidget(w_Ano);
    controles->addWidget(registros);

    auto *atualiza = new QPushButton(QStringLiteral("Atualizar Relatório"));
    atualiza->setObjectName(QStringLiteral("AtualizaRelatorio"));
    QGridLayout *le = nullptr;
    controles->addWidget(grupoEstoques(atualiza, le), 1);
    controles->addWidget(grupoTipos());
    raiz->addLayout(controles);

    auto *divisao = new QSplitter(Qt::Horizontal);
    Grade = new DBGrid;
    Grade->setReadOnly(true);
    Grade->setItemDelegate(new LinhasAlternadas(Grade));
    // The grid and the logic share one dataset and therefore one cursor; code that walks
    // `Entradas` also moves the grid's current row.
    Grade->setDataset(&m_logica.Entradas);
    Grade->setColumns({QStringLiteral("DATA"), QStringLiteral("NOME"), QStringLiteral("ENTRADA"),
                       QStringLiteral("QUANTIDADE"), QStringLiteral("UNITARIO"), QStringLiteral("LIQUIDO"),
                       QStringLiteral("LOTE"), QStringLiteral("VALIDADE")});
    divisao->addWidget(Grade);

    auto *coluna = new QWidget;
    auto *lc = new QVBoxLayout(coluna);
    lc->setContentsMargins(0, 0, 0, 0);
    GraficoCusto = GraficoRelatorio::Vista(QStringLiteral("Evolução de Custo Unitário de Compras"));
    GraficoCusto->setMinimumHeight(225);
    GraficoConsumo = GraficoRelatorio::Vista(QStringLiteral("Consumo do Produto mês a mês"));
    GraficoCompras = GraficoRelatorio::Vista(QStringLiteral("Compras por Ano"));
    GraficoCompras->setMinimumHeight(240);
    lc->addWidget(GraficoCusto);
    lc->addWidget(GraficoConsumo, 1);
    lc->addWidget(GraficoCompras);
    divisao->addWidget(coluna);
    divisao->setStretchFactor(0, 1);
    divisao->setStretchFactor(1, 1);
    divisao->setSizes({560, 620});
    raiz->addWidget(divisao, 1);

    // The view's mouse events arrive at its viewport.
    for (QChartView *v : {GraficoCusto, GraficoConsumo, GraficoCompras})
        new Escuta(v->viewport(), [this, v](QEvent *e) {
            // Double clicks are handled here; for other events the handler returns false.
            if (e->type() != QEvent::MouseButtonDblClick)
                return false;
            AlternaGrafico(v);
            return true;
        });

    connect(atualiza, &QPushButton::clicked, this, &TUltimasComprasWindow::AtualizaRelatorio);
    connect(w_Tipo, &QButtonGroup::idClicked, this, [this](int id) {
        // The button id is cast straight to the enum, so the ids in the group must equal the
        // values of `Tipo`.
        m_logica.tipo = HistoricoProduto::Tipo(id);
        desenha();
    });

    // The stocks are loaded before one is selected, and the boxes are filled after both. The
    // closing desenha() runs with whatever is open; a closed dataset simply gives a chart without
    // points.
    m_logica.CarregaEstoques();
    m_logica.PosicionaEstoque(estoqueAtual);
    mostraEstoques();
    desenha();
}

// Copies the widgets' values into the logic without checking them. The quantity stays text,
// because AtualizaRelatorio() in the logic parses it and reports a bad entry.
void TUltimasComprasWindow::paraLogica()
{
    HistoricoProdutoWindow::paraLogica();
    m_logica.w_Quantidade = w_Quantidade->text();
    m_logica.w_Ano = QString::number(w_Ano->value());
}

void TUltimasComprasWindow::AtualizaRelatorio()
{
    paraLogica();
    // After a refused update the charts keep showing the previous results, which are still open in
    // the logic.
    if (m_logica.AtualizaRelatorio())
        desenha();
}

void TUltimasComprasWindow::AlternaGrafico(QChartView *grafico)
{
    // While one chart is alone, the next call restores all three whichever chart is passed. A null
    // `m_sozinho` means that all are shown.
    m_sozinho = m_sozinho ? nullptr : grafico;
    for (QChartView *v : {GraficoCusto, GraficoConsumo, GraficoCompras})
        v->setVisible(!m_sozinho || v == m_sozinho);
}

// Rebuilds the three charts from the open datasets. It runs no query, so it can be called again at
// any time after the widgets exist.
void TUltimasComprasWindow::desenha()
{
    // Serves both monthly datasets, so each must offer the fields MES and QTDE.
    const auto pontos = [](Dataset &ds) {
        QList<TGraficoConsumo::Ponto> p;
        if (!ds.active())
            return p;
        for (ds.first(); !ds.eof(); ds.next())
            p.append({ds.fieldByName("MES").asString(),
                      ds.fieldByName("QTDE").asDecimal().toDouble()});
        ds.first();
        return p;
    };
    // The purchases chart follows the chosen kind; the consumption chart below is drawn as columns
    // whatever the choice.
    TGraficoConsumoWindow::MontaGrafico(*GraficoCompras->chart(), m_logica.tipo, pontos(m_logica.Consumo2),
                                        QColor(0, 128, 0));
    TGraficoConsumoWindow::MontaGrafico(*GraficoConsumo->chart(), TGraficoConsumo::Tipo::Colunas,
                                        pontos(m_logica.Consumo), QColor(0, 0, 255));

    QChart &custo = *GraficoCusto->chart();
    // removeAllSeries() deletes the series, but removeAxis() hands the axis back to the caller.
    // Without the delete, each redraw would leave two axes behind.
    custo.removeAllSeries();
    for (QAbstractAxis *eixo : custo.axes())
        custo.removeAxis(eixo), delete eixo;
    auto *linha = new QLineSeries;
    double maximo = 0;
    const auto custos = m_logica.Custos();
    for (const auto &c : custos) {
        // QDateTimeAxis places points by milliseconds since the epoch, so the date is converted to
        // that scale.
        linha->append(double(c.data.toMSecsSinceEpoch()), c.unitario);
        maximo = std::max(maximo, c.unitario);
    }
    linha->setPointsVisible(true);
    linha->setPointLabelsVisible(true);
    linha->setPointLabelsFormat(QStringLiteral("@yPoint"));
    linha->setColor(QColor(200, 0, 0));
    custo.addSeries(linha);
    auto *datas = new QDateTimeAxis;
    datas->setFormat(QStringLiteral("dd/MM/yy"));
    datas->setTickCount(5);
    // Without purchases there is no first or last date to build on, so the axis shows the last 30
    // days. Otherwise the range relies on Custos() returning the oldest purchase first.
    if (custos.isEmpty()) {
        const QDate hoje = QDate::currentDate();
        datas->setRange(QDateTime(hoje.addDays(-30), QTime(0, 0)), QDateTime(hoje, QTime(0, 0)));
    } else {
        // A single purchase still gets an axis a few days wide around it.
        datas->setRange(custos.first().data.addDays(-3), custos.last().data.addDays(3));
    }
    auto *valores = new QValueAxis;
    // A fifth of headroom leaves space for the labels above the highest point: a maximum of 50
    // gives an axis up to 60. With no positive cost the axis runs to 1, avoiding an empty range.
    valores->setRange(0, maximo > 0 ? maximo * 1.2 : 1);
    custo.addAxis(datas, Qt::AlignBottom);
    custo.addAxis(valores, Qt::AlignLeft);
    // The series can be attached only once it and the axes belong to the chart, hence the order of
    // these calls.
    linha->attachAxis(datas);
    linha->attachAxis(valores);
}
