/*
 * Builds the start-up window in two stages: the constructor fills and lays out the labels, and
 * mostra places the finished window on the screen. Labels start with their designed text, the
 * identity strings then replace what they can, and only after that are empty ones hidden, so this
 * order matters.
 */
#include "shell/TSplashFormWindow.h"

#include "shell/RecursoVersao.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The parent owns the label, so nothing here deletes it.
QLabel *rotulo(const QString &nome, const QString &texto, QWidget *parent)
{
    auto *l = new QLabel(texto, parent);
    l->setObjectName(nome);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

} // namespace

TSplashFormWindow::TSplashFormWindow(const RecursoVersao &versao, QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("SplashForm"));
    setStyleSheet(QStringLiteral("#SplashForm { background-color: #1c79b0; border: 1px solid #0d3d5a; }"
                                 "QLabel { color: white; }"));
    // Without this attribute a QWidget subclass does not paint the background and border its style
    // sheet gives it.
    setAttribute(Qt::WA_StyledBackground);

    auto *produto = rotulo(QStringLiteral("ProductName"), QStringLiteral("Sistema de Zelvaro"), this);
    QFont fonte = produto->font();
    fonte.setPointSizeF(fonte.pointSizeF() * 2.0);
    fonte.setBold(true);
    produto->setFont(fonte);
    auto *versaoRotulo = rotulo(QStringLiteral("Versao"), QStringLiteral("Versão:"), this);
    auto *copyRight = rotulo(QStringLiteral("CopyRight"), QString(), this);
    auto *empresa = rotulo(QStringLiteral("w_Empresa"), QString(), this);
    auto *email = rotulo(QStringLiteral("email"), QString(), this);
    auto *telefone = rotulo(QStringLiteral("Telefone"), QString(), this);
    auto *fax = rotulo(QStringLiteral("Fax"), QString(), this);
    auto *aguarde = rotulo(QStringLiteral("LabelAguarde"), QStringLiteral("Carregando..."), this);

    if (versao.existe()) {
        // The prefix is written only together with a found value; otherwise the label keeps the
        // text it was created with.
        const auto preenche = [&versao](QLabel *l, const char *nome, const QString &prefixo = {}) {
            if (auto v = versao.valor(QLatin1String(nome)))
                l->setText(prefixo + *v);
        };
        preenche(versaoRotulo, "Fileversion", QStringLiteral("Versão: "));
        preenche(produto, "Productname");
        preenche(copyRight, "Legalcopyright");
        preenche(empresa, "CompanyName");
        preenche(email, "email");
        preenche(telefone, "telefone", QStringLiteral("Telefone: "));
        preenche(fax, "Fax", QStringLiteral("Fax: "));
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->addStretch(1);
    layout->addWidget(produto);
    layout->addWidget(versaoRotulo);
    layout->addStretch(1);
    for (QLabel *l : {empresa, telefone, fax, email, copyRight, aguarde}) {
        // A hidden label takes no row in the layout, so missing strings leave no gaps.
        l->setVisible(!l->text().isEmpty());
        layout->addWidget(l);
    }
    resize(480, 280);
}

void TSplashFormWindow::mostra()
{
    // Subtracting the window's own centre turns a centre point into a top-left corner: 480 by 280
    // on a free area of 1920 by 1040 at the origin gives 959-239=720 and 519-139=380.
    if (QScreen *tela = QGuiApplication::primaryScreen())
        move(tela->availableGeometry().center() - rect().center());
    show();
    repaint();
    // Pending window events are handled here, while clicks and keys stay queued for later.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}
