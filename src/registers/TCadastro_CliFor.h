#pragma once

#include "core/ConsultaCep.h"
#include "core/HttpCliente.h"
#include "data/Dataset.h"
#include "data/Transaction.h"
#include "ui/AcoesCadastro.h"
#include "ui/NavegacaoChave.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class Database;
class TCapaBoleto;
class TEmail;
class TExtratoCliForPaisagem2;
class TListaDadosFornecedor;
struct ReportDocument;

// Addresses of the public services the register fills a partner from, read from config.ini
// ([servicos] cnpj, cep, pausacnpj) so an installation may point at a mirror or a paid plan
// with a higher request limit. The pause is waited before each request of the bulk refresh.
struct ServicosCliFor {
    QString urlCnpj = QStringLiteral("https://receitaws.com.br");
    QString urlCep = QStringLiteral("https://viacep.com.br");
    int pausaCnpjMs = 21000;
    static ServicosCliFor daConfiguracao();
};

// The clients and suppliers register: one CADASTRO row of the stock database at a time, its
// full copy in the finance database under the same code, the partner's accounting accounts in
// the accounting database and the public tax-number and postal-code look-ups. QtCore only;
// TCadastro_CliForWindow shows it.
//
// A new partner's code is reserved from GEN_FORNECEDOR before either row is written, so the
// finance copy and the stock row always carry the same code, whatever other workstations do
// meanwhile. The finance and accounting databases are optional: without them the register
// keeps the stock rows alone.
//
//   TCadastro_CliFor tela(sgbd.TransZelva(), sgbd.Financeiro(), sgbd.Contabil());
//   tela.FormCreate();
//   tela.FormActivate();
//   tela.Acoes.executa(AcoesCadastro::Incluir);
class TCadastro_CliFor : public QObject {
    Q_OBJECT
public:
    TCadastro_CliFor(Transaction &trZelva, Database *financeiro, Database *contabil, QObject *parent = nullptr);
    // On the running program's connections (the screen opened from the menu).
    explicit TCadastro_CliFor(QObject *parent = nullptr);
    ~TCadastro_CliFor() override;

    // The rights row the screen reads first; a user without one gets those of the menu item
    // that opens it (ProgramaDoMenu), the one the rights tree grants.
    static constexpr const char *Programa = "Cadastro de Clientes/Fornecedores";
    static constexpr const char *ProgramaDoMenu = "Fornecedores";

    Dataset Fornec;
    // The finance copy of the partner shown (finance database, own transaction).
    Dataset FornecFin;
    AcoesCadastro Acoes;
    NavegacaoChave Navegacao;
    ServicosCliFor Servicos;
    HttpCliente Http;
    // Longest wait of the postal-code look-up, made as the user leaves the box.
    static constexpr int TempoConsultaCepMs = ConsultaCep::TempoMs;

    // ---- form state
    bool PermiteDuplicarCPF = false;
    QString CaptionFantasia = QStringLiteral("Fantasia");
    // Edit mask of the accounting columns ("9.9.9.99.999"), empty for none.
    QString MascaraContabil;
    // The same in the syntax of Qt's input masks, every digit optional (parent accounts have
    // fewer digits); empty for none.
    QString MascaraContabilQt() const;
    // Quotation number the quotation import reads.
    int NumeroCotacao = 0;
    // The partner to open on activation instead of the last one.
    QString CliforAtual;
    // The pages in their order; a window shows those it has built, under these numbers.
    enum Pagina {
        PaginaGeral, PaginaComplementares, PaginaContatos, PaginaLancamentos, PaginaProdutos,
        PaginaArquivoDigital, PaginaContratos, PaginaEntradasNF, PaginaAReceber
    };
    // Page shown by the window (a Pagina).
    int PaginaAtual = PaginaGeral;

    // ---- set-up and life cycle
    void FormCreate();
    void FormActivate();
    void ActIncluirExecute();
    void ActEditarExecute();
    void ActCancelarExecute();
    // The save with its checks in order; throws SilentAbort when one refuses.
    void ActGravarExecute();
    void ExcluirClick();
    // The save checks alone (CNPJ, duplicate, accounting codes): false after the message.
    bool ChecaGravacao();
    bool PegaPendencia();

    // ---- searches (all values bound)
    bool AbreFornecedor(const QVariant &codigo);
    void BotaoCodigoClick();
    void BotaoNomeClick(const QVariant &escolhido);
    void spLocalizaCNPJClick();
    void SpeedButton9Click();
    void SpeedButton4Click();
    qint64 CodigoAtual() const;

    // ---- field rules
    void FornecCPFValidate(Field &f);
    // Leaving the CPF box; true when the insert went on.
    bool w_CPFExit(const QString &cpf);
    void FornecCONTABILXValidate(Field &f);
    QString TextoAuditoria();
    void BotaoAuditoriaClick();
    void SincronizarCadastrocomEstoque1Click();

