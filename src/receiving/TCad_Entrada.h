#pragma once

#include "data/Dataset.h"
#include "data/Decimal.h"
#include "data/Transaction.h"
#include "documento/Documento.h"
#include "documento/CabecalhoGuardado.h"
#include "documento/GuardasDocumento.h"
#include "documento/LoteAdiado.h"
#include "receiving/ImportaPedidoEntrada.h"
#include "receiving/LinhasEntrada.h"
#include "receiving/ListasEntrada.h"
#include "receiving/ParcelasEntrada.h"
#include "receiving/XmlEntrada.h"
#include "ui/AcoesCadastro.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// The stock-entry screen: one ENTRA1 header of the running stock at a time, with its lines
// (ENTRA2) below. QtCore only; TCad_EntradaWindow shows it. Balances are never written here:
// the database's triggers on ENTRA2 move the per-stock totals.
//
// The toolbar's actions are the document base's; the entry keeps its own rules as hooks and
// overrides: a pending line is saved before a new entry, a save or a step; a save stamps the hour
// and shows the entry again by its number; a cancel drops the line being edited before the
// header and stays where it was; the lines are deleted one by one before the header.
//
// The class is split by concern over several files named after it: TCad_Entrada.cpp (datasets,
// parameters, creation and activation), TCad_EntradaDocumento.cpp (the header's actions and
// field rules), TCad_EntradaGuardas.cpp (lock and rights guards, deletion),
// TCad_EntradaTotais.cpp (document totals), TCad_EntradaNavegacao.cpp (moving between entries)
// and TCad_EntradaExibicao.cpp (what the screen shows for the current entry). The instalments
// and apportionment (ParcelasEntrada), the purchase-order import and its lists
// (ImportaPedidoEntrada, public as Pedidos), the lines' rules and state (LinhasEntrada, public
// as Linhas) and the invoice files (XmlEntrada) are classes of their own, each holding only its
// own state; the screen wires them to its header and datasets.
//
//   TCad_Entrada tela(sgbd.TransZelva());
//   tela.FormCreate();
//   tela.FormActivate();
//   tela.Acoes.executa(AcoesCadastro::Incluir);
class TRelEntrada;

class TCad_Entrada : public Documento {
    Q_OBJECT
public:
    explicit TCad_Entrada(Transaction &trZelva, QObject *parent = nullptr);
    // On the running system's stock database.
    explicit TCad_Entrada(QObject *parent);
    ~TCad_Entrada() override;

    static constexpr const char *Programa = "Entrada de Produtos";

    // The header, joined with its supplier and its stock's name; the third line of the select
    // is the WHERE line every positioning rewrites.
    Dataset Entra1;
    // The lines of the header shown.
    Dataset Entra2;

private:
    // The screen's own guards run before the kit's (so the lock is checked first and a
    // missing right is told in the screen's own words); this member installs them before
    // Acoes is built.
    int m_guardas;

public:
    AcoesCadastro Acoes;

    // ---------------------------------------------------------------- working state
    // The running stock (command-line argument 1).
    QString NumEstoque;
    // While true the lock check lets changes through (the recalculation of transfer costs).
    bool DeixaPassarAlteracao = false;
    // The receipt date as it was when the header went into edit.
    QDate DataAntiga;
    QString xSoComPedido, xLocalFisico, TransferenciacomValor;

    // ---------------------------------------------------------------- installation options
    // Company tax numbers (digits) of the installations that must give a payment form.
    QStringList CnpjsFormaPagamentoObrigatoria;
    // The personalisation code (PersonalizacaoEstoque) of the installation with fewer types.
    QString PersonalizacaoTiposReduzidos;
    bool FormaPagamentoObrigatoria = false;

