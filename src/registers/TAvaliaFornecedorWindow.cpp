/*
 * Builds the supplier evaluation screen and carries values between its widgets and m_logica, which
 * holds the choices and the datasets. A refresh or a change to the month or year tab first copies
 * the boxes with paraLogica and then runs the query in m_logica; the pie and the month chart are
 * redrawn afterwards, while the grids are bound to the datasets directly. The current row of the
 * ranking decides which supplier the month chart shows. Showing the window reloads the stock list
 * and returns to the first tab.
 */
#include "registers/TAvaliaFornecedorWindow.h"

#include "base/ControleDeErro.h"
#include "core/TSGBD.h"
#include "graficos/GraficoRelatorio.h"
#include "report/ReportDocument.h"
#include "report/ReportPreviewWindow.h"
#include "ui/CaixaInteiro.h"
#include "ui/DBGrid.h"
#include "ui/FuncoesTela.h"

#include <QButtonGroup>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The ranking grids' odd rows: light green (15138790 as the designer stored it).
const QColor VerdeClaro(230, 255, 230);

// Turns the (label, value) pairs of m_logica into chart points, keeping their order, so pie slices
// follow the ranking grid and months follow the dataset. An empty list gives a chart with no
// points.
QList<GraficoRelatorio::Ponto> pontos(const QList<QPair<QString, double>> &valores)
{
    QList<GraficoRelatorio::Ponto> p;
    for (const auto &[rotulo, valor] : valores)
        p.append({rotulo, valor});
    return p;
}

} // namespace

