#pragma once

#include <QDialog>

#include <functional>
#include <memory>

class DBGrid;
class QCheckBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class QVBoxLayout;
class QWidget;
class QToolButton;
class TOcupLeito;

// The bed-occupancy board's window: a fixed-size dialog over TOcupLeito. One board exists for
// the run, created by its first opener (who owns it) and kept; escolheAtendimento() is the
// stock screens' picker, mostra() the toolbar's consultation and mostraParaSinteseTransf() the
// transfer synthesis screen's mode, which hands each double-clicked attendance over and keeps
// the board open.
class TOcupLeitoWindow : public QDialog {
    Q_OBJECT
public:
    explicit TOcupLeitoWindow(QWidget *parent = nullptr);
    ~TOcupLeitoWindow() override;

    TOcupLeito &logica() { return *m_logica; }

    // The board of the run, created with `dono` as owner when there is none.
    static TOcupLeitoWindow &instancia(QWidget *dono);
    // Shows the board as a picker: the attendance double-clicked, 0 when closed otherwise.
    static qint64 escolheAtendimento(QWidget *dono);
    static void mostra(QWidget *dono);
    static void mostraParaSinteseTransf(QWidget *dono, std::function<void(qint64)> entrega);
    static void descarta();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int r) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *montaTopo();
    QWidget *montaInternados();
    QWidget *montaUnidades();
    QWidget *montaMapa();
    QWidget *montaRodape();
    QWidget *montaAltasParciais(QWidget *pai);
    QWidget *montaEmergencia();
    QWidget *montaRelatorios();
    void menuDeAcoes(DBGrid *grid);
    DBGrid *grade(QWidget *pai, const QString &nome, const QStringList &colunas, int grade);
    void atualizaMapa();
    void atualizaDetalhesLeito();
    void atualizaTaxas();

    std::unique_ptr<TOcupLeito> m_logica;
    QWidget *m_topo = nullptr;
    QLineEdit *m_busca = nullptr;
    QCheckBox *m_parcial = nullptr;
    QTabWidget *m_paginas = nullptr;
    DBGrid *m_pacientes = nullptr;
    DBGrid *m_alas = nullptr;
    DBGrid *m_leitos = nullptr;
    QLabel *m_total = nullptr;
    QLabel *m_temperatura = nullptr;
    QLabel *m_detalhes = nullptr;
    QWidget *m_taxas = nullptr;
    QLabel *m_taxaHospital = nullptr;
    QLabel *m_taxaAla = nullptr;
    QVBoxLayout *m_mapa = nullptr;
};
