#pragma once

#include "core/HttpCliente.h"
#include "data/Dataset.h"
#include "data/Transaction.h"
#include "ui/AcoesCadastro.h"
#include "ui/NavegacaoChave.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

class Database;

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
    ~TCadastro_CliFor() override;

    static constexpr const char *Programa = "Cadastro de Clientes/Fornecedores";

    Dataset Fornec;
    // The finance copy of the partner shown (finance database, own transaction).
    Dataset FornecFin;
    AcoesCadastro Acoes;
    NavegacaoChave Navegacao;
    ServicosCliFor Servicos;
    HttpCliente Http;
    // Longest wait of the postal-code look-up, made as the user leaves the box.
    static constexpr int TempoConsultaCepMs = 3000;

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
    // Page shown by the window (0 "Geral-F7", 1 "Dados Complementares-F8", 6 "Contratos").
    int PaginaAtual = 0;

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
    bool ConsultandoCep() const { return m_consultasCep > 0; }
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

signals:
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
    bool abreCondicao(const QString &condicao, const QVariantMap &valores = {});
    bool buscaTexto(const QString &prompt, const QString &coluna, bool restauraAnterior);
    void ultimo();
    bool duplicadoCnpj(const QString &cnpj, bool cancelaInsercao);
    void preencheDaReceita(const QByteArray &resposta, bool novo);
    bool atualizaDaReceita(const QString &cnpj);
    void criaConta(ContaAlvo alvo, const QString &pai);
    QString parametro(const QString &nome) const;
    QString usuario() const;
    Transaction *transContabil();

    Transaction &m_trZelva;
    Database *m_financeiro;
    Database *m_contabil;
    std::unique_ptr<Transaction> m_trFin;
    std::unique_ptr<Transaction> m_trContabil;
    qint64 m_chaveReservada = 0;
    // Set while the program itself writes the postal code (tax-number fill) or an account it
    // has just read or made: their field look-ups are not run again.
    bool m_escritaDoPrograma = false;
    void aplicaCep(quint64 pedido, const QString &cep, const QVariantList &antes, const HttpCliente::Resposta &r);
    quint64 m_pedidoCep = 0;
    int m_consultasCep = 0;
};
