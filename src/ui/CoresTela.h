#pragma once

#include "core/Cor.h"

#include <optional>

// The company's screen colours as the central data module loaded them from its settings: the
// title bands, the grid stripes, the grid titles and the selection. Nothing while the program
// has no module loaded (the login, a test without one); each window keeps its own fallback.
// The windows read them here, not from the program's context.
//
//   if (const std::optional<CoresTela> cores = coresTela())
//       painel->setPalette(...paraQColor(cores->titulo)...);
struct CoresTela {
    Cor titulo;
    Cor dbGrid;
    Cor dbGridTit;
    Cor selecao;
};

std::optional<CoresTela> coresTela();
