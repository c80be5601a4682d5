/*
 * Puts a three-tab product search dialog over a TConsultaMatMed, which owns the datasets, the
 * current tab and the rules for OK and the lots grid. User actions go to that object, and
 * mostraEstado() then copies its state back to the widgets. When it rebuilds its queries it emits
 * montando and montado, between which three of the grids are detached. The static functions at the
 * end get a window for the ordinary or the external database, run it modally and convert the
 * choice into a QVariant or a map.
 */
#include "lookups/TConsultaMatMedWindow.h"

#include "base/ControleDeErro.h"
#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "lookups/PecasConsultaEstoqueWindow.h"
#include "lookups/SessaoConsultas.h"
#include "lookups/TConsultaMatMed.h"
#include "reportkit/RelatoriosProduto.h"
#include "ui/DBGrid.h"
#include "ui/DatasetModel.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Gives a grid its fields and dataset. The dataset is detached before the columns change, and
// widths are set last, once the columns exist. A width of zero or less leaves the grid's own width
// in place.
void colunas(DBGrid *grade, Dataset *ds, const QList<TConsultaMatMed::Coluna> &cols)
{
    QStringList campos;
    for (const auto &c : cols)
        campos << c.campo;
    grade->setDataset(nullptr);
    grade->setColumns(campos);
    grade->setDataset(ds);
    for (int i = 0; i < cols.size(); ++i)
        if (cols.at(i).largura > 0)
            grade->setColumnWidth(i, cols.at(i).largura);
}

} // namespace

