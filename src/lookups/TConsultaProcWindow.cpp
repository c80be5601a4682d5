/*
 * Wraps a TConsultaProc in a Qt window and turns clicks, focus changes and arrow keys into calls
 * on that object, which holds the search state. The constructor copies the object's current
 * choices into the controls before connecting them, so this first filling calls no handler. When
 * the object signals colunasMudaram, mostraColunas rebuilds the grid from it. A lookup request
 * enters through escolhe, which takes the shared window from instancia, runs it and turns the
 * chosen row into a code or a key.
 */
#include "lookups/TConsultaProcWindow.h"

#include "core/IniFile.h"
#include "core/TDados.h"
#include "ui/CoresTela.h"
#include "ui/DBGrid.h"
#include "ui/DatasetModel.h"
#include "ui/FuncoesTela.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The name comes back in capitals because callers compare it case-sensitively. A foreign model or
// a column without a field gives an empty string, which matches no column name.
QString campoDaColuna(const QAbstractItemModel *modelo, int coluna)
{
    const auto *m = qobject_cast<const DatasetModel *>(modelo);
    const Field *f = m ? m->fieldAt(coluna) : nullptr;
    return f ? f->fieldName().toUpper() : QString();
}

// Stripes as every lookup, inactive services in red, AMB codes as 99.99.999-9.
class ProcDelegate : public GradeZebradaDelegate {
public:
    ProcDelegate(TConsultaProc &c, const QColor &cor, const QColor &selecao, QObject *parent)
        : GradeZebradaDelegate(cor, selecao, parent), m_c(c)
    {
    }

protected:
    // The base class fills the option first, so the colour and text set here win. Rows are read
    // straight from the query, hence the check for a closed query or a row past its end.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        GradeZebradaDelegate::initStyleOption(option, index);
        Dataset &ds = m_c.Query1;
        if (!ds.active() || index.row() >= ds.rowCount())
            return;
        // Changes the normal text colour and leaves the selected-text colour as the base class set
        // it.
        if (ds.valueAt(index.row(), ds.fieldByName("ATIVO")).toString() == u"N")
            option->palette.setColor(QPalette::Text, Qt::red);
        const QString campo = campoDaColuna(index.model(), index.column());
        if (campo == u"A_CODAMB") {
            const QString t = option->text.trimmed();
            // For example, "12345678" is shown as "12.34.567-8". Codes of another length stay as
            // they are, and the stored value is untouched.
            if (t.size() == 8)
                option->text = t.left(2) + u'.' + t.mid(2, 2) + u'.' + t.mid(4, 3) + u'-' + t.mid(7);
        }
    }

private:
    TConsultaProc &m_c;
};

} // namespace

