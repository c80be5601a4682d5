/*
 * Presents a report filter held by a FiltroRelatorio as a dialog, and supplies the output object
 * that previews, prints, renders to PDF or opens a report as a spreadsheet. The constructor lays
 * out the groups in a scrolling column and connects the controls to the logic. Most user actions
 * pass through executa(), which runs a handler of the logic and then atualiza(), which copies the
 * logic's state back into the controls. The logic is therefore the one place where filter values
 * live, and the flags m_atualizando, m_ativando, m_pulaAtivacao and m_destruindo stop these paths
 * from triggering one another.
 */
#include "reportkit/FiltroRelatorioDialog.h"

#include "report/PdfRenderer.h"
#include "report/ReportDocument.h"
#include "report/ReportPreviewWindow.h"
#include "report/ReportPrinter.h"
#include "report/XlsxRenderer.h"

#include "base/ControleDeErro.h"
#include "base/Prompter.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDesktopServices>
#include <QDir>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTemporaryFile>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

// ---------------------------------------------------------------- SaidaRelatorioQt

void SaidaRelatorioQt::tela(const ReportDocument &documento)
{
    // m_dono is a QPointer, so it reads as null once the owner widget has been destroyed, instead
    // of dangling.
    ReportPreviewWindow::preview(documento, m_dono);
}

ExportResult SaidaRelatorioQt::impressora(const ReportDocument &documento)
{
    return ReportPrinter::print(documento);
}

ExportResult SaidaRelatorioQt::pdf(const ReportDocument &documento, const QString &arquivo)
{
    return PdfRenderer::render(documento, arquivo);
}

ExportResult SaidaRelatorioQt::planilha(const ReportDocument &documento)
{
    // QTemporaryFile replaces the X's with characters that make the name unique, so one report
    // does not overwrite another. The .xlsx ending is kept because the desktop picks the program
    // by it.
    QTemporaryFile arquivo(QDir::temp().filePath(QStringLiteral("relatorio-XXXXXX.xlsx")));
    // The file has to outlive this function: the desktop's program reads it after openUrl() has
    // returned.
    arquivo.setAutoRemove(false);
    // Opening is what creates the file and settles its final name, so fileName() is read only
    // after this succeeds.
    if (!arquivo.open())
        return ExportResult::failure(
            QStringLiteral("Não foi possível criar a planilha do relatório: %1.").arg(arquivo.errorString()));
    const QString nome = arquivo.fileName();
    // The object serves to reserve a name; the renderer then writes the contents by path.
    arquivo.close();
    ExportResult r = XlsxRenderer::render(documento, nome);
    // A failed rendering is returned as it is, before the desktop is asked to open anything.
    if (!r)
        return r;
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(nome)))
        // written, only not opened: the path is a notice, not a failure
        return ExportResult{true, QStringLiteral("A planilha foi gravada em \"%1\", mas não há programa para abri-la.")
                                         .arg(QDir::toNativeSeparators(nome))};
    return ExportResult::success();
}

// ---------------------------------------------------------------- FiltroRelatorioDialog

namespace {

// The width a window's caption needs: the window manager draws it in a bold font of its own,
// beside an icon and three buttons, with some room between them. The window's font in bold, a
// tenth wider, and five title-bar heights stand for them (under openbox a caption measured
// with less was still cut).
int larguraDoTitulo(const QWidget &janela)
{
    QFont negrito = janela.font();
    negrito.setBold(true);
    const int texto = QFontMetrics(negrito).horizontalAdvance(janela.windowTitle());
    // With a caption 300 pixels wide in bold and a title bar of 24, the result is 300 + 30 + 120 =
    // 450.
    return texto + texto / 10 + 5 * janela.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &janela);
}

// One lookup shared by all the dialogs. Being a static local, it is constructed on first use, so
// it can be installed at any moment of the program's start; until then it is an empty
// std::function, which tests false.
FiltroRelatorioDialog::ConsultaProduto &consultaProduto()
{
    static FiltroRelatorioDialog::ConsultaProduto consulta;
    return consulta;
}

// The object name matters beyond styling: constroiCaixas() finds the group for each extra check
// box by it.
QGroupBox *grupo(QWidget *dono, const QString &nome, const QString &titulo)
{
    auto *g = new QGroupBox(titulo, dono);
    g->setObjectName(nome);
    return g;
}

// Creates a control already carrying its object name, which prepara(), atualiza() and the focus
// request use to match controls with the logic. `dono` may be null when a container takes
// ownership later, as adicionaAba() does with its first page.
template<class W>
W *controle(QWidget *dono, const QString &nome)
{
    auto *w = new W(dono);
    w->setObjectName(nome);
    return w;
}

QCheckBox *caixa(QWidget *dono, const QString &nome, const QString &texto)
{
    auto *c = controle<QCheckBox>(dono, nome);
    c->setText(texto);
    return c;
}

QDateEdit *editData(QWidget *dono, const QString &nome)
{
    auto *d = controle<QDateEdit>(dono, nome);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    return d;
}

