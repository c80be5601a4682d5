/*
 * Lays out the schedule tab and ties its controls to an AprazamentoPrescricao, kept by reference,
 * which must outlive the tab. Before a query or a screen's callback runs, leTela copies the
 * calendar, boxes, wards and selected rows into the logic, so the controls overwrite whatever the
 * logic held. The doses come back through the grid, which is bound to IPD. The button for all
 * windows goes the other way first: the logic changes and the boxes follow.
 */
#include "documento/AprazamentoWindow.h"

#include "base/ControleDeErro.h"
#include "data/Dataset.h"
#include "documento/AprazamentoPrescricao.h"
#include "ui/ListaComTodos.h"
#include "ui/TCheckDBGrid.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QColor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

AprazamentoWindow::AprazamentoWindow(AprazamentoPrescricao &logica, Botoes botoes, QWidget *parent)
    : QWidget(parent), m_logica(logica)
{
    setObjectName(QStringLiteral("TabSheetAprazamento"));
    m_calendario = new QCalendarWidget(this);
    m_calendario->setObjectName(QStringLiteral("MonthCalendar1"));
    m_calendario->setSelectedDate(m_logica.Dia);
    m_calendario->setMaximumSize(260, 190);

    auto *horarios = new QGroupBox(QStringLiteral(" Horários "), this);
    auto *lh = new QGridLayout(horarios);
    for (int j = 0; j < 12; ++j) {
        // Gives the window's starting hour in two digits: j = 4 becomes "08", and its box is named
        // Selecao08. Only the first box departs from this, as Selecao0.
        const QString hora = QStringLiteral("%1").arg(2 * j, 2, 10, QLatin1Char('0'));
        auto *c = new QCheckBox(j == 0 ? QStringLiteral(" 00 ") : u' ' + hora, horarios);
        c->setObjectName(j == 0 ? QStringLiteral("Selecao0") : QStringLiteral("Selecao") + hora);
        // The boxes start from the logic's state, since the first leTela copies them back over it.
        c->setChecked(m_logica.Janelas[size_t(j)]);
        // Six to a row: 00 to 10 on the first, 12 to 22 on the second, which leaves row 2 for the
        // button across all columns.
        lh->addWidget(c, j / 6, j % 6);
        // The position in m_janelas is the window's index in Janelas; leTela relies on this order.
        m_janelas.push_back(c);
    }
    auto *todosHorarios = new QPushButton(QStringLiteral("Todos"), horarios);
    todosHorarios->setObjectName(QStringLiteral("HorarioTodos"));
    todosHorarios->setFlat(true);
    lh->addWidget(todosHorarios, 2, 0, 1, 6);

    auto *alas = m_alas = new ListaComTodos(QStringLiteral(" Selecione a Ala  "), QStringLiteral("TodasAlas"),
                                            QStringLiteral("clbTipo1"), 110, this);

    auto *consultar = new QPushButton(botoes.consultar, this);
    consultar->setObjectName(QStringLiteral("BotaoConsultaApraza"));
    auto *itens = new QPushButton(botoes.itens, this);
    itens->setObjectName(QStringLiteral("BitBtn9"));
    auto *gerar = new QPushButton(botoes.gerar, this);
    gerar->setObjectName(QStringLiteral("BitBtn10"));

    m_grade = new TCheckDBGrid(this);
    m_grade->setObjectName(QStringLiteral("DBGridAprasa"));
    m_grade->setReadOnly(true);
    m_grade->setDataset(&m_logica.IPD);
    QStringList colunas{QStringLiteral("SENECESSARIO")};
    // The column is left out of the grid only; IPD calculates SAIDA either way.
    if (botoes.colunaSaida)
        colunas << QStringLiteral("SAIDA");
    colunas << QStringLiteral("IMPRESSO") << QStringLiteral("TIPO") << QStringLiteral("CODIGOCPS") << QStringLiteral("A_NOME")
            << QStringLiteral("DATASAIDA") << QStringLiteral("HORASAIDA") << QStringLiteral("PRESCRICAO") << QStringLiteral("INDICE")
            << QStringLiteral("DESCRICAO") << QStringLiteral("DATAHORA") << QStringLiteral("INTERVALO") << QStringLiteral("QUANTIDADE")
            << QStringLiteral("SUSPENSO");
    m_grade->setColumns(colunas);
    for (const char *c : {"SENECESSARIO", "IMPRESSO", "SUSPENSO"})
        m_grade->Columns(QLatin1String(c)).setCheck(true);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setSelectionMode(QAbstractItemView::ExtendedSelection);
    auto *caixa = new QGroupBox(QStringLiteral("Lista de Medicações"), this);
    (new QVBoxLayout(caixa))->addWidget(m_grade);

    auto *esquerda = new QVBoxLayout;
    esquerda->addWidget(m_calendario);
    esquerda->addWidget(horarios);
    esquerda->addWidget(alas);
    for (QWidget *w : std::initializer_list<QWidget *>{consultar, itens, gerar})
        esquerda->addWidget(w);
    esquerda->addStretch(1);
    auto *centro = new QHBoxLayout;
    centro->addLayout(esquerda);
    centro->addWidget(caixa, 1);
    auto *l = new QVBoxLayout(this);
    l->addLayout(centro, 1);
    if (!botoes.rodape.isEmpty())
        l->addWidget(new QLabel(botoes.rodape, this));

    // The clicked date is not passed on, because consulta reads it from the calendar through
    // leTela.
    connect(m_calendario, &QCalendarWidget::clicked, this, [this] { consulta(); });
    connect(consultar, &QPushButton::clicked, this, [this] { consulta(); });
    connect(todosHorarios, &QPushButton::clicked, this, [this] {
        m_logica.HorarioTodosClick();
        // Must come before consulta: its leTela reads the boxes, and boxes still in the old state
        // would undo the change just made in the logic.
        for (int j = 0; j < 12; ++j)
            m_janelas[size_t(j)]->setChecked(m_logica.Janelas[size_t(j)]);
        consulta();
    });
    // The callback is captured by copy, because botoes is gone once the constructor returns.
    connect(itens, &QPushButton::clicked, this, [this, f = botoes.itensClick] {
        ::protege([&] {
            // The screen's callback works from the logic, so the current selection has to be there
            // before it runs.
            leTela();
            if (f)
                f();
        });
    });
    connect(gerar, &QPushButton::clicked, this, [this, f = botoes.gerarClick] {
        ::protege([&] {
            leTela();
            if (f)
                f();
        });
    });
    ::protege([this] {
        // The wards are read once, when the tab is built; a ward activated later does not appear
        // in this tab.
        for (const auto &[codigo, nome] : m_logica.Alas1())
            m_alas->acrescenta(codigo, nome);
    });
}

void AprazamentoWindow::leTela()
{
    m_logica.Dia = m_calendario->selectedDate();
    for (int j = 0; j < 12; ++j)
        m_logica.Janelas[size_t(j)] = m_janelas[size_t(j)]->isChecked();
    m_logica.TodasAlas = m_alas->todosMarcado();
    m_logica.Alas = m_alas->marcados();
    std::vector<int> linhas;
    // Without a selection model the list stays empty, and the logic then has no selected rows.
    if (QItemSelectionModel *s = m_grade->selectionModel())
        for (const QModelIndex &i : s->selectedRows())
            linhas.push_back(i.row() + 1);
    // selectedRows promises no order, so the rows are sorted to follow the grid. They count from 1
    // as IPD does: model rows 4 and 0 become 1 and 5.
    std::sort(linhas.begin(), linhas.end());
    m_logica.Selecionadas = linhas;
}

void AprazamentoWindow::consulta()
{
    ::protege([this] {
        // The selection copied here does not survive the query, which clears Selecionadas once the
        // new rows are open.
        leTela();
        m_logica.BotaoConsultaAprazaClick();
    });
}
