/*
 * Builds the window around a CadastroManipulacao: title, top buttons, pages and action bar, with
 * the toolbar's print and cancel actions bound to the logic object. The grid helpers give derived
 * screens a read-only main list that sorts by its titles, and detail grids whose keys pass through
 * eventFilter. User actions end in the logic object or in a grid's dataset, and the title clicks,
 * the detail keys and the reading of rights run inside protege. Colours and the sort mark are
 * taken from members, so they must be set before the grids are made.
 */
#include "inventory/CadastroManipulacaoWindow.h"

#include "base/ControleDeErro.h"
#include "inventory/CadastroManipulacao.h"
#include "report/ReportPreviewWindow.h"
#include "ui/BarraCadastro.h"
#include "ui/DBGrid.h"
#include "ui/DatasetModel.h"
#include "ui/FuncoesTela.h"
#include "ui/LinhaDaGrade.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

CadastroManipulacaoWindow::CadastroManipulacaoWindow(CadastroManipulacao *logicaPropria, const QString &titulo,
                                                     const QString &ajuda, QWidget *parent)
    : DocumentoWindow(parent), m_logica(*logicaPropria)
{
    CadastroManipulacao &logica = m_logica;
    logica.setParent(this);
    setWindowTitle(titulo);
    auto *layout = m_layout = new QVBoxLayout(this);
    auto *rotulo = new QLabel(titulo, this);
    rotulo->setObjectName(QStringLiteral("Titulo"));
    layout->addWidget(rotulo);

    m_barra = new BarraCadastro(logica.Acoes, this);
    auto *topo = new QHBoxLayout;
    m_barra->poeBotoesDoTopo(topo, this);
    auto *botaoAjuda = new QPushButton(QStringLiteral("Ajuda do Sistema"), this);
    botaoAjuda->setObjectName(QStringLiteral("Ajuda"));
    connect(botaoAjuda, &QPushButton::clicked, this, [ajuda] { MostraAjudaOnline(ajuda); });
    topo->addStretch();
    topo->addWidget(botaoAjuda);
    layout->addLayout(topo);

    m_paginas = new QTabWidget(this);
    m_paginas->setObjectName(QStringLiteral("PageControl1"));
    // The stretch of 1 gives the spare height to the pages, and the bar, added after them, stays
    // at the bottom.
    layout->addWidget(m_paginas, 1);
    layout->addWidget(m_barra);
    m_barra->instalaAtalhos(this);
    // The listing has no choices to offer: Ctrl+I previews it, the print group stays hidden.
    m_barra->ocultaGrupoImprimir();

    logica.Acoes.imprimir = [this] { ReportPreviewWindow::preview(m_logica.Imprime(), this); };

    // Esc follows the focus: the row of the grid being typed, else the main record.
    logica.Acoes.cancelar = [this] {
        Dataset *grade = nullptr;
        // The focus may be on an editor inside a grid, so the walk climbs the parents until it
        // meets a grid or this window.
        for (QWidget *w = QApplication::focusWidget(); w && w != this; w = w->parentWidget())
            if (auto *g = qobject_cast<DBGrid *>(w)) {
                // For the main list grade stays null, which Cancela takes as the main record; the
                // same happens when no grid has the focus.
                if (g->dataset() != &m_logica.Principal())
                    grade = g->dataset();
                break;
            }
        m_logica.Cancela(grade);
    };
    ligaDocumento(logica.Principal(), &logica.Acoes);
}

void CadastroManipulacaoWindow::poeAcimaDasPaginas(QWidget *painel)
{
    // Inserting at the pages' index pushes them down, so several panels stack in the order of the
    // calls.
    m_layout->insertWidget(m_layout->indexOf(m_paginas), painel);
}

DBGrid *CadastroManipulacaoWindow::listaPrincipal(QWidget *pai, const QStringList &colunas)
{
    auto *lista = new DBGrid(pai);
    lista->setObjectName(QStringLiteral("DBGridListagem"));
    lista->setDataset(&m_logica.Principal());
    lista->setColumns(colunas);
    lista->setReadOnly(true);
    pinta(lista);
    connect(lista->horizontalHeader(), &QHeaderView::sectionClicked, this, [this, lista](int coluna) {
        protege([&] {
            Field *f = lista->datasetModel() ? lista->datasetModel()->fieldAt(coluna) : nullptr;
            if (!f)
                return;
            // The origin is preferred because the name goes into an ORDER BY, where the column
            // behind the field is wanted and not the name it is shown under. OrdenaPor accepts a
            // plain name or one qualified with a single dot.
            m_logica.OrdenaPor(f->origin().isEmpty() ? f->fieldName() : f->origin());
            if (m_marcaOrdem) {
                lista->horizontalHeader()->setSortIndicatorShown(true);
                // The direction is read back after OrdenaPor, which is where a second click on the
                // same title reverses it.
                lista->horizontalHeader()->setSortIndicator(coluna, m_logica.OrdemDescendente() ? Qt::DescendingOrder
                                                                                                : Qt::AscendingOrder);
            }
        });
    });
    return lista;
}

DBGrid *CadastroManipulacaoWindow::gradeDeLinhas(QWidget *pai, const QString &nome, const QStringList &colunas)
{
    auto *grade = new DBGrid(pai);
    grade->setObjectName(nome);
    grade->setColumns(colunas);
    pinta(grade);
    // Without the filter the row keys of eventFilter would not work here; listaPrincipal does not
    // install it, so the main list has none of them.
    grade->installEventFilter(this);
    return grade;
}

void CadastroManipulacaoWindow::pinta(DBGrid *grade) const
{
    if (m_corZebra.isValid())
        PintaGradeZebrada(*grade, m_corZebra, QApplication::palette().color(QPalette::Highlight));
    else
        PintaGradeZebrada(*grade);
}

void CadastroManipulacaoWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Rights are read again each time the window is shown, so a change made meanwhile reaches the
    // buttons.
    protege([this] { m_logica.Ativa(); });
}

bool CadastroManipulacaoWindow::eventFilter(QObject *watched, QEvent *event)
{
    auto *grade = qobject_cast<DBGrid *>(watched);
    if (grade && event->type() == QEvent::KeyPress && grade->dataset()) {
        // Declared outside the lambda so that its value outlives an error raised within.
        bool tomada = false;
        protege([&] {
            Dataset *ds = grade->dataset();
            auto *tecla = static_cast<QKeyEvent *>(event);
            // A row begun or deleted from the keyboard takes the rights the toolbar's include
            // and delete buttons take; without them the key is refused before any question.
            AcoesCadastro &acoes = m_logica.Acoes;
            if (tecla->key() == Qt::Key_Delete && (tecla->modifiers() & Qt::ControlModifier)) {
                // Set before the rights check: if that throws, the key still counts as handled and
                // does not go on to the grid. When the check passes, the answer of teclaDeLinhas
                // replaces this value.
                tomada = true;
                acoes.guardaExclusao(*ds);
            }
            // The insert callback checks the rights before append(), so a refusal leaves no row
            // begun.
            tomada = teclaDeLinhas(
                tecla, grade,
                [&acoes, ds] {
                    acoes.guardaInclusao(*ds);
                    ds->append();
                },
                QStringLiteral("Deseja apagar o Registro?"));
        });
        if (tomada)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}
