#pragma once

#include "ui/LookupProvider.h"

#include <QDialog>

#include <memory>
#include <optional>

class DBGrid;
class QButtonGroup;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;
class TConsultaKits;

// The window "Consultar Kits": search bar with the group filter, the kit grid, the quantity
// panel, OK / Fim.
class TConsultaKitsWindow : public QDialog {
    Q_OBJECT
public:
    TConsultaKitsWindow(std::unique_ptr<TConsultaKits> consulta, QWidget *parent);
    ~TConsultaKitsWindow() override;

    TConsultaKits &consulta() const { return *m_consulta; }

    static TConsultaKitsWindow &instancia(QWidget *dono);
    static void descarta();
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

    void done(int resultado) override;
    void reject() override { done(2); }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *obj, QEvent *event) override;

private:
    void monta();

    std::unique_ptr<TConsultaKits> m_consulta;
};
