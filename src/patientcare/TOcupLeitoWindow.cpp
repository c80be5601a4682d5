/*
 * Builds the occupancy board's dialog, a set of tabs with a search bar and footers, around a
 * TOcupLeito that holds the datasets and takes the decisions. The constructor creates that object
 * first, has the widgets built over its datasets, and then fills its hooks for closing, showing
 * reports and setting the search text. User actions go from widget signals to its methods, and
 * dataset signals come back to refresh the labels. One board is kept in g_board and reused by the
 * static functions, so showEvent and done carry the start and end steps of each opening.
 */
#include "patientcare/TOcupLeitoWindow.h"

#include "base/ControleDeErro.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "patientcare/TOcupLeito.h"
#include "patientcare/TOcupLeitoDelegate.h"
#include "patientcare/TSinteseTransfWindow.h"
#include "report/ReportPrinter.h"
#include "ui/CoresTela.h"
#include "ui/FieldBinder.h"
#include "report/Report.h"
#include "report/ReportDocument.h"
#include "report/ReportPreviewWindow.h"
#include "ui/DBGrid.h"
#include "ui/DatasetModel.h"
#include "ui/FuncoesTela.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A QPointer, because the board is a child of the first owner and dies with it. The pointer then
// turns null by itself and instancia() builds a new board instead of using a dead one.
QPointer<TOcupLeitoWindow> g_board;

// The fixed dark blue stands in when coresTela() has no colours to give.
QColor corTitulo()
{
    if (const std::optional<CoresTela> cores = coresTela())
        return paraQColor(cores->titulo);
    return QColor(0, 64, 128);
}

// A plain widget does not fill its background from the palette unless autoFillBackground is set.
// Labels placed inside w inherit the white text, which is why the bars set no colour on their own
// labels.
void pintaTitulo(QWidget *w)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, corTitulo());
    p.setColor(QPalette::WindowText, Qt::white);
    w->setPalette(p);
}

} // namespace

TOcupLeitoWindow::TOcupLeitoWindow(QWidget *parent) : QDialog(parent)
{
    // Created before anything else, since the functions that build the pages read its settings and
    // connect to its datasets.
    m_logica = std::make_unique<TOcupLeito>();
    setObjectName(QStringLiteral("TOcupLeito"));
    setWindowTitle(QStringLiteral("Ocupação de Leitos"));
    TOcupLeito &l = *m_logica;

    m_paginas = new QTabWidget(this);
    m_paginas->setObjectName(QStringLiteral("PageControl1"));
    m_paginas->setStyleSheet(QStringLiteral("QTabBar::tab { height: 40px; padding: 0 14px; }"
                                            "QTabBar::tab:selected { background: #ffe680; font-weight: bold; }"));
    // The order of the tabs is a contract: the tab index goes unchanged to paginaVisivel and
    // PageControl1Change and is compared with Internados, BuscaUnidades and Distribuicao. A new
    // tab in the middle would shift the pages after it.
    m_paginas->addTab(montaInternados(), QStringLiteral("Internados"));
    m_paginas->addTab(montaUnidades(), QStringLiteral("Busca por Unidades"));
    m_paginas->addTab(grade(m_paginas, QStringLiteral("DBGrid5"),
                            {QStringLiteral("DATA"), QStringLiteral("CODIGOCPS"), QStringLiteral("CODIGOPAC"),
                             QStringLiteral("NOMEPAC"), QStringLiteral("CONVENIO"), QStringLiteral("LEITO")},
                            int(TOcupLeito::Grade::PreInternados)),
                      QStringLiteral("Pré-Internados"));
    // This page has no content but takes index 3. Without it the map, the emergency grid and the
    // outpatient grid would move down from 4, 5 and 6.
    auto *tsEmergencia = new QWidget(m_paginas);
    tsEmergencia->setObjectName(QStringLiteral("tsEmergencia"));
    m_paginas->addTab(tsEmergencia, QStringLiteral("Emergência"));
    m_paginas->addTab(montaMapa(), QStringLiteral("Distribuição"));
    m_paginas->addTab(montaEmergencia(), QStringLiteral("Emergência"));
    m_paginas->addTab(grade(m_paginas, QStringLiteral("DBGrid8"),
                            {QStringLiteral("ESTADO"), QStringLiteral("A_DATAFAT"), QStringLiteral("A_HORA"),
                             QStringLiteral("CODIGOCPS"), QStringLiteral("NOMEPACIENTE"), QStringLiteral("MEDRESP"),
                             QStringLiteral("NOMEMEDICO"), QStringLiteral("ESPECIALIDADE")},
                            int(TOcupLeito::Grade::Ambulatorio)),
                      QStringLiteral("Ambulatorio"));
    // Pages are hidden rather than left out, because hiding a tab keeps the indexes of the others.
    for (int i = 0; i < m_paginas->count(); ++i)
        m_paginas->setTabVisible(i, l.paginaVisivel(i));
    // Found by object name because grade() returned the grid straight into addTab and no member
    // holds it.
    if (auto *pre = findChild<DBGrid *>(QStringLiteral("DBGrid5")); pre && l.altasparciais == u"S")
        connect(pre, &QAbstractItemView::clicked, this,
                [this] { protege([this] { m_logica->AbreInter2(TOcupLeito::Grade::PreInternados); }); });
    // Set before currentChanged is connected, so building the dialog does not run
    // PageControl1Change.
    m_paginas->setCurrentIndex(TOcupLeito::Internados);

    auto *layout = new QVBoxLayout(this);
    // These three calls create m_topo, m_busca, m_total and m_temperatura, which the hooks and the
    // handlers connected earlier use. No dataset of the board may be opened before they are done,
    // or the temperature handler would write to a label that does not exist yet.
    layout->addWidget(montaTopo());
    layout->addWidget(m_paginas, 1);
    layout->addWidget(montaRodape());
    layout->addWidget(montaRelatorios());

    // Closing goes through reject(), and so through done(), which runs FormClose.
    l.Fechar = [this] { reject(); };
    // The report hooks take the report by reference and prepare it inside the call; the object
    // stays with the logic, which reuses it.
    l.MostraRelatorio = [this](Report &r) { ReportPreviewWindow::preview(r.prepare(), this); };
    l.ImprimeRelatorio = [this](Report &r) { ReportPreviewWindow::previewOrPrint(r.prepare(), true, this); };
    l.AbreSinteseTransf = [this](qint64 atendimento) { TSinteseTransfWindow::abreNoAtendimento(this, atendimento); };
    l.MostraBusca = [this](const QString &texto) {
        // setText does not emit textEdited, so the search is not run again by this; the blocker
        // holds back textChanged as well.
        const QSignalBlocker bloqueio(m_busca);
        m_busca->setText(texto);
    };
    connect(&l, &TOcupLeito::mudouTotal, this, [this](int total) { m_total->setText(QString::number(total)); });
    // The logic changes page first, then the widgets follow. The search bar is hidden on the unit
    // page, and the bed map is read again each time its tab is entered, so it shows the beds as of
    // that moment.
    connect(m_paginas, &QTabWidget::currentChanged, this, [this](int pagina) {
        protege([&] { m_logica->PageControl1Change(pagina); });
        m_topo->setVisible(pagina != TOcupLeito::BuscaUnidades);
        if (pagina == TOcupLeito::Internados)
            m_busca->setFocus();
        if (pagina == TOcupLeito::Distribuicao)
            protege([this] { atualizaMapa(); });
    });

    // Enter belongs to the search box, never to a button of the dialog.
    for (QPushButton *b : findChildren<QPushButton *>())
        b->setAutoDefault(false);
    setFixedSize(1180, 720);
}

