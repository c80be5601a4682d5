#pragma once

#include <QWidget>

#include <memory>

class DBGrid;
class QComboBox;
class TCad_Produtos;
class TListaProduto2;

// "Listagem para Custo x Venda": each active product's billing name and price beside its last
// purchase price; red where the sale is below the purchase, bold where the billing name is
// not the product's.
class TCad_ProdutosCustoVendaWindow : public QWidget {
    Q_OBJECT
public:
    TCad_ProdutosCustoVendaWindow(TCad_Produtos &logica, QWidget *parent);
    ~TCad_ProdutosCustoVendaWindow() override;

    DBGrid *grade() const { return m_grade; }

private:
    TCad_Produtos &m_logica;
    DBGrid *m_grade;
    QComboBox *m_classes;
    std::unique_ptr<TListaProduto2> m_lista;
};
