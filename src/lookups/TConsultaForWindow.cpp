/*
 * Builds the client and supplier window around a TConsultaFor and turns a LookupRequest into the
 * value the user picked. The constructor forwards the widgets' signals to the query object, which
 * holds the one dataset, Query1, that both grids show; its listaMudou signal comes back to monta,
 * which binds the grids. A pick enters through escolhe, which must set the label, the first key
 * and the filter before ShowFornecedor runs, and reads the row only when that returns 1. A code
 * that was typed goes through descreve, which needs no window.
 */
#include "lookups/TConsultaForWindow.h"

#include "base/ControleDeErro.h"
#include "core/ContextoSistema.h"
#include "core/TSGBD.h"
#include "lookups/PecasConsultaEstoqueWindow.h"
#include "lookups/SessaoConsultas.h"
#include "lookups/TConsultaFor.h"
#include "ui/DBGrid.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The position in this list is also the radio button's id: the constructor numbers the buttons by
// it, and escolhe finds the button to check with indexOf. A new item must keep "Ambos" at 0, the
// button checked at the start.
const QStringList &itens()
{
    static const QStringList i{QStringLiteral("Ambos"), QStringLiteral("Cliente"), QStringLiteral("Fornecedor")};
    return i;
}

} // namespace

TConsultaForWindow::TConsultaForWindow(std::unique_ptr<TConsultaFor> consulta, QWidget *parent)
    : JanelaConsultaEstoque(std::move(consulta), parent)
{
    setObjectName(QStringLiteral("ConsultaFor"));
    setWindowTitle(QStringLiteral("Consulta de Clientes/Fornecedores"));
    auto *layout = new QVBoxLayout(this);
    QWidget *topo = ConsultasEstoque::topo(this, w_Busca, true);
    w_Busca->setToolTip(QStringLiteral("Digite a Razão Social, CNPJ ou CPF"));
    SomenteAtivos = new QCheckBox(QStringLiteral("Somente Ativos"), topo);
    SomenteAtivos->setObjectName(QStringLiteral("SomenteAtivos"));
    SomenteAtivos->setChecked(true);
    topo->layout()->addWidget(SomenteAtivos);
    layout->addWidget(topo);
    auto *caixa = new QGroupBox(this);
    caixa->setObjectName(QStringLiteral("w_filtro"));
    auto *lc = new QHBoxLayout(caixa);
    w_filtro = new QButtonGroup(this);
    for (int i = 0; i < itens().size(); ++i) {
        auto *b = new QRadioButton(itens().at(i), caixa);
        w_filtro->addButton(b, i);
        lc->addWidget(b);
    }
    w_filtro->button(0)->setChecked(true);
    lc->addStretch(1);
    layout->addWidget(caixa);
    PageControl1 = new QTabWidget(this);
    DBGrid1 = ConsultasEstoque::grade(PageControl1, QStringLiteral("DBGrid1"));
    DBGrid2 = ConsultasEstoque::grade(PageControl1, QStringLiteral("DBGrid2"));
    PageControl1->addTab(DBGrid1, QStringLiteral("Razão Social"));
    PageControl1->addTab(DBGrid2, QStringLiteral("Fantasia"));
    layout->addWidget(PageControl1, 1);
    auto *base = new QHBoxLayout;
    botoes(base, BitBtn1, BitBtn2, QStringLiteral("&Ok"), QStringLiteral("&Cancela"));
    layout->addLayout(base);
    resize(960, 520);

    ligaBusca(w_Busca);
    connect(SomenteAtivos, &QCheckBox::clicked, this, [this](bool on) { m_consulta->SomenteAtivosClick(on); });
    // An id outside the list gives an empty text here, because value() does not fail as at()
    // would.
    connect(w_filtro, &QButtonGroup::idClicked, this, [this](int id) { m_consulta->w_filtroClick(itens().value(id)); });
    // Connected after both addTab calls, since adding the first tab already changes the current
    // index and would otherwise send a tab change to the query object during construction.
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int aba) {
        protege([&] { m_consulta->PageControl1Change(aba); });
    });
    // 1 is the result escolhe takes as a choice; a double click on a row of either grid ends the
    // window the same way.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { done(1); });
    for (DBGrid *g : {DBGrid1, DBGrid2})
        connect(g, &QAbstractItemView::doubleClicked, this, [this] { done(1); });
    connect(m_consulta.get(), &TConsultaFor::listaMudou, this, [this] { monta(); });
}

