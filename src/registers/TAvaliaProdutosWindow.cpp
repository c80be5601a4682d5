/*
 * Builds the product evaluation screen and moves data between its boxes and the TAvaliaProdutos
 * object in m_logica, which runs the ranking and the analyses. The constructor creates the widgets
 * from the logic's starting texts, connects the signals and then fills the class and cost-centre
 * lists. A run goes one way: paraLogica copies the boxes into the logic, the logic rebuilds
 * Consulta, and the total, the SQL text and the pie are read back. Printing repeats that run
 * first, so the paper follows the boxes as they stand. The analysis buttons and the title clicks
 * do not copy the boxes, so they work with what the last run handed over.
 */
#include "registers/TAvaliaProdutosWindow.h"

#include "base/ControleDeErro.h"
#include "core/TSGBD.h"
#include "graficos/GraficoRelatorio.h"
#include "report/ReportDocument.h"
#include "report/ReportPreviewWindow.h"
#include "ui/CaixaInteiro.h"
#include "ui/DBGrid.h"
#include "ui/FuncoesTela.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLegend>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The ranking grid's odd rows: light green (15138790 as the designer stored it).
const QColor VerdeClaro(230, 255, 230);

// The limits 0 and 999999999 keep the number inside a 32-bit int, the type the logic stores these
// parameters in. The box is returned without a parent; the group box that owns the layout takes it
// over when it is added there.
QLineEdit *numero(const QString &texto, int largura, const QString &rotulo)
{
    auto *e = new QLineEdit(texto);
    CaixaInteiro::instala(e, 0, 999999999, rotulo);
    e->setMaximumWidth(largura);
    return e;
}

} // namespace

