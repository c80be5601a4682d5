#pragma once

#include <QWidget>

#include <memory>

class DBGrid;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class TBancoImagens;
class TImportaNotasEstoque;
class TListaNotasEstoque;

// The window of the finance export ("Importar Notas do Estoque"): the filter of the listed
// entries ("Padrão" and "Avanç."), the entry grid, the instalment grid and the apportionment
// (or nature) grid of the current entry, the import buttons, the stock-invoice list, and the
// "Documentos" tab with the image bank frame. Takes ownership of the logic.
class TImportaNotasEstoqueWindow : public QWidget {
    Q_OBJECT
public:
    explicit TImportaNotasEstoqueWindow(TImportaNotasEstoque *logica, QWidget *parent = nullptr);
    ~TImportaNotasEstoqueWindow() override;

    TImportaNotasEstoque &logica() const { return *m_logica; }
    DBGrid *GradeEntradas() const { return m_entradas; }
    DBGrid *GradeParcelas() const { return m_parcelas; }
    DBGrid *GradeRateio() const { return m_rateio; }
    DBGrid *GradeNaturezas() const { return m_naturezas; }
    QTabWidget *Paginas() const { return m_paginas; }
    TBancoImagens *Documentos() const { return m_documentos; }
    // "Relatório": the list, created on first use and kept.
    TListaNotasEstoque &relatorio();
    void RelatorioClick();

protected:
    bool event(QEvent *e) override;

private:
    QWidget *criaFiltro();
    void leFiltro();
    void atualiza();
    void mudouPagina(int indice);

    TImportaNotasEstoque *m_logica;
    std::unique_ptr<TListaNotasEstoque> m_relatorio;
    QTabWidget *m_paginas = nullptr;
    QDateEdit *m_de = nullptr;
    QDateEdit *m_ate = nullptr;
    QComboBox *m_tipoData = nullptr;
    QComboBox *m_status = nullptr;
    QComboBox *m_estoque = nullptr;
    QCheckBox *m_todosEstoques = nullptr;
    QLineEdit *m_fornecedor = nullptr;
    QComboBox *m_fornecedores = nullptr;
    QCheckBox *m_todosFornecedores = nullptr;
    QLineEdit *m_numero1 = nullptr;
    QLineEdit *m_numero2 = nullptr;
    QLineEdit *m_nf = nullptr;
    DBGrid *m_entradas = nullptr;
    DBGrid *m_parcelas = nullptr;
    DBGrid *m_rateio = nullptr;
    DBGrid *m_naturezas = nullptr;
    QWidget *m_documentosPagina = nullptr;
    TBancoImagens *m_documentos = nullptr;
    bool m_ativando = false;
};
