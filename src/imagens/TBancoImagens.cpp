/*
 * Builds and runs a widget that lists stored documents beside a viewer for pictures and PDFs, with
 * buttons and menus to add, import, paste, scan, photograph, export and print them. Clicks go
 * through small handlers to the ImageStore in m_logica, which owns the rows in its Imag dataset;
 * the handlers then refresh the view with mostraAtual. Signals of the store and the dataset drive
 * the rest: atualizaEstado enables the buttons from the store's navigating or editing state, and
 * row moves redraw the document. A host calls abre with the keys, which opens the store and enters
 * the frame, and fecha to close the rows.
 */
#include "imagens/TBancoImagens.h"

#include "base/ControleDeErro.h"
#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "imagens/AjustesScannerDialog.h"
#include "imagens/ImageStore.h"
#include "imagens/Scanner.h"
#include "imagens/TFotografar.h"
#include "ui/DatasetModel.h"
#include "ui/FieldBinder.h"
#include "ui/FuncoesTela.h"
#include "ui/TCheckDBGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QEvent>
#include <QInputDialog>
#include <QScopeGuard>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QPdfDocument>
#include <QPdfView>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The list on the left gets 481 - 23 = 458 pixels, and the column of small buttons beside it gets
// 23 + 8 = 31, so changing LarguraBotoesPequenos moves both.
constexpr int LarguraEsquerda = 481;
constexpr int LarguraBotoesPequenos = 23;

// The object name is more than a label: botao() finds the button by it, and atualizaEstado
// switches buttons on and off through the same names.
QToolButton *botaoTexto(const QString &nome, const QString &texto, QWidget *dono)
{
    auto *b = new QToolButton(dono);
    b->setObjectName(nome);
    b->setText(texto);
    b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return b;
}

} // namespace

// With no TransImagens the store works on the program's own image transaction. The store is a
// child of the frame and is made before criaTela, which hands its Imag dataset to the grid and to
// the binder.
TBancoImagens::TBancoImagens(QWidget *parent, Transaction *TransImagens)
    : QWidget(parent)
    , m_logica(new ImageStore(TransImagens ? *TransImagens : ImageStore::transacaoDoPrograma(), this))
{
    setObjectName(QStringLiteral("BancoImagens"));
    criaTela();
    // Connected only after criaTela, because atualizaEstado looks up buttons by name and uses
    // several of them without a null test.
    connect(m_logica, &ImageStore::estadoMudou, this, [this] { atualizaEstado(); });
    Dataset &imag = m_logica->Imag;
    connect(&imag, &Dataset::currentRowChanged, this, [this] { mostraAtual(); });
    // A change inside the row being edited does not redraw the document; the handlers that alter
    // it, such as ColarClick and ConfirmarClick, call mostraAtual themselves when they are done.
    connect(&imag, &Dataset::rowChanged, this, [this] {
        if (!m_logica->editando())
            mostraAtual();
    });
    connect(&imag, &Dataset::reset, this, [this] { mostraAtual(); });
    // atualizaEstado writes this label only while the dataset is active, so a frame that has not
    // been opened yet needs a first text of its own.
    m_estado->setText(QStringLiteral("Navegando"));
    atualizaEstado();
}

TBancoImagens::~TBancoImagens() = default;

// Returns the frame that belongs to a host page and creates it on the first call. Later calls find
// it among the page's direct children, so a page never gets a second one from here; a frame nested
// deeper in the page does not count.
TBancoImagens *TBancoImagens::naPagina(QWidget *pagina)
{
    if (auto *f = pagina->findChild<TBancoImagens *>(QString(), Qt::FindDirectChildrenOnly))
        return f;
    auto *f = new TBancoImagens(pagina);
    // A placeholder page (a caption until the frame existed) gives way to the frame.
    if (auto *rotulo = qobject_cast<QLabel *>(pagina))
        rotulo->setText(QString());
    QLayout *l = pagina->layout();
    // A page without a layout gets one with no margins, so that the frame fills it; an existing
    // layout is kept and the frame is added after what it already holds.
    if (!l) {
        l = new QVBoxLayout(pagina);
        l->setContentsMargins(0, 0, 0, 0);
    }
    l->addWidget(f);
    f->show();
    return f;
}

