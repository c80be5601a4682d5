/*
 * Runs the general lookup dialog over one TConsulta: widgets write the user's input into that
 * object, and monta and mostraEstado copy its state back. Requests come through Provedor::choose
 * or the static escolhe, are copied into the object's fields, and are run with Show, for which the
 * constructor supplies exec() as exibeModal. The closing code decides the answer: 1 is a confirmed
 * row, 2 a cancel and 6 the include button. One window is kept for reuse and replaced when the
 * connections behind it change.
 */
#include "lookups/TConsultaWindow.h"

#include "base/ControleDeErro.h"
#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Dataset.h"
#include "data/DbError.h"
#include "lookups/SessaoConsultas.h"
#include "ui/BuscaIncremental.h"
#include "lookups/TConsulta.h"
#include "lookups/TConsultaContabilWindow.h"
#include "lookups/TConsultaConvenioWindow.h"
#include "lookups/TConsultaFinWindow.h"
#include "lookups/TConsultaMedicosWindow.h"
#include "ui/DBGrid.h"
#include "ui/DatasetModel.h"
#include "ui/FuncoesTela.h"

#include <QApplication>
#include <QHash>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QValidator>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Typed letters become capitals once a kind asked for them.
class Maiusculas : public QValidator {
public:
    Maiusculas(const TConsulta &consulta, QObject *parent) : QValidator(parent), m_consulta(consulta) {}
    // The line edit calls this on each edit and takes back the changed input, so the validator
    // serves as a converter and refuses no text. The flag is read each time, so a change of kind
    // needs no new validator.
    State validate(QString &input, int &) const override
    {
        if (m_consulta.maiusculas())
            input = input.toUpper();
        return Acceptable;
    }

private:
    const TConsulta &m_consulta;
};

// The striped rows of the lookups, and the kits that hold an inactive product in red.
class ConsultaDelegate : public GradeZebradaDelegate {
public:
    ConsultaDelegate(TConsulta &consulta, const QColor &corDBGrid, const QColor &corSelecao, QObject *parent)
        : GradeZebradaDelegate(corDBGrid, corSelecao, parent), m_consulta(consulta)
    {
    }

protected:
    // Red is set for both normal and selected text, so an inactive kit stays red under the
    // selection bar.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        GradeZebradaDelegate::initStyleOption(option, index);
        bool vermelho = false;
        try {
            vermelho = m_consulta.kitComProdutoInativo(index.row());
        } catch (...) {
            // An exception must not escape from painting into Qt's event loop. It is reported here
            // and the row keeps its normal colours.
            ControleDeErroException(std::current_exception());
        }
        if (vermelho) {
            option->palette.setColor(QPalette::Text, Qt::red);
            option->palette.setColor(QPalette::HighlightedText, Qt::red);
        }
    }

private:
    TConsulta &m_consulta;
};

// These overloads let instancia accept a connection given either as a reference or as a pointer;
// the ones that do not match stay unused, hence maybe_unused. transacao refuses a null main
// connection, while opcional lets a null one through.
[[maybe_unused]] Transaction &transacao(Transaction &tr) { return tr; }
[[maybe_unused]] Transaction &transacao(Transaction *tr)
{
    if (!tr)
        throw DataError(QStringLiteral("O banco de dados principal não está configurado"));
    return *tr;
}
[[maybe_unused]] Transaction *opcional(Transaction &tr) { return &tr; }
[[maybe_unused]] Transaction *opcional(Transaction *tr) { return tr; }

// The dialog may be destroyed along with its parent window. The QPointer then turns null by
// itself, and instancia builds a new dialog instead of using a dead one.
QPointer<TConsultaWindow> &global()
{
    static QPointer<TConsultaWindow> janela;
    return janela;
}

} // namespace

// The other constructor does all the building on the bare reference; ownership is taken
// afterwards, and the object's address does not change.
TConsultaWindow::TConsultaWindow(std::unique_ptr<TConsulta> consulta, QWidget *parent)
    : TConsultaWindow(*consulta, parent)
{
    m_proprio = std::move(consulta);
}

