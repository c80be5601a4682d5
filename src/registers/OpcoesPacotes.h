#pragma once

#include "data/Decimal.h"

#include <QString>

#include <optional>

// What the kit filter dialog hands its two reports for one output: which kits, which plan,
// which groups of lines, with or without values. Every value is already checked and parsed,
// so nothing typed reaches a statement as text.
struct OpcoesPacotes {
    // One kit (the general report unless `todosPacotes`).
    int pacote = 0;
    bool todosPacotes = false;
    // "Todos" or one of the kit groups.
    QString grupo = QStringLiteral("Todos");
    // No value: every plan.
    std::optional<int> convenio;
    bool procedimentos = true;
    bool matMed = true;
    bool valor = true;
    // Percentages added to the Simpro and the Brasíndice materials of the general report.
    Decimal simpro;
    Decimal brasindice;
    // The kit list prints each kit's number as a Code 128 barcode.
    bool codigoBarras = false;

    bool todosGrupos() const { return grupo.isEmpty() || grupo == u"Todos"; }
};
