#pragma once

#include "registers/TCad_ProdutosGradeWindow.h"

#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class TCad_Produtos;
class TRelListaPordutoPadraoSede;

// "Listagem para Classificação": every product with its group, sub-group and substance,
// classified in the grid or with the bulk tools below it.
class TCad_ProdutosClassificacaoWindow : public QWidget {
    Q_OBJECT
public:
    TCad_ProdutosClassificacaoWindow(TCad_Produtos &logica, QWidget *parent);
    ~TCad_ProdutosClassificacaoWindow() override;

    TCad_ProdutosGradeWindow *grade() const { return m_grade; }
    QComboBox *classes() const { return m_classes; }
    QPushButton *botaoImprimir() const { return m_imprimir; }
    // Shows the register's state (the print button follows PadraoMatMedSede).
    void atualiza();

private:
    void escolhe(const QString &campo, TCad_ProdutosGradeWindow::Abertura abertura, const QString &letra);
    void imprime();

    TCad_Produtos &m_logica;
    TCad_ProdutosGradeWindow *m_grade;
    QComboBox *m_classes;
    QCheckBox *m_semPrincipio;
    QPlainTextEdit *m_log;
    QPushButton *m_imprimir;
    std::unique_ptr<TRelListaPordutoPadraoSede> m_sede;
};
