#pragma once

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "reportkit/RelatoriosPrescricao.h"
#include "data/Dataset.h"
#include "data/Decimal.h"
#include "documento/AprazamentoDaTela.h"
#include "documento/DestinoLinhasDocumento.h"
#include "documento/GuardasDocumento.h"
#include "documento/Documento.h"
#include "documento/SessaoDocumento.h"
#include "issuing/PrescricoesSaida.h"
#include "issuing/FaturamentoSaida.h"
#include "issuing/ItensSaida.h"
#include "ui/AcoesCadastro.h"

#include <QDate>
#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class TDados;
class AprazamentoPrescricao;
class ContextoSistema;
struct ReportDocument;
class TCupom;
class TEtiquetaPedidoKit;
class TEtiquetaPedidoKit1;
class QThread;
class QTimer;
class Transaction;

// The data core of the exit document: the header SAIDA1 and the lines SAIDA2 (the central data
// module's shared datasets, whose own rules stay in force) and the kits SAIDA3, with the values
// every new row gets, the audit columns, the commit of every post and delete, the edit guards
// and the deletion of a whole exit. Screens and the other writers of exits compose it; one at a
// time per central data module, since its receivers sit on the module's shared datasets.
//
//   TCad_Saida saida(dados);
//   saida.Saida1.open();
//   saida.Saida1.append();              // CODSAIDA shows the expected number
//   saida.Saida1.fieldByName("CCUSTO").setValue(3);
//   saida.Saida1.post();                 // the header is reopened on the key the database gave
//   saida.Saida2.append();               // a line of that exit
class TCad_Saida : public Documento, public DestinoLinhasDocumento, public AprazamentoDaTela, private SessaoDocumento {
    Q_OBJECT
public:
    explicit TCad_Saida(TDados &dados, QObject *parent = nullptr);
    ~TCad_Saida() override;

    Dataset &Saida1;
    Dataset &Saida2;
    Dataset Saida3;
    // The lines' rules, balance checks and item grid.
    ItensSaida Itens;

    // ---- exit types (TCad_SaidaTipos.cpp)
    struct TipoSaida {
        QString codigo;  // the character stored in TIPOSAIDA
        QString entrada; // the entry offered by the list
        QString legenda; // the caption shown for a stored code
    };
    // The 22 entries of the type list, in the list's order.
    static const std::vector<TipoSaida> &TiposSaida();
    // The caption shown for a stored code; empty for a code outside the table and for "K".
    static QString LegendaTipoSaida(const QString &codigo);
    // Types whose exits go to a partner (CLIFOR) instead of a patient.
    static bool TipoComParceiro(const QString &codigo);

    // ---- settings read once (LeConfiguracao); tests and callers may set them directly
    QString Estoque;                // the running stock (first command-line argument)
    int DiasLimiteSaida = 0;        // company parameter diaslimitesaida
    // EMPRESAS.DATASTOKSAIDA of the shared company row, read at each check so that a lock
    // confirmed while the screen is open applies at once; null when unset.
    QDate DataMinimaSaida() const;
    QString CCustoPadrao;           // user.ini [main] ccusto
    QString UnidadeNegocioPadrao;   // user.ini [main] unidadenegocio
    void LeConfiguracao();

    // The business-unit box of the screen: a new header types the user's default unit into it
    // and runs its exit rule. Without a screen the unit goes straight into UNDNEGOCIO.
    std::function<void(const QString &)> DigitaUnidadeNegocio;

    // The server's date and time (the main database's clock); replaceable for a workstation
    // that reads it elsewhere.
    std::function<QDateTime()> RelogioServidor;

    // An exit made from the dose schedule keeps the time it was given on its first save.
    bool MantemHoraAoGravar = false;
    // The header's DATA as text when it entered edit mode; cleared on a new header.
    QString DataGravada;
    // Left by the line guards for the after-save refresh: an existing line is being changed
    // and its position in the list.
    bool AlterandoItem = false;
    int PosicaoItem = 0;
    // Left by the kit-line delete guard for the kit clean-up.
    QVariant SequenciaKitExcluido;

    // The expected number of a new exit (the generator's current value plus one).
    qint64 NumeroEsperado() const { return UltimoGerado() + 1; }
    // Shows the exit numbered `codsaida` (bound), with its lines and kits.
    void AbreSaida(qint64 codsaida);

