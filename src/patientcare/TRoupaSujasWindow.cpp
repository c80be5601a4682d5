/*
 * Builds the entry form, the filter and the grid in code and connects them to a TRoupaSujas, which
 * holds the rules. The number and the weight are bound straight to their fields; cost centre,
 * laundry and time go in through the logic's methods and come back through mostraCodigos, which
 * repaints them from the current row. The filter boxes take effect only when aplicaFiltro copies
 * them into the logic. Each activation of the window reads the data again through Ativa.
 */
#include "patientcare/TRoupaSujasWindow.h"

#include "base/ControleDeErro.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "patientcare/TRoupaSujas.h"
#include "ui/BarraCadastro.h"
#include "ui/DBGrid.h"
#include "ui/FieldBinder.h"
#include "ui/FuncoesTela.h"
#include "ui/LookupProvider.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QDateEdit *caixaData(QWidget *pai, const QDate &d)
{
    auto *w = new QDateEdit(d, pai);
    w->setCalendarPopup(true);
    w->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return w;
}

// Not the hora() of TRoupaSujas.cpp, which turns such text into a time; both sit in unnamed
// namespaces. In the mask, 9 is an optional digit, 0 a required one, and _ marks the blanks.
QLineEdit *hora(QWidget *pai, const QString &texto)
{
    auto *w = new QLineEdit(texto, pai);
    w->setInputMask(QStringLiteral("90:00;_"));
    w->setMaximumWidth(60);
    return w;
}

} // namespace

