/*
 * Builds the parameters tab and turns clicks, keys and typing into calls on TEmpresa, which holds
 * the dataset, the filter and the sort order. The grid and the note field show that same dataset
 * directly, so a reopened list reaches them without code here. The tree is different: TEmpresa
 * calls a hook, set at the end of the constructor and removed by the destructor, and the tree is
 * rebuilt from its list of groups. After an action that can change the chosen group, the title and
 * the group column are brought up to date separately.
 */
#include "shell/TEmpresaParametrosWindow.h"

#include "base/ControleDeErro.h"
#include "shell/TEmpresa.h"
#include "ui/DBGrid.h"
#include "ui/FieldBinder.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TEmpresaParametrosWindow::TEmpresaParametrosWindow(TEmpresa &logica, QWidget *parent)
    : QWidget(parent), m_logica(&logica), m_binder(new FieldBinder(logica.Parametros, this))
{
    QWidget *pagina = this;
    auto *h = new QHBoxLayout(pagina);
    auto *esquerda = new QVBoxLayout;
    auto *grupoArvore = new QGroupBox(QStringLiteral(" Tipo de Parametro "), pagina);
    m_arvore = new QTreeWidget(grupoArvore);
    m_arvore->setHeaderHidden(true);
    m_arvore->setToolTip(QStringLiteral("Escolha um dos Tipos de Parametros"));
    m_arvore->setEditTriggers(QAbstractItemView::NoEditTriggers);
    (new QVBoxLayout(grupoArvore))->addWidget(m_arvore);
    // The handlers that touch the database go through protege, because the logic reports refusals
    // and failures by throwing and an exception must not pass through Qt's signal delivery.
    connect(m_arvore, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *item) {
        protege([&] {
            m_logica->escolheGrupo(item->text(0));
            mostraFiltro();
        });
    });
    esquerda->addWidget(grupoArvore, 1);
    auto *recuperar = new QPushButton(QStringLiteral("Recuperar Parametros"), pagina);
    recuperar->setObjectName(QStringLiteral("BitBtn1"));
    connect(recuperar, &QPushButton::clicked, this, [this] {
        protege([&] {
            m_logica->BitBtn1Click();
            mostraFiltro();
        });
    });
    esquerda->addWidget(recuperar);
    h->addLayout(esquerda);

    auto *direita = new QVBoxLayout;
    m_tituloParametros = new QLabel(QStringLiteral("Parametros"), pagina);
    m_tituloParametros->setObjectName(QStringLiteral("TituloParametros"));
    m_tituloParametros->setAutoFillBackground(true);
    direita->addWidget(m_tituloParametros);
    m_gradeParametros = new DBGrid(pagina);
    m_gradeParametros->setObjectName(QStringLiteral("GradeParametros"));
    m_gradeParametros->setDataset(&m_logica->Parametros);
    // The order is relied on twice: the header click below maps a column number to a field with
    // the same list, and mostraFiltro hides GRUPO as column 3.
    m_gradeParametros->setColumns(
        {QStringLiteral("PARAMETRO"), QStringLiteral("DESCRICAO"), QStringLiteral("VALOR"), QStringLiteral("GRUPO")});
    m_gradeParametros->horizontalHeader()->setSectionsClickable(true);
    connect(m_gradeParametros->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
        static const QStringList campos{QStringLiteral("PARAMETRO"), QStringLiteral("DESCRICAO"), QStringLiteral("VALOR"),
                                        QStringLiteral("GRUPO")};
        protege([&] { m_logica->ordenaPor(campos.value(coluna)); });
    });
    direita->addWidget(m_gradeParametros, 1);
    auto *observacao = new QGroupBox(QStringLiteral(" Observação "), pagina);
    auto *texto = new QPlainTextEdit(observacao);
    texto->setObjectName(QStringLiteral("TEXTO"));
    m_binder->bind(texto, QStringLiteral("TEXTO"));
    (new QVBoxLayout(observacao))->addWidget(texto);
    direita->addWidget(observacao);
    auto *linhaBusca = new QHBoxLayout;
    linhaBusca->addWidget(new QLabel(QStringLiteral("Busca"), pagina));
    m_busca = new QLineEdit(pagina);
    m_busca->setObjectName(QStringLiteral("Busca"));
    // A change only stores the text and restarts the wait; the query runs later from TEmpresa's
    // timer.
    connect(m_busca, &QLineEdit::textChanged, this, [this](const QString &t) { m_logica->mudaBusca(t); });
    linhaBusca->addWidget(m_busca, 1);
    auto *tipoBusca = new QGroupBox(QStringLiteral(" Tipo de Busca "), pagina);
    auto *ht = new QHBoxLayout(tipoBusca);
    auto *porParametro = new QRadioButton(QStringLiteral("Parametro"), tipoBusca);
    porParametro->setChecked(true);
    m_buscaDescricao = new QRadioButton(QStringLiteral("Descrição"), tipoBusca);
    // The two buttons share a parent and so exclude each other, which makes this one signal enough
    // for both choices. Switching starts no search by itself; the choice is read when a search
    // runs.
    connect(m_buscaDescricao, &QRadioButton::toggled, this, [this](bool on) {
        m_logica->tipoBusca = on ? TEmpresa::TipoBusca::Descricao : TEmpresa::TipoBusca::Parametro;
    });
    ht->addWidget(porParametro);
    ht->addWidget(m_buscaDescricao);
    linhaBusca->addWidget(tipoBusca);
    auto *auditoria = new QToolButton(pagina);
    auditoria->setText(QStringLiteral("Auditoria"));
    auditoria->setToolTip(QStringLiteral("Auditoria - F12"));
    auditoria->setShortcut(QKeySequence(Qt::Key_F12));
    connect(auditoria, &QToolButton::clicked, this, [this] { protege([&] { m_logica->mostraAuditoriaParametro(); }); });
    linhaBusca->addWidget(auditoria);
    direita->addLayout(linhaBusca);
    h->addLayout(direita, 1);
    m_gradeParametros->installEventFilter(this);
    // The hook captures this window, and must be set before entra() opens the list, or the first
    // tree would not be shown.
    m_logica->arvoreMudou = [this] { remontaArvore(); };
}

