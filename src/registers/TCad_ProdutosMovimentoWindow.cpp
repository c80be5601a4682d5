/*
 * Shows a product's stock movement: a row of filters, three read-only grids on tabs and a monthly
 * chart. The filter values belong to TCad_Produtos; mostraFiltros copies them to the boxes and
 * leFiltros copies them back. A tab change or a click on the refresh button reads the boxes, runs
 * the register's method under protege and then redraws the chart. Two flags mark changes made by
 * code, so that they are not taken for the user's. The stock and cost-centre boxes stay empty
 * until mostra(true) fills them.
 */
#include "registers/TCad_ProdutosMovimentoWindow.h"

#include "base/ControleDeErro.h"
#include "core/FuncoesData.h"
#include "graficos/GraficoRelatorio.h"
#include "registers/TCad_Produtos.h"
#include "report/ReportPreviewWindow.h"
#include "registers/TRelentradaProd.h"
#include "ui/DBGrid.h"
#include "ui/FuncoesTela.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The box belongs to pai, which deletes it. The minimum of 16 characters gives it a usable width
// while its list is still empty.
QComboBox *lista(QWidget *pai, const char *nome)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->setMinimumContentsLength(16);
    return c;
}

QDateEdit *caixaData(QWidget *pai, const char *nome)
{
    auto *d = new QDateEdit(pai);
    d->setObjectName(QString::fromLatin1(nome));
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    return d;
}

// findData gives -1 when no entry carries the key, and the box then keeps its selection. With
// entries 1, 2 and 5 and chave 3, nothing moves and the register keeps its 3.
void escolhe(QComboBox *c, int chave)
{
    const int i = c->findData(chave);
    if (i >= 0)
        c->setCurrentIndex(i);
}

} // namespace

