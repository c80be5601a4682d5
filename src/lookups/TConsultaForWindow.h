#pragma once

#include "lookups/JanelaConsultaEstoque.h"
#include "lookups/TConsultaFor.h"
#include "ui/LookupProvider.h"

#include <memory>
#include <optional>

class DBGrid;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

// The window "Consulta de Clientes/Fornecedores": search bar with "Somente Ativos", the type
// filter, the legal-name and trade-name tabs over one list, OK / Cancela.
class TConsultaForWindow : public JanelaConsultaEstoque<TConsultaForWindow, TConsultaFor> {
    Q_OBJECT
public:
    TConsultaForWindow(std::unique_ptr<TConsultaFor> consulta, QWidget *parent);

    static TConsultaForWindow &instancia(QWidget *dono);
    // The request's filter chooses the type ("Ambos", "Cliente", "Fornecedor").
    static std::optional<QVariant> escolhe(QWidget *parent, const LookupRequest &pedido);
    static std::optional<QVariantMap> descreve(const LookupRequest &pedido, const QVariant &chave);

    QLineEdit *w_Busca = nullptr;
    QCheckBox *SomenteAtivos = nullptr;
    QButtonGroup *w_filtro = nullptr;
    QTabWidget *PageControl1 = nullptr;
    DBGrid *DBGrid1 = nullptr;
    DBGrid *DBGrid2 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

private:
    void monta();
};
