/*
 * Builds the window over a logic object that holds the datasets and the filter values, and turns
 * user actions into calls on it. Filter widgets are copied into the logic just before a filter is
 * applied or the window is activated, and the logic's mudou hook brings its state back to the
 * widgets through atualiza. The grids show the logic's datasets directly, so no rows are copied
 * here. The documents page and the report are built only when first needed and then reused.
 * Handlers that call the logic run inside protege.
 */
#include "integrations/TImportaNotasEstoqueWindow.h"

#include "base/ControleDeErro.h"
#include "core/TDados.h"
#include "imagens/ImageStore.h"
#include "imagens/TBancoImagens.h"
#include "integrations/TImportaNotasEstoque.h"
#include "integrations/TListaNotasEstoque.h"
#include "report/ReportPreviewWindow.h"
#include "ui/CoresTela.h"
#include "ui/DBGrid.h"
#include "ui/FuncoesTela.h"
#include "ui/LookupProvider.h"
#include "ui/TCheckDBGrid.h"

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
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Builds a bold, centred caption strip. Text colour follows the background's lightness (0 to 255):
// a title colour of lightness 100 gets white text, one of 200 gets black. When coresTela() yields
// no colours, the label keeps its default palette.
QLabel *painel(const QString &texto, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    l->setAlignment(Qt::AlignCenter);
    // A QLabel does not paint its own background by default; without this the Window colour set
    // below would not show.
    l->setAutoFillBackground(true);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    if (const std::optional<CoresTela> cores = coresTela()) {
        QPalette p = l->palette();
        const QColor fundo = paraQColor(cores->titulo);
        p.setColor(QPalette::Window, fundo);
        p.setColor(QPalette::WindowText, fundo.lightness() < 128 ? Qt::white : Qt::black);
        l->setPalette(p);
    }
    return l;
}

// Without a colour set, the striped painting falls back to the defaults of PintaGradeZebrada
// instead of being skipped.
void pinta(DBGrid *g)
{
    if (const std::optional<CoresTela> cores = coresTela()) {
        PintaGradeZebrada(*g, paraQColor(cores->dbGridTit), paraQColor(cores->selecao));
    } else {
        PintaGradeZebrada(*g);
    }
}

// F1 in the supplier code box opens the supplier lookup.
class TeclaF1 : public QObject {
public:
    // The edit becomes the filter's parent, so the filter is deleted with it and the caller need
    // not keep the pointer returned by new.
    TeclaF1(QLineEdit *edit, std::function<void()> acao) : QObject(edit), m_acao(std::move(acao))
    {
        edit->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_F1) {
            m_acao();
            // Returning true consumes the key press, so F1 goes no further, neither to the edit
            // nor to its parents. Other events return false and reach the edit as usual.
            return true;
        }
        return false;
    }

private:
    std::function<void()> m_acao;
};

} // namespace

