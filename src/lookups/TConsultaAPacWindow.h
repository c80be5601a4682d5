#pragma once

#include "ui/LookupProvider.h"

#include <QDialog>

#include <memory>
#include <optional>

class DBGrid;
class QLineEdit;
class TConsultaAPac;

// The window "Selecione um Paciente": the search bar over the patients and the current
// patient's attendances below; a double click on an attendance chooses it. No buttons.
class TConsultaAPacWindow : public QDialog {
    Q_OBJECT
public:
    TConsultaAPacWindow(std::unique_ptr<TConsultaAPac> consulta, QWidget *parent);
    ~TConsultaAPacWindow() override;

    TConsultaAPac &consulta() const { return *m_consulta; }

    static TConsultaAPacWindow &instancia(QWidget *dono);
    static void descarta();
    // The attendance chosen (CODIGOCPS); nothing when the window closed without a choice.
    static std::optional<QVariant> escolhe(QWidget *parent, const LookupRequest &pedido);
    static std::optional<QVariantMap> descreve(const LookupRequest &pedido, const QVariant &chave);

    QLineEdit *SearchEd = nullptr;
    DBGrid *DBGrid1 = nullptr;
    DBGrid *DBGrid2 = nullptr;

    void done(int resultado) override;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *obj, QEvent *event) override;

private:
    std::unique_ptr<TConsultaAPac> m_consulta;
};