    // ---------------------------------------------------------------- set-up (TCad_Entrada.cpp)
    void FormCreate();
    void FormActivate();
    // The entry-type list as shown by the drop-down (first character stored).
    QStringList TiposEntrada;
    // What creation and activation show or hide.
    struct Visibilidade {
        bool gerarEstoque = false;     // "Gerar Estoque" and "Quant. Conferido" (conference mode)
        bool valorTotalNF = false;     // invoice-total comparison box
        bool formaPagamento = false;   // payment-form box
        bool codPublico = false;       // lines' "NEB"
        bool natOper = false;          // lines' "Nat. Oper." (CUSTOS)
        bool centroCusto = false;      // lines' "C.C" (DEPTO)
        bool localizacao = false;      // lines' location code and summary
        bool localFisico = false;      // lines' physical location
        bool calcEntrada = false;      // computed distribution instead of the apportionment grid
        bool destravar = false;        // "Destravar ?"
        bool cancelaTransferencia = false;
    } Mostra;
    // Display format of prices and line totals ("#,##0.00" unless the stock says otherwise).
    QString FormatoPreco = QStringLiteral("#,##0.00");
    // Filter dates of the side pages.
    QDate ListaPedidosInicio, ListaPedidosFim, EntradasInicio, EntradasFim;
    // What the header's purchase-reason and payment-term lists offer.
    std::vector<ItemListaEntrada> ListaMotivosCompra() const;
    std::vector<ItemListaEntrada> ListaFormasPagamento() const;
    // The printed entry, on the running system's database.
    std::unique_ptr<TRelEntrada> RelatorioEntrada() const;

    // ---------------------------------------------------------------- document (TCad_EntradaDocumento.cpp)
    // The pending line is saved first.
    void Incluir() override;
    // The window then puts the focus on the supplier.
    void Alterar() override;
    // Saves the header (new or changed) and shows it again; throws SilentAbort when refused.
    void Gravar() override;
    void ActIncluirExecute() { Incluir(); }
    void ActEditarExecute() { Alterar(); }
    void ActGravarExecute() { Gravar(); }
    void ActCancelarExecute() { Cancelar(); }
    // Leaving the type box: refuses the donation item when the company blocks it.
    void w_TipoEntradaExit();
    // Leaving the receipt date or time while inserting: an empty invoice date takes it.
    void w_DataExit();
    void w_DataDblClick();
    void w_DataNFDblClick();
    // A blank typed into the supplier box: the supplier the shared supplier list stands on (the
    // last one registered or looked at), or the supplier lookup when there is none. F1 opens
    // the lookup. Nothing while browsing.
    void w_CliForKeyPress();
    void w_CliForKeyDown();
    // Lookups the logic opens when a required code is empty on save: the chosen key, or
    // nothing. Supplied by the window ("Fornecedor", "CCUSTO").
    std::function<std::optional<QVariant>(const QString &tipo)> escolhe;

    // ---------------------------------------------------------------- guards and deletion (TCad_EntradaGuardas.cpp)
    // What the guards read of the entry shown, gathered once per action.
    struct EstadoEntrada {
        bool travada = false; // locked, and no recalculation lets the change through
        bool mestre = false;
        bool podeIncluir = false, podeAlterar = false, podeExcluir = false;
        QString stok, estoqueAtual;
        QDate data, dataMinima;
        bool importadaBloqueada = false; // imported by the finance system, which blocks changes
    };
    // The entry shown as stored now (as typed for one not saved yet).
    EstadoEntrada Estado() const;
    // Entry `numero` as stored now; with `trava`, claimed until the caller's unit of work ends.
    // One deleted meanwhile is refused (a Recusa).
    EstadoEntrada EstadoGuardado(qint64 numero, bool trava) const;
    EstadoEntrada EstadoDe(const std::function<QVariant(const char *)> &valor, bool mostrada) const;
    // The stored header the guards read.
    static const CabecalhoGuardado &EntradaGuardada();
    // The stored lock of the entry shown (`trava`: claimed), whatever lets a change through.
    bool travadaGuardada(bool trava);
    // The header's and the lines' guards, and the instalments', apportionment's and services'.
    static const GuardasDocumento<EstadoEntrada> &Guardas();
    static const GuardasDocumento<EstadoEntrada> &GuardasDetalhes();
    // Refuses any change of a locked entry unless DeixaPassarAlteracao is set.
    void ChecaTravaEntrada();
    // Before a line, instalment or apportionment row is inserted: the lock, then the right.
    void Entra2BeforeInsert();
    void ExcluirClick() { Excluir(); }

