#pragma once

#include <QDialog>

#include <memory>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class TGraficodeSaldos;

// "Grafico de Saldos": the product (F1 or the space bar opens the product lookup), the period
// and "&Tela", "&Impressora", "&Fechar".
class TGraficodeSaldosDialog : public QDialog {
    Q_OBJECT
public:
    explicit TGraficodeSaldosDialog(QWidget *parent = nullptr);
    ~TGraficodeSaldosDialog() override;

    TGraficodeSaldos *logica() const { return m_logica.get(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool checaProduto();
    void mostra(bool imprime);

    std::unique_ptr<TGraficodeSaldos> m_logica;
    QLineEdit *m_codigo;
    QLabel *m_nome;
    QDateEdit *m_de, *m_ate;
    QComboBox *m_intervalo;
};
