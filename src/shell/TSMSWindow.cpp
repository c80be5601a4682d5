/*
 * A frameless modal dialog for writing and sending a text message, which unrolls when shown and
 * rolls up when closed with its button. The widgets hold what the user types; on sending, their
 * contents are copied into the TSMS object, which does the checks, the request and the messages.
 * That object signals back while it is busy, and the send button follows. One window is kept
 * between openings, so the phone and the message typed earlier are still there, while the sender
 * is reloaded at each showing.
 */
#include "shell/TSMSWindow.h"

#include "base/ControleDeErro.h"
#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "shell/TSMS.h"
#include "ui/CoresTela.h"
#include "ui/FuncoesTela.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegion>
#include <QRegularExpression>
#include <QTabWidget>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

TSMSWindow::TSMSWindow(TSMS *logica, QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), m_logica(logica)
{
    // The window takes ownership, so the logic object is destroyed with it and the connections
    // below never outlive it.
    m_logica->setParent(this);
    setWindowTitle(QStringLiteral("Envio de SMS"));
    setModal(true);

    auto *cabeca = new QLabel(QStringLiteral("Enviar Whatsapp para Celular"), this);
    cabeca->setAlignment(Qt::AlignCenter);
    cabeca->setAutoFillBackground(true);
    QFont f = cabeca->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    cabeca->setFont(f);
    cabeca->setMinimumHeight(36);

    m_paginas = new QTabWidget(this);
    auto *pagina = new QWidget(m_paginas);
    auto *form = new QFormLayout(pagina);
    m_enviadopor = new QLineEdit(pagina);
    // Read-only: no typing limit, which in Qt would also cut the user's name the window puts in.
    m_enviadopor->setReadOnly(true);
    m_enviadopor->setToolTip(QStringLiteral("Digite o seu nome"));
    m_telefone = new QLineEdit(pagina);
    // In a Qt mask "0" allows a digit without requiring it, so an incomplete number can still be
    // submitted and is caught by TSMS::Valida(). The mask also caps the entry at 11 digits.
    m_telefone->setInputMask(QStringLiteral("(00)00000-0000;_"));
    m_mensagem = new QPlainTextEdit(pagina);
    form->addRow(QStringLiteral("Enviado por"), m_enviadopor);
    form->addRow(QStringLiteral("Enviar Whatsapp p/ Telefone"), m_telefone);
    form->addRow(QStringLiteral("Mensagens"), m_mensagem);
    m_paginas->addTab(pagina, QStringLiteral("Mensagem"));
    m_padrao = new QListWidget(m_paginas);
    m_padrao->addItems(TSMS::MensagensPadrao());
    m_paginas->addTab(m_padrao, QStringLiteral("Mensagens Padrão"));

    auto *barra = new QWidget(this);
    barra->setAutoFillBackground(true);
    auto *lb = new QHBoxLayout(barra);
    m_enviar = new QPushButton(QStringLiteral("Enviar SMS"), barra);
    m_fechar = new QPushButton(QStringLiteral("Fechar"), barra);
    lb->addStretch();
    lb->addWidget(m_enviar);
    lb->addWidget(m_fechar);

    if (const std::optional<CoresTela> cores = coresTela()) {
        const QColor fundo = paraQColor(cores->titulo);
        for (QWidget *w : {static_cast<QWidget *>(cabeca), barra}) {
            QPalette p = w->palette();
            p.setColor(QPalette::Window, fundo);
            // The text colour follows the lightness of the title colour, so it stays readable on
            // dark and light themes alike.
            p.setColor(QPalette::WindowText, fundo.lightness() < 128 ? Qt::white : Qt::black);
            w->setPalette(p);
        }
        QPalette p = palette();
        p.setColor(QPalette::Window, paraQColor(cores->dbGrid));
        setPalette(p);
        setAutoFillBackground(true);
    }

    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(12, 12, 12, 12);
    l->addWidget(cabeca);
    l->addWidget(m_paginas, 1);
    l->addWidget(barra);
    setFixedWidth(350);
    resize(350, AlturaAberta);

    m_rolo = new QTimer(this);
    m_rolo->setInterval(1);
    connect(m_rolo, &QTimer::timeout, this, &TSMSWindow::passa);
    // Double-clicking a standard message replaces whatever was typed and returns to the first
    // page, where it can still be edited before sending.
    connect(m_padrao, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *i) {
        m_paginas->setCurrentIndex(0);
        m_mensagem->setPlainText(i->text());
    });
    connect(m_enviar, &QPushButton::clicked, this, [this] { protege([this] { enviar(); }); });
    connect(m_fechar, &QPushButton::clicked, this, [this] { protege([this] { FecharClick(); }); });
    connect(m_logica, &TSMS::enviandoMudou, this, [this](bool e) {
        m_enviar->setEnabled(!e);
        // The request runs inside the click handler, so the button is painted at once instead of
        // waiting for the event loop.
        m_enviar->repaint();
    });
}

