#pragma once

#include "data/Dataset.h"
#include "data/Decimal.h"
#include "data/Transaction.h"
#include "ui/AcoesCadastro.h"
#include "ui/NavegacaoChave.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Database;
class ListagemCadastro;
class QWidget;
class TDados;
class TRelentradaProd;

// The product register: one PRODUTOS row of the stock database at a time, its mirror MATMED in
// the main database (same number), its per-stock rows PRODSTOK with the stock recalculation.
// QtCore only; TCad_ProdutosWindow shows it.
//
// Each product number is reserved on both catalogues before either row is written (both
// generators advanced until they hand out the same value to this caller), so two workstations
// and the billing system's own inserts never meet on a key. The mirror is written in a
// transaction of its own; a save or a delete is one unit of work over the product and its
// mirror. A product left without its mirror (a second commit that failed) gets it back when it
// is next shown, a mirror without its product would stay: so a save commits the product first
// and a delete the mirror's removal first.
//
//   TCad_Produtos tela(sgbd.TransZelva(), sgbd.Fatura());
//   tela.FormCreate();
//   tela.FormActivate();
//   tela.Acoes.executa(AcoesCadastro::Incluir);
class TCad_Produtos : public QObject {
    Q_OBJECT
public:
    // `externo` is the headquarters catalogue (its stock database), read by the generator
    // alignment when the company parameter ProdutosEExterno is set.
    TCad_Produtos(Transaction &trZelva, Database &fatura, Database *externo = nullptr, QObject *parent = nullptr);
    // On the running program's connections (the screen opened from the menu), with the other
    // installation's products where the company's ProdutosEExterno says so.
    explicit TCad_Produtos(QObject *parent);
    Transaction &TransZelva() const { return m_trZelva; }
    ~TCad_Produtos() override;

    // The rights row the screen reads first; a user without one gets those of the menu item
    // that opens it (ProgramaDoMenu), the one the rights tree grants.
    static constexpr const char *Programa = "Cadastro de Produtos";
    static constexpr const char *ProgramaDoMenu = "Produtos";

    Dataset Produtos;
    // The mirror row of the product being included or saved (own transaction on the main database).
    Dataset MatMed;
    // Per-stock rows of the shown product, with the stock's name and decimal places.
    Dataset ProdStok;
    // Stored stock positions of the current per-stock row ("Memoria de Calculo").
    Dataset PosicaoEstoque;
    AcoesCadastro Acoes;
    NavegacaoChave Navegacao;

    // ---- set-up
    void FormCreate();
    void FormActivate();

    // ---- state shown beside the product
    // "Nome p/ Faturamento" and "Simpro": the mirror's A_NOME and SIMPRO, edited here.
    QString NomeFaturamento;
    QString Simpro;
    // "PV Calc. s/ margem".
    QString PrecoCalculado;
    // The billing price label ("Preço Inválido!" when none) and the margin "0.00 %".
    QString PrecoFaturamentoTexto;
    bool PrecoFaturamentoValido = false;
    double margemlucro = 0;
    bool MostraPrecoFaturamento = false;
    // Name box length: 200 with ProdutosCom200Caracteres "S", else 40.
    int TamanhoNome = 40;
    bool Nome200 = false;
    // Caption of the public code ("Cod. Interno", "NEB" or NomeCodPublico).
    QString CaptionCodPublico = QStringLiteral("Cod. Interno");
    bool MostraBotoesPublico = false;
    bool MostraListaSede = false;
    // The reduced form of the installations whose company profile (PerfilEmpresa) is "REDUZIDO".
    bool FormularioReduzido = false;
    // Stocks of the movement page's boxes, by key.
    struct EstoqueNome {
        int estoque;
        QString nome;
    };
    std::vector<EstoqueNome> Estoques;
    // The box position of a stock key (-1 when absent); never the key minus one.
    int PosicaoDoEstoque(int estoque) const;
    int EstoqueDaPosicao(int posicao) const;
    // Columns of the per-stock grid shown by the parameters.
    bool MostraCriticidade = false;
    bool MostraComprar = false;
    bool MostraLocal = false;
    // Column the user is on in the per-stock grid (field name), for the edit rights.
    QString ColunaProdStok;
    // Number whose ANVISA registration changed in the current edit (0: none).
    qint64 MarcaAnvisa = 0;

