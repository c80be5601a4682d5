// The exit screen's dose schedule tab: the doses of the ticked windows of a day, and one exit
// made from the selected doses of one patient, a kit row per dose.

#include "issuing/TCad_Saida.h"

#include "base/ControleDeErro.h"
#include "base/SilentAbort.h"
#include "core/ContextoSistema.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "data/Transaction.h"
#include "documento/AprazamentoPrescricao.h"
#include "documento/TMostraPrescricao.h"

#include <QTimer>

AprazamentoPrescricao &TCad_Saida::Aprazamento()
{
    if (!m_aprazamento)
        m_aprazamento = std::make_shared<AprazamentoPrescricao>(AprazamentoPrescricao::Destino::Saida, transFatura(), transZelva(),
                                                                Estoque.toInt());
    return *m_aprazamento;
}

int TCad_Saida::MonthCalendar1Click(const QDate &dia)
{
    Aprazamento().Dia = dia;
    return BotaoConsultaAprazaClick();
}

int TCad_Saida::HorarioTodosClick()
{
    Aprazamento().HorarioTodosClick();
    return BotaoConsultaAprazaClick();
}

int TCad_Saida::BotaoConsultaAprazaClick()
{
    return Aprazamento().BotaoConsultaAprazaClick();
}

void TCad_Saida::BitBtn9Click()
{
    const AprazamentoPrescricao::Dose d = Aprazamento().DoseAtual();
    if (d.prescricao == 0)
        return;
    RelatoriosPrescricao::PedidoPrescricao p;
    p.prescricao = QString::number(d.prescricao);
    p.ficha = RelatoriosPrescricao::Ficha::Itens;
    const bool refresh = TimerPrescricao->isActive();
    TimerPrescricao->stop();
    if (ImprimeFicha)
        ImprimeFicha(p);
    if (refresh || NotaMed.active())
        TimerPrescricao->start();
}

qint64 TCad_Saida::BitBtn10Click()
{
    AprazamentoPrescricao &a = Aprazamento();
    const AprazamentoPrescricao::Dose foco = a.DoseAtual();
    if (foco.atendimento == 0)
        return 0;
    Prompter &p = Prompter::current();
    // Every selected dose is checked, and one exit holds one patient's doses only.
    if (const auto recusa = a.RecusaGeracao()) {
        if (!recusa->isEmpty())
            p.information(*recusa);
        return 0;
    }
    const std::vector<AprazamentoPrescricao::Dose> doses = a.DosesSelecionadas();

    if (!IniciaNovaSaida())
        return 0;
    AbrePaciente(foco.atendimento);
    if (Paciente.active() && !Paciente.isEmpty()) {
        const Field &alta = Paciente.fieldByName("DATASAIDA");
        if (!alta.isNull() && alta.asDateTime().date() != QDate::currentDate()) {
            p.warning(QStringLiteral("Paciente se Encontra de Alta!"));
            Saida1.cancel();
            VaiParaUltima();
            return 0;
        }
    }

    Saida1.fieldByName("CCUSTO").setValue(AprazamentoPrescricao::CentroCustoDoDocumento(foco, m_ctx));
    Saida1.fieldByName("CODIGOINT").setValue(foco.atendimento);
    Saida1.fieldByName("PRESCRICAO").setValue(foco.prescricao);
    Saida1.fieldByName("PEDIDO").setValue(foco.hora());
    // The prescription's treatment, as a converted prescription takes it.
    const QVariant tratamento = a.TratamentoDaPrescricao(foco.prescricao);
    if (!tratamento.isNull())
        Saida1.fieldByName("TRATAMENTO").setValue(tratamento);
    QTime hora = dataHoraServidor().time();
    if (hora == QTime(0, 0))
        hora = QTime::currentTime();
    Saida1.fieldByName("HORA").setValue(QDateTime(QDate(1899, 12, 30), QTime(hora.hour(), hora.minute(), hora.second())));
    GravarMantendoHora();
    // The exit is the one its insert returned.
    const qint64 codsaida = SaidaMostrada();
    if (codsaida == 0)
        return 0;

    LotesSuspensos lotes = suspendeLotes();

    if (!Saida3.active())
        Saida3.open();
    for (const AprazamentoPrescricao::Dose &d : doses) {
        // A kit row the kit rules refuse has told why; the dose stays open for another exit.
        try {
            Saida3.append();
            Saida3.fieldByName("KIT").setValue(d.pacote);
            Saida3.fieldByName("QUANTIDADE").setValue(d.quantidade);
            Saida3.post();
        } catch (const SilentAbort &) {
            if (Saida3.isEditing())
                Saida3.cancel();
            continue;
        } catch (const DbError &e) {
            if (Saida3.isEditing())
                Saida3.cancel();
            ControleDeErroException(std::make_exception_ptr(e));
            continue;
        } catch (const DataError &e) {
            if (Saida3.isEditing())
                Saida3.cancel();
            ControleDeErroException(std::make_exception_ptr(e));
            continue;
        }
        marcaLinhaPrescricao(d.indice, codsaida);
    }

    // Solutions go with the exit unless the prescription tab shows another part than the first.
    bool solucoes = true;
    if (NotaMed.active() && !NotaMed.isEmpty()) {
        const Field &parte = NotaMed.fieldByName("PARCELALINHA");
        solucoes = parte.isNull() || parte.asInteger() == 1;
    }
    if (solucoes)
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
