/*
 * Builds the main frame and ties it to the rules in TPrincipal: a toolbar band, a stack showing
 * either the start panel or the MDI area, a status bar and the edit actions. Clicks and window
 * events go to m_logica, which changes its Tela and emits mudou(); aplicaTela() then writes that
 * state to the widgets. The band title and the visible page should therefore be changed through
 * m_logica, because a direct change is lost at the next mudou(). The first show runs FormShow(),
 * and the first activation queues FormActivate() for the event loop.
 */
#include "shell/TPrincipalWindow.h"

#include "shell/MenuPrincipalWindow.h"
#include "shell/TSMSWindow.h"

#include "base/ControleDeErro.h"
#include "core/ContextoSistema.h"
#include "data/Dataset.h"
#include "documento/DocumentoWindow.h"
#include "shell/Fabricante.h"
#include "shell/TAboutBoxWindow.h"
#include "shell/TelaIndisponivelWindow.h"
#include "ui/AparenciaPrograma.h"
#include "ui/DBGrid.h"
#include "ui/FieldBinder.h"
#include "ui/DatasetModel.h"
#include "ui/TelaFilha.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace {

QColor cor(const Cor &c)
{
    return QColor(c.red(), c.green(), c.blue());
}

// The toolbar buttons, left to right: name, hint, picture (from the icon theme, Qt's own
// picture without one), and the screen a button opens (empty for the buttons that act on the
// frame itself).
struct BotaoAtalho {
    const char *nome;
    const char *hint;
    const char *figuraTema;
    QStyle::StandardPixmap figura;
    const char *tela;
};

// The names are also the keys of m_botoes, m_figuras and m_acoesBotoes and are compared as text in
// executaBotao(), so renaming an entry means changing those uses too. They are read as Latin-1,
// while hints and screen titles are read as UTF-8 and may hold accents.
const BotaoAtalho BotoesAtalho[] = {
    {"SpeedButton13", "Retorna p/ Tela Anterior", "go-previous", QStyle::SP_ArrowBack, ""},
    {"Opcao00x", "Entrada de Produtos", "document-import", QStyle::SP_ArrowDown, "Entrada de Produtos"},
    {"Opcao04x", "Produtos", "package", QStyle::SP_FileDialogDetailedView, "Produtos"},
    {"Opcao01x", "Pedidos", "view-task", QStyle::SP_FileDialogContentsView, "Pedido/Tomada de Preços"},
    {"SpeedButton7", "Saídas de Produtos", "document-export", QStyle::SP_ArrowUp, "Saidas de Produtos"},
    {"Opcao05x", "Mapa de Ocupação", "view-grid", QStyle::SP_FileDialogInfoView, "Mapa de Ocupação"},
    {"sbResumoProduto", "Resumo do Produto", "view-statistics", QStyle::SP_FileDialogListView, "Resumo do Produto"},
    {"BotaoMensagens", "Ler Minhas Mensagens", "mail-unread", QStyle::SP_MessageBoxInformation, "Ler Minhas Mensagens"},
    {"BotaoSMS", "Enviar Mensagem SMS", "smartphone", QStyle::SP_DriveNetIcon, "Enviar Mensagem SMS"},
    {"Casa", "Tela Inicial", "go-home", QStyle::SP_DirHomeIcon, ""},
};

// The focused text control, where the edit actions apply.
QWidget *controleEmFoco()
{
    // An editable combo box can hold the focus itself, but cut, copy and paste belong to the line
    // edit inside it. The result is null when nothing in the program has the focus.
    QWidget *w = QApplication::focusWidget();
    if (auto *combo = qobject_cast<QComboBox *>(w); combo && combo->lineEdit())
        return combo->lineEdit();
    return w;
}

void editaEmFoco(const char *metodo)
{
    QWidget *w = controleEmFoco();
    if (!w)
        return;
    // Calling by name serves any control that has the method, without a list of classes. The
    // lookup needs the full signature, "cut()", while invokeMethod() takes the bare "cut". A
    // control without the method is left alone.
    const QByteArray assinatura = QByteArray(metodo) + "()";
    if (w->metaObject()->indexOfMethod(assinatura.constData()) >= 0)
        QMetaObject::invokeMethod(w, metodo);
}

