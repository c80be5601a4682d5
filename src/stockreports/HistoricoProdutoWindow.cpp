/*
 * Builds the controls shared by the product history dialogs and copies values between them and a
 * HistoricoProduto object. The constructor creates the fields, and the derived window calls the
 * building methods to place them in its own layout. mostraEstoques carries the logic's stocks to
 * the screen, and paraLogica carries the user's choices back before the logic uses them. The logic
 * object is held by reference and must outlive the window.
 */
#include "stockreports/HistoricoProdutoWindow.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

HistoricoProdutoWindow::HistoricoProdutoWindow(HistoricoProduto &logica, QWidget *parent)
    : QDialog(parent), m_historico(logica)
{
    setModal(true);
    // These fields have no parent yet; they get one when the layouts holding them are installed,
    // so each has to be placed through linhaProduto or grupoEstoques.
    w_Codigo = new QLineEdit;
    w_Codigo->setReadOnly(true);
    w_Codigo->setMaximumWidth(90);
    w_Nome = new QLineEdit;
    w_Nome->setReadOnly(true);
    w_Estoque1 = new QComboBox;
    w_Estoque2 = new QComboBox;
    w_Tipo = new QButtonGroup(this);
}

QHBoxLayout *HistoricoProdutoWindow::linhaProduto()
{
    auto *linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Código")));
    linha->addWidget(w_Codigo);
    linha->addWidget(new QLabel(QStringLiteral("Nome")));
    linha->addWidget(w_Nome, 1);
    return linha;
}

QGroupBox *HistoricoProdutoWindow::grupoEstoques(QPushButton *atualiza, QGridLayout *&grade)
{
    auto *grupo = new QGroupBox(QStringLiteral(" Unidades do Estoque "));
    // Handed back through the reference so the caller can add cells; rows 0 and 1 of columns 0 to
    // 2 are taken, the button spanning both rows.
    grade = new QGridLayout(grupo);
    grade->addWidget(new QLabel(QStringLiteral("Incial")), 0, 0);
    grade->addWidget(w_Estoque1, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("Final")), 1, 0);
    grade->addWidget(w_Estoque2, 1, 1);
    grade->addWidget(atualiza, 0, 2, 2, 1);
    return grupo;
}

QGroupBox *HistoricoProdutoWindow::grupoTipos()
{
    // The order must match the enum HistoricoProduto::Tipo, because the index becomes the button
    // id and paraLogica casts that id back: "Linha" has id 2, which is Tipo::Linha.
    static const char *const tipos[] = {"Colunas", "Pizza", "Linha", "Area", "Horizontal"};
    auto *grupo = new QGroupBox(QStringLiteral(" Tipo de Grafico "));
    auto *linha = new QHBoxLayout(grupo);
    for (int i = 0; i < 5; ++i) {
        auto *r = new QRadioButton(QString::fromLatin1(tipos[i]));
        w_Tipo->addButton(r, i);
        linha->addWidget(r);
    }
    w_Tipo->button(int(m_historico.tipo))->setChecked(true);
    return grupo;
}

void HistoricoProdutoWindow::mostraEstoques()
{
    for (QComboBox *c : {w_Estoque1, w_Estoque2}) {
        // Cleared first so that a second call does not list the stocks twice.
        c->clear();
        for (const auto &e : m_historico.Estoques)
            c->addItem(e.nome);
    }
    // Set after filling, because clearing and adding items changes the current index. With no
    // stocks the index ends at -1, which FaixaEstoque accepts.
    w_Estoque1->setCurrentIndex(m_historico.w_Estoque1);
    w_Estoque2->setCurrentIndex(m_historico.w_Estoque2);
}

void HistoricoProdutoWindow::paraLogica()
{
    m_historico.w_Codigo = w_Codigo->text();
    m_historico.w_Nome = w_Nome->text();
    m_historico.w_Estoque1 = w_Estoque1->currentIndex();
    m_historico.w_Estoque2 = w_Estoque2->currentIndex();
    // Needs grupoTipos to have run: without a checked button checkedId is -1, which is no Tipo
    // value.
    m_historico.tipo = HistoricoProduto::Tipo(w_Tipo->checkedId());
}
