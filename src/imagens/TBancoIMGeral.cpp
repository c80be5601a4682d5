/*
 * Shows the stored documents in a searchable grid beside the picture and notes of the current one,
 * and turns clicks, menus and focus changes into calls on an ImageStore. The store's dataset Imag
 * is shared by the grid, the notes binder and the handlers; its row signals lead to ObtemImagem,
 * and the store's state signal leads to atualizaEstado. Handlers that save or replace content
 * first call m_binder->updateRecord(), so typed notes reach the row before the store acts on it.
 * Printing and e-mail both go through preparaImpressao, which sets up one shared report form.
 */
#include "imagens/TBancoIMGeral.h"

#include "base/ControleDeErro.h"
#include "base/Prompter.h"
#include "core/ContextoSistema.h"
#include "core/TSGBD.h"
#include "imagens/AjustesScannerDialog.h"
#include "imagens/FiguraDocumento.h"
#include "imagens/ImageStore.h"
#include "imagens/Scanner.h"
#include "imagens/TQRListForm1.h"
#include "report/ReportPreviewWindow.h"
#include "report/ReportPrinter.h"
#include "reportkit/FuncoesRelatorio.h"
#include "ui/FieldBinder.h"
#include "ui/FuncoesTela.h"
#include "ui/TCheckDBGrid.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QToolButton>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

// The object name is more than a label: botao() finds the button by it later.
QToolButton *botaoTexto(const QString &nome, const QString &texto, QWidget *dono)
{
    auto *b = new QToolButton(dono);
    b->setObjectName(nome);
    b->setText(texto);
    return b;
}

// The order is that of the grid's columns, and DBGrid4TitleClick uses the clicked position as an
// index into this list.
const QStringList Colunas{QStringLiteral("DATA"), QStringLiteral("NOME"), QStringLiteral("TIPO"), QStringLiteral("ARQUIVO"),
                          QStringLiteral("EXTENSAO")};

} // namespace

// A null TransImagens selects the program's own transaction. The widgets are created before the
// signals are connected, since both ObtemImagem and atualizaEstado write to them.
TBancoIMGeral::TBancoIMGeral(QWidget *parent, Transaction *TransImagens)
    : QWidget(parent)
    , m_logica(new ImageStore(TransImagens ? *TransImagens : ImageStore::transacaoDoPrograma(), this))
{
    setObjectName(QStringLiteral("BancoIMGeral"));
    m_logica->modoGeral();
    criaTela();
    connect(m_logica, &ImageStore::estadoMudou, this, [this] { atualizaEstado(); });
    Dataset &imag = m_logica->Imag;
    // Three signals lead to the same redraw: moving to another row, a change in the current one,
    // and a reset of the whole dataset.
    connect(&imag, &Dataset::currentRowChanged, this, [this] { ObtemImagem(); });
    connect(&imag, &Dataset::rowChanged, this, [this] { ObtemImagem(); });
    connect(&imag, &Dataset::reset, this, [this] { ObtemImagem(); });
    // Initial text for a dataset that is still closed; atualizaEstado replaces it only while the
    // dataset is active.
    m_estado->setText(QStringLiteral("Navegando..."));
    atualizaEstado();
}

TBancoIMGeral::~TBancoIMGeral() = default;

