/*
 * Builds the transfer screen and passes user actions to a TSinteseTransf object, which holds the
 * datasets and the rules. The number typed or picked goes into the logic's w_Paciente, the logic
 * loads header and movements, and mudouAtendimento brings the box and buttons back in step. In the
 * other direction the logic calls three callbacks set in the constructor: to show the placement
 * dialog, to repaint and to print. The attendance text exists both in the line edit and in the
 * logic, so code that changes one must also update the other. Most actions run inside protege().
 */
#include "patientcare/TSinteseTransfWindow.h"

#include "patientcare/TFiltroDataInterDialog.h"
#include "patientcare/TFiltroInterDepDialog.h"
#include "patientcare/TInsTransLeito.h"
#include "patientcare/TInsTransLeitoDialog.h"
#include "patientcare/TOcupLeitoWindow.h"
#include "patientcare/TSinteseTransf.h"

#include "base/ControleDeErro.h"
#include "core/TSGBD.h"
#include "documento/CabecalhoDocumentoWindow.h"
#include "documento/GradeDocumentoWindow.h"
#include "report/Report.h"
#include "report/ReportDocument.h"
#include "report/ReportPreviewWindow.h"
#include "ui/DBGrid.h"
#include "ui/FuncoesTela.h"
#include "ui/LookupProvider.h"
#include "ui/TelaFilha.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A QPointer turns null when the window is destroyed by its parent, so instancia() can then build
// another one instead of using a dead pointer.
QPointer<TSinteseTransfWindow> g_sintese;

// Two columns share the title "Leito": LEITO is the code used to find the bed in LEITOS, and
// A_NOME1 is the name printed on the sheets.
const ColunaGrade kColunas[] = {
    {"A_NOME", "Ala", 18, false, true},
    {"LEITO", "Leito", 6, false, false},
    {"A_NOME1", "Leito", 12, false, true},
    {"CONTAR", "Contar", 5, false, true},
    {"DATA", "Entrada em", 10, false, false},
    {"HORA", "Horário", 6, false, false},
    {"DATAFIM", "Saída do Leito", 10, false, true},
    {"HORAFIM", "Horário Saída", 6, false, true},
    {"NOMEMEDICO", "Profissional", 24, false, true},
    {"DATA1", "Sol. de Vaga", 15, false, false},
    {"DATA2", "Registro da Recepção", 15, false, false},
    {"JUSTIFICATIVA", "Justificativa", 30, false, false},
};

} // namespace

