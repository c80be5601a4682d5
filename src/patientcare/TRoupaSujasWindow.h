#pragma once

#include <QWidget>

class DBGrid;
class QCheckBox;
class QButtonGroup;
class QComboBox;
class QDateEdit;
class QLineEdit;
class TRoupaSujas;

// The laundry control's window: entry boxes over the current row, the toolbar, the filter and
// the grid of the list. The code boxes hand what is typed to the logic, which refuses what is
// not a whole number.
class TRoupaSujasWindow : public QWidget {
    Q_OBJECT
public:
    explicit TRoupaSujasWindow(QWidget *parent = nullptr);

    TRoupaSujas &logica() const { return *m_logica; }
    DBGrid *grade() const { return m_grade; }

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *objeto, QEvent *e) override;

private:
    void aplicaFiltro();
    void mostraCodigos();
    // F1 in a code box, F1 or Space in the grid: the cost-centre picker, while a row is being
    // inserted or edited.
    void escolheCentroCusto();

    TRoupaSujas *m_logica;
    DBGrid *m_grade = nullptr;
    QDateEdit *m_data = nullptr;
    QDateEdit *m_de = nullptr;
    QDateEdit *m_ate = nullptr;
    QLineEdit *m_horaDe = nullptr;
    QLineEdit *m_horaAte = nullptr;
    QLineEdit *m_ccusto = nullptr;
    QComboBox *m_nomeCusto = nullptr;
    QLineEdit *m_lavanderia = nullptr;
    QLineEdit *m_nomeLavanderia = nullptr;
    QLineEdit *m_custoKg = nullptr;
    QComboBox *m_hora = nullptr;
    QButtonGroup *m_horarios = nullptr;
    QCheckBox *m_filtraLavanderia = nullptr;
    QComboBox *m_lavanderias = nullptr;
};
