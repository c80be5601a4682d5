/*
 * Builds the Qt screen for registering kits: a tabbed window with the kit's data, the list of kits
 * and the barcode units. Clicks and keys are handed to the logic object m_logica, mostly inside
 * ::protege, and its mudou signal comes back to mostraEstado and mostraDados, which refresh the
 * buttons and boxes. The kit's own fields are tied to the Pacotes1 dataset by m_binder, while its
 * child lists share one recipe, grade(), whose pickers end in escolhe(). The logic is created and
 * its datasets opened before the widgets are built, because the pages take their datasets from it.
 * The kit's top panel and header are single widgets that move between the data page and the
 * barcode page.
 */
#include "registers/TCad_PacoteWindow.h"

#include "base/ControleDeErro.h"
#include "base/Prompter.h"
#include "base/Recusa.h"
#include "base/SilentAbort.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "documento/GradeDocumentoWindow.h"
#include "registers/TCad_Pacote.h"
#include "registers/TFiltroPacotes.h"
#include "registers/TFiltroPacotesDialog.h"
#include "registers/TListaKits4.h"
#include "report/ReportDocument.h"
#include "ui/AcessoTela.h"
#include "ui/BarraCadastro.h"
#include "ui/DBGrid.h"
#include "ui/DatasetModel.h"
#include "ui/EventosGrade.h"
#include "ui/FieldBinder.h"
#include "ui/FuncoesTela.h"
#include "ui/LookupProvider.h"

#include <QAction>
#include <algorithm>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

using A = AcoesCadastro;

// Background colours that destacaFoco gives to the boxes in m_caixas: the first for the box with
// the focus, the second for the rest.
const QColor CorFoco(223, 238, 247);
const QColor CorFora(226, 226, 197);
const QString PerguntaExclusao = QStringLiteral("Excluir Registro?");

// The material list draws inactive stock products in red, and keeps its computed and joined
// columns from being typed into.
class DesenhoMateriais : public QStyledItemDelegate {
public:
    // soLeitura holds field names rather than column numbers, so the columns can be reordered
    // without touching it.
    DesenhoMateriais(Dataset &ds, QStringList soLeitura, QObject *pai)
        : QStyledItemDelegate(pai), m_ds(ds), m_soLeitura(std::move(soLeitura))
    {
    }
    // Returning no editor is how a Qt delegate refuses typing in a cell. The field is looked up
    // through the model, so a cell whose model or field cannot be found gets the standard editor.
    QWidget *createEditor(QWidget *pai, const QStyleOptionViewItem &o, const QModelIndex &i) const override
    {
        const auto *modelo = qobject_cast<const DatasetModel *>(i.model());
        const Field *f = modelo ? modelo->fieldAt(i.column()) : nullptr;
        if (f && m_soLeitura.contains(f->fieldName()))
            return nullptr;
        return QStyledItemDelegate::createEditor(pai, o, i);
    }

protected:
    // The test is made for each cell on its row's ATIVOESTOQUE, so the whole row turns red,
    // whatever column is drawn. Any value but exactly "S" counts as inactive, an empty one
    // included.
    void initStyleOption(QStyleOptionViewItem *o, const QModelIndex &i) const override
    {
        QStyledItemDelegate::initStyleOption(o, i);
        // The model row is used directly as the dataset row, so the two must run one to one: a
        // sorting proxy placed between them would colour the wrong lines.
        const QVariant ativo = m_ds.valueAt(i.row(), m_ds.fieldByName("ATIVOESTOQUE"));
        if (ativo.toString() != u"S")
            o->palette.setColor(QPalette::Text, Qt::red);
    }

private:
    // Kept by reference and read at each paint, so the dataset has to outlive the painting of the
    // grid.
    Dataset &m_ds;
    QStringList m_soLeitura;
};

// With editavel true the user may also type a value that is not among the items. Boxes created
// with no items are filled later, in mostraDados.
QComboBox *lista(QWidget *pai, const char *nome, const QStringList &itens, bool editavel)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->setEditable(editavel);
    c->addItems(itens);
    return c;
}

// A one-letter column picked from a list: the letter before the first "-" (or the first letter).
DBGrid::PickList letras(const QStringList &itens)
{
    // Text to stored value: "N-Não Cobrar" is trimmed, cut to its first letter and put in upper
    // case, giving "N"; "Sim" gives "S".
    return {itens, [](const QString &t) { return QVariant(t.trimmed().left(1).toUpper()); },
            [itens](const QVariant &v) {
                // Stored value back to text: the first item that starts with it wins, so "N" shows
                // "N-Não Cobrar". The items of one list must therefore differ in their first
                // letter. An empty or unknown value is shown as it is stored, and so is a
                // lower-case "n", as the comparison minds case.
                for (const QString &i : itens)
                    if (!v.toString().isEmpty() && i.startsWith(v.toString()))
                        return i;
                return v.toString();
            }};
}

} // namespace

