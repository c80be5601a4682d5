/*
 * Builds the quotation screen and keeps its controls in step with one TCad_Pedido, which holds the
 * datasets and rules. The constructor creates that object, builds the tabs from its lists and
 * flags, then connects its signals to mostraEstado and mostraDados. User actions travel the other
 * way: a control's signal calls the logic through protege, and the refresh methods show the
 * result. They block signals where setting a control would write back. The product and supplier
 * lookups put the chosen code into the current grid line. When the window is shown or activated,
 * ativa reloads what other screens may have changed.
 */
#include "purchasing/TCad_PedidoWindow.h"

#include "base/ControleDeErro.h"
#include "base/SilentAbort.h"
#include "documento/CabecalhoDocumentoWindow.h"
#include "documento/GradeDocumentoWindow.h"
#include "purchasing/ImportacaoBionexo.h"
#include "purchasing/TCad_Pedido.h"
#include "ui/AcessoTela.h"
#include "ui/BarraCadastro.h"
#include "ui/CorpoRolavel.h"
#include "ui/DBGrid.h"
#include "ui/DatasetModel.h"
#include "ui/FieldBinder.h"
#include "ui/FuncoesTela.h"
#include "ui/LookupProvider.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <functional>

namespace {

// The three quantity columns are typed only by the users whose parameters allow it.
const ColunaGrade kLinhas[] = {
    {"DEPTO", "Depto", 5, false, false},
    {"CODIGOMM", "Codigo", 8, false, false},
    {"A_NOME", "Descrição do Produto", 36, false, true},
    {"NOMEMEDIDA", "Medida", 8, false, true},
    {"SOLICITADO", "Solicitado", 8, false, false},
    {"QTDE", "Qtde Pedido", 8, false, false},
    {"QTDEAUTORIZ", "Autoriz.", 8, false, false},
    {"TRANSITO", "Em Transito", 8, false, true},
    {"FORNECEDOR", "Forn.", 6, false, false},
    {"NOME", "Nome do Fornecedor", 24, false, true},
    {"MARCA", "Marca", 12, false, false},
    {"VALOR", "Unitário", 10, false, false},
    {"Total", "Total", 10, false, true},
    {"PRECOULTCOMPRA", "R$ Últ. Compra", 10, false, true},
    {"SALDOCCUSTO", "Saldo Stok", 9, false, true},
    {"SALDOTOTAL", "Saldo Total", 9, false, true},
    {"NOMEGRUPO", "Tipo Prod.", 14, false, true},
    {"CLASSEABC", "ABC", 4, false, true},
    {"MARCADO", "Marcado", 4, false, false},
    {"ENTREGA", "Entrega", 10, false, false},
    {"RECIBO", "Recebido", 8, false, true},
};

// FORNECEDOR and NOME are both set as button columns in montaCotacao. A click on either opens the
// same supplier lookup, which writes the code into FORNECEDOR.
const ColunaGrade kServicos[] = {
    {"DESCRICAO", "Descrição", 40, false, false},
    {"QUANTIDADE", "Quantidade", 9, false, false},
    {"UNITARIO", "Unitário", 10, false, false},
    {"DESCONTO", "Desconto", 10, true, false},
    {"LIQUIDO", "Líquido", 10, false, true},
    {"FORNECEDOR", "Fornecedor", 8, false, false},
    {"NOME", "Nome Fornecedor", 30, false, true},
};

// The stripes of the company with the text of a line red while its supplier's minimum order
// is not reached.
class DesenhoLinhas : public GradeZebradaDelegate {
public:
    // Holds a reference to the logic, not a copy, so that object has to exist for as long as the
    // grid paints with this delegate.
    DesenhoLinhas(TCad_Pedido &logica, const QColor &listra, const QColor &selecao, QObject *pai)
        : GradeZebradaDelegate(listra, selecao, pai), m_logica(logica)
    {
    }

protected:
    // Asks the logic again each time a cell is prepared for painting, so no colour is stored per
    // line. The row number goes to AbaixoDoMinimo as it stands, so both sides must count lines in
    // the same order.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base runs first so that the red overrides whatever text colours it chose.
        GradeZebradaDelegate::initStyleOption(option, index);
        if (m_logica.AbaixoDoMinimo(index.row())) {
            option->palette.setColor(QPalette::Text, Qt::red);
            // A selected line draws its text with HighlightedText, so without this the warning
            // would vanish on the current line.
            option->palette.setColor(QPalette::HighlightedText, Qt::red);
        }
    }

private:
    TCad_Pedido &m_logica;
};

