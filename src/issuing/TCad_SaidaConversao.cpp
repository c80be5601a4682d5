// The exit screen's side of converting a prescription part into an exit: what the conversion
// may ask of the screen, and the screen's names of its steps.

#include "issuing/TCad_Saida.h"

#include "core/TDados.h"
#include "issuing/ConversaoPrescricaoSaida.h"

#include <QTimer>

#include <utility>

// The callbacks capture this screen and the members are read when a callback runs, not now, so a
// later change of GrupoPacienteHabilitado or Pedidos.FocaData is seen by the conversion. The
// object returned must therefore not be used after the screen is gone.
std::unique_ptr<ConversaoPrescricaoSaida> TCad_Saida::criaConversao()
{
    ConversaoPrescricaoSaida::Tela tela;
    tela.dispensaParaPacientes = [this] { return GrupoPacienteHabilitado; };
    tela.processaLista = [this] { w_ProcessaClick(); };
    // Stops both timers and hands back the function that restarts them. It remembers which were
    // running: with the refresh on and the print timer off, only the refresh starts again. Until
    // that function is called both stay stopped.
    tela.paraTimers = [this] {
        const bool refresh = TimerPrescricao->isActive(), impressao = TimerPrescricaoImp->isActive();
        TimerPrescricao->stop();
        TimerPrescricaoImp->stop();
        return std::function<void()>([this, refresh, impressao] {
            if (refresh)
                TimerPrescricao->start();
            if (impressao)
                TimerPrescricaoImp->start();
        });
    };
    tela.iniciaNovaSaida = [this] { return IniciaNovaSaida(); };
    tela.gravaMantendoHora = [this] { GravarMantendoHora(); };
    tela.saidaMostrada = [this] { return SaidaMostrada(); };
    tela.abreSaida = [this](qint64 codsaida) { AbreSaida(codsaida); };
    tela.vaiParaUltima = [this] { VaiParaUltima(); };
    tela.abrePaciente = [this](qint64 atendimento) { AbrePaciente(atendimento); };
    tela.leitorCodigoBarras = [this](const QString &prompt) { CodigoBarras.LeitorCodigoBarras(prompt); };
    tela.gravaPendente = [this](qint64 produto, qint64 pedido, const Decimal &quantidade) {
        Pedidos.GravaPendente(produto, pedido, quantidade);
    };
    // The focus handler is optional; without one the step does nothing.
    tela.focaData = [this] {
        if (Pedidos.FocaData)
            Pedidos.FocaData();
    };
    return std::make_unique<ConversaoPrescricaoSaida>(m_ctx, transFatura(), transZelva(), Saida1, Saida2, Itens, NotaMed,
                                                      Paciente, Config.DISPENSAQUANTTOTAL, std::move(tela), this);
}

void TCad_Saida::DBGridPDblClick()
{
    // This and the three methods below only pass the call on. m_conversao has to be filled before
    // any of them runs, since the pointer is used without a check.
    m_conversao->DBGridPDblClick();
}

void TCad_Saida::IncluiSolucoesPrescricao()
{
    m_conversao->IncluiSolucoesPrescricao();
}

void TCad_Saida::AlinhaItensPrescricao()
{
    m_conversao->AlinhaItensPrescricao();
}

void TCad_Saida::marcaLinhaPrescricao(qint64 sequencia, qint64 codsaida)
{
    m_conversao->marcaLinhaPrescricao(sequencia, codsaida);
}