// Builds the whole screen and connects its handlers. m_logica must already exist, because the grid
// and the binder take its dataset here.
void TBancoIMGeral::criaTela()
{
    auto *selecao = new QGroupBox(QStringLiteral(" Seleção de Registros "), this);
    auto *ls = new QHBoxLayout(selecao);
    m_tipo = new QComboBox(selecao);
    m_tipo->setObjectName(QStringLiteral("w_Arquivo"));
    m_subTipo = new QComboBox(selecao);
    m_subTipo->setObjectName(QStringLiteral("w_Codigo"));
    // Both boxes exist before a filter is installed, because eventFilter dereferences both. The
    // filter goes on the box and on its line edit, since an editable box can take the focus in
    // either.
    for (QComboBox *c : {m_tipo, m_subTipo}) {
        c->setEditable(true);
        c->setMinimumWidth(160);
        c->installEventFilter(this);
        c->lineEdit()->installEventFilter(this);
    }
    auto *buscar = new QPushButton(QStringLiteral("Buscar"), selecao);
    buscar->setObjectName(QStringLiteral("BitBtn4"));
    connect(buscar, &QPushButton::clicked, this, [this] { protege([&] { BitBtn4Click(); }); });
    ls->addWidget(new QLabel(QStringLiteral("Tipo"), selecao));
    ls->addWidget(m_tipo);
    ls->addWidget(new QLabel(QStringLiteral("Sub-Tipo"), selecao));
    ls->addWidget(m_subTipo);
    ls->addWidget(buscar);
    ls->addStretch();

    m_grade = new TCheckDBGrid(this);
    m_grade->setObjectName(QStringLiteral("DBGrid4"));
    m_grade->setAllowAppend(false);
    m_grade->setDataset(&m_logica->Imag);
    m_grade->setColumns(Colunas);
    PintaGradeZebrada(*m_grade);
    m_grade->horizontalHeader()->setSectionsClickable(true);
    connect(m_grade->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int c) { protege([&] { DBGrid4TitleClick(c); }); });
    // Mouse events over the cells go to the viewport and not to the grid itself, so the double
    // click is caught there.
    m_grade->viewport()->installEventFilter(this);
    m_grade->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is built on each request and lives only while exec() runs.
    connect(m_grade, &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("DOCUMENTOS "))->setEnabled(false);
        menu.addSeparator();
        for (const char *c : {"CERTIDÃO", "FGTS", "INSS", "DACOM", "GARANTIA", "IMPOSTO DE RENDA", "NOTA FISCAL"}) {
            // Each action captures its own copy of the caption, because this variable ends with
            // each turn of the loop.
            const QString legenda = QString::fromUtf8(c);
            connect(menu.addAction(legenda), &QAction::triggered, this,
                    [this, legenda] { protege([&] { menuDocumento(legenda); }); });
        }
        menu.addAction(QStringLiteral("DOCUMENTOS"));
        connect(menu.addAction(QStringLiteral("FOTOS DA EMPRESA")), &QAction::triggered, this,
                [this] { protege([&] { menuDocumento(QStringLiteral("FOTOS DA EMPRESA")); }); });
        // A scroll area reports the position in viewport coordinates; mapping from the grid would
        // shift the menu by the headers.
        menu.exec(m_grade->viewport()->mapToGlobal(p));
    });

    auto *confirmacao = new QWidget(this);
    auto *lc = new QHBoxLayout(confirmacao);
    lc->setContentsMargins(0, 0, 0, 0);
    m_estado = new QLabel(confirmacao);
    m_estado->setObjectName(QStringLiteral("Estado"));
    lc->addWidget(m_estado, 1);
    // Object name, caption and handler of each button. A null handler marks Excluir, which goes
    // straight to the store.
    const struct {
        const char *nome, *texto;
        void (TBancoIMGeral::*acao)();
    } botoes[] = {
        {"Auditoria", "A", &TBancoIMGeral::AuditoriaClick},
        {"Incluir", "Incluir", &TBancoIMGeral::IncluirClick},
        {"Alterar", "Alterar", &TBancoIMGeral::AlterarClick},
        {"Excluir", "Excluir", nullptr},
        {"Confirmar", "Confirmar", &TBancoIMGeral::ConfirmarClick},
        {"NaoConfirmar", "Cancelar", &TBancoIMGeral::NaoConfirmarClick},
    };
    for (const auto &b : botoes) {
        auto *botao = botaoTexto(QString::fromLatin1(b.nome), QString::fromUtf8(b.texto), confirmacao);
        // The member pointer is captured by value, as the botoes table is gone by the time of the
        // click.
        if (b.acao)
            connect(botao, &QToolButton::clicked, this, [this, acao = b.acao] { protege([&] { (this->*acao)(); }); });
        else
            connect(botao, &QToolButton::clicked, this, [this] { protege([&] { m_logica->ExcluirClick(); }); });
        lc->addWidget(botao);
    }
    botao(QStringLiteral("Auditoria"))->setToolTip(QStringLiteral("Auditoria"));

    auto *esquerda = new QWidget(this);
    auto *le = new QVBoxLayout(esquerda);
    le->setContentsMargins(0, 0, 0, 0);
    le->addWidget(m_grade, 1);
    le->addWidget(confirmacao);
    esquerda->setFixedWidth(520);

    m_paginas = new QTabWidget(this);
    auto *rolagem = new QScrollArea(m_paginas);
    m_foto = new QLabel;
    m_foto->setObjectName(QStringLiteral("Foto"));
    m_foto->setAlignment(Qt::AlignCenter);
    m_foto->installEventFilter(this);
    // The scroll area becomes the owner of m_foto, which was created without a parent.
    rolagem->setWidget(m_foto);
    rolagem->setWidgetResizable(true);
    m_paginas->addTab(rolagem, QStringLiteral("Imagem"));
    m_observacoes = new QPlainTextEdit(m_paginas);
    m_binder = new FieldBinder(m_logica->Imag, this);
    // Notes are edited through the DESCRICAO field of the current row, so they follow the grid's
    // cursor.
    m_binder->bind(m_observacoes, QStringLiteral("DESCRICAO"));
    m_paginas->addTab(m_observacoes, QStringLiteral("Observações"));

    // Unlike the grid's menu, this one is created once and kept as a child of the frame.
    auto *menuFigura = new QMenu(this);
    connect(menuFigura->addAction(QStringLiteral("Exportar Arquivo")), &QAction::triggered, this, [this] {
        protege([&] {
            // Export is ignored while a row is being edited or when there is none.
            if (m_logica->navegando() && !m_logica->Imag.isEmpty())
                m_logica->ExportarArquivo();
        });
    });
    connect(menuFigura->addAction(QStringLiteral("Limpar Conteudo do Objeto")), &QAction::triggered, this,
            [this] { protege([&] { m_logica->LimparConteudo(); }); });
    connect(menuFigura->addAction(QStringLiteral("Abrir Arquivo")), &QAction::triggered, this,
            [this] { protege([&] { m_logica->AbrirArquivo(); }); });
    m_foto->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_foto, &QWidget::customContextMenuRequested, this,
            [this, menuFigura](const QPoint &p) { menuFigura->exec(m_foto->mapToGlobal(p)); });

    auto *inferior = new QWidget(this);
    auto *li = new QHBoxLayout(inferior);
    li->setContentsMargins(0, 0, 0, 0);
    auto *arquivo = botaoTexto(QStringLiteral("Arquivo"), QStringLiteral("Arquivo"), inferior);
    connect(arquivo, &QToolButton::clicked, this, [this] { protege([&] { ArquivoClick(); }); });
    auto *scanner = botaoTexto(QStringLiteral("Scanner"), QStringLiteral("Scanner"), inferior);
    connect(scanner, &QToolButton::clicked, this, [this] {
        protege([&] {
            // Pending notes go to the row first, because the scan changes the same record.
            m_binder->updateRecord();
            // One scanner object serves both the count and the scan, and is released when the
            // handler ends.
            std::unique_ptr<Scanner> s = Scanner::cria();
            m_barraStatus->setText(QStringLiteral("Número de Fontes encontradas: ") + QString::number(s->dispositivos().size()));
            m_logica->ScannerClick(*s, [this](const QStringList &lista) -> std::optional<QString> {
                bool ok = false;
                const QString d = QInputDialog::getItem(this, QStringLiteral("Scanner"), QStringLiteral("Dispositivos:"),
                                                        lista, 0, false, &ok);
                // A cancelled choice is passed on as nullopt, which keeps it apart from a chosen
                // name.
                return ok ? std::optional<QString>(d) : std::nullopt;
            }, [this](const QString &dispositivo, const OpcoesScanner &opcoes) {
                return AjustesScannerDialog::pergunta(this, dispositivo, opcoes);
            });
        });
    });
    auto *imprimir = botaoTexto(QStringLiteral("Imprimir"), QStringLiteral("Imprimir"), inferior);
    connect(imprimir, &QToolButton::clicked, this, [this] { protege([&] { ImprimirClick(); }); });
    m_direto = new QCheckBox(QStringLiteral("Direto p/ Impresora"), inferior);
    // Printing goes straight to the printer unless the user unchecks this or double-clicks a row
    // that has notes.
    m_direto->setChecked(true);
    auto *copiar = botaoTexto(QStringLiteral("CopiarMem"), QStringLiteral("Copiar Mem."), inferior);
    connect(copiar, &QToolButton::clicked, this, [this] {
        protege([&] {
            m_binder->updateRecord();
            // With no picture on the clipboard, Qt gives a null QImage, and that is what
            // ColaFigura receives.
            m_logica->ColaFigura(QGuiApplication::clipboard()->image());
        });
    });
    auto *email = botaoTexto(QStringLiteral("emailx"), QStringLiteral("Envia Email"), inferior);
    email->setToolTip(QStringLiteral("Enviar por email"));
    connect(email, &QToolButton::clicked, this, [this] { protege([&] { emailxClick(); }); });
    m_paisagem = new QCheckBox(QStringLiteral("Imprimir em modo paisagem"), inferior);
    m_redimensiona = new QCheckBox(QStringLiteral("Redimensionar Imagem para caber"), inferior);
    m_cabecalho = new QCheckBox(QStringLiteral("Imprimir Com Cabeçalio da Empresa"), inferior);
    m_cabecalho->setChecked(true);
    for (QWidget *w : std::initializer_list<QWidget *>{arquivo, scanner, imprimir, m_direto, copiar, email, m_paisagem,
                                                        m_redimensiona, m_cabecalho})
        li->addWidget(w);
    li->addStretch();
    m_barraStatus = new QLabel(this);
    m_barraStatus->setObjectName(QStringLiteral("StatusBar1"));

    auto *centro = new QHBoxLayout;
    centro->addWidget(esquerda);
    centro->addWidget(m_paginas, 1);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(2, 2, 2, 2);
    l->addWidget(selecao);
    l->addLayout(centro, 1);
    l->addWidget(inferior);
    l->addWidget(m_barraStatus);
}