    // Choices of the partner group (GRUPOFORNEC by description) and of the bank (finance BANCOS
    // by name, shown with the code): key and text, read again at each activation.
    struct Opcao {
        QVariant chave;
        QString texto;
    };
    QList<Opcao> GruposFornec;
    QList<Opcao> Bancos;
    void CarregaListas();

    // Colour scheme of the header panels by the record's type.
    enum class Esquema { Fornecedor, Cliente, Ambos };
    Esquema EsquemaAtual() const;
    bool MostraRelatorio() const;

    // ---- tax-number and postal-code look-ups (TCadastro_CliForConsultas.cpp)
    // Leaving the CNPJ box: false when the box is to take the focus back.
    bool w_CNPJExit(const QString &cnpj);
    void w_CNPJDblClick(const QString &cnpj);
    void Label11DblClick();
    // A typed postal code is looked up on a thread of its own, so the user keeps typing; the
    // address lands in the record when the answer comes, unless the record was left, the code
    // changed again or a field was typed meanwhile. `consultaCepTerminada` follows each answer.
    void FornecCEPValidate(Field &f);
    bool ConsultandoCep() const { return m_cep->consultando(); }
    // The answer of the tax-number service for a CNPJ, or nothing when it failed.
    std::optional<QByteArray> ConsultaCnpj(const QString &cnpj) const;
    // The value of the first pair named `chave` (trim, any case) of a JSON object, searching
    // objects depth-first in document order, arrays not entered; empty when absent. The
    // answer is read as UTF-8.
    static QString ValorChaveJSON(const QByteArray &json, const QString &chave);
    static QString LimpaTelefone(const QString &telefone);
    static QString LimpaCep(const QString &cep);
    // Waits between the bulk refresh's requests; tests replace it.
    std::function<void(int ms)> espera;

    // ---- accounting accounts (TCadastro_CliForContabil.cpp)
    enum class ContaAlvo { Cliente, Fornecedor, Adiantamento };
    // Items of the supplier account menu, in their order.
    enum ItemFornecedor {
        FornecedoresBens, FornecedoresServicos, SalariosPagar, ImpostosPagar, ContasPagar,
        EncargosSociais, ProlaborePagar, AdiantamentoFornecedores
    };
    void Clientes1Click();
    void Fornecedores1Click(int item);
    void SpeedButton19Click();
    // The next child code below `pai` in the chart; throws DataError when the parent's level
    // has no child segment or the segment is full.
    static QString ProximaContaFilha(Transaction &tr, const QString &pai);
    QString DicaConta(ContaAlvo alvo);
    // The account chosen in the accounting lookup for the client or supplier box.
    void EscolheConta(ContaAlvo alvo, const QString &conta);
    // "Ir para ..." by account: the client, supplier or advance account, or the bank account.
    enum class BuscaConta { Cliente, Fornecedor, Adiantamento, ContaCorrente };
    void IrParaConta(BuscaConta busca);
    void LimpaCampo(const QString &campo);
    static QString ColunaDaConta(ContaAlvo alvo);

    // ---- documents and logo (TCadastro_CliForDocumentos.cpp)
    // The images database's transaction and the support database's register of logos: the
    // running program's unless set (tests give their own); without them those features do
    // nothing.
    Transaction *TransImagens = nullptr;
    Dataset *CadastroSuporte = nullptr;
    // The owner key of a partner's documents in the image bank.
    static QString ChaveDocumentos(qint64 codigo);
    // The window switched to `pagina`: entering "Arquivo Digital" reloads its list, leaving it
    // closes the list and disconnects the images database.
    void PageControl1Change(int pagina);
    // The partner shown changed: the indicator follows it, and on "Arquivo Digital" the list.
    void DataSourceDataChange();
    // "Tem Imagem Vinculada": the partner shown has documents (as last read).
    bool TemImagemVinculada = false;
    // "Visualiza Imagens ? ": the logo is shown.
    bool VisualizaImagens = true;
    void CheckBox1Click(bool marcado);
    // The logo from a picture file (`arquivo`, or the one the user picks); the partner goes
    // into edit and the user saves it.
    void Imagem1DblClick(const QString &arquivo = {});
    QByteArray Logo() const;
    // The clipboard's picture (already encoded) as the logo, and the cut (the logo emptied);
    // both put the partner into edit.
    void ColaLogo(const QByteArray &figura);
    void RecortaLogo();
    // "Drenar Logo do Servidor": a partner without a logo takes the support database's logo of
    // its tax number; a partner with one adds it there when that tax number is missing.
    void BotaoDrenaImagemClick();

