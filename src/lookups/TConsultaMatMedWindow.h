#pragma once

#include "lookups/JanelaConsultaEstoque.h"
#include "lookups/TConsultaMatMed.h"
#include "ui/LookupProvider.h"

#include <memory>
#include <optional>

class DBGrid;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTextEdit;

// The window of the product lookup "Consulta a Produtos": the search bar, the three tabs
// (products by name with the lots grid below, by substance, the drug dictionary with its
// leaflet), OK / Cancela and the ledger print for a period. It shows what TConsultaMatMed
// exposes and hands it every event.
class TConsultaMatMedWindow : public JanelaConsultaEstoque<TConsultaMatMedWindow, TConsultaMatMed> {
    Q_OBJECT
public:
    TConsultaMatMedWindow(std::unique_ptr<TConsultaMatMed> consulta, QWidget *parent);
    ~TConsultaMatMedWindow() override;

    // The run's dialog, created on first use over the running program's databases.
    static TConsultaMatMedWindow &instancia(QWidget *dono);
    // The product chosen (its number, or the request's key field); the caption of the
    // calling screen tells the list which restrictions apply.
    static std::optional<QVariant> escolhe(QWidget *parent, const LookupRequest &pedido);
    static std::optional<QVariantMap> descreve(const LookupRequest &pedido, const QVariant &chave);
    // The product chosen with the lot picked in the lots grid (shown where the running stock
    // traces lots by hand), as a map: NUMERO, and LOTE and VALIDADE when a lot was picked.
    static std::optional<QVariant> escolheComLote(QWidget *parent, const LookupRequest &pedido);
    // The same dialog over the other installation's stock database (the request screen's
    // external mode); the next ordinary look-up is over this installation's again.
    static TConsultaMatMedWindow &instanciaExterna(QWidget *dono);
    static std::optional<QVariant> escolheExterno(QWidget *parent, const LookupRequest &pedido);

private:
    static std::optional<QVariant> escolheEm(TConsultaMatMedWindow &j, QWidget *parent, const LookupRequest &pedido);

public:
    QLineEdit *w_Busca = nullptr;
    QCheckBox *CB_Ativo = nullptr;
    QCheckBox *w_BuscaParcial = nullptr;
    QLabel *w_TextoBusca = nullptr;
    QTabWidget *PageControl1 = nullptr;
    DBGrid *DBGrid1 = nullptr;
    DBGrid *GridProdutos = nullptr;
    DBGrid *DBGrid2 = nullptr;
    DBGrid *DBGrid3 = nullptr;
    QTextEdit *BULA = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QDateEdit *w_Data1 = nullptr;
    QDateEdit *w_Data2 = nullptr;
    QPushButton *w_Print = nullptr;

protected:
    void ativa() override;
    bool enterNaBusca() override;
    bool eventFilter(QObject *obj, QEvent *event) override;

private:
    void monta();
    void mostraEstado();
    void imprime();
};