TCad_PacoteWindow::TCad_PacoteWindow(QWidget *parent) : DocumentoWindow(parent)
{
    // Checked before anything is created. Throwing here means the object never comes into being
    // and its destructor does not run, so the destructor may count on m_logica being set. Whoever
    // opens the screen has to be ready for SilentAbort.
    if (!PermiteAbrirTela(QString::fromLatin1(TCad_Pacote::Programa)))
        throw SilentAbort();
    setObjectName(QStringLiteral("TCad_Pacote"));
    setWindowTitle(QStringLiteral("Cadastro de Kits"));
    m_logica = new TCad_Pacote(this);
    m_binder = new FieldBinder(m_logica->Pacotes1, this);
    m_binder->setAutoEdit(false);
    ::protege([this] {
        // Runs before the pages are built, since they read datasets and settings from the logic.
        // In the loop below page 0 comes last, so the logic ends on the same content page that the
        // tab widget will show first.
        m_logica->FormCreate();
        // Every list opened once, so its grid finds the fields of its statement.
        for (int p : {1, 2, 3, 0})
            m_logica->PaginaConteudoChange(p);
        // Opened and closed again at once for the same reason: the barcode grids are built on
        // these datasets although their page is not the one on show.
        m_logica->AbrePaginaBarras();
        m_logica->FechaPaginaBarras();
    });
    // The logic asks for a barcode through this hook. A picker that returns nothing becomes
    // nullopt, which the logic can tell apart from a reading that is an empty text.
    m_logica->LeCodigoDeBarras = [this](const QString &prompt) -> std::optional<QString> {
        const auto lido = LookupProvider::current().choose(this, LookupRequest{QStringLiteral("LeitorMagnetico2"), prompt, {}, {}, {}});
        return lido ? std::optional<QString>(lido->toString()) : std::nullopt;
    };

    auto *layout = new QVBoxLayout(this);
    m_paginas = new QTabWidget(this);
    m_paginas->setObjectName(QStringLiteral("PageControl1"));
    m_paginas->setTabPosition(QTabWidget::West);
    // The order of these three calls fixes the page numbers 0, 1 and 2 used by the page-change
    // handler, mostraKitNaPagina and keyPressEvent. A new page put between them would shift all of
    // these.
    m_paginas->addTab(montaDados(new QWidget(m_paginas)), QStringLiteral("Dados - F7"));
    m_paginas->addTab(montaLista(new QWidget(m_paginas)), QStringLiteral("Lista de Pacotes - F8"));
    m_paginas->addTab(montaBarras(new QWidget(m_paginas)), QStringLiteral("Cód. Barra"));
    layout->addWidget(m_paginas, 1);

    m_barra = new BarraCadastro(m_logica->Acoes, this);
    // The print action opens the same dialog as the insurer button below, but with type "1" and
    // without the choice of all kits.
    m_logica->Acoes.imprimir = [this] { relatorioPacotes(QStringLiteral("1"), false); };
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(m_barra, 1);
    // A push button breaks its caption at a line feed, so the carriage return is turned into one.
    auto *porConvenio = new QPushButton(QStringLiteral("Listar Pacote\rpor Convênio").replace(u'\r', u'\n'), this);
    porConvenio->setObjectName(QStringLiteral("BotaoListaConvenio"));
    connect(porConvenio, &QPushButton::clicked, this,
            [this] { ::protege([this] { relatorioPacotes(QStringLiteral("2"), true); }); });
    rodape->addWidget(porConvenio);
    auto *matMed = new QPushButton(QStringLiteral("Lista Mat/Med\nUtilizado"), this);
    matMed->setObjectName(QStringLiteral("BotaoListaMatMed"));
    // Read by listaMatMed at the moment of the click; it has no effect on the other reports of
    // this window.
    m_diretoImpressora = new QCheckBox(QStringLiteral("Direto p/ Impressora"), this);
    m_diretoImpressora->setObjectName(QStringLiteral("chkDiretoImpressora"));
    connect(matMed, &QPushButton::clicked, this, [this] { ::protege([this] { listaMatMed(); }); });
    rodape->addWidget(matMed);
    rodape->addWidget(m_diretoImpressora);
    auto *botaoEtiqueta = new QPushButton(QStringLiteral("Etiqueta"), this);
    botaoEtiqueta->setObjectName(QStringLiteral("BotaoEtiqueta"));
    connect(botaoEtiqueta, &QPushButton::clicked, this, [this] { ::protege([this] { etiqueta(); }); });
    rodape->addWidget(botaoEtiqueta);
    layout->addLayout(rodape);
    m_barra->instalaAtalhos(this);
    // The audit box opens from its button only on this screen.
    m_barra->acao(A::Auditoria)->setShortcut(QKeySequence());

    m_logica->Acoes.buscaNome = [this] { buscaNome(); };
    // Esc and the cancel button drop the pending row of the grid that has the focus, else the kit.
    m_logica->Acoes.cancelar = [this] {
        // The row is dropped only when the focus is on the grid itself and its dataset is in edit.
        // A grid that is merely being browsed lets the cancel go on to the kit.
        if (auto *g = qobject_cast<DBGrid *>(QApplication::focusWidget()))
            if (Dataset *ds = g->dataset(); ds && ds->isEditing())
                return ds->cancel();
        m_logica->Cancelar();
    };
    // Both refreshes run on each change the logic announces, so they must stay cheap and must not
    // change data in a way that makes it announce again.
    connect(m_logica, &TCad_Pacote::mudou, this, [this] {
        mostraEstado();
        mostraDados();
    });
    // A page chosen by the logic goes through the same currentChanged handler as a click on the
    // tab, so the datasets are opened and closed alike in both cases.
    connect(m_logica, &TCad_Pacote::selecionaPagina, m_paginas, &QTabWidget::setCurrentIndex);
    // The field name sent along is not used: the focus goes to the name box whatever the field.
    // The data page is brought forward first because a box on a hidden page cannot take the focus.
    connect(m_logica, &TCad_Pacote::focaCampo, this, [this](const QString &) {
        m_paginas->setCurrentIndex(0);
        m_nome->setFocus();
    });
    connect(m_paginas, &QTabWidget::currentChanged, this, [this](int p) {
        ::protege([this, p] {
            // The kit list stays open only while page 1 is shown, and the barcode data only while
            // page 2 is. Going from 1 to 2 closes the list, moves the kit panels over, then opens
            // the barcodes. An exception in one step skips the steps after it.
            if (p == 1)
                m_logica->AbreLista();
            else
                m_logica->FechaLista();
            mostraKitNaPagina(p);
            if (p == 2)
                m_logica->AbrePaginaBarras();
            else
                m_logica->FechaPaginaBarras();
        });
    });
    // The signal comes from the application, so it also fires for focus changes in other windows;
    // destacaFoco then simply finds none of its boxes focused.
    connect(qApp, &QApplication::focusChanged, this, [this] { destacaFoco(); });
    ligaDocumento(m_logica->Pacotes1, &m_logica->Acoes);
    ::protege([this] { m_binder->verify(); });
    // FormCreate ran before mudou was connected, so nothing it announced reached the widgets. The
    // first fill is therefore done by hand, which also loads the specialty and insurer boxes.
    mostraEstado();
    mostraDados();
}

TCad_PacoteWindow::~TCad_PacoteWindow()
{
    // The logic goes after the widgets: it must not repaint them on its way out.
    m_logica->Pacotes1.disconnect(this);
    m_logica->Acoes.disconnect(this);
    m_logica->disconnect(this);
    // The application outlives this window, and the members, m_caixas among them, are gone before
    // the base class deletes the child widgets. A focus change in that interval would reach
    // destacaFoco with a destroyed list.
    qApp->disconnect(this);
}

// ---------------------------------------------------------------- page 0

