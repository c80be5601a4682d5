/*
 * Adds the order combo to the common filter window and ties it to the filter's w_Ordem. A pick
 * stores its list position there, and atualizaProprios() shows the stored position again.
 */
#include "inventory/TFiltroRelAuditoriaDialog.h"

#include "inventory/TFiltroRelAuditoria.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

TFiltroRelAuditoriaDialog::TFiltroRelAuditoriaDialog(TFiltroRelAuditoria &logica, QWidget *parent)
    : FiltroRelatorioDialog(logica, parent), m_filtro(logica)
{
    setWindowTitle(logica.Caption);
    auto *grupo = new QGroupBox(this);
    grupo->setObjectName(QStringLiteral("GroupOrdem"));
    auto *form = new QFormLayout(grupo);
    m_ordem = new QComboBox(grupo);
    m_ordem->setObjectName(QStringLiteral("w_Ordem"));
    m_ordem->addItems(TFiltroRelAuditoria::ItensOrdem);
    form->addRow(QStringLiteral("Ordem do Relatório "), m_ordem);
    areaFiltro()->insertWidget(1, grupo);
    // activated comes from user picks alone, so setCurrentIndex() does not write back to w_Ordem.
    connect(m_ordem, &QComboBox::activated, this, [this](int i) { m_filtro.w_Ordem = i; });

    adicionaBotaoSaida(QStringLiteral("BitBtn3"), QStringLiteral("&Tela"), FiltroRelatorio::TagTela);
    adicionaBotaoSaida(QStringLiteral("BitBtn4"), QStringLiteral("&Impressora"), FiltroRelatorio::TagImpressora);
    atualiza();
}

void TFiltroRelAuditoriaDialog::atualizaProprios()
{
    // Before the constructor has made the combo there is nothing to refresh.
    if (!m_ordem)
        return;
    const QSignalBlocker b(m_ordem);
    m_ordem->setCurrentIndex(m_filtro.w_Ordem);
}
