/*
 * Builds the audit screen in code and ties its boxes, grids and tabs to a TAuditConta that it owns
 * and that does the querying. Input goes through leControles, which copies the boxes into that
 * object's public members before a handler reads them. Results come back through its alterado and
 * mostraAba signals and through the datasets bound to the grids. The tab index doubles as the Aba
 * value, so the order of the tabs and of the enum must agree. Lookups opened from the keyboard
 * fill a box and then follow the same handlers as typing.
 */
#include "patientcare/TAuditContaWindow.h"

#include "base/ControleDeErro.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "patientcare/TAuditContaDelegate.h"
#include "patientcare/TFicha_Gastos.h"
#include "report/ReportPreviewWindow.h"
#include "ui/CoresTela.h"
#include "ui/DBGrid.h"
#include "ui/DatasetModel.h"
#include "ui/EnderecoAjuda.h"
#include "ui/FuncoesTela.h"
#include "ui/LookupProvider.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimeEdit>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// A width of 0 leaves the box to the layout; another value is its maximum in pixels.
QLineEdit *somenteLeitura(QWidget *pai, int largura = 0)
{
    auto *e = new QLineEdit(pai);
    e->setReadOnly(true);
    if (largura)
        e->setMaximumWidth(largura);
    return e;
}

QLabel *titulo(const QString &texto, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    l->setAlignment(Qt::AlignCenter);
    // A label does not paint its own background by default, so without this the Window colour set
    // below would not show and the white text would stand on the parent's colour.
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    const std::optional<CoresTela> cores = coresTela();
    const QColor cor = cores ? paraQColor(cores->titulo) : QColor(0, 0, 128);
    p.setColor(QPalette::Window, cor);
    p.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(p);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// Gives empty text when the dataset is closed or has no row, so captions are cleared instead of a
// field being read without a current line.
QString texto(const Dataset &ds, const char *campo)
{
    if (!ds.active() || ds.isEmpty())
        return {};
    return ds.fieldByName(QString::fromLatin1(campo)).displayText();
}

} // namespace

