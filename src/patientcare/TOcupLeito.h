#pragma once

#include "data/Dataset.h"
#include "data/Query.h"

#include <QByteArray>
#include <QDate>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Report;
class TDados;
class TEtiqueta3;
class TEtiquetaLeito;
class TEtiquetaUTI;
class TListaPacDepInt;
class TMapaDesocupacao;
class Transaction;
struct EtiquetaPaciente;

// "Ocupação de Leitos": who occupies the hospital's beds today, read from the main database's
// census procedures, and the stock screens' patient picker. One board exists for the run
// (TelasOcupLeito keeps it); between showings its page and tick boxes stay as the user left
// them, and the inpatient list starts again from the whole board with an empty search box, its
// "Internados:" total counted again.
//
// The window calls the handlers below as the user acts; the picker contract is:
//   FormShow() sets Codigocps to 0; DuploClique() on any of the five lists sets it to the row's
//   attendance and asks the window to close (Fechar); any other close leaves it at 0. With
//   VemdeOnde "SinteseTransf" a double click hands the attendance to EntregaSinteseTransf and
//   the board stays open; FormClose() empties VemdeOnde.
//
// Typed names are bound as parameters; the ward list of user.ini [ala] codala is read as
// numbers only. The search timer is a QTimer whose tick the tests call (TimerTick).
//
//   TOcupLeito board(sgbd.TransFatura(), sgbd.TransImagens(), &dados);
//   board.FormActivate();
//   board.w_BuscaChange("MA");
//   board.w_BuscaEnter();
//   board.TimerTick();            // the list now starts at the first name >= "MA"
class TOcupLeito : public QObject {
    Q_OBJECT
public:
    enum Pagina { Internados = 0, BuscaUnidades = 1, PreInternados = 2, EmergenciaOculta = 3, Distribuicao = 4,
                  Emergencia = 5, Ambulatorio = 6 };
    enum class Grade { Pacientes, Leitos, PreInternados, Emergencia, Ambulatorio };

    TOcupLeito(Transaction &fatura, Transaction *imagens, TDados *dados, QObject *parent = nullptr);
    // On the running program's connections (the screen opened from the menu).
    explicit TOcupLeito(QObject *parent = nullptr);
    ~TOcupLeito() override;

    // ---- public fields of the board
    QString VemdeOnde;
    double Codigocps = 0;
    QString altasparciais;
    QString xleitoemergencia;
    QString xMostrarSomenteLeitoAtivo;
    bool exibirfoto = false;

    // ---- lists
    Dataset LeitoPac;
    Dataset Alas;
    Dataset Leitos;
    Dataset LeitosOcupLeito4;
    Dataset preinternados;
    Dataset PacientesEmergencia;
    Dataset PacientesAmbulatorio;
    Dataset TaxaOcupacao;
    Dataset Tx_Ocupacao_Ala;

    // ---- controls' state
    QString w_Busca;
    bool w_BuscaParcial = false;
    // "Só os Ocupados"; starts ticked, so the first bed list shows the occupied beds only.
    bool SoOcupados = true;
    // "Visualizar Taxa de Ocupação e total de Leitos".
    bool VisualizarTaxa = false;
    // "Internados:" total of the last activation.
    int w_TotalPac = 0;
    int paginaAtual() const { return m_pagina; }
    // Whether the tab `pagina` is shown (rows 1, 2 and 9 of TIPO decide the optional ones).
    bool paginaVisivel(int pagina) const;
    // The bed grid's list: LeitosOcupLeito4 with leitoemergencia "S", otherwise Leitos.
    Dataset &listaLeitos() { return xleitoemergencia == u"S" ? LeitosOcupLeito4 : Leitos; }

    QTimer Timer;
    int contador() const { return m_contador; }
    bool buscaPendente() const { return m_pendente; }

    // ---- hooks the window sets
    // Closes the board (the picker's answer is Codigocps).
    std::function<void()> Fechar;
    // Puts text into the search box without calling w_BuscaChange back.
    std::function<void(const QString &)> MostraBusca;
    // The transfer synthesis screen's receiver in the mode "SinteseTransf".
    std::function<void(qint64)> EntregaSinteseTransf;
    // Previews a report the board prints.
    std::function<void(Report &)> MostraRelatorio;

