/*
 * Shows the message board as a frameless dialog and keeps it in step with TMostraMensagemCarta.
 * User actions go to the logic, which rereads its datasets; their signals and mudou come back to
 * aplicaEstado(), which copies subject, body and filter into the widgets. Attachments take a
 * separate path, atualizaAnexos(), and are loaded only while their page is in front. The static
 * functions share one window per main window, and each time it is shown showEvent rereads the
 * list.
 */
#include "shell/TMostraMensagemCartaWindow.h"

#include "base/ControleDeErro.h"
#include "core/ContextoSistema.h"
#include "shell/TPrincipalWindow.h"
#include "ui/FuncoesTela.h"
#include "ui/TCheckDBGrid.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegion>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Serves both as the object name and as the key by which instancia() finds the window again. If
// the two differed, each call would build another window.
const QString NomeInstancia = QStringLiteral("MostraMensagemCarta");

} // namespace

TMostraMensagemCartaWindow::TMostraMensagemCartaWindow(ContextoSistema &ctx, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_logica(new TMostraMensagemCarta(ctx, this))
{
    setObjectName(NomeInstancia);
    setWindowTitle(TMostraMensagemCarta::Caption());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    auto *titulo = new QLabel(TMostraMensagemCarta::Caption(), this);
    QFont fonteTitulo = titulo->font();
    fonteTitulo.setBold(true);
    fonteTitulo.setPointSizeF(fonteTitulo.pointSizeF() * 1.4);
    titulo->setFont(fonteTitulo);
    titulo->setAlignment(Qt::AlignCenter);
    layout->addWidget(titulo);

    m_assunto = new QLabel(this);
    m_assunto->setObjectName(QStringLiteral("DBText1"));
    QFont fonteAssunto = m_assunto->font();
    fonteAssunto.setBold(true);
    m_assunto->setFont(fonteAssunto);
    layout->addWidget(m_assunto);

    m_grade = new TCheckDBGrid(this);
    m_grade->setObjectName(QStringLiteral("DBGrid1"));
    m_grade->setDataset(&m_logica->Recebidas);
    m_grade->setColumns({QStringLiteral("A_NOME"), QStringLiteral("ASSUNTO"), QStringLiteral("DATA1"),
                         QStringLiteral("LIDA")});
    m_grade->Columns(QStringLiteral("LIDA")).setCheck(true);
    m_grade->setAllowAppend(false);
    // Column 1 is ASSUNTO in the order just set and takes the spare width; column 0, the sender,
    // is given 220 pixels.
    m_grade->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    m_grade->setColumnWidth(0, 220);
    PintaGradeZebrada(*m_grade);
    layout->addWidget(m_grade, 1);

    m_somenteNaoLidas = new QCheckBox(QStringLiteral("Somente as não Lidas"), this);
    m_somenteNaoLidas->setObjectName(QStringLiteral("CheckBox1"));
    // Matches the logic's initial filter. It is set before toggled is connected, so no query runs
    // during construction.
    m_somenteNaoLidas->setChecked(true);
    layout->addWidget(m_somenteNaoLidas);

    m_paginas = new QTabWidget(this);
    m_paginas->setObjectName(QStringLiteral("PageControl1"));
    auto *pagina = new QWidget(m_paginas);
    auto *pl = new QVBoxLayout(pagina);
    pl->addWidget(new QLabel(QStringLiteral("Corpo da Mensagem"), pagina));
    m_corpo = new QPlainTextEdit(pagina);
    m_corpo->setObjectName(QStringLiteral("DBMemo1"));
    m_corpo->setReadOnly(true);
    pl->addWidget(m_corpo);
    m_paginas->addTab(pagina, QStringLiteral("Mensagem"));
    m_anexos = new QWidget(m_paginas);
    m_anexos->setObjectName(QStringLiteral("Anexos"));
    (new QVBoxLayout(m_anexos))->setContentsMargins(0, 0, 0, 0);
    m_paginas->addTab(m_anexos, QStringLiteral("Anexo(s)"));
    layout->addWidget(m_paginas, 1);

    auto *fechar = new QPushButton(QStringLiteral("Fechar Quadro de Mensagens"), this);
    fechar->setObjectName(QStringLiteral("BitBtn1"));
    layout->addWidget(fechar, 0, Qt::AlignRight);

    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_somenteNaoLidas, &QCheckBox::toggled, this,
            [this](bool marcado) { protege([this, marcado] { m_logica->CheckBox1Click(marcado); }); });
    connect(m_logica, &TMostraMensagemCarta::mudou, this, &TMostraMensagemCartaWindow::aplicaEstado);
    connect(&m_logica->Recebidas, &Dataset::currentRowChanged, this, &TMostraMensagemCartaWindow::aplicaEstado);
    // The body comes from a second dataset, which may be reloaded after the row change was
    // handled, so its reset refreshes the texts too.
    connect(&m_logica->Mensagem, &Dataset::reset, this, &TMostraMensagemCartaWindow::aplicaEstado);
    connect(m_paginas, &QTabWidget::currentChanged, this, [this] { protege([this] { atualizaAnexos(); }); });
    connect(&m_logica->Recebidas, &Dataset::currentRowChanged, this, [this] { protege([this] { atualizaAnexos(); }); });
    // A reread can put another message in the current row, so a reset checks the attachments just
    // as a row change does.
    connect(&m_logica->Recebidas, &Dataset::reset, this, [this] { protege([this] { atualizaAnexos(); }); });
    resize(760, 560);
}

