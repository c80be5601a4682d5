/*
 * A group box that offers either everything or a hand-made choice from a list. The list is enabled
 * exactly while the box is unticked, and each item carries its code in Qt::UserRole, from which
 * marcados() reads it back.
 */
#include "ui/ListaComTodos.h"

#include <QCheckBox>
#include <QListWidget>
#include <QVBoxLayout>

ListaComTodos::ListaComTodos(const QString &titulo, const QString &nomeTodos, const QString &nomeLista,
                             int alturaMaxima, QWidget *parent)
    : QGroupBox(titulo, parent), m_todos(new QCheckBox(QStringLiteral("Todos"), this)), m_lista(new QListWidget(this))
{
    m_todos->setObjectName(nomeTodos);
    m_todos->setChecked(true);
    m_lista->setObjectName(nomeLista);
    // Set by hand because the box was ticked before toggled was connected, so no signal does it.
    m_lista->setEnabled(false);
    m_lista->setMaximumHeight(alturaMaxima);
    auto *l = new QVBoxLayout(this);
    l->addWidget(m_todos);
    l->addWidget(m_lista);
    connect(m_todos, &QCheckBox::toggled, m_lista, [this](bool v) { m_lista->setEnabled(!v); });
    connect(m_lista, &QListWidget::itemDoubleClicked, this, [this] {
        for (int i = 0; i < m_lista->count(); ++i) {
            QListWidgetItem *it = m_lista->item(i);
            it->setCheckState(it->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        }
    });
}

bool ListaComTodos::vazia() const
{
    return m_lista->count() == 0;
}

void ListaComTodos::acrescenta(int codigo, const QString &texto)
{
    // Building the item with the list as parent also adds it there, and the list owns it.
    auto *it = new QListWidgetItem(QString::number(codigo) + QStringLiteral("  ") + texto, m_lista);
    it->setData(Qt::UserRole, codigo);
    it->setCheckState(Qt::Unchecked);
}

bool ListaComTodos::todosMarcado() const
{
    return m_todos->isChecked();
}

std::vector<int> ListaComTodos::marcados() const
{
    std::vector<int> codigos;
    for (int i = 0; i < m_lista->count(); ++i)
        if (m_lista->item(i)->checkState() == Qt::Checked)
            codigos.push_back(m_lista->item(i)->data(Qt::UserRole).toInt());
    return codigos;
}
