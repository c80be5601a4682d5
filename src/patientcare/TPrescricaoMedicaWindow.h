#pragma once

#include "documento/DocumentoWindow.h"

#include <functional>
#include <memory>

class DBGrid;
class QCheckBox;
class QDateEdit;
class QLineEdit;
class QTabWidget;
class TPrescricaoMedica;

// The window of "Relação de Prescrições Medicas": the period, the attendance-type boxes, the
// prescription list and the print button, and the tab "Imagens" with the current prescriber's
// pictures; every rule is TPrescricaoMedica's.
class TPrescricaoMedicaWindow : public DocumentoWindow {
    Q_OBJECT
public:
    explicit TPrescricaoMedicaWindow(QWidget *parent = nullptr);
    ~TPrescricaoMedicaWindow() override;

    TPrescricaoMedica &logica() const { return *m_logica; }
    DBGrid *grade() const { return m_grade; }
    QTabWidget *abas() const { return m_abas; }

    // The image bank on the tab "Imagens" (set by the program; without it there is no such
    // tab): shows the pictures of owner `chave` in `pagina`, or closes them.
    static inline std::function<void(QWidget *pagina, const QString &chave)> mostraImagens;
    static inline std::function<void(QWidget *pagina)> fechaImagens;

protected:
    // The prescriber's pictures follow the prescription shown.
    void mostraDados() override;

private:
    void leControles();

    std::unique_ptr<TPrescricaoMedica> m_logica;
    QLineEdit *m_prescricao;
    QDateEdit *m_de, *m_ate;
    QCheckBox *m_eletivo, *m_emergencia, *m_internamento, *m_direto;
    DBGrid *m_grade;
    QTabWidget *m_abas;
    QWidget *m_imagens = nullptr;
};