    // ---- life cycle
    void ActIncluirExecute();
    void ActEditarExecute();
    // The save, in its order of checks; throws SilentAbort when a check refuses.
    void ActGravarExecute();
    void ActCancelarExecute();
    void ExcluirClick();
    void DataSourceDataChange();
    void w_NomeExit();
    // Leaving the "Simpro" box, and before a save: a code that is no whole number is refused
    // before anything is written (the mirror's column is an integer).
    void SimproExit();
    // The "Simpro" box's text as the mirror's value: NULL when empty; throws DataError otherwise.
    static QVariant SimproDaCaixa(const QString &caixa);
    void NomeFaturamentoDblClick();
    // Choosing "Não" in "Ativo" while editing: false (after the message) when refused.
    bool w_AtivoClick(const QString &valor);
    bool AjustaGenerator();
    void BotaoAlteraCodigoClick();

    // ---- searches
    void BuscaCodigo();
    // Asks "Ir Para" for a product number: nothing for an empty answer, a cancel or a number not
    // above 0; a text that is no number is ignored, or refused when `recusaTexto`.
    static std::optional<qint64> PerguntaIrPara(bool recusaTexto);
    void BuscaCodigoPublico();
    // Opens the product with this number; false when there is none.
    bool AbreProduto(qint64 numero);
    // Lookup kind of the search by name (F3).
    QString TipoConsultaNome() const;
    // Headquarters link: the chosen standard product's code and name.
    void VinculaProdutoSede(const QString &codigo, const QString &nome);
    // "Sincronizar Cadastro com a Matriz": runs the headquarters sync and reads the product shown
    // again, so a name the sync took over is not put back by the next save of the old record.
    void BotaoMatrizClick();
    void Auditoria();
    // Number of the product shown, 0 when none.
    qint64 NumeroAtual() const;

    // ---- per-stock rows and recalculation
    // Recalculates the shown product for the running stock.
    void BitBtn1Click();
    // The buttons "Recalculo de Estoque": the recalculation rewrites the stock rows, so only a
    // user who may edit products runs it.
    void RecalculoDeEstoqueClick();
    // Whether the user may change a product (renumber it, rewrite its stock rows).
    bool podeAlterar() const { return Acoes.direitos().PodeAlterar; }
    void ExibirMemoria(bool exibir);

    // The billing group code of a mirror created on a visit, by class number; of a new mirror,
    // by the class's grouping code.
    static QString CodAmbPorClasse(int classe, const QString &agrupamento);
    static QString CodAmbInclusao(const QString &agrupamento);
    static bool AgrupamentoFaturavel(const QString &agrupamento);
    // Display format of the stock's decimal places.
    static QString FormatoDecimais(const QString &casaDecimal);
    // Margin of a billing price over the last purchase price.
    static double Margem(std::optional<double> preco, double ultimaCompra);

    // Zeroed active rows for every active stock the product lacks (a missing reorder point
    // written 0); a failing insert is skipped. Returns the stocks that received a row. Commits
    // nothing: the caller's unit of work does.
    static QList<int> CriaLinhasZeradas(Transaction &tr, qint64 produto, const QString &usuario,
                                        const QVariant &resuprimento = {});

    // ---- supplier links, substances and pending orders (TCad_ProdutosListas.cpp)
    // The suppliers that sell the product (VINCULO with the supplier's and the unit's names),
    // its active substances (PRODUTOSUB) and the purchase orders with a line of it that no
    // entry received yet. Each is read only while the page that shows it is shown.
    Dataset Vinculo;
    Dataset ProdutoSub;
    Dataset PedidosPendentes;
    // Column "Apresentação" of the supplier grid, decided when its tab is entered.
    bool MostraApresentacao = false;
    void FornecedoresVisivel(bool visivel);
    void SubstanciasVisivel(bool visivel);
    void PedidosPendentesVisivel(bool visivel);
    void VinculoAfterInsert(Dataset &ds);
    void VinculoFORNECEDORValidate(Field &f);
    void VinculoPADRAOValidate(Field &f);
    // After each post and delete of the product's lists (each one unit of work, committed at
    // once): read the joined names again and stay on the row.
    void VinculoAfterPost(Dataset &ds);
    void ProdutoSubAfterInsert(Dataset &ds);
    void ProdutoSubSUB_CODIXValidate(Field &f);
    // Choices made in the lookups of the grids: a supplier or a substance goes into the row
    // in edit; a unit goes into the row, which is posted at once.
    void FornecedorEscolhido(const QVariant &fornecedor);
    void MedidaEscolhida(const QVariant &unidade);
    void SubstanciaEscolhida(const QVariant &substancia);
    // The substance the lookup starts on: the row's code when the row has a product.
    QVariant SubstanciaInicial() const;

