#pragma once

#include <QWidget>

#include <functional>

class AprazamentoPrescricao;
class QCalendarWidget;
class QCheckBox;
class ListaComTodos;
class TCheckDBGrid;

// The tab "Aprazamento" of the exit and request screens: the calendar, the twelve window boxes
// and their "Todos", the wards, the three buttons and the list of doses (several rows may be
// selected). It shows an AprazamentoPrescricao the screen owns, and hands the buttons to the
// screen, which makes its own document.
class AprazamentoWindow : public QWidget {
public:
    struct Botoes {
        QString consultar, itens, gerar; // captions
        bool colunaSaida = true;          // the "Saida" column shows
        QString rodape;                   // footer label; empty: none
        std::function<void()> itensClick, gerarClick;
    };
    AprazamentoWindow(AprazamentoPrescricao &logica, Botoes botoes, QWidget *parent);

    // Copies the boxes, the wards and the grid's selection into the logic.
    void leTela();
    // Runs the query from the boxes.
    void consulta();

private:
    AprazamentoPrescricao &m_logica;
    QCalendarWidget *m_calendario = nullptr;
    std::vector<QCheckBox *> m_janelas;
    ListaComTodos *m_alas = nullptr;
    TCheckDBGrid *m_grade = nullptr;
};
