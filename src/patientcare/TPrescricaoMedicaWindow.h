#pragma once

#include <QWidget>

#include <memory>

class DBGrid;
class QCheckBox;
class QDateEdit;
class QLineEdit;
class TPrescricaoMedica;

// The window of "Relação de Prescrições Medicas": the period, the attendance-type boxes, the
// prescription list and the print button; every rule is TPrescricaoMedica's.
class TPrescricaoMedicaWindow : public QWidget {
    Q_OBJECT
public:
    explicit TPrescricaoMedicaWindow(QWidget *parent = nullptr);
    ~TPrescricaoMedicaWindow() override;

    TPrescricaoMedica &logica() const { return *m_logica; }
    DBGrid *grade() const { return m_grade; }

private:
    void leControles();

    std::unique_ptr<TPrescricaoMedica> m_logica;
    QLineEdit *m_prescricao;
    QDateEdit *m_de, *m_ate;
    QCheckBox *m_eletivo, *m_emergencia, *m_internamento, *m_direto;
    DBGrid *m_grade;
};