    // ---- pharmaceutical guide (TCad_ProdutosGuia.cpp)
    // Adverse reactions by body system and three lists of other products. The lists' tables
    // are paired with their titles as stored rows have always been: "Compatibilidade
    // (medicamentos)" is kept in PRODUTOS_INCOMPATIVEL and "Incompatibilidade (Medicamentos)"
    // in PRODUTOS_COMPATIVEL.
    Dataset ProdReacoes;
    Dataset Imcompativel;
    Dataset Interacoes;
    Dataset Compativel;
    struct ListaGuia {
        const char *titulo;
        const char *tabela;
        const char *generator;
        Dataset TCad_Produtos::*lista;
    };
    static const ListaGuia ListasGuia[3];
    void GuiaVisivel(bool visivel);
    void ProdReacoesAfterInsert(Dataset &ds);
    void ProdReacoesSISTEMAValidate(Field &f);
    void OutroProdutoAfterInsert(Dataset &ds, const QString &generator);
    void OutroProdutoValidate(Field &f);
    // The other product chosen in a list's lookup, stored in the list's row in edit.
    void OutroProdutoEscolhido(Dataset &lista, const QVariant &produto);
    // Lookup kind of the other product: by cost centre when tipof1estoque is "CCUSTO".
    QString TipoConsultaOutroProduto() const;
    // "Todas": every reaction of the product as its system's name, a rule as long as the
    // name and the text.
    QString TodasReacoes();

    // ---- kit from the product, batches and kits of the product (TCad_ProdutosKit.cpp)
    // Open batches of the product in the running stock and the kits (main database) that
    // contain it, read while the page "Pacotes-Lote/Validade" shows.
    Dataset Lotes;
    Dataset PacotesDoProduto;
    bool SomenteLotesComSaldo = true;
    void LotesVisivel(bool visivel);
    void LotePositivoClick(bool marcado);
    // "Gerar Kit através do Produto": only for a shown product without a kit, while browsing.
    bool PodeGerarKit() const;
    void BotaoKitClick();
    // The administration route's caption of a VADM code ("3": "Oral"); empty when unknown.
    static QString TextoVia(const QString &codigo);

    // ---- classification list (TCad_ProdutosClassificacao.cpp)
    // Every product with its group, sub-group and substance names, edited in bulk; each change
    // (each row of a bulk tool) is committed at once. SUBGRUPO holds the sub-group's key
    // (GRUPO2.A_GRUPO) of the row's group, as the product page keeps it.
    Dataset ListaProdutos;
    void ClassificacaoVisivel(bool visivel);
    void BitBtn5Click(int classe, bool semPrincipioAtivo);
    void BitBtn6Click();
    void DBGrid5TitleClick(const QString &campo);
    // Double click: the row's product on the first page.
    void DBGrid5DblClick();
    void ListaProdutosGRUPOValidate(Field &f);
    void ListaProdutosSUBGRUPOValidate(Field &f);
    void ListaProdutosSUB_CODIValidate(Field &f);
    // The classes the lists filter by (key and name).
    std::vector<EstoqueNome> ListaClasses();
    // A code chosen in the group, sub-group or substance lookup for the current row. The
    // sub-group lookup answers the sub-group's integration code (CODIGOANT); the row keeps the
    // sub-group's key, found under the row's group.
    void ClassificacaoEscolhida(const QString &campo, const QVariant &codigo);
    // The drug-reference site searched by the first word of the row's name, by name or by
    // substance; config.ini [main] sitemedicamentos names the site. The window opens the page.
    QUrl EnderecoBusca(bool porNome) const;
    // "Todas p/ Maiusculos", from the current row to the end.
    void BitBtn10Click();
    // "Calculo de Saldos", from the current row to the end, pausing PausaCalculo ms (config.ini
    // [main] pausacalculosaldos, 250 when absent) between products through Espera (the window
    // keeps the screen responsive there).
    void BitBtn4Click();
    int PausaCalculo = 250;
    std::function<void(int ms)> Espera;
    // "Atribuir Ultimo preco de Compra ao Mat/Med Faturados", from the current row to the end.
    void SpeedButton15Click();
    // The stock of this running copy (0 when none is set).
    static int EstoqueDaCopia();
    // The register's lists, by name: (code as stored, name trimmed) of the classes, groups,
    // units and substances, and of the sub-groups of group `grupo`.
    enum class Lista { Classes, Grupos, Medidas, Substancias };
    std::vector<std::pair<QVariant, QString>> LeLista(Lista lista) const;
    std::vector<std::pair<QVariant, QString>> SubGrupos(int grupo) const;
    // "Sincronizar Principio Ativo/ProdStok", from the current row to the end: zeroed rows in
    // every active stock the product lacks and its main substance as a substance row; the
    // lines it logs are kept in LogSincronizacao.
    void SpeedButton13Click();
    QStringList LogSincronizacao;
    // Creates the product's missing per-stock rows and recalculates the running stock's.
    void RecalculaProduto(qint64 produto);

