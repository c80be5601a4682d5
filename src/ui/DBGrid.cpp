#include "ui/DBGrid.h"

#include "base/ControleDeErro.h"
#include "data/Dataset.h"
#include "ui/DatasetModel.h"
#include "ui/BotaoCancela.h"
#include "ui/EventosGrade.h"
#include "ui/FieldBinder.h"
#include "ui/LinhaDaGrade.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>

#include <utility>

// Draws as the grid's own delegate does (stripes included) and edits with the column's list.
class DBGrid::PickListDelegate : public QStyledItemDelegate {
public:
    explicit PickListDelegate(DBGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        m_grid->itemDelegate()->paint(p, option, index);
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return m_grid->itemDelegate()->sizeHint(option, index);
    }
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        const PickList *lista = m_grid->pickList(index);
        if (!lista)
            return nullptr;
        auto *combo = new QComboBox(parent);
        combo->addItems(lista->items);
        combo->setMaxVisibleItems(9);
        return combo;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        const PickList *lista = m_grid->pickList(index);
        auto *combo = static_cast<QComboBox *>(editor);
        combo->setCurrentIndex(lista ? combo->findText(lista->toItem(index.data(Qt::EditRole))) : -1);
        combo->setProperty("indiceInicial", combo->currentIndex());
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        const PickList *lista = m_grid->pickList(index);
        auto *combo = static_cast<QComboBox *>(editor);
        // A cell left on the item it came with (or on none) keeps its value, even one outside the list.
        if (!lista || combo->currentIndex() < 0 || combo->currentIndex() == combo->property("indiceInicial").toInt())
            return;
        model->setData(index, lista->toValue(combo->currentText()), Qt::EditRole);
    }

private:
    DBGrid *m_grid;
};

DBGrid::DBGrid(QWidget *parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setHighlightSections(false);
    updateEditTriggers();
}

void DBGrid::setPickList(const QString &fieldName, PickList list)
{
    m_pickLists.insert(fieldName.toUpper(), std::move(list));
    if (!m_pickDelegate)
        m_pickDelegate = new PickListDelegate(this);
    applyPickLists();
}

const DBGrid::PickList *DBGrid::pickList(const QModelIndex &index) const
{
    const Field *f = m_model && index.isValid() ? m_model->fieldAt(index.column()) : nullptr;
    if (!f)
        return nullptr;
    auto it = m_pickLists.constFind(f->fieldName().toUpper());
    return it == m_pickLists.constEnd() ? nullptr : &*it;
}

// The columns move when the grid is given other columns or its dataset reopens.
void DBGrid::applyPickLists()
{
    const int colunas = m_model && m_pickDelegate ? m_model->columnCount() : 0;
    for (int c = 0; c < colunas; ++c) {
        const Field *f = m_model->fieldAt(c);
        if (f && m_pickLists.contains(f->fieldName().toUpper()))
            setItemDelegateForColumn(c, m_pickDelegate);
        else if (itemDelegateForColumn(c) == m_pickDelegate)
            setItemDelegateForColumn(c, nullptr);
    }
}

void DBGrid::setReadOnlyColumns(const QStringList &fieldNames)
{
    m_readOnlyColumns = fieldNames;
    if (m_model)
        m_model->setReadOnlyColumns(fieldNames);
}

