/*
 * Builds the adjustment screen and keeps it in step with its logic object. User actions go through
 * ::protege to that object, and mostraEstado and mostraDados bring the result back: the first sets
 * what may be used, the second what is shown. While mostraDados fills the widgets, m_mostrando is
 * set, so that its own changes are not written back to the record as if typed. The pages share the
 * header's field binding and the logic object's datasets, which is why monta follows a fixed
 * order.
 */
#include "inventory/TCad_AjusteWindow.h"

#include "base/ControleDeErro.h"
#include "base/SilentAbort.h"
#include "core/TDados.h"
#include "documento/CabecalhoDocumentoWindow.h"
#include "documento/GradeDocumentoWindow.h"
#include "inventory/TCad_Ajuste.h"
#include "inventory/TFormAjusteEscolhaDialog.h"
#include "inventory/TFormQTDEAjusteDialog.h"
#include "report/Report.h"
#include "report/ReportDocument.h"
#include "report/ReportPreviewWindow.h"
#include "report/ReportPrinter.h"
#include "ui/AcessoTela.h"
#include "ui/BarraCadastro.h"
#include "ui/DBGrid.h"
#include "ui/EditorRtf.h"
#include "ui/FieldBinder.h"
#include "ui/FuncoesTela.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The header's boxes are shown only; the cost centre says otherwise.
CampoCabecalho caixa(const char *rotulo, const char *campo, int largura, int linha, int coluna,
                     TipoCampoCabecalho tipo = TipoCampoCabecalho::Texto)
{
    // Starts from the common header box and changes only its read-only flag, so the callers can
    // still adjust the returned copy, as montaTopo does for the cost centre.
    CampoCabecalho c = CaixaCabecalho(rotulo, campo, largura, linha, coluna, tipo);
    c.somenteLeitura = true;
    return c;
}

} // namespace

// The permission is tested before the logic object or any widget is created. Without it the
// constructor throws, so no window comes into being and whoever opens the screen must expect
// SilentAbort.
TCad_AjusteWindow::TCad_AjusteWindow(QWidget *parent) : DocumentoWindow(parent)
{
    enterComoTab = true;
    if (!PermiteAbrirTela(QStringLiteral("Ajuste de Estoque")))
        throw SilentAbort();
    setObjectName(QStringLiteral("TCad_Ajuste"));
    setWindowTitle(QStringLiteral("Ajuste de Estoque"));
    m_logica = new TCad_Ajuste(this);
    monta();
}

// The order matters. Cria comes first, because the pages read its lists, datasets and Gerente; the
// header precedes the configuration page, which binds fields to it; and the state and data are
// shown last, because they touch widgets of all the pages and the bar.
void TCad_AjusteWindow::monta()
{
    TCad_Ajuste &l = *m_logica;
    l.Cria();
    l.Acoes->imprimir = [this] { mostraRelatorio([this] { return m_logica->Imprimir(); }); };
    // A handler that is already set is kept. The default one copies its arguments into the request
    // and goes to the preview, since its last argument rules out direct printing.
    if (!l.ImprimeContagemManual)
        l.ImprimeContagemManual = [this](qint64 numero, const TCad_Ajuste::CondicaoFiltro &c, int estoque) {
            mostraRelatorio([this, numero, c, estoque] { return m_logica->ContagemManual(numero, c, estoque); }, false);
        };
    auto *lv = new QVBoxLayout(this);
    lv->setContentsMargins(4, 4, 4, 4);
    lv->addWidget(montaTopo(this));

    m_paginas = new QTabWidget(this);
    m_paginas->setObjectName(QStringLiteral("PageControl1"));
    m_paginas->addTab(montaItens(m_paginas), QStringLiteral("Itens Individuais"));
    m_paginas->addTab(montaMotivo(m_paginas), QStringLiteral("Motivo"));
    // The page is built for everyone because mostraEstado and mostraDados use its widgets without
    // asking who the user is. For someone who is not a manager it gets no tab and is hidden, as it
    // would otherwise lie loose over the tab widget.
    m_configuracao = montaConfiguracao(m_paginas);
    if (l.Gerente)
        m_paginas->addTab(m_configuracao, QStringLiteral("Configuração"));
    else
        m_configuracao->hide();
    m_paginas->addTab(montaFiltro(m_paginas), QStringLiteral("Filtro"));
    lv->addWidget(m_paginas, 1);

    m_barra = new BarraCadastro(*l.Acoes, this);
    lv->addWidget(m_barra);
    m_barra->instalaAtalhos(this);
    // The final print is added only when the bar has a print menu. It goes to the preview even
    // with the bar's direct print box ticked.
    if (QMenu *menu = m_barra->PopImpressao()) {
        QAction *final = menu->addAction(QStringLiteral("Impressão Final"));
        final->setObjectName(QStringLiteral("ImpressaoFinal"));
        final->setToolTip(QStringLiteral("Impressão com valores de custo e divergencias"));
        connect(final, &QAction::triggered, this,
                [this] { mostraRelatorio([this] { return m_logica->ImpressaoFinal(); }, false); });
    }

    // Ties the header dataset and the actions to the window once the widgets exist.
    ligaDocumento(l.Ajuste, l.Acoes);
    m_cabecalho->vinculo().verify();
    mostraEstado();
    mostraDados();
}

