/*
 * Lays out the consumption window and keeps its widgets a mirror of TCad_Consumo and its filter,
 * which hold the real state. Signals of the boxes change the logic, for the larger actions through
 * executa, which runs the action under protege and then calls atualiza to copy the state back to
 * the widgets. The logic's alterado signal leads to the same atualiza, so changes made in the
 * middle of a calculation show too. m_atualizando marks that copying, to keep it from starting
 * again inside itself and from writing dates back to the filter.
 */
#include "stockreports/TCad_ConsumoWindow.h"

#include "base/ControleDeErro.h"
#include "core/TDados.h"
#include "core/FuncoesData.h"
#include "reportkit/FiltroRelatorioDialog.h"
#include "stockreports/TCad_Consumo.h"
#include "ui/CoresTela.h"
#include "ui/DBGrid.h"
#include "ui/FuncoesTela.h"
#include "ui/LinhaDaGrade.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

template <class W>
W *nomeado(W *w, const char *nome)
{
    w->setObjectName(QString::fromLatin1(nome));
    return w;
}

// Refills the list only when the names differ, since atualiza calls this after each action. The
// closing setCurrentIndex does not call the filter again, because the window listens to activated,
// which Qt emits for the user's choices alone.
void mostraItens(QComboBox *combo, const std::vector<ItemLookup> &itens, int indice)
{
    bool iguais = combo->count() == int(itens.size());
    for (int i = 0; iguais && i < combo->count(); ++i)
        iguais = combo->itemText(i) == itens[size_t(i)].nome;
    if (!iguais) {
        combo->clear();
        for (const ItemLookup &i : itens)
            combo->addItem(i.nome);
    }
    combo->setCurrentIndex(indice);
}

void zebrada(DBGrid *grade)
{
    // coresTela may hold no colours; the grid is then painted with the default ones of
    // PintaGradeZebrada.
    if (const std::optional<CoresTela> cores = coresTela()) {
        PintaGradeZebrada(*grade, paraQColor(cores->dbGrid), paraQColor(cores->selecao));
    } else {
        PintaGradeZebrada(*grade);
    }
}

} // namespace