    // ---- exits written for another screen (TCad_SaidaEmissao.cpp)
    // Writes lines (product, quantity, lot and expiry when given) through this screen's
    // datasets, so every rule of a typed line applies: to exit `codsaida`, or, for 0, to a new exit of cost centre
    // `ccusto` with the new-exit defaults, whose code `cabecalhoGravado` is given once the
    // header is written. Returns the exit's code and leaves it shown. The caller holds the
    // unit of work: a refusal is thrown, and the screen goes back to the exit it showed.
    qint64 EmiteLinhas(qint64 codsaida, qint64 ccusto, const std::vector<LinhaLida> &linhas,
                       const std::function<void(qint64)> &cabecalhoGravado = {});

    // ---- guards (TCad_SaidaGuardas.cpp)
    // The exit being shown, as the guards read it.
    struct EstadoSaida {
        qint64 codsaida = 0;
        bool impresso = false;
        bool assinado = false;
        bool outroEstoque = false;
        bool ajuste = false;
        bool antesDataMinima = false;
        bool passouLimiteDias = false;
        bool atendimento = false;
        bool codigoInternamento = false; // CPS1.CODIGOPLA 3 or 7
        bool codigoInternamento3 = false; // CPS1.CODIGOPLA 3
        bool tratamento = false;
        bool cabecalhoGravado = false;
        QString stok;
        int diasLimite = 0;
        QDate dataMinima;
        QString loteLinha; // the lot of the line a delete is asked for
    };
    EstadoSaida Estado();
    // What may still change on an exit, in the order the refusals are told: the header's edit,
    // the lines' and the kits' (Detalhe) include, edit and delete. Refused whoever asks (the
    // user, an import, a barcode dialog, the kit expansion).
    static const GuardasDocumento<EstadoSaida> &Guardas();

    // ---- deletion (TCad_SaidaExclusao.cpp)
    // The header's guard, then the guard of every stored line and of the kits: the first
    // refusal, or none when the whole exit may go.
    std::optional<Recusa> RecusaExclusao(const EstadoSaida &e);
    // Deletes the exit shown, its lines and kits, and releases the ward request it served.
    // Every guard runs first; when one refuses, nothing is deleted.
    void ExcluiSaida();

private:
    void instalaCabecalho();
    void instalaItens();
    void instalaKits();
    void instalaGuardas();
    QDateTime dataHoraServidor();

    // ==== the exit screen's set-up and header rules (TCad_SaidaAbertura.cpp,
    // TCad_SaidaCabecalho.cpp)
public:
    // The company parameters the screen caches once per creation, read off the UI thread.
    struct ConfiguracaoSaida {
        QString CCustoEmergenciaSaida, CCustoPelaAla, consensakitsaida, ExcluirSaidaImpPaciente, TravaEntraSaida,
            AltasParciais, LancaCPSigualSAIDA, TratamentoCirFecha, LoteValidadeObrigControlado,
            LoteValidadeObrigConsig, SaldoCasaDecimal, UnidNegALA, saidaimpressa, CalculaSaldodeEmprestimo,
            CCUSTOPORESTOQUE, GravarValordoItemNaSaida, bdpedido, DISPENSAQUANTTOTAL, UNEspecialidadeTratamento,
            matmedCpsSUS, inicioprescricao, intervaloprescricao;
        int diaslimitesaida = 0;
        QString rotuloEstoque; // "Estoque nº " and the running stock
        // The settings of the line rules.
        ItensSaida::Configuracao DosItens() const
        {
            return {LoteValidadeObrigControlado, LoteValidadeObrigConsig, CalculaSaldodeEmprestimo, TravaEntraSaida,
                    SaldoCasaDecimal};
        }
    };
    static ConfiguracaoSaida LeConfiguracaoSaida(const ContextoSistema &ctx);
    ConfiguracaoSaida Config;
    bool ConfiguracaoAplicada() const { return m_configAplicada; }
    // Starts the reading thread; its result is applied on this object's thread.
    void IniciaConfiguracao();
    // Lets queued events run until the settings are applied (or `ms` pass).
    bool EsperaConfiguracao(int ms = 5000);

