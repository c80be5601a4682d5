#pragma once

#include <QDate>

#include <memory>

class AprazamentoPrescricao;

// The dose schedule tab's half of the screen that owns it (the exit and the request screens):
// the schedule, which the screen makes at first use, and the clicks that only ask it again. The
// screen (or a block of it) keeps the buttons that make its own document from the doses.
class AprazamentoDaTela {
public:
    // The tab's list and its windows, made at first use.
    AprazamentoPrescricao &Aprazamento();
    // The calendar was clicked, "Todos" of the windows, "&Processar Consulta": the row count.
    int MonthCalendar1Click(const QDate &dia);
    int HorarioTodosClick();
    int BotaoConsultaAprazaClick();
    // The prescription of the focused dose, whose item sheet "&Itens da Prescrição" shows; 0
    // when no dose is focused.
    qint64 PrescricaoDaDoseAtual();

protected:
    AprazamentoDaTela();
    virtual ~AprazamentoDaTela();
    // The screen's schedule: its kind of document, its transactions and its stock.
    virtual std::unique_ptr<AprazamentoPrescricao> criaAprazamento() = 0;

private:
    std::unique_ptr<AprazamentoPrescricao> m_aprazamento;
};