TCad_ConsumoWindow::TCad_ConsumoWindow(TCad_Consumo *logica, QWidget *parent) : QWidget(parent), m_logica(logica)
{
    // The window becomes the owner here. Qt deletes the children after the destructor's body has
    // run, so m_logica is still valid there.
    m_logica->setParent(this);
    setWindowTitle(QStringLiteral("Calculo de Consumo"));
    FiltroRelatorio &filtro = m_logica->Filtro();
    FaixaFiltro &custos = m_logica->Custos();
    // An output set by the caller is kept; the window supplies its own only when there is none,
    // and m_saida being set is how the destructor knows it.
    if (!filtro.saida()) {
        m_saida = std::make_unique<SaidaRelatorioQt>(this);
        filtro.setSaida(m_saida.get());
    }

    auto *grupoCusto = nomeado(new QGroupBox(QStringLiteral(" Centro de Custo"), this), "w_Custo");
    auto *gc = new QGridLayout(grupoCusto);
    m_edCusto1 = nomeado(new QLineEdit(grupoCusto), "edCusto1");
    m_edCusto2 = nomeado(new QLineEdit(grupoCusto), "edCusto2");
    m_custo1 = nomeado(new QComboBox(grupoCusto), "w_Custo1");
    m_custo2 = nomeado(new QComboBox(grupoCusto), "w_Custo2");
    m_todos = nomeado(new QCheckBox(QStringLiteral("Todos"), grupoCusto), "CheckBox2");
    for (QLineEdit *e : {m_edCusto1, m_edCusto2})
        e->setMaximumWidth(70);
    gc->addWidget(new QLabel(QStringLiteral("Inicial"), grupoCusto), 0, 0);
    gc->addWidget(m_edCusto1, 0, 1);
    gc->addWidget(m_custo1, 0, 2);
    gc->addWidget(new QLabel(QStringLiteral("Final"), grupoCusto), 1, 0);
    gc->addWidget(m_edCusto2, 1, 1);
    gc->addWidget(m_custo2, 1, 2);
    gc->addWidget(m_todos, 2, 0, 1, 3);
    gc->setColumnStretch(2, 1);

    auto *grupoAtend = nomeado(new QGroupBox(this), "w_Atendimento");
    auto *ga = new QVBoxLayout(grupoAtend);
    m_ambulatorio = nomeado(new QCheckBox(QStringLiteral("Ambulatório"), grupoAtend), "cbAmbulatorio");
    m_emergencia = nomeado(new QCheckBox(QStringLiteral("Emergência"), grupoAtend), "cbEmergencia");
    m_internamento = nomeado(new QCheckBox(QStringLiteral("Internamento"), grupoAtend), "cbInternamento");
    for (QCheckBox *c : {m_ambulatorio, m_emergencia, m_internamento})
        ga->addWidget(c);

    auto *grupoData = nomeado(new QGroupBox(QStringLiteral(" Intervalo de Data "), this), "w_Datas");
    auto *gd = new QGridLayout(grupoData);
    m_intervalo = nomeado(new QComboBox(grupoData), "w_Intervalo");
    // The position in this list is the interval itself: w_IntervaloChange receives it and atualiza
    // sets it back from w_Intervalo, so the order of the texts matters.
    m_intervalo->addItems(TextosIntervalo());
    m_data1 = nomeado(new QDateEdit(grupoData), "w_Data1");
    m_data2 = nomeado(new QDateEdit(grupoData), "w_Data2");
    for (QDateEdit *d : {m_data1, m_data2}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    gd->addWidget(new QLabel(QStringLiteral("Intervalo"), grupoData), 0, 0);
    gd->addWidget(m_intervalo, 0, 1);
    gd->addWidget(new QLabel(QStringLiteral("De"), grupoData), 1, 0);
    gd->addWidget(m_data1, 1, 1);
    gd->addWidget(new QLabel(QStringLiteral("Ate"), grupoData), 2, 0);
    gd->addWidget(m_data2, 2, 1);

    auto *calcula = nomeado(new QPushButton(QStringLiteral("Calculo de Consumo"), this), "btCalculo");
    auto *imprime = nomeado(new QPushButton(QStringLiteral("Imprimir Relatório de Consumo"), this), "btImprimir");
    auto *botoes = new QVBoxLayout;
    botoes->addWidget(calcula);
    botoes->addWidget(imprime);
    botoes->addStretch();

    auto *topo = new QHBoxLayout;
    topo->addWidget(grupoCusto, 2);
    topo->addWidget(grupoAtend);
    topo->addWidget(grupoData);
    topo->addLayout(botoes);

    m_barra = nomeado(new QProgressBar(this), "ProgressBar1");
    m_inicio = nomeado(new QLabel(this), "lbInicio");
    m_fim = nomeado(new QLabel(this), "lbFim");
    auto *progresso = new QHBoxLayout;
    progresso->addWidget(new QLabel(QStringLiteral("Verificando Produtos"), this));
    progresso->addWidget(m_barra, 1);
    progresso->addWidget(new QLabel(QStringLiteral("Inicio:"), this));
    progresso->addWidget(m_inicio);
    progresso->addWidget(new QLabel(QStringLiteral("Fim:"), this));
    progresso->addWidget(m_fim);

    auto *nota = new QLabel(QStringLiteral("A analise leva em conta o Preço da ultima compra no dia da data Final do Relatório. "
                              "A coluna  Faturado, se refere a quantidade que foi efetivamente atendida no periodo em "
                              "questão, não significando a sua cobrança."),
                            this);
    nota->setWordWrap(true);

    m_abas = nomeado(new QTabWidget(this), "PageControl1");
    // Created without a parent, since addTab puts it under the tab widget, which then owns it.
    m_grade = nomeado(new DBGrid, "DBGrid1");
    zebrada(m_grade);
    m_grade->setDataset(&m_logica->Resumo);
    // The same names in the same order are repeated in the title-click handler below; a column
    // added or moved here must change there too, or a click sorts by the wrong field.
    m_grade->setColumns({QStringLiteral("CODIGO"), QStringLiteral("A_NOME"), QStringLiteral("QUANT_FATURA"), QStringLiteral("QUANT_FATURA1"), QStringLiteral("UNITARIOFATURADO"),
                         QStringLiteral("VALORFATURADO"), QStringLiteral("QUANT_CONSUMO"), QStringLiteral("DEVOLUCAO"), QStringLiteral("CONSUMO"), QStringLiteral("ULTCOMPRA"),
                         QStringLiteral("TOTALCONSUMO"), QStringLiteral("LUCRO"), QStringLiteral("DATAULTCOMPRA")});
    m_grade->installEventFilter(this);
    m_abas->addTab(m_grade, QStringLiteral("Lista de Produtos"));

    auto *faturado = new QWidget;
    auto *lf = new QVBoxLayout(faturado);
    m_abasFaturado = nomeado(new QTabWidget(faturado), "PageControl2");
    m_gradePacientes = nomeado(new DBGrid, "DBGrid2");
    m_gradePacientes1 = nomeado(new DBGrid, "DBGrid3");
    for (DBGrid *g : {m_gradePacientes, m_gradePacientes1}) {
        g->setReadOnly(true);
        zebrada(g);
    }
    m_gradePacientes->setDataset(&m_logica->Pacientes);
    m_gradePacientes->setColumns({QStringLiteral("DATA"), QStringLiteral("HORA"), QStringLiteral("CODIGOCPS"), QStringLiteral("NOMECONVENIO"), QStringLiteral("CODIGOPLA"),
                                  QStringLiteral("QUANTIDADE"), QStringLiteral("VALOR"), QStringLiteral("GLOSA"), QStringLiteral("COBRAR")});
    m_gradePacientes1->setDataset(&m_logica->Pacientes1);
    m_gradePacientes1->setColumns({QStringLiteral("DATA"), QStringLiteral("HORA"), QStringLiteral("CODIGOCPS"), QStringLiteral("CONVENIO"), QStringLiteral("QUANTIDADE"), QStringLiteral("VALOR"),
                                   QStringLiteral("GLOSA")});
    m_abasFaturado->addTab(m_gradePacientes, QStringLiteral("Emergência/Ambulatório"));
    m_abasFaturado->addTab(m_gradePacientes1, QStringLiteral("Internamento"));
    lf->addWidget(m_abasFaturado, 1);
    auto *rodape = new QHBoxLayout;
    m_quantTotal = nomeado(new QLabel(faturado), "lbQuantTotal");
    m_valorTotal = nomeado(new QLabel(faturado), "lbValorTotal");
    rodape->addStretch();
    rodape->addWidget(new QLabel(QStringLiteral("Quant. Total:"), faturado));
    rodape->addWidget(m_quantTotal);
    rodape->addSpacing(20);
    rodape->addWidget(new QLabel(QStringLiteral("Valor Total:"), faturado));
    rodape->addWidget(m_valorTotal);
    lf->addLayout(rodape);
    m_abas->addTab(faturado, QStringLiteral("Faturado"));
    m_abas->addTab(new QWidget, QStringLiteral("Consumo"));

    auto *l = new QVBoxLayout(this);
    l->addLayout(topo);
    l->addLayout(progresso);
    l->addWidget(nota);
    l->addWidget(m_abas, 1);

    // A pointer, so that the lambdas copy the address and work on the logic's own range; capturing
    // custos by value would copy the range itself.
    FaixaFiltro *f = &custos;
    connect(m_edCusto1, &QLineEdit::editingFinished, this, [this, f] { executa([this, f] { f->SaiCodigo1(m_edCusto1->text()); }); });
    connect(m_edCusto2, &QLineEdit::editingFinished, this, [this, f] { executa([this, f] { f->SaiCodigo2(m_edCusto2->text()); }); });
    connect(m_custo1, &QComboBox::activated, this, [this, f](int i) { executa([f, i] { f->EscolheItem1(i); }); });
    connect(m_custo2, &QComboBox::activated, this, [this, f](int i) { executa([f, i] { f->EscolheItem2(i); }); });
    // clicked, unlike toggled, is not emitted by setChecked, so the ticks set in atualiza do not
    // come back here as actions.
    connect(m_todos, &QCheckBox::clicked, this, [this, f](bool m) { executa([f, m] { f->TodosClick(m); }); });
    connect(m_ambulatorio, &QCheckBox::clicked, this, [this](bool m) { m_logica->Ambulatorio = m; });
    connect(m_emergencia, &QCheckBox::clicked, this, [this](bool m) { m_logica->Emergencia = m; });
    connect(m_internamento, &QCheckBox::clicked, this, [this](bool m) { m_logica->Internamento = m; });
    connect(m_intervalo, &QComboBox::activated, this, [this, &filtro](int i) { executa([&filtro, i] { filtro.w_IntervaloChange(i); }); });
    // dateChanged is also emitted by setDate, so without the test the copying in atualiza would
    // write to the filter as if the user had picked a date.
    connect(m_data1, &QDateEdit::dateChanged, this, [this, &filtro](const QDate &d) {
        if (!m_atualizando)
            filtro.w_Data1 = d;
    });
    connect(m_data2, &QDateEdit::dateChanged, this, [this, &filtro](const QDate &d) {
        if (!m_atualizando)
            filtro.w_Data2 = d;
    });
    connect(calcula, &QPushButton::clicked, this, [this] { executa([this] { m_logica->CalculoConsumoClick(); }); });
    connect(imprime, &QPushButton::clicked, this, [this] { executa([this] { m_logica->ImprimirClick(); }); });
    // sectionClicked gives the logical index, which stays with its column even if the titles are
    // dragged into another order.
    connect(m_grade->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
        const QStringList colunas{QStringLiteral("CODIGO"), QStringLiteral("A_NOME"), QStringLiteral("QUANT_FATURA"), QStringLiteral("QUANT_FATURA1"),
                                  QStringLiteral("UNITARIOFATURADO"), QStringLiteral("VALORFATURADO"), QStringLiteral("QUANT_CONSUMO"), QStringLiteral("DEVOLUCAO"),
                                  QStringLiteral("CONSUMO"), QStringLiteral("ULTCOMPRA"), QStringLiteral("TOTALCONSUMO"), QStringLiteral("LUCRO"), QStringLiteral("DATAULTCOMPRA")};
        if (coluna >= 0 && coluna < colunas.size())
            executa([this, c = colunas.at(coluna)] { m_logica->TituloClick(c); });
    });
    // The billing lines are asked for when their tab is opened, for the inner tab then in front.
    connect(m_abas, &QTabWidget::currentChanged, this, [this](int aba) {
        if (aba == 1)
            executa([this] { m_logica->FaturadoShow(m_abasFaturado->currentIndex()); });
    });
    // A change of inner tab behind another page needs no work, because FaturadoShow receives the
    // current index when the page is opened.
    connect(m_abasFaturado, &QTabWidget::currentChanged, this, [this](int aba) {
        if (m_abas->currentIndex() == 1)
            executa([this, aba] { m_logica->AbaFaturadoChange(aba); });
    });
    connect(m_logica, &TCad_Consumo::alterado, this, &TCad_ConsumoWindow::atualiza);
    for (QWidget *w : std::initializer_list<QWidget *>{m_edCusto1, m_custo1, m_edCusto2, m_custo2, m_todos, m_ambulatorio,
                                                       m_emergencia, m_internamento, m_intervalo, m_data1, m_data2}) {
        w->installEventFilter(this);
        m_comEnter.push_back(w);
    }
    // With 110 products the screen is refreshed at 25, 50, 75, 100 and 110. User input is held
    // back meanwhile, so a second click cannot start the calculation inside its own loop.
    m_logica->progresso = [this] {
        m_barra->setMaximum(m_logica->Maximo);
        m_barra->setValue(m_logica->Posicao);
        // the loop runs on this thread: the screen shows its progress as it goes
        if (m_logica->Posicao % 25 == 0 || m_logica->Posicao == m_logica->Maximo)
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    atualiza();
    resize(1100, 680);
}

TCad_ConsumoWindow::~TCad_ConsumoWindow()
{
    // The callback holds this window and the logic lives a little longer, so it is cleared first.
    m_logica->progresso = nullptr;
    // m_saida is destroyed right after this body; the filter must not keep its address, but an
    // output set by someone else is left alone.
    if (m_saida && m_logica->Filtro().saida() == m_saida.get())
        m_logica->Filtro().setSaida(nullptr);
    // Keeps a signal sent while the logic is being deleted from reaching atualiza, whose window is
    // by then half destroyed.
    disconnect(m_logica, nullptr, this, nullptr);
}

// Once protege returns, the widgets are reread from the logic, so a typed text it did not take is
// replaced by the value it holds.
void TCad_ConsumoWindow::executa(const std::function<void()> &acao)
{
    protege(acao);
    atualiza();
}

bool TCad_ConsumoWindow::event(QEvent *e)
{
    // Runs ahead of the base class's handling, so FormActivate has done its work before the show
    // event is passed on; hiding and showing the window again repeats it.
    if (e->type() == QEvent::Show)
        executa([this] { m_logica->FormActivate(); });
    return QWidget::event(e);
}

bool TCad_ConsumoWindow::eventFilter(QObject *watched, QEvent *e)
{
    if (e->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, e);
    auto *tecla = static_cast<QKeyEvent *>(e);
    // The grid's own keys come first. When they do not apply, Enter still stays with the grid,
    // because it is not in m_comEnter.
    if (watched == m_grade && teclaDeLinhas(tecla, m_grade, [] {}, QStringLiteral("Excluir registro?")))
        return true;
    // Enter moves on to the next box, as on the filter dialogs
    if ((tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)
        && std::find(m_comEnter.begin(), m_comEnter.end(), watched) != m_comEnter.end()) {
        // The box does not see the key itself; moving the focus makes a code box emit
        // editingFinished, so its text still reaches the filter.
        focusNextChild();
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

void TCad_ConsumoWindow::atualiza()
{
    if (m_atualizando)
        return;
    // No early return may be added between here and the last line: with the flag left set, later
    // calls would do nothing and date changes would be ignored.
    m_atualizando = true;
    const FiltroRelatorio &filtro = m_logica->Filtro();
    const FaixaFiltro &f = m_logica->Custos();
    mostraItens(m_custo1, f.itens(), f.indice1());
    mostraItens(m_custo2, f.itens(), f.indice2());
    m_edCusto1->setText(f.codigo1);
    m_edCusto2->setText(f.codigo2);
    m_todos->setChecked(f.Todos);
    for (QWidget *w : {static_cast<QWidget *>(m_edCusto1), static_cast<QWidget *>(m_edCusto2),
                       static_cast<QWidget *>(m_custo1), static_cast<QWidget *>(m_custo2)})
        w->setEnabled(f.habilitada());
    m_ambulatorio->setChecked(m_logica->Ambulatorio);
    m_emergencia->setChecked(m_logica->Emergencia);
    m_internamento->setChecked(m_logica->Internamento);
    m_intervalo->setCurrentIndex(filtro.w_Intervalo);
    m_data1->setDate(filtro.w_Data1);
    m_data2->setDate(filtro.w_Data2);
    m_inicio->setText(m_logica->Inicio);
    m_fim->setText(m_logica->Fim);
    // At least 1, because a Qt progress bar whose range is 0 to 0 shows a moving busy sign instead
    // of an empty bar.
    m_barra->setMaximum(std::max(m_logica->Maximo, 1));
    m_barra->setValue(m_logica->Posicao);
    m_quantTotal->setText(m_logica->QuantTotal);
    m_valorTotal->setText(m_logica->ValorTotal);
    m_atualizando = false;
}
