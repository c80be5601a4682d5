/*
 * Shows the login dialog and translates clicks, keys and focus changes into calls to TSenha, whose
 * signals drive the widgets back. The constructor builds and connects the widgets before
 * FormCreate runs; executa then runs FormShow, the modal loop and, at the first showing,
 * FormActivate. The map m_controles links the logic's control names to widgets in both directions:
 * to move the focus on request and to report where it is. MostraLogin wraps the whole course for
 * the main window and says whether the program may go on.
 */
#include "shell/TSenhaWindow.h"
#include "shell/CaixasUsuarioSenha.h"

#include "base/ControleDeErro.h"
#include "core/ContextoSistema.h"
#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/DbError.h"
#include "shell/MenuPrincipalWindow.h"
#include "shell/TPrincipalWindow.h"
#include "base/Prompter.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainterPath>
#include <QRegion>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

using Controle = TSenha::Controle;

// Navy, the colour of the panel-button that has the focus.
const QColor CorFoco(0, 0, 128);

// Gives the "#rrggbb" text that the style sheets below take.
QString nomeCor(const Cor &c)
{
    return QColor(c.red(), c.green(), c.blue()).name();
}

// A panel that acts as a button: a click anywhere on it (its caption and picture included)
// runs its action; it takes the focus only from the keyboard, and turns navy while it has it.
class PainelBotao : public QFrame {
public:
    PainelBotao(const QString &nome, std::function<void()> clique, QWidget *parent)
        : QFrame(parent), m_clique(std::move(clique))
    {
        // The name comes before pinta, because the style sheet selects the panel by it.
        setObjectName(nome);
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::PointingHandCursor);
        setFrameShape(QFrame::StyledPanel);
        setAutoFillBackground(true);
        pinta(false);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QFrame::mouseReleaseEvent(event);
        // The action runs on release, and only inside the panel: pressing, dragging off and
        // letting go does nothing.
        if (rect().contains(event->position().toPoint()) && m_clique)
            m_clique();
    }
    void focusInEvent(QFocusEvent *event) override
    {
        QFrame::focusInEvent(event);
        pinta(true);
    }
    void focusOutEvent(QFocusEvent *event) override
    {
        QFrame::focusOutEvent(event);
        pinta(false);
    }

private:
    void pinta(bool foco)
    {
        // The rule for the panel does not reach its labels' text, so a second one turns the
        // caption white on navy and back. All the places are filled in one arg() call, and %1 may
        // appear twice.
        setStyleSheet(QStringLiteral("#%1 { background-color: %2; border: 1px solid #1c3f5a; border-radius: 6px; }"
                                     "#%1 QLabel { color: %3; }")
                          .arg(objectName(), foco ? CorFoco.name() : QStringLiteral("#ffffff"),
                               foco ? QStringLiteral("#ffffff") : QStringLiteral("#1c3f5a")));
    }

    std::function<void()> m_clique;
};

} // namespace

