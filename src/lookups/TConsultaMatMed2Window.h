#pragma once

#include "lookups/JanelaConsultaDedicada.h"
#include "lookups/TConsultaMatMed2.h"
#include "ui/LookupProvider.h"

#include <memory>
#include <optional>

class QCheckBox;

// The window of the billing-item picker ("Consulta Produtos"): the search box with "Busca
// Parcial", "Somente Genericos" and "Mostrar Valores", and the items with their price for the
// current plan. It shows what TConsultaMatMed2 exposes and hands it every event.
//
// Screens reach it through the lookup interface with the kind "ConsultaMatMed2"; the answer
// is the chosen item's CODIGOMM.
class TConsultaMatMed2Window : public JanelaConsultaDedicada<TConsultaMatMed2Window, TConsultaMatMed2> {
    Q_OBJECT
public:
    TConsultaMatMed2Window(std::unique_ptr<TConsultaMatMed2> consulta, QWidget *parent);

    static TConsultaMatMed2Window &instancia(QWidget *dono);
    static std::optional<QVariant> escolhe(QWidget *parent, const LookupRequest &request);

    QCheckBox *w_BuscaParcial = nullptr;
    QCheckBox *w_Genericos = nullptr;
    QCheckBox *w_MostrarValores = nullptr;

protected:
    bool setaNaBusca(bool paraCima) override;
    bool eventFilter(QObject *obj, QEvent *event) override;

private:
    void mostraColunas();
};
