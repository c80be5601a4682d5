#pragma once

#include <QGroupBox>

#include <vector>

class QCheckBox;
class QListWidget;

// A framed choice of coded items (the wards of a prescription or dose list): a "Todos" box,
// ticked at first, and below it the items with a tick each, usable only while "Todos" is
// unticked. A double click on the list inverts every item's tick.
class ListaComTodos : public QGroupBox {
public:
    // `nomeTodos` and `nomeLista` name the two boxes for the screens' tests and captures.
    ListaComTodos(const QString &titulo, const QString &nomeTodos, const QString &nomeLista, int alturaMaxima,
                  QWidget *parent);

    QCheckBox *todos() const { return m_todos; }
    QListWidget *lista() const { return m_lista; }

    bool vazia() const;
    // An unticked item "<codigo>  <texto>".
    void acrescenta(int codigo, const QString &texto);
    bool todosMarcado() const;
    // The codes of the ticked items, in the list's order.
    std::vector<int> marcados() const;

private:
    QCheckBox *m_todos;
    QListWidget *m_lista;
};
