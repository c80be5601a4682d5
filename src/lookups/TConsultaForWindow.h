#pragma once

#include "ui/LookupProvider.h"

#include <QDialog>

#include <memory>
#include <optional>

class DBGrid;
class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TConsultaFor;

// The window "Consulta de Clientes/Fornecedores": search bar with "Somente Ativos", the type
// filter, the legal-name and trade-name tabs over one list, OK / Cancela.
class TConsultaForWindow : public QDialog {
    Q_OBJECT
public:
    TConsultaForWindow(std::unique_ptr<TConsultaFor> consulta, QWidget *parent);
    ~TConsultaForWindow() override;

    TConsultaFor &consulta() const { return *m_consulta; }

    static TConsultaForWindow &instancia(QWidget *dono);
    static void descarta();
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

    void done(int resultado) override;
    void reject() override { done(2); }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *obj, QEvent *event) override;

private:
    void monta();

    std::unique_ptr<TConsultaFor> m_consulta;
};
