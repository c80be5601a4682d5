/*
 * Shows the label screen and drives one TImpEtiqueta, which holds the data and does the printing.
 * Widgets and logic each keep a copy of the grid, caption, boxes and ticks: paraLogica copies from
 * the widgets, daLogica copies back, and the printing buttons run between the two. The printer
 * settings tab is the exception, as its grid works directly on the logic's dataset. One window is
 * kept and reopened with its content. Which controls appear follows the logic's Mostra flags,
 * applied at creation and at each show or activation.
 */
#include "labels/TImpEtiquetaWindow.h"

#include "base/ControleDeErro.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "base/Prompter.h"
#include "labels/TImpEtiqueta.h"
#include "report/ReportPreviewWindow.h"
#include "report/ReportPrinter.h"
#include "ui/CoresTela.h"
#include "ui/DBGrid.h"
#include "ui/EventosGrade.h"
#include "ui/FuncoesTela.h"
#include "ui/LinhaDaGrade.h"
#include "ui/LookupProvider.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

// A QPointer turns null when the window is destroyed, as happens along with its parent, so
// instancia then creates another instead of returning a dangling pointer.
QPointer<TImpEtiquetaWindow> TImpEtiquetaWindow::s_instancia;

namespace {

QColor qcor(const Cor &c)
{
    return QColor(c.red(), c.green(), c.blue());
}

// The printer model column offers the models the settings are kept for.
class ModeloDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Editable, so that a model outside the list can be typed as well. The two methods below cast
    // the editor to QComboBox on the strength of what is created here.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *c = new QComboBox(parent);
        c->setEditable(true);
        c->addItems({QStringLiteral("QUIRSEL"), QStringLiteral("ZEBRA GT 420")});
        return c;
    }
    // On an editable box setCurrentText shows the stored model even when it is not among the
    // items.
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        static_cast<QComboBox *>(editor)->setCurrentText(index.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        model->setData(index, static_cast<QComboBox *>(editor)->currentText(), Qt::EditRole);
    }
};

// The row-number column painted as the title row is.
class ColunaTitulo : public QStyledItemDelegate {
public:
    ColunaTitulo(const QColor &cor, QObject *parent) : QStyledItemDelegate(parent), m_cor(cor) {}

protected:
    // The base call fills the option from the model and may set the brush itself, so the colour is
    // put in after it.
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->backgroundBrush = m_cor;
    }

private:
    QColor m_cor;
};

QLineEdit *caixa(QWidget *pai, const char *nome, const QString &texto, int largura = 50)
{
    auto *e = new QLineEdit(texto, pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setFixedWidth(largura);
    return e;
}

} // namespace

// The first caller decides the parent, its top-level window. While this window exists, `dono` is
// ignored in later calls.
TImpEtiquetaWindow *TImpEtiquetaWindow::instancia(QWidget *dono)
{
    if (!s_instancia)
        s_instancia = new TImpEtiquetaWindow(dono ? dono->window() : nullptr);
    return s_instancia;
}

// The shared path of the two openers below. paraLogica comes first so that sizes and ticks changed
// on the screen are not lost when daLogica writes them all back; the opener then replaces the
// grid's content and the caption. showNormal also brings back a minimised window.
template <class F>
void TImpEtiquetaWindow::abreCom(QWidget *dono, F &&abre)
{
    TImpEtiquetaWindow *w = instancia(dono);
    w->paraLogica();
    std::forward<F>(abre)(*w->m_logica);
    w->daLogica();
    w->showNormal();
    w->raise();
    w->activateWindow();
}

void TImpEtiquetaWindow::abrePelaEntrada(QWidget *dono, const QString &estoque, const QList<QStringList> &linhas)
{
    abreCom(dono, [&](TImpEtiqueta &t) { t.AbrePelaEntrada(estoque, linhas); });
}

void TImpEtiquetaWindow::abrePeloPacote(QWidget *dono, qint64 pacote, const QString &nome)
{
    abreCom(dono, [&](TImpEtiqueta &t) { t.AbrePeloPacote(pacote, nome); });
}