    // ---- prints and exports (TCadastro_CliForImpressos.cpp)
    // "Ficha de Cadastro do Cliente/Fornecedor": the data sheet instead of the cover.
    bool FichaCadastro = false;
    // The report ImprimirCapaBoletoClick previews for the partner shown (the cover or the data
    // sheet), laid out; each report is made once and kept.
    ReportDocument ImprimirCapaBoletoClick();
    // The client statement of open receivables of `cliente`.
    ReportDocument ImprimirClick(qint64 cliente);
    TCapaBoleto &CapaBoleto();
    TListaDadosFornecedor &ListaDadosFornecedor();
    TExtratoCliForPaisagem2 &ExtratoCliFor();
    // "Exportar Sacados para Arquivo TXT": the payers file of the active client companies of
    // the finance database, to `arquivo` or the one the user picks. Returns the lines written
    // (-1 when no file was chosen).
    int BitBtn1Click(const QString &arquivo = {});
    // One line of the payers file (244 characters).
    static QString LinhaSacado(const QString &nome, const QString &cgc, const QString &endereco, const QString &numero,
                               const QString &bairro, const QString &cep, const QString &cidade, const QString &uf,
                               const QString &email);
    // The payers file's rows: clients with a tax number that are active, in the database's
    // order.
    static const QString SqlSacados;
    // "Enviar e-mail": the workstation's mail program for the partner's address, through the
    // program's opener of addresses.
    void mandaemailClick();

    // ---- finance and stock views (TCadastro_CliForFinanceiro.cpp), read only
    // "Lançamentos-F10": the partner's finance titles (newest first), the instalments of the
    // current title and the partner's cheques and movements.
    Dataset xCPR1;
    Dataset xCPR2;
    Dataset Movimen;
    // "Entradas de NF": the partner's stock entries, newest first.
    Dataset Entradas;
    // "a Receber": the client's header and its receivable instalments.
    Dataset xCliente;
    Dataset CPRLista;
    // The title kind the titles list is restricted to (the user's parameter SomenteCPR).
    QString SomenteCPR;
    // "Total de Titulos" and "Total em Aberto" (#,##0.00).
    QString TotalTitulos = QStringLiteral("0,00");
    QString TotalAberto = QStringLiteral("0,00");
    void CarregaTitulos();
    void xCPR1DataChange();
    // Sub-pages of "Lançamentos-F10" (the first shows the current title's instalments).
    enum SubPagina { SubTitulos, SubDocumentos, SubCheques, SubGrafico };
    void PageControl2Change(int subPagina);
    void EntradasShow();
    void w_ClienteExit();
    void TotalizaTitulos();
    // "a Receber" is shown for clients and partners that are both.
    bool MostraReceber() const;
    // The bars of "Movimentação Grafica": each title's value at its issue date.
    struct Barra {
        QDate emissao;
        double valor;
    };
    QList<Barra> GraficoMovimentacao();
    // How the receivables grid paints row `linha` (from 0): striped rows in the grid colour,
    // and red text on them for a loss or a title not OK.
    struct CorLinha {
        bool listrada = false;
        bool vermelha = false;
    };
    CorLinha DBGrid7DrawColumnCell(int linha);
    // The current title's history (up to 500 characters), its value, the client's CNPJ.
    QString HistoricoAtual() const;
    QString ValorTituloAtual() const;
    QString CnpjCliente() const;
    // "Email de Cobrança" and "WhatsApp": the collection notice of the current instalment.
    void BitBtn15Click();
    void BitBtn18Click();
    // The installation's WhatsApp sender number (config.ini [whatsapp] `remetente`).
    static QString RemetenteWhatsapp();

    // ---- contacts, supplied products and contract apportionment (TCadastro_CliForContatos.cpp)
    // Each list belongs to the partner shown and commits its own database at each post and
    // delete, independently of the partner row.
    // "Contatos-F9": the partner's contact people (finance CONTATOS, by name) and the log of
    // contacts made (finance CONTATO_PESSOAL, oldest first).
    Dataset Contatos;
    Dataset ContatoPessoal;
    // The toolbar's actions over the contacts while "Contatos-F9" shows: the partner's rights,
    // the same state rules, the save and delete of the contact (GravaContato, ExcluirContato).
    AcoesCadastro AcoesContatos;
    // The actions the toolbar shows on the page shown.
    AcoesCadastro &AcoesDaPagina() { return PaginaAtual == PaginaContatos ? AcoesContatos : Acoes; }
    // "Produtos": the supplier's product links (stock VINCULO, by product name) with the
    // calculated net price LIQUIDO.
    Dataset Produtos;
    // "Contratos": the apportionment of the monthly contract value (finance MOVCUSTOSCLIFOR).
    Dataset MovCustoCLIFOR;
    // "Total: #,##0.00" of the apportionment rows.
    QString TotalContratos;
    // Opens the lists of the page shown for the partner shown (closes the others).
    void AbreListasPagina();
    // Saves the contact in edit: after an insert the list stands on the last contact, after an
    // edit on the contact saved.
    void GravaContato();
    // Deletes the contact shown, after the partner's finance-titles check and "Deseja apagar o
    // Registro?".
    void ExcluirContato();
    // The photo of the contact from a picture file (the contact goes into edit).
    void FotoContatoClick(const QString &arquivo = {});
    void TotalizaContratos();
    // The net price of a product line: the price less the discount percent (rounded to cents).
    static double Liquido(double preco, const QVariant &desconto);
    // F1/Space or the ellipsis on the "C.Custo" (DEPTO) or "Nat. Op." (CUSTOS) column: the
    // finance lookup of that kind; the chosen code goes into the row.
    void DBGrid6EditButtonClick(const QString &coluna);
    // The finance lookup the apportionment grid opens; tests replace it. Empty: cancelled.
    std::function<QVariant(const QString &tipo)> consultaFin;