QWidget *TCad_PacoteWindow::montaDados(QWidget *pagina)
{
    // This layout, the top panel, the splitter and the header panel are kept in members because
    // mostraKitNaPagina takes the two panels away and later puts them back: the top panel at place
    // 0 of this layout, the header at place 0 of the splitter.
    auto *v = new QVBoxLayout(pagina);
    m_layoutDados = v;
    auto *topo = new QWidget(pagina);
    m_topo = topo;
    topo->setObjectName(QStringLiteral("PanelTopo"));
    auto *h = new QHBoxLayout(topo);
    h->addWidget(new QLabel(QStringLiteral("Codigo"), topo));
    auto *codigo = new QLineEdit(topo);
    codigo->setObjectName(QStringLiteral("w_Codigo"));
    codigo->setReadOnly(true);
    codigo->setMaximumWidth(90);
    m_binder->bind(codigo, QStringLiteral("PACOTE"));
    h->addWidget(codigo);
    h->addStretch(1);
    // Makes a button of the top panel whose action runs inside ::protege. It returns the button so
    // that the caller can add it to a list, as the next lines do.
    auto botao = [this, topo, h](const QString &texto, const char *nome, std::function<void()> f) {
        auto *b = new QPushButton(texto, topo);
        b->setObjectName(QString::fromLatin1(nome));
        connect(b, &QPushButton::clicked, this, [f] { ::protege(f); });
        h->addWidget(b);
        return b;
    };
    // Buttons gathered in m_soNavegando are disabled by mostraEstado while the kit is being
    // edited, so a jump, a copy or a change of code cannot start over a pending record. The three
    // buttons after them stay enabled.
    m_soNavegando << botao(QStringLiteral("Vai para o Registro...   F6"), "BotaoVaiPara",
                           [this] { m_logica->Acoes.executa(A::BuscaCodigo); });
    m_soNavegando << botao(QStringLiteral("Copiar Registro"), "BotaoCopiar", [this] { m_logica->CopiarRegistroClick(); });
    m_soNavegando << botao(QStringLiteral("Mudar Codigo de Pacote"), "BotaoMudarCodigo",
                           [this] { m_logica->MudarCodigoClick(); });
    botao(QStringLiteral("Inserir convênio em todos os pacotes"), "BotaoInserirConvenio",
          [this] { m_logica->InserirConvenioClick(); });
    botao(QStringLiteral("Ajuda do Sistema"), "BotaoAjuda", [] { AjudaOnline(QStringLiteral("19")); });
    botao(QStringLiteral("Auditória - F12"), "BotaoAuditoria", [this] { m_logica->Auditoria(); });
    v->addWidget(topo);

    auto *divisor = new QSplitter(Qt::Vertical, pagina);
    m_divisor = divisor;
    m_painelCabecalho = montaCabecalho(divisor);
    divisor->addWidget(m_painelCabecalho);
    divisor->addWidget(montaConteudo(divisor));
    // Extra height goes to the contents, place 1, while the header keeps its size. With collapsing
    // switched off below, neither half can be dragged down to nothing.
    divisor->setStretchFactor(1, 1);
    divisor->setChildrenCollapsible(false);
    v->addWidget(divisor, 1);
    return pagina;
}

// Lays the header out on a grid six columns wide. Boxes added to m_caixas get the focus colours of
// destacaFoco; the combo boxes and check boxes are left out of that.
QWidget *TCad_PacoteWindow::montaCabecalho(QWidget *pai)
{
    auto *painel = new QWidget(pai);
    painel->setObjectName(QStringLiteral("PanelCabecalho"));
    auto *g = new QGridLayout(painel);
    auto caixa = [this, painel](const char *nome, const QString &campo) {
        auto *e = new QLineEdit(painel);
        e->setObjectName(QString::fromLatin1(nome));
        m_binder->bind(e, campo);
        m_caixas << e;
        return e;
    };
    m_nome = caixa("w_Nome", QStringLiteral("NOME"));
    m_nome->setMaxLength(60);
    g->addWidget(new QLabel(QStringLiteral("Nome"), painel), 0, 0);
    g->addWidget(m_nome, 0, 1, 1, 3);
    auto *amb = new QLineEdit(painel);
    amb->setObjectName(QStringLiteral("w_CodigoAMB"));
    m_binder->bindMascara(amb, QStringLiteral("CODIGOAMB"), QStringLiteral("99.99.999-9;_"));
    m_caixas << amb;
    g->addWidget(new QLabel(QStringLiteral("Cod. AMB"), painel), 0, 4);
    g->addWidget(amb, 0, 5);

    // Neither filled nor bound here: mostraDados loads the specialties first and binds the box
    // afterwards, when it has items to match the kit's code against.
    m_especialidade = lista(painel, "w_Especialidade", {}, false);
    g->addWidget(new QLabel(QStringLiteral("Especialidade"), painel), 1, 0);
    g->addWidget(m_especialidade, 1, 1);
    auto *grupo = lista(painel, "w_Grupo", TCad_Pacote::Grupos(), true);
    m_binder->bind(grupo, QStringLiteral("GRUPO"));
    g->addWidget(new QLabel(QStringLiteral("Grupo"), painel), 1, 2);
    g->addWidget(grupo, 1, 3);
    auto *posologia = lista(painel, "w_Posologia", TCad_Pacote::Posologias(), true);
    m_binder->bind(posologia, QStringLiteral("POSOLOGIA"));
    g->addWidget(new QLabel(QStringLiteral("Posologia"), painel), 1, 4);
    g->addWidget(posologia, 1, 5);

    // Field name and label of each flag. The field name serves twice, for the binding and, after
    // "w_", for the object name, and the order of the entries sets their place on the screen.
    const std::pair<const char *, const char *> marcas[] = {
        {"PRESCRICAO", "Converte cód. de Pct p/ item unitário nas Prescrições"},
        {"UNITARIO", "Dispensar uma unidade"},
        {"ATIVO", "Ativo"},
        {"ANTIBIOTICO", "Antibiótico?"},
        {"EMERGENCIA", "Bloquear Saidas para Emergência"},
        {"SMS", "Envia SMS caso esse Item seja Prescrito"},
    };
    auto *flags = new QGridLayout;
    int n = 0;
    for (const auto &[campo, rotulo] : marcas) {
        auto *c = new QCheckBox(QString::fromUtf8(rotulo), painel);
        c->setObjectName(QStringLiteral("w_") + QLatin1String(campo));
        m_binder->bind(c, QLatin1String(campo));
        // Three to a row: EMERGENCIA is the fifth entry, n = 4, so it lands in row 1, column 1.
        flags->addWidget(c, n / 3, n % 3);
        ++n;
    }
    g->addLayout(flags, 2, 0, 1, 6);

    auto *vias = new QGroupBox(QStringLiteral("Vias de Administração"), painel);
    vias->setObjectName(QStringLiteral("GrupoVias"));
    auto *gv = new QGridLayout(vias);
    n = 0;
    // The routes come from the table in the logic, so a route added there gets its box here
    // without further work, as long as the kit's dataset has the field.
    for (const TCad_Pacote::Via &via : TCad_Pacote::Vias) {
        auto *c = new QCheckBox(QString::fromUtf8(via.rotulo), vias);
        c->setObjectName(QStringLiteral("w_") + QLatin1String(via.campo));
        m_binder->bind(c, QLatin1String(via.campo));
        // Nine to a row: the tenth route, n = 9, starts row 1 at column 0.
        gv->addWidget(c, n / 9, n % 9);
        ++n;
    }
    vias->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(vias, &QWidget::customContextMenuRequested, this, [this, vias](const QPoint &p) {
        QMenu menu(vias);
        QAction *marcar = menu.addAction(QStringLiteral("Marcar Todos"));
        QAction *desmarcar = menu.addAction(QStringLiteral("Desmarcar Todos"));
        QAction *escolhida = menu.exec(vias->mapToGlobal(p));
        if (escolhida)
            ::protege([this, marcar = escolhida == marcar] { m_logica->MarcaVias(marcar); });
        Q_UNUSED(desmarcar);
    });
    g->addWidget(vias, 3, 0, 1, 6);

    // Kept in a member because mostraDados enables or disables it to follow the kit.
    m_mensagemSonda = caixa("w_MensagemSonda", QStringLiteral("MENSAGEMSONDA"));
    m_mensagemSonda->setMaxLength(200);
    g->addWidget(new QLabel(QStringLiteral("Exibir caso ADM via Sonda"), painel), 4, 0);
    g->addWidget(m_mensagemSonda, 4, 1, 1, 5);

    // The insurer filter of the insurer procedures and the extra items.
    auto *filtro = new QHBoxLayout;
    filtro->addWidget(new QLabel(QStringLiteral("Convênio"), painel));
    // Not bound to the kit: its choice only feeds the filter. mostraDados fills it with names and
    // keeps each insurer's code as the item's data.
    m_convenio = lista(painel, "w_Convenio", {}, false);
    m_convenio->setMinimumWidth(260);
    filtro->addWidget(m_convenio);
    auto *filtrar = new QPushButton(QStringLiteral("Filtar"), painel);
    filtrar->setObjectName(QStringLiteral("BotaoFiltrar"));
    auto *cancelar = new QPushButton(QStringLiteral("Cancelar Filtro"), painel);
    cancelar->setObjectName(QStringLiteral("BotaoCancelarFiltro"));
    // The code is read when the button is pressed, so changing the box alone filters nothing. With
    // no item chosen the data is empty and the code passed is 0.
    connect(filtrar, &QPushButton::clicked, this,
            [this] { ::protege([this] { m_logica->Filtra(m_convenio->currentData().toInt()); }); });
    connect(cancelar, &QPushButton::clicked, this, [this] { ::protege([this] { m_logica->CancelaFiltro(); }); });
    filtro->addWidget(filtrar);
    filtro->addWidget(cancelar);
    filtro->addStretch(1);
    auto *verificar = new QPushButton(QStringLiteral("Verificar"), painel);
    verificar->setObjectName(QStringLiteral("BotaoVerificar"));
    connect(verificar, &QPushButton::clicked, this, [this] { ::protege([this] { m_logica->VerificarClick(); }); });
    filtro->addWidget(verificar);
    g->addLayout(filtro, 5, 0, 1, 6);
    return painel;
}

