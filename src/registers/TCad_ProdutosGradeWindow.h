#pragma once

#include "ui/DBGrid.h"

#include <QStringList>

#include <functional>

class Dataset;

// A grid of one of the product register's lists (suppliers, substances, guide lists): Insert
// begins a row, Ctrl+Del deletes one after asking, Enter saves the row typed; F1 or the space
// bar on a lookup column (or anywhere, when the list says so), a letter where the list asks
// for it, and the "..." button of a button column call the list's chooser with the column's
// field.
class TCad_ProdutosGradeWindow : public DBGrid {
    Q_OBJECT
public:
    TCad_ProdutosGradeWindow(Dataset &ds, const QStringList &colunas, QWidget *parent);

    // What opened the chooser: F1 or the space bar, a letter (given to the chooser), the button.
    enum class Abertura { Tecla, Letra, Botao };
    using Escolha = std::function<void(const QString &campo, Abertura abertura, const QString &letra)>;

    // `campos`: the columns whose key opens the chooser; empty: every column does.
    void setEscolha(const QStringList &campos, std::function<void(const QString &campo)> escolhe);
    // As above; with `letras` a letter typed on those columns opens it too (their codes are
    // numbers, so no letter is typed into them).
    void setEscolha(const QStringList &campos, Escolha escolhe, bool letras);
    QString campoAtual() const;
    int coluna(const QString &campo) const { return int(m_colunas.indexOf(campo)); }
    QString campoDaColuna(int coluna) const { return m_colunas.value(coluna); }

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    Dataset &m_ds;
    QStringList m_colunas;
    QStringList m_camposEscolha;
    Escolha m_escolhe;
    bool m_letras = false;
};