void apagaSelecao()
{
    QWidget *w = controleEmFoco();
    // del() removes the selection or, when there is none, the character to the right of the
    // cursor. The two multi-line editors below remove a selection and nothing else.
    if (auto *linha = qobject_cast<QLineEdit *>(w)) {
        linha->del();
    } else if (auto *texto = qobject_cast<QTextEdit *>(w)) {
        texto->textCursor().removeSelectedText();
    } else if (auto *plano = qobject_cast<QPlainTextEdit *>(w)) {
        plano->textCursor().removeSelectedText();
    }
}

} // namespace

TPrincipalWindow::TPrincipalWindow(ContextoSistema &ctx, const QStringList &argumentos, const RecursoVersao &versao,
                                   QWidget *parent)
    : QMainWindow(parent), m_ctx(ctx)
{
    // The logic object is created first but does its work at the end of this constructor, when the
    // widgets it drives exist and its signals are connected.
    setObjectName(QStringLiteral("Principal"));
    m_logica = new TPrincipal(ctx, argumentos, versao, this);

    auto *menu = new QMenuBar(this);
    menu->setObjectName(QStringLiteral("MenuPrincipal"));
    setMenuBar(menu);

    auto *central = new QWidget(this);
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setCentralWidget(central);

    criaPanelAtalho();
    layout->addWidget(m_panelAtalho);

    // Holds two pages, of which one shows at a time. It must exist before criaPanelPrincipal() and
    // the MDI area, which take it as parent.
    m_cliente = new QStackedWidget(central);
    criaPanelPrincipal();
    m_mdi = new QMdiArea(m_cliente);
    m_mdi->setObjectName(QStringLiteral("AreaTelas"));
    // A screen brought to the front by another screen (the transfer synthesis by the bed board)
    // is seen as one the menu opens: the start panel gives way.
    defineAoMostrarTelaFilha(*m_mdi, [this] { m_logica->setPanelPrincipalVisivel(false); });
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_cliente->addWidget(m_panelPrincipal);
    m_cliente->addWidget(m_mdi);
    // The band names the window in front, however it came there (a click on it, the window
    // menu, a screen opened by another): not the menu item clicked last.
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow *ativa) {
        // The signal also comes with a null pointer when no child is active; the band then keeps
        // its text, as it does for a child without a title.
        if (ativa && ativa->widget() && !ativa->widget()->windowTitle().isEmpty())
            m_logica->setLabelTopo(ativa->widget()->windowTitle());
    });
    layout->addWidget(m_cliente, 1);

    criaBarraDeStatus();
    criaAcoes();

    // The braces fill the menu's context by position, so their order must follow its declaration.
    // The MDI area and the band have to exist by now: the first is passed as a pointer, the second
    // is used by the callbacks. isHidden() asks whether the band itself was hidden, which does not
    // depend on the frame being on screen yet.
    m_menu = new MenuPrincipalWindow(this, menu, {
        m_mdi,
        [this] { m_logica->setPanelPrincipalVisivel(false); },
        [this](const QString &t) { m_logica->setLabelTopo(t); },
        [this] { return !m_panelAtalho->isHidden(); },
        [this](bool v) { m_panelAtalho->setVisible(v); },
        [this] { Sobre1Click(); },
        &m_ctx,
    });
    // The toolbar twins run their items whatever the rights (only the menu follows them).
    setAcaoBotao(QStringLiteral("Opcao00x"), [this] { m_menu->executa(1, 1); });
    setAcaoBotao(QStringLiteral("Opcao04x"), [this] { m_menu->executa(0, 0); });
    setAcaoBotao(QStringLiteral("Opcao01x"), [this] { m_menu->executa(1, 0); });
    setAcaoBotao(QStringLiteral("SpeedButton7"), [this] { m_menu->executa(1, 3); });
    setAcaoBotao(QStringLiteral("BotaoSMS"), [this] { TSMSWindow::Abre(m_ctx, this); });

    // Connected before FormCreate() runs, so its mudou() reaches the widgets. Both ends live in
    // the same thread, so aplicaTela() has finished by the time a setter of m_logica returns.
    connect(m_logica, &TPrincipal::mudou, this, &TPrincipalWindow::aplicaTela);
    connect(m_logica, &TPrincipal::maximizar, this, &TPrincipalWindow::maximiza);

    // This is the size the window takes when the user restores it from the maximised state set
    // next.
    resize(1024, 700);
    setWindowState(windowState() | Qt::WindowMaximized);
    protege([this] { m_logica->FormCreate(); });
    // Shows what the state holds even if FormCreate() did not get as far as its closing mudou().
    aplicaTela();
}

