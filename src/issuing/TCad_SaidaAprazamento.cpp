// The exit screen's dose schedule tab: the doses of the ticked windows of a day, and one exit
// made from the selected doses of one patient, a kit row per dose.

#include "issuing/TCad_Saida.h"

#include "base/Prompter.h"
#include "core/ContextoSistema.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "documento/AprazamentoPrescricao.h"
#include "documento/TMostraPrescricao.h"

#include <QTimer>

std::unique_ptr<AprazamentoPrescricao> TCad_Saida::criaAprazamento()
{
    return std::make_unique<AprazamentoPrescricao>(AprazamentoPrescricao::Destino::Saida, transFatura(), transZelva(), Estoque.toInt());
}

void TCad_Saida::BitBtn9Click()
{
    const qint64 prescricao = PrescricaoDaDoseAtual();
    if (prescricao == 0)
        return;
    const bool refresh = TimerPrescricao->isActive();
    TimerPrescricao->stop();
    if (ImprimeFicha) {
        RelatoriosPrescricao::PedidoPrescricao pedido;
        pedido.prescricao = QString::number(prescricao);
        pedido.ficha = RelatoriosPrescricao::Ficha::Itens;
        ImprimeFicha(pedido);
    }
    if (refresh || NotaMed.active())
        TimerPrescricao->start();
}

qint64 TCad_Saida::BitBtn10Click()
{
    AprazamentoPrescricao &a = Aprazamento();
    const auto geracao = a.DosesParaGerar();
    if (!geracao)
        return 0;
    const AprazamentoPrescricao::Dose &foco = geracao->foco;

    if (!IniciaNovaSaida())
        return 0;
    AbrePaciente(foco.atendimento);
    if (Paciente.active() && !Paciente.isEmpty()) {
        const Field &alta = Paciente.fieldByName("DATASAIDA");
        if (!alta.isNull() && alta.asDateTime().date() != QDate::currentDate()) {
            Prompter::current().warning(QStringLiteral("Paciente se Encontra de Alta!"));
            Saida1.cancel();
            VaiParaUltima();
            return 0;
        }
    }

    a.PreencheCabecalho(Saida1, foco, m_ctx);
    QTime hora = dataHoraServidor().time();
    if (hora == QTime(0, 0))
        hora = QTime::currentTime();
    Saida1.fieldByName("HORA").setValue(QDateTime(QDate(1899, 12, 30), QTime(hora.hour(), hora.minute(), hora.second())));
    GravarMantendoHora();
    // The exit is the one its insert returned.
    const qint64 codsaida = SaidaMostrada();
    if (codsaida == 0)
        return 0;

    ItensSaida::LotesSuspensos lotes = Itens.SuspendeLotes();

    // A kit row the kit rules refuse has told why; its dose stays open for another exit. The
    // row and its prescription line's mark are committed together, the stock side first.
    AprazamentoPrescricao::IncluiKits(
        Saida3, geracao->doses, {},
        [&](const AprazamentoPrescricao::Dose &d) { marcaLinhaPrescricao(d.indice, codsaida); }, {&transFatura()});
    if (AprazamentoPrescricao::LevaSolucoes(NotaMed, "PARCELALINHA"))
        IncluiSolucoesPrescricao();

    lotes.volta();
    TMostraPrescricao::Instancia(m_ctx, transFatura(), transZelva(), this).FechaItens();
    AbreSaida(codsaida);
    AlinhaItensPrescricao();
    Saida2.close();
    Saida2.open();
    a.BotaoConsultaAprazaClick();
    return codsaida;
}
