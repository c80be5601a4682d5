// The exit screen's side of converting a prescription part into an exit: what the conversion
// may ask of the screen, the screen's names of its steps, and the lot requirements suspended
// while a prescription or the dose schedule fills the exit.

#include "issuing/TCad_Saida.h"

#include "core/TDados.h"
#include "issuing/ConversaoPrescricaoSaida.h"

#include <QTimer>

#include <utility>

std::unique_ptr<ConversaoPrescricaoSaida> TCad_Saida::criaConversao()
{
    ConversaoPrescricaoSaida::Tela tela;
    tela.dispensaParaPacientes = [this] { return GrupoPacienteHabilitado; };
    tela.processaLista = [this] { w_ProcessaClick(); };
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
    tela.suspendeLotes = [this] {
        // The settings come back when the conversion calls the function, and again when it lets
        // it go (also on an error), as with the schedule's guard. Made in place: a copy of the
        // guard would give them back as the original went.
        std::shared_ptr<LotesSuspensos> lotes(new LotesSuspensos(suspendeLotes()));
        return std::function<void()>([lotes] { lotes->volta(); });
    };
    tela.leitorCodigoBarras = [this](const QString &prompt) { LeitorCodigoBarras(prompt); };
    tela.incluiSolucao = [this](const QString &parametro, int quantidade) { IncluiSolucao(parametro, quantidade); };
    tela.estoqueRecusaNegativo = [this] { return EstoqueRecusaNegativo(); };
    tela.gravaPendente = [this](qint64 produto, qint64 pedido, const Decimal &quantidade) {
        gravaPendente(produto, pedido, quantidade);
    };
    tela.dispensaQuantidadeTotal = [this] { return Config.DISPENSAQUANTTOTAL; };
    tela.linhaIncluida = [this](bool incluida) { ci = incluida; };
    tela.suspendeRegrasItem = [this](bool suspende) { SuspendeRegrasItem = suspende; };
    tela.focaData = [this] {
        if (FocaData)
            FocaData();
    };
    return std::make_unique<ConversaoPrescricaoSaida>(m_ctx, transFatura(), transZelva(), Saida1, Saida2, NotaMed,
                                                      Paciente, std::move(tela), this);
}

void TCad_Saida::DBGridPDblClick()
{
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

TCad_Saida::LotesSuspensos TCad_Saida::suspendeLotes()
{
    const bool controlado = LoteObrigControlado, consig = LoteObrigConsig;
    const bool lote = Saida2.fieldByName("LOTE").required();
    LoteObrigControlado = false;
    LoteObrigConsig = false;
    Saida2.fieldByName("LOTE").setRequired(false);
    Saida2.fieldByName("VALIDADE").setRequired(false);
    // Returned as a temporary, so that no copy gives the settings back early.
    return LotesSuspensos{this, controlado, consig, lote};
}

void TCad_Saida::LotesSuspensos::volta()
{
    s->LoteObrigControlado = controlado;
    s->LoteObrigConsig = consig;
    s->Saida2.fieldByName("LOTE").setRequired(lote);
    s->Saida2.fieldByName("VALIDADE").setRequired(lote);
}
