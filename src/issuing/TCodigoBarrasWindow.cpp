#include "issuing/TCodigoBarrasWindow.h"

#include "base/ControleDeErro.h"
#include "issuing/TCodigoBarras.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TCodigoBarrasWindow::TCodigoBarrasWindow(TCad_Saida &saida, TDados &dados, QWidget *parent)
    : QDialog(parent), m_logica(new TCodigoBarras(saida, dados, this))
{
    setObjectName(QStringLiteral("TCodigoBarras"));
    setWindowTitle(QStringLiteral("Seleção de Produtos"));
    m_caixa = new QLineEdit(this);
    m_caixa->setObjectName(QStringLiteral("w_Codigo"));
    m_caixa->setMaxLength(20);
    m_caixa->setMinimumWidth(260);
    m_caixa->installEventFilter(this);
    m_quant = new QLineEdit(QStringLiteral("1"), this);
    m_quant->setObjectName(QStringLiteral("w_Quant"));
    m_quant->setMaximumWidth(80);
    auto *incluir = new QPushButton(QStringLiteral("Incluir"), this);
    incluir->setObjectName(QStringLiteral("BotaoIncluir"));
    auto *limpar = new QPushButton(QStringLiteral("Limpar"), this);
    auto *fechar = new QPushButton(QStringLiteral("Fechar"), this);
    for (QPushButton *b : {incluir, limpar, fechar})
        b->setAutoDefault(false);
    auto *campos = new QFormLayout;
    campos->addRow(QStringLiteral("Código de Barras"), m_caixa);
    campos->addRow(QStringLiteral("Quantidade"), m_quant);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(incluir);
    botoes->addWidget(limpar);
    botoes->addStretch(1);
    botoes->addWidget(fechar);
    auto *l = new QVBoxLayout(this);
    l->addLayout(campos);
    l->addLayout(botoes);

    connect(incluir, &QPushButton::clicked, this, &TCodigoBarrasWindow::Incluir);
    connect(limpar, &QPushButton::clicked, this, [this] {
        m_caixa->clear();
        m_caixa->setFocus();
    });
    connect(fechar, &QPushButton::clicked, this, &QDialog::close);
    connect(m_caixa, &QLineEdit::textChanged, this, [this](const QString &texto) {
        if (m_ajustando || texto.trimmed() == texto)
            return;
        m_ajustando = true;
        m_caixa->setText(texto.trimmed());
        m_ajustando = false;
    });
}

void TCodigoBarrasWindow::Incluir()
{
    const QString leitura = m_caixa->text();
    const bool ok = ::protege([&] { m_logica->Incluir(leitura, m_quant->text()); });
    m_caixa->clear();
    m_caixa->setFocus();
    if (ok && !leitura.trimmed().isEmpty())
        m_quant->setText(QStringLiteral("1"));
}

void TCodigoBarrasWindow::MostraDica()
{
    m_caixa->setText(m_caixa->text().left(18));
    ::protege([this] { m_caixa->setToolTip(m_logica->Dica(m_caixa->text())); });
}

bool TCodigoBarrasWindow::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_caixa && e->type() == QEvent::MouseButtonPress)
        MostraDica();
    if (o == m_caixa && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            Incluir();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