// The order of the steps matters. The grid must exist before criaMenuDocumentos attaches the
// context menu to it, and criaMenuFigura comes last because it needs m_foto and finds the
// "BotoesPequenos" column by name.
void TBancoImagens::criaTela()
{
    m_grade = new TCheckDBGrid(this);
    m_grade->setObjectName(QStringLiteral("DBGrid4"));
    m_grade->setAllowAppend(false);
    m_grade->setDataset(&m_logica->Imag);
    setColunas({QStringLiteral("DATA"), QStringLiteral("NOME"), QStringLiteral("CODIGO")});
    PintaGradeZebrada(*m_grade);
    // Grid and viewport are both filtered because they receive different events: focus arrives at
    // the grid itself, double clicks on the rows at its viewport.
    m_grade->installEventFilter(this);
    m_grade->viewport()->installEventFilter(this);
    criaMenuDocumentos();

    m_esquerda = new QWidget(this);
    m_esquerda->setObjectName(QStringLiteral("PanelEsquerdo"));
    auto *le = new QVBoxLayout(m_esquerda);
    le->setContentsMargins(0, 0, 0, 0);
    le->addWidget(m_grade, 1);
    le->addWidget(criaBarraConfirmacao());
    m_esquerda->setFixedWidth(LarguraEsquerda - LarguraBotoesPequenos);

    m_paginas = new QTabWidget(this);
    m_paginas->setObjectName(QStringLiteral("PageControl1"));
    auto *individual = new QWidget(m_paginas);
    auto *li = new QVBoxLayout(individual);
    li->setContentsMargins(0, 0, 0, 0);
    m_foto = new QLabel;
    m_foto->setObjectName(QStringLiteral("Foto"));
    m_foto->setAlignment(Qt::AlignCenter);
    m_foto->installEventFilter(this);
    m_rolagem = new QScrollArea(individual);
    m_rolagem->setWidget(m_foto);
    m_rolagem->setWidgetResizable(true);
    m_rolagem->setAlignment(Qt::AlignCenter);
    m_rolagem->viewport()->installEventFilter(this);
    li->addWidget(m_rolagem, 1);
    // The picture and the PDF view share one page of the tabs with equal stretch, so whichever is
    // visible takes the whole room. The PDF view starts hidden.
    m_pdf = new QPdfDocument(this);
    m_panelPdf = new QPdfView(individual);
    m_panelPdf->setObjectName(QStringLiteral("PanelPDF"));
    m_panelPdf->setDocument(m_pdf);
    m_panelPdf->setPageMode(QPdfView::PageMode::MultiPage);
    m_panelPdf->setZoomMode(QPdfView::ZoomMode::FitToWidth);
    m_panelPdf->hide();
    li->addWidget(m_panelPdf, 1);
    m_paginas->addTab(individual, QStringLiteral("Imagem Individual"));

    m_rolagemMiniaturas = new QScrollArea(m_paginas);
    m_painelImagens = new QWidget;
    m_painelImagens->setObjectName(QStringLiteral("PainelImagens"));
    m_rolagemMiniaturas->setWidget(m_painelImagens);
    m_paginas->addTab(m_rolagemMiniaturas, QStringLiteral("Lista de Imagens"));

    m_observacoesPagina = new QWidget(m_paginas);
    auto *lo = new QVBoxLayout(m_observacoesPagina);
    lo->addWidget(new QLabel(QStringLiteral("Observações sobre o Documento"), m_observacoesPagina));
    m_observacoes = new QPlainTextEdit(m_observacoesPagina);
    m_observacoes->setObjectName(QStringLiteral("DBRichEdit1"));
    // The notes editor is tied to DESCRICAO of the current row. Handlers that confirm the row or
    // put a new file or picture into it call updateRecord on this binder first, so the notes are
    // dealt with before the store acts.
    m_binder = new FieldBinder(m_logica->Imag, this);
    m_binder->bind(m_observacoes, QStringLiteral("DESCRICAO"));
    lo->addWidget(m_observacoes, 1);
    m_paginas->addTab(m_observacoesPagina, QStringLiteral("Observações"));
    connect(m_paginas, &QTabWidget::currentChanged, this, [this](int i) { protege([&] { mudouPagina(i); }); });

    auto *centro = new QHBoxLayout;
    centro->setContentsMargins(0, 0, 0, 0);
    centro->addWidget(m_esquerda);
    centro->addWidget(criaBotoesPequenos());
    centro->addWidget(m_paginas, 1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(centro, 1);
    layout->addWidget(criaBarraInferior());
    criaMenuFigura();
}

QWidget *TBancoImagens::criaBarraConfirmacao()
{
    m_barraConfirmacao = new QWidget(this);
    m_barraConfirmacao->setObjectName(QStringLiteral("PanelConfirmacao"));
    // Lets eventFilter see a double click on the bar itself, which is the shortcut for a new "NOTA
    // FISCAL" document.
    m_barraConfirmacao->installEventFilter(this);
    auto *l = new QHBoxLayout(m_barraConfirmacao);
    l->setContentsMargins(0, 0, 0, 0);
    m_estado = new QLabel(m_barraConfirmacao);
    m_estado->setObjectName(QStringLiteral("Estado"));
    l->addWidget(m_estado, 1);
    // The position in the table is the order on the bar, and the first column is the object name.
    // atualizaEstado uses the names "Excluir", "Confirmar" and "NaoConfirmar" without a null test,
    // so a rename here must be made there too.
    const struct {
        const char *nome, *texto, *figura;
        void (TBancoImagens::*acao)();
    } botoes[] = {
        {"Incluir", "Incluir Imagem", "incluir.bmp", &TBancoImagens::IncluirClick},
        {"Excluir", "Excluir", "excluir.bmp", &TBancoImagens::ExcluirClick},
        {"Confirmar", "Gravar Imagem", "gravar.bmp", &TBancoImagens::ConfirmarClick},
        {"NaoConfirmar", "Cancelar Imagem", "cancelar.bmp", &TBancoImagens::NaoConfirmarClick},
    };
    for (const auto &b : botoes) {
        auto *botao = botaoTexto(QString::fromLatin1(b.nome), QString::fromUtf8(b.texto), m_barraConfirmacao);
        if (ExisteFigura(QString::fromLatin1(b.figura)))
            botao->setIcon(QIcon(CaminhoFigura(QString::fromLatin1(b.figura))));
        // The action is copied into the lambda because the table is a local variable that is gone
        // when a click arrives.
        connect(botao, &QToolButton::clicked, this, [this, acao = b.acao] { protege([&] { (this->*acao)(); }); });
        l->addWidget(botao);
    }
    return m_barraConfirmacao;
}

QWidget *TBancoImagens::criaBotoesPequenos()
{
    auto *coluna = new QWidget(this);
    coluna->setObjectName(QStringLiteral("BotoesPequenos"));
    coluna->setFixedWidth(LarguraBotoesPequenos + 8);
    auto *l = new QVBoxLayout(coluna);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(1);
    // std::function lets one table mix methods of the frame with lambdas that go straight to the
    // store or its dataset. "Anterior" and "Posterior" only move the dataset; the document follows
    // through the currentRowChanged connection.
    const struct {
        const char *nome, *texto, *dica;
        std::function<void(TBancoImagens *)> acao;
    } botoes[] = {
        {"Auditoria", "A", "Auditoria de Procedimento Conta",
         [](TBancoImagens *f) { f->m_logica->Acoes.mostraAuditoria(); }},
        {"Expandir", "E", "Expandir Imagem/Imagem Normal", &TBancoImagens::ExpandirClick},
        {"TelaCheia", "T", "Tela Cheia", &TBancoImagens::TelaCheiaClick},
        {"Anterior", "<", "Registro Anterior", [](TBancoImagens *f) { f->m_logica->Imag.prior(); }},
        {"Posterior", ">", "Registros Posterior", [](TBancoImagens *f) { f->m_logica->Imag.next(); }},
        {"Copiar", "C", "Copiar imagem para Area de Transferencia", &TBancoImagens::CopiarClick},
        {"Colar", "V", "Colar", &TBancoImagens::ColarClick},
    };
    for (const auto &b : botoes) {
        auto *botao = botaoTexto(QString::fromLatin1(b.nome), QString::fromLatin1(b.texto), coluna);
        botao->setToolTip(QString::fromUtf8(b.dica));
        botao->setFixedWidth(LarguraBotoesPequenos);
        if (b.acao)
            connect(botao, &QToolButton::clicked, this, [this, acao = b.acao] { protege([&] { acao(this); }); });
        else
            botao->setEnabled(false);
        l->addWidget(botao);
    }
    l->addStretch();
    return coluna;
}

QWidget *TBancoImagens::criaBarraInferior()
{
    m_barraInferior = new QWidget(this);
    m_barraInferior->setObjectName(QStringLiteral("PanelInferior"));
    auto *l = new QHBoxLayout(m_barraInferior);
    l->setContentsMargins(0, 0, 0, 0);
    auto *arquivo = botaoTexto(QStringLiteral("Arquivo"), QStringLiteral("Arquivo"), m_barraInferior);
    connect(arquivo, &QToolButton::clicked, this, [this] { protege([&] { ArquivoClick(); }); });
    l->addWidget(arquivo);
    auto *scanner = botaoTexto(QStringLiteral("Scanner"), QStringLiteral("Scanner"), m_barraInferior);
    connect(scanner, &QToolButton::clicked, this, [this] { protege([&] { ScannerClick(); }); });
    l->addWidget(scanner);
    // Runs the same ColarClick as the small "Colar" button.
    auto *copiarMem = botaoTexto(QStringLiteral("CopiarMem"), QStringLiteral("Copiar Mem."), m_barraInferior);
    connect(copiarMem, &QToolButton::clicked, this, [this] { protege([&] { ColarClick(); }); });
    l->addWidget(copiarMem);
    m_impressora = botaoTexto(QStringLiteral("Impressora"), QStringLiteral("Imprimir"), m_barraInferior);
    connect(m_impressora, &QToolButton::clicked, this, [this] { protege([&] { ImpressoraClick(); }); });
    l->addWidget(m_impressora);
    // Landscape starts off, fitting to the page and the company header start on. A double click on
    // the list switches fitting on again before it prints.
    m_paisagem = new QCheckBox(QStringLiteral("Imprimir em modo paisagem"), m_barraInferior);
    m_redimensiona = new QCheckBox(QStringLiteral("Redimensionar Imagem para caber"), m_barraInferior);
    m_redimensiona->setChecked(true);
    m_cabecalho = new QCheckBox(QStringLiteral("Imprimir Com Cabeçalio da Empresa"), m_barraInferior);
    m_cabecalho->setChecked(true);
    for (QCheckBox *c : {m_paisagem, m_redimensiona, m_cabecalho})
        l->addWidget(c);
    l->addStretch();
    auto *fotografar = botaoTexto(QStringLiteral("Fotografar"), QStringLiteral("Fotografar"), m_barraInferior);
    connect(fotografar, &QToolButton::clicked, this, [this] { protege([&] { BotaoCameraClick(); }); });
    l->addWidget(fotografar);
    return m_barraInferior;
}

// The context menu of the list. Each entry names a document and carries two flags: identidade
// files it under the current patient, importa asks for a file right after the name is set. The
// first entry is disabled and serves as a heading.
void TBancoImagens::criaMenuDocumentos()
{
    m_menuDocumentos = new QMenu(this);
    m_menuDocumentos->setObjectName(QStringLiteral("MenuDocumentos"));
    m_menuDocumentos->addAction(QStringLiteral("QUANDEL"))->setEnabled(false);
    m_menuDocumentos->addSeparator();
    QList<QAction *> doPaciente;
    auto item = [&](const QString &legenda, bool identidade, bool importa) {
        QAction *a = m_menuDocumentos->addAction(ImageStore::semAtalho(legenda));
        a->setCheckable(identidade);
        a->setChecked(identidade);
        // Collected here so that the check made each time the menu opens can disable the patient
        // entries together when there is no current patient.
        if (identidade)
            doPaciente << a;
        connect(a, &QAction::triggered, this,
                [this, legenda, identidade, importa] { protege([&] { menuDocumento(legenda, identidade, importa); }); });
    };
    for (const char *c : {"IDENTIDADE + CONVENIO (FRENTE)", "IDENTIDADE + CONVENIO (VERSO)", "IDENTIDADE FRENTE",
                          "IDENTIDADE VERSO"})
        item(QString::fromUtf8(c), true, false);
    for (const char *c : {"CONTA MEDICA", "SOLICITACAO MEDICA", "AUTORIZACAO", "GUIA DO CONVENIO", "NOTA FISCAL",
                          "FOLHA DE SALA", "LAUDOS", "CONTROLE DE FISIOTERAPIA", "GUIA TISS",
                          "COMPROVANTE PAGAMENTO", "ELEGIBILIDADE"})
        item(QString::fromUtf8(c), false, true);
    item(QStringLiteral("&FOTO"), true, false);
    item(QStringLiteral("RELATORIO"), false, true);
    // The account the patient-care screens stand on may change while the frame lives.
    connect(m_menuDocumentos, &QMenu::aboutToShow, this, [doPaciente] {
        const bool temPaciente = !ImageStore::codigoPacienteAtual().isEmpty();
        for (QAction *a : doPaciente)
            a->setEnabled(temPaciente);
    });
    m_grade->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grade, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &p) { m_menuDocumentos->exec(m_grade->viewport()->mapToGlobal(p)); });
}