// The signals are connected last, so filling the interval box and creating the date boxes write
// nothing to the register. The register is held by reference and must outlive this widget.
TCad_ProdutosMovimentoWindow::TCad_ProdutosMovimentoWindow(TCad_Produtos &logica, QWidget *parent)
    : QWidget(parent), m_logica(logica)
{
    auto *layout = new QVBoxLayout(this);
    auto *filtros = new QHBoxLayout;

    auto *periodo = new QGroupBox(QStringLiteral("Intervalo de Data"), this);
    auto *pl = new QHBoxLayout(periodo);
    m_intervalo = lista(periodo, "Intervalo");
    m_intervalo->addItems(TextosIntervalo());
    m_de = caixaData(periodo, "w_De");
    m_ate = caixaData(periodo, "w_Ate");
    pl->addWidget(new QLabel(QStringLiteral("Intervalo"), periodo));
    pl->addWidget(m_intervalo);
    pl->addWidget(new QLabel(QStringLiteral("De"), periodo));
    pl->addWidget(m_de);
    pl->addWidget(new QLabel(QStringLiteral("Até"), periodo));
    pl->addWidget(m_ate);
    filtros->addWidget(periodo);

    auto *estoques = new QGroupBox(QStringLiteral("Unidades do Estoque"), this);
    auto *el = new QHBoxLayout(estoques);
    m_estoque1 = lista(estoques, "Estoque1");
    m_estoque2 = lista(estoques, "Estoque2");
    el->addWidget(new QLabel(QStringLiteral("Incial"), estoques));
    el->addWidget(m_estoque1);
    el->addWidget(new QLabel(QStringLiteral("Final"), estoques));
    el->addWidget(m_estoque2);
    filtros->addWidget(estoques);

    auto *custos = new QGroupBox(QStringLiteral("Centro de Custos"), this);
    auto *cl = new QHBoxLayout(custos);
    m_custo1 = lista(custos, "CCusto1");
    m_custo2 = lista(custos, "CCusto2");
    cl->addWidget(new QLabel(QStringLiteral("Inicial"), custos));
    cl->addWidget(m_custo1);
    cl->addWidget(new QLabel(QStringLiteral("Final"), custos));
    cl->addWidget(m_custo2);
    filtros->addWidget(custos);
    filtros->addStretch(1);
    layout->addLayout(filtros);

    auto *acoes = new QHBoxLayout;
    m_todos = new QCheckBox(this);
    m_todos->setObjectName(QStringLiteral("cbTodosMovimentos"));
    m_tipo = lista(this, "TipoMovimento");
    // Starts disabled to match the unticked m_todos; the toggled handler below switches the two
    // together.
    m_tipo->setEnabled(false);
    m_tipo->setMinimumContentsLength(24);
    m_exibirGrafico = new QCheckBox(QStringLiteral("Exibir Grafico"), this);
    m_semEmprestimos = new QCheckBox(QStringLiteral("Retirar Pag. Empréstimos"), this);
    auto *atualizar = new QPushButton(QStringLiteral("Atualizar Dados"), this);
    atualizar->setObjectName(QStringLiteral("AtualGrafico"));
    auto *imprimir = new QPushButton(QStringLiteral("Imprimir"), this);
    imprimir->setToolTip(QStringLiteral("Imprimir Relação de Entradas."));
    // The list type is spelled out because the widgets have different pointer types, from which
    // the loop could not deduce a common one.
    for (QWidget *w : std::initializer_list<QWidget *>{m_todos, m_tipo, m_exibirGrafico, m_semEmprestimos, atualizar, imprimir})
        acoes->addWidget(w);
    acoes->addStretch(1);
    layout->addLayout(acoes);

    m_abas = new QTabWidget(this);
    m_abas->setObjectName(QStringLiteral("PageControl2"));
    // listas, colunas and titulos share one order, and the tab index is cast to TCad_Produtos::Aba
    // in abaMudou and atualizaGrafico. eventFilter also counts on 1 being the exits and 2 the
    // returns. Reorder them together or not at all.
    Dataset *listas[3] = {&m_logica.Entradas, &m_logica.Saidas, &m_logica.Devolucao};
    const QStringList colunas[3] = {
        {QStringLiteral("NOME"), QStringLiteral("CLIFOR"), QStringLiteral("LOTE"), QStringLiteral("VALIDADE"),
         QStringLiteral("QUANT"), QStringLiteral("UNITARIO"), QStringLiteral("DESCONTO"), QStringLiteral("IPI"),
         QStringLiteral("UNITARIOCALC"), QStringLiteral("ENTRADA"), QStringLiteral("LIQUIDO"), QStringLiteral("DATA"),
         QStringLiteral("STOK"), QStringLiteral("CCUSTO"), QStringLiteral("DESCRICAO"), QStringLiteral("SEQUENCIA"),
         QStringLiteral("SALDO_RASTREADO"), QStringLiteral("DATA1")},
        {QStringLiteral("SEQUENCIA"), QStringLiteral("CODSAIDA"), QStringLiteral("QUANTIDADE"), QStringLiteral("DATA"),
         QStringLiteral("MOVSTOK"), QStringLiteral("NOMETIPO"), QStringLiteral("CODIGOINT"), QStringLiteral("CCUSTO"),
         QStringLiteral("A_NOME"), QStringLiteral("LOTE"), QStringLiteral("VALIDADE"), QStringLiteral("CODIGOBARRA"),
         QStringLiteral("DATAUSER1")},
        {QStringLiteral("SEQUENCIA"), QStringLiteral("CODDEV"), QStringLiteral("QUANTIDADE"), QStringLiteral("DATA"),
         QStringLiteral("HORA"), QStringLiteral("CODIGOINT"), QStringLiteral("STOK"), QStringLiteral("TIPODEV"),
         QStringLiteral("NOMETIPO"), QStringLiteral("CCUSTO"), QStringLiteral("A_NOME"), QStringLiteral("LOTE"),
         QStringLiteral("VALIDADE"), QStringLiteral("CODIGOBARRA")},
    };
    const char *titulos[3] = {"Entradas", "Saidas", "Devoluções"};
    for (int i = 0; i < 3; ++i) {
        m_grades[i] = new DBGrid(m_abas);
        m_grades[i]->setObjectName(QStringLiteral("GridMovimento%1").arg(i));
        m_grades[i]->setDataset(listas[i]);
        m_grades[i]->setColumns(colunas[i]);
        m_grades[i]->setReadOnly(true);
        PintaGradeZebrada(*m_grades[i]);
        // The entry grid, index 0, is left out, so eventFilter does not turn Ctrl+Delete into a
        // deletion there.
        if (i > 0)
            m_grades[i]->installEventFilter(this);
        m_abas->addTab(m_grades[i], QString::fromUtf8(titulos[i]));
    }
    layout->addWidget(m_abas, 2);
    m_grafico = GraficoRelatorio::Vista(QString());
    m_grafico->setParent(this);
    m_grafico->setObjectName(QStringLiteral("Grafico"));
    m_grafico->setMinimumHeight(220);
    m_grafico->setVisible(false);
    layout->addWidget(m_grafico, 1);

    // activated comes from the user's choice and not from a change made by code, so no flag is
    // needed here. mostraFiltros then shows the period that the register holds after the call.
    connect(m_intervalo, &QComboBox::activated, this, [this](int i) {
        m_logica.w_IntervaloChange(i);
        mostraFiltros();
    });
    // mostraFiltros also sets off these two handlers, but they then write back the date that was
    // just read from the register.
    connect(m_de, &QDateEdit::dateChanged, this, [this](const QDate &d) { m_logica.De = d; });
    connect(m_ate, &QDateEdit::dateChanged, this, [this](const QDate &d) { m_logica.Ate = d; });
    // Each box is paired with the register member it writes, as a pointer to member. Choosing an
    // entry with key 5 in m_estoque2 sets EstoqueAte to 5.
    for (auto [caixa, alvo] : {std::pair{m_estoque1, &TCad_Produtos::EstoqueDe}, std::pair{m_estoque2, &TCad_Produtos::EstoqueAte},
                               std::pair{m_custo1, &TCad_Produtos::CustoDe}, std::pair{m_custo2, &TCad_Produtos::CustoAte}})
        connect(caixa, &QComboBox::currentIndexChanged, this, [this, caixa, alvo](int i) {
            // clear() reports index -1, whose missing data would be read as key 0. The first
            // addItem to an empty box selects that entry by itself, which would replace the
            // register's stored choice if m_enchendo were not set.
            if (i >= 0 && !m_enchendo)
                m_logica.*alvo = caixa->itemData(i).toInt();
        });
    connect(m_todos, &QCheckBox::toggled, this, [this](bool on) {
        m_logica.cbTodosMovimentosClick(on);
        m_tipo->setEnabled(on);
    });
    // toggled comes after the state has changed, so atualizaGrafico sees the new value: ticking
    // draws the chart, unticking just hides it.
    connect(m_exibirGrafico, &QCheckBox::toggled, this, [this](bool on) {
        m_grafico->setVisible(on);
        atualizaGrafico();
    });
    connect(m_abas, &QTabWidget::currentChanged, this, &TCad_ProdutosMovimentoWindow::abaMudou);
    connect(atualizar, &QPushButton::clicked, this, [this] {
        // The movement type and the loans box have no handler of their own. Their values reach the
        // register through leFiltros, so it must run before the query.
        leFiltros();
        ::protege([this] { m_logica.AtualGraficoClick(); });
        atualizaGrafico();
    });
    connect(imprimir, &QPushButton::clicked, this, [this] {
        ::protege([this] {
            // Product number 0 stands for no product, and nothing is printed then.
            if (m_logica.NumeroAtual() != 0)
                ReportPreviewWindow::preview(m_logica.RelEntradaProd().prepare(), this);
        });
    });
    // A list read again by the register redraws the chart without a call from here. It is the open
    // tab's chart that is drawn, whichever list was reset.
    for (Dataset *ds : listas)
        connect(ds, &Dataset::reset, this, [this] { atualizaGrafico(); });
}

