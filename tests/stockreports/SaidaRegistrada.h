#pragma once

#include "support/SaidaGravada.h"

using SaidaRegistrada = SaidaRelatorioGravada;
