#pragma once

#include "lookups/JanelaConsultaEstoque.h"
#include "lookups/TConsultaMatMedCC.h"
#include "ui/LookupProvider.h"

#include <memory>
#include <optional>

class QLineEdit;
class QPushButton;
class QTableWidget;

// The window of the product lookup by cost centre: the search bar, the grid of products with
// a balance column per cost centre, OK / Cancela. The choice is the selected row at OK.
class TConsultaMatMedCCWindow : public JanelaConsultaEstoque<TConsultaMatMedCCWindow, TConsultaMatMedCC> {
    Q_OBJECT
public:
    TConsultaMatMedCCWindow(std::unique_ptr<TConsultaMatMedCC> consulta, QWidget *parent);

    static TConsultaMatMedCCWindow &instancia(QWidget *dono);
    static std::optional<QVariant> escolhe(QWidget *parent, const LookupRequest &pedido);

    QLineEdit *w_Busca = nullptr;
    QTableWidget *Grid = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

private:
    void preenche();
};
