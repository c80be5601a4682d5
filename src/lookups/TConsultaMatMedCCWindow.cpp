/*
 * Shows the text grid of a TConsultaMatMedCC in a table and returns the number of the product
 * picked. The lookup signals gradeMudou after each refill and preenche() rebuilds the table from
 * it; in the other direction, OK writes the selected row into linhaSelecionada, from which
 * Numero() reads the product. escolhe() drives one whole use, from start text to result.
 */
#include "lookups/TConsultaMatMedCCWindow.h"

#include "base/ControleDeErro.h"
#include "core/ContextoSistema.h"
#include "core/TSGBD.h"
#include "lookups/PecasConsultaEstoqueWindow.h"
#include "lookups/TConsultaMatMedCC.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TConsultaMatMedCCWindow::TConsultaMatMedCCWindow(std::unique_ptr<TConsultaMatMedCC> consulta, QWidget *parent)
    : JanelaConsultaEstoque(std::move(consulta), parent)
{
    setObjectName(QStringLiteral("ConsultaMatMedCC"));
    setWindowTitle(QStringLiteral("Consulta de Produtos por Centro de Custos"));
    auto *layout = new QVBoxLayout(this);
    // topo() supplies w_Busca and botoes() further down supplies the buttons, so both must run
    // before ligaBusca() and the connects.
    layout->addWidget(ConsultasEstoque::topo(this, w_Busca, false));
    Grid = new QTableWidget(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->verticalHeader()->setDefaultSectionSize(20);
    Grid->verticalHeader()->hide();
    layout->addWidget(Grid, 1);
    auto *base = new QHBoxLayout;
    botoes(base, BitBtn1, BitBtn2, QStringLiteral("&Ok"), QStringLiteral("&Cancela"));
    layout->addLayout(base);
    resize(900, 500);

    ligaBusca(w_Busca);
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        // The table has no title row but the lookup's grid does, so table row 0 is grid row 1.
        // With no current row, -1 becomes 0, which Numero() answers with nothing.
        m_consulta->linhaSelecionada = Grid->currentRow() + 1;
        done(1);
    });
    connect(m_consulta.get(), &TConsultaMatMedCC::gradeMudou, this, [this] { preenche(); });
    // The lookup filled its grid in its own constructor, before this connection existed, so the
    // first display is done by hand.
    preenche();
}

void TConsultaMatMedCCWindow::preenche()
{
    const auto &g = m_consulta->Grid();
    if (g.isEmpty())
        return;
    // clear() removes items and headers but keeps the dimensions, so both counts are set again.
    // Three grid rows, titles included, make two table rows.
    Grid->clear();
    Grid->setColumnCount(int(g.first().size()));
    Grid->setHorizontalHeaderLabels(g.first());
    Grid->setRowCount(int(g.size()) - 1);
    for (int r = 1; r < g.size(); ++r)
        for (int c = 0; c < g.at(r).size(); ++c) {
            auto *item = new QTableWidgetItem(g.at(r).at(c));
            if (c > 0)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The table takes ownership of the item, and grid row r goes to table row r - 1.
            Grid->setItem(r - 1, c, item);
        }
    Grid->setColumnWidth(0, 350);
    Grid->setColumnWidth(1, 52);
    for (int c = 2; c < Grid->columnCount(); ++c)
        Grid->setColumnWidth(c, 90);
    // Matches linhaSelecionada = 1 in the lookup: OK straight after a search takes the first
    // product.
    if (Grid->rowCount() > 0)
        Grid->selectRow(0);
}

TConsultaMatMedCCWindow &TConsultaMatMedCCWindow::instancia(QWidget *dono)
{
    return instanciaSobre(&TSGBD::TransZelva, dono, [](ContextoSistema &ctx, QWidget *pai) {
        return new TConsultaMatMedCCWindow(std::make_unique<TConsultaMatMedCC>(ctx.sgbd->TransZelva()), pai);
    });
}

std::optional<QVariant> TConsultaMatMedCCWindow::escolhe(QWidget *parent, const LookupRequest &pedido)
{
    TConsultaMatMedCC &c = instancia(parent).consulta();
    c.TeclaInicial = pedido.startText;
    if (c.ShowModal() != 1)
        return std::nullopt;
    // OK on an empty list also ends here with no value, because Numero() then finds no product
    // row.
    const auto n = c.Numero();
    return n ? std::optional<QVariant>(*n) : std::nullopt;
}
