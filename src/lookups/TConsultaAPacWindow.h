#pragma once

#include "lookups/JanelaConsultaEstoque.h"
#include "lookups/TConsultaAPac.h"
#include "ui/LookupProvider.h"

#include <memory>
#include <optional>

class DBGrid;
class QLineEdit;

// The window "Selecione um Paciente": the search bar over the patients and the current
// patient's attendances below; a double click on an attendance chooses it. No buttons.
class TConsultaAPacWindow : public JanelaConsultaEstoque<TConsultaAPacWindow, TConsultaAPac> {
    Q_OBJECT
public:
    TConsultaAPacWindow(std::unique_ptr<TConsultaAPac> consulta, QWidget *parent);

    static TConsultaAPacWindow &instancia(QWidget *dono);
    // The attendance chosen (CODIGOCPS); nothing when the window closed without a choice.
    static std::optional<QVariant> escolhe(QWidget *parent, const LookupRequest &pedido);
    static std::optional<QVariantMap> descreve(const LookupRequest &pedido, const QVariant &chave);

    QLineEdit *SearchEd = nullptr;
    DBGrid *DBGrid1 = nullptr;
    DBGrid *DBGrid2 = nullptr;

    // Closing the window is no choice of its own: the plain rejection.
    void reject() override { QDialog::reject(); }

protected:
    bool enterNaBusca() override;
};
