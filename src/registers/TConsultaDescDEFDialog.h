#pragma once

#include "registers/TConsultaDescDEF.h"

#include <QDialog>

#include <optional>

class QLineEdit;
class QTableWidget;

// "Consulta DEF": the search box under "Procurar por:", the grid of description, code and
// manufacturer, "&Ok" and "&Cancela"; the search runs once the typing rests (TConsultaDescDEF).
class TConsultaDescDEFDialog : public QDialog {
    Q_OBJECT
public:
    TConsultaDescDEFDialog(Transaction &tr, QWidget *parent = nullptr);

    TConsultaDescDEF &logica() const { return *m_logica; }
    QLineEdit *w_Busca() const { return m_busca; }
    QTableWidget *grade() const { return m_grade; }
    QTimer *Timer1() const { return &m_logica->Timer1; }
    // The code of the selected row; an empty row shows the conversion error and gives none.
    std::optional<int> codigoEscolhido() const;

    // Writes the logic's rows into the grid.
    void preenche();

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    TConsultaDescDEF *m_logica;
    QLineEdit *m_busca;
    QTableWidget *m_grade;
};
