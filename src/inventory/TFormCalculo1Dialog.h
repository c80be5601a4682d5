#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class TFormCalculo1;

// "Recalculo do Ponto de Pedido" (tab "Ponto de Pedido"): the parameters, the class and group
// ranges, "Filtrar por Produto", and the product being worked on while "&Calcular" runs.
class TFormCalculo1Dialog : public QDialog {
    Q_OBJECT
public:
    explicit TFormCalculo1Dialog(QWidget *parent = nullptr);
    TFormCalculo1 &logica() const { return *m_logica; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    struct Faixa {
        QComboBox *lista = nullptr;
        QLineEdit *codigo = nullptr;
    };
    Faixa faixa(QWidget *pai, const char *nome);
    void preenche(Faixa &f, const QList<std::pair<int, QString>> &opcoes, int codigo);
    static int codigoDe(const Faixa &f);
    void mostraFaixas();
    void calcular();

    TFormCalculo1 *m_logica;
    QLineEdit *m_reposicao, *m_tempo, *m_dias, *m_margem, *m_produto;
    Faixa m_classe1, m_classe2, m_grupo1, m_grupo2;
    QCheckBox *m_todos;
    QLabel *m_nome, *m_numero, *m_periodo, *m_consumo;
};
