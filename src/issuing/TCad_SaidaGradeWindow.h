#pragma once

#include "issuing/TCad_Saida.h"

#include <QWidget>

class DBGrid;
class QKeyEvent;
class QLabel;

// The item grid of the exit screen over the exit's lines: typed in place, the product looked
// up by F1, a letter or F4 (public code), a line saved by Enter or when the grid is left,
// deleted by Ctrl+Del after a question; the buttons beside it and the cost figure at its foot.
class TCad_SaidaGradeWindow : public QWidget {
    Q_OBJECT
public:
    explicit TCad_SaidaGradeWindow(TCad_Saida &logica, QWidget *parent = nullptr);
    DBGrid *grade() const { return m_grade; }
    // Sums the exit's cost into the figure (what a double click on it does).
    void calculaCusto();

private:
    bool tecla(QKeyEvent *event);
    void executa(TCad_Saida::AcaoGrade acao, const QString &inicio);
    void apaga(const QString &pergunta);
    QString colunaAtual() const;
    bool temProduto() const;

    TCad_Saida &m_logica;
    DBGrid *m_grade = nullptr;
    QLabel *m_custo = nullptr;
};
