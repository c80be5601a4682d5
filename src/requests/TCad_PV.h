#pragma once

#include "base/Recusa.h"
#include "reportkit/RelatoriosPrescricao.h"
#include "data/Dataset.h"
#include "data/Decimal.h"
#include "documento/AprazamentoDaTela.h"
#include "documento/ConteudoKit.h"
#include "documento/FuncoesDocumento.h"
#include "documento/CabecalhoGuardado.h"
#include "documento/GuardasDocumento.h"
#include "documento/ListasDocumento.h"
#include "documento/Documento.h"
#include "documento/SessaoDocumento.h"
#include "requests/ConfiguracaoPedido.h"
#include "ui/AcoesCadastro.h"

#include <QDate>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class TDados;
class ContextoSistema;
class Transaction;
class AprazamentoPrescricao;
class TMostraPrescricao;
class QTimer;

// The product request: the header PV1, its items PV2 and its kits PV3, with what a new request
// gets, the header's rules, the guards of the header, items and kits, the save that finds the
// request again by the key the database gave, navigation over the requests a user may reach,
// the go-to box, the audit box and the list of earlier requests.
//
// The three datasets belong to the object and stand on one stock database: this
// installation's, or (Tag 1, `bdpedido` set) the other installation's, reached through the
// central data module's external connections with the login of config.ini. Attendances,
// cost centres and users are always read on this installation's databases.
//
//   TCad_PV pv(dados);                 // or TCad_PV pv(dados, 1) for the other installation
//   pv.Cria();                          // settings, rights, the newest reachable request
//   pv.Incluir();
//   pv.PV1.fieldByName("CCUSTO").setValue(3);
//   pv.Gravar();                        // PV1 now shows the saved request, by its real key
class TCad_PV : public Documento, private SessaoDocumento, public AprazamentoDaTela {
    Q_OBJECT
public:
    explicit TCad_PV(TDados &dados, int tag = 0, QObject *parent = nullptr);
    // On the running program's central data module (the screen opened from the menu).
    TCad_PV(int tag, QObject *parent);
    // The central data module the document works on, for the reports and tools beside it.
    TDados &Dados() const { return m_dados; }
    ~TCad_PV() override;

    Dataset PV1;
    Dataset PV2;
    Dataset PV3;

    // 1: the other installation's requests; 0: this stock's.
    int numeroTag() const { return m_tag; }
    // The stock database's transaction the requests are written on.
    Transaction &transPedido() const { return *m_trPedido; }

    // Set while a request is built from the dose schedule: the new request keeps no time.
    bool xVemdoAprazamento = false;

    // ---- settings (LeConfiguracao); tests may set them directly after it
    bool AssinaSolicitacao = false; // user parameter AssinarSolicitacao
    QString LiberaSaldoMaxporEst, lancatratamento, bdpedido, SaidaComTratamento, NaoModificaPedImpresso,
        SaldoNegPedido, ChecarTipoSolcitacaoTrans, TipoEmpresa;
    // config.ini / user.ini [main] semprontuario: the attendance panel, and the list's columns.
    bool PainelAtendimentoVisivel = true;
    bool ColunasAtendimentoVisiveis = true;
    // The company profile (PerfilEmpresa, upper-cased) of the installations where a user who
    // may not authorise reaches only the requests he created.
    QString PerfilPedidoProprio = QStringLiteral("PEDIDOPROPRIO");
    bool PedidoProprio = false;
    void LeConfiguracao();
    // The company parameter alterarpedido, read at first need and kept.
    QString alterarpedido();

    // ---- the toolbar
    QString Programa = QStringLiteral("Solicitação de Produtos");
    AcoesCadastro *Acoes = nullptr;
    // Creation: settings, rights and the newest request this user reaches.
    void Cria();

    // Appends an item with the product named by the company parameter `parametro`; an empty
    // parameter adds nothing.
    void IncluiItemPorParametro(const QString &parametro, Decimal quantidade);

    // The expected number of a new request (the generator's current value plus one).
    qint64 NumeroEsperado() const { return UltimoGerado() + 1; }
    // The request shown; 0 for none.
    qint64 PedidoMostrado() const { return NumeroMostrado(); }
    // Shows request `numero` with its items and kits; false when it is not there or (under the
    // own-request rule, unless `qualquerUsuario`) not the user's.
    bool MostraPedido(qint64 numero, bool qualquerUsuario = false);

