// The exit screen's request box and viewer button, and its tabs "Lista Pedidos" and "Itens
// Pendentes".

#include "issuing/TCad_SaidaWindow.h"

#include "base/ControleDeErro.h"
#include "core/FuncoesData.h"
#include "data/Dataset.h"
#include "documento/CabecalhoDocumentoWindow.h"
#include "documento/ListasDocumento.h"
#include "issuing/TCad_Saida.h"
#include "ui/DBGrid.h"
#include "ui/FuncoesTela.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The parent owns the box, so callers never delete it.
QDateEdit *caixaData(const QDate &d, QWidget *pai, const QString &nome)
{
    auto *e = new QDateEdit(d, pai);
    e->setObjectName(nome);
    e->setCalendarPopup(true);
    e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return e;
}

// The two dates of a period entry ("Hoje" ... "Ultimos 30 dias").
std::pair<QDate, QDate> periodo(int i)
{
    // Read once, so that both ends of a period come from the same day even when the call falls on
    // midnight.
    const QDate hoje = QDate::currentDate();
    switch (i) {
    case 1: return {hoje.addDays(-1), hoje.addDays(-1)};
    // Both ends count, so seven days back to today covers eight dates; the 30-day entry likewise
    // covers 31.
    case 2: return {hoje.addDays(-7), hoje};
    case 3: return {QDate(hoje.year(), hoje.month(), 1), hoje};
    case 4: {
        // Starting from the first of the month avoids trouble with month lengths. On 15/03/2024
        // this gives 01/02/2024, and one month on less one day gives 29/02/2024.
        const QDate inicio = QDate(hoje.year(), hoje.month(), 1).addMonths(-1);
        return {inicio, inicio.addMonths(1).addDays(-1)};
    }
    case 5: return {hoje.addDays(-30), hoje};
    // Entry 0 lands here too, as does an index outside the list: both mean today only.
    default: return {hoje, hoje};
    }
}

// A field the dataset does not have is passed over without an error, so a title can only take
// effect once the fields exist; the callers run this after loading. The titles are UTF-8 literals
// with accents, hence fromUtf8.
void titulos(Dataset &ds, std::initializer_list<std::pair<const char *, const char *>> nomes)
{
    for (const auto &[campo, titulo] : nomes)
        if (Field *f = ds.findField(QLatin1String(campo)))
            f->setDisplayLabel(QString::fromUtf8(titulo));
}

} // namespace