// Returns null for an unknown name. Callers use the result directly, so the names they pass must
// match those set in criaTela.
QAbstractButton *TBancoIMGeral::botao(const QString &nome) const
{
    return findChild<QAbstractButton *>(nome);
}

QString TBancoIMGeral::Estado() const
{
    return m_estado->text();
}

// Runs each time the frame is shown. An open dataset is not searched again, so its rows survive
// hiding and showing the frame.
void TBancoIMGeral::FrameEnter()
{
    m_primeiraVez = true;
    Dataset &imag = m_logica->Imag;
    if (!imag.active())
        m_logica->BuscarGeral(m_tipo->currentText(), m_subTipo->currentText());
    if (ImageStore::usuario() == 1 && m_logica->navegando()) {
        // clear() also empties the edit text, so what the user typed is saved and put back around
        // the refill.
        const QString atual = m_tipo->currentText();
        m_tipo->clear();
        m_tipo->addItems(m_logica->Tipos());
        m_tipo->setCurrentText(atual);
    }
    atualizaEstado();
    ObtemImagem();
}

void TBancoIMGeral::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    protege([&] { FrameEnter(); });
}

// Runs from the Buscar button and also when the focus leaves either selection box.
void TBancoIMGeral::BitBtn4Click()
{
    // A search that moves the focus could start this again through eventFilter; the flag makes
    // that second call do nothing.
    if (m_buscando)
        return;
    m_buscando = true;
    // The guard lowers the flag on an exception too; otherwise one failed search would block all
    // later ones.
    const auto fim = qScopeGuard([this] { m_buscando = false; });
    // The search returns the Sub-Tipo text to show, which may differ from what was typed.
    m_subTipo->setCurrentText(m_logica->BuscarGeral(m_tipo->currentText().trimmed(), m_subTipo->currentText().trimmed()));
    atualizaEstado();
}