    // Creation: the screen-wide flags, the last exit of the stock and the pending-transfer
    // reminder. Activation: stock unit, cost centres, lot rules, rights, business-unit fields.
    void Cria();
    void Ativa();
    QString Programa = QStringLiteral("Lançamento de Saida de Produtos");
    AcoesCadastro::Direitos Direitos;
    // The toolbar actions over the header, made by Cria() (other writers of exits need none).
    AcoesCadastro *Acoes = nullptr;
    bool GrupoPacienteVisivel = true;  // semprontuario
    bool GrupoPacienteHabilitado = true; // the stock dispenses to patients
    QString DicaGrupoPaciente;
    bool RotuloUnidadeVisivel = false;
    bool ListaUnidadeVisivel = false;
    QString ValidadeObrig;
    QString SaidaComPedidoAutorizado;
    // The transfer of the last 60 days from this stock by this user not yet taken in; 0: none.
    qint64 TransferenciaPendente();
    // Colour of the header panel (hex text, "80000000" the system colour); empty: left alone.
    QString CorCabecalho();

    // The patient shown (patient query) and the attendance's open treatments.
    Dataset Paciente{transFatura(), this};
    Dataset Tratamentos{transFatura(), this};
    void AbrePaciente(qint64 atendimento);
    void AbreTratamentos(qint64 atendimento);
    // The bed-occupancy board: returns the attendance chosen there, or 0.
    std::function<qint64()> MapaOcupacao;
    void BuscaPeloMapa();
    // Control events of the window.
    void SaiAtendimento();
    void SaiTratamentoCodigo();
    void SaiTratamento();
    void SaiCCusto();
    // The business-unit code box was left with `codigo`: an unknown unit is told and cleared.
    void SaiUnidadeNegocio(const QString &codigo);
    // The business unit of a patient's bill line made from an exit line: `atual` is the bill
    // line's unit so far, `ccustoLinha` the exit line's cost centre, `unMatMed` the billing
    // item's unit (MATMED.UN). Returns the unit the bill line takes.
    QVariant ColocaUnNegocio(const QVariant &atual, const QVariant &ccustoLinha, const QVariant &unMatMed);
    // The name of the header's cost centre; empty for none.
    QString NomeCCusto();
    // Whether the type shows the partner panel instead of the patient and treatment.
    bool PainelParceiro() const;
    // The business unit chosen on the screen (code box and list).
    QString UnidadeNegocio;
    qint64 EntradaPacientePendente = 0;
    bool TratamentoHabilitado = true;

private:
    void aplicaConfiguracao(const ConfiguracaoSaida &c);
    void instalaCabecalhoValidacoes();
    void validaAtendimento(Field &f);
    void validaCCusto(Field &f);
    void validaData(Field &f);
    void validaTipo(Field &f);
    void validaTratamento(Field &f);
    void verificaTransferencia(const QVariant &tipo, const QVariant &ccusto);
    void verificaGravacao(Dataset &d);
    void custoPeloTratamento();
    // The cost centre of the ward where the inpatient lies now; none: no business unit.
    void custoPelaAla(qint64 atendimento);
    void cancelaCabecalho();
    bool m_configAplicada = false;
    bool m_preenchendo = false;
    // The reading thread, waited for when the screen goes first.
    struct LeituraConfiguracao {
        QPointer<QThread> thread;
        ~LeituraConfiguracao();
    };
    bool m_configIniciada = false;
    LeituraConfiguracao m_leitura;
    // ---- the barcode hand-off of the item grid (TCad_SaidaCodigoBarras.cpp); the lines' own
    //      rules, balances and grid are Itens' (ItensSaida)
public:
    // The capture dialog as the hand-off sees it; a stand-in until the dialog exists.
    struct CapturaCodigoBarras {
        virtual ~CapturaCodigoBarras() = default;
        virtual QString prompt() const = 0;
        virtual void fecha() = 0;
    };
    CapturaCodigoBarras *Captura = nullptr;
    bool TimerCodigoBarraAtivo = false;
    // One tick of the hand-off timer.
    void CodigodeBarra();