// FormCreate has to come before the pages, which take the starting text of their boxes from the
// logic. The pages in turn must exist before daLogica and aplicaVisiveis, which use their widgets.
TImpEtiquetaWindow::TImpEtiquetaWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("TImpEtiqueta"));
    m_logica = new TImpEtiqueta(this);
    m_logica->FormCreate();
    setWindowTitle(m_logica->Caption);
    resize(820, 560);

    auto *v = new QVBoxLayout(this);
    auto *paginas = new QTabWidget(this);
    paginas->setObjectName(QStringLiteral("PageControl1"));
    paginas->addTab(criaEtiquetas(), QStringLiteral("Etiquetas"));
    paginas->addTab(criaConfiguracao(), QStringLiteral("Configuração"));
    v->addWidget(paginas);
    // Connected once both tabs are in: adding the first one already changes the current tab, which
    // would read the settings table during construction.
    connect(paginas, &QTabWidget::currentChanged, this, [this] { protege([this] { m_logica->PageControl1Change(); }); });
    connect(m_logica, &TImpEtiqueta::hintsMudaram, this, [this] {
        m_tres->setToolTip(m_logica->HintBitBtn2);
        m_zpl->setToolTip(m_logica->HintBitBtn3);
    });
    // FormCreate emitted its signal before the connection above existed, so the first hints are
    // set by hand.
    m_tres->setToolTip(m_logica->HintBitBtn2);
    m_zpl->setToolTip(m_logica->HintBitBtn3);
    daLogica();
    aplicaVisiveis();
}

QWidget *TImpEtiquetaWindow::criaEtiquetas()
{
    auto *pagina = new QWidget(this);
    auto *v = new QVBoxLayout(pagina);

    auto *faixa = new QWidget(pagina);
    faixa->setObjectName(QStringLiteral("Panel2"));
    // A plain child widget does not paint its palette's background by itself; without this the
    // title colour would not show.
    faixa->setAutoFillBackground(true);
    if (const std::optional<CoresTela> cores = coresTela()) {
        QPalette p = faixa->palette();
        const QColor fundo = qcor(cores->titulo);
        p.setColor(QPalette::Window, fundo);
        // The company picks the colour; the warning on it must stay readable either way.
        p.setColor(QPalette::WindowText, fundo.lightness() < 128 ? Qt::white : Qt::black);
        faixa->setPalette(p);
    }
    auto *h = new QHBoxLayout(faixa);
    h->setContentsMargins(6, 2, 2, 2);
    h->addWidget(new QLabel(QStringLiteral("As validades e lotes preenchidos nesta tela não serão gravados na nota de entrada."), faixa));
    h->addStretch();
    auto *zerar = new QToolButton(faixa);
    zerar->setObjectName(QStringLiteral("ToolButton1"));
    zerar->setText(QStringLiteral("Zerar Quantidades"));
    h->addWidget(zerar);
    connect(zerar, &QToolButton::clicked, this, [this] { executa([this] { m_logica->ZerarQuantidadesClick(); }); });
    v->addWidget(faixa);

    // One row fewer than the logic's grid, whose row 0 holds the titles and goes to the header.
    // Table row 0 is therefore grid row 1, and the last, 398, is grid row 399.
    m_grade = new QTableWidget(TImpEtiqueta::Linhas - 1, ColunaEtiqueta::Colunas, pagina);
    m_grade->setObjectName(QStringLiteral("StringGrid1"));
    m_grade->verticalHeader()->hide();
    // One width per column. The loop reads ColunaEtiqueta::Colunas of them, so a new column needs
    // a new width here.
    static const int larguras[] = {40, 48, 278, 77, 74, 79, 40, 40};
    for (int c = 0; c < ColunaEtiqueta::Colunas; ++c)
        m_grade->setColumnWidth(c, larguras[c]);
    m_grade->verticalHeader()->setDefaultSectionSize(m_grade->fontMetrics().height() + 6);
    if (const std::optional<CoresTela> cores = coresTela()) {
        m_grade->horizontalHeader()->setStyleSheet(
            QStringLiteral("QHeaderView::section { background-color: %1; }").arg(qcor(cores->dbGridTit).name()));
        // The view does not take ownership of a delegate, so the grid is given as its parent and
        // deletes it.
        m_grade->setItemDelegateForColumn(ColunaEtiqueta::Numero, new ColunaTitulo(qcor(cores->dbGridTit), m_grade));
    }
    // The widgets are copied first because ColunaDoClique judges by the caption. In a stock entry
    // a click on the description moves the current cell to the quantity of the same row.
    connect(m_grade, &QTableWidget::cellClicked, this, [this](int linha, int coluna) {
        paraLogica();
        const int destino = m_logica->ColunaDoClique(coluna);
        if (destino != coluna)
            m_grade->setCurrentCell(linha, destino);
    });
    // F1 and space open the lookup for the current row. The cast to QKeyEvent holds because the
    // event type has just been tested.
    new Escuta(m_grade, [this](QEvent *e) {
        if (e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent *>(e)->key();
            if (k == Qt::Key_F1 || k == Qt::Key_Space)
                protege([this] { consulta(); });
        }
        return false;
    });
    v->addWidget(m_grade, 1);
    auto *nota = new QLabel(
        QStringLiteral("Observação: No arquivo USER.INI, chave Impressao, parametro portprint=LPT1, sem isso configurado não funciona"),
        pagina);
    nota->setObjectName(QStringLiteral("Label5"));
    v->addWidget(nota);
    v->addWidget(criaBotoes());
    return pagina;
}

