#include "lookups/TConsultaKitsWindow.h"

#include "base/ControleDeErro.h"
#include "core/ContextoSistema.h"
#include "core/TSGBD.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "lookups/ConsultasEstoqueWindow.h"
#include "lookups/TConsultaKits.h"
#include "ui/DBGrid.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QPointer<TConsultaKitsWindow> &global()
{
    static QPointer<TConsultaKitsWindow> janela;
    return janela;
}

} // namespace

TConsultaKitsWindow::TConsultaKitsWindow(std::unique_ptr<TConsultaKits> consulta, QWidget *parent)
    : QDialog(parent), m_consulta(std::move(consulta))
{
    setObjectName(QStringLiteral("ConsultaKits"));
    setWindowTitle(QStringLiteral("Consultar Kits"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ConsultasEstoque::topo(this, w_Busca, true));
    w_Busca->installEventFilter(this);
    auto *caixa = new QGroupBox(QStringLiteral(" Filtro "), this);
    caixa->setObjectName(QStringLiteral("w_Filtro"));
    auto *lc = new QGridLayout(caixa);
    w_Filtro = new QButtonGroup(this);
    const QStringList &itens = TConsultaKits::itensFiltro();
    for (int i = 0; i < itens.size(); ++i) {
        auto *b = new QRadioButton(itens.at(i), caixa);
        w_Filtro->addButton(b, i);
        lc->addWidget(b, i / 5, i % 5);
    }
    w_Filtro->button(0)->setChecked(true);
    layout->addWidget(caixa);
    DBGrid1 = ConsultasEstoque::grade(this, QStringLiteral("DBGrid1"));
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
    edKit->setRange(1, 99999);
    rotulo->setBuddy(edKit);
    lk->addWidget(rotulo);
    lk->addWidget(edKit);
    base->addWidget(pnKit);
    base->addStretch(1);
    BitBtn1 = new QPushButton(QStringLiteral("&Ok"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("&Fim"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAutoDefault(false);
    base->addWidget(BitBtn1);
    base->addWidget(BitBtn2);
    layout->addLayout(base);
    resize(640, 520);

    connect(w_Busca, &QLineEdit::textChanged, this, [this](const QString &t) { m_consulta->w_BuscaChange(t); });
    connect(w_Filtro, &QButtonGroup::idClicked, this, [this](int id) {
        const QString item = TConsultaKits::itensFiltro().value(id);
        protege([&] { m_consulta->w_FiltroClick(item); });
    });
    connect(edKit, &QSpinBox::valueChanged, this, [this](int v) { m_consulta->edKit = QString::number(v); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { done(1); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { done(2); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { done(1); });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int secao) {
        if (secao < 0 || secao >= m_consulta->colunas().size())
            return;
        const QString campo = m_consulta->colunas().at(secao).first;
        protege([&] { m_consulta->DBGrid1TitleClick(campo); });
    });
    connect(m_consulta.get(), &TConsultaKits::montando, this, [this] { DBGrid1->setDataset(nullptr); });
    connect(m_consulta.get(), &TConsultaKits::montado, this, [this] { monta(); });
    connect(m_consulta.get(), &TConsultaKits::textoBuscaDefinido, this, [this](const QString &t) {
        const QSignalBlocker b(w_Busca);
        w_Busca->setText(t);
        w_Busca->end(false);
    });
    m_consulta->Timer1.disconnect(m_consulta.get());
    connect(&m_consulta->Timer1, &QTimer::timeout, this, [this] { protege([this] { m_consulta->Timer1Timer(); }); });
    m_consulta->exibeModal = [this] { return exec(); };
}

TConsultaKitsWindow::~TConsultaKitsWindow()
{
    m_consulta->exibeModal = nullptr;
    m_consulta->Timer1.stop();
}

void TConsultaKitsWindow::monta()
{
    setWindowTitle(m_consulta->titulo());
    QStringList campos;
    for (const auto &c : m_consulta->colunas())
        campos << c.first;
    DBGrid1->setDataset(nullptr);
    DBGrid1->setColumns(campos);
    DBGrid1->setDataset(&m_consulta->Query1);
    for (int i = 0; i < campos.size(); ++i) {
        DBGrid1->resizeColumnToContents(i);
        if (campos.at(i) == u"NOME")
            DBGrid1->setColumnWidth(i, std::max(DBGrid1->columnWidth(i), 380));
    }
}

void TConsultaKitsWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    protege([this] { m_consulta->FormActivate(); });
    pnKit->setVisible(m_consulta->kitVisivel());
    edKit->setValue(1);
    w_Busca->setFocus();
}

bool TConsultaKitsWindow::eventFilter(QObject *obj, QEvent *event)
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
    if (obj == DBGrid1 && event->type() == QEvent::FocusIn)
        DBGrid1->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: #000040; color: white; }"));
    if (obj == DBGrid1 && event->type() == QEvent::FocusOut)
        DBGrid1->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: #808080; }"));
    return QDialog::eventFilter(obj, event);
}

void TConsultaKitsWindow::done(int resultado)
{
    m_consulta->FormClose();
    QDialog::done(resultado);
}

TConsultaKitsWindow &TConsultaKitsWindow::instancia(QWidget *dono)
{
    QPointer<TConsultaKitsWindow> &janela = global();
    ContextoSistema &ctx = ContextoSistema::atual();
    if (!ctx.sgbd)
        throw DataError(QStringLiteral("Conexões não configuradas"));
    if (janela && &janela->consulta().Query1.transaction() != &ctx.sgbd->TransFatura()) {
        delete janela.data();
        janela = nullptr;
    }
    if (!janela)
        janela = new TConsultaKitsWindow(std::make_unique<TConsultaKits>(ctx.sgbd->TransFatura(), ctx),
                                         dono ? dono->window() : QApplication::activeWindow());
    return *janela;
}

void TConsultaKitsWindow::descarta()
{
    delete global().data();
    global() = nullptr;
}

std::optional<QVariant> TConsultaKitsWindow::escolhe(QWidget *parent, const LookupRequest &pedido)
{
    TConsultaKits &c = instancia(parent).consulta();
    c.Label3 = QStringLiteral("Kits");
    c.TeclaInicial = pedido.startText;
    bool ok = false;
    const qlonglong convenio = pedido.filter.trimmed().toLongLong(&ok);
    c.CodConvenio = ok ? convenio : 0;
    if (c.ShowKits() != 1)
        return std::nullopt;
    if (!pedido.keyField.isEmpty()) {
        if (!c.Query1.active() || c.Query1.isEmpty())
            return std::nullopt;
        const QVariant v = c.Query1.fieldByName(pedido.keyField).value();
        return v.isNull() ? std::nullopt : std::optional<QVariant>(v);
    }
    const auto pacote = c.Pacote();
    return pacote ? std::optional<QVariant>(*pacote) : std::nullopt;
}

std::optional<QVariantMap> TConsultaKitsWindow::descreve(const LookupRequest &, const QVariant &chave)
{
    bool ok = false;
    const qlonglong n = chave.toString().trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    Query q(ContextoSistema::atual().sgbd->TransFatura());
    q.setSql(QStringLiteral("SELECT PACOTE, NOME, GRUPO, ATIVO FROM PACOTE1 WHERE PACOTE = :PACOTE"));
    q.setParam(QStringLiteral("PACOTE"), n);
    q.open();
    if (q.eof())
        return std::nullopt;
    QVariantMap linha;
    for (int i = 0; i < q.fieldCount(); ++i)
        linha.insert(q.field(i).fieldName(), q.field(i).value());
    return linha;
}
