#include "documento/TCodigoBarras1Window.h"

#include "base/ControleDeErro.h"
#include "documento/TCodigoBarras1.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

TCodigoBarras1Window::TCodigoBarras1Window(DestinoLinhasDocumento &destino, TDados &dados, QWidget *parent)
    : LeituraCodigoWindow(QStringLiteral("TCodigoBarras1"), QStringLiteral("Etiqueta"), QStringLiteral("Alterar"),
                          QStringLiteral("BotaoAlterar"), parent),
      m_logica(new TCodigoBarras1(destino, dados, this))
{
    setModal(true);
    m_quant = new QSpinBox(this);
    m_quant->setObjectName(QStringLiteral("w_Quant"));
    m_quant->setRange(1, 1);
    adicionaLinha(QStringLiteral("Quantidade"), m_quant);
    // A click on the quantity's text lands on the line edit inside the box, not on the box.
    m_textoQuant = m_quant->findChild<QLineEdit *>();
    for (QWidget *w : {static_cast<QWidget *>(m_quant), static_cast<QWidget *>(m_textoQuant)})
        if (w)
            w->installEventFilter(this);
    connect(botaoFechar(), &QPushButton::clicked, this, &QDialog::accept);
}

void TCodigoBarras1Window::Mostra(const QString &meutipo)
{
    m_logica->meutipo = meutipo;
    m_quant->setRange(1, 1);
    m_quant->setValue(1);
    caixa()->clear();
    caixa()->setFocus();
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
    caixa()->setFocus();
}

void TCodigoBarras1Window::le()
{
    m_quant->interpretText();
    Alterar();
}

void TCodigoBarras1Window::Alterar()
{
    const QString leitura = caixa()->text();
    if (::protege([&] { m_logica->Alterar(leitura, m_quant->value()); }))
        m_quant->setValue(1);
    proximaLeitura();
}

void TCodigoBarras1Window::MostraDica()
{
    if (!caixa()->text().isEmpty())
        caixa()->setText(caixa()->text().left(18));
    ::protege([this] {
        const TCodigoBarras1::Dica d = m_logica->DicaDaLeitura(caixa()->text());
        if (d.quantidadeLinha) {
            m_quant->setMaximum(std::max(1, *d.quantidadeLinha));
            m_quant->setValue(std::max(1, *d.quantidadeLinha));
        } else {
            caixa()->setToolTip(d.texto);
        }
    });
}

bool TCodigoBarras1Window::eventFilter(QObject *o, QEvent *e)
{
    // The arrows of the quantity box only step it: a click there must not put the line's
    // quantity back in the box.
    if (e->type() == QEvent::MouseButtonPress && (o == caixa() || o == m_textoQuant))
        MostraDica();
    if (e->type() == QEvent::KeyPress && o == m_quant) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            le();
            return true;
        }
    }
    return LeituraCodigoWindow::eventFilter(o, e);
}
