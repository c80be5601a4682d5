/*
 * Builds the company data window and keeps its widgets in step with the single logic object,
 * TEmpresa. Text fields, check boxes and dates go through a FieldBinder to the Empresa dataset,
 * while the combo boxes, radio buttons and logo are read from and written to the row by hand.
 * Toolbar clicks flush pending input and run a TEmpresa command; signals from the logic and the
 * dataset come back to refresh buttons, combos and logo. The constructor depends on order: logic,
 * binder, pages, connections, colours, then FormActivate. Tab numbers matter, because the
 * tab-change handlers choose their work by index.
 */
#include "shell/TEmpresaWindow.h"

#include "base/ControleDeErro.h"
#include "base/Prompter.h"
#include "base/SilentAbort.h"
#include "core/ServicosExternos.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "shell/TEmpresa.h"
#include "shell/TEmpresaParametrosWindow.h"
#include "ui/AcessoTela.h"
#include "ui/CoresTela.h"
#include "ui/DBGrid.h"
#include "ui/FieldBinder.h"
#include "ui/FuncoesTela.h"
#include "ui/LookupProvider.h"

#include <QApplication>
#include <QBuffer>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

// Optional hooks through which other code supplies the Imagens and Arquivo Digital pages. The two
// creators are read once, in the constructor, so they must be set before the window is built;
// abreFrameImagens is looked up on each entry to the Imagens tab. An empty hook is tolerated.
std::function<QWidget *(QWidget *)> TEmpresaWindow::criaFrameImagens;
std::function<void(QWidget *, const QString &)> TEmpresaWindow::abreFrameImagens;
std::function<QWidget *(QWidget *)> TEmpresaWindow::criaFrameArquivo;

namespace {

QColor qcor(const Cor &c)
{
    return QColor(c.red(), c.green(), c.blue());
}

// Tabs filled with a colour each, white text (black where asked).
class AbasColoridas : public QTabBar {
public:
    // The colour list must not be empty, since painting takes the tab index modulo its size.
    // textoPreto is the index of the tab written in black; -1 matches no tab.
    AbasColoridas(std::vector<QColor> cores, int textoPreto, QWidget *parent)
        : QTabBar(parent), m_cores(std::move(cores)), m_textoPreto(textoPreto)
    {
    }

protected:
    // Replaces the base painting entirely, so nothing of the style's own tab drawing appears.
    // Colours go by position and repeat: with four colours, a fifth tab (index 4) would get colour
    // 4 % 4 = 0.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        for (int i = 0; i < count(); ++i) {
            const QRect r = tabRect(i);
            p.fillRect(r, m_cores.at(size_t(i) % m_cores.size()));
            // The current tab is marked only by this white outline, inset by one pixel so that the
            // 2-pixel pen stays within the tab.
            if (i == currentIndex()) {
                p.setPen(QPen(Qt::white, 2));
                p.drawRect(r.adjusted(1, 1, -1, -1));
            }
            p.setPen(i == m_textoPreto ? Qt::black : Qt::white);
            p.drawText(r.adjusted(5, 3, -2, 0), Qt::AlignLeft | Qt::AlignTop, tabText(i));
        }
    }

private:
    std::vector<QColor> m_cores;
    int m_textoPreto;
};

class AbasEmpresa : public QTabWidget {
public:
    AbasEmpresa(std::vector<QColor> cores, int textoPreto, QWidget *parent) : QTabWidget(parent)
    {
        // QTabWidget requires its tab bar to be replaced before a page is added; doing it in the
        // constructor guarantees that order.
        setTabBar(new AbasColoridas(std::move(cores), textoPreto, this));
    }
};

// Takes a colour with blue in the high byte and red in the low one: 0x0080FF is blue 00, green 80,
// red FF, an orange.
QColor bgr(quint32 v)
{
    return qcor(Cor::deBGR(v));
}

// The member pointer selects which colour of CoresTela to read, so one function serves the four
// screen colours. When coresTela() holds no value, the default given by the caller is used.
Cor corDoPrograma(Cor CoresTela::*campo, Cor padrao)
{
    if (const std::optional<CoresTela> cores = coresTela())
        return *cores.*campo;
    return padrao;
}

} // namespace