TConsultaProcWindow::TConsultaProcWindow(std::unique_ptr<TConsultaProc> consulta, QWidget *parent)
    : JanelaConsultaDedicada(QStringLiteral("ConsultaProc"), QStringLiteral("&Ok"), QStringLiteral("&Cancela"),
                             *consulta, parent)
{
    // Moving the pointer leaves the object at the same address, so the reference given to the base
    // class above stays valid.
    m_proprio = std::move(consulta);
    TConsultaProc &c = *m_consulta;
    setWindowTitle(QStringLiteral("Consulta de Procedimentos/Taxas"));
    setMaiusculas(true);
    resize(900, 560);

    auto *opcoes = new QHBoxLayout;
    // A button's id is its position in the list, and the click handlers cast that id to the enum.
    // The captions must therefore follow the enum order: "por Apelido" is second, id 1, which is
    // PorApelido.
    auto grupo = [&](const QString &titulo, const QStringList &itens, int marcado, const char *nome) {
        auto *caixa = new QGroupBox(titulo, this);
        caixa->setObjectName(QString::fromLatin1(nome));
        auto *l = new QHBoxLayout(caixa);
        auto *g = new QButtonGroup(caixa);
        for (int i = 0; i < itens.size(); ++i) {
            auto *r = new QRadioButton(itens.at(i), caixa);
            r->setChecked(i == marcado);
            g->addButton(r, i);
            l->addWidget(r);
        }
        opcoes->addWidget(caixa);
        return g;
    };
    TipoBusca = grupo(QStringLiteral(" Tipo de Busca "),
                      {QStringLiteral("por Nome"), QStringLiteral("por Apelido"), QStringLiteral("por Minemonico")},
                      c.modoBusca(), "TipoBusca");
    TipoTabela = grupo(QStringLiteral(" Tipo de Tabela "),
                       {QStringLiteral("Ambas"), QStringLiteral("Honorários"), QStringLiteral("Taxas")},
                       c.tipoTabela(), "TipoTabela");
    auto *caixaTipo = new QGroupBox(QStringLiteral(" Tipo "), this);
    auto *lt = new QHBoxLayout(caixaTipo);
    w_Tipo = new QComboBox(caixaTipo);
    w_Tipo->setObjectName(QStringLiteral("w_Tipo"));
    w_Tipo->addItems(TConsultaProc::itensTipo());
    w_Tipo->setCurrentIndex(c.Tipo);
    lt->addWidget(w_Tipo);
    opcoes->addWidget(caixaTipo);
    w_MostrarValores = new QCheckBox(QStringLiteral("Mostrar Valores"), this);
    w_MostrarValores->setObjectName(QStringLiteral("w_MostrarValores"));
    w_MostrarValores->setChecked(c.MostrarValores);
    opcoes->addWidget(w_MostrarValores);

    LabelBusca = new QLabel(PanelTopo);
    LabelBusca->setObjectName(QStringLiteral("LabelBusca"));
    linhaTopo->addWidget(LabelBusca);
    LabelTabelas = new QLabel(this);
    LabelTabelas->setObjectName(QStringLiteral("LabelTabelas"));
    auto *legenda = new QLabel(QStringLiteral("Vermelho - Inativos"), this);
    QPalette p = legenda->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    legenda->setPalette(p);
    linhaBase->insertWidget(0, legenda);
    if (auto *v = qobject_cast<QVBoxLayout *>(layout())) {
        v->insertLayout(1, opcoes);
        v->insertWidget(2, LabelTabelas);
    }

    const std::optional<CoresTela> cores = coresTela();
    auto *d = new ProcDelegate(c, paraQColor(cores ? cores->dbGrid : TDados::corPadraoDBGrid()),
                               paraQColor(cores ? cores->selecao : TDados::corPadraoSelecao()), DBGrid1);
    // setItemDelegate does not delete the delegate it replaces, so the old one is kept here and
    // deleted once the new one is in place.
    QAbstractItemDelegate *antigo = DBGrid1->itemDelegate();
    DBGrid1->setItemDelegate(d);
    if (antigo)
        antigo->deleteLater();
    mostraColunas();
    DBGrid1->installEventFilter(this);

    connect(&c, &TConsultaProc::colunasMudaram, this, [this] { mostraColunas(); });
    connect(TipoBusca, &QButtonGroup::idClicked, this, [this](int id) {
        protege([&] { m_consulta->TipoBuscaClick(TConsultaProc::ModoBusca(id)); });
    });
    connect(TipoTabela, &QButtonGroup::idClicked, this, [this](int id) {
        protege([&] { m_consulta->TipoTabelaClick(TConsultaProc::TipoTabela(id)); });
        DBGrid1->setFocus();
    });
    // Stores the index without starting a search; the rows on show stay until another action
    // searches again.
    connect(w_Tipo, &QComboBox::currentIndexChanged, this, [this](int i) { m_consulta->Tipo = i; });
    connect(w_MostrarValores, &QCheckBox::toggled, this,
            [this](bool on) { protege([&] { m_consulta->MostrarValoresClick(on); }); });
    // The label is read after the click has been handled, since the handler may change the search
    // caption.
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int secao) {
        const QString campo = campoDaColuna(DBGrid1->model(), secao);
        const QString titulo = DBGrid1->model()->headerData(secao, Qt::Horizontal, Qt::DisplayRole).toString();
        protege([&] { m_consulta->DBGrid1TitleClick(campo, titulo); });
        LabelBusca->setText(m_consulta->rotuloBusca());
    });
    connect(DBGrid1, &QAbstractItemView::clicked, this, [this] { protege([&] { m_consulta->DBGrid1CellClick(); }); });
}

