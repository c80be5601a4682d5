#pragma once

#include "ui/LookupProvider.h"

#include <QDialog>

#include <memory>
#include <optional>

class QLineEdit;
class QPushButton;
class QTableWidget;
class TConsultaMatMedCC;

// The window of the product lookup by cost centre: the search bar, the grid of products with
// a balance column per cost centre, OK / Cancela. The choice is the selected row at OK.
class TConsultaMatMedCCWindow : public QDialog {
    Q_OBJECT
public:
    TConsultaMatMedCCWindow(std::unique_ptr<TConsultaMatMedCC> consulta, QWidget *parent);
    ~TConsultaMatMedCCWindow() override;

    TConsultaMatMedCC &consulta() const { return *m_consulta; }

    static TConsultaMatMedCCWindow &instancia(QWidget *dono);
    static void descarta();
    static std::optional<QVariant> escolhe(QWidget *parent, const LookupRequest &pedido);

    QLineEdit *w_Busca = nullptr;
    QTableWidget *Grid = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

    void done(int resultado) override;
    void reject() override { done(2); }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *obj, QEvent *event) override;

private:
    void preenche();

    std::unique_ptr<TConsultaMatMedCC> m_consulta;
};
