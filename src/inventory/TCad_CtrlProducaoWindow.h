#pragma once

#include "inventory/CadastroManipulacaoWindow.h"

class DBGrid;
class QLabel;
class TCad_CtrlProducao;

// "Controle de Produção / Qualidade": the batch's boxes, its ingredient lots ("Produtos"),
// samples with the evaluation ("Qualidade"), the exit's lines ("Saída"), the batch list
// ("Listagem") and "Finalizar". The compounded stock screen is this window with its own pages.
class TCad_CtrlProducaoWindow : public CadastroManipulacaoWindow {
    Q_OBJECT
public:
    explicit TCad_CtrlProducaoWindow(QWidget *parent = nullptr);
    TCad_CtrlProducao &logica() { return *m_logica; }

protected:
    enum class Variante { Producao, Estoque };
    TCad_CtrlProducaoWindow(TCad_CtrlProducao *logica, Variante variante, QWidget *parent);
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    // A new batch starts at the formula's code.
    void aoIncluir() override;

    QWidget *paginaProdutos();
    QWidget *paginaQualidade(bool completa);
    QWidget *paginaListagem();
    // The grid of the page "Saída": entering it saves the batch being typed.
    DBGrid *m_saida = nullptr;

private:
    void montaCabecalho();
    // The formulas of the drop-down, read again as the window shows (the register may have
    // added some).
    void carregaFormulas();
    void mostraAvaliacao();

    TCad_CtrlProducao *m_logica = nullptr;
    class QLineEdit *m_codigo = nullptr;
    class QComboBox *m_formulas = nullptr;
    class FieldBinder *m_binder = nullptr;
    QLabel *m_media = nullptr;
    QLabel *m_status = nullptr;
};