void DBGrid::setDataset(Dataset *ds)
{
    QItemSelectionModel *oldSelection = selectionModel();
    DatasetModel *oldModel = m_model;
    m_model = ds ? new DatasetModel(*ds, this) : nullptr;
    if (m_model && !m_columns.isEmpty())
        m_model->setColumns(m_columns);
    if (m_model)
        m_model->setReadOnlyColumns(m_readOnlyColumns);
    setModel(m_model);
    // The view does not delete what it replaces.
    delete oldSelection;
    delete oldModel;
    if (!m_model)
        return;
    connect(m_model, &QAbstractItemModel::modelReset, this, &DBGrid::applyColumnWidths);
    connect(m_model, &QAbstractItemModel::modelReset, this, &DBGrid::applyPickLists);
    connect(m_model, &DatasetModel::valueRefused, this, [this](const QModelIndex &index) {
        if (state() == EditingState)
            m_recusada = index;
    });
    // After the model has seen the reopened dataset, so a bad name surfaces from open().
    connect(ds, &Dataset::reset, m_model, [this] { verifyColumns(); });
    // A record about to be saved or left takes what the open cell holds.
    connect(ds, &Dataset::updateRecord, m_model, [this] { entregaCelula(); });
    // A record typed here is saved before its dataset closes (its master line moved, the screen
    // reads the lines again); one that cannot be saved is told before it goes.
    ds->beforeClose.add(m_model, [this](Dataset &d) {
        if (!d.isEditing() || !d.modified() || !isVisible())
            return;
        entregaCelula();
        protege([&d] { d.post(); });
    });
    // A new line is typed from its first column, whichever column the cursor was in; after the
    // model has placed the cursor on it.
    connect(ds, &Dataset::stateChanged, m_model, [this, ds] { m_linhaNova = ds->state() == Dataset::State::Insert; });
    connect(ds, &Dataset::currentRowChanged, m_model, [this, ds] {
        if (!std::exchange(m_linhaNova, false) || ds->state() != Dataset::State::Insert || m_readOnly)
            return;
        const int linha = ds->currentRow();
        for (int c = 0; c < m_model->columnCount(); ++c)
            if (celulaEditavel(linha, c)) {
                setCurrentIndex(m_model->index(linha, c));
                return;
            }
    });
    m_model->followSelection(selectionModel());
    applyColumnWidths();
    applyPickLists();
    verifyColumns();
}

void DBGrid::verifyColumns() const
{
    Dataset *ds = dataset();
    if (!ds || !ds->active())
        return;
    for (const QString &name : m_columns)
        if (!ds->findField(name))
            throw CampoInexistente(this, *ds, name);
}

Dataset *DBGrid::dataset() const
{
    return m_model ? m_model->dataset() : nullptr;
}

void DBGrid::setColumns(const QStringList &fieldNames)
{
    m_columns = fieldNames;
    if (m_model)
        m_model->setColumns(fieldNames);
    applyPickLists();
    verifyColumns();
}

void DBGrid::setReadOnly(bool on)
{
    m_readOnly = on;
    updateEditTriggers();
}

void DBGrid::updateEditTriggers()
{
    setEditTriggers(m_readOnly ? QAbstractItemView::NoEditTriggers
                               : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                     | QAbstractItemView::AnyKeyPressed);
}

void DBGrid::applyColumnWidths()
{
    if (!m_model)
        return;
    const int charWidth = fontMetrics().averageCharWidth();
    for (int c = 0; c < m_model->columnCount(); ++c) {
        Field *f = m_model->fieldAt(c);
        if (f && f->displayWidth() > 0)
            setColumnWidth(c, f->displayWidth() * charWidth + 8);
    }
    widenToTitles();
}

// Widths given in another font's pixels would cut titles ("Iome do Pacient"); the values may
// still be cut, the title never.
void DBGrid::widenToTitles()
{
    if (!m_model)
        return;
    const QFontMetrics titulo(horizontalHeader()->font());
    const int margem = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, horizontalHeader()) + 6;
    for (int c = 0; c < m_model->columnCount(); ++c) {
        if (isColumnHidden(c) || columnWidth(c) <= 0)
            continue;
        const int preciso = titulo.horizontalAdvance(m_model->headerData(c, Qt::Horizontal).toString()) + margem;
        if (columnWidth(c) < preciso)
            setColumnWidth(c, preciso);
    }
}

void DBGrid::showEvent(QShowEvent *event)
{
    QTableView::showEvent(event);
    widenToTitles();
}

QModelIndex DBGrid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    if (m_model) {
        const int row = currentIndex().row();
        int needed = -1;
        if (cursorAction == MoveDown)
            needed = row + 1;
        else if (cursorAction == MovePageDown)
            needed = row + qMax(1, viewport()->height() / qMax(1, rowHeight(qMax(row, 0))));
        else if (cursorAction == MoveEnd && (modifiers & Qt::ControlModifier))
            needed = INT_MAX;
        while (needed >= m_model->rowCount() && m_model->canFetchMore())
            m_model->fetchMore();
    }
    if ((cursorAction == MoveNext || cursorAction == MovePrevious) && m_model && !m_readOnly)
        return proximaEditavel(cursorAction == MoveNext, modifiers);
    return QTableView::moveCursor(cursorAction, modifiers);
}