    // ==== navigation, toolbar actions, go-to, audit boxes, signature, unlock, integrity check
    // and whole-class transfer (TCad_SaidaNavegacao.cpp); the exit list (TCad_SaidaLista.cpp);
    // kits and top-up (TCad_SaidaKits.cpp)
public:
    // The exits of the running stock in number order, as the four navigation buttons
    // (tags 1 to 4) walk them; the screen's AcoesCadastro::navegacao lands here. Its own step:
    // lines without their lot and expiry keep the exit shown, even while it is being typed.
    void Navega(int tag) override;
    // Shows the newest exit of the running stock (the step after cancel and delete); with none
    // near the generator, the newest of any stock.
    void VaiParaUltimo() override;
    void VaiParaUltima() { VaiParaUltimo(); }
    // Shows the exit `codsaida` when it belongs to the running stock; false (nothing changes)
    // otherwise.
    bool MostraSaida(qint64 codsaida) { return Mostra(codsaida); }
    // The exit shown; 0 for none.
    qint64 SaidaMostrada();
    // The go-to boxes: by number (F6), by request (F3), by prescription.
    void IrParaCodigo() override;
    void IrParaPedido();
    void IrParaPrescricao();

    // Toolbar steps (installed on Acoes by InstalaAcoes).
    void InstalaAcoes();
    void Incluir() override;
    void Alterar() override;
    void Gravar() override;
    void Excluir() override;
    // Completeness checks: false after telling the first incomplete line.
    bool ChecaLoteValidade();
    bool ChecaControladoConsignado();
    // Re-enables the print button after a stop; the closing screen sets it.
    std::function<void()> HabilitaImpressao;
    // The barcode item-entry dialog, shown without waiting after a save when the direct-barcode
    // box is checked.
    bool DispensaDiretoCodigoBarras = false;
    std::function<void()> MostraCodigoBarras;

    // Audit boxes: the texts, and the boxes that show them.
    QString TextoAuditoriaCabecalho();
    QString TextoAuditoriaItem();
    void AuditoriaCabecalho();
    void AuditoriaItem();
    void AuditoriaKit();

    // Signature for receipt: the dialog is given the request's author and returns the user who
    // confirmed (nothing when cancelled).
    std::function<std::optional<int>(int autorPedido)> AssinaturaPapel;
    void Assina();
    // Unlocking a printed exit (users with DesbSaidaImp).
    void Destrava();
    bool PodeDestravar() const;
    // "Transf. Geral" is offered to user 1 on transfers (type "4").
    bool OfereceTransfGeral();
    // Sets every line's moving stock to the header's; true when a line had to be corrected.
    bool VerificaIntegridade();
    // "Transf. Geral": the balance of a whole class (or every class) onto the shown exit.
    void TransfGeral();
    // The lines the transfer issues for one product: the lots (latest expiry first) and the
    // balance to cover; a line without lot takes what the lots leave.
    struct LoteSaldo {
        QString lote;
        QVariant validade;
        Decimal qtde;
    };
    struct LinhaTransferencia {
        QString lote;
        QVariant validade;
        qint64 quantidade = 0;
    };
    static std::vector<LinhaTransferencia> DivideTransferencia(Decimal saldo, const std::vector<LoteSaldo> &lotes);

    // ---- exit list tab (TCad_SaidaLista.cpp)
    struct FiltroLista {
        QDate de, ate;
        QString tipo = QStringLiteral("Todos"); // "Todos", "Todos Consumos" or an entry of the type list
        QString atendimento;                    // the attendance box, as typed
        QString ccustoNome;                     // the chosen cost centre's name; empty: all
        QString ordem;                          // the field of the clicked column title; empty: number
    };
    Dataset Lista{transZelva(), this};
    FiltroLista Filtro;
    // The two dates of an interval entry ("Hoje" ... "Ultimos 30 dias") by its position.
    void IntervaloLista(int posicao, const QDate &hoje = QDate::currentDate());
    // Opens the list with the filter; returns the row count.
    int AbreLista();
    // A click on a column title.
    int OrdenaLista(const QString &campo);
    // The patient's name of an attendance (main database); empty for none.
    QString NomePaciente(qint64 atendimento);
    // Icon of the "Ok" column: 0 for a printed exit, 5 otherwise.
    static int IconeImpresso(const QString &impresso);
    // A double click on a row: shows that exit.
    void MostraDaLista();

