/*
 * Shows a dataset in a striped grid and lets chosen columns open a picker from the cell button,
 * F1, Space or, if enabled, a typed letter. Each way ends in the one callback stored by
 * setEscolha, which learns the column and how it was opened. Keys the picker does not take go to
 * the row handling, then to DBGrid.
 */
#include "registers/TCad_ProdutosGradeWindow.h"

#include "base/ControleDeErro.h"
#include "data/Dataset.h"
#include "ui/FuncoesTela.h"
#include "ui/LinhaDaGrade.h"

#include <QHeaderView>
#include <QKeyEvent>

TCad_ProdutosGradeWindow::TCad_ProdutosGradeWindow(Dataset &ds, const QStringList &colunas, QWidget *parent)
    : DBGrid(parent), m_ds(ds), m_colunas(colunas)
{
    setDataset(&ds);
    setColumns(colunas);
    PintaGradeZebrada(*this);
    horizontalHeader()->setStretchLastSection(true);
    connect(this, &DBGrid::buttonClicked, this, [this](const QString &campo) {
        if (m_escolhe)
            ::protege([this, campo] { m_escolhe(campo, Abertura::Botao, QString()); });
    });
}

void TCad_ProdutosGradeWindow::setEscolha(const QStringList &campos, std::function<void(const QString &)> escolhe)
{
    setEscolha(
        campos, [escolhe = std::move(escolhe)](const QString &campo, Abertura, const QString &) { escolhe(campo); },
        false);
}

void TCad_ProdutosGradeWindow::setEscolha(const QStringList &campos, Escolha escolhe, bool letras)
{
    m_camposEscolha = campos;
    m_escolhe = std::move(escolhe);
    m_letras = letras;
}

QString TCad_ProdutosGradeWindow::campoAtual() const
{
    // With no current cell the column is -1, and value() then returns an empty name.
    return m_colunas.value(currentIndex().column());
}

void TCad_ProdutosGradeWindow::keyPressEvent(QKeyEvent *event)
{
    const int tecla = event->key();
    const bool letra = m_letras && event->text().size() == 1 && event->text().at(0).isLetter()
                       && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (m_escolhe && m_ds.active()
        && (((tecla == Qt::Key_F1 || tecla == Qt::Key_Space) && !event->modifiers()) || letra)) {
        const QString campo = campoAtual();
        // An empty column list means every column offers the picker by keyboard. In a column
        // outside the list the key goes on to the handling below.
        if (m_camposEscolha.isEmpty() || m_camposEscolha.contains(campo)) {
            // The typed letter is passed along so that the picker can start from it.
            const QString texto = letra ? event->text() : QString();
            ::protege([this, campo, letra, texto] { m_escolhe(campo, letra ? Abertura::Letra : Abertura::Tecla, texto); });
            return;
        }
    }
    if (m_ds.active()
        && teclaDeLinhas(event, this, [this] { m_ds.append(); }, QStringLiteral("Deseja apagar o Registro?")))
        return;
    DBGrid::keyPressEvent(event);
}
