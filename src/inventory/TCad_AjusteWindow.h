#pragma once

#include "documento/DocumentoWindow.h"

#include <functional>
#include <optional>
#include <utility>

class BarraCadastro;
class CabecalhoDocumentoWindow;
class EditorRtf;
class GradeDocumentoWindow;
class DBGrid;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class Report;
class TCad_Ajuste;
class TFormAjusteEscolhaDialog;
class TFormQTDEAjusteDialog;

// "Ajuste de Estoque": the adjustment header over the document toolbar, the pages "Itens
// Individuais" (counting panel, items, lot lines), "Motivo" (rich text), "Configuração" (the
// counters, managers only) and "Filtro" (products to import). Rules live in TCad_Ajuste and its
// item model; the item and lot grids are in TCad_AjusteItensWindow.cpp.
class TCad_AjusteWindow : public DocumentoWindow {
    Q_OBJECT
public:
    explicit TCad_AjusteWindow(QWidget *parent = nullptr);
    TCad_Ajuste *logica() const { return m_logica; }

    // Set by the program: the kit lookup with its count box (kit, count).
    static inline std::function<std::optional<std::pair<qint64, int>>(QWidget *dono)> escolheKit;
    // Set where adjustment processing is available: turns the adjustment shown into stock
    // documents; the screen shows the adjustment again afterwards.
    static inline std::function<void(QWidget *dono, TCad_Ajuste &ajuste)> processaAjuste;

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void monta();
    QWidget *montaTopo(QWidget *pai);
    QWidget *montaMotivo(QWidget *pai);
    QWidget *montaConfiguracao(QWidget *pai);
    QWidget *montaFiltro(QWidget *pai);
    // The page "Itens Individuais" (TCad_AjusteItensWindow.cpp).
    QWidget *montaItens(QWidget *pai);
    bool teclaItens(QKeyEvent *e);
    bool teclaLotes(QKeyEvent *e);
    void escolheProduto(const QString &inicio);
    void escolheLote();
    void incluiKit();
    void mostraColunas();
    void mostraEstado() override;
    void mostraDados() override;
    void aoIncluir() override;
    void gravaMotivo();
    // Runs a print request of the logic and sends its report to the preview or, when
    // "Direto p/ Impressora" is ticked and `direto` allows, to the printer.
    void mostraRelatorio(const std::function<Report *()> &pedido, bool direto = true);

    TCad_Ajuste *m_logica = nullptr;
    BarraCadastro *m_barra = nullptr;
    CabecalhoDocumentoWindow *m_cabecalho = nullptr;
    QTabWidget *m_paginas = nullptr;
    QComboBox *m_ccusto = nullptr;
    QLabel *m_nomeEstoque = nullptr;
    QCheckBox *m_concluido = nullptr;
    QPushButton *m_irPara = nullptr;
    QPushButton *m_auditoria = nullptr;
    QPushButton *m_processar = nullptr;
    QPushButton *m_automatica = nullptr;
    GradeDocumentoWindow *m_itens = nullptr;
    GradeDocumentoWindow *m_lotes = nullptr;
    QGroupBox *m_ferramentasGerente = nullptr;
    QComboBox *m_filtroComparacao = nullptr;
    QCheckBox *m_marca2 = nullptr;
    QCheckBox *m_marca3 = nullptr;
    QCheckBox *m_marcaSaldo = nullptr;
    EditorRtf *m_motivo = nullptr;
    QWidget *m_configuracao = nullptr;
    QLineEdit *m_contadores[3] = {};
    QComboBox *m_nomesContadores[3] = {};
    QListWidget *m_classes = nullptr;
    DBGrid *m_produtosFiltro = nullptr;
    QPushButton *m_imprimirFiltro = nullptr;
    TFormAjusteEscolhaDialog *m_escolha = nullptr;
    TFormQTDEAjusteDialog *m_qtde = nullptr;
    bool m_mostrando = false;
};