    // ---- kits and top-up (TCad_SaidaKits.cpp)
    // The kit's name; empty (after telling) when the kit is unknown or inactive.
    QString NomeKit(qint64 kit);
    // Expands the kit line under Saida3's cursor into exit lines (its after-save step).
    void ExpandeKit(bool kitNovo);
    // Deletes the lines made from the kit line `sequencia` (its after-delete step).
    void LimpaKit(const QVariant &sequencia);
    // The products of the kit expansion that could not be issued, as stored in the observation.
    QString KitNaoDispensados;
    // "Incluir itens para reposição do estoque".
    void Reposicao();

private:
    void instalaNavegacao();
    void abre(qint64 codsaida) override { AbreSaida(codsaida); }
    // The four buttons over the exits of the running stock.
    NavegacaoDocumento navegacao() override;
    // The lines are shown again under the exit the cancel lands on.
    void depoisDeCancelarCabecalho(bool novo) override;
    void instalaKitsExpansao();
    void validaKit(Field &f);
    void mostraOuUltima(qint64 codsaida, const QString &aviso);
    bool m_kitNovo = false;
    bool m_expandindo = false;

    // ---- closing an exit (TCad_SaidaFechamento.cpp) and posting it to the patient's bill
    //      (FaturamentoSaida, wired in TCad_SaidaFaturamento.cpp)
public:
    // The print action: checks, note, bill, printed mark, surgical close, pharmacy discharge,
    // marker lines and the direct exit. A refusal shows its message and ends in SilentAbort.
    void ActImprimirExecute();
    // True when every line and kit carries a barcode or this stock does not require it.
    bool TravarViaCodBarras();
    // The reminder of an exit left unprinted: offers to close it.
    void VerificaSaidaNaoImpressa(qint64 codsaida, const QString &estoque);
    // Posting to the bill (run by the closing; public for the return note and tests).
    void LancaConta();
    void LancaItensExtras();
    Decimal PegaPrecoMatMed(const QString &codigo);
    void LancaCompletaCirurgico();
    // The print button: disabled while a closing runs.
    bool ImprimirHabilitado = true;
    std::function<void(bool)> HabilitaImprimir;
    // Check boxes beside the print button.
    bool ImprimeDireto = false; // "Direto p/ Impressora"
    bool Condensar = false;     // "Condensar Itens"
    // user.ini [impressao] tipoprint; "dos" offers the text note.
    QString TipoImpressao;
    // Prints (or previews) the note of the exit; set by the window.
    std::function<void(qint64 codsaida, bool condensado, bool direto)> ImprimeNota;
    // The text-mode note (printer port); set by the window.
    std::function<void(qint64 codsaida)> ImprimeNotaTexto;
    // Opens the barcode confirmation dialog on the exit's unconfirmed lines and kits.
    std::function<void()> ConfirmaCodigosBarras;
    // Hands a transfer exit to the entry screen of the destination stock.
    std::function<void(qint64 codsaida, const QString &estoqueDestino)> SaidaDireta;
    // Whether a line is being edited on the screen (the grid is not in browse state).
    std::function<bool()> ItemEmEdicao;
    // Whether the logged user holds the action right "Saída Direta".
    std::function<bool()> DireitoSaidaDireta;
    // What SaidaDireta does unless a screen sets its own: the program opens the entry screen
    // on the exit (set at start-up; nothing when unset).
    static std::function<void(qint64 codsaida, const QString &estoqueDestino)> AbreSaidaDireta;
    // Company type (EMPRESAS.TIPOEMPRESA), read by the posting.
    QString TipoEmpresa();

private:
    void checaLinhasFechamento();
    void marcaImpressa();
    void fechaTratamentoCirurgico();
    // The posting to the bill (FaturamentoSaida.cpp), wired to this screen.
    std::unique_ptr<FaturamentoSaida> criaFaturamento();
    std::unique_ptr<FaturamentoSaida> m_faturamento = criaFaturamento();

    // ==== barcode hand-off, barcode dialog buttons, direct dispensing in the kit grid and the
    // settings shared with the line rules (TCad_SaidaCodigoBarras.cpp, TCad_SaidaKits.cpp)
public:
    // Shows the capture dialog (whose prompt `Captura` reports) modally and returns when it
    // closes; nothing is shown while unset.
    std::function<void(const QString &prompt)> MostraCaptura;
    // Switches the screen's one-second hand-off timer, which calls CodigodeBarra().
    std::function<void(bool ligado)> LigaTimerCodigoBarra;
    // Opens the capture dialog with `prompt` ("Passe o Leitor": continuous reading): the
    // hand-off timer runs only while it is shown, and the hand-off fields are cleared after it.
    void LeitorCodigoBarras(const QString &prompt = QStringLiteral("Passe o Leitor"));
    // A kit package reading handed off (CodigoKit with the reading in CodigoBarra): one line
    // per unit of the package, with the unit's barcode; CodigoKit is cleared.
    void LancaPacoteCodigoBarra();