    // ---- header rules and the attendance panel (TCad_PVCabecalho.cpp)
    // Leaving the date: an attendance admitted after it is refused (the date stays as typed).
    void SaiData();
    // The entries of the "Tipo" box, in order, and the entry a stored code shows (-1: none).
    static const QStringList &TiposSolicitacao();
    static int IndiceTipo(const QString &codigo);
    // Choosing entry `indice` of the "Tipo" box; ignored unless the header is being written.
    void EscolheTipo(int indice);
    // The three balance columns of the item grid show.
    bool ColunasSaldoVisiveis() const;
    // The header's lists, by name: the cost centres a request may name and the active stocks
    // it may be addressed to (this installation's).
    std::vector<ItemLista> CentrosCusto() const;
    std::vector<ItemLista> EstoquesAtivos() const;
    // The requests go to the other installation's database (a setting of this workstation).
    bool PedidoExterno() const { return m_trPedido != &transZelva(); }

    // ---- the attendance panel (main database)
    // The attendance with the panel's texts: the kind of attendance and the admission day.
    struct DadosAtendimento : AtendimentoLido {
        QString tipo, dataAdmissao;
    };
    DadosAtendimento LeAtendimento(qint64 atendimento);
    DadosAtendimento Atendimento;
    using Tratamento = TratamentoPedido;
    // The attendance's open treatments plus the one the request holds, oldest first.
    QList<Tratamento> Tratamentos;
    bool TratamentoHabilitado = false;
    // Reads the attendance data and treatments of the request shown.
    void AtualizaAtendimento();
    // The attendance picker returned `atendimento` ("0": nothing picked).
    void PacienteEscolhido(qint64 atendimento);
    // The bed-occupancy board: the attendance chosen there, or 0.
    std::function<qint64()> MapaOcupacao;
    void BuscaPeloMapa();

    // ---- guards (TCad_PVGuardas.cpp)
    struct EstadoPV {
        qint64 numero = 0;
        qint64 notaSaida = 0;
        int ultimoUsuario = 0;
        int autorizador = 0;
        bool impresso = false;
        int estoque = 0;
        qint64 atendimento = 0;
        int tratamento = 0;
    };
    // The request shown, as stored now (as typed while its header is being written).
    EstadoPV Estado();
    EstadoPV EstadoDe(const std::function<QVariant(const char *)> &valor);
    // The stored header the guards read.
    static const CabecalhoGuardado &PedidoGuardado();
    // The refusals of the header's edit and delete and of the lines' and kits' include, edit
    // and delete, in the order they are told.
    const GuardasDocumento<EstadoPV> &Guardas() const { return m_guardas; }

    // ---- item line rules (TCad_PVItens.cpp). Every writer of lines (grid, kit expansion,
    // top-up, reorder filter, prescriptions) sets CODIGO then QUANTIDADE on PV2 and posts, so
    // the rules below run for each of them.
    // The company parameter TravaSaldoMaximo, read at first need and kept.
    QString TravaSaldoMaximo();
    // Tax numbers (digits only) of the installations where a nursing technician may not request
    // medication: config.ini [main] cnpjtecnicosemmedicacao.
    QStringList CnpjsTecnicoSemMedicacao;
    // Off while a top-up writes its lines: their products come from the stock's own rows.
    bool ChecaProduto = true;
    // Fills the three balance columns of the current item line and gives the quantity the
    // line may have; with aviso "S" an excess is refused, with "N" the allowed quantity is
    // returned.
    Decimal ChecaQuantSaldoMax(qint64 ccusto, qint64 produto, const QString &aviso, Decimal quantidade);
    // The product whose public code is `codigo` (bound, never pasted into the statement); 0 for none.
    qint64 ProdutoPorCodPublico(const QString &codigo);
    // A click on a column title of the item or kit list: orders it by that column, descending and
    // ascending in turn; the ORDER BY line used.
    QString OrdenaItens(const QString &campo);
    QString OrdenaKits(const QString &campo);
    // "Auditória - F12" of the item or kit panel: the author box of the current line.
    void AuditoriaLinha(Dataset &linhas);
    // Leaving a line grid: a pending line with both its key and a quantity is saved.
    void SaiDaGrade(Dataset &linhas, const QString &chave);
    // Appends an item line with `produto` and `quantidade` and posts it; a refusal is thrown
    // with the line left open for the caller to cancel or correct.
    void IncluiItem(qint64 produto, Decimal quantidade);