TSenhaWindow::TSenhaWindow(ContextoSistema &ctx, QWidget *parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("Senha"));
    setWindowTitle(QStringLiteral("Senha de Acesso ao Sistema"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setModal(true);
    // The logic exists before constroi, whose lambdas reach it through m_logica when they run.
    m_logica = new TSenha(ctx, this);
    constroi();

    connect(m_logica, &TSenha::mudou, this, &TSenhaWindow::aplicaEstado);
    connect(m_logica, &TSenha::listaMudou, this, &TSenhaWindow::preencheLista);
    connect(m_logica, &TSenha::focar, this, &TSenhaWindow::focaliza);
    // QDialog's own codes are used here only to end the modal loop; executa reads the result from
    // the logic.
    connect(m_logica, &TSenha::fechar, this,
            [this](int resultado) { done(resultado == TSenha::Ok ? QDialog::Accepted : QDialog::Rejected); });
    // This signal covers the whole application, so focoMudou must itself discard changes that do
    // not concern this dialog.
    connect(qApp, &QApplication::focusChanged, this, &TSenhaWindow::focoMudou);

    // After the connections, so that signals emitted here already reach the widgets. The
    // aplicaEstado that follows shows the initial state even if no signal came.
    m_logica->FormCreate();
    aplicaEstado();
}

TSenhaWindow::~TSenhaWindow() = default;

// ---------------------------------------------------------------- building

void TSenhaWindow::constroi()
{
    // The window has no frame of its own; with zero margins m_fundo covers it entirely and gives
    // it its background.
    auto *externo = new QVBoxLayout(this);
    externo->setContentsMargins(0, 0, 0, 0);
    m_fundo = new QFrame(this);
    m_fundo->setObjectName(QStringLiteral("Shape1"));
    externo->addWidget(m_fundo);

    auto *layout = new QVBoxLayout(m_fundo);
    layout->setContentsMargins(14, 10, 14, 14);
    m_labelTopo = new QLabel(m_fundo);
    m_labelTopo->setObjectName(QStringLiteral("LabelTopo"));
    QFont fonteTopo = m_labelTopo->font();
    fonteTopo.setPointSizeF(fonteTopo.pointSizeF() * 1.8);
    fonteTopo.setBold(true);
    m_labelTopo->setFont(fonteTopo);
    m_labelTopo->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_labelTopo);
    auto *bemVindo = new QLabel(QStringLiteral("Seja bem-vindo"), m_fundo);
    bemVindo->setObjectName(QStringLiteral("Label1"));
    bemVindo->setAlignment(Qt::AlignCenter);
    layout->addWidget(bemVindo);

    m_central = new QFrame(m_fundo);
    m_central->setObjectName(QStringLiteral("PanelCentral"));
    layout->addWidget(m_central, 1);
    auto *grade = new QGridLayout(m_central);
    grade->setContentsMargins(16, 14, 16, 10);
    grade->setVerticalSpacing(6);

    auto *rotuloCodigo = new QLabel(QStringLiteral("Codigo"), m_central);
    m_codigo = new QLineEdit(m_central);
    m_codigo->setObjectName(QStringLiteral("w_Codigo"));
    m_codigo->setMaxLength(8);
    // Zero digits are accepted so that the box can be emptied. Eight at most keep the code within
    // an int: 99999999 is far below 2147483647.
    m_codigo->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,8}")), m_codigo));
    m_codigo->setMaximumWidth(110);
    grade->addWidget(rotuloCodigo, 0, 0);
    grade->addWidget(m_codigo, 1, 0);

    auto *rotuloNome = new QLabel(QStringLiteral("Nome"), m_central);
    m_nomes = new QComboBox(m_central);
    m_nomes->setObjectName(QStringLiteral("DBLookupComboBox1"));
    m_nomes->setMaxVisibleItems(10);
    m_nomes->setMinimumWidth(260);
    grade->addWidget(rotuloNome, 0, 1, 1, 3);
    grade->addWidget(m_nomes, 1, 1, 1, 3);

    auto *rotuloSenha = new QLabel(QStringLiteral("Digite a sua Senha"), m_central);
    m_senha = new QLineEdit(m_central);
    m_senha->setObjectName(QStringLiteral("Password"));
    m_senha->setEchoMode(QLineEdit::Password);
    m_mostraSenha = new QToolButton(m_central);
    m_mostraSenha->setObjectName(QStringLiteral("SpeedButton1"));
    m_mostraSenha->setToolTip(QStringLiteral("Mostrar a Senha Digitada"));
    m_mostraSenha->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    m_mostraSenha->setFocusPolicy(Qt::NoFocus);
    m_digital = new QToolButton(m_central);
    m_digital->setObjectName(QStringLiteral("sbDigital"));
    m_digital->setToolTip(QStringLiteral("Logar com impressão digital"));
    m_digital->setIcon(style()->standardIcon(QStyle::SP_DialogYesButton));
    // Clicking it does not take the focus, so when the code box has it, focoMudou does not fire
    // and the code is not treated as left.
    m_digital->setFocusPolicy(Qt::NoFocus);
    grade->addWidget(rotuloSenha, 2, 0, 1, 4);
    grade->addWidget(m_senha, 3, 0, 1, 2);
    grade->addWidget(m_mostraSenha, 3, 2);
    grade->addWidget(m_digital, 3, 3);

    auto *nota = new QLabel(
        QStringLiteral("Nota: a comparação da senha faz distinção entre letras maíusculas e minusculas"), m_central);
    nota->setObjectName(QStringLiteral("Label7"));
    nota->setWordWrap(true);
    QFont fonteNota = nota->font();
    fonteNota.setPointSizeF(fonteNota.pointSizeF() * 0.85);
    nota->setFont(fonteNota);
    grade->addWidget(nota, 4, 0, 1, 4);

    auto *botoes = new QHBoxLayout;
    botoes->setSpacing(10);
    // The three panels are not push buttons and have no clicked signal; the action is handed over
    // as a function, run through protege like the other handlers.
    auto *logar = painel(QStringLiteral("PanelLogar"), QStringLiteral("Logar"), QStringLiteral("Label6"),
                         QStringLiteral("Image4"), QStyle::SP_DialogApplyButton,
                         [this] { protege([this] { m_logica->LogarClick(); }); });
    auto *limpar = painel(QStringLiteral("PanelLimparSenha"), QStringLiteral("Limpar Senha"), QStringLiteral("Label5"),
                          QStringLiteral("Image3"), QStyle::SP_DialogResetButton,
                          [this] { protege([this] { m_logica->LimparSenhaClick(); }); });
    auto *sair = painel(QStringLiteral("PanelSair"), QStringLiteral("Sair do Sistema"), QStringLiteral("Label4"),
                        QStringLiteral("Image2"), QStyle::SP_DialogCloseButton,
                        [this] { protege([this] { m_logica->SairClick(); }); });
    botoes->addWidget(logar);
    botoes->addWidget(limpar);
    botoes->addWidget(sair);
    grade->addLayout(botoes, 5, 0, 1, 4);

    // Used by focaliza to find a widget, by controleDe to name one, and below to install the key
    // filter. A control added to the dialog needs an entry here to take part in any of these.
    m_controles = {
        {Controle::Codigo, m_codigo}, {Controle::Nome, m_nomes},       {Controle::Senha, m_senha},
        {Controle::Logar, logar},     {Controle::LimparSenha, limpar}, {Controle::Sair, sair},
        {Controle::Digital, m_digital},
    };
    // The chain follows the login itself: code, name, password, then the three panels.
    // focusNextChild in eventFilter walks this same order when the logic asks for the next
    // control.
    setTabOrder(m_codigo, m_nomes);
    setTabOrder(m_nomes, m_senha);
    setTabOrder(m_senha, logar);
    setTabOrder(logar, limpar);
    setTabOrder(limpar, sair);

    // Keys are delivered to the widget with the focus, so each control is watched; the dialog is
    // watched as well, for when it has the focus itself.
    installEventFilter(this);
    for (const auto &[c, w] : m_controles)
        w->installEventFilter(this);

    // textEdited reports only what the user types, so text that aplicaEstado puts in the boxes is
    // not sent back to the logic.
    connect(m_codigo, &QLineEdit::textEdited, this, [this](const QString &t) { m_logica->setCodigo(t); });
    connect(m_senha, &QLineEdit::textEdited, this, [this](const QString &t) { m_logica->setSenha(t); });
    connect(m_nomes, &QComboBox::activated, this, [this](int indice) {
        const int codigo = m_nomes->itemData(indice).toInt();
        protege([this, codigo] { m_logica->DBLookupComboBox1Click(codigo); });
    });
    connect(m_mostraSenha, &QToolButton::pressed, this, [this] { m_senha->setEchoMode(QLineEdit::Normal); });
    connect(m_mostraSenha, &QToolButton::released, this, [this] { m_senha->setEchoMode(QLineEdit::Password); });
    connect(m_digital, &QToolButton::clicked, this, [this] { protege([this] { m_logica->sbDigitalClick(); }); });

    setMinimumSize(470, 330);
}

