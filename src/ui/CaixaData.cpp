#include "ui/CaixaData.h"

#include "base/Prompter.h"
#include "ui/ValorDigitado.h"

#include <QApplication>
#include <QDateEdit>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QTimer>

namespace {

constexpr char kInstalada[] = "zelvaroCaixaData";
// The digits and separators typed so far, and the date the box showed before them.
constexpr char kDigitado[] = "zelvaroDataDigitada";
constexpr char kAntes[] = "zelvaroDataAntes";

QLineEdit *textoDa(const QDateEdit *caixa)
{
    return caixa->findChild<QLineEdit *>();
}

// A day, a month and a year, and no time (a month box, "MM/yyyy", is left as it is).
bool soData(const QDateEdit *caixa)
{
    const QDateTimeEdit::Sections secoes = caixa->displayedSections();
    return !(secoes & QDateTimeEdit::TimeSections_Mask) && (secoes & QDateTimeEdit::DaySection)
           && (secoes & QDateTimeEdit::MonthSection) && (secoes & QDateTimeEdit::YearSection);
}

QString digitado(const QDateEdit *caixa)
{
    return caixa->property(kDigitado).toString();
}

void mostraTexto(QDateEdit *caixa, const QString &texto)
{
    if (QLineEdit *e = textoDa(caixa)) {
        const QSignalBlocker quieto(e);
        e->setText(texto);
        e->setCursorPosition(int(texto.size()));
    }
}

// The box's own text for its date, the blank of an empty date included.
QString textoDaData(const QDateEdit *caixa)
{
    if (caixa->date() == caixa->minimumDate() && !caixa->specialValueText().isEmpty())
        return caixa->specialValueText();
    return caixa->date().toString(caixa->displayFormat());
}

void esquece(QDateEdit *caixa)
{
    caixa->setProperty(kDigitado, QVariant());
    caixa->setProperty(kAntes, QVariant());
}

// Leaves the typing and shows the box's date again.
void desiste(QDateEdit *caixa)
{
    esquece(caixa);
    mostraTexto(caixa, textoDaData(caixa));
}

void acrescenta(QDateEdit *caixa, QChar c)
{
    QString t = digitado(caixa);
    if (t.isEmpty())
        caixa->setProperty(kAntes, caixa->date());
    const qsizetype barras = t.count(u'/');
    const qsizetype barra = t.lastIndexOf(u'/');
    const QString secao = t.mid(barra + 1);
    if (c.isDigit()) {
        if (barras == 2 && secao.size() >= 4)
            return;
        t += c;
        if (barras < 2 && secao.size() + 1 == 2)
            t += u'/';
    } else {
        // A separator closes a day or month typed with one digit; typed right after a full one
        // (whose "/" came by itself) it is passed over.
        if (barras >= 2 || secao.isEmpty())
            return;
        t = t.left(barra + 1) + secao.rightJustified(2, u'0') + u'/';
    }
    caixa->setProperty(kDigitado, t);
    mostraTexto(caixa, t);
}

void apaga(QDateEdit *caixa)
{
    QString t = digitado(caixa);
    if (t.endsWith(u'/'))
        t.chop(1);
    t.chop(1);
    if (t.isEmpty()) {
        desiste(caixa);
        return;
    }
    caixa->setProperty(kDigitado, t);
    mostraTexto(caixa, t);
}

// Takes the typed date; false when refused (told to the user, the box as it was, the cursor on
// the day for another try).
bool conclui(QDateEdit *caixa)
{
    QString t = digitado(caixa);
    const QDate antes = caixa->property(kAntes).toDate();
    esquece(caixa);
    const QDate d = ValorDigitado::data(t);
    if (d.isValid() && d >= caixa->minimumDate() && d <= caixa->maximumDate()) {
        caixa->setDate(d);
        mostraTexto(caixa, textoDaData(caixa));
        return true;
    }
    {
        const QSignalBlocker quieto(caixa);
        if (antes.isValid())
            caixa->setDate(antes);
    }
    mostraTexto(caixa, textoDaData(caixa));
    QPointer<QDateEdit> alvo = caixa;
    QTimer::singleShot(0, caixa, [alvo] {
        if (!alvo)
            return;
        alvo->setFocus(Qt::OtherFocusReason);
        CaixaData::comecaNoDia(alvo);
    });
    // The "/" that came by itself after a day or month is not the user's.
    if (t.endsWith(u'/'))
        t.chop(1);
    Prompter::current().error(ValorDigitado::recusaData(t));
    return false;
}

bool teclaDeData(QDateEdit *caixa, const QKeyEvent *k)
{
    const bool digitando = !digitado(caixa).isEmpty();
    const Qt::KeyboardModifiers outros = k->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    const QString texto = k->text();
    if (!outros && texto.size() == 1 && (texto.at(0).isDigit() || (texto.at(0).isPunct() && digitando))) {
        acrescenta(caixa, texto.at(0));
        return true;
    }
    if (texto.size() == 1 && texto.at(0).isPunct() && !outros) {
        // A separator before any digit: nothing to close.
        return true;
    }
    if (!digitando)
        return false;
    switch (k->key()) {
    case Qt::Key_Backspace:
        apaga(caixa);
        return true;
    case Qt::Key_Escape:
        desiste(caixa);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Taken, the key goes on to do its own work.
        return !conclui(caixa);
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (!conclui(caixa))
            return true;
        // The date was typed whole: Tab leaves the box instead of stepping through its sections.
        caixa->setCurrentSectionIndex(k->key() == Qt::Key_Tab ? caixa->sectionCount() - 1 : 0);
        return false;
    default:
        desiste(caixa);
        return false;
    }
}

// Sees every event of the application, and only looks at a widget being polished.
class Instalador : public QObject {
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Polish)
            if (auto *caixa = qobject_cast<QDateEdit *>(watched))
                CaixaData::instala(caixa);
        return false;
    }
};

} // namespace

