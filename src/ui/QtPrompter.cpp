#include "ui/QtPrompter.h"

#include "core/TextosPadrao.h"

#include <QApplication>
#include <QCursor>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>

#include <algorithm>
#include <map>

namespace {

// The window a box belongs to: the modal dialog in use, else the active window. Under a window
// manager the program may not be active yet when its first box opens (a login error while the
// focus is still on its way), so a visible window of the program stands in: a modal one first.
QWidget *owner()
{
    if (QWidget *w = QApplication::activeModalWidget())
        return w;
    if (QWidget *w = QApplication::activeWindow())
        return w;
    QWidget *visivel = nullptr;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip
            || w->windowType() == Qt::SplashScreen)
            continue;
        if (w->isModal())
            return w;
        if (!visivel)
            visivel = w;
    }
    return visivel;
}

// Centres a dialog on its owner's window (on the screen without one). Run when the dialog has
// taken its final size and before the window system maps it, so it appears where it belongs
// instead of where the window manager would put it.
void centra(QWidget &dialogo)
{
    QRect area;
    QScreen *tela = nullptr;
    if (QWidget *pai = dialogo.parentWidget()) {
        QWidget *janela = pai->window();
        area = janela->frameGeometry();
        tela = janela->screen();
    }
    if (!tela)
        tela = QGuiApplication::screenAt(QCursor::pos());
    if (!tela)
        tela = QGuiApplication::primaryScreen();
    const QRect disponivel = tela ? tela->availableGeometry() : QRect();
    if (!area.isValid())
        area = disponivel;
    if (!area.isValid())
        return;
    // move() places the frame; its size is known once the window system has given one.
    QRect caixa(QPoint(), dialogo.frameGeometry().size());
    caixa.moveCenter(area.center());
    if (disponivel.isValid()) {
        caixa.moveRight(std::min(caixa.right(), disponivel.right()));
        caixa.moveBottom(std::min(caixa.bottom(), disponivel.bottom()));
        caixa.moveLeft(std::max(caixa.left(), disponivel.left()));
        caixa.moveTop(std::max(caixa.top(), disponivel.top()));
    }
    dialogo.move(caixa.topLeft());
}

// A dialog that centres itself once shown: the boxes size themselves only when shown.
template <class Dialogo>
class Centrado : public Dialogo {
public:
    using Dialogo::Dialogo;

protected:
    void showEvent(QShowEvent *event) override
    {
        Dialogo::showEvent(event);
        if (!event->spontaneous())
            centra(*this);
    }
};

TextoPadrao captionOf(Prompter::Kind kind)
{
    switch (kind) {
    case Prompter::Kind::Information: return TextoPadrao::CaptionInformacao;
    case Prompter::Kind::Warning: return TextoPadrao::CaptionAtencao;
    case Prompter::Kind::Error: return TextoPadrao::CaptionErro;
    case Prompter::Kind::Confirmation: return TextoPadrao::CaptionConfirme;
    }
    return TextoPadrao::CaptionInformacao;
}

