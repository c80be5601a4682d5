#pragma once

#include "data/Dataset.h"
#include "data/Decimal.h"
#include "documento/Documento.h"
#include "documento/SessaoDocumento.h"
#include "ui/AcoesCadastro.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>

class Report;
class TAnaliseOrcamento;
class TDados;
class ContextoSistema;
class Transaction;

// The purchase order ("Pedido/Orçamento de Compras"): the header PC1 with its product lines
// PC2, service lines PC_SERVICOS, instalments PC3 and cost split PC4, the header's life cycle
// and rules, the totals, and the order list with its ticks (Lista).
//
// Every dataset stands on the stock database's transaction; each post and delete is committed
// at once and the dataset read again on the same row. A saved new order is read again by the
// key its insert returned, never by the generator's value, which another workstation may have
// moved meanwhile.
//
// The later steps plug in through hooks the window sets: the budget check run before a cost
// split share is saved, the print command and help. The supplier's web site opens through the
// program's address opener (AbreEnderecoNoSistema).
//
//   TCad_PC pc(dados);
//   pc.Cria();                                  // settings, rights, the newest order
//   pc.Incluir();
//   pc.PC1.fieldByName("CLIFOR").setValue(7);   // payment, freight and delivery follow
//   pc.PC1.fieldByName("TIPO").setValue("O-Orçamento");
//   pc.Gravar();
//   pc.PC2.append();
//   pc.PC2.fieldByName("NUMERO").setValue(12);
//   pc.PC2.post();
// The gross total of order `pedido` as its lines give it: each line's quantity times unit price,
// with the surcharge when there is one.
Decimal TotalBrutoPC(Transaction &tr, qint64 pedido, const Decimal &acrescimo);

class TCad_PC : public Documento, private SessaoDocumento {
    Q_OBJECT
public:
    explicit TCad_PC(TDados &dados, QObject *parent = nullptr);
    // On the running program's central data module (the screen opened from the menu).
    explicit TCad_PC(QObject *parent = nullptr);
    // The central data module the document works on, for the reports and tools beside it.
    TDados &Dados() const { return m_dados; }
    ~TCad_PC() override;

    Dataset PC1, PC2, PC3, PC4, PC_SERVICOS, Lista;

    // ---- settings (read at creation and activation; tests may set them after Cria())
    QString Programa = QStringLiteral("Pedido/Tomada de Preços");
    bool wOrcamento = false;
    bool wOrcamentoAnual = false;
    QString xNaoPermiteAFsemPrevisaoOBS;
    bool wSalvarGED = false;
    // The installation's commitment profile (company parameter PerfilEmpresa, upper-cased).
    QString PerfilEmpenho = QStringLiteral("PUBLICO");
    bool PerfilDeEmpenho = false;
    // The action rights "Não Pode Gravar A.F s/ Cotação" and "Não Criar A.F c/ Data Retroativa".
    bool NaoGravaSemCotacao = false;
    bool NaoCriaRetroativo = false;
    // The money format of the running stock (its CASADECIMAL places, else two).
    QString FormatoValor = QStringLiteral("#,##0.00");
    AcoesCadastro *Acoes = nullptr;

    // ---- hooks the window sets
    // Before a cost-split share is saved while budgets are controlled; it refuses by throwing.
    std::function<void(Dataset &share, Decimal valorAnterior)> verificaOrcamento;
    std::function<void()> imprimir;
    std::function<void(const QString &)> ajuda;

    void LeConfiguracao();
    void Cria();
    void Ativa();
    static QString FormatoDasCasas(int casas);

    // ---- header (TCad_PC.cpp)
    qint64 PedidoMostrado() const { return NumeroMostrado(); }
    // The document types of the order and of its quotation in the image bank.
    QStringList TiposDocumentos() const;
    bool MostraPedido(qint64 numero) { return Mostra(numero); }
    bool FornecedorEditavel() const;
    // The space bar in the supplier box: the supplier the shared supplier list stands on.
    void UltimoFornecedor();
    void SiteFornecedor();
    void ImportaUltimaCondicao();
    QString TextoAuditoria();
    void Auditoria();
    void Ajuda();

    // ---- navigation (TCad_PCNavegacao.cpp); 1 first, 2 previous, 3 next, 4 last
    int TentativasAnterior = 100;
    int TentativasProximo = 1000;
    // Its own steps: previous and next look within their windows of numbers (past them no order
    // is shown) and tell the ends as information.
    void Navega(int tag) override;
    void IrParaCotacao();

    // ---- lines, instalments, cost split and totals (TCad_PCItens.cpp)
    void ConverteDescontoPercentual();
    void ImportaCotacao();
    Decimal TotalBruto();
    void RecalculaTotalBruto();
    // "Descontos" or "Impostos" left: the net total the header will have.
    void RecalculaLiquido();
    // The net total shown: the database's, or while the header is written, the one it will have.
    Decimal LiquidoMostrado() const;
    void AplicaFrete();
    void OrdenaItens(const QString &campo);
    void AbreServicos(bool aberto);
    void AbreRateio(bool aberto);
    // The due date of a new instalment was left.
    void SaiDoVencimento();
    void ImportaParcelas();
    // The department's or the nature's lookup was asked for on the cost split.
    void PreparaConsultaRateio();
    QString NomeDepto(qint64 depto);
    std::pair<QString, QString> NomeEContaCustos(qint64 custos);