// The stock boxes are filled once, while still empty, but the cost centres are refilled on each
// showing, after MovimentoVisivel has run. When the page is hidden, the register is told and the
// boxes keep their contents.
void TCad_ProdutosMovimentoWindow::mostra(bool visivel)
{
    m_enchendo = true;
    if (visivel && m_estoque1->count() == 0) {
        for (const auto &e : m_logica.Estoques) {
            m_estoque1->addItem(e.nome, e.estoque);
            m_estoque2->addItem(e.nome, e.estoque);
        }
    }
    m_enchendo = false;
    if (visivel)
        mostraFiltros();
    ::protege([this, visivel] { m_logica.MovimentoVisivel(visivel); });
    if (!visivel)
        return;
    m_enchendo = true;
    m_custo1->clear();
    m_custo2->clear();
    for (const auto &c : m_logica.CentrosCusto) {
        m_custo1->addItem(c.nome, c.estoque);
        m_custo2->addItem(c.nome, c.estoque);
    }
    m_enchendo = false;
    // Going back to the first tab emits currentChanged if another one was open. The flag makes
    // abaMudou ignore it, so the filters are not read back and PageControl2Change does not run.
    m_mostrando = true;
    m_abas->setCurrentIndex(0);
    m_mostrando = false;
    // Needed a second time: the cost-centre boxes were empty at the first call and now stand on
    // their first entry instead of the register's choice.
    mostraFiltros();
    atualizaGrafico();
}