// Runs `f` for each event the grid receives (focus, keys).
class Escuta : public QObject {
public:
    // The watched widget becomes the parent, so the filter is destroyed with it and callers need
    // not keep the pointer. It sees the widget's own events, not those of a grid's viewport, such
    // as painting and mouse clicks.
    Escuta(QWidget *alvo, std::function<bool(QEvent *)> f) : QObject(alvo), m_f(std::move(f))
    {
        alvo->installEventFilter(this);
    }
    // A true result from the function stops the event before the grid sees it; false lets it
    // through.
    bool eventFilter(QObject *, QEvent *e) override { return m_f(e); }

private:
    std::function<bool(QEvent *)> m_f;
};

// Widths up to 150 are fixed, larger ones are only a minimum, so a box made with 300 may grow with
// the window while one left at 90 stays at 90. The field name doubles as the object name.
QLineEdit *caixa(QWidget *pai, FieldBinder &b, const QString &campo, int largura = 90)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(campo);
    if (largura <= 150)
        e->setFixedWidth(largura);
    else
        e->setMinimumWidth(largura);
    b.bind(e, campo);
    return e;
}

} // namespace

TCad_PedidoWindow::TCad_PedidoWindow(QWidget *parent) : DocumentoWindow(parent)
{
    // Without the right to the screen the constructor throws before it has built any of its
    // controls. Code that creates the window must expect SilentAbort and gets no object.
    if (!PermiteAbrirTela(QStringLiteral("Autoriza")))
        throw SilentAbort();
    setObjectName(QStringLiteral("TCad_Pedido"));
    setWindowTitle(QStringLiteral("Tomada de Preço"));
    m_logica = new TCad_Pedido(this);
    // Comes before the pages because they read its lists, visibility flags and datasets while they
    // are being built.
    m_logica->Cria();

    auto *abas = new QTabWidget(this);
    abas->setObjectName(QStringLiteral("PageControl1"));
    // Has to be the first page built: it sets m_cabecalho and m_binder, and the refresh calls at
    // the end of the constructor use the controls made here.
    abas->addTab(montaCotacao(abas), QStringLiteral("Cotação"));
    abas->addTab(montaBusca(abas), QStringLiteral("Busca Cotações"));
    abas->addTab(montaAFs(abas), QStringLiteral("A.F. Geradas"));
    abas->addTab(montaArquivoBionexo(abas), QStringLiteral("Arquivo Bionexo"));
    // The index is the tab's position, counted from 0, so 3 is the fourth tab added above.
    // Inserting or moving a tab means changing this number. The page is built even when its tab is
    // hidden.
    abas->setTabVisible(3, !m_logica->FerramentasBionexoOcultas);
    auto *l = new QVBoxLayout(this);
    l->setContentsMargins(2, 2, 2, 2);
    l->addWidget(abas);

    ligaDocumento(m_logica->Pedido, m_logica->Acoes);
    connect(m_logica, &TCad_Pedido::destinoMudou, this, [this] {
        mostraEstado();
        mostraDados();
    });
    connect(m_logica, &TCad_Pedido::totalMudou, this, [this] { mostraDados(); });
    // The supplier total on the right is read from the current product line, so moving to another
    // line must refresh it even though the header has not changed.
    connect(&m_logica->PedidoItem, &Dataset::currentRowChanged, this, [this] { mostraDados(); });
    ligaFerramentas();
    ligaBionexo();
    m_binder->verify();
    mostraEstado();
    mostraDados();
}

// Defined here and not in the header because m_importacao is a unique_ptr to a class the header
// only declares. Destroying it needs the full type, which is included above.
TCad_PedidoWindow::~TCad_PedidoWindow() = default;

