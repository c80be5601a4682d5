#include "lookups/TConsultaForWindow.h"

#include "base/ControleDeErro.h"
#include "core/ContextoSistema.h"
#include "core/TSGBD.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "lookups/ConsultasEstoqueWindow.h"
#include "lookups/TConsultaFor.h"
#include "ui/DBGrid.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

QPointer<TConsultaForWindow> &global()
{
    static QPointer<TConsultaForWindow> janela;
    return janela;
}

const QStringList &itens()
{
    static const QStringList i{QStringLiteral("Ambos"), QStringLiteral("Cliente"), QStringLiteral("Fornecedor")};
    return i;
}

} // namespace

TConsultaForWindow::TConsultaForWindow(std::unique_ptr<TConsultaFor> consulta, QWidget *parent)
    : QDialog(parent), m_consulta(std::move(consulta))
{
    setObjectName(QStringLiteral("ConsultaFor"));
    setWindowTitle(QStringLiteral("Consulta de Clientes/Fornecedores"));
    auto *layout = new QVBoxLayout(this);
    QWidget *topo = ConsultasEstoque::topo(this, w_Busca, true);
    w_Busca->setToolTip(QStringLiteral("Digite a Razão Social, CNPJ ou CPF"));
    w_Busca->installEventFilter(this);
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
    base->addStretch(1);
    BitBtn1 = new QPushButton(QStringLiteral("&Ok"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("&Cancela"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAutoDefault(false);
    base->addWidget(BitBtn1);
    base->addWidget(BitBtn2);
    layout->addLayout(base);
    resize(960, 520);

    connect(w_Busca, &QLineEdit::textChanged, this, [this](const QString &t) { m_consulta->w_BuscaChange(t); });
    connect(SomenteAtivos, &QCheckBox::clicked, this, [this](bool on) { m_consulta->SomenteAtivosClick(on); });
    connect(w_filtro, &QButtonGroup::idClicked, this, [this](int id) { m_consulta->w_filtroClick(itens().value(id)); });
    connect(PageControl1, &QTabWidget::currentChanged, this, [this](int aba) {
        protege([&] { m_consulta->PageControl1Change(aba); });
    });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { done(1); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { done(2); });
    for (DBGrid *g : {DBGrid1, DBGrid2})
        connect(g, &QAbstractItemView::doubleClicked, this, [this] { done(1); });
    connect(m_consulta.get(), &TConsultaFor::listaMudou, this, [this] { monta(); });
    connect(m_consulta.get(), &TConsultaFor::textoBuscaDefinido, this, [this](const QString &t) {
        const QSignalBlocker b(w_Busca);
        w_Busca->setText(t);
        w_Busca->end(false);
    });
    m_consulta->Timer1.disconnect(m_consulta.get());
    connect(&m_consulta->Timer1, &QTimer::timeout, this, [this] { protege([this] { m_consulta->Timer1Timer(); }); });
    m_consulta->exibeModal = [this] { return exec(); };
}

TConsultaForWindow::~TConsultaForWindow()
{
    m_consulta->exibeModal = nullptr;
    m_consulta->Timer1.stop();
}

void TConsultaForWindow::monta()
{
    Dataset &ds = m_consulta->Query1;
    if (DBGrid1->dataset() != &ds) {
        DBGrid1->setColumns({QStringLiteral("FORNECEDOR"), QStringLiteral("NOME"), QStringLiteral("CNPJCPF"),
                             QStringLiteral("TELEFONE"), QStringLiteral("CIDADE"), QStringLiteral("UF")});
        DBGrid2->setColumns({QStringLiteral("FORNECEDOR"), QStringLiteral("FANTASIA"), QStringLiteral("CGC"),
                             QStringLiteral("TELEFONE"), QStringLiteral("CIDADE"), QStringLiteral("UF")});
        DBGrid1->setDataset(&ds);
        DBGrid2->setDataset(&ds);
        const int larguras1[] = {59, 425, 122, 93, 152, 29};
        const int larguras2[] = {59, 425, 120, 99, 144, 29};
        for (int i = 0; i < 6; ++i) {
            DBGrid1->setColumnWidth(i, larguras1[i]);
            DBGrid2->setColumnWidth(i, larguras2[i]);
        }
    }
    const struct {
        const char *campo, *titulo;
    } titulos[] = {{"FORNECEDOR", "Codigo"},     {"NOME", "Razão Social"}, {"FANTASIA", "Nome de Fantasia"},
                   {"CGC", "C.N.P.J"},           {"CIDADE", "Cidade"},      {"TELEFONE", "Telefone"}};
    for (const auto &t : titulos)
        if (Field *f = ds.findField(QString::fromUtf8(t.campo)))
            f->setDisplayLabel(QString::fromUtf8(t.titulo));
}

void TConsultaForWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    protege([this] { m_consulta->FormActivate(); });
    w_Busca->setFocus();
}

bool TConsultaForWindow::eventFilter(QObject *obj, QEvent *event)
{
    if (obj == w_Busca && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) {
            const bool cima = k->key() == Qt::Key_Up;
            protege([&] { m_consulta->w_BuscaKeyDown(cima); });
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            done(2);
            return true;
        }
        if (!k->text().isEmpty() && k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
            m_consulta->w_BuscaKeyPress(k->text().at(0));
    }
    return QDialog::eventFilter(obj, event);
}

void TConsultaForWindow::done(int resultado)
{
    m_consulta->FormClose();
    QDialog::done(resultado);
}

TConsultaForWindow &TConsultaForWindow::instancia(QWidget *dono)
{
    QPointer<TConsultaForWindow> &janela = global();
    ContextoSistema &ctx = ContextoSistema::atual();
    if (!ctx.sgbd)
        throw DataError(QStringLiteral("Conexões não configuradas"));
    if (janela && &janela->consulta().Query1.transaction() != &ctx.sgbd->TransZelva()) {
        delete janela.data();
        janela = nullptr;
    }
    if (!janela)
        janela = new TConsultaForWindow(std::make_unique<TConsultaFor>(ctx.sgbd->TransZelva()),
                                        dono ? dono->window() : QApplication::activeWindow());
    return *janela;
}

void TConsultaForWindow::descarta()
{
    delete global().data();
    global() = nullptr;
}

std::optional<QVariant> TConsultaForWindow::escolhe(QWidget *parent, const LookupRequest &pedido)
{
    TConsultaForWindow &j = instancia(parent);
    TConsultaFor &c = j.consulta();
    c.Label3 = pedido.kind;
    c.TeclaInicial = pedido.startText;
    if (itens().contains(pedido.filter)) {
        c.w_filtro = pedido.filter;
        j.w_filtro->button(int(itens().indexOf(pedido.filter)))->setChecked(true);
    }
    if (c.ShowFornecedor() != 1)
        return std::nullopt;
    if (!pedido.keyField.isEmpty()) {
        if (!c.Query1.active() || c.Query1.isEmpty())
            return std::nullopt;
        const QVariant v = c.Query1.fieldByName(pedido.keyField).value();
        return v.isNull() ? std::nullopt : std::optional<QVariant>(v);
    }
    const auto codigo = c.CodigoForNo();
    return codigo ? std::optional<QVariant>(*codigo) : std::nullopt;
}

std::optional<QVariantMap> TConsultaForWindow::descreve(const LookupRequest &, const QVariant &chave)
{
    bool ok = false;
    const qlonglong n = chave.toString().trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    Query q(ContextoSistema::atual().sgbd->TransZelva());
    q.setSql(QStringLiteral("SELECT FORNECEDOR, NOME, FANTASIA, CGC, CPF, TIPO, ATIVO FROM CADASTRO "
                            "WHERE FORNECEDOR = :FORNECEDOR"));
    q.setParam(QStringLiteral("FORNECEDOR"), n);
    q.open();
    if (q.eof())
        return std::nullopt;
    QVariantMap linha;
    for (int i = 0; i < q.fieldCount(); ++i)
        linha.insert(q.field(i).fieldName(), q.field(i).value());
    return linha;
}
