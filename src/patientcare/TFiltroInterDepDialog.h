#pragma once

#include "reportkit/FiltroRelatorioDialog.h"

#include <map>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimeEdit;
class TFiltroInterDep;

// The window of "Seleção de Internamentos": the ward check list with "Todos", the insurer
// range, the options, "Tipo", "Ordenar por", the stay range, the reference date and time, and
// "&Tela", "&Impressora" and "&Fechar".
class TFiltroInterDepDialog : public FiltroRelatorioDialog {
    Q_OBJECT
public:
    TFiltroInterDepDialog(TFiltroInterDep &logica, QWidget *parent);

    TFiltroInterDep &filtro() const { return m_filtro; }

protected:
    void atualizaProprios() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TFiltroInterDep &m_filtro;
    QCheckBox *m_todasAlas = nullptr;
    QListWidget *m_alas = nullptr;
    std::map<QString, QCheckBox *> m_opcoes;
    QComboBox *m_tipo = nullptr, *m_ordem = nullptr;
    QGroupBox *m_permanencia = nullptr;
    QLineEdit *m_perm1 = nullptr, *m_perm2 = nullptr;
    QDateEdit *m_data = nullptr;
    QTimeEdit *m_hora = nullptr;
    QPushButton *m_tela = nullptr, *m_impressora = nullptr;
};

// Registers class "TFiltroInterDep" with the main menu: one dialog for the run.
void RegistraTelaFiltroInterDep();
// Shows the run's internment selection dialog modally, made on first use (the transfer
// synthesis screen's "Ocupação por Dependência").
void MostraSelecaoInternamentos(QWidget *dono);
