// The exit screen's dose schedule: its kind of document, its transactions and its stock. The
// tab's buttons are the prescriptions block's (PrescricoesSaida).

#include "issuing/TCad_Saida.h"

#include "documento/AprazamentoPrescricao.h"

std::unique_ptr<AprazamentoPrescricao> TCad_Saida::criaAprazamento()
{
    return std::make_unique<AprazamentoPrescricao>(AprazamentoPrescricao::Destino::Saida, transFatura(), transZelva(), Estoque.toInt());
}
