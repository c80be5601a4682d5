#pragma once

#include "data/Decimal.h"

#include <QString>

#include <optional>

// The volumes of a chemotherapy compounding label, from each drug's dose and the dilution
// factor of its first kit component (millilitres per unit of dose, counted with two decimals).
namespace VolumesQuimio {

struct Linha {
    QString texto;   // "NOME: POSOLOGIA L mL"
    QString volume;  // L, as the label writes it
    Decimal soma;    // what the line adds to the total
};

// `fator` is none when the drug has no component or the product is not in the catalogue.
// The saline carrier ("CLORETO...") takes the factor itself as its volume; any other drug its
// dose (MG and UN dropped) times the factor, written as its plain decimal value ("0,5", "10,5").
Linha Calcula(const QString &nome, const QString &posologia, std::optional<double> fator);
// A volume or total as the label writes it: decimal comma, no trailing zeros.
QString Texto(Decimal valor);

} // namespace VolumesQuimio
