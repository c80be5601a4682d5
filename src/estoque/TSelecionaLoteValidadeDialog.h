#pragma once

#include <QDate>
#include <QDialog>
#include <QString>

class Dataset;
class QLabel;
class DBGrid;
class TSelecionaLoteValidade;

// "Escolha o Lote": the batches of one product with a balance in the running stock, the one
// that expires first on top. Double-click or "&Ok" takes the current row.
//
//   QString lote; QDate validade;
//   if (TSelecionaLoteValidadeDialog::escolhe(this, produto, nome, lote, validade)) ...
class TSelecionaLoteValidadeDialog : public QDialog {
    Q_OBJECT
public:
    explicit TSelecionaLoteValidadeDialog(QWidget *parent = nullptr);

    TSelecionaLoteValidade *logica() const { return m_logica; }
    // Lists the product's batches with `titulo` (the product's name) over the list.
    void prepara(int produto, const QString &titulo);

    // The calling contract of the movement screens: true when the user took a row; a
    // non-empty batch and a valid expiry are written into `lote` and `validade`, anything
    // else leaves them as they were.
    static bool escolhe(QWidget *parent, int produto, const QString &nome, QString &lote, QDate &validade);
    // The chooser for the current row of a document's lines: the product of `campoProduto`,
    // titled with the row's A_NOME; the lot and expiry taken go into the row's LOTE and
    // VALIDADE (the row edited when browsing). Nothing for a row without a product.
    static bool escolheParaLinha(QWidget *parent, Dataset &linhas, const QString &campoProduto);

private:
    TSelecionaLoteValidade *m_logica;
    QLabel *m_topo;
    DBGrid *m_grade;
};
