#pragma once

#include "ui/LinhaDaGrade.h"

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class Dataset;
class DBGrid;
class QHBoxLayout;
class QAbstractItemDelegate;
class QKeyEvent;
class QPushButton;

// One column of a document's line grid: the field, its title (empty: the field's own), its
// width in characters (0: the field's own), hidden, and read-only (shown, never typed: the
// computed columns).
struct ColunaGrade {
    const char *campo;
    const char *rotulo;
    int largura;
    bool oculta;
    bool soLeitura;
};

// The line grid of a document screen built from a table of columns, with the tool row under
// it and the row routines every line grid shares (Insert begins a line, Ctrl+Del deletes one
// after a question, Enter saves it; buttons that run through protege()). The screen keeps its
// own drawing, keys and lookups on grade() and adds its buttons with botao():
//
//   const ColunaGrade kColunas[] = {{"CODIGOMM", "Cod. Prod.", 9, false, false}, ...};
//   auto *linhas = new GradeDocumentoWindow(logica.Saida2, kColunas, this);
//   linhas->grade()->setObjectName("DBGrid1");
//   linhas->botao("Novo Item", "BotaoNovoItem", [linhas] { linhas->novaLinha("CODIGOMM"); });
class GradeDocumentoWindow : public QWidget {
    Q_OBJECT
public:
    template <size_t N>
    GradeDocumentoWindow(Dataset &ds, const ColunaGrade (&colunas)[N], QWidget *parent = nullptr)
        : GradeDocumentoWindow(ds, std::vector<ColunaGrade>(colunas, colunas + N), parent)
    {
    }
    GradeDocumentoWindow(Dataset &ds, std::vector<ColunaGrade> colunas, QWidget *parent = nullptr);

    DBGrid *grade() const { return m_grade; }
    Dataset &dataset() const { return m_ds; }
    QHBoxLayout *ferramentas() const { return m_ferramentas; }
    const std::vector<ColunaGrade> &colunas() const { return m_colunas; }
    // A column of the table that is shown but never typed.
    bool somenteLeitura(const QString &campo) const;
    // Gives the read-only columns a cell that opens no editor (done when the grid is built; a
    // screen that changes the table's columns calls it again).
    void protegeSoLeitura();
    // Makes a column of the table typed or read-only after the grid was built (a right read
    // again while the screen is open).
    void setSomenteLeitura(const QString &campo, bool soLeitura);

    // A button of the tool row, named `nome`, that runs `acao` through protege().
    QPushButton *botao(const QString &texto, const QString &nome, std::function<void()> acao);
    // Begins a line at the end and puts the cursor in `campoInicial`, whatever column the last
    // line ended on.
    void novaLinha(const QString &campoInicial);
    // Saves the line being typed (a cell editor still open gives its text up first).
    void salvaLinha() { salvaLinhaDaGrade(m_grade); }
    // Deletes the current line after asking `pergunta`.
    void apagaLinha(const QString &pergunta, ApagaQuando regra = ApagaQuando::Sim);
    // Insert, Ctrl+Del and Enter as every line grid takes them; true when the key was taken.
    bool teclaDeLinhas(QKeyEvent *event, const std::function<void()> &novaLinha, const QString &pergunta);

private:
    Dataset &m_ds;
    std::vector<ColunaGrade> m_colunas;
    DBGrid *m_grade = nullptr;
    QAbstractItemDelegate *m_soLeitura = nullptr;
    QHBoxLayout *m_ferramentas = nullptr;
};