// m_logica is created in the initializer list because the body depends on it: the boxes take their
// first texts from its members and the three grids receive pointers to its datasets. Those
// datasets must stay at the same address while the grids are in use, so m_logica is not to be
// replaced later.
TAvaliaFornecedorWindow::TAvaliaFornecedorWindow(QWidget *parent)
    : QWidget(parent),
      m_logica(std::make_unique<TAvaliaFornecedor>())
{
    setObjectName(QStringLiteral("AvaliaFornecedor"));
    setWindowTitle(QStringLiteral("Avaliação de Fornecedor"));
    auto *raiz = new QVBoxLayout(this);

    PainelTopo = new QWidget;
    auto *topo = new QGridLayout(PainelTopo);
    topo->setContentsMargins(0, 0, 0, 0);
    topo->addWidget(new QLabel(QStringLiteral("Estoque")), 0, 0);
    w_Estoque = new QComboBox;
    w_Estoque->setMinimumWidth(220);
    topo->addWidget(w_Estoque, 1, 0);
    TodosEstoques = new QCheckBox(QStringLiteral("Todos os Estoques?"));
    topo->addWidget(TodosEstoques, 2, 0);
    topo->addWidget(new QLabel(QStringLiteral("De...")), 0, 1);
    topo->addWidget(new QLabel(QStringLiteral("Ate...")), 0, 2);
    w_Data1 = new QDateEdit(QDate::currentDate());
    w_Data2 = new QDateEdit(QDate::currentDate());
    // Both dates start at today, so an untouched period covers a single day. The edits keep dates
    // within 2001 to 2050.
    for (QDateEdit *d : {w_Data1, w_Data2}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setDateRange(QDate(2001, 1, 1), QDate(2050, 12, 31));
    }
    topo->addWidget(w_Data1, 1, 1);
    topo->addWidget(w_Data2, 1, 2);
    topo->addWidget(new QLabel(QStringLiteral("Tipo")), 0, 3);
    w_Tipo = new QComboBox;
    w_Tipo->addItems(TAvaliaFornecedor::Tipos());
    topo->addWidget(w_Tipo, 1, 3);
    topo->addWidget(new QLabel(QStringLiteral(" Quant. de Registros")), 0, 4);
    w_Qtd = new QLineEdit(m_logica->w_Qtd);
    CaixaInteiro::instala(w_Qtd, 0, 999999999, QStringLiteral("Quant. de Registros"));
    w_Qtd->setMaximumWidth(90);
    topo->addWidget(w_Qtd, 1, 4);
    auto *atualiza = new QPushButton(QStringLiteral("Atualizar Relatório"));
    atualiza->setObjectName(QStringLiteral("AtualizaRelatorio"));
    auto *arquivo = new QPushButton(QStringLiteral("&Arquivo"));
    arquivo->setObjectName(QStringLiteral("Arquivo"));
    auto *imprimir = new QPushButton(QStringLiteral("&Imprimir"));
    imprimir->setObjectName(QStringLiteral("Imprimir"));
    topo->addWidget(atualiza, 1, 5);
    topo->addWidget(arquivo, 1, 6);
    topo->addWidget(imprimir, 1, 7);
    topo->setColumnStretch(8, 1);
    raiz->addWidget(PainelTopo);

    TipoGrafico = new QGroupBox(QStringLiteral(" Tipo de Grafico "));
    auto *lt = new QHBoxLayout(TipoGrafico);
    w_TipoGrafico = new QButtonGroup(this);
    // The loop index becomes the button id, and desenhaMeses casts that id to
    // GraficoRelatorio::Tipo. The order of these names must therefore follow that enumeration; a
    // new kind needs its place in both.
    const char *tipos[] = {"Colunas", "Pizza", "Linha", "Area", "Horizontal"};
    for (int i = 0; i < 5; ++i) {
        auto *r = new QRadioButton(QString::fromLatin1(tipos[i]));
        w_TipoGrafico->addButton(r, i);
        lt->addWidget(r);
    }
    // One button has to be checked from the start, since checkedId() returns -1 when none is and
    // desenhaMeses would cast that to a chart kind.
    w_TipoGrafico->button(0)->setChecked(true);
    lt->addStretch(1);
    raiz->addWidget(TipoGrafico);

    Paginas = new QTabWidget;
    auto *todos = new QWidget;
    auto *ltodos = new QVBoxLayout(todos);
    auto *divisao = new QHBoxLayout;
    Grade = new DBGrid;
    Grade->setObjectName(QStringLiteral("Grade"));
    Grade->setReadOnly(true);
    Grade->setColumns({QStringLiteral("NOME"), QStringLiteral("VALOR")});
    Grade->setDataset(&m_logica->Consulta);
    PintaGradeZebrada(*Grade, VerdeClaro, palette().color(QPalette::Highlight));
    divisao->addWidget(Grade, 1);
    GraficoPizza = GraficoRelatorio::Vista(QStringLiteral("Distribuição de Compras"));
    divisao->addWidget(GraficoPizza, 1);
    ltodos->addLayout(divisao, 1);
    auto *ltotal = new QHBoxLayout;
    ltotal->addStretch(1);
    ltotal->addWidget(new QLabel(QStringLiteral("Total de Compras:")));
    w_Total = new QLineEdit(m_logica->w_Total);
    w_Total->setReadOnly(true);
    w_Total->setAlignment(Qt::AlignRight);
    w_Total->setMaximumWidth(160);
    ltotal->addWidget(w_Total);
    ltodos->addLayout(ltotal);
    Paginas->addTab(todos, QStringLiteral("Todos"));

    GraficoMes = GraficoRelatorio::Vista(QStringLiteral("Compras por Fornecedor mês a mês"));
    Paginas->addTab(GraficoMes, QStringLiteral("Mês a Mês"));

    auto *porFornecedor = new QWidget;
    auto *lpf = new QVBoxLayout(porFornecedor);
    auto *lano = new QHBoxLayout;
    lano->addWidget(new QLabel(QStringLiteral(" Ano ")));
    w_Ano = new QLineEdit(m_logica->w_Ano);
    CaixaInteiro::instala(w_Ano, 0, 9999, QStringLiteral("Ano"));
    w_Ano->setMaximumWidth(70);
    lano->addWidget(w_Ano);
    lano->addStretch(1);
    lpf->addLayout(lano);
    // Shared by both year grids: name, total and twelve months make 14 columns, and each grid puts
    // its own key in front, FORNECEDOR or GRUPO, for 15.
    QStringList colunas{QStringLiteral("NOME"), QStringLiteral("TOTAL"), QStringLiteral("JANEIRO"),
                        QStringLiteral("FEVEREIRO"), QStringLiteral("MARCO"), QStringLiteral("ABRIL"),
                        QStringLiteral("MAIO"), QStringLiteral("JUNHO"), QStringLiteral("JULHO"),
                        QStringLiteral("AGOSTO"), QStringLiteral("SETEMBRO"), QStringLiteral("OUTUBRO"),
                        QStringLiteral("NOVEMBRO"), QStringLiteral("DEZEMBRO")};
    GradeFornec = new DBGrid;
    GradeFornec->setObjectName(QStringLiteral("GradeFornec"));
    GradeFornec->setReadOnly(true);
    GradeFornec->setColumns(QStringList{QStringLiteral("FORNECEDOR")} + colunas);
    GradeFornec->setDataset(&m_logica->Compras);
    GradeGrupo = new DBGrid;
    GradeGrupo->setObjectName(QStringLiteral("GradeGrupo"));
    GradeGrupo->setReadOnly(true);
    GradeGrupo->setColumns(QStringList{QStringLiteral("GRUPO")} + colunas);
    GradeGrupo->setDataset(&m_logica->ComprasGrupo);
    lpf->addWidget(GradeFornec, 2);
    lpf->addWidget(GradeGrupo, 1);
    Paginas->addTab(porFornecedor, QStringLiteral("Por Fornecedor"));
    raiz->addWidget(Paginas, 1);
    // Hidden by hand because the tab signal is connected further down: adding the first tab
    // already made it current, but MudaPagina was not called for it.
    TipoGrafico->hide();

    connect(atualiza, &QPushButton::clicked, this, [this] { protege([this] { AtualizaRelatorio(); }); });
    connect(arquivo, &QPushButton::clicked, this, [this] { protege([this] { Arquivo(); }); });
    connect(imprimir, &QPushButton::clicked, this, [this] { protege([this] { Imprimir(); }); });
    connect(Paginas, &QTabWidget::currentChanged, this, [this](int p) { protege([this, p] { MudaPagina(p); }); });
    // Another chart kind redraws the months already loaded; the query is not run again.
    connect(w_TipoGrafico, &QButtonGroup::idClicked, this, [this] { desenhaMeses(); });
    connect(w_Ano, &QLineEdit::editingFinished, this, [this] {
        protege([this] {
            m_logica->w_Ano = w_Ano->text();
            m_logica->PorFornecedor();
        });
    });
    connect(Grade->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
        protege([this, coluna] {
            // Grid columns count from 0 and hold NOME and VALOR, while the ranking's select starts
            // with FORNECEDOR. Adding 2 turns a click on column 0 into 2 (the name) and on column
            // 1 into 3 (the value). Changing the grid's columns breaks this sum.
            m_logica->OrdenaPorColuna(coluna + 2);
            desenhaPizza();
        });
    });
    // Stores the stock as soon as it is picked. Index -1, an empty box, is skipped so that the
    // last stock is kept.
    connect(w_Estoque, &QComboBox::currentIndexChanged, this, [this] {
        if (w_Estoque->currentIndex() >= 0)
            m_logica->w_Estoque = w_Estoque->currentData().toInt();
    });
    desenhaPizza();
}

