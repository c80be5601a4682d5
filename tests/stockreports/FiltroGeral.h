#pragma once

#include "LivroMovimentos.h"
#include "SaidaRegistrada.h"

#include "core/TTabFiltroZelva.h"
#include "report/MemoryRowSource.h"
#include "stockreports/TFiltroData.h"

#include <memory>

// The stock ledger with the general stock report filter over it, its output recorded: two
// classes (MEDICAMENTOS: amoxicilina, buscopan; OUTROS: dipirona), the running stock 1, no
// company parameters, every right granted.
//
//   FiltroGeral f;
//   f.abre(TFiltroData::MediaEstocagem);
//   f.filtro->BotaoSaidaClick(FiltroRelatorio::TagTela);
struct FiltroGeral : LivroMovimentos {
    FiltroGeral();

    // Shows the filter under `titulo` over a period (March 2026 unless given).
    void abre(const QString &titulo, QDate d1 = {2026, 3, 1}, QDate d2 = {2026, 3, 31});
    // A column of a report's rows as text (exact decimals as their digits).
    static QStringList coluna(const MemoryRowSource &m, const char *nome);

    int medicamentos = 0, outros = 0;
    SaidaRegistrada gravada;
    std::unique_ptr<TTabFiltroZelva> tab;
    std::unique_ptr<TFiltroData> filtro;
};