TImportaNotasEstoqueWindow::TImportaNotasEstoqueWindow(TImportaNotasEstoque *logica, QWidget *parent)
    : QWidget(parent), m_logica(logica)
{
    // Takes ownership: as a QObject child, the logic is deleted by the base class destructor,
    // after this class's own members are gone.
    m_logica->setParent(this);
    setWindowTitle(m_logica->caption());

    m_paginas = new QTabWidget(this);
    m_paginas->setTabPosition(QTabWidget::East);

    auto *notas = new QWidget(m_paginas);
    m_paginas->addTab(notas, QStringLiteral("Notas de Entrada"));
    m_documentosPagina = new QWidget(m_paginas);
    m_paginas->addTab(m_documentosPagina, QStringLiteral("Documentos"));

    m_entradas = new DBGrid(notas);
    m_entradas->setObjectName(QStringLiteral("DBGrid1"));
    m_entradas->setReadOnly(true);
    m_parcelas = new DBGrid(notas);
    m_parcelas->setObjectName(QStringLiteral("DBGrid2"));
    m_rateio = new DBGrid(notas);
    m_rateio->setObjectName(QStringLiteral("DBGrid3"));
    m_naturezas = new DBGrid(notas);
    m_naturezas->setObjectName(QStringLiteral("DBGrid4"));
    // This grid and the entries grid are set read-only here; the instalment and apportionment
    // grids keep the DBGrid default.
    m_naturezas->setReadOnly(true);
    for (DBGrid *g : {m_entradas, m_parcelas, m_rateio, m_naturezas})
        pinta(g);
    m_entradas->horizontalHeader()->setSectionsClickable(true);

    auto *parcelas = new QWidget(notas);
    auto *lp = new QVBoxLayout(parcelas);
    lp->setContentsMargins(0, 0, 0, 0);
    lp->addWidget(painel(QStringLiteral("Parcelas"), parcelas));
    lp->addWidget(m_parcelas);
    auto *rateio = new QWidget(notas);
    auto *lr = new QVBoxLayout(rateio);
    lr->setContentsMargins(0, 0, 0, 0);
    lr->addWidget(painel(QStringLiteral("Rateio por Natureza de Operação"), rateio));
    lr->addWidget(m_rateio);
    lr->addWidget(m_naturezas);
    auto *baixo = new QHBoxLayout;
    baixo->addWidget(parcelas, 1);
    baixo->addWidget(rateio, 2);

    auto *relatorio = new QPushButton(QStringLiteral("Relatório"), notas);
    auto *exporta = new QPushButton(QStringLiteral("Exportar Lançamentos"), notas);
    exporta->setObjectName(QStringLiteral("BitBtn1"));
    auto *tudo = new QPushButton(QStringLiteral("Exportar Tudo"), notas);
    tudo->setObjectName(QStringLiteral("BitBtn4"));
    auto *imagem = new QPushButton(QStringLiteral("Importar Imagem"), notas);
    auto *ajuda = new QPushButton(QStringLiteral("Ajuda do Sistema"), notas);
    m_nf = new QLineEdit(notas);
    m_nf->setMaximumWidth(120);
    auto *buscar = new QPushButton(QStringLiteral("&Buscar"), notas);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(new QLabel(QStringLiteral("Buscar por NF"), notas));
    botoes->addWidget(m_nf);
    botoes->addWidget(buscar);
    botoes->addStretch();
    for (QPushButton *b : {relatorio, exporta, tudo, imagem, ajuda})
        botoes->addWidget(b);

    auto *ln = new QVBoxLayout(notas);
    ln->addWidget(painel(QStringLiteral("Notas de Entradas no Estoque"), notas));
    // criaFiltro must run before leFiltro and atualiza, since both use the widgets it creates
    // without null checks. The filter is created with the window as parent, and adding it to this
    // layout moves it under the entries page.
    ln->addWidget(criaFiltro());
    ln->addLayout(botoes);
    ln->addWidget(m_entradas, 3);
    ln->addLayout(baixo, 2);

    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(2, 2, 2, 2);
    l->addWidget(m_paginas);

    m_entradas->setDataset(&m_logica->Entradas);
    m_entradas->setColumns({"NUMERO", "CLIFOR", "CGC", "NOME", "NUMERONF", "DATA", "DATAENTR", "TOTAL", "DESCONTO",
                            "LIQUIDO", "EMPENHO", "STOK", "IMPORTADA", "DATAIMPORT"});
    m_parcelas->setDataset(&m_logica->Parcelas);
    m_parcelas->setColumns({"VENCIMENTO", "PREVISAO", "VALOR"});
    m_rateio->setDataset(&m_logica->rateio);
    m_rateio->setColumns({"CUSTOS", "NomeCustos", "DEPTO", "NomeDepto", "VALOR"});
    m_naturezas->setDataset(&m_logica->Distribuicao);
    m_naturezas->setColumns({"CONTAS", "NOMENATUREZA", "TOTAL"});

    connect(m_entradas->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
        protege([this, coluna] {
            // Maps the clicked column's index to a field name, so this list must keep the same
            // fields in the same order as setColumns for m_entradas above. For example, a click on
            // column 3 sorts by NOME. An index outside the list is ignored.
            const QStringList campos = {"NUMERO", "CLIFOR", "CGC", "NOME", "NUMERONF", "DATA", "DATAENTR",
                                        "TOTAL", "DESCONTO", "LIQUIDO", "EMPENHO", "STOK", "IMPORTADA", "DATAIMPORT"};
            if (coluna >= 0 && coluna < campos.size())
                m_logica->OrdenaPor(campos.at(coluna));
        });
    });
    connect(buscar, &QPushButton::clicked, this, [this] { protege([this] { m_logica->BuscarNF(m_nf->text()); }); });
    connect(relatorio, &QPushButton::clicked, this, [this] { protege([this] { RelatorioClick(); }); });
    connect(exporta, &QPushButton::clicked, this, [this] { protege([this] { m_logica->ExportarLancamentosClick(); }); });
    connect(tudo, &QPushButton::clicked, this, [this] { protege([this] { m_logica->ExportarTudoClick(); }); });
    connect(imagem, &QPushButton::clicked, this, [this] { protege([this] { m_logica->ImportarImagemClick(); }); });
    connect(ajuda, &QPushButton::clicked, this, [] { protege([] { AjudaOnline(QStringLiteral("409")); }); });
    // Connected only after both tabs were added, because QTabWidget also emits currentChanged when
    // its first tab goes in, and mudouPagina would then run during construction.
    connect(m_paginas, &QTabWidget::currentChanged, this, [this](int i) { protege([this, i] { mudouPagina(i); }); });

    // The hook captures this window, so the destructor has to clear it. The direct call that
    // follows gives the title, combos and grid visibility their first state without waiting for
    // the logic to report a change.
    m_logica->mudou = [this] { atualiza(); };
    atualiza();
    resize(1100, 700);
}