QWidget *TImpEtiquetaWindow::criaBotoes()
{
    auto *painel = new QWidget(this);
    painel->setObjectName(QStringLiteral("Panel1"));
    // The printing buttons on one row and the label's sizes on the next: on one row they are
    // wider than a 1280-pixel screen.
    auto *linhas = new QVBoxLayout(painel);
    linhas->setContentsMargins(0, 0, 0, 0);
    auto *h = new QHBoxLayout;
    linhas->addLayout(h);
    // Captures `h` by reference, so a button goes to whichever row `h` points to at that moment.
    // All the buttons are made before `h` is given the second row further down.
    auto botao = [&](const char *nome, const QString &texto, const QString &dica) {
        auto *b = new QPushButton(texto, painel);
        b->setObjectName(QString::fromLatin1(nome));
        if (!dica.isEmpty())
            b->setToolTip(dica);
        h->addWidget(b);
        return b;
    };
    m_quatro = botao("BitBtn1", QStringLiteral("4 Colunas"), QStringLiteral("4 Colunas"));
    m_tres = botao("BitBtn2", QStringLiteral("3 Colunas"), {});
    m_zpl = botao("BitBtn3", QStringLiteral("ZPL"), {});
    auto *zd230 = botao("BitBtn6", QStringLiteral("ZD230"), QStringLiteral("Impressora Zebra ZD230 compatível - Somente LPT2"));
    m_segunda = botao("BitBtn4", QStringLiteral("LPT2"), {});
    auto *argox = botao("BitBtn5", QStringLiteral("ARGOX"), {});
    m_direto = new QCheckBox(painel);
    m_direto->setObjectName(QStringLiteral("CheckBox2"));
    m_direto->setChecked(m_logica->EnviaDireto);
    m_direto->setToolTip(QStringLiteral("Enviar etiqueta direto para a impressora"));
    h->addWidget(m_direto);
    auto *quirsel = botao("BotaoQuirsel", QStringLiteral("Quirsel"), QStringLiteral("3 Colunas (32x20mm)"));
    auto *dica = botao("BotaoDica", QStringLiteral("?"), QStringLiteral("Dica na configuração"));
    dica->setFixedWidth(24);
    // The logic calls this for each sheet of the ARGOX button. The preview takes the document over
    // by move, while direct printing only reads it and reports a failure through the Prompter.
    m_logica->SaidaRelatorio = [this](ReportDocument &&folha, bool direto) {
        if (!direto) {
            ReportPreviewWindow::preview(std::move(folha), this);
            return;
        }
        const ExportResult r = ReportPrinter::print(folha);
        if (!r.ok)
            Prompter::current().error(r.message);
    };
    // The printing buttons go through executa, because they need what is on the screen and may
    // change it. The hint button needs neither, so it uses protege alone.
    connect(m_quatro, &QPushButton::clicked, this, [this] { executa([this] { m_logica->BitBtn1Click(); }); });
    connect(m_tres, &QPushButton::clicked, this, [this] { executa([this] { m_logica->BitBtn2Click(); }); });
    connect(m_zpl, &QPushButton::clicked, this, [this] { executa([this] { m_logica->BitBtn3Click(); }); });
    connect(zd230, &QPushButton::clicked, this, [this] { executa([this] { m_logica->BitBtn6Click(); }); });
    connect(m_segunda, &QPushButton::clicked, this, [this] { executa([this] { m_logica->BitBtn4Click(); }); });
    connect(argox, &QPushButton::clicked, this, [this] { executa([this] { m_logica->BitBtn5Click(); }); });
    connect(quirsel, &QPushButton::clicked, this, [this] { executa([this] { m_logica->BotaoQuirselClick(); }); });
    connect(dica, &QPushButton::clicked, this, [this] { protege([this] { m_logica->BotaoDicaClick(); }); });

    h->addStretch();

    // From here on `h` is the second row, with the margin box and the size group.
    h = new QHBoxLayout;
    linhas->addLayout(h);
    m_rotuloMgEsq = new QLabel(QStringLiteral("Mg Esq."), painel);
    m_mgEsq = caixa(painel, "mgEsq4Via", m_logica->MgEsq4Via, 40);
    h->addWidget(m_rotuloMgEsq);
    h->addWidget(m_mgEsq);

    m_grupo = new QGroupBox(QStringLiteral(" Configuração da Etiqueta "), painel);
    m_grupo->setObjectName(QStringLiteral("GroupBox1"));
    auto *g = new QHBoxLayout(m_grupo);
    m_tresColunas = new QCheckBox(QStringLiteral("3 Colunas"), m_grupo);
    m_tresColunas->setObjectName(QStringLiteral("CheckBox1"));
    m_tresColunas->setChecked(m_logica->TresColunas);
    g->addWidget(m_tresColunas);
    m_altura = caixa(m_grupo, "Edit1", m_logica->Altura);
    m_margemEsquerda = caixa(m_grupo, "Edit2", m_logica->MargemEsquerda);
    m_margemTopo = caixa(m_grupo, "Edit3", m_logica->MargemTopo);
    const std::pair<const char *, QLineEdit *> tamanhos[] = {
        {"Altura", m_altura}, {"Margem Esquerda", m_margemEsquerda}, {"Margem Topo", m_margemTopo}};
    // Label and box go into m_tamanhos together, so that aplicaVisiveis shows or hides both.
    // Inside the loop `caixa` is the line edit and hides the function of that name.
    for (const auto &[rotulo, caixa] : tamanhos) {
        auto *l = new QLabel(QString::fromUtf8(rotulo), m_grupo);
        g->addWidget(l);
        g->addWidget(caixa);
        m_tamanhos << l << caixa;
    }
    // Unlike toggled, clicked is not emitted by setChecked, so the tick written by daLogica does
    // not load the standard sizes over typed ones. paraLogica runs first to keep the other boxes,
    // and daLogica then shows the new height and top margin.
    connect(m_tresColunas, &QCheckBox::clicked, this, [this](bool marcado) {
        paraLogica();
        m_logica->CheckBox1Click(marcado);
        daLogica();
    });
    h->addWidget(m_grupo);
    h->addStretch();
    return painel;
}

