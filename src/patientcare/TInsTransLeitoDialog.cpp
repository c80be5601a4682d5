/*
 * Edits the pending movement of a TInsTransLeito in a modal window. The professional's code, the
 * justification and the date are tied to Inter4 by a FieldBinder; the hour, the professional's
 * name, the wards and the beds are connected by hand. Each showing starts a new row through
 * FormActivate() and then fills the combos from the datasets it opened. Calls into the logic go
 * through protege(), and done() drops the pending row when the window closes without a save.
 */
#include "patientcare/TInsTransLeitoDialog.h"

#include "patientcare/TInsTransLeito.h"

#include "base/ControleDeErro.h"
#include "ui/DBGrid.h"
#include "ui/DatasetModel.h"
#include "ui/FieldBinder.h"
#include "ui/FuncoesTela.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>

TInsTransLeitoDialog::TInsTransLeitoDialog(TInsTransLeito &logica, QWidget *parent)
    : QDialog(parent), m_logica(logica)
{
    setObjectName(QStringLiteral("TInsTransLeito"));
    setWindowTitle(QStringLiteral("Colocação de Paciente em Leito"));
    auto *v = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("Transferência de Leito - Atribuição de Nova Acomodação"), this);
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    titulo->setFont(f);
    v->addWidget(titulo);
    m_paciente = new QLabel(this);
    m_paciente->setObjectName(QStringLiteral("NomePaciente"));
    m_paciente->setFont(f);
    v->addWidget(m_paciente);

    m_vinculo = new FieldBinder(logica.Inter4, this);
    auto *profissional = new QGroupBox(QStringLiteral("Profissional"), this);
    auto *hp = new QHBoxLayout(profissional);
    w_MedResp = new QLineEdit(profissional);
    w_MedResp->setObjectName(QStringLiteral("w_MedResp"));
    w_MedResp->setMaximumWidth(80);
    // F1 in the code field looks up a professional, and A_MEDICOS is the value it brings back.
    LookupBinding medicos;
    medicos.kind = QStringLiteral("Medicos");
    medicos.keyField = QStringLiteral("A_MEDICOS");
    medicos.tecla = Qt::Key_F1;
    m_vinculo->bindLookup(w_MedResp, medicos);
    w_NomeMedico = new QComboBox(profissional);
    w_NomeMedico->setObjectName(QStringLiteral("w_NomeMedico"));
    w_NomeMedico->setMaxVisibleItems(15);
    w_NomeMedico->setMinimumWidth(360);
    hp->addWidget(w_MedResp);
    hp->addWidget(w_NomeMedico, 1);
    v->addWidget(profissional);

    auto *ala = new QGroupBox(QStringLiteral("Ala"), this);
    auto *ha = new QHBoxLayout(ala);
    w_Ala = new QComboBox(ala);
    w_Ala->setObjectName(QStringLiteral("w_Ala"));
    w_Ala->setMaxVisibleItems(15);
    ha->addWidget(w_Ala);
    v->addWidget(ala);

    auto *destino = new QGroupBox(QStringLiteral("Leito Destino"), this);
    auto *vd = new QVBoxLayout(destino);
    // A second ward box, next to the beds. escolheAla() keeps it and w_Ala on the same ward.
    w_Alas = new QComboBox(destino);
    w_Alas->setObjectName(QStringLiteral("w_Alas"));
    w_Alas->setMaxVisibleItems(15);
    vd->addWidget(w_Alas);
    w_leito = new DBGrid(destino);
    w_leito->setObjectName(QStringLiteral("w_leito"));
    w_leito->setReadOnly(true);
    w_leito->setSelectionBehavior(QAbstractItemView::SelectRows);
    w_leito->setColumns({QStringLiteral("A_NOME"), QStringLiteral("CODIGOINT")});
    // The grid shows Leitos directly, so it needs no filling here: the rows come when EscolheAla()
    // opens the dataset.
    w_leito->setDataset(&logica.Leitos);
    w_leito->setMinimumHeight(180);
    PintaGradeZebrada(*w_leito);
    PintaTituloGrade(*w_leito);
    vd->addWidget(w_leito);
    v->addWidget(destino, 1);

    auto *form = new QFormLayout;
    auto *justificativa = new QLineEdit(this);
    justificativa->setObjectName(QStringLiteral("JUSTIFICATIVA"));
    justificativa->setMaxLength(40);
    m_vinculo->bind(justificativa, QStringLiteral("JUSTIFICATIVA"));
    form->addRow(QStringLiteral("Justificativa"), justificativa);
    auto *dataHora = new QHBoxLayout;
    auto *data = new QDateEdit(this);
    data->setObjectName(QStringLiteral("DATA"));
    data->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    data->setCalendarPopup(true);
    m_vinculo->bind(data, QStringLiteral("DATA"));
    // Not bound by m_vinculo, unlike the date: HORA carries a fixed day besides the time, so
    // mostraHora and the timeChanged handler convert it in each direction.
    auto *hora = new QTimeEdit(this);
    hora->setObjectName(QStringLiteral("HORA"));
    hora->setDisplayFormat(QStringLiteral("HH:mm"));
    dataHora->addWidget(data);
    dataHora->addWidget(hora);
    dataHora->addStretch();
    form->addRow(QStringLiteral("Data / Hora"), dataHora);
    v->addLayout(form);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    Confirmar = new QPushButton(QStringLiteral("Confirmar"), this);
    Confirmar->setObjectName(QStringLiteral("Confirmar"));
    Confirmar->setToolTip(QStringLiteral("Gravar"));
    NaoConfirmar = new QPushButton(QStringLiteral("Cancelar"), this);
    NaoConfirmar->setObjectName(QStringLiteral("NaoConfirmar"));
    NaoConfirmar->setToolTip(QStringLiteral("Cancelar"));
    botoes->addWidget(Confirmar);
    botoes->addWidget(NaoConfirmar);
    v->addLayout(botoes);
    // In a dialog, Enter in a field would otherwise press one of these buttons and save or cancel
    // halfway through typing.
    for (QPushButton *b : {Confirmar, NaoConfirmar})
        b->setAutoDefault(false);
    CarregaFigurasBotoes(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, Confirmar, NaoConfirmar);

    const auto mostraHora = [this, hora] {
        // Before the first opening and after a close there is no row to read, so the field is
        // looked up only while Inter4 is active.
        const Field *h = m_logica.Inter4.active() ? m_logica.Inter4.findField("HORA") : nullptr;
        // Without the block, showing the stored hour would fire timeChanged and write it back to
        // the field.
        const QSignalBlocker bloqueio(hora);
        hora->setTime(h && !h->isNull() ? h->asDateTime().time() : QTime());
    };
    connect(&logica.Inter4, &Dataset::stateChanged, this, [this, mostraHora] {
        mostraHora();
        atualizaEstado();
    });
    // The current row can change while the state stays the same, so the hour follows both signals.
    connect(&logica.Inter4, &Dataset::currentRowChanged, this, mostraHora);
    connect(hora, &QTimeEdit::timeChanged, this, [this](const QTime &t) {
        protege([&] {
            // The hour is written only into a row being edited, with the fixed day that
            // novaLinha() uses: 09:30 becomes 30/12/1899 09:30:00.
            if (m_logica.Inter4.isEditing())
                m_logica.Inter4.fieldByName("HORA")
                    .setValue(QDateTime(QDate(1899, 12, 30), QTime(t.hour(), t.minute())));
        });
    });
    connect(w_NomeMedico, &QComboBox::activated, this, [this](int i) {
        protege([&] {
            // The item shows the name, but its data is the A_MEDICOS code stored by
            // preencheListas().
            const QVariant codigo = w_NomeMedico->itemData(i);
            if (m_logica.Inter4.isEditing())
                m_logica.Inter4.fieldByName("A_MEDICOS").setValue(codigo);
            // Comes after the field is set: when the logic refuses the professional this line is
            // not reached, and the code box does not show the refused code.
            w_MedResp->setText(codigo.toString());
        });
    });
    // One handler serves both boxes; c tells it which of them the user changed.
    for (QComboBox *c : {w_Ala, w_Alas})
        connect(c, &QComboBox::activated, this, [this, c] { protege([&] { escolheAla(c); }); });
    connect(w_leito, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        // The dataset is moved to the clicked row first, because the code of the bed is read from
        // the current row just below.
        if (auto *m = qobject_cast<DatasetModel *>(w_leito->model()); m && index.isValid())
            m->moveDatasetTo(index.row());
        protege([this] {
            if (!m_logica.Leitos.isEmpty())
                m_logica.EscolheLeito(m_logica.Leitos.fieldByName("LEITO").asLargeInt());
        });
    });
    connect(Confirmar, &QPushButton::clicked, this, [this] {
        // Stays false when the save ends in an exception, so the window remains open with what was
        // typed.
        bool fecha = false;
        protege([&] { fecha = m_logica.ConfirmarClick(); });
        if (fecha)
            accept();
    });
    connect(NaoConfirmar, &QPushButton::clicked, this, [this] {
        protege([this] { m_logica.NaoConfirmarClick(); });
        // NaoConfirmarClick() has already dropped the row. The flag stops done(), which reject()
        // calls, from closing the logic a second time, and is lowered again for the next showing.
        m_fechando = true;
        reject();
        m_fechando = false;
    });
    resize(560, 620);
}

