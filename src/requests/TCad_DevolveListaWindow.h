#pragma once

#include <QWidget>

#include <functional>

class Dataset;
class DBGrid;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class TCad_Devolve;

// The tab "Lista de Sol. Devoluções" of the return screen: the return requests of a period
// addressed to the running stock (or to none), optionally of one cost centre, with the products
// and kits of the one selected. A double click takes that request into a new note.
class TCad_DevolveListaWindow : public QWidget {
    Q_OBJECT
public:
    TCad_DevolveListaWindow(TCad_Devolve &logica, QWidget *parent = nullptr);
    ~TCad_DevolveListaWindow() override;

    void abre();
    void fecha();
    // The request a double click chose.
    std::function<void(qint64 pedido)> importa;
    // "Imprimir": the selected request's sheet.
    std::function<void(qint64 pedido)> imprime;

private:
    void mostraItens();
    qint64 selecionado() const;

    TCad_Devolve &m_logica;
    Dataset *m_lista;
    Dataset *m_produtos;
    Dataset *m_kits;
    QDateEdit *m_inicio;
    QDateEdit *m_fim;
    QCheckBox *m_comCCusto;
    QComboBox *m_ccustos;
    QLineEdit *m_ccusto;
};