TImportaNotasEstoqueWindow::~TImportaNotasEstoqueWindow()
{
    // The logic outlives this body, being deleted later as a child. Clearing the hook keeps it
    // from calling atualiza on a window whose own part is already destroyed.
    m_logica->mudou = nullptr;
}

QWidget *TImportaNotasEstoqueWindow::criaFiltro()
{
    auto *abas = new QTabWidget(this);
    abas->setMaximumHeight(120);
    auto *padrao = new QWidget(abas);
    abas->addTab(padrao, QStringLiteral("Padrão"));
    auto *avancado = new QWidget(abas);
    abas->addTab(avancado, QStringLiteral("Avanç."));

    // The starting dates come from the logic; from then on the widgets are the source and leFiltro
    // writes them back.
    m_de = new QDateEdit(m_logica->De, padrao);
    m_ate = new QDateEdit(m_logica->Ate, padrao);
    for (QDateEdit *d : {m_de, m_ate}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    m_tipoData = new QComboBox(padrao);
    m_tipoData->addItems({QStringLiteral("Emissão NF"), QStringLiteral("Entrada"), QStringLiteral("Data de Importação")});
    m_status = new QComboBox(padrao);
    m_status->addItems({QStringLiteral("Importados"), QStringLiteral("Não Importados"), QStringLiteral("Todos")});
    m_status->setCurrentIndex(2);
    m_estoque = new QComboBox(padrao);
    m_todosEstoques = new QCheckBox(QStringLiteral("Todos Estoques"), padrao);
    m_todosEstoques->setChecked(true);
    // The box was ticked before its toggled signal is connected below, so the matching disabled
    // state must be set by hand. The supplier fields need the same.
    m_estoque->setEnabled(false);
    m_fornecedor = new QLineEdit(padrao);
    m_fornecedor->setMaximumWidth(70);
    m_fornecedores = new QComboBox(padrao);
    m_fornecedores->setMinimumWidth(220);
    m_todosFornecedores = new QCheckBox(QStringLiteral("Todos"), padrao);
    m_todosFornecedores->setChecked(true);
    m_fornecedor->setEnabled(false);
    m_fornecedores->setEnabled(false);
    auto *aplica = new QPushButton(QStringLiteral("&Aplica Filtro"), padrao);

    auto *g = new QGridLayout(padrao);
    g->addWidget(new QLabel(QStringLiteral("De"), padrao), 0, 0);
    g->addWidget(m_de, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("até"), padrao), 0, 2);
    g->addWidget(m_ate, 0, 3);
    g->addWidget(new QLabel(QStringLiteral("Tipo Data"), padrao), 0, 4);
    g->addWidget(m_tipoData, 0, 5);
    g->addWidget(new QLabel(QStringLiteral("Status do Lançamento"), padrao), 0, 6);
    g->addWidget(m_status, 0, 7);
    g->addWidget(aplica, 0, 8, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Estoque"), padrao), 1, 0);
    g->addWidget(m_estoque, 1, 1, 1, 2);
    g->addWidget(m_todosEstoques, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Fornecedor"), padrao), 1, 4);
    auto *forn = new QHBoxLayout;
    forn->addWidget(m_fornecedor);
    forn->addWidget(m_fornecedores, 1);
    forn->addWidget(m_todosFornecedores);
    g->addLayout(forn, 1, 5, 1, 3);
    g->setColumnStretch(9, 1);

    m_numero1 = new QLineEdit(avancado);
    m_numero2 = new QLineEdit(avancado);
    auto *aplicaAvancado = new QPushButton(QStringLiteral("&Aplica Filtro"), avancado);
    auto *la = new QHBoxLayout(avancado);
    la->addWidget(new QLabel(QStringLiteral("Lançamento de"), avancado));
    la->addWidget(m_numero1);
    la->addWidget(new QLabel(QStringLiteral("até"), avancado));
    la->addWidget(m_numero2);
    la->addWidget(aplicaAvancado);
    la->addStretch();

    connect(m_todosEstoques, &QCheckBox::toggled, m_estoque, [this](bool on) { m_estoque->setEnabled(!on); });
    connect(m_todosFornecedores, &QCheckBox::toggled, this, [this](bool on) {
        m_fornecedor->setEnabled(!on);
        m_fornecedores->setEnabled(!on);
    });
    // activated fires only on a user's choice, not on setCurrentIndex, so the handler below can
    // move the combo without this one rewriting the code box.
    connect(m_fornecedores, &QComboBox::activated, this,
            [this](int i) { m_fornecedor->setText(m_fornecedores->itemData(i).toString()); });
    connect(m_fornecedor, &QLineEdit::editingFinished, this, [this] {
        // Text that is not a number converts to 0. The empty check keeps a blank box from
        // selecting an entry whose code is 0, and an unknown code leaves the combo where it was.
        const int i = m_fornecedores->findData(m_fornecedor->text().trimmed().toInt());
        if (!m_fornecedor->text().trimmed().isEmpty() && i >= 0)
            m_fornecedores->setCurrentIndex(i);
    });
    new TeclaF1(m_fornecedor, [this] {
        protege([this] {
            const auto escolhido = LookupProvider::current().choose(
                this, LookupRequest{QStringLiteral("Fornecedor"), {}, {}, {}, QStringLiteral("FORNECEDOR")});
            if (escolhido) {
                m_fornecedor->setText(escolhido->toString());
                // setText does not emit editingFinished, so it is emitted here to make the combo
                // follow the chosen code.
                emit m_fornecedor->editingFinished();
            }
        });
    });
    connect(aplica, &QPushButton::clicked, this, [this] {
        protege([this] {
            leFiltro();
            m_logica->AplicaFiltroClick();
        });
    });
    connect(aplicaAvancado, &QPushButton::clicked, this, [this] {
        protege([this] {
            // The advanced filter also refreshes the standard values first; the two entry numbers
            // go along as plain text, for the logic to interpret.
            leFiltro();
            m_logica->AplicaFiltroAvancadoClick(m_numero1->text(), m_numero2->text());
        });
    });
    return abas;
}

void TImportaNotasEstoqueWindow::leFiltro()
{
    TImportaNotasEstoque &l = *m_logica;
    l.De = m_de->date();
    l.Ate = m_ate->date();
    // The combo index is cast straight to the enum, here and for the status, so the item order in
    // criaFiltro must match the enumerator values. Choosing "Entrada", the second item, gives
    // TipoData(1).
    l.tipoData = TImportaNotasEstoque::TipoData(m_tipoData->currentIndex());
    l.status = TImportaNotasEstoque::Status(m_status->currentIndex());
    l.todosEstoques = m_todosEstoques->isChecked();
    // An empty combo has no current data, which converts to 0.
    l.estoque = m_estoque->currentData().toInt();
    l.todosFornecedores = m_todosFornecedores->isChecked();
    // The code box decides the supplier, not the combo beside it.
    l.fornecedor = m_fornecedor->text().trimmed().toInt();
    if (!l.todosFornecedores && l.fornecedor <= 0)
        l.todosFornecedores = true;
}

void TImportaNotasEstoqueWindow::atualiza()
{
    setWindowTitle(m_logica->caption());
    // If this changes the tick, the toggled handler also enables or disables the stock combo.
    m_todosEstoques->setChecked(m_logica->todosEstoques);
    // The count test keeps later calls from adding the stocks again once they are loaded; until
    // Estoques is active both combos wait. The loop moves the cursor of the logic's own dataset
    // and leaves it at the end.
    if (m_estoque->count() == 0 && m_logica->Estoques.active()) {
        Dataset &e = m_logica->Estoques;
        for (e.first(); !e.eof(); e.next())
            m_estoque->addItem(e.fieldByName("A_NOME").asString(),
                               e.fieldByName("ESTOQUE").asInteger());
        for (const auto &[codigo, nome] : m_logica->fornecedores())
            m_fornecedores->addItem(nome, codigo);
    }
    // The two grids share one place in the layout, and opposite conditions keep exactly one of
    // them shown.
    m_rateio->setVisible(!m_logica->mostraNaturezas());
    m_naturezas->setVisible(m_logica->mostraNaturezas());
}

bool TImportaNotasEstoqueWindow::event(QEvent *e)
{
    // Activation runs on each Show event, not just the first. The flag stops a Show that arrives
    // while FormActivate is still running from starting a second activation; that event just goes
    // on to QWidget.
    if (e->type() == QEvent::Show && !m_ativando) {
        m_ativando = true;
        protege([this] {
            // Copies the widgets first, so that FormActivate finds the filter the user sees.
            leFiltro();
            m_logica->FormActivate();
        });
        m_ativando = false;
    }
    return QWidget::event(e);
}

void TImportaNotasEstoqueWindow::mudouPagina(int indice)
{
    // Leaving the documents page closes the frame but keeps it for the next visit. An index of -1
    // also lands here, since widget() then returns null.
    if (m_paginas->widget(indice) != m_documentosPagina) {
        if (m_documentos)
            m_documentos->fecha();
        return;
    }
    if (!m_documentos) {
        m_documentos = TBancoImagens::naPagina(m_documentosPagina);
        const std::optional<CoresTela> cores = coresTela();
        // The frame may have no grid, and without a colour set its grid is left as it is, unlike
        // the grids handled by pinta.
        if (auto *g = m_documentos->grade(); g && cores)
            PintaGradeZebrada(*g, paraQColor(cores->dbGridTit), paraQColor(cores->selecao));
    }
    // The transaction and keys are taken from the logic on every visit, so a frame reused after
    // the user moved to another entry opens with the keys current at that moment.
    m_documentos->setTransaction(m_logica->transacaoImagens());
    m_documentos->abre(m_logica->chavesDocumentos(), ImageStore::linhaDasChaves(2));
}

TListaNotasEstoque &TImportaNotasEstoqueWindow::relatorio()
{
    // The report is given the logic by reference. As a member it is destroyed before the base
    // class deletes the logic, so it does not outlive it.
    if (!m_relatorio)
        m_relatorio = std::make_unique<TListaNotasEstoque>(
            *m_logica, &m_logica->dados());
    return *m_relatorio;
}

void TImportaNotasEstoqueWindow::RelatorioClick()
{
    // prepare() runs on each click even though the report object is reused.
    ReportPreviewWindow::preview(relatorio().prepare(), window());
}