// Builds the grid of one of the kit's lists, with its column widths, picker buttons and keys. The
// handlers made here keep l by reference and run long after this returns, so l must be one of the
// lists held by the logic, never a temporary. What a list can pick, and by button or by keys, is
// read from its seletores.
GradeDocumentoWindow *TCad_PacoteWindow::grade(ListaDoPacote &l, std::vector<ColunaGrade> colunas, const QString &nome,
                                               QWidget *pai)
{
    // Titles read whole: a column is at least as wide as its title.
    for (ColunaGrade &c : colunas)
        if (c.rotulo && !c.oculta)
            c.largura = std::max(c.largura, int(QString::fromUtf8(c.rotulo).size()) + 1);
    // The columns are moved away here, so their widths had to be settled before. A column titled
    // "Quantidade" with width 6 becomes 11: ten letters plus one. Titles are counted after
    // decoding, so an accented letter counts once.
    auto *painel = new GradeDocumentoWindow(l.ds, std::move(colunas), pai);
    DBGrid *g = painel->grade();
    g->setObjectName(nome);
    painel->protegeSoLeitura();
    // Only the selectors marked with botao get a button in the cell; the others can still be
    // reached by the keys if they carry teclas.
    QStringList botoes;
    for (const ListaDoPacote::Seletor &s : l.seletores)
        if (s.botao)
            botoes << s.campo;
    g->setButtonColumns(botoes);
    connect(g, &DBGrid::buttonClicked, this, [this, &l](const QString &campo) { ::protege([&] { escolhe(l, campo); }); });
    const QString tabela = l.tabela();
    // Watches the grid's events. The tests run in order: entering the grid, leaving it, picker
    // keys, then the keys that work on rows. Returning true marks the event as used up.
    new Escuta(g, [this, &l, painel, g, tabela](QEvent *e) {
        // The focus event itself is never held back, so the grid still takes the focus. Lists on
        // PACOTE6 and PACOTEEXTRA skip the saving step.
        if (e->type() == QEvent::FocusIn) {
            // A kit being included is saved before its contents are typed.
            if (tabela != u"PACOTE6" && tabela != u"PACOTEEXTRA")
                ::protege([this] { m_logica->EntraNaGrade(); });
            return false;
        }
        // The table is compared first, so the other lists never ask whether the grid was left. The
        // event goes on to the grid afterwards.
        if (tabela == u"PACOTE5" && saiuDaGrade(g, e)) {
            ::protege([this] { m_logica->SaiDaGradeProcedimentos(); });
            return false;
        }
        if (e->type() != QEvent::KeyPress)
            return false;
        auto *k = static_cast<QKeyEvent *>(e);
        // F1 counts with or without modifiers, but Space only on its own, so combinations such as
        // Ctrl+Space keep their usual meaning in the grid.
        if (k->key() == Qt::Key_F1 || (k->key() == Qt::Key_Space && k->modifiers() == Qt::NoModifier)) {
            const Field *f = g->datasetModel()->fieldAt(g->currentIndex().column());
            QString campo = f ? f->fieldName() : QString();
            // In the procedure list the keys open its picker from any column.
            if (tabela == u"PACOTE5")
                campo = QStringLiteral("A_CODAMB");
            // A selector that has a button but no teclas does not take the key: it falls through
            // to the row keys below, as does a column without a selector.
            const ListaDoPacote::Seletor *s = l.seletor(campo);
            if (s && s->teclas) {
                ::protege([&] { escolhe(l, s->campo); });
                return true;
            }
        }
        // A new row starts in the first column shown (the filter hides the extra list's insurer).
        auto novaLinha = [painel, g] {
            // Columns are tried from the left. With the extra list filtered, columns 0 and 1 are
            // hidden and the new row starts in column 2, CODIGOMM. If all were hidden, no row
            // would be opened.
            for (int c = 0; c < int(painel->colunas().size()); ++c)
                if (!g->isColumnHidden(c))
                    return painel->novaLinha(QLatin1String(painel->colunas()[size_t(c)].campo));
        };
        return painel->teclaDeLinhas(k, novaLinha, PerguntaExclusao);
    });
    return painel;
}