// Connects the request logic to the screen: it places the request box and its button on the
// header, gives the logic the callbacks through which it reaches the widgets, keeps the box in
// step with the exit's dataset, and adds the two tabs. m_logica and m_ficha must exist before the
// call.
void TCad_SaidaWindow::instalaPedidos(QTabWidget *paginas, QWidget *ficha)
{
    TCad_Saida &l = *m_logica;
    PedidosSaida &p = l.Pedidos;
    m_pedido = m_ficha->caixa(QStringLiteral("PEDIDO"));
    m_mostraPedido = new QPushButton(QStringLiteral("..."), m_ficha);
    m_mostraPedido->setObjectName(QStringLiteral("SpeedButton2"));
    m_mostraPedido->setToolTip(QStringLiteral("Mostrar Pedido"));
    m_mostraPedido->setMaximumWidth(28);
    m_ficha->grade()->addWidget(m_mostraPedido, 0, 4, Qt::AlignBottom);
    // The header's pop-up shows the request in the viewer without its buttons: a look only.
    auto *mostarPedido = new QAction(QStringLiteral("Mostar Pedido"), m_ficha);
    mostarPedido->setObjectName(QStringLiteral("MostarPedido1"));
    m_ficha->addAction(mostarPedido);
    // With this policy Qt builds the pop-up from the actions added to the widget, so it works only
    // together with addAction above.
    m_ficha->setContextMenuPolicy(Qt::ActionsContextMenu);
    connect(mostarPedido, &QAction::triggered, this, [this] { ::protege([this] { mostraPedidoDaSaida(false); }); });

    // When no viewer has been set the answer is true, so the logic carries on as if the request
    // had been shown and accepted.
    p.VisualizaPedido = [this](qint64 numero, bool autoriza, bool somenteLeitura) {
        return mostraPedido ? mostraPedido(this, numero, autoriza, somenteLeitura, true) : true;
    };
    p.FocaPedido = [this] { m_pedido->setFocus(); };
    p.FocaData = [this] {
        // Looked up at each call and not kept; if the header has no such box, the focus stays
        // where it is.
        if (QWidget *d = m_ficha->findChild<QWidget *>(QStringLiteral("w_Data")))
            d->setFocus();
    };
    p.MostraPaginaSaida = [paginas, ficha] { paginas->setCurrentWidget(ficha); };
    // Brings the screen to the user's attention even when it is minimised: the two show calls
    // restore it, then it is raised and activated. It ends at normal size, also when it was
    // maximised before.
    p.AvisaNovoPedido = [this] {
        QApplication::beep();
        if (QWidget *principal = window()) {
            principal->showMaximized();
            principal->showNormal();
            principal->raise();
            principal->activateWindow();
        }
    };

    Dataset &cab = l.Saida1;
    // The one place that sets the request box, its button and the menu action from the current
    // exit. It sets everything afresh on each call, so it does not matter which signal calls it or
    // how often.
    const auto mostra = [this, &cab, mostarPedido] {
        const bool novo = cab.state() == Dataset::State::Insert;
        // The request number can be typed only while a new exit is being entered; on a stored exit
        // it is for reading.
        m_pedido->setReadOnly(!novo);
        // The field is read only with a row present; otherwise v stays null, which empties the box
        // and disables the button.
        const QVariant v = cab.active() && !cab.isEmpty() ? cab.fieldByName("PEDIDO").value() : QVariant();
        // While the user is typing in a new exit the text is left alone, or a signal from the
        // dataset would overwrite the half-typed number. A stored 0 is shown as empty, because it
        // means no request.
        if (!m_pedido->hasFocus() || !novo)
            m_pedido->setText(v.isNull() || v.toLongLong() == 0 ? QString() : v.toString());
        m_mostraPedido->setEnabled(!v.isNull() && v.toLongLong() != 0);
        mostarPedido->setEnabled(m_mostraPedido->isEnabled());
    };
    // The exit can change by state, by moving to another row, by an edit of the row or by a
    // reload, so all four signals lead to the same refresh.
    connect(&cab, &Dataset::stateChanged, this, mostra);
    connect(&cab, &Dataset::currentRowChanged, this, mostra);
    connect(&cab, &Dataset::rowChanged, this, mostra);
    connect(&cab, &Dataset::reset, this, mostra);
    // editingFinished comes on Enter and also when the box loses focus, so it fires on existing
    // exits as well; the test lets only a new exit reach the logic.
    connect(m_pedido, &QLineEdit::editingFinished, this, [this, &cab] {
        if (cab.state() != Dataset::State::Insert || m_pedido->isReadOnly())
            return;
        // Copied first, since the logic may change the exit while it handles the number, and the
        // refresh above may then rewrite the box.
        const QString texto = m_pedido->text();
        ::protege([this, texto] { m_logica->Pedidos.DigitaPedido(texto); });
    });
    connect(m_mostraPedido, &QPushButton::clicked, this, [this] { ::protege([this] { mostraPedidoDaSaida(true); }); });
    // The signals report changes only, so the starting state has to be set by hand.
    mostra();

    paginas->addTab(montaListaPedidos(paginas, ficha), QStringLiteral("Lista Pedidos"));
    paginas->addTab(montaPendentes(paginas, ficha), QStringLiteral("Itens Pendentes"));
}

