/*
 * Builds one QAction per toolbar command from a table and keeps the buttons, the status label and
 * the print group in step with an AcoesCadastro. A click or a key triggers the QAction, dispara()
 * runs the command in that logic object, and atualiza() copies visibility, enabled state and
 * status text back; the mudou signal leads to the same refresh. The logic object is held by a weak
 * pointer and can be swapped with setAcoes(), while the QActions stay. The event filter settles a
 * key that the window also claims, once instalaAtalhos() has been given a screen.
 */
#include "ui/BarraCadastro.h"

#include "base/ControleDeErro.h"
#include "ui/BotaoCancela.h"
#include "ui/FuncoesTela.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace {

using A = AcoesCadastro;

// The texts are UTF-8 literals, so the constructor decodes them with fromUtf8; an "&" marks the
// letter for the button's mnemonic.
struct Botao {
    A::Acao acao;
    const char *texto;
    const char *dica;
};

// Every command needs a row here: the constructor fills m_acoes from this table alone, and
// disputada() dereferences each entry without a null check.
constexpr Botao botoes[] = {
    {A::Primeiro, "|<", "Primeiro"},   {A::Anterior, "<", "Anterior"},     {A::Proximo, ">", "Próximo"},
    {A::Ultimo, ">|", "Último"},       {A::Incluir, "&Incluir", "Incluir"}, {A::Alterar, "&Alterar", "Alterar"},
    {A::Excluir, "E&xcluir", "Excluir"}, {A::Salvar, "&Confirmar", "Confirmar"},
    {A::Cancelar, "Ca&ncelar", "Cancelar"}, {A::Imprimir, "Im&primir", "Imprimir"},
    {A::BuscaCodigo, "Ir Para", "Ir para o código (F6)"}, {A::BuscaNome, "Buscar", "Buscar pelo nome (F3)"},
    {A::Auditoria, "Auditoria", "Auditoria"},
};

} // namespace

