#pragma once

#include "base/Recusa.h"
#include "data/Dataset.h"
#include "data/Decimal.h"
#include "documento/Documento.h"
#include "documento/SessaoDocumento.h"
#include "documento/CabecalhoGuardado.h"
#include "documento/GuardasDocumento.h"
#include "documento/LoteAdiado.h"
#include "ui/AcoesCadastro.h"

#include <QDate>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class TDados;
class ContextoSistema;
class Transaction;
class TListagemAutorizaMediaItem;
class TRelEspelhoAutoriza;
class TRelOrcamento;
class TRelSolicitaCompra;
class TRel_RequerimentoCompraServico;

// The quotation ("Tomada de Preço"): the header PEDIDO, its product lines PEDIDOITEM and its
// service lines SERVICOS_AF, with the rules of each, the rights on other users' lines, the
// calculated columns and the live total; and the purchase-order datasets (PC1 to PC4,
// PC_SERVICOS) and supplier register the later purchasing steps write through, with their
// defaults and save steps kept here in one place.
//
// All datasets stand on the stock database's transaction; every post and delete is committed
// at once. A saved new quotation is read again by the key the insert returned, never by the
// generator's value, which another workstation may have moved.
//
//   TCad_Pedido cot(dados);
//   cot.Cria();                                   // settings, rights, the last quotation
//   cot.Incluir();
//   cot.Pedido.fieldByName("MOTIVOCOMPRA").setValue(1);
//   cot.Gravar();                                 // Pedido shows the saved quotation
//   cot.PedidoItem.append();
//   cot.PedidoItem.fieldByName("CODIGOMM").setValue(12);
//   cot.PedidoItem.post();
class TCad_Pedido : public Documento, private SessaoDocumento {
    Q_OBJECT
public:
    explicit TCad_Pedido(TDados &dados, QObject *parent = nullptr);
    // On the running program's central data module (the screen opened from the menu).
    explicit TCad_Pedido(QObject *parent = nullptr);
    // The central data module the document works on, for the reports and tools beside it.
    TDados &Dados() const { return m_dados; }
    ~TCad_Pedido() override;

    Dataset Pedido;
    Dataset PedidoItem;
    Dataset Servicos;
    // Written by the authorisation generation and the marketplace imports.
    Dataset PC1, PC2, PC3, PC4, PC_SERVICOS, CADASTRO;

    // ---- settings read at creation (tests may set them after Cria())
    bool wOrcamentoAnual = false;
    bool PadraoSede = false;
    QString EndCotacao, PastaBioNexoGeral, PastaBioNexoUsuario, CampoExtraBioNexo;
    bool wSalvaNoGED = false;
    QString xChecarPedidoPendenteCompras, xSO_AUTORIZAFORNECATIVOS, xGerarAFItensMarcados;
    // config.ini [autoriza] depto = "SIM": the department column and its default.
    bool DeptoVisivel = false;
    // config.ini [main] tipof1estoque = "CCUSTO": the product lookup by cost centre.
    bool ConsultaPorCCusto = false;
    // The action right "Gerar Pedidos de Compras": prices and other users' lines.
    bool PodeGerarPedidos = false;
    // Per-user parameters: the three quantity columns are editable.
    bool ModQuantSolicitada = false, ModQuantQtdePedido = false, ModQuantAutorizada = false;

    // Installation options: the tax numbers (digits) and the company profile that carry them.
    struct Opcoes {
        QStringList cnpjRequisicao, cnpjQtdeCotada, cnpjSolicitadoParaPedido;
        QString perfilDepto1 = QStringLiteral("PUBLICO");
    };
    Opcoes InstalacaoOpcoes;
    bool ControlesRequisicao = false, ColunaQtdeCotada = false, SolicitadoParaPedido = false,
         Depto1NasLinhas = false, FerramentasBionexoOcultas = false;
    // The installation that copies the requested quantity to the order also dates the printed
    // authorisation by its second signature; those with the quote lock invite suppliers to the
    // web quotation page with their e-mail as login and the quotation number in Base64.
    bool DataSegundaAssinatura = false, PortalLoginPorEmail = false;
    void LeConfiguracao();

    // ---- screen state the window shows
    QString Programa = QStringLiteral("Autoriza");
    AcoesCadastro *Acoes = nullptr;
    bool EstoqueVisivel = true;
    bool CCustoVisivel = false;
    bool LinhaInternetVisivel = false;
    bool SomenteMarcados = false;
    static const QStringList &Situacoes();   // "1 Cancelada" ... "8 Concluída"
    static const QStringList &Prioridades(); // "0 - Baixa" ... "3 - Urgente"

