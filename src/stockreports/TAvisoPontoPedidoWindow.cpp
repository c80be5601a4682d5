/*
 * Fills a read-only grid from the notice's query and decides whether the dialog appears at all.
 * Mostra() and the activation event both go through atualiza(), which reruns the query, rebuilds
 * the grid and closes the dataset again, so no cursor stays open between refreshes.
 */
#include "stockreports/TAvisoPontoPedidoWindow.h"

#include "stockreports/TAvisoPontoPedido.h"

#include "base/ControleDeErro.h"
#include "core/TSGBD.h"
#include "data/Field.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TAvisoPontoPedidoWindow::TAvisoPontoPedidoWindow(std::unique_ptr<TAvisoPontoPedido> logica, QWidget *parent)
    : QDialog(parent), m_logica(std::move(logica))
{
    setObjectName(QStringLiteral("TAvisoPontoPedido"));
    setWindowTitle(TAvisoPontoPedido::Titulo);
    auto *layout = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("Saldo crítico"), this);
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.3);
    titulo->setFont(f);
    layout->addWidget(titulo);
    m_grade = new QTableWidget(0, 5, this);
    m_grade->setObjectName(QStringLiteral("DBGrid1"));
    m_grade->setHorizontalHeaderLabels({QStringLiteral("Cód."), QStringLiteral("Produto"), QStringLiteral("Estoque"),
                                        QStringLiteral("Saldo"), QStringLiteral("Ressuprimento")});
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->verticalHeader()->hide();
    m_grade->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    layout->addWidget(m_grade);
    auto *fechar = new QPushButton(QStringLiteral("Fechar"), this);
    fechar->setObjectName(QStringLiteral("BitBtn1"));
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(fechar, 0, Qt::AlignRight);
    resize(640, 420);
}

// Defined here, where TAvisoPontoPedido is complete: the header only declares it, and unique_ptr
// needs the whole type to delete it.
TAvisoPontoPedidoWindow::~TAvisoPontoPedidoWindow() = default;

bool TAvisoPontoPedidoWindow::atualiza()
{
    const bool temLinhas = m_logica->Reabre();
    Dataset &p = m_logica->Produtos;
    // Emptied first, or each activation would append the rows below the earlier ones.
    m_grade->setRowCount(0);
    const QString formato = QStringLiteral("#,##0.00");
    for (p.first(); !p.eof(); p.next()) {
        const int linha = m_grade->rowCount();
        m_grade->insertRow(linha);
        const auto item = [&](int coluna, const QString &texto, bool direita) {
            auto *i = new QTableWidgetItem(texto);
            if (direita)
                i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            // The grid takes ownership of the item.
            m_grade->setItem(linha, coluna, i);
        };
        item(0, p.fieldByName("PRODUTO").asString(), true);
        item(1, p.fieldByName("A_NOME").asString(), false);
        item(2, p.fieldByName("STOK").asString(), true);
        item(3, Field::formatValue(p.fieldByName("SALDO").value(), FieldType::Numeric, formato), true);
        item(4, Field::formatValue(p.fieldByName("RESUPRIMENTO").value(), FieldType::Float, formato), true);
    }
    p.close();
    return temLinhas;
}

bool TAvisoPontoPedidoWindow::event(QEvent *e)
{
    // The result is ignored here: a notice already open stays open, with an empty grid, when a
    // refresh finds no rows.
    if (e->type() == QEvent::WindowActivate)
        protege([this] { atualiza(); });
    return QDialog::event(e);
}

void TAvisoPontoPedidoWindow::Mostra(QWidget *dono)
{
    // Becomes null when the owner deletes the dialog, so the next call builds a new one instead of
    // using a dangling pointer. While the dialog lives, `dono` of later calls has no effect.
    static QPointer<TAvisoPontoPedidoWindow> aviso;
    protege([dono] {
        if (!aviso)
            aviso = new TAvisoPontoPedidoWindow(
                std::make_unique<TAvisoPontoPedido>(), dono);
        if (aviso->atualiza())
            aviso->exec();
    });
}
