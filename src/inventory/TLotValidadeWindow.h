#pragma once

#include <QWidget>

class DBGrid;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class TLotValidade;

// The window of the lot and expiry adjustments: the date filter, the product box and the grid
// edited in place, whose product and lot columns open their lookups (ellipsis, F1, or a
// letter typed in the product column).
class TLotValidadeWindow : public QWidget {
    Q_OBJECT
public:
    explicit TLotValidadeWindow(QWidget *parent = nullptr);

    TLotValidade *logica() const { return m_logica; }
    DBGrid *Grade() const { return m_grade; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void consultaProduto(const QString &inicio);
    void escolheLote();
    void filtrar();
    void produtoDigitado();
    void atualizaCaixaProduto();

    TLotValidade *m_logica;
    DBGrid *m_grade = nullptr;
    QCheckBox *m_todos = nullptr;
    QLineEdit *m_codigo = nullptr;
    QComboBox *m_produtos = nullptr;
    QComboBox *m_intervalo = nullptr;
    QDateEdit *m_de = nullptr;
    QDateEdit *m_ate = nullptr;
};
