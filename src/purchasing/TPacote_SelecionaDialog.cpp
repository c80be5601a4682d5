/*
 * Shows a tick list in a modal window and hands back the codes of the ticked rows. A table model
 * reads rows, columns and ticks straight from the TPacote_Seleciona object the dialog owns, and a
 * tick made in the view is written back there at once, so no second copy has to be kept in step.
 * The caller sets the kind of list before the window is shown, because the first show loads the
 * data. Code that changes the logic object directly must then reset the model. OK collects the
 * codes before the dialog is accepted.
 */
#include "purchasing/TPacote_SelecionaDialog.h"

#include "base/ControleDeErro.h"
#include "purchasing/TPacote_Seleciona.h"
#include "ui/LookupProvider.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// The selector's rows: the tick column, then the query's columns as they came.
class ModeloSelecao : public QAbstractTableModel {
public:
    ModeloSelecao(TPacote_Seleciona &s, QObject *pai) : QAbstractTableModel(pai), m_s(s) {}

    // A full reset rather than row signals, because choosing a kit can replace the columns as well
    // as the rows. The view loses its current selection with it.
    void recarrega()
    {
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : int(m_s.Linhas.size()); }
    // One more than the query's columns, for the tick. With 3 query columns the table has 4, and
    // section 2 shows Colunas[1]. A valid parent has no children, since the table is flat.
    int columnCount(const QModelIndex &p = {}) const override { return p.isValid() ? 0 : int(m_s.Colunas.size()) + 1; }
    QVariant headerData(int secao, Qt::Orientation o, int papel) const override
    {
        if (o != Qt::Horizontal || papel != Qt::DisplayRole)
            return {};
        return secao == 0 ? QStringLiteral("Selecione") : m_s.Colunas.value(secao - 1);
    }
    QVariant data(const QModelIndex &i, int papel) const override
    {
        if (!i.isValid() || i.row() >= m_s.Linhas.size())
            return {};
        const TPacote_Seleciona::Linha &l = m_s.Linhas.at(i.row());
        // The tick column answers the check state only, so no text is drawn beside the box.
        if (i.column() == 0)
            return papel == Qt::CheckStateRole ? QVariant(l.marcada ? Qt::Checked : Qt::Unchecked) : QVariant();
        if (papel != Qt::DisplayRole)
            return {};
        const QVariant v = l.valores.value(i.column() - 1);
        // Spaces are trimmed for display only; the logic's values stay as read, and numbers and
        // dates keep their type.
        return v.typeId() == QMetaType::QString ? QVariant(v.toString().trimmed()) : v;
    }
    Qt::ItemFlags flags(const QModelIndex &i) const override
    {
        Qt::ItemFlags f = QAbstractTableModel::flags(i);
        if (i.column() == 0)
            f |= Qt::ItemIsUserCheckable;
        return f;
    }
    // Accepts a tick on column 0 and refuses every other edit. The logic object is changed first,
    // so the view reads the new state when dataChanged arrives.
    bool setData(const QModelIndex &i, const QVariant &v, int papel) override
    {
        if (i.column() != 0 || papel != Qt::CheckStateRole)
            return false;
        m_s.Marca(i.row(), v.toInt() == Qt::Checked);
        emit dataChanged(i, i);
        return true;
    }

private:
    TPacote_Seleciona &m_s;
};

