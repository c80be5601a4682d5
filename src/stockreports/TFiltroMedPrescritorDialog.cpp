/*
 * Shows the prescriber filter and adds a lookup on F1 to its two code boxes. The constructor finds
 * the boxes the base class made and watches their events; eventFilter catches the key, and
 * consultaMedico passes the chosen code to the filter's range.
 */
#include "stockreports/TFiltroMedPrescritorDialog.h"

#include "base/ControleDeErro.h"
#include "stockreports/TFiltroMedPrescritor.h"
#include "ui/LookupProvider.h"

#include <QKeyEvent>
#include <QLineEdit>

TFiltroMedPrescritorDialog::TFiltroMedPrescritorDialog(TFiltroMedPrescritor &logica, QWidget *parent)
    : FiltroRelatorioDialog(logica, parent), m_filtro(logica)
{
    adicionaBotaoSaida(QStringLiteral("BitBtn3"), QStringLiteral("&Tela"), FiltroRelatorio::TagTela);
    adicionaBotaoSaida(QStringLiteral("BitBtn4"), QStringLiteral("&Impressora"), FiltroRelatorio::TagImpressora);
    const FaixaFiltro::Nomes &nomes = logica.Medicos().nomes;
    m_medico1 = findChild<QLineEdit *>(nomes.edit1);
    m_medico2 = findChild<QLineEdit *>(nomes.edit2);
    // A box that was not found is null and is skipped; F1 then simply never matches it.
    for (QLineEdit *e : {m_medico1, m_medico2})
        if (e)
            e->installEventFilter(this);
    atualiza();
}

bool TFiltroMedPrescritorDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Only F1 in one of the two boxes is consumed, by returning true; everything else goes on to
    // the base class, which may watch the same widgets.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1
        && (watched == m_medico1 || watched == m_medico2)) {
        auto *codigo = static_cast<QLineEdit *>(watched);
        consultaMedico(codigo, codigo == m_medico1);
        return true;
    }
    return FiltroRelatorioDialog::eventFilter(watched, event);
}

// Opens the lookup on the code now in the box; a lookup closed without a choice changes nothing.
// The chosen key goes to the range rather than into the box, as the first or the last code
// depending on primeiro.
void TFiltroMedPrescritorDialog::consultaMedico(QLineEdit *codigo, bool primeiro)
{
    const LookupRequest pedido{QStringLiteral("Medicos"), {}, {}, FaixaFiltro::chaveDoTexto(codigo->text()),
                               QStringLiteral("A_MEDICOS")};
    const std::optional<QVariant> escolhido = LookupProvider::current().choose(this, pedido);
    if (!escolhido)
        return;
    const QString texto = escolhido->toString();
    // The text is captured by value, so the action does not depend on this function's locals.
    executa([this, texto, primeiro] {
        FaixaFiltro &f = m_filtro.Medicos();
        primeiro ? f.SaiCodigo1(texto) : f.SaiCodigo2(texto);
    });
}