// The order of construction matters. m_logica comes first because the pages bind its datasets and
// start from its dates. The pages and the top box come before the connections and before
// mostraEstado, which touches widgets from several of them.
TAuditContaWindow::TAuditContaWindow(QWidget *parent) : QWidget(parent)
{
    m_logica = std::make_unique<TAuditConta>();
    m_logica->ImprimeRelatorio = [this](const QStringList &linhas, bool direto) { imprimeRelatorio(linhas, direto); };
    setWindowTitle(QStringLiteral("Auditoria de Prontuário"));

    m_abas = new QTabWidget(this);
    m_abas->setTabPosition(QTabWidget::South);
    m_abas->addTab(montaItens(), QStringLiteral("Itens Individuais"));
    m_paginaDrenar = montaDrenar();
    m_abas->addTab(m_paginaDrenar, QStringLiteral("Drenar p/ Conta Medica"));
    m_abas->addTab(montaPrescricoes(), QStringLiteral("Prescrições"));
    m_abas->addTab(montaEvolucao(), QStringLiteral("Evolução"));
    m_abas->addTab(montaListas(), QStringLiteral("Lista de Saidas/Dev."));
    // The tab is hidden, not removed, so the other indexes stay put: Prescrições is still 2 with
    // Drenar out of sight, as the cast to Aba needs.
    m_abas->setTabVisible(1, m_logica->AbaDrenarVisivel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(montaTopo());
    layout->addWidget(m_abas, 1);

    // Runs when the user changes page. MudaAba opens and closes the datasets of the pages, and on
    // entering the drain page its date box is set to the end of the period, replacing whatever was
    // typed there before.
    connect(m_abas, &QTabWidget::currentChanged, this, [this](int i) {
        protege([&] { m_logica->MudaAba(TAuditConta::Aba(i)); });
        if (i == int(TAuditConta::Aba::Drenar))
            DataConta->setDate(w_Fim->date());
    });
    // Tabs count from 0 and note types from 1, so the first tab, Enfermagem, asks for type 1 and
    // Fisioterapia, tab 3, for type 4.
    connect(m_abasEvolucao, &QTabWidget::currentChanged, this,
            [this](int i) { protege([&] { m_logica->MudaEvolucao(i + 1); }); });
    connect(m_logica.get(), &TAuditConta::mostraAba, this, [this](TAuditConta::Aba aba) {
        // The logic has already updated its own state when it asks for a page. Blocking
        // currentChanged keeps the handler above from calling MudaAba a second time for the same
        // move.
        const QSignalBlocker b(m_abas);
        m_abas->setCurrentIndex(int(aba));
        if (aba == TAuditConta::Aba::Itens)
            w_Inicio->setFocus();
    });
    connect(m_logica.get(), &TAuditConta::alterado, this, [this] { mostraEstado(); });
    // The four note tabs share one Evolucao dataset, so the text goes to the pane of the tab now
    // in front. The reset signal is handled as well as the row change, since a reopened or closed
    // dataset also changes which note is current.
    connect(&m_logica->Evolucao, &Dataset::currentRowChanged, this, [this] {
        m_textosEvolucao[m_abasEvolucao->currentIndex()]->setHtml(m_logica->HtmlEvolucao());
    });
    connect(&m_logica->Evolucao, &Dataset::reset, this, [this] {
        m_textosEvolucao[m_abasEvolucao->currentIndex()]->setHtml(m_logica->HtmlEvolucao());
    });
    // Keeps the note number and cost centre under each stock grid in step with its current line.
    // The label pointers are copied into the lambda, so montaItens must have created them by now.
    // The two queries name the note differently: CODSAIDA for exits, NUMERO for returns.
    for (auto [ds, nota, cc, campoNota] :
         {std::tuple{&m_logica->ConsultaSaida, m_notaSaida, m_ccSaida, "CODSAIDA"},
          std::tuple{&m_logica->ConsultaDevolucao, m_notaDev, m_ccDev, "NUMERO"}}) {
        const auto atualiza = [ds, nota, cc, campoNota] {
            nota->setText(texto(*ds, campoNota));
            cc->setText(texto(*ds, "A_NOME1"));
        };
        connect(ds, &Dataset::currentRowChanged, this, atualiza);
        connect(ds, &Dataset::reset, this, atualiza);
    }
    // Enter leaves every box for the next one; the F1 keys of some boxes are read by the same filter.
    for (QWidget *w : findChildren<QWidget *>())
        if (qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QComboBox *>(w)
            || qobject_cast<QCheckBox *>(w))
            w->installEventFilter(this);
    mostraEstado();
}

// Defined here, where TAuditConta and TFicha_Gastos are complete types, which a unique_ptr needs
// in order to delete them.
TAuditContaWindow::~TAuditContaWindow() = default;

// Makes a read-only grid, owned by pai, that shows the given columns of the dataset and selects
// whole rows. Pass zebrada as false when the caller installs its own delegate, as the exit grid
// does.
DBGrid *TAuditContaWindow::grade(QWidget *pai, Dataset *ds, const QStringList &colunas, bool zebrada)
{
    auto *g = new DBGrid(pai);
    g->setReadOnly(true);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setColumns(colunas);
    g->setDataset(ds);
    if (zebrada)
        PintaGradeZebrada(*g);
    PintaTituloGrade(*g);
    return g;
}

QWidget *TAuditContaWindow::montaTopo()
{
    auto *grupo = new QGroupBox(QStringLiteral(" Prontuário "), this);
    auto *g = new QGridLayout(grupo);
    Edit1 = new QLineEdit(grupo);
    Edit1->setToolTip(QStringLiteral("Nº do Atendimento"));
    Edit1->setMaximumWidth(100);
    Edit1->installEventFilter(this);
    auto *sb2 = new QToolButton(grupo);
    sb2->setText(QStringLiteral("..."));
    sb2->setToolTip(QStringLiteral("Busca Paciente"));
    m_paciente = somenteLeitura(grupo);
    m_admissao = somenteLeitura(grupo, 90);
    m_hora = somenteLeitura(grupo, 50);
    m_medico = somenteLeitura(grupo);
    m_cid = somenteLeitura(grupo, 60);
    m_principal = somenteLeitura(grupo, 100);
    m_convenio = somenteLeitura(grupo);
    m_alta = somenteLeitura(grupo, 90);
    m_horaAlta = somenteLeitura(grupo, 50);
    auto *ajuda = new QToolButton(grupo);
    ajuda->setText(QStringLiteral("?"));
    ajuda->setToolTip(QStringLiteral("Ajuda do Sistema"));
    BitBtn2 = new QPushButton(QStringLiteral("&Imprimir Consumo"), grupo);
    BitBtn2->setToolTip(QStringLiteral("Imprimir Cobrado e Devolvido"));
    w_folhagasto = new QCheckBox(QStringLiteral("Folha de Gasto"), grupo);
    int c = 0;
    // Puts a caption and its box in the next two columns and moves c past them. In row 0 the
    // attendance takes columns 0 and 1, the search button 2, and the patient 3 and 4.
    const auto poe = [&](int linha, const QString &rotulo, QWidget *w) {
        g->addWidget(new QLabel(rotulo, grupo), linha, c++);
        g->addWidget(w, linha, c++);
    };
    poe(0, QStringLiteral("Atendimento"), Edit1);
    g->addWidget(sb2, 0, c++);
    poe(0, QStringLiteral("Paciente"), m_paciente);
    poe(0, QStringLiteral("Data de Admissão"), m_admissao);
    poe(0, QStringLiteral("Hora"), m_hora);
    g->addWidget(ajuda, 0, c++);
    g->addWidget(BitBtn2, 0, c++);
    c = 0;
    poe(1, QStringLiteral("Medico Responsável"), m_medico);
    // Skips column 2, which holds the search button in the row above, so that CID starts in column
    // 3, under the patient's caption.
    ++c;
    poe(1, QStringLiteral("CID"), m_cid);
    poe(1, QStringLiteral("Codigo Principal"), m_principal);
    poe(1, QStringLiteral("Convênio"), m_convenio);
    poe(1, QStringLiteral("Data da Alta"), m_alta);
    poe(1, QStringLiteral("Hora"), m_horaAlta);
    g->addWidget(w_folhagasto, 1, c++);

    // Each keystroke passes the number on so that the buttons can follow it through
    // ProcessaHabilitado; the attendance itself is loaded only when editing ends.
    connect(Edit1, &QLineEdit::textChanged, this, [this] {
        m_logica->Edit1 = Edit1->text();
        mostraEstado();
    });
    // The other boxes are read first so that the logic works with what is on screen. After a
    // successful load its start date is copied back, because the next leControles would otherwise
    // overwrite it with the old date in the box. When nothing was loaded, the patient boxes keep
    // their previous content.
    connect(Edit1, &QLineEdit::editingFinished, this, [this] {
        leControles();
        protege([this] {
            if (m_logica->Edit1Exit()) {
                w_Inicio->setDate(m_logica->w_Inicio);
                mostraPaciente();
            }
        });
    });
    connect(sb2, &QToolButton::clicked, this, [this] { protege([this] { escolheAtendimento(); }); });
    connect(ajuda, &QToolButton::clicked, this, [] {
        // This screen's page is the reports manual's, on the help server.
        protege([] {
            // An empty base address is handed on as an empty QUrl; resolving the page against it
            // would give a path without a host.
            const QUrl ajuda(EnderecoAjuda());
            AjudaOnlineEm(ajuda.isEmpty() ? QUrl() : ajuda.resolved(QUrl(QStringLiteral("/manual/relatorio.asp?INDICE=236"))));
        });
    });
    connect(BitBtn2, &QPushButton::clicked, this, [this] {
        leControles();
        protege([this] { m_logica->BitBtn2Click(); });
    });
    return grupo;
}

QWidget *TAuditContaWindow::montaItens()
{
    auto *pagina = new QWidget(m_abas);
    auto *filtros = new QHBoxLayout;
    auto *botoes = new QVBoxLayout;
    w_Processa = new QPushButton(QStringLiteral("&Processar Consulta"), pagina);
    w_Imprime = new QPushButton(QStringLiteral("&Imprimir Consulta"), pagina);
    botoes->addWidget(w_Processa);
    botoes->addWidget(w_Imprime);
    filtros->addLayout(botoes);

    auto *periodo = new QGroupBox(QStringLiteral(" Intervalo de Data "), pagina);
    auto *gp = new QGridLayout(periodo);
    // Both dates start from the values the logic holds, because leControles later writes the boxes
    // back over them.
    w_Inicio = new QDateEdit(m_logica->w_Inicio, periodo);
    w_Fim = new QDateEdit(m_logica->w_Fim, periodo);
    w_Hora1 = new QTimeEdit(QTime(0, 0), periodo);
    w_Hora2 = new QTimeEdit(QTime(23, 59), periodo);
    for (QDateEdit *d : {w_Inicio, w_Fim}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    for (QTimeEdit *t : {w_Hora1, w_Hora2})
        t->setDisplayFormat(QStringLiteral("HH:mm"));
    gp->addWidget(new QLabel(QStringLiteral("De..."), periodo), 0, 0);
    gp->addWidget(w_Inicio, 0, 1);
    gp->addWidget(w_Hora1, 0, 2);
    gp->addWidget(new QLabel(QStringLiteral("Ate..."), periodo), 1, 0);
    gp->addWidget(w_Fim, 1, 1);
    gp->addWidget(w_Hora2, 1, 2);
    filtros->addWidget(periodo);

    auto *custos = new QGroupBox(QStringLiteral(" Centro de Custos "), pagina);
    auto *gc = new QGridLayout(custos);
    w_CC1 = new QLineEdit(custos);
    w_CC2 = new QLineEdit(custos);
    w_Custo1 = new QComboBox(custos);
    w_Custo2 = new QComboBox(custos);
    protege([&] {
        // Both lists carry the centre's name as text and its code as item data. The code is what
        // findData searches and leControles reads, so the lists must be filled before the starting
        // codes are selected below.
        for (const auto &[codigo, nome] : m_logica->CentrosCusto())
            for (QComboBox *cb : {w_Custo1, w_Custo2})
                cb->addItem(nome, codigo);
    });
    w_Custo1->setCurrentIndex(w_Custo1->findData(m_logica->w_Custo1));
    w_Custo2->setCurrentIndex(w_Custo2->findData(m_logica->w_Custo2));
    w_CC1->setText(QString::number(m_logica->w_Custo1));
    w_CC2->setText(QString::number(m_logica->w_Custo2));
    gc->addWidget(new QLabel(QStringLiteral("De"), custos), 0, 0);
    gc->addWidget(w_CC1, 0, 1);
    gc->addWidget(w_Custo1, 0, 2);
    gc->addWidget(new QLabel(QStringLiteral("Até"), custos), 1, 0);
    gc->addWidget(w_CC2, 1, 1);
    gc->addWidget(w_Custo2, 1, 2);
    // Pairs each code box with its list. leControles takes the centre from the list, so a typed
    // code counts only once it matches an entry; an unknown or empty code leaves the selection
    // alone. The way back uses activated, which fires for the user's choice and not for
    // setCurrentIndex, so the two handlers do not set each other off.
    for (auto [codigo, lista] : {std::pair{w_CC1, w_Custo1}, std::pair{w_CC2, w_Custo2}}) {
        codigo->setMaximumWidth(60);
        codigo->installEventFilter(this);
        connect(codigo, &QLineEdit::editingFinished, this, [codigo, lista] {
            if (!codigo->text().trimmed().isEmpty()) {
                const int i = lista->findData(codigo->text().trimmed().toInt());
                if (i >= 0)
                    lista->setCurrentIndex(i);
            }
        });
        connect(lista, &QComboBox::activated, this,
                [codigo, lista] { codigo->setText(QString::number(lista->currentData().toInt())); });
    }
    filtros->addWidget(custos);

    auto *nota = new QGroupBox(QStringLiteral(" Nota de Saida "), pagina);
    auto *gn = new QHBoxLayout(nota);
    w_NotaSaida = new QLineEdit(QStringLiteral("0"), nota);
    w_NotaSaida->setEnabled(false);
    w_NotaSaida->setMaximumWidth(80);
    CheckBox2 = new QCheckBox(QStringLiteral("Todas"), nota);
    CheckBox2->setChecked(true);
    gn->addWidget(w_NotaSaida);
    gn->addWidget(CheckBox2);
    filtros->addWidget(nota);
    // The number can be typed only while "Todas" is off. Ticking it again disables the box but
    // leaves its text, so leControles passes on both the text and the tick.
    connect(CheckBox2, &QCheckBox::toggled, w_NotaSaida, [this](bool on) { w_NotaSaida->setEnabled(!on); });

    auto *produtos = new QGroupBox(QStringLiteral(" Produtos "), pagina);
    auto *gpr = new QGridLayout(produtos);
    w_Prod = new QLineEdit(QStringLiteral("0"), produtos);
    w_Prod->setEnabled(false);
    w_Prod->setMaximumWidth(80);
    w_Prod->installEventFilter(this);
    CheckBox3 = new QCheckBox(QStringLiteral("Todos"), produtos);
    CheckBox3->setChecked(true);
    m_produtoNome = new QLabel(produtos);
    gpr->addWidget(w_Prod, 0, 0);
    gpr->addWidget(CheckBox3, 0, 1);
    gpr->addWidget(m_produtoNome, 1, 0, 1, 2);
    filtros->addWidget(produtos);
    connect(CheckBox3, &QCheckBox::toggled, w_Prod, [this](bool on) { w_Prod->setEnabled(!on); });
    // The name found goes to w_Produtos in the logic and reaches the label below the code through
    // mostraEstado, not from this handler.
    connect(w_Prod, &QLineEdit::editingFinished, this, [this] {
        leControles();
        protege([this] { m_logica->w_ProdExit(); });
    });

    auto *caixas = new QVBoxLayout;
    w_TodasContas = new QCheckBox(QStringLiteral("Todas as Contas"), pagina);
    CheckBox1 = new QCheckBox(pagina);
    CheckBox1->setToolTip(QStringLiteral("Direto p/ Impressora"));
    caixas->addWidget(w_TodasContas);
    caixas->addWidget(CheckBox1);
    filtros->addLayout(caixas);
    filtros->addStretch();
    // The tick is copied at once, without waiting for leControles, so that mostraEstado asks
    // ProcessaHabilitado with the new value.
    connect(w_TodasContas, &QCheckBox::toggled, this, [this](bool on) {
        m_logica->w_TodasContas = on;
        mostraEstado();
    });

    // Builds one stock panel: title, grid, and a footer with note number, cost centre and
    // responsibility button. The grid and the two labels are handed back through reference
    // parameters into the window's members. The outer lambda captures by reference, which holds
    // only while montaItens runs, so the signal handlers inside take qual by value.
    const auto painel = [&](const QString &tit, Dataset *ds, const QString &colProduto, DBGrid *&g, QLabel *&nr,
                            QLabel *&cc, const QString &rotuloNota, TAuditConta::Grade qual) {
        auto *w = new QWidget(pagina);
        auto *v = new QVBoxLayout(w);
        v->setContentsMargins(0, 0, 0, 0);
        v->addWidget(titulo(tit, w));
        // The product number column differs between the two queries: NUMERO for exits and NUMERO2
        // for returns. Only the returns grid is striped here; the exit grid gets its stripes from
        // the delegate set further down.
        g = grade(w, ds,
                  {QStringLiteral("CODIGOINT"), QStringLiteral("DATA"), QStringLiteral("HORA"), colProduto,
                   QStringLiteral("A_NOME"), QStringLiteral("QUANTIDADE"), QStringLiteral("LOTE"),
                   QStringLiteral("VALIDADE"), QStringLiteral("CODIGOBARRA"), QStringLiteral("STOK")},
                  qual == TAuditConta::Grade::Devolucao);
        v->addWidget(g, 1);
        auto *rodape = new QHBoxLayout;
        nr = new QLabel(w);
        cc = new QLabel(w);
        auto *resp = new QToolButton(w);
        resp->setText(QStringLiteral("?"));
        resp->setToolTip(QStringLiteral("Responsabilidade pela Informação"));
        rodape->addWidget(new QLabel(rotuloNota, w));
        rodape->addWidget(nr);
        rodape->addWidget(new QLabel(QStringLiteral("Centro de Custos"), w));
        rodape->addWidget(cc, 1);
        rodape->addWidget(resp);
        v->addLayout(rodape);
        connect(resp, &QToolButton::clicked, this, [this, qual] { protege([&] { m_logica->BotaoAuditoriaClick(qual); }); });
        // No arrow is shown until the first click on a title; ordena turns it on.
        g->horizontalHeader()->setSortIndicatorShown(false);
        connect(g->horizontalHeader(), &QHeaderView::sectionClicked, this, [this, qual](int col) { ordena(qual, col); });
        return w;
    };
    auto *divisor = new QSplitter(pagina);
    divisor->addWidget(painel(QStringLiteral("Registro de Saidas pela Farmácia"), &m_logica->ConsultaSaida,
                              QStringLiteral("NUMERO"), m_grid, m_notaSaida, m_ccSaida, QStringLiteral("Nota de Saida"),
                              TAuditConta::Grade::Saida));
    divisor->addWidget(painel(QStringLiteral("Registro de Devoluções pela Farmácia"), &m_logica->ConsultaDevolucao,
                              QStringLiteral("NUMERO2"), m_grid1, m_notaDev, m_ccDev, QStringLiteral("Nota de Devolução"),
                              TAuditConta::Grade::Devolucao));
    // Takes the stripe and selection colours from the configured screen colours, or falls back to
    // a light grey and the palette's highlight.
    const std::optional<CoresTela> cores = coresTela();
    const QColor cor = cores ? paraQColor(cores->dbGrid) : QColor(236, 236, 236);
    const QColor sel = cores ? paraQColor(cores->selecao) : palette().color(QPalette::Highlight);
    // The grid must already exist, so this follows the panels. It is also given as the delegate's
    // parent, because setItemDelegate does not take ownership.
    m_grid->setItemDelegate(new TAuditContaDelegate(cor, sel, m_grid));

    auto *v = new QVBoxLayout(pagina);
    v->addLayout(filtros);
    v->addWidget(divisor, 1);

    connect(w_Processa, &QPushButton::clicked, this, [this] {
        leControles();
        protege([this] { m_logica->w_ProcessaClick(); });
        // mostraEstado does not touch this box, so the value the logic ended with is copied back
        // by hand; the next leControles would otherwise undo it.
        CheckBox3->setChecked(m_logica->CheckBox3);
    });
    connect(w_Imprime, &QPushButton::clicked, this, [this] {
        leControles();
        protege([this] { m_logica->w_ImprimeClick(); });
        CheckBox3->setChecked(m_logica->CheckBox3);
    });
    return pagina;
}

QWidget *TAuditContaWindow::montaDrenar()
{
    auto *pagina = new QWidget(m_abas);
    auto *v = new QVBoxLayout(pagina);
    auto *grupo = new QGroupBox(QStringLiteral(" Escolher Tratamento "), pagina);
    auto *gv = new QVBoxLayout(grupo);
    // Without a data module the page is built with no treatment grid. Otherwise the grid stands on
    // the module's shared Inter2 dataset, so selecting a row here moves the current treatment for
    // other users of that dataset, and the locate done after printing moves this grid.
    Dataset *inter2 = m_logica->dados() ? &m_logica->dados()->Inter2() : nullptr;
    if (inter2)
        gv->addWidget(grade(grupo, inter2,
                            {QStringLiteral("TRATAMENTO"), QStringLiteral("NOME"), QStringLiteral("A_VIA"),
                             QStringLiteral("A_DATA"), QStringLiteral("A_HORA"), QStringLiteral("A_DATAFIM"),
                             QStringLiteral("A_ENVIO"), QStringLiteral("A_VALOR"), QStringLiteral("A_VALOR1"),
                             QStringLiteral("TOTAL")}));
    v->addWidget(grupo, 1);
    m_richEdit = new QPlainTextEdit(pagina);
    m_richEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The sheet is laid out in columns by character count, so it needs a fixed-width font; the
    // style hint picks another monospaced one where Courier New is absent. Wrapping is off for the
    // same reason.
    QFont courier(QStringLiteral("Courier New"));
    courier.setStyleHint(QFont::Monospace);
    courier.setPointSize(9);
    m_richEdit->setFont(courier);
    v->addWidget(m_richEdit, 2);
    auto *rodape = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("Drenar Itens"), pagina);
    DataConta = new QDateEdit(QDate::currentDate(), pagina);
    DataConta->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    CheckBox4 = new QCheckBox(QStringLiteral("Data"), pagina);
    w_hora = new QTimeEdit(QTime(10, 0), pagina);
    w_hora->setDisplayFormat(QStringLiteral("HH:mm"));
    auto *bitBtn4 = new QPushButton(QStringLiteral("Imprimir Resumo"), pagina);
    rodape->addWidget(BitBtn1);
    rodape->addWidget(DataConta);
    rodape->addWidget(CheckBox4);
    rodape->addWidget(w_hora);
    rodape->addStretch();
    rodape->addWidget(bitBtn4);
    v->addLayout(rodape);
    // The sheet can be edited, and the edits are what BytesImpressoraTexto would read from
    // RichEdit1. An empty area gives a list with one empty line, not an empty list, and joining
    // that list again gives empty text.
    connect(m_richEdit, &QPlainTextEdit::textChanged, this,
            [this] { m_logica->RichEdit1 = m_richEdit->toPlainText().split(u'\n'); });
    // The drain takes its date, the "Data" tick and the time from the logic's members, so the
    // boxes have to be copied before it starts.
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        leControles();
        protege([this] { m_logica->BitBtn1Click(); });
    });
    connect(bitBtn4, &QPushButton::clicked, this, [this] { protege([this] { m_logica->BitBtn4Click(); }); });
    return pagina;
}