void TConsultaForWindow::monta()
{
    Dataset &ds = m_consulta->Query1;
    // Columns and widths are set only while the grid is not yet bound to Query1. Later calls find
    // the same dataset address and go straight to the labels.
    if (DBGrid1->dataset() != &ds) {
        DBGrid1->setColumns({QStringLiteral("FORNECEDOR"), QStringLiteral("NOME"), QStringLiteral("CNPJCPF"),
                             QStringLiteral("TELEFONE"), QStringLiteral("CIDADE"), QStringLiteral("UF")});
        DBGrid2->setColumns({QStringLiteral("FORNECEDOR"), QStringLiteral("FANTASIA"), QStringLiteral("CGC"),
                             QStringLiteral("TELEFONE"), QStringLiteral("CIDADE"), QStringLiteral("UF")});
        DBGrid1->setDataset(&ds);
        DBGrid2->setDataset(&ds);
        // Each width belongs to the column at the same position above: the 425 goes to NOME in the
        // first grid and to FANTASIA in the second. A column added to one list needs a width in
        // its array and a higher loop limit.
        const int larguras1[] = {59, 425, 122, 93, 152, 29};
        const int larguras2[] = {59, 425, 120, 99, 144, 29};
        for (int i = 0; i < 6; ++i) {
            DBGrid1->setColumnWidth(i, larguras1[i]);
            DBGrid2->setColumnWidth(i, larguras2[i]);
        }
    }
    // Fields not named here, such as UF and CNPJCPF, keep the label they have. The titles carry
    // accents in plain char strings, hence the fromUtf8 below.
    const struct {
        const char *campo, *titulo;
    } titulos[] = {{"FORNECEDOR", "Codigo"},     {"NOME", "Razão Social"}, {"FANTASIA", "Nome de Fantasia"},
                   {"CGC", "C.N.P.J"},           {"CIDADE", "Cidade"},      {"TELEFONE", "Telefone"}};
    for (const auto &t : titulos)
        if (Field *f = ds.findField(t.campo))
            f->setDisplayLabel(QString::fromUtf8(t.titulo));
}

// The transaction is named twice, in the member pointer and in the lambda that builds the query
// object; both must stay on TransZelva.
TConsultaForWindow &TConsultaForWindow::instancia(QWidget *dono)
{
    return instanciaSobre(&TSGBD::TransZelva, dono, [](ContextoSistema &ctx, QWidget *pai) {
        return new TConsultaForWindow(std::make_unique<TConsultaFor>(ctx.sgbd->TransZelva()), pai);
    });
}

// Gives nothing when the window ends with anything but 1 or when the list has no current code. The
// window comes from instancia, so the request's values are written over those of an earlier use.
std::optional<QVariant> TConsultaForWindow::escolhe(QWidget *parent, const LookupRequest &pedido)
{
    TConsultaForWindow &j = instancia(parent);
    TConsultaFor &c = j.consulta();
    c.Label3 = pedido.kind;
    c.TeclaInicial = pedido.startText;
    // A filter that is not one of the three items changes neither the text nor the button. The
    // text is set by hand because setChecked does not emit idClicked, so w_filtroClick is not
    // reached from here.
    if (itens().contains(pedido.filter)) {
        c.w_filtro = pedido.filter;
        j.w_filtro->button(int(itens().indexOf(pedido.filter)))->setChecked(true);
    }
    if (c.ShowFornecedor() != 1)
        return std::nullopt;
    // A request that names a key field gets that column of the current row in place of FORNECEDOR.
    if (!pedido.keyField.isEmpty())
        return ConsultasEstoque::campoEscolhido(c.Query1, pedido.keyField);
    const auto codigo = c.CodigoForNo();
    return codigo ? std::optional<QVariant>(*codigo) : std::nullopt;
}

std::optional<QVariantMap> TConsultaForWindow::descreve(const LookupRequest &, const QVariant &chave)
{
    return TConsultaFor::Descreve(SessaoConsultas().sgbd->TransZelva(), chave);
}
