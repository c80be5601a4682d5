/*
 * Connects the search box, the search timer and the result grid of a lookup window. Edits and key
 * presses go to the logic object; the ticks of its timer decide when to search, and its buscou
 * signal makes preenche copy the rows into the grid. The constructor runs the first search and
 * sizes the grid by it, showEvent starts the timer and done stops it.
 */
#include "registers/TConsultaDescDEFDialog.h"

#include "base/ControleDeErro.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

TConsultaDescDEFDialog::TConsultaDescDEFDialog(Transaction &tr, QWidget *parent)
    : QDialog(parent), m_logica(new TConsultaDescDEF(tr, this))
{
    setWindowTitle(QStringLiteral("Consulta DEF"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Procurar por:"), this));
    m_busca = new QLineEdit(this);
    m_busca->setObjectName(QStringLiteral("w_Busca"));
    m_busca->installEventFilter(this);
    layout->addWidget(m_busca);
    m_grade = new QTableWidget(this);
    m_grade->setColumnCount(3);
    m_grade->setHorizontalHeaderLabels(
        {QStringLiteral("Descrição do Produto"), QStringLiteral("Codigo"), QStringLiteral("Fabricante")});
    m_grade->setColumnWidth(0, 350);
    m_grade->setColumnWidth(1, 52);
    m_grade->setColumnWidth(2, 200);
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->verticalHeader()->hide();
    layout->addWidget(m_grade, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    auto *ok = new QPushButton(QStringLiteral("&Ok"), this);
    auto *cancela = new QPushButton(QStringLiteral("&Cancela"), this);
    botoes->addWidget(ok);
    botoes->addWidget(cancela);
    layout->addLayout(botoes);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancela, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grade, &QTableWidget::cellDoubleClicked, this, &QDialog::accept);
    resize(660, 420);

    // A failed search reaches the one error path instead of escaping the timer.
    m_logica->Timer1.disconnect(m_logica);
    // Connections from the timer to the logic are cut just above, so a tick gets there only
    // through protege. If one were left, each tick would count twice and the typing would get half
    // the rest before a search.
    connect(&m_logica->Timer1, &QTimer::timeout, this, [this] { protege([this] { m_logica->Timer1Timer(); }); });
    connect(m_logica, &TConsultaDescDEF::buscou, this, &TConsultaDescDEFDialog::preenche);
    connect(m_busca, &QLineEdit::textEdited, m_logica, &TConsultaDescDEF::w_BuscaChange);

    m_logica->FormCreate();
    m_grade->setRowCount(int(m_logica->Linhas.size()));
}

void TConsultaDescDEFDialog::preenche()
{
    const auto &linhas = m_logica->Linhas;
    // Row i of the grid is entry i of Linhas, which lets codigoEscolhido pass the grid's row on
    // unchanged. setItem deletes the item it replaces.
    for (int i = 0; i < int(linhas.size()) && i < m_grade->rowCount(); ++i) {
        const TConsultaDescDEF::Linha &l = linhas[size_t(i)];
        m_grade->setItem(i, 0, new QTableWidgetItem(l.descricao));
        m_grade->setItem(i, 1, new QTableWidgetItem(l.codigo));
        m_grade->setItem(i, 2, new QTableWidgetItem(l.fabricante));
    }
    // A later search keeps the selected row number, so the selection then stands on whatever entry
    // was written there.
    if (m_grade->rowCount() > 0 && m_grade->currentRow() < 0)
        m_grade->selectRow(0);
}

std::optional<int> TConsultaDescDEFDialog::codigoEscolhido() const
{
    return m_logica->Codigo(m_grade->currentRow());
}

void TConsultaDescDEFDialog::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    preenche();
    m_logica->FormActivate();
    m_busca->clear();
    m_busca->setFocus();
    m_logica->Timer1.start();
}

void TConsultaDescDEFDialog::done(int r)
{
    // Ok, Cancela, a double click and Escape all end here, so no tick searches while the window is
    // closed.
    m_logica->Timer1.stop();
    QDialog::done(r);
}

bool TConsultaDescDEFDialog::eventFilter(QObject *watched, QEvent *e)
{
    if (watched == m_busca && e->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(e);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (k->key() == Qt::Key_Down || k->key() == Qt::Key_Up) {
            const QString texto = k->key() == Qt::Key_Down ? m_logica->Desce() : m_logica->Sobe();
            m_busca->setText(texto);
            // setText does not emit textEdited, so the logic is told of the new text by hand.
            // Returning true keeps the arrow key from the line edit.
            m_logica->w_BuscaChange(texto);
            return true;
        }
        m_logica->w_BuscaKeyPress(enter);
        // Enter searches at the next tick instead of closing the dialog.
        if (enter)
            return true;
    }
    return QDialog::eventFilter(watched, e);
}
