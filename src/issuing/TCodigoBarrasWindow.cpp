/*
 * Connects the reading box and the quantity box to TCodigoBarras. A reading runs Incluir(), which
 * passes both texts on and then prepares the box for the next one; a mouse press on the box runs
 * MostraDica(). Both calls go through protege(), so a refusal does not escape into the event
 * handling.
 */
#include "issuing/TCodigoBarrasWindow.h"

#include "base/ControleDeErro.h"
#include "issuing/TCodigoBarras.h"

#include <QEvent>
#include <QLineEdit>
#include <QPushButton>

TCodigoBarrasWindow::TCodigoBarrasWindow(CodigoBarrasSaida &saida, TDados &dados, QWidget *parent)
    : LeituraCodigoWindow(QStringLiteral("TCodigoBarras"), QStringLiteral("Código de Barras"), QStringLiteral("Incluir"),
                          QStringLiteral("BotaoIncluir"), parent),
      m_logica(new TCodigoBarras(saida, dados, this))
{
    m_quant = new QLineEdit(QStringLiteral("1"), this);
    m_quant->setObjectName(QStringLiteral("w_Quant"));
    m_quant->setMaximumWidth(80);
    adicionaLinha(QStringLiteral("Quantidade"), m_quant);
    connect(botaoFechar(), &QPushButton::clicked, this, &QDialog::close);
    // The reader's leading or trailing blanks never stay in the box.
    connect(caixa(), &QLineEdit::textChanged, this, [this](const QString &texto) {
        // The text is replaced only when trimming changes it, so the signal raised by the
        // replacement finds nothing more to do.
        if (!ajustando() && texto.trimmed() != texto)
            trocaTexto(texto.trimmed());
    });
}

void TCodigoBarrasWindow::Incluir()
{
    const QString leitura = caixa()->text();
    const bool ok = ::protege([&] { m_logica->Incluir(leitura, m_quant->text()); });
    proximaLeitura();
    // The quantity returns to 1 only after an accepted, non-blank reading; after a refusal the
    // typed quantity stays for another try.
    if (ok && !leitura.trimmed().isEmpty())
        m_quant->setText(QStringLiteral("1"));
}

void TCodigoBarrasWindow::MostraDica()
{
    // The box itself is cut to 18 characters, so the hint and a later Incluir() work on the same
    // text.
    caixa()->setText(caixa()->text().left(18));
    ::protege([this] { caixa()->setToolTip(m_logica->Dica(caixa()->text())); });
}

bool TCodigoBarrasWindow::eventFilter(QObject *o, QEvent *e)
{
    if (o == caixa() && e->type() == QEvent::MouseButtonPress)
        MostraDica();
    // The press still goes to the base class, so the click keeps its normal effect on the box.
    return LeituraCodigoWindow::eventFilter(o, e);
}