// The logic is created before any widget because the boxes copy their first texts from it and the
// grid is tied to its dataset. Signals are connected after the starting states are set, so setting
// those states triggers no slot.
TAvaliaProdutosWindow::TAvaliaProdutosWindow(QWidget *parent)
    : QWidget(parent),
      m_logica(std::make_unique<TAvaliaProdutos>())
{
    setObjectName(QStringLiteral("AvaliaProdutos"));
    setWindowTitle(QStringLiteral("Avaliação de Produtos"));
    TAvaliaProdutos &l = *m_logica;
    auto *raiz = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;

    auto *intervalo = new QGroupBox(QStringLiteral(" Intervalo de Tempo "));
    auto *li = new QGridLayout(intervalo);
    QStringList meses, anos;
    for (int m = 1; m <= 12; ++m)
        meses << QString::number(m);
    // The list ends at the year in which the window is created: opened in 2024 it runs from 1997
    // to 2024, 28 entries. A window left open over New Year does not gain the new year.
    for (int a = 1997; a <= QDate::currentDate().year(); ++a)
        anos << QString::number(a);
    // A fixed list selects the entry whose text is exactly `atual`, so the logic must give months
    // without a leading zero, "3" and not "03". A text that is not in the list leaves the first
    // entry selected.
    const auto combo = [](const QStringList &itens, const QString &atual) {
        auto *c = new QComboBox;
        c->addItems(itens);
        c->setCurrentText(atual);
        return c;
    };
    w_Mes1 = combo(meses, l.w_Mes1);
    w_Ano1 = combo(anos, l.w_Ano1);
    w_Mes2 = combo(meses, l.w_Mes2);
    w_Ano2 = combo(anos, l.w_Ano2);
    li->addWidget(new QLabel(QStringLiteral("Inicio")), 0, 0);
    li->addWidget(w_Mes1, 0, 1);
    li->addWidget(w_Ano1, 0, 2);
    li->addWidget(new QLabel(QStringLiteral("Fim")), 1, 0);
    li->addWidget(w_Mes2, 1, 1);
    li->addWidget(w_Ano2, 1, 2);
    topo->addWidget(intervalo);

    auto *unidades = new QGroupBox(QStringLiteral("Unidades de Estoque "));
    auto *lu = new QGridLayout(unidades);
    w_Stok1 = numero(l.w_Stok1, 80, QStringLiteral("Incial"));
    w_Stok2 = numero(l.w_Stok2, 80, QStringLiteral("Final"));
    lu->addWidget(new QLabel(QStringLiteral("Incial")), 0, 0);
    lu->addWidget(w_Stok1, 0, 1);
    lu->addWidget(new QLabel(QStringLiteral("Final")), 1, 0);
    lu->addWidget(w_Stok2, 1, 1);
    topo->addWidget(unidades);

    auto *tipos = new QGroupBox(QStringLiteral("Tipos de Produtos "));
    auto *lt = new QVBoxLayout(tipos);
    TudoClasse = new QCheckBox(QStringLiteral("Tudo"));
    TudoClasse->setChecked(true);
    w_Classe = new QComboBox;
    w_Classe->setMinimumWidth(200);
    // The check box is ticked before its signal is connected, so the combo has to be disabled by
    // hand here to agree with it.
    w_Classe->setEnabled(false);
    lt->addWidget(TudoClasse);
    lt->addWidget(w_Classe);
    topo->addWidget(tipos);

    auto *quant = new QGroupBox(QStringLiteral(" Quant. de Registros"));
    auto *lq = new QVBoxLayout(quant);
    w_Qtd = numero(l.w_Qtd, 90, QStringLiteral("Quant. de Registros"));
    lq->addWidget(w_Qtd);
    topo->addWidget(quant);

    auto *centro = new QGroupBox(QStringLiteral(" Centro de Custo "));
    auto *lc = new QVBoxLayout(centro);
    TudoCCusto = new QCheckBox(QStringLiteral("Tudo"));
    TudoCCusto->setChecked(true);
    w_CCusto = new QComboBox;
    w_CCusto->setMinimumWidth(200);
    // Same starting state as the class combo: ticked box, disabled list, set by hand because the
    // signal is connected further down.
    w_CCusto->setEnabled(false);
    lc->addWidget(TudoCCusto);
    lc->addWidget(w_CCusto);
    topo->addWidget(centro);

    auto *gerar = new QGroupBox(QStringLiteral(" Gerar Relatório "));
    auto *lg = new QGridLayout(gerar);
    // Visible texts are read as UTF-8 because they carry accents; the object names are plain
    // ASCII, so Latin-1 is enough.
    const auto botao = [&](const char *texto, const char *nome, int linha, int coluna) {
        auto *b = new QPushButton(QString::fromUtf8(texto));
        b->setObjectName(QString::fromLatin1(nome));
        lg->addWidget(b, linha, coluna);
        return b;
    };
    // The quick buttons share row 2 of the same grid, under the two rows of large buttons, so only
    // the column is chosen here.
    const auto rapido = [&](const char *dica, const char *nome, const char *texto, int coluna) {
        auto *b = new QToolButton;
        b->setText(QString::fromUtf8(texto));
        b->setToolTip(QString::fromUtf8(dica));
        b->setObjectName(QString::fromLatin1(nome));
        lg->addWidget(b, 2, coluna);
        return b;
    };
    QPushButton *atualiza = botao("Atualizar Relatório", "AtualizaRelatorio", 0, 0);
    QPushButton *imprimir = botao("Imprimir", "Imprimir", 0, 1);
    QPushButton *ficha = botao("Ficha de Custo Médio", "FichaCustoMedio", 1, 0);
    QToolButton *consumo = rapido("Mostrar Grafico de Consumo", "GraficoConsumo", "Consumo", 0);
    QToolButton *compras = rapido("Ultimas Compras", "UltimasCompras", "Compras", 1);
    QToolButton *saldo = rapido("Acompanhamento de Saldo", "AcompanhamentoSaldo", "Saldo", 2);
    topo->addWidget(gerar);
    topo->addStretch(1);
    raiz->addLayout(topo);

    Paginas = new QTabWidget;
    auto *geral = new QWidget;
    auto *lgeral = new QVBoxLayout(geral);
    auto *divisao = new QHBoxLayout;
    Grade = new DBGrid;
    Grade->setObjectName(QStringLiteral("Grade"));
    Grade->setReadOnly(true);
    // The order of these columns is repeated in the list used by the title click below. Changing
    // one without the other would sort by the wrong field.
    Grade->setColumns({QStringLiteral("NUMERO"), QStringLiteral("NOME"), QStringLiteral("QUANTIDADE"),
                       QStringLiteral("VALOR")});
    // The grid keeps working on the dataset inside m_logica, so the logic object must not be
    // replaced while the window is in use.
    Grade->setDataset(&l.Consulta);
    PintaGradeZebrada(*Grade, VerdeClaro, palette().color(QPalette::Highlight));
    // Stretch 3 against 2: of 1000 free pixels the grid gets about 600 and the pie 400.
    divisao->addWidget(Grade, 3);
    GraficoPizza = GraficoRelatorio::Vista(QStringLiteral("Distribuição de Compras por Produtos"));
    divisao->addWidget(GraficoPizza, 2);
    lgeral->addLayout(divisao, 1);
    auto *ltotal = new QHBoxLayout;
    ltotal->addStretch(1);
    ltotal->addWidget(new QLabel(QStringLiteral("Total de Compras:")));
    w_Total = new QLineEdit(l.w_Total);
    w_Total->setReadOnly(true);
    w_Total->setAlignment(Qt::AlignRight);
    w_Total->setMaximumWidth(180);
    ltotal->addWidget(w_Total);
    lgeral->addLayout(ltotal);
    Paginas->addTab(geral, QStringLiteral("Geral"));
    w_SQL = new QPlainTextEdit;
    w_SQL->setReadOnly(true);
    Paginas->addTab(w_SQL, QStringLiteral("SQL"));
    raiz->addWidget(Paginas, 1);

    // Unticking "Tudo" opens the list for a choice. The chosen entry stays selected when the box
    // is ticked again, and paraLogica hands over both values either way.
    connect(TudoClasse, &QCheckBox::toggled, w_Classe, [this](bool tudo) { w_Classe->setEnabled(!tudo); });
    connect(TudoCCusto, &QCheckBox::toggled, w_CCusto, [this](bool tudo) { w_CCusto->setEnabled(!tudo); });
    // The slots run inside protege, so new buttons should be connected in the same way. The
    // analyses get this window as parent, and their true or false result is not needed here.
    connect(atualiza, &QPushButton::clicked, this, [this] { protege([this] { AtualizaRelatorio(); }); });
    connect(imprimir, &QPushButton::clicked, this, [this] { protege([this] { Imprimir(); }); });
    connect(ficha, &QPushButton::clicked, this, [this] { protege([this] { m_logica->FichaCustoMedio(this); }); });
    connect(consumo, &QToolButton::clicked, this, [this] { protege([this] { m_logica->GraficoConsumo(this); }); });
    connect(compras, &QToolButton::clicked, this, [this] { protege([this] { m_logica->UltimasCompras(this); }); });
    connect(saldo, &QToolButton::clicked, this, [this] { protege([this] { m_logica->AcompanhamentoSaldo(this); }); });
    connect(Grade->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
        protege([this, coluna] {
            // The column number is the header's logical index, so it still names the same field if
            // the user drags columns about. Column 3 gives VALOR; an index outside the list gives
            // an empty field name.
            static const QStringList campos{QStringLiteral("NUMERO"), QStringLiteral("NOME"),
                                            QStringLiteral("QUANTIDADE"), QStringLiteral("VALOR")};
            m_logica->OrdenaPorCampo(campos.value(coluna));
            // The pie takes its slices in the grid's order, so a new sort has to redraw it too.
            desenhaPizza();
        });
    });

    // The lists are loaded last, when both combos exist, and inside protege like the slots.
    protege([this] { carregaListas(); });
    desenhaPizza();
}

