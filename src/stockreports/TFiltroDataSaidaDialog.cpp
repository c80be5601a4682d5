#include "stockreports/TFiltroDataSaidaDialog.h"

#include "stockreports/TFiltroDataBalancoCCDialog.h"
#include "stockreports/TFiltroDataSaida.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

TFiltroDataSaidaDialog::TFiltroDataSaidaDialog(TFiltroDataSaida &logica, QWidget *parent)
    : FiltroRelatorioDialog(logica, parent), m_filtro(logica)
{
    setWindowTitle(TFiltroDataSaida::Titulo);
    auto *tipos = new QGroupBox(this);
    tipos->setObjectName(QStringLiteral("w_TipoSaida"));
    auto *h = new QHBoxLayout(tipos);
    h->addWidget(new QLabel(QStringLiteral("Tipo Saída"), tipos));
    m_tipoSaida = new QComboBox(tipos);
    m_tipoSaida->setObjectName(QStringLiteral("ComboBox1"));
    h->addWidget(m_tipoSaida, 1);
    areaFiltro()->insertWidget(1, tipos);
    connect(m_tipoSaida, &QComboBox::activated, this, [this](int i) { m_filtro.ComboTipoSaida = i; });

    adicionaBotaoSaida(QStringLiteral("BitBtn3"), QStringLiteral("&Tela"), FiltroRelatorio::TagTela);
    adicionaBotaoSaida(QStringLiteral("BitBtn4"), QStringLiteral("&Impressora"), FiltroRelatorio::TagImpressora);
    atualiza();
}

void TFiltroDataSaidaDialog::atualizaProprios()
{
    if (m_tipoSaida)
        MostraItens(m_tipoSaida, TFiltroDataSaida::ItensTipoSaida, m_filtro.ComboTipoSaida);
}