    // ---------------------------------------------------------------- totals (TCad_EntradaTotais.cpp)
    // Rewrites TOTAL from the lines and services and PARCELA from the instalments when they
    // differ from the stored ones; lines of another stock are moved to the header's first.
    void CalculaTotaisEntrada();
    // While it lives, the totals that each saved line asks for are worked out once, by
    // conclui(): a batch of lines (an imported invoice, order or transfer) would otherwise read
    // every line of the entry again after each one; each product's last purchase price is
    // written once, too, and the grid is put on the batch's last saved line after the totals.
    // Ended without conclui() (a refused batch, rolled back), what is pending is dropped.
    // Deferrals nest.
    //
    //   TCad_Entrada::TotaisAdiados adiados(entrada);
    //   for (...) { entrada.Entra2.append(); ...; entrada.Entra2.post(); }
    //   adiados.conclui();
    class TotaisAdiados {
    public:
        explicit TotaisAdiados(TCad_Entrada &entrada);
        ~TotaisAdiados();
        TotaisAdiados(const TotaisAdiados &) = delete;
        TotaisAdiados &operator=(const TotaisAdiados &) = delete;
        void conclui();

    private:
        TCad_Entrada &m_entrada;
        LoteAdiado m_lote;
    };
    // One line's total: unit price to 4 places, discount and IPI in percent, 2 places.
    static Decimal TotalLinha(Decimal unitario, Decimal quantidade, Decimal fator, Decimal desconto, Decimal ipi);
    // A line's part of the header's total: the total the line carries (without one, unit price
    // x quantity x factor), less its discount, plus its IPI; the totals and the closing agree on it.
    static Decimal TotalLinhaGravada(const QVariant &liquido, Decimal unitario, Decimal quantidade, Decimal fator,
                                     Decimal desconto, Decimal ipi);

    // ---------------------------------------------------------------- navigation (TCad_EntradaNavegacao.cpp)
    // Lowest and highest entry number of the running stock, 0 when it has none.
    qint64 MenorNumeroEntrada();
    qint64 MaiorNumeroEntrada();
    void Button1Click() { Navega(1); }
    void Button2Click() { Navega(2); }
    void Button3Click() { Navega(3); }
    void Button4Click() { Navega(4); }
    // Go to a number: asks it ("Ir Para"); `numero` given skips the question. A text that is
    // no number goes nowhere, without a word.
    void BotaoCodigoClick(const QString &numero = {});
    void IrParaCodigo() override { BotaoCodigoClick(); }
    // The entry shown, or the number a new one being typed expects; 0 for none.
    qint64 NumeroAtual() const;
    // Shows the entry of this number and stock; false (nothing shown) when there is none.
    bool AbreEntrada(qint64 numero);

    // ---------------------------------------------------------------- display (TCad_EntradaExibicao.cpp)
    struct Exibicao {
        QString tipo, destinacao, estoque;
        bool transporte = false, calculoCM = false, expArquivo = false, nfExportada = false, valorFrete = true;
    } Mostrado;
    void DataSourceDataChange();
    // The browsing text of an entry type (empty for "K" and unknown codes).
    QString TextoTipoEntrada(const QString &codigo) const;
    void BotaoAuditoriaClick();
    // The entries of the running stock received between EntradasInicio and EntradasFim,
    // newest first (page "Entradas").
    Dataset Entradas;
    // A side page was chosen: "Entradas", "Lista Pedidos" and "Pedidos Pendêntes" open their
    // lists, any other page closes them.
    void PageControl1Change(const QString &pagina);

signals:
    // The window puts the focus on the control of this field ("PEDIDO", "CLIFOR").
    void focaCampo(const QString &campo);
    // What the screen shows beside the fields changed.
    void mudou();

private:
    void montaEntra1();
    void montaEntra2();
    void montaEntradas();
    int instalaGuardas();