// Opens the viewer for the current exit's request, always without authorising and read-only;
// botoes alone separates the "..." button from the pop-up entry. With no request or no viewer set,
// nothing happens.
void TCad_SaidaWindow::mostraPedidoDaSaida(bool botoes)
{
    const Field &f = m_logica->Saida1.fieldByName("PEDIDO");
    if (!f.isNull() && f.asLargeInt() != 0 && mostraPedido)
        mostraPedido(this, f.asLargeInt(), false, true, botoes);
}

// Builds the tab and connects it, but loads nothing: the list is read when the tab is shown or
// Atualizar is pressed. The filter widgets are copied into FiltroPedido just before each of those
// loads, so changing one has no effect until then.
QWidget *TCad_SaidaWindow::montaListaPedidos(QTabWidget *paginas, QWidget *)
{
    PedidosSaida &l = m_logica->Pedidos;
    auto *aba = new QWidget(paginas);
    aba->setObjectName(QStringLiteral("TabSheet4"));
    auto *intervalo = new QComboBox(aba);
    // The order of these texts must match the case numbers in periodo, which receives the chosen
    // index.
    intervalo->addItems(TextosIntervalo());
    auto *de = caixaData(l.FiltroPedido.de, aba, QStringLiteral("PedidosDe"));
    auto *ate = caixaData(l.FiltroPedido.ate, aba, QStringLiteral("PedidosAte"));
    auto *todosEstoques = new QCheckBox(QStringLiteral("Todos os Estoques"), aba);
    todosEstoques->setObjectName(QStringLiteral("w_Estoque"));
    auto *impresso = new QComboBox(aba);
    impresso->setObjectName(QStringLiteral("w_Todos"));
    impresso->addItems({QStringLiteral("Impresso"), QStringLiteral("Não Impresso"), QStringLiteral("Todos")});
    auto *autorizacao = new QComboBox(aba);
    autorizacao->setObjectName(QStringLiteral("w_Autorizacao"));
    autorizacao->addItems({QStringLiteral("Autorizado"), QStringLiteral("Não Autorizado"), QStringLiteral("Todos")});
    autorizacao->setCurrentIndex(2);
    auto *porCCusto = new QCheckBox(QStringLiteral("Centro Custo"), aba);
    porCCusto->setObjectName(QStringLiteral("cbCCusto"));
    auto *ccusto = new QLineEdit(aba);
    ccusto->setObjectName(QStringLiteral("PedidosCCusto"));
    ccusto->setMaximumWidth(70);
    // Matches the unticked check box beside it; the connection further down acts only when the
    // tick changes.
    ccusto->setEnabled(false);
    auto *automatico = new QCheckBox(QStringLiteral("Refresh Automático"), aba);
    automatico->setObjectName(QStringLiteral("cbAuto"));
    // Ticked before the signal is connected, so building the tab does not start the refresh; that
    // happens when the tab is shown.
    automatico->setChecked(true);
    auto *atualizar = new QPushButton(QStringLiteral("Atualizar"), aba);
    atualizar->setObjectName(QStringLiteral("UpdatePedido"));
    atualizar->setShortcut(Qt::Key_F5);
    auto *imprimir = new QPushButton(QStringLiteral("Imprimir"), aba);
    imprimir->setObjectName(QStringLiteral("BitBtn4"));

    auto *grade = new DBGrid(aba);
    grade->setObjectName(QStringLiteral("DBGrid3"));
    grade->setReadOnly(true);
    grade->setDataset(&l.ListaPedido);
    grade->setColumns({QStringLiteral("NUMERO"), QStringLiteral("DATA"), QStringLiteral("HORA"), QStringLiteral("URGENCIA"),
                       QStringLiteral("CCUSTO"), QStringLiteral("NOMECCUSTO"), QStringLiteral("CODIGOINT"),
                       QStringLiteral("PACIENTE"), QStringLiteral("MOTIVOALTA"), QStringLiteral("ESTOQUE"),
                       QStringLiteral("IMPRESSO"), QStringLiteral("ASS_GERENTE"), QStringLiteral("USUARIO")});
    PintaGradeZebrada(*grade);
    auto *itens = new DBGrid(aba);
    itens->setObjectName(QStringLiteral("DBGridItensPedido"));
    itens->setReadOnly(true);
    itens->setDataset(&l.ItensPedido);
    itens->setColumns({QStringLiteral("CODIGO"), QStringLiteral("A_NOME"), QStringLiteral("QUANTIDADE"),
                       QStringLiteral("AUTORIZADO")});
    auto *kits = new DBGrid(aba);
    kits->setObjectName(QStringLiteral("DBGridKitsPedido"));
    kits->setReadOnly(true);
    kits->setDataset(&l.KitsPedido);
    kits->setColumns({QStringLiteral("KIT"), QStringLiteral("NOMEKIT"), QStringLiteral("QUANTIDADE")});

    // The filters in two rows: in one they ask for more than a 1280-pixel display gives the
    // whole screen.
    auto *topo = new QHBoxLayout;
    // The labels are created inside the list and have no variable; aba owns them. The order here
    // is the order on screen.
    for (QWidget *w : std::initializer_list<QWidget *>{intervalo, new QLabel(QStringLiteral("De"), aba), de,
                                                        new QLabel(QStringLiteral("Até"), aba), ate, todosEstoques,
                                                        new QLabel(QStringLiteral("Impresso"), aba), impresso})
        topo->addWidget(w);
    topo->addStretch(1);
    auto *topo2 = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{new QLabel(QStringLiteral("Autorização"), aba), autorizacao,
                                                        porCCusto, ccusto, automatico, atualizar, imprimir})
        topo2->addWidget(w);
    topo2->addStretch(1);
    auto *baixo = new QHBoxLayout;
    baixo->addWidget(itens, 2);
    baixo->addWidget(kits, 1);
    auto *la = new QVBoxLayout(aba);
    la->addLayout(topo);
    la->addLayout(topo2);
    la->addWidget(grade, 3);
    la->addLayout(baixo, 1);

    // The widget pointers are captured by value because the handlers run long after this function
    // has returned; l refers to the logic's own object, which outlives the call.
    const auto filtro = [=, &l] {
        PedidosSaida::FiltroPedidos &f = l.FiltroPedido;
        using F = PedidosSaida::FiltroPedidos;
        f.de = de->date();
        f.ate = ate->date();
        f.todosEstoques = todosEstoques->isChecked();
        // Position 0 is the first choice, 1 its opposite, and anything else means no restriction.
        f.impresso = impresso->currentIndex() == 0 ? F::Impresso::Sim
                     : impresso->currentIndex() == 1 ? F::Impresso::Nao
                                                     : F::Impresso::Todos;
        f.autorizacao = autorizacao->currentIndex() == 0 ? F::Autorizacao::Autorizado
                        : autorizacao->currentIndex() == 1 ? F::Autorizacao::NaoAutorizado
                                                           : F::Autorizacao::Todos;
        f.porCCusto = porCCusto->isChecked();
        // An empty or non-numeric text gives 0; the tick goes over separately in porCCusto.
        f.ccusto = ccusto->text().trimmed().toLongLong();
    };
    const auto titulosLista = [&l] {
        titulos(l.ListaPedido, {{"NUMERO", "Pedido"}, {"DATA", "Data"}, {"HORA", "Hora"}, {"URGENCIA", "Urgente"},
                                {"CCUSTO", "C. Custo"}, {"NOMECCUSTO", "Centro de Custo"}, {"CODIGOINT", "Atendimento"},
                                {"PACIENTE", "Paciente"}, {"MOTIVOALTA", "Motivo Alta"}, {"ESTOQUE", "Estoque"},
                                {"IMPRESSO", "Impresso"}, {"ASS_GERENTE", "Autorizado"}, {"USUARIO", "Usuário"}});
        titulos(l.ItensPedido, {{"CODIGO", "Código"}, {"A_NOME", "Produto"}, {"QUANTIDADE", "Quantidade"},
                                {"AUTORIZADO", "Autorizado"}});
        titulos(l.KitsPedido, {{"KIT", "Kit"}, {"NOMEKIT", "Nome do Kit"}, {"QUANTIDADE", "Quantidade"}});
    };
    // activated fires for the user's choice only. It just fills in the two dates, which can still
    // be changed by hand before loading.
    connect(intervalo, &QComboBox::activated, this, [=](int i) {
        const auto [d1, d2] = periodo(i);
        de->setDate(d1);
        ate->setDate(d2);
    });
    connect(porCCusto, &QCheckBox::toggled, ccusto, &QWidget::setEnabled);
    // The order matters: the filter is copied before the list is read, and the titles are set once
    // the datasets have their fields.
    connect(atualizar, &QPushButton::clicked, this, [=, &l] {
        ::protege([=, &l] {
            filtro();
            l.AbreListaPedido();
            titulosLista();
        });
    });
    connect(automatico, &QCheckBox::toggled, this, [&l](bool v) { l.cbAutoClick(v); });
    connect(paginas, &QTabWidget::currentChanged, this, [=, &l](int i) {
        // On any other tab the automatic refresh is switched off, so the list is not reloaded out
        // of sight. The check box keeps its tick, and coming back to this tab restores the refresh
        // from it.
        if (paginas->widget(i) != aba) {
            l.cbAutoClick(false);
            return;
        }
        ::protege([=, &l] {
            filtro();
            l.TabSheet4Show();
            l.cbAutoClick(automatico->isChecked());
            titulosLista();
        });
    });
    connect(grade, &QAbstractItemView::doubleClicked, this, [&l] { ::protege([&l] { l.DBGrid3DblClick(); }); });
    connect(imprimir, &QPushButton::clicked, this, [this, &l] {
        // Printing needs an open list with a row in it and a print function that has been set;
        // otherwise the button does nothing.
        if (!l.ListaPedido.active() || l.ListaPedido.isEmpty() || !imprimePedido)
            return;
        const qint64 numero = l.ListaPedido.fieldByName("NUMERO").asLargeInt();
        ::protege([this, numero] { imprimePedido(this, numero); });
    });
    return aba;
}

