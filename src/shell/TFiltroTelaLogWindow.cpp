/*
 * Dialog over the login filter. Each editor writes its change into the logic object at once; the
 * way back is mostra, which loads dates and times into the editors after a period has been chosen.
 * The list of systems is filled at each show, because FormActivate reads it from the database.
 * "&Tela" builds the report from whatever the logic object holds at that moment.
 */
#include "shell/TFiltroTelaLogWindow.h"

#include "base/ControleDeErro.h"
#include "shell/ListaUsuariosWindow.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

// The logic object has the window as its Qt parent and is deleted with it.
TFiltroTelaLogWindow::TFiltroTelaLogWindow(Transaction &tr, QWidget *parent)
    : QDialog(parent), m_logica(new TFiltroTelaLog(tr, this))
{
    setObjectName(QStringLiteral("TFiltroTelaLog"));
    setWindowTitle(QStringLiteral("Filtro Log de Usuário"));
    auto *grupoSistema = new QGroupBox(QStringLiteral(" Sistema"), this);
    m_sistema = new QComboBox(grupoSistema);
    m_sistema->setObjectName(QStringLiteral("w_Sistema"));
    (new QVBoxLayout(grupoSistema))->addWidget(m_sistema);

    auto *grupoData = new QGroupBox(QStringLiteral(" Intervalo de Data "), this);
    m_intervalo = new QComboBox(grupoData);
    m_intervalo->setObjectName(QStringLiteral("w_Intervalo"));
    m_intervalo->addItems(TFiltroTelaLog::Intervalos);
    m_de = new QDateEdit(grupoData);
    m_de->setObjectName(QStringLiteral("w_Data1"));
    m_ate = new QDateEdit(grupoData);
    m_ate->setObjectName(QStringLiteral("w_Data2"));
    m_horaDe = new QTimeEdit(grupoData);
    m_horaDe->setObjectName(QStringLiteral("w_Hora1"));
    m_horaAte = new QTimeEdit(grupoData);
    m_horaAte->setObjectName(QStringLiteral("w_Hora2"));
    for (QDateEdit *d : {m_de, m_ate}) {
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
    }
    for (QTimeEdit *t : {m_horaDe, m_horaAte})
        t->setDisplayFormat(QStringLiteral("HH:mm"));
    auto *datas = new QFormLayout(grupoData);
    datas->addRow(m_intervalo);
    auto *linhaDe = new QHBoxLayout;
    linhaDe->addWidget(m_de);
    linhaDe->addWidget(m_horaDe);
    auto *linhaAte = new QHBoxLayout;
    linhaAte->addWidget(m_ate);
    linhaAte->addWidget(m_horaAte);
    datas->addRow(QStringLiteral("De"), linhaDe);
    datas->addRow(QStringLiteral("Até"), linhaAte);

    auto *tela = new QPushButton(QStringLiteral("&Tela"), this);
    tela->setObjectName(QStringLiteral("BitBtn1"));
    // Push buttons in a QDialog are auto-default unless told otherwise and would take Enter as a
    // click. Turned off here and on "&Fechar", so that Enter can serve to move between fields.
    tela->setAutoDefault(false);
    auto *fechar = new QPushButton(QStringLiteral("&Fechar"), this);
    fechar->setObjectName(QStringLiteral("BitBtn2"));
    fechar->setAutoDefault(false);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(tela);
    botoes->addWidget(fechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(grupoSistema);
    layout->addWidget(grupoData);
    layout->addLayout(botoes);

    // The box is filled from Sistemas in the same order, so its index can be stored directly as
    // the position there.
    connect(m_sistema, &QComboBox::currentIndexChanged, this, [this](int i) { m_logica->Sistema = i; });
    // The logic works out the new dates first; mostra then brings them into the editors. Editing a
    // date by hand afterwards changes only that date and leaves the chosen period selected.
    connect(m_intervalo, &QComboBox::currentIndexChanged, this, [this](int i) {
        m_logica->IntervaloChange(i);
        mostra();
    });
    connect(m_de, &QDateEdit::dateChanged, this, [this](QDate d) { m_logica->De = d; });
    connect(m_ate, &QDateEdit::dateChanged, this, [this](QDate d) { m_logica->Ate = d; });
    connect(m_horaDe, &QTimeEdit::timeChanged, this, [this](QTime t) { m_logica->HoraDe = t; });
    connect(m_horaAte, &QTimeEdit::timeChanged, this, [this](QTime t) { m_logica->HoraAte = t; });
    connect(tela, &QPushButton::clicked, this,
            [this] { protege([this] { MostraListaUsuarios(m_logica->TelaClick(), false, this); }); });
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    {
        // Filling the box selected its first entry, while Intervalo starts at -1. The selection is
        // removed to match, with signals blocked so that the slot does not call IntervaloChange
        // with -1.
        const QSignalBlocker b(m_intervalo);
        m_intervalo->setCurrentIndex(-1);
    }
    mostra();
}

void TFiltroTelaLogWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    protege([this] {
        m_logica->FormActivate();
        // Clearing and refilling the box would otherwise send passing indexes to Sistema through
        // the connected slot.
        const QSignalBlocker b(m_sistema);
        m_sistema->clear();
        m_sistema->addItems(m_logica->Sistemas);
        m_sistema->setCurrentIndex(m_logica->Sistema);
    });
}

void TFiltroTelaLogWindow::keyPressEvent(QKeyEvent *event)
{
    // Both Enter keys, main and keypad, are consumed here; passed on to QDialog they could press a
    // default button instead of moving the focus.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    // Other keys keep the behaviour of QDialog, such as Esc, which rejects the dialog.
    QDialog::keyPressEvent(event);
}

void TFiltroTelaLogWindow::mostra()
{
    // Silences the four editors so that loading values is not taken for an edit and written back.
    // The casts give the list one element type, as date and time editors are different classes.
    for (QObject *o : {static_cast<QObject *>(m_de), static_cast<QObject *>(m_ate), static_cast<QObject *>(m_horaDe),
                       static_cast<QObject *>(m_horaAte)})
        o->blockSignals(true);
    m_de->setDate(m_logica->De);
    m_ate->setDate(m_logica->Ate);
    m_horaDe->setTime(m_logica->HoraDe);
    m_horaAte->setTime(m_logica->HoraAte);
    // Must follow on every path: an editor left blocked would show later edits without passing
    // them to the logic object.
    for (QObject *o : {static_cast<QObject *>(m_de), static_cast<QObject *>(m_ate), static_cast<QObject *>(m_horaDe),
                       static_cast<QObject *>(m_horaAte)})
        o->blockSignals(false);
}
