/*
 * Completes the base window for the period filter: it corrects one label, adds two output buttons
 * and refreshes.
 */
#include "stockreports/TFiltroConsumoDialog.h"

#include "stockreports/TFiltroConsumo.h"

#include <QLabel>

TFiltroConsumoDialog::TFiltroConsumoDialog(TFiltroConsumo &logica, QWidget *parent)
    : FiltroRelatorioDialog(logica, parent)
{
    // Matches the label by its exact text; if the box or label is absent, nothing changes.
    if (auto *ate = findChild<QWidget *>(QStringLiteral("w_Datas")))
        for (QLabel *rotulo : ate->findChildren<QLabel *>())
            if (rotulo->text() == u"Ate")
                rotulo->setText(QStringLiteral("Até"));
    adicionaBotaoSaida(QStringLiteral("BitBtn3"), QStringLiteral("&Tela"), FiltroRelatorio::TagTela);
    adicionaBotaoSaida(QStringLiteral("BitBtn4"), QStringLiteral("&Impressora"), FiltroRelatorio::TagImpressora);
    atualiza();
}