// Defined here, where TOcupLeito is a complete type, as the deleter of m_logica needs.
TOcupLeitoWindow::~TOcupLeitoWindow() = default;

// Makes a read-only striped grid. With qual at 0 or above it is tied to that TOcupLeito::Grade:
// its dataset, the drawing delegate where there is one, and the double click. With -1 it comes
// back bare and the caller sets the dataset.
DBGrid *TOcupLeitoWindow::grade(QWidget *pai, const QString &nome, const QStringList &colunas, int qual)
{
    TOcupLeito &l = *m_logica;
    // For -1 the value is a placeholder that is not used: the switch is skipped and the function
    // returns before g is read again.
    const auto g = TOcupLeito::Grade(qual < 0 ? 0 : qual);
    Dataset *d = nullptr;
    if (qual >= 0)
        switch (g) {
    case TOcupLeito::Grade::Pacientes: d = &l.LeitoPac; break;
    case TOcupLeito::Grade::Leitos: d = &l.listaLeitos(); break;
    case TOcupLeito::Grade::PreInternados: d = &l.preinternados; break;
    case TOcupLeito::Grade::Emergencia: d = &l.PacientesEmergencia; break;
    case TOcupLeito::Grade::Ambulatorio: d = &l.PacientesAmbulatorio; break;
    }
    auto *grid = new DBGrid(pai);
    grid->setObjectName(nome);
    grid->setReadOnly(true);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setColumns(colunas);
    grid->setDataset(d);
    PintaGradeZebrada(*grid);
    PintaTituloGrade(*grid);
    // Read after PintaGradeZebrada has installed its delegate and before the board's own replaces
    // it, so that the new one keeps the same stripe and selection colours. The fallbacks serve a
    // grid whose delegate is of another type.
    const auto *zebra = qobject_cast<GradeZebradaDelegate *>(grid->itemDelegate());
    const QColor listra = zebra ? zebra->CorDBGrid() : QColor(Qt::lightGray);
    const QColor selecao = zebra ? zebra->CorSelecao() : palette().color(QPalette::Highlight);
    if (qual < 0)
        return grid;
    if (g == TOcupLeito::Grade::Pacientes || g == TOcupLeito::Grade::Leitos || g == TOcupLeito::Grade::Emergencia) {
        const auto tipo = g == TOcupLeito::Grade::Pacientes ? TOcupLeitoDelegate::Grade::Pacientes
                          : g == TOcupLeito::Grade::Leitos  ? TOcupLeitoDelegate::Grade::Leitos
                                                            : TOcupLeitoDelegate::Grade::Emergencia;
        // The grid is the parent because setItemDelegate takes no ownership; this way the delegate
        // is deleted with its grid.
        auto *delegate = new TOcupLeitoDelegate(tipo, listra, selecao, grid);
        // Set for the three kinds alike, though paint() asks for a photo just in the inpatient
        // grid.
        delegate->foto = [this](qint64 paciente) { return m_logica->Foto(paciente); };
        grid->setItemDelegate(delegate);
    }
    connect(grid, &QAbstractItemView::doubleClicked, this, [this, g, grid](const QModelIndex &index) {
        // Puts the dataset on the clicked row before DuploClique runs, so that the current record
        // is the one the user pointed at.
        if (auto *m = qobject_cast<DatasetModel *>(grid->model()); m && index.isValid())
            m->moveDatasetTo(index.row());
        protege([&] { m_logica->DuploClique(g); });
    });
    return grid;
}

