#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QTextEdit;
class TCad_Produtos;
class TCad_ProdutosGradeWindow;

// The product register's page "Guia Farmaceutico": the product's adverse reactions by body
// system with the text of the current one, the "Todas" view of every reaction, and the three
// lists of other products. The lists are read only while the page shows (mostra()).
class TCad_ProdutosGuiaWindow : public QWidget {
    Q_OBJECT
public:
    TCad_ProdutosGuiaWindow(TCad_Produtos &logica, QWidget *parent);

    void mostra(bool visivel);
    // The product shown changed: its name, brand and code in the page's header.
    void atualiza();
    QCheckBox *todas() const { return m_todas; }
    QTextEdit *textoTodas() const { return m_textoTodas; }
    TCad_ProdutosGradeWindow *lista(int i) const { return m_listas[i]; }

private:
    void CheckBox2Click(bool marcado);

    TCad_Produtos &m_logica;
    QLabel *m_cabecalho;
    QWidget *m_reacoes;
    QCheckBox *m_todas;
    QTextEdit *m_textoTodas;
    TCad_ProdutosGradeWindow *m_listas[3] = {};
};