// Builds the kit's contents. The order of the addTab calls gives the numbers that
// PaginaConteudoChange receives: 0 standard kit, 1 by professional, 2 extra items, 3 diluents, 4
// notes. The constructor opens the lists by these same numbers.
QWidget *TCad_PacoteWindow::montaConteudo(QWidget *pai)
{
    m_conteudo = new QTabWidget(pai);
    m_conteudo->setObjectName(QStringLiteral("PageControl2"));

    // "Pacote Padrão": procedures per insurer and by fee-table code, then the materials.
    auto *padrao = new QWidget(m_conteudo);
    auto *vp = new QVBoxLayout(padrao);
    auto *lado = new QTabWidget(padrao);
    lado->setObjectName(QStringLiteral("PageControl3"));
    lado->setTabPosition(QTabWidget::West);
    auto *conv = new QWidget(lado);
    auto *vc = new QVBoxLayout(conv);
    vc->addWidget(new QLabel(QStringLiteral("Procedimentos/Taxas Utilizado no Pacote c/ Restrição de Convênio"), conv));
    // In each column the fourth value hides it. GRUPOSUS depends on MostraGrupoSus, read once
    // while the grid is built, so changing that setting later does not bring the column into view.
    auto *gc = grade(m_logica->Convenios,
                     {{"CONVENIO", "Cod. Conv.", 6, false, false},
                      {"A_NOME_1", "Nome do Convênio", 20, false, true},
                      {"CODIGOAMB", "Cod. AMB", 10, false, false},
                      {"A_NOME", "Descrição do Procedimento/Taxa", 30, false, true},
                      {"GRUPOSUS", "", 3, !m_logica->MostraGrupoSus, true},
                      {"QUANTIDADE", "Quantidade", 6, false, false},
                      {"COBRAR", "Cobrar", 5, false, false},
                      {"VALOR", "R$ Valor", 9, true, false},
                      {"UNIDADENEGOCIO", "Unid. Negócio", 6, false, false},
                      {"GRAUPARTICIPACAO", "Grau Participação", 6, false, false},
                      {"MATERIAL", "Material", 6, false, false},
                      {"NOMEMATERIAL", "Descrição Material", 16, false, true},
                      {"DESCONTO", "Desconto%", 7, false, false}},
                     QStringLiteral("GradeConvenios"), conv);
    m_convenios = gc->grade();
    gc->botao(QStringLiteral("Duplicar para todos os convênios"), QStringLiteral("BotaoDuplicar"),
              [this] { m_logica->DuplicarConveniosClick(); });
    gc->botao(QStringLiteral("Copiar todos os procedimentos paara um convênio"), QStringLiteral("BotaoCopiarConvenio"),
              [this] { m_logica->CopiarParaConvenioClick(); });
    // Shared by the insurer, procedure and material grids, so COBRAR is stored with the same
    // letters, S, N, P or O, in all three.
    const DBGrid::PickList cobrar = letras({QStringLiteral("S-Cobrar"), QStringLiteral("N-Não Cobrar"),
                                            QStringLiteral("P-Pacote"), QStringLiteral("O-Opcional")});
    m_convenios->setPickList(QStringLiteral("COBRAR"), cobrar);
    vc->addWidget(gc, 1);
    lado->addTab(conv, QStringLiteral("Convênio"));
    auto *proc = new QWidget(lado);
    auto *vpr = new QVBoxLayout(proc);
    vpr->addWidget(new QLabel(QStringLiteral("Procedimentos/Taxas Utilizado no Pacote "), proc));
    auto *gp = grade(m_logica->Procedimentos,
                     {{"A_CODAMB", "Cod. AMB", 10, false, false},
                      {"PROCEDIMENTO", "Procedimento", 40, false, true},
                      {"QUANTIDADE", "Qtde", 5, false, false},
                      {"COBRAR", "Cobrar", 5, false, false}},
                     QStringLiteral("GradeProcedimentos"), proc);
    m_procedimentos = gp->grade();
    m_procedimentos->setPickList(QStringLiteral("COBRAR"), cobrar);
    vpr->addWidget(gp, 1);
    lado->addTab(proc, QStringLiteral("Procedimento"));
    lado->setMinimumHeight(180);
    vp->addWidget(lado, 1);

    vp->addWidget(new QLabel(QStringLiteral("Material / Medicamentos do Pacote"), padrao));
    // ATIVOESTOQUE is needed beyond its own column: DesenhoMateriais reads that field to colour
    // each row.
    auto *gm = grade(m_logica->Materiais,
                     {{"CODIGO", "Codigo", 7, false, false},
                      {"A_NOME", "Descrição do Material/Medicamento", 32, false, true},
                      {"NOME", "Descrição Resumida", 18, false, false},
                      {"ATIVOESTOQUE", "Ativo no Estoque?", 4, false, true},
                      {"QUANTIDADE", "Quant.", 5, false, false},
                      {"VALOR", "Valor", 8, false, true},
                      {"COBRAR", "Cobrar", 5, false, false},
                      {"DISPENSAR", "Dispensar?", 4, false, false},
                      {"UNITARIO", "Cobrar 1 só vez?", 4, false, false},
                      {"A_MEDICOS", "Prof.", 5, false, false},
                      {"MEDICO", "Nome do Profissional", 20, false, true},
                      {"LOTE", "Lote", 10, false, false},
                      {"VALIDADE", "Validade", 10, false, false},
                      {"A_ATIVO", "Ativo?", 4, false, false}},
                     QStringLiteral("GradeMateriais"), padrao);
    DBGrid *materiais = gm->grade();
    // setItemDelegate does not take ownership, so the grid is passed as the parent that will
    // delete the delegate.
    materiais->setItemDelegate(new DesenhoMateriais(
        m_logica->Materiais.ds, {QStringLiteral("A_NOME"), QStringLiteral("MEDICO")}, materiais));
    // In Qt a delegate set for one column wins over the one set for the whole view. They are
    // cleared here so that DesenhoMateriais gets to paint and guard the columns.
    for (int c = 0; c < int(gm->colunas().size()); ++c)
        materiais->setItemDelegateForColumn(c, nullptr);
    const DBGrid::PickList simNao = letras({QStringLiteral("Sim"), QStringLiteral("Não")});
    materiais->setPickList(QStringLiteral("COBRAR"), cobrar);
    materiais->setPickList(QStringLiteral("UNITARIO"), simNao);
    // Weight 2 against the 1 of the procedure tabs above: spare height is shared so that the
    // materials get the larger part.
    vp->addWidget(gm, 2);
    m_conteudo->addTab(padrao, QStringLiteral("Pacote Padrão"));

    auto *prof = new QWidget(m_conteudo);
    auto *vpf = new QVBoxLayout(prof);
    vpf->addWidget(new QLabel(QStringLiteral("Adicionar ou retirar item do pacote por profissional"), prof));
    auto *gpf = grade(m_logica->Profissionais,
                      {{"TIPO", "Tipo", 12, false, false},
                       {"CODIGOMM", "Mat/Med", 7, false, false},
                       {"A_NOME_1", "Nome do Mat/Med", 32, false, true},
                       {"A_MEDICOS", "Prof.", 5, false, false},
                       {"A_NOME", "Nome do Profissional", 26, false, true},
                       {"QUANTIDADE", "Quant.", 5, false, false}},
                      QStringLiteral("GradeProfissionais"), prof);
    gpf->grade()->setPickList(QStringLiteral("TIPO"), letras({QStringLiteral("A-Acrescentar"), QStringLiteral("R-Retirar")}));
    // A click on a column title sorts by that column's field. The name is copied into the handler
    // before the sort, so nothing depends on the field object while the list changes.
    connect(gpf->grade()->horizontalHeader(), &QHeaderView::sectionClicked, this, [this, gpf](int coluna) {
        if (const Field *f = gpf->grade()->datasetModel()->fieldAt(coluna))
            ::protege([this, nome = f->fieldName()] { m_logica->OrdenaProfissionais(nome); });
    });
    vpf->addWidget(gpf, 1);
    m_conteudo->addTab(prof, QStringLiteral("Definição por Profissional"));

    auto *extra = new QWidget(m_conteudo);
    auto *ve = new QVBoxLayout(extra);
    // Only the empty banner is made here; mostraDados sets its text and shows it while an insurer
    // filter is on.
    m_barraFiltro = new QLabel(extra);
    m_barraFiltro->setObjectName(QStringLiteral("BarraFiltro"));
    m_barraFiltro->setAlignment(Qt::AlignCenter);
    m_barraFiltro->setStyleSheet(QStringLiteral("background: #1f4e79; color: white; font-weight: bold; padding: 3px"));
    ve->addWidget(m_barraFiltro);
    // CONVENIO and NOMECONVENIO must stay the first two columns, because mostraDados hides them by
    // their numbers, 0 and 1.
    auto *ge = grade(m_logica->Extras,
                     {{"CONVENIO", "Convênio", 6, false, false},
                      {"NOMECONVENIO", "Nome do Convênio", 22, false, true},
                      {"CODIGOMM", "Codigo", 7, false, false},
                      {"A_NOME", "Nome do Produto", 32, false, true},
                      {"QUANTIDADE", "Quant.", 5, false, false},
                      {"TIPO", "Tipo", 4, false, false}},
                     QStringLiteral("GradeExtras"), extra);
    m_extras = ge->grade();
    // No conversion functions are given, unlike the lists made by letras: the sign picked is
    // itself the value.
    m_extras->setPickList(QStringLiteral("TIPO"), {{QStringLiteral("+"), QStringLiteral("-")}, {}, {}});
    ve->addWidget(ge, 1);
    m_conteudo->addTab(extra, QStringLiteral("Produto por Convênio(Adicionar  ou Subtrair)"));

    auto *dil = new QWidget(m_conteudo);
    auto *vd = new QVBoxLayout(dil);
    vd->addWidget(new QLabel(QStringLiteral("Itens Diluentes"), dil));
    vd->addWidget(grade(m_logica->Diluentes,
                        {{"CODIGO", "Codigo", 7, false, false},
                         {"A_NOME", "Produto", 30, false, true},
                         {"CODIGO2", "Codigo", 7, false, false},
                         {"A_NOME2", "Produto", 30, false, true},
                         {"DESCRICAO", "Descrição (Impresso na Prescrição Médica)", 40, false, false},
                         {"QUANTIDADE", "Quantidade", 6, false, false}},
                        QStringLiteral("GradeDiluentes"), dil),
                  1);
    m_conteudo->addTab(dil, QStringLiteral("Diluentes"));

    auto *obs = new QWidget(m_conteudo);
    auto *vo = new QVBoxLayout(obs);
    vo->addWidget(new QLabel(QStringLiteral("As observações colocadas neste campo, serão exibidas no momento da elaboração "
                                            "da prescrição médica."),
                             obs));
    // The notes are a field of the kit record, not a list, so the box is bound like those of the
    // header and takes the same focus colours.
    auto *memo = new QPlainTextEdit(obs);
    memo->setObjectName(QStringLiteral("w_Observacao"));
    m_binder->bind(memo, QStringLiteral("OBSERVACAO"));
    m_caixas << memo;
    vo->addWidget(memo, 1);
    m_conteudo->addTab(obs, QStringLiteral("Observação"));

    // Connected after the last addTab: a tab widget announces a page change when its first page is
    // added, and the logic should not be told of it while the screen is being built.
    connect(m_conteudo, &QTabWidget::currentChanged, this,
            [this](int p) { ::protege([this, p] { m_logica->PaginaConteudoChange(p); }); });
    return m_conteudo;
}

