/*
 * Connects the annual filter's widgets to its logic object. The constructor looks up by object
 * name the boxes that already exist, rewires two of them and adds the output buttons. Edits reach
 * the filter through executa, and atualizaProprios brings the filter's year and group caption back
 * to the screen.
 */
#include "stockreports/TFiltroMoviAnualDialog.h"

#include "stockreports/TFiltroMoviAnual.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

TFiltroMoviAnualDialog::TFiltroMoviAnualDialog(TFiltroMoviAnual &logica, QWidget *parent)
    : FiltroRelatorioDialog(logica, parent), m_filtro(logica)
{
    m_ano = findChild<QComboBox *>(QStringLiteral("w_Intervalo"));
    if (m_ano) {
        m_ano->setEditable(true);
        m_ano->setInsertPolicy(QComboBox::NoInsert);
        // Leaving the box also ends editing, so an unchanged year is filtered out here and does
        // not run the logic again.
        connect(m_ano->lineEdit(), &QLineEdit::editingFinished, this, [this] {
            if (m_ano->currentText().trimmed() != m_filtro.Ano)
                executa([this] { m_filtro.AnoDigitado(m_ano->currentText()); });
        });
    }
    // the products' "Todos" also sets the year group's boxes
    if (auto *todos = findChild<QCheckBox *>(QStringLiteral("CheckBox4"))) {
        // The disconnect must come before the connect: it drops every link from this signal to the
        // dialog, and in the other order it would drop the new one too.
        disconnect(todos, &QCheckBox::clicked, this, nullptr);
        connect(todos, &QCheckBox::clicked, this,
                [this](bool marcado) { executa([this, marcado] { m_filtro.TodosProdutosClick(marcado); }); });
    }
    adicionaBotaoSaida(QStringLiteral("BitBtn3"), QStringLiteral("&Tela"), FiltroRelatorio::TagTela);
    adicionaBotaoSaida(QStringLiteral("BitBtn4"), QStringLiteral("&Impressora"), FiltroRelatorio::TagImpressora);
    atualiza();
}

void TFiltroMoviAnualDialog::atualizaProprios()
{
    if (auto *produto = findChild<QGroupBox *>(QStringLiteral("Grupo")))
        produto->setTitle(m_filtro.GrupoProdutoCaption);
    // Writing only a different text spares the cursor and selection of someone typing in the box.
    if (m_ano && m_ano->currentText() != m_filtro.Ano)
        m_ano->setEditText(m_filtro.Ano);
}