// Members are destroyed in reverse order of declaration: m_lista, built over the logic's Consulta,
// goes before m_logica, which owns that dataset.
TAvaliaProdutosWindow::~TAvaliaProdutosWindow() = default;

// Opens the two lists through the logic and fills the combos from them. The combo shows the name
// and carries the code as item data, which paraLogica reads back, so two entries with the same
// name remain distinct.
void TAvaliaProdutosWindow::carregaListas()
{
    m_logica->Abre();
    const auto enche = [](QComboBox *c, Dataset &ds, const QString &chave, const QString &nome) {
        c->clear();
        for (ds.first(); !ds.eof(); ds.next())
            c->addItem(ds.fieldByName(nome).asString(), ds.fieldByName(chave).asInteger());
        // The loop leaves the dataset past its last row; this puts it back on the first.
        ds.first();
    };
    enche(w_Classe, m_logica->Classes, QStringLiteral("CLASSE"), QStringLiteral("NOME"));
    enche(w_CCusto, m_logica->Custos, QStringLiteral("CCUSTO"), QStringLiteral("A_NOME"));
}

// Copies the boxes as typed; checking the texts is left to the logic's run. Any new box that
// should affect the ranking must be copied here, since this is the one place where the screen
// reaches the logic.
void TAvaliaProdutosWindow::paraLogica()
{
    TAvaliaProdutos &l = *m_logica;
    l.w_Mes1 = w_Mes1->currentText();
    l.w_Ano1 = w_Ano1->currentText();
    l.w_Mes2 = w_Mes2->currentText();
    l.w_Ano2 = w_Ano2->currentText();
    l.w_Stok1 = w_Stok1->text();
    l.w_Stok2 = w_Stok2->text();
    l.TudoClasse = TudoClasse->isChecked();
    // An empty combo has no current data, and the invalid QVariant converts to 0.
    l.w_Classe = w_Classe->currentData().toInt();
    l.w_Qtd = w_Qtd->text();
    l.TudoCCusto = TudoCCusto->isChecked();
    l.w_CCusto = w_CCusto->currentData().toInt();
}