// ---------------------------------------------------------------- page 1

QWidget *TCad_PacoteWindow::montaLista(QWidget *pagina)
{
    auto *v = new QVBoxLayout(pagina);
    auto *g = new DBGrid(pagina);
    g->setObjectName(QStringLiteral("GradeLista"));
    // The grid can be built while the list is closed: the page-change handler opens it on arriving
    // at page 1 and closes it on leaving.
    g->setDataset(&m_logica->ListaPacotes);
    g->setColumns({QStringLiteral("PACOTE"), QStringLiteral("NOME")});
    g->setReadOnly(true);
    g->setToolTip(QStringLiteral("Click no Titulo da Coluna Desejada"));
    PintaGradeZebrada(*g);
    connect(g->horizontalHeader(), &QHeaderView::sectionClicked, this, [this, g](int coluna) {
        if (const Field *f = g->datasetModel()->fieldAt(coluna))
            ::protege([this, nome = f->fieldName()] { m_logica->OrdenaLista(nome); });
    });
    connect(g, &QAbstractItemView::doubleClicked, this, [this] {
        ::protege([this] {
            // The kit number is read before the page changes, because leaving page 1 closes this
            // list and its current row with it. MostraPacote comes last, when the data page is
            // already in front.
            const qint64 pacote = m_logica->ListaPacotes.fieldByName("PACOTE").asLargeInt();
            m_paginas->setCurrentIndex(0);
            m_logica->MostraPacote(pacote);
        });
    });
    v->addWidget(g);
    return pagina;
}

// ---------------------------------------------------------------- page 2