// Builds the header with its lookups on the left, the go-to, audit and help buttons beside it, and
// the groups for including items and processing on the right.
QWidget *TCad_AjusteWindow::montaTopo(QWidget *pai)
{
    TCad_Ajuste &l = *m_logica;
    auto *topo = new QWidget(pai);
    auto *lt = new QHBoxLayout(topo);
    lt->setContentsMargins(0, 0, 0, 0);

    CampoCabecalho centro = caixa("Centro de Custos", "CCUSTO", 36, 1, 0, TipoCampoCabecalho::Lista);
    // The combo shows names while the field holds a code, so it is left out of the automatic
    // binding: mostraDados selects the entry and the activated handler below stores the choice.
    centro.vincula = false;
    centro.somenteLeitura = false;
    centro.colunas = 3;
    centro.nome = QStringLiteral("bd_CCusto");
    std::vector<CampoCabecalho> campos = {
        caixa("Codigo", "NUMERO", 8, 0, 0),
        caixa("Data", "DATA", 10, 0, 1),
        caixa("Hora", "HORA", 6, 0, 2),
        caixa("Unidade de Estoque", "STOK", 4, 0, 3),
        caixa("Cod. Saida", "CODSAIDA", 8, 0, 5),
        caixa("Cod. Dev", "CODDEVOLUCAO", 8, 0, 6),
        centro,
    };
    m_cabecalho = new CabecalhoDocumentoWindow(l.Ajuste, campos, Qt::Key_F1, topo);
    m_cabecalho->vinculo().setAutoEdit(false);
    m_nomeEstoque = new QLabel(m_cabecalho);
    m_nomeEstoque->setObjectName(QStringLiteral("NomeEstoque"));
    m_nomeEstoque->setToolTip(QStringLiteral("Estoque que será ajustado."));
    // Room for about 32 average characters, so that the header does not change its width with each
    // stock's name.
    m_nomeEstoque->setMinimumWidth(QFontMetrics(m_nomeEstoque->font()).averageCharWidth() * 32);
    m_cabecalho->grade()->addWidget(m_nomeEstoque, 0, 4, Qt::AlignBottom);
    m_concluido = new QCheckBox(QStringLiteral("Concluído"), m_cabecalho);
    m_concluido->setObjectName(QStringLiteral("chk_Concluido"));
    // The box only displays a state. Ignoring mouse and focus keeps the user from changing it
    // without the greyed look of a disabled box.
    m_concluido->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_concluido->setFocusPolicy(Qt::NoFocus);
    m_cabecalho->grade()->addWidget(m_concluido, 1, 3, Qt::AlignBottom);
    m_ccusto = m_cabecalho->controle<QComboBox>(QStringLiteral("CCUSTO"));
    // The code goes in as the entry's data, which is what mostraDados searches for.
    for (const TCad_Ajuste::Opcao &o : l.CentrosDeCusto())
        m_ccusto->addItem(o.nome, o.codigo);
    // A choice made outside editing is not stored, and mostraDados then puts the combo back on the
    // record's own cost centre.
    connect(m_ccusto, &QComboBox::activated, this, [this](int i) {
        ::protege([this, i] {
            if (m_logica->Ajuste.isEditing())
                m_logica->Ajuste.fieldByName("CCUSTO").setValue(m_ccusto->itemData(i));
        });
        mostraDados();
    });
    lt->addWidget(m_cabecalho, 1);

    const BotoesCabecalho botoes = CriaBotoesCabecalho(
        topo, this, [this] { m_logica->IrParaCodigo(); }, [this] { m_logica->Auditoria(); });
    m_irPara = botoes.irPara;
    m_auditoria = botoes.auditoria;
    // Needed for the double click, which eventFilter handles and a push button has no separate
    // signal for.
    botoes.ajuda->installEventFilter(this);
    lt->addLayout(botoes.coluna);
    connect(botoes.ajuda, &QPushButton::clicked, this,
            [] { ::protege([] { MostraAjudaOnline(QStringLiteral("como fazer ajuste de estoque")); }); });

    auto *inclusao = new QGroupBox(QStringLiteral("Inclusão de Itens"), topo);
    m_automatica = new QPushButton(QStringLiteral("Inclusão automática"), inclusao);
    m_automatica->setObjectName(QStringLiteral("BotaoInclusaoAutomatica"));
    (new QVBoxLayout(inclusao))->addWidget(m_automatica);
    // Saves a header being written and checks the stock before the dialog opens, so the user does
    // not fill in a choice that would be refused.
    connect(m_automatica, &QPushButton::clicked, this, [this] {
        ::protege([this] {
            m_logica->EntraNasLinhas();
            if (!m_logica->PodeIncluirAutomatico())
                return;
            if (!m_escolha)
                m_escolha = new TFormAjusteEscolhaDialog(*m_logica, this);
            m_escolha->exec();
            // Applies only when the screen sits in an MDI subwindow; opened in any other way, the
            // cast gives null and the size is left alone.
            if (auto *janela = qobject_cast<QMdiSubWindow *>(parentWidget()))
                janela->showMaximized();
        });
    });
    auto *ajustar = new QGroupBox(QStringLiteral("Ajustar Estoque"), topo);
    m_processar = new QPushButton(QStringLiteral("Processar Ajuste"), ajustar);
    m_processar->setObjectName(QStringLiteral("BotaoProcessar"));
    (new QVBoxLayout(ajustar))->addWidget(m_processar);
    connect(m_processar, &QPushButton::clicked, this, [this] {
        if (!processaAjuste)
            return;
        // The grid and the button stay off until processing ends, whatever way it ends.
        m_itens->setEnabled(false);
        m_processar->setEnabled(false);
        // Noted before processing, since the adjustment on display may no longer be the same
        // afterwards. The reload has an error handler of its own, so it runs even if processing
        // failed.
        const qint64 numero = m_logica->AjusteMostrado();
        ::protege([this] { processaAjuste(this, *m_logica); });
        ::protege([this, numero] { m_logica->MostraAjuste(numero); });
        m_itens->setEnabled(true);
        mostraDados();
        // Also decides whether the process button comes back: it was switched off above and is
        // enabled again only if the adjustment may still be processed.
        mostraEstado();
    });
    auto *grupos = new QVBoxLayout;
    grupos->addWidget(inclusao);
    grupos->addWidget(ajustar);
    lt->addLayout(grupos);
    return topo;
}