// Builds the widgets and connections over a list that is still unloaded. Loading waits for the
// first show, which leaves the caller time to set Tipo_Pesquisa.
TPacote_SelecionaDialog::TPacote_SelecionaDialog(TDados &dados, QWidget *parent)
    : QDialog(parent), m_logica(std::make_unique<TPacote_Seleciona>(dados))
{
    setObjectName(QStringLiteral("TPacote_Seleciona"));
    setWindowTitle(QStringLiteral("Check os seus itens . . . "));
    resize(760, 520);
    auto *l = new QVBoxLayout(this);

    auto *acoes = new QGroupBox(QStringLiteral(" Ações "), this);
    auto *la = new QHBoxLayout(acoes);
    la->addWidget(new QLabel(QStringLiteral("Pacote"), acoes));
    m_pacote = new QComboBox(acoes);
    m_pacote->setObjectName(QStringLiteral("Pacote"));
    m_pacote->setMinimumWidth(180);
    la->addWidget(m_pacote);
    m_busca = new QLineEdit(acoes);
    m_busca->setObjectName(QStringLiteral("Busca"));
    m_busca->setPlaceholderText(QStringLiteral("Selecione..."));
    la->addWidget(m_busca, 1);
    m_todos = new QPushButton(QStringLiteral("Selecionar Todos"), acoes);
    m_todos->setObjectName(QStringLiteral("SelecionarTodos"));
    m_todos->setToolTip(QStringLiteral("Marcar Todos"));
    la->addWidget(m_todos);
    auto *nenhum = new QPushButton(QStringLiteral("Desmarcar Todos"), acoes);
    nenhum->setObjectName(QStringLiteral("DesmarcarTodos"));
    la->addWidget(nenhum);
    la->addWidget(new QLabel(QStringLiteral("Profissional"), acoes));
    m_profissional = new QLineEdit(acoes);
    m_profissional->setObjectName(QStringLiteral("Profissional"));
    m_profissional->setMaximumWidth(80);
    m_profissional->installEventFilter(this);
    la->addWidget(m_profissional);
    l->addWidget(acoes);

    m_modelo = new ModeloSelecao(*m_logica, this);
    m_lista = new QTableView(this);
    m_lista->setObjectName(QStringLiteral("Lista"));
    m_lista->setModel(m_modelo);
    m_lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lista->setSelectionMode(QAbstractItemView::SingleSelection);
    m_lista->verticalHeader()->hide();
    l->addWidget(m_lista, 1);

    auto *base = new QHBoxLayout;
    base->addStretch();
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("OK"));
    m_ok->setDefault(true);
    auto *fechar = new QPushButton(QStringLiteral("Fechar"), this);
    fechar->setObjectName(QStringLiteral("Fechar"));
    base->addWidget(m_ok);
    base->addWidget(fechar);
    l->addLayout(base);

    connect(m_ok, &QPushButton::clicked, this, [this] { ok(); });
    connect(fechar, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_todos, &QPushButton::clicked, this, [this] {
        m_logica->MarcaTodos(true);
        m_modelo->recarrega();
    });
    connect(nenhum, &QPushButton::clicked, this, [this] {
        m_logica->MarcaTodos(false);
        m_modelo->recarrega();
    });
    // textEdited fires on typing only. The search moves the selection and hides no row; when no
    // name matches, the selection stays where it was.
    connect(m_busca, &QLineEdit::textEdited, this, [this](const QString &t) {
        const int r = m_logica->Busca(t);
        if (r >= 0)
            m_lista->selectRow(r);
    });
    // activated fires on each choice by the user, even of the kit already shown. That matters
    // after opening, when the first kit is shown but the list is still the kind's: picking that
    // kit must load it. Filling the box in ativa does not fire it.
    connect(m_pacote, &QComboBox::activated, this, [this](int i) {
        protege([&] {
            m_logica->EscolhePacote(i);
            recarrega();
        });
    });
}

// Defined here because the header only declares TPacote_Seleciona, and unique_ptr needs the whole
// type to delete it.
TPacote_SelecionaDialog::~TPacote_SelecionaDialog() = default;

void TPacote_SelecionaDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A dialog can be shown more than once; the flag keeps a later show from reloading the list
    // and losing the ticks. It is set before the load, so a failed load is not repeated either.
    if (!m_ativado) {
        m_ativado = true;
        protege([this] { ativa(); });
    }
}

void TPacote_SelecionaDialog::ativa()
{
    m_logica->Ativa();
    m_todos->setVisible(m_logica->SelecionarTodosVisivel);
    m_pacote->clear();
    // Items go in the order of Pacotes, so the box's index can be passed to EscolhePacote as it
    // is.
    for (const TPacote_Seleciona::Pacote &p : m_logica->Pacotes)
        m_pacote->addItem(p.nome);
    m_pacote->setCurrentIndex(m_logica->PacoteAtual);
    recarrega();
}

void TPacote_SelecionaDialog::recarrega()
{
    m_modelo->recarrega();
    m_lista->resizeColumnsToContents();
}

// Lista_PK is filled before accept, so it is ready when exec returns to the caller.
void TPacote_SelecionaDialog::ok()
{
    m_ok->setEnabled(false);
    m_logica->OK();
    m_ok->setEnabled(true);
    accept();
}

bool TPacote_SelecionaDialog::eventFilter(QObject *obj, QEvent *e)
{
    if (obj != m_profissional || e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(obj, e);
    auto *k = static_cast<QKeyEvent *>(e);
    // Letters with Ctrl are left to the field, so copy and paste keep working. Digits and
    // Backspace pass too, which lets a code be typed by hand.
    const bool letra = k->key() >= Qt::Key_A && k->key() <= Qt::Key_Z && !(k->modifiers() & Qt::ControlModifier);
    if (k->key() != Qt::Key_F1 && !letra)
        return QDialog::eventFilter(obj, e);
    // A letter opens the search already started with it; F1 opens it with no starting text.
    const QString inicio = letra ? k->text() : QString();
    protege([&] {
        if (const auto escolhido =
                LookupProvider::current().choose(this, LookupRequest{QStringLiteral("Medicos"), {}, inicio, {}, {}})) {
            // The provider may answer with a whole row or with the bare value; from a row only
            // CODIGO is taken.
            const QVariant v = escolhido->typeId() == QMetaType::QVariantMap ? escolhido->toMap().value(QStringLiteral("CODIGO"))
                                                                             : *escolhido;
            m_profissional->setText(v.toString());
        }
    });
    // The key is consumed even when the search is cancelled, so the letter does not land in the
    // field.
    return true;
}

// An empty list means OK with nothing ticked, while nullopt means the window was closed; callers
// should keep the two apart.
std::optional<QStringList> TPacote_SelecionaDialog::escolhe(TDados &dados, QWidget *dono, int tipo)
{
    TPacote_SelecionaDialog d(dados, dono);
    d.logica().Tipo_Pesquisa = tipo;
    if (d.exec() != QDialog::Accepted)
        return std::nullopt;
    return d.logica().Lista_PK;
}