// Columns are replaced while the grid has no dataset, and hiding and widths come last because they
// need the new header sections. Indexes 0, 1 and 2 mean group, code and name, so a new column must
// go after these three. There are five columns, or eight with the values shown.
void TConsultaProcWindow::mostraColunas()
{
    TConsultaProc &c = *m_consulta;
    QStringList campos{c.w_CampoGrupo, QStringLiteral("A_CODAMB"), c.campoNome(), QStringLiteral("LAB")};
    if (c.MostrarValores)
        campos << QStringLiteral("TotalGeral") << QStringLiteral("A_PORTE") << QStringLiteral("A_AUXILIO");
    campos << QStringLiteral("AUTORIZACAO");
    DBGrid1->setDataset(nullptr);
    DBGrid1->setColumns(campos);
    DBGrid1->setDataset(&c.Query1);
    DBGrid1->setColumnHidden(0, !c.grupoVisivel());
    DBGrid1->setColumnWidth(0, 30);
    DBGrid1->setColumnWidth(1, 90);
    DBGrid1->setColumnWidth(2, 420);
    LabelTabelas->setText(c.banner());
}

bool TConsultaProcWindow::setaNaBusca(bool paraCima)
{
    m_consulta->w_BuscaSeta(paraCima);
    return true;
}

bool TConsultaProcWindow::eventFilter(QObject *obj, QEvent *event)
{
    // Focus is only reported here; the event still goes on to the base class.
    if (obj == w_Busca && event->type() == QEvent::FocusIn)
        m_consulta->w_BuscaEnter();
    return JanelaConsultaDedicada::eventFilter(obj, event);
}

TConsultaProcWindow &TConsultaProcWindow::instancia(QWidget *dono)
{
    return instanciaSobre(
        dono, [](TConsultaProc &c) -> Transaction & { return c.Query1.transaction(); },
        [](ContextoSistema &ctx, Transaction &fatura, QWidget *pai) {
            // Checked before the lambda dereferences ctx.dados for the new object.
            if (!ctx.dados)
                throw DataError(QStringLiteral("Módulo de dados não iniciado"));
            // Read when the window is built, not at each showing. Without a user ini file or the
            // key, the mode is 0, PorNome.
            const int modo = ctx.IniUsuario()
                                 ? ctx.IniUsuario()->readInteger(QStringLiteral("main"),
                                                                 QStringLiteral("buscaprocedimento"), 0)
                                 : 0;
            return new TConsultaProcWindow(std::make_unique<TConsultaProc>(fatura, *ctx.dados, modo), pai);
        });
}

std::optional<QVariant> TConsultaProcWindow::escolhe(QWidget *parent, const LookupRequest &request)
{
    TConsultaProc &c = instancia(parent).consulta();
    c.TeclaInicial = request.startText;
    if (c.ShowModalParts() != 1)
        return std::nullopt;
    // The service key needs a current row, so a closed or empty query answers nullopt. The other
    // branch passes on CodigoAMB as it is, which is empty text for an empty list.
    if (request.keyField.compare(QLatin1String("CODIGOSERV"), Qt::CaseInsensitive) == 0)
        return c.Query1.active() && !c.Query1.isEmpty() ? std::optional<QVariant>(c.CodigoServ()) : std::nullopt;
    return QVariant(c.CodigoAMB());
}