    // Header rules (TCad_EntradaDocumento.cpp).
    void Entra1AfterInsert(Dataset &ds);
    void Entra1AfterEdit(Dataset &ds);
    void Entra1BeforePost(Dataset &ds);
    void Entra1AfterPost(Dataset &ds);
    void Entra1CLIFORValidate(Field &f);
    void Entra1NUMERONFValidate(Field &f);
    void Entra1DATAValidate(Field &f);
    void Entra1CCUSTOValidate(Field &f);
    void Entra1TIPOENTRADAValidate(Field &f);
    void Entra1DATAENTRValidate(Field &f);
    void Entra1TIPOFRETEValidate(Field &f);

    // Reopens the header on a WHERE line with bound values.
    bool abreCondicao(const QString &condicao, const QVariantMap &valores = {});
    void postaLinhaPendente();
    QString usuario() const;
    bool usuarioMestre() const;
    QString parametro(const QString &nome) const;
    QString parametroUsuario(const QString &nome) const;
    // The running stock's row: COMPRA, CCUSTO, CASADECIMAL.
    QVariant estoque(const QString &coluna) const;
    QDate dataMinimaEmpresa() const;
    bool aceitaNegativo() const;

    Transaction &m_trZelva;
    bool m_salvando = false;
    // The totals settled once a batch ends, the grid on its last line saved.
    LoteAdiado::Controle m_lote{[this](const QVariant &sequencia) { fimDoLote(sequencia); }};
    void fimDoLote(const QVariant &sequencia);

protected:
    void abre(qint64 numero) override { AbreEntrada(numero); }
    // The running stock's entries, told at the ends (TCad_EntradaNavegacao.cpp).
    NavegacaoDocumento navegacao() override;
    // The payment form, the pending line and the hour of a new entry.
    void antesDeGravar() override;
    // The lock, the line being edited, the guards and the balances (TCad_EntradaGuardas.cpp).
    void antesDeExcluir() override;
    // The lines one by one (their triggers give the stock back), the audit stamp, the header.
    void apaga() override;

    // ================================================================ instalments, apportionment,
    // closing and unlocking (TCad_EntradaParcelas.cpp, TCad_EntradaFechamento.cpp)
private:
    ParcelasEntrada m_parcelas{m_trZelva, Entra1,
                               {[this] { return NumeroAtual(); }, [this](const QString &c) { return estoque(c); }}, this};
    Transaction *transFinanceiro() const { return ParcelasEntrada::transFinanceiro(); }

public:
    // The entry's instalments (lower tab "Parcelas") and cost apportionment ("C. Custos/Nat. de
    // Operação"), details of the header shown; their rules are ParcelasEntrada's.
    Dataset &Entra3 = m_parcelas.Entra3;
    Dataset &Entra4 = m_parcelas.Entra4;
    using ParcelaNova = ParcelasEntrada::ParcelaNova;
    using Rateio = ParcelasEntrada::Rateio;
    std::optional<Decimal> ValorNovaParcela() const { return m_parcelas.ValorNovaParcela(); }
    void Entra3VENCIMENTOValidate(const QDate &vencimento) const { m_parcelas.Entra3VENCIMENTOValidate(vencimento); }
    void Entra3PREVISAOValidate(const QDate &previsao) const { m_parcelas.Entra3PREVISAOValidate(previsao); }
    ParcelaNova ParcelaPeloVencimento(const QDate &vencimento) const { return m_parcelas.ParcelaPeloVencimento(vencimento); }
    Rateio NovoRateio() const { return m_parcelas.NovoRateio(); }
    QString NomeCustos(qint64 custos) const { return m_parcelas.NomeCustos(custos); }
    QString NomeDepto(qint64 depto) const { return m_parcelas.NomeDepto(depto); }
    // "Copiar para C. Custos": refused on a locked entry; all the new rows or none.
    void CopiarParaCCustosClick();
    // Label rows of the entry's lines (title row first), for the label screen.
    QList<QStringList> LinhasEtiqueta();
    // "Etiqueta": hands the label rows to the label screen, which the window supplies.
    void BitBtn1Click();
    std::function<void(const QString &titulo, const QList<QStringList> &linhas)> abreEtiquetas;
    // A service line's activity code (four digits): the description of the activity of the
    // finance list; refuses an unknown code ("Atividade não encontrada").
    QString ServicosATIVIDADEFEDERALValidate(const QString &codigo);
    // "XML NF" and "XML NFS": the entry as the supplier's electronic invoice or as a service
    // invoice batch, in the export folder, written by XmlEntrada; the entry is then marked
    // exported (TCad_EntradaXml.cpp).
    void BitBtn10Click();
    void BitBtn3Click();
    // The folder the invoice files go to (XmlEntrada::Pasta).
    static QString PastaXml();
    // "Etiq. Opuspac": one file of the unit-dose packager for each line with a batch, in
    // config.ini [opuspac] pasta (TCad_EntradaOpuspac.cpp). A second batch of a product gets a
    // file of its own; a batch without expiry writes none and is named in a warning.
    void EtiqOpuspacClick();

