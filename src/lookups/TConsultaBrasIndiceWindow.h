#pragma once

#include "lookups/JanelaGuiaPreco.h"
#include "lookups/TConsultaBrasIndice.h"

#include <memory>

class DBGrid;
class QLineEdit;

// The window of the Brasíndice guide ("Consulta ao BrasIndice"), a child window of the main
// window: the top panel "Pesquisar por ..." with the "Item", "Apresentação" and "TUSS/TISS"
// boxes (typed in capitals) and the read-only grid. It shows what TConsultaBrasIndice exposes
// and hands it every event.
class TConsultaBrasIndiceWindow : public JanelaGuiaPreco<TConsultaBrasIndiceWindow> {
    Q_OBJECT
public:
    explicit TConsultaBrasIndiceWindow(QWidget *parent = nullptr);
    TConsultaBrasIndiceWindow(std::unique_ptr<TConsultaBrasIndice> logica, QWidget *parent);
    ~TConsultaBrasIndiceWindow() override;

    TConsultaBrasIndice &logica() const { return *m_logica; }

    QLineEdit *w_Item = nullptr;
    QLineEdit *w_Apresentacao = nullptr;
    QLineEdit *w_TussTiss = nullptr;
    DBGrid *DBGrid1 = nullptr;

    void ativada();
    void desativada() {}

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    std::unique_ptr<TConsultaBrasIndice> m_logica;
};