QWidget *TAuditContaWindow::montaPrescricoes()
{
    auto *pagina = new QWidget(m_abas);
    auto *v = new QVBoxLayout(pagina);
    v->addWidget(titulo(QStringLiteral("Lista de Prescrições"), pagina));
    DBGrid *g = grade(pagina, &m_logica->NotaMed,
                      {QStringLiteral("A_NOTAMED"), QStringLiteral("DATAHORA"), QStringLiteral("A_NOME"),
                       QStringLiteral("IMPRESSO")});
    v->addWidget(g, 1);
    auto *bitBtn3 = new QPushButton(QStringLiteral("&Imprimir Prescrição"), pagina);
    v->addWidget(bitBtn3, 0, Qt::AlignLeft);
    connect(bitBtn3, &QPushButton::clicked, this, [this, g] {
        // The handler prints the current prescription, so the grid is disabled meanwhile to keep
        // the user from moving to another row.
        g->setEnabled(false);
        protege([this] { m_logica->BitBtn3Click(); });
        g->setEnabled(true);
    });
    return pagina;
}

QWidget *TAuditContaWindow::montaEvolucao()
{
    m_abasEvolucao = new QTabWidget(m_abas);
    // The order of this table sets the tab index, and with it the note type (index plus one) and
    // the slot in m_textosEvolucao. A new page has to fit all three.
    const std::pair<const char *, const char *> paginas[] = {{"Enfermagem", "Evolução de Enfermagem"},
                                                            {"Médica", "Evolução Médica"},
                                                            {"Nutrição", "Evolução de Nutrição"},
                                                            {"Fisioterapia", "Evolução de Fisioterapia"}};
    int i = 0;
    for (const auto &[aba, tit] : paginas) {
        auto *pagina = new QWidget(m_abasEvolucao);
        auto *v = new QVBoxLayout(pagina);
        v->addWidget(titulo(QString::fromUtf8(tit), pagina));
        auto *divisor = new QSplitter(Qt::Vertical, pagina);
        // Each tab gets its own grid, but they all stand on the same dataset; changing tab makes
        // the logic load the notes of that type into it.
        divisor->addWidget(grade(divisor, &m_logica->Evolucao,
                                 {QStringLiteral("EVOLUCAO"), QStringLiteral("DATAHORA"), QStringLiteral("CONTEUDO"),
                                  QStringLiteral("IMPRESSO")}));
        m_textosEvolucao[i] = new QTextBrowser(divisor);
        divisor->addWidget(m_textosEvolucao[i++]);
        v->addWidget(divisor, 1);
        m_abasEvolucao->addTab(pagina, QString::fromUtf8(aba));
    }
    return m_abasEvolucao;
}