    // ---- cost versus sale list (TCad_ProdutosCustoVenda.cpp)
    // Active products by class and name with the billing name, the billing price of today
    // and the last purchase price (three readings a row).
    Dataset ListaProd;
    void CustoVendaVisivel(bool visivel);
    void BitBtn7Click(int classe);
    void BitBtn8Click();
    void DBGrid11DblClick();
    // The printed list ("Listar") takes the screen's rows and order.
    void PreparaListaProduto2(ListagemCadastro &listagem) const;
    // The calculated NomeVenda, PrecoVenda and ULTCOMPRA of a product list (and MARGEM, when
    // the list has that field).
    static void CamposCustoVenda(Dataset &ds, Transaction &trFatura, TDados *dados);
    // Drawing of a row: red when selling below the last purchase, bold when the billing name
    // is not the product's.
    static bool VendaAbaixoDaCompra(Dataset &ds, int linha);
    static bool NomeVendaDiferente(Dataset &ds, int linha);

    // ---- movements and log (TCad_ProdutosMovimento.cpp)
    // The movement page's entry, exit and return lines of the product and their monthly charts,
    // open only while the page shows; the log page's rows while it shows. The exit list reads
    // its header's patient account, type and cost centre in the same statement.
    Dataset Entradas;
    Dataset Saidas;
    Dataset Devolucao;
    Dataset GraficoEntradas;
    Dataset GraficoSaidas;
    Dataset GraficoDevolucao;
    Dataset Log;
    enum class Aba { Entradas, Saidas, Devolucoes };
    // Filters of the page. The stock boxes hold ESTOQUE keys (the window maps them to names).
    int Intervalo = 0;
    QDate De, Ate;
    int EstoqueDe = 0, EstoqueAte = 0;
    // Cost centres by key and name; the boxes hold keys.
    std::vector<EstoqueNome> CentrosCusto;
    int CustoDe = 0, CustoAte = 0;
    bool FiltraTipo = false;
    QStringList TiposMovimento;
    // The chosen item of TiposMovimento; its code is its first character.
    QString TipoMovimento;
    bool RetirarPagEmprestimos = false;
    Aba AbaAtual = Aba::Entradas;
    void w_IntervaloChange(int indice);
    // Entering the movement page (cost centres from first to last, the entries tab) or leaving it.
    void MovimentoVisivel(bool visivel);
    void PageControl2Change(Aba aba);
    void AtualGraficoClick();
    void cbTodosMovimentosClick(bool marcado);
    void LogVisivel(bool visivel);
    static QStringList ItensTipo(Aba aba, bool doacao);
    static QString NomeTipoSaida(const QString &codigo);
    static QString NomeTipoDevolucao(const QString &codigo);
    // The twelve monthly quantities of the tab's chart (January first).
    QList<double> Meses(Aba aba);
    // Before-delete of the exit and return lists: the password (config.ini [main]
    // senhaexclusaomovimento; none set, no deletion) and the document's lock; the deletion is
    // committed at once.
    void DevolucaoBeforeDelete(Dataset &ds);

    // ---- prints (TCad_ProdutosImpressao.cpp)
    // The print group: its period, its boxes.
    QDate ImpDe, ImpAte;
    bool ImprimeRazaoDireto = false;
    bool EstoqueGeral = false;
    bool CorrigirSaldoNegativo = false;
    bool ImprimeCardexDireto = false;
    // "Estoque Geral" only on stock 1, "Corrigir saldo negativo" only for user 1.
    bool MostraEstoqueGeral() const;
    bool MostraCorrigirSaldo() const;
    // The captions "De" and "Ate" of the print group, which the repair run uses for its count.
    QString CaptionDe = QStringLiteral("De");
    QString CaptionAte = QStringLiteral("Ate");
    void ActImprimirExecute(QWidget *pai = nullptr);
    void SpeedButton2Click(QWidget *pai = nullptr);
    void SpeedButton6Click(QWidget *pai = nullptr);
    void SpeedButton7Click(QWidget *pai = nullptr);
    void SpeedButton8Click(QWidget *pai = nullptr);
    // The negative-balance repair run; the list of its products goes to produtos.txt in
    // config.ini [main] pastaprodutostxt (the program's folder when absent).
    void x_matmedpClick(QWidget *pai = nullptr);
    QString ArquivoProdutosNegativos() const;
    // "Imprimir" of the movement page: the entries report of the product, made once.
    TRelentradaProd &RelEntradaProd();

