/*
 * Turns a table of columns into a working line grid: titles and widths go to the dataset's fields,
 * hidden and read-only marks go to the grid, and a tool row sits below. A column's position in
 * m_colunas is also its position in the grid, and the hiding and protection code depends on that.
 * Row actions act on the same dataset the grid shows, through the shared grid routines.
 */
#include "documento/GradeDocumentoWindow.h"

#include "data/Dataset.h"
#include "ui/DBGrid.h"
#include "ui/DatasetModel.h"
#include "ui/EventosGrade.h"
#include "ui/FuncoesTela.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

GradeDocumentoWindow::GradeDocumentoWindow(Dataset &ds, std::vector<ColunaGrade> colunas, QWidget *parent)
    : QWidget(parent), m_ds(ds), m_colunas(std::move(colunas))
{
    m_grade = new DBGrid(this);
    m_grade->setDataset(&ds);
    QStringList campos;
    for (const ColunaGrade &k : m_colunas) {
        Field &f = ds.fieldByName(QLatin1String(k.campo));
        if (k.rotulo && *k.rotulo)
            f.setDisplayLabel(QString::fromUtf8(k.rotulo));
        if (k.largura > 0)
            f.setDisplayWidth(k.largura);
        campos << QLatin1String(k.campo);
    }
    m_grade->setColumns(campos);
    // Hidden columns are still handed to setColumns, so index c means the same column in the table
    // and in the grid.
    for (int c = 0; c < int(m_colunas.size()); ++c)
        m_grade->setColumnHidden(c, m_colunas[size_t(c)].oculta);
    PintaGradeZebrada(*m_grade);
    protegeSoLeitura();

    m_ferramentas = new QHBoxLayout;
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(m_grade, 1);
    v->addLayout(m_ferramentas);
}

bool GradeDocumentoWindow::somenteLeitura(const QString &campo) const
{
    // The comparison is case-sensitive, and a field outside the table counts as not read-only.
    for (const ColunaGrade &k : m_colunas)
        if (campo == QLatin1String(k.campo))
            return k.soLeitura;
    return false;
}

void GradeDocumentoWindow::protegeSoLeitura()
{
    // One delegate serves every protected column and is kept for later calls. This method only
    // adds protection; taking it off is done in setSomenteLeitura.
    if (!m_soLeitura)
        m_soLeitura = new SoLeitura(m_grade);
    for (int c = 0; c < int(m_colunas.size()); ++c)
        if (m_colunas[size_t(c)].soLeitura)
            m_grade->setItemDelegateForColumn(c, m_soLeitura);
}

void GradeDocumentoWindow::setSomenteLeitura(const QString &campo, bool soLeitura)
{
    for (int c = 0; c < int(m_colunas.size()); ++c) {
        ColunaGrade &k = m_colunas[size_t(c)];
        if (campo != QLatin1String(k.campo))
            continue;
        k.soLeitura = soLeitura;
        // Without the protection the grid's own drawing decides what is typed.
        if (m_soLeitura)
            m_grade->setItemDelegateForColumn(c, soLeitura ? m_soLeitura : nullptr);
    }
}

QPushButton *GradeDocumentoWindow::botao(const QString &texto, const QString &nome, std::function<void()> acao)
{
    return botaoDaGrade(m_ferramentas, this, texto, nome, std::move(acao));
}

void GradeDocumentoWindow::novaLinha(const QString &campoInicial)
{
    // The focus enters the grid first: a screen that saves the header being written as the
    // focus enters its lines does so before the line begins, not after, when saving the header
    // reads the lines again and the new one is lost.
    m_grade->setFocus();
    if (m_ds.active())
        m_ds.append();
    // The row is read after the append, and the cursor moves only if a line is really being typed.
    if (m_ds.active() && m_ds.isEditing())
        m_grade->setCurrentIndex(
            m_grade->model()->index(m_ds.currentRow(), m_grade->datasetModel()->columnOf(campoInicial)));
}

void GradeDocumentoWindow::apagaLinha(const QString &pergunta, ApagaQuando regra)
{
    apagaLinhaPerguntando(m_ds, pergunta, regra);
}

bool GradeDocumentoWindow::teclaDeLinhas(QKeyEvent *event, const std::function<void()> &novaLinha, const QString &pergunta)
{
    return ::teclaDeLinhas(event, m_grade, novaLinha, pergunta);
}
