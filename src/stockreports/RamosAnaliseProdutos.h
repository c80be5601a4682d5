#pragma once

#include <functional>

class TCurvaABC;
class TMediaEstocagem;
class TRelCtrlLoteValidadeRastro;
class TRelProdSemMov;
class TRotatividade;

// The product-analysis branches of the general stock filter ("Relatório Curva A-B-C",
// "Relatório de Giro/Anti-Giro", "Relatório de Média Estocagem", "Controle de Lote e Validade"), set up
// from the dialog and output by the pressed button (0 preview, any other the printer). The
// reports come from the getters, created on first use and kept for the run; a title whose
// getters are not set gets no branch.
struct RelatoriosAnaliseProdutos {
    std::function<TCurvaABC &()> curvaABC;
    std::function<TRotatividade &()> rotatividade;
    std::function<TRelProdSemMov &()> semMovimento;
    std::function<TMediaEstocagem &()> mediaEstocagem;
    std::function<TRelCtrlLoteValidadeRastro &()> loteValidade;
};

void RegistraRamosAnaliseProdutos(RelatoriosAnaliseProdutos relatorios);
