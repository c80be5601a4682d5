#pragma once

#include <QWidget>

class TCad_ProdutosGradeWindow;
class QTabWidget;
class TCad_Produtos;

// The product register's page "Listagens": its inner tab "Fornecedores" lists the suppliers
// that sell the product. The supplier links are read only while that inner tab shows on a
// shown page (the register says so with mostra()).
class TCad_ProdutosFornecedoresWindow : public QWidget {
    Q_OBJECT
public:
    TCad_ProdutosFornecedoresWindow(TCad_Produtos &logica, QWidget *parent);

    // The page became visible or hidden.
    void mostra(bool visivel);
    TCad_ProdutosGradeWindow *grade() const { return m_grade; }
    QTabWidget *abas() const { return m_abas; }

private:
    void abaMudou();
    void escolhe(const QString &campo);

    TCad_Produtos &m_logica;
    QTabWidget *m_abas;
    TCad_ProdutosGradeWindow *m_grade;
    bool m_visivel = false;
};