TConsultaMatMedWindow::TConsultaMatMedWindow(std::unique_ptr<TConsultaMatMed> consulta, QWidget *parent)
    : JanelaConsultaEstoque(std::move(consulta), parent)
{
    setObjectName(QStringLiteral("ConsultaMatMed"));
    setWindowTitle(QStringLiteral("Consulta a Produtos"));
    auto *layout = new QVBoxLayout(this);
    QWidget *topo = ConsultasEstoque::topo(this, w_Busca, true);
    // The cast is unchecked: it relies on topo() giving its widget a QHBoxLayout. Changing the
    // layout type there would make the addWidget() calls below undefined behaviour.
    auto *linhaTopo = static_cast<QHBoxLayout *>(topo->layout());
    CB_Ativo = new QCheckBox(QStringLiteral("Somente Ativos"), topo);
    CB_Ativo->setObjectName(QStringLiteral("CB_Ativo"));
    w_BuscaParcial = new QCheckBox(QStringLiteral("Busca Parcial"), topo);
    w_BuscaParcial->setObjectName(QStringLiteral("w_BuscaParcial"));
    w_TextoBusca = new QLabel(topo);
    w_TextoBusca->setObjectName(QStringLiteral("w_TextoBusca"));
    linhaTopo->addWidget(CB_Ativo);
    linhaTopo->addWidget(w_BuscaParcial);
    linhaTopo->addWidget(w_TextoBusca);
    layout->addWidget(topo);

    PageControl1 = new QTabWidget(this);
    auto *aba1 = new QWidget;
    auto *l1 = new QVBoxLayout(aba1);
    DBGrid1 = ConsultasEstoque::grade(aba1, QStringLiteral("DBGrid1"));
    GridProdutos = ConsultasEstoque::grade(aba1, QStringLiteral("GridProdutos"));
    GridProdutos->setMaximumHeight(140);
    l1->addWidget(DBGrid1, 1);
    l1->addWidget(GridProdutos);
    // The order in which the tabs are added fixes their indexes: 0 by name, 1 by substance, 2 Mini
    // Def. aba() in the lookup and the grades array below use the same numbers.
    PageControl1->addTab(aba1, QStringLiteral("Nome Cadastrado"));
    auto *aba2 = new QWidget;
    auto *l2 = new QVBoxLayout(aba2);
    DBGrid2 = ConsultasEstoque::grade(aba2, QStringLiteral("DBGrid2"));
    l2->addWidget(DBGrid2);
    PageControl1->addTab(aba2, QStringLiteral("Principio Ativo"));
    auto *aba3 = new QWidget;
    auto *l3 = new QHBoxLayout(aba3);
    DBGrid3 = ConsultasEstoque::grade(aba3, QStringLiteral("DBGrid3"));
    auto *lado = new QVBoxLayout;
    BULA = new QTextEdit(aba3);
    BULA->setObjectName(QStringLiteral("BULA"));
    BULA->setReadOnly(true);
    BitBtn3 = new QPushButton(QStringLiteral("Copiar"), aba3);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    // Auto-default buttons in a dialog can be pressed by Enter, which here belongs to the search
    // box.
    BitBtn3->setAutoDefault(false);
    lado->addWidget(BULA, 1);
    lado->addWidget(BitBtn3);
    l3->addWidget(DBGrid3, 1);
    l3->addLayout(lado, 1);
    PageControl1->addTab(aba3, QStringLiteral("Mini Def"));
    layout->addWidget(PageControl1, 1);

    auto *base = new QHBoxLayout;
    auto *razao = new QWidget(this);
    razao->setObjectName(QStringLiteral("PanelRazao"));
    auto *lr = new QHBoxLayout(razao);
    lr->setContentsMargins(0, 0, 0, 0);
    lr->addWidget(new QLabel(QStringLiteral("Filtro por Movimentação de Produtos"), razao));
    lr->addWidget(new QLabel(QStringLiteral("De"), razao));
    w_Data1 = new QDateEdit(razao);
    w_Data1->setObjectName(QStringLiteral("w_Data1"));
    lr->addWidget(w_Data1);
    lr->addWidget(new QLabel(QStringLiteral("até"), razao));
    w_Data2 = new QDateEdit(razao);
    w_Data2->setObjectName(QStringLiteral("w_Data2"));
    lr->addWidget(w_Data2);
    for (QDateEdit *d : {w_Data1, w_Data2}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setDateRange(QDate(2001, 1, 1), QDate(2050, 12, 31));
        // Both dates start at today, so until the user changes them the ledger covers a single
        // day.
        d->setDate(QDate::currentDate());
    }
    w_Print = new QPushButton(QStringLiteral("Imprimir Movimentação"), razao);
    w_Print->setObjectName(QStringLiteral("w_Print"));
    w_Print->setAutoDefault(false);
    lr->addWidget(w_Print);
    base->addWidget(razao);
    botoes(base, BitBtn1, BitBtn2, QStringLiteral("&Ok"), QStringLiteral("&Cancela"));
    layout->addLayout(base);
    resize(1000, 600);

    // The boxes take their state from the lookup. Their handlers listen to clicked, which
    // setChecked() does not emit, so this starts no search.
    CB_Ativo->setChecked(m_consulta->SomenteAtivos);
    w_BuscaParcial->setChecked(m_consulta->BuscaParcial);
    ligaBusca(w_Busca);
    connect(CB_Ativo, &QCheckBox::clicked, this, [this](bool on) { m_consulta->SomenteAtivosClick(on); });
    connect(w_BuscaParcial, &QCheckBox::clicked, this, [this](bool on) { m_consulta->BuscaParcialClick(on); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { done(1); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] {
        // The selection is just visible feedback; the clipboard receives the whole text as plain
        // text, whatever was selected before.
        BULA->selectAll();
        QApplication::clipboard()->setText(BULA->toPlainText());
    });
    connect(w_Print, &QPushButton::clicked, this, [this] { protege([this] { imprime(); }); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] {
        // Here, as in the lots grid, the lookup decides whether a double click completes the
        // choice. In DBGrid2 a double click accepts at once.
        if (m_consulta->DBGrid1DblClick())
            done(1);
    });
    connect(DBGrid2, &QAbstractItemView::doubleClicked, this, [this] { done(1); });
    connect(GridProdutos, &QAbstractItemView::doubleClicked, this, [this] {
        if (m_consulta->GridProdutosDblClick())
            done(1);
    });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int aba) {
        // The lookup is told only about a tab it does not already have. mostraEstado() runs in
        // either case, so if the lookup stays on another tab the control is moved back to it.
        if (aba != m_consulta->aba())
            protege([&] { m_consulta->PageControl1Change(aba); });
        mostraEstado();
    });
    DBGrid *grades[] = {DBGrid1, DBGrid2, DBGrid3};
    for (int aba = 0; aba < 3; ++aba) {
        DBGrid *g = grades[aba];
        connect(g->horizontalHeader(), &QHeaderView::sectionClicked, this, [this, aba](int secao) {
            // The column list is read at the moment of the click, since the lookup can rebuild its
            // columns after this connection is made. On tab 1, section 0 therefore means the first
            // entry of colunasSubstancia() as it stands then.
            const auto cols = aba == 0 ? m_consulta->colunasNome()
                                       : aba == 1 ? m_consulta->colunasSubstancia() : m_consulta->colunasMiniDef();
            if (secao < 0 || secao >= cols.size())
                return;
            protege([&] { m_consulta->TitleClick(aba, cols.at(secao).campo, cols.at(secao).titulo); });
            // Sorting by another column can change the search caption, so the widgets are
            // refreshed.
            mostraEstado();
        });
    }
    // Detaches these grids before the lookup rebuilds its queries, so they hold no dataset while
    // that goes on. monta() attaches them again on montado; without that second signal they would
    // stay empty.
    connect(m_consulta.get(), &TConsultaMatMed::montando, this, [this] {
        for (DBGrid *g : {DBGrid1, DBGrid2, GridProdutos})
            g->setDataset(nullptr);
    });
    connect(m_consulta.get(), &TConsultaMatMed::montado, this, [this] { monta(); });
    // The leaflet follows the current row of Query3, so moving through the dictionary grid is
    // enough to change the text.
    connect(&m_consulta->Query3, &Dataset::currentRowChanged, this, [this] { BULA->setPlainText(m_consulta->bula()); });
    // Binds the grids to the queries as they are now; later rebuilds reach monta() through the
    // montado signal.
    monta();
}

