/*
 * Builds the stock screen on the batch window's protected constructor, reusing its header and its
 * product, quality and list pages, and adds a read-only grid of waiting items as the page "Saída".
 * A confirmed double click there moves the batch list and turns to the first page. The order
 * matters: pages, then Abre, then the tab handler, then the choice of the opening tab.
 */
#include "inventory/TCad_EstoqueManipuladoWindow.h"

#include "base/ControleDeErro.h"
#include "base/SilentAbort.h"
#include "inventory/TCad_EstoqueManipulado.h"
#include "ui/AcessoTela.h"
#include "ui/DBGrid.h"

#include <QTabWidget>

namespace {

TCad_EstoqueManipulado *criaLogica()
{
    if (!PermiteAbrirTela(QStringLiteral("Estoque Manipulados")))
        throw SilentAbort();
    return new TCad_EstoqueManipulado();
}

} // namespace

// The downcast holds because the object behind logica() is the one this file's criaLogica has just
// made.
TCad_EstoqueManipuladoWindow::TCad_EstoqueManipuladoWindow(QWidget *parent)
    : TCad_CtrlProducaoWindow(criaLogica(), Variante::Estoque, parent),
      m_estoque(static_cast<TCad_EstoqueManipulado *>(&logica()))
{
    TCad_EstoqueManipulado &l = *m_estoque;
    for (const auto &[campo, titulo] : {std::pair{"CODIGOCPS", "CPS"}, std::pair{"DESCRICAO", "Descrição"},
                                        std::pair{"DATA", "Data"}, std::pair{"QTDE", "Qtde"}})
        l.Dispensar.addField(QLatin1String(campo)).setDisplayLabel(QString::fromUtf8(titulo));

    l.Dispensar.fieldByName("DESCRICAO").setDisplayWidth(45);
    l.Dispensar.fieldByName("DATA").setDisplayWidth(18);
    pintaGradesCom(QColor(255, 230, 230));
    paginas()->addTab(paginaProdutos(), QStringLiteral("Estoque"));
    paginas()->addTab(paginaQualidade(false), QStringLiteral("Qualidade"));
    paginas()->addTab(paginaListagem(), QStringLiteral("Listagem"));
    m_saida = new DBGrid(this);
    m_saida->setObjectName(QStringLiteral("DBGridDispensar"));
    m_saida->setDataset(&l.Dispensar);
    m_saida->setColumns({QStringLiteral("CODIGOCPS"), QStringLiteral("DESCRICAO"), QStringLiteral("DATA"),
                         QStringLiteral("QTDE")});
    m_saida->setReadOnly(true);
    // The base class's filter watches m_saida, so entering this list also saves a batch still in
    // edit.
    m_saida->installEventFilter(this);
    pinta(m_saida);
    connect(m_saida, &QAbstractItemView::doubleClicked, this, [this] {
        protege([this] {
            if (m_estoque->DispensarDblClick())
                paginas()->setCurrentIndex(0);
        });
    });
    paginas()->addTab(m_saida, QStringLiteral("Saída"));

    l.Abre();
    connect(paginas(), &QTabWidget::currentChanged, this, [this](int i) {
        protege([&] {
            const QString aba = paginas()->tabText(i);
            if (aba == u"Qualidade")
                m_estoque->MostraQualidade();
            else if (aba == u"Saída")
                m_estoque->MostraDispensar();
        });
    });
    // Changing to the last tab after the handler is connected is what makes it call
    // MostraDispensar; done earlier, the window would open on a waiting list not yet read.
    paginas()->setCurrentIndex(paginas()->count() - 1);
}