QWidget *TAuditContaWindow::montaListas()
{
    auto *pagina = new QWidget(m_abas);
    auto *h = new QHBoxLayout(pagina);
    // The two lists are built alike and differ in title, dataset and note column: CODSAIDA for
    // exits and NUMERO for returns.
    for (auto [tit, ds, col] : {std::tuple{"Lista de Saídas", &m_logica->RelacaoSaidas, "CODSAIDA"},
                                std::tuple{"Lista de Devoluções", &m_logica->RelacaoDevolucoes, "NUMERO"}}) {
        auto *v = new QVBoxLayout;
        v->addWidget(titulo(QString::fromUtf8(tit), pagina));
        v->addWidget(grade(pagina, ds, {QString::fromLatin1(col), QStringLiteral("IMPRESSO")}), 1);
        h->addLayout(v);
    }
    return pagina;
}

// Copies the boxes into the logic's members and is called before the handlers that use the filter
// or the drain settings. It reads widgets of the top box and of two pages, so all of them must
// have been built.
void TAuditContaWindow::leControles()
{
    TAuditConta &l = *m_logica;
    l.Edit1 = Edit1->text();
    l.w_Inicio = w_Inicio->date();
    l.w_Fim = w_Fim->date();
    l.w_Hora1 = w_Hora1->time().toString(QStringLiteral("HH:mm"));
    l.w_Hora2 = w_Hora2->time().toString(QStringLiteral("HH:mm"));
    // With nothing selected in a list, currentData is invalid and toInt gives 0.
    l.w_Custo1 = w_Custo1->currentData().toInt();
    l.w_Custo2 = w_Custo2->currentData().toInt();
    l.w_NotaSaida = w_NotaSaida->text();
    l.CheckBox2 = CheckBox2->isChecked();
    l.w_Prod = w_Prod->text();
    l.CheckBox3 = CheckBox3->isChecked();
    l.w_TodasContas = w_TodasContas->isChecked();
    l.CheckBox1 = CheckBox1->isChecked();
    l.w_folhagasto = w_folhagasto->isChecked();
    l.DataConta = DataConta->date();
    l.CheckBox4 = CheckBox4->isChecked();
    l.w_hora = w_hora->time().toString(QStringLiteral("HH:mm"));
}