QWidget *TOcupLeitoWindow::montaTopo()
{
    m_topo = new QWidget(this);
    m_topo->setObjectName(QStringLiteral("PanelTopo"));
    pintaTitulo(m_topo);
    auto *h = new QHBoxLayout(m_topo);
    h->addWidget(new QLabel(QStringLiteral("Buscar"), m_topo));
    m_busca = new QLineEdit(m_topo);
    m_busca->setObjectName(QStringLiteral("w_Busca"));
    m_busca->setMinimumWidth(420);
    QFont f = m_busca->font();
    f.setPointSize(14);
    m_busca->setFont(f);
    // The filter catches Escape in the search box before the dialog can take it as a request to
    // close.
    m_busca->installEventFilter(this);
    h->addWidget(m_busca);
    m_parcial = new QCheckBox(QStringLiteral("Busca Parcial"), m_topo);
    m_parcial->setObjectName(QStringLiteral("w_BuscaParcial"));
    h->addWidget(m_parcial);
    auto *limpar = new QPushButton(QStringLiteral("Limpar Consulta"), m_topo);
    h->addWidget(limpar);
    h->addStretch();
    auto *ajuda = new QToolButton(m_topo);
    ajuda->setObjectName(QStringLiteral("BotaoAjuda"));
    ajuda->setText(QStringLiteral("?"));
    ajuda->setToolTip(QStringLiteral("Ajuda do Sistema"));
    h->addWidget(ajuda);
    connect(ajuda, &QToolButton::clicked, this, [] { protege([] { AjudaOnline(QStringLiteral("445")); }); });

    connect(m_busca, &QLineEdit::textEdited, this, [this](const QString &texto) {
        // Typed in upper case, as the names are stored.
        if (texto != texto.toUpper()) {
            // setText moves the cursor to the end, so the position is kept and put back; otherwise
            // a letter typed in the middle of a name would throw the cursor out of place. setText
            // does not emit textEdited, so the handler does not call itself.
            const int pos = m_busca->cursorPosition();
            m_busca->setText(texto.toUpper());
            m_busca->setCursorPosition(pos);
        }
        // Read from the box and not from texto, which still holds the letters as typed.
        protege([&] { m_logica->w_BuscaChange(m_busca->text()); });
    });
    connect(m_busca, &QLineEdit::returnPressed, this, [this] { m_logica->w_BuscaEnter(); });
    connect(m_parcial, &QCheckBox::toggled, this, [this](bool on) { m_logica->w_BuscaParcial = on; });
    connect(limpar, &QPushButton::clicked, this, [this] {
        // The focus goes back to the box after the clearing, so the next search can be typed at
        // once.
        protege([this] { m_logica->LimparConsultaClick(); });
        m_busca->setFocus();
    });
    return m_topo;
}

// Builds the inpatient page: the grid, its action menu, the temperature shown in the footer and,
// when the setting asks for it, the partial discharge panel at the side.
QWidget *TOcupLeitoWindow::montaInternados()
{
    QStringList colunas = {QStringLiteral("FOTO"),       QStringLiteral("NOMEPACIENTE"), QStringLiteral("NOMEALA"),
                           QStringLiteral("A_DATAFAT"),  QStringLiteral("MEDICO"),       QStringLiteral("PRESCRICAO"),
                           QStringLiteral("EVOLUCAO"),   QStringLiteral("EXAMES"),       QStringLiteral("CORONAVIRUS"),
                           QStringLiteral("SEPSE")};
    // Relies on FOTO being the first column; putting another one before it would drop the wrong
    // column when photos are off.
    if (!m_logica->exibirfoto)
        colunas.removeFirst();
    m_pacientes = grade(m_paginas, QStringLiteral("DBGridPacientes"), colunas, int(TOcupLeito::Grade::Pacientes));
    Dataset &d = m_logica->LeitoPac;
    // The height the delegate needs for its three text lines. It is fixed so that the rows cannot
    // be resized below it.
    m_pacientes->verticalHeader()->setDefaultSectionSize(48);
    m_pacientes->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // eventFilter watches this grid for key releases and for the Up key on the first row.
    m_pacientes->installEventFilter(this);
    // Shows one decimal in Brazilian format, so 37.5 reads "37,5". The label is blank when the
    // query has no such field, is closed or has no rows.
    const auto temperatura = [this] {
        const Field *t = m_logica->LeitoPac.findField("TEMPERATURA");
        m_temperatura->setText(t && m_logica->LeitoPac.active() && !m_logica->LeitoPac.isEmpty()
                                   ? QLocale(QLocale::Portuguese, QLocale::Brazil).toString(t->asFloat(), 'f', 1)
                                   : QString());
    };
    // The logic hears of a row change only while the grid has the focus, so moves made by loading
    // or searching are not taken for the user's. The temperature follows the current row in both
    // cases.
    connect(&d, &Dataset::currentRowChanged, this, [this, temperatura] {
        if (m_pacientes->hasFocus())
            protege([this] { m_logica->DBGridPacientesRowChanged(); });
        temperatura();
    });
    // Opening or reloading the list can change the patient without a row change, so a reset
    // refreshes the label too.
    connect(&d, &Dataset::reset, this, temperatura);
    menuDeAcoes(m_pacientes);
    auto *pagina = new QWidget(m_paginas);
    auto *h = new QHBoxLayout(pagina);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(m_pacientes, 1);
    // The panel connects to m_pacientes, so the grid has to exist by now.
    if (m_logica->altasparciais == u"S")
        h->addWidget(montaAltasParciais(pagina));
    return pagina;
}

