#pragma once

#include "lookups/JanelaConsultaEstoque.h"
#include "lookups/TConsultaZelva.h"
#include "ui/LookupProvider.h"

#include <memory>
#include <optional>

class DBGrid;
class QLineEdit;
class QPushButton;

// The window of the stock-register lookup: search bar, grid, OK / Cancela.
class TConsultaZelvaWindow : public JanelaConsultaEstoque<TConsultaZelvaWindow, TConsultaZelva> {
    Q_OBJECT
public:
    TConsultaZelvaWindow(std::unique_ptr<TConsultaZelva> consulta, QWidget *parent);

    static TConsultaZelvaWindow &instancia(QWidget *dono);
    // The request's kind is the kind label; its filter the stock of the locations or the group
    // of the sub-groups.
    static std::optional<QVariant> escolhe(QWidget *parent, const LookupRequest &pedido);
    static std::optional<QVariantMap> descreve(const LookupRequest &pedido, const QVariant &chave);

    QLineEdit *w_Busca = nullptr;
    DBGrid *DBGrid1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

private:
    void monta();
};
