// The request screen's tab "Pedidos Anteriores": the filters and the list of earlier requests.

#include "requests/TCad_PVWindow.h"

#include "base/ControleDeErro.h"
#include "core/FuncoesData.h"
#include "requests/TCad_PV.h"
#include "ui/DBGrid.h"
#include "ui/FuncoesTela.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Builds the tab that filters and lists earlier requests and connects it to the request logic. The
// controls start from the logic object's filter, and the update button copies them back before the
// list is read again. Title clicks reorder through the same filter, so they work with the values
// last stored there. A double click shows the chosen request and returns to the first page. The
// handlers keep a reference to the logic object, which must outlive the widgets.
QLabel *rotulo(const char *texto, QWidget *pai)
{
    return new QLabel(QString::fromUtf8(texto), pai);
}

} // namespace

QWidget *TCad_PVWindow::montaLista(QWidget *pai)
{
    TCad_PV &l = *m_logica;
    auto *aba = new QGroupBox(QStringLiteral("Lista de Pedidos"), pai);
    auto *intervalo = new QComboBox(aba);
    intervalo->addItems(TextosIntervalo());
    // No interval is preselected, because the dates shown come from the filter and need not match
    // one of the presets.
    intervalo->setCurrentIndex(-1);
    auto *de = new QDateEdit(l.Filtro.de, aba);
    de->setObjectName(QStringLiteral("ListaDe"));
    auto *ate = new QDateEdit(l.Filtro.ate, aba);
    ate->setObjectName(QStringLiteral("ListaAte"));
    for (QDateEdit *d : {de, ate}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    auto *atendimento = new QLineEdit(aba);
    atendimento->setObjectName(QStringLiteral("ListaAtendimento"));
    atendimento->setMaximumWidth(100);
    auto *status = new QComboBox(aba);
    status->setObjectName(QStringLiteral("ListaStatus"));
    status->addItems({QStringLiteral("Autorizado"), QStringLiteral("Não Autorizado"), QStringLiteral("Todos")});
    // The positions 0, 1 and 2 must stay in step with the texts added above and with the reading
    // back in the update handler. Reordering the texts alone would silently swap the filters.
    status->setCurrentIndex(l.Filtro.status == TCad_PV::Status::Autorizado      ? 0
                            : l.Filtro.status == TCad_PV::Status::NaoAutorizado ? 1
                                                                                : 2);
    auto *confirmado = new QComboBox(aba);
    confirmado->setObjectName(QStringLiteral("ListaConfirmado"));
    confirmado->addItems({QStringLiteral("Confirmado"), QStringLiteral("Não Confirmado"), QStringLiteral("Todos")});
    confirmado->setCurrentIndex(l.Filtro.confirmado == TCad_PV::Confirmacao::Confirmado      ? 0
                                : l.Filtro.confirmado == TCad_PV::Confirmacao::NaoConfirmado ? 1
                                                                                             : 2);
    auto *atualizar = new QPushButton(QStringLiteral("Atualizar"), aba);
    atualizar->setObjectName(QStringLiteral("BotaoAtualizar"));
    auto *autorizar = new QPushButton(QStringLiteral("Autorizar Solicitação"), aba);
    autorizar->setObjectName(QStringLiteral("BotaoAutorizar"));
    // The right to sign is read once, when the tab is built; a later change of the flag does not
    // show or hide the button.
    autorizar->setVisible(l.AssinaSolicitacao);
    connect(autorizar, &QPushButton::clicked, this, [&l] { ::protege([&l] { l.AutorizarSolicitacao(); }); });
    auto *grade = new DBGrid(aba);
    grade->setObjectName(QStringLiteral("DBGridLista"));
    grade->setReadOnly(true);
    grade->setDataset(&l.Lista);
    QStringList colunas{QStringLiteral("NUMERO"),    QStringLiteral("DATA"),     QStringLiteral("DATAENTREGA"),
                        QStringLiteral("CODIGOINT"), QStringLiteral("HORA"),     QStringLiteral("IMPRESSO"),
                        QStringLiteral("NOTASAIDA"), QStringLiteral("TRATAMENTO"), QStringLiteral("ESTOQUE"),
                        QStringLiteral("PRESCRICAO"), QStringLiteral("CCUSTO"),  QStringLiteral("A_NOME"),
                        QStringLiteral("ASS_GERENTE")};
    if (!l.ColunasAtendimentoVisiveis)
        for (const char *c : {"CODIGOINT", "TRATAMENTO", "PRESCRICAO"})
            colunas.removeAll(QLatin1String(c));
    // The attendance columns are removed before this call, so the grid and the title-click handler
    // below work from the same column list.
    grade->setColumns(colunas);
    PintaGradeZebrada(*grade);

    auto *topo = new QHBoxLayout;
    auto *periodo = new QGroupBox(QStringLiteral(" Intervalo de Data "), aba);
    auto *lp = new QHBoxLayout(periodo);
    lp->addWidget(intervalo);
    lp->addWidget(rotulo("De", periodo));
    lp->addWidget(de);
    lp->addWidget(rotulo("Ate", periodo));
    lp->addWidget(ate);
    topo->addWidget(periodo);
    auto *rotuloAtendimento = rotulo("Atendimento", aba);
    rotuloAtendimento->setVisible(l.ColunasAtendimentoVisiveis);
    atendimento->setVisible(l.ColunasAtendimentoVisiveis);
    for (QWidget *w : std::initializer_list<QWidget *>{rotuloAtendimento, atendimento, rotulo("Status", aba), status,
                                                        rotulo("Confirmado", aba), confirmado, atualizar, autorizar})
        topo->addWidget(w);
    topo->addStretch(1);
    auto *la = new QVBoxLayout(aba);
    la->addLayout(topo);
    la->addWidget(grade, 1);

    // activated answers to the user's choice, even of the entry already selected, so picking it
    // again resets the dates. The dates go into the filter at once, but the list is not read until
    // an update or a title click.
    connect(intervalo, &QComboBox::activated, this, [=, &l](int i) {
        l.IntervaloLista(i);
        de->setDate(l.Filtro.de);
        ate->setDate(l.Filtro.ate);
    });
    connect(atualizar, &QPushButton::clicked, this, [=, &l] {
        ::protege([=, &l] {
            // Status, confirmation, attendance and hand-typed dates reach the filter only here. A
            // title click before an update therefore still sorts by the former values.
            l.Filtro.de = de->date();
            l.Filtro.ate = ate->date();
            l.Filtro.atendimento = atendimento->text();
            l.Filtro.status = status->currentIndex() == 0   ? TCad_PV::Status::Autorizado
                              : status->currentIndex() == 1 ? TCad_PV::Status::NaoAutorizado
                                                            : TCad_PV::Status::Todos;
            l.Filtro.confirmado = confirmado->currentIndex() == 0   ? TCad_PV::Confirmacao::Confirmado
                                  : confirmado->currentIndex() == 1 ? TCad_PV::Confirmacao::NaoConfirmado
                                                                    : TCad_PV::Confirmacao::Todos;
            l.AbreLista();
        });
    });
    connect(grade->horizontalHeader(), &QHeaderView::sectionClicked, this, [=, &l](int coluna) {
        ::protege([=, &l] {
            // The position is looked up in the reduced list captured by value: with the attendance
            // columns removed, position 3 is HORA, otherwise CODIGOINT. The range check covers
            // clicks that name no column.
            if (coluna >= 0 && coluna < colunas.size())
                l.OrdenaLista(colunas.at(coluna));
        });
    });
    // The clicked cell's index is not used; MostraDaLista reads the number from the current row of
    // Lista.
    connect(grade, &QAbstractItemView::doubleClicked, this, [this] {
        ::protege([this] { m_logica->MostraDaLista(); });
        m_paginas->setCurrentIndex(0);
        m_itens->setCurrentIndex(0);
    });
    return aba;
}