QFrame *TSenhaWindow::painel(const QString &nome, const QString &rotulo, const QString &nomeRotulo,
                             const QString &nomeFigura, int figura, std::function<void()> clique)
{
    // The panel's parent is m_central, which must exist before this is called.
    auto *p = new PainelBotao(nome, std::move(clique), m_central);
    auto *linha = new QHBoxLayout(p);
    linha->setContentsMargins(8, 6, 8, 6);
    auto *imagem = new QLabel(p);
    imagem->setObjectName(nomeFigura);
    imagem->setPixmap(style()->standardIcon(QStyle::StandardPixmap(figura)).pixmap(20, 20));
    // The picture and the caption let the mouse through, so a click on either reaches the panel's
    // mouseReleaseEvent.
    imagem->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *texto = new QLabel(rotulo, p);
    texto->setObjectName(nomeRotulo);
    texto->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont fonte = texto->font();
    fonte.setBold(true);
    texto->setFont(fonte);
    linha->addWidget(imagem);
    linha->addWidget(texto, 1);
    return p;
}

// ---------------------------------------------------------------- state

void TSenhaWindow::preencheLista()
{
    preencheUsuarios(m_nomes, *m_logica);
}

void TSenhaWindow::aplicaEstado()
{
    const TSenha &l = *m_logica;
    mostraUsuarioSenha(m_codigo, m_nomes, m_senha, l);
    m_labelTopo->setText(l.LabelTopo());
    // The logic decides whether the fingerprint button is offered; the button is hidden, not
    // disabled, so it leaves no dead control behind.
    m_digital->setVisible(l.digitalVisivel());
}

