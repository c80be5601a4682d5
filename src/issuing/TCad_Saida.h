#pragma once

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "reportkit/RelatoriosPrescricao.h"
#include "data/Dataset.h"
#include "data/Decimal.h"
#include "documento/AprazamentoDaTela.h"
#include "documento/CabecalhoGuardado.h"
#include "documento/GuardasDocumento.h"
#include "documento/Documento.h"
#include "documento/SessaoDocumento.h"
#include "issuing/AuditoriaSaida.h"
#include "issuing/CodigoBarrasSaida.h"
#include "issuing/FaturamentoSaida.h"
#include "issuing/ImpressosSaida.h"
#include "issuing/ItensSaida.h"
#include "issuing/ListaSaidas.h"
#include "issuing/PedidosSaida.h"
#include "issuing/PrescricoesSaida.h"
#include "issuing/TransferenciaGeralSaida.h"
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
class TCad_Saida : public Documento, public AprazamentoDaTela, private SessaoDocumento {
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
    // The exit shown, as stored now (as typed for one not saved yet).
    EstadoSaida Estado();
    // Exit `codsaida` as stored now; with `trava`, claimed until the caller's unit of work ends.
    // One deleted meanwhile is refused (a Recusa).
    EstadoSaida EstadoGuardado(qint64 codsaida, bool trava);
    // What may still change on an exit, in the order the refusals are told: the header's edit,
    // the lines' and the kits' (Detalhe) include, edit and delete. Refused whoever asks (the
    // user, an import, a barcode dialog, the kit expansion).
    static const GuardasDocumento<EstadoSaida> &Guardas();

    // ---- deletion (TCad_SaidaExclusao.cpp)
    // The header's guard, then the guard of every stored line and of the kits: the first
    // refusal, or none when the whole exit may go.
    std::optional<Recusa> RecusaExclusao(const EstadoSaida &e);
    // An exit with lines of its own on a patient's bill (a closing cut halfway, or running
    // elsewhere) is not deleted while they stay.
    std::optional<Recusa> RecusaFaturada(qint64 codsaida);
    // Deletes the exit shown, its lines and kits, and releases the ward request it served.
    // Every guard runs first; when one refuses, nothing is deleted.
    void ExcluiSaida();

private:
    EstadoSaida EstadoDe(const std::function<QVariant(const char *)> &valor);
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
    // The window closes: the exit on screen, when this attachment saved it and left it without
    // any line or kit (and it is no prescription's, whose lines the sweep gives back), goes at
    // once with its request given back, instead of waiting for the next opening's sweep.
    void Fecha();
    // The rights row the screen reads first; a user without one gets those of the menu item
    // that opens it (ProgramaDoMenu), the one the rights tree grants.
    QString Programa = QStringLiteral("Lançamento de Saida de Produtos");
    static constexpr const char *ProgramaDoMenu = "Saidas de Produtos";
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
    // ---- the barcode hand-off of the item grid is CodigoBarras' (CodigoBarrasSaida, declared
    //      with the barcode dialogs below); the lines' own rules, balances and grid are Itens'

    // ==== navigation, toolbar actions, go-to, signature, unlock (TCad_SaidaNavegacao.cpp); audit
    // boxes (AuditoriaSaida), integrity check and whole-class transfer (TransferenciaGeralSaida);
    // the exit list (ListaSaidas); kits and top-up (TCad_SaidaKits.cpp)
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

    // The audit boxes of the header, the line and the kit line under the cursors.
    AuditoriaSaida Auditoria{m_dados, Saida1, Saida2, Saida3};

    // Signature for receipt: the dialog is given the request's author and returns the user who
    // confirmed (nothing when cancelled).
    std::function<std::optional<int>(int autorPedido)> AssinaturaPapel;
    void Assina();
    // Unlocking a printed exit (users with DesbSaidaImp).
    void Destrava();
    bool PodeDestravar() const;
    // "Transf. Geral" of a transfer exit and the integrity check of the lines' moving stock.
    TransferenciaGeralSaida Transferencia{m_dados, Saida1, Saida2, Estoque};

    // ---- exit list tab (ListaSaidas): a double click shows the row's exit here.
    ListaSaidas Listagem{m_dados, *this, Estoque, this};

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
    // Posting to the bill (run by the closing; public for the return note and tests). It reads
    // the screen's running stock, business unit and settings where the screen keeps them.
    FaturamentoSaida Faturamento{m_dados, Saida1,
                                 {Estoque, UnidadeNegocioPadrao, UnidadeNegocio, ListaUnidadeVisivel, Config.UnidNegALA,
                                  Config.UNEspecialidadeTratamento, Config.matmedCpsSUS, Config.GravarValordoItemNaSaida}};
    // Whether the last press of the print button closed the exit (marked it printed). Another
    // workstation's closing may have come first, and this one then only printed it again.
    bool FechadaNestaAcao = false;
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

private:
    void checaLinhasFechamento();
    void marcaImpressa();
    void fechaTratamentoCirurgico();
    // With the unit taken by ward and by specialty and none chosen yet, the attendance's rules
    // run again before a posting to find one; a refusal there leaves none.
    void procuraUnidadeDoAtendimento();

    // ==== barcode hand-off, barcode dialog buttons and the lines and kits the dialogs write
    // (CodigoBarrasSaida.cpp)
public:
    // The capture dialog's hand-off, the barcode dialogs' buttons and the document they write
    // lines and kits into, through the same datasets and rules as typed ones.
    CodigoBarrasSaida CodigoBarras{m_dados, *this, Saida1, Saida2, Saida3, Itens, Estoque};

    // ==== ward requests: serving one, the request list tab and the pending items tab
    // (PedidosSaida); a pending item served is closed here at once (TCad_SaidaFechamento.cpp)
public:
    PedidosSaida Pedidos{m_dados,
                         {*this, Saida1, Saida2, Saida3, Itens, Paciente, TratamentoHabilitado, Estoque, RelogioServidor},
                         this};
    // Serves the pending item under the cursor as a new exit, closed at once.
    void DBGrid5DblClick();

    // ==== the prescriptions tab: the list, its filters and timers, the item grid, the sheets;
    // converting a listed part into an exit, its solutions and the alignment of the lines; the
    // exit made from the dose schedule tab's selected doses (PrescricoesSaida)
public:
    PrescricoesSaida Prescricoes{m_dados,
                                 {{*this, Saida1, Saida2, Itens, Paciente, GrupoPacienteHabilitado, MantemHoraAoGravar,
                                   Config.DISPENSAQUANTTOTAL, CodigoBarras, Pedidos},
                                  Saida3, *this, Config.inicioprescricao, Config.intervaloprescricao, RelogioServidor},
                                 this};

    // ==== device outputs of the exit: the text-mode note for dot-matrix printers, the patient's
    // ZPL label, the kit and solution labels and the list receipt (ImpressosSaida)
public:
    ImpressosSaida Impressos{m_dados, Saida1, Saida2, Estoque};

    // ==== the dose schedule tab (TCad_SaidaAprazamento.cpp): the schedule of this stock's exits;
    // the list and its query from AprazamentoDaTela, its buttons in Prescricoes
private:
    std::unique_ptr<AprazamentoPrescricao> criaAprazamento() override;
};
