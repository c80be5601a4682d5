/*
 * Shows the kit list of a TConsultaKits with a group filter, a sortable grid and a quantity box,
 * and hands the chosen kit back to the requester. User actions go from the widgets to the query
 * object; its montando and montado signals come back around each rebuild of the statement, so the
 * grid is unbound before the columns change and bound again after. escolhe fills in the label,
 * first key and health plan, runs ShowKits and reads the current row if the result is 1. The
 * quantity is not part of that result: it stays in the query object's edKit.
 */
#include "lookups/TConsultaKitsWindow.h"

#include "base/ControleDeErro.h"
#include "core/ContextoSistema.h"
#include "core/TSGBD.h"
#include "lookups/PecasConsultaEstoqueWindow.h"
#include "lookups/SessaoConsultas.h"
#include "lookups/TConsultaKits.h"
#include "ui/DBGrid.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

TConsultaKitsWindow::TConsultaKitsWindow(std::unique_ptr<TConsultaKits> consulta, QWidget *parent)
    : JanelaConsultaEstoque(std::move(consulta), parent)
{
    setObjectName(QStringLiteral("ConsultaKits"));
    setWindowTitle(QStringLiteral("Consultar Kits"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ConsultasEstoque::topo(this, w_Busca, true));
    auto *caixa = new QGroupBox(QStringLiteral(" Filtro "), this);
    caixa->setObjectName(QStringLiteral("w_Filtro"));
    auto *lc = new QGridLayout(caixa);
    w_Filtro = new QButtonGroup(this);
    const QStringList &itens = TConsultaKits::itensFiltro();
    // The button id is the item's position, which the click handler turns back into the text. Five
    // buttons fit a row: item 7 goes to row 1, column 2.
    for (int i = 0; i < itens.size(); ++i) {
        auto *b = new QRadioButton(itens.at(i), caixa);
        w_Filtro->addButton(b, i);
        lc->addWidget(b, i / 5, i % 5);
    }
    w_Filtro->button(0)->setChecked(true);
    layout->addWidget(caixa);
    DBGrid1 = ConsultasEstoque::grade(this, QStringLiteral("DBGrid1"));
    // Lets eventFilter see the grid's focus changes, which colour its header.
    DBGrid1->installEventFilter(this);
    layout->addWidget(DBGrid1, 1);
    auto *base = new QHBoxLayout;
    pnKit = new QWidget(this);
    pnKit->setObjectName(QStringLiteral("pnKit"));
    auto *lk = new QHBoxLayout(pnKit);
    lk->setContentsMargins(0, 0, 0, 0);
    auto *rotulo = new QLabel(QStringLiteral("&Qtde"), pnKit);
    edKit = new QSpinBox(pnKit);
    edKit->setObjectName(QStringLiteral("edKit"));
    // The lower limit of 1 keeps a quantity of zero from being entered.
    edKit->setRange(1, 99999);
    rotulo->setBuddy(edKit);
    lk->addWidget(rotulo);
    lk->addWidget(edKit);
    base->addWidget(pnKit);
    botoes(base, BitBtn1, BitBtn2, QStringLiteral("&Ok"), QStringLiteral("&Fim"));
    layout->addLayout(base);
    resize(640, 520);

    ligaBusca(w_Busca);
    // idClicked comes only from a user's click, so the setChecked above does not reach
    // w_FiltroClick.
    connect(w_Filtro, &QButtonGroup::idClicked, this, [this](int id) {
        const QString item = TConsultaKits::itensFiltro().value(id);
        protege([&] { m_consulta->w_FiltroClick(item); });
    });
    // Copies the number as text into the query object, where it can still be read after the window
    // closes.
    connect(edKit, &QSpinBox::valueChanged, this, [this](int v) { m_consulta->edKit = QString::number(v); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { done(1); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { done(1); });
    // The section number is used as an index into colunas(), which holds because monta gives the
    // grid its columns in that same order. A section outside the list is ignored.
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int secao) {
        if (secao < 0 || secao >= m_consulta->colunas().size())
            return;
        const QString campo = m_consulta->colunas().at(secao).first;
        protege([&] { m_consulta->DBGrid1TitleClick(campo); });
    });
    // The two Show methods select different fields, so the grid must let go of the dataset before
    // the statement is replaced.
    connect(m_consulta.get(), &TConsultaKits::montando, this, [this] { DBGrid1->setDataset(nullptr); });
    connect(m_consulta.get(), &TConsultaKits::montado, this, [this] { monta(); });
}

void TConsultaKitsWindow::monta()
{
    setWindowTitle(m_consulta->titulo());
    QStringList campos;
    for (const auto &c : m_consulta->colunas())
        campos << c.first;
    // The grid is unbound while its columns are replaced, so it never pairs the new list of
    // columns with a dataset bound under the old one.
    DBGrid1->setDataset(nullptr);
    DBGrid1->setColumns(campos);
    DBGrid1->setDataset(&m_consulta->Query1);
    for (int i = 0; i < campos.size(); ++i) {
        // Fitted to the contents first and then only widened: a NOME column fitted at 200 becomes
        // 380, one fitted at 450 stays at 450.
        DBGrid1->resizeColumnToContents(i);
        if (campos.at(i) == u"NOME")
            DBGrid1->setColumnWidth(i, std::max(DBGrid1->columnWidth(i), 380));
        // The list may be filled after this; the value column holds any kit's price whole.
        if (campos.at(i) == u"VALOR")
            DBGrid1->setColumnWidth(
                i, std::max(DBGrid1->columnWidth(i), DBGrid1->fontMetrics().horizontalAdvance(QStringLiteral("99.999,999")) + 12));
    }
}

void TConsultaKitsWindow::ativa()
{
    JanelaConsultaEstoque::ativa();
    pnKit->setVisible(m_consulta->kitVisivel());
    // The quantity starts at 1 on each activation. If the box held another number, valueChanged
    // also puts "1" into the query object.
    edKit->setValue(1);
}

// Only watches the focus events: they still go on to the base class, whose answer is returned, so
// the grid's own focus handling is kept.
bool TConsultaKitsWindow::eventFilter(QObject *obj, QEvent *event)
{
    if (obj == DBGrid1 && event->type() == QEvent::FocusIn)
        DBGrid1->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: #000040; color: white; }"));
    if (obj == DBGrid1 && event->type() == QEvent::FocusOut)
        DBGrid1->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: #808080; }"));
    return JanelaConsultaEstoque::eventFilter(obj, event);
}

// The lambda must build the query object on TransFatura, the same transaction the member pointer
// names.
TConsultaKitsWindow &TConsultaKitsWindow::instancia(QWidget *dono)
{
    return instanciaSobre(&TSGBD::TransFatura, dono, [](ContextoSistema &ctx, QWidget *pai) {
        return new TConsultaKitsWindow(std::make_unique<TConsultaKits>(ctx.sgbd->TransFatura(), ctx), pai);
    });
}

std::optional<QVariant> TConsultaKitsWindow::escolhe(QWidget *parent, const LookupRequest &pedido)
{
    TConsultaKits &c = instancia(parent).consulta();
    // Needed before ShowKits, which builds its statement only for this label; kitVisivel tests it
    // too, to show the quantity panel.
    c.Label3 = QStringLiteral("Kits");
    c.TeclaInicial = pedido.startText;
    bool ok = false;
    // The filter is read as a number: " 12 " gives plan 12, while an empty or non-numeric text
    // gives 0, so the plan of an earlier request is not kept.
    const qlonglong convenio = pedido.filter.trimmed().toLongLong(&ok);
    c.CodConvenio = ok ? convenio : 0;
    if (c.ShowKits() != 1)
        return std::nullopt;
    // A named key field is read from the current row in place of PACOTE.
    if (!pedido.keyField.isEmpty())
        return ConsultasEstoque::campoEscolhido(c.Query1, pedido.keyField);
    const auto pacote = c.Pacote();
    return pacote ? std::optional<QVariant>(*pacote) : std::nullopt;
}

// The request is not used: the code alone finds the row.
std::optional<QVariantMap> TConsultaKitsWindow::descreve(const LookupRequest &, const QVariant &chave)
{
    return TConsultaKits::Descreve(SessaoConsultas().sgbd->TransFatura(), chave);
}
