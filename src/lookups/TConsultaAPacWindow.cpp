#include "lookups/TConsultaAPacWindow.h"

#include "base/ControleDeErro.h"
#include "core/ContextoSistema.h"
#include "core/TSGBD.h"
#include "data/DbError.h"
#include "data/Query.h"
#include "lookups/ConsultasEstoqueWindow.h"
#include "lookups/TConsultaAPac.h"
#include "ui/DBGrid.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace {

QPointer<TConsultaAPacWindow> &global()
{
    static QPointer<TConsultaAPacWindow> janela;
    return janela;
}

} // namespace

TConsultaAPacWindow::TConsultaAPacWindow(std::unique_ptr<TConsultaAPac> consulta, QWidget *parent)
    : QDialog(parent), m_consulta(std::move(consulta))
{
    setObjectName(QStringLiteral("ConsultaAPac"));
    setWindowTitle(QStringLiteral("Selecione um Paciente"));
    setSizeGripEnabled(true);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ConsultasEstoque::topo(this, SearchEd, true));
    SearchEd->setObjectName(QStringLiteral("SearchEd"));
    SearchEd->installEventFilter(this);
    DBGrid1 = ConsultasEstoque::grade(this, QStringLiteral("DBGrid1"));
    DBGrid2 = ConsultasEstoque::grade(this, QStringLiteral("DBGrid2"));
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(DBGrid2, 1);
    resize(900, 560);

    DBGrid1->setColumns({QStringLiteral("A_NOME"), QStringLiteral("CODIGOPAC"), QStringLiteral("NASC"),
                         QStringLiteral("IDENTIDADE")});
    DBGrid1->setDataset(&m_consulta->Query1);
    DBGrid2->setColumns({QStringLiteral("CODIGOCPS"), QStringLiteral("A_DATAFAT"), QStringLiteral("A_HORA"),
                         QStringLiteral("DESCRICAO"), QStringLiteral("TIPOATEND"), QStringLiteral("TIPOATEND1"),
                         QStringLiteral("A_NOME"), QStringLiteral("MATRICULA"), QStringLiteral("PRINCIPAL"),
                         QStringLiteral("A_CID"), QStringLiteral("CODIGOANTIGO")});
    DBGrid2->setDataset(&m_consulta->Consulta);
    const int larguras[] = {49, 51, 38, 60, 59, 30, 139, 108, 71, 35, 59};
    for (int i = 0; i < 11; ++i)
        DBGrid2->setColumnWidth(i, larguras[i]);

    connect(SearchEd, &QLineEdit::textChanged, this, [this](const QString &t) { m_consulta->w_BuscaChange(t); });
    connect(DBGrid2, &QAbstractItemView::doubleClicked, this, [this] {
        if (m_consulta->DBGrid2DblClick())
            done(1);
    });
    connect(m_consulta.get(), &TConsultaAPac::textoBuscaDefinido, this, [this](const QString &t) {
        const QSignalBlocker b(SearchEd);
        SearchEd->setText(t);
        SearchEd->end(false);
    });
    m_consulta->Timer1.disconnect(m_consulta.get());
    connect(&m_consulta->Timer1, &QTimer::timeout, this, [this] { protege([this] { m_consulta->Timer1Timer(); }); });
    m_consulta->exibeModal = [this] { return exec(); };
}

TConsultaAPacWindow::~TConsultaAPacWindow()
{
    m_consulta->exibeModal = nullptr;
    m_consulta->Timer1.stop();
}

void TConsultaAPacWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    protege([this] { m_consulta->FormActivate(); });
    SearchEd->setFocus();
}

bool TConsultaAPacWindow::eventFilter(QObject *obj, QEvent *event)
{
    if (obj == SearchEd && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        switch (k->key()) {
        case Qt::Key_Up:
        case Qt::Key_Down: {
            const bool cima = k->key() == Qt::Key_Up;
            protege([&] { m_consulta->w_BuscaKeyDown(cima); });
            return true;
        }
        case Qt::Key_Escape:
            done(2);
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            m_consulta->teclaEnter();
            return true;
        default:
            if (!k->text().isEmpty())
                m_consulta->w_BuscaKeyPress(k->text().at(0));
        }
    }
    return QDialog::eventFilter(obj, event);
}

void TConsultaAPacWindow::done(int resultado)
{
    m_consulta->FormClose();
    QDialog::done(resultado);
}

TConsultaAPacWindow &TConsultaAPacWindow::instancia(QWidget *dono)
{
    QPointer<TConsultaAPacWindow> &janela = global();
    ContextoSistema &ctx = ContextoSistema::atual();
    if (!ctx.sgbd)
        throw DataError(QStringLiteral("Conexões não configuradas"));
    if (janela && &janela->consulta().Query1.transaction() != &ctx.sgbd->TransFatura()) {
        delete janela.data();
        janela = nullptr;
    }
    if (!janela)
        janela = new TConsultaAPacWindow(std::make_unique<TConsultaAPac>(ctx.sgbd->TransFatura()),
                                         dono ? dono->window() : QApplication::activeWindow());
    return *janela;
}

void TConsultaAPacWindow::descarta()
{
    delete global().data();
    global() = nullptr;
}

std::optional<QVariant> TConsultaAPacWindow::escolhe(QWidget *parent, const LookupRequest &)
{
    TConsultaAPac &c = instancia(parent).consulta();
    c.Resultado = QStringLiteral("0");
    c.ShowModal();
    if (c.Resultado == u"0")
        return std::nullopt;
    return QVariant(qlonglong(c.CodigoCPSno()));
}

std::optional<QVariantMap> TConsultaAPacWindow::descreve(const LookupRequest &, const QVariant &chave)
{
    bool ok = false;
    const qlonglong n = chave.toString().trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    Query q(ContextoSistema::atual().sgbd->TransFatura());
    q.setSql(QStringLiteral("SELECT C.CODIGOCPS, C.CODIGOPAC, P.A_NOME, C.A_DATAFAT FROM CPS1 C "
                            "LEFT JOIN PACIENTE P ON (P.CODIGOPAC = C.CODIGOPAC) WHERE C.CODIGOCPS = :CODIGOCPS"));
    q.setParam(QStringLiteral("CODIGOCPS"), n);
    q.open();
    if (q.eof())
        return std::nullopt;
    QVariantMap linha;
    for (int i = 0; i < q.fieldCount(); ++i)
        linha.insert(q.field(i).fieldName(), q.field(i).value());
    return linha;
}