// A pick list as wide as `letras` characters whatever it lists now: its lists are filled when
// the dialog is activated, after it took its size, and a list sized by its first rows would
// be cut by the next report's.
QComboBox *lista(QWidget *dono, const QString &nome, int letras)
{
    auto *c = controle<QComboBox>(dono, nome);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(letras);
    return c;
}

QLineEdit *codigo(QWidget *dono, const QString &nome)
{
    auto *e = controle<QLineEdit>(dono, nome);
    // The cap keeps the code box narrow, so the spare width of the row goes to the pick list
    // beside it.
    e->setMaximumWidth(70);
    return e;
}

} // namespace

// The filter column's scroll area: as tall as the column up to the height the dialog allows
// it, so a column that fits shows no scroll bar and keeps the dialog's size, and a taller one
// scrolls (the bar's width added) instead of pushing the buttons off the screen.
class FiltroRelatorioDialog::Rolagem : public QScrollArea {
public:
    explicit Rolagem(QWidget *dono) : QScrollArea(dono)
    {
        setObjectName(QStringLiteral("RolagemFiltro"));
        setFrameShape(QFrame::NoFrame);
        // The column follows the width of the viewport, which is why the horizontal bar can be
        // switched off.
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Tab and Enter go from control to control, never to the area around them
        setFocusPolicy(Qt::NoFocus);
    }

    void setAlturaMaxima(int altura)
    {
        m_alturaMaxima = altura;
        // The parent layout keeps the hints it read earlier; this makes it ask for them again
        // under the new limit.
        updateGeometry();
    }

