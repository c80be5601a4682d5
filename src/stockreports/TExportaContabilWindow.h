#pragma once

#include <QDialog>

#include <memory>

class QLineEdit;
class QPlainTextEdit;
class QTableWidget;
class TExportaContabil;

// The accounting export window "Inventário": the page "Gerar Arquivo" with the grid of cost
// centres and products and the file name, the page "Visualizar Arquivo" with the lines last
// generated, and the buttons "Gerar Lançamentos" and "&Gerar Arquivo". Owns its logic.
class TExportaContabilWindow : public QDialog {
    Q_OBJECT
public:
    TExportaContabilWindow(std::unique_ptr<TExportaContabil> logica, QWidget *parent);
    ~TExportaContabilWindow() override;

    TExportaContabil &logica() const { return *m_logica; }
    // Shows the logic's state.
    void atualiza();

private:
    void executa(const std::function<void()> &acao);

    std::unique_ptr<TExportaContabil> m_logica;
    QTableWidget *m_grade = nullptr;
    QLineEdit *m_arquivo = nullptr;
    QPlainTextEdit *m_memo = nullptr;
};

// Sets the filter dialogs' "&Arquivo" to the run's one accounting export window.
void RegistraExportaContabil();