void TBancoIMGeral::IncluirClick()
{
    m_logica->IncluirClick();
    m_grade->setFocus();
}

// Puts the current row in edit mode; a row already being edited or inserted is left alone.
void TBancoIMGeral::AlterarClick()
{
    if (m_logica->navegando() && !m_logica->Imag.isEmpty())
        m_logica->Imag.edit();
}

void TBancoIMGeral::ConfirmarClick()
{
    // Without this, notes still in the editor would be missing from the confirmed row.
    m_binder->updateRecord();
    m_logica->ConfirmarClick();
}

void TBancoIMGeral::NaoConfirmarClick()
{
    m_logica->NaoConfirmarClick();
}

// Loads a document into the row being edited, then redraws the picture explicitly and does not
// rely on a dataset signal alone.
void TBancoIMGeral::ArquivoClick(const QString &arquivo)
{
    m_binder->updateRecord();
    m_logica->ArquivoGeral(arquivo);
    ObtemImagem();
}

// Sets up the shared report form for the current row, for paper or for the e-mail's PDF. The form
// is a single instance that keeps its values between uses, so a setting that differs between the
// two has to be assigned on each call.
ReportDocument TBancoIMGeral::preparaImpressao(bool paraEmail)
{
    TQRListForm1 &r = TQRListForm1::instancia(m_logica->Imag.transaction());
    // Paper output always fits the picture to the page, while e-mail follows the checkbox.
    r.AjusteImagem = paraEmail ? m_redimensiona->isChecked() : true;
    r.Paisagem = false;
    r.TamanhoFoto = QSize(698, 915);
    // The same height as the photo above, so the two must change together.
    r.AlturaDetalhe = 915;
    r.EsticaFoto = paraEmail;
    r.setNumero(m_logica->Imag.fieldByName("NUMERO").asInteger());
    if (!paraEmail) {
        r.ImprimeRodape = false;
        r.ImprimeCabecalho = false;
    }
    return r.prepara();
}