// Index -1 means a box not filled yet; reading it would overwrite the register's key with 0.
// Testing the first box of a pair is enough, because both are filled in the same loop.
void TCad_ProdutosMovimentoWindow::leFiltros()
{
    m_logica.De = m_de->date();
    m_logica.Ate = m_ate->date();
    if (m_estoque1->currentIndex() >= 0) {
        m_logica.EstoqueDe = m_estoque1->currentData().toInt();
        m_logica.EstoqueAte = m_estoque2->currentData().toInt();
    }
    if (m_custo1->currentIndex() >= 0) {
        m_logica.CustoDe = m_custo1->currentData().toInt();
        m_logica.CustoAte = m_custo2->currentData().toInt();
    }
    m_logica.TipoMovimento = m_tipo->currentText();
    m_logica.RetirarPagEmprestimos = m_semEmprestimos->isChecked();
}

// The type list is rebuilt each time. If TipoMovimento is not among the new entries,
// setCurrentText finds no match and the first entry stays selected. The loans box is not set here,
// since its value goes from the box to the register alone.
void TCad_ProdutosMovimentoWindow::mostraFiltros()
{
    m_de->setDate(m_logica.De);
    m_ate->setDate(m_logica.Ate);
    escolhe(m_estoque1, m_logica.EstoqueDe);
    escolhe(m_estoque2, m_logica.EstoqueAte);
    escolhe(m_custo1, m_logica.CustoDe);
    escolhe(m_custo2, m_logica.CustoAte);
    m_tipo->clear();
    m_tipo->addItems(m_logica.TiposMovimento);
    m_tipo->setCurrentText(m_logica.TipoMovimento);
}

// The filters are stored before the register handles the new tab, then shown again in case it
// changed them.
void TCad_ProdutosMovimentoWindow::abaMudou(int aba)
{
    if (m_mostrando)
        return;
    leFiltros();
    ::protege([this, aba] { m_logica.PageControl2Change(TCad_Produtos::Aba(aba)); });
    mostraFiltros();
    atualizaGrafico();
}

void TCad_ProdutosMovimentoWindow::atualizaGrafico()
{
    if (!m_exibirGrafico->isChecked())
        return;
    static const char *const meses[12] = {"Jan", "Fev", "Mar", "Abr", "Mai", "Jun",
                                          "Jul", "Ago", "Set", "Out", "Nov", "Dez"};
    const auto aba = TCad_Produtos::Aba(m_abas->currentIndex());
    // Declared outside the guarded block: if Meses fails, the list stays empty and the chart is
    // drawn without columns.
    QList<GraficoRelatorio::Ponto> pontos;
    ::protege([&] {
        // Must hold at least twelve values with January first, because index 0 is labelled "Jan"
        // and index 11 "Dez".
        const QList<double> valores = m_logica.Meses(aba);
        for (int m = 0; m < 12; ++m)
            pontos.push_back({QString::fromLatin1(meses[m]), valores[m]});
    });
    const QColor cores[3] = {QColor(0, 128, 0), QColor(192, 0, 0), QColor(0, 0, 192)};
    // The title takes its year from De, so a period that crosses New Year is titled with its first
    // year.
    m_grafico->chart()->setTitle(QStringLiteral("%1 - %2").arg(m_abas->tabText(m_abas->currentIndex())).arg(m_logica.De.year()));
    GraficoRelatorio::Monta(*m_grafico->chart(), GraficoRelatorio::Tipo::Colunas, pontos, cores[int(aba)]);
}

// Ctrl+Delete on the exit or return grid is consumed even when the list is closed or empty, so the
// grid does not handle the key as well. Other modifiers held along with Ctrl do not prevent the
// match.
bool TCad_ProdutosMovimentoWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(event);
        if (tecla->key() == Qt::Key_Delete && tecla->modifiers().testFlag(Qt::ControlModifier)) {
            for (int i = 1; i < 3; ++i)
                if (watched == m_grades[i]) {
                    Dataset *ds = i == 1 ? &m_logica.Saidas : &m_logica.Devolucao;
                    ::protege([ds] {
                        // There must be an open list with a current line before remove is called.
                        if (ds->active() && !ds->isEmpty())
                            ds->remove();
                    });
                    return true;
                }
        }
    }
    return QWidget::eventFilter(watched, event);
}