// Builds the panel that lists the selected patient's Inter2 rows and edits three fields of the
// current one. FieldBinder links the boxes to the dataset, while the buttons leave editing, saving
// and cancelling to the logic.
QWidget *TOcupLeitoWindow::montaAltasParciais(QWidget *pai)
{
    TOcupLeito &l = *m_logica;
    auto *painel = new QFrame(pai);
    painel->setObjectName(QStringLiteral("PanelAltasParciais"));
    painel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    painel->setFixedWidth(300);
    auto *v = new QVBoxLayout(painel);
    auto *titulo = new QLabel(QStringLiteral("Altas Parciais"), painel);
    pintaTitulo(titulo);
    titulo->setAlignment(Qt::AlignCenter);
    v->addWidget(titulo);
    // Made with -1, since Inter2 is no member of TOcupLeito::Grade; the grid therefore gets no
    // double click action.
    auto *tratamentos = grade(painel, QStringLiteral("DBGridInter2"), {QStringLiteral("A_DATA"), QStringLiteral("NOME")}, -1);
    tratamentos->setDataset(&l.Inter2);
    v->addWidget(tratamentos, 1);
    auto *vinculo = new FieldBinder(l.Inter2, painel);
    auto *form = new QGridLayout;
    int linha = 0;
    for (const auto &[rotulo, campo] : {std::pair{"Médico", "ALTAMEDICO"}, std::pair{"Farmácia", "ALTAFARMACIA"},
                                        std::pair{"Auditoria", "ALTAAUDITOR"}}) {
        auto *caixa = new QLineEdit(painel);
        // The box carries its field's name as object name, so it can be found by field.
        caixa->setObjectName(QString::fromLatin1(campo));
        // The binder works on Inter2's current row, the same row the grid above it stands on.
        vinculo->bind(caixa, QString::fromLatin1(campo));
        form->addWidget(new QLabel(QString::fromUtf8(rotulo), painel), linha, 0);
        form->addWidget(caixa, linha++, 1);
    }
    v->addLayout(form);
    auto *botoes = new QHBoxLayout;
    auto *alterar = new QPushButton(QStringLiteral("Alterar"), painel);
    auto *gravar = new QPushButton(QStringLiteral("Gravar"), painel);
    auto *cancelar = new QPushButton(QStringLiteral("Cancelar"), painel);
    auto *transferencia = new QPushButton(QStringLiteral("Transferência"), painel);
    for (QPushButton *b : {alterar, gravar, cancelar})
        botoes->addWidget(b);
    v->addLayout(botoes);
    v->addWidget(transferencia);
    // Save and cancel share one condition. The states are asked from the logic each time instead
    // of being worked out here, so the rule stays in one place.
    const auto estados = [this, alterar, gravar, cancelar] {
        protege([&] {
            alterar->setEnabled(m_logica->AlterarInter2Habilitado());
            gravar->setEnabled(m_logica->GravarInter2Habilitado());
            cancelar->setEnabled(m_logica->GravarInter2Habilitado());
        });
    };
    connect(&l.Inter2, &Dataset::stateChanged, this, estados);
    connect(&l.Inter2, &Dataset::reset, this, estados);
    connect(alterar, &QPushButton::clicked, this, [this] { protege([this] { m_logica->AlterarInter2Click(); }); });
    connect(gravar, &QPushButton::clicked, this, [this] { protege([this] { m_logica->GravarInter2Click(); }); });
    connect(cancelar, &QPushButton::clicked, this, [this] { protege([this] { m_logica->CancelarInter2Click(); }); });
    connect(transferencia, &QPushButton::clicked, this, [this] { protege([this] { m_logica->MudarPacienteLeitoClick(); }); });
    // The mouse side of opening the patient's rows; the keyboard side is the key release handled
    // in eventFilter.
    connect(m_pacientes, &QAbstractItemView::clicked, this,
            [this] { protege([this] { m_logica->AbreInter2(TOcupLeito::Grade::Pacientes); }); });
    // Called once by hand, because no dataset signal has arrived yet to give the buttons their
    // first state.
    estados();
    return painel;
}

// Gives a grid its right-click menu. The inpatient and bed grids each get their own copy, and both
// lead to the same two methods of the logic.
void TOcupLeitoWindow::menuDeAcoes(DBGrid *grid)
{
    auto *menu = new QMenu(grid);
    QAction *mudar = menu->addAction(QStringLiteral("Mudar Paciente de Leito"), this,
                                     [this] { protege([this] { m_logica->MudarPacienteLeitoClick(); }); });
    menu->addAction(QStringLiteral("Ficha de Beira Leito"), this,
                    [this] { protege([this] { m_logica->FichaBeiraLeitoClick(); }); });
    // Checked as the menu opens, since whether a move is possible may differ from one patient to
    // the next.
    connect(menu, &QMenu::aboutToShow, this,
            [this, mudar] { protege([&] { mudar->setEnabled(m_logica->MudarPacienteLeitoHabilitado()); }); });
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The dataset moves to the row under the mouse before the menu pops up, so the check in
    // aboutToShow and the chosen action work on that row. A click below the last row leaves the
    // current record as it is. The position comes in viewport coordinates, hence the mapping
    // through viewport().
    connect(grid, &QWidget::customContextMenuRequested, this, [grid, menu](const QPoint &p) {
        if (auto *m = qobject_cast<DatasetModel *>(grid->model()); m && grid->indexAt(p).isValid())
            m->moveDatasetTo(grid->indexAt(p).row());
        menu->popup(grid->viewport()->mapToGlobal(p));
    });
}