TConsultaMatMedWindow::~TConsultaMatMedWindow() = default;

// Binds all four grids again, since the lookup's column lists may differ after a rebuild. The lots
// grid has fixed fields and no widths of its own, so it does not go through colunas(). Ending with
// mostraEstado() brings the caption, the OK button and the tab into line.
void TConsultaMatMedWindow::monta()
{
    colunas(DBGrid1, &m_consulta->Query1, m_consulta->colunasNome());
    colunas(DBGrid2, &m_consulta->Query2, m_consulta->colunasSubstancia());
    colunas(DBGrid3, &m_consulta->Query3, m_consulta->colunasMiniDef());
    GridProdutos->setDataset(nullptr);
    GridProdutos->setColumns({QStringLiteral("LOTE"), QStringLiteral("VALIDADE"), QStringLiteral("QTDE")});
    GridProdutos->setDataset(&m_consulta->LoteValidade);
    mostraEstado();
}

// Copies state one way, from the lookup to the widgets, so it can be called after any action. Call
// it whenever the lookup may have changed its tab, caption or OK state, as nothing here polls for
// that.
void TConsultaMatMedWindow::mostraEstado()
{
    w_TextoBusca->setText(m_consulta->w_TextoBusca());
    GridProdutos->setVisible(m_consulta->gradeLotesVisivel());
    BitBtn1->setEnabled(m_consulta->okHabilitado());
    if (PageControl1->currentIndex() != m_consulta->aba()) {
        // setCurrentIndex() would emit currentChanged, whose handler calls this method again;
        // blocking the signals for this scope prevents the re-entry.
        const QSignalBlocker b(PageControl1);
        PageControl1->setCurrentIndex(m_consulta->aba());
    }
}

// Runs as the dialog is activated. The dates go to the lookup before the base activation, so
// whatever that starts already sees the period on screen, and the widgets are refreshed after it.
void TConsultaMatMedWindow::ativa()
{
    m_consulta->w_Data1 = w_Data1->date();
    m_consulta->w_Data2 = w_Data2->date();
    JanelaConsultaEstoque::ativa();
    mostraEstado();
}

bool TConsultaMatMedWindow::enterNaBusca()
{
    // teclaEnter() decides whether Enter accepts the choice. The return value is true in both
    // cases, so it does not tell whether the dialog closed.
    if (m_consulta->teclaEnter())
        done(1);
    return true;
}

bool TConsultaMatMedWindow::eventFilter(QObject *obj, QEvent *event)
{
    // A double click empties the search box, and the event still goes on to the base class, which
    // has its own handling.
    if (obj == w_Busca && event->type() == QEvent::MouseButtonDblClick)
        w_Busca->clear();
    return JanelaConsultaEstoque::eventFilter(obj, event);
}

void TConsultaMatMedWindow::imprime()
{
    // The dates may have been edited since ativa() passed them on, so they are read again before
    // the parameters are built.
    m_consulta->w_Data1 = w_Data1->date();
    m_consulta->w_Data2 = w_Data2->date();
    const auto r = m_consulta->parametrosRazao();
    // Without parameters from the lookup there is nothing to print, and the method ends without a
    // message of its own.
    if (!r)
        return;
    RelatoriosProduto::Razao({QString::number(r->produto), m_consulta->w_Data1, m_consulta->w_Data2, r->estoque, false},
                             this);
}