QWidget *TCad_PacoteWindow::montaBarras(QWidget *pagina)
{
    // Kept because mostraKitNaPagina inserts the kit's top panel and header at places 0 and 1 of
    // this layout, above the title.
    auto *v = new QVBoxLayout(pagina);
    m_layoutBarras = v;
    auto *titulo = new QLabel(QStringLiteral("Código de Barras"), pagina);
    titulo->setAlignment(Qt::AlignCenter);
    titulo->setStyleSheet(QStringLiteral("background: #1f4e79; color: white; font-weight: bold; padding: 3px"));
    v->addWidget(titulo);

    // The period: dates and times typed as hh:mm.
    auto *filtro = new QHBoxLayout;
    // Both ends start at today's date, so with the default times 00:00 and 23:59 the period
    // offered is the current day.
    auto data = [pagina](const char *nome) {
        auto *d = new QDateEdit(QDate::currentDate(), pagina);
        d->setObjectName(QString::fromLatin1(nome));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        return d;
    };
    auto hora = [pagina](const char *nome, const QString &texto) {
        auto *e = new QLineEdit(pagina);
        e->setObjectName(QString::fromLatin1(nome));
        // The mask asks for two digits, a colon and two digits, but does not check that they make
        // a time.
        e->setInputMask(QStringLiteral("99:99;_"));
        e->setText(texto);
        e->setMaximumWidth(60);
        return e;
    };
    auto *dataInicio = data("w_DataInicio");
    auto *horaInicio = hora("w_HoraInicio", QStringLiteral("00:00"));
    auto *dataFim = data("w_DataFim");
    auto *horaFim = hora("w_HoraFim", QStringLiteral("23:59"));
    auto *filtrar = new QPushButton(QStringLiteral("Filtrar"), pagina);
    filtrar->setObjectName(QStringLiteral("BotaoFiltrarBarras"));
    // The handler copies the pointers to the four boxes. They belong to the same page as the
    // button, so they live as long as it can be clicked.
    connect(filtrar, &QPushButton::clicked, this, [=, this] {
        ::protege([=, this] {
            // Here 25:00 or a half-filled box, which the mask lets through, shows up as an invalid
            // time.
            const QTime inicio = QTime::fromString(horaInicio->text(), QStringLiteral("HH:mm"));
            const QTime fim = QTime::fromString(horaFim->text(), QStringLiteral("HH:mm"));
            if (!inicio.isValid() || !fim.isValid())
                recusa(Prompter::Kind::Error, QStringLiteral("Hora inválida: informe hh:mm."));
            m_logica->FiltraBarras(QDateTime(dataInicio->date(), inicio), QDateTime(dataFim->date(), fim));
        });
    });
    // The order of this list is the order on the screen, from left to right.
    for (QWidget *w : std::initializer_list<QWidget *>{dataInicio, horaInicio, new QLabel(QStringLiteral("até"), pagina),
                                                        dataFim, horaFim, filtrar})
        filtro->addWidget(w);
    filtro->addStretch(1);
    v->addLayout(filtro);

    // Not made by grade(), because it stands on a plain dataset rather than a ListaDoPacote: there
    // are no selectors, so it needs a listener of its own with just the row keys.
    auto *unidades = new GradeDocumentoWindow(m_logica->PacoteBarra,
                                              {{"INDICE", "Código", 10, false, true},
                                               {"DATA", "Data", 16, false, false},
                                               {"STATUS", "Status", 12, false, false}},
                                              pagina);
    unidades->grade()->setObjectName(QStringLiteral("GradeUnidades"));
    unidades->protegeSoLeitura();
    // Stored as the word shown, without conversion, so changing one of these texts would no longer
    // match the rows already saved.
    unidades->grade()->setPickList(QStringLiteral("STATUS"), {{QStringLiteral("Ativado"), QStringLiteral("Cancelado"),
                                                               QStringLiteral("Suspenso")},
                                                              {},
                                                              {}});
    new Escuta(unidades->grade(), [unidades](QEvent *e) {
        if (e->type() != QEvent::KeyPress)
            return false;
        return unidades->teclaDeLinhas(static_cast<QKeyEvent *>(e), [unidades] { unidades->novaLinha(QStringLiteral("STATUS")); },
                                       PerguntaExclusao);
    });
    v->addWidget(unidades, 1);

    auto *barra = new QHBoxLayout;
    auto *rotulo = new QLabel(QStringLiteral("Material / Medicamentos do Pacote"), pagina);
    barra->addWidget(rotulo, 1);
    auto *importar = new QPushButton(QStringLiteral("Importar Mat/Med"), pagina);
    importar->setObjectName(QStringLiteral("BotaoImportarMatMed"));
    connect(importar, &QPushButton::clicked, this, [this] { ::protege([this] { m_logica->ImportarMatMedClick(); }); });
    barra->addWidget(importar);
    v->addLayout(barra);

    auto *itens = new GradeDocumentoWindow(m_logica->PacoteBarraItem,
                                           {{"CODIGOMM", "Cód.", 8, false, false},
                                            {"A_NOME", "Descrição", 40, false, true},
                                            {"CODIGOBARRA", "Código de Barra", 15, false, true}},
                                           pagina);
    itens->grade()->setObjectName(QStringLiteral("GradeItensBarra"));
    itens->protegeSoLeitura();
    new Escuta(itens->grade(), [this, itens](QEvent *e) {
        if (e->type() != QEvent::KeyPress)
            return false;
        // An item hangs on a stored unit: a unit still being typed is saved first.
        return itens->teclaDeLinhas(static_cast<QKeyEvent *>(e),
                                    [this, itens] {
                                        // The order matters: if saving the unit throws, novaLinha
                                        // is not reached and no item is opened without a stored
                                        // unit to hang on.
                                        m_logica->GravaUnidadeAntesDosItens();
                                        itens->novaLinha(QStringLiteral("CODIGOMM"));
                                    },
                                    PerguntaExclusao);
    });
    v->addWidget(itens, 1);
    return pagina;
}

// While the barcode page is shown the kit's code and header stay in view above it.
void TCad_PacoteWindow::mostraKitNaPagina(int pagina)
{
    // Inserting a widget into another page's layout also changes its parent, so the panels leave
    // the data page; there is one copy of each, and its bindings go with it.
    if (pagina == 2) {
        m_layoutBarras->insertWidget(0, m_topo);
        m_layoutBarras->insertWidget(1, m_painelCabecalho);
    } else if (m_topo->parentWidget() != m_paginas->widget(0)) {
        // Reached only when the panels are away from page 0; the top panel is tested for both,
        // since they move together. Going from 2 to 1 already brings them home, so page 0 is
        // complete when next shown, and going from 0 to 1 moves nothing.
        m_layoutDados->insertWidget(0, m_topo);
        m_divisor->insertWidget(0, m_painelCabecalho);
    }
    // Qt hides a widget when its parent changes, so both are shown again.
    m_topo->show();
    m_painelCabecalho->show();
}

// ---------------------------------------------------------------- actions