QWidget *TOcupLeitoWindow::montaEmergencia()
{
    auto *pagina = new QWidget(m_paginas);
    auto *v = new QVBoxLayout(pagina);
    v->setContentsMargins(0, 0, 0, 0);
    auto *barra = new QWidget(pagina);
    pintaTitulo(barra);
    auto *h = new QHBoxLayout(barra);
    h->addWidget(new QLabel(QStringLiteral("Emergência"), barra));
    h->addStretch();
    auto *reavaliacao = new QPushButton(QStringLiteral("Reavaliação"), barra);
    reavaliacao->setObjectName(QStringLiteral("BotaoReavaliacao"));
    reavaliacao->setToolTip(QStringLiteral("Pronto para Reavaliação"));
    h->addWidget(reavaliacao);
    v->addWidget(barra);
    // ESTADO, CORONAVIRUS and PRESCRICAO are drawn as icons by the emergency delegate; the other
    // columns show their text.
    v->addWidget(grade(pagina, QStringLiteral("DBGrid7"),
                       {QStringLiteral("ESTADO"), QStringLiteral("CORONAVIRUS"), QStringLiteral("PRESCRICAO"),
                        QStringLiteral("DATA"), QStringLiteral("HORA"), QStringLiteral("CODIGOCPS"),
                        QStringLiteral("NOMEPACIENTE"), QStringLiteral("NOMECONVENIO"),
                        QStringLiteral("NOMEPROFISSIONAL"), QStringLiteral("CID10"), QStringLiteral("TEMPERATURA"),
                        QStringLiteral("PAS"), QStringLiteral("PAD"), QStringLiteral("FC"), QStringLiteral("FR"),
                        QStringLiteral("SO2")},
                       int(TOcupLeito::Grade::Emergencia)),
                 1);
    connect(reavaliacao, &QPushButton::clicked, this, [this] { protege([this] { m_logica->ReavaliacaoClick(); }); });
    return pagina;
}

// Builds the unit page: wards at the left, the beds of the current ward at the right, a line of
// details below them and the occupancy rates, which stay hidden until asked for.
QWidget *TOcupLeitoWindow::montaUnidades()
{
    auto *pagina = new QWidget(m_paginas);
    auto *g = new QGridLayout(pagina);
    m_alas = grade(pagina, QStringLiteral("DBGridAlas"), {QStringLiteral("A_NOME")}, -1);
    m_alas->setDataset(&m_logica->Alas);
    m_alas->setMaximumWidth(300);
    g->addWidget(m_alas, 0, 0, 3, 1);

    auto *opcoes = new QHBoxLayout;
    auto *soOcupados = new QCheckBox(QStringLiteral("Só os Ocupados"), pagina);
    // Set before toggled is connected, so taking over the stored choice does not run
    // SoOcupadosClick.
    soOcupados->setChecked(m_logica->SoOcupados);
    auto *taxa = new QCheckBox(QStringLiteral("Visualizar Taxa de Ocupação e total de Leitos"), pagina);
    opcoes->addWidget(soOcupados);
    opcoes->addWidget(taxa);
    opcoes->addStretch();
    g->addLayout(opcoes, 0, 1);

    m_leitos = grade(pagina, QStringLiteral("DBGrid2"),
                     {QStringLiteral("CORONAVIRUS"), QStringLiteral("A_NOME"), QStringLiteral("ESTADO"),
                      QStringLiteral("NOMEPAC"), QStringLiteral("IDADE"), QStringLiteral("NASC"), QStringLiteral("SEXO"),
                      QStringLiteral("PRESCRICAO"), QStringLiteral("EXAMES")},
                     int(TOcupLeito::Grade::Leitos));
    g->addWidget(m_leitos, 1, 1);
    menuDeAcoes(m_leitos);

    m_detalhes = new QLabel(pagina);
    // Plain text, so that a name or insurer holding markup characters is shown as written and not
    // read as rich text.
    m_detalhes->setTextFormat(Qt::PlainText);
    g->addWidget(m_detalhes, 2, 1);

    m_taxas = new QWidget(pagina);
    auto *t = new QHBoxLayout(m_taxas);
    m_taxaHospital = new QLabel(m_taxas);
    m_taxaAla = new QLabel(m_taxas);
    t->addWidget(m_taxaHospital);
    t->addWidget(m_taxaAla);
    m_taxas->setVisible(false);
    g->addWidget(m_taxas, 3, 0, 1, 2);

    // The logic reacts to the new ward first, then the rates are written from what it has left in
    // the datasets.
    connect(&m_logica->Alas, &Dataset::currentRowChanged, this, [this] {
        protege([this] { m_logica->AlasAfterScroll(); });
        atualizaTaxas();
    });
    // Both bed lists are connected because the handler reads whichever one listaLeitos() returns
    // at that moment.
    for (Dataset *d : {&m_logica->Leitos, &m_logica->LeitosOcupLeito4}) {
        connect(d, &Dataset::currentRowChanged, this, [this] { atualizaDetalhesLeito(); });
        connect(d, &Dataset::reset, this, [this] { atualizaDetalhesLeito(); });
    }
    connect(soOcupados, &QCheckBox::toggled, this, [this](bool on) { protege([&] { m_logica->SoOcupadosClick(on); }); });
    connect(taxa, &QCheckBox::toggled, this, [this](bool on) {
        // The logic comes first: atualizaTaxas returns at once unless VisualizarTaxa is set and
        // both rate datasets are open.
        protege([&] { m_logica->VisualizarTaxaClick(on); });
        m_taxas->setVisible(on);
        atualizaTaxas();
    });
    return pagina;
}

