/*
 * Builds the dialog over a FiltroEstoqueMinimo: grids bound directly to the logic's five datasets,
 * and buttons, tabs and selection changes forwarded to its methods through ::protege(). The window
 * keeps no stock data itself; the period and margin boxes are its only input, and leCaixas()
 * copies them into the logic before a call that may filter. Showing the window loads the lists
 * through Abre(), and closing it passes through done(), which releases them. One instance can
 * serve many openings: daExecucao() creates it once and exibeSobre() reparents it to the calling
 * screen each time.
 */
#include "estoque/FiltroEstoqueMinimoWindow.h"

#include "base/ControleDeErro.h"
#include "estoque/FiltroEstoqueMinimo.h"
#include "ui/DBGrid.h"
#include "ui/TCheckDBGrid.h"
#include "ui/DatasetModel.h"
#include "ui/FuncoesTela.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Field names are plain ASCII, but the titles carry accents and so are decoded as UTF-8.
void titulos(Dataset &ds, std::initializer_list<std::pair<const char *, const char *>> t)
{
    for (const auto &[campo, titulo] : t)
        ds.addField(QLatin1String(campo)).setDisplayLabel(QString::fromUtf8(titulo));
}

QPushButton *botao(const char *texto, QWidget *pai)
{
    return new QPushButton(QString::fromUtf8(texto), pai);
}

} // namespace