TInsTransLeitoDialog::~TInsTransLeitoDialog() = default;

// Reads both lists again from the datasets, so FormActivate() must have opened them first; a
// closed one leaves its boxes empty. The loops move the dataset cursor to the end, which
// EscolheAla() corrects with its own search.
void TInsTransLeitoDialog::preencheListas()
{
    for (QComboBox *c : {w_Ala, w_Alas}) {
        const QSignalBlocker bloqueio(c);
        c->clear();
        Dataset &alas = m_logica.Alas;
        if (alas.active())
            for (alas.first(); !alas.eof(); alas.next())
                c->addItem(alas.fieldByName("A_NOME").asString(),
                           alas.fieldByName("A_ALA").value());
        // Qt selects the first item added to an empty combo. -1 shows no ward until the user picks
        // one.
        c->setCurrentIndex(-1);
    }
    const QSignalBlocker bloqueio(w_NomeMedico);
    w_NomeMedico->clear();
    Dataset &medicos = m_logica.Medicos;
    if (medicos.active())
        for (medicos.first(); !medicos.eof(); medicos.next())
            w_NomeMedico->addItem(medicos.fieldByName("A_NOME").asString() + QStringLiteral(" - ")
                                      + medicos.fieldByName("A_CREMEB").asString(),
                                  medicos.fieldByName("A_MEDICOS").value());
    // Shows no professional, in step with the new row, whose A_MEDICOS has no default.
    w_NomeMedico->setCurrentIndex(-1);
}

