#pragma once

#include "lookups/JanelaConsultaEstoque.h"
#include "lookups/TConsultaKits.h"
#include "ui/LookupProvider.h"

#include <memory>
#include <optional>

class DBGrid;
class QButtonGroup;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;

// The window "Consultar Kits": search bar with the group filter, the kit grid, the quantity
// panel, OK / Fim.
class TConsultaKitsWindow : public JanelaConsultaEstoque<TConsultaKitsWindow, TConsultaKits> {
    Q_OBJECT
public:
    TConsultaKitsWindow(std::unique_ptr<TConsultaKits> consulta, QWidget *parent);

    static TConsultaKitsWindow &instancia(QWidget *dono);
    // The kit chosen through the request screens' list (ShowKits); the request's filter is the
    // health plan whose kit values are shown. consulta().edKit holds the quantity typed.
    static std::optional<QVariant> escolhe(QWidget *parent, const LookupRequest &pedido);
    static std::optional<QVariantMap> descreve(const LookupRequest &pedido, const QVariant &chave);

    QLineEdit *w_Busca = nullptr;
    QButtonGroup *w_Filtro = nullptr;
    DBGrid *DBGrid1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QWidget *pnKit = nullptr;
    QSpinBox *edKit = nullptr;

protected:
    void ativa() override;
    bool eventFilter(QObject *obj, QEvent *event) override;

private:
    void monta();
};