void TBancoImagens::criaMenuFigura()
{
    m_menuFigura = new QMenu(this);
    m_menuFigura->setObjectName(QStringLiteral("MenuFigura"));
    const struct {
        const char *nome, *texto;
        bool captura;
        std::function<void(TBancoImagens *)> acao;
    } itens[] = {
        {"ImportarImagens", "Importar Imagens", false, [](TBancoImagens *f) { f->ImportarImagensClick(); }},
        {"AbrirArquivo1", "&Abrir Arquivo (Exibir por exmplo um PDF)", false,
         [](TBancoImagens *f) { f->AbrirArquivoClick(); }},
        {"EnviarEmail", "Enviar por &Email", false, &TBancoImagens::EnviarEmailClick},
        {"ExportarArquivo", "&Exportar para Arquivo", false, &TBancoImagens::ExportarArquivoClick},
        {"ExportarTudo", "Exportar tudo", false, &TBancoImagens::ExportarTudoClick},
        {"Limpar", "&Limpar Conteudo do Objeto/Imagem", false, &TBancoImagens::LimparClick},
    };
    for (const auto &i : itens) {
        QAction *a = m_menuFigura->addAction(QString::fromUtf8(i.texto));
        a->setObjectName(QString::fromLatin1(i.nome));
        connect(a, &QAction::triggered, this, [this, acao = i.acao] { protege([&] { acao(this); }); });
    }
    m_menuFigura->setDefaultAction(m_menuFigura->actions().constFirst());
    // The enabled state of the entries depends on the current row and on whether the store is
    // editing, so it is worked out again just before the menu pops up.
    auto mostra = [this](QWidget *w, const QPoint &p) {
        atualizaEstado();
        m_menuFigura->exec(w->mapToGlobal(p));
    };
    for (QWidget *w : {static_cast<QWidget *>(m_foto), findChild<QWidget *>(QStringLiteral("BotoesPequenos"))}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this, [w, mostra](const QPoint &p) { mostra(w, p); });
    }
}