TConsultaWindow::TConsultaWindow(TConsulta &consulta, QWidget *parent) : QDialog(parent), m_consulta(&consulta)
{
    setObjectName(QStringLiteral("Consulta"));
    QFont fonte(QStringLiteral("Arial"), 10);
    fonte.setBold(true);
    setFont(fonte);

    auto *layout = new QVBoxLayout(this);
    auto *topo = new QWidget(this);
    topo->setObjectName(QStringLiteral("PanelTopo"));
    topo->setAutoFillBackground(true);
    auto *linhaTopo = new QHBoxLayout(topo);
    linhaTopo->addWidget(new QLabel(QStringLiteral("Procurar por"), topo));
    w_Busca = new QLineEdit(topo);
    w_Busca->setObjectName(QStringLiteral("w_Busca"));
    w_Busca->setValidator(new Maiusculas(consulta, w_Busca));
    w_Busca->installEventFilter(this);
    linhaTopo->addWidget(w_Busca, 1);
    w_BuscaParcial = new QCheckBox(QStringLiteral("Busca Parcial"), topo);
    w_BuscaParcial->setObjectName(QStringLiteral("w_BuscaParcial"));
    linhaTopo->addWidget(w_BuscaParcial);
    CheckBox1 = new QCheckBox(QStringLiteral("Só Ativo"), topo);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setVisible(false);
    linhaTopo->addWidget(CheckBox1);
    layout->addWidget(topo);
    // The company's title and grid-title colours.
    const Cor corTitulo = consulta.dados() ? consulta.dados()->CorTitulo : TDados::corPadraoTitulo();
    const Cor corGradeTit = consulta.dados() ? consulta.dados()->CorDBGridTit : TDados::corPadraoDBGridTit();
    QPalette paleta = topo->palette();
    paleta.setColor(QPalette::Window, QColor(corTitulo.red(), corTitulo.green(), corTitulo.blue()));
    paleta.setColor(QPalette::WindowText, Qt::white);
    topo->setPalette(paleta);

    DBGrid1 = new DBGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->horizontalHeader()->setStyleSheet(QStringLiteral("QHeaderView::section { background-color: %1; }")
                                                   .arg(QColor(corGradeTit.red(), corGradeTit.green(),
                                                               corGradeTit.blue()).name()));
    layout->addWidget(DBGrid1, 1);

    auto *base = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("&Ok"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn1->setAutoDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("&Fim"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setAutoDefault(false);
    btnIncluir = new QPushButton(QStringLiteral("&Incluir"), this);
    btnIncluir->setObjectName(QStringLiteral("btnIncluir"));
    btnIncluir->setAutoDefault(false);
    btnIncluir->setVisible(false);
    pnKit = new QWidget(this);
    pnKit->setObjectName(QStringLiteral("pnKit"));
    auto *linhaKit = new QHBoxLayout(pnKit);
    linhaKit->setContentsMargins(0, 0, 0, 0);
    auto *rotuloKit = new QLabel(QStringLiteral("&Qtde"), pnKit);
    edKit = new QSpinBox(pnKit);
    edKit->setObjectName(QStringLiteral("edKit"));
    edKit->setRange(1, 99999);
    rotuloKit->setBuddy(edKit);
    linhaKit->addWidget(rotuloKit);
    linhaKit->addWidget(edKit);
    pnKit->setVisible(false);
    cbIrParaTela = new QCheckBox(this);
    cbIrParaTela->setObjectName(QStringLiteral("cbIrParaTela"));
    cbIrParaTela->setToolTip(QStringLiteral("Marque Para ir no cadastro do registro"));
    cbIrParaTela->setVisible(false);
    base->addWidget(pnKit);
    base->addWidget(cbIrParaTela);
    base->addStretch(1);
    base->addWidget(btnIncluir);
    base->addWidget(BitBtn1);
    base->addWidget(BitBtn2);
    layout->addLayout(base);
    resize(720, 480);

    // Fallback colours, used when the delegate that PintaGradeZebrada leaves on the grid is not a
    // GradeZebradaDelegate. Otherwise its colours are carried over to the delegate that replaces
    // it.
    QColor corDBGrid = GradeZebradaDelegate::corDaLinha(0, QColor(0xEC, 0xEC, 0xEC));
    QColor corSelecao = palette().color(QPalette::Highlight);
    PintaGradeZebrada(*DBGrid1);
    if (auto *z = qobject_cast<GradeZebradaDelegate *>(DBGrid1->itemDelegate())) {
        corDBGrid = z->CorDBGrid();
        corSelecao = z->CorSelecao();
    }
    QAbstractItemDelegate *anterior = DBGrid1->itemDelegate();
    DBGrid1->setItemDelegate(new ConsultaDelegate(consulta, corDBGrid, corSelecao, DBGrid1));
    // Deleted only when the grid is its parent; a delegate with another parent may still be in use
    // elsewhere.
    if (anterior && anterior->parent() == DBGrid1)
        anterior->deleteLater();

    connect(w_Busca, &QLineEdit::textChanged, this, [this](const QString &t) { m_consulta->w_BuscaChange(t); });
    connect(w_BuscaParcial, &QCheckBox::toggled, this, [this](bool on) { m_consulta->BuscaParcial = on; });
    connect(CheckBox1, &QCheckBox::toggled, this, [this](bool on) { m_consulta->SoAtivo = on; });
    connect(edKit, &QSpinBox::valueChanged, this, [this](int v) { m_consulta->edKit = QString::number(v); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { confirma(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { done(2); });
    connect(btnIncluir, &QPushButton::clicked, this, [this] {
        m_consulta->btnIncluirClick();
        done(6);
    });
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, [this] { confirma(); });
    connect(DBGrid1, &QAbstractItemView::activated, this, [this] { confirma(); });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int secao) {
        if (secao < 0 || secao >= m_consulta->colunas().size())
            return;
        const QString campo = m_consulta->colunas().at(secao).campo;
        executa([&] { m_consulta->DBGrid1TitleClick(campo); });
    });
    // The grid lets go of its dataset before the object changes kind, and monta attaches the new
    // one afterwards.
    connect(m_consulta, &TConsulta::montando, this, [this] { DBGrid1->setDataset(nullptr); });
    connect(m_consulta, &TConsulta::montado, this, [this] { monta(); });
    // setText also fires textChanged, so text set by the object goes through w_BuscaChange as
    // typed text does. The cursor is then put at the end with nothing selected, so the next key
    // adds to the text instead of replacing it.
    connect(m_consulta, &TConsulta::textoBuscaDefinido, this, [this](const QString &t) {
        w_Busca->setText(t);
        w_Busca->end(false);
    });
    // The timer's searches report their failures like any other event of the window.
    m_consulta->Timer1.disconnect(m_consulta);
    // The timer's link to the object itself was cut just above, so each timeout runs the search
    // once, through this handler.
    connect(&m_consulta->Timer1, &QTimer::timeout, this, [this] { executa([&] { m_consulta->Timer1Timer(); }); });

    m_consulta->exibeModal = [this] { return exec(); };
    // An object that already has its kind sent its montado signal before the connection above
    // existed, so the grid is filled here.
    if (m_consulta->tipoMontado())
        monta();
}

TConsultaWindow::~TConsultaWindow()
{
    // The query's datasets go with the members below, and the grid's model tells of it: its
    // signals must no longer reach this half-destroyed window.
    for (QObject *filho : findChildren<QObject *>())
        filho->disconnect(this);
    // The callback captures this window. A TConsulta passed in by reference can outlive it, so the
    // callback is cleared and the timer stopped.
    if (m_consulta->exibeModal)
        m_consulta->exibeModal = nullptr;
    m_consulta->Timer1.stop();
}

// Drops the result of protege. Callers that must know whether the work succeeded set a flag inside
// the lambda, as confirma does, or call protege directly.
template <typename F>
void TConsultaWindow::executa(F &&f)
{
    protege(std::forward<F>(f));
}

// If grade() fails, ds stays null and the grid is left without rows, but the window is still set
// up. Display labels are set before the dataset is attached, so the headers show them; a column
// with an empty title keeps its field's own label.
void TConsultaWindow::monta()
{
    setWindowTitle(m_consulta->titulo());
    Dataset *ds = nullptr;
    executa([&] { ds = m_consulta->grade(); });
    QStringList campos;
    for (const ColunaConsulta &c : m_consulta->colunas()) {
        campos << c.campo;
        if (ds && !c.titulo.isEmpty())
            if (Field *f = ds->findField(c.campo))
                f->setDisplayLabel(c.titulo);
    }
    DBGrid1->setDataset(nullptr);
    DBGrid1->setColumns(campos);
    DBGrid1->setDataset(ds);
    // Widths fitted to the content depend on the rows, so they are worked out again after each
    // model reset.
    if (DBGrid1->datasetModel())
        connect(DBGrid1->datasetModel(), &QAbstractItemModel::modelReset, this, [this] { aplicaLarguras(); });
    DBGrid1->setReadOnly(!m_consulta->edicao());
    // Kinds that allow editing select single cells; the others select whole rows.
    DBGrid1->setSelectionBehavior(m_consulta->edicao() ? QAbstractItemView::SelectItems
                                                       : QAbstractItemView::SelectRows);
    aplicaLarguras();
    mostraEstado();
}

// A positive largura is used as it stands. Zero or less fits the column to its content, up to 360
// pixels: a content width of 500 becomes 360, while 120 stays 120.
void TConsultaWindow::aplicaLarguras()
{
    const auto &colunas = m_consulta->colunas();
    for (int i = 0; i < colunas.size(); ++i) {
        if (colunas.at(i).largura > 0) {
            DBGrid1->setColumnWidth(i, colunas.at(i).largura);
        } else {
            DBGrid1->resizeColumnToContents(i);
            DBGrid1->setColumnWidth(i, std::min(DBGrid1->columnWidth(i), 360));
        }
    }
}

// Copies the object's state into the controls. Their change signals write the same values back to
// the object, and setting a value a control already has emits nothing, so this does not loop.
void TConsultaWindow::mostraEstado()
{
    btnIncluir->setVisible(m_consulta->incluirVisivel());
    pnKit->setVisible(m_consulta->kitVisivel());
    cbIrParaTela->setVisible(m_consulta->irParaTelaVisivel());
    CheckBox1->setVisible(m_consulta->SoAtivoVisivel);
    CheckBox1->setChecked(m_consulta->SoAtivo);
    w_BuscaParcial->setChecked(m_consulta->BuscaParcial);
    // Text that is not a positive number shows as 1: "12" gives 12, while an empty text or "abc"
    // converts to 0 and gives 1.
    edKit->setValue(m_consulta->edKit.toInt() > 0 ? m_consulta->edKit.toInt() : 1);
}

void TConsultaWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Forgets the arrow-key text of the previous showing, since the same window is used again.
    m_textoDaSeta.reset();
    w_Busca->setFocus();
    executa([&] { m_consulta->FormActivate(); });
    // Repeated after FormActivate so that the controls show any state it changed.
    mostraEstado();
}

// Handles the search box's keys before the line edit sees them. Returning true swallows the key.
// An Enter whose search succeeds is let through and reaches the default button, Ok, which calls
// confirma.
bool TConsultaWindow::eventFilter(QObject *obj, QEvent *event)
{
    if (obj == w_Busca && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (k->key() == Qt::Key_Up || k->key() == Qt::Key_Down) {
            const bool cima = k->key() == Qt::Key_Up;
            executa([&] { m_consulta->w_BuscaKeyDown(cima); });
            // Remembers the text at the last arrow key. On Enter it is passed on with the current
            // text, so that text typed since then can be told from a row picked with the arrows.
            m_textoDaSeta = w_Busca->text();
            return true;
        }
        // Closes with 2, the same code as the "Fim" button; QDialog's own handling of Escape would
        // close with 0.
        if (k->key() == Qt::Key_Escape) {
            done(2);
            return true;
        }
        // Enter confirms the row the text finds; a failed search keeps the dialog open on its error.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
            && !protege([&] { BuscaPendenteNoEnter(*m_consulta, w_Busca->text(), m_textoDaSeta); }))
            return true;
        // Keys that produce no text, such as Shift, are left out. The event is not swallowed, so
        // the line edit still inserts the character.
        if (!k->text().isEmpty() && k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)
            m_consulta->w_BuscaKeyPress(k->text().at(0));
    }
    if (obj == w_Busca && event->type() == QEvent::MouseButtonDblClick)
        w_Busca->clear();
    return QDialog::eventFilter(obj, event);
}