// Writes the line under the bed grid from the current bed, or clears it when the list is closed or
// empty, which also keeps the fields from being read without a row.
void TOcupLeitoWindow::atualizaDetalhesLeito()
{
    Dataset &d = m_logica->listaLeitos();
    if (!d.active() || d.isEmpty()) {
        m_detalhes->clear();
        return;
    }
    const auto v = [&d](const char *campo) { return d.fieldByName(QString::fromLatin1(campo)).displayText(); };
    m_detalhes->setText(QStringLiteral("Atendimento: ") + v("CODIGOCPS") + QStringLiteral("    Convênio: ") + v("A_NOME1")
                        + QStringLiteral("    Andar onde se Encontra o Leito: ") + v("ANDAR")
                        + QStringLiteral("    Internado em: ") + v("A_DATAFAT"));
}

// Does nothing while the rates are switched off, so row changes in the ward list can call it
// freely. The hospital figures go to one label and the ward's to the other.
void TOcupLeitoWindow::atualizaTaxas()
{
    TOcupLeito &l = *m_logica;
    if (!l.VisualizarTaxa || !l.TaxaOcupacao.active() || !l.Tx_Ocupacao_Ala.active())
        return;
    // Adds the sign without scaling, so the field must already hold a percentage: 87.5 reads
    // "87,50%".
    const auto pct = [](const Field &f) { return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(f.asFloat(), 'f', 2) + u'%'; };
    // The return type is written out because a lambda would otherwise deduce Field by value and
    // copy it.
    const auto v = [](Dataset &d, const char *c) -> Field & { return d.fieldByName(QString::fromLatin1(c)); };
    m_taxaHospital->setText(QStringLiteral("Total de Leitos ") + v(l.TaxaOcupacao, "LEITOS_ATIVOS").asString()
                            + QStringLiteral("   Taxa de Ocupação ") + pct(v(l.TaxaOcupacao, "TAXA_OCUPACAO")));
    if (l.Tx_Ocupacao_Ala.isEmpty())
        return;
    m_taxaAla->setText(QStringLiteral("Total de Leitos: ") + v(l.Tx_Ocupacao_Ala, "LEITOS_ATIVOS_ALA").asString()
                       + QStringLiteral("   Taxa de Ocupação da Unidade: ")
                       + pct(v(l.Tx_Ocupacao_Ala, "TAXA_OCUPACAO_ALA")) + QStringLiteral("   Internados: ")
                       + v(l.Tx_Ocupacao_Ala, "LEITOS_OCUPADOS_ALA").asString());
}

// Builds the empty frame of the bed map and its legend. The wards and beds are added by
// atualizaMapa when the tab is entered, so building the dialog does not read them.
QWidget *TOcupLeitoWindow::montaMapa()
{
    auto *pagina = new QWidget(m_paginas);
    auto *v = new QVBoxLayout(pagina);
    auto *titulo = new QLabel(QStringLiteral("Mapa de Leitos"), pagina);
    pintaTitulo(titulo);
    titulo->setAlignment(Qt::AlignCenter);
    v->addWidget(titulo);
    auto *rolagem = new QScrollArea(pagina);
    rolagem->setWidgetResizable(true);
    auto *conteudo = new QWidget(rolagem);
    conteudo->setObjectName(QStringLiteral("ScrollBoxMapa"));
    m_mapa = new QVBoxLayout(conteudo);
    m_mapa->setSpacing(0);
    // The stretch keeps the wards together at the top and has to stay the last item, as
    // atualizaMapa inserts each new ward just before it.
    m_mapa->addStretch();
    rolagem->setWidget(conteudo);
    v->addWidget(rolagem, 1);
    auto *legenda = new QHBoxLayout;
    // Icons 101 to 105 belong to these states. "5" has no case of its own in FiguraEstado and
    // gives the name for the remaining states.
    for (const char *estado : {"1", "2", "3", "4", "5"}) {
        auto *figura = new QLabel(pagina);
        figura->setPixmap(TOcupLeitoDelegate::icone(100 + QByteArray(estado).toInt()).scaled(20, 20));
        legenda->addWidget(figura);
        legenda->addWidget(new QLabel(TOcupLeito::FiguraEstado(QString::fromLatin1(estado)), pagina));
    }
    auto *ocupado = new QLabel(pagina);
    ocupado->setPixmap(TOcupLeitoDelegate::icone(100).scaled(20, 20));
    legenda->addWidget(ocupado);
    legenda->addWidget(new QLabel(QStringLiteral("Ocupado"), pagina));
    legenda->addStretch();
    v->addLayout(legenda);
    return pagina;
}