void TCad_PacoteWindow::escolhe(ListaDoPacote &l, const QString &campo)
{
    // Opens the picker of one column and writes the choice into the list's current row. Without a
    // selector for the column, or with the list closed, it does nothing, so the button and key
    // handlers need not check first.
    const ListaDoPacote::Seletor *s = l.seletor(campo);
    if (!s || !l.ds.active())
        return;
    Field &f = l.ds.fieldByName(s->campo);
    LookupRequest pedido{s->tipo, {}, {}, f.value(), {}};
    // A list that uses this picker must have a CONVENIO field, as it is read from the row here.
    // The insurer has to be set before the picker opens, since the services offered depend on it.
    if (s->tipo == u"ConsultaProc") {
        // The procedure picker lists the services of the insurer its shared list stands on.
        m_logica->PosicionaConvenio(l.ds.fieldByName("CONVENIO").value());
        pedido.startText = f.asString().trimmed();
    }
    // The row is put in edit only after a choice is made, so giving up in the picker leaves it
    // untouched.
    const std::optional<QVariant> escolhido = LookupProvider::current().choose(this, pedido);
    if (!escolhido)
        return;
    // A row already being typed is not put in edit a second time. The new value is left pending in
    // the row: nothing is saved here.
    if (!l.ds.isEditing())
        l.ds.edit();
    f.setValue(*escolhido);
}

void TCad_PacoteWindow::buscaNome()
{
    LookupRequest pedido{QStringLiteral("Kits"), {}, {}, {}, {}};
    // Giving up in the picker leaves the current kit on the screen.
    if (const std::optional<QVariant> kit = LookupProvider::current().choose(this, pedido))
        m_logica->MostraPacote(kit->toLongLong());
}

void TCad_PacoteWindow::etiqueta()
{
    // The label window is opened through a hook that may be unset; the button then does nothing.
    // Kit number 0 stands for no current kit and is also passed over.
    if (!AbreEtiqueta || m_logica->PacoteAtual() == 0)
        return;
    AbreEtiqueta(this, m_logica->PacoteAtual(),
                 m_logica->Pacotes1.fieldByName("NOME").asString());
}

void TCad_PacoteWindow::relatorioPacotes(const QString &tipo, bool todosPacotes)
{
    // The dialog is made on first use and kept for later ones. Its filter has to exist before it,
    // so it starts without a parent and is then given to the dialog, which will delete it.
    if (!m_filtroPacotes) {
        auto *filtro = new TFiltroPacotes(m_logica->Dados());
        m_filtroPacotes = new TFiltroPacotesDialog(*filtro, this);
        filtro->setParent(m_filtroPacotes);
    }
    TFiltroPacotes &f = m_filtroPacotes->filtro();
    // Set again on each call because the kept dialog still holds what was used last. atualiza has
    // to come after these lines and before exec, so that the dialog opens with the new values.
    f.w_Tipo = tipo;
    f.w_Pacote = QString::number(m_logica->PacoteAtual());
    f.ListarTodosPacotes = todosPacotes;
    f.ListarTodosPacotesVisivel = todosPacotes;
    m_filtroPacotes->atualiza();
    m_filtroPacotes->exec();
}

void TCad_PacoteWindow::listaMatMed()
{
    // The report object is made once and kept, but prepare runs on each click, so the document is
    // built anew each time.
    if (!m_listaKits4)
        m_listaKits4 = std::make_unique<TListaKits4>(m_logica->Dados());
    const ReportDocument documento = m_listaKits4->prepare();
    SaidaRelatorioQt saida(this);
    if (m_diretoImpressora->isChecked()) {
        // The result tests false when printing failed, and its message is then shown; a successful
        // print ends without a word.
        if (const ExportResult r = saida.impressora(documento); !r)
            Prompter::current().error(r.message);
    } else {
        saida.tela(documento);
    }
}

void TCad_PacoteWindow::mostraEstado()
{
    // "Navigating" means simply that the kit has no pending edit; edits in the child lists are not
    // looked at.
    const bool navegando = !m_logica->Pacotes1.isEditing();
    for (QWidget *w : std::as_const(m_soNavegando))
        w->setEnabled(navegando);
    m_barra->atualiza();
}

void TCad_PacoteWindow::mostraDados()
{
    // Follows the kit's tube box as it is ticked, not only its state.
    m_mensagemSonda->setEnabled(m_logica->MensagemSondaHabilitada());
    // The specialty box: names shown, codes stored.
    Dataset &esp = m_logica->Especialidades;
    // The count makes this run once: the blank item alone takes it above 0. While the specialties
    // are still closed, nothing is filled and the next call tries again. The blank item lets a kit
    // have no specialty.
    if (esp.active() && m_especialidade->count() == 0) {
        m_especialidade->addItem(QString(), QVariant());
        for (esp.first(); !esp.eof(); esp.next())
            m_especialidade->addItem(esp.fieldByName("NOME").asString().trimmed(),
                                     esp.fieldByName("CODESP").asString().trimmed());
        // Bound after the fill, and inside the same condition, so it too happens only once
        // although mostraDados runs on each change.
        m_binder->bind(m_especialidade, QStringLiteral("CODESP"));
    }
    // Filled once, opening the insurer table if needed. The loop leaves that dataset at its end,
    // so code that relies on its current row must position it again.
    if (m_convenio->count() == 0) {
        Dataset &conv = m_logica->Dados().Convenio();
        if (!conv.active())
            conv.open();
        for (conv.first(); !conv.eof(); conv.next())
            m_convenio->addItem(conv.fieldByName("A_NOME").asString().trimmed(),
                                conv.fieldByName("CONVENIO").value());
    }
    // An insurer number above 0 means the filter is on. The insurer's code and name columns are
    // then hidden, as the banner already names it, and come back when the filter is cancelled.
    const bool filtrado = m_logica->ConvenioFiltrado() > 0;
    m_barraFiltro->setVisible(filtrado);
    m_barraFiltro->setText(m_logica->NomeConvenioFiltrado());
    m_extras->setColumnHidden(0, filtrado);
    m_extras->setColumnHidden(1, filtrado);
}

// Repaints all the boxes on each focus change rather than tracking the last one, so the box that
// lost the focus gets its resting colour back in the same pass.
void TCad_PacoteWindow::destacaFoco()
{
    QWidget *foco = QApplication::focusWidget();
    for (QWidget *w : std::as_const(m_caixas)) {
        QPalette p = w->palette();
        p.setColor(QPalette::Base, w == foco ? CorFoco : CorFora);
        w->setPalette(p);
    }
}

void TCad_PacoteWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    ::protege([this] { m_logica->FormActivate(); });
    // Refreshed after FormActivate on each showing, so whatever it changed is on the screen even
    // if the logic did not announce it.
    mostraEstado();
    mostraDados();
}

void TCad_PacoteWindow::keyPressEvent(QKeyEvent *event)
{
    // F7 and F8 change page only while the kit is not being edited, which keeps a pending record
    // on its own page. During an edit they go on to QWidget like any other key.
    if (!m_logica->Pacotes1.isEditing() && (event->key() == Qt::Key_F7 || event->key() == Qt::Key_F8)) {
        m_paginas->setCurrentIndex(event->key() == Qt::Key_F7 ? 0 : 1);
        return;
    }
    QWidget::keyPressEvent(event);
}
