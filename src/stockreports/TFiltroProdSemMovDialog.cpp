/*
 * Adapts the common filter window to the idle-products filter: it hides the period presets, adds
 * the idle-time options in a grid and adds the output buttons. A click stores the option's index
 * in rgTempoSemMov, and atualizaProprios checks the button with that same index.
 */
#include "stockreports/TFiltroProdSemMovDialog.h"

#include "stockreports/TFiltroProdSemMov.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QVBoxLayout>

TFiltroProdSemMovDialog::TFiltroProdSemMovDialog(TFiltroProdSemMov &logica, QWidget *parent)
    : FiltroRelatorioDialog(logica, parent), m_filtro(logica)
{
    setWindowTitle(TFiltroProdSemMov::Titulo);
    // the period is chosen by its two dates alone
    if (auto *presets = findChild<QComboBox *>(QStringLiteral("w_Intervalo")))
        presets->hide();
    // From here on, a lookup of this box has to use the new name.
    if (auto *todos = findChild<QWidget *>(QStringLiteral("w_TodosEstoques")))
        todos->setObjectName(QStringLiteral("cbTodosEstoques"));

    m_tempo = adicionaOpcoes(QStringLiteral("rgTempoSemMov"), QStringLiteral(" Tempo sem Movimentação "),
                             TFiltroProdSemMov::ItensTempo, [this](int i) { m_filtro.rgTempoSemMov = i; });
    // three columns, as the choices are laid out side by side
    if (auto *caixa = findChild<QGroupBox *>(QStringLiteral("rgTempoSemMov"))) {
        // A widget accepts a new layout only once the old one is gone. Deleting the layout leaves
        // the buttons alive, as they belong to the group box.
        delete caixa->layout();
        auto *g = new QGridLayout(caixa);
        const auto botoes = m_tempo->buttons();
        for (QAbstractButton *b : botoes) {
            const int i = m_tempo->id(b);
            // Button 4 lands in row 1, column 1, and button 6 starts the third row alone.
            g->addWidget(b, i / 3, i % 3);
        }
    }
    adicionaBotaoSaida(QStringLiteral("BitBtn3"), QStringLiteral("&Tela"), FiltroRelatorio::TagTela);
    adicionaBotaoSaida(QStringLiteral("BitBtn4"), QStringLiteral("&Impressora"), FiltroRelatorio::TagImpressora);
    atualiza();
}

void TFiltroProdSemMovDialog::atualizaProprios()
{
    // m_tempo is null until adicionaOpcoes returns, so an earlier refresh has nothing to check.
    if (!m_tempo)
        return;
    if (QAbstractButton *b = m_tempo->button(m_filtro.rgTempoSemMov))
        b->setChecked(true);
}
