#pragma once

#include <QDialog>

class QLineEdit;
class TMMPreco;

// "Consulta MatMed": the billing item, its standard and generic links to the drug price guide
// on two tabs, and its two price histories. Made once for the run by the quotation screen.
class TMMPrecoDialog : public QDialog {
    Q_OBJECT
public:
    explicit TMMPrecoDialog(QWidget *parent = nullptr);
    TMMPreco &logica() const { return *m_logica; }

    // Loads billing item `codigomm` into the run's dialog and shows it over `dono`.
    static void abre(QWidget *dono, qint64 codigomm);

    // The boxes show the item loaded.
    void mostra();

private:
    QLineEdit *caixa(QWidget *pai, const char *nome, int largura = 90);

    TMMPreco *m_logica;
    QList<QLineEdit *> m_caixas;
};
