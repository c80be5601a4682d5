#include "documento/TLeitorMagneticoWindow.h"

#include "base/ControleDeErro.h"
#include "documento/TLeitorMagnetico.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TLeitorMagneticoWindow::TLeitorMagneticoWindow(TDados &dados, QWidget *parent)
    : QDialog(parent), m_logica(std::make_unique<TLeitorMagnetico>(dados))
{
    setObjectName(QStringLiteral("TLeitorMagnetico"));
    setWindowTitle(QStringLiteral("Leitor de Código de Barra"));
    setModal(true);
    m_label = new QLabel(QStringLiteral("Passe o Leitor"), this);
    m_label->setObjectName(QStringLiteral("Label1"));
    QFont f = m_label->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    m_label->setFont(f);
    m_memo = new QPlainTextEdit(this);
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setMinimumSize(320, 80);
    auto *repassa = new QPushButton(QStringLiteral("Repassar o leitor"), this);
    repassa->setObjectName(QStringLiteral("BotaoRepassa"));
    repassa->setAutoDefault(false);
    repassa->setToolTip(QStringLiteral("F5"));
    auto *l = new QVBoxLayout(this);
    l->addWidget(m_label);
    l->addWidget(m_memo);
    l->addWidget(repassa);

    m_timerLeitura = new QTimer(this);
    m_timerLeitura->setObjectName(QStringLiteral("Timer1"));
    m_timerLeitura->setInterval(1000);
    m_timerHabilita = new QTimer(this);
    m_timerHabilita->setObjectName(QStringLiteral("Timer2"));
    m_timerHabilita->setInterval(1000);
    connect(m_timerLeitura, &QTimer::timeout, this, &TLeitorMagneticoWindow::TickLeitura);
    connect(m_timerHabilita, &QTimer::timeout, this, &TLeitorMagneticoWindow::TickHabilita);
    connect(repassa, &QPushButton::clicked, this, &TLeitorMagneticoWindow::Repassa);
    connect(m_memo, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_limpando && !m_memo->toPlainText().isEmpty())
            m_timerLeitura->start();
    });
}

TLeitorMagneticoWindow::~TLeitorMagneticoWindow() = default;

TLeitorMagneticoWindow &TLeitorMagneticoWindow::Compartilhado(TDados &dados)
{
    static QPointer<TLeitorMagneticoWindow> unico;
    if (!unico)
        unico = new TLeitorMagneticoWindow(dados);
    return *unico;
}

void TLeitorMagneticoWindow::limpaMemo()
{
    m_limpando = true;
    m_memo->clear();
    m_limpando = false;
}

void TLeitorMagneticoWindow::Mostra(const QString &prompt)
{
    m_label->setText(prompt);
    exec();
}

QString TLeitorMagneticoWindow::prompt() const
{
    return m_label->text();
}

void TLeitorMagneticoWindow::Fecha()
{
    m_logica->Fechando = true;
    m_timerLeitura->stop();
    m_timerHabilita->stop();
    if (isVisible())
        done(QDialog::Accepted);
}

void TLeitorMagneticoWindow::reject()
{
    m_logica->Fechando = true;
    m_timerLeitura->stop();
    m_timerHabilita->stop();
    QDialog::reject();
}

void TLeitorMagneticoWindow::showEvent(QShowEvent *e)
{
    m_logica->Mostra();
    limpaMemo();
    m_memo->setEnabled(true);
    m_timerLeitura->stop();
    m_timerHabilita->start();
    m_memo->setFocus();
    QDialog::showEvent(e);
}

void TLeitorMagneticoWindow::TickLeitura()
{
    const QString texto = m_memo->toPlainText();
    if (!texto.contains(u'\n') && !texto.contains(u'\r'))
        return;
    m_timerLeitura->stop();
    // A refused reading stays in the memo until it is read again (F5).
    if (!::protege([&] { m_logica->Le(texto); }))
        return;
    limpaMemo();
    m_memo->setFocus();
}

void TLeitorMagneticoWindow::TickHabilita()
{
    const bool livre = !m_logica->Pendente();
    m_memo->setEnabled(livre);
    if (livre && !m_logica->Fechando && isVisible())
        m_memo->setFocus();
}

void TLeitorMagneticoWindow::Repassa()
{
    m_timerLeitura->stop();
    limpaMemo();
    m_memo->setFocus();
    m_logica->Repassa();
}

void TLeitorMagneticoWindow::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_F5) {
        Repassa();
        return;
    }
    QDialog::keyPressEvent(e);
}
