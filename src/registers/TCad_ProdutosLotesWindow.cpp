/*
 * Builds two read-only grids side by side over datasets that belong to the register's logic, which
 * must outlive this widget. The window holds no data itself: the check box and mostra() pass the
 * user's action to the logic, which opens, closes or filters the datasets. Both calls go through
 * protege().
 */
#include "registers/TCad_ProdutosLotesWindow.h"

#include "base/ControleDeErro.h"
#include "registers/TCad_Produtos.h"
#include "ui/DBGrid.h"
#include "ui/FuncoesTela.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QVBoxLayout>

TCad_ProdutosLotesWindow::TCad_ProdutosLotesWindow(TCad_Produtos &logica, QWidget *parent) : QWidget(parent), m_logica(logica)
{
    auto *layout = new QHBoxLayout(this);
    auto *esquerda = new QVBoxLayout;
    esquerda->addWidget(new QLabel(QStringLiteral("Lote e Validade"), this));
    m_somenteComSaldo = new QCheckBox(QStringLiteral("Somente Lotes com Saldo"), this);
    m_somenteComSaldo->setObjectName(QStringLiteral("LotePositivo"));
    // Set before the connection below, so that showing the stored choice does not count as a click
    // and read the batches while the page is being built.
    m_somenteComSaldo->setChecked(m_logica.SomenteLotesComSaldo);
    connect(m_somenteComSaldo, &QCheckBox::toggled, this,
            [this](bool marcado) { ::protege([this, marcado] { m_logica.LotePositivoClick(marcado); }); });
    esquerda->addWidget(m_somenteComSaldo);
    m_lotes = new DBGrid(this);
    m_lotes->setObjectName(QStringLiteral("GridLotes"));
    m_lotes->setDataset(&m_logica.Lotes);
    m_lotes->setColumns({QStringLiteral("LOTE"), QStringLiteral("VALIDADE"), QStringLiteral("QTDE")});
    m_lotes->setReadOnly(true);
    PintaGradeZebrada(*m_lotes);
    esquerda->addWidget(m_lotes, 1);
    layout->addLayout(esquerda, 1);

    auto *direita = new QVBoxLayout;
    direita->addWidget(new QLabel(QStringLiteral("Lista de Pacotes que utilizam o Produto"), this));
    m_pacotes = new DBGrid(this);
    m_pacotes->setObjectName(QStringLiteral("GridPacotes"));
    m_pacotes->setDataset(&m_logica.PacotesDoProduto);
    m_pacotes->setColumns({QStringLiteral("PACOTE"), QStringLiteral("NOME"), QStringLiteral("QUANTIDADE"), QStringLiteral("ATIVO")});
    m_pacotes->setReadOnly(true);
    m_pacotes->horizontalHeader()->setStretchLastSection(true);
    PintaGradeZebrada(*m_pacotes);
    direita->addWidget(m_pacotes, 1);
    // Stretch 2 against 1 gives the kits about two thirds of the width.
    layout->addLayout(direita, 2);
}

// The logic keeps the flag as well, because it opens the batches again when the product changes.
void TCad_ProdutosLotesWindow::mostra(bool visivel)
{
    ::protege([this, visivel] { m_logica.LotesVisivel(visivel); });
}