void TInsTransLeitoDialog::escolheAla(QComboBox *origem)
{
    const QVariant ala = origem->currentData();
    for (QComboBox *c : {w_Ala, w_Alas}) {
        const QSignalBlocker bloqueio(c);
        // The same index means the same ward, because both boxes were filled from Alas in the same
        // order.
        c->setCurrentIndex(origem->currentIndex());
    }
    // With no item selected the data is invalid, and the logic keeps its ward.
    if (ala.isValid())
        m_logica.EscolheAla(ala.toLongLong());
    // Opening the beds again loses the position, so the grid is put back on the bed picked
    // earlier.
    m_logica.VoltaAoLeitoSelecionado();
}

// Follows the state of the row: the ward boxes and the grid work only during an insert. Confirmar
// stays enabled without a row, when ConfirmarClick() answers true and simply lets the window
// close.
void TInsTransLeitoDialog::atualizaEstado()
{
    const bool escolhe = m_logica.escolhaHabilitada();
    for (QWidget *w : std::initializer_list<QWidget *>{w_Ala, w_Alas, w_leito})
        w->setEnabled(escolhe);
    Confirmar->setEnabled(true);
}

// Prepares the window at each showing, as one dialog can be shown many times.
void TInsTransLeitoDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    m_paciente->setText(m_logica.NomePaciente);
    // Must come before preencheListas(), which reads the datasets opened here. After a refusal the
    // window still appears, with the ward and bed choice disabled.
    protege([this] { m_logica.FormActivate(); });
    preencheListas();
    // Called directly as well, so the controls match the row even when FormActivate() produced no
    // change of state.
    atualizaEstado();
    w_Alas->setFocus();
}

// Esc, the window's close button and reject() all end here, which makes it the one place to drop a
// pending row.
void TInsTransLeitoDialog::done(int r)
{
    // An accepted close was saved by ConfirmarClick(), and a cancel by the button has already
    // cleaned up; only the other ways of closing need FormClose().
    if (r != QDialog::Accepted && !m_fechando)
        protege([this] { m_logica.FormClose(); });
    QDialog::done(r);
}