void TSenhaWindow::focaliza(TSenha::Controle c)
{
    auto it = m_controles.find(c);
    if (it != m_controles.end())
        it->second->setFocus(Qt::OtherFocusReason);
}

TSenha::Controle TSenhaWindow::controleDe(QWidget *w) const
{
    for (const auto &[c, controle] : m_controles) {
        // A widget inside a control counts as that control, as when a part of the combo box has
        // the focus. Whatever belongs to none, such as the dialog itself, gives Nenhum.
        if (controle == w || controle->isAncestorOf(w))
            return c;
    }
    return Controle::Nenhum;
}

void TSenhaWindow::focoMudou(QWidget *antigo, QWidget *novo)
{
    // Focus moving to another window is no leaving of the code box.
    if (!novo || !isAncestorOf(novo) || m_logica->fechada())
        return;
    // The logic learns the new focus before the code box's exit handler runs, so that handler can
    // already tell where the user went. The fechada() test above keeps focus changes that come
    // with the closing from running it at all.
    m_logica->setFoco(controleDe(novo));
    if (antigo == m_codigo && novo != m_codigo)
        protege([this] { m_logica->w_CodigoExit(); });
}

// ---------------------------------------------------------------- events

int TSenhaWindow::executa()
{
    // FormShow may settle the login by itself. Calling exec() after that would open a dialog whose
    // closing signal had already gone by, and it would wait for the user again.
    protege([this] { m_logica->FormShow(); });
    if (!m_logica->fechada())
        exec();
    // Any result other than Ok, including none at all, is reported as Cancela.
    return m_logica->resultado() == TSenha::Ok ? TSenha::Ok : TSenha::Cancela;
}