void TBancoIMGeral::ImprimirClick()
{
    if (!m_logica->Imag.active() || m_logica->Imag.isEmpty())
        return;
    if (m_direto->isChecked()) {
        // print() reports failure through its result; turning that into an exception brings it to
        // protege like the other errors.
        const ExportResult r = ReportPrinter::print(preparaImpressao(false));
        if (!r)
            throw std::runtime_error(r.message.toStdString());
    } else {
        ReportPreviewWindow::preview(preparaImpressao(false), this);
    }
}

// Asks for the address and the text, then lets the store queue the message with a PDF of the
// current row.
void TBancoIMGeral::emailxClick()
{
    if (!m_logica->navegando() || m_logica->Imag.isEmpty())
        return;
    Prompter &p = Prompter::current();
    QString destino;
    // Cancelling or leaving a field blank ends the operation silently, with nothing created.
    if (!p.input(QStringLiteral("e-mail"), QStringLiteral("Endereço do Destinatário"), destino) || destino.trimmed().isEmpty())
        return;
    QString mensagem;
    if (!p.input(QStringLiteral("Mensagem"), QStringLiteral("Mensagem"), mensagem) || mensagem.trimmed().isEmpty())
        return;
    // The store chooses the PDF's path and calls this function to fill it. An exception thrown
    // inside leaves through EnviaEmailGeral.
    m_logica->EnviaEmailGeral(destino.trimmed(), mensagem, [this](const QString &pdf) {
        TQRListForm1 &r = TQRListForm1::instancia(m_logica->Imag.transaction());
        // Called for its effect on the shared form, and its returned document is not used. It must
        // come before ImprimeImagem(), which works on that same instance.
        preparaImpressao(true);
        const ExportResult e = ExportaRelatorioPDF(r.ImprimeImagem(), pdf);
        if (!e)
            throw std::runtime_error(e.message.toStdString());
    });
}

void TBancoIMGeral::AuditoriaClick()
{
    if (m_logica->Imag.active() && !m_logica->Imag.isEmpty())
        Prompter::current().information(m_logica->auditoriaGeral());
}

void TBancoIMGeral::DBGrid4TitleClick(int coluna)
{
    // A position outside the list is ignored; position 1 sorts by NOME.
    if (coluna >= 0 && coluna < Colunas.size())
        m_logica->OrdenaPor(Colunas.at(coluna));
}

// Names a document after a menu caption. While browsing it starts a new row, and during an edit it
// only renames the pending one. Nothing is posted, so the user still has to confirm or cancel.
void TBancoIMGeral::menuDocumento(const QString &legenda)
{
    Dataset &imag = m_logica->Imag;
    if (!imag.active())
        imag.open();
    if (m_logica->navegando())
        imag.append();
    imag.fieldByName("NOME").setAsString(ImageStore::semAtalho(legenda));
}