    // ---- kit lines, kit expansion and stock top-up (TCad_PVKits.cpp)
    // The items of kit `kit` on the main database (the other installation's in the external mode).
    QList<ItemDeKit> ItensDoKit(int kit);
    // A kit count typed with the Insert key: 1 to 255, anything else refused with a message.
    static bool KitQuantidadeValida(int quantidade);
    // Insert in the item grid: the kit's items `vezes` times as item lines; the first refused
    // line ends it and stays open.
    void IncluiItensKit(int kit, int vezes);
    // The contents of the current kit line (main database), open while the kits tab shows.
    ::ConteudoKit ConteudoKit;
    void AbreConteudoKit();
    void FechaConteudoKit();
    // "Incluir itens para reposição do estoque" (transfer requests only).
    bool ReposicaoHabilitada() const;
    void IncluiReposicao();

    // ---- navigation, go-to, audit and the list (TCad_PVNavegacao.cpp); the four buttons carry
    // 1 first, 2 previous, 3 next, 4 last
    // Its own steps: previous beyond the window falls back to the first request; last finding
    // nothing shows the request again and warns.
    void Navega(int tag) override;

    // ---- audit of the header
    QString TextoAuditoria();
    void Auditoria();

    // ---- the list of earlier requests
    enum class Status { Todos, Autorizado, NaoAutorizado };
    enum class Confirmacao { Todos, Confirmado, NaoConfirmado };
    struct FiltroLista {
        QDate de, ate;
        QString atendimento; // the box as typed
        Status status = Status::Todos;
        Confirmacao confirmado = Confirmacao::Todos;
        QString ordem;        // the field of the clicked title; empty: number
        bool descendente = true;
    };
    Dataset Lista;
    FiltroLista Filtro;
    // The filters a user starts with ("Não Autorizado" and "Confirmado" for an authoriser).
    void IniciaFiltro(const QDate &hoje = QDate::currentDate());
    void IntervaloLista(int posicao, const QDate &hoje = QDate::currentDate());
    // "Atualizar": opens the list with the filter; returns the row count.
    int AbreLista();
    // The list as the screen starts it: the newest request (the user's, under the own-request rule).
    int AbreListaInicial();
    // A click on a column title: flips the direction and orders by the column.
    int OrdenaLista(const QString &campo);
    // A double click on a row: shows that request.
    void MostraDaLista();

    // ---- printing and authorisation (TCad_PVImpressao.cpp)
    bool DiretoImpressora = false; // "Direto p/ Impressora"
    bool CondensarItens = true;    // "Condensar Itens"
    // Prints (direto) or previews the printed request; set by the window.
    std::function<void(qint64 numero, bool condensado, bool direto)> ImprimePedido;
    // The print action: saves a pending line, refuses an empty request, confirms the request
    // (IMPRESSO "S", committed) on its first print, then prints it.
    void ActImprimirExecute();
    // The request viewer in authorisation mode, shown modally.
    std::function<void(qint64 numero)> VisualizaAutorizacao;
    // The signature dialog, opened on user `usuario`: the user who signed, nothing when cancelled.
    std::function<std::optional<int>(int usuario)> AssinaturaGerente;
    // "Autorizar Solicitação" on the list's current row; the list is refreshed in every case.
    void AutorizarSolicitacao();