    // ---- labels of the current inpatient (the inpatient page's row; "Bematech" also the bed
    // grid's row on the ward page). Without such a row they do nothing. The raw labels go to
    // user.ini [impressao]: the text label to `portprint2`, EPL2 and ZPL to `portprint`.
    // "Etiqueta": the six-block report, the two-column text label or the eight-label sheet, as
    // the installation chose; then the board closes.
    void EtiquetaClick();
    void TLP2844Click();
    void BematechClick();
    // The identification reports, created on first use and kept for the run.
    TEtiqueta3 *Etiqueta3() const { return m_etiqueta3.get(); }
    TEtiquetaUTI *EtiquetaUTI() const { return m_etiquetaUTI.get(); }
    // The bed-side sheet of an attendance and the vacant-bed report, previewed; both are
    // created on first use and kept for the run.
    void FichaBeiraLeito(qint64 atendimento);
    void MapaDesocupacao();
    TEtiquetaLeito *EtiquetaLeito() const { return m_etiquetaLeito.get(); }
    TMapaDesocupacao *MapaDesocupacaoRelatorio() const { return m_mapaDesocupacao.get(); }

    // ---- handlers
    void FormActivate();
    void FormShow();
    void FormClose();
    void PageControl1Change(int pagina);
    // A change of the search box by the user.
    void w_BuscaChange(const QString &texto);
    void w_BuscaEnter();
    void w_BuscaEscape();
    void TimerTick();
    void LimparConsultaClick();
    // The inpatient grid's current row changed while the grid has the focus.
    void DBGridPacientesRowChanged();
    // Up arrow in the inpatient grid.
    void DBGridPacientesSetaAcima();
    // A move in the ward list.
    void AlasAfterScroll();
    void VisualizarTaxaClick(bool marcado);
    void SoOcupadosClick(bool marcado);
    void DuploClique(Grade grade);

    // The name just before `nome` among today's inpatients; empty when none.
    QString NomeAnterior(const QString &nome);

    // ---- sepsis score of the latest nursing evaluation
    struct Avaliacao {
        bool existe = false;
        std::optional<double> temperatura, fr, fc, pas, so2;
        bool sonolencia = false, confusaomental = false, agitacao = false, coma = false, dispneia = false,
             necessitao2 = false;
    };
    static int Sepse(const Avaliacao &a);
    // The picture of the sepsis column: 5 for the sepsis alert, 15 for the fever alert, else 0.
    static int IconeSepse(int sepse, double temperatura);
    Avaliacao LeAvaliacao(qint64 atendimento);

    // ---- the bed map ("Distribuição")
    struct LeitoMapa {
        qint64 leito = 0;
        QString nome;
        QString estado;
        qint64 atendimento = 0;
        QString dica;   // tooltip
        QString figura; // "Livre", "Em Limpeza", "Em Reforma", "Desativado", "Reservado", "Ocupado"
    };
    struct AlaMapa {
        qint64 ala = 0;
        QString nome;
        std::vector<LeitoMapa> leitos;
    };
    // The wards (code descending) whose ATIVO is not "N" with their beds whose A_ATIVO is not "N".
    std::vector<AlaMapa> MontaMapa();
    static QString FiguraEstado(const QString &estado);

    // The stored photo of a patient (the images database's "paciente" + code, "FOTO"); empty
    // when there is none or the installation has no images database.
    QByteArray Foto(qint64 paciente);

    // Codes of user.ini [ala] codala with AlaPorEstoque "S"; empty means no restriction.
    QList<qint64> AlasDoEstoque() const;

    // ---- board actions
    // "Altas Parciais": the treatments of the current inpatient's internment with the
    // discharge dates by team; only the five dates are ever written.
    Dataset Inter2;
    // Follows the inpatient (or pre-admitted) grid's row when AltasParciais is "S".
    void AbreInter2(Grade grade = Grade::Pacientes);
    bool AlterarInter2Habilitado();
    bool GravarInter2Habilitado() const { return Inter2.isEditing(); }
    void AlterarInter2Click();
    void GravarInter2Click();
    void CancelarInter2Click();