// Enables the buttons according to the store's state: adding and e-mail while browsing, confirming
// and loading content while editing.
void TBancoIMGeral::atualizaEstado()
{
    const bool navega = m_logica->navegando();
    const bool edita = m_logica->editando();
    const bool usuario1 = ImageStore::usuario() == 1;
    botao(QStringLiteral("Incluir"))->setEnabled(navega);
    // Changing and deleting also require user 1; other users can only add rows.
    botao(QStringLiteral("Alterar"))->setEnabled(navega && usuario1);
    botao(QStringLiteral("Excluir"))->setEnabled(navega && usuario1);
    botao(QStringLiteral("emailx"))->setEnabled(navega);
    for (const char *nome : {"Confirmar", "NaoConfirmar", "Arquivo", "Scanner"})
        botao(QString::fromLatin1(nome))->setEnabled(edita);
    // With a closed dataset the label keeps its previous text.
    if (m_logica->Imag.active())
        m_estado->setText(m_logica->Estado());
}

// Redraws the picture of the current row. m_figura keeps the full-size image and only the label
// gets the reduced one.
void TBancoIMGeral::ObtemImagem()
{
    Dataset &imag = m_logica->Imag;
    if (!imag.active() || imag.isEmpty()) {
        // Clears the previous picture, which would otherwise stay on screen after an empty search.
        m_figura = QImage();
    } else {
        QString tipo = imag.fieldByName("EXTENSAO").asString().trimmed();
        // This frame has no icon for PDF documents and RTF texts: they show a blank picture.
        if (tipo == QLatin1String("application/pdf") || tipo == QLatin1String("RTF") || FiguraDocumento::ehTif(tipo))
            m_figura = QImage();
        else
            m_figura = FiguraDocumento::figura(imag.fieldByName("IMAGEM").asBytes(), tipo);
    }
    // Fits the picture within 600 by 600 without enlarging it: 1200 by 800 becomes 600 by 400,
    // while 300 by 200 stays as it is.
    m_foto->setPixmap(m_figura.isNull() ? QPixmap()
                                        : QPixmap::fromImage(m_figura.scaled(QSize(600, 600).boundedTo(m_figura.size()),
                                                                             Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

// Refills a selection box when it gains the focus, searches when it loses it, and opens the print
// preview on a double click in the grid.
bool TBancoIMGeral::eventFilter(QObject *o, QEvent *e)
{
    const bool tipo = o == m_tipo || o == m_tipo->lineEdit();
    const bool subTipo = o == m_subTipo || o == m_subTipo->lineEdit();
    if (e->type() == QEvent::FocusIn && (tipo || subTipo)) {
        protege([&] {
            QComboBox *c = tipo ? m_tipo : m_subTipo;
            const QString atual = c->currentText();
            // Refilling passes through an empty text, so the box's signals are held back until the
            // user's text is restored.
            const QSignalBlocker bloqueio(c);
            c->clear();
            // The sub-types depend on the type typed at this moment, which is why the list is read
            // on each focus and not kept.
            c->addItems(tipo ? m_logica->Tipos() : m_logica->Tipos1(m_tipo->currentText()));
            c->setCurrentText(atual);
            m_primeiraVez = false;
        });
    } else if (e->type() == QEvent::FocusOut && (tipo || subTipo)) {
        protege([&] { BitBtn4Click(); });
    } else if (e->type() == QEvent::MouseButtonDblClick && o == m_grade->viewport()) {
        // Only a row with notes reacts to the double click.
        if (m_logica->Imag.active() && !m_logica->Imag.isEmpty()
            && !m_logica->Imag.fieldByName("DESCRICAO").asString().isEmpty()) {
            // Unchecking the direct option is what makes ImprimirClick show the preview. Both
            // checkboxes keep their new values afterwards.
            m_direto->setChecked(false);
            m_redimensiona->setChecked(true);
            protege([&] { ImprimirClick(); });
        }
    }
    // The event is not consumed, so the widgets still handle their own focus and clicks.
    return QWidget::eventFilter(o, e);
}