    // ---- the dose schedule tab (TCad_PVAprazamento.cpp); the list and its query from AprazamentoDaTela
    // The HORA of requests made from the schedule ("00:00").
    QTime horaapraza = QTime(0, 0);
    // "&Itens da Prescrição": the focused dose's item sheet; the prescription list's refresh starts.
    void BitBtn9Click();
    // "&Gerar Pedido": one request of the focused patient with a kit line per selected dose;
    // each dose's hour is claimed on its prescription line first, so that a dose is requested
    // once. The request (with the doses it was made from) is committed in the stock database
    // before the hours in the main database; a request cut between the two gets its hours at
    // the next request of its doses. The new request's number; 0 when none was made.
    qint64 BitBtn10Click();
    // Run between the request's commit and its doses' hours (empty in the program: a place to
    // stop a request there).
    std::function<void(qint64 pedido)> EntreBancos;
    // "Busca pela Prescrição": asks a prescription number and shows its request.
    void SpeedButton3Click();

    // ---- the prescriptions tab (TCad_PVPrescricao.cpp)
    struct FiltroPrescricoes {
        QDate de = QDate::currentDate().addDays(-3), ate = QDate::currentDate(); // w_Inicio, w_Fim
        bool naoDispensadas = true;                                              // w_Estado
        enum class Tipo { Todos, Internamento, Emergencia } tipo = Tipo::Todos; // w_Tipo
        bool todasAlas = true;                                                   // TodasAlas1
        std::vector<int> alas;                                                   // ticked rows of clbTipo2
    };
    FiltroPrescricoes FiltroPrescricao;
    // One row per prescription, part and mark.
    Dataset NotaMed;
    QTimer *TimerPrescricao = nullptr;
    // "&Processar Consulta" (and each click of "Estado" or "Tipo"); the row count.
    int w_ProcessaClick();
    void TimerPrescricaoTimer();
    // "&Imprimir Prescrição" of the list's row: to the printer with `direto`, else the preview.
    void w_ImprimeClick(bool direto);
    std::function<bool(const RelatoriosPrescricao::PedidoPrescricao &)> ImprimeFicha;
    // Double-click: the list's row becomes a request. The new request's number; 0 for none.
    qint64 DbAltGrid2DblClick();
    // The capillary-glucose supplies (config.ini [glicemia] cnpj and produtos): the
    // installation's tax number (digits) and its five supply products.
    QString GlicemiaCnpj;
    std::vector<qint64> GlicemiaProdutos;
    // The solutions of the request's prescription as item lines.
    void IncluiSolucoesPedido(bool tabelaDoPedido);

private:
    // A whole-number column as a number; 0 for an empty one.
    static qint64 inteiro(const Field &f);
    void instalaCabecalho();
    void instalaItens();
    void instalaRegrasItens();
    void instalaRegrasKits();
    void validaProduto(Field &f);
    void validaQuantidade(Field &f);
    void restricaoConvenio(qint64 produto, qint64 atendimento, int tratamento);
    void antesGravarItem(Dataset &d);
    void calculaSaldos(Dataset &d);
    void validaKit(Field &f);
    Transaction &transKits() const;
    void instalaGuardas();
    void validaCCusto(Field &f);
    void validaAtendimento(Field &f);
    void validaData(Field &f);
    void antesGravarCabecalho(Dataset &d);
    std::optional<Recusa> recusaTratamento(const EstadoPV &e, bool quebra);
    NavegacaoDocumento navegacao() override;
    // A new request is saved with the time it is saved at (unless the dose schedule gave it).
    void antesDeGravar() override;
    QString nomeUsuario(int codigo, const char *coluna = "A_NOME");
    QString tipoPadrao(int estoque);
    void abre(qint64 numero) override;
    int abreLista(const QStringList &condicoes, const QVariantMap &params, const QString &ordem);
    std::optional<Recusa> guardaComum(const EstadoPV &e);

    int m_tag = 0;
    Transaction *m_trPedido = nullptr;
    GuardasDocumento<EstadoPV> m_guardas;
    std::optional<QString> m_alterarPedido;
    std::optional<QString> m_travaSaldoMaximo;
    bool m_itensDescendente = false;
    bool m_kitsDescendente = false;
    int m_planoAtendimento = 0;
    std::unique_ptr<AprazamentoPrescricao> criaAprazamento() override;
    void instalaPrescricao();
    // Claims the part's lines not yet dispensed and writes their kits into the request; false
    // when every line it would dispense was dispensed already (by a dose's exit or request).
    bool itensDaPrescricao(TMostraPrescricao &v, qint64 numero, qint64 atendimento);
    void glicemiaCapilar(qint64 prescricao);
};