// Gives a document the name of the chosen entry. While navigating it appends a new row; with an
// insert or edit already in progress it renames that row instead of starting another. The row
// stays in edit afterwards, unless the import run by ArquivoClick ends it.
void TBancoImagens::menuDocumento(const QString &legenda, bool identidade, bool importa)
{
    Dataset &imag = m_logica->Imag;
    QString paciente;
    if (identidade) {
        // Without an account the row would be filed under no patient at all.
        paciente = ImageStore::codigoPacienteAtual();
        if (paciente.isEmpty())
            return;
    }
    if (!imag.active())
        imag.open();
    if (m_logica->navegando())
        imag.append();
    if (identidade)
        imag.fieldByName("TIPO").setAsString(QStringLiteral("paciente") + paciente);
    imag.fieldByName("NOME").setAsString(ImageStore::semAtalho(legenda));
    if (importa)
        ArquivoClick();
}

// ---------------------------------------------------------------- host contract

void TBancoImagens::abre(const QStringList &chaves, const QString &linhaWhere)
{
    m_pdfAberto.clear();
    m_pdf->close();
    m_logica->abre(chaves, linhaWhere);
    FrameEnter();
}

void TBancoImagens::fecha()
{
    m_logica->Imag.close();
}

void TBancoImagens::setTransaction(Transaction &tr)
{
    m_logica->setTransaction(tr);
}