    // ---- order list (TCad_PCLista.cpp)
    enum class StatusLista { Todos, Bionexo, Outros };
    QDate ListaDe = QDate::currentDate();
    QDate ListaAte = QDate::currentDate();
    bool FiltraFornecedor = false;
    qint64 FornecedorFiltro = 0;
    bool FiltraCotacao = false;
    QString CotacoesFiltro;
    StatusLista StatusFiltro = StatusLista::Todos;
    Decimal TotalLista;
    // The quotation numbers of the filter box: whole numbers separated by commas; none when
    // the text holds anything else.
    static std::optional<QList<qint64>> CotacoesDoTexto(const QString &texto);
    // The suppliers by name (code, name), for the supplier filter's drop-down.
    QList<std::pair<qint64, QString>> Fornecedores() const;
    void AbreLista(bool aberto);
    void AtualizaLista();
    void AlternaMarca();
    void MarcaTodos();
    // Unticks the listed orders, or only those the logged user ticked: a refresh must not
    // take another buyer's ticks away before that buyer signs.
    void DesmarcaTodos(bool soDoUsuario = false);
    void AbreDaLista();
    void ImprimeDaLista();

    // ---- printing, e-mail and WhatsApp notice (TCad_PCImpressao.cpp)
    // The box "Direto p/ Impressora".
    bool DiretoImpressora = false;
    // The PDF the next print writes; set only while an e-mail is being sent.
    QString CaminhoAnexo;
    // Shows the printout in the preview or sends it to the printer; the window sets it.
    std::function<void(Report &relatorio, bool direto)> mostraRelatorio;
    // Refuses, by the installation's signature rule, an order that may not go out.
    void ExigeAssinaturas();
    // The print command: checks, signature pictures, then the document store (wSalvarGED), the
    // attachment file (CaminhoAnexo), or the printer or preview.
    void ImprimePedido();
    // "Enviar Autorização de Fornecimento via Email para Fornecedor".
    void EnviaEmailFornecedor();
    // The e-mail's lines for the user's name and phones, the company's data and notice.
    static QStringList CorpoEmail(const QString &nomeUsuario, const QString &telefone2, const QString &celular,
                                  const QString &razaoSocial, const QString &site, const QString &telefoneEmpresa);
    // "WhatsApp": the notice to the supplier's WhatsApp number.
    void EnviaWhatsApp();
    static QString TextoWhatsApp(const QString &apelido, qint64 numero, const QDate &data, const Decimal &liquido);

    // ---- signatures, budget quota and commitment link (TCad_PCAssinaturas.cpp)
    enum class Papel { Comprador, Controladoria, Superintendente };
    // The two-signature model (ModAssPedCompra "N"): buyer and superintendent only.
    bool DuasAssinaturas = false;
    // The signature dialog, preset to `autor`: the code of the user it confirmed, or none.
    std::function<std::optional<int>(int autor)> assinaturaPapel;
    // Brings the page "Parcelas" or "C.deCustos/N.O." of the tab "Pedido" to the front.
    std::function<void(const QString &pagina)> mostraPagina;
    // Shows the budget analysis, filled for the order; true when the commitment was made.
    std::function<bool(TAnaliseOrcamento &analise)> mostraAnalise;
    // Previews the commitment note.
    std::function<void(qint64 empenho)> mostraNotaEmpenho;
    void LeModeloAssinatura();
    QString TextoAssinatura(Papel papel) const;
    // Signs every order of the list the logged user ticked; an order already signed in the
    // role or without lines is left out and named.
    void Assina(Papel papel);
    void RetirarAssinatura();
    // The share fits in the budget still free for its nature, department and period.
    void VerificaCotaOrcamento(Dataset &share, Decimal valorAnterior);
    // "Gerar Empenho": the note of the order's commitment, or the pre-commitment step.
    void GerarEmpenho(bool daLista = false);
    // The budget analysis of the order; true when it was confirmed.
    bool PreEmpenho(bool daLista = false);
    void Reapresentar();
    TAnaliseOrcamento &Analise();
    // The status pictures: the order is committed; finance returned it.
    bool Empenhado() const;
    bool DevolvidoPeloFinanceiro() const;

signals:
    void totaisMudaram();
    void registroMudou();

private:
    Transaction &trFinanceiro() const;
    void abre(qint64 numero) override;
    void abre(const QString &condicao, const QVariantMap &params);
    // Without the quotation an order of purchase is not saved, where the right says so; the
    // hour is the save's.
    void antesDeGravar() override;
    void travaAssinado();
    void recusaItemSeAssinado();
    void validaFornecedor(Field &f);
    void prazoDeEntrega();
    void instalaCabecalho();
    void instalaItens();
    void instalaServicos();
    void instalaParcelas();
    void instalaRateio();
    void instalaLista();
    void aplicaFormatos();
    void depoisDeLinha(Dataset &d);
    void totalSegueAsLinhas();
    bool parcelaUnicaCobreLiquido();
    void parcelaSegueOsServicos();
    bool m_parcelaCobriaServicos = false;
    // The services' or the cost split's tab is the one shown: its list follows the header.
    bool m_servicosNaAba = false;
    bool m_rateioNaAba = false;
    std::optional<qint64> prazoEntrega(qint64 fornecedor) const;

    void validaEmpenho(Field &f);
    std::optional<qint64> empenhoDoPedido(qint64 numero) const;
    void mostraEmpenhoExistente(qint64 numero, qint64 empenho);

    bool m_descendente = false;
    TAnaliseOrcamento *m_analise = nullptr;
    Decimal m_valorAnteriorRateio;
};