QWidget *TCad_AjusteWindow::montaMotivo(QWidget *pai)
{
    auto *pagina = new QWidget(pai);
    auto *l = new QVBoxLayout(pagina);
    auto *ferramentas = new QHBoxLayout;
    m_motivo = new EditorRtf(pagina);
    m_motivo->setObjectName(QStringLiteral("w_Motivo"));
    struct Botao {
        const char *texto, *dica;
        std::function<void()> acao;
    };
    // One row per button: text, hint and action. Reducing the font stops at 6 points, so a size of
    // 7 becomes 6 and not 5.
    const Botao botoes[] = {
        {"N", "Negrito (Ctrl+B)", [this] { m_motivo->alternaNegrito(); }},
        {"I", "Itálico", [this] { m_motivo->alternaItalico(); }},
        {"S", "Sublinhado (Ctrl+U)", [this] { m_motivo->alternaSublinhado(); }},
        {"\u2022", "Marcadores", [this] { m_motivo->alternaMarcador(); }},
        {"Esq.", "Alinhar à esquerda", [this] { m_motivo->alinha(Qt::AlignLeft); }},
        {"Centro", "Centralizar", [this] { m_motivo->alinha(Qt::AlignHCenter); }},
        {"Dir.", "Alinhar à direita", [this] { m_motivo->alinha(Qt::AlignRight); }},
        {"A+", "Aumentar a fonte", [this] { m_motivo->setFontPointSize(m_motivo->fontPointSize() + 2); }},
        {"A-", "Diminuir a fonte",
         [this] { m_motivo->setFontPointSize(std::max(6.0, m_motivo->fontPointSize() - 2)); }},
    };
    for (const Botao &b : botoes) {
        auto *t = new QToolButton(pagina);
        t->setText(QString::fromUtf8(b.texto));
        t->setToolTip(QString::fromUtf8(b.dica));
        // Keeps the focus in the editor, so the user can go on typing right after changing the
        // format.
        t->setFocusPolicy(Qt::NoFocus);
        // The action is copied into the handler, because the table of buttons is gone when this
        // method returns.
        connect(t, &QToolButton::clicked, this, [acao = b.acao] { acao(); });
        ferramentas->addWidget(t);
    }
    ferramentas->addStretch(1);
    l->addLayout(ferramentas);
    l->addWidget(m_motivo, 1);
    // This signal also comes when the program loads a text, so gravaMotivo has to tell the two
    // cases apart.
    connect(m_motivo, &QTextEdit::textChanged, this, [this] { gravaMotivo(); });
    return pagina;
}

