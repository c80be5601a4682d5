/*
 * Declares a dialog that owns its logic object and exposes it and the grid to callers, who may use
 * them only while the window exists.
 */
#pragma once

#include <QDialog>

#include <memory>

class DBGrid;
class QDateEdit;
class QLineEdit;
class Tprescricaoquimio;

// The modal window of "Pacientes da Quimioterapia"; every rule is Tprescricaoquimio's.
class TprescricaoquimioWindow : public QDialog {
    Q_OBJECT
public:
    explicit TprescricaoquimioWindow(QWidget *parent = nullptr);
    ~TprescricaoquimioWindow() override;

    Tprescricaoquimio &logica() const { return *m_logica; }
    DBGrid *grade() const { return m_grade; }

private:
    // Overwrites the logic object's three search values with the current contents of the controls.
    void leControles();

    std::unique_ptr<Tprescricaoquimio> m_logica;
    QDateEdit *m_data;
    QLineEdit *m_nome, *m_atendimento;
    DBGrid *m_grade;
};
