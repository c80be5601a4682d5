// The request screen's tabs "Prescrição Médica" and "Aprazamento", and the "Busca pela
// Prescrição" button of the request tab. Rules live in TCad_PV (TCad_PVPrescricao.cpp,
// TCad_PVAprazamento.cpp) and AprazamentoPrescricao.

#include "requests/TCad_PVWindow.h"

#include "base/ControleDeErro.h"
#include "core/FuncoesData.h"
#include "data/Dataset.h"
#include "documento/AprazamentoPrescricao.h"
#include "documento/AprazamentoWindow.h"
#include "documento/PeriodoPrescricaoWindow.h"
#include "reportkit/RelatoriosPrescricao.h"
#include "requests/TCad_PV.h"
#include "ui/DBGrid.h"
#include "ui/FuncoesTela.h"
#include "ui/ListaComTodos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// Adds the two tabs and the search button. It must run after montaPedido(), because it uses the
// item tabs and the row of the go-to button. The handlers hold a reference to the logic object, so
// these widgets have to be deleted before it, as prepara() does.
void TCad_PVWindow::instalaPrescricao()
{
    TCad_PV &l = *m_logica;
    auto *aba = new QWidget(m_paginas);
    aba->setObjectName(QStringLiteral("TabSheetPrescricao"));

    // p ends with this method; the later handlers copy the widget pointers taken from it, not p
    // itself.
    PeriodoPrescricaoWindow p(aba, "ComboBox1", l.FiltroPrescricao.de, l.FiltroPrescricao.ate, true);
    QDateEdit *inicio = p.inicio, *fim = p.fim;

    auto *estado = new QGroupBox(QStringLiteral("Estado"), aba);
    estado->setObjectName(QStringLiteral("w_Estado"));
    auto *naoDispensadas = new QRadioButton(QStringLiteral("Não Dispensadas"), estado);
    naoDispensadas->setChecked(true);
    auto *todas = new QRadioButton(QStringLiteral("Todas"), estado);
    auto *le = new QVBoxLayout(estado);
    le->addWidget(naoDispensadas);
    le->addWidget(todas);
    auto *tipo = new QGroupBox(QStringLiteral("Tipo"), aba);
    tipo->setObjectName(QStringLiteral("w_Tipo"));
    auto *tipoTodos = new QRadioButton(QStringLiteral("Todos"), tipo);
    tipoTodos->setChecked(true);
    auto *internamento = new QRadioButton(QStringLiteral("Internamento"), tipo);
    auto *emergencia = new QRadioButton(QStringLiteral("Emergência"), tipo);
    auto *lt = new QVBoxLayout(tipo);
    for (QWidget *w : std::initializer_list<QWidget *>{tipoTodos, internamento, emergencia})
        lt->addWidget(w);

    auto *alas = new ListaComTodos(QStringLiteral(" Selecione a Ala  "), QStringLiteral("TodasAlas1"),
                                   QStringLiteral("clbTipo2"), 90, aba);
    // The ward choice belongs to Internamento alone and stays hidden until that type is picked.
    alas->setVisible(false);

    p.CriaBotoes("CheckBox2", [&l](bool direto) { l.w_ImprimeClick(direto); });
    QPushButton *processa = p.processa;

    auto *lista = new DBGrid(aba);
    lista->setObjectName(QStringLiteral("DbAltGrid2"));
    lista->setReadOnly(true);
    lista->setDataset(&l.NotaMed);
    lista->setColumns({QStringLiteral("A_NOTAMED"), QStringLiteral("PARCELA"), QStringLiteral("CODIGOCPS"), QStringLiteral("NOMEPACIENTE"),
                       QStringLiteral("DATAHORA"), QStringLiteral("A_NOME"), QStringLiteral("TIPO"), QStringLiteral("NUMEROREF"),
                       QStringLiteral("IMPRESSO")});
    PintaGradeZebrada(*lista);
    auto *caixaLista = new QGroupBox(QStringLiteral("Lista de Prescrições"), aba);
    (new QVBoxLayout(caixaLista))->addWidget(lista);
    auto *obs = new QGroupBox(QStringLiteral("Observação"), aba);
    auto *memo = new QPlainTextEdit(
        QStringLiteral("Lista de prescrição Principal, medicamentos incluidos após somente em prescrição de intercorrência"), obs);
    memo->setObjectName(QStringLiteral("Memo1"));
    memo->setReadOnly(true);
    memo->setMaximumHeight(50);
    (new QVBoxLayout(obs))->addWidget(memo);

    auto *topo = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{p.periodo, estado, tipo, alas})
        topo->addWidget(w);
    topo->addStretch(1);
    auto *botoes = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{processa, p.imprime, p.direto})
        botoes->addWidget(w);
    botoes->addStretch(1);
    auto *lv = new QVBoxLayout(aba);
    lv->addLayout(topo);
    lv->addLayout(botoes);
    lv->addWidget(caixaLista, 1);
    lv->addWidget(obs);

    // The one place in this method where the widgets are copied into FiltroPrescricao. The list's
    // queries read that copy, so a change on screen counts only after this has run.
    const auto filtro = [=, &l] {
        TCad_PV::FiltroPrescricoes &f = l.FiltroPrescricao;
        f.de = inicio->date();
        f.ate = fim->date();
        f.naoDispensadas = naoDispensadas->isChecked();
        f.tipo = internamento->isChecked()  ? TCad_PV::FiltroPrescricoes::Tipo::Internamento
                 : emergencia->isChecked() ? TCad_PV::FiltroPrescricoes::Tipo::Emergencia
                                           : TCad_PV::FiltroPrescricoes::Tipo::Todos;
        f.todasAlas = alas->todosMarcado();
        f.alas = alas->marcados();
    };
    // The filter is stored first, since w_ProcessaClick() takes no arguments and reads it from the
    // logic. Both run inside protege, so a failed query does not leave the slot as an exception.
    const auto processar = [=, &l] {
        ::protege([=, &l] {
            filtro();
            l.w_ProcessaClick();
        });
    };
    // Takes the place of the printer without a parent that the logic installed for itself.
    l.ImprimeFicha = [this](const RelatoriosPrescricao::PedidoPrescricao &p) { return RelatoriosPrescricao::Imprime(p, this); };
    // clicked comes once for the user's choice, whereas toggled would come both for the button
    // left and for the one chosen and run the query twice.
    for (QRadioButton *r : {naoDispensadas, todas, tipoTodos, emergencia})
        connect(r, &QRadioButton::clicked, this, processar);
    // toggled is needed here to notice Internamento being left through another button. Going back
    // to all wards keeps a hidden choice from filtering the list. Qt sends toggled before clicked,
    // so the reset is done when the other button's query reads the filter.
    connect(internamento, &QRadioButton::toggled, this, [=](bool v) {
        alas->setVisible(v);
        if (!v)
            alas->todos()->setChecked(true);
    });
    connect(internamento, &QRadioButton::clicked, this, processar);
    connect(processa, &QPushButton::clicked, this, processar);
    // Index 0 is the request tab, which monta() adds first, and index 1 within it is the kits
    // grid, where a prescription's kit lines appear.
    const auto mostraKits = [this] {
        m_paginas->setCurrentIndex(0);
        if (m_itens)
            m_itens->setCurrentIndex(1);
    };
    connect(lista, &QAbstractItemView::doubleClicked, this, [=, &l] {
        ::protege([=, &l] {
            // 0 means that no request was made, and the user then stays on the list.
            if (l.DbAltGrid2DblClick() != 0)
                mostraKits();
        });
    });
    m_paginas->addTab(aba, QStringLiteral("Prescrição Médica"));

    AprazamentoWindow::Botoes b;
    b.consultar = QStringLiteral("&Consultar");
    b.itens = QStringLiteral("&Itens da Prescrição");
    b.gerar = QStringLiteral("&Gerar Pedido");
    b.colunaSaida = false;
    b.itensClick = [&l] { l.BitBtn9Click(); };
    // As with the list, the screen moves to the kits only when a request number comes back.
    b.gerarClick = [&l, mostraKits] {
        if (l.BitBtn10Click() != 0)
            mostraKits();
    };
    auto *apraza = new AprazamentoWindow(l.Aprazamento(), b, m_paginas);
    apraza->findChild<QWidget *>(QStringLiteral("DBGridAprasa"))->setObjectName(QStringLiteral("CheckDBGrid1"));
    m_paginas->addTab(apraza, QStringLiteral("Aprazamento"));

    // The wards are read when the tab is first shown, not while the window is being built. As the
    // test is whether the list is empty, a failed read is tried again the next time the tab is
    // opened.
    connect(m_paginas, &QTabWidget::currentChanged, this, [=, this, &l](int i) {
        if (m_paginas->widget(i) != aba)
            return;
        if (alas->vazia())
            ::protege([=, &l] {
                for (const auto &[codigo, nome] : l.Aprazamento().Alas1())
                    alas->acrescenta(codigo, nome);
            });
    });

    // "Busca pela Prescrição" beside the go-to button of the request tab.
    auto *busca = new QToolButton(m_irPara->parentWidget());
    busca->setObjectName(QStringLiteral("SpeedButton3"));
    busca->setText(QStringLiteral("Rx"));
    busca->setToolTip(QStringLiteral("Busca pela Prescrição"));
    // linha() put the go-to button in a row with a QHBoxLayout, so the cast succeeds and the new
    // button lands right after it, before the row's closing stretch.
    if (auto *hl = qobject_cast<QHBoxLayout *>(m_irPara->parentWidget()->layout()))
        hl->insertWidget(hl->indexOf(m_irPara) + 1, busca);
    connect(busca, &QToolButton::clicked, this, [&l] { ::protege([&l] { l.SpeedButton3Click(); }); });
}
