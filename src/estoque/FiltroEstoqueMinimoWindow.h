#pragma once

#include <QDialog>
#include <QPointer>

#include <functional>

class DBGrid;
class FiltroEstoqueMinimo;
class QLineEdit;
class QTabWidget;

// "Filtro de Estoque Minimo": the class and group lists on the left, the three lists on their
// tabs, and "&Marcar Todos", "&Desmarcar Todos", "&Gerar Pedido" and "&Fechar". The screen that
// opens it makes one for the run with its own logic (request or quotation), which the window
// owns: its class, group filter and consumption dates stay between openings.
class FiltroEstoqueMinimoWindow : public QDialog {
    Q_OBJECT
public:
    FiltroEstoqueMinimoWindow(FiltroEstoqueMinimo *logica, QWidget *parent = nullptr);
    ~FiltroEstoqueMinimoWindow() override;
    FiltroEstoqueMinimo &filtro() const { return *m_logica; }

protected:
    // The run's one window of a kind: made by `cria` on first use and freed when the program
    // ends; exibeSobre() shows it modally over the screen that opens it.
    static FiltroEstoqueMinimoWindow &daExecucao(QPointer<FiltroEstoqueMinimoWindow> &janela,
                                                 const std::function<FiltroEstoqueMinimoWindow *()> &cria);
    void exibeSobre(QWidget *dono);

    void showEvent(QShowEvent *e) override;
    void done(int r) override;

private:
    DBGrid *lista(QWidget *pai, const char *nome, class Dataset &ds, const QStringList &colunas);
    void leCaixas();

    FiltroEstoqueMinimo *m_logica = nullptr;
    QTabWidget *m_abas = nullptr;
    QLineEdit *m_inicio = nullptr;
    QLineEdit *m_final = nullptr;
    QLineEdit *m_margem = nullptr;
};