// Brings the map up to date without rebuilding it. Panels and buttons are looked up by object
// names made from the ward and bed codes: those found are kept, and those missing are created.
// Changing the naming would make each visit add a second set.
void TOcupLeitoWindow::atualizaMapa()
{
    // Follows FiguraEstado in picture form: an occupied bed gives 100, state "3" gives 103, and an
    // empty or unknown state gives 105.
    const auto figura = [](const TOcupLeito::LeitoMapa &l) {
        if (l.figura == u"Ocupado")
            return TOcupLeitoDelegate::icone(100);
        bool ok = false;
        const int estado = l.estado.toInt(&ok);
        return TOcupLeitoDelegate::icone(100 + (ok && estado >= 1 && estado <= 4 ? estado : 5));
    };
    // The layout's parent is the scroll area's content widget, which owns the ward panels.
    QWidget *conteudo = m_mapa->parentWidget();
    bool azul = true;
    for (const TOcupLeito::AlaMapa &ala : m_logica->MontaMapa()) {
        const QString nome = QStringLiteral("Panel_Alas") + QString::number(ala.ala);
        auto *painel = conteudo->findChild<QFrame *>(nome);
        if (!painel) {
            painel = new QFrame(conteudo);
            painel->setObjectName(nome);
            painel->setFixedHeight(40);
            painel->setFrameStyle(QFrame::Panel | QFrame::Raised);
            painel->setAutoFillBackground(true);
            QPalette p = painel->palette();
            p.setColor(QPalette::Window, azul ? QColor(166, 202, 240) : QColor(Qt::white));
            painel->setPalette(p);
            // Switched only when a panel is created, so the wards made in one pass alternate
            // between blue and white.
            azul = !azul;
            auto *rotulo = new QLabel(ala.nome, painel);
            rotulo->setGeometry(6, 0, 190, 40);
            // The last item is the stretch, so count() - 1 places the ward above it and below the
            // earlier wards.
            m_mapa->insertWidget(m_mapa->count() - 1, painel);
        }
        // The ward's name ends at pixel 196, so the beds start at 200. At 40 pixels a step the
        // third bed stands at 280.
        int x = 200;
        for (const TOcupLeito::LeitoMapa &l : ala.leitos) {
            const QString nomeLeito = QStringLiteral("Leito") + QString::number(l.leito);
            auto *botao = painel->findChild<QToolButton *>(nomeLeito);
            if (!botao) {
                botao = new QToolButton(painel);
                botao->setObjectName(nomeLeito);
                botao->setAutoRaise(true);
                botao->setGeometry(x, 2, 36, 36);
                botao->setIconSize(QSize(30, 30));
                // The buttons are in no layout, and a child added to a panel that is already
                // visible stays hidden until it is shown.
                botao->show();
            }
            // Advances for beds already on the panel too, so that a new button gets the place
            // matching its position in the list.
            x += 40;
            // Picture and hint are set on kept buttons as well, which is how a bed that was freed
            // or taken changes on the next visit.
            botao->setIcon(QIcon(figura(l)));
            botao->setToolTip(QString(l.dica).replace(u'\r', u'\n'));
            botao->setProperty("figura", l.figura);
        }
    }
}

// Builds the footer with the total, the legend, the temperature and the label buttons. m_total is
// filled by mudouTotal, m_temperatura by the handler set up in montaInternados.
QWidget *TOcupLeitoWindow::montaRodape()
{
    auto *rodape = new QWidget(this);
    auto *h = new QHBoxLayout(rodape);
    h->addWidget(new QLabel(QStringLiteral("Internados:"), rodape));
    m_total = new QLabel(QStringLiteral("0"), rodape);
    m_total->setObjectName(QStringLiteral("w_TotalPac"));
    QFont f = m_total->font();
    f.setBold(true);
    m_total->setFont(f);
    h->addWidget(m_total);
    h->addSpacing(20);
    const auto legenda = [&](int posicao, const QString &texto) {
        auto *figura = new QLabel(rodape);
        figura->setPixmap(TOcupLeitoDelegate::icone(posicao).scaled(18, 18));
        h->addWidget(figura);
        h->addWidget(new QLabel(texto, rodape));
    };
    legenda(5, QStringLiteral("* Indicação de Sepse"));
    legenda(16, QStringLiteral("Corona Vírus"));
    h->addSpacing(20);
    h->addWidget(new QLabel(QStringLiteral("Temperatura:"), rodape));
    m_temperatura = new QLabel(rodape);
    h->addWidget(m_temperatura);
    h->addStretch();
    // Pairs each caption with the method it runs, so another label printer takes one more row
    // here. The methods must take no arguments and return nothing to fit the pointer type.
    const std::pair<const char *, void (TOcupLeito::*)()> etiquetas[] = {
        {"Etiqueta", &TOcupLeito::EtiquetaClick},
        {"TLP 2844", &TOcupLeito::TLP2844Click},
        {"Bematech", &TOcupLeito::BematechClick},
    };
    for (const auto &[texto, acao] : etiquetas) {
        auto *b = new QPushButton(QString::fromLatin1(texto), rodape);
        h->addWidget(b);
        // The method pointer is captured by value because the loop variable is gone by the time
        // the button is clicked.
        connect(b, &QPushButton::clicked, this, [this, acao] { protege([&] { (m_logica.get()->*acao)(); }); });
    }
    auto *fechar = new QPushButton(QStringLiteral("&Fechar Busca"), rodape);
    h->addWidget(fechar);
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    return rodape;
}

