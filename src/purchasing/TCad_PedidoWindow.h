#pragma once

#include "documento/DocumentoWindow.h"

#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

class ArquivoBionexoWindow;
class BarraCadastro;
class BuscaCotacoes;
class CabecalhoDocumentoWindow;
class GeracaoAF;
class ImportacaoBionexo;
class FieldBinder;
class GradeDocumentoWindow;
class QBoxLayout;
class QButtonGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QWidget;
class TCad_Pedido;

// The quotation screen ("Tomada de Preço"): the header over its product and service line grids
// and the register toolbar, on the "Cotação" tab beside the tabs the later purchasing steps
// fill. Rules live in TCad_Pedido.
class TCad_PedidoWindow : public DocumentoWindow {
    Q_OBJECT
public:
    explicit TCad_PedidoWindow(QWidget *parent = nullptr);
    ~TCad_PedidoWindow() override;
    TCad_Pedido *logica() const { return m_logica; }

    // The image bank's document frame on the "Documentos" page, set by the program at start-up:
    // shown on the documents of one type, and let go when another page is chosen.
    static inline std::function<void(QWidget *pagina, const QString &tipo)> mostraDocumentos;
    static inline std::function<void(QWidget *pagina)> fechaDocumentos;
    // The generic equivalents of a product ("Lista de Genericos"), set by the program.
    static inline std::function<void(QWidget *dono, qint64 produto)> mostraGenericos;
    // The supplier register's import of a supplier's answered price sheet for a quotation, set
    // by the program where the register offers it.
    static inline std::function<void(QWidget *dono, qint64 cotacao)> importaCotacaoExcel;

protected:
    bool event(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;

private:
    QWidget *montaCotacao(QWidget *pai);
    void mostraEstado() override;
    void mostraDados() override;
    void aoIncluir() override;
    void ativa();
    void aplicaQuantidadesPorUsuario();
    void consultaProduto(const QString &inicio, bool doBotao);
    void consultaFornecedor();
    // The supplier quotes under the line grid, the tool panel and the line grid's pop-up menu
    // (TCad_PedidoCotacoesWindow.cpp).
    QWidget *montaFornecedores(QWidget *lados, QWidget *pai);
    void ligaFerramentas();
    void consultaCotacao(const QString &campo, const QString &inicio);
    void mostraFornecedor();
    // The search and generated-orders tabs and the generation commands (TCad_PedidoAFWindow.cpp).
    QWidget *montaBusca(QTabWidget *abas);
    QWidget *montaAFs(QTabWidget *abas);
    void ligaGeracao(QBoxLayout *painel);
    // The map, the authorisations' print and the price requests (TCad_PedidoImpressaoWindow.cpp).
    void ligaImpressao(QBoxLayout *grupo, QBoxLayout *painel);
    // The marketplace entries of the price-request menu and the answer-file tab
    // (TCad_PedidoBionexoWindow.cpp).
    QWidget *montaArquivoBionexo(QTabWidget *abas);
    QMenu *menuSolicitacaoPrecos();
    void ligaBionexo();

    TCad_Pedido *m_logica = nullptr;
    BuscaCotacoes *m_busca = nullptr;
    GeracaoAF *m_geracao = nullptr;
    class SolicitacaoPrecos *m_precos = nullptr;
    ArquivoBionexoWindow *m_arquivoBionexo = nullptr;
    std::unique_ptr<ImportacaoBionexo> m_importacao;
    CabecalhoDocumentoWindow *m_cabecalho = nullptr;
    FieldBinder *m_binder = nullptr;
    BarraCadastro *m_barra = nullptr;
    GradeDocumentoWindow *m_linhas = nullptr;
    GradeDocumentoWindow *m_servicos = nullptr;
    GradeDocumentoWindow *m_cotacoes = nullptr;
    QLabel *m_fornecedor = nullptr;
    QCheckBox *m_comContrato = nullptr;
    QWidget *m_linhaInternet = nullptr;
    QLabel *m_total = nullptr;
    QLabel *m_minimo = nullptr;
    QLabel *m_totalFornec = nullptr;
    QComboBox *m_prioridade = nullptr;
    QButtonGroup *m_situacao = nullptr;
    QCheckBox *m_marcados = nullptr;
    QWidget *m_requisitante = nullptr;
    QPushButton *m_irPara = nullptr;
    std::vector<std::pair<QComboBox *, QString>> m_listas;
};