// Without clearing the hook, the next rebuild of the tree would call into a destroyed window. The
// QPointer is null when TEmpresa went first, and then there is nothing to clear.
TEmpresaParametrosWindow::~TEmpresaParametrosWindow()
{
    if (m_logica)
        m_logica->arvoreMudou = nullptr;
}

void TEmpresaParametrosWindow::remontaArvore()
{
    m_arvore->clear();
    for (const QString &no : m_logica->Arvore)
        m_arvore->addTopLevelItem(new QTreeWidgetItem(QStringList{no}));
    if (m_arvore->topLevelItemCount() > 0)
        m_arvore->setCurrentItem(m_arvore->topLevelItem(0));
}


// The tree is filled inside entraParametros, through the hook, and only when the list was closed.
void TEmpresaParametrosWindow::entra()
{
    m_logica->entraParametros();
    mostraFiltro();
}

void TEmpresaParametrosWindow::mostraFiltro()
{
    m_gradeParametros->setColumnHidden(3, !m_logica->colunaGrupoVisivel());
    m_tituloParametros->setText(m_logica->tituloParametros());
}

// Returning true keeps a handled key from the grid's own processing. Delete without Ctrl, and
// every other key, goes on to the grid.
bool TEmpresaParametrosWindow::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (o == m_gradeParametros) {
            if (k->key() == Qt::Key_Insert) {
                protege([&] { m_logica->incluiParametro(); });
                return true;
            }
            if (k->key() == Qt::Key_Delete && k->modifiers() & Qt::ControlModifier) {
                protege([&] { m_logica->excluiParametro(); });
                return true;
            }
        }
    }
    return QWidget::eventFilter(o, e);
}