// Creates the header, both line grids, the totals column and the toolbar, and fills the member
// pointers as it goes. mostraEstado and mostraDados use those pointers without a null test, so
// neither may run before this has finished.
QWidget *TCad_PedidoWindow::montaCotacao(QWidget *pai)
{
    TCad_Pedido &l = *m_logica;
    auto *w = new QWidget(pai);
    auto *pagina = new QVBoxLayout(w);
    // The quotation above its toolbar: it scrolls on a display too small for it, the toolbar stays.
    auto *corpo = new QWidget(w);
    auto *lv = new QVBoxLayout(corpo);
    lv->setContentsMargins(0, 0, 0, 0);

    using T = TipoCampoCabecalho;
    CampoCabecalho numero{QStringLiteral("Número"), QStringLiteral("NUMERO"), 10, 0, 0};
    numero.somenteLeitura = true;
    // Its items are texts, the field keeps their first letter: the screen writes it.
    CampoCabecalho prioridade{QStringLiteral("Prioridade"), QStringLiteral("PRIORIDADE"), 12, 0, 7, {}, {}, {}, {},
                              T::Lista, TCad_Pedido::Prioridades()};
    prioridade.vincula = false;
    prioridade.nome = QStringLiteral("Prioridade");
    const std::vector<CampoCabecalho> campos = {
        numero,
        {QStringLiteral("Data"), QStringLiteral("DATA"), 12, 0, 1},
        {QStringLiteral("Validade"), QStringLiteral("VALIDADE"), 16, 0, 2},
        {QStringLiteral("Prod. para"), QStringLiteral("PRAZO"), 10, 0, 3},
        {QStringLiteral("Motivo da Cotação"), QStringLiteral("MOTIVOCOMPRA"), 4, 0, 4},
        {QStringLiteral("Estoque"), QStringLiteral("ESTOQUE"), 4, 0, 5},
        {QStringLiteral("C.Custo"), QStringLiteral("CCUSTO"), 5, 0, 6},
        prioridade,
    };
    m_cabecalho = new CabecalhoDocumentoWindow(l.Pedido, campos, Qt::Key_F2, w);
    m_binder = &m_cabecalho->vinculo();
    m_binder->setAutoEdit(false);
    m_cabecalho->caixa(QStringLiteral("PRAZO"))->setToolTip(QStringLiteral("Entrega para..."));
    // Beside each code box the list of its names; Tab goes from the box to its list.
    auto lista = [this](const char *campo, const QList<TCad_Pedido::Opcao> &opcoes) {
        auto *c = new QComboBox(m_cabecalho);
        c->setObjectName(QStringLiteral("Lista") + QLatin1String(campo));
        c->setMinimumWidth(180);
        for (const TCad_Pedido::Opcao &o : opcoes)
            c->addItem(o.nome, o.codigo);
        // The activated signal comes from the user's choice and not from setCurrentIndex, so a
        // refresh never writes back through here. The lambda keeps the bare campo pointer, so
        // callers must pass a string literal or other text that outlives the window.
        connect(c, &QComboBox::activated, this, [this, c, campo](int i) {
            protege([&] { m_logica->Escolhe(campo, c->itemData(i).toInt()); });
        });
        // Registering the list here is what makes mostraDados select the entry matching the field.
        // The requester list made further down is registered the same way.
        m_listas.push_back({c, QLatin1String(campo)});
        return c;
    };
    // Last control of the tab chain so far. The chain runs from the reason box to its list, then
    // to the stock box and its list, the cost centre box and its list, and ends at the priority.
    QWidget *anterior = nullptr;
    for (const auto &[campo, opcoes] : {std::pair{"MOTIVOCOMPRA", l.Motivos()}, std::pair{"ESTOQUE", l.EstoquesAtivos()},
                                        std::pair{"CCUSTO", l.CentrosDeCusto()}}) {
        QLineEdit *codigo = m_cabecalho->caixa(QLatin1String(campo));
        QComboBox *nomes = lista(campo, opcoes);
        m_cabecalho->poeAoLado(QLatin1String(campo), nomes);
        if (anterior)
            QWidget::setTabOrder(anterior, codigo);
        QWidget::setTabOrder(codigo, nomes);
        anterior = nomes;
    }
    m_prioridade = m_cabecalho->controle<QComboBox>(QStringLiteral("PRIORIDADE"));
    m_prioridade->setEditable(true);
    QWidget::setTabOrder(anterior, m_prioridade);
    connect(m_prioridade, &QComboBox::textActivated, this,
            [this](const QString &t) { protege([&] { m_logica->EscolhePrioridade(t); }); });
    auto *encerrada = new QCheckBox(QStringLiteral("Cotação Encerrada"), m_cabecalho);
    m_binder->bind(encerrada, QStringLiteral("FECHADO"));
    auto *online = new QCheckBox(QStringLiteral("Cotação On-line"), m_cabecalho);
    m_binder->bind(online, QStringLiteral("INTERNET"));
    auto *marcas = new QVBoxLayout;
    marcas->addWidget(encerrada);
    marcas->addWidget(online);
    m_cabecalho->grade()->addLayout(marcas, 0, 8);
    m_requisitante = new QWidget(m_cabecalho);
    auto *lr = new QHBoxLayout(m_requisitante);
    lr->setContentsMargins(0, 0, 0, 0);
    lr->addWidget(new QLabel(QStringLiteral("Requisitante:"), m_requisitante));
    lr->addWidget(lista("CODIGO", l.Usuarios()));
    // Set once, while the page is built; mostraEstado does not revisit it.
    m_requisitante->setVisible(l.ControlesRequisicao);
    m_cabecalho->grade()->addWidget(m_requisitante, 1, 0, 1, 4);
    m_irPara = new QPushButton(QStringLiteral("Busca pelo Codigo - F6"), m_cabecalho);
    m_irPara->setObjectName(QStringLiteral("BuscaCodigo"));
    connect(m_irPara, &QPushButton::clicked, this, [this] { protege([this] { m_logica->IrParaCodigo(); }); });
    m_cabecalho->grade()->addWidget(m_irPara, 0, 9, Qt::AlignTop);
    lv->addWidget(m_cabecalho);

    m_linhaInternet = new QWidget(w);
    auto *li = new QHBoxLayout(m_linhaInternet);
    li->setContentsMargins(0, 0, 0, 0);
    li->addWidget(new QLabel(QStringLiteral("Título"), m_linhaInternet));
    li->addWidget(caixa(m_linhaInternet, *m_binder, QStringLiteral("TITULO"), 300));
    li->addWidget(new QLabel(QStringLiteral("OBS"), m_linhaInternet));
    li->addWidget(caixa(m_linhaInternet, *m_binder, QStringLiteral("OBSERVACAOINTERNET"), 600));
    lv->addWidget(m_linhaInternet);

    auto *inferior = new QTabWidget(w);
    inferior->setObjectName(QStringLiteral("PageControl2"));
    auto *dados = new QWidget(inferior);
    auto *ld = new QHBoxLayout(dados);
    auto *lados = new QTabWidget(dados);
    lados->setTabPosition(QTabWidget::West);

    auto *produtos = new QWidget(lados);
    auto *lp = new QVBoxLayout(produtos);
    auto *marcados = new QCheckBox(QStringLiteral("Somente Marcados"), produtos);
    m_marcados = marcados;
    // The toggled signal also fires when code changes the box, which is why mostraDados blocks it
    // before copying SomenteMarcados back.
    connect(marcados, &QCheckBox::toggled, this, [this](bool on) { protege([&] { m_logica->FiltraMarcados(on); }); });
    lp->addWidget(marcados);
    // The department column is left out rather than hidden where it is not shown: a grid whose
    // first column is hidden never asks for the lines past the first one read.
    std::vector<ColunaGrade> colunas;
    // Leaving out DEPTO turns 21 columns into 20 and moves CODIGOMM from position 1 to 0. Code
    // that needs a column must therefore look it up in the grid and not rely on its position in
    // kLinhas.
    for (const ColunaGrade &c : kLinhas)
        if (l.DeptoVisivel || QLatin1String(c.campo) != u"DEPTO")
            colunas.push_back(c);
    m_linhas = new GradeDocumentoWindow(l.PedidoItem, colunas, produtos);
    m_linhas->grade()->setObjectName(QStringLiteral("DBGrid1"));
    m_linhas->protegeSoLeitura();
    aplicaQuantidadesPorUsuario();
    m_linhas->grade()->setButtonColumns({QStringLiteral("CODIGOMM")});
    connect(m_linhas->grade(), &DBGrid::buttonClicked, this, [this](const QString &) {
        protege([this] { consultaProduto({}, true); });
    });
    {
        // These two colours serve only if the grid's delegate is not a GradeZebradaDelegate.
        // Otherwise the grid's own stripe and selection colours are carried over to the new
        // delegate.
        QColor listra = GradeZebradaDelegate::corDaLinha(0, QColor(0xEC, 0xEC, 0xEC));
        QColor selecao = palette().color(QPalette::Highlight);
        if (auto *z = qobject_cast<GradeZebradaDelegate *>(m_linhas->grade()->itemDelegate())) {
            listra = z->CorDBGrid();
            selecao = z->CorSelecao();
        }
        // A view neither owns its delegate nor deletes the one it had, so the old one is fetched
        // before the swap. It is discarded only if it is the grid's child, since a delegate with
        // another parent may still be in use elsewhere.
        QAbstractItemDelegate *anterior = m_linhas->grade()->itemDelegate();
        m_linhas->grade()->setItemDelegate(new DesenhoLinhas(l, listra, selecao, m_linhas->grade()));
        if (anterior && anterior->parent() == m_linhas->grade())
            anterior->deleteLater();
    }
    // Adds two things to the grid: entering it tells the logic, and on the product column F1 or a
    // letter opens the lookup. A focus event is only noted, because it then leaves by the test for
    // key presses and still reaches the grid.
    new Escuta(m_linhas->grade(), [this](QEvent *e) {
        if (e->type() == QEvent::FocusIn)
            protege([this] { m_logica->EntraNasLinhas(); });
        if (e->type() != QEvent::KeyPress)
            return false;
        auto *k = static_cast<QKeyEvent *>(e);
        const QModelIndex atual = m_linhas->grade()->currentIndex();
        const bool noProduto = atual.isValid()
                               && m_linhas->grade()->datasetModel()->columnOf(QStringLiteral("CODIGOMM")) == atual.column();
        // Ctrl and Alt combinations go on to the grid as shortcuts. Shift is not tested, so a
        // capital letter opens the lookup as a small one does.
        if (!noProduto || k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            return false;
        if (k->key() == Qt::Key_F1) {
            protege([this] { consultaProduto({}, false); });
            return true;
        }
        // Only A to Z are taken over, so digits still reach the grid and a known code can be typed
        // directly. Returning true keeps the letter from also starting the cell's editor.
        if (k->key() >= Qt::Key_A && k->key() <= Qt::Key_Z) {
            const QString letra = k->text();
            protege([this, letra] { consultaProduto(letra, false); });
            return true;
        }
        return false;
    });
    m_linhas->botao(QStringLiteral("Novo Item"), QStringLiteral("BotaoNovoItem"),
                    [this] { m_linhas->novaLinha(QStringLiteral("CODIGOMM")); });
    m_linhas->botao(QStringLiteral("Gravar Item"), QStringLiteral("BotaoGravaItem"), [this] { m_linhas->salvaLinha(); });
    m_linhas->botao(QStringLiteral("Excluir Item"), QStringLiteral("BotaoApagaItem"),
                    [this] { m_linhas->apagaLinha(QStringLiteral("Deseja apagar o item?")); });
    // The logic receives the column's title, not its field name: a click on the VALOR column sends
    // "Unitário". Rewording a title in kLinhas therefore changes what OrdenaPor is given.
    connect(m_linhas->grade()->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        if (c >= 0 && c < int(m_linhas->colunas().size()))
            protege([&] { m_logica->OrdenaPor(QString::fromUtf8(m_linhas->colunas()[size_t(c)].rotulo)); });
    });
    connect(m_linhas->grade(), &QAbstractItemView::doubleClicked, this,
            [this] { protege([this] { m_logica->MarcaLinha(); }); });
    lp->addWidget(m_linhas, 1);
    auto *obs = new QPlainTextEdit(produtos);
    obs->setObjectName(QStringLiteral("OBS"));
    obs->setMaximumHeight(50);
    // A second binder is needed because these notes belong to the current product line, while
    // m_binder serves the header's record.
    auto *binderLinha = new FieldBinder(l.PedidoItem, produtos);
    binderLinha->bind(obs, QStringLiteral("OBS"));
    lp->addWidget(new QLabel(QStringLiteral("Observações:"), produtos));
    lp->addWidget(obs);
    lados->addTab(produtos, QStringLiteral("Produtos"));

    auto *servicos = new QWidget(lados);
    auto *ls = new QVBoxLayout(servicos);
    ls->addWidget(new QLabel(QStringLiteral("Lista de Serviços/Aplicação Direta"), servicos));
    m_servicos = new GradeDocumentoWindow(l.Servicos, kServicos, servicos);
    m_servicos->grade()->setObjectName(QStringLiteral("DBGridServicos"));
    m_servicos->protegeSoLeitura();
    m_servicos->grade()->setButtonColumns({QStringLiteral("FORNECEDOR"), QStringLiteral("NOME")});
    connect(m_servicos->grade(), &DBGrid::buttonClicked, this, [this](const QString &) {
        protege([this] { consultaFornecedor(); });
    });
    new Escuta(m_servicos->grade(), [this](QEvent *e) {
        if (e->type() == QEvent::FocusIn)
            protege([this] { m_logica->EntraNasLinhas(); });
        return false;
    });
    m_servicos->botao(QStringLiteral("Novo Serviço"), QStringLiteral("BotaoNovoServico"),
                      [this] { m_servicos->novaLinha(QStringLiteral("DESCRICAO")); });
    m_servicos->botao(QStringLiteral("Gravar Serviço"), QStringLiteral("BotaoGravaServico"),
                      [this] { m_servicos->salvaLinha(); });
    ls->addWidget(m_servicos, 1);
    lados->addTab(servicos, QStringLiteral("Serviços"));
    // Position 1 is the services tab, so choosing it passes true and returning to the products
    // passes false. Connecting after both tabs exist matters: adding the first tab already emits
    // currentChanged.
    connect(lados, &QTabWidget::currentChanged, this,
            [this](int i) { protege([&] { m_logica->AbreServicos(i == 1); }); });
    ld->addWidget(montaFornecedores(lados, dados), 1);

    auto *direita = new QVBoxLayout;
    direita->addWidget(new QLabel(QStringLiteral("Total"), dados));
    m_total = new QLabel(dados);
    m_total->setObjectName(QStringLiteral("LabelTotal"));
    direita->addWidget(m_total);
    direita->addWidget(new QLabel(QStringLiteral("Pedido Minimo"), dados));
    m_minimo = new QLabel(dados);
    direita->addWidget(m_minimo);
    direita->addWidget(new QLabel(QStringLiteral("Total Pedido Forn."), dados));
    m_totalFornec = new QLabel(dados);
    direita->addWidget(m_totalFornec);
    auto *situacao = new QWidget(dados);
    auto *lsit = new QVBoxLayout(situacao);
    lsit->addWidget(new QLabel(QStringLiteral(" Situação "), situacao));
    m_situacao = new QButtonGroup(situacao);
    // Button ids start at 1, so the first situation is stored as 1 in SITUACAO. That leaves 0 free
    // for mostraDados to mean that no button is checked.
    for (int i = 0; i < TCad_Pedido::Situacoes().size(); ++i) {
        auto *r = new QRadioButton(TCad_Pedido::Situacoes().at(i), situacao);
        m_situacao->addButton(r, i + 1);
        lsit->addWidget(r);
    }
    // The idClicked signal answers only to clicks, not to setChecked, so mostraDados can set these
    // buttons without a signal blocker. Refreshing after the choice makes the buttons follow what
    // the field then holds.
    connect(m_situacao, &QButtonGroup::idClicked, this, [this](int id) {
        protege([&] { m_logica->Escolhe("SITUACAO", id); });
        mostraDados();
    });
    direita->addWidget(situacao);
    ligaGeracao(direita);
    direita->addStretch();
    // The totals, situation and generation column scrolls on its own: standing in full beside
    // the grids it made the screen taller than a 1280x800 display, and the toolbar under it
    // fell out of sight.
    auto *coluna = new QWidget;
    // The labels and buttons were created as children of dados. Setting the layout moves them
    // under coluna, so they scroll together.
    coluna->setLayout(direita);
    auto *rolagem = new QScrollArea(dados);
    rolagem->setObjectName(QStringLiteral("PainelDireito"));
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rolagem->setWidgetResizable(true);
    rolagem->setWidget(coluna);
    // With the horizontal bar switched off, anything wider than the area would be cut. The minimum
    // therefore adds the vertical bar's width to the content's, and must be computed after the
    // column is filled.
    rolagem->setMinimumWidth(coluna->sizeHint().width() + rolagem->verticalScrollBar()->sizeHint().width());
    ld->addWidget(rolagem);
    inferior->addTab(dados, QStringLiteral("Dados da Cotação"));
    auto *documentos = new QWidget(inferior);
    documentos->setObjectName(QStringLiteral("Documentos"));
    new QVBoxLayout(documentos);
    inferior->addTab(documentos, QStringLiteral("Documentos"));
    // Any page other than the documents one calls fechaDocumentos, even when moving from the data
    // page to the reason memo. The function set there must accept being called with no documents
    // on show. Either function may be left unset.
    connect(inferior, &QTabWidget::currentChanged, this, [this, inferior, documentos](int) {
        if (inferior->currentWidget() == documentos) {
            if (mostraDocumentos)
                protege([&] { mostraDocumentos(documentos, m_logica->TipoDocumentos()); });
        } else if (fechaDocumentos) {
            fechaDocumentos(documentos);
        }
    });
    auto *motivo = new QPlainTextEdit(w);
    motivo->setObjectName(QStringLiteral("MOTIVO"));
    m_binder->bind(motivo, QStringLiteral("MOTIVO"));
    inferior->addTab(motivo, QStringLiteral("Motivo"));
    lv->addWidget(inferior, 1);
    pagina->addWidget(new CorpoRolavel(corpo, w), 1);

    m_barra = new BarraCadastro(*l.Acoes, w);
    pagina->addWidget(m_barra);
    // Runs before the two shortcuts are emptied, so that the clearing has the last word.
    m_barra->instalaAtalhos(this);
    // A quotation is long to type: cancel and print stay on their buttons, so an Esc meant for a
    // drop-down or a grid never throws the header's edits away.
    m_barra->acao(AcoesCadastro::Cancelar)->setShortcut(QKeySequence());
    m_barra->acao(AcoesCadastro::Imprimir)->setShortcut(QKeySequence());
    return w;
}

