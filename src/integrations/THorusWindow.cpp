/*
 * Builds the export screen and ties it to the THorus object it is given. The date editors and kind
 * buttons write into the logic, and the logic answers through its mudou callback, which makes
 * atualiza() show the current kind, dataset and button state. Choosing a kind, filtering and
 * sending run inside protege. The period presets only move the date editors, whose signals carry
 * the dates on to the logic.
 */
#include "integrations/THorusWindow.h"

#include "base/ControleDeErro.h"
#include "core/TDados.h"
#include "integrations/THorus.h"
#include "ui/CoresTela.h"
#include "ui/DBGrid.h"
#include "ui/FuncoesTela.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Names must match the fields of the kind's selection. Entries (0) use QTENTRADA and have no
// TPXML, which makes 8 columns; exits (1) use QTSAIDA plus TPXML, 9 columns; patient dispensations
// (2) add Cns and CLIFOR, 11 columns.
QStringList colunas(int tipo)
{
    QStringList c{QStringLiteral("NUPRODUTO"), QStringLiteral("TPPRODUTO"), QStringLiteral("VLITEM"),
                  QStringLiteral("DTVALIDADE"), QStringLiteral("NULOTE"),
                  tipo == 0 ? QStringLiteral("QTENTRADA") : QStringLiteral("QTSAIDA")};
    if (tipo != 0)
        c << QStringLiteral("TPXML");
    c << QStringLiteral("COUNIDADECNES");
    if (tipo == 2)
        c << QStringLiteral("Cns") << QStringLiteral("CLIFOR");
    c << QStringLiteral("DATA");
    return c;
}

} // namespace

