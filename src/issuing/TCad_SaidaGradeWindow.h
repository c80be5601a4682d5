#pragma once

#include "issuing/TCad_Saida.h"

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class DBGrid;
class GradeDocumentoWindow;
class QKeyEvent;
class QLabel;
class QPushButton;
class TSelecionaLoteValidadeDialog;

// The item grid of the exit screen over the exit's lines: typed in place, the product looked
// up by F1, a letter, the "..." button or F4 (public code), the lot and expiry picked from the
// product's batches, the prescriber from the physicians, a kit's items added by Insert; a line
// saved by Enter or when the grid is left, deleted by Ctrl+Del after a question; sorted by a
// click on a column title; the buttons beside it and the cost figure at its foot.
class TCad_SaidaGradeWindow : public QWidget {
    Q_OBJECT
public:
    explicit TCad_SaidaGradeWindow(TCad_Saida &logica, QWidget *parent = nullptr);
    DBGrid *grade() const { return m_grade; }
    // Sums the exit's cost into the figure (what a double click on it does).
    void calculaCusto();
    // Shows or hides a column by its field name (the hidden price, total, bill price and
    // posting columns); the bill price is computed only while it shows.
    void mostraColuna(const QString &campo, bool visivel);

    // The pictures of the "CT" and "Alta Vigilância" cells: 0 none, 1 controlled, 2 antibiotic,
    // 3 consigned, 4 high cost or high vigilance.
    static QPixmap Icone(int numero);

    // The kit lookup with the count typed beside it (kit number, count), nothing when the user
    // left. The lookups are a sibling subsystem, so the program installs it at start-up.
    static inline std::function<std::optional<std::pair<qint64, int>>(QWidget *dono)> escolheKit;

private:
    bool tecla(QKeyEvent *event);
    void executa(ItensSaida::AcaoGrade acao, const QString &inicio);
    void consultaProduto(const QString &inicio);
    void consultaMedico(const QString &inicio);
    void escolheLote();
    void incluiKit();
    void ajuda();
    void ordena(int coluna);
    void mostraBotoes();
    void poeNaLinha(const QString &campo, const QVariant &valor);
    QString colunaAtual() const;
    bool temProduto() const;

    TCad_Saida &m_logica;
    GradeDocumentoWindow *m_linhas = nullptr;
    DBGrid *m_grade = nullptr;
    QLabel *m_custo = nullptr;
    QPushButton *m_novo = nullptr;
    QPushButton *m_gravar = nullptr;
    QPushButton *m_apagar = nullptr;
    QPushButton *m_ajuda = nullptr;
    QPointer<TSelecionaLoteValidadeDialog> m_lotes;
};
