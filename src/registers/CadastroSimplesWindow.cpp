/*
 * Builds the screen of any small register from its member description and keeps it in step with
 * the register object that holds the data. The constructor checks access, creates the register,
 * lays out the parts its model asks for, connects the signals and only then opens the data. Text
 * boxes and check boxes reach the table through the binder, while combo boxes are written by
 * escreve and refreshed by mostraListas. Changes of dataset state pass through estadoMudou, which
 * decides what may be typed and where the focus goes. A few screens, such as groups, classes, cost
 * centres and laboratories, get extra parts chosen by class name or type.
 */
#include "registers/CadastroSimplesWindow.h"

#include "base/ControleDeErro.h"
#include "base/Prompter.h"
#include "base/SilentAbort.h"
#include "registers/TCad_CCusto.h"
#include "registers/TCad_Grupo1.h"
#include "registers/TTipoProduto.h"
#include "report/ReportDocument.h"
#include "report/ReportPreviewWindow.h"
#include "report/ReportPrinter.h"
#include "ui/AcessoTela.h"
#include "ui/BarraCadastro.h"
#include "ui/DBGrid.h"
#include "ui/DatasetModel.h"
#include "ui/FieldBinder.h"
#include "ui/FuncoesTela.h"
#include "ui/LookupProvider.h"

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QLabel *barraTitulo(const QString &texto, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    l->setAutoFillBackground(true);
    l->setStyleSheet(QStringLiteral("QLabel { background: #4a6fa5; color: white; font-weight: bold; padding: 2px; }"));
    return l;
}