QWidget *TImpEtiquetaWindow::criaConfiguracao()
{
    auto *pagina = new QWidget(this);
    auto *v = new QVBoxLayout(pagina);
    m_config = new DBGrid(pagina);
    m_config->setObjectName(QStringLiteral("DBGrid1"));
    // Bound straight to the logic's dataset, so edits in this grid do not pass through paraLogica
    // or daLogica. A change of tab closes and opens that dataset, which reads the rows again.
    m_config->setDataset(&m_logica->ConfigEtiqueta);
    m_config->setColumns({QStringLiteral("INDICE"), QStringLiteral("MODELO"), QStringLiteral("REFERENCE"),
                          QStringLiteral("DIRECTION"), QStringLiteral("GAP"), QStringLiteral("ALTURA"),
                          QStringLiteral("LARGURA")});
    PintaGradeZebrada(*m_config);
    if (const std::optional<CoresTela> cores = coresTela())
        m_config->horizontalHeader()->setStyleSheet(
            QStringLiteral("QHeaderView::section { background-color: %1; }").arg(qcor(cores->dbGridTit).name()));
    // Column 1 is MODELO in the list given to setColumns; if that list is reordered, this number
    // must follow.
    m_config->setItemDelegateForColumn(1, new ModeloDelegate(m_config));
    // Key presses are handed to teclaDeLinhas together with the way to append a row and the
    // question about deleting one. Other events are passed over.
    new Escuta(m_config, [this](QEvent *e) {
        if (e->type() != QEvent::KeyPress)
            return false;
        return teclaDeLinhas(static_cast<QKeyEvent *>(e), m_config, [this] { m_logica->ConfigEtiqueta.append(); },
                             QStringLiteral("Excluir o registro?"));
    });
    v->addWidget(m_config, 1);
    auto *nota = new QPlainTextEdit(pagina);
    nota->setObjectName(QStringLiteral("Memo1"));
    nota->setReadOnly(true);
    nota->setPlainText(QStringLiteral("Os valores de GAP, ALTURA e LARGURA estão em mm (milimitros)\n"
                                      "REFERENCE - Margem superior da impressão\n"
                                      "DIRECTION - Direção da impressão, da primeira para a ultima = 0 da ultima para a primeira= 1\n"
                                      "GAP - Distancia na horizontal entre as etiquetas\n"
                                      "ALTURA - Altura da etiqueta\n"
                                      "LARGURA - Largura da etiqueta"));
    // Room for seven lines of text, one more than the note has, plus 12 pixels.
    nota->setMaximumHeight(nota->fontMetrics().height() * 7 + 12);
    v->addWidget(nota);
    return pagina;
}