    // The attendance of the current inpatient on the inpatient page, otherwise of the bed
    // grid's current row; 0 without one.
    qint64 AtendimentoAtual();
    // "Mudar Paciente de Leito": enabled by the right "Sintese de Transferência".
    bool MudarPacienteLeitoHabilitado();
    // "Mudar Paciente de Leito" and "Transferência": the account row on the attendance, then
    // the synthesis screen (AbreSinteseTransf) on it with a new placement.
    void MudarPacienteLeitoClick();
    std::function<void(qint64)> AbreSinteseTransf;
    // "Ficha de Beira Leito" of AtendimentoAtual().
    void FichaBeiraLeitoClick();
    // "Reavaliação": the current emergency attendance in progress (state 3) becomes state 8.
    void ReavaliacaoClick();

    // The tick boxes of the bottom bar the reports read.
    bool DiretoImpressora = false;
    bool OrdenarPorAla = false;
    bool ExibirProfissional = false;
    bool MapaLeitosVagos = false;
    bool OrdenarPorProfissional = false;
    // The two orders exclude each other: ticking one unticks the other.
    void OrdenarPorAlaClick(bool marcado);
    void OrdenarPorProfissionalClick(bool marcado);
    // "Pacientes Internados": the vacant-bed report or today's inpatient list.
    void PacientesInternadosClick();
    TListaPacDepInt *ListaPacDepInt() const { return m_listaPacDepInt.get(); }
    // Prints a report at once ("Direto p/ Impressora").
    std::function<void(Report &)> ImprimeRelatorio;
    bool recarregaAoAtivar() const { return m_recarrega; }

signals:
    void mudouPagina(int pagina);
    void mudouTotal(int total);

private:
    void montaListas();
    void montaInter2();
    void titulos();
    void instalaCalculos();
    void calculaPaciente(Dataset &d);
    void calculaLeito(Dataset &d);
    void calculaLeito4(Dataset &d);
    void indicadoresDoDia(Dataset &d, qint64 atendimento, bool comEvolucao);
    void sinaisClinicos(Dataset &d, qint64 atendimento, bool semAvaliacaoZero);
    void pacienteDoLeito(Dataset &d, qint64 paciente, bool comNascimento);
    void abrePacientes();
    void contaPacientes();
    void buscaAgora();
    void filtroNome(const QString &texto);
    void filtroAlas();
    void abreAlas();
    void abreLeitos();
    void abreTaxas();
    void abreEmergencia();
    void reabre(Dataset &d);
    void escreveBusca(const QString &texto);
    void juntasLeitos();
    QString parametro(const char *nome) const;
    Query &consulta(std::unique_ptr<Query> &q, const QString &sql);
    bool pacienteAtual(EtiquetaPaciente &e, bool paginaLeitos);
    bool pedeQuantidade(const QString &titulo, const QString &prompt, const QString &padrao, int &quantidade);
    void etiquetaTexto(const EtiquetaPaciente &e);
    void enviaEtiqueta(const QString &chave, const QString &padrao, const QStringList &linhas, bool avisoProprio);

    Transaction &m_fatura;
    Transaction *m_imagens;
    TDados *m_dados;
    int m_pagina = Internados;
    bool m_visivel[7] = {true, true, false, false, true, false, false};
    int m_contador = 0;
    bool m_pendente = false;
    bool m_recarrega = true;
    bool m_escrevendo = false;
    QString m_filtro;   // line 7 of the inpatient list
    QString m_filtroAlas; // line 7 for the whole board: the workstation's wards, no name (a name
                          // search crosses the wards)
    QString m_valorFiltro;
    std::unique_ptr<Query> m_qPrescricao, m_qEvolucao, m_qExames, m_qAvaliacao, m_qProcedimento, m_qPaciente,
        m_qTabQ, m_qPacienteMapa, m_qFoto;
    std::unique_ptr<TEtiqueta3> m_etiqueta3;
    std::unique_ptr<TEtiquetaUTI> m_etiquetaUTI;
    std::unique_ptr<TEtiquetaLeito> m_etiquetaLeito;
    std::unique_ptr<TMapaDesocupacao> m_mapaDesocupacao;
    std::unique_ptr<TListaPacDepInt> m_listaPacDepInt;
};