// Builds the print options and the button for the inpatient report. The boxes only set flags in
// the logic, and the button then calls PacientesInternadosClick.
QWidget *TOcupLeitoWindow::montaRelatorios()
{
    TOcupLeito *l = m_logica.get();
    auto *rodape = new QWidget(this);
    auto *h = new QHBoxLayout(rodape);
    h->setContentsMargins(0, 0, 0, 0);
    h->addStretch();
    // The caption doubles as the tooltip, and the object name lets the box be found from outside.
    const auto caixa = [&](const char *nome, const char *dica) {
        auto *c = new QCheckBox(QString::fromUtf8(dica), rodape);
        c->setObjectName(QString::fromLatin1(nome));
        c->setToolTip(QString::fromUtf8(dica));
        h->addWidget(c);
        return c;
    };
    QCheckBox *direto = caixa("cbDireto", "Direto p/ Impressora");
    QCheckBox *porAla = caixa("cbOrdenarAla", "Ordenar por ALa");
    QCheckBox *profissional = caixa("cbExibirProfissional", "Exibir Profissional");
    QCheckBox *vagos = caixa("cbLeitosVagos", "Mapa de Leitos Vagos.");
    QCheckBox *porProfissional = caixa("cbOrdenarProfissional", "Ordenar por Profissional");
    auto *internados = new QPushButton(QStringLiteral("Pacientes Internados"), rodape);
    internados->setObjectName(QStringLiteral("BotaoPacientesInternados"));
    h->addWidget(internados);
    connect(direto, &QCheckBox::toggled, this, [l](bool on) { l->DiretoImpressora = on; });
    connect(profissional, &QCheckBox::toggled, this, [l](bool on) { l->ExibirProfissional = on; });
    connect(vagos, &QCheckBox::toggled, this, [l](bool on) { l->MapaLeitosVagos = on; });
    // Copies both ordering flags back to their boxes, since the logic may change one when the
    // other is set. The blockers are needed: without them setChecked would emit toggled and run
    // the click methods again.
    const auto ordens = [l, porAla, porProfissional] {
        const QSignalBlocker a(porAla), b(porProfissional);
        porAla->setChecked(l->OrdenarPorAla);
        porProfissional->setChecked(l->OrdenarPorProfissional);
    };
    // The box does not settle its own state; after the click the flags held by the logic decide
    // how both boxes look.
    connect(porAla, &QCheckBox::toggled, this, [l, ordens](bool on) {
        l->OrdenarPorAlaClick(on);
        ordens();
    });
    connect(porProfissional, &QCheckBox::toggled, this, [l, ordens](bool on) {
        l->OrdenarPorProfissionalClick(on);
        ordens();
    });
    connect(internados, &QPushButton::clicked, this, [l] { protege([l] { l->PacientesInternadosClick(); }); });
    return rodape;
}

// Runs at each opening of the kept board, which is why loading is started here and not in the
// constructor. FormActivate comes before FormShow, and both run in one guarded call, so an
// exception in the first skips the second.
void TOcupLeitoWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Centres on the available area, which leaves out the taskbar and similar panels.
    if (QScreen *tela = screen())
        move(tela->availableGeometry().center() - rect().center());
    protege([this] {
        m_logica->FormActivate();
        m_logica->FormShow();
    });
    // The search box is on a bar shown with the other pages too, but takes the focus just on the
    // inpatient page.
    if (m_paginas->currentIndex() == TOcupLeito::Internados)
        m_busca->setFocus();
}

// Accepting, rejecting, Escape and the window's close button end up here, so FormClose runs
// whichever way the dialog is closed, and before exec() returns to the caller.
void TOcupLeitoWindow::done(int r)
{
    m_logica->FormClose();
    QDialog::done(r);
}

// Handles the keys that the search box and the inpatient grid treat in their own way. Returning
// true swallows the key; the rest goes on to the widget.
bool TOcupLeitoWindow::eventFilter(QObject *watched, QEvent *event)
{
    // On release the grid has already moved to its new row, so the rows opened are those of the
    // patient now selected. The event is not swallowed.
    if (event->type() == QEvent::KeyRelease && watched == m_pacientes)
        protege([this] { m_logica->AbreInter2(TOcupLeito::Grade::Pacientes); });
    if (event->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(event);
        // Swallowed so that Escape is left to the search and does not close the dialog.
        if (watched == m_busca && tecla->key() == Qt::Key_Escape) {
            m_logica->w_BuscaEscape();
            return true;
        }
        // Row 0 is the first patient and -1 means no current row. In both cases there is nothing
        // above to move to, so the logic decides what Up does.
        if (watched == m_pacientes && tecla->key() == Qt::Key_Up && m_pacientes->currentIndex().row() <= 0) {
            protege([this] { m_logica->DBGridPacientesSetaAcima(); });
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Returns the single board, created on first use. The owner counts only then: a later call with
// another owner gets the same board, still a child of the first.
TOcupLeitoWindow &TOcupLeitoWindow::instancia(QWidget *dono)
{
    if (!g_board)
        g_board = new TOcupLeitoWindow(dono);
    return *g_board;
}

// Blocks until the board is closed and then reads the choice from Codigocps, the field through
// which the logic passes it on. A label printed with EtiquetaClick sets it to 0 before closing.
qint64 TOcupLeitoWindow::escolheAtendimento(QWidget *dono)
{
    TOcupLeitoWindow &board = instancia(dono);
    board.exec();
    return qint64(board.logica().Codigocps);
}

void TOcupLeitoWindow::mostra(QWidget *dono)
{
    instancia(dono).exec();
}

void TOcupLeitoWindow::mostraParaSinteseTransf(QWidget *dono, std::function<void(qint64)> entrega)
{
    TOcupLeitoWindow &board = instancia(dono);
    // Both values are set before exec(), because showing the dialog starts FormActivate and
    // FormShow. They go to the shared board, not to a new one.
    board.logica().VemdeOnde = QStringLiteral("SinteseTransf");
    board.logica().EntregaSinteseTransf = std::move(entrega);
    board.exec();
}

// Deleting through a null pointer does nothing, so this may be called with no board open or twice
// in a row. The QPointer clears itself, and the next instancia() starts with a new board.
void TOcupLeitoWindow::descarta()
{
    delete g_board;
}
