/*
 * Puts the register logic on screen: a code box and buttons on top, four pages on the left-hand
 * tabs and the action bar below. Construction only builds and connects; CarregaForm() must be
 * called once to bind the data, and after that each window activation runs it again through
 * event(). The logic talks back through its fechar() signal and the escolheNome callback set here.
 * A filter on the whole application handles Enter and the focus colour for this window's widgets,
 * and paginaMudou() fills a page when it is opened.
 */
#include "ui/TFormPadraoWindow.h"

#include "base/ControleDeErro.h"
#include "ui/BarraCadastro.h"
#include "ui/DBGrid.h"
#include "ui/DatasetModel.h"
#include "ui/FieldBinder.h"
#include "ui/FuncoesTela.h"
#include "ui/LookupProvider.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

TFormPadraoWindow::TFormPadraoWindow(TFormPadrao *logica, QWidget *parent) : QWidget(parent), m_logica(logica)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // The window becomes the owner and deletes the logic as its child, so the logic must come from
    // new and must not be deleted elsewhere.
    m_logica->setParent(this);
    m_binder = new FieldBinder(m_logica->Tabela, this);
    m_binder->setAutoEdit(false);

    auto *layout = new QVBoxLayout(this);
    auto *topo = new QHBoxLayout;
    topo->addWidget(new QLabel(QStringLiteral("Código"), this));
    m_codigo = new QLineEdit(this);
    m_codigo->setObjectName(QStringLiteral("DBCodigo"));
    m_codigo->setReadOnly(true);
    m_codigo->setMaximumWidth(120);
    topo->addWidget(m_codigo);
    m_barra = new BarraCadastro(m_logica->Acoes, this);
    m_barra->poeBotoesDoTopo(topo, this);
    m_ajuda = new QToolButton(this);
    m_ajuda->setText(QStringLiteral("?"));
    m_ajuda->setToolTip(QStringLiteral("Ajuda Teclas de Atalho"));
    // Stays hidden until CarregaForm() finds a TextoManual, which may not be filled in yet.
    m_ajuda->setVisible(false);
    connect(m_ajuda, &QToolButton::clicked, this, [this] { MostraAjudaOnline(m_logica->TextoManual); });
    topo->addWidget(m_ajuda);
    topo->addStretch(1);
    layout->addLayout(topo);

    m_paginas = new QTabWidget(this);
    m_paginas->setObjectName(QStringLiteral("PC_Principal"));
    m_paginas->setTabPosition(QTabWidget::West);
    auto pagina = [this](const char *nome, const QString &titulo) {
        auto *w = new QWidget(m_paginas);
        w->setObjectName(QString::fromLatin1(nome));
        m_paginas->addTab(w, titulo);
        return w;
    };
    m_tsCadastro = pagina("tsCadastro", QStringLiteral("Cadastro"));
    m_tsListagem = pagina("tsListagem", QStringLiteral("Listagem"));
    m_tsImagens = pagina("tsImagens", QStringLiteral("Imagens"));
    m_tsMapa = pagina("tsMapa", QStringLiteral("Mapa"));
    m_lista = new DBGrid(m_tsListagem);
    m_lista->setObjectName(QStringLiteral("DBGridListagem"));
    m_lista->setReadOnly(true);
    (new QVBoxLayout(m_tsListagem))->addWidget(m_lista);
    PintaGradeZebrada(*m_lista);
    layout->addWidget(m_paginas, 1);
    layout->addWidget(m_barra);
    m_barra->instalaAtalhos(this);

    // Connected after the pages are added: the first addTab() already changes the current page,
    // and paginaMudou() would run in a half-built window.
    connect(m_paginas, &QTabWidget::currentChanged, this, &TFormPadraoWindow::paginaMudou);
    connect(m_lista->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
        ::protege([this, coluna] {
            Field *f = m_lista->datasetModel() ? m_lista->datasetModel()->fieldAt(coluna) : nullptr;
            // The origin names table and column, which keeps ORDER BY unambiguous in a select over
            // several tables; a field without one falls back to its own name.
            if (f)
                m_logica->OrdenaLista(f->origin().isEmpty() ? f->fieldName() : f->origin());
        });
    });
    connect(m_lista, &QAbstractItemView::doubleClicked, this, [this] {
        ::protege([this] {
            m_logica->ListaEscolhida();
            m_paginas->setCurrentWidget(m_tsCadastro);
        });
    });
    connect(m_logica, &TFormPadrao::fechar, this, &TFormPadraoWindow::fecha);
    // CampoChave is read when the lookup opens, not now, so a value set after construction still
    // counts.
    m_logica->escolheNome = [this](const QString &tipo) {
        return LookupProvider::current().choose(this, {tipo, {}, {}, {}, m_logica->CampoChave});
    };
    // The descendant's logic fills the settings; the window reads them at CarregaForm.
    qApp->installEventFilter(this);
}

TFormPadraoWindow::~TFormPadraoWindow() = default;

