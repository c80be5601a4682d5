#pragma once

#include "ui/TMostraMapa.h"

#include <QStringList>
#include <QWidget>

class NavegadorWindow;
class QPushButton;

// The map frame: the embedded browser `WebBrowser1` filling it and, below, "Mostrar Mapa" and
// "Como Chegar?", which open the record's map and the route from the company in it. Embedded
// in the page "Mapa" of the generic register through TFormPadraoWindow::mostraMapa, which
// MostraNaPagina serves.
class TMostraMapaWindow : public QWidget {
    Q_OBJECT
public:
    explicit TMostraMapaWindow(QWidget *parent = nullptr);

    TMostraMapa &logica() { return m_logica; }
    QPushButton *BtMostraMap() const { return m_mostra; }
    QPushButton *BtComoChegar() const { return m_comoChegar; }
    NavegadorWindow *WebBrowser1() const { return m_navegador; }

    // The hook of the register's map page: the page's frame (created on first use) takes the
    // record's and the company's addresses and shows the map.
    static void MostraNaPagina(QWidget *pagina, const QStringList &endereco);

private:
    TMostraMapa m_logica;
    NavegadorWindow *m_navegador;
    QPushButton *m_mostra;
    QPushButton *m_comoChegar;
};