void TCad_PedidoWindow::mostraEstado()
{
    TCad_Pedido &l = *m_logica;
    m_cabecalho->mostraCampo(QStringLiteral("ESTOQUE"), l.EstoqueVisivel);
    m_cabecalho->mostraCampo(QStringLiteral("CCUSTO"), l.CCustoVisivel);
    m_linhaInternet->setVisible(l.LinhaInternetVisivel);
    // Jumping to another quotation is barred while the header is being edited or inserted;
    // keyPressEvent applies a state test of its own to F6.
    m_irPara->setEnabled(l.Pedido.state() != Dataset::State::Edit && l.Pedido.state() != Dataset::State::Insert);
}

// Copies the record into the controls that no binder fills: code lists, marked filter, situation,
// priority and totals. With the dataset closed or empty, the lists and the situation are left
// unselected.
void TCad_PedidoWindow::mostraDados()
{
    TCad_Pedido &l = *m_logica;
    const bool temRegistro = l.Pedido.active() && !l.Pedido.isEmpty();
    for (const auto &[combo, campo] : m_listas) {
        const QSignalBlocker b(combo);
        // A code missing from the list gives -1 from findData, which clears the selection and so
        // avoids showing a wrong name.
        combo->setCurrentIndex(temRegistro ? combo->findData(l.Pedido.fieldByName(campo).value().toInt()) : -1);
    }
    {
        const QSignalBlocker b(m_marcados);
        m_marcados->setChecked(l.SomenteMarcados);
    }
    {
        const int situacao = temRegistro ? l.Pedido.fieldByName("SITUACAO").asInteger() : 0;
        // An exclusive group refuses to uncheck its checked button. Lifting the rule for the loop
        // lets situation 0 clear them all; with situation 2 only the second button ends up
        // checked.
        m_situacao->setExclusive(false);
        for (QAbstractButton *b : m_situacao->buttons())
            b->setChecked(m_situacao->id(b) == situacao);
        m_situacao->setExclusive(true);
    }
    {
        const QSignalBlocker b(m_prioridade);
        const QString p = temRegistro ? l.Pedido.fieldByName("PRIORIDADE").asString().trimmed() : QString();
        int i = -1;
        // Finds the entry whose text starts with the stored value, matching case. An empty value
        // is excluded because every text starts with it. There is no early exit, so if two entries
        // share a beginning the later one is selected.
        for (int k = 0; k < m_prioridade->count(); ++k)
            if (!p.isEmpty() && m_prioridade->itemText(k).startsWith(p))
                i = k;
        m_prioridade->setCurrentIndex(i);
    }
    protege([&] {
        m_total->setText(l.TotalCotacao().toBrString(2));
        m_minimo->setText(l.PedidoMinimo().toBrString(2));
        // TOTALFORNEC is read from the current line only when there is one; otherwise a default
        // Decimal is shown.
        const Decimal tf = l.PedidoItem.active() && !l.PedidoItem.isEmpty()
                               ? l.PedidoItem.fieldByName("TOTALFORNEC").asDecimal()
                               : Decimal();
        m_totalFornec->setText(tf.toBrString(2));
    });
}