    // "Imprimir": checks the entry, prints it and locks it. `valorChecagem` is the text of the
    // check-value box.
    void ImprimirClick(bool diretoImpressora, const QString &valorChecagem = {});
    // "Destravar ?".
    void DestravarClick();
    // Prints (true) or previews (false) the entry of this number; set by the window.
    std::function<void(const QString &estoque, qint64 numero, bool diretoImpressora)> imprimeEntrada;

signals:
    // The window shows this lower page ("Parcelas", "C. Custos/Nat. de Operação") or focuses
    // the check-value box ("ValorChecagem").
    void mostraPagina(const QString &pagina);

private:
    void montaParcelas();
    // After an instalment or apportionment row is saved or deleted: the header's totals shown
    // again, the row kept.
    void releCabecalho(Dataset &detalhe);
    void gravaTrava(const QString &valor);
    // Writes the invoice file and marks the entry exported.
    void gravaXml(const XmlEntrada::Arquivo &arquivo);

    // ================================================================ lines, costs and integrity
    // (LinhasEntrada, TCad_EntradaCustos.cpp, TCad_EntradaIntegridade.cpp)
public:
    // The lines' rules and state; the screen adds the entry's totals after each saved or
    // deleted line.
    LinhasEntrada Linhas{m_trZelva, Entra1, Entra2, NumEstoque, {[this] { return NumeroAtual(); }}, this};
    // Costs: transfer average cost, bulk re-pricing (log lines in LogRecalculo), totals and
    // stock rebuild, header discount spread over the lines.
    void CalcCMUClick();
    void BitBtn11Click();
    QStringList LogRecalculo;
    void DBEdit6DblClick();
    void MenuItem1Click();
    // "Calcular Custo Entrada", "Verifica Integridade" and the line audit text and box.
    void CalcularCustoEntradaClick();
    void VerificaIntegridadeClick();
    QString TextoAuditoriaItem();
    void AuditoriaItemClick();

private:
    void montaLinhas();
    QString tipoEntrada() const { return LinhasEntrada::TipoEntrada(Entra1); }

    // ================================================================ services, apportionment grid and
    // header lookups (TCad_EntradaServicos.cpp, TCad_EntradaRateio.cpp)
public:
    // The entry's service lines (lower tab "Serviços"); LIQUIDO is the database's.
    Dataset Servicos{m_trZelva, this};
    // The entry's lines summed by the header's cost centre and the products' nature of
    // operation, read only; shown instead of the apportionment grid when Mostra.calcEntrada.
    Dataset Distribuicao{m_trZelva, this};
    // A lower tab became active: "C. Custos/Nat. de Operação" reads the apportionment and the
    // distribution, "Serviços" the service lines, "Parcelas" the instalments; the others close.
    void PageControl2Change(const QString &pagina);
    // Lookups the lower grids and the cost-centre box open: the chosen key, or nothing.
    // Supplied by the window (kinds "ATIVIDADEFEDERAL", "DEPTO", "CUSTOS", "CCUSTO").
    std::function<std::optional<QVariant>(const QString &tipo, const QVariant &inicial)> consulta;
    // The activity lookup of the service grid: the chosen "nn.nn" is stored as its four digits.
    void GridServicosEditButtonClick();
    // The finance lookup of an apportionment column ("DEPTO" or "CUSTOS"). `botao`: the cell's
    // button, which appends a row when the current one has no value.
    void GridCCustosConsulta(const QString &campo, bool botao);
    // F1 in the cost-centre box: the chosen cost centre into the header being typed.
    void DBEdit2KeyDown();

private:
    void montaPaginasInferiores();
    void montaServicos();
    void montaDistribuicao();
    // After a service line is saved or deleted: the totals, the header and the lines read
    // again, standing on the same line.
    void servicoGravado(Dataset &ds);