    // The barcode dialogs of the header panel. Both save a header being written and set the
    // dialogs' mode: "S" when the items tab is active (readings become lines), "P" for kits.
    QString MeuTipoCodigoBarras;
    // The item-by-item entry dialog, opened beside the screen with its quantity box at "1".
    std::function<void()> MostraSelecaoCodigoBarras;
    // The lot-filling dialog, opened modally with quantity "1" and limit 1.
    std::function<void()> MostraPreencheLote;
    void SelecaoCodigoBarras(bool paginaItens);
    // Opens the lot-filling dialog only for a line with a quantity; otherwise tells why not.
    void PreencheLoteCodigoBarras(bool paginaItens);

    // The barcode dialogs write lines and kits here, through the same datasets and rules as
    // typed ones; a refusal is thrown with the row cancelled.
    void IncluiLinhaLida(const LinhaLida &linha) override;
    Transaction &TransacaoLinhas() const override;
    void IncluiKitLido(qint64 kit, const QString &codigoBarra);
    std::vector<LinhaDocumento> LinhasPorProduto() override;
    std::optional<LinhaDocumento> PrimeiraLinhaDoProduto(qint64 produto) override;
    void PreencheLinha(qint64 sequencia, const LinhaLida &lida, bool regrasDaLinha = true) override;
    void DivideLinha(qint64 sequencia, Decimal fica, const LinhaLida &lida) override;
    // Asked after a kit code was accepted; the screen moves on to a new kit line when the
    // direct-barcode box is checked.
    std::function<void()> AvancaKit;

    // ==== serving a ward request (TCad_SaidaPedido.cpp), the list of requests waiting for this
    // stock (TCad_SaidaListaPedido.cpp) and the pending request items (TCad_SaidaPendentes.cpp)
public:
    // The request viewer, shown modally for request `numero`: `autoriza` opens it for
    // authorisation, `somenteLeitura` locks its quantity columns. True when closed with
    // "Continuar Dispensando"; unset, the import goes on without review.
    std::function<bool(qint64 numero, bool autoriza, bool somenteLeitura)> VisualizaPedido;
    // Focus moves to the request box, or to the header's date after an import.
    std::function<void()> FocaPedido;
    std::function<void()> FocaData;
    // The exit page comes to the front (serving from a list tab).
    std::function<void()> MostraPaginaSaida;
    // A request number typed into the request box of a new exit: a text that is no whole
    // number is refused; otherwise the import runs.
    void DigitaPedido(const QString &texto);
    // The import, when the request box is left on a new exit with a request number.
    void w_PedidoExit();
    // The exit that served request `pedido` (exits made from prescriptions left out); 0: none.
    qint64 SaidaDoPedido(qint64 pedido);
    // A request line's quantity to serve: the authorised one, else the requested one, else 0.
    static Decimal QuantidadeAutorizada(const QVariant &autorizado, const QVariant &quantidade);

    // The request list tab ("Lista Pedidos").
    struct FiltroPedidos {
        enum class Impresso { Sim, Nao, Todos };
        enum class Autorizacao { Autorizado, NaoAutorizado, Todos };
        QDate de = QDate::currentDate(), ate = QDate::currentDate();
        bool todosEstoques = false;                     // "Todos os Estoques"
        Impresso impresso = Impresso::Sim;              // "Impresso"
        Autorizacao autorizacao = Autorizacao::Todos;   // "Autorização"
        bool porCCusto = false;                         // "Centro Custo"
        qint64 ccusto = 0;
    };
    FiltroPedidos FiltroPedido;
    Dataset ListaPedido{transZelva(), this};
    Dataset ItensPedido{transZelva(), this};
    Dataset KitsPedido{transZelva(), this};
    // The caption of a discharge reason (CPS1.MOTIVO); empty for another code.
    static QString MotivoAlta(const QString &motivo);
    // user.ini [main] estoque, or the running stock when it is 0 or absent.
    int EstoqueDaLista() const;
    int AbreListaPedido();
    // Opening the tab: the list and the 80-second refresh.
    void TabSheet4Show();
    // "Refresh Automático".
    void cbAutoClick(bool ligado);
    // One tick of the refresh: true when the list grew (the user was warned).
    bool Timer3Timer();
    QTimer *Timer3 = nullptr;
    // Beeps and brings the main window to the front.
    std::function<void()> AvisaNovoPedido;
    // A double click on the request under the cursor.
    void DBGrid3DblClick();

