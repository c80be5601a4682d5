#pragma once

#include "ui/TMostraMapa.h"

#include <QStringList>
#include <QWidget>

class QLabel;
class QPushButton;

// The map frame: the page address it last opened (the map itself opens in the desktop's
// browser) and, below it, "Mostrar Mapa" and "Como Chegar?". Embedded in the page "Mapa" of the
// generic register through TFormPadraoWindow::mostraMapa, which MostraNaPagina serves.
class TMostraMapaWindow : public QWidget {
    Q_OBJECT
public:
    explicit TMostraMapaWindow(QWidget *parent = nullptr);

    TMostraMapa &logica() { return m_logica; }
    QPushButton *BtMostraMap() const { return m_mostra; }
    QPushButton *BtComoChegar() const { return m_comoChegar; }
    QLabel *Endereco() const { return m_endereco; }

    // The hook of the register's map page: the page's frame (created on first use) takes the
    // record's and the company's addresses and shows the map.
    static void MostraNaPagina(QWidget *pagina, const QStringList &endereco);

private:
    void mostra(const QString &endereco);

    TMostraMapa m_logica;
    QLabel *m_endereco;
    QPushButton *m_mostra;
    QPushButton *m_comoChegar;
};