// The boxes must be copied before the run and the results read after it. If the run throws, the
// lines after it are skipped and the total, the SQL page and the pie keep showing the previous
// result.
void TAvaliaProdutosWindow::AtualizaRelatorio()
{
    paraLogica();
    m_logica->AtualizaRelatorio();
    w_Total->setText(m_logica->w_Total);
    w_SQL->setPlainText(m_logica->w_SQL.join(u'\n'));
    desenhaPizza();
}

ReportDocument TAvaliaProdutosWindow::PreparaLista()
{
    AtualizaRelatorio();
    if (!m_lista)
        m_lista = std::make_unique<TListaAvaliaProduto>(m_logica->Consulta, m_logica->dados());
    // The printed list is reused from one printing to the next, so the filter lines have to be
    // renewed each time or the paper would show those of an earlier run.
    m_lista->Filtro(m_logica->LinhasFiltro());
    ReportDocument doc = m_lista->prepare();
    // The document is already built at this point; going back to the first row leaves the grid at
    // the top of the ranking.
    m_logica->Consulta.first();
    return doc;
}

void TAvaliaProdutosWindow::Imprimir()
{
    ReportPreviewWindow::preview(PreparaLista(), this);
}

void TAvaliaProdutosWindow::desenhaPizza()
{
    QList<GraficoRelatorio::Ponto> pontos;
    // Each row becomes one slice labelled with the product code, not the name. The existing chart
    // is filled again instead of being replaced, so the view stays the same object.
    for (const auto &[codigo, valor] : m_logica->Distribuicao())
        pontos.append({codigo, valor});
    GraficoRelatorio::Monta(*GraficoPizza->chart(), GraficoRelatorio::Tipo::Pizza, pontos, QColor(0, 0, 255), {},
                            GraficoRelatorio::Marcas::Percentual);
}
