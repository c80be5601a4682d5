/*
 * Shows the signature dialog and passes each action to TSenhaPapel, which holds the state and
 * takes the decisions. Edits and clicks go down as calls to the logic; its signals come back to
 * refill the name list, redraw the boxes, move the focus or end the dialog. One shared instance is
 * reused from signature to signature, so whoever opens it clears the password first, and each
 * showing activates the logic anew.
 */
#include "shell/TSenhaPapelWindow.h"
#include "shell/CaixasUsuarioSenha.h"

#include "base/ControleDeErro.h"
#include "core/ContextoSistema.h"
#include "ui/AssinaturaEletronica.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QToolButton>

namespace {

// A QPointer turns null when the owner window destroys the dialog, so instancia() then builds
// another instead of returning a dangling one.
QPointer<TSenhaPapelWindow> instanciaUnica;

} // namespace

TSenhaPapelWindow::TSenhaPapelWindow(ContextoSistema &ctx, QWidget *parent)
    : QDialog(parent), m_logica(new TSenhaPapel(ctx, this))
{
    setObjectName(QStringLiteral("SenhaPapel"));
    setWindowTitle(TSenhaPapel::Caption());
    setModal(true);

    auto *grade = new QGridLayout(this);
    m_codigo = new QLineEdit(this);
    m_codigo->setObjectName(QStringLiteral("w_Codigo"));
    m_codigo->setEchoMode(QLineEdit::Password);
    m_codigo->setMaximumWidth(100);
    m_nomes = new QComboBox(this);
    m_nomes->setObjectName(QStringLiteral("DBLookupComboBox1"));
    m_nomes->setMinimumWidth(280);
    grade->addWidget(new QLabel(QStringLiteral("Codigo"), this), 0, 0);
    grade->addWidget(new QLabel(QStringLiteral("Nome"), this), 0, 1, 1, 3);
    grade->addWidget(m_codigo, 1, 0);
    grade->addWidget(m_nomes, 1, 1, 1, 3);

    m_senha = new QLineEdit(this);
    m_senha->setObjectName(QStringLiteral("Password"));
    m_senha->setEchoMode(QLineEdit::Password);
    m_mostraSenha = new QToolButton(this);
    m_mostraSenha->setObjectName(QStringLiteral("SpeedButton1"));
    m_mostraSenha->setToolTip(QStringLiteral("Mostrar a Senha Digitada"));
    m_mostraSenha->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    // Without focus on click, the caret stays in the password box while its text is being shown.
    m_mostraSenha->setFocusPolicy(Qt::NoFocus);
    m_digital = new QToolButton(this);
    m_digital->setObjectName(QStringLiteral("sbDigital"));
    m_digital->setToolTip(QStringLiteral("Impressão Digital"));
    m_digital->setIcon(style()->standardIcon(QStyle::SP_DialogYesButton));
    m_digital->setFocusPolicy(Qt::NoFocus);
    grade->addWidget(new QLabel(QStringLiteral("Digite a sua Senha"), this), 2, 0, 1, 4);
    grade->addWidget(m_senha, 3, 0, 1, 2);
    grade->addWidget(m_mostraSenha, 3, 2);
    grade->addWidget(m_digital, 3, 3);

    auto *nota = new QLabel(
        QStringLiteral("Nota: a comparação da senha faz distinção entre letras maíusculas e minusculas"), this);
    nota->setWordWrap(true);
    grade->addWidget(nota, 4, 0, 1, 4);

    m_ok = new QPushButton(QStringLiteral("&Ok"), this);
    m_ok->setObjectName(QStringLiteral("BitBtn1"));
    m_ok->setDefault(true);
    auto *limpar = new QPushButton(QStringLiteral("&Limpar"), this);
    limpar->setObjectName(QStringLiteral("BitBtn3"));
    limpar->setAutoDefault(false);
    auto *cancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    cancelar->setObjectName(QStringLiteral("BitBtn2"));
    cancelar->setAutoDefault(false);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(m_ok);
    botoes->addWidget(limpar);
    botoes->addWidget(cancelar);
    grade->addLayout(botoes, 5, 0, 1, 4);

    // The targets the logic can ask to focus. The two tool buttons are not among them.
    m_controles = {{TSenhaPapel::Controle::Codigo, m_codigo},
                   {TSenhaPapel::Controle::Nome, m_nomes},
                   {TSenhaPapel::Controle::Senha, m_senha},
                   {TSenhaPapel::Controle::Ok, m_ok}};
    setTabOrder(m_codigo, m_nomes);
    setTabOrder(m_nomes, m_senha);
    setTabOrder(m_senha, m_ok);

    // textChanged fires for typing and for text set by the program alike, so the logic's copy
    // follows the box in both cases.
    connect(m_codigo, &QLineEdit::textChanged, this, [this](const QString &t) { m_logica->setCodigo(t); });
    // Fires on Enter and when the box loses the focus. w_CodigoExit throws on text that is not a
    // number, and an exception must not escape from a Qt slot, hence protege.
    connect(m_codigo, &QLineEdit::editingFinished, this, [this] { protege([this] { m_logica->w_CodigoExit(); }); });
    connect(m_senha, &QLineEdit::textChanged, this, [this](const QString &t) { m_logica->setPassword(t); });
    // activated comes only from a choice made by the user; refilling the box or changing its index
    // from code does not call the logic back. The item's data carries the user's code.
    connect(m_nomes, &QComboBox::activated, this, [this](int indice) {
        const int codigo = m_nomes->itemData(indice).toInt();
        protege([this, codigo] { m_logica->DBLookupComboBox1Click(codigo); });
    });
    // The password is readable only while the button is held down.
    connect(m_mostraSenha, &QToolButton::pressed, this, [this] { m_senha->setEchoMode(QLineEdit::Normal); });
    connect(m_mostraSenha, &QToolButton::released, this, [this] { m_senha->setEchoMode(QLineEdit::Password); });
    connect(m_digital, &QToolButton::clicked, this, [this] { protege([this] { m_logica->sbDigitalClick(); }); });
    connect(m_ok, &QPushButton::clicked, this, [this] { protege([this] { m_logica->OkClick(); }); });
    connect(limpar, &QPushButton::clicked, this, [this] { m_logica->LimparClick(); });
    connect(cancelar, &QPushButton::clicked, this, [this] { m_logica->CancelarClick(); });

    connect(m_logica, &TSenhaPapel::mudou, this, &TSenhaPapelWindow::aplicaEstado);
    connect(m_logica, &TSenhaPapel::listaMudou, this, &TSenhaPapelWindow::preencheLista);
    connect(m_logica, &TSenhaPapel::focar, this, &TSenhaPapelWindow::focaliza);
    // Only Ok and Cancela leave by this path. Escape goes through QDialog::reject and makes exec()
    // return 0, so callers should compare with Ok and not with Cancela.
    connect(m_logica, &TSenhaPapel::fechar, this, [this](int r) { done(r == TSenhaPapel::Ok ? TSenhaPapel::Ok : TSenhaPapel::Cancela); });
}

