// The adjustment screen's page "Itens Individuais": the counting panel with the manager's
// comparison tools, the item grid with its lookups, kits and count dialog, and the lot grid
// with the lot picker.

#include "inventory/TCad_AjusteWindow.h"

#include "base/ControleDeErro.h"
#include "documento/GradeDocumentoWindow.h"
#include "estoque/TSelecionaLoteValidadeDialog.h"
#include "inventory/ContagemAjuste.h"
#include "inventory/TCad_Ajuste.h"
#include "inventory/TFormQTDEAjusteDialog.h"
#include "ui/DBGrid.h"
#include "ui/DatasetModel.h"
#include "ui/EventosGrade.h"
#include "ui/LinhaDaGrade.h"
#include "ui/LookupProvider.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The order of the entries is also the grid's column numbering: coluna() returns a position in
// this array and mostraColunas hides the column with that number.
const ColunaGrade kColunasItens[] = {
    {"SEQUENCIA", "ID", 7, false, true},
    {"CODIGO", "Cod. Prod.", 9, false, false},
    {"A_NOME", "Descrição do Produto", 40, false, true},
    {"NOMEMEDIDA", "Unidade Medida", 14, false, true},
    {"QUANTIDADE", "Inserir Contagem", 10, false, false},
    {"SALDO", "Saldo dt Ajuste", 10, false, true},
    {"AJUSTENECESSARIO", "Ajuste Necessário", 10, false, true},
    {"SALDOAGORA", "Saldo Agora", 10, false, true},
    {"CONT01", "1ª Contagem", 10, false, false},
    {"CONT02", "2ª Contagem", 10, true, false},
    {"CONT03", "3ª Contagem", 10, true, false},
};
// QUANTIDADE2 is the one the user types in; QUANTIDADE is marked as read-only in the last flag.
const ColunaGrade kColunasLotes[] = {
    {"LOTE", "Lote", 15, false, false},
    {"VALIDADE", "Validade", 10, false, false},
    {"QUANTIDADE2", "Quant.", 8, false, false},
    {"QUANTIDADE", "Quantidade Ajustada", 10, false, true},
};

// Finds a field's column number by exact, case-sensitive name: "SALDO" gives 5, and a name not in
// the table gives -1.
int coluna(const char *campo)
{
    for (int i = 0; i < int(std::size(kColunasItens)); ++i)
        if (qstrcmp(kColunasItens[i].campo, campo) == 0)
            return i;
    return -1;
}

} // namespace