TPrincipalWindow::~TPrincipalWindow() = default;

QMenuBar *TPrincipalWindow::MenuPrincipal() const
{
    return menuBar();
}

// ---------------------------------------------------------------- building

void TPrincipalWindow::criaPanelAtalho()
{
    m_panelAtalho = new QFrame(this);
    // aplicaTela() uses this name as its style sheet selector, so the band loses its colour and
    // picture if the two differ.
    m_panelAtalho->setObjectName(QStringLiteral("PanelAtalho"));
    m_panelAtalho->setMinimumHeight(54);
    auto *faixa = new QHBoxLayout(m_panelAtalho);
    faixa->setContentsMargins(10, 4, 6, 4);

    auto *titulos = new QVBoxLayout;
    titulos->setSpacing(0);
    m_labelTopo = new QLabel(m_panelAtalho);
    m_labelTopo->setObjectName(QStringLiteral("LabelTopo"));
    QFont fonteTopo = m_labelTopo->font();
    // Scaled from the inherited font and not fixed, so the title follows the platform's text size:
    // a 10 point font gives 13.5.
    fonteTopo.setPointSizeF(fonteTopo.pointSizeF() * 1.35);
    fonteTopo.setBold(true);
    m_labelTopo->setFont(fonteTopo);
    m_label1 = new QLabel(Fabricante::Credito, m_panelAtalho);
    m_label1->setObjectName(QStringLiteral("Label1"));
    QFont fonteCredito = m_label1->font();
    fonteCredito.setPointSizeF(fonteCredito.pointSizeF() * 0.85);
    m_label1->setFont(fonteCredito);
    titulos->addWidget(m_labelTopo);
    titulos->addWidget(m_label1);
    faixa->addLayout(titulos);
    faixa->addStretch(1);

    for (const BotaoAtalho &b : BotoesAtalho) {
        const QString nome = QString::fromLatin1(b.nome);
        auto *botao = new QToolButton(m_panelAtalho);
        botao->setObjectName(nome);
        botao->setToolTip(QString::fromUtf8(b.hint));
        botao->setIcon(figuraDoTema(QString::fromLatin1(b.figuraTema), b.figura));
        botao->setIconSize(QSize(28, 28));
        botao->setAutoRaise(true);
        // A click leaves the keyboard focus in the control the user was working in.
        botao->setFocusPolicy(Qt::NoFocus);
        // The handler is found by name at the time of the click, so setAcaoBotao() can set or
        // replace an action after the button is built.
        connect(botao, &QToolButton::clicked, this, [this, nome] { executaBotao(nome); });
        faixa->addWidget(botao);
        m_botoes[nome] = botao;
        // Keeps the icon as loaded. aplicaTela() colours from this copy each time, so repeated
        // calls do not colour an icon that was already changed.
        m_figuras[nome] = botao->icon();
    }
}