// A column is typed into when the model lets it be edited and its delegate gives an editor
// (screens mark the columns their rules fill by a delegate that gives none).
bool DBGrid::celulaEditavel(int linha, int coluna)
{
    const QModelIndex i = m_model->index(linha, coluna);
    if (isColumnHidden(coluna) || !(m_model->flags(i) & Qt::ItemIsEditable))
        return false;
    QStyleOptionViewItem opcao;
    initViewItemOption(&opcao);
    QWidget *editor = itemDelegateForIndex(i)->createEditor(viewport(), opcao, i);
    if (!editor)
        return false;
    delete editor;
    return true;
}

// Tab and Shift+Tab go from one cell the user may type into to the next, as the typing goes:
// the columns shown only for reading (a product's name, a computed total) are passed over.
QModelIndex DBGrid::proximaEditavel(bool adiante, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex atual = currentIndex();
    const int colunas = m_model->columnCount();
    auto editavel = [this](int linha, int coluna) { return celulaEditavel(linha, coluna); };
    if (atual.isValid()) {
        for (int c = atual.column() + (adiante ? 1 : -1); c >= 0 && c < colunas; c += adiante ? 1 : -1)
            if (editavel(atual.row(), c))
                return m_model->index(atual.row(), c);
    }
    // Past the row's last typed cell Qt goes on to the next row; there the first one is taken.
    const QModelIndex seguinte = QTableView::moveCursor(adiante ? MoveNext : MovePrevious, modifiers);
    if (!seguinte.isValid() || (atual.isValid() && seguinte.row() == atual.row()))
        return seguinte;
    for (int i = 0; i < colunas; ++i) {
        const int c = adiante ? i : colunas - 1 - i;
        if (editavel(seguinte.row(), c))
            return m_model->index(seguinte.row(), c);
    }
    return seguinte;
}

void DBGrid::setEdicaoDeLinhas(EdicaoDeLinhas linhas)
{
    m_edicaoDeLinhas = std::move(linhas);
}

// The keys of a register kept in its grid (setEdicaoDeLinhas): the detail grids' keys, with
// Ctrl+Insert and Down past the last row beginning a row too. True when the key was taken.
bool DBGrid::teclaDoCadastro(QKeyEvent *event)
{
    Dataset *ds = dataset();
    if (!m_edicaoDeLinhas || m_readOnly || !ds || !ds->active() || !m_model)
        return false;
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeyboardModifiers(Qt::KeypadModifier);
    const int tecla = event->key();
    const bool ultima = currentIndex().row() == m_model->rowCount() - 1 && !m_model->canFetchMore();
    // Down on a new row typed there goes on as before (desceDaLinhaNova).
    if ((tecla == Qt::Key_Insert && mods == Qt::ControlModifier)
        || (tecla == Qt::Key_Down && mods == Qt::NoModifier && ultima && ds->state() != Dataset::State::Insert)) {
        novaLinha();
        return true;
    }
    const std::function<void()> exclui = [this, ds] {
        if (m_edicaoDeLinhas->exclui)
            m_edicaoDeLinhas->exclui();
        else
            apagaLinhaPerguntando(*ds, QStringLiteral("Excluir registro?"));
    };
    return teclaDeLinhas(event, this, [this] { novaLinha(); }, exclui);
}

// Saves the row being typed, then begins a new one (or leaves the cursor on the refused cell).
void DBGrid::novaLinha()
{
    Dataset *ds = dataset();
    entregaCelula();
    if (QWidget *editor = indexWidget(currentIndex()); editor && state() == EditingState && !m_recusada.isValid())
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (m_recusada.isValid())
        return;
    protege([this, ds] {
        if (ds->state() == Dataset::State::Insert && !ds->modified())
            return;
        ds->checkBrowseMode();
        if (m_edicaoDeLinhas->nova)
            m_edicaoDeLinhas->nova();
        else
            ds->append();
    });
    setFocus();
}