// The order matters. The logic comes first because the header and the grid are built over its
// datasets, montaTopo() creates the box that later steps use, and montaBotoes() adds its buttons
// to m_linhas, which must exist by then.
TSinteseTransfWindow::TSinteseTransfWindow(QWidget *parent) : DocumentoWindow(parent)
{
    m_logica = std::make_unique<TSinteseTransf>();
    setObjectName(QStringLiteral("TSinteseTransf"));
    setWindowTitle(QStringLiteral("Síntese de Transferência"));
    TSinteseTransf &l = *m_logica;

    auto *v = new QVBoxLayout(this);
    v->addWidget(montaTopo());
    // Shortens the header list below: each field is read-only, and the numbers are width, row,
    // column and columns spanned. "Paciente" at column 0 with a span of 3 fills columns 0 to 2, so
    // "Admissão:" starts at column 3.
    const auto ro = [](const char *rotulo, const char *campo, int largura, int linha, int coluna, int colunas = 1) {
        CampoCabecalho c{QString::fromUtf8(rotulo), QString::fromLatin1(campo), largura, linha, coluna};
        c.somenteLeitura = true;
        c.colunas = colunas;
        return c;
    };
    m_cabecalho = new CabecalhoDocumentoWindow(l.Paciente,
                                               {ro("Paciente", "A_NOME", 40, 0, 0, 3),
                                                ro("Admissão:", "A_DATAFAT", 10, 0, 3),
                                                ro("Hora:", "A_HORA", 6, 0, 4),
                                                ro("Prof. Responsável:", "NOMEMEDICO", 30, 1, 0, 2),
                                                ro("CID:", "A_CID", 6, 1, 2),
                                                ro("Codigo Principal:", "PRINCIPAL", 12, 1, 3),
                                                ro("Convênio:", "NOMECONVENIO", 24, 2, 0, 2),
                                                ro("Alta:", "DATASAIDA", 10, 2, 2),
                                                ro("Hora:", "HORASAIDA", 6, 2, 3),
                                                ro("Motivo:", "MOTIVO", 4, 2, 4)},
                                               Qt::Key_F1, this);
    v->addWidget(m_cabecalho);

    m_linhas = new GradeDocumentoWindow(l.Inter4, kColunas, this);
    m_linhas->grade()->setObjectName(QStringLiteral("DBGrid1"));
    m_linhas->protegeSoLeitura();
    PintaGradeZebrada(*m_linhas->grade());
    PintaTituloGrade(*m_linhas->grade());
    m_linhas->grade()->setContextMenuPolicy(Qt::CustomContextMenu);
    v->addWidget(m_linhas, 1);
    montaBotoes();

    // The dialog is built at the first call over the object it receives and then reused, so the
    // logic has to pass the same object each time.
    l.MostraColocacao = [this](TInsTransLeito &dialogo) {
        if (!m_colocacao)
            m_colocacao = new TInsTransLeitoDialog(dialogo, this);
        m_colocacao->exec();
    };
    // Shows progress while SpeedButton1Click() runs through many attendances. That loop does not
    // return to the event loop, so the repaint is forced here. User input is left out, otherwise a
    // click could start another action in the middle of the repair.
    l.Repinta = [this] {
        w_Paciente->setText(m_logica->w_Paciente);
        repaint();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // The report is prepared at the moment of the call, after the logic has filled its fields. The
    // flag chooses between direct printing and the preview.
    l.Imprime = [this](Report &r, bool direto) { ReportPreviewWindow::previewOrPrint(r.prepare(), direto, this); };
    ligaDocumento(l.Paciente, nullptr);
    // The text is set only when it differs, because setText() moves the cursor to the end and
    // clears the undo history, which would disturb someone typing.
    connect(&l, &TSinteseTransf::mudouAtendimento, this, [this] {
        if (w_Paciente->text() != m_logica->w_Paciente)
            w_Paciente->setText(m_logica->w_Paciente);
        mostraEstado();
    });
    mostraEstado();
}

// Defined here because the header only forward-declares TSinteseTransf, and unique_ptr needs the
// complete type to delete it.
TSinteseTransfWindow::~TSinteseTransfWindow() = default;

// Creates w_Paciente and the tool buttons beside it, and connects them to the logic. The
// constructor must call it before anything touches w_Paciente.
QWidget *TSinteseTransfWindow::montaTopo()
{
    auto *topo = new QWidget(this);
    auto *h = new QHBoxLayout(topo);
    h->setContentsMargins(0, 0, 0, 0);
    h->addWidget(new QLabel(QStringLiteral("Atendimento:"), topo));
    w_Paciente = new QLineEdit(topo);
    w_Paciente->setObjectName(QStringLiteral("w_Paciente"));
    w_Paciente->setMaximumWidth(120);
    // Sends the box's key presses through eventFilter(), which handles F1, Enter and F12.
    w_Paciente->installEventFilter(this);
    h->addWidget(w_Paciente);
    // The object names are more than labels: eventFilter() finds the search button by the name
    // "SB2".
    const auto botao = [&](const char *nome, const QString &texto, const QString &dica) {
        auto *b = new QToolButton(topo);
        b->setObjectName(QString::fromLatin1(nome));
        b->setText(texto);
        b->setToolTip(dica);
        h->addWidget(b);
        return b;
    };
    QToolButton *busca = botao("SB2", QStringLiteral("..."), QStringLiteral("Busca Paciente"));
    QToolButton *mapa = botao("SpeedButton8", QStringLiteral("Mapa"), QStringLiteral("Busca pelo Mapa de Ocupação"));
    QToolButton *auditoria = botao("BotaoAuditoria", QStringLiteral("Auditória"), QStringLiteral("Auditória - F12"));
    QToolButton *ajuda = botao("BotaoAjuda", QStringLiteral("?"), QStringLiteral("Ajuda do Sistema"));
    h->addStretch();

    // textEdited comes only from the user's typing, not from setText(), so updates made by code do
    // not return here. Each keystroke refreshes the buttons, but loading waits until editing is
    // finished.
    connect(w_Paciente, &QLineEdit::textEdited, this, [this](const QString &texto) {
        m_logica->w_Paciente = texto;
        mostraEstado();
    });
    // Fires when the box loses focus, and this is also how Enter gets here, since eventFilter()
    // turns that key into a focus change.
    connect(w_Paciente, &QLineEdit::editingFinished, this, [this] {
        m_logica->w_Paciente = w_Paciente->text();
        protege([this] { m_logica->w_PacienteExit(); });
    });
    // A cancelled search, or a choice that is not a number, reaches the logic as 0. The focus then
    // goes back to the box.
    connect(busca, &QToolButton::clicked, this, [this] {
        protege([this] {
            const auto escolha = LookupProvider::current().choose(this, LookupRequest{QStringLiteral("Atendimento"), {}, {}, {}, {}});
            m_logica->PacienteEscolhido(escolha ? escolha->toLongLong() : 0);
        });
        w_Paciente->setFocus();
    });
    connect(mapa, &QToolButton::clicked, this, [this] {
        const qint64 atendimento = TOcupLeitoWindow::escolheAtendimento(this);
        protege([&] { m_logica->MapaEscolhido(atendimento); });
    });
    connect(auditoria, &QToolButton::clicked, this, [this] { protege([this] { m_logica->BotaoAuditoriaClick(); }); });
    connect(ajuda, &QToolButton::clicked, this, [] { protege([] { AjudaOnline(QStringLiteral("64")); }); });
    return topo;
}

// Adds the grid's buttons, the sheets menu and the context menu. The order of the calls gives the
// order on the toolbar, which is why each "Direto p/ Impressora" box is created right after the
// button it belongs to.
void TSinteseTransfWindow::montaBotoes()
{
    TSinteseTransf *l = m_logica.get();
    // Wraps a method of the logic as a button callback. It keeps a plain pointer, valid because
    // m_logica owns the object and lives as long as the window.
    const auto acao = [l](void (TSinteseTransf::*f)()) { return [l, f] { (l->*f)(); }; };
    QPushButton *incluir = m_linhas->botao(QStringLiteral("Incluir Leito"), QStringLiteral("IncluirLeito"),
                                           acao(&TSinteseTransf::IncluirLeitoClick));
    QPushButton *excluir = m_linhas->botao(QStringLiteral("Excluir Movimento"), QStringLiteral("Excluir"),
                                           acao(&TSinteseTransf::ApagarRegistro1Click));
    QPushButton *reorganizar = m_linhas->botao(QStringLiteral("Reorganizar Transf."), QStringLiteral("SpeedButton1"),
                                               acao(&TSinteseTransf::SpeedButton1Click));
    // Buttons in this list are disabled while no attendance is given. "Fichas" and "Lista de
    // Internados" are left out and stay enabled.
    m_comAtendimento << incluir << excluir << reorganizar;
    // The check box does not exist yet when this lambda is made. It works because the lambda
    // captures the window and reads m_diretoSintese at the click.
    QPushButton *sintese = m_linhas->botao(QStringLiteral("Imprimir Sintese"), QStringLiteral("BitBtn6"), [this, l] {
        l->DiretoSintese = m_diretoSintese->isChecked();
        l->ImprimirSinteseClick();
    });
    m_diretoSintese = new QCheckBox(QStringLiteral("Direto p/ Impressora"), this);
    m_linhas->ferramentas()->addWidget(m_diretoSintese);
    QPushButton *capa = m_linhas->botao(QStringLiteral("Capa"), QStringLiteral("BitBtn2"), [this, l] {
        l->DiretoCapa = m_diretoCapa->isChecked();
        l->CapaClick();
    });
    capa->setToolTip(QStringLiteral("Imprimir"));
    m_diretoCapa = new QCheckBox(QStringLiteral("Direto p/ Impressora"), this);
    m_linhas->ferramentas()->addWidget(m_diretoCapa);
    QPushButton *dependencia = m_linhas->botao(QStringLiteral("Ocupação por Dependência"), QStringLiteral("BitBtn1"),
                                               [this] { MostraSelecaoInternamentos(this); });
    // The board is given a callback, so an attendance picked there is loaded here through the same
    // MapaEscolhido() as the "Mapa" button.
    QPushButton *ocupacao = m_linhas->botao(QStringLiteral("Ocupação de Leitos"), QStringLiteral("BitBtn4"), [this] {
        TOcupLeitoWindow::mostraParaSinteseTransf(this, [this](qint64 atendimento) {
            protege([&] { m_logica->MapaEscolhido(atendimento); });
        });
    });
    m_comAtendimento << sintese << capa << dependencia << ocupacao;

    auto *menu = new QMenu(this);
    menu->addAction(QStringLiteral("Boletim Internação"), this,
                    [l] { protege([l] { l->BoletimInternacaoClick(); }); });
    menu->addAction(QStringLiteral("Ficha de Internamento"), this,
                    [l] { protege([l] { l->FichaInternamentoClick(); }); });
    menu->addSeparator();
    menu->addAction(QStringLiteral("Capa de Internamento"), this,
                    [l] { protege([l] { l->CapaInternamentoClick(); }); });
    // The action is empty because a button with a menu opens that menu when pressed.
    QPushButton *fichas = m_linhas->botao(QStringLiteral("Fichas"), QStringLiteral("SpeedButton2"), [] {});
    fichas->setMenu(menu);
    QPushButton *internados = m_linhas->botao(QStringLiteral("Lista de Internados"), QStringLiteral("SpeedButton3"),
                                              [this] { MostraListaInternados(this); });

    // Must come before the loop, which copies this button's icon to three others.
    CarregaFigura(fichas, QStringLiteral("Print1.bmp"), QStringLiteral("document-print"), QStyle::SP_FileIcon);
    for (QPushButton *b : {sintese, dependencia, internados})
        b->setIcon(fichas->icon());
    CarregaFigura(ocupacao, QStringLiteral("Pesquisa.bmp"), QStringLiteral("edit-find"), QStyle::SP_FileDialogContentsView);
    CarregaFigura(incluir, QStringLiteral("Incluir.bmp"), QStringLiteral("list-add"), QStyle::SP_FileDialogNewFolder);
    CarregaFigura(excluir, QStringLiteral("Excluir.bmp"), QStringLiteral("edit-delete"), QStyle::SP_TrashIcon);
    CarregaFigura(reorganizar, QStringLiteral("Gravar.bmp"), QStringLiteral("document-save"), QStyle::SP_DialogSaveButton);

    auto *grade = new QMenu(this);
    grade->addAction(QStringLiteral("&Apagar Registro"), this, [l] { protege([l] { l->ApagarRegistro1Click(); }); });
    grade->addAction(QStringLiteral("Retirar Data de Saída do Leito"), this,
                     [l] { protege([l] { l->RetirarDataSaidaClick(); }); });
    // The grid reports the position in viewport coordinates, so it is mapped from the viewport and
    // not from the grid; otherwise the menu would be off by the height of the header.
    connect(m_linhas->grade(), &QWidget::customContextMenuRequested, this,
            [this, grade](const QPoint &p) { grade->popup(m_linhas->grade()->viewport()->mapToGlobal(p)); });
}

// Called at the end of construction, on each keystroke and on mudouAtendimento, so the buttons
// follow the logic's text and not the line edit.
void TSinteseTransfWindow::mostraEstado()
{
    const bool informado = m_logica->atendimentoInformado();
    for (QWidget *w : std::as_const(m_comAtendimento))
        w->setEnabled(informado);
}

// Returning true consumes the key, so the line edit does not see F1, Enter or F12. Other events go
// on to the base class.
bool TSinteseTransfWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == w_Paciente && event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        if (tecla == Qt::Key_F1) {
            // Goes through the button's click(), so the key and the mouse follow the same path,
            // and a disabled button does nothing.
            if (auto *b = findChild<QToolButton *>(QStringLiteral("SB2")); b && b->isEnabled())
                b->click();
            return true;
        }
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            // Moving the focus makes the line edit emit editingFinished, which loads the
            // attendance. Calling w_PacienteExit() here as well would load it twice.
            focusNextChild();
            return true;
        }
    }
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F12) {
        protege([this] { m_logica->BotaoAuditoriaClick(); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Runs each time the window is shown, not only the first. The focus is set after FormActivate(),
// so the user can type the next number at once.
void TSinteseTransfWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    protege([this] { m_logica->FormActivate(); });
    w_Paciente->setFocus();
}

void TSinteseTransfWindow::hideEvent(QHideEvent *event)
{
    protege([this] { m_logica->FormHide(); });
    QWidget::hideEvent(event);
}

// Inside an MDI area the window's parent is its sub-window. The cast gives null until the window
// has been added, so the first call adds it and later calls show the same sub-window again.
void TSinteseTransfWindow::mostraNaArea(QWidget *dono)
{
    if (QMdiArea *area = areaDaTela(dono)) {
        QMdiSubWindow *sub = qobject_cast<QMdiSubWindow *>(parentWidget());
        if (!sub)
            sub = adicionaTelaFilha(*area, this);
        mostraTelaFilha(sub);
        return;
    }
    // With no MDI area the screen opens as a window of its own.
    showMaximized();
    raise();
}

TSinteseTransfWindow &TSinteseTransfWindow::instancia(QWidget *dono)
{
    if (!g_sintese)
        g_sintese = new TSinteseTransfWindow(nullptr);
    g_sintese->mostraNaArea(dono);
    return *g_sintese;
}

// Opens the shared window on a patient and goes straight to placing the bed. Both copies of the
// number are set by hand, since setText() does not trigger textEdited, and w_PacienteExit() is
// called directly so that the attendance is loaded before IncluirLeitoClick() needs it.
void TSinteseTransfWindow::abreNoAtendimento(QWidget *dono, qint64 atendimento)
{
    TSinteseTransfWindow &tela = instancia(dono);
    TSinteseTransf &l = tela.logica();
    l.w_Paciente = QString::number(atendimento);
    tela.w_Paciente->setText(l.w_Paciente);
    protege([&] {
        l.w_PacienteExit();
        // The placement dialog opens over the board that asked for it.
        const auto mostra = l.MostraColocacao;
        // Uses a dialog that lives only for this call, with the caller as parent, instead of the
        // kept m_colocacao.
        l.MostraColocacao = [&tela, dono](TInsTransLeito &dialogo) {
            TInsTransLeitoDialog janela(dialogo, dono ? dono : &tela);
            janela.exec();
        };
        // Its destructor puts the normal callback back even when IncluirLeitoClick() throws.
        // Without that, a later "Incluir Leito" would still use this call's dono, which may have
        // been destroyed by then.
        struct Volta {
            TSinteseTransf &l;
            std::function<void(TInsTransLeito &)> mostra;
            ~Volta() { l.MostraColocacao = std::move(mostra); }
        } volta{l, mostra};
        l.IncluirLeitoClick();
    });
}

// Deleting a null pointer does nothing, so this may be called when the window was never opened.
// The QPointer clears itself, and the next instancia() starts afresh.
void TSinteseTransfWindow::descarta()
{
    delete g_sintese;
}
