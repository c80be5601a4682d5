#pragma once

#include <QDialog>

class DBGrid;
class QLineEdit;
class QTabWidget;
class TCad_PV;
class TGeraPedido1;

// "Filtro de Estoque Minimo", opened modally by the request screen's "Gerar Pedido". It is made
// once for the run: its class, group filter and consumption dates stay between openings.
class TGeraPedido1Window : public QDialog {
    Q_OBJECT
public:
    TGeraPedido1Window(TCad_PV &pedido, QWidget *parent = nullptr);
    ~TGeraPedido1Window() override;
    TGeraPedido1 &logica() const { return *m_logica; }

    // Shows the run's window over `dono` for the request open on `pedido`.
    static void abre(QWidget *dono, TCad_PV &pedido);

protected:
    void showEvent(QShowEvent *e) override;
    void done(int r) override;

private:
    DBGrid *lista(QWidget *pai, const char *nome, class Dataset &ds, const QStringList &colunas);
    void alteraCelula(DBGrid *grade, const QModelIndex &indice);

    TGeraPedido1 *m_logica = nullptr;
    QTabWidget *m_abas = nullptr;
    QLineEdit *m_inicio = nullptr;
    QLineEdit *m_final = nullptr;
    QLineEdit *m_margem = nullptr;
};