TMostraMensagemCartaWindow::~TMostraMensagemCartaWindow() = default;

void TMostraMensagemCartaWindow::aplicaEstado()
{
    m_assunto->setText(m_logica->Assunto());
    m_corpo->setPlainText(m_logica->Corpo());
    if (m_somenteNaoLidas->isChecked() != m_logica->SomenteNaoLidas()) {
        // The box has to follow a filter changed by the logic, as in AbreTodas(). Without the
        // blocker, setChecked would emit toggled and CheckBox1Click would read the list a second
        // time.
        const QSignalBlocker bloqueio(m_somenteNaoLidas);
        m_somenteNaoLidas->setChecked(m_logica->SomenteNaoLidas());
    }
}

void TMostraMensagemCartaWindow::atualizaAnexos()
{
    // Turning to the page later calls this again through currentChanged, so nothing is lost by
    // leaving now.
    if (!mostraAnexos || m_paginas->currentWidget() != m_anexos)
        return;
    // Reopened only for another message, so a document being described is not dropped.
    const QString chave = m_logica->ChaveAnexos();
    // An unset property reads as an empty string, so a page never filled counts as already showing
    // the empty key.
    if (m_anexos->property("chave").toString() == chave)
        return;
    // Stored before the call, so a signal that leads back here meanwhile finds the key current and
    // stops.
    m_anexos->setProperty("chave", chave);
    mostraAnexos(m_anexos, chave);
}

void TMostraMensagemCartaWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Returning to the body page before the list is read keeps the attachments from loading on
    // opening.
    m_paginas->setCurrentIndex(0);
    protege([this] { m_logica->FormActivate(); });
    // Has to follow FormActivate, which decides the value from the rows it has just read.
    m_grade->setEnabled(m_logica->GradeHabilitada());
    aplicaEstado();
}

void TMostraMensagemCartaWindow::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    QPainterPath contorno;
    // A mask is a fixed shape in window coordinates, so each resize computes it anew, here with
    // corners of radius 35.
    contorno.addRoundedRect(QRectF(rect()), 35, 35);
    setMask(QRegion(contorno.toFillPolygon().toPolygon()));
}

TMostraMensagemCartaWindow &TMostraMensagemCartaWindow::instancia(TPrincipalWindow &principal)
{
    auto *janela = principal.findChild<TMostraMensagemCartaWindow *>(NomeInstancia, Qt::FindDirectChildrenOnly);
    // The main window becomes the parent: it deletes the board, and the direct-child search above
    // finds it next time.
    if (!janela)
        janela = new TMostraMensagemCartaWindow(principal.logica().contexto(), &principal);
    return *janela;
}

void TMostraMensagemCartaWindow::MostraAposLogin(TPrincipalWindow &principal)
{
    TMostraMensagemCartaWindow &janela = instancia(principal);
    // The toolbar button may have left the filter on all messages, so it goes back to unread.
    // exec() then shows the window, rereads through showEvent and returns when the board is
    // closed.
    janela.m_logica->CheckBox1Click(true);
    janela.exec();
}

void TMostraMensagemCartaWindow::BotaoMensagensClick(TPrincipalWindow &principal)
{
    TMostraMensagemCartaWindow &janela = instancia(principal);
    if (!janela.m_logica->AbreTodas())
        return;
    // On a hidden window show() runs showEvent, which rereads with the filter AbreTodas() left. On
    // a visible one it changes nothing, and the next two calls bring the board forward.
    janela.show();
    janela.raise();
    janela.activateWindow();
}

void TMostraMensagemCartaWindow::instala(TPrincipalWindow &principal)
{
    // Only the two hooks are stored here; the window is built when one of them first needs it.
    principal.logica().MostraCartas = [&principal] { MostraAposLogin(principal); };
    principal.setAcaoBotao(QStringLiteral("BotaoMensagens"), [&principal] { BotaoMensagensClick(principal); });
}