// Builds the page from top to bottom: manager's tools, filters and reports, then the two grids in
// a splitter. It reads Gerente and attaches to the item and lot datasets, so the logic object must
// have gone through Cria before.
QWidget *TCad_AjusteWindow::montaItens(QWidget *pai)
{
    TCad_Ajuste &l = *m_logica;
    auto *pagina = new QWidget(pai);
    auto *lv = new QVBoxLayout(pagina);

    // The manager's tools take a row of their own above the filters and reports: side by side
    // they made the screen wider than a 1280-pixel display.
    auto *contagem = new QGroupBox(QStringLiteral("Contagem Itens"), pagina);
    auto *linhas = new QVBoxLayout(contagem);
    auto *lc = new QHBoxLayout;
    m_ferramentasGerente = new QGroupBox(contagem);
    m_ferramentasGerente->setFlat(true);
    auto *lg = new QHBoxLayout(m_ferramentasGerente);
    lg->setContentsMargins(0, 0, 0, 0);
    lg->addWidget(new QLabel(QStringLiteral("Filtro:"), m_ferramentasGerente));
    m_filtroComparacao = new QComboBox(m_ferramentasGerente);
    m_filtroComparacao->setObjectName(QStringLiteral("ComboFiltroContagem"));
    m_filtroComparacao->addItems(ContagemAjuste::FiltrosComparacao());
    // Adding entries to an empty combo selects the first one; -1 leaves it blank, so the screen
    // does not show a filter that has not been applied.
    m_filtroComparacao->setCurrentIndex(-1);
    lg->addWidget(m_filtroComparacao);
    m_marca2 = new QCheckBox(QStringLiteral("2ª"), m_ferramentasGerente);
    m_marca3 = new QCheckBox(QStringLiteral("3ª"), m_ferramentasGerente);
    m_marcaSaldo = new QCheckBox(QStringLiteral("Saldo dt Ajuste"), m_ferramentasGerente);
    // Ticked before the toggled signal is connected further down, so building the page does not
    // start a column update.
    m_marcaSaldo->setChecked(true);
    for (QCheckBox *c : {m_marca2, m_marca3, m_marcaSaldo})
        lg->addWidget(c);
    auto *primeira = new QPushButton(QStringLiteral("Ajustar a Contagem  convergente para a  primeira contagem"),
                                     m_ferramentasGerente);
    primeira->setObjectName(QStringLiteral("BotaoPrimeiraContagem"));
    lg->addWidget(primeira);
    lg->addStretch(1);
    linhas->addWidget(m_ferramentasGerente);
    linhas->addLayout(lc);
    // Read once, while the page is built: a later change of Gerente would not show or hide these
    // tools.
    m_ferramentasGerente->setVisible(l.Gerente);
    auto *filtros = new QGroupBox(QStringLiteral("Filtros"), contagem);
    auto *lf = new QHBoxLayout(filtros);
    lf->addWidget(new QLabel(QStringLiteral("Filtro Quantidade:"), filtros));
    auto *filtroQuantidade = new QComboBox(filtros);
    filtroQuantidade->setObjectName(QStringLiteral("ComboFiltroQuantidade"));
    filtroQuantidade->addItems(ContagemAjuste::FiltrosQuantidade());
    filtroQuantidade->setCurrentIndex(-1);
    lf->addWidget(filtroQuantidade);
    lc->addWidget(filtros);
    // The activated signal comes only from the user's own choice, also when he picks the same
    // entry again, so a filter can be applied anew.
    connect(filtroQuantidade, &QComboBox::activated, this,
            [this](int i) { ::protege([this, i] { m_logica->Itens.FiltraQuantidade(i); }); });
    auto *relatorios = new QGroupBox(QStringLiteral("Relatórios"), contagem);
    auto *lr = new QHBoxLayout(relatorios);
    auto *relContagem = new QPushButton(QStringLiteral("Rel. p/ Contagem"), relatorios);
    relContagem->setObjectName(QStringLiteral("BotaoRelContagem"));
    relContagem->setToolTip(QStringLiteral("Listagem contagem dos itens lançados na grade de ajuste"));
    auto *relFiltro = new QPushButton(QStringLiteral("Filtro"), relatorios);
    relFiltro->setObjectName(QStringLiteral("BotaoRelFiltro"));
    relFiltro->setToolTip(QStringLiteral("Imprimi conforme como esta o filtro da grade de ajuste"));
    auto *ordemDigitacao = new QCheckBox(QStringLiteral("Ordem da Digitação"), relatorios);
    ordemDigitacao->setObjectName(QStringLiteral("chkOrdemDigitacao"));
    lr->addWidget(relContagem);
    lr->addWidget(relFiltro);
    lr->addWidget(ordemDigitacao);
    lc->addWidget(relatorios);
    lc->addStretch(1);
    // The tick is read when the button is clicked, not when the page is built. The report is
    // passed as a function so that it is built inside mostraRelatorio's error handling.
    connect(relContagem, &QPushButton::clicked, this,
            [this, ordemDigitacao] { mostraRelatorio([this, ordemDigitacao] { return m_logica->RelContagem(ordemDigitacao->isChecked()); }); });
    connect(relFiltro, &QPushButton::clicked, this, [this] { mostraRelatorio([this] { return m_logica->ImprimirFiltro(); }); });
    lv->addWidget(contagem);
    connect(m_filtroComparacao, &QComboBox::activated, this,
            [this](int i) { ::protege([this, i] { m_logica->Itens.FiltraComparacao(i); }); });
    // The three boxes share one handler. Only the 2nd and 3rd count are handed to the logic
    // object; the balance box is read directly by mostraColunas.
    for (QCheckBox *c : {m_marca2, m_marca3, m_marcaSaldo})
        connect(c, &QCheckBox::toggled, this, [this] {
            m_logica->Marca2 = m_marca2->isChecked();
            m_logica->Marca3 = m_marca3->isChecked();
            mostraColunas();
        });
    connect(primeira, &QPushButton::clicked, this, [this] { ::protege([this] { m_logica->Itens.AjustaPrimeiraContagem(); }); });

    auto *divisor = new QSplitter(Qt::Vertical, pagina);
    auto *caixaItens = new QGroupBox(QStringLiteral(" INFORMAÇÕES DO ITENS"), divisor);
    m_itens = new GradeDocumentoWindow(l.Itens.AjusteItem, kColunasItens, caixaItens);
    m_itens->grade()->setObjectName(QStringLiteral("DBGridItens"));
    m_itens->protegeSoLeitura();
    // Puts a button in the product code's cells; its click arrives below as buttonClicked and
    // opens the product list.
    m_itens->grade()->setButtonColumns({QStringLiteral("CODIGO")});
    m_itens->botao(QStringLiteral("Incluir Item"), QStringLiteral("BotaoNovoItem"),
                   [this] { m_itens->novaLinha(QStringLiteral("CODIGO")); });
    m_itens->botao(QStringLiteral("Gravar Item"), QStringLiteral("BotaoGravarItem"), [this] { m_itens->salvaLinha(); });
    m_itens->botao(QStringLiteral("Excluir Item"), QStringLiteral("BotaoExcluirItem"),
                   [this] { m_itens->apagaLinha(QStringLiteral("Excluir o item?")); });
    (new QVBoxLayout(caixaItens))->addWidget(m_itens);
    // A header sends sectionClicked only while its sections are clickable, and the sorting below
    // depends on that signal.
    m_itens->grade()->horizontalHeader()->setSectionsClickable(true);
    // The parameter hides the helper coluna() inside this handler. The field comes from the grid's
    // model, and a click on a section without a field is ignored.
    connect(m_itens->grade()->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
        ::protege([this, coluna] {
            if (Field *f = m_itens->grade()->datasetModel()->fieldAt(coluna))
                m_logica->Itens.Ordena(f->fieldName());
        });
    });
    connect(m_itens->grade(), &DBGrid::buttonClicked, this,
            [this](const QString &) { ::protege([this] { escolheProduto({}); }); });
    // Double-clicking a row opens the count dialog. With no items there is no row to count, so
    // nothing opens.
    connect(m_itens->grade(), &QAbstractItemView::doubleClicked, this, [this] {
        ::protege([this] {
            if (m_logica->Itens.AjusteItem.isEmpty())
                return;
            // Created on the first use and kept for the next ones; as a child of the window it is
            // destroyed with it.
            if (!m_qtde)
                m_qtde = new TFormQTDEAjusteDialog(m_logica->Itens, this);
            m_qtde->mostra();
        });
    });
    m_itens->grade()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_itens->grade(), &QWidget::customContextMenuRequested, this, [this](const QPoint &p) {
        QMenu menu(this);
        QAction *buscar = menu.addAction(QStringLiteral("Buscar"));
        // A scroll area reports the position relative to its viewport, so the viewport does the
        // conversion to screen coordinates. Closing the menu without a choice returns null, which
        // also ends here.
        if (menu.exec(m_itens->grade()->viewport()->mapToGlobal(p)) != buscar)
            return;
        ::protege([this] {
            QString codigo;
            // Cancelling or leaving the box blank searches for nothing. Text that is not a number
            // becomes 0 in the conversion and is searched for as 0.
            if (Prompter::current().input(QStringLiteral("Ir Para"), QStringLiteral("Codigo..."), codigo)
                && !codigo.trimmed().isEmpty())
                m_logica->Itens.Busca(codigo.trimmed().toLongLong());
        });
    });

    auto *caixaLotes = new QGroupBox(QStringLiteral(" INFORMAÇÕES DE LOTE E VALIDADE"), divisor);
    auto *ll = new QHBoxLayout(caixaLotes);
    m_lotes = new GradeDocumentoWindow(l.Itens.AjusteLote, kColunasLotes, caixaLotes);
    m_lotes->grade()->setObjectName(QStringLiteral("DBGridLotes"));
    m_lotes->protegeSoLeitura();
    // Both columns get a button, and both open the same picker, which fills in lot and expiry date
    // together.
    m_lotes->grade()->setButtonColumns({QStringLiteral("LOTE"), QStringLiteral("VALIDADE")});
    m_lotes->botao(QStringLiteral("Incluir Lote"), QStringLiteral("BotaoNovoLote"),
                   [this] { m_lotes->novaLinha(QStringLiteral("LOTE")); });
    m_lotes->botao(QStringLiteral("Gravar Lote"), QStringLiteral("BotaoGravarLote"), [this] { m_lotes->salvaLinha(); });
    m_lotes->botao(QStringLiteral("Excluir Lote"), QStringLiteral("BotaoExcluirLote"),
                   [this] { m_lotes->apagaLinha(QStringLiteral("Excluir o lote?")); });
    connect(m_lotes->grade(), &DBGrid::buttonClicked, this, [this](const QString &) { ::protege([this] { escolheLote(); }); });
    ll->addWidget(m_lotes, 2);
    auto *nota = new QLabel(
        QStringLiteral("<b>OBSERVAÇÕES IMPORTANTES</b><br>Ao clicar no botão \"AJUSTA ESTOQUE\", todos os lotes e "
                       "validades serão zerados e substituidos pelo lote/validades digitados com seus respectivos "
                       "saldos.<br>O estoque só será realmente ajustado, quando for clicado no botão Ajustar Estoque "
                       "ao final da digitação dos ajustes de saldos necessários"),
        caixaLotes);
    nota->setWordWrap(true);
    nota->setObjectName(QStringLiteral("NotaLotes"));
    ll->addWidget(nota, 1);
    // Extra height is shared three parts to the items and one to the lots.
    divisor->setStretchFactor(0, 3);
    divisor->setStretchFactor(1, 1);
    lv->addWidget(divisor, 1);

    // Keys, focus and leaving the grid are handled in eventFilter, which tells the grids apart by
    // comparing object pointers.
    for (GradeDocumentoWindow *g : {m_itens, m_lotes})
        g->grade()->installEventFilter(this);
    // Sets the visible columns again whenever the items are reset, so the grid follows what
    // Colunas() answers at that moment.
    connect(&l.Itens.AjusteItem, &Dataset::reset, this, [this] { mostraColunas(); });
    return pagina;
}