    // ---- header (TCad_Pedido.cpp)
    void Cria();
    // Each time the screen becomes active: the rights and the per-user quantity parameters are
    // read again, so a change made by the administrator meanwhile holds without reopening it.
    void Ativa();
    qint64 CotacaoMostrada() const { return NumeroMostrado(); }
    // The document type of the quotation's files in the image bank.
    QString TipoDocumentos() const;
    // Shows quotation `numero` with its lines; false when it does not exist.
    bool MostraCotacao(qint64 numero) { return Mostra(numero); }
    // The reason's destination: stock or cost centre controls, clearing the other one.
    void AplicaMotivo();
    // A priority as typed or picked: only its first character is stored.
    void EscolhePrioridade(const QString &texto);
    // The drop-downs of the header: code and name, by name.
    struct Opcao {
        int codigo = 0;
        QString nome;
    };
    QList<Opcao> Motivos() const;
    QList<Opcao> EstoquesAtivos() const;
    QList<Opcao> CentrosDeCusto() const;
    // The products and the suppliers by name, for the search's drop-downs.
    QList<Opcao> Produtos() const;
    QList<Opcao> Fornecedores() const;
    // The users of the main database, for the "Requisitante:" drop-down.
    QList<Opcao> Usuarios() const;
    // Picking an entry of a drop-down writes its code, while the header is being written.
    void Escolhe(const char *campo, int codigo);

    // ---- navigation (TCad_PedidoNavegacao.cpp); 1 first, 2 previous, 3 next, 4 last
    // A text that is no whole number is refused with the conversion message.
    void IrParaCodigo() override;

    // ---- lines (TCad_PedidoItens.cpp)
    struct EstadoCotacao {
        qint64 numero = 0;
        bool fechado = false;
        int dono = 0;
        int criadorLinha = 0;
        qint64 afAssinada = 0;
        QString assinatura;
        bool podeExcluirCotacao = false;
    };
    // The quotation shown, closed and owned as stored now.
    EstadoCotacao Estado();
    static const CabecalhoGuardado &CotacaoGuardada();
    const GuardasDocumento<EstadoCotacao> &Guardas() const { return m_guardas; }
    // The live total: lines' authorised quantity times price plus services' quantity times price.
    Decimal TotalCotacao();
    Decimal PedidoMinimo() const;
    // A double click on a line: asks to mark it.
    void MarcaLinha();
    void FiltraMarcados(bool somente);
    // A click on a column title (the grid's title): reverses the direction of the last sort.
    void OrdenaPor(const QString &titulo);
    QString Ordem() const { return m_ordem; }
    // The line list reopened in `ordem` (an ORDER BY text of this class's own), all lines or
    // the marked ones; the next click on a title sorts ascending.
    void OrdenaLinhas(const QString &ordem, bool somenteMarcados = false);
    // The line falls short of its supplier's minimum order (drawn red).
    bool AbaixoDoMinimo(int linha);
    // The stock the "Saldo Stok" column reads.
    int EstoqueDoSaldo() const;

    // ---- services (TCad_PedidoServicos.cpp)
    void AbreServicos(bool aberto);

    // ---- supplier quotes of the selected line (TCad_PedidoCotacoes.cpp)
    // VINCULO rows of the selected product line (kind "P") or, on the services tab, of the
    // selected service line (kind "S"); reopened by AbreCotacoes().
    Dataset Vinculo;
    bool AbaServicos = false;
    bool SomenteDessaCotacao = true;
    // The generic sale price column ("Exibir Genérico"): read only while it is shown.
    bool ExibirGenerico = false;
    // Installation option: a quote without "Ativo" cannot be changed in the grid.
    bool TravaCotacaoSemAtivo = false;
    void AbreCotacoes();
    // The statement of the quote list with its filters and order of the moment, for reading a
    // line's quotes without moving the cursor: parameters TIPO ("P"), PRODUTO and, while
    // "Somente dessa cotação" is ticked, PEDIDO.
    QString SelectCotacoesDaLinha();
    void MudaAba(bool servicos);
    void MudaSomenteDessaCotacao(bool somente);
    void MudaExibirGenerico(bool exibe);
    // A click on a quote column title: sorts by it, each click turning the direction over.
    void OrdenaCotacoesPor(const QString &titulo);
    QString OrdemCotacoes() const { return m_ordemCotacoes; }
    // The double click on a quote: its supplier and price go to the selected line.
    void EscolheFornecedor();
    // True when the quote lock leaves the current quote read-only.
    bool CotacaoSomenteLeitura() const;
    void LimparCampoAutorizado();
    // The 600 ms delay between a move of the line cursor and the reading of its quotes.
    QTimer TimerFornecedores;
    void ReiniciaTimerFornecedores();
    void TimerFornecedoresTimer();

    // ---- automatic choice of suppliers (TCad_PedidoCompraAutomatica.cpp)
    void CompraAutomatica();
    // The lowest active positive price under the sentinel, the first of equal prices winning;
    // the index of the chosen quote, or -1.
    struct Cotacao {
        QString ativo;
        Decimal preco;
    };
    static int MelhorCotacao(const QList<Cotacao> &cotacoes);