// Builds the tab for pending items. Unlike the request list, it is not loaded when the tab is
// shown: here only the Atualizar button starts the query.
QWidget *TCad_SaidaWindow::montaPendentes(QTabWidget *paginas, QWidget *)
{
    PedidosSaida &l = m_logica->Pedidos;
    auto *aba = new QWidget(paginas);
    aba->setObjectName(QStringLiteral("TabSheetPendentes"));
    auto *de = caixaData(l.FiltroPendente.de, aba, QStringLiteral("PendentesDe"));
    auto *ate = caixaData(l.FiltroPendente.ate, aba, QStringLiteral("PendentesAte"));
    auto *porCCusto = new QCheckBox(QStringLiteral("Centro de Custo"), aba);
    porCCusto->setObjectName(QStringLiteral("CheckBox6"));
    auto *ccusto = new QLineEdit(aba);
    ccusto->setObjectName(QStringLiteral("Edit2"));
    ccusto->setMaximumWidth(70);
    auto *nomesCCusto = new QComboBox(aba);
    nomesCCusto->setObjectName(QStringLiteral("dbccusto_pendentes"));
    nomesCCusto->setMinimumWidth(220);
    // The pending list runs on the stock database, where the cost centres are.
    for (const ItemLista &c : CentrosCustoAtivos(l.Pendentes.transaction()))
        nomesCCusto->addItem(c.nome, c.codigo);
    // A combo box selects its first entry as soon as one is added; clearing it keeps it from
    // showing a cost centre while the code box is empty.
    nomesCCusto->setCurrentIndex(-1);
    // The filter reads the code box alone, so choosing a name writes its code there. It works one
    // way: a typed code does not move the name list.
    connect(nomesCCusto, &QComboBox::activated, ccusto,
            [ccusto, nomesCCusto](int i) { ccusto->setText(nomesCCusto->itemData(i).toString()); });
    auto *porItem = new QCheckBox(QStringLiteral("Item"), aba);
    porItem->setObjectName(QStringLiteral("CheckBox8"));
    auto *item = new QLineEdit(aba);
    item->setObjectName(QStringLiteral("Edit3"));
    item->setMaximumWidth(90);
    // F1 in the item box: the product lookup.
    m_itemPendente = item;
    item->installEventFilter(this);
    auto *dispensados = new QCheckBox(QStringLiteral("Dispensados"), aba);
    dispensados->setObjectName(QStringLiteral("CheckBox9"));
    auto *atualizar = new QPushButton(QStringLiteral("Atualizar"), aba);
    atualizar->setObjectName(QStringLiteral("BitBtn6"));
    auto *grade = new DBGrid(aba);
    grade->setObjectName(QStringLiteral("DBGrid5"));
    grade->setReadOnly(true);
    grade->setDataset(&l.Pendentes);
    grade->setColumns({QStringLiteral("INDICE"), QStringLiteral("PEDIDO"), QStringLiteral("ITEM"), QStringLiteral("A_NOME"),
                       QStringLiteral("QTDPEDIDO"), QStringLiteral("CCUSTO"), QStringLiteral("NOMECCUSTO"),
                       QStringLiteral("DATASINC"), QStringLiteral("DISPENSADO"), QStringLiteral("DATA_DISP"),
                       QStringLiteral("CODIGOINT"), QStringLiteral("TRATAMENTO")});
    PintaGradeZebrada(*grade);

    auto *topo = new QHBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{new QLabel(QStringLiteral("De"), aba), de,
                                                        new QLabel(QStringLiteral("Até"), aba), ate, porCCusto, ccusto,
                                                        nomesCCusto, porItem, item, dispensados, atualizar})
        topo->addWidget(w);
    topo->addStretch(1);
    auto *la = new QVBoxLayout(aba);
    la->addLayout(topo);
    la->addWidget(grade, 1);

    // Copies the widgets into FiltroPendente, runs the query and then sets the titles, in that
    // order. Cost centre and item go over as the typed text, not as numbers, and their ticks go
    // separately, so unticking leaves the text in place for later.
    const auto carrega = [=, &l] {
        ::protege([=, &l] {
            PedidosSaida::FiltroPendentes &f = l.FiltroPendente;
            f.de = de->date();
            f.ate = ate->date();
            f.porCCusto = porCCusto->isChecked();
            f.ccusto = ccusto->text();
            f.porItem = porItem->isChecked();
            f.item = item->text();
            f.dispensados = dispensados->isChecked();
            l.BitBtn6Click();
            titulos(l.Pendentes, {{"INDICE", "Registro"}, {"PEDIDO", "nº Pedido"}, {"ITEM", "Cod Item"},
                                  {"A_NOME", "Descrição"}, {"QTDPEDIDO", "Qtde Pedido"}, {"CCUSTO", "C. Custo"},
                                  {"NOMECCUSTO", "Descrição do Centro de Custo"}, {"DATASINC", "Data"},
                                  {"DISPENSADO", "Dispensado?"}, {"DATA_DISP", "Data Dispensa"}, {"CODIGOINT", "CPS"},
                                  {"TRATAMENTO", "Tratamento"}});
        });
    };
    connect(atualizar, &QPushButton::clicked, this, carrega);
    // The double click goes to the exit logic itself and not to its request part, which handles
    // the double click on the other tab.
    connect(grade, &QAbstractItemView::doubleClicked, this, [this] { ::protege([this] { m_logica->DBGrid5DblClick(); }); });
    return aba;
}