    // Reports the column's own size, since QScrollArea's hint is bounded by a size derived from
    // the font. Both hints use widget() directly, so setWidget() must be called before a layout
    // asks for them.
    QSize sizeHint() const override { return limita(widget()->sizeHint().expandedTo(widget()->minimumSizeHint())); }
    // The minimum is limited too; otherwise a tall column's minimum height would force the dialog
    // past the screen.
    QSize minimumSizeHint() const override { return limita(widget()->minimumSizeHint()); }

protected:
    // setWidget() makes the scroll area an event filter of its content, which is how the column's
    // events arrive here. They still go on to the base class, which relies on them to track the
    // content's size.
    bool eventFilter(QObject *o, QEvent *e) override
    {
        // a group shown or hidden changes the column's height: the dialog lays out again
        if (o == widget() && e->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(o, e);
    }

private:
    // With a limit of 600 and a bar 14 wide, a column of 400 x 800 becomes 414 x 600, while one of
    // 400 x 500 is returned unchanged.
    QSize limita(QSize s) const
    {
        if (s.height() > m_alturaMaxima) {
            s.setHeight(m_alturaMaxima);
            s.rwidth() += verticalScrollBar()->sizeHint().width();
        }
        return s;
    }

    // Stands for no limit until cabeEmAltura() sets one.
    int m_alturaMaxima = QWIDGETSIZE_MAX;
};

void FiltroRelatorioDialog::prepara(QWidget *tela, const MenuPrincipal::Item &item,
                                    const std::function<void(FiltroRelatorioDialog &)> &mostra)
{
    // A screen that is not a filter dialog, or a null one, is left alone.
    auto *dialogo = qobject_cast<FiltroRelatorioDialog *>(tela);
    if (!dialogo)
        return;
    const QString titulo = item.tituloDialogo.isEmpty() ? dialogo->windowTitle() : item.tituloDialogo;
    // Both are set because atualiza() writes a non-empty Caption over the window title; with the
    // title alone, the next refresh would bring the old caption back.
    dialogo->logica().Caption = titulo;
    dialogo->setWindowTitle(titulo);
    // what the menu ticked on the dialog's own boxes reaches the logic before its show rules
    for (const auto &c : dialogo->logica().caixas())
        if (const auto *cb = dialogo->findChild<QCheckBox *>(c->nome))
            c->marcado = cb->isChecked();
    // Either branch ends in atualiza(), since executa() calls it after the handler. Capturing
    // `mostra` by reference is enough because executa() runs the action before it returns.
    if (mostra)
        dialogo->executa([dialogo, &mostra] { mostra(*dialogo); });
    else
        dialogo->atualiza();
}

// Replaces the lookup for dialogs already open as well, because eventFilter() reads it at the
// moment F1 is pressed.
void FiltroRelatorioDialog::setConsultaProduto(ConsultaProduto consulta)
{
    consultaProduto() = std::move(consulta);
}

const FiltroRelatorioDialog::ConsultaProduto &FiltroRelatorioDialog::consultaProdutoInstalada()
{
    return consultaProduto();
}

// The logic is kept by reference and used again in the destructor, so it must outlive the dialog.
FiltroRelatorioDialog::FiltroRelatorioDialog(FiltroRelatorio &logica, QWidget *parent)
    : QDialog(parent), m_logica(logica)
{
    setWindowTitle(logica.Caption.isEmpty() ? QStringLiteral("Relatório...") : logica.Caption);
    // An output installed beforehand is respected. Otherwise the dialog owns the new one and the
    // logic gets a bare pointer, which the destructor takes back.
    if (!logica.saida()) {
        m_saida = std::make_unique<SaidaRelatorioQt>(this);
        logica.setSaida(m_saida.get());
    }

    auto *principal = new QVBoxLayout(this);
    m_rolagem = new Rolagem(this);
    auto *conteudo = new QWidget;
    auto *coluna = new QVBoxLayout(conteudo);
    coluna->setContentsMargins(0, 0, 0, 0);
    // The groups go into a layout of their own inside the column, so whatever is appended later
    // stays above the stretch, and adicionaAba() can move them all at once.
    m_area = new QVBoxLayout;
    coluna->addLayout(m_area);
    coluna->addStretch();
    m_rolagem->setWidget(conteudo);
    // The stretch factor gives extra height to the scrolling column, and the button bar keeps its
    // own.
    principal->addWidget(m_rolagem, 1);
    constroiPeriodo();
    constroiEstoque();
    for (const auto &f : logica.faixas())
        constroiFaixa(*f);
    // When the logic has GrupoProprio set, m_produto and m_codigo stay null. atualiza() tests for
    // that, and the F1 key then matches no control.
    if (!logica.GrupoProprio)
        constroiProduto();
    constroiOpcoes();
    // Comes after the groups because it looks them up by object name.
    constroiCaixas();

    m_botoes = new QWidget(this);
    auto *barra = new QHBoxLayout(m_botoes);
    barra->setContentsMargins(0, 0, 0, 0);
    // The stretch is added ahead of the close button; output buttons are later inserted before it,
    // so they gather on the left.
    barra->addStretch();
    m_fechar = controle<QPushButton>(m_botoes, QStringLiteral("BitBtn5"));
    m_fechar->setText(QStringLiteral("&Fechar"));
    // QDialog makes its push buttons auto-default, and Enter would then press one of them. Enter
    // is used here to move between controls.
    m_fechar->setAutoDefault(false);
    barra->addWidget(m_fechar);
    principal->addWidget(m_botoes);
    connect(m_fechar, &QPushButton::clicked, this, &QDialog::reject);

    connect(&logica, &FiltroRelatorio::alterado, this, &FiltroRelatorioDialog::atualiza);
    // The logic names a control by its object name; a name that no control carries is ignored.
    connect(&logica, &FiltroRelatorio::focoPedido, this, [this](const QString &nome) {
        if (auto *w = findChild<QWidget *>(nome)) {
            w->setFocus();
            mostraFoco();
        }
    });
    // During construction the virtual atualizaProprios() resolves to the empty base version, so
    // the controls of a derived dialog get their state from a later atualiza().
    atualiza();
}

QButtonGroup *FiltroRelatorioDialog::adicionaOpcoes(const QString &nome, const QString &titulo,
                                                    const QStringList &itens, std::function<void(int)> escolhe,
                                                    int posicao)
{
    auto *caixa = new QGroupBox(titulo, this);
    caixa->setObjectName(nome);
    auto *l = new QVBoxLayout(caixa);
    auto *botoes = new QButtonGroup(caixa);
    for (int i = 0; i < itens.size(); ++i) {
        auto *r = new QRadioButton(itens.at(i), caixa);
        // The id is the item's index, and idClicked hands that same number to `escolhe`.
        botoes->addButton(r, i);
        l->addWidget(r);
    }
    // With three groups in the column, a posicao of -1 inserts at 3, the end, and 0 inserts at the
    // top. Insertion also reparents the group from the dialog to the widget that holds the column.
    m_area->insertWidget(posicao < 0 ? m_area->count() : posicao, caixa);
    // idClicked follows a user's click and not setChecked(), so a dialog can tick a button from
    // its state without running the handler again.
    connect(botoes, &QButtonGroup::idClicked, this,
            [this, escolhe = std::move(escolhe)](int i) { executa([&escolhe, i] { escolhe(i); }); });
    return botoes;
}

QComboBox *FiltroRelatorioDialog::adicionaLista(const QString &nome, const QString &rotulo, const QString &nomeLista,
                                                std::function<void(int)> escolhe, int posicao)
{
    auto *caixa = new QGroupBox(this);
    caixa->setObjectName(nome);
    auto *h = new QHBoxLayout(caixa);
    h->addWidget(new QLabel(rotulo, caixa));
    auto *combo = lista(caixa, nomeLista, 24);
    h->addWidget(combo, 1);
    m_area->insertWidget(posicao < 0 ? m_area->count() : posicao, caixa);
    // The handler is called directly, without protege() or a refresh afterwards, unlike in
    // adicionaOpcoes(). A handler that needs them has to go through executa() itself.
    connect(combo, &QComboBox::activated, this, [escolhe = std::move(escolhe)](int i) { escolhe(i); });
    return combo;
}

QWidget *FiltroRelatorioDialog::adicionaAba(const QString &titulo)
{
    // The page control is built on the first call; later calls just append a page.
    if (!m_abas) {
        auto *coluna = static_cast<QVBoxLayout *>(m_rolagem->widget()->layout());
        m_abas = controle<QTabWidget>(m_rolagem->widget(), QStringLiteral("PageControl1"));
        m_abas->setTabPosition(QTabWidget::East);
        auto *filtro = controle<QWidget>(nullptr, QStringLiteral("TabFiltro"));
        // the filter's groups move onto their page, widgets and all
        coluna->removeItem(m_area);
        // addLayout() refuses a layout that still has a parent, so m_area must be detached before
        // the page takes it.
        m_area->setParent(nullptr);
        auto *pagina = new QVBoxLayout(filtro);
        pagina->addLayout(m_area);
        pagina->addStretch();
        m_abas->addTab(filtro, QStringLiteral("Filtro"));
        // The pages take the place the groups had, above the stretch. m_area is still the same
        // layout, so groups added from now on land on the "Filtro" page.
        coluna->insertWidget(0, m_abas);
    }
    auto *aba = new QWidget;
    m_abas->addTab(aba, titulo);
    return aba;
}

FiltroRelatorioDialog::~FiltroRelatorioDialog()
{
    // QWidget's destructor, which runs after this one, hides the window and so takes the focus
    // from its edits: their signals, and the logic's, must no longer reach this object.
    for (QObject *filho : findChildren<QObject *>())
        filho->disconnect(this);
    // The logic lives on after the dialog, and its signals must not call into a half-destroyed
    // object.
    m_logica.disconnect(this);
    // From here atualiza() and executa() return at once, for a call that arrives by some path
    // other than a signal.
    m_destruindo = true;
    // m_saida is freed after this body, so the logic must drop its pointer first. An output that
    // someone else installed is left in place.
    if (m_saida && m_logica.saida() == m_saida.get())
        m_logica.setSaida(nullptr);
}

QPushButton *FiltroRelatorioDialog::adicionaBotaoSaida(const QString &nome, const QString &caption, int Tag)
{
    auto *b = controle<QPushButton>(m_botoes, nome);
    b->setText(caption);
    b->setProperty("Tag", Tag);
    b->setAutoDefault(false);
    // m_quantosBotoes is the next free index at the left: the first button goes to 0, the second
    // to 1, and the stretch and "&Fechar" move right. adicionaBotao() shares the counter, so both
    // kinds keep the order in which they were added.
    static_cast<QHBoxLayout *>(m_botoes->layout())->insertWidget(m_quantosBotoes++, b);
    // The tag is read from the property at each click, so changing the property later changes what
    // the button outputs.
    connect(b, &QPushButton::clicked, this, [this, b] {
        const int tag = b->property("Tag").toInt();
        executa([this, tag] { m_logica.BotaoSaidaClick(tag); });
    });
    return b;
}

QPushButton *FiltroRelatorioDialog::adicionaBotao(const QString &nome, const QString &caption, std::function<void()> acao)
{
    auto *b = controle<QPushButton>(m_botoes, nome);
    b->setText(caption);
    b->setAutoDefault(false);
    static_cast<QHBoxLayout *>(m_botoes->layout())->insertWidget(m_quantosBotoes++, b);
    connect(b, &QPushButton::clicked, this, [this, acao = std::move(acao)] { executa(acao); });
    return b;
}

void FiltroRelatorioDialog::constroiPeriodo()
{
    m_periodo = grupo(this, QStringLiteral("w_Datas"), QStringLiteral(" Intervalo de Data "));
    auto *g = new QGridLayout(m_periodo);
    m_intervalo = lista(m_periodo, QStringLiteral("w_Intervalo"), 16);
    m_data1 = editData(m_periodo, QStringLiteral("w_Data1"));
    m_data2 = editData(m_periodo, QStringLiteral("w_Data2"));
    g->addWidget(m_intervalo, 0, 0, 1, 4);
    m_rotuloDe = new QLabel(QStringLiteral("De"), m_periodo);
    m_rotuloAte = new QLabel(QStringLiteral("Ate"), m_periodo);
    g->addWidget(m_rotuloDe, 1, 0);
    g->addWidget(m_data1, 1, 1);
    g->addWidget(m_rotuloAte, 1, 2);
    g->addWidget(m_data2, 1, 3);
    m_area->addWidget(m_periodo);
    // `activated` reports a user's pick only, so the setCurrentIndex() in atualiza() does not come
    // back here as a choice.
    connect(m_intervalo, &QComboBox::activated, this,
            [this](int i) { executa([this, i] { m_logica.w_IntervaloChange(i); }); });
    // dateChanged also fires for setDate(), hence the test that keeps atualiza() from writing into
    // the logic it is reading. The date is just stored, with no handler and no refresh, so editing
    // it is not interrupted.
    connect(m_data1, &QDateEdit::dateChanged, this, [this](QDate d) {
        if (!m_atualizando)
            m_logica.w_Data1 = d;
    });
    connect(m_data2, &QDateEdit::dateChanged, this, [this](QDate d) {
        if (!m_atualizando)
            m_logica.w_Data2 = d;
    });
}

void FiltroRelatorioDialog::constroiEstoque()
{
    m_estoque = grupo(this, QStringLiteral("GrupoUnidadeEstoque"), QStringLiteral(" Unidade de Estoque "));
    auto *g = new QVBoxLayout(m_estoque);
    m_comboEstoque = lista(m_estoque, QStringLiteral("w_Estoque"), 30);
    m_todosEstoques = caixa(m_estoque, QStringLiteral("w_TodosEstoques"), QStringLiteral("Todos os Estoques?"));
    g->addWidget(m_comboEstoque);
    g->addWidget(m_todosEstoques);
    m_area->addWidget(m_estoque);
    connect(m_comboEstoque, &QComboBox::activated, this,
            [this](int i) { executa([this, i] { m_logica.w_EstoqueClick(i); }); });
    // `clicked` is used rather than `toggled` because setChecked() in atualiza() would emit the
    // latter and run the handler again.
    connect(m_todosEstoques, &QCheckBox::clicked, this,
            [this](bool marcado) { executa([this, marcado] { m_logica.w_TodosEstoquesClick(marcado); }); });
}

void FiltroRelatorioDialog::constroiFaixa(FaixaFiltro &faixa)
{
    const FaixaFiltro::Nomes &n = faixa.nomes;
    ControlesFaixa c{&faixa, grupo(this, n.grupo, faixa.Legenda), nullptr, nullptr, nullptr, nullptr, nullptr, {}, {}};
    auto *g = new QGridLayout(c.grupo);
    c.edit1 = codigo(c.grupo, n.edit1);
    c.edit2 = codigo(c.grupo, n.edit2);
    c.combo1 = lista(c.grupo, n.combo1, 30);
    c.combo2 = lista(c.grupo, n.combo2, 30);
    c.todos = caixa(c.grupo, n.todos, QStringLiteral("Todos"));
    g->addWidget(new QLabel(n.rotulo1, c.grupo), 0, 0);
    g->addWidget(c.edit1, 0, 1);
    g->addWidget(c.combo1, 0, 2);
    g->addWidget(new QLabel(n.rotulo2, c.grupo), 1, 0);
    g->addWidget(c.edit2, 1, 1);
    g->addWidget(c.combo2, 1, 2);
    g->addWidget(c.todos, 2, 0, 1, 3);
    g->setColumnStretch(2, 1);
    m_area->addWidget(c.grupo);

    // The connections capture the logic's range and the widgets, not `c`, which is moved into
    // m_faixas below and may move again as that vector grows. The range itself must live as long
    // as the dialog.
    FaixaFiltro *f = &faixa;
    // editingFinished comes on leaving the box, so the logic receives a complete code and not each
    // keystroke.
    connect(c.edit1, &QLineEdit::editingFinished, this, [this, f, e = c.edit1] {
        executa([f, e] { f->SaiCodigo1(e->text()); });
    });
    connect(c.edit2, &QLineEdit::editingFinished, this, [this, f, e = c.edit2] {
        executa([f, e] { f->SaiCodigo2(e->text()); });
    });
    connect(c.combo1, &QComboBox::activated, this, [this, f](int i) { executa([f, i] { f->EscolheItem1(i); }); });
    connect(c.combo2, &QComboBox::activated, this, [this, f](int i) { executa([f, i] { f->EscolheItem2(i); }); });
    connect(c.todos, &QCheckBox::clicked, this, [this, f](bool marcado) { executa([f, marcado] { f->TodosClick(marcado); }); });
    m_faixas.push_back(std::move(c));
}

void FiltroRelatorioDialog::constroiProduto()
{
    m_produto = grupo(this, QStringLiteral("Grupo"), QStringLiteral(" Produto "));
    auto *g = new QGridLayout(m_produto);
    m_codigo = codigo(m_produto, QStringLiteral("w_Codigo"));
    m_comboProduto = lista(m_produto, QStringLiteral("w_CodInicial"), 30);
    m_todosProdutos = caixa(m_produto, QStringLiteral("CheckBox4"), QStringLiteral("Todos"));
    g->addWidget(new QLabel(QStringLiteral("Codigo"), m_produto), 0, 0);
    g->addWidget(m_codigo, 0, 1);
    g->addWidget(m_comboProduto, 0, 2);
    g->addWidget(m_todosProdutos, 1, 0, 1, 3);
    g->setColumnStretch(2, 1);
    m_area->addWidget(m_produto);
    connect(m_codigo, &QLineEdit::editingFinished, this,
            [this] { executa([this] { m_logica.w_CodigoExit(m_codigo->text()); }); });
    connect(m_comboProduto, &QComboBox::activated, this,
            [this](int i) { executa([this, i] { m_logica.w_CodInicialClick(i); }); });
    connect(m_todosProdutos, &QCheckBox::clicked, this,
            [this](bool marcado) { executa([this, marcado] { m_logica.CheckBox4Click(marcado); }); });
}

void FiltroRelatorioDialog::constroiOpcoes()
{
    m_opcoes = grupo(this, QStringLiteral("w_Outras"), QStringLiteral(" Outras Opções"));
    auto *g = new QHBoxLayout(m_opcoes);
    m_zebra = caixa(m_opcoes, QStringLiteral("w_Zebra"), QStringLiteral("Zebrado"));
    m_resumo = caixa(m_opcoes, QStringLiteral("w_Resumo"), QStringLiteral("Resumo"));
    g->addWidget(m_zebra);
    g->addWidget(m_resumo);
    // constroiCaixas() counts on this stretch being the last item when it inserts further boxes
    // before it.
    g->addStretch();
    m_area->addWidget(m_opcoes);
    // Only the value is stored; no handler runs and no refresh follows.
    connect(m_zebra, &QCheckBox::clicked, this, [this](bool marcado) { m_logica.w_Zebra = marcado; });
    connect(m_resumo, &QCheckBox::clicked, this,
            [this](bool marcado) { executa([this, marcado] { m_logica.w_ResumoClick(marcado); }); });
}

void FiltroRelatorioDialog::constroiCaixas()
{
    for (const auto &c : m_logica.caixas()) {
        // A box whose group this dialog did not build, such as "Grupo" when the logic has
        // GrupoProprio, gets no control.
        auto *g = findChild<QGroupBox *>(c->grupo);
        if (!g)
            continue;
        auto *cb = caixa(g, c->nome, c->caption);
        // A grid gets a new last row across all its columns: the product group, with rows 0 and 1
        // and three columns, takes the box at row 2 spanning 3. In the options row, which holds
        // two boxes and a stretch, the count is 3 and the box goes in at 2, before the stretch. A
        // vertical layout takes it at the end.
        if (auto *grade = qobject_cast<QGridLayout *>(g->layout()))
            grade->addWidget(cb, grade->rowCount(), 0, 1, grade->columnCount() ? grade->columnCount() : 1);
        else if (auto *caixaLayout = qobject_cast<QBoxLayout *>(g->layout()))
            caixaLayout->insertWidget(caixaLayout->count() - (qobject_cast<QHBoxLayout *>(caixaLayout) ? 1 : 0), cb);
        // The name is copied into the connection, and CaixaClick() uses it to tell which box was
        // clicked.
        const QString nome = c->nome;
        connect(cb, &QCheckBox::clicked, this,
                [this, nome](bool marcado) { executa([this, nome, marcado] { m_logica.CaixaClick(nome, marcado); }); });
        m_caixas.push_back(cb);
    }
}

void FiltroRelatorioDialog::preencheCombo(QComboBox *combo, std::vector<ItemLookup> &cache,
                                          const std::vector<ItemLookup> &itens, int indice)
{
    // Rows are rebuilt only when they differ from those last shown, since atualiza() runs after
    // each handler. The cache must belong to this combo alone; sharing one between two lists would
    // leave the second unfilled.
    if (cache != itens) {
        combo->clear();
        for (const ItemLookup &i : itens)
            combo->addItem(i.nome, i.chave);
        cache = itens;
    }
    // Set on each call because clear() loses the choice and the logic may pick another row of the
    // same list. An index of -1 shows no row chosen.
    combo->setCurrentIndex(indice);
}

FiltroRelatorioDialog::EscolhaCodigo &FiltroRelatorioDialog::adicionaEscolhaCodigo(const QString &titulo,
                                                                                 const QString &nomeCodigo,
                                                                                 const QString &nomeLista,
                                                                                 const QString &nomeTodos,
                                                                                 const QString &captionTodos)
{
    // Held through a unique_ptr so that the reference returned stays valid when a later pick makes
    // m_escolhas reallocate.
    auto e = std::make_unique<EscolhaCodigo>();
    e->grupo = new QGroupBox(titulo, this);
    auto *h = new QHBoxLayout(e->grupo);
    e->codigo = codigo(e->grupo, nomeCodigo);
    e->lista = lista(e->grupo, nomeLista, 24);
    e->todos = caixa(e->grupo, nomeTodos, captionTodos);
    h->addWidget(e->codigo);
    h->addWidget(e->lista, 1);
    h->addWidget(e->todos);
    m_area->addWidget(e->grupo);
    m_escolhas.push_back(std::move(e));
    return *m_escolhas.back();
}

void FiltroRelatorioDialog::mostraEscolha(EscolhaCodigo &e, const std::vector<ItemLookup> &itens,
                                          const QString &codigo, bool todos)
{
    int indice = -1;
    bool ok = false;
    // Codes are compared as numbers, so " 007 " finds the row with key 7. An empty or non-numeric
    // code leaves ok false, the loop does not start, and no row is chosen.
    const qlonglong chave = codigo.trimmed().toLongLong(&ok);
    for (size_t i = 0; ok && i < itens.size(); ++i)
        if (itens[i].chave.toLongLong() == chave) {
            indice = int(i);
            break;
        }
    preencheCombo(e.lista, e.itens, itens, indice);
    e.codigo->setText(codigo);
    e.codigo->setEnabled(!todos);
    e.lista->setEnabled(!todos);
    e.todos->setChecked(todos);
}

void FiltroRelatorioDialog::atualiza()
{
    if (m_destruindo)
        return;
    // Only the date edits report changes made here; the other controls report the user's.
    m_atualizando = true;
    const FiltroRelatorio &l = m_logica;

    // An empty Caption keeps the title the window already has.
    if (!l.Caption.isEmpty())
        setWindowTitle(l.Caption);
    m_periodo->setVisible(l.w_DatasVisivel);
    m_periodo->setTitle(l.w_DatasCaption);
    // The counts are compared first, so the loop can index both lists with the same i. An
    // unchanged list is not rebuilt.
    if (m_intervalo->count() != l.w_IntervaloItens.size()
        || [&] {
               for (int i = 0; i < m_intervalo->count(); ++i)
                   if (m_intervalo->itemText(i) != l.w_IntervaloItens[i])
                       return true;
               return false;
           }()) {
        m_intervalo->clear();
        m_intervalo->addItems(l.w_IntervaloItens);
    }
    m_intervalo->setCurrentIndex(l.w_Intervalo);
    // These two calls emit dateChanged when the date differs, which is what m_atualizando is set
    // for.
    m_data1->setDate(l.w_Data1);
    m_data2->setDate(l.w_Data2);
    for (QWidget *w : {static_cast<QWidget *>(m_data1), static_cast<QWidget *>(m_data2), m_rotuloDe, m_rotuloAte})
        w->setVisible(l.w_DatasEditVisiveis);

    m_estoque->setVisible(l.GrupoUnidadeEstoqueVisivel);
    preencheCombo(m_comboEstoque, m_itensEstoque, l.itensEstoque(), l.indiceEstoque());
    m_comboEstoque->setEnabled(!l.w_TodosEstoques);
    m_todosEstoques->setChecked(l.w_TodosEstoques);
    m_todosEstoques->setVisible(l.w_TodosEstoquesVisivel);
    m_todosEstoques->setText(l.w_TodosEstoquesCaption);

    // Both lists of a range show the same rows, but each has its own cache and its own chosen
    // index.
    for (ControlesFaixa &c : m_faixas) {
        const FaixaFiltro &f = *c.faixa;
        c.grupo->setVisible(f.visivel);
        preencheCombo(c.combo1, c.itens1, f.itens(), f.indice1());
        preencheCombo(c.combo2, c.itens2, f.itens(), f.indice2());
        c.edit1->setText(f.codigo1);
        c.edit2->setText(f.codigo2);
        c.todos->setChecked(f.Todos);
        c.todos->setVisible(f.comTodos());
        for (QWidget *w : {static_cast<QWidget *>(c.edit1), static_cast<QWidget *>(c.edit2),
                           static_cast<QWidget *>(c.combo1), static_cast<QWidget *>(c.combo2)})
            w->setEnabled(f.habilitada());
    }

    // Null when the logic asked for no common product group.
    if (m_produto) {
        m_produto->setVisible(l.GrupoVisivel);
        preencheCombo(m_comboProduto, m_itensProduto, l.itensProduto(), l.indiceProduto());
        m_codigo->setText(l.w_Codigo);
        m_todosProdutos->setChecked(l.CheckBox4);
        m_codigo->setEnabled(l.produtoHabilitado());
        m_comboProduto->setEnabled(l.produtoHabilitado());
    }

    m_opcoes->setVisible(l.w_OutrasVisivel);
    m_zebra->setChecked(l.w_Zebra);
    m_zebra->setText(l.w_ZebraCaption);
    m_zebra->setVisible(l.w_ZebraVisivel);
    m_zebra->setEnabled(l.w_ZebraHabilitado());
    m_resumo->setChecked(l.w_Resumo);
    m_resumo->setVisible(l.w_ResumoVisivel);
    // Each box is matched to the logic's entry by object name; one the logic no longer lists keeps
    // its last look.
    for (QCheckBox *cb : m_caixas)
        if (const CaixaFiltro *c = l.caixa(cb->objectName())) {
            cb->setText(c->caption);
            cb->setChecked(c->marcado);
            cb->setVisible(c->visivel);
            cb->setEnabled(c->habilitado);
        }
    // Runs after the common controls and before the resize below, so what a derived dialog shows
    // or hides counts towards the new size.
    atualizaProprios();
    m_atualizando = false;
    // a box the activation shows or fills widens the open dialog rather than being cut
    if (isVisible()) {
        // The layout has to take in the boxes just shown or hidden before sizeHint() is read.
        layout()->activate();
        // The open window can grow here but not shrink, except to fit the screen: at 500 x 400
        // with a hint of 620 x 380 it becomes 620 x 400.
        QSize tamanho = size().expandedTo(sizeHint());
        if (const QScreen *tela = screen())
            tamanho = tamanho.boundedTo(tela->availableGeometry().size());
        if (tamanho != size())
            resize(tamanho);
    }
}

void FiltroRelatorioDialog::executa(const std::function<void()> &acao)
{
    if (m_destruindo)
        return;
    const bool falhou = !protege(acao);
    // Failures of ordinary clicks do not set the flag, so the activation after their error box
    // runs FormActivate() as usual.
    if (falhou && m_ativando)
        m_pulaAtivacao = true;
    // Refreshes after a failure too, so the controls show what the logic really holds and not the
    // entry it did not accept.
    atualiza();
}

bool FiltroRelatorioDialog::event(QEvent *e)
{
    // A message box opened by FormActivate() can activate this window again when it closes;
    // m_ativando keeps that from starting a nested run.
    if (e->type() == QEvent::WindowActivate && !m_ativando) {
        if (m_pulaAtivacao) {
            // The skip is used up by one activation, and the next one runs normally.
            m_pulaAtivacao = false;
        } else {
            m_ativando = true;
            executa([this] { m_logica.FormActivate(); });
            m_ativando = false;
        }
    }
    return QDialog::event(e);
}

void FiltroRelatorioDialog::cabeEmAltura(int alturaDisponivel)
{
    // The window manager's frame is known once it has shown the window; until then twice the
    // style's title bar stands for a title bar and its borders.
    const int moldura = std::max(frameGeometry().height() - height(),
                                 2 * style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this));
    const QMargins margens = layout()->contentsMargins();
    // A layout can report its spacing as -1 when the style sets no single value, so negatives
    // count as 0.
    const int botoes = std::max(0, layout()->spacing()) + m_botoes->sizeHint().height();
    // Brings the column's hints up to date with the groups visible now.
    m_rolagem->widget()->layout()->activate();
    // With 1040 available, a frame of 48, margins of 9 and 9, spacing of 6 and buttons 25 tall,
    // the column may take 1040 - 48 - 18 - 31 = 943. The result stops at 0 on a very small screen.
    m_rolagem->setAlturaMaxima(std::max(0, alturaDisponivel - moldura - margens.top() - margens.bottom() - botoes));
}