void TPrincipalWindow::criaPanelPrincipal()
{
    m_panelPrincipal = new QWidget(m_cliente);
    m_panelPrincipal->setObjectName(QStringLiteral("PanelPrincipal"));
    // A child widget does not paint its palette background by default; without this the white set
    // below would not show.
    m_panelPrincipal->setAutoFillBackground(true);
    QPalette fundo = m_panelPrincipal->palette();
    fundo.setColor(QPalette::Window, Qt::white);
    m_panelPrincipal->setPalette(fundo);

    auto *layout = new QVBoxLayout(m_panelPrincipal);
    layout->setContentsMargins(0, 0, 0, 0);

    m_panelTopo1 = new QLabel(QStringLiteral("Módulo de Estoque"), m_panelPrincipal);
    m_panelTopo1->setObjectName(QStringLiteral("PanelTopo1"));
    m_panelTopo1->setAlignment(Qt::AlignCenter);
    m_panelTopo1->setMinimumHeight(44);
    QFont fonteTopo = m_panelTopo1->font();
    fonteTopo.setPointSizeF(fonteTopo.pointSizeF() * 1.5);
    fonteTopo.setBold(true);
    m_panelTopo1->setFont(fonteTopo);
    layout->addWidget(m_panelTopo1);

    layout->addStretch(2);
    auto *figura = new QLabel(QStringLiteral("Zelvaro"), m_panelPrincipal);
    figura->setObjectName(QStringLiteral("Image1"));
    figura->setAlignment(Qt::AlignCenter);
    QFont fonteFigura = figura->font();
    fonteFigura.setPointSizeF(fonteFigura.pointSizeF() * 4);
    fonteFigura.setBold(true);
    figura->setFont(fonteFigura);
    figura->setStyleSheet(QStringLiteral("color: #1c79b0;"));
    layout->addWidget(figura);
    auto *subtitulo = new QLabel(QStringLiteral("Controle de Estoque e Farmácia Hospitalar"), m_panelPrincipal);
    subtitulo->setAlignment(Qt::AlignCenter);
    subtitulo->setStyleSheet(QStringLiteral("color: #555555;"));
    layout->addWidget(subtitulo);
    layout->addStretch(1);

    m_labelSite = new QLabel(m_panelPrincipal);
    m_labelSite->setObjectName(QStringLiteral("LabelSite"));
    m_labelSite->setAlignment(Qt::AlignCenter);
    m_labelSite->setCursor(Qt::PointingHandCursor);
    m_labelSite->setStyleSheet(QStringLiteral("color: #0000c0; text-decoration: underline;"));
    // QLabel has no clicked signal, so eventFilter() watches this label for the mouse release.
    m_labelSite->installEventFilter(this);
    layout->addWidget(m_labelSite);

    auto *links = new QHBoxLayout;
    links->addStretch(1);
    const std::pair<const char *, const QString *> enderecos[] = {
        {"Site", &Fabricante::LinkSite},
        {"Instagram", &Fabricante::LinkInstagram},
        {"Facebook", &Fabricante::LinkFacebook},
        {"Suporte On-line", &Fabricante::LinkSuporte},
    };
    for (const auto &[texto, endereco] : enderecos) {
        auto *link = new QPushButton(QString::fromUtf8(texto), m_panelPrincipal);
        link->setCursor(Qt::PointingHandCursor);
        link->setFocusPolicy(Qt::NoFocus);
        // Copied so that the click handler owns its address and does not depend on the loop's
        // variables.
        const QString url = *endereco;
        connect(link, &QPushButton::clicked, this, [url] { QDesktopServices::openUrl(QUrl(url)); });
        links->addWidget(link);
    }
    links->addStretch(1);
    layout->addLayout(links);
    layout->addSpacing(24);
}