QMessageBox::Icon iconOf(Prompter::Kind kind)
{
    switch (kind) {
    case Prompter::Kind::Information: return QMessageBox::Information;
    case Prompter::Kind::Warning: return QMessageBox::Warning;
    case Prompter::Kind::Error: return QMessageBox::Critical;
    case Prompter::Kind::Confirmation: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// Texts written for the old toolkit break lines with a lone "\r".
QString shownText(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

struct BoxButton {
    Prompter::Button button;
    QMessageBox::StandardButton standard;
    TextoPadrao text;
    int result;
};

// In the order the buttons are added.
const BoxButton BoxButtons[] = {
    {Prompter::Yes, QMessageBox::Yes, TextoPadrao::BotaoSim, Prompter::mrYes},
    {Prompter::No, QMessageBox::No, TextoPadrao::BotaoNao, Prompter::mrNo},
    {Prompter::Ok, QMessageBox::Ok, TextoPadrao::BotaoOk, Prompter::mrOk},
    {Prompter::Cancel, QMessageBox::Cancel, TextoPadrao::BotaoCancelar, Prompter::mrCancel},
    {Prompter::Abort, QMessageBox::Abort, TextoPadrao::BotaoAbortar, Prompter::mrAbort},
    {Prompter::Retry, QMessageBox::Retry, TextoPadrao::BotaoRepetir, Prompter::mrRetry},
    {Prompter::Ignore, QMessageBox::Ignore, TextoPadrao::BotaoIgnorar, Prompter::mrIgnore},
    {Prompter::All, QMessageBox::NoButton, TextoPadrao::BotaoTudo, Prompter::mrAll},
    {Prompter::NoToAll, QMessageBox::NoToAll, TextoPadrao::BotaoNaoParaTudo, Prompter::mrNoToAll},
    {Prompter::YesToAll, QMessageBox::YesToAll, TextoPadrao::BotaoSimParaTudo, Prompter::mrYesToAll},
    {Prompter::Help, QMessageBox::Help, TextoPadrao::BotaoAjuda, Prompter::mrNone},
};

QStringList patternsOf(const QString &patterns)
{
    QStringList out;
    for (QString p : patterns.split(u';', Qt::SkipEmptyParts)) {
        p = p.trimmed();
        if (p.isEmpty())
            continue;
        for (const QString &v : {p, p.toLower(), p.toUpper()})
            if (!out.contains(v))
                out << v;
    }
    return out;
}

} // namespace

int QtPrompter::message(Kind kind, const QString &text, Buttons buttons, const QString &caption,
                        Button defaultButton)
{
    Centrado<QMessageBox> box(owner());
    box.setIcon(iconOf(kind));
    box.setWindowTitle(caption.isEmpty() ? TextosPadrao::texto(captionOf(kind)) : caption);
    box.setTextFormat(Qt::PlainText);
    box.setText(shownText(text));
    if (buttons == NoButton)
        buttons = Ok;

    std::map<QAbstractButton *, int> results;
    std::map<Button, QPushButton *> added;
    for (const BoxButton &b : BoxButtons) {
        if (!(buttons & b.button))
            continue;
        QPushButton *pb = b.standard != QMessageBox::NoButton
                              ? box.addButton(b.standard)
                              : box.addButton(QString(), QMessageBox::AcceptRole);
        pb->setText(TextosPadrao::texto(b.text));
        results[pb] = b.result;
        added[b.button] = pb;
    }
    if (auto it = added.find(defaultButton); it != added.end())
        box.setDefaultButton(it->second);
    // Escape answers Cancel, else No, else OK, as the classic boxes do.
    for (Button escape : {Cancel, No, Ok}) {
        if (auto it = added.find(escape); it != added.end()) {
            box.setEscapeButton(it->second);
            break;
        }
    }

    box.exec();
    auto it = results.find(box.clickedButton());
    return it == results.end() ? mrCancel : it->second;
}

bool QtPrompter::input(const QString &caption, const QString &prompt, QString &value, bool masked)
{
    Centrado<QInputDialog> dlg(owner());
    dlg.setInputMode(QInputDialog::TextInput);
    dlg.setWindowTitle(caption);
    dlg.setLabelText(shownText(prompt));
    dlg.setTextEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
    dlg.setTextValue(value);
    // A short prompt would leave the box narrower than its own title, which the window
    // manager then cuts. The box's layout sizes it from its children, so the typing field
    // carries the width; the room beside the text is for the title bar's icon and buttons.
    if (auto *campo = dlg.findChild<QLineEdit *>())
        campo->setMinimumWidth(dlg.fontMetrics().horizontalAdvance(caption) + 100);
    dlg.setOkButtonText(TextosPadrao::texto(TextoPadrao::BotaoOk));
    dlg.setCancelButtonText(TextosPadrao::texto(TextoPadrao::BotaoCancelar));
    if (dlg.exec() != QDialog::Accepted)
        return false;
    value = dlg.textValue();
    return true;
}

QString QtPrompter::openFileName(const QString &caption, const QString &filter, const QString &folder)
{
    QFileDialog dlg(owner(), caption, folder, qtFilter(filter));
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    dlg.setLabelText(QFileDialog::Reject, TextosPadrao::texto(TextoPadrao::BotaoCancelar));
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().constFirst();
}

QString QtPrompter::saveFileName(const QString &caption, const QString &filter, const QString &suggested)
{
    QFileDialog dlg(owner(), caption, QString(), qtFilter(filter));
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setDefaultSuffix(defaultSuffix(filter));
    dlg.setLabelText(QFileDialog::Reject, TextosPadrao::texto(TextoPadrao::BotaoCancelar));
    if (!suggested.isEmpty())
        dlg.selectFile(suggested);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return {};
    return dlg.selectedFiles().constFirst();
}

QString QtPrompter::qtFilter(const QString &filter)
{
    if (!filter.contains(u'|'))
        return filter;
    const QStringList parts = filter.split(u'|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        out << QStringLiteral("%1 (%2)").arg(parts[i].trimmed(), patternsOf(parts[i + 1]).join(u' '));
    return out.join(QStringLiteral(";;"));
}

QString QtPrompter::defaultSuffix(const QString &filter)
{
    QString patterns = filter.contains(u'|') ? filter.section(u'|', 1, 1) : QString();
    QString first = patterns.section(u';', 0, 0).trimmed();
    if (!first.startsWith(QStringLiteral("*.")))
        return {};
    QString ext = first.mid(2);
    if (ext.isEmpty() || ext.contains(u'*') || ext.contains(u'?'))
        return {};
    return ext;
}
