#pragma once

#include "base/Recusa.h"
#include "data/Dataset.h"
#include "data/Decimal.h"
#include "documento/DestinoLinhasDocumento.h"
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
#include <optional>

class TDados;
class ContextoSistema;
class Transaction;

// The return note: the header DEV1 and its lines DEV2 on the running stock's database, what a
// new note and a new line get, the rules every header field and every line passes (whoever
// writes it: the grid, the lookups, a kit, the barcode reader and dialogs), the consumption
// checks that keep a return within what was issued, the save that finds the note again by the
// key the database gave it, the locks of a closed, signed or foreign note, the deletion of a
// whole note, the signature and the unlock, and the moves between notes.
//
// The balances are the database's: the DEV2 triggers add what a line returns; no rule here
// writes PRODSTOK.
//
//   TCad_Devolve nota(dados);
//   nota.Cria();                          // settings, rights, the stock's newest note
//   nota.Incluir();
//   nota.DEV1.fieldByName("CCUSTO").setValue(8);
//   nota.Gravar();                         // DEV1 now shows the saved note, by its real key
//   nota.IncluiLinha(produto, 2);          // through every line rule
class TCad_Devolve : public Documento, public DestinoLinhasDocumento, private SessaoDocumento {
    Q_OBJECT
public:
    explicit TCad_Devolve(TDados &dados, QObject *parent = nullptr);
    // On the running program's central data module (the screen opened from the menu).
    explicit TCad_Devolve(QObject *parent = nullptr);
    // The central data module the document works on, for the reports and tools beside it.
    TDados &Dados() const { return m_dados; }
    ~TCad_Devolve() override;

    Dataset DEV1;
    Dataset DEV2;

    // The running stock (the first command-line argument).
    QString Estoque;

    // ---- settings read at creation (LeConfiguracao); tests may set them after it
    QString xchecasaida, xchecasaidacc, xERDC, xERDC2, LoteVal, doisitemdev, contadatadevolve, xcodigodebarra,
        SaidaComTratamento, TipoEmpresa;
    // config.ini / user.ini [main] semprontuario: the attendance group.
    bool AtendimentoVisivel = true;
    void LeConfiguracao();
    // Per-user DesbDevolucaoImp, read on each activation.
    bool DestravarVisivel = false;
    // The running stock serves patients (ESTOQUE.PACIENTE other than "N"): the attendance is offered.
    bool AtendimentoHabilitado = true;
    void Ativa();

    // The note's date when its edit began ("dd/mm/yyyy"); a line's quantity and product when its
    // edit began (0 and empty for a new line).
    QString DataAntiga;
    Decimal qtde_antiga;
    QString numero_antiga;
    // The treatment of the return request being imported into the note (0: none open).
    int TratamentoDoPedido = 0;

    // ---- the toolbar
    QString Programa = QStringLiteral("Registro de Devolução");
    AcoesCadastro *Acoes = nullptr;
    void Cria();
    // A note with a line already taken off the bill is not deleted; the bill's lines of the
    // others are taken off with it.
    void Excluir() override;
    static const QStringList &TiposDevolucao();
    // The header's lists, by name: the cost centres a note may name, the return reasons and
    // the business units of the main database.
    std::vector<ItemLista> CentrosCusto() const;
    std::vector<ItemLista> MotivosDevolucao() const;
    std::vector<ItemLista> UnidadesNegocio() const;
    static int IndiceTipo(const QString &codigo);
    void EscolheTipo(int indice);

    // The expected number of a new note (the generator's current value plus one).
    qint64 NumeroEsperado() const { return UltimoGerado() + 1; }
    // The note shown; 0 for none (or a note not saved yet).
    qint64 NotaMostrada() const { return NumeroMostrado(); }
    bool MostraNota(qint64 numero) { return Mostra(numero); }

    // ---- the attendance (main database)
    using DadosAtendimento = AtendimentoLido;
    DadosAtendimento LeAtendimento(qint64 atendimento);
    DadosAtendimento Atendimento;
    qint64 AtendimentoCarregado = 0;
    using Tratamento = TratamentoPedido;
    QList<Tratamento> Tratamentos;
    bool TratamentoHabilitado = false;
    // Reloads the attendance and its open treatments when the note shown names another one.
    void AtualizaAtendimento();
    // The attendance picker returned `atendimento` (0: nothing picked).
    void PacienteEscolhido(qint64 atendimento);
    // The bed-occupancy board: the attendance chosen there, or 0.
    std::function<qint64()> MapaOcupacao;
    void BuscaPeloMapa();

