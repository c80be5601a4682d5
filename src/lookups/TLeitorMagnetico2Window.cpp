/*
 * Connects the card-reader logic to a dialog. Text typed into the memo goes to Memo1Change, while
 * the logic answers with memoDefinido to reset the memo and fechar to accept the dialog. The same
 * window is reused between showings, so each show event clears what the last swipe left.
 */
#include "lookups/TLeitorMagnetico2Window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Becomes null when the window is destroyed along with its parent, which makes instancia create
// another.
QPointer<TLeitorMagnetico2Window> &unica()
{
    static QPointer<TLeitorMagnetico2Window> janela;
    return janela;
}

} // namespace

TLeitorMagnetico2Window::TLeitorMagnetico2Window(std::unique_ptr<TLeitorMagnetico2> leitor, QWidget *parent)
    : QDialog(parent), m_leitor(std::move(leitor))
{
    setObjectName(QStringLiteral("LeitorMagnetico2"));
    setWindowTitle(QStringLiteral("Leitor Cartão Magnético"));
    resize(460, 220);
    auto *layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Passe o cartão no leitor"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont f = Label1->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    Label1->setFont(f);
    layout->addWidget(Label1);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    layout->addWidget(Memo1, 1);
    btRepassar = new QPushButton(QStringLiteral("Repassar o leitor"), this);
    btRepassar->setObjectName(QStringLiteral("btRepassar"));
    // Buttons in a QDialog are auto-default unless told otherwise, and an Enter reaching the
    // dialog could then press this one and wipe the read.
    btRepassar->setAutoDefault(false);
    layout->addWidget(btRepassar);
    // The filter sits on both controls that can take focus, so F5 and Esc are caught before either
    // handles them.
    Memo1->installEventFilter(this);
    btRepassar->installEventFilter(this);

    TLeitorMagnetico2 &l = *m_leitor;
    l.exibeModal = [this] { return exec(); };
    connect(Memo1, &QPlainTextEdit::textChanged, this, [this] { m_leitor->Memo1Change(Memo1->toPlainText()); });
    connect(&l, &TLeitorMagnetico2::memoDefinido, this, [this](const QString &t) {
        // Equal text is not set again, as that would send another textChanged back into
        // Memo1Change.
        if (Memo1->toPlainText() != t)
            Memo1->setPlainText(t);
    });
    connect(&l, &TLeitorMagnetico2::fechar, this, [this] { accept(); });
    connect(btRepassar, &QPushButton::clicked, this, [this] {
        m_leitor->RepassarClick();
        Memo1->setFocus();
    });
}

TLeitorMagnetico2Window::~TLeitorMagnetico2Window()
{
    // The callback captures this window and must not outlive it.
    m_leitor->exibeModal = nullptr;
    m_leitor->Timer1.stop();
}

void TLeitorMagnetico2Window::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Stops a timer left running and empties the memo, but leaves Leitor with the last read.
    m_leitor->FormShow();
    Memo1->setFocus();
}

bool TLeitorMagnetico2Window::eventFilter(QObject *obj, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_F5) {
            m_leitor->RepassarClick();
            Memo1->setFocus();
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            // A read still waiting for its two seconds would otherwise fire after the cancel and
            // accept the dialog.
            m_leitor->Timer1.stop();
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(obj, event);
}

TLeitorMagnetico2Window &TLeitorMagnetico2Window::instancia(QWidget *dono)
{
    QPointer<TLeitorMagnetico2Window> &janela = unica();
    if (!janela) {
        // The parent is chosen once, at creation; dono has no effect while the window exists.
        QWidget *pai = dono ? dono->window() : QApplication::activeWindow();
        janela = new TLeitorMagnetico2Window(std::make_unique<TLeitorMagnetico2>(), pai);
    }
    return *janela;
}

void TLeitorMagnetico2Window::descarta()
{
    delete unica().data();
    unica() = nullptr;
}