// Puts the cursor on the box of the new quotation's destination: the cost centre if it is visible,
// else the stock. With neither visible the focus stays where it was.
void TCad_PedidoWindow::aoIncluir()
{
    const char *campo = m_logica->CCustoVisivel ? "CCUSTO" : m_logica->EstoqueVisivel ? "ESTOQUE" : nullptr;
    if (campo)
        m_cabecalho->caixa(QLatin1String(campo))->setFocus();
}

// The product lookup of the line grid: a letter typed in the product column is its first text.
// From the button, a browsing grid first gets a new line for the chosen product.
void TCad_PedidoWindow::consultaProduto(const QString &inicio, bool doBotao)
{
    Dataset &l = m_logica->PedidoItem;
    if (!l.active())
        return;
    if (doBotao && !l.isEditing())
        l.append();
    // The line's present product code is passed as the starting value. An empty grid that is not
    // being edited has no line to read it from, so an empty variant goes instead.
    const auto escolhido = LookupProvider::current().choose(
        this, LookupRequest{QStringLiteral("Produtos"), {}, inicio, l.isEmpty() && !l.isEditing() ? QVariant() :
                                                                   l.fieldByName("CODIGOMM").value(), {}});
    if (!escolhido)
        return;
    // The provider may answer with a whole record or with the bare code. From a record the product
    // code is taken out of NUMERO.
    const QVariant produto = escolhido->typeId() == QMetaType::QVariantMap
                                 ? escolhido->toMap().value(QStringLiteral("NUMERO"))
                                 : *escolhido;
    // Matters for F1 and typed letters, which arrive without a new line having been opened. An
    // empty grid gets its first line, otherwise the current line is edited and its product
    // replaced.
    if (!l.isEditing())
        l.isEmpty() ? l.append() : l.edit();
    l.fieldByName("CODIGOMM").setValue(produto);
}

