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
#include <QVariantMap>

#include <functional>
#include <optional>

class TDados;
class ContextoSistema;
class Transaction;

// The budget commitment ("Empenho") of the finance database: the header EMPENHO with its
// expense-account lines EMPENHO2, the list of commitments (one and the same header dataset,
// narrowed by the list's filters), the status workflow and the three signatures.
//
// Users whose parameter AssinarEmpenho is "S" see every commitment and sign; the others see
// only the commitments they created. Every post and delete is committed at once.
//
// No menu item opens the screen: the commitment generation creates it, or a caller opens it
// on one commitment through TEmpenhoWindow::abre().
//
//   TEmpenho e(dados);
//   e.Cria();                        // settings, the newest commitment
//   e.Incluir();
//   e.Empenho.fieldByName("FORNECEDOR").setValue(7);
//   ...
//   e.Gravar();                      // read again by the key the insert returned
class TEmpenho : public Documento, private SessaoDocumento {
    Q_OBJECT
public:
    explicit TEmpenho(TDados &dados, QObject *parent = nullptr);
    // On the running program's central data module (the screen opened from the menu).
    explicit TEmpenho(QObject *parent = nullptr);
    // The central data module the document works on, for the reports and tools beside it.
    TDados &Dados() const { return m_dados; }
    ~TEmpenho() override;

    Dataset Empenho, Empenho2;

    // ---- state
    bool AssinaEmpenho = false;
    // "S" only while "Empenho Devolvido" and "Empenho em Conformidade" save their change.
    QString Statusatual = QStringLiteral("N");
    AcoesCadastro::Direitos Direitos;
    // The list's context menu and the history of a return: include, edit and delete granted.
    bool PodeMudarStatus() const;

    // ---- hooks the window sets
    // The signature dialog, preset to `autor`: the code of the user it confirmed, or none.
    std::function<std::optional<int>(int autor)> AssinaturaPapel;

    void Cria();
    static QString NomeStatus(const QString &codigo);
    // The budget years offered: from the company's minimum date's year to this year plus 2.
    QList<int> Exercicios() const;

    // ---- header
    qint64 EmpenhoMostrado() const { return NumeroMostrado(); }
    bool MostraEmpenho(qint64 id) { return Mostra(id); }
    QString TextoAuditoria();
    void Auditoria();

    // ---- navigation (TEmpenhoNavegacao.cpp); 1 first, 2 previous, 3 next, 4 last
    static constexpr int Janela = 500;
    // A number not found (or not the user's) is told and the commitment shown stays.
    void IrParaCodigo() override;

    // ---- documents and status workflow (TEmpenhoStatus.cpp)
    // The image-bank keys of the commitment, its quotation and its purchase order.
    QStringList TiposDocumentos() const;
    int Documentos() const;
    void ColocarEmAnalise();
    void EmVerificacao();
    void EmpenhoDevolvido();
    void EmpenhoEmConformidade();

    // ---- list, ticks and signatures (TEmpenhoLista.cpp)
    enum class Papel { Contador, Tesoureiro, Presidente };
    static constexpr int StatusTodos = 5;
    QDate De = QDate::currentDate();
    QDate Ate = QDate::currentDate();
    bool FiltraFornecedor = false;
    qint64 FornecedorFiltro = 0;
    bool FiltraDepto = false;
    qint64 DeptoFiltro = 0;
    QString ContratoFiltro;
    // 0 "Aberto" to 4 "Em Conformidade", StatusTodos "Todos".
    int StatusFiltro = 0;
    void Intervalo(int indice);
    void AtualizaLista();
    // The list's condition line and its parameters; the printed list leaves the status out.
    QString CondicaoLista(bool comStatus, QVariantMap &params) const;
    // The printed list's whole condition: the base one and the list's, without the status.
    QString CondicaoImpressao(QVariantMap &params) const;
    void AlternaSelecao();
    bool PodeAssinar(Papel papel) const;
    void Assina(Papel papel);

    // ---- budget-line check (TEmpenhoOrcamento.cpp)
    // What is left of the year's budget of an expense account: the budget analysis shows it
    // before and after an order and the commitment line stores it, so both read it here.
    struct SaldoOrcamento {
        Decimal orcamento, suplementacao, empenhado, aPagar, executado;
        Decimal saldo() const { return orcamento + suplementacao - empenhado - aPagar - executado; }
    };
    static SaldoOrcamento SaldoDaConta(Transaction &financeiro, qint64 custos, int ano);
    SaldoOrcamento SaldoDaConta(qint64 custos, int ano) const;
    // Before a line is saved: its balances before and after it, or a warning when the budget
    // left is short. The line is saved either way.
    bool VerificaSaldoOrcamento(qint64 Custos, int Ano, qint64 Linha, Decimal Valor);

signals:
    void registroMudou();

private:
    Transaction &trFinanceiro() const;
    QString condicaoBase() const;
    void abre(qint64 id) override;
    void abre(const QString &condicao, const QVariantMap &params);
    // The commitments the user may see (all, for one who signs them), the window before and
    // the end warnings.
    NavegacaoDocumento navegacao() override;
    std::optional<qint64> umNumero(const QString &sql, const QVariantMap &params = {}) const;
    void instalaCabecalho();
    void instalaLinhas();
    void calculaCabecalho(Dataset &d);
    bool assinado() const;
    void guardaEdicao();
    // The audit columns of a new row, or with `alteracao` of a changed one.
    void carimba(Dataset &d, bool alteracao);
    // Edits the current header, applies `altera` and saves; a refusal cancels the edit.
    // `marcaOuAssina` lets a tick or a signature through the lock of a signed commitment.
    void gravaAlteracao(const std::function<void()> &altera, bool marcaOuAssina = false);
    void guardaStatus();
    void mudaStatus(const QString &novo, const std::function<void()> &antes = {});

    // Set while a signature fills an empty role column or a row is ticked for it: the only
    // changes a signed commitment takes.
    bool m_assinando = false;
    bool m_inserindo = false;
};
