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
            ::protege([this, campo] { m_escolhe(campo); });
    });
}

void TCad_ProdutosGradeWindow::setEscolha(const QStringList &campos, std::function<void(const QString &)> escolhe)
{
    m_camposEscolha = campos;
    m_escolhe = std::move(escolhe);
}

QString TCad_ProdutosGradeWindow::campoAtual() const
{
    return m_colunas.value(currentIndex().column());
}

void TCad_ProdutosGradeWindow::keyPressEvent(QKeyEvent *event)
{
    const int tecla = event->key();
    if (m_escolhe && m_ds.active() && (tecla == Qt::Key_F1 || tecla == Qt::Key_Space) && !event->modifiers()) {
        const QString campo = campoAtual();
        if (m_camposEscolha.isEmpty() || m_camposEscolha.contains(campo)) {
            ::protege([this, campo] { m_escolhe(campo); });
            return;
        }
    }
    if (m_ds.active()
        && teclaDeLinhas(event, this, [this] { m_ds.append(); }, QStringLiteral("Deseja apagar o Registro?")))
        return;
    DBGrid::keyPressEvent(event);
}
