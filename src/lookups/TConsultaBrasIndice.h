#pragma once

#include "ui/ConsultaIncremental.h"

#include <QString>
#include <QVariantMap>

class Transaction;

// The Brasíndice drug price guide ("Consulta ao BrasIndice"): the guide's rows narrowed by
// any of three boxes, the item and the presentation from a text on, and a TUSS or TISS code
// (the number padded to the guide's eight or ten digits). The condition is kept between
// showings; with every box empty the last list stays.
//
// The typed texts are bound as parameters; a TUSS/TISS text that is not a number is refused
// and the list stays as it was.
//
//   TConsultaBrasIndice guia(sgbd.TransFatura());
//   guia.FormActivate();
//   guia.w_NomeChange("DIPIRONA", "", "");
class TConsultaBrasIndice : public ConsultaIncremental {
    Q_OBJECT
public:
    static constexpr int IntervaloTimer = 100;

    explicit TConsultaBrasIndice(Transaction &TransFatura, QObject *parent = nullptr);

    void FormCreate();
    void FormActivate();
    void FormCloseQuery();
    void Timer1Timer() override;
    // Any of the three boxes changed: "Item", "Apresentação" and "TUSS/TISS".
    void w_NomeChange(const QString &item, const QString &apresentacao, const QString &tussTiss);

private:
    void abre();

    QVariantMap m_valores;
    QString m_item;
    QString m_apresentacao;
    QString m_tussTiss;
};