    // ================================================================ filling from a purchase order
    // (TCad_EntradaPedido.cpp) and from a transfer exit (TCad_EntradaTransferencia.cpp)
public:
    // Leaving "Pedido Compra" of a new entry: the order's signatures and earlier receipts are
    // checked, then the header, lines, instalments, services and apportionment are copied.
    void w_PedidoExit();

    // The purchase-order import and the side pages' lists of orders waiting for an entry
    // ("Lista Pedidos", of the period ListaPedidosInicio to ListaPedidosFim, and "Pedidos
    // Pendêntes").
    ImportaPedidoEntrada Pedidos{m_trZelva, Entra1,
                                 {[this] { return NumeroAtual(); },
                                  [this](const QString &campo) { emit focaCampo(campo); },
                                  [this](const QString &tipo) { return escolhe ? escolhe(tipo) : std::nullopt; }},
                                 this};

    // Tab "* Especial *": the box "Código da Saída", the log above it and "Processar Entrada".
    QString CodigoSaida;
    QStringList LogTransferencia;
    bool ProcessarEntradaHabilitado = true;
    void Button5Click();
    // The pending-transfers list: this exit into the box, then "Processar Entrada".
    void ProcessarEntrada(const QString &codigo);

    // ---------------------------------------------------------------- second order, searches and lists
    // (TCad_EntradaBuscas.cpp)
    // Leaving "Pedido Compra 2" (`texto` as typed) while the saved header is being edited: the
    // order's items become lines as the first order's do.
    void w_Pedido1Exit(const QString &texto);
    // "Busca pelo Pedido" beside "Pedido Compra", "Pedido Compra 2" and "Empenho": asks a number
    // and shows the running stock's entry of that order or transfer exit.
    void BuscaPedidoClick();
    void BuscaPedido1Click();
    void BuscaTransferenciaClick();
    // "Busca por Nota Fiscal": the running stock's entry of that invoice number, looked for
    // before the one shown and then after it; none: a warning and the last entry.
    void BuscaPorNotaFiscalClick();
    // Orders list: a double-click, and "Imprimir" through the printed order the window supplies
    // (none: the button rests).
    void ListaPCDblClick();
    std::function<void(qint64 pedido)> imprimePedido;
    void ImprimirPedidoClick();
    // Transfers sent to this stock's cost centre between the list's dates and not taken in.
    Dataset TransferenciasPendentes{m_trZelva, this};
    void TransferenciasPendentesBeforeOpen();
    void TransferenciasPendentesDblClick();
    // "Cancelar Transferência": the chosen exit becomes a cancelled transfer (type "E").
    void CancelarTransferenciaClick();
    void PedidosPendentesDblClick();
    // Entries list: "&Filtrar" and the type list (`tipo` as the list shows it), double-click.
    void EntradasFiltrar(const QString &tipo);
    void EntradasDblClick();

private:
    void montaTransferencias();
    void buscaPor(const QString &condicao);
    void novaEntradaDoPedido(const QVariant &pedido);
    void copiaDetalhesPedido(qint64 pedido);
    struct Transferencia;
    void importaItens(Transferencia &t);
    void transferePorProcedure(Transferencia &t);
    // The entry a transfer's lines are being written into, while they are: the header the
    // lines' guards judge, which may be another stock's entry the screen does not show.
    qint64 m_entradaImportada = 0;
};
