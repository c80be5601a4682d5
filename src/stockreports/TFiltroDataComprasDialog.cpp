/*
 * Builds the window of the entry list filter, placing the entry type combo above the product
 * options that the base dialog has already laid out. The combo and the date buttons write their
 * index into the filter, and atualizaProprios brings the filter's values back to them.
 */
#include "stockreports/TFiltroDataComprasDialog.h"

#include "stockreports/TFiltroDataBalancoCCDialog.h"
#include "stockreports/TFiltroDataCompras.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TFiltroDataComprasDialog::TFiltroDataComprasDialog(TFiltroDataCompras &logica, QWidget *parent)
    : FiltroRelatorioDialog(logica, parent), m_filtro(logica)
{
    // the entry type heads the other options
    if (auto *opcoes = findChild<QGroupBox *>(QStringLiteral("w_Outras"))) {
        auto *linhas = new QVBoxLayout;
        auto *tipo = new QHBoxLayout;
        tipo->addWidget(new QLabel(QStringLiteral("Tipo de Entrada"), opcoes));
        m_tipo = new QComboBox(opcoes);
        m_tipo->setObjectName(QStringLiteral("ComboBox1"));
        tipo->addWidget(m_tipo, 1);
        linhas->addLayout(tipo);
        // A widget holds one layout at a time, and setLayout does nothing while another is
        // installed. The items are therefore moved first, the emptied layout is deleted, and only
        // then is the new one set.
        QLayout *antigo = opcoes->layout();
        auto *caixas = new QHBoxLayout;
        // takeAt(0) hands over each item and returns null when none is left; addItem makes the new
        // row its owner.
        while (QLayoutItem *item = antigo->takeAt(0))
            caixas->addItem(item);
        delete antigo;
        linhas->addLayout(caixas);
        opcoes->setLayout(linhas);
        connect(m_tipo, &QComboBox::activated, this, [this](int i) { m_filtro.ComboBox1 = i; });
    }
    m_tipoData = adicionaOpcoes(QStringLiteral("w_TipodaData"), QStringLiteral(" Ordernar por Data "),
                                TFiltroDataCompras::ItensTipoData, [this](int i) { m_filtro.w_TipodaData = i; });
    adicionaBotaoSaida(QStringLiteral("BitBtn3"), QStringLiteral("&Tela"), FiltroRelatorio::TagTela);
    adicionaBotaoSaida(QStringLiteral("BitBtn4"), QStringLiteral("&Impressora"), FiltroRelatorio::TagImpressora);
    adicionaBotaoSaida(QStringLiteral("BitBtn2"), QStringLiteral("&PDF"), FiltroRelatorio::TagPDF);
    atualiza();
}

void TFiltroDataComprasDialog::atualizaProprios()
{
    // The combo exists only if the constructor found the w_Outras box.
    if (m_tipo)
        MostraItens(m_tipo, m_filtro.ComboBox1Itens, m_filtro.ComboBox1);
    // An index with no matching button leaves the current mark alone.
    if (m_tipoData)
        if (QAbstractButton *b = m_tipoData->button(m_filtro.w_TipodaData))
            b->setChecked(true);
}