    // The pending items tab ("Itens Pendentes").
    struct FiltroPendentes {
        QDate de = QDate::currentDate(), ate = QDate::currentDate();
        bool porCCusto = false; // CheckBox6 with the code box Edit2
        QString ccusto;
        bool porItem = false;   // CheckBox8 with the item box Edit3
        QString item;
        bool dispensados = false; // "Dispensados"
    };
    FiltroPendentes FiltroPendente;
    Dataset Pendentes{transZelva(), this};
    // "Atualizar": the list with the filter; returns the row count.
    int BitBtn6Click();
    // Serves the pending item under the cursor as a new exit, closed at once.
    void DBGrid5DblClick();

private:
    QString ParametroPedido(const char *chave) const;
    void instalaListaPedido();
    void PreencheItensPedido(qint64 pedido, qint64 codsaida);
    void CopiaKitsPedido(qint64 pedido);
    void ConfereItensPedido(qint64 pedido);
    void CarimbaItensPedido(qint64 codsaida);
    void gravaPendente(qint64 produto, qint64 pedido, const Decimal &quantidade);

    // ==== the prescriptions tab: the list, its filters and timers, the item grid, the sheets;
    // converting a listed part into an exit, its solutions and the alignment of the lines; the
    // exit made from the dose schedule tab's selected doses (PrescricoesSaida)
public:
    PrescricoesSaida Prescricoes{m_dados,
                                 {{*this, Saida1, Saida2, Itens, Paciente, GrupoPacienteHabilitado, MantemHoraAoGravar,
                                   Config.DISPENSAQUANTTOTAL},
                                  Saida3, *this, Config.inicioprescricao, Config.intervaloprescricao, RelogioServidor},
                                 this};

    // ==== device outputs of the exit: the text-mode note for dot-matrix printers, the patient's
    // ZPL label, the kit and solution labels and the list receipt (TCad_SaidaNotaTexto.cpp,
    // TCad_SaidaEtiquetas.cpp)
public:
    // The 80-column note with its printer control codes, in Windows-1252 with CR LF, stamped
    // with `emissao`; every line is built before any is written.
    QByteArray NotaTexto(qint64 codsaida, const QDateTime &emissao);
    // What ImprimeNotaTexto does unless a screen sets its own: the note to user.ini
    // [impressao] portprint. A port that is missing or cannot be written throws, which ends the
    // closing before anything is posted or marked.
    void EscreveNotaTexto(qint64 codsaida);
    // The patient label of the exit shown, without its CR LF; empty (after telling) for an exit
    // without attendance.
    QStringList EtiquetaPacienteZPL();
    // "Etiqueta Paciente": the label to portprint.
    void BitBtn8Click();
    // "Etiqueta" (kit label), "Etiqueta" (solution or medicine label) and "Lista": the reports,
    // made on first use and kept, prepared for the preview. The two labels ask the first
    // position and the number of labels; the second asks "Etiqueta de Soro?".
    ReportDocument BitBtn5Click();
    ReportDocument w_EtiquetaSoroClick();
    ReportDocument BitBtn11Click();
    TEtiquetaPedidoKit *EtiquetaKit() const { return m_etiquetaKit.get(); }
    TEtiquetaPedidoKit1 *EtiquetaSoro() const { return m_etiquetaSoro.get(); }

private:
    std::unique_ptr<TEtiquetaPedidoKit> m_etiquetaKit;
    std::unique_ptr<TEtiquetaPedidoKit1> m_etiquetaSoro;
    std::unique_ptr<TCupom> m_cupom;
    QString leitoNaData(qint64 atendimento, const QDate &ate);

    // ==== the dose schedule tab (TCad_SaidaAprazamento.cpp): the schedule of this stock's exits;
    // the list and its query from AprazamentoDaTela, its buttons in Prescricoes
private:
    std::unique_ptr<AprazamentoPrescricao> criaAprazamento() override;
};