    // ---- quotation spreadsheet (TCadastro_CliForCotacao.cpp)
    // "Com Preço": the export writes the link prices.
    bool ComPreco = false;
    // "Exportar": the sheet of the supplier's links to `arquivo` (or the one the user picks);
    // false when no file was chosen or it could not be written.
    bool BotaoExportarClick(const QString &arquivo = {});
    // "Importar": reads an answered sheet (.xlsx, or an old .xls) into the links; the quotation number is set
    // back to 0 at the end. Returns the rows saved, -1 when no file was chosen.
    int BotaoImportarClick(const QString &arquivo = {});
    // The quotation screen of purchasing: the supplier's answered sheet for quotation `numero`.
    int ImportaCotacao(int numero, const QString &arquivo = {});

    // Set by a screen that opened the register to have a supplier registered: once the next
    // new supplier is saved it is called, once, to take the user back to that screen.
    std::function<void()> w_Voltar;

signals:
    // Show on the sub-page "Documentos" the documents of owner `chave`.
    void mostraDocumentosTitulo(const QString &chave);
    // Show on "Arquivo Digital" the documents of owner `chave`; close that list.
    void mostraDocumentos(const QString &chave);
    void fechaDocumentos();
    void focaCampo(const QString &campo);
    void selecionaPagina(int pagina);
    void mudou();
    void consultaCepTerminada();

private:
    void montaFornec();
    void FornecAfterInsert(Dataset &ds);
    void FornecAfterEdit(Dataset &ds);
    void FornecBeforePost(Dataset &ds);
    void FornecAfterPost(Dataset &ds);
    void copiaFinanceiro(Dataset &ds);
    bool temLancamentos(qint64 codigo);
    QString TextoDoUso();
    // The finance-titles check and the confirmation before the partner or one of its contacts
    // is deleted; true when the deletion may go on.
    bool confirmaExclusao();
    bool abreCondicao(const QString &condicao, const QVariantMap &valores = {});
    bool buscaTexto(const QString &prompt, const QString &coluna, bool restauraAnterior);
    void ultimo();
    bool duplicadoCnpj(const QString &cnpj, bool cancelaInsercao);
    void preencheDaReceita(const QByteArray &resposta, bool novo);
    bool atualizaDaReceita(const QString &cnpj);
    void criaConta(ContaAlvo alvo, const QString &pai);
    QString parametro(const QString &nome) const;
    QString usuario() const;

    Transaction &m_trZelva;
    Database *m_financeiro;
    Database *m_contabil;
    std::unique_ptr<Transaction> m_trFin;
    qint64 m_chaveReservada = 0;
    // Set while the program itself writes the postal code (tax-number fill) or an account it
    // has just read or made: their field look-ups are not run again.
    bool m_escritaDoPrograma = false;
    ConsultaCep *m_cep = nullptr;
    void atualizaDocumentos();
    void recarregaPagina();
    void atualizaIndicador();
    bool m_imagensFalhou = false;
    void editaParceiro();
    void montaFinanceiro();
    void abreNoFinanceiro(Dataset &ds);
    int m_subPagina = SubTitulos;
    std::unique_ptr<TEmail> m_email;
    std::unique_ptr<TCapaBoleto> m_capa;
    std::unique_ptr<TListaDadosFornecedor> m_ficha;
    std::unique_ptr<TExtratoCliForPaisagem2> m_extrato;
    void montaListas();
    bool m_importandoCotacao = false;
    void ContatosAfterPost(Dataset &ds);
    void ProdutosPRODUTOValidate(Field &f);
    void MovCustoCUSTOSValidate(Field &f);
    void MovCustoDEPTOValidate(Field &f);
    void carimbaLista(Dataset &ds, const char *usuario, const char *data, const char *ip, const char *versao);
};
