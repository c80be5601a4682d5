/*
 * Lays out the reading window and routes both the action button and Enter in the box to the
 * derived class's le(). Text changes made through trocaTexto() are flagged, so that a derived
 * class can tell them from typing by asking ajustando().
 */
#include "documento/LeituraCodigoWindow.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

LeituraCodigoWindow::LeituraCodigoWindow(const QString &objeto, const QString &rotulo, const QString &acao,
                                         const QString &objetoAcao, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(objeto);
    setWindowTitle(QStringLiteral("Seleção de Produtos"));
    m_caixa = new QLineEdit(this);
    m_caixa->setObjectName(QStringLiteral("w_Codigo"));
    m_caixa->setMaxLength(20);
    m_caixa->setMinimumWidth(260);
    m_caixa->installEventFilter(this);
    auto *botaoAcao = new QPushButton(acao, this);
    botaoAcao->setObjectName(objetoAcao);
    auto *limpar = new QPushButton(QStringLiteral("Limpar"), this);
    m_fechar = new QPushButton(QStringLiteral("Fechar"), this);
    // The reader's Enter must not press a button.
    for (QPushButton *b : {botaoAcao, limpar, m_fechar})
        b->setAutoDefault(false);
    m_campos = new QFormLayout;
    m_campos->addRow(rotulo, m_caixa);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(botaoAcao);
    botoes->addWidget(limpar);
    botoes->addStretch(1);
    botoes->addWidget(m_fechar);
    auto *l = new QVBoxLayout(this);
    l->addLayout(m_campos);
    l->addLayout(botoes);

    // le() is pure virtual here; the lambda calls it only on a click, when the derived class is
    // already built.
    connect(botaoAcao, &QPushButton::clicked, this, [this] { le(); });
    connect(limpar, &QPushButton::clicked, this, [this] {
        // Cleared directly, not through trocaTexto(), so ajustando() stays false and the change
        // looks like one the user made.
        m_caixa->clear();
        m_caixa->setFocus();
    });
}

void LeituraCodigoWindow::adicionaLinha(const QString &rotulo, QWidget *campo)
{
    m_campos->addRow(rotulo, campo);
}

void LeituraCodigoWindow::proximaLeitura()
{
    trocaTexto(QString());
    m_caixa->setFocus();
}

void LeituraCodigoWindow::trocaTexto(const QString &texto)
{
    // setText() emits textChanged before it returns, so the flag has to be raised around the call.
    m_ajustando = true;
    m_caixa->setText(texto);
    m_ajustando = false;
}

bool LeituraCodigoWindow::eventFilter(QObject *o, QEvent *e)
{
    if (o == m_caixa && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent *>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            le();
            // Consuming the key keeps it from the line edit and from the dialog, so one Enter
            // gives one reading.
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}
