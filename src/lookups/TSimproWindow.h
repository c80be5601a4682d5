#pragma once

#include "lookups/JanelaGuiaPreco.h"
#include "lookups/TSimpro.h"

#include <memory>

class DBGrid;
class QLineEdit;
class QPushButton;

// The window of the SIMPRO guide ("Itens do Simpro"), a child window of the main window: the
// top bar with "Pesquisar por " and the search box, "Por Código", and the guide's grid, where
// only the page column takes typing. It shows what TSimpro exposes and hands it every event.
class TSimproWindow : public JanelaGuiaPreco<TSimproWindow> {
    Q_OBJECT
public:
    explicit TSimproWindow(QWidget *parent = nullptr);
    TSimproWindow(std::unique_ptr<TSimpro> logica, QWidget *parent);
    ~TSimproWindow() override;

    TSimpro &logica() const { return *m_logica; }

    QLineEdit *w_Nome = nullptr;
    QPushButton *bbPesqCodigo = nullptr;
    DBGrid *DBGrid1 = nullptr;

    void ativada();
    void desativada();

private:
    void ligaGrade();

    std::unique_ptr<TSimpro> m_logica;
};
