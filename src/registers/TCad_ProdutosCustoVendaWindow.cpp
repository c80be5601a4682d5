/*
 * Shows the cost versus sale list in a read-only striped grid, with a class filter and a printed
 * listing. The buttons and double clicks call TCad_Produtos, which owns the ListaProd dataset and
 * its condition. A delegate asks the same class, row by row, whether to paint red or bold.
 * Printing takes the condition from the logic, so the paper follows the filter on the screen.
 */
#include "registers/TCad_ProdutosCustoVendaWindow.h"

#include "base/ControleDeErro.h"
#include "core/TSGBD.h"
#include "registers/TCad_Produtos.h"
#include "registers/TListaProduto2.h"
#include "report/ReportDocument.h"
#include "report/ReportPreviewWindow.h"
#include "ui/DBGrid.h"
#include "ui/DatasetModel.h"
#include "ui/FuncoesTela.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The striped rows of the shared painter; red text where the sale is below the last purchase,
// bold where the billing name differs from the product's.
class PinturaCustoVenda : public GradeZebradaDelegate {
public:
    // Takes its two colours from the delegate it replaces, so the stripes stay the same. The
    // dataset is only referenced and must outlive the painter.
    PinturaCustoVenda(Dataset &ds, const GradeZebradaDelegate &zebra, QObject *pai)
        : GradeZebradaDelegate(zebra.CorDBGrid(), zebra.CorSelecao(), pai), m_ds(ds)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem *opcao, const QModelIndex &indice) const override
    {
        // The base class goes first, so that the red and the bold are laid over its settings.
        GradeZebradaDelegate::initStyleOption(opcao, indice);
        // A repaint may come while the dataset is closed or has fewer rows than the index, and
        // then its values can't be read.
        if (!m_ds.active() || indice.row() >= m_ds.rowCount())
            return;
        if (TCad_Produtos::VendaAbaixoDaCompra(m_ds, indice.row()))
            opcao->palette.setColor(QPalette::Text, Qt::red);
        opcao->font.setBold(TCad_Produtos::NomeVendaDiferente(m_ds, indice.row()));
    }

private:
    Dataset &m_ds;
};

} // namespace

TCad_ProdutosCustoVendaWindow::TCad_ProdutosCustoVendaWindow(TCad_Produtos &logica, QWidget *parent)
    : QWidget(parent), m_logica(logica)
{
    auto *layout = new QVBoxLayout(this);
    auto *filtro = new QHBoxLayout;
    m_classes = new QComboBox(this);
    m_classes->setObjectName(QStringLiteral("w_ClasseCusto"));
    filtro->addWidget(m_classes, 1);
    auto *aplica = new QPushButton(QStringLiteral("Aplicar Filtro"), this);
    aplica->setObjectName(QStringLiteral("BitBtn7"));
    connect(aplica, &QPushButton::clicked, this, [this] {
        ::protege([this] {
            // With no class selected there is no code to filter by, so the click does nothing.
            if (m_classes->currentIndex() >= 0)
                m_logica.BitBtn7Click(m_classes->currentData().toInt());
        });
    });
    filtro->addWidget(aplica);
    auto *cancela = new QPushButton(QStringLiteral("Cancela Filtro"), this);
    cancela->setObjectName(QStringLiteral("BitBtn8"));
    connect(cancela, &QPushButton::clicked, this, [this] { ::protege([this] { m_logica.BitBtn8Click(); }); });
    filtro->addWidget(cancela);
    auto *listar = new QPushButton(QStringLiteral("Listar"), this);
    listar->setObjectName(QStringLiteral("BitBtn9"));
    connect(listar, &QPushButton::clicked, this, [this] {
        ::protege([this] {
            // The listing is created on the first click and reused. The condition is passed on
            // every click, since the filter may have changed in between.
            if (!m_lista)
                m_lista = std::make_unique<TListaProduto2>();
            m_logica.PreparaListaProduto2(*m_lista);
            ReportPreviewWindow::preview(m_lista->prepara(), this);
        });
    });
    filtro->addWidget(listar);
    layout->addLayout(filtro);

    m_grade = new DBGrid(this);
    m_grade->setObjectName(QStringLiteral("DBGrid11"));
    m_grade->setDataset(&m_logica.ListaProd);
    m_grade->setColumns({QStringLiteral("NUMERO"), QStringLiteral("A_NOME"), QStringLiteral("NomeVenda"),
                         QStringLiteral("PrecoVenda"), QStringLiteral("ULTCOMPRA")});
    m_grade->setReadOnly(true);
    PintaGradeZebrada(*m_grade);
    // This must follow PintaGradeZebrada, as it copies the colours of the delegate then in place.
    // If that is of another type, the grid keeps it and shows no red or bold marks.
    if (auto *zebra = qobject_cast<GradeZebradaDelegate *>(m_grade->itemDelegate()))
        m_grade->setItemDelegate(new PinturaCustoVenda(m_logica.ListaProd, *zebra, m_grade));
    connect(m_grade, &QAbstractItemView::doubleClicked, this, [this] { ::protege([this] { m_logica.DBGrid11DblClick(); }); });
    layout->addWidget(m_grade, 1);

    ::protege([this] {
        // Each item carries its stock code as data, which the filter button sends to BitBtn7Click.
        for (const TCad_Produtos::EstoqueNome &c : m_logica.ListaClasses())
            m_classes->addItem(c.nome, c.estoque);
    });
}

// Defined here, where TListaProduto2 is complete; the header only declares it, and the unique_ptr
// needs the full type to delete it.
TCad_ProdutosCustoVendaWindow::~TCad_ProdutosCustoVendaWindow() = default;