// Runs the request and shows its report. The request is called inside the error handling, so a
// failure while the report is built is caught here too. The report stays the property of the logic
// object.
void TCad_AjusteWindow::mostraRelatorio(const std::function<Report *()> &pedido, bool direto)
{
    ::protege([&] {
        Report *r = pedido();
        // Null is a refusal that the request has already explained, so nothing more is said.
        if (!r)
            return;
        // Printing without a preview needs both the caller's consent in direto and the tick in the
        // bar. In all other cases, also before the bar exists, the preview opens.
        if (direto && m_barra && m_barra->chkImpressao() && m_barra->chkImpressao()->isChecked()) {
            const ExportResult resultado = ReportPrinter::print(r->prepare());
            // A print that fails without giving a message ends in silence.
            if (!resultado.ok && !resultado.message.isEmpty())
                Prompter::current().warning(resultado.message);
        } else
            ReportPreviewWindow::preview(r->prepare(), window());
    });
}

// Copies the editor's text into the record at each change. It ignores changes made by mostraDados
// and those outside editing, when the field cannot be set.
void TCad_AjusteWindow::gravaMotivo()
{
    if (m_mostrando || !m_logica->Ajuste.isEditing())
        return;
    ::protege([this] { m_logica->Ajuste.fieldByName("MOTIVO").setAsString(m_motivo->rtf()); });
}