// The boxes take Inicio, Final and Margem only here, so the logic must already hold its starting
// period when it is passed in. Signals are connected after the widgets are filled, so building the
// tabs triggers no loading.
FiltroEstoqueMinimoWindow::FiltroEstoqueMinimoWindow(FiltroEstoqueMinimo *logica, QWidget *parent)
    : QDialog(parent), m_logica(logica)
{
    setWindowTitle(QStringLiteral("Filtro de Estoque Minimo"));
    // The logic becomes a child object and is deleted with the window, so it must be created with
    // new and not deleted by the caller.
    m_logica->setParent(this);
    FiltroEstoqueMinimo &l = *m_logica;
    titulos(l.Classes, {{"CLASSE", "Codigo"}, {"NOME", "Nome"}});
    titulos(l.Grupos, {{"A_GRUPO", "Codigo"}, {"A_NOME", "Nome"}});
    titulos(l.PontoPedido, {{"PRODUTO", "Número"}, {"A_NOME", "Descrição"}, {"CLASSEABC", "ABC"},
                            {"RESUPRIMENTO", "P.P"}, {"SALDO", "Saldo"}, {"QUANTOCOMPRAR", "Comprar"},
                            {"MARCAPED", "Selecionar"}});
    titulos(l.TodasClasses, {{"PRODUTO", "Produto"}, {"A_NOME", "Descrição"}, {"NOMECLASSE", "Classe"},
                             {"RESUPRIMENTO", "P.P."}, {"SALDO", "Saldo"}, {"QUANTOCOMPRAR", "Comprar"},
                             {"MARCAPED", "Selecionar"}});
    // In this list PRODUTO is titled as the description and CODIGOMM as the code, while in the
    // other two PRODUTO is the number.
    titulos(l.Consumo, {{"CODIGOMM", "Cód"}, {"PRODUTO", "Descrição"}, {"ABC", "ABC"}, {"SALDO", "Saldo"},
                        {"CONSUMODIA", "Cons. Dia"}, {"ESTOQUEDIA", "Estoque Dia"}, {"CONSUMO", "Consumo"},
                        {"COMPRAPENDENTE", "Pendente"}, {"QUANTOCOMPRAR", "Comprar"}, {"MARCAPED", "OK"}});
    l.Consumo.addField(QStringLiteral("CONSUMODIA")).setDisplayFormat(QStringLiteral("0.00"));

    auto *principal = new QHBoxLayout;
    auto *esquerda = new QVBoxLayout;
    DBGrid *classes = lista(this, "DBGridClasses", l.Classes, {QStringLiteral("CLASSE"), QStringLiteral("NOME")});
    esquerda->addWidget(classes, 2);
    auto *grupo = new QGroupBox(QStringLiteral("Grupo"), this);
    auto *lg = new QVBoxLayout(grupo);
    DBGrid *grupos = lista(grupo, "DBGridGrupos", l.Grupos, {QStringLiteral("A_GRUPO"), QStringLiteral("A_NOME")});
    grupos->setToolTip(QStringLiteral("Duplo click para Selecionar"));
    auto *limpa = botao("Limpar Grupo", grupo);
    limpa->setObjectName(QStringLiteral("BotaoLimpaGrupo"));
    if (l.destino() == FiltroEstoqueMinimo::Destino::Cotacao)
        limpa->setToolTip(QStringLiteral("Limpar Fornecedor Selecionado"));
    lg->addWidget(grupos);
    lg->addWidget(limpa);
    esquerda->addWidget(grupo, 1);
    // Stretch 1 here against 3 for the tabs gives the left side about a quarter of the width, some
    // 250 of the initial 1000 pixels.
    principal->addLayout(esquerda, 1);

    m_abas = new QTabWidget(this);
    m_abas->setObjectName(QStringLiteral("PageControl1"));
    const QStringList colunasPP{QStringLiteral("PRODUTO"),  QStringLiteral("A_NOME"),        QStringLiteral("CLASSEABC"),
                                QStringLiteral("RESUPRIMENTO"), QStringLiteral("SALDO"), QStringLiteral("QUANTOCOMPRAR"),
                                QStringLiteral("MARCAPED")};
    DBGrid *pp = lista(m_abas, "DBGridPontoPedido", l.PontoPedido, colunasPP);
    // Tabs must be added in the order of the enum Aba, because currentChanged casts the tab index
    // straight to it: 0 is PontoPedido, 1 Consumo, 2 TodasClasses.
    m_abas->addTab(pp, QStringLiteral("P. Pedido"));

    auto *consumo = new QWidget(m_abas);
    auto *lc = new QVBoxLayout(consumo);
    m_inicio = new QLineEdit(l.Inicio, consumo);
    m_inicio->setObjectName(QStringLiteral("w_Inicio"));
    m_final = new QLineEdit(l.Final, consumo);
    m_final->setObjectName(QStringLiteral("w_Final"));
    m_margem = new QLineEdit(l.Margem, consumo);
    m_margem->setObjectName(QStringLiteral("w_Margem"));
    for (QLineEdit *e : {m_inicio, m_final, m_margem})
        e->setMaximumWidth(100);
    auto *filtrar = botao("&Filtrar", consumo);
    filtrar->setObjectName(QStringLiteral("BotaoFiltrar"));
    auto *topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Ínicio"), consumo));
    topo->addWidget(m_inicio);
    topo->addWidget(new QLabel(QStringLiteral("Final"), consumo));
    topo->addWidget(m_final);
    topo->addWidget(new QLabel(QStringLiteral("Margem Segurança"), consumo));
    topo->addWidget(m_margem);
    topo->addWidget(filtrar);
    topo->addStretch(1);
    lc->addLayout(topo);
    DBGrid *cons = lista(consumo, "DBGridConsumo", l.Consumo,
                         {QStringLiteral("CODIGOMM"), QStringLiteral("PRODUTO"), QStringLiteral("ABC"),
                          QStringLiteral("SALDO"), QStringLiteral("CONSUMODIA"), QStringLiteral("ESTOQUEDIA"),
                          QStringLiteral("CONSUMO"), QStringLiteral("COMPRAPENDENTE"), QStringLiteral("QUANTOCOMPRAR"),
                          QStringLiteral("MARCAPED")});
    lc->addWidget(cons, 1);
    m_abas->addTab(consumo, QStringLiteral("Consumo"));
    QStringList colunasTodas = colunasPP;
    // Replaces CLASSEABC by position, so a column inserted before it in colunasPP would make this
    // overwrite the wrong one.
    colunasTodas[2] = QStringLiteral("NOMECLASSE");
    DBGrid *todas = lista(m_abas, "DBGridTodas", l.TodasClasses, colunasTodas);
    m_abas->addTab(todas, QStringLiteral("PP de Todas as Classes"));
    principal->addWidget(m_abas, 3);

    auto *rodape = new QHBoxLayout;
    auto *marcar = botao("&Marcar Todos", this);
    auto *desmarcar = botao("&Desmarcar Todos", this);
    auto *gerar = botao("&Gerar Pedido", this);
    auto *fechar = botao("&Fechar", this);
    marcar->setObjectName(QStringLiteral("BotaoMarcarTodos"));
    desmarcar->setObjectName(QStringLiteral("BotaoDesmarcarTodos"));
    gerar->setObjectName(QStringLiteral("BotaoGerarPedido"));
    fechar->setObjectName(QStringLiteral("BotaoFechar"));
    rodape->addStretch(1);
    for (QPushButton *b : {marcar, desmarcar, gerar, fechar})
        rodape->addWidget(b);

    auto *tudo = new QVBoxLayout(this);
    tudo->addLayout(principal, 1);
    tudo->addLayout(rodape);
    resize(1000, 600);

    // Enter typed in a period or margin box therefore triggers this button, not the filter one.
    gerar->setDefault(true);
    // The selection model exists only once the grid has its dataset, which lista() has already
    // attached. The boxes are read first because a class change on the consumption tab filters
    // again.
    connect(classes->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        leCaixas();
        ::protege([this] { m_logica->MudaClasse(); });
    });
    connect(grupos, &QAbstractItemView::doubleClicked, this, [this] { ::protege([this] { m_logica->EscolheGrupo(); }); });
    connect(limpa, &QPushButton::clicked, this, [this] { ::protege([this] { m_logica->LimpaGrupo(); }); });
    connect(filtrar, &QPushButton::clicked, this, [this] {
        leCaixas();
        ::protege([this] { m_logica->Filtrar(); });
    });
    connect(m_abas, &QTabWidget::currentChanged, this, [this](int i) {
        ::protege([this, i] { m_logica->MostraAba(FiltroEstoqueMinimo::Aba(i)); });
    });
    connect(marcar, &QPushButton::clicked, this, [this] { ::protege([this] { m_logica->MarcarTodos(); }); });
    connect(desmarcar, &QPushButton::clicked, this, [this] { ::protege([this] { m_logica->DesmarcarTodos(); }); });
    // The window closes only when ::protege() returns true and the logic asks for it, so a failed
    // generation leaves the marked rows on screen.
    connect(gerar, &QPushButton::clicked, this, [this] {
        if (::protege([this] { m_logica->GerarPedido(); }) && m_logica->FechaAoGerar())
            accept();
    });
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    // "Comprar" is typed and the mark ticked in the lists; each row is saved as it is left.
    for (DBGrid *g : {pp, cons, todas}) {
        // The cast holds because lista() creates a TCheckDBGrid for every grid, though it returns
        // the base type. These three lose the read-only state it gave them; classes and groups
        // keep it.
        auto *marcas = static_cast<TCheckDBGrid *>(g);
        marcas->setReadOnly(false);
        marcas->setAllowAppend(false);
        marcas->Columns(QStringLiteral("MARCAPED")).setCheck(true);
    }
}