void FiltroRelatorioDialog::setVisible(bool visible)
{
    // Sizing is done only on the way from hidden to visible; a repeated show leaves the user's
    // size alone.
    if (visible && !isVisible()) {
        // The screen is taken from the parent's window, since the dialog itself has not been
        // placed yet.
        const QWidget *dono = parentWidget() ? parentWidget()->window() : this;
        // A filter of few controls would open narrower than its caption, which the window
        // manager then cuts ("Relatório de Ponto de Pedido" read "Relatório de Pon..."); the
        // minimum widens a narrower dialog itself.
        int largura = larguraDoTitulo(*this);
        if (const QScreen *tela = dono->screen()) {
            cabeEmAltura(tela->availableGeometry().height());
            largura = std::min(largura, tela->availableGeometry().width());
        }
        // Computed afresh at each showing, so a shorter caption lowers the minimum an earlier one
        // had set. It must precede the size calculation below, which includes minimumSize().
        setMinimumWidth(largura);
        // Each showing takes the size its boxes ask now, whatever report the dialog showed
        // before: a dialog kept at an earlier report's width cut this one's dates and lists.
        layout()->activate();
        // A hint of 320 x 410 with a caption needing 450 gives 450 x 410, then cut to the screen
        // if larger.
        QSize tamanho = sizeHint().expandedTo(minimumSizeHint()).expandedTo(minimumSize());
        if (const QScreen *tela = dono->screen())
            tamanho = tamanho.boundedTo(tela->availableGeometry().size());
        resize(tamanho);
    }
    // Called last, so the window appears with its final size.
    QDialog::setVisible(visible);
}

