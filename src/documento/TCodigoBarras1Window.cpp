#include "documento/TCodigoBarras1Window.h"

#include "base/ControleDeErro.h"
#include "documento/TCodigoBarras1.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TCodigoBarras1Window::TCodigoBarras1Window(DestinoLinhasDocumento &destino, TDados &dados, QWidget *parent)
    : QDialog(parent), m_logica(new TCodigoBarras1(destino, dados, this))
{
    setObjectName(QStringLiteral("TCodigoBarras1"));
    setWindowTitle(QStringLiteral("Seleção de Produtos"));
    setModal(true);
    m_caixa = new QLineEdit(this);
    m_caixa->setObjectName(QStringLiteral("w_Codigo"));
    m_caixa->setMaxLength(20);
    m_caixa->setMinimumWidth(260);
    m_quant = new QSpinBox(this);
    m_quant->setObjectName(QStringLiteral("w_Quant"));
    m_quant->setRange(1, 1);
    // A click on the quantity's text lands on the line edit inside the box, not on the box.
    m_textoQuant = m_quant->findChild<QLineEdit *>();
    for (QWidget *w : {static_cast<QWidget *>(m_caixa), static_cast<QWidget *>(m_quant), static_cast<QWidget *>(m_textoQuant)})
        if (w)
            w->installEventFilter(this);
    auto *alterar = new QPushButton(QStringLiteral("Alterar"), this);
    alterar->setObjectName(QStringLiteral("BotaoAlterar"));
    auto *limpar = new QPushButton(QStringLiteral("Limpar"), this);
    auto *fechar = new QPushButton(QStringLiteral("Fechar"), this);
    for (QPushButton *b : {alterar, limpar, fechar})
        b->setAutoDefault(false);
    auto *campos = new QFormLayout;
    campos->addRow(QStringLiteral("Etiqueta"), m_caixa);
    campos->addRow(QStringLiteral("Quantidade"), m_quant);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(alterar);
    botoes->addWidget(limpar);
    botoes->addStretch(1);
    botoes->addWidget(fechar);
    auto *l = new QVBoxLayout(this);
    l->addLayout(campos);
    l->addLayout(botoes);

    connect(alterar, &QPushButton::clicked, this, &TCodigoBarras1Window::Alterar);
    connect(limpar, &QPushButton::clicked, this, [this] {
        m_caixa->clear();
        m_caixa->setFocus();
    });
    connect(fechar, &QPushButton::clicked, this, &QDialog::accept);
}

void TCodigoBarras1Window::Mostra(const QString &meutipo)
{
    m_logica->meutipo = meutipo;
    m_quant->setRange(1, 1);
    m_quant->setValue(1);
    m_caixa->clear();
    m_caixa->setFocus();
    setModal(true);
    exec();
}

void TCodigoBarras1Window::MostraAoLado(const QString &meutipo)
{
    if (!meutipo.isEmpty())
        m_logica->meutipo = meutipo;
    setModal(false);
    show();
    raise();
    activateWindow();
    m_caixa->setFocus();
}

void TCodigoBarras1Window::Alterar()
{
    const QString leitura = m_caixa->text();
    if (::protege([&] { m_logica->Alterar(leitura, m_quant->value()); }))
        m_quant->setValue(1);
    m_caixa->clear();
    m_caixa->setFocus();
}

void TCodigoBarras1Window::MostraDica()
{
    if (!m_caixa->text().isEmpty())
        m_caixa->setText(m_caixa->text().left(18));
    ::protege([this] {
        const TCodigoBarras1::Dica d = m_logica->DicaDaLeitura(m_caixa->text());
        if (d.quantidadeLinha) {
            m_quant->setMaximum(std::max(1, *d.quantidadeLinha));
            m_quant->setValue(std::max(1, *d.quantidadeLinha));
        } else {
            m_caixa->setToolTip(d.texto);
        }
    });
}

bool TCodigoBarras1Window::eventFilter(QObject *o, QEvent *e)
{
    // The arrows of the quantity box only step it: a click there must not put the line's
    // quantity back in the box.
    if (e->type() == QEvent::MouseButtonPress && (o == m_caixa || o == m_textoQuant))
        MostraDica();
    if (e->type() == QEvent::KeyPress && (o == m_caixa || o == m_quant)) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            m_quant->interpretText();
            Alterar();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