// Brings buttons, product name and sheet text in line with the logic. It runs on the alterado
// signal and after changes that affect the buttons, and it does not write back to the filter
// boxes.
void TAuditContaWindow::mostraEstado()
{
    const TAuditConta &l = *m_logica;
    w_Processa->setEnabled(l.ProcessaHabilitado());
    w_Imprime->setEnabled(l.ProcessaHabilitado());
    BitBtn2->setEnabled(l.ImprimeConsumoHabilitado);
    BitBtn1->setEnabled(l.DrenarHabilitado);
    m_produtoNome->setText(l.w_Produtos);
    const QString texto = l.RichEdit1.join(u'\n');
    // The text is replaced only when it differs, since setPlainText resets the cursor and the undo
    // history while the user may be editing. The blocker stops textChanged from writing the same
    // text back into RichEdit1.
    if (m_richEdit->toPlainText() != texto) {
        const QSignalBlocker b(m_richEdit);
        m_richEdit->setPlainText(texto);
    }
}

// Call it only after Edit1Exit has returned true: the date and time helpers read the fields of
// Paciente directly, without the check for a closed or empty dataset that texto makes. Null dates
// and times show as blank boxes.
void TAuditContaWindow::mostraPaciente()
{
    const Dataset &p = m_logica->Paciente;
    m_paciente->setText(texto(m_logica->Paciente1, "A_NOME"));
    const auto data = [&p](const char *campo) {
        const Field &f = p.fieldByName(QString::fromLatin1(campo));
        return f.isNull() ? QString() : f.asDate().toString(QStringLiteral("dd/MM/yyyy"));
    };
    const auto hora = [&p](const char *campo) {
        const Field &f = p.fieldByName(QString::fromLatin1(campo));
        return f.isNull() ? QString() : f.asDateTime().time().toString(QStringLiteral("HH:mm"));
    };
    m_admissao->setText(data("A_DATAFAT"));
    m_hora->setText(hora("A_HORA"));
    m_medico->setText(texto(p, "NOMEMEDICO"));
    m_cid->setText(texto(p, "A_CID"));
    const QString principal = texto(p, "PRINCIPAL");
    // An eight-character code is split 2, 2, 3 and 1, so 12345678 is shown as 12.34.567-8. Codes
    // of another length are shown as they are.
    m_principal->setText(principal.size() == 8 ? principal.left(2) + u'.' + principal.mid(2, 2) + u'.'
                                                     + principal.mid(4, 3) + u'-' + principal.mid(7)
                                               : principal);
    m_convenio->setText(texto(p, "NOMECONVENIO"));
    m_alta->setText(data("DATASAIDA"));
    m_horaAlta->setText(hora("HORASAIDA"));
    // Narrow boxes show the start of a long name, not its end.
    for (QLineEdit *caixa : {m_paciente, m_medico, m_principal, m_convenio, m_admissao})
        caixa->setCursorPosition(0);
}