TConsultaMatMedWindow &TConsultaMatMedWindow::instancia(QWidget *dono)
{
    return instanciaSobre(&TSGBD::TransZelva, dono, [](ContextoSistema &ctx, QWidget *pai) {
        auto consulta = std::make_unique<TConsultaMatMed>(ctx.sgbd->TransZelva(), ctx.dados, ctx);
        return new TConsultaMatMedWindow(std::move(consulta), pai);
    });
}

// Works like instancia() but over the external transaction, which is reached through ctx.dados.
// That is why a null ctx.dados must be refused before the call, whereas instancia() merely passes
// the pointer on.
TConsultaMatMedWindow &TConsultaMatMedWindow::instanciaExterna(QWidget *dono)
{
    ContextoSistema &ctx = SessaoConsultas();
    if (!ctx.dados)
        throw DataError(QStringLiteral("Conexões não configuradas"));
    return instanciaSobre(ctx.dados->TransZelvaExterno(), dono, [](ContextoSistema &c, QWidget *pai) {
        auto consulta = std::make_unique<TConsultaMatMed>(c.dados->TransZelvaExterno(), c.dados, c);
        return new TConsultaMatMedWindow(std::move(consulta), pai);
    });
}

std::optional<QVariant> TConsultaMatMedWindow::escolhe(QWidget *parent, const LookupRequest &pedido)
{
    return escolheEm(instancia(parent), parent, pedido);
}

std::optional<QVariant> TConsultaMatMedWindow::escolheExterno(QWidget *parent, const LookupRequest &pedido)
{
    return escolheEm(instanciaExterna(parent), parent, pedido);
}

// Shared by the ordinary and external look-ups, which differ only in the window they pass. Text
// and caption are set before the dialog is shown, and a result other than 1 returns nothing.
std::optional<QVariant> TConsultaMatMedWindow::escolheEm(TConsultaMatMedWindow &j, QWidget *parent,
                                                          const LookupRequest &pedido)
{
    TConsultaMatMed &c = j.consulta();
    c.TeclaInicial = pedido.startText;
    // The request's filter takes precedence; when it is empty the caption comes from the calling
    // screen. A caption left from an earlier call is overwritten in both cases.
    c.LabelTopo = pedido.filter.isEmpty() ? ConsultasEstoque::legendaTela(parent) : pedido.filter;
    if (c.ShowModalParts() != 1)
        return std::nullopt;
    if (!pedido.keyField.isEmpty()) {
        // The key field is read from the dataset of the tab the user ended on, so the field has to
        // exist in that tab's query. No rows, or a NULL in the field, counts as no choice.
        Dataset &ds = *c.grade(c.aba());
        if (!ds.active() || ds.isEmpty())
            return std::nullopt;
        const QVariant v = ds.fieldByName(pedido.keyField).value();
        return v.isNull() ? std::nullopt : std::optional<QVariant>(v);
    }
    const auto codigo = c.CodigoMM();
    return codigo ? std::optional<QVariant>(*codigo) : std::nullopt;
}

std::optional<QVariant> TConsultaMatMedWindow::escolheComLote(QWidget *parent, const LookupRequest &pedido)
{
    // The request is rebuilt without its keyField, so the answer is the product number from
    // CodigoMM(), which the map needs for NUMERO.
    const auto numero = escolhe(parent, LookupRequest{pedido.kind, pedido.filter, pedido.startText, pedido.preset, {}});
    if (!numero)
        return std::nullopt;
    // The lot is read after the dialog has closed, so this relies on instancia() returning the
    // window that escolhe() has just used, with its lots dataset still on the chosen row.
    TConsultaMatMed &c = instancia(parent).consulta();
    QVariantMap r{{QStringLiteral("NUMERO"), *numero}};
    const QString lote = c.LoteValidadeLOTE().trimmed();
    // Lot and expiry date are tested separately and left out when empty. Product 120 without a lot
    // gives a map with just NUMERO = 120, so callers must check that the other keys exist.
    if (!lote.isEmpty())
        r.insert(QStringLiteral("LOTE"), lote);
    const QVariant validade = c.LoteValidadeVALIDADE();
    if (validade.isValid() && !validade.isNull())
        r.insert(QStringLiteral("VALIDADE"), validade);
    return QVariant(r);
}

// Looks up the description straight from the key, without creating or showing a window; the
// request itself plays no part.
std::optional<QVariantMap> TConsultaMatMedWindow::descreve(const LookupRequest &, const QVariant &chave)
{
    return TConsultaMatMed::Descreve(SessaoConsultas().sgbd->TransZelva(), chave);
}