// Builds one row per count: a box with the counter's code, bound to the field, and a combo with
// the users' names. Both stand for the same field, so a change in one must be shown in the other.
QWidget *TCad_AjusteWindow::montaConfiguracao(QWidget *pai)
{
    auto *pagina = new QWidget(pai);
    auto *g = new QGridLayout(pagina);
    const QList<TCad_Ajuste::Opcao> usuarios = m_logica->Usuarios();
    for (int i = 0; i < 3; ++i) {
        // The loop counts from 0 and the fields from 1: i = 0 gives CONT01 and i = 2 gives CONT03.
        const QString campo = QStringLiteral("CONT0%1").arg(i + 1);
        g->addWidget(new QLabel(QStringLiteral("%1ª Contagem").arg(i + 1), pagina), i, 0);
        m_contadores[i] = new QLineEdit(pagina);
        m_contadores[i]->setObjectName(QStringLiteral("w_") + campo);
        m_contadores[i]->setMaximumWidth(80);
        m_cabecalho->vinculo().bind(m_contadores[i], campo);
        g->addWidget(m_contadores[i], i, 1);
        m_nomesContadores[i] = new QComboBox(pagina);
        m_nomesContadores[i]->setObjectName(QStringLiteral("bd_") + campo);
        m_nomesContadores[i]->setMinimumWidth(280);
        // The blank entry with code 0 lets the user clear a counter. It must stay first, because
        // mostraDados falls back on entry 0 when a code is not in the list.
        m_nomesContadores[i]->addItem(QString(), 0);
        for (const TCad_Ajuste::Opcao &o : usuarios)
            m_nomesContadores[i]->addItem(o.nome, o.codigo);
        g->addWidget(m_nomesContadores[i], i, 2);
        // DefineContador numbers the counts from 1. The refresh brings the new code to the bound
        // box beside the combo, and mostraDados sets the combo to what was really stored, even
        // after a refusal.
        connect(m_nomesContadores[i], &QComboBox::activated, this, [this, i](int indice) {
            ::protege([this, i, indice] {
                m_logica->DefineContador(i + 1, m_nomesContadores[i]->itemData(indice).toLongLong());
            });
            m_cabecalho->vinculo().refresh();
            mostraDados();
        });
    }
    g->setColumnStretch(3, 1);
    g->setRowStretch(3, 1);
    return pagina;
}