TEmpresaWindow::TEmpresaWindow(QWidget *parent) : QWidget(parent)
{
    // The permission test comes before any child is created. The throw leaves the constructor
    // unfinished, so this class's destructor does not run and its pointers are never touched.
    if (!PermiteAbrirTela(TEmpresa::programa()))
        throw SilentAbort();
    setObjectName(QStringLiteral("Empresa"));
    setWindowTitle(QStringLiteral("Dados da Empresa"));
    // Created before everything else because the binder, the pages and the slots below all reach
    // their data through it.
    m_logica = new TEmpresa(this);
    m_binder = new FieldBinder(m_logica->Empresa, this);
    // With auto-edit off, an edit is meant to begin with the Editar command. Several handlers
    // below that write to the row by themselves therefore test isEditing() first.
    m_binder->setAutoEdit(false);

    // Top bar: the legal name, the images button and the help button.
    m_topo = new QWidget(this);
    m_topo->setAutoFillBackground(true);
    auto *topo = new QHBoxLayout(m_topo);
    auto *rotulo = new QLabel(QStringLiteral("Empresa"), m_topo);
    rotulo->setStyleSheet(QStringLiteral("color: white; font-weight: bold"));
    topo->addWidget(rotulo);
    QLineEdit *razao = linha(QStringLiteral("RAZAOSOCIAL"), 360);
    // linha() makes the window the parent. Moving the field under the top bar means it is deleted
    // with m_topo, ahead of the logic whose dataset it is bound to.
    razao->setParent(m_topo);
    topo->addWidget(razao);
    topo->addStretch();
    auto *temImagem = new QToolButton(m_topo);
    temImagem->setText(QStringLiteral("Imagens"));
    temImagem->setToolTip(QStringLiteral("Tem Imagem Vinculada"));
    topo->addWidget(temImagem);
    auto *ajuda = new QToolButton(m_topo);
    ajuda->setText(QStringLiteral("?"));
    ajuda->setToolTip(QStringLiteral("Ajuda do Sistema"));
    // The filter catches a double click on this button, which cancels the edit. It recognises the
    // button by the object name set on the next line, so the two must stay together.
    ajuda->installEventFilter(this);
    ajuda->setObjectName(QStringLiteral("Ajuda"));
    topo->addWidget(ajuda);
    connect(ajuda, &QToolButton::clicked, this, [] { protege([] { AjudaOnline(QStringLiteral("1")); }); });

    // Outer tabs, by index: 0 registration, 1 parameters, 2 images, 3 digital file. mudouAba() and
    // the Imagens button use these numbers, so a new or moved tab has to be reflected there. The 2
    // passed here gives the images tab black text.
    m_abas = new AbasEmpresa({bgr(0x008000), bgr(0x000000), bgr(0x0080FF), bgr(0x800080)}, 2, this);
    auto *cadastro = new QWidget(m_abas);
    // No tab has black text here (-1). The third page added, Dados Contábeis, must keep index 2,
    // the one mudouAbaCadastro() looks for.
    m_abasCadastro = new AbasEmpresa({bgr(0x005300), bgr(0x008000), bgr(0x00AE00), bgr(0x00DD00)}, -1, cadastro);
    m_abasCadastro->addTab(criaBasico(), QStringLiteral("Basico"));
    m_abasCadastro->addTab(criaInternet(), QStringLiteral("Internet e Outras Configurações"));
    m_abasCadastro->addTab(criaContabeis(), QStringLiteral("Dados Contábeis"));
    m_abasCadastro->addTab(criaMensagens(), QStringLiteral("Mensagens"));

    // Toolbar of the company row: edit, save, cancel, previous, next.
    auto *barra = new QHBoxLayout;
    // One entry per command. The button is stored under its command value, not under its place in
    // this table, so the table's order only decides the order on screen.
    const struct {
        TEmpresa::Comando comando;
        const char *texto;
        const char *tecla;
        const char *figura;
    } comandos[] = {
        {TEmpresa::Editar, "Editar", "Ctrl+E", "alterar.bmp"},
        {TEmpresa::Salvar, "Gravar", "Ctrl+G", "gravar.bmp"},
        {TEmpresa::Cancelar, "Cancelar", "Esc", "cancelar.bmp"},
        {TEmpresa::Anterior, "-", "", nullptr},
        {TEmpresa::Proximo, "+", "", nullptr},
    };
    for (const auto &c : comandos) {
        auto *b = new QToolButton(cadastro);
        b->setText(QString::fromUtf8(c.texto));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // The icon is optional: an entry without a figure, or whose figure does not exist, shows
        // just its text.
        if (c.figura && ExisteFigura(QString::fromLatin1(c.figura)))
            b->setIcon(QIcon(CaminhoFigura(QString::fromLatin1(c.figura))));
        // An empty key string has a zero first character, so the previous and next buttons get no
        // shortcut.
        if (*c.tecla)
            b->setShortcut(QKeySequence(QString::fromLatin1(c.tecla)));
        // Copied to a local so that the slot captures the value. The table is a local of the
        // constructor and is gone by the time a button is clicked.
        const TEmpresa::Comando comando = c.comando;
        connect(b, &QToolButton::clicked, this, [this, comando] {
            protege([&] {
                // Cancel drops what was typed, refused or not: nothing is written first.
                if (comando != TEmpresa::Cancelar)
                    m_binder->updateRecord();
                m_logica->executa(comando);
            });
        });
        barra->addWidget(b);
        m_botoes[comando] = b;
    }
    barra->addStretch();
    auto *lc = new QVBoxLayout(cadastro);
    lc->addWidget(m_abasCadastro);
    lc->addLayout(barra);

    m_abas->addTab(cadastro, QStringLiteral("Cadastro da Empresa"));
    // The parameters page works on the same logic object as this window, received by reference, so
    // the logic has to outlive it; the destructor deletes m_abas first.
    m_parametros = new TEmpresaParametrosWindow(*m_logica, m_abas);
    m_abas->addTab(m_parametros, QStringLiteral("Parâmetros"));
    // Without a hook a blank widget takes the place of the page, which keeps the tab indices
    // unchanged.
    m_frameImagens = criaFrameImagens ? criaFrameImagens(m_abas) : new QWidget(m_abas);
    m_abas->addTab(m_frameImagens, QStringLiteral("Imagens"));
    m_frameArquivo = criaFrameArquivo ? criaFrameArquivo(m_abas) : new QWidget(m_abas);
    m_abas->addTab(m_frameArquivo, QStringLiteral("Arquivo Digital"));
    connect(temImagem, &QToolButton::clicked, this, [this] { m_abas->setCurrentIndex(2); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_topo);
    layout->addWidget(m_abas);

    // Connected only after the pages are in. Adding the first tab to a QTabWidget selects it and
    // emits currentChanged, which would otherwise run mudouAba() before the frames and the
    // parameters page exist.
    connect(m_abas, &QTabWidget::currentChanged, this, [this](int i) { protege([&] { mudouAba(i); }); });
    connect(m_abasCadastro, &QTabWidget::currentChanged, this,
            [this](int i) { protege([&] { mudouAbaCadastro(i); }); });
    connect(m_logica, &TEmpresa::estadoMudou, this, [this] { atualizaEstado(); });
    // The combos made by escolha() and the logo are not bound through the binder, so they have to
    // be reloaded when the current row changes or the dataset is reset.
    connect(&m_logica->Empresa, &Dataset::currentRowChanged, this, [this] { atualizaEscolhas(); });
    connect(&m_logica->Empresa, &Dataset::reset, this, [this] { atualizaEscolhas(); });
    aplicaCores();
    m_abas->setCurrentIndex(0);
    m_abasCadastro->setCurrentIndex(0);
    // Runs once the connections are in place, so that signals raised by loading the data already
    // reach the widgets. The call after it sets the buttons even if no estadoMudou was emitted.
    m_logica->FormActivate();
    atualizaEstado();
}

// The widgets bound to the logic's datasets go before the logic, which is the first child.
TEmpresaWindow::~TEmpresaWindow()
{
    delete m_abas;
    delete m_topo;
}

QToolButton *TEmpresaWindow::botao(int comando) const
{
    // Commands number 0 to 4, one slot of m_botoes each. A value outside that range gives nullptr,
    // which the caller must expect.
    return comando >= 0 && comando < 5 ? m_botoes[comando] : nullptr;
}

// Creates a line edit bound to one column of Empresa. The column name doubles as the object name,
// which the colour picker later reads back as the field name. A width of 0 or less leaves the
// minimum width alone. The window is only a provisional parent: the layout that receives the edit
// reparents it to its page.
QLineEdit *TEmpresaWindow::linha(const QString &campo, int largura, const QString &mascara)
{
    auto *e = new QLineEdit(this);
    e->setObjectName(campo);
    // The mask is installed before binding, so the edit already has its format when the binder
    // takes it over. In these masks 9 demands a digit, and the character after the semicolon is
    // shown in empty positions.
    if (!mascara.isEmpty())
        e->setInputMask(mascara);
    if (largura > 0)
        e->setMinimumWidth(largura);
    m_binder->bind(e, campo);
    return e;
}

// Creates a combo box synchronised by hand, because the text shown and the value stored may
// differ. On the way to the row, grava converts the shown text to the stored value; on the way
// back, atualizaEscolhas() looks for the item that begins with the stored value. itens must
// therefore be worded so that the stored value is a prefix of the right item.
QComboBox *TEmpresaWindow::escolha(const QString &campo, const QStringList &itens, bool editavel,
                                   std::function<QString(const QString &)> grava)
{
    auto *c = new QComboBox(this);
    c->setObjectName(campo);
    c->addItems(itens);
    c->setEditable(editavel);
    auto escreve = [this, c, campo, grava] {
        protege([&] {
            Dataset &ds = m_logica->Empresa;
            // Outside an edit the choice is refused: the combos are reloaded from the row, which
            // puts the previous value back on screen.
            if (!ds.isEditing()) {
                atualizaEscolhas();
                return;
            }
            const QString valor = grava(c->currentText());
            // An empty result is stored as null and not as an empty string.
            ds.fieldByName(campo).setValue(valor.isEmpty() ? QVariant() : QVariant(valor));
        });
    };
    // activated is emitted for user choices only. The setCurrentIndex() calls in
    // atualizaEscolhas() do not raise it, so a refresh never writes to the row.
    connect(c, &QComboBox::activated, this, escreve);
    if (editavel) {
        connect(c->lineEdit(), &QLineEdit::editingFinished, this, escreve);
        // Typed text is written at once (in capitals): a toolbar button takes no focus, so
        // the box may never be left before a save.
        connect(c->lineEdit(), &QLineEdit::textEdited, this, [c, escreve](const QString &t) {
            // setText() does not emit textEdited, so replacing the text with its capitals does not
            // call this slot again.
            if (t != t.toUpper())
                c->lineEdit()->setText(t.toUpper());
            escreve();
        });
    }
    // Registers the combo for atualizaEscolhas(); without this entry it would not follow the
    // current row.
    m_escolhas.emplace_back(c, campo);
    return c;
}

// Reloads each registered combo and the logo from the current row. It runs on row changes, on
// resets, on activation and when a choice is refused outside an edit.
void TEmpresaWindow::atualizaEscolhas()
{
    Dataset &ds = m_logica->Empresa;
    for (auto &[c, campo] : m_escolhas) {
        // With the dataset closed or empty the value is an empty string, which selects nothing.
        const QString valor = ds.active() && !ds.isEmpty() ? ds.fieldByName(campo).asString() : QString();
        int indice = -1;
        // The first item beginning with the stored value wins, ignoring case: for "N" in the list
        // Sim, Não, index 0 fails and index 1 is chosen. An empty value has to skip the loop,
        // because every string starts with an empty one and item 0 would be selected.
        for (int i = 0; i < c->count() && !valor.isEmpty(); ++i)
            if (c->itemText(i).startsWith(valor, Qt::CaseInsensitive)) {
                indice = i;
                break;
            }
        c->setCurrentIndex(indice);
        // An editable combo still shows a stored value that matches no item. This must follow
        // setCurrentIndex(-1), which clears the edit text.
        if (c->isEditable() && indice < 0)
            c->setEditText(valor);
    }
    mostraLogo();
}

// Builds the Basico page. It is returned without a parent, and the addTab() in the constructor
// takes ownership. Fields made by linha() and escolha() are already connected to the row on
// return, so nothing more needs wiring by the caller.
QWidget *TEmpresaWindow::criaBasico()
{
    auto *pagina = new QWidget;
    auto *grade = new QGridLayout(pagina);

    auto *gerais = new QGroupBox(QStringLiteral(" Dados Gerais "), pagina);
    auto *fg = new QFormLayout(gerais);
    auto *cep = new QHBoxLayout;
    cep->addWidget(linha(QStringLiteral("CEP"), 0, QStringLiteral("99.999-999;_")));
    auto *pesquisaCep = new QToolButton(gerais);
    pesquisaCep->setText(QStringLiteral("..."));
    pesquisaCep->setToolTip(QStringLiteral("Pesquisar CEP na Internet"));
    connect(pesquisaCep, &QToolButton::clicked, this, [] {
        protege([] { AbreEnderecoNoSistema(QStringLiteral("https://www2.correios.com.br/servicos/cep/cep_default.cfm")); });
    });
    cep->addWidget(pesquisaCep);
    fg->addRow(QStringLiteral("C.E.P."), cep);
    fg->addRow(QStringLiteral("UF"), escolha(QStringLiteral("UF"), TEmpresa::UFs(), true, &TEmpresa::SiglaUF));
    fg->addRow(QStringLiteral("Cidade"), linha(QStringLiteral("CIDADE")));
    fg->addRow(QStringLiteral("Bairro"), linha(QStringLiteral("BAIRRO")));
    fg->addRow(QStringLiteral("Endereço"), linha(QStringLiteral("ENDERECO")));
    fg->addRow(QStringLiteral("Número"), linha(QStringLiteral("NUMERO")));
    fg->addRow(QStringLiteral("Telefone"), linha(QStringLiteral("TELEFONE"), 0, QStringLiteral("(99) 99999-9999;_")));
    fg->addRow(QStringLiteral("Fax e/ou WhatsAPP"), linha(QStringLiteral("FAX"), 0, QStringLiteral("(99) 99999-9999;_")));
    fg->addRow(QStringLiteral("Insc. Est."), linha(QStringLiteral("IE")));
    fg->addRow(QStringLiteral("NIRE"), linha(QStringLiteral("NIRE")));
    fg->addRow(QStringLiteral("Órgão"), linha(QStringLiteral("ORGCOMP")));
    fg->addRow(QStringLiteral("Inscrição Municipal"), linha(QStringLiteral("IM")));
    fg->addRow(QStringLiteral("Apelido"), linha(QStringLiteral("APELIDO")));
    fg->addRow(QStringLiteral("CNPJ(MF)"), linha(QStringLiteral("CNPJ"), 0, QStringLiteral("99.999.999/9999-99;_")));
    fg->addRow(QStringLiteral("CNES"), linha(QStringLiteral("CNES")));
    grade->addWidget(gerais, 0, 0, 2, 1);

    auto *integracoes = new QGroupBox(QStringLiteral("Dados para Integrações "), pagina);
    auto *fi = new QFormLayout(integracoes);
    QLineEdit *ibge = linha(QStringLiteral("CIDADEIBGE"));
    // Limited to the widget, so F1 opens the search only while this field has the focus; other
    // fields can give the same key another meaning.
    auto *f1Ibge = new QShortcut(QKeySequence(Qt::Key_F1), ibge, nullptr, nullptr, Qt::WidgetShortcut);
    connect(f1Ibge, &QShortcut::activated, this, [this] {
        protege([&] {
            // Outside an edit the search is not even opened.
            if (!m_logica->Empresa.isEditing())
                return;
            LookupRequest r{QStringLiteral("LocalizarIBGEMun"), {}, {}, {}, {}};
            // choose() returns an optional: without a choice the column keeps its value.
            if (auto codigo = LookupProvider::current().choose(this, r))
                m_logica->Empresa.fieldByName("CIDADEIBGE").setValue(*codigo);
        });
    });
    fi->addRow(QStringLiteral("IBGE"), ibge);
    auto *logradouro = new QHBoxLayout;
    logradouro->addWidget(linha(QStringLiteral("LOGRADOURO"), 40));
    auto *descricoes = new QComboBox(integracoes);
    descricoes->setObjectName(QStringLiteral("LogradouroDescricao"));
    // Rebuilds the list at each reset of Logradouro, with the description as the visible text and
    // the code as the item's data. A closed dataset leaves the list empty.
    connect(&m_logica->Logradouro, &Dataset::reset, descricoes, [this, descricoes] {
        descricoes->clear();
        Dataset &l = m_logica->Logradouro;
        if (!l.active())
            return;
        for (int i = 0; i < l.recordCount(); ++i)
            descricoes->addItem(l.valueAt(i, l.fieldByName("DESCRICAO")).toString(),
                                l.valueAt(i, l.fieldByName("CODIGO")));
    });
    // Selects the description that belongs to the code in the row. Both codes are trimmed, so
    // padding blanks do not prevent a match. No code, or one absent from the list, leaves the box
    // without a selection.
    auto mostraDescricao = [this, descricoes] {
        const Dataset &ds = m_logica->Empresa;
        const QString codigo = ds.active() && !ds.isEmpty() ? ds.fieldByName("LOGRADOURO").asString() : QString();
        int indice = -1;
        for (int i = 0; i < descricoes->count() && !codigo.isEmpty(); ++i)
            if (descricoes->itemData(i).toString().trimmed() == codigo.trimmed())
                indice = i;
        descricoes->setCurrentIndex(indice);
    };
    // This must be connected after the slot that fills the list. Qt calls slots in connection
    // order, so at a reset of Logradouro the items exist before one is selected.
    connect(&m_logica->Logradouro, &Dataset::reset, descricoes, mostraDescricao);
    connect(&m_logica->Empresa, &Dataset::currentRowChanged, descricoes, mostraDescricao);
    connect(&m_logica->Empresa, &Dataset::reset, descricoes, mostraDescricao);
    connect(&m_logica->Empresa, &Dataset::stateChanged, descricoes, mostraDescricao);
    // Raised by the user's choice only, so mostraDescricao() can move the selection without
    // writing. The code kept as item data is stored, not the description.
    connect(descricoes, &QComboBox::activated, this, [this, descricoes] {
        protege([&] {
            if (m_logica->Empresa.isEditing())
                m_logica->Empresa.fieldByName("LOGRADOURO").setValue(descricoes->currentData());
        });
    });
    logradouro->addWidget(descricoes, 1);
    fi->addRow(QStringLiteral("Logradouro"), logradouro);
    fi->addRow(QStringLiteral("ANS"), linha(QStringLiteral("ANS")));
    const QStringList simNao{QStringLiteral("Sim"), QStringLiteral("Não")};
    fi->addRow(QStringLiteral("Assinatura Prontuário"),
               escolha(QStringLiteral("ASSINATURA"), simNao, false, &TEmpresa::SimNao));
    grade->addWidget(integracoes, 0, 1);

    auto *importacao = new QGroupBox(QStringLiteral(" Importação Automatica da Farmácia de Mat/Med  e Outros"), pagina);
    auto *vi = new QVBoxLayout(importacao);
    // Column and caption of each check box. These are bound with the default values of bind(); the
    // column name is also the object name.
    const std::pair<const char *, const char *> marcas[] = {
        {"IMPORTAFAR", "Importar diretamente do Estoque para conta do Paciente"},
        {"HONOINT", "Mostrar Coluna Cobrança no Honorário de Internamento"},
        {"TIPORELHON", "Mostrar Colunas Adicionais em Honor. de Ambulatório"},
        {"INTEGRALAUDO", "Integração Ativa com o Sistema Laudo/Faturamento"},
        {"PACOTEATIVO", "Pacote Ativo?"},
        {"VERINTERNADOS", "A cada atendimento ver se Paciente esta internado"},
        {"BUSCAIMAGEM", "Mostrar Indicação de Imagens no Cadastro"},
    };
    for (const auto &[campo, texto] : marcas) {
        auto *c = new QCheckBox(QString::fromUtf8(texto), importacao);
        c->setObjectName(QString::fromLatin1(campo));
        m_binder->bind(c, QString::fromLatin1(campo));
        vi->addWidget(c);
    }
    grade->addWidget(importacao, 1, 1);

    auto *outras = new QGroupBox(QStringLiteral(" Outras Informações "), pagina);
    auto *fo = new QFormLayout(outras);
    auto *corRelatorio = new QPushButton(outras);
    corRelatorio->setObjectName(QStringLiteral("CorRelatorio"));
    auto *corListras = new QPushButton(outras);
    corListras->setObjectName(QStringLiteral("CorListras"));
    // The two report colours live in the logic as 64-bit integers in blue-green-red order, not in
    // bound fields, so the buttons are painted from there whenever the state changes and after a
    // choice.
    auto pintaBotoes = [this, corRelatorio, corListras] {
        corRelatorio->setStyleSheet(QStringLiteral("background-color: %1")
                                        .arg(qcor(Cor::deBGR(quint32(m_logica->CorRelatorio))).name()));
        corListras->setStyleSheet(QStringLiteral("background-color: %1")
                                      .arg(qcor(Cor::deBGR(quint32(m_logica->CorListras))).name()));
    };
    connect(m_logica, &TEmpresa::estadoMudou, corRelatorio, pintaBotoes);
    // alvo refers directly to the colour held by the logic, so assigning it changes that value at
    // once. An invalid colour leaves it as it was. The choice is converted back to the stored
    // order: pure red (255, 0, 0) becomes 0x0000FF, that is 255.
    auto escolheRelatorio = [this, pintaBotoes](qint64 &alvo) {
        const QColor atual = qcor(Cor::deBGR(quint32(alvo)));
        const QColor c = EscolheCor(this, atual);
        if (c.isValid())
            alvo = qint64(Cor::deRGB(c.red(), c.green(), c.blue()).bgr());
        pintaBotoes();
    };
    connect(corRelatorio, &QPushButton::clicked, this, [this, escolheRelatorio] { escolheRelatorio(m_logica->CorRelatorio); });
    connect(corListras, &QPushButton::clicked, this, [this, escolheRelatorio] { escolheRelatorio(m_logica->CorListras); });
    fo->addRow(QStringLiteral("Cor dos Relatórios"), corRelatorio);
    fo->addRow(QStringLiteral("Cor Listras"), corListras);
    const std::pair<const char *, const char *> cores[] = {
        {"CORTITULO", "Cor Titulo"},
        {"CORDBGRIDTIT", "Cor Titulo Grid"},
        {"CORDBGRID", "Cor Listras Grid"},
        {"CORSELECAO", "Cor Seleção Grid"},
    };
    for (const auto &[campo, texto] : cores) {
        QLineEdit *e = linha(QString::fromLatin1(campo));
        e->installEventFilter(this);
        // Marks the field for eventFilter(), which opens the colour picker on a double click in a
        // line edit with this property. The filter and the property are both needed.
        e->setProperty("corTexto", true);
        fo->addRow(QString::fromUtf8(texto), e);
    }
    grade->addWidget(outras, 2, 0);

    auto *logo = new QGroupBox(QStringLiteral("Logo"), pagina);
    auto *vl = new QVBoxLayout(logo);
    m_logo = new QLabel(logo);
    m_logo->setObjectName(QStringLiteral("LOGO"));
    m_logo->setMinimumSize(160, 100);
    m_logo->setFrameShape(QFrame::Box);
    m_logo->setAlignment(Qt::AlignCenter);
    // Lets a double click on the picture open the file dialog, through eventFilter() and
    // carregaLogo().
    m_logo->installEventFilter(this);
    vl->addWidget(m_logo);
    auto *bl = new QHBoxLayout;
    auto *copiar = new QPushButton(QStringLiteral("Copiar Imagem"), logo);
    auto *recortar = new QPushButton(QStringLiteral("Recortar Imagem"), logo);
    auto *colar = new QPushButton(QStringLiteral("Colar Imagem"), logo);
    connect(copiar, &QPushButton::clicked, this, [this] {
        QImage img = QImage::fromData(m_logica->Empresa.fieldByName("LOGO").asBytes());
        // An empty or undecodable column gives a null image, and the clipboard then keeps its
        // contents.
        if (!img.isNull())
            QApplication::clipboard()->setImage(img);
    });
    connect(recortar, &QPushButton::clicked, this, [this] {
        protege([&] {
            // The image is decoded before RecortaLogo() changes the row and goes to the clipboard
            // only afterwards, so if the cut throws, the clipboard is left alone.
            QImage img = QImage::fromData(m_logica->Empresa.fieldByName("LOGO").asBytes());
            m_logica->RecortaLogo();
            if (!img.isNull())
                QApplication::clipboard()->setImage(img);
            mostraLogo();
        });
    });
    connect(colar, &QPushButton::clicked, this, [this] {
        protege([&] {
            // The right to change the logo is demanded before the clipboard is read.
            m_logica->exigeDireitoLogo();
            const QImage img = QApplication::clipboard()->image();
            if (img.isNull())
                return;
            // The clipboard holds a decoded picture, so it is encoded in memory as BMP, the format
            // the file dialog of carregaLogo() also offers, and handed to the logic as bytes.
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            img.save(&buffer, "BMP");
            m_logica->CarregaLogo(bytes);
            mostraLogo();
        });
    });
    bl->addWidget(copiar);
    bl->addWidget(recortar);
    bl->addWidget(colar);
    vl->addLayout(bl);
    grade->addWidget(logo, 2, 1);

    auto *contas = new QGroupBox(QStringLiteral(" Impressão de Contas "), pagina);
    auto *fc = new QFormLayout(contas);
    fc->addRow(QStringLiteral("Imprimir nas Contas o Nome da Marca do Medicamento"),
               escolha(QStringLiteral("MARCAMED"), simNao, false, &TEmpresa::SimNao));
    fc->addRow(QStringLiteral("Imprimir nas Contas o Nome da Marca do Material-Hosp."),
               escolha(QStringLiteral("MARCAMAT"), simNao, false, &TEmpresa::SimNao));
    grade->addWidget(contas, 3, 1);

    // The scroll area takes ownership of the page and, being resizable, stretches it to the
    // available width; scroll bars appear when the groups do not fit.
    auto *rolagem = new QScrollArea;
    rolagem->setWidgetResizable(true);
    rolagem->setWidget(pagina);
    return rolagem;
}

QWidget *TEmpresaWindow::criaInternet()
{
    auto *pagina = new QWidget;
    auto *grade = new QGridLayout(pagina);
    auto *internet = new QGroupBox(QStringLiteral(" Configuração básica de Internet "), pagina);
    auto *fi = new QFormLayout(internet);
    fi->addRow(QStringLiteral("e-mail"), linha(QStringLiteral("EMAIL")));
    fi->addRow(QStringLiteral("Site da Empresa"), linha(QStringLiteral("HTML1")));
    fi->addRow(QStringLiteral("SMTP"), linha(QStringLiteral("SMTP")));
    fi->addRow(QStringLiteral("UserID"), linha(QStringLiteral("USERID")));
    QLineEdit *senha = linha(QStringLiteral("SENHASMTP"));
    // Changes only what is displayed; the field is bound to its column like the others.
    senha->setEchoMode(QLineEdit::Password);
    fi->addRow(QStringLiteral("Senha smtp"), senha);
    fi->addRow(QStringLiteral("email do setor de autorização"), linha(QStringLiteral("EMAILAUTORIZA")));
    fi->addRow(QStringLiteral("Caminho Vizualização Imagem DICOM"), linha(QStringLiteral("CAMINHODICOM")));
    fi->addRow(QStringLiteral("Site do Boletim Médico"), linha(QStringLiteral("SITEBOLETIM")));
    grade->addWidget(internet, 0, 0);

    auto *outras = new QGroupBox(QStringLiteral(" Outras Configurações "), pagina);
    auto *fo = new QFormLayout(outras);
    fo->addRow(QStringLiteral("Limite p/ Retirada de Relatório Honorário Profissional"), linha(QStringLiteral("MAXTEMPOREL")));
    fo->addRow(QStringLiteral("Nome do Diretor Médico"), linha(QStringLiteral("NOMEDIRETOR")));
    fo->addRow(QStringLiteral("CPF Diretor"), linha(QStringLiteral("CPFDIRETOR")));
    fo->addRow(QStringLiteral("Registro no Conselho Profissional"), linha(QStringLiteral("RCPDIRETOR")));
    QLineEdit *medico = linha(QStringLiteral("A_MEDICO"));
    // Shared by the F1 and Space shortcuts below. The chosen code is stored as an integer, and
    // only if the row is being edited.
    auto escolheMedico = [this] {
        protege([&] {
            LookupRequest r{QStringLiteral("Medicos"), {}, {}, {}, QStringLiteral("A_MEDICOS")};
            if (auto codigo = LookupProvider::current().choose(this, r)) {
                if (m_logica->Empresa.isEditing())
                    m_logica->Empresa.fieldByName("A_MEDICO").setAsInteger(codigo->toLongLong());
            }
        });
    };
    // Space is taken as a shortcut while this field has the focus, so it opens the search and is
    // not typed into the code.
    for (QKeySequence tecla : {QKeySequence(Qt::Key_F1), QKeySequence(Qt::Key_Space)}) {
        auto *atalho = new QShortcut(tecla, medico, nullptr, nullptr, Qt::WidgetShortcut);
        connect(atalho, &QShortcut::activated, this, escolheMedico);
    }
    fo->addRow(QStringLiteral("Codigo Profissional Empresa"), medico);
    auto *particular = new QCheckBox(QStringLiteral("Exporta Atendimento Particular para o Sistema Financeiro"), outras);
    m_binder->bind(particular, QStringLiteral("EXPCPSPARTICULAR"));
    fo->addRow(particular);
    auto *glosa = new QCheckBox(
        QStringLiteral("Coloca os Atendimentos Exportados para o Sistema Financeiro como Glosado?"), outras);
    glosa->setObjectName(QStringLiteral("EXPCPSGLOSA"));
    // Passes its own pair of values, "N" and "S", in place of the defaults used by the other check
    // boxes. The order of the two arguments decides what a tick means in the row.
    m_binder->bind(glosa, QStringLiteral("EXPCPSGLOSA"), QStringLiteral("N"), QStringLiteral("S"));
    fo->addRow(glosa);
    auto *tipo = new QGroupBox(QStringLiteral(" Tipo de Empesa"), outras);
    auto *vt = new QVBoxLayout(tipo);
    auto *grupoTipo = new QButtonGroup(tipo);
    // The position in this array is the stored value: the first caption is "0" and "Odonto" is
    // "5". Reordering would change the meaning of existing rows, and a new caption also needs the
    // loop limit of 6 raised.
    const char *tipos[] = {"Particular, Convênios e SUS", "Particular e Convênios", "Particular", "S.U.S.", "Militar", "Odonto"};
    for (int i = 0; i < 6; ++i) {
        auto *r = new QRadioButton(QString::fromUtf8(tipos[i]), tipo);
        grupoTipo->addButton(r, i);
        vt->addWidget(r);
    }
    // idClicked comes from user clicks only, so the setChecked() calls in mostraTipo() do not
    // write back to the row.
    connect(grupoTipo, &QButtonGroup::idClicked, this, [this](int id) {
        protege([&] {
            if (m_logica->Empresa.isEditing())
                m_logica->Empresa.fieldByName("TIPOEMPRESA").setAsString(QString::number(id));
        });
    });
    // Shows the stored type: "3" ticks S.U.S. An empty or non-numeric text converts to 0 with ok
    // false, so ok must be tested as well, or the first button would be ticked for a row without a
    // type.
    auto mostraTipo = [this, grupoTipo] {
        Dataset &ds = m_logica->Empresa;
        bool ok = false;
        const int id = ds.active() && !ds.isEmpty() ? ds.fieldByName("TIPOEMPRESA").asString().toInt(&ok) : -1;
        // An exclusive group does not let its ticked button be cleared. Exclusivity is lifted
        // during the update so that a row without a valid type can show no button ticked.
        grupoTipo->setExclusive(false);
        for (QAbstractButton *b : grupoTipo->buttons())
            b->setChecked(ok && grupoTipo->id(b) == id);
        grupoTipo->setExclusive(true);
    };
    connect(&m_logica->Empresa, &Dataset::currentRowChanged, tipo, mostraTipo);
    connect(&m_logica->Empresa, &Dataset::reset, tipo, mostraTipo);
    connect(&m_logica->Empresa, &Dataset::stateChanged, tipo, mostraTipo);
    fo->addRow(tipo);
    grade->addWidget(outras, 0, 1, 2, 1);

    auto *datas = new QGroupBox(QStringLiteral(" Datas Limites de Operação "), pagina);
    auto *fd = new QFormLayout(datas);
    const std::pair<const char *, const char *> limites[] = {
        {"P_DATAMIN", "Data Mínima (em todo o sistema)"},
        {"P_DATAMAX", "Data Máxima  (em todo o sistema)"},
        {"DATASTOKENTRADA", "Travar Entradas no Estoque"},
        {"DATASTOKSAIDA", "Travar Saidas no Estoque"},
        {"DATASTOKDEVOLUCAO", "Travar Devoluções no estoque"},
        {"TRAVACONTABIL", "Travar Lançamentos do Contábil"},
        {"DATAMINFIN", "Data Mínima Financeiro"},
    };
    for (const auto &[campo, texto] : limites) {
        auto *d = new QDateEdit(datas);
        d->setObjectName(QString::fromLatin1(campo));
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setCalendarPopup(true);
        // QDateEdit shows this text when the date equals the minimum set on the next line, so that
        // date appears as a blank field. Changing the minimum changes which date looks empty.
        d->setSpecialValueText(QStringLiteral(" "));
        d->setMinimumDate(QDate(1899, 12, 30));
        m_binder->bind(d, QString::fromLatin1(campo));
        fd->addRow(QString::fromUtf8(texto), d);
    }
    auto *conjugados = new QCheckBox(QStringLiteral("Relatorio de Balanco CC e Inventário Conjugados?"), datas);
    m_binder->bind(conjugados, QStringLiteral("TIPORELESTOQUE"));
    fd->addRow(conjugados);
    grade->addWidget(datas, 1, 0);
    return pagina;
}

QWidget *TEmpresaWindow::criaContabeis()
{
    auto *pagina = new QWidget;
    auto *v = new QVBoxLayout(pagina);
    auto *f = new QFormLayout;
    f->addRow(QStringLiteral("Código da instituição responsável pela administração do cadastro (conforme tabela publicada pelo Sped)"),
              linha(QStringLiteral("COD_ENT_REF")));
    f->addRow(QStringLiteral("Código cadastral do empresário ou sociedade empresária na instituição identificada"),
              linha(QStringLiteral("COD_INSCR")));
    // The same column is also on the Basico page, so two edits are bound to NIRE and share that
    // object name. A search by name would find only one of them.
    f->addRow(QStringLiteral("Número de Identificação do Registro de Empresas da matriz ou da filial na Junta Comercial"),
              linha(QStringLiteral("NIRE")));
    f->addRow(QStringLiteral("Número de ordem do instrumento de escrituração"), linha(QStringLiteral("NUM_ORD")));
    for (const auto &[campo, texto] :
         {std::pair{"DT_ARQ", "Data do arquivamento dos atos constitutivos"},
          std::pair{"DT_ARQ_CONV", "Data de arquivamento do ato de conversão de sociedade simples em sociedade empresária"}}) {
        // Set up like the limit dates of the Internet page: the minimum date is displayed as
        // blank.
        auto *d = new QDateEdit(pagina);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        d->setSpecialValueText(QStringLiteral(" "));
        d->setMinimumDate(QDate(1899, 12, 30));
        m_binder->bind(d, QString::fromLatin1(campo));
        f->addRow(QString::fromUtf8(texto), d);
    }
    // A spin box starts at 0 by default, so the rate is confined to 0.00 to 100.00. The percent
    // sign is a display suffix and not part of the value.
    auto *iss = new QDoubleSpinBox(pagina);
    iss->setDecimals(2);
    iss->setMaximum(100);
    iss->setSuffix(QStringLiteral("%"));
    m_binder->bind(iss, QStringLiteral("ISS"));
    f->addRow(QStringLiteral("Taxa ISS"), iss);
    for (const auto &[campo, texto] : {std::pair{"OPTANTESIMPLESNACIONAL", "Optante Simples Nacional"},
                                      std::pair{"INCENTIVADORCULTURAL", "Incentivador Cultural"}}) {
        QLineEdit *e = linha(QString::fromLatin1(campo));
        // Accepts a single letter and turns it into a capital: typing s gives S.
        e->setInputMask(QStringLiteral(">A;_"));
        e->setMaximumWidth(40);
        f->addRow(QString::fromUtf8(texto), e);
    }
    v->addLayout(f);
    auto *titulo = new QLabel(QStringLiteral("Atividade Econômica (Principal /Secundárias)"), pagina);
    // aplicaCores() finds the label by this name to give it the title colours.
    titulo->setObjectName(QStringLiteral("TituloAtividades"));
    titulo->setAutoFillBackground(true);
    v->addWidget(titulo);
    m_gradeAtividades = new DBGrid(pagina);
    m_gradeAtividades->setObjectName(QStringLiteral("GradeAtividades"));
    // The logic may have no activities dataset. The grid is then still created, since
    // aplicaCores() uses it unconditionally, but stays disabled and without the key filter.
    if (Dataset *atividades = m_logica->Atividades()) {
        m_gradeAtividades->setDataset(atividades);
        m_gradeAtividades->setColumns({QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"), QStringLiteral("TIPO")});
        // Sends the grid's keys through eventFilter(), where Insert adds an activity and
        // Ctrl+Delete removes one.
        m_gradeAtividades->installEventFilter(this);
    } else {
        m_gradeAtividades->setEnabled(false);
    }
    v->addWidget(m_gradeAtividades, 1);
    return pagina;
}

QWidget *TEmpresaWindow::criaMensagens()
{
    auto *pagina = new QWidget;
    auto *v = new QVBoxLayout(pagina);
    auto *cartao = new QGroupBox(QStringLiteral(" Mensagem a ser Exibida Título do Cartão do Paciente "), pagina);
    (new QVBoxLayout(cartao))->addWidget(linha(QStringLiteral("MENSCART")));
    v->addWidget(cartao);
    const std::pair<const char *, const char *> textos[] = {
        {"LOCALENTRAGA", " Local de Entrega "},
        {"EMITENF", " Dados p/ Emissão da Nota Fiscal "},
        {"MENSAGEM", "Mensagens no Pedido de Compra "},
        {"OBSERVACAO", "Mensagens para os Usuários "},
    };
    auto *grade = new QGridLayout;
    int i = 0;
    for (const auto &[campo, titulo] : textos) {
        auto *g = new QGroupBox(QString::fromUtf8(titulo), pagina);
        auto *t = new QPlainTextEdit(g);
        t->setObjectName(QString::fromLatin1(campo));
        // Tab leaves the text instead of inserting a tab character; the filter on the next line
        // does the same for Enter, so line breaks are not typed with that key here.
        t->setTabChangesFocus(true);
        t->installEventFilter(this);
        m_binder->bind(t, QString::fromLatin1(campo));
        (new QVBoxLayout(g))->addWidget(t);
        // Fills two columns row by row: item 0 goes to (0, 0), item 1 to (0, 1), item 2 to (1, 0)
        // and item 3 to (1, 1).
        grade->addWidget(g, i / 2, i % 2);
        ++i;
    }
    v->addLayout(grade, 1);
    auto *marca = new QGroupBox(QStringLiteral("Mensagem para Envio de e-mail na Marcação"), pagina);
    (new QVBoxLayout(marca))->addWidget(linha(QStringLiteral("MENSAGEM_MARCA")));
    v->addWidget(marca);
    auto *token = new QGroupBox(QStringLiteral("Token Sistema Prontuário Digital"), pagina);
    QLineEdit *campoToken = linha(QStringLiteral("TOKEN"));
    // The token cannot be typed. A double click, caught by eventFilter(), asks the logic for it.
    campoToken->setReadOnly(true);
    campoToken->installEventFilter(this);
    (new QVBoxLayout(token))->addWidget(campoToken);
    v->addWidget(token);
    return pagina;
}

// Needs both grids, the parameters page and the activities title to exist, so it runs after all
// pages are built. It is called once, so the colours in use are those read when the window was
// opened.
void TEmpresaWindow::aplicaCores()
{
    const QColor titulo = qcor(corDoPrograma(&CoresTela::titulo, TDados::corPadraoTitulo()));
    const QColor tituloGrade = qcor(corDoPrograma(&CoresTela::dbGridTit, TDados::corPadraoDBGridTit()));
    const QColor listras = qcor(corDoPrograma(&CoresTela::dbGrid, TDados::corPadraoDBGrid()));
    const QColor selecao = qcor(corDoPrograma(&CoresTela::selecao, TDados::corPadraoSelecao()));
    const QString fundo = QStringLiteral("background-color: %1; color: white; font-weight: bold").arg(titulo.name());
    m_topo->setObjectName(QStringLiteral("Topo"));
    // The selector restricts the background to the bar itself; a bare rule would also be inherited
    // by the edit and the buttons inside it.
    m_topo->setStyleSheet(QStringLiteral("QWidget#Topo { background-color: %1 }").arg(titulo.name()));
    m_parametros->titulo()->setStyleSheet(fundo);
    if (auto *t = findChild<QLabel *>(QStringLiteral("TituloAtividades")))
        t->setStyleSheet(fundo);
    const QString cabecalho = QStringLiteral("QHeaderView::section { background-color: %1 }").arg(tituloGrade.name());
    for (DBGrid *g : {m_parametros->grade(), m_gradeAtividades}) {
        g->horizontalHeader()->setStyleSheet(cabecalho);
        PintaGradeZebrada(*g, listras, selecao);
    }
}

void TEmpresaWindow::atualizaEstado()
{
    // Relies on the commands from Editar to Proximo being consecutive and on each having a button.
    // A new command in that range without an entry in the constructor's table would leave a
    // pointer here unset.
    for (int c = TEmpresa::Editar; c <= TEmpresa::Proximo; ++c)
        m_botoes[c]->setEnabled(m_logica->habilitado(TEmpresa::Comando(c)));
}

void TEmpresaWindow::mostraLogo()
{
    const Dataset &ds = m_logica->Empresa;
    QImage img;
    // The column is read only when there is a current row; otherwise the image stays null and the
    // label is cleared, as it also is for bytes that do not decode.
    if (ds.active() && !ds.isEmpty())
        img = QImage::fromData(ds.fieldByName("LOGO").asBytes());
    if (img.isNull())
        m_logo->clear();
    else
        m_logo->setPixmap(QPixmap::fromImage(img).scaled(m_logo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void TEmpresaWindow::carregaLogo()
{
    // The right is demanded before the dialog opens, so the user does not choose a file in vain.
    m_logica->exigeDireitoLogo();
    const QString arquivo = Prompter::current().openFileName(QStringLiteral("Logo"), QStringLiteral("Bitmaps (*.BMP *.bmp)"));
    // An empty name means that no file was chosen; the logo stays as it is.
    if (arquivo.isEmpty())
        return;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        Prompter::current().error(QStringLiteral("Não foi possível ler o arquivo ") + arquivo);
        return;
    }
    // The bytes of the file go to the logic unchanged; decoding happens only when mostraLogo()
    // draws them.
    m_logica->CarregaLogo(f.readAll());
    mostraLogo();
}

// Lets the user pick the colour of one of the colour columns. nome is the column, which
// eventFilter() takes from the edit's object name.
void TEmpresaWindow::escolheCor(QLineEdit *campo, const QString &nome)
{
    const Cor atual = m_logica->corDoCampo(nome);
    const QColor c = EscolheCor(this, qcor(atual));
    if (!c.isValid())
        return;
    const Cor escolhida = Cor::deRGB(c.red(), c.green(), c.blue());
    // Picking the current colour again writes nothing. The edit's text changes only when the logic
    // reports that it took the colour, so the screen does not show a refused value.
    if (escolhida != atual && m_logica->escreveCorTexto(nome, escolhida))
        campo->setText(TEmpresa::corParaTexto(escolhida));
}

// Handles the double clicks and keys of widgets that had this filter installed. Returning true
// consumes the event, so the widget does not process it as well; whatever is not handled goes on
// to the base class.
bool TEmpresaWindow::eventFilter(QObject *o, QEvent *e)
{
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (o == m_logo) {
            protege([&] { carregaLogo(); });
            return true;
        }
        if (o->objectName() == u"TOKEN") {
            protege([&] {
                // Pending input is moved into the row first, so that PegaToken() works on what is
                // on screen.
                m_binder->updateRecord();
                m_logica->PegaToken();
            });
            return true;
        }
        // A double click on the help button cancels the current edit. Consuming it keeps the
        // button from treating it as another press.
        if (o->objectName() == u"Ajuda") {
            protege([&] { m_logica->executa(TEmpresa::Cancelar); });
            return true;
        }
        if (auto *campo = qobject_cast<QLineEdit *>(o); campo && campo->property("corTexto").toBool()) {
            protege([&] { escolheCor(campo, campo->objectName()); });
            return true;
        }
    }
    // Enter moves to the next control, in the multi-line texts too (but not in the note of a
    // parameter, which takes line breaks).
    if (e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        if (o == m_gradeAtividades) {
            if (k->key() == Qt::Key_Insert) {
                protege([&] { m_logica->incluiAtividade(); });
                return true;
            }
            // The bitwise test binds tighter than the logical one, so this requires Delete
            // together with Ctrl, whatever other modifiers are held. Delete alone goes on to the
            // grid.
            if (k->key() == Qt::Key_Delete && k->modifiers() & Qt::ControlModifier) {
                protege([&] { m_logica->excluiAtividade(); });
                return true;
            }
        }
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && qobject_cast<QPlainTextEdit *>(o)) {
            focusNextChild();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

void TEmpresaWindow::keyPressEvent(QKeyEvent *e)
{
    // Receives Enter when the focused child leaves the key unhandled, as a line edit does, and
    // moves the focus on. Multi-line texts keep the key for themselves, which is why they need the
    // filter.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QWidget::keyPressEvent(e);
}

// Runs on each change of the outer tab, with the indices set in the constructor. saiParametros()
// is called on entering any tab but the parameters, even when the previous one was not the
// parameters, so it must tolerate being called without a matching entra().
void TEmpresaWindow::mudouAba(int indice)
{
    m_abas->tabBar()->update();
    if (indice == 1)
        protege([&] { m_parametros->entra(); });
    else
        protege([&] { m_logica->saiParametros(); });
    if (indice == 2) {
        if (abreFrameImagens)
            abreFrameImagens(m_frameImagens, m_logica->tipoImagem());
        m_frameImagens->setFocus();
    } else if (indice == 3) {
        // The images connection is left open here. Moving from tab 2 to 3 keeps it, while going on
        // to 0 or 1 reaches the branch below and closes it, provided the logic has an images
        // database.
        m_frameArquivo->setFocus();
    } else if (Database *imagens = m_logica->Imagens()) {
        imagens->disconnect();
    }
}

void TEmpresaWindow::mudouAbaCadastro(int indice)
{
    // Index 2 is Dados Contábeis. Every other inner tab passes false, so the activities are
    // switched on only while their grid can be seen.
    m_logica->mostraAtividades(indice == 2);
    m_abasCadastro->tabBar()->update();
}

// Runs when the MDI area makes this window the active one again, to bring its data up to date.
void TEmpresaWindow::ativada()
{
    protege([&] {
        if (m_logica->Empresa.isEditing()) {
            // During an edit the typed text is moved into the row before FormActivate() runs, and
            // the combos are not reloaded afterwards.
            m_binder->updateRecord();
            m_logica->FormActivate();
            return;
        }
        m_logica->FormActivate();
        atualizaEscolhas();
    });
}

void TEmpresaWindow::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // The window can be shown many times. Once the subwindow is known nothing more is done, which
    // prevents a second connection and a double activation.
    if (m_sub)
        return;
    // The search waits for the first show because the constructor may run before the window is
    // placed in its MDI subwindow. Climbing the parents also finds it when other widgets lie
    // between. Outside an MDI area nothing is connected and ativada() is not called.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w)) {
            m_sub = sub;
            if (QMdiArea *area = sub->mdiArea())
                connect(area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *ativa) {
                    // QMdiArea passes a null pointer when no subwindow is active, and also reports
                    // the activation of other windows; both are ignored.
                    if (ativa && ativa == m_sub)
                        ativada();
                });
            break;
        }
}