    // ---- label and unit-dose file (TCad_ProdutosEtiquetas.cpp)
    // "Etiq. Opuspac" for the selected entry line: config.ini [opuspac] pasta.
    void BitBtn11Click();
    // The product's ZPL label to user.ini [impressao] portprint.
    void BitBtn12Click();
    // "Excluir Sem Movimento": from the classification list's current row to its end.
    void BitBtn13Click();

    // Marketplace and headquarters routines of the purchasing subsystem; every register
    // starts with the ones the program sets below.
    std::function<void()> ExportaXMLProdutosBioNexo = RotinasCompras.ExportaXMLProdutosBioNexo;
    std::function<void()> ExportaExcelProdutosBioNexo = RotinasCompras.ExportaExcelProdutosBioNexo;
    std::function<void()> SincronizaProdutosMatriz = RotinasCompras.SincronizaProdutosMatriz;
    struct Rotinas {
        std::function<void()> ExportaXMLProdutosBioNexo, ExportaExcelProdutosBioNexo, SincronizaProdutosMatriz;
    };
    static inline Rotinas RotinasCompras;

signals:
    // The window puts the focus on the control of this field ("A_NOME", "TIPO", "COD_EMBALAGEM").
    void focaCampo(const QString &campo);
    // Page 0 is to be selected.
    void selecionaPagina(int pagina);
    // Something shown beside the fields changed (boxes, price, margin).
    void mudou();

private:
    // Construction of the datasets and their rules (TCad_ProdutosEstoque.cpp for the stock rows).
    void montaProdutos();
    void montaProdStok();
    void montaMatMed();
    void montaListas();
    void montaGuia();
    void reabreListas();
    void montaKit();
    void montaClassificacao();
    void montaCustoVenda();
    // The row of a list the user chose something for: in edit, or a new row on an empty list.
    static void emEdicao(Dataset &ds);
    // Sets a field the grid shows but the user may not type into (a joined name).
    static void poeLido(Dataset &ds, const QString &campo, const QVariant &valor);

    void ProdutosAfterInsert(Dataset &ds);
    void ProdutosAfterPost(Dataset &ds);
    void ProdutosAfterScroll(Dataset &ds);
    void ProdutosATIVOValidate(Field &f);
    void ProdutosCODPUBLICOValidate(Field &f);
    void ProdutosMAVValidate(Field &f);
    void ProdStokAfterInsert(Dataset &ds);
    void ProdStokSTOKValidate(Field &f);
    void ProdStokBeforeEdit(Dataset &ds);
    void ProdStokCalcFields(Dataset &ds);
    void ProdStokDepoisDeGravar(Dataset &ds);

    // Mirror (TCad_ProdutosEspelho.cpp).
    void CriaEspelhoAusente();
    void GravaEspelhoInclusao(qint64 numero);
    void GravaEspelhoAlteracao();
    QString AgrupamentoDaClasse(const QVariant &classe);
    QString NomeDaEmbalagem(const QVariant &unidade);
    qint64 ReservaNumero();
    qint64 ValorGenerator(Transaction &tr, const QString &generator, qint64 incremento);

    void abreCondicao(const QString &condicao, const QVariantMap &valores = {});
    void abreUltimo();
    void calculaPreco();
    QString usuario() const;
    QString parametro(const QString &nome, const QString &padrao = {}) const;
    bool usuarioMestre() const;

    Transaction &m_trZelva;
    Database &m_fatura;
    Database *m_externo;
    std::unique_ptr<Transaction> m_trMatMed;
    // The screen's own transaction on the main database for the sale-price columns and the
    // repair of a missing mirror. Its other reads and generator steps each run in a
    // transaction of their own that ends with them (rolled back: they write nothing), so
    // nothing stays open on the main database while the screen stays.
    std::unique_ptr<Transaction> m_trFatura;
    QString m_nomeAntes;
    bool m_fornecedoresVisivel = false;
    bool m_substanciasVisivel = false;
    bool m_pendentesVisivel = false;
    bool m_lotesVisivel = false;
    QString m_ordem;
    bool m_emLote = false;
    std::optional<int> m_classeCustoVenda;
    bool m_guiaVisivel = false;

    void montaMovimento();
    void abreMovimento(bool comFiltros);
    bool m_movimentoVisivel = false;
    bool m_movimentoFiltrado = false;
    bool m_logVisivel = false;
    std::unique_ptr<TRelentradaProd> m_relEntradaProd;
};