// Applies the logic object's column rules to the grid. The first test lets it be called while the
// screen is only partly built.
void TCad_AjusteWindow::mostraColunas()
{
    if (!m_itens || !m_logica)
        return;
    const ContagemAjuste::Colunas c = m_logica->Colunas();
    DBGrid *g = m_itens->grade();
    // The balance box can only take the column away, and only from a manager: ticking it does not
    // bring back a balance that saldoDtAjuste forbids, and for other users its state is ignored.
    const std::pair<const char *, bool> visiveis[] = {
        {"QUANTIDADE", c.inserirContagem},
        {"SALDO", c.saldoDtAjuste && (!m_marcaSaldo || m_marcaSaldo->isChecked() || !m_logica->Gerente)},
        {"AJUSTENECESSARIO", c.ajusteNecessario},
        {"SALDOAGORA", c.saldoAgora},
        {"CONT01", c.cont1},
        {"CONT02", c.cont2},
        {"CONT03", c.cont3},
    };
    for (const auto &[campo, visivel] : visiveis)
        if (const int i = coluna(campo); i >= 0)
            g->setColumnHidden(i, !visivel);
}

// Lets the user pick a product and writes its code in the current item. The row is put into
// editing only after a choice, so cancelling the list leaves the item untouched.
void TCad_AjusteWindow::escolheProduto(const QString &inicio)
{
    Dataset &itens = m_logica->Itens.AjusteItem;
    if (!itens.active())
        return;
    // The list receives the row's present product as its current value, or a null when there is no
    // row to read.
    const QVariant atual = itens.isEmpty() ? QVariant() : itens.fieldByName("CODIGO").value();
    const auto escolhido =
        LookupProvider::current().choose(this, LookupRequest{QStringLiteral("Produtos"), {}, inicio, atual, {}});
    if (!escolhido)
        return;
    // A row already being typed takes the code as it is. Otherwise an empty grid gets a new row,
    // and an existing row is opened for editing, because a field can only be set in a row under
    // editing.
    if (itens.isEmpty() || !itens.isEditing()) {
        if (itens.isEmpty())
            itens.append();
        else
            editaLinhaAtual(itens);
    }
    itens.fieldByName("CODIGO").setValue(*escolhido);
}