// Chooses the fields shown in the list; CODIGO, when among them, is shown as a check column. NOME
// should stay in the list if IncluirClick is to place the cursor on the name.
void TBancoImagens::setColunas(const QStringList &campos)
{
    m_grade->setColumns(campos);
    if (campos.contains(QStringLiteral("CODIGO")))
        m_grade->Columns(QStringLiteral("CODIGO")).setCheck(true);
}

// Brings the frame up to date when the user reaches it, and opens the dataset if it is closed, so
// it can be called repeatedly. The title colour is taken from the program's settings on the first
// entry only.
void TBancoImagens::FrameEnter()
{
    if (ContextoSistema::existe())
        if (TDados *d = ContextoSistema::atual().dados; d && m_primeiraEntrada)
            m_grade->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: %1; }")
                                       .arg(QColor(d->CorDBGridTit.red(), d->CorDBGridTit.green(), d->CorDBGridTit.blue()).name()));
    m_primeiraEntrada = false;
    Dataset &imag = m_logica->Imag;
    if (!imag.active())
        imag.open();
    atualizaEstado();
    // A row still being inserted is left out, so a PDF is loaded here only for a row that is not
    // new.
    if (!imag.isEmpty() && imag.state() != Dataset::State::Insert
        && ImageStore::ehPdf(imag.fieldByName("EXTENSAO").asString()))
        abrePdf(m_logica->arquivoPdf());
    mostraAtual();
}