void DBGrid::keyPressEvent(QKeyEvent *event)
{
    Dataset *ds = dataset();
    if (teclaDoCadastro(event)) {
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Down && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))
        && !m_readOnly && ds && ds->state() == Dataset::State::Insert && m_model
        && currentIndex().row() == m_model->rowCount() - 1) {
        desceDaLinhaNova();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Escape && state() != EditingState && ds && ds->isEditing()) {
        try {
            ds->cancel();
        } catch (...) {
            ControleDeErroException(std::current_exception());
        }
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

// Down on the new line that was typed saves it and begins the next, as a typist goes on; on
// one left empty it does nothing (Escape drops it).
void DBGrid::desceDaLinhaNova()
{
    Dataset *ds = dataset();
    entregaCelula();
    if (QWidget *editor = indexWidget(currentIndex()); editor && state() == EditingState && !m_recusada.isValid())
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (m_recusada.isValid() || !ds->modified())
        return;
    protege([ds] {
        ds->post();
        ds->append();
    });
    setFocus();
}

// The open cell's text goes into the record (a cell refused keeps the record as it was).
void DBGrid::entregaCelula()
{
    if (state() != EditingState)
        return;
    if (QWidget *editor = indexWidget(currentIndex()))
        commitData(editor);
}

namespace {

// The screen a widget lies on: its child window of the workspace, or its own window. Another
// child window of the workspace taking the focus is no part of this screen.
const QWidget *telaDe(const QWidget *w)
{
    for (const QWidget *p = w; p; p = p->parentWidget())
        if (qobject_cast<const QMdiSubWindow *>(p) || p->isWindow())
            return p;
    return nullptr;
}

} // namespace

// The record typed is saved when the focus goes on to another part of the same window (another
// grid, the header, a button); a cell editor of this grid, a button of its own tool row (which
// acts on the record itself), or a dialog or lookup opened over the window, is no leaving.
// Unsaved, the typing would be lost as soon as the screen moved its master line or reread the
// lines.
void DBGrid::gravaAoSair()
{
    Dataset *ds = dataset();
    if (!ds || !ds->active() || !ds->isEditing() || !ds->modified() || m_recusada.isValid())
        return;
    // The screen itself or its frame taking the focus (a click on its title bar), or another
    // child window of the workspace (this one closing), is no other part of it: what was typed
    // is saved by Confirmar, as in a box.
    QWidget *foco = QApplication::focusWidget();
    if (!foco || foco == this || isAncestorOf(foco) || foco->isAncestorOf(this) || telaDe(foco) != telaDe(this) ||
        botaoDaPropriaGrade(this, foco))
        return;
    // Left for Cancel: the record typed is dropped by it, not saved first.
    if (EhCancela(foco))
        return;
    protege([ds] { ds->post(); });
}

void DBGrid::focusOutEvent(QFocusEvent *event)
{
    QTableView::focusOutEvent(event);
    // Where the focus went is read once it has settled: a closing cell hands it for a moment to
    // the next box of the window before the grid takes it back.
    QMetaObject::invokeMethod(this, [this] { gravaAoSair(); }, Qt::QueuedConnection);
}

void DBGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // A refusal's message box takes the activation while the typed cell is closed: the window
    // would then hand the keyboard to its first box. The typing goes on in the grid.
    const bool tinhaOTeclado = editor && window()->focusWidget() == editor;
    // After a refused value the user corrects that cell: Tab or Enter does not move on from it,
    // nor does a click elsewhere (which has already moved the cursor when the cell is closed).
    const QPersistentModelIndex recusada = std::exchange(m_recusada, {});
    if (recusada.isValid())
        hint = QAbstractItemDelegate::NoHint;
    QTableView::closeEditor(editor, hint);
    if (recusada.isValid() && currentIndex() != recusada)
        QMetaObject::invokeMethod(this, [this, recusada] {
            if (recusada.isValid())
                setCurrentIndex(recusada);
        }, Qt::QueuedConnection);
    // Closed while it still had the keyboard (Enter, Tab), the cell did not leave the grid: the
    // screen's own key handling goes on with the record. Closed because the focus went elsewhere
    // (a click on another grid or line), the record is saved as the grid is left, once the click
    // is over: a click on a button of the lines ("Gravar Item") saves or drops the record
    // itself, and a refusal told while the button was still being pressed would be told again
    // by the button, or would swallow its click.
    if (!recusada.isValid() && !tinhaOTeclado)
        QMetaObject::invokeMethod(this, [this] { gravaAoSair(); }, Qt::QueuedConnection);
    if (!tinhaOTeclado || focusPolicy() == Qt::NoFocus)
        return;
    // The closed cell may still be named the window's focus while it waits to be deleted.
    QWidget *foco = window()->focusWidget();
    if (!foco || !foco->isVisible() || (foco != this && !isAncestorOf(foco)))
        setFocus();
}