void TPrincipalWindow::criaBarraDeStatus()
{
    auto *barra = new QStatusBar(this);
    barra->setObjectName(QStringLiteral("w_URL"));
    setStatusBar(barra);
    auto *rotulo = new QLabel(QStringLiteral("Usuário:"), barra);
    m_usuario = new QLabel(barra);
    m_usuario->setObjectName(QStringLiteral("w_Usuario"));
    m_usuario->setMinimumWidth(30);
    m_usuarioNome = new QLabel(barra);
    m_usuarioNome->setObjectName(QStringLiteral("w_UsuarioNome"));
    m_usuarioNome->setMinimumWidth(160);
    m_arquivos = new QLabel(barra);
    m_arquivos->setObjectName(QStringLiteral("w_Arquivos"));
    m_labelCopyRight = new QLabel(barra);
    m_labelCopyRight->setObjectName(QStringLiteral("LabelCopyRight"));
    barra->addWidget(rotulo);
    barra->addWidget(m_usuario);
    barra->addWidget(m_usuarioNome);
    // The stretch gives this label the spare width of the bar.
    barra->addWidget(m_arquivos, 1);
    // A permanent widget stays at the right end and is not covered by temporary status messages,
    // as the labels added above can be.
    barra->addPermanentWidget(m_labelCopyRight);
}

void TPrincipalWindow::criaAcoes()
{
    struct Acao {
        const char *nome;
        const char *texto;
        QKeySequence tecla;
        std::function<void()> executa;
    };
    // An empty key sequence leaves the action without a shortcut. The edit actions look up the
    // focused control when they run, so the same set serves whichever screen is in use.
    const Acao acoes[] = {
        {"EditCut1", "&Recortar", QKeySequence(Qt::CTRL | Qt::Key_X), [] { editaEmFoco("cut"); }},
        {"EditCopy1", "&Copiar", QKeySequence(Qt::CTRL | Qt::Key_C), [] { editaEmFoco("copy"); }},
        {"EditPaste1", "Co&lar", QKeySequence(Qt::CTRL | Qt::Key_V), [] { editaEmFoco("paste"); }},
        {"EditSelectAll1", "Selecionar &Tudo", QKeySequence(), [] { editaEmFoco("selectAll"); }},
        {"EditUndo1", "&Desfazer", QKeySequence(Qt::CTRL | Qt::Key_Z), [] { editaEmFoco("undo"); }},
        {"EditDelete1", "&Apagar", QKeySequence(), [] { apagaSelecao(); }},
        {"Action1", "Informações sobre Campos", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_I),
         [this] { Action1Execute(); }},
    };
    for (const Acao &a : acoes) {
        auto *acao = new QAction(QString::fromUtf8(a.texto), this);
        acao->setObjectName(QString::fromLatin1(a.nome));
        acao->setShortcut(a.tecla);
        // The keys work while this window is the active one, so a dialog opened over it does not
        // trigger them.
        acao->setShortcutContext(Qt::WindowShortcut);
        // The array is local and gone when this method returns, so the connection needs its own
        // copy of the function.
        const std::function<void()> executa = a.executa;
        connect(acao, &QAction::triggered, this, [this, executa] { protege(executa); });
        // Adding the action to the window is what makes its shortcut work without a menu entry.
        addAction(acao);
        m_acoes << acao;
    }
}

// ---------------------------------------------------------------- showing the state