// Button states are worked out again on each show, since the store may have changed while the
// frame was hidden.
void TBancoImagens::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    atualizaEstado();
}

// ---------------------------------------------------------------- actions

void TBancoImagens::IncluirClick()
{
    m_logica->IncluirClick();
    // The user types the new document's name first: the cell of the name, not of its date.
    if (DatasetModel *m = m_grade->datasetModel(); m && m->columnOf(QStringLiteral("NOME")) >= 0) {
        const QModelIndex atual = m_grade->currentIndex();
        m_grade->setCurrentIndex(m->index(atual.isValid() ? atual.row() : 0, m->columnOf(QStringLiteral("NOME"))));
    }
    m_grade->setFocus();
}

void TBancoImagens::ExcluirClick()
{
    m_logica->ExcluirClick();
}

void TBancoImagens::ConfirmarClick()
{
    m_binder->updateRecord();
    // The extension is read before the store confirms the row, because afterwards the dataset may
    // be closed or empty. For the same reason both are tested again before the PDF is loaded.
    const bool pdf = ImageStore::ehPdf(m_logica->Imag.fieldByName("EXTENSAO").asString());
    semMostrar([&] { m_logica->ConfirmarClick(); });
    if (pdf && m_logica->Imag.active() && !m_logica->Imag.isEmpty())
        abrePdf(m_logica->arquivoPdf(true));
    mostraAtual();
}

void TBancoImagens::NaoConfirmarClick()
{
    m_logica->NaoConfirmarClick();
}

// An empty arquivo leaves the choice of the file to the store. When the store returns false the
// display is left as it was.
void TBancoImagens::ArquivoClick(const QString &arquivo)
{
    m_binder->updateRecord();
    if (!m_logica->ArquivoClick(arquivo))
        return;
    // A PDF is loaded only if the store has gone back to navigating; while the row is still in
    // edit, mostraAtual alone refreshes the view.
    if (m_logica->navegando() && ImageStore::ehPdf(m_logica->Imag.fieldByName("EXTENSAO").asString()))
        abrePdf(m_logica->arquivoPdf(true));
    mostraAtual();
}

// Holds m_suspenso true while acao runs, and the guard clears it even if acao throws. Callers call
// mostraAtual once afterwards to show the final row. Do not nest calls: the inner one would clear
// the flag while the outer action is still running.
void TBancoImagens::semMostrar(const std::function<void()> &acao)
{
    m_suspenso = true;
    const auto fim = qScopeGuard([this] { m_suspenso = false; });
    acao();
}