FiltroEstoqueMinimoWindow::~FiltroEstoqueMinimoWindow() = default;

// The quit handler captures `janela` by reference, so the pointer must outlive the application's
// event loop, as a static does. If the window dies earlier, for instance with its parent screen,
// the QPointer turns null, the next call creates another, and deleting null at quit does nothing.
FiltroEstoqueMinimoWindow &FiltroEstoqueMinimoWindow::daExecucao(QPointer<FiltroEstoqueMinimoWindow> &janela,
                                                                 const std::function<FiltroEstoqueMinimoWindow *()> &cria)
{
    if (!janela) {
        janela = cria();
        if (QCoreApplication *app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, app, [&janela] { delete janela.data(); });
    }
    return *janela;
}

void FiltroEstoqueMinimoWindow::exibeSobre(QWidget *dono)
{
    // Without the Qt::Dialog flag, setParent() would embed the window inside `dono` as an ordinary
    // child widget.
    setParent(dono, Qt::Dialog);
    exec();
}

DBGrid *FiltroEstoqueMinimoWindow::lista(QWidget *pai, const char *nome, Dataset &ds, const QStringList &colunas)
{
    auto *g = new TCheckDBGrid(pai);
    g->setObjectName(QLatin1String(nome));
    g->setReadOnly(true);
    g->setDataset(&ds);
    g->setColumns(colunas);
    PintaGradeZebrada(*g);
    return g;
}

void FiltroEstoqueMinimoWindow::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    ::protege([this] { m_logica->Abre(); });
}

void FiltroEstoqueMinimoWindow::done(int r)
{
    // Closing lets go of the lists; the group and dates stay for the next opening.
    leCaixas();
    // Runs before QDialog::done() hides the window and ends exec(), so the lists are already
    // released when exibeSobre() returns.
    m_logica->Fecha();
    QDialog::done(r);
}

// Copies the raw text one way, unchecked; nothing writes back to the boxes, so a value changed in
// the logic would be overwritten at the next read. Marking and generating do not call it: a margin
// edited from 30 to 50 stays 30 for them until a filter, class change or close.
void FiltroEstoqueMinimoWindow::leCaixas()
{
    m_logica->Inicio = m_inicio->text();
    m_logica->Final = m_final->text();
    m_logica->Margem = m_margem->text();
}