// Members are destroyed in reverse order of declaration, so m_lista, which was built on the
// ranking dataset, goes before m_logica, which owns it.
TAvaliaFornecedorWindow::~TAvaliaFornecedorWindow() = default;

void TAvaliaFornecedorWindow::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    protege([this] {
        m_logica->Ativa();
        Dataset &estoques = m_logica->Estoques;
        // Without the blocker, clear() followed by the first addItem would make item 0 current and
        // fire currentIndexChanged, replacing the stock that Ativa has just set with the first one
        // in the list. The findData below would then select the wrong entry.
        QSignalBlocker bloqueio(w_Estoque);
        w_Estoque->clear();
        for (estoques.first(); !estoques.eof(); estoques.next())
            w_Estoque->addItem(estoques.fieldByName("A_NOME").asString(),
                               estoques.fieldByName("ESTOQUE").asInteger());
        // findData gives -1 when the stock is not in the list. The box then shows no choice and
        // m_logica keeps its number.
        w_Estoque->setCurrentIndex(w_Estoque->findData(m_logica->w_Estoque));
        // Coming back from another tab fires MudaPagina(0), which shows the top panel again and
        // hides the chart kinds.
        Paginas->setCurrentIndex(0);
    });
}

// Must run before the queries that depend on the boxes, as m_logica reads its own members and not
// the widgets. With no stock selected, currentData() would convert to 0, which is itself a stock
// number here, so the previous stock stays instead.
void TAvaliaFornecedorWindow::paraLogica()
{
    TAvaliaFornecedor &l = *m_logica;
    if (w_Estoque->currentIndex() >= 0)
        l.w_Estoque = w_Estoque->currentData().toInt();
    l.TodosEstoques = TodosEstoques->isChecked();
    l.w_Data1 = w_Data1->date();
    l.w_Data2 = w_Data2->date();
    l.w_Tipo = w_Tipo->currentIndex();
    l.w_Qtd = w_Qtd->text();
    l.w_Ano = w_Ano->text();
}

