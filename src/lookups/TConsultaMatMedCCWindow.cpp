#include "lookups/TConsultaMatMedCCWindow.h"

#include "base/ControleDeErro.h"
#include "core/ContextoSistema.h"
#include "core/TSGBD.h"
#include "data/DbError.h"
#include "lookups/ConsultasEstoqueWindow.h"
#include "lookups/TConsultaMatMedCC.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QPointer<TConsultaMatMedCCWindow> &global()
{
    static QPointer<TConsultaMatMedCCWindow> janela;
    return janela;
}

} // namespace

TConsultaMatMedCCWindow::TConsultaMatMedCCWindow(std::unique_ptr<TConsultaMatMedCC> consulta, QWidget *parent)
    : QDialog(parent), m_consulta(std::move(consulta))
{
    setObjectName(QStringLiteral("ConsultaMatMedCC"));
    setWindowTitle(QStringLiteral("Consulta de Produtos por Centro de Custos"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ConsultasEstoque::topo(this, w_Busca, false));
    w_Busca->installEventFilter(this);
    Grid = new QTableWidget(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->verticalHeader()->setDefaultSectionSize(20);
    Grid->verticalHeader()->hide();
    layout->addWidget(Grid, 1);
    auto *base = new QHBoxLayout;
    base->addStretch(1);
    BitBtn1 = new QPushButton(QStringLiteral("&Ok"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("&Cancela"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAutoDefault(false);
    base->addWidget(BitBtn1);
    base->addWidget(BitBtn2);
    layout->addLayout(base);
    resize(900, 500);

    connect(w_Busca, &QLineEdit::textChanged, this, [this](const QString &t) { m_consulta->w_BuscaChange(t); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        m_consulta->linhaSelecionada = Grid->currentRow() + 1;
        done(1);
    });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { done(2); });
    connect(m_consulta.get(), &TConsultaMatMedCC::gradeMudou, this, [this] { preenche(); });
    connect(m_consulta.get(), &TConsultaMatMedCC::textoBuscaDefinido, this, [this](const QString &t) {
        const QSignalBlocker b(w_Busca);
        w_Busca->setText(t);
        w_Busca->end(false);
    });
    m_consulta->Timer1.disconnect(m_consulta.get());
    connect(&m_consulta->Timer1, &QTimer::timeout, this, [this] { protege([this] { m_consulta->Timer1Timer(); }); });
    m_consulta->exibeModal = [this] { return exec(); };
    preenche();
}

TConsultaMatMedCCWindow::~TConsultaMatMedCCWindow()
{
    m_consulta->exibeModal = nullptr;
    m_consulta->Timer1.stop();
}

void TConsultaMatMedCCWindow::preenche()
{
    const auto &g = m_consulta->Grid();
    if (g.isEmpty())
        return;
    Grid->clear();
    Grid->setColumnCount(int(g.first().size()));
    Grid->setHorizontalHeaderLabels(g.first());
    Grid->setRowCount(int(g.size()) - 1);
    for (int r = 1; r < g.size(); ++r)
        for (int c = 0; c < g.at(r).size(); ++c) {
            auto *item = new QTableWidgetItem(g.at(r).at(c));
            if (c > 0)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            Grid->setItem(r - 1, c, item);
        }
    Grid->setColumnWidth(0, 350);
    Grid->setColumnWidth(1, 52);
    for (int c = 2; c < Grid->columnCount(); ++c)
        Grid->setColumnWidth(c, 90);
    if (Grid->rowCount() > 0)
        Grid->selectRow(0);
}

void TConsultaMatMedCCWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    protege([this] { m_consulta->FormActivate(); });
    w_Busca->setFocus();
}

bool TConsultaMatMedCCWindow::eventFilter(QObject *obj, QEvent *event)
{
    if (obj == w_Busca && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) {
            const bool cima = k->key() == Qt::Key_Up;
            protege([&] { m_consulta->w_BuscaKeyDown(cima); });
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            done(2);
            return true;
        }
        if (!k->text().isEmpty() && k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
            m_consulta->w_BuscaKeyPress(k->text().at(0));
    }
    return QDialog::eventFilter(obj, event);
}

void TConsultaMatMedCCWindow::done(int resultado)
{
    m_consulta->FormClose();
    QDialog::done(resultado);
}

TConsultaMatMedCCWindow &TConsultaMatMedCCWindow::instancia(QWidget *dono)
{
    QPointer<TConsultaMatMedCCWindow> &janela = global();
    ContextoSistema &ctx = ContextoSistema::atual();
    if (!ctx.sgbd)
        throw DataError(QStringLiteral("Conexões não configuradas"));
    if (janela && &janela->consulta().Query1.transaction() != &ctx.sgbd->TransZelva()) {
        delete janela.data();
        janela = nullptr;
    }
    if (!janela)
        janela = new TConsultaMatMedCCWindow(std::make_unique<TConsultaMatMedCC>(ctx.sgbd->TransZelva()),
                                             dono ? dono->window() : QApplication::activeWindow());
    return *janela;
}

void TConsultaMatMedCCWindow::descarta()
{
    delete global().data();
    global() = nullptr;
}

std::optional<QVariant> TConsultaMatMedCCWindow::escolhe(QWidget *parent, const LookupRequest &pedido)
{
    TConsultaMatMedCC &c = instancia(parent).consulta();
    c.TeclaInicial = pedido.startText;
    if (c.ShowModal() != 1)
        return std::nullopt;
    const auto n = c.Numero();
    return n ? std::optional<QVariant>(*n) : std::nullopt;
}