bool TSenhaWindow::eventFilter(QObject *watched, QEvent *event)
{
    // A key that a control ignores travels on to its parent, which is watched too. Comparing with
    // the focus widget makes the logic see each press once: a key first sent to the password box
    // is skipped when it reaches the dialog.
    if (event->type() != QEvent::KeyPress || watched != QApplication::focusWidget() || m_logica->fechada())
        return QDialog::eventFilter(watched, event);
    auto *k = static_cast<QKeyEvent *>(event);
    TSenha::Tecla tecla;
    switch (k->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        tecla = TSenha::Tecla::Enter;
        break;
    case Qt::Key_Escape:
        tecla = TSenha::Tecla::Esc;
        break;
    case Qt::Key_ScrollLock:
        tecla = TSenha::Tecla::ScrollLock;
        break;
    // An arrow key has no text, while Tab and Backspace carry control characters that are not
    // printable; they go on to Qt. A letter or digit reaches the logic as Outra, without saying
    // which one it was.
    default:
        // Navigation and modifier keys type nothing.
        if (k->text().isEmpty() || !k->text().at(0).isPrint())
            return QDialog::eventFilter(watched, event);
        tecla = TSenha::Tecla::Outra;
    }
    // The starting value matters when FormKeyDown throws inside protege: no effect is assigned
    // then, and the key counts as swallowed.
    TSenha::Efeito efeito = TSenha::Efeito::Engolida;
    protege([this, tecla, &efeito] { efeito = m_logica->FormKeyDown(tecla); });
    switch (efeito) {
    case TSenha::Efeito::NaoTratada:
        // Passing the event on lets the control do its usual work, such as inserting the typed
        // character.
        return QDialog::eventFilter(watched, event);
    case TSenha::Efeito::ProximoControle:
        // Leaving the code box this way changes the focus, so focoMudou runs w_CodigoExit just as
        // it does for Tab or the mouse. Returning true keeps Enter from also reaching QDialog's
        // own handling.
        focusNextChild();
        return true;
    case TSenha::Efeito::Engolida:
        return true;
    }
    return true;
}

void TSenhaWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Show events can come more than once, for example when a window is restored. Colours,
    // position and activation belong to the first; repeating them would move the dialog and run
    // FormActivate in the middle of a login.
    if (m_ativada)
        return;
    m_ativada = true;
    // Without the data module the dialog keeps its default colours, and the login goes on.
    if (TDados *d = m_ctx.dados) {
        m_fundo->setStyleSheet(QStringLiteral("#Shape1 { background-color: %1; } #Shape1 > QLabel { color: white; }")
                                   .arg(nomeCor(d->CorTitulo)));
        m_central->setStyleSheet(
            QStringLiteral("#PanelCentral { background-color: %1; border-radius: 8px; }").arg(nomeCor(d->CorDBGrid)));
    }
    if (QWidget *pai = parentWidget()) {
        const QRect area = pai->geometry();
        // Puts centre on centre. A parent at (100, 50) measuring 1000 x 700 has its centre at
        // (599, 399); a dialog of 470 x 330 has its own at (234, 164), so it moves to (365, 235).
        // With no window frame, there is no border to allow for.
        move(area.center() - rect().center());
    }
    // Comes last, so that a message raised by the activation appears over a dialog already
    // coloured and in place.
    protege([this] { m_logica->FormActivate(); });
}

void TSenhaWindow::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    QPainterPath contorno;
    contorno.addRoundedRect(QRectF(rect()), 10, 10);
    // A mask does not follow the window's size: it is rebuilt at each resize, or a larger window
    // would stay clipped to the old outline. The corners have a radius of 10 pixels.
    setMask(QRegion(contorno.toFillPolygon().toPolygon()));
}

void TSenhaWindow::closeEvent(QCloseEvent *event)
{
    // Closing by the window system, as with Alt+F4, is treated as the exit panel, so the logic
    // hears of it. When the logic has already finished, SairClick is not run a second time.
    if (!m_logica->fechada())
        protege([this] { m_logica->SairClick(); });
    event->accept();
}

bool TSenhaWindow::MostraLogin(ContextoSistema &ctx, TPrincipalWindow &principal)
{
    // Lives on the stack although it has a parent: it is destroyed on return, which also removes
    // it from the parent's children. The callbacks below hold `principal` by reference, which is
    // valid for as long as this call lasts.
    TSenhaWindow senha(ctx, &principal);
    TSenha &l = senha.logica();
    l.EscondeBarraAtalho = [&principal] {
        MenuPrincipalWindow *menu = principal.menu();
        // setChecked does not trigger the action, so the command is run separately below, after
        // the mark has been removed. The action may be null, in which case only the command runs.
        if (QAction *barra = menu->acao(3, 0))
            barra->setChecked(false);
        menu->executa(3, 0);
    };
    l.MaximizaPrincipal = [&principal] {
        if (!principal.isMaximized())
            principal.showMaximized();
    };
    // A right password is not enough: if the program was asked to close in the meantime, the
    // answer is false.
    return senha.executa() == TSenha::Ok && !ctx.encerramentoPedido;
}