// Works as the product lookup does, but starts without text or present value and takes the code
// from FORNECEDOR in a record answer. A line is opened or edited only after a supplier is chosen,
// so cancelling leaves the services as they were.
void TCad_PedidoWindow::consultaFornecedor()
{
    Dataset &s = m_logica->Servicos;
    if (!s.active())
        return;
    const auto escolhido = LookupProvider::current().choose(this, LookupRequest{QStringLiteral("Fornecedor"), {}, {}, {}, {}});
    if (!escolhido)
        return;
    const QVariant fornecedor = escolhido->typeId() == QMetaType::QVariantMap
                                    ? escolhido->toMap().value(QStringLiteral("FORNECEDOR"))
                                    : *escolhido;
    if (!s.isEditing())
        s.isEmpty() ? s.append() : s.edit();
    s.fieldByName("FORNECEDOR").setValue(fornecedor);
}

// The parameters say who may type, the grid asks what is read-only, hence the negations. Each
// column follows its own parameter, so a user may be allowed the order quantity and not the
// authorised one.
void TCad_PedidoWindow::aplicaQuantidadesPorUsuario()
{
    m_linhas->setSomenteLeitura(QStringLiteral("SOLICITADO"), !m_logica->ModQuantSolicitada);
    m_linhas->setSomenteLeitura(QStringLiteral("QTDE"), !m_logica->ModQuantQtdePedido);
    m_linhas->setSomenteLeitura(QStringLiteral("QTDEAUTORIZ"), !m_logica->ModQuantAutorizada);
}