    // ---- lines (TCad_DevolveItens.cpp)
    // Appends a line of `produto` and posts it through every line rule; a refusal is thrown
    // with the line cancelled.
    void IncluiLinha(qint64 produto, Decimal quantidade = Decimal(1), const QString &codigoBarra = {}, const QString &lote = {},
                     const QDate &validade = {});
    void IncluiLinhaLida(const LinhaLida &linha) override;
    Transaction &TransacaoLinhas() const override;
    std::vector<LinhaDocumento> LinhasPorProduto() override;
    std::optional<LinhaDocumento> PrimeiraLinhaDoProduto(qint64 produto) override;
    void PreencheLinha(qint64 sequencia, const LinhaLida &lida, bool regrasDaLinha = true) override;
    void DivideLinha(qint64 sequencia, Decimal fica, const LinhaLida &lida) override;
    // The product whose public code is `codigo` (bound, never pasted); 0 for none.
    qint64 ProdutoPorCodPublico(const QString &codigo);
    // Insert in the grid: the kit's products `vezes` times (1 to 255, else refused with a
    // message and nothing added); the first refused line ends it.
    void IncluiItensKit(int kit, int vezes);
    QString OrdenaItens(const QString &campo);
    QString TextoAuditoriaLinha();
    void AuditoriaLinha();
    void SaiDaGrade();

    // ---- barcode reader hand-off (F7): the capture dialog fills TDados.CodigoMM / CodigoKit /
    // CodigoBarra; the window's one-second timer calls CodigodeBarra().
    std::function<void(const QString &prompt)> MostraCaptura;
    std::function<void()> FechaCaptura;
    std::function<void(bool)> LigaTimerCodigoBarra;
    QString PromptLeitor;
    void ExibeLeitor(const QString &prompt);
    void CodigodeBarra();

    // ---- guards, deletion, signature, unlock (TCad_DevolveGuardas.cpp)
    struct EstadoDev {
        bool vazio = true;
        QString stok;
        QDate data;
        bool impresso = false;
        int assinatura = 0;
        qint64 atendimento = 0;
        int tratamento = 0;
        int plano = 0;
        bool cabecalhoEditando = false;
        // The line a line guard is asked about (its product), 0 for none.
        qint64 produtoLinha = 0;
    };
    // The note shown, as stored now (as typed while its header is being written).
    EstadoDev Estado();
    EstadoDev EstadoDe(const std::function<QVariant(const char *)> &valor);
    // The stored header the guards read.
    static const CabecalhoGuardado &NotaGuardada();
    const GuardasDocumento<EstadoDev> &Guardas() const { return m_guardas; }
    // diaslimitedevolucao as a number of days: 3 unless it reads above "0".
    static int LimiteDias(const QString &parametro);
    // Where the program closes a note instead (tests of the signature); empty: Fechar() below.
    std::function<void()> FechaNota;
    // ---- return requests (TCad_DevolveImportacao.cpp)
    // The requests of a period addressed to the running stock or to none, optionally of one
    // cost centre; BAIXADO is the IMPRESSO of the note that took the request in.
    static QString SqlListaPedidos(bool comCentroCusto);
    void AbreListaPedidos(Dataset &lista, const QDate &inicio, const QDate &fim, std::optional<int> ccusto = {});
    // The list's datasets run on the stock database; the products and kits of the request
    // selected take its number as :N.
    Transaction &TransacaoListaPedidos() const { return transZelva(); }
    static void PreparaItensPedido(Dataset &produtos, Dataset &kits);
    // Every cost centre, active or not, by name: the list's filter.
    std::vector<ItemLista> CentrosCustoListaPedidos() const;
    // Fills the new note being inserted from request `pedido`: header, save, products and kits
    // through the line rules (or one barcode prompt per unit), then the request's DATAENTREGA.
    // Refusals are thrown; the note keeps what it had got to.
    void ImportaPedido(qint64 pedido);
    // The request field's text: a whole number, else refused as an unknown request.
    void ImportaPedidoTexto(const QString &texto);