CaixaData &CaixaData::filtro()
{
    static auto *f = new CaixaData;
    return *f;
}

void CaixaData::instala(QDateEdit *caixa)
{
    if (!caixa || !soData(caixa))
        return;
    if (caixa->property(kInstalada).toBool()) {
        // The filter installed last sees an event first.
        caixa->removeEventFilter(&filtro());
        caixa->installEventFilter(&filtro());
        return;
    }
    caixa->setProperty(kInstalada, true);
    // The format a date is typed in, whatever the machine's locale would show.
    caixa->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    caixa->installEventFilter(&filtro());
    // A click lands on the box's text, not on the box.
    if (QLineEdit *e = textoDa(caixa))
        e->installEventFilter(&filtro());
}

void CaixaData::instalaEmTodas(QCoreApplication &app)
{
    static auto *instalador = new Instalador;
    app.installEventFilter(instalador);
}

void CaixaData::comecaNoDia(QDateEdit *caixa)
{
    // A date already being typed (keys struck before this ran) goes on.
    if (!caixa || !digitado(caixa).isEmpty())
        return;
    caixa->setSelectedSection(caixa->sectionAt(0));
}

bool CaixaData::digitando(const QDateEdit *caixa)
{
    return caixa && !digitado(caixa).isEmpty();
}

bool CaixaData::termina(QDateEdit *caixa)
{
    return !digitando(caixa) || conclui(caixa);
}

bool CaixaData::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *caixa = qobject_cast<QDateEdit *>(watched->parent());
        auto *texto = qobject_cast<QLineEdit *>(watched);
        // A click inside the box, as one entering it, starts the typing at the day: a cursor
        // left inside a full day, month or year would take no digit.
        if (caixa && texto && caixa->hasFocus() && !caixa->isReadOnly() && !texto->hasSelectedText()) {
            desiste(caixa);
            comecaNoDia(caixa);
        }
        return false;
    }
    auto *caixa = qobject_cast<QDateEdit *>(watched);
    if (!caixa)
        return false;
    switch (event->type()) {
    case QEvent::KeyPress:
        if (caixa->isReadOnly())
            return false;
        return teclaDeData(caixa, static_cast<QKeyEvent *>(event));
    case QEvent::ShortcutOverride: {
        // A key that runs an action of the window ("&Tela" by Alt+T, a function key) while a
        // date is being typed acts on the date typed, as a click on the button would after
        // leaving the box: it is taken first. Refused, the key is kept by the box, so the action
        // does not run on the date the box had.
        if (caixa->isReadOnly() || !digitando(caixa))
            return false;
        const auto *k = static_cast<QKeyEvent *>(event);
        const bool atalho = (k->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier))
                            || (k->key() >= Qt::Key_F1 && k->key() <= Qt::Key_F35);
        if (!atalho || conclui(caixa))
            return false;
        event->accept();
        return true;
    }
    case QEvent::FocusIn: {
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(event)->reason();
        // A window coming back to the front leaves a date being typed as it was.
        if (caixa->isReadOnly() || motivo == Qt::PopupFocusReason || motivo == Qt::ActiveWindowFocusReason)
            return false;
        esquece(caixa);
        QPointer<QDateEdit> alvo = caixa;
        QTimer::singleShot(0, caixa, [alvo] {
            if (alvo && alvo->hasFocus())
                comecaNoDia(alvo);
        });
        return false;
    }
    case QEvent::FocusOut: {
        const Qt::FocusReason motivo = static_cast<QFocusEvent *>(event)->reason();
        if (!digitando(caixa) || motivo == Qt::PopupFocusReason || motivo == Qt::ActiveWindowFocusReason)
            return false;
        // Refused, the box keeps the focus: what else sees the box leave does not.
        return !conclui(caixa);
    }
    default: return false;
    }
}