// Builds the page with the class list and choices on the left and the resulting products on the
// right. A change of tick or choice runs the query again, so the widgets get their first values
// before their signals are connected.
QWidget *TCad_AjusteWindow::montaFiltro(QWidget *pai)
{
    TCad_Ajuste &l = *m_logica;
    auto *pagina = new QWidget(pai);
    auto *lh = new QHBoxLayout(pagina);
    auto *esquerda = new QVBoxLayout;
    auto *caixaClasses = new QGroupBox(QStringLiteral(" Filtro Classe de Produtos "), pagina);
    auto *lc = new QVBoxLayout(caixaClasses);
    m_classes = new QListWidget(caixaClasses);
    m_classes->setObjectName(QStringLiteral("CheckListClasses"));
    for (int i = 0; i < l.ClassesFiltro.size(); ++i) {
        auto *item = new QListWidgetItem(l.ClassesFiltro.at(i), m_classes);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Entry i of the list, of ClassesFiltro and of ClassesMarcadas are the same class. A
        // missing mark reads as false.
        item->setCheckState(l.ClassesMarcadas.value(i) ? Qt::Checked : Qt::Unchecked);
    }
    lc->addWidget(m_classes);
    auto *marcar = new QPushButton(QStringLiteral("Marcar Todos"), caixaClasses);
    auto *desmarcar = new QPushButton(QStringLiteral("Desmarcar Todos"), caixaClasses);
    auto *lm = new QHBoxLayout;
    lm->addWidget(marcar);
    lm->addWidget(desmarcar);
    lc->addLayout(lm);
    esquerda->addWidget(caixaClasses, 1);

    // Copies the ticks to the logic object before the query, which reads them there and not in the
    // list. Both lengths limit the loop.
    auto seleciona = [this] {
        ::protege([this] {
            for (int i = 0; i < m_classes->count() && i < m_logica->ClassesMarcadas.size(); ++i)
                m_logica->ClassesMarcadas[i] = m_classes->item(i)->checkState() == Qt::Checked;
            m_logica->SelecionaFiltro();
        });
    };
    // Creates a group of three exclusive choices that writes to alvo. The reference is kept in the
    // handlers, so it must be to something that outlives the buttons, such as the logic object's
    // members used below.
    auto radios = [this, pagina, esquerda, seleciona](const QString &titulo, TCad_Ajuste::Escolha &alvo) {
        auto *grupo = new QGroupBox(titulo, pagina);
        auto *lr = new QHBoxLayout(grupo);
        auto *botoes = new QButtonGroup(grupo);
        const std::pair<const char *, TCad_Ajuste::Escolha> opcoes[] = {
            {"Todos", TCad_Ajuste::Escolha::Todos}, {"Sim", TCad_Ajuste::Escolha::Sim}, {"Não", TCad_Ajuste::Escolha::Nao}};
        for (const auto &[texto, valor] : opcoes) {
            auto *r = new QRadioButton(QString::fromUtf8(texto), grupo);
            // Set before the connection, so showing the initial choice does not run the query.
            r->setChecked(valor == alvo);
            botoes->addButton(r);
            lr->addWidget(r);
            connect(r, &QRadioButton::toggled, this, [&alvo, valor, seleciona](bool ligado) {
                // A change sends two signals, one from the button going off and one from the
                // button coming on. Acting on the second alone gives one query per change.
                if (!ligado)
                    return;
                alvo = valor;
                seleciona();
            });
        }
        esquerda->addWidget(grupo);
    };
    radios(QStringLiteral(" Ativo "), l.FiltroAtivo);
    radios(QStringLiteral(" Consignado "), l.FiltroConsignado);
    auto *selecionar = new QPushButton(QStringLiteral("Selecionar"), pagina);
    selecionar->setObjectName(QStringLiteral("BotaoSelecionarFiltro"));
    auto *importar = new QPushButton(QStringLiteral("Importar"), pagina);
    importar->setObjectName(QStringLiteral("BotaoImportar"));
    m_imprimirFiltro = new QPushButton(QStringLiteral("Imprimir"), pagina);
    m_imprimirFiltro->setObjectName(QStringLiteral("BotaoImprimirFiltro"));
    m_imprimirFiltro->setToolTip(QStringLiteral("Listagem simples para contagem dos itens inclusos pelo pelo botão"));
    for (QPushButton *b : {selecionar, importar, m_imprimirFiltro})
        esquerda->addWidget(b);
    lh->addLayout(esquerda);

    m_produtosFiltro = new DBGrid(pagina);
    m_produtosFiltro->setObjectName(QStringLiteral("DBGridFiltro"));
    m_produtosFiltro->setReadOnly(true);
    m_produtosFiltro->setDataset(&l.ProdutosFiltro);
    m_produtosFiltro->setColumns({QStringLiteral("CLASSE"), QStringLiteral("NUMERO"), QStringLiteral("A_NOME"),
                                  QStringLiteral("SALDO")});
    PintaGradeZebrada(*m_produtosFiltro);
    // Lets eventFilter save a header being written when this grid gets the focus, just as for the
    // items.
    m_produtosFiltro->installEventFilter(this);
    lh->addWidget(m_produtosFiltro, 1);

    connect(m_classes, &QListWidget::itemChanged, this, [seleciona](QListWidgetItem *) { seleciona(); });
    connect(selecionar, &QPushButton::clicked, this, seleciona);
    auto marca = [this](bool valor) {
        // Without the block each entry that changes would run the query: ticking 40 classes would
        // mean 40 queries. MarcaTodas sets the marks and runs it once.
        const QSignalBlocker b(m_classes);
        for (int i = 0; i < m_classes->count(); ++i)
            m_classes->item(i)->setCheckState(valor ? Qt::Checked : Qt::Unchecked);
        ::protege([this, valor] { m_logica->MarcaTodas(valor); });
    };
    connect(marcar, &QPushButton::clicked, this, [marca] { marca(true); });
    connect(desmarcar, &QPushButton::clicked, this, [marca] { marca(false); });
    connect(importar, &QPushButton::clicked, this, [this] { ::protege([this] { m_logica->ImportaFiltro(); }); });
    // Prints from the ticks and choices held by the logic object, not from the rows in the grid.
    connect(m_imprimirFiltro, &QPushButton::clicked, this, [this] {
        ::protege([this] {
            if (m_logica->ImprimeContagemManual)
                m_logica->ImprimeContagemManual(m_logica->AjusteMostrado(), m_logica->MontaCondicaoFiltro(),
                                                m_logica->Estoque);
        });
    });
    return pagina;
}