// Asks the logic object for permission before showing the picker, then gives it lot and date in
// one call. Cancelling the picker changes nothing.
void TCad_AjusteWindow::escolheLote()
{
    ItensAjuste &itens = m_logica->Itens;
    if (!itens.PodeEscolherLote())
        return;
    QString lote;
    QDate validade;
    if (!TSelecionaLoteValidadeDialog::escolhe(this, itens.AjusteLote.fieldByName("CODIGOMM").asInteger(),
                                               itens.NomeProdutoAtual(), lote, validade))
        return;
    itens.EscolheLote(lote, validade);
}

// The kit is chosen through the escolheKit function; while none is set, or when the choice is
// cancelled, no item is included.
void TCad_AjusteWindow::incluiKit()
{
    if (!escolheKit)
        return;
    const auto escolha = escolheKit(this);
    if (!escolha)
        return;
    // The choice is a pair: the kit's code and how many times it is to be included.
    const auto [kit, vezes] = *escolha;
    m_logica->Itens.IncluiKit(int(kit), vezes);
}

// Returns true when the key was used up here. False lets eventFilter offer it to the grid's
// general row keys.
bool TCad_AjusteWindow::teclaItens(QKeyEvent *e)
{
    Dataset &itens = m_logica->Itens.AjusteItem;
    // Insert alone asks for a kit, but only while no row is being edited. Ctrl+Insert, or Insert
    // during editing, falls through to the row keys.
    if (e->key() == Qt::Key_Insert && !(e->modifiers() & Qt::ControlModifier) && itens.active() && !itens.isEditing()) {
        ::protege([this] { incluiKit(); });
        return true;
    }
    // These open the product list from whatever column is current, unlike F1 in the lot grid.
    if (e->key() == Qt::Key_F1 || e->key() == Qt::Key_Space) {
        ::protege([this] { escolheProduto({}); });
        return true;
    }
    return false;
}

