/*
 * Puts the password change on screen as a modeless dialog steered by TAlteraSenha. The hook stored
 * by instala calls mostra, which finds or builds the dialog under the main window and brings it to
 * the front. The button copies the three texts into the logic, and the logic's fechar signal ends
 * the dialog as accepted. Until fechada() is true, reject and closeEvent turn away Esc and close
 * requests.
 */
#include "shell/TAlteraSenhaWindow.h"

#include "base/ControleDeErro.h"
#include "core/ContextoSistema.h"
#include "shell/TPrincipalWindow.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Both the object name the constructor sets and the key mostra searches by; if the two differed,
// each call of mostra would build another window.
const QString NomeInstancia = QStringLiteral("AlteraSenha");

QLineEdit *caixaSenha(const QString &nome, QWidget *dono)
{
    auto *e = new QLineEdit(dono);
    e->setObjectName(nome);
    e->setEchoMode(QLineEdit::Password);
    return e;
}

} // namespace

TAlteraSenhaWindow::TAlteraSenhaWindow(ContextoSistema &ctx, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      m_logica(new TAlteraSenha(ctx, this))
{
    setObjectName(NomeInstancia);
    setWindowTitle(TAlteraSenha::Caption());
    setModal(false);

    m_antiga = caixaSenha(QStringLiteral("SenhaAntiga"), this);
    m_nova = caixaSenha(QStringLiteral("NovaSenha"), this);
    m_confirma = caixaSenha(QStringLiteral("ConfirmaSenha"), this);
    auto *form = new QFormLayout;
    form->addRow(new QLabel(QStringLiteral("Digite a Senha Antiga"), this), m_antiga);
    form->addRow(new QLabel(QStringLiteral("Digite a Nova Senha"), this), m_nova);
    form->addRow(new QLabel(QStringLiteral("Confirme a Nova Senha"), this), m_confirma);

    auto *alterar = new QPushButton(QStringLiteral("Alterar"), this);
    alterar->setObjectName(QStringLiteral("Alterar"));
    alterar->setDefault(true);
    connect(alterar, &QPushButton::clicked, this, &TAlteraSenhaWindow::AlterarClick);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(alterar, 0, Qt::AlignRight);
    connect(m_logica, &TAlteraSenha::fechar, this, [this] { done(Accepted); });
}

TAlteraSenhaWindow::~TAlteraSenhaWindow() = default;

void TAlteraSenhaWindow::AlterarClick()
{
    // A refused change throws SilentAbort, and Qt does not support exceptions escaping from a
    // slot, so the whole step runs inside protege.
    protege([this] {
        m_logica->SenhaAntiga = m_antiga->text();
        m_logica->NovaSenha = m_nova->text();
        m_logica->ConfirmaSenha = m_confirma->text();
        m_logica->AlterarClick();
    });
}

void TAlteraSenhaWindow::reject()
{
    if (m_logica->fechada())
        QDialog::reject();
}

void TAlteraSenhaWindow::closeEvent(QCloseEvent *event)
{
    if (m_logica->fechada())
        QDialog::closeEvent(event);
    else
        event->ignore();
}

TAlteraSenhaWindow *TAlteraSenhaWindow::mostra(TPrincipalWindow &principal)
{
    auto *janela = principal.findChild<TAlteraSenhaWindow *>(NomeInstancia, Qt::FindDirectChildrenOnly);
    if (!janela)
        janela = new TAlteraSenhaWindow(principal.logica().contexto(), &principal);
    // The size must be settled before centring, because move() uses half of it: an owner centred
    // at x = 499 and a dialog whose own centre is 149 put the left edge at 350.
    janela->adjustSize();
    janela->move(principal.geometry().center() - janela->rect().center());
    janela->show();
    janela->raise();
    janela->activateWindow();
    return janela;
}

void TAlteraSenhaWindow::instala(TPrincipalWindow &principal)
{
    // The hook keeps a reference to the main window, so it must not be called after that window is
    // destroyed.
    principal.logica().MostraAlteraSenha = [&principal] { mostra(principal); };
}
