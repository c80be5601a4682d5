/*
 * Builds the invoice list's window on the common filter dialog, adding the choice of date and two
 * output buttons. A picked option goes straight into the filter's TipoData, and atualizaProprios
 * ticks the button that belongs to that value.
 */
#include "stockreports/TFiltroDataNFDialog.h"

#include "stockreports/TFiltroDataNF.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>

TFiltroDataNFDialog::TFiltroDataNFDialog(TFiltroDataNF &logica, QWidget *parent)
    : FiltroRelatorioDialog(logica, parent), m_filtro(logica)
{
    // the period's own "Todos os Estoques?" is the one this dialog reads; the stock group stays hidden
    if (auto *grupo = findChild<QGroupBox *>(QStringLiteral("GrupoUnidadeEstoque")))
        if (auto *todos = grupo->findChild<QCheckBox *>(QStringLiteral("w_TodosEstoques")))
            todos->setObjectName(QStringLiteral("cbTodosEstoques"));
    m_tipoData = adicionaOpcoes(QStringLiteral("TipoData"), QStringLiteral(" Tipo de Data do Relatório "),
                                TFiltroDataNF::ItensTipoData, [this](int i) { m_filtro.TipoData = i; });
    adicionaBotaoSaida(QStringLiteral("BitBtn3"), QStringLiteral("&Tela"), FiltroRelatorio::TagTela);
    adicionaBotaoSaida(QStringLiteral("BitBtn4"), QStringLiteral("&Impressora"), FiltroRelatorio::TagImpressora);
    atualiza();
}

void TFiltroDataNFDialog::atualizaProprios()
{
    // The group is null until the constructor has made it. A TipoData for which the group has no
    // button leaves the selection as it is.
    if (m_tipoData)
        if (QAbstractButton *b = m_tipoData->button(m_filtro.TipoData))
            b->setChecked(true);
}
