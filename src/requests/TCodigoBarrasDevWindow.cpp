#include "requests/TCodigoBarrasDevWindow.h"

#include "base/ControleDeErro.h"
#include "requests/TCad_Devolve.h"
#include "requests/TCodigoBarrasDev.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TCodigoBarrasDevWindow::TCodigoBarrasDevWindow(TCad_Devolve &nota, QWidget *parent)
    : QDialog(parent), m_logica(new TCodigoBarrasDev(nota, this))
{
    setObjectName(QStringLiteral("TCodigoBarrasDev"));
    setWindowTitle(QStringLiteral("Seleção de Produtos"));
    m_caixa = new QLineEdit(this);
    m_caixa->setObjectName(QStringLiteral("w_Codigo"));
    m_caixa->setMaxLength(20);
    m_caixa->setMinimumWidth(260);
    auto *incluir = new QPushButton(QStringLiteral("Incluir"), this);
    incluir->setObjectName(QStringLiteral("BotaoIncluir"));
    incluir->setAutoDefault(false);
    auto *limpar = new QPushButton(QStringLiteral("Limpar"), this);
    limpar->setAutoDefault(false);
    auto *fechar = new QPushButton(QStringLiteral("Fechar"), this);
    fechar->setAutoDefault(false);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(incluir);
    botoes->addWidget(limpar);
    botoes->addStretch(1);
    botoes->addWidget(fechar);
    auto *l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("Código de Barras"), this));
    l->addWidget(m_caixa);
    l->addLayout(botoes);

    connect(incluir, &QPushButton::clicked, this, &TCodigoBarrasDevWindow::Incluir);
    connect(limpar, &QPushButton::clicked, this, [this] {
        m_caixa->clear();
        m_caixa->setFocus();
    });
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_caixa, &QLineEdit::textChanged, this, [this](const QString &texto) {
        if (m_ajustando)
            return;
        const TCodigoBarrasDev::Mudanca m = TCodigoBarrasDev::TextoMudou(texto);
        if (m.texto != texto) {
            m_ajustando = true;
            m_caixa->setText(m.texto);
            m_ajustando = false;
        }
        if (m.inclui)
            Incluir();
    });
}

void TCodigoBarrasDevWindow::Incluir()
{
    const QString leitura = m_caixa->text();
    ::protege([this, &leitura] { m_logica->Incluir(leitura); });
    m_ajustando = true;
    m_caixa->clear();
    m_ajustando = false;
    m_caixa->setFocus();
}

void TCodigoBarrasDevWindow::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        Incluir();
        return;
    }
    QDialog::keyPressEvent(e);
}