// ok is set only once BitBtn1Click has returned. If it throws, the dialog stays open with its row
// and text.
void TConsultaWindow::confirma()
{
    bool ok = false;
    executa([&] {
        m_consulta->BitBtn1Click();
        ok = true;
    });
    if (ok)
        done(1);
}

// The buttons and Escape close through here, and so does the window's close button, which Qt turns
// into code 0. FormClose therefore runs before exec() returns, whichever way the dialog is left.
void TConsultaWindow::done(int resultado)
{
    m_consulta->FormClose();
    QDialog::done(resultado);
}

TConsultaWindow &TConsultaWindow::instancia(QWidget *dono)
{
    QPointer<TConsultaWindow> &janela = global();
    ContextoSistema &ctx = SessaoConsultas();
    if (!ctx.sgbd)
        throw DataError(QStringLiteral("Conexões não configuradas"));
    Transaction &fatura = transacao(ctx.sgbd->TransFatura());
    // A dialog made over other connections (another run's modules) is not reused.
    if (janela && (janela->consulta().dados() != ctx.dados || &janela->consulta().transFatura() != &fatura)) {
        // Deleted at once, not later, because its queries stand on the old connections. References
        // obtained earlier from instancia are invalid from here on.
        delete janela.data();
        janela = nullptr;
    }
    if (!janela) {
        auto consulta = std::make_unique<TConsulta>(fatura, opcional(ctx.sgbd->TransPatrim()), ctx.dados);
        // The owner counts only when the dialog is built; later calls from another window reuse it
        // with its first parent.
        QWidget *pai = dono ? dono->window() : QApplication::activeWindow();
        janela = new TConsultaWindow(std::move(consulta), pai);
    }
    return *janela;
}