// Rights, reasons and quantity parameters may have changed in another screen while this one
// stayed open behind it.
void TCad_PedidoWindow::ativa()
{
    // Comes first because everything after it reads the logic's flags and lists.
    m_logica->Ativa();
    aplicaQuantidadesPorUsuario();
    mostraFornecedor();
    for (const auto &[combo, campo] : m_listas) {
        if (campo != u"MOTIVOCOMPRA")
            continue;
        // Emptying and refilling the list moves its selection, so the signals are blocked and the
        // mostraDados call at the end selects the record's reason again.
        const QSignalBlocker b(combo);
        combo->clear();
        for (const TCad_Pedido::Opcao &o : m_logica->Motivos())
            combo->addItem(o.nome, o.codigo);
    }
    mostraEstado();
    mostraDados();
}

// Opening the window can deliver both a show and an activation, so ativa may run twice in a row
// and must stay repeatable. The event still goes on to the normal handling.
bool TCad_PedidoWindow::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate || e->type() == QEvent::Show)
        protege([this] { ativa(); });
    return QWidget::event(e);
}

// Sees only the keys that the focused control did not accept, since Qt passes those up to the
// parent.
void TCad_PedidoWindow::keyPressEvent(QKeyEvent *e)
{
    // The header's boxes give Enter up; it moves on as Tab does. The "Motivo" memo and the
    // grids keep it for themselves (a new line of text, saving a line).
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter)
        && !qobject_cast<QAbstractItemView *>(focusWidget())) {
        // The focused widget is tested first so that Enter in a grid does not move the focus out
        // of it.
        focusNextChild();
        return;
    }
    // F6 works only while browsing. In any other state the key goes on to the default handling.
    if (e->key() == Qt::Key_F6 && m_logica->Pedido.state() == Dataset::State::Browse) {
        protege([this] { m_logica->IrParaCodigo(); });
        return;
    }
    QWidget::keyPressEvent(e);
}
