#pragma once

#include "ui/LookupProvider.h"

#include <QDialog>

#include <memory>
#include <optional>

class DBGrid;
class QLineEdit;
class QPushButton;
class TConsultaZelva;

// The window of the stock-register lookup: search bar, grid, OK / Cancela.
class TConsultaZelvaWindow : public QDialog {
    Q_OBJECT
public:
    TConsultaZelvaWindow(std::unique_ptr<TConsultaZelva> consulta, QWidget *parent);
    ~TConsultaZelvaWindow() override;

    TConsultaZelva &consulta() const { return *m_consulta; }

    static TConsultaZelvaWindow &instancia(QWidget *dono);
    static void descarta();
    // The request's kind is the kind label; its filter the stock of the locations or the group
    // of the sub-groups.
    static std::optional<QVariant> escolhe(QWidget *parent, const LookupRequest &pedido);
    static std::optional<QVariantMap> descreve(const LookupRequest &pedido, const QVariant &chave);

    QLineEdit *w_Busca = nullptr;
    DBGrid *DBGrid1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

    void done(int resultado) override;
    void reject() override { done(2); }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *obj, QEvent *event) override;

private:
    void monta();

    std::unique_ptr<TConsultaZelva> m_consulta;
};