TSenhaPapelWindow::~TSenhaPapelWindow() = default;

TSenhaPapelWindow &TSenhaPapelWindow::instancia(ContextoSistema &ctx, QWidget *dono)
{
    // `ctx` and `dono` matter only when the dialog is created; later calls get the existing one,
    // still with its first owner.
    if (!instanciaUnica)
        instanciaUnica = new TSenhaPapelWindow(ctx, dono);
    return *instanciaUnica;
}

void TSenhaPapelWindow::instalaAssinatura(ContextoSistema &ctx)
{
    // The function keeps a reference to `ctx`, which must therefore outlive the installation.
    // Anything but a confirmation gives an empty optional, so a caller can tell a refusal from a
    // user code.
    AssinaturaEletronica::instala([&ctx](QWidget *dono, int autor) -> std::optional<int> {
        TSenhaPapelWindow &senha = instancia(ctx, dono);
        // The logic object survives between signatures and FormActivate does not touch the
        // password, so one left from the previous use would otherwise still be in the box.
        senha.logica().setPassword(QString());
        senha.logica().x_Usuario = QString::number(autor);
        if (senha.exec() != TSenhaPapel::Ok)
            return std::nullopt;
        return senha.logica().UsuarioCODIGO();
    });
}

void TSenhaPapelWindow::preencheLista()
{
    preencheUsuarios(m_nomes, *m_logica);
}

void TSenhaPapelWindow::aplicaEstado()
{
    mostraUsuarioSenha(m_codigo, m_nomes, m_senha, *m_logica);
}

void TSenhaPapelWindow::focaliza(TSenhaPapel::Controle c)
{
    auto it = m_controles.find(c);
    // A control with no entry in the map is ignored, and the focus stays where it is.
    if (it != m_controles.end())
        it->second->setFocus(Qt::OtherFocusReason);
}

void TSenhaPapelWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    protege([this] { m_logica->FormActivate(); });
    // Needed besides the `mudou` connection: when no logged user can be selected, the activation
    // may emit no `mudou`, and the boxes would keep the contents of the last showing.
    aplicaEstado();
}
