/*
 * Builds the SIMPRO guide window and passes its events to the TSimpro object it owns. Typing, the
 * code button and the search timer lead to calls on that object, and the grid shows the resulting
 * dataset. Activating the window opens the list and starts the timer; deactivating it stops the
 * timer and closes the list.
 */
#include "lookups/TSimproWindow.h"

#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/DbError.h"
#include "ui/CoresTela.h"
#include "ui/DBGrid.h"
#include "ui/FuncoesTela.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <iterator>

// Creates the logic on the transaction returned by faturaDaExecucao and leaves the rest to the
// constructor below, which accepts any ready-made TSimpro.
TSimproWindow::TSimproWindow(QWidget *parent) : TSimproWindow(std::make_unique<TSimpro>(faturaDaExecucao()), parent) {}

TSimproWindow::TSimproWindow(std::unique_ptr<TSimpro> logica, QWidget *parent)
    : JanelaGuiaPreco(parent), m_logica(std::move(logica))
{
    setObjectName(QStringLiteral("TSimpro"));
    setWindowTitle(QStringLiteral("Itens do Simpro"));
    const std::optional<CoresTela> cores = coresTela();
    // The grid title colour comes from the configured screen colours, or from the TDados default
    // if there are none.
    const Cor tit = cores ? cores->dbGridTit : TDados::corPadraoDBGridTit();

    auto *layout = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Pesquisar por "), this));
    w_Nome = new QLineEdit(this);
    w_Nome->setObjectName(QStringLiteral("w_Nome"));
    topo->addWidget(w_Nome, 1);
    bbPesqCodigo = new QPushButton(QStringLiteral("Por Código"), this);
    bbPesqCodigo->setObjectName(QStringLiteral("bbPesqCodigo"));
    topo->addWidget(bbPesqCodigo);
    layout->addLayout(topo);

    DBGrid1 = new DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: %1; }")
                                                   .arg(paraQColor(tit).name()));
    PintaGradeZebrada(*DBGrid1);
    DBGrid1->setColumns({QStringLiteral("codigoSimpro"), QStringLiteral("DESCRICAO"), QStringLiteral("FABRICA"),
                         QStringLiteral("PC_FR_FAB"), QStringLiteral("TP_EMBAL"), QStringLiteral("TP_FRACAO"),
                         QStringLiteral("TUSS"), QStringLiteral("ANVISA"), QStringLiteral("VIGENCIA"),
                         QStringLiteral("CD_MERCACAO"), QStringLiteral("PAGINA")});
    // Comes after setColumns because the widths are assigned by column position.
    ligaGrade();
    layout->addWidget(DBGrid1, 1);

    TSimpro &l = *m_logica;
    // Removes the timer's connections to the logic object, so that a tick is handled just once, by
    // the connection below, which runs it inside protege.
    l.Timer1.disconnect(&l);
    connect(&l.Timer1, &QTimer::timeout, this, [this] { protege([&] { m_logica->Timer1Timer(); }); });
    connect(w_Nome, &QLineEdit::textChanged, this, [this](const QString &t) { m_logica->w_NomeChange(t); });
    connect(bbPesqCodigo, &QPushButton::clicked, this, [this] { protege([&] { m_logica->bbPesqCodigoClick(); }); });
}

TSimproWindow::~TSimproWindow()
{
    // Ticks call into this window through the lambda, so they end before its members are
    // destroyed.
    m_logica->Timer1.stop();
}

void TSimproWindow::ligaGrade()
{
    DBGrid1->setDataset(&m_logica->Simpro());
    // One width for each of the eleven columns, in the order given to setColumns: 90 is
    // codigoSimpro, 380 DESCRICAO and the last 60 PAGINA. A column added or moved there needs the
    // same change here.
    const int larguras[] = {90, 380, 90, 80, 75, 60, 85, 100, 85, 60, 60};
    for (int i = 0; i < int(std::size(larguras)); ++i)
        DBGrid1->setColumnWidth(i, larguras[i]);
    // The page typed is written at once: no later commit of another screen decides it.
    connect(DBGrid1->model(), &QAbstractItemModel::dataChanged, this, [this] {
        Dataset &ds = m_logica->Simpro();
        // dataChanged can also arrive without an edit; only a row being edited with a changed
        // value is posted.
        if (ds.isEditing() && ds.modified())
            protege([&] { ds.post(); });
    });
}

void TSimproWindow::ativada()
{
    m_logica->FormActivate();
    // Focus goes to the search box, so the user can type a description straight away.
    w_Nome->setFocus();
}

void TSimproWindow::desativada()
{
    // Also posts a page still being edited before the list closes.
    m_logica->FormDeactivate();
}
