#pragma once

#include <QDialog>

class TFormAjusteEscolha;
class TCad_Ajuste;
class DBGrid;

// "Escolha de Grupos e Sub-Grupos": the classes over the groups of the current class, and the
// buttons that add the chosen group's products of the running stock to the adjustment. Created
// once by the adjustment screen; both lists are read again each time it is shown.
class TFormAjusteEscolhaDialog : public QDialog {
    Q_OBJECT
public:
    TFormAjusteEscolhaDialog(TCad_Ajuste &ajuste, QWidget *parent = nullptr);
    TFormAjusteEscolha &logica() const { return *m_logica; }

protected:
    void showEvent(QShowEvent *e) override;

private:
    TFormAjusteEscolha *m_logica;
    DBGrid *m_classes;
    DBGrid *m_grupos;
};
