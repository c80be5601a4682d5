#pragma once

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class DBGrid;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class SaidaRelatorioQt;
class TCad_Consumo;
struct ItemLookup;

// The window of "Calculo de Consumo": the cost-centre range, the kinds of attendance, the
// period, the two buttons with the progress line and the note, and the tabs "Lista de
// Produtos" (the editable grid, sorted by a click on a title; Ctrl+Del deletes a row after
// asking), "Faturado" (the billing lines of the grid's product on two inner tabs) and
// "Consumo". Takes ownership of the logic; each activation runs its FormActivate().
class TCad_ConsumoWindow : public QWidget {
    Q_OBJECT
public:
    explicit TCad_ConsumoWindow(TCad_Consumo *logica, QWidget *parent = nullptr);
    ~TCad_ConsumoWindow() override;

    TCad_Consumo &logica() const { return *m_logica; }
    DBGrid *Grade() const { return m_grade; }
    QTabWidget *Abas() const { return m_abas; }
    QTabWidget *AbasFaturado() const { return m_abasFaturado; }

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void atualiza();
    void executa(const std::function<void()> &acao);

    TCad_Consumo *m_logica;
    QLineEdit *m_edCusto1, *m_edCusto2;
    QComboBox *m_custo1, *m_custo2;
    QCheckBox *m_todos;
    QCheckBox *m_ambulatorio, *m_emergencia, *m_internamento;
    QComboBox *m_intervalo;
    QDateEdit *m_data1, *m_data2;
    QProgressBar *m_barra;
    QLabel *m_inicio, *m_fim;
    QTabWidget *m_abas, *m_abasFaturado;
    DBGrid *m_grade, *m_gradePacientes, *m_gradePacientes1;
    QLabel *m_quantTotal, *m_valorTotal;
    std::unique_ptr<SaidaRelatorioQt> m_saida;
    std::vector<QObject *> m_comEnter;
    bool m_atualizando = false;
};