bool DBGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    if (!QTableView::edit(index, trigger, event))
        return false;
    // The cell editors are the viewport's direct children; each is watched once.
    for (QObject *o : viewport()->children()) {
        auto *editor = qobject_cast<QWidget *>(o);
        if (editor && !editor->property("dbgridVigiado").toBool()) {
            editor->setProperty("dbgridVigiado", true);
            editor->installEventFilter(this);
        }
    }
    return true;
}

bool DBGrid::eventFilter(QObject *watched, QEvent *event)
{
    // Qt hands a cell's text to the record only after Enter has gone on to the grid and its
    // window, which then find no typed record to save and move on: the cell is closed with its
    // text given first, and the key goes on to save the row.
    if (event->type() == QEvent::KeyPress && watched->parent() == viewport()) {
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        if ((tecla == Qt::Key_Return || tecla == Qt::Key_Enter) && state() == EditingState) {
            auto *editor = static_cast<QWidget *>(watched);
            commitData(editor);
            const bool recusada = m_recusada.isValid();
            closeEditor(editor, QAbstractItemDelegate::NoHint);
            event->accept();
            if (recusada)
                return true;
            QCoreApplication::sendEvent(this, event);
            // Handled here: it must not climb from the closed editor to the grid a second time.
            event->accept();
            return true;
        }
    }
    return QTableView::eventFilter(watched, event);
}

void DBGrid::setButtonColumns(const QStringList &fieldNames)
{
    m_buttonColumns.clear();
    for (const QString &f : fieldNames)
        m_buttonColumns << f.toUpper();
    viewport()->update();
}

QRect DBGrid::buttonRect(const QModelIndex &index) const
{
    if (!m_model || m_readOnly || !index.isValid() || index != currentIndex() || state() == EditingState)
        return {};
    const Field *f = m_model->fieldAt(index.column());
    if (!f || !m_buttonColumns.contains(f->fieldName().toUpper()))
        return {};
    const QRect cell = visualRect(index);
    const int w = qMin(cell.height(), cell.width());
    return QRect(cell.right() - w + 1, cell.top(), w, cell.height());
}

void DBGrid::paintEvent(QPaintEvent *event)
{
    QTableView::paintEvent(event);
    const QRect r = buttonRect(currentIndex());
    if (r.isEmpty())
        return;
    QPainter p(viewport());
    // The cell's value is drawn again left of the button, so that a right-aligned number (a
    // product's or a kit's code) is not hidden under it.
    const QModelIndex atual = currentIndex();
    QStyleOptionViewItem celula;
    initViewItemOption(&celula);
    celula.rect = visualRect(atual);
    celula.rect.setRight(r.left() - 1);
    if (selectionModel() && selectionModel()->isSelected(atual))
        celula.state |= QStyle::State_Selected;
    if (celula.rect.width() > 0) {
        p.fillRect(celula.rect, palette().base());
        itemDelegateForIndex(atual)->paint(&p, celula, atual);
    }
    QStyleOptionButton opt;
    opt.initFrom(this);
    opt.rect = r;
    opt.text = QStringLiteral("...");
    opt.state |= QStyle::State_Raised;
    style()->drawControl(QStyle::CE_PushButton, &opt, &p, this);
}

void DBGrid::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && buttonRect(index).contains(event->position().toPoint())) {
        event->accept();
        emit buttonClicked(m_model->fieldAt(index.column())->fieldName().toUpper());
        return;
    }
    QTableView::mousePressEvent(event);
}