// Copies the logic's flags to the widgets. The ZPL, ZD230, ARGOX and Quirsel buttons have no flag.
// Hiding a control does not clear it: paraLogica still reads it, so a hidden margin or size keeps
// its effect.
void TImpEtiquetaWindow::aplicaVisiveis()
{
    const TImpEtiqueta::Visiveis &m = m_logica->Mostra;
    m_quatro->setVisible(m.quatroColunas);
    m_tres->setVisible(m.tresColunas);
    m_segunda->setVisible(m.zplSegundaPorta);
    m_tresColunas->setVisible(m.caixaTresColunas);
    m_grupo->setVisible(m.grupoConfiguracao);
    m_rotuloMgEsq->setVisible(m.margemQuatroColunas);
    m_mgEsq->setVisible(m.margemQuatroColunas);
    for (QWidget *w : m_tamanhos)
        w->setVisible(m.tamanhos);
}

// Copies what the user can change into the logic, the title included, since it carries the mode.
// It overwrites the logic's fields, so a value set there has to reach the widgets through daLogica
// first or it is lost.
void TImpEtiquetaWindow::paraLogica()
{
    m_logica->Caption = windowTitle();
    GradeEtiqueta &g = m_logica->StringGrid1;
    for (int c = 0; c < ColunaEtiqueta::Colunas; ++c) {
        const QTableWidgetItem *t = m_grade->horizontalHeaderItem(c);
        g[0][c] = t ? t->text() : QString();
    }
    // Table row r goes to grid row r + 1, and the second bound keeps that index inside the grid if
    // the two sizes ever differ. A cell that has no item counts as empty text.
    for (int r = 0; r < m_grade->rowCount() && r + 1 < g.size(); ++r)
        for (int c = 0; c < ColunaEtiqueta::Colunas; ++c) {
            const QTableWidgetItem *i = m_grade->item(r, c);
            g[r + 1][c] = i ? i->text() : QString();
        }
    m_logica->Altura = m_altura->text();
    m_logica->MargemEsquerda = m_margemEsquerda->text();
    m_logica->MargemTopo = m_margemTopo->text();
    m_logica->MgEsq4Via = m_mgEsq->text();
    m_logica->TresColunas = m_tresColunas->isChecked();
    m_logica->EnviaDireto = m_direto->isChecked();
}