void TPrincipalWindow::aplicaTela()
{
    // Runs in full at each mudou(), whatever changed, so every step here must be safe to repeat.
    const TPrincipal::Tela &t = m_logica->tela();
    setWindowTitle(t.Caption);

    // The rule is left open here and closed with the brace added below, after the optional
    // picture. The name selector keeps the background off the labels and buttons inside the band.
    QString faixa = QStringLiteral("#PanelAtalho { background-color: %1;").arg(cor(t.PanelAtalhoCor).name());
    if (!t.FiguraBarra.isEmpty())
        faixa += QStringLiteral(" border-image: url(\"%1\") 0 0 0 0 stretch stretch;").arg(t.FiguraBarra);
    m_panelAtalho->setStyleSheet(faixa + u'}');
    m_labelTopo->setText(t.LabelTopo);
    m_labelTopo->setStyleSheet(QStringLiteral("color: %1;").arg(cor(t.LabelTopoCor).name()));
    m_label1->setStyleSheet(QStringLiteral("color: %1;").arg(cor(t.Label1Cor).name()));
    m_panelTopo1->setStyleSheet(
        QStringLiteral("background-color: %1; color: #1c3f5a;").arg(cor(t.PanelTopo1Cor).name()));

    const std::pair<const char *, const QString *> figuras[] = {
        {"BotaoMensagens", &t.FiguraBotaoMensagens},
        {"Casa", &t.FiguraCasa},
        {"Opcao05x", &t.FiguraOpcao05x},
    };
    for (const auto &[nome, arquivo] : figuras) {
        // An empty path means the file was not found, and the icon taken from the theme stays.
        if (!arquivo->isEmpty())
            m_figuras[QString::fromLatin1(nome)] = QIcon(*arquivo);
    }
    // A band painted by a picture keeps the icons as they are; a plain band gets them in the
    // colour that reads on it.
    const QColor fundo = t.FiguraBarra.isEmpty() ? cor(t.PanelAtalhoCor) : QColor(Qt::white);
    for (const auto &[nome, b] : m_botoes)
        b->setIcon(figuraSobreFundo(m_figuras[nome], fundo, b->iconSize()));

    // The cast gives both branches of the conditional the same pointer type, which the language
    // requires here.
    m_cliente->setCurrentWidget(t.PanelPrincipalVisivel ? m_panelPrincipal : static_cast<QWidget *>(m_mdi));
    if (m_menu) {
        // The flag can only grant: when it is false the item is left exactly as the menu set it,
        // and no step here disables or hides it again.
        if (QAction *externa = m_menu->acao(3, 17); externa && t.SolicitacoesExternaHabilitada) {
            externa->setEnabled(true);
            externa->setVisible(true);
        }
        if (QAction *inventario = m_menu->acao(2, 8, 0))
            inventario->setText(t.CaptionInventario);
    }
    m_labelSite->setText(t.LabelSite);
    m_labelCopyRight->setText(t.LabelCopyRight);
    m_usuario->setText(t.w_Usuario);
    m_usuarioNome->setText(t.w_UsuarioNome);
    m_arquivos->setText(t.w_Arquivos);
}

void TPrincipalWindow::maximiza()
{
    // The constructor already set the maximised flag, and asking for a state the window already
    // has changes nothing. Going through the normal state first makes the second call a real
    // change.
    showNormal();
    showMaximized();
}

// ---------------------------------------------------------------- events

void TPrincipalWindow::showEvent(QShowEvent *event)
{
    // A window gets further show events, for example when restored from minimised. The flag is
    // raised before the call, so a message shown during FormShow() cannot start it again.
    if (!m_mostrada) {
        m_mostrada = true;
        protege([this] { m_logica->FormShow(); });
    }
    QMainWindow::showEvent(event);
}

bool TPrincipalWindow::event(QEvent *event)
{
    // The first activation shows the login window: it runs after the activation is handled.
    if (event->type() == QEvent::WindowActivate && !m_ativacaoPendente && m_ctx.PrimeiraAtivacao) {
        // Once raised, the flag is not lowered here, so later activations queue nothing more. The
        // zero timer waits for the event loop, and with the window as its context the call is
        // dropped if the window is destroyed first.
        m_ativacaoPendente = true;
        QTimer::singleShot(0, this, [this] { protege([this] { m_logica->FormActivate(); }); });
    }
    return QMainWindow::event(event);
}

void TPrincipalWindow::closeEvent(QCloseEvent *event)
{
    bool fecha = true;
    // A document typed and not saved in any window is saved or let go by the user's answer,
    // as when its own window is closed; before the question to leave, whose Yes lets the
    // databases go.
    for (QMdiSubWindow *sub : filhas())
        if (auto *doc = qobject_cast<DocumentoWindow *>(sub->widget()); doc && !doc->liberaDigitado()) {
            // The first refusal is enough: the remaining documents are not asked about.
            fecha = false;
            break;
        }
    // Skipped after a refusal, because FormCloseQuery() writes the exit time and disconnects
    // databases that a window staying open still needs.
    if (fecha)
        protege([this, &fecha] { fecha = m_logica->FormCloseQuery(); });
    if (fecha)
        event->accept();
    else
        event->ignore();
}