// References obtained from instancia become invalid here; the next call to it builds a new dialog.
// Calling this with no dialog does nothing.
void TConsultaWindow::descarta()
{
    QPointer<TConsultaWindow> &janela = global();
    delete janela.data();
    janela = nullptr;
}

std::optional<QVariant> TConsultaWindow::escolhe(QWidget *parent, const PedidoConsulta &pedido)
{
    return instancia(parent).escolhe(pedido);
}

// The quantity is read after the dialog has closed, which works because the window and its
// TConsulta are kept. With "3" in edKit the answer is the kit's key and 3; text that is not a
// number gives 0.
std::optional<std::pair<qint64, int>> TConsultaWindow::escolheKit(QWidget *parent)
{
    PedidoConsulta pedido;
    pedido.tipo = QStringLiteral("Kits");
    pedido.soAtivo = true;
    const auto kit = escolhe(parent, pedido);
    if (!kit)
        return std::nullopt;
    return std::pair{kit->toLongLong(), instancia(parent).consulta().edKit.trimmed().toInt()};
}

std::optional<QVariant> TConsultaWindow::escolhe(const PedidoConsulta &pedido)
{
    TConsulta &c = *m_consulta;
    // The object is kept between requests, so each of these fields is overwritten. An entry
    // missing from the filter becomes empty text and clears what the previous request left.
    c.Label3 = pedido.tipo;
    c.Label6 = pedido.filtro.value(QStringLiteral("Label6")).toString();
    c.CodigoAMB = pedido.filtro.value(QStringLiteral("CodigoAMB")).toString();
    c.CodAMBGrupo = pedido.filtro.value(QStringLiteral("CodAMBGrupo")).toString();
    c.x_CodigoAMB = pedido.filtro.value(QStringLiteral("x_CodigoAMB")).toString();
    c.Parametros = pedido.filtro;
    c.TeclaInicial = pedido.TeclaInicial;
    const QString metodo = pedido.metodo.isEmpty() ? TiposConsulta::metodoDoTipo(pedido.tipo) : pedido.metodo;
    const MetodoConsulta *m = TiposConsulta::metodo(metodo);
    // Most methods carry their variant in their own entry. ShowModalParts can have an entry per
    // kind, so its variant is looked up by the kind's label instead; if several entries match, the
    // last one wins.
    const QString variante = metodo == QLatin1String("ShowModalParts") ? QString() : (m ? m->variante : QString());
    QString varianteModal;
    for (const MetodoConsulta &mc : TiposConsulta::metodos())
        if (mc.metodo == QLatin1String("ShowModalParts") && mc.rotulo == pedido.tipo)
            varianteModal = mc.variante;
    const ResultadoConsulta *r = TiposConsulta::resultadoPadrao(
        pedido.tipo, metodo == QLatin1String("ShowModalParts") ? varianteModal : variante);
    // Unknown kinds are refused here, before any dialog opens; r is dereferenced further down.
    if (!r || metodo.isEmpty())
        throw DataError(QStringLiteral("Tipo de consulta desconhecido: %1").arg(pedido.tipo));
    const TipoConsulta *t = TiposConsulta::tipo(pedido.tipo);
    if (t && t->linhaSoAtivo >= 0) {
        c.SoAtivoVisivel = true;
        // A request that says nothing about active records starts with the box ticked.
        c.SoAtivo = pedido.soAtivo.value_or(true);
    }
    // The preset goes into the same property the answer is read from below, and must be there
    // before Show runs.
    if (pedido.preset.isValid())
        c.escreve(r->propriedade, pedido.preset);
    const int resultado = c.Show(metodo);
    // Code 6 runs the caller's include action after the dialog has closed, and the answer is still
    // nullopt, since no row was chosen.
    if (resultado == 6 && pedido.aoIncluir)
        pedido.aoIncluir();
    if (resultado != 1)
        return std::nullopt;
    QVariant v;
    // With a field named, the answer is that field in the grid's current row; otherwise it is the
    // kind's result property. A closed or empty dataset leaves v invalid, which ends as nullopt
    // below.
    if (!pedido.campo.isEmpty()) {
        Dataset &ds = *c.grade();
        if (ds.active() && !ds.isEmpty())
            v = ds.fieldByName(pedido.campo).value();
    } else {
        v = c.le(r->propriedade);
    }
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    return v;
}