// F1 opens the lot picker only from the two columns it fills in; in the others the key goes on to
// the row keys.
bool TCad_AjusteWindow::teclaLotes(QKeyEvent *e)
{
    if (e->key() != Qt::Key_F1)
        return false;
    const Field *f = m_lotes->grade()->datasetModel()->fieldAt(m_lotes->grade()->currentIndex().column());
    if (!f || (f->fieldName() != u"LOTE" && f->fieldName() != u"VALIDADE"))
        return false;
    ::protege([this] { escolheLote(); });
    return true;
}

// Receives the events of both grids, the help button and the product list of "Filtro". Returning
// true stops an event from reaching its widget, so the branches that only react to an event pass
// it on.
bool TCad_AjusteWindow::eventFilter(QObject *o, QEvent *e)
{
    // The filter is already installed while the screen is being built, so events can arrive before
    // these exist.
    if (!m_logica || !m_itens)
        return QWidget::eventFilter(o, e);
    // A double click on the help button calls Cancelar; a single click is handled by the button
    // itself.
    if (e->type() == QEvent::MouseButtonDblClick && o->objectName() == u"BotaoAjuda") {
        ::protege([this] { m_logica->Cancelar(); });
        return true;
    }
    // Entering the items (or the product list of "Filtro") saves a header being written first.
    if (e->type() == QEvent::FocusIn && (o == m_itens->grade() || o == m_produtosFiltro)) {
        ::protege([this] { m_logica->EntraNasLinhas(); });
        // Passed on and not consumed, because the grid still needs the event to take the focus.
        return QWidget::eventFilter(o, e);
    }
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (o == m_itens->grade()) {
            if (teclaItens(k))
                return true;
            // The screen's own keys were tried first; the row keys get what is left, and their
            // answer decides whether the grid sees the key at all.
            return m_itens->teclaDeLinhas(
                k, [this] { m_itens->novaLinha(QStringLiteral("CODIGO")); }, QStringLiteral("Excluir o item?"));
        }
        if (o == m_lotes->grade()) {
            if (teclaLotes(k))
                return true;
            return m_lotes->teclaDeLinhas(
                k, [this] { m_lotes->novaLinha(QStringLiteral("LOTE")); }, QStringLiteral("Excluir o lote?"));
        }
    }
    // Leaving the item grid for another part of the screen saves an item with a product and a
    // quantity.
    if (o == m_itens->grade())
        aoSairDaGrade(m_itens->grade(), e, this, [this] {
            if (m_logica)
                ::protege([this] { m_logica->Itens.SaiDaGrade(); });
        });
    return QWidget::eventFilter(o, e);
}
