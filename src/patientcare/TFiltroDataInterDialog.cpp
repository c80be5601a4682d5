/*
 * Builds the period window over its filter logic and shows one shared instance modally.
 */
#include "patientcare/TFiltroDataInterDialog.h"

#include "patientcare/TFiltroDataInter.h"

#include <QDateEdit>
#include <QPointer>

TFiltroDataInterDialog::TFiltroDataInterDialog(TFiltroDataInter &logica, QWidget *parent)
    : FiltroRelatorioDialog(logica, parent)
{
    for (auto *data : findChildren<QDateEdit *>())
        data->setDateRange(QDate(1997, 1, 1), QDate(2050, 12, 31));
    adicionaBotaoSaida(QStringLiteral("BitBtn1"), QStringLiteral("&Tela"), FiltroRelatorio::TagTela);
    setWindowTitle(logica.Caption);
    atualiza();
}

void MostraListaInternados(QWidget *dono)
{
    static QPointer<TFiltroDataInterDialog> dialogo;
    if (!dialogo) {
        auto *filtro = new TFiltroDataInter;
        dialogo = new TFiltroDataInterDialog(*filtro, dono);
        // The filter now dies with the dialog. If dono is destroyed and takes the dialog along,
        // the QPointer becomes null and the next call makes a new pair.
        filtro->setParent(dialogo);
    }
    dialogo->exec();
}