namespace {

// Created on first use, so a route can be registered during static initialisation, whatever order
// the source files are initialised in.
QHash<QString, TConsultaWindow::Provedor::Rota> &rotas()
{
    static QHash<QString, TConsultaWindow::Provedor::Rota> r;
    return r;
}

} // namespace

// A second registration for the same kind replaces the first.
void TConsultaWindow::Provedor::registraRota(const QString &kind, Rota rota)
{
    rotas().insert(kind, std::move(rota));
}

void TConsultaWindow::Provedor::removeRota(const QString &kind)
{
    rotas().remove(kind);
}

// Asks in a fixed order: registered routes, the four specialised windows, this dialog's own kinds,
// then m_outros for the rest. A registered route therefore overrides a built-in kind, but a route
// without an escolhe function is passed over.
std::optional<QVariant> TConsultaWindow::Provedor::choose(QWidget *parent, const LookupRequest &request)
{
    if (const auto it = rotas().constFind(request.kind); it != rotas().cend() && it->escolhe)
        return it->escolhe(parent, request);
    // The kinds of the professional, health-plan, finance and accounting dialogs.
    for (auto [atende, escolhe] : {std::pair{&TConsultaMedicosWindow::atende, &TConsultaMedicosWindow::escolhe},
                                   {&TConsultaConvenioWindow::atende, &TConsultaConvenioWindow::escolhe},
                                   {&TConsultaFinWindow::atende, &TConsultaFinWindow::escolhe},
                                   {&TConsultaContabilWindow::atende, &TConsultaContabilWindow::escolhe}})
        if (atende(request.kind))
            return escolhe(parent, request);
    if (!TiposConsulta::tipo(request.kind))
        return m_outros.choose(parent, request);
    PedidoConsulta pedido;
    pedido.tipo = request.kind;
    // A LookupRequest has one filter text, which goes to Label6; the other filter fields of the
    // object are emptied by escolhe.
    if (!request.filter.isEmpty())
        pedido.filtro.insert(QStringLiteral("Label6"), request.filter);
    pedido.TeclaInicial = request.startText;
    pedido.preset = request.preset;
    pedido.campo = request.keyField;
    return escolhe(parent, pedido);
}

// Follows the same order as choose, so a kind is described by the dialog that would offer it,
// except where its route lacks one of the two functions.
std::optional<QVariantMap> TConsultaWindow::Provedor::describe(const LookupRequest &request, const QVariant &key)
{
    if (const auto it = rotas().constFind(request.kind); it != rotas().cend() && it->descreve)
        return it->descreve(request, key);
    for (auto [atende, descreve] : {std::pair{&TConsultaMedicosWindow::atende, &TConsultaMedicosWindow::descreve},
                                    {&TConsultaConvenioWindow::atende, &TConsultaConvenioWindow::descreve},
                                    {&TConsultaFinWindow::atende, &TConsultaFinWindow::descreve},
                                    {&TConsultaContabilWindow::atende, &TConsultaContabilWindow::descreve}})
        if (atende(request.kind))
            return descreve(request, key);
    if (!TiposConsulta::tipo(request.kind))
        return m_outros.describe(request, key);
    // Uses the shared window's object without showing the dialog, building the window if there is
    // none yet. Label6 is set first, so the filter of an earlier request does not remain in force.
    TConsulta &c = instancia(nullptr).consulta();
    c.Label6 = request.filter;
    return c.descreve(request.kind, key, request.keyField);
}