void TFormPadraoWindow::fecha()
{
    // The refusal may come while the window is still being built: close once control returns.
    QTimer::singleShot(0, this, [this] {
        // The parent is looked up when the timer fires, by which time the window may have been
        // placed in an MDI frame. The frame is then the one to close, and deleting it takes this
        // widget along. With this as the timer's context, nothing runs if the window is already
        // gone.
        if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget())) {
            sub->setAttribute(Qt::WA_DeleteOnClose);
            sub->close();
        } else {
            close();
        }
    });
}

void TFormPadraoWindow::CarregaForm()
{
    // A message shown while loading can hand activation back to this window, and event() would
    // then start a second load inside the first.
    if (m_carregando)
        return;
    m_carregando = true;
    // The destructor clears the flag on every way out, exceptions included; a flag left set would
    // block all later loads.
    struct Fim {
        bool &f;
        ~Fim() { f = false; }
    } fim{m_carregando};
    TFormPadrao &l = *m_logica;
    // Binding and the list's dataset are set up on the first load only, since later activations
    // repeat the rest of this method.
    if (!m_carregado && !l.CampoChave.isEmpty())
        m_binder->bind(m_codigo, l.CampoChave);
    if (!m_carregado)
        m_lista->setDataset(&l.ListaDados);
    // Set before the logic loads, so if that throws, the next activation tries again without
    // binding twice.
    m_carregado = true;
    l.CarregaForm();
    m_ajuda->setVisible(!l.TextoManual.isEmpty());
    // Tab visibility is worked out again at each load, because it depends on settings that may
    // have changed since.
    m_paginas->setTabVisible(m_paginas->indexOf(m_tsImagens), l.paginaImagensVisivel());
    m_paginas->setTabVisible(m_paginas->indexOf(m_tsListagem), l.paginaListagemVisivel());
    m_paginas->setTabVisible(m_paginas->indexOf(m_tsMapa), l.paginaMapaVisivel());
    m_barra->atualiza();
}

// m_carregado keeps an activation from loading before the owner's first CarregaForm(), and the
// refusal test keeps the message from coming up again while the window waits to close.
bool TFormPadraoWindow::event(QEvent *e)
{
    // Every activation checks the access again: a right withdrawn meanwhile closes the screen.
    if (e->type() == QEvent::WindowActivate && m_carregado && !m_logica->acessoRecusado())
        ::protege([this] { CarregaForm(); });
    return QWidget::event(e);
}

bool TFormPadraoWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sees every object of the application, the web engine's internals included, which
    // are built without type information: look at the event first and touch the object only when
    // it is a key or focus event, which go to widgets alone.
    const QEvent::Type tipo = event->type();
    if (tipo != QEvent::KeyPress && tipo != QEvent::FocusIn && tipo != QEvent::FocusOut)
        return QWidget::eventFilter(watched, event);
    auto *w = qobject_cast<QWidget *>(watched);
    // Other windows share this filter, so only widgets inside this one go further. A dialog opened
    // from here has its own window() and keeps its usual Enter key.
    if (!w || w->window() != window() || !isAncestorOf(w))
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // Item views are left out as well, so a grid goes on handling Enter itself.
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        // Enter moves on as Tab does, except inside multi-line text.
        if (enter && k->modifiers() == Qt::NoModifier && !qobject_cast<QPlainTextEdit *>(w)
            && !qobject_cast<QTextEdit *>(w) && !qobject_cast<QAbstractItemView *>(w)) {
            // Returning true swallows the key; otherwise the box would still receive the Enter
            // after losing the focus.
            focusNextChild();
            return true;
        }
    } else if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut) {
        // MudancaDeFoco: the box with the focus is painted light yellow.
        if (FieldBinder::boundField(w)) {
            // Only the Base colour of a copied palette is replaced, leaving the widget's other
            // colours as they were. Losing the focus brings in the application's Base colour.
            QPalette p = w->palette();
            p.setColor(QPalette::Base, event->type() == QEvent::FocusIn ? QColor(0xFA, 0xFF, 0xD5)
                                                                         : QApplication::palette().color(QPalette::Base));
            w->setPalette(p);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TFormPadraoWindow::paginaMudou(int indice)
{
    // widget() gives nullptr for index -1, when no page is current, and none of the branches below
    // matches it.
    QWidget *p = m_paginas->widget(indice);
    ::protege([this, p] {
        if (p == m_tsListagem) {
            // Closing first makes open() run the select again, so the list shows records changed
            // since the last visit.
            m_logica->ListaDados.close();
            m_logica->ListaDados.open();
        } else if (p == m_tsImagens && mostraImagens) {
            // Images and map are handed the record current at this moment; without a callback the
            // page is left as it is.
            mostraImagens(m_tsImagens, m_logica->chaveImagemAtual());
        } else if (p == m_tsMapa && mostraMapa) {
            mostraMapa(m_tsMapa, m_logica->enderecoAtual());
        }
    });
}