void FiltroRelatorioDialog::mostraFoco()
{
    // A focused control in the button bar is outside the column and needs no scrolling.
    if (QWidget *foco = focusWidget(); foco && m_rolagem->widget()->isAncestorOf(foco))
        m_rolagem->ensureWidgetVisible(foco);
}

void FiltroRelatorioDialog::showEvent(QShowEvent *event)
{
    // Done at showing time because derived dialogs add controls after the base constructor has
    // run. Showing again does not double the filter, as Qt moves one already installed. The
    // window() test leaves out popups such as a calendar, which handle their own keys.
    for (QWidget *w : findChildren<QWidget *>())
        if (w->window() == this)
            w->installEventFilter(this);
    QDialog::showEvent(event);
}

bool FiltroRelatorioDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(event);
        // Ctrl+Enter and Alt+Enter pass through to the control, while Shift+Enter moves forward
        // like plain Enter. The buttons are filtered as well, so Enter on one moves on and Space
        // is the key that presses it.
        if (m_enterComoTab && (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter)
            && !(tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            // Moving the focus makes a code box emit editingFinished, so its handler runs although
            // the box itself does not receive the key.
            focusNextChild();
            mostraFoco();
            return true;
        }
        if (tecla->key() == Qt::Key_F1 && watched == m_codigo) {
            if (const auto &consulta = consultaProduto()) {
                // Through executa(), an error in the lookup is handled like that of any handler,
                // and the refresh then shows the chosen code. A cancelled lookup returns nothing
                // and the code stays as it was.
                executa([this, &consulta] {
                    if (const std::optional<int> escolhido = consulta(this)) {
                        m_logica.w_Codigo = QString::number(*escolhido);
                    }
                });
            }
            // F1 in the code box is consumed even when no lookup is installed.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