// The logic is created on the running program's connections, so the session has to exist before
// this window does. The handlers are connected as the widgets are built, and the first load comes
// at the end, when every widget that mostraCodigos writes to exists.
TRoupaSujasWindow::TRoupaSujasWindow(QWidget *parent)
    : QWidget(parent), m_logica(new TRoupaSujas(this))
{
    setObjectName(QStringLiteral("TRoupaSujas"));
    setWindowTitle(QStringLiteral("Controle de Roupas "));
    Dataset &ds = m_logica->Lista;
    auto *binder = new FieldBinder(ds, this);

    auto *abas = new QTabWidget(this);
    auto *pagina = new QWidget(abas);
    abas->addTab(pagina, QStringLiteral("Controle"));
    auto *vl = new QVBoxLayout(pagina);

    // Header and entry.
    auto *entrada = new QGridLayout;
    auto *codigo = new QLineEdit(pagina);
    codigo->setReadOnly(true);
    binder->bind(codigo, QStringLiteral("INDICE"));
    m_data = caixaData(pagina, m_logica->DataEntrada);
    // Changes only the date for rows entered from now on; the row on display is not touched.
    connect(m_data, &QDateEdit::dateChanged, this, [this](const QDate &d) { m_logica->DataEntrada = d; });
    auto *auditoria = new QPushButton(QStringLiteral("Auditória"), pagina);
    auditoria->setToolTip(QStringLiteral("Auditória - F12"));
    // Goes through the action set, where TRoupaSujas has installed the box that shows
    // TextoAuditoria.
    connect(auditoria, &QPushButton::clicked, this,
            [this] { protege([&] { m_logica->Acoes().executa(AcoesCadastro::Auditoria); }); });
    entrada->addWidget(new QLabel(QStringLiteral("Código"), pagina), 0, 0);
    entrada->addWidget(codigo, 0, 1);
    entrada->addWidget(new QLabel(QStringLiteral("Data"), pagina), 0, 2);
    entrada->addWidget(m_data, 0, 3);
    entrada->addWidget(auditoria, 0, 4);

    auto *quantidade = new QLineEdit(pagina);
    binder->bind(quantidade, QStringLiteral("QUANTIDADE"));
    entrada->addWidget(new QLabel(QStringLiteral("Quant. Kg"), pagina), 1, 0);
    entrada->addWidget(quantidade, 1, 1);

    // Not bound to its field: the text has to pass through DigitaCCusto, which refuses anything
    // but a whole number, and mostraCodigos writes the row's code back.
    m_ccusto = new QLineEdit(pagina);
    m_ccusto->setObjectName(QStringLiteral("edCCusto"));
    auto *nomeCusto = m_nomeCusto = new QComboBox(pagina);
    // The reference is taken without a test, so dados() must not be null here.
    TDados &dados = *m_logica->dados();
    // Each name carries its code as item data. Choosing a name passes that code on, and
    // mostraCodigos finds the name again by the code.
    const auto enche = [nomeCusto, &dados] {
        nomeCusto->clear();
        Dataset &c = dados.Custo();
        if (!c.active())
            c.open();
        for (c.first(); !c.eof(); c.next())
            nomeCusto->addItem(c.fieldByName("A_NOME").asString().trimmed(),
                               c.fieldByName("CCUSTO").value());
    };
    protege(enche);
    // editingFinished comes with Enter or when the box loses focus, also while no row is being
    // edited. The typed text is then dropped, as mostraCodigos puts the row's own code back.
    connect(m_ccusto, &QLineEdit::editingFinished, this, [this] {
        if (m_logica->Lista.isEditing())
            protege([&] { m_logica->DigitaCCusto(m_ccusto->text()); });
        mostraCodigos();
    });
    // activated fires for the user's choice only, so the setCurrentIndex in mostraCodigos does not
    // come back here as a new entry.
    connect(nomeCusto, &QComboBox::activated, this, [this, nomeCusto] {
        if (m_logica->Lista.isEditing())
            protege([&] { m_logica->DigitaCCusto(nomeCusto->currentData().toString()); });
        mostraCodigos();
    });
    entrada->addWidget(new QLabel(QStringLiteral("Centro de Custo"), pagina), 2, 0);
    entrada->addWidget(m_ccusto, 2, 1);
    entrada->addWidget(nomeCusto, 2, 2, 1, 3);

    m_lavanderia = new QLineEdit(pagina);
    m_lavanderia->setObjectName(QStringLiteral("edLavanderia"));
    m_nomeLavanderia = new QLineEdit(pagina);
    m_nomeLavanderia->setReadOnly(true);
    // Same path as the cost centre box, but DigitaLavanderia also checks that the laundry has a
    // price. The repaint afterwards brings its name and price into the two read-only boxes.
    connect(m_lavanderia, &QLineEdit::editingFinished, this, [this] {
        if (m_logica->Lista.isEditing())
            protege([&] { m_logica->DigitaLavanderia(m_lavanderia->text()); });
        mostraCodigos();
    });
    entrada->addWidget(new QLabel(QStringLiteral("Lavanderia"), pagina), 3, 0);
    entrada->addWidget(m_lavanderia, 3, 1);
    entrada->addWidget(m_nomeLavanderia, 3, 2, 1, 3);
    m_custoKg = new QLineEdit(pagina);
    m_custoKg->setReadOnly(true);
    entrada->addWidget(new QLabel(QStringLiteral("Custo por Kg"), pagina), 4, 0);
    entrada->addWidget(m_custoKg, 4, 1);

    auto *horarios = new QGroupBox(QStringLiteral(" Horários "), pagina);
    auto *hh = new QHBoxLayout(horarios);
    m_horarios = new QButtonGroup(horarios);
    // The caption is also the value: a click sends the button's text to EscolheHorario, and
    // mostraCodigos ticks the button whose text equals the row's time.
    for (const QString &h : TRoupaSujas::Horarios()) {
        auto *r = new QRadioButton(h, horarios);
        m_horarios->addButton(r);
        hh->addWidget(r);
    }
    // buttonClicked is not emitted by setChecked, so the repaint in mostraCodigos cannot set a
    // time by itself.
    connect(m_horarios, &QButtonGroup::buttonClicked, this, [this](QAbstractButton *b) {
        protege([&] { m_logica->EscolheHorario(b->text()); });
        mostraCodigos();
    });
    m_hora = new QComboBox(pagina);
    // The blank first entry means that no time is fixed for the entries.
    m_hora->addItem(QString());
    m_hora->addItems(TRoupaSujas::Horarios());
    m_hora->setPlaceholderText(QStringLiteral("Definir Hora p/ Lançamentos"));
    m_hora->setToolTip(QStringLiteral("Definir Hora p/ Lançamentos"));
    // A chosen time is kept for later rows and also given to the row being edited. Going back to
    // the blank entry clears HoraLancamento but leaves the time already in the row.
    connect(m_hora, &QComboBox::currentTextChanged, this, [this](const QString &t) {
        m_logica->HoraLancamento = t;
        if (!t.isEmpty())
            protege([&] { m_logica->EscolheHorario(t); });
        mostraCodigos();
    });
    hh->addWidget(new QLabel(QStringLiteral("Definir Hora p/ Lançamentos"), horarios));
    hh->addWidget(m_hora);
    entrada->addWidget(horarios, 1, 2, 1, 3);
    vl->addLayout(entrada);

    auto *barra = new BarraCadastro(m_logica->Acoes(), pagina);
    barra->instalaAtalhos(this);
    vl->addWidget(barra);

    // Filter.
    auto *filtro = new QGroupBox(QStringLiteral(" Filtrar "), pagina);
    auto *fl = new QHBoxLayout(filtro);
    m_de = caixaData(filtro, m_logica->De);
    m_ate = caixaData(filtro, m_logica->Ate);
    m_horaDe = hora(filtro, m_logica->HoraDe);
    m_horaAte = hora(filtro, m_logica->HoraAte);
    m_filtraLavanderia = new QCheckBox(QStringLiteral("Lavanderia"), filtro);
    m_lavanderias = new QComboBox(filtro);
    m_lavanderias->setEnabled(false);
    // The item data is the laundry's INDICE, which aplicaFiltro later hands over as the number to
    // filter by.
    protege([&] {
        Dataset &l = dados.lavanderias();
        if (!l.active())
            l.open();
        for (l.first(); !l.eof(); l.next())
            m_lavanderias->addItem(l.fieldByName("LAVANDERIA").asString().trimmed(),
                                   l.fieldByName("INDICE").value());
    });
    connect(m_filtraLavanderia, &QCheckBox::toggled, m_lavanderias, &QWidget::setEnabled);
    auto *filtrar = new QPushButton(QStringLiteral("Filtrar"), filtro);
    filtrar->setObjectName(QStringLiteral("Filtrar"));
    if (ExisteFigura(QStringLiteral("Print1.bmp")))
        CarregaFigura(filtrar, QStringLiteral("Pesquisa.bmp"), QStringLiteral("edit-find"), QStyle::SP_FileDialogContentsView);
    connect(filtrar, &QPushButton::clicked, this, [this] { protege([&] { aplicaFiltro(); }); });
    fl->addWidget(new QLabel(QStringLiteral("De..."), filtro));
    fl->addWidget(m_de);
    fl->addWidget(m_horaDe);
    fl->addWidget(new QLabel(QStringLiteral("Ate..."), filtro));
    fl->addWidget(m_ate);
    fl->addWidget(m_horaAte);
    fl->addWidget(m_filtraLavanderia);
    fl->addWidget(m_lavanderias, 1);
    fl->addWidget(filtrar);
    vl->addWidget(filtro);

    m_grade = new DBGrid(pagina);
    m_grade->setDataset(&ds);
    const QStringList campos = {QStringLiteral("INDICE"),     QStringLiteral("DATA"),       QStringLiteral("CCUSTO"),
                                QStringLiteral("A_NOME"),     QStringLiteral("HORARIO"),    QStringLiteral("LAVANDERIA"),
                                QStringLiteral("LAVANDERIA1"), QStringLiteral("QUANTIDADE"), QStringLiteral("UNITARIO"),
                                QStringLiteral("total")};
    // Matched to campos by index, so a new column needs an entry at the same place in both lists:
    // campos[5], LAVANDERIA, is headed by titulos[5], "Cód. Lav". Too few titles would make the
    // loop below read past the end.
    const QStringList titulos = {QStringLiteral("Indice"),      QStringLiteral("Data"),          QStringLiteral("CCusto"),
                                 QStringLiteral("Descr. CCusto"), QStringLiteral("Horário"),      QStringLiteral("Cód. Lav"),
                                 QStringLiteral("Lanvanderia"),  QStringLiteral("Quantidade Kg"), QStringLiteral("Unitário"),
                                 QStringLiteral("Total")};
    // Replaces the labels that TRoupaSujas gave its fields, so QUANTIDADE changes from "Quant. Kg"
    // to "Quantidade Kg".
    for (int i = 0; i < campos.size(); ++i)
        ds.addField(campos[i]).setDisplayLabel(titulos[i]);
    // These are the dataset's own patterns, with mm for the month and nn for the minutes, unlike
    // the Qt pattern dd/MM/yyyy in caixaData.
    ds.addField(QStringLiteral("DATA")).setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
    ds.addField(QStringLiteral("HORARIO")).setDisplayFormat(QStringLiteral("hh:nn"));
    m_grade->setColumns(campos);
    PintaGradeZebrada(*m_grade);
    vl->addWidget(m_grade, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(abas);

    for (QObject *o : {static_cast<QObject *>(m_ccusto), static_cast<QObject *>(m_lavanderia),
                       static_cast<QObject *>(m_grade)})
        o->installEventFilter(this);

    // Moving to another row changes the values shown; entering or leaving editing changes whether
    // the time buttons can be used. Both need the repaint.
    connect(&ds, &Dataset::currentRowChanged, this, [this] { mostraCodigos(); });
    connect(&ds, &Dataset::stateChanged, this, [this] { mostraCodigos(); });
    protege([&] { m_logica->Ativa(); });
    mostraCodigos();
}

void TRoupaSujasWindow::aplicaFiltro()
{
    // The logic keeps these values and every later reload uses them, so a date changed in the
    // boxes has no effect until the button is pressed.
    m_logica->De = m_de->date();
    m_logica->Ate = m_ate->date();
    m_logica->HoraDe = m_horaDe->text();
    m_logica->HoraAte = m_horaAte->text();
    m_logica->FiltraLavanderia = m_filtraLavanderia->isChecked();
    // With no laundries in the box, currentData is invalid and toInt gives 0, which Filtra takes
    // as no laundry condition.
    m_logica->LavanderiaFiltro = m_lavanderias->currentData().toInt();
    m_logica->Filtra();
    mostraCodigos();
}

// Repaints what FieldBinder does not handle, from the current row and from Lavanderia. It only
// reads the logic, so it may be called after any action, whether that was accepted, refused or
// ignored.
void TRoupaSujasWindow::mostraCodigos()
{
    const Dataset &ds = m_logica->Lista;
    if (!ds.active())
        return;
    // An insertion into an empty list counts as a row, so its values are shown while it is being
    // typed.
    const bool vazio = ds.isEmpty() && !ds.isEditing();
    m_ccusto->setText(vazio ? QString() : ds.fieldByName("CCUSTO").asString());
    // Index -1 leaves the box without a selection; findData returns the same when the code is not
    // in the list.
    m_nomeCusto->setCurrentIndex(vazio ? -1 : m_nomeCusto->findData(ds.fieldByName("CCUSTO").value()));
    m_lavanderia->setText(vazio ? QString() : ds.fieldByName("LAVANDERIA").asString());
    m_nomeLavanderia->setText(vazio ? QString() : ds.fieldByName("LAVANDERIA1").asString());
    // The group shows the row's own time; it takes a choice only while the row is edited.
    const QString horario = m_logica->HorarioAtual();
    // An exclusive group does not let its ticked button be cleared. A row at 11:20 matches no
    // button and must leave them all clear, so exclusivity is lifted for the loop and restored
    // after it.
    m_horarios->setExclusive(false);
    for (QAbstractButton *b : m_horarios->buttons()) {
        b->setChecked(b->text() == horario);
        b->setEnabled(ds.isEditing());
    }
    m_horarios->setExclusive(true);
    const Dataset &l = m_logica->Lavanderia;
    // This is the laundry's price as registered now; the price saved with the row is in the grid's
    // "Unitário" column.
    m_custoKg->setText(l.active() && !l.isEmpty() ? l.fieldByName("VALOR").asString() : QString());
}

void TRoupaSujasWindow::escolheCentroCusto()
{
    Dataset &ds = m_logica->Lista;
    if (!ds.isEditing())
        return;
    const QVariant atual = ds.fieldByName("CCUSTO").value();
    // A code that is null or 0 opens the lookup with no starting entry.
    const QVariant inicial = atual.toInt() != 0 ? atual : QVariant();
    // A lookup closed without a choice leaves the row alone. A chosen code takes the same path as
    // a typed one, so the name follows through aoMudarCCusto.
    if (const auto escolhido = LookupProvider::current().choose(
            this, LookupRequest{QStringLiteral("CCUSTO"), {}, {}, inicial, QStringLiteral("CCUSTO")}))
        m_logica->DigitaCCusto(escolhido->toString());
    mostraCodigos();
}

// Opens the cost centre lookup from the keyboard. The key is consumed only while a row is being
// edited; otherwise it goes on to its usual handling.
bool TRoupaSujasWindow::eventFilter(QObject *objeto, QEvent *e)
{
    const bool naGrade = objeto == m_grade;
    // The grid answers when the key is released and the text boxes when it is pressed, so one
    // keystroke opens the lookup once.
    if ((e->type() == QEvent::KeyRelease && naGrade) || (e->type() == QEvent::KeyPress && !naGrade)) {
        const int tecla = static_cast<QKeyEvent *>(e)->key();
        // Space counts only in the grid, because in a text box it is an ordinary character.
        if (tecla == Qt::Key_F1 || (naGrade && tecla == Qt::Key_Space)) {
            if (m_logica->Lista.isEditing()) {
                protege([this] { escolheCentroCusto(); });
                return true;
            }
        }
    }
    return QWidget::eventFilter(objeto, e);
}

bool TRoupaSujasWindow::event(QEvent *e)
{
    // Closing a message box can activate the window again, so this may run in the middle of an
    // entry; Ativa does not reload the rows then and the edited one is kept. The event still goes
    // on to QWidget afterwards.
    if (e->type() == QEvent::WindowActivate)
        protege([this] {
            m_logica->Ativa();
            mostraCodigos();
        });
    return QWidget::event(e);
}
