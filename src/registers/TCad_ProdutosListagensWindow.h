#pragma once

#include <QWidget>

class QTabWidget;
class TCad_Produtos;
class TCad_ProdutosClassificacaoWindow;
class TCad_ProdutosCustoVendaWindow;
class TCad_ProdutosGradeWindow;

// The product register's page "Listagens": the suppliers that sell the product
// ("Fornecedores"), the classification list and the cost versus sale list, each an inner tab
// whose list is read only while it shows on a shown page (the register says so with mostra()).
class TCad_ProdutosListagensWindow : public QWidget {
    Q_OBJECT
public:
    TCad_ProdutosListagensWindow(TCad_Produtos &logica, QWidget *parent);

    // The page became visible or hidden.
    void mostra(bool visivel);
    TCad_ProdutosGradeWindow *grade() const { return m_grade; }
    QTabWidget *abas() const { return m_abas; }
    TCad_ProdutosClassificacaoWindow *classificacao() const { return m_classificacao; }
    TCad_ProdutosCustoVendaWindow *custoVenda() const { return m_custoVenda; }

private:
    void abaMudou();
    void escolhe(const QString &campo);

    TCad_Produtos &m_logica;
    QTabWidget *m_abas;
    TCad_ProdutosGradeWindow *m_grade;
    TCad_ProdutosClassificacaoWindow *m_classificacao;
    TCad_ProdutosCustoVendaWindow *m_custoVenda;
    bool m_visivel = false;
};