    // ---- line tools (TCad_PedidoFerramentas.cpp)
    void DefineQtdePedidoIgualSolicitado();
    void CopiaQtdePedidoParaAutorizado();
    void DividirQtdeProduto();
    void AbaterEmTransito();
    void VerSaldos();
    void RecalcularTotalAutorizacao();
    // The double click on a value of the right-hand total panel.
    void GravaTotalDoPainel();
    void LimparFornecedorSelecionado();
    void Auditoria();
    void LancarFornecedor();
    // A printout of the quotation shows what the screen shows: the header, a line or a
    // supplier's quote still being typed is saved first (the grid saves a record as the focus
    // settles elsewhere, after the print button has already read the database).
    void GravaAntesDeImprimir();
    // The selected line's product: its code and name, 0 without one.
    qint64 ProdutoSelecionado() const;
    QString NomeProdutoSelecionado() const;
    QDate DataCotacao() const;
    // The history windows of the selected line's product, through the program's hooks.
    void AcompanhamentoDeSaldo(QWidget *pai);
    void GraficoDeConsumo(QWidget *pai);
    void UltimasCompras(QWidget *pai);
    // The purchase request of the quotation shown, kept for the next run.
    TRelSolicitaCompra &SolicitacaoDeCompra();
    std::unique_ptr<TRel_RequerimentoCompraServico> RequerimentoRCRS(bool comContrato);

    // ---- printouts of the price-request menu (TCad_PedidoImpressos.cpp)
    // "Espelho do Autoriza": the mirror with the notes of the lines from the selected one on.
    std::unique_ptr<TRelEspelhoAutoriza> EspelhoDoAutoriza();
    // "Imprimir Média do Consumo": the three whole months before `hoje`, kept for the next run.
    TListagemAutorizaMediaItem &MediaDoConsumo(const QDate &hoje = QDate::currentDate());
    // "Orçamento": the price request form over the line list, kept for the next run.
    TRelOrcamento &Orcamento();

    // While it lives, the lines a batch saves (an imported order file, a column copied down)
    // are not read again after each one, which reads every line of the quotation each time:
    // conclui() reads them once and puts the grid on the last line saved. Each line is still
    // committed as it is saved. Batches nest; only the outermost reads.
    //
    //   TCad_Pedido::LinhasAdiadas adiadas(cot);
    //   for (...) { cot.PedidoItem.edit(); ...; cot.PedidoItem.post(); }
    //   adiadas.conclui();
    class LinhasAdiadas : public LoteAdiado {
    public:
        explicit LinhasAdiadas(TCad_Pedido &cotacao) : LoteAdiado(cotacao.m_lote) {}
    };

signals:
    void destinoMudou();
    void totalMudou();

private:
    void leQuantidadesPorUsuario();
    QString ini(bool doUsuario, const char *secao, const char *chave, const QString &padrao = {}) const;
    QList<Opcao> opcoes(const QString &sql) const;
    void abre(qint64 numero) override;
    NavegacaoDocumento navegacao() override;
    // The reason's boxes follow the quotation shown again.
    void depoisDeCancelarCabecalho(bool novo) override;
    // The whole purchase process goes only while no order was generated from it.
    void antesDeExcluir() override;
    void fecha();
    void reabreLinhas();
    void instalaCabecalho();
    void instalaItens();
    void instalaGuardas();
    void instalaServicos();
    void instalaCompras();
    void validaProduto(Field &f);
    void validaDepto(Field &f);
    void validaFornecedorServico(Field &f);
    int ccustoDoEstoque(int estoque) const;
    void mostraUltimaGerada();

    GuardasDocumento<EstadoCotacao> m_guardas;
    void instalaCotacoes();
    // The quote list's filters and order after `select`, whose condition ends its text.
    QString SelectCotacoes(const QString &select);
    void validaFornecedorLinha(Field &f);
    void calculaCotacao(Dataset &d);
    void percorreLinhas(const std::function<void(Dataset &)> &muda);
    QString m_ordemCotacoes;
    bool m_cotacoesDesc = false;
    // The lines read again once a batch ends, the grid on its last line saved.
    LoteAdiado::Controle m_lote{[this](const QVariant &numero) { fimDoLote(numero); }};
    void fimDoLote(const QVariant &numero);
    Decimal m_venda, m_vendaGenerico;
    std::unique_ptr<TRelSolicitaCompra> m_solicitacao;
    std::unique_ptr<TListagemAutorizaMediaItem> m_media;
    std::unique_ptr<TRelOrcamento> m_orcamento;

    QString m_ordem = QStringLiteral("CADASTRO.NOME");
    QString m_ultimoTitulo;
    bool m_descendente = false;
    bool m_validandoProduto = false;
};