void TBancoImagens::ColarClick()
{
    const QImage figura = QGuiApplication::clipboard()->image();
    // A clipboard without a picture gives a null image; leaving here keeps the row and its notes
    // untouched.
    if (figura.isNull())
        return;
    m_binder->updateRecord();
    semMostrar([&] { m_logica->ColaFigura(figura); });
    mostraAtual();
}

void TBancoImagens::ScannerClick()
{
    m_binder->updateRecord();
    QAbstractButton *b = botao(QStringLiteral("Scanner"));
    // The device may take its time; a second click must not start another scan meanwhile.
    m_escaneando = true;
    b->setEnabled(false);
    QCoreApplication::processEvents();
    // An empty optional tells the store that the user cancelled the choice of device, which an
    // empty string could not do clearly.
    auto escolhe = [this](const QStringList &dispositivos) -> std::optional<QString> {
        bool ok = false;
        const QString d = QInputDialog::getItem(this, QStringLiteral("Scanner"), QStringLiteral("Dispositivos:"),
                                                dispositivos, 0, false, &ok);
        return ok ? std::optional<QString>(d) : std::nullopt;
    };
    // Declared before the scanner object, so it runs after that object is destroyed: the button
    // becomes usable only once the device has been let go, also when the scan throws.
    const auto fim = qScopeGuard([&] {
        m_escaneando = false;
        atualizaEstado();
        QCoreApplication::processEvents();
    });
    std::unique_ptr<Scanner> scanner = Scanner::cria();
    auto ajusta = [this](const QString &dispositivo, const OpcoesScanner &opcoes) {
        return AjustesScannerDialog::pergunta(this, dispositivo, opcoes);
    };
    semMostrar([&] { m_logica->ScannerClick(*scanner, escolhe, ajusta); });
    mostraAtual();
}

// Opens the camera window once, then again for as long as its CheckBoxTelaAberta stays ticked. The
// box is read after each closing, so unticking it ends the series with that photograph. Each round
// sets the key and primeiraVez afresh before the window opens, and shows the list again after it
// closes.
void TBancoImagens::BotaoCameraClick()
{
    TFotografar &janela = fotografar ? *fotografar : TFotografar::instancia();
    janela.IndiceImagens = m_logica->primeiraChave();
    janela.primeiraVez = true;
    janela.exec();
    mostraFotografia();
    while (janela.CheckBoxTelaAberta()->isChecked()) {
        janela.IndiceImagens = m_logica->primeiraChave();
        janela.primeiraVez = true;
        janela.btn2Click();
        janela.Timer1()->start();
        janela.exec();
        QApplication::beep();
        mostraFotografia();
    }
}

// Closes and reopens the dataset so that it reads the rows again, including what the camera window
// wrote outside this dataset.
void TBancoImagens::mostraFotografia()
{
    Dataset &imag = m_logica->Imag;
    imag.close();
    imag.open();
    // The list shows the photograph that the window just stored, as the first "FOTO" row.
    for (imag.first(); !imag.eof(); imag.next())
        if (imag.fieldByName("NOME").asString() == QLatin1String("FOTO"))
            break;
    // Without a "FOTO" row the search ends past the last row, so the list goes back to the first
    // one. An empty list stays at its end.
    if (imag.eof() && !imag.isEmpty())
        imag.first();
    mostraAtual();
}

void TBancoImagens::ImportarImagensClick(const QString &pasta)
{
    // Nothing is decoded while the pages go in: the list moves row by row.
    semMostrar([&] { m_logica->ImportaPasta(pasta); });
    mostraAtual();
}

void TBancoImagens::AbrirArquivoClick(bool imprimir)
{
    m_logica->AbrirArquivo(imprimir);
}

void TBancoImagens::EnviarEmailClick()
{
    m_logica->EnviarPorEmail();
}

void TBancoImagens::ExportarArquivoClick()
{
    m_logica->ExportarArquivo();
}

void TBancoImagens::ExportarTudoClick()
{
    semMostrar([&] { m_logica->ExportarTudo(); });
    mostraAtual();
}