    // ---- closing (TCad_DevolveFechamento.cpp)
    // Prints the note (`direto`: straight to the printer, else previewed; returns when done).
    std::function<void(qint64 nota, bool direto)> ImprimeNota;
    bool ImprimeDireto = false;
    // The business-unit choice of the screen: shown, and the unit chosen (0: none).
    bool UnidadeNegocioVisivel = false;
    int UnidadeNegocio = 0;
    // Prints the note shown; a note not closed yet, as stored, then has its returned units
    // taken off the patient's bill (each line once, ever) and is marked closed.
    void Fechar();
    // Whether the last Fechar() closed the note (marked it closed). Another workstation's
    // closing may have come first, and this one then only printed it again.
    bool FechadaNestaAcao = false;
    // Takes the note's lines not reversed yet off the attendance's bill, recording each.
    void EstornaConta(qint64 nota, qint64 atendimento, int tratamento, int plano);
    bool TemLinhaEstornada(qint64 nota);
    bool LinhaEstornada(qint64 sequencia);
    // Completes DEVESTORNO from the main database's marks of note `nota` (0: every note with a
    // mark of the last 30 days): the lines a closing took off the bill before it stopped.
    // Committed; the number of lines completed.
    int ConcluiEstornos(qint64 nota = 0);
    static int ConcluiEstornos(Transaction &zelva, Transaction &fatura, qint64 nota = 0);
    // A closing's reversal of the bill as the screen runs it, for a note read elsewhere.
    struct EstornoDaNota {
        qint64 nota = 0;
        qint64 atendimento = 0;
        int tratamento = 0;
        int plano = 0;      // CPS1.CODIGOPLA: 3 = inpatient account (INTER32), else CPS3
        bool redata = false; // contadatadevolve: a reduced inpatient row takes the note's date
        QVariant data, hora;
        int usuario = 0;
        std::function<void(qint64 sequencia)> entreBancos;
    };
    static void EstornaConta(Transaction &zelva, Transaction &fatura, const EstornoDaNota &e);
    // Run between a line's commit in the main database and its record in the stock database
    // (empty in the program: a place to stop a closing there).
    std::function<void(qint64 sequencia)> EntreBancos;
    static inline const QString NotaJaEstornada =
        QStringLiteral("Devolução já estornada da conta do paciente.\rImpossível excluir");
    static inline const QString LinhaJaEstornada =
        QStringLiteral("Item já estornado da conta do paciente.\rImpossível modificar ou excluir");
    // The signature dialog: the signer's code for the proposed requester, or nothing.
    std::function<std::optional<int>(int requisitante)> AssinaturaPapel;
    void Assinar();
    void Destravar();

    // ---- navigation, go-to and audit (TCad_DevolveNavegacao.cpp)
    // The last note of the running stock.
    void VaiParaUltimo() override;
    qint64 UltimaDoEstoque();
    void BuscaPeloPedido();
    QString TextoAuditoria();
    void Auditoria();

private:
    void abre(qint64 numero) override;
    NavegacaoDocumento navegacao() override;
    // A new note is saved with the time it is saved at.
    void antesDeGravar() override;
    void instalaCabecalho();
    void instalaItens();
    void instalaGuardas();
    void depoisDeGravarCabecalho(Dataset &d);
    void validaCCusto(Field &f);
    void validaAtendimento(Field &f);
    void validaTratamento(Field &f);
    void validaData(Field &f);
    void validaTipo(Field &f);
    void antesGravarCabecalho(Dataset &d);
    void validaProduto(Field &f);
    void validaQuantidade(Field &f);
    void validaLote(Field &f);
    void antesGravarLinha(Dataset &d);
    void checaPacienteProduto(qint64 produto);
    void checaCentroCustoProduto(qint64 produto);
    void checaQuantidade(Decimal quantidade);
    void checaContaPaciente(Dataset &d);
    // What the attendance received of `produto` since admission, less what came back (for
    // `tratamento`, 0 for any).
    Decimal saldoPaciente(qint64 produto, int tratamento);
    Decimal saldoCentroCusto(qint64 produto);
    bool atendimentoAtivo() const;
    bool tipoAjuste() const;
    std::optional<Recusa> guardaEstoque(const EstadoDev &e, Prompter::Kind kind);
    std::optional<Recusa> guardaDataMinima(const EstadoDev &e, Prompter::Kind kind);
    std::optional<Recusa> guardaAssinada(const EstadoDev &e);
    std::optional<Recusa> guardaCabecalho(const EstadoDev &e);
    QDate dataMinima();
    bool recusaNegativo() const;
    // The go-to boxes: asks a number and shows the note the query finds for it.
    void vaiPara(const QString &sql);
    QString nomeUsuario(int codigo);

    GuardasDocumento<EstadoDev> m_guardas;
    bool m_semGuardaCabecalho = false;
    bool m_semGuardaLinha = false;
    bool m_itensDescendente = false;
    // The header post under way inserts a note (its request is linked once it has its key).
    bool m_gravandoNova = false;
    // The default quantity of a new line runs no consumption check.
    bool m_semChecaQuantidade = false;
    // A line whose product and quantity stand as they were checked is being posted.
    bool m_semRegrasLinha = false;
};