// Turns the clicked column into its field through the grid's model and lets the logic sort by that
// field. A column without a field is ignored.
void TAuditContaWindow::ordena(TAuditConta::Grade g, int coluna)
{
    DBGrid *grid = g == TAuditConta::Grade::Saida ? m_grid : m_grid1;
    const Field *f = grid->datasetModel() ? grid->datasetModel()->fieldAt(coluna) : nullptr;
    if (!f)
        return;
    protege([&] { m_logica->OrdenaColuna(g, f->fieldName()); });
    QHeaderView *h = grid->horizontalHeader();
    h->setSortIndicatorShown(true);
    // The direction is read after OrdenaColuna because that call toggles it when the same column
    // is clicked again.
    h->setSortIndicator(coluna, m_logica->Descendente(g) ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// A cancelled choice or a zero leaves the screen as it was.
void TAuditContaWindow::escolheAtendimento()
{
    const auto cps = LookupProvider::current().choose(this, LookupRequest{QStringLiteral("Atendimento"), {}, {}, {}, {}});
    if (!cps || cps->toLongLong() == 0)
        return;
    Edit1->setText(QString::number(cps->toLongLong()));
    Edit1->setFocus();
    // setText does not emit editingFinished, so it is emitted by hand to load the chosen
    // attendance through the same path as a typed one.
    emit Edit1->editingFinished();
}

void TAuditContaWindow::escolheCentro(QLineEdit *codigo, QComboBox *lista)
{
    if (auto cc = LookupProvider::current().choose(this, LookupRequest{QStringLiteral("CCUSTO"), {}, {}, {}, QStringLiteral("CCUSTO")})) {
        codigo->setText(QString::number(cc->toInt()));
        // The list is moved here because setText does not trigger the code box's editingFinished
        // handler. A centre missing from the list changes the code box and not the selection.
        const int i = lista->findData(cc->toInt());
        if (i >= 0)
            lista->setCurrentIndex(i);
    }
}

// The text in inicio is handed to the lookup: empty when F1 opened it, the pressed letter
// otherwise. As setText does not count as finished editing, the name is fetched by calling
// w_ProdExit here, after the new code has been copied to the logic.
void TAuditContaWindow::escolheProduto(const QString &inicio)
{
    if (auto p = LookupProvider::current().choose(this, LookupRequest{QStringLiteral("Produtos"), {}, inicio, {}, QStringLiteral("NUMERO")})) {
        w_Prod->setText(QString::number(p->toLongLong()));
        leControles();
        m_logica->w_ProdExit();
    }
}

// Handles key presses for the boxes it was installed on. Returning true consumes the key, so the
// box does not see it; keys not handled here go on to the base class.
bool TAuditContaWindow::eventFilter(QObject *obj, QEvent *ev)
{
    if (ev->type() != QEvent::KeyPress)
        return QWidget::eventFilter(obj, ev);
    const auto *k = static_cast<QKeyEvent *>(ev);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        // Moving the focus is what makes a line edit emit editingFinished. Since Enter itself is
        // swallowed, the box's handler runs once, on leaving, and not a second time for the key.
        focusNextChild();
        return true;
    }
    if (obj == Edit1 && k->key() == Qt::Key_F1) {
        protege([this] { escolheAtendimento(); });
        return true;
    }
    if ((obj == w_CC1 || obj == w_CC2) && k->key() == Qt::Key_F1) {
        protege([&] { escolheCentro(obj == w_CC1 ? w_CC1 : w_CC2, obj == w_CC1 ? w_Custo1 : w_Custo2); });
        return true;
    }
    if (obj == w_Prod) {
        if (k->key() == Qt::Key_F1) {
            protege([this] { escolheProduto({}); });
            return true;
        }
        // The box expects a number, so a letter opens the product lookup with that letter as its
        // start instead of being typed. Ctrl and Alt combinations are let through, which keeps
        // shortcuts such as copy and paste working.
        if (k->key() >= Qt::Key_A && k->key() <= Qt::Key_Z && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            const QString letra = k->text();
            protege([&] { escolheProduto(letra); });
            return true;
        }
    }
    return QWidget::eventFilter(obj, ev);
}

void TAuditContaWindow::imprimeRelatorio(const QStringList &linhas, bool direto)
{
    // The report object is created on the first print and then reused; each call replaces its
    // lines before prepare runs, so the sheet just built is the one that goes out.
    if (!m_ficha)
        m_ficha = std::make_unique<TFicha_Gastos>(m_logica->dados());
    m_ficha->Memo = linhas;
    ReportPreviewWindow::previewOrPrint(m_ficha->prepare(), direto, this);
}