void TBancoImagens::LimparClick()
{
    m_logica->LimparConteudo();
    mostraAtual();
}

// Hides or restores the list, the lower bar and the notes tab. The column of small buttons stays
// visible, so the same button brings the panels back.
void TBancoImagens::TelaCheiaClick()
{
    m_telaCheia = !m_telaCheia;
    mostraPaineis(!m_telaCheia);
}

// Switches between the stretched and the normal picture. While stretched, eventFilter redraws the
// picture whenever its scroll area changes size.
void TBancoImagens::ExpandirClick()
{
    m_esticada = !m_esticada;
    mostraFigura();
}

void TBancoImagens::mostraPaineis(bool visiveis)
{
    m_esquerda->setVisible(visiveis);
    m_barraInferior->setVisible(visiveis);
    m_paginas->setTabVisible(m_paginas->indexOf(m_observacoesPagina), visiveis);
}

QAbstractButton *TBancoImagens::botao(const QString &nome) const
{
    return findChild<QAbstractButton *>(nome);
}

QString TBancoImagens::Estado() const
{
    return m_estado->text();
}

// The one place that decides which buttons and picture menu entries can be used. Navigating and
// editing enable opposite groups: with a row in edit, "Confirmar", "NaoConfirmar" and "Arquivo"
// work while "Incluir" and the move buttons are off. Deleting is left to the store's own
// podeExcluir.
void TBancoImagens::atualizaEstado()
{
    const bool navega = m_logica->navegando();
    const bool edita = m_logica->editando();
    for (const char *nome : {"Incluir", "Expandir", "TelaCheia", "Anterior", "Posterior", "Impressora"})
        if (QAbstractButton *b = botao(QString::fromLatin1(nome)))
            b->setEnabled(navega);
    botao(QStringLiteral("Excluir"))->setEnabled(m_logica->podeExcluir());
    for (const char *nome : {"Confirmar", "NaoConfirmar", "Arquivo"})
        botao(QString::fromLatin1(nome))->setEnabled(edita);
    if (!m_escaneando)
        botao(QStringLiteral("Scanner"))->setEnabled(edita);
    if (m_menuFigura) {
        // Importing a folder makes sense in an empty list, so it only needs the navigating state;
        // the other entries act on existing documents and also need at least one row.
        const bool comLinha = navega && !m_logica->Imag.isEmpty();
        for (QAction *a : m_menuFigura->actions())
            a->setEnabled(a->objectName() == QLatin1String("ImportarImagens") ? navega : comLinha);
    }
    if (m_logica->Imag.active())
        m_estado->setText(m_logica->Estado());
}

// Handles the double click shortcuts, the redraw of a stretched picture and the grid's focus. The
// picture and the confirmation bar consume their double click by returning true; the list lets its
// own pass on, so the grid still handles it.
bool TBancoImagens::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (o == m_grade->viewport()) {
            if (m_logica->Imag.active() && !m_logica->Imag.isEmpty()
                && !m_logica->Imag.fieldByName("DESCRICAO").asString().isEmpty()) {
                m_redimensiona->setChecked(true);
                protege([&] { ImpressoraClick(); });
            }
        } else if (o == m_foto) {
            protege([&] { ArquivoClick(); });
            return true;
        } else if (o == m_barraConfirmacao) {
            // One gesture for a common case: adds a row, names it "NOTA FISCAL" and asks for its
            // file. The name must come after IncluirClick, which provides the row it is written
            // to.
            protege([&] {
                IncluirClick();
                m_logica->Imag.fieldByName("NOME").setAsString(QStringLiteral("NOTA FISCAL"));
                ArquivoClick();
            });
            return true;
        }
    } else if (m_rolagem && o == m_rolagem->viewport() && e->type() == QEvent::Resize && m_esticada
               && static_cast<QResizeEvent *>(e)->size() != static_cast<QResizeEvent *>(e)->oldSize()) {
        // A stretched picture follows the room it is given.
        mostraFigura();
    } else if (o == m_grade && e->type() == QEvent::FocusIn) {
        protege([&] { mostraAtual(); });
    }
    return QWidget::eventFilter(o, e);
}