bool TPrincipalWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_labelSite && event->type() == QEvent::MouseButtonRelease) {
        // fromUserInput() completes an address written without a scheme, as site names on a label
        // often are.
        QDesktopServices::openUrl(QUrl::fromUserInput(m_labelSite->text()));
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---------------------------------------------------------------- child windows

QList<QMdiSubWindow *> TPrincipalWindow::filhas() const
{
    // Qt lists the children from the back to the front, and the rules in TPrincipal expect the
    // front one first. Children stacked A, B, C with C on top come out as C, B, A.
    QList<QMdiSubWindow *> lista = m_mdi->subWindowList(QMdiArea::StackingOrder);
    std::reverse(lista.begin(), lista.end());
    return lista;
}

QMdiSubWindow *TPrincipalWindow::mostraTela(QWidget *tela)
{
    QMdiSubWindow *sub = adicionaTelaFilha(*m_mdi, tela);
    // Turns the stack to the MDI area before the child is shown, so it does not open behind the
    // start panel.
    m_logica->setPanelPrincipalVisivel(false);
    m_logica->setLabelTopo(tela->windowTitle());
    mostraTelaFilha(sub);
    return sub;
}

void TPrincipalWindow::abreTelaIndisponivel(const QString &titulo)
{
    // Looks for a placeholder with the same title and brings it forward, so repeated clicks do not
    // pile up copies. Other kinds of screen give a null cast and are passed over.
    for (QMdiSubWindow *sub : m_mdi->subWindowList()) {
        auto *tela = qobject_cast<TelaIndisponivelWindow *>(sub->widget());
        if (tela && tela->titulo() == titulo) {
            m_logica->setPanelPrincipalVisivel(false);
            m_logica->setLabelTopo(titulo);
            mostraTelaFilha(sub);
            return;
        }
    }
    mostraTela(new TelaIndisponivelWindow(titulo));
}

// ---------------------------------------------------------------- toolbar

QToolButton *TPrincipalWindow::botao(const QString &nome) const
{
    // find() is used because indexing the map would add an entry for an unknown name; such a name
    // gives null.
    auto it = m_botoes.find(nome);
    return it == m_botoes.end() ? nullptr : it->second;
}

void TPrincipalWindow::setAcaoBotao(const QString &nome, std::function<void()> acao)
{
    // Replaces any earlier action of that button. An empty function restores the default, since
    // executaBotao() tests it before calling.
    m_acoesBotoes[nome] = std::move(acao);
}

void TPrincipalWindow::executaBotao(const QString &nome)
{
    protege([this, &nome] {
        // A registered action comes first, even for the two buttons handled below. "Opcao04x" has
        // one from the constructor and runs its menu item; a button without one goes on to the
        // defaults.
        if (auto it = m_acoesBotoes.find(nome); it != m_acoesBotoes.end() && it->second) {
            it->second();
            return;
        }
        if (nome == u"SpeedButton13") {
            SpeedButton13Click();
            return;
        }
        if (nome == u"Casa") {
            CasaClick();
            return;
        }
        // Reached by buttons that should open a screen but have no action: "Opcao05x" without one
        // opens the placeholder titled "Mapa de Ocupação". The two entries with an empty screen
        // name must be handled before this loop, or they would open a placeholder with no title.
        for (const BotaoAtalho &b : BotoesAtalho) {
            if (nome == QLatin1String(b.nome)) {
                abreTelaIndisponivel(QString::fromUtf8(b.tela));
                return;
            }
        }
    });
}

namespace {

QList<TPrincipal::JanelaFilha> descreve(const QList<QMdiSubWindow *> &filhas)
{
    // The result keeps the order and length of the input, because callers use the index the rules
    // return on the original list. Help is recognised by its widget's object name, which must stay
    // "AjudaOnline".
    QList<TPrincipal::JanelaFilha> out;
    for (QMdiSubWindow *sub : filhas) {
        const QWidget *tela = sub->widget();
        out << TPrincipal::JanelaFilha{sub->windowTitle(),
                                       tela && tela->objectName() == QLatin1String("AjudaOnline")};
    }
    return out;
}

} // namespace

void TPrincipalWindow::SpeedButton13Click()
{
    // One snapshot serves both the question and the answer. Calling filhas() again could give
    // another stacking order, and the index would point to a different window.
    const QList<QMdiSubWindow *> lista = filhas();
    const int indice = m_logica->SpeedButton13Click(descreve(lista));
    if (indice >= 0)
        mostraTelaFilha(lista.at(indice));
}

void TPrincipalWindow::CasaClick()
{
    // Taken before the call, which toggles the start panel and so changes the visible page through
    // mudou().
    const QList<QMdiSubWindow *> lista = filhas();
    const int indice = m_logica->CasaClick(descreve(lista));
    if (indice >= 0)
        lista.at(indice)->showMaximized();
}

// ---------------------------------------------------------------- "Informações sobre Campos"

std::optional<TPrincipal::InformacaoCampo> TPrincipalWindow::informacaoCampoEmFoco() const
{
    // No child counts as active while the focus is in a window outside the MDI area;
    // currentSubWindow() then still gives the one last in use.
    QMdiSubWindow *frente = m_mdi->activeSubWindow();
    if (!frente)
        frente = m_mdi->currentSubWindow();
    QWidget *foco = QApplication::focusWidget();
    // The focused control must lie inside the front screen, so a field elsewhere in the program is
    // not described.
    if (!frente || !foco || !frente->isAncestorOf(foco))
        return std::nullopt;

    auto descreve = [](const Field &campo) {
        TPrincipal::InformacaoCampo info;
        info.campo = campo.fieldName();
        info.tabela = campo.dataset() ? campo.dataset()->objectName() : QString();
        info.obrigatorio = campo.required();
        if (campo.isLookup()) {
            info.lookup = true;
            info.campoChave = campo.keyFields;
            info.tabelaLista = campo.lookupDataset ? campo.lookupDataset->objectName() : QString();
        }
        return info;
    };
    // A control bound directly to a field is answered first; grids are handled by the walk below.
    if (const Field *vinculado = FieldBinder::boundField(foco))
        return descreve(*vinculado);
    // While a cell is being edited the focus is in an editor nested inside the grid, so the search
    // climbs through the parents until it meets a grid or the child window. A grid with no dataset
    // or model is passed over.
    for (QWidget *w = foco; w && w != frente; w = w->parentWidget()) {
        auto *grade = qobject_cast<DBGrid *>(w);
        if (!grade || !grade->dataset() || !grade->datasetModel())
            continue;
        // The column goes through the grid's model, since the columns shown need not follow the
        // order of the dataset's fields. A column without a field ends the search instead of
        // trying an outer grid.
        const Field *campo = grade->datasetModel()->fieldAt(grade->currentIndex().column());
        if (!campo)
            return std::nullopt;
        TPrincipal::InformacaoCampo info;
        info.campo = campo->fieldName();
        // The table name comes from the grid's dataset here, not from the field's own as in the
        // lambda above.
        info.tabela = grade->dataset()->objectName();
        info.obrigatorio = campo->required();
        if (campo->isLookup()) {
            info.lookup = true;
            info.campoChave = campo->keyFields;
            info.tabelaLista = campo->lookupDataset ? campo->lookupDataset->objectName() : QString();
        }
        return info;
    }
    return std::nullopt;
}

void TPrincipalWindow::Action1Execute()
{
    // Having no screens ends it here. With screens open but no field in focus, an empty value is
    // passed on and nothing is shown.
    if (m_mdi->subWindowList().isEmpty())
        return;
    m_logica->Action1Execute(informacaoCampoEmFoco());
}

// ---------------------------------------------------------------- About box

void TPrincipalWindow::Opcao11Click()
{
    m_menu->Opcao11Click();
}

void TPrincipalWindow::Sobre1Click()
{
    // Built at the first use and kept for later ones. As a child of this window it is destroyed
    // with it, and exec() does not return until the box is closed.
    if (!m_sobre)
        m_sobre = new TAboutBoxWindow(*m_logica, this);
    m_sobre->exec();
}