BarraCadastro::BarraCadastro(AcoesCadastro &acoes, QWidget *parent) : QWidget(parent), m_logica(&acoes)
{
    setObjectName(QStringLiteral("BarraCadastro"));
    for (const Botao &b : botoes) {
        auto *a = new QAction(QString::fromUtf8(b.texto), this);
        a->setObjectName(A::nome(b.acao));
        a->setToolTip(QString::fromUtf8(b.dica));
        if (!A::atalho(b.acao).isEmpty())
            a->setShortcut(QKeySequence::fromString(A::atalho(b.acao)));
        // Limits a key to the widgets the action is added to and their children, so two open
        // screens with the same keys do not compete.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(a, &QAction::triggered, this, [this, acao = b.acao] { dispara(acao); });
        m_acoes[size_t(b.acao)] = a;
    }

    auto *linha = new QHBoxLayout(this);
    linha->setContentsMargins(4, 2, 4, 2);
    m_estado = new QLabel(acoes.textos.navegando, this);
    m_estado->setObjectName(QStringLiteral("Estado"));
    // A shorter status text does not pull the buttons to the left.
    m_estado->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Navegando....")));
    linha->addWidget(m_estado);

    // Puts the buttons of `lista` in one box, framed when there is a title, and returns the box's
    // layout so that the caller can add more to it, as the print group does with its check box.
    auto grupo = [this, linha](const QString &titulo, std::initializer_list<A::Acao> lista) {
        QWidget *caixa = titulo.isEmpty() ? new QWidget(this) : new QGroupBox(titulo, this);
        auto *l = new QHBoxLayout(caixa);
        l->setContentsMargins(2, 2, 2, 2);
        for (A::Acao a : lista) {
            auto *tb = new QToolButton(caixa);
            tb->setDefaultAction(m_acoes[size_t(a)]);
            // Depends on the navigation commands coming first in the enumeration, with Ultimo as
            // the last of them.
            tb->setToolButtonStyle(a <= A::Ultimo ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
            // A click leaves the keyboard focus in the field being typed in.
            tb->setFocusPolicy(Qt::NoFocus);
            if (a == A::Cancelar)
                MarcaCancela(tb);
            m_botoes[size_t(a)] = tb;
            l->addWidget(tb);
        }
        linha->addWidget(caixa);
        return l;
    };
    grupo(QString(), {A::Primeiro, A::Anterior, A::Proximo, A::Ultimo});
    grupo(QStringLiteral("Ação"), {A::Incluir, A::Alterar, A::Excluir});
    grupo(QStringLiteral("Confirmação"), {A::Salvar, A::Cancelar});
    QHBoxLayout *imprimir = grupo(QStringLiteral("Imprimir"), {A::Imprimir});
    // A short caption: the print group sits among the toolbar groups; the hint says it whole.
    m_chkImpressao = new QCheckBox(QStringLiteral("Direto"), this);
    m_chkImpressao->setObjectName(QStringLiteral("chkImpressao"));
    m_chkImpressao->setToolTip(QStringLiteral("Direto p/ Impressora"));
    imprimir->addWidget(m_chkImpressao);
    linha->addStretch(1);

    m_popImpressao = new QMenu(this);
    m_popImpressao->setObjectName(QStringLiteral("PopImpressao"));
    // Without items of its own the print action pops nothing up.
    if (!acoes.imprimir)
        acoes.imprimir = [this] {
            // Looked at when the command runs, because the menu is still empty during construction
            // and the screen fills it later.
            if (!m_popImpressao->actions().isEmpty())
                m_popImpressao->popup(QCursor::pos());
        };

    // Has to follow the groups, which fill m_botoes, and precede the loop below, which judges each
    // button by whether it has an icon.
    CarregaFigurasBotoes(botao(A::Primeiro), botao(A::Anterior), botao(A::Proximo), botao(A::Ultimo),
                         botao(A::Incluir), botao(A::Alterar), botao(A::Excluir), botao(A::Salvar),
                         botao(A::Cancelar));
    if (ExisteFigura(QStringLiteral("Tela.bmp")))
        m_acoes[A::Imprimir]->setIcon(QIcon(CaminhoFigura(QStringLiteral("Tela.bmp"))));
    // A button without a picture shows its caption.
    for (QToolButton *tb : m_botoes)
        if (tb && tb->icon().isNull())
            tb->setToolButtonStyle(Qt::ToolButtonTextOnly);

    connect(&acoes, &AcoesCadastro::mudou, this, &BarraCadastro::atualiza);
    // The first refresh is made by hand, since mudou reports only later changes.
    atualiza();
}

// Only the source of the state changes: the QActions and buttons stay, so keys already installed
// go on working and dispara() reaches the new object. That object keeps its own `imprimir`; the
// default one is set in the constructor.
void BarraCadastro::setAcoes(AcoesCadastro &acoes)
{
    if (m_logica == &acoes)
        return;
    // Without this, changes in the old object would still refresh the bar. If that object was
    // destroyed, m_logica is null and Qt has already dropped the connection.
    if (m_logica)
        disconnect(m_logica, &AcoesCadastro::mudou, this, &BarraCadastro::atualiza);
    m_logica = &acoes;
    connect(&acoes, &AcoesCadastro::mudou, this, &BarraCadastro::atualiza);
    atualiza();
}

void BarraCadastro::instalaAtalhos(QWidget *tela)
{
    for (QAction *a : m_acoes)
        tela->addAction(a);
    // disputada() and the event filter act on the screen given last.
    m_tela = tela;
    tela->installEventFilter(this);
}

QAction *BarraCadastro::disputada(const QKeySequence &tecla) const
{
    QAction *nossa = nullptr;
    // A disabled action does not compete, so its key is left to whatever else in the window uses
    // it.
    for (QAction *a : m_acoes)
        if (a->isEnabled() && a->shortcut() == tecla)
            nossa = a;
    if (!nossa || !m_tela)
        return nullptr;
    // The window's menus may be owned by objects outside the widget tree: look at the actions
    // each widget of the window, and each menu, carries.
    const QWidget *janela = m_tela->window();
    const auto widgets = QApplication::allWidgets();
    for (const QWidget *w : widgets) {
        // A popup menu is a window of its own, so window() does not lead from it to `janela`;
        // menus are therefore accepted from the whole application.
        if (w->window() != janela && !qobject_cast<const QMenu *>(w))
            continue;
        const auto acoes = w->actions();
        // The bar's own actions do not count as rivals of one another, even though they were added
        // to the screen too.
        for (const QAction *outra : acoes)
            if (outra != nossa && outra->isEnabled() && outra->shortcuts().contains(tecla)
                && std::find(m_acoes.begin(), m_acoes.end(), outra) == m_acoes.end())
                return nossa;
    }
    return nullptr;
}

bool BarraCadastro::eventFilter(QObject *watched, QEvent *event)
{
    // Two actions of one window on the same key fire neither ("ambiguous shortcut"). While the
    // screen has the focus its own action wins: the key is taken as a plain key press, which
    // reaches the screen and runs the action here.
    if (watched == m_tela && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        auto *k = static_cast<QKeyEvent *>(event);
        if (QAction *a = disputada(QKeySequence(k->keyCombination()))) {
            // Accepting the ShortcutOverride makes Qt deliver the key as a KeyPress instead of
            // matching shortcuts. The action is triggered only in that second event, so one key
            // press runs it once.
            event->accept();
            if (event->type() == QEvent::KeyPress)
                a->trigger();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void BarraCadastro::poeBotoesDoTopo(QBoxLayout *onde, QWidget *dono) const
{
    for (AcoesCadastro::Acao a : {A::BuscaCodigo, A::BuscaNome, A::Auditoria}) {
        auto *b = new QToolButton(dono);
        b->setDefaultAction(acao(a));
        // Set by hand for the first display; later changes reach the button through atualiza(),
        // which finds it among the action's associated objects.
        b->setVisible(!m_logica || m_logica->visivel(a));
        onde->addWidget(b);
    }
}

void BarraCadastro::atualiza()
{
    if (!m_logica)
        return;
    for (const Botao &b : botoes) {
        QAction *a = m_acoes[size_t(b.acao)];
        a->setVisible(m_logica->visivel(b.acao));
        a->setEnabled(m_logica->habilitada(b.acao));
        // A tool button follows its action's enabled state by itself, but not its visibility.
        for (QObject *o : a->associatedObjects())
            if (auto *botao = qobject_cast<QToolButton *>(o))
                botao->setVisible(a->isVisible());
    }
    m_estado->setText(m_logica->estado());
    // Printing also depends on the user's PodeImprimir right, so the visibility the loop gave this
    // action is narrowed here.
    const bool imprime = m_logica->visivel(A::Imprimir) && m_logica->direitos().PodeImprimir;
    m_acoes[A::Imprimir]->setVisible(imprime);
    // m_grupoImprimirOculto hides only the box with its button and check box. The action keeps its
    // own visibility, so its key still prints.
    if (QWidget *grupoImprimir = m_botoes[A::Imprimir]->parentWidget())
        grupoImprimir->setVisible(imprime && !m_grupoImprimirOculto);
    m_chkImpressao->setVisible(imprime && !m_grupoImprimirOculto);
}

void BarraCadastro::dispara(AcoesCadastro::Acao a)
{
    // Null once the logic object has been destroyed; a key pressed after that does nothing.
    if (!m_logica)
        return;
    protege([&] { m_logica->executa(a); });
    // Does not wait for mudou, so a command that changes the state without the signal still shows
    // its result.
    atualiza();
}