// Gives the logic object a chance to react when the window becomes active, then shows the state
// that results. The event still goes on to the base class.
bool TCad_AjusteWindow::event(QEvent *e)
{
    if (m_logica && e->type() == QEvent::WindowActivate) {
        ::protege([this] { m_logica->Ativa(); });
        mostraEstado();
    }
    return QWidget::event(e);
}

// Prepares the screen for a new adjustment: the first page is shown, and the focus goes to the
// items if ItensPrimeiro says so, otherwise to the cost centre if it may be changed.
void TCad_AjusteWindow::aoIncluir()
{
    const bool ccusto = m_logica->ItensPrimeiro();
    m_paginas->setCurrentIndex(0);
    // The zero timer puts the focus off until control returns to the event loop, so events still
    // under way do not take it elsewhere.
    QTimer::singleShot(0, this, [this, ccusto] {
        if (ccusto)
            m_itens->grade()->setFocus();
        else if (m_ccusto->isEnabled())
            m_ccusto->setFocus();
    });
}

// Enables and locks the controls according to the header's state. Moving to another adjustment,
// auditing and processing need it at rest; the reason and the counters need it under editing.
void TCad_AjusteWindow::mostraEstado()
{
    if (!m_logica || !m_barra)
        return;
    TCad_Ajuste &l = *m_logica;
    const bool editando = l.Ajuste.isEditing();
    m_irPara->setEnabled(!editando);
    m_auditoria->setEnabled(!editando);
    m_ccusto->setEnabled(editando && l.CCustoHabilitado);
    m_motivo->setReadOnly(!editando);
    for (QComboBox *c : m_nomesContadores)
        c->setEnabled(editando);
    for (QLineEdit *c : m_contadores)
        c->setReadOnly(!editando);
    // Needs three things at once: no editing in progress, a processaAjuste function that is set,
    // and the logic object's consent.
    m_processar->setEnabled(!editando && processaAjuste && l.ProcessarHabilitado());
    m_automatica->setToolTip(l.DicaInclusaoAutomatica);
    m_imprimirFiltro->setEnabled(bool(l.ImprimeContagemManual));
    if (m_barra->Estado())
        m_barra->Estado()->setText(TCad_Ajuste::TextoEstado(l.Ajuste.state()));
}

// Fills the widgets that are not bound to a field by themselves. The flag tested first also stops
// a second call that a widget's signal might cause while the first is still running.
void TCad_AjusteWindow::mostraDados()
{
    if (m_mostrando || !m_logica || !m_motivo)
        return;
    m_mostrando = true;
    TCad_Ajuste &l = *m_logica;
    Dataset &cab = l.Ajuste;
    const bool aberto = cab.active() && !cab.isEmpty();
    // Without a record it gives a null value, which reads as 0 or as empty text, so the code below
    // needs no case of its own for an empty screen.
    auto valor = [&cab, aberto](const char *campo) {
        return aberto ? cab.fieldByName(QLatin1String(campo)).value() : QVariant();
    };
    // A cost centre that is not in the list gives -1, which leaves the combo blank.
    m_ccusto->setCurrentIndex(m_ccusto->findData(valor("CCUSTO").toLongLong()));
    m_nomeEstoque->setText(l.NomeEstoqueAjuste());
    m_concluido->setChecked(valor("CONCLUIDO").toString().trimmed() == u"S");
    // A counter whose code is not among the listed users, such as one no longer active, gives -1
    // here and is raised to 0, the blank entry. The code itself still shows in the box beside it.
    for (int i = 0; i < 3; ++i)
        m_nomesContadores[i]->setCurrentIndex(
            std::max(0, m_nomesContadores[i]->findData(valor(i == 0 ? "CONT01" : i == 1 ? "CONT02" : "CONT03").toLongLong())));
    // While the user is editing, a text already in the editor is left alone, because loading it
    // again at each refresh would move his cursor. An empty editor can be filled without that
    // harm.
    if (!cab.isEditing() || m_motivo->toPlainText().isEmpty())
        m_motivo->setRtf(valor("MOTIVO").toString());
    m_mostrando = false;
    mostraColunas();
}