THorusWindow::THorusWindow(THorus *logica, QWidget *parent) : QWidget(parent), m_logica(logica)
{
    // As a child object the logic is deleted along with the window, so the caller must neither
    // delete it nor pass null.
    m_logica->setParent(this);
    setWindowTitle(QStringLiteral("Horus - Ministério da Saúde"));

    auto *grupoTipo = new QGroupBox(QStringLiteral("Tipo de Movimentação"), this);
    auto *lt = new QHBoxLayout(grupoTipo);
    m_tipo = new QButtonGroup(this);
    const QStringList tipos = THorus::Tipos();
    for (int i = 0; i < tipos.size(); ++i) {
        auto *r = new QRadioButton(tipos.at(i), grupoTipo);
        // The button's id is its position in Tipos() and goes unchanged to setTipo, so the order
        // of that list must agree with the cases of THorus::Dados().
        m_tipo->addButton(r, i);
        lt->addWidget(r);
    }
    m_tipo->button(0)->setChecked(true);

    auto *grupoData = new QGroupBox(QStringLiteral(" Intervalo de Data "), this);
    auto *ld = new QHBoxLayout(grupoData);
    m_intervalo = new QComboBox(grupoData);
    m_intervalo->addItems({QStringLiteral("Hoje"), QStringLiteral("Ontem"), QStringLiteral("Ultimos 7 dias"),
                           QStringLiteral("Mês atual"), QStringLiteral("Ultimo Mês"), QStringLiteral("Ultimos 30 dias")});
    // The editors start from the logic's own dates, so both sides agree before any signal is
    // connected.
    m_de = new QDateEdit(m_logica->De, grupoData);
    m_ate = new QDateEdit(m_logica->Ate, grupoData);
    for (QDateEdit *d : {m_de, m_ate}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    ld->addWidget(new QLabel(QStringLiteral("Intervalo"), grupoData));
    ld->addWidget(m_intervalo);
    ld->addWidget(new QLabel(QStringLiteral("De"), grupoData));
    ld->addWidget(m_de);
    ld->addWidget(new QLabel(QStringLiteral("Até"), grupoData));
    ld->addWidget(m_ate);

    m_filtrar = new QPushButton(QStringLiteral("&Filtrar Dados"), this);
    m_enviar = new QPushButton(QStringLiteral("Enviar Dados Horus"), this);
    m_enviar->setVisible(false);

    auto *topo = new QHBoxLayout;
    topo->addWidget(grupoTipo);
    topo->addWidget(grupoData);
    topo->addWidget(m_filtrar);
    topo->addWidget(m_enviar);
    topo->addStretch();

    m_painel = new QLabel(this);
    m_painel->setAlignment(Qt::AlignCenter);
    m_painel->setAutoFillBackground(true);
    QFont f = m_painel->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    m_painel->setFont(f);
    m_grade = new DBGrid(this);
    m_grade->setReadOnly(true);
    if (const std::optional<CoresTela> cores = coresTela()) {
        QPalette p = m_painel->palette();
        const QColor fundo = paraQColor(cores->titulo);
        p.setColor(QPalette::Window, fundo);
        // The company picks the colour; the kind's name on it must stay readable either way.
        p.setColor(QPalette::WindowText, fundo.lightness() < 128 ? Qt::white : Qt::black);
        m_painel->setPalette(p);
        PintaGradeZebrada(*m_grade, paraQColor(cores->dbGridTit), paraQColor(cores->selecao));
    } else {
        PintaGradeZebrada(*m_grade);
    }

    auto *l = new QVBoxLayout(this);
    l->addLayout(topo);
    l->addWidget(m_painel);
    l->addWidget(m_grade, 1);

    connect(m_de, &QDateEdit::dateChanged, this, [this](const QDate &d) { m_logica->De = d; });
    connect(m_ate, &QDateEdit::dateChanged, this, [this](const QDate &d) { m_logica->Ate = d; });
    connect(m_tipo, &QButtonGroup::idClicked, this, [this](int id) { protege([this, id] { m_logica->setTipo(id); }); });
    // activated also fires when the user picks the item already shown, so choosing "Hoje" again
    // restores its dates after they were edited by hand.
    connect(m_intervalo, &QComboBox::activated, this, [this](int i) { intervalo(i); });
    connect(m_filtrar, &QPushButton::clicked, this, [this] { protege([this] { m_logica->FiltrarDadosClick(); }); });
    connect(m_enviar, &QPushButton::clicked, this, [this] { protege([this] { m_logica->EnviarDadosClick(); }); });
    m_logica->mudou = [this] { atualiza(); };
    atualiza();
    resize(900, 560);
}

THorusWindow::~THorusWindow()
{
    // The logic is destroyed only after this body, with the other children. The callback captures
    // this window, so it is dropped before the window is partly gone.
    m_logica->mudou = nullptr;
}

void THorusWindow::atualiza()
{
    m_painel->setText(m_logica->tituloTipo());
    Dataset *ds = m_logica->Dados();
    m_grade->setDataset(ds);
    m_grade->setColumns(colunas(m_logica->tipo()));
    // podeEnviar() speaks of the last filter, whichever kind it ran for. Requiring the chosen
    // dataset to be open hides the button after a switch to a kind not yet filtered.
    m_enviar->setVisible(m_logica->podeEnviar() && ds && ds->active());
}

// The period's presets, from today.
void THorusWindow::intervalo(int item)
{
    // Both ends count, so 7 days means today and the 6 before it, and 30 days goes back 29. The
    // current month runs from its first day to today. For the last month, the day before this
    // month's 1st gives the end, which also handles month length and the turn of the year: in
    // January it is 31 December.
    const QDate hoje = QDate::currentDate();
    QDate de = hoje, ate = hoje;
    switch (item) {
    case 1: de = ate = hoje.addDays(-1); break;
    case 2: de = hoje.addDays(-6); break;
    case 3: de = QDate(hoje.year(), hoje.month(), 1); break;
    case 4:
        ate = QDate(hoje.year(), hoje.month(), 1).addDays(-1);
        de = QDate(ate.year(), ate.month(), 1);
        break;
    case 5: de = hoje.addDays(-29); break;
    default: break;
    }
    // The logic receives the new period through the dateChanged handlers; the grid keeps its old
    // rows until the user filters again.
    m_de->setDate(de);
    m_ate->setDate(ate);
}
