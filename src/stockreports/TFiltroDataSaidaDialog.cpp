/*
 * Adds the pick of the exit type and two output buttons to the common filter dialog. The index
 * chosen goes into the filter's ComboTipoSaida, and a refresh shows the entry for that index
 * again.
 */
#include "stockreports/TFiltroDataSaidaDialog.h"

#include "stockreports/TFiltroDataBalancoCCDialog.h"
#include "stockreports/TFiltroDataSaida.h"

#include <QComboBox>

TFiltroDataSaidaDialog::TFiltroDataSaidaDialog(TFiltroDataSaida &logica, QWidget *parent)
    : FiltroRelatorioDialog(logica, parent), m_filtro(logica)
{
    setWindowTitle(TFiltroDataSaida::Titulo);
    m_tipoSaida = adicionaLista(QStringLiteral("w_TipoSaida"), QStringLiteral("Tipo Saída"), QStringLiteral("ComboBox1"),
                                [this](int i) { m_filtro.ComboTipoSaida = i; }, 1);

    adicionaBotaoSaida(QStringLiteral("BitBtn3"), QStringLiteral("&Tela"), FiltroRelatorio::TagTela);
    adicionaBotaoSaida(QStringLiteral("BitBtn4"), QStringLiteral("&Impressora"), FiltroRelatorio::TagImpressora);
    atualiza();
}

void TFiltroDataSaidaDialog::atualizaProprios()
{
    // The pick is null until the constructor has made it, so an earlier refresh has nothing to
    // show.
    if (m_tipoSaida)
        MostraItens(m_tipoSaida, TFiltroDataSaida::ItensTipoSaida, m_filtro.ComboTipoSaida);
}