// Shows the logic's state on the screen. It has to cover the same fields as paraLogica: one left
// out here would have its new value overwritten by the old text at the next copy.
void TImpEtiquetaWindow::daLogica()
{
    setWindowTitle(m_logica->Caption);
    const GradeEtiqueta &g = m_logica->StringGrid1;
    for (int c = 0; c < ColunaEtiqueta::Colunas; ++c)
        m_grade->setHorizontalHeaderItem(c, new QTableWidgetItem(g[0][c]));
    for (int r = 0; r < m_grade->rowCount() && r + 1 < g.size(); ++r)
        for (int c = 0; c < ColunaEtiqueta::Colunas; ++c) {
            // Existing items are kept and get new text just when it differs, which spares needless
            // updates over 399 rows of eight cells.
            QTableWidgetItem *i = m_grade->item(r, c);
            if (!i)
                m_grade->setItem(r, c, new QTableWidgetItem(g[r + 1][c]));
            else if (i->text() != g[r + 1][c])
                i->setText(g[r + 1][c]);
        }
    m_altura->setText(m_logica->Altura);
    m_margemEsquerda->setText(m_logica->MargemEsquerda);
    m_margemTopo->setText(m_logica->MargemTopo);
    m_mgEsq->setText(m_logica->MgEsq4Via);
    m_tresColunas->setChecked(m_logica->TresColunas);
    m_direto->setChecked(m_logica->EnviaDireto);
}

// Wraps an action of a button: widgets to logic, the action under protege, logic to widgets. The
// last step shows what the action changed, such as the quantities set to zero.
template <class F>
void TImpEtiquetaWindow::executa(F &&f)
{
    paraLogica();
    protege(std::forward<F>(f));
    daLogica();
}

// The row is taken before the lookup opens, so the choice goes to the row that was current when
// the key was pressed. With no current cell currentRow is -1 and `linha` is 0, which
// ConsultaEscolhida turns away. A cancelled lookup returns before anything is changed.
void TImpEtiquetaWindow::consulta()
{
    paraLogica();
    const int linha = m_grade->currentRow() + 1;
    const auto chave = LookupProvider::current().choose(this, LookupRequest{m_logica->TipoConsulta(), {}, {}, {}, {}});
    if (!chave)
        return;
    m_logica->ConsultaEscolhida(linha, *chave);
    daLogica();
}

// The order counts: paraLogica copies the title into Caption, so it must come before FormClose
// resets the caption. The title is then set to match, or the next paraLogica would bring the old
// mode back. The typed content stays in the logic and the widgets for the next opening.
void TImpEtiquetaWindow::closeEvent(QCloseEvent *event)
{
    paraLogica();
    m_logica->FormClose();
    setWindowTitle(m_logica->Caption);
    event->accept();
}

// Works out the visible controls again at each show or activation, as the company row that decides
// some of them may have changed meanwhile. The event then goes on to QWidget, whose own handling
// must still run.
bool TImpEtiquetaWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate || event->type() == QEvent::Show) {
        m_logica->FormActivate();
        aplicaVisiveis();
    }
    return QWidget::event(event);
}
