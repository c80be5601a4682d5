/*
 * Declares a widget that owns two objects through unique_ptr, the rules object and the expense
 * sheet, and reaches its controls through raw pointers. Data runs both ways between the boxes and
 * the rules object, with leControles and mostraEstado as the private steps for it. The page
 * builders return one QWidget each, and the accessors let callers reach the grids and texts
 * without owning them.
 */
#pragma once

#include "patientcare/TAuditConta.h"

#include <QWidget>

#include <memory>

class DBGrid;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTextBrowser;
class QTimeEdit;
class TFicha_Gastos;

// The window of "Auditoria de Prontuário": the attendance panel, and the pages of stock lines
// (exits beside returns), drain and expense sheet, prescriptions, clinical notes and document
// lists. Every rule is TAuditConta's; this class copies the boxes into it and shows its state.
class TAuditContaWindow : public QWidget {
    Q_OBJECT
public:
    explicit TAuditContaWindow(QWidget *parent = nullptr);
    // Defined out of line because TFicha_Gastos is only forward declared here, and unique_ptr
    // needs the complete type to delete it.
    ~TAuditContaWindow() override;

    TAuditConta &logica() const { return *m_logica; }
    QTabWidget *abas() const { return m_abas; }
    DBGrid *Grid() const { return m_grid; }
    DBGrid *Grid1() const { return m_grid1; }
    QPlainTextEdit *RichEdit1() const { return m_richEdit; }
    // `tipo` counts from 1 to 4 and there is no range test: 1 gives element 0 and 4 gives element
    // 3.
    QTextBrowser *textoEvolucao(int tipo) const { return m_textosEvolucao[tipo - 1]; }

    QLineEdit *Edit1 = nullptr;
    QLineEdit *w_Prod = nullptr;
    QLineEdit *w_NotaSaida = nullptr;
    QDateEdit *w_Inicio = nullptr, *w_Fim = nullptr;
    QTimeEdit *w_Hora1 = nullptr, *w_Hora2 = nullptr;
    QComboBox *w_Custo1 = nullptr, *w_Custo2 = nullptr;
    QLineEdit *w_CC1 = nullptr, *w_CC2 = nullptr;
    QCheckBox *CheckBox1 = nullptr, *CheckBox2 = nullptr, *CheckBox3 = nullptr, *w_TodasContas = nullptr;
    QCheckBox *w_folhagasto = nullptr;
    QPushButton *w_Processa = nullptr, *w_Imprime = nullptr, *BitBtn1 = nullptr, *BitBtn2 = nullptr;
    QDateEdit *DataConta = nullptr;
    QCheckBox *CheckBox4 = nullptr;
    QTimeEdit *w_hora = nullptr;

protected:
    // Qt calls this only for objects on which the window was installed as event filter; returning
    // true stops the event there.
    bool eventFilter(QObject *obj, QEvent *ev) override;

private:
    QWidget *montaTopo();
    QWidget *montaItens();
    QWidget *montaDrenar();
    QWidget *montaPrescricoes();
    QWidget *montaEvolucao();
    QWidget *montaListas();
    DBGrid *grade(QWidget *pai, Dataset *ds, const QStringList &colunas, bool zebrada = true);
    void leControles();
    void mostraEstado();
    void mostraPaciente();
    void ordena(TAuditConta::Grade g, int coluna);
    void escolheAtendimento();
    void escolheCentro(QLineEdit *codigo, QComboBox *lista);
    void escolheProduto(const QString &inicio);
    void imprimeRelatorio(const QStringList &linhas, bool direto);

    // Members are destroyed in reverse order, so m_ficha goes before m_logica, and both go before
    // ~QWidget deletes the child widgets.
    std::unique_ptr<TAuditConta> m_logica;
    std::unique_ptr<TFicha_Gastos> m_ficha;
    QTabWidget *m_abas = nullptr;
    QTabWidget *m_abasEvolucao = nullptr;
    DBGrid *m_grid = nullptr, *m_grid1 = nullptr;
    QPlainTextEdit *m_richEdit = nullptr;
    QTextBrowser *m_textosEvolucao[4] = {};
    QLabel *m_produtoNome = nullptr;
    QLabel *m_notaSaida = nullptr, *m_ccSaida = nullptr, *m_notaDev = nullptr, *m_ccDev = nullptr;
    QLineEdit *m_paciente = nullptr, *m_admissao = nullptr, *m_hora = nullptr, *m_medico = nullptr, *m_cid = nullptr,
              *m_principal = nullptr, *m_convenio = nullptr, *m_alta = nullptr, *m_horaAlta = nullptr;
    QWidget *m_paginaDrenar = nullptr;
};
