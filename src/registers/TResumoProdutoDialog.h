#pragma once

#include <QDialog>

class DBGrid;
class FieldBinder;
class QLabel;
class QLineEdit;
class TResumoProduto;

// The product summary dialog ("Resumo do Produto"), read only. One per owner, made on first
// use and shown modally each time, so it reopens on the product last viewed.
class TResumoProdutoDialog : public QDialog {
    Q_OBJECT
public:
    explicit TResumoProdutoDialog(QWidget *parent = nullptr);
    ~TResumoProdutoDialog() override;

    TResumoProduto &logica() const { return *m_logica; }
    // The dialog of `dono` (made on first use), shown modally.
    static void mostra(QWidget *dono);
    static TResumoProdutoDialog &instancia(QWidget *dono);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void atualiza();

    TResumoProduto *m_logica;
    FieldBinder *m_binder;
    QLineEdit *m_classe;
    QLineEdit *m_embalagem;
    QLineEdit *m_grupo;
    QLineEdit *m_codigoBarra;
    QLineEdit *m_cmuEstoque;
    QLineEdit *m_cmuGeral;
    QLabel *m_foto;
    DBGrid *m_grade;
};
