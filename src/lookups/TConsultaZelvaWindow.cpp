#include "lookups/TConsultaZelvaWindow.h"

#include "base/ControleDeErro.h"
#include "core/ContextoSistema.h"
#include "core/TSGBD.h"
#include "data/DbError.h"
#include "lookups/ConsultasEstoqueWindow.h"
#include "lookups/TConsultaZelva.h"
#include "ui/DBGrid.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPointer<TConsultaZelvaWindow> &global()
{
    static QPointer<TConsultaZelvaWindow> janela;
    return janela;
}

} // namespace

TConsultaZelvaWindow::TConsultaZelvaWindow(std::unique_ptr<TConsultaZelva> consulta, QWidget *parent)
    : QDialog(parent), m_consulta(std::move(consulta))
{
    setObjectName(QStringLiteral("ConsultaZelva"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ConsultasEstoque::topo(this, w_Busca, false));
    w_Busca->installEventFilter(this);
    DBGrid1 = ConsultasEstoque::grade(this, QStringLiteral("DBGrid1"));
    layout->addWidget(DBGrid1, 1);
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
    resize(560, 460);

    connect(w_Busca, &QLineEdit::textChanged, this, [this](const QString &t) { m_consulta->w_BuscaChange(t); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { done(1); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { done(2); });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { done(1); });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int secao) {
        if (secao < 0 || secao >= m_consulta->colunas().size())
            return;
        const QString campo = m_consulta->colunas().at(secao).campo;
        protege([&] { m_consulta->DBGrid1TitleClick(campo); });
    });
    connect(m_consulta.get(), &TConsultaZelva::montando, this, [this] { DBGrid1->setDataset(nullptr); });
    connect(m_consulta.get(), &TConsultaZelva::montado, this, [this] { monta(); });
    connect(m_consulta.get(), &TConsultaZelva::textoBuscaDefinido, this, [this](const QString &t) {
        const QSignalBlocker b(w_Busca);
        w_Busca->setText(t);
        w_Busca->end(false);
    });
    m_consulta->Timer1.disconnect(m_consulta.get());
    connect(&m_consulta->Timer1, &QTimer::timeout, this, [this] { protege([this] { m_consulta->Timer1Timer(); }); });
    m_consulta->exibeModal = [this] { return exec(); };
}

TConsultaZelvaWindow::~TConsultaZelvaWindow()
{
    m_consulta->exibeModal = nullptr;
    m_consulta->Timer1.stop();
}

void TConsultaZelvaWindow::monta()
{
    setWindowTitle(m_consulta->titulo());
    QStringList campos;
    for (const ColunaConsulta &c : m_consulta->colunas())
        campos << c.campo;
    DBGrid1->setDataset(nullptr);
    DBGrid1->setColumns(campos);
    DBGrid1->setDataset(&m_consulta->Query1);
    for (int i = 0; i < campos.size(); ++i)
        DBGrid1->resizeColumnToContents(i);
}

void TConsultaZelvaWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    protege([this] { m_consulta->FormActivate(); });
    w_Busca->setFocus();
}

bool TConsultaZelvaWindow::eventFilter(QObject *obj, QEvent *event)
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

void TConsultaZelvaWindow::done(int resultado)
{
    m_consulta->FormClose();
    QDialog::done(resultado);
}

TConsultaZelvaWindow &TConsultaZelvaWindow::instancia(QWidget *dono)
{
    QPointer<TConsultaZelvaWindow> &janela = global();
    ContextoSistema &ctx = ContextoSistema::atual();
    if (!ctx.sgbd)
        throw DataError(QStringLiteral("Conexões não configuradas"));
    if (janela && &janela->consulta().Query1.transaction() != &ctx.sgbd->TransZelva()) {
        delete janela.data();
        janela = nullptr;
    }
    if (!janela)
        janela = new TConsultaZelvaWindow(std::make_unique<TConsultaZelva>(ctx.sgbd->TransZelva(), ctx.dados),
                                          dono ? dono->window() : QApplication::activeWindow());
    return *janela;
}

void TConsultaZelvaWindow::descarta()
{
    delete global().data();
    global() = nullptr;
}

std::optional<QVariant> TConsultaZelvaWindow::escolhe(QWidget *parent, const LookupRequest &pedido)
{
    const TipoConsultaZelva *t = TConsultaZelva::tipo(pedido.kind);
    if (!t)
        throw DataError(QStringLiteral("Tipo de consulta desconhecido: %1").arg(pedido.kind));
    TConsultaZelva &c = instancia(parent).consulta();
    c.Label3 = pedido.kind;
    c.texto = pedido.startText;
    c.Grupo = QVariant();
    if (pedido.kind == u"LocalizaProd")
        c.NumEstoque = pedido.filter.isEmpty() ? ContextoSistema::atual().EstoqueAtual : pedido.filter;
    else if (pedido.kind == u"Grupo1" && !pedido.filter.isEmpty())
        c.Grupo = pedido.filter;
    const int r = c.Show(t->metodo.isEmpty() ? QStringLiteral("ShowModalParts") : t->metodo);
    if (r != 1)
        return std::nullopt;
    if (!pedido.keyField.isEmpty()) {
        if (!c.Query1.active() || c.Query1.isEmpty())
            return std::nullopt;
        const QVariant v = c.Query1.fieldByName(pedido.keyField).value();
        return v.isNull() ? std::nullopt : std::optional<QVariant>(v);
    }
    const auto codigo = c.le(t->propriedade);
    return codigo ? std::optional<QVariant>(*codigo) : std::nullopt;
}

std::optional<QVariantMap> TConsultaZelvaWindow::descreve(const LookupRequest &pedido, const QVariant &chave)
{
    return instancia(nullptr).consulta().descreve(pedido.kind, chave);
}