void TSMSWindow::enviar()
{
    m_logica->enviadopor = m_enviadopor->text();
    // The line edit returns the mask's punctuation too; "(11)98765-4321" must become "11987654321"
    // because the checks and the URL work by digit position.
    m_logica->telefone = m_telefone->text().remove(QRegularExpression(QStringLiteral("[^0-9]")));
    m_logica->mensagem = m_mensagem->toPlainText();
    m_logica->EnviarSMSClick();
    m_enviar->setEnabled(true);
}

void TSMSWindow::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Has to run before the next line, which shows the name it loads.
    protege([this] { m_logica->FormActivate(); });
    m_enviadopor->setText(m_logica->enviadopor);
    // Unrolls from a strip to the full height.
    setMinimumHeight(0);
    // A fixed height sets both minimum and maximum, so the layout cannot stretch the strip while
    // it grows. The timer then adds 3 pixels a tick: 5, 8, 11 and so on.
    setFixedHeight(5);
    m_passo = 3;
    m_rolo->start();
}

void TSMSWindow::passa()
{
    const int altura = height() + m_passo;
    // The last step is set to the exact final height, since adding 3 at a time may overshoot it.
    if (m_passo > 0 && altura >= AlturaAberta) {
        m_rolo->stop();
        setFixedHeight(AlturaAberta);
        return;
    }
    if (m_passo < 0 && altura <= 0) {
        m_rolo->stop();
        return;
    }
    setFixedHeight(qMax(1, altura));
}

void TSMSWindow::FecharClick()
{
    m_logica->FecharClick();
    m_enviadopor->setText(m_logica->enviadopor);
    // Stops an unroll that is still running, which would otherwise make the window grow again
    // while the loop shrinks it.
    m_rolo->stop();
    // Shrinks 5 pixels at a time from the current height, so closing halfway through the opening
    // also works; from 12 the heights are 12, 7 and 2, and then the loop ends.
    for (int h = height(); h > 0; h -= 5) {
        setFixedHeight(qMax(1, h));
        // Lets the window repaint between steps, but holds back clicks and keys so that a second
        // "Fechar" cannot start this loop again from within.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(1);
    }
    // Ends the exec() in Abre(); the window is only hidden and stays available for the next
    // opening.
    accept();
}

// The mask gives the frameless window its rounded corners. It depends on the current size, so it
// is rebuilt at each step of the animation.
void TSMSWindow::resizeEvent(QResizeEvent *e)
{
    QDialog::resizeEvent(e);
    QPainterPath caminho;
    caminho.addRoundedRect(QRectF(rect()), 30, 30);
    setMask(QRegion(caminho.toFillPolygon().toPolygon()));
}

void TSMSWindow::Abre(ContextoSistema &ctx, QWidget *principal)
{
    // The main window owns the dialog as its parent, and the QPointer turns null when the dialog
    // is deleted with it, so the next call builds a new one. A different `principal` also gets a
    // new window. `ctx` is used only on creation and is kept by reference, so it must outlive the
    // window.
    static QPointer<TSMSWindow> janela;
    if (!janela || janela->parentWidget() != principal)
        janela = new TSMSWindow(new TSMS(ctx), principal);
    const QRect g = principal->geometry();
    // The dialog is 350 wide, so 360 leaves a 10-pixel gap at the right: with the main window at
    // 100 and 1000 wide, it spans 740 to 1090, short of the edge at 1100.
    janela->move(g.left() + principal->width() - 360, g.top() + 94);
    janela->exec();
}