DBGrid *novaGrade(QWidget *pai, const char *nome)
{
    auto *g = new DBGrid(pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// Title clicks order the grid's dataset by the column's origin.
void ordenaPeloTitulo(DBGrid *grade, const std::function<void(const QString &)> &ordena)
{
    // The grid is the context object, so the connection ends with it, and ordena is copied into
    // the handler because the caller's function is gone by the time of a click. A column without a
    // field does nothing. A field without an origin is ordered by its own name.
    QObject::connect(grade->horizontalHeader(), &QHeaderView::sectionClicked, grade, [grade, ordena](int coluna) {
        protege([&] {
            Field *f = grade->datasetModel() ? grade->datasetModel()->fieldAt(coluna) : nullptr;
            if (f)
                ordena(f->origin().isEmpty() ? f->fieldName() : f->origin());
        });
    });
}

} // namespace

CadastroSimplesWindow::CadastroSimplesWindow(const QString &classe, QWidget *parent) : QWidget(parent)
{
    const MembroCadastro &m = membroCadastro(classe);
    // Access is tested before the register or any control exists, so a refusal leaves nothing
    // opened. A description without a programa skips the test.
    if (!m.programa.isEmpty() && !PermiteAbrirTela(m.programa))
        throw SilentAbort();
    setObjectName(classe);
    setWindowTitle(m.titulo);
    m_logica = CriaCadastroSimples(classe, this);
    m_binder = new FieldBinder(m_logica->Tabela, this);
    // The register asks for a lookup through this callback, which lets BotaoConsulta open a choice
    // window without knowing about widgets.
    m_logica->consulta = [this](const QString &tipo) {
        return LookupProvider::current().choose(this, {tipo, {}, {}, {}, {}});
    };
    // Editing a record-at-a-time register has to be started on purpose, so the binder's automatic
    // edit is off there. Combo boxes do not use the binder; escreve starts their edit through the
    // Alterar action.
    m_binder->setAutoEdit(m.modelo != MembroCadastro::Modelo::RegistroARegistro);

    auto *layout = new QVBoxLayout(this);
    if (m.modelo != MembroCadastro::Modelo::SoGrade) {
        // Must exist before montaTopo, which takes the top buttons from it. The bar itself joins
        // the layout only near the end, so that it appears below the grid.
        m_barra = new BarraCadastro(m_logica->Acoes, this);
        montaTopo(layout);
    }
    if (classe == u"TCad_Laboratorio") {
        auto *topo = new QHBoxLayout;
        // Both laboratory buttons share this function and differ in label, prompt and field
        // searched. Cancelling the prompt or leaving it empty leaves the grid where it is.
        const auto busca = [this](const QString &rotulo, const QString &prompt, const QString &campo) {
            auto *b = new QPushButton(rotulo, this);
            connect(b, &QPushButton::clicked, this, [this, prompt, campo] {
                protege([&] {
                    QString texto;
                    if (Prompter::current().input(QStringLiteral("Ir Para"), prompt, texto) && !texto.isEmpty())
                        m_logica->LocalizaPorInicio(campo, texto);
                });
            });
            return b;
        };
        topo->addWidget(busca(QStringLiteral("Codigo"), QStringLiteral("Código"), QStringLiteral("LAB_CODI")));
        topo->addWidget(
            busca(QStringLiteral("Descrição"), QStringLiteral("Descrição do Laboratório"), QStringLiteral("LAB_DESC")));
        topo->addStretch(1);
        layout->addLayout(topo);
    }

    // The group register splits its screen in two pages: the record with its sub-groups, and the
    // list of groups. For the others, dados and dadosLayout are simply the window and its own
    // layout, so the code below serves both cases.
    auto *tabGrupos = classe == u"TCad_Grupo1" ? new QTabWidget(this) : nullptr;
    QWidget *dados = tabGrupos ? new QWidget(tabGrupos) : this;
    auto *dadosLayout = tabGrupos ? new QVBoxLayout(dados) : layout;
    if (!m.campos.empty()) {
        auto *lado = new QHBoxLayout;
        lado->addWidget(montaEdicao(), 1);
        // The record-at-a-time members show the list of every row beside the record.
        if (!m.selectLista.isEmpty() && !tabGrupos) {
            auto *lista = novaGrade(this, "DBGridLista");
            lista->setReadOnly(true);
            lista->setSelectionBehavior(QAbstractItemView::SelectRows);
            lista->setDataset(&m_logica->Lista);
            lista->setColumns(m.colunasGrade);
            PintaGradeZebrada(*lista);
            lado->addWidget(lista, 1);
        }
        dadosLayout->addLayout(lado);
    }
    if (tabGrupos) {
        montaGrupos(dadosLayout);
        tabGrupos->setTabPosition(QTabWidget::South);
        tabGrupos->addTab(dados, QStringLiteral("Dados"));
        auto *lista = novaGrade(tabGrupos, "DBGrid2");
        lista->setDataset(&m_logica->Lista);
        lista->setColumns({QStringLiteral("A_GRUPO"), QStringLiteral("A_NOME"), QStringLiteral("CREDITO"),
                           QStringLiteral("DEBITO"), QStringLiteral("BIONEXO")});
        PintaGradeZebrada(*lista);
        tabGrupos->addTab(lista, QStringLiteral("Listagem de Grupos"));
        // The cast relies on the factory, which creates a TCad_Grupo1 for exactly this class name.
        auto *grupos = static_cast<TCad_Grupo1 *>(m_logica);
        // The chosen group is brought into the record first and the page is turned afterwards, so
        // a failure in the first step leaves the user on the list.
        connect(lista, &QAbstractItemView::doubleClicked, this, [grupos, tabGrupos, dados] {
            protege([&] {
                grupos->DBGrid2DblClick();
                tabGrupos->setCurrentWidget(dados);
            });
        });
        // A title click is ignored while the list is being edited. The 1 is the position of the
        // ORDER BY line in selectLista, counted from 0.
        ordenaPeloTitulo(lista, [grupos](const QString &origem) {
            if (!grupos->Lista.isEditing())
                CadastroSimples::OrdenaDataset(grupos->Lista, 1, origem);
        });
        layout->addWidget(tabGrupos, 1);
    }
    if (m.modelo != MembroCadastro::Modelo::RegistroARegistro) {
        if (m.modelo == MembroCadastro::Modelo::ListaInteira)
            layout->addWidget(barraTitulo(QStringLiteral(" LISTAGEM "), this));
        m_grade = novaGrade(this, "DBGrid1");
        m_grade->setReadOnly(!m.gradeEditavel);
        if (!m.gradeEditavel)
            m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_grade->setDataset(&m_logica->Tabela);
        m_grade->setColumns(colunasDaGrade());
        PintaGradeZebrada(*m_grade);
        // A coded column stores its code in the grid as the edit panel's list does.
        for (const CampoTela &c : m.campos)
            if (c.tipo == CampoTela::Tipo::Lista && c.lista) {
                // The pointer is copied into both functions, one turning the item shown into the
                // stored code and the other doing the reverse. It outlives the loop because it
                // leads to a static list.
                const ListaCodificada *lista = c.lista;
                m_grade->setPickList(c.campo, {lista->itens, [lista](const QString &item) { return lista->valorDoItem(item); },
                                               [lista](const QVariant &valor) { return lista->itemDoValor(valor); }});
            }
        for (const auto &[campo, lista] : m.listasGrade)
            m_grade->setPickList(campo, {lista->itens, [lista](const QString &item) { return lista->valorDoItem(item); },
                                         [lista](const QVariant &valor) { return lista->itemDoValor(valor); }});
        // The main grid orders through the register itself, whose description knows where the
        // ORDER BY line stands.
        ordenaPeloTitulo(m_grade, [this](const QString &origem) { m_logica->OrdenaPor(origem); });
        // Rows edited in the grid are also added and deleted there, through the register's actions.
        if (m.gradeEditavel)
            m_grade->setEdicaoDeLinhas({[this] { m_logica->Acoes.executa(AcoesCadastro::Incluir); },
                                        [this] { m_logica->ExcluiDaGrade(); }});
        layout->addWidget(m_grade, 1);
    }
    if (m_barra) {
        montaImpressao();
        layout->addWidget(m_barra);
        m_barra->instalaAtalhos(this);
    }

    connect(&m_logica->Tabela, &Dataset::stateChanged, this, [this] { estadoMudou(); });
    connect(&m_logica->Tabela, &Dataset::currentRowChanged, this, [this] { mostraListas(); });
    connect(&m_logica->Tabela, &Dataset::rowChanged, this, [this] { mostraListas(); });
    connect(&m_logica->Tabela, &Dataset::reset, this, [this] { mostraListas(); });
    // Opened last, when binder, grids and signals are all in place. The two calls after it set the
    // combo boxes, the code box and the locked columns for the first time, whatever signals the
    // opening has sent.
    m_logica->Abre();
    mostraListas();
    estadoMudou();
}

CadastroSimplesWindow::~CadastroSimplesWindow() = default;

QStringList CadastroSimplesWindow::colunasDaGrade() const
{
    // A copy, so the columns removed below disappear from this grid only and not from the
    // description shared by the whole program.
    QStringList colunas = m_logica->membro().colunasGrade;
    // The classes' export columns follow the company parameter as it reads now.
    if (qobject_cast<TTipoProduto *>(m_logica) && !TTipoProduto::MostraColunasExportacao())
        for (const char *c : {"CODCONTABIL2", "CODREDUZIDO", "CODREDUZIDODESP"})
            colunas.removeAll(QString::fromLatin1(c));
    return colunas;
}

QWidget *CadastroSimplesWindow::controle(const QString &campo) const
{
    // For a Consulta field the widget returned is the row holding the edit and its button, not the
    // edit itself.
    for (const auto &[nome, w] : m_controles)
        if (nome == campo)
            return w;
    return nullptr;
}

void CadastroSimplesWindow::montaTopo(QVBoxLayout *layout)
{
    const MembroCadastro &m = m_logica->membro();
    auto *topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Código"), this));
    m_codigo = new QLineEdit(this);
    m_codigo->setObjectName(QStringLiteral("DBCodigo"));
    // Starts locked; estadoMudou unlocks it only while a cost centre is being edited by a user
    // allowed to renumber.
    m_codigo->setReadOnly(true);
    m_codigo->setMaximumWidth(120);
    m_binder->bind(m_codigo, m.chave);
    topo->addWidget(m_codigo);
    m_barra->poeBotoesDoTopo(topo, this);
    topo->addStretch(1);
    if (!m.ajuda.isEmpty()) {
        auto *ajuda = new QToolButton(this);
        ajuda->setText(QStringLiteral("?"));
        ajuda->setToolTip(QStringLiteral("Ajuda do Sistema"));
        const QString assunto = m.ajuda;
        connect(ajuda, &QToolButton::clicked, this, [assunto] { MostraAjudaOnline(assunto); });
        topo->addWidget(ajuda);
    }
    layout->addLayout(topo);
}

QWidget *CadastroSimplesWindow::montaEdicao()
{
    auto *painel = new QWidget(this);
    auto *form = new QFormLayout(painel);
    // Controls are created in the order of campos, which is also their order on the form. Each is
    // recorded in m_controles under its field name.
    for (const CampoTela &c : m_logica->membro().campos) {
        QWidget *w = nullptr;
        switch (c.tipo) {
        case CampoTela::Tipo::Texto:
        case CampoTela::Tipo::Numero: {
            auto *e = new QLineEdit(painel);
            m_binder->bind(e, c.campo);
            w = e;
            break;
        }
        case CampoTela::Tipo::Consulta: {
            auto *linha = new QWidget(painel);
            auto *l = new QHBoxLayout(linha);
            l->setContentsMargins(0, 0, 0, 0);
            auto *e = new QLineEdit(linha);
            m_binder->bind(e, c.campo);
            auto *b = new QToolButton(linha);
            b->setText(QStringLiteral("..."));
            const QString campo = c.campo;
            connect(b, &QToolButton::clicked, this,
                    [this, campo] { protege([&] { m_logica->BotaoConsulta(campo); }); });
            l->addWidget(e, 1);
            l->addWidget(b);
            w = linha;
            break;
        }
        case CampoTela::Tipo::Marca: {
            auto *b = new QCheckBox(c.rotulo, painel);
            m_binder->bind(b, c.campo);
            w = b;
            break;
        }
        case CampoTela::Tipo::Lista:
        case CampoTela::Tipo::Escolha: {
            auto *combo = new QComboBox(painel);
            // A coded list shows its items as they are. Otherwise the options come from the
            // register: the name is shown and the code is kept as text in the item's data, where
            // mostraListas looks for it. A numeric code 3 is therefore held as "3" and compared as
            // "3".
            if (c.lista)
                combo->addItems(c.lista->itens);
            else
                for (const auto &[codigo, nome] : m_logica->Opcoes(c))
                    combo->addItem(nome, codigo.toString());
            combo->setMaxVisibleItems(9);
            // Lets eventFilter catch Ctrl+Del, the way to clear the field, since the list has no
            // blank item of its own.
            combo->installEventFilter(this);
            const ListaCodificada *lista = c.lista;
            const QString campo = c.campo;
            // The activated signal comes from the user's choice and not from setCurrentIndex. With
            // currentIndexChanged, each refresh in mostraListas would write back to the table and
            // start an edit just by moving between rows.
            connect(combo, &QComboBox::activated, this, [this, combo, lista, campo] {
                protege(
                    [&] { escreve(campo, lista ? lista->valorDoItem(combo->currentText()) : combo->currentData()); });
            });
            m_listas.push_back({combo, c.campo, c.lista});
            w = combo;
            break;
        }
        }
        w->setObjectName(c.campo);
        m_controles.emplace_back(c.campo, w);
        if (!m_primeiro)
            m_primeiro = w;
        // A check box already carries its label, so its row gets an empty one to avoid showing the
        // text twice.
        if (c.tipo == CampoTela::Tipo::Marca)
            form->addRow(QString(), w);
        else
            form->addRow(c.rotulo, w);
    }
    return painel;
}

void CadastroSimplesWindow::montaGrupos(QVBoxLayout *dados)
{
    auto *grupos = static_cast<TCad_Grupo1 *>(m_logica);
    dados->addWidget(barraTitulo(QStringLiteral("Sub-grupo"), this));
    auto *sub = novaGrade(this, "DBGrid1");
    sub->setDataset(&grupos->Grupo2);
    sub->setColumns({QStringLiteral("A_GRUPO"), QStringLiteral("CODIGOANT"), QStringLiteral("A_NOME"),
                     QStringLiteral("CREDITO"), QStringLiteral("DEBITO")});
    PintaGradeZebrada(*sub);
    // Needed for eventFilter to notice the focus entering this grid; m_subgrupos is how it
    // recognises it.
    sub->installEventFilter(this);
    // Rows here belong to Grupo2, so adding and deleting go to that dataset and to ExcluiSubgrupo
    // instead of the actions of the main register.
    sub->setEdicaoDeLinhas({[grupos] { grupos->Grupo2.append(); }, [grupos] { grupos->ExcluiSubgrupo(); }});
    m_subgrupos = sub;
    dados->addWidget(sub, 1);
}

void CadastroSimplesWindow::montaImpressao()
{
    const QString classe = m_logica->membro().classe;
    // Connects the print action to this window, which knows the extra options on the bar. Called
    // only when the bar exists, because the controls below are placed in it.
    m_logica->Acoes.imprimir = [this] { imprime(); };
    if (classe == u"TCad_CCusto") {
        m_somenteAtivos = new QCheckBox(QStringLiteral("Som. Ativos?"), m_barra);
        m_barra->layout()->addWidget(m_somenteAtivos);
    }
    if (classe == u"TTipoProduto" && TTipoProduto::MostraDesativar()) {
        auto *b = new QPushButton(QStringLiteral("&Desativar para Estoque"), m_barra);
        auto *classes = static_cast<TTipoProduto *>(m_logica);
        connect(b, &QPushButton::clicked, this, [classes] { protege([&] { classes->DesativaParaEstoque(); }); });
        m_barra->layout()->addWidget(b);
    }
}

void CadastroSimplesWindow::imprime()
{
    ReportDocument doc;
    if (auto *cc = qobject_cast<TCad_CCusto *>(m_logica)) {
        // Read at the moment of printing, so the listing follows the box as it stands now.
        cc->SomenteAtivos = m_somenteAtivos && m_somenteAtivos->isChecked();
        doc = cc->Imprime();
    } else if (auto *cl = qobject_cast<TTipoProduto *>(m_logica)) {
        doc = cl->Imprime();
    } else if (auto *g1 = qobject_cast<TCad_Grupo1 *>(m_logica)) {
        doc = g1->Imprime();
    } else {
        // Registers other than these three have no document to build here, so the action ends
        // without printing or previewing.
        return;
    }
    // With the box on the bar ticked the document goes straight to the printer; otherwise it is
    // moved into a preview window.
    if (m_barra->chkImpressao() && m_barra->chkImpressao()->isChecked())
        ReportPrinter::print(doc);
    else
        ReportPreviewWindow::preview(std::move(doc), this);
}

void CadastroSimplesWindow::estadoMudou()
{
    const Dataset &ds = m_logica->Tabela;
    if (m_codigo) {
        // The cost-centre code may be typed by users allowed to renumber.
        const bool renumera = ds.state() == Dataset::State::Edit && qobject_cast<TCad_CCusto *>(m_logica)
                              && TCad_CCusto::PodeMudarCodigo();
        // Unlocked only for an existing centre being changed: a row being inserted is in another
        // state and keeps the box locked. Leaving the edit locks it again through the same signal.
        m_codigo->setReadOnly(!renumera);
        // A key the program gives (its generator) is typed in the grid no more than in the code
        // box: a class or centre renumbered in its grid would leave the products, groups and
        // documents that name it pointing at nothing. A key the user types stays his to type.
        if (m_grade && !m_logica->membro().generator.isEmpty())
            m_grade->setReadOnlyColumns(renumera ? QStringList() : QStringList{m_logica->membro().chave});
    }
    // Moves the cursor to the first field when an edit begins, unless the user is already there or
    // typing in the grid. Without the grid test, starting to type in a cell would throw the cursor
    // out of it.
    if (ds.isEditing() && m_primeiro && isVisible() && !m_primeiro->hasFocus() && !(m_grade && m_grade->hasFocus()))
        m_primeiro->setFocus();
    // A register kept in its grid alone: the row begun by the toolbar takes the keys typed next,
    // in its first cell the user types (the grid puts the cursor there).
    else if (ds.isEditing() && !m_primeiro && m_grade && isVisible() && !m_grade->hasFocus()
             && !m_grade->isAncestorOf(QApplication::focusWidget()))
        m_grade->setFocus();
    mostraListas();
}

void CadastroSimplesWindow::escreve(const QString &campo, const QVariant &valor)
{
    Dataset &ds = m_logica->Tabela;
    // The edit is started through the action, as the toolbar does it, and the state is then tested
    // again. If Alterar did not lead to an edit, the value is not written.
    if (!ds.isEditing())
        m_logica->Acoes.executa(AcoesCadastro::Alterar);
    if (ds.isEditing())
        ds.fieldByName(campo).setValue(valor);
}

void CadastroSimplesWindow::mostraListas()
{
    const Dataset &ds = m_logica->Tabela;
    for (const Lista &l : m_listas) {
        // With the table closed or without rows the value is an invalid variant, and an option
        // list then shows no selection. A value that matches no item has the same effect, as the
        // search returns -1.
        const QVariant valor = ds.active() && !ds.isEmpty() ? ds.fieldByName(l.campo).value() : QVariant();
        if (l.lista)
            l.combo->setCurrentIndex(l.combo->findText(l.lista->itemDoValor(valor)));
        else
            l.combo->setCurrentIndex(valor.isValid() ? l.combo->findData(valor.toString()) : -1);
    }
}

void CadastroSimplesWindow::keyPressEvent(QKeyEvent *e)
{
    // Enter moves to the next control, as Tab does, on the screens with an edit panel.
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    // Registers without an edit panel leave Enter to the normal handling, since there are no
    // fields to step through.
    if (enter && !m_logica->membro().campos.empty()) {
        focusNextChild();
        return;
    }
    QWidget::keyPressEvent(e);
}

bool CadastroSimplesWindow::event(QEvent *e)
{
    if (e->type() == QEvent::WindowActivate)
        protege([this] {
            // Coming back to the window gives the register the chance to refresh itself. The
            // columns of the classes are then set again, so a company parameter changed meanwhile
            // takes effect without reopening the screen.
            m_logica->Ativa();
            if (m_grade && qobject_cast<TTipoProduto *>(m_logica))
                m_grade->setColumns(colunasDaGrade());
        });
    return QWidget::event(e);
}

bool CadastroSimplesWindow::eventFilter(QObject *watched, QEvent *e)
{
    // Ctrl+Del in a list clears its field.
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(e)->key() == Qt::Key_Delete
        && static_cast<QKeyEvent *>(e)->modifiers() == Qt::ControlModifier)
        for (const Lista &l : m_listas)
            if (l.combo == watched) {
                // An invalid variant clears the field, starting an edit if needed. Returning true
                // keeps the key from also reaching the combo box.
                protege([&] { escreve(l.campo, QVariant()); });
                return true;
            }
    // Entering the sub-group grid saves a group being typed, so it has its code first.
    if (watched == m_subgrupos && e->type() == QEvent::FocusIn)
        protege([this] { static_cast<TCad_Grupo1 *>(m_logica)->DBGrid1Enter(); });
    // The focus event is passed on after the group is saved, so the grid still receives it
    // normally. The cast above holds because m_subgrupos is set only in montaGrupos, which runs
    // for TCad_Grupo1 alone.
    return QWidget::eventFilter(watched, e);
}
