/*
 * Passes what is typed or scanned in the box to TCodigoBarrasDev. Text changes go through
 * TextoMudou, and both a full-length reading and Enter end in Incluir, which then readies the box
 * for the next one.
 */
#include "requests/TCodigoBarrasDevWindow.h"

#include "base/ControleDeErro.h"
#include "requests/TCad_Devolve.h"
#include "requests/TCodigoBarrasDev.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

TCodigoBarrasDevWindow::TCodigoBarrasDevWindow(TCad_Devolve &nota, QWidget *parent)
    : LeituraCodigoWindow(QStringLiteral("TCodigoBarrasDev"), QStringLiteral("Código de Barras"), QStringLiteral("Incluir"),
                          QStringLiteral("BotaoIncluir"), parent),
      m_logica(new TCodigoBarrasDev(nota, this))
{
    connect(botaoFechar(), &QPushButton::clicked, this, &QDialog::accept);
    connect(caixa(), &QLineEdit::textChanged, this, [this](const QString &texto) {
        if (ajustando())
            return;
        const TCodigoBarrasDev::Mudanca m = TCodigoBarrasDev::TextoMudou(texto);
        if (m.texto != texto)
            trocaTexto(m.texto);
        // Must come after trocaTexto, because Incluir reads the box again instead of taking
        // m.texto.
        if (m.inclui)
            Incluir();
    });
}

void TCodigoBarrasDevWindow::Incluir()
{
    const QString leitura = caixa()->text();
    ::protege([this, &leitura] { m_logica->Incluir(leitura); });
    proximaLeitura();
}

void TCodigoBarrasDevWindow::keyPressEvent(QKeyEvent *e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        Incluir();
        // Stops here so that Enter does not reach the base class, where a QDialog would press its
        // default button.
        return;
    }
    LeituraCodigoWindow::keyPressEvent(e);
}