// The order matters: boxes in, ranking run, then the total and the pie read back from the result.
void TAvaliaFornecedorWindow::AtualizaRelatorio()
{
    paraLogica();
    m_logica->AtualizaRelatorio();
    w_Total->setText(m_logica->w_Total);
    desenhaPizza();
}

void TAvaliaFornecedorWindow::Arquivo()
{
    m_logica->ExportaPlanilha();
}

// Runs the ranking with the boxes as they are now, so the filter lines and the rows printed come
// from the same choices. The list object is made once and reused, but its filter lines are set
// again on each call.
ReportDocument TAvaliaFornecedorWindow::PreparaLista()
{
    AtualizaRelatorio();
    if (!m_lista)
        m_lista = std::make_unique<TListaAvaliaFornecedor>(m_logica->Consulta, m_logica->dados());
    m_lista->Filtro(m_logica->LinhasFiltro());
    ReportDocument doc = m_lista->prepare();
    // Puts the ranking on its first row, wherever prepare() left it, since the current row is the
    // supplier used by the month tab.
    m_logica->Consulta.first();
    return doc;
}

void TAvaliaFornecedorWindow::Imprimir()
{
    ReportPreviewWindow::preview(PreparaLista(), this);
}

// Page numbers follow the addTab order: 0 the ranking, 1 the months, 2 the years. Page 2 hides the
// top panel because it has its own year box. Inserting a tab means renumbering here.
void TAvaliaFornecedorWindow::MudaPagina(int pagina)
{
    PainelTopo->setVisible(pagina != 2);
    TipoGrafico->setVisible(pagina == 1);
    if (pagina == 1) {
        // Picks up a date changed since the last ranking: the chart uses the year of the second
        // date, while the supplier still comes from the current ranking row.
        paraLogica();
        m_logica->MesAMes();
        desenhaMeses();
    } else if (pagina == 2) {
        paraLogica();
        m_logica->PorFornecedor();
    }
}

// Also called at the end of the constructor, before a ranking exists, and after each title click,
// because the slices follow the row order.
void TAvaliaFornecedorWindow::desenhaPizza()
{
    GraficoRelatorio::Monta(*GraficoPizza->chart(), GraficoRelatorio::Tipo::Pizza, pontos(m_logica->Distribuicao()),
                            QColor(0, 0, 255), {}, GraficoRelatorio::Marcas::Percentual);
}

void TAvaliaFornecedorWindow::desenhaMeses()
{
    GraficoRelatorio::Monta(*GraficoMes->chart(), GraficoRelatorio::Tipo(w_TipoGrafico->checkedId()),
                            pontos(m_logica->Meses()), QColor(0, 128, 0));
}
