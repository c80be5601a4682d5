/*
 * Makes the screen's schedule at first use and hands the tab's clicks on to it.
 */
#include "documento/AprazamentoDaTela.h"

#include "documento/AprazamentoPrescricao.h"

AprazamentoDaTela::AprazamentoDaTela() = default;

AprazamentoDaTela::~AprazamentoDaTela() = default;

AprazamentoPrescricao &AprazamentoDaTela::Aprazamento()
{
    // Made here and not in the constructor, where the virtual criaAprazamento would not yet reach
    // the derived screen.
    if (!m_aprazamento)
        m_aprazamento = criaAprazamento();
    return *m_aprazamento;
}

int AprazamentoDaTela::MonthCalendar1Click(const QDate &dia)
{
    return Aprazamento().ConsultaDia(dia);
}

int AprazamentoDaTela::HorarioTodosClick()
{
    return Aprazamento().HorarioTodosEConsulta();
}

int AprazamentoDaTela::BotaoConsultaAprazaClick()
{
    return Aprazamento().BotaoConsultaAprazaClick();
}

qint64 AprazamentoDaTela::PrescricaoDaDoseAtual()
{
    return Aprazamento().DoseAtual().prescricao;
}
