#pragma once

#include "data/Database.h"
#include "data/Dataset.h"
#include "data/Decimal.h"
#include "data/Query.h"
#include "reportkit/NomesFinanceiro.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class IniFile;
class TDados;
class TExterno;
class Transaction;

// "Importar Notas do Estoque": passes purchase invoices received into stock to the finance
// database as accounts-payable titles (CPR1 with its instalments CPR2 and apportionment CPR3),
// has the finance database validate each title and marks the entry as passed (ENTRA1
// IMPORTADA, LANCAFIN, DATAIMPORT). The entries come from this installation's stock database
// or, where the installation passes another one's invoices, from that installation's stock
// database through a connection of its own (the external stock database).
//
// The settings come from the company parameters and config.ini [importanotas] (`opcoes`, a
// string of the installation's option letters A, B, C; `site2`, `caminhosite1`,
// `caminhosite2` for option B); the external login only from config.ini [sgbd] `usuarioext`
// and `senhaext` (the password replaced by the company parameter `SenhaExterna` when the
// external-password flag is set).
//
// Needs the finance database: created without one it refuses (Recusa) and nothing opens.
// Kept by its window for the run.
class TImportaNotasEstoque : public QObject {
    Q_OBJECT
public:
    explicit TImportaNotasEstoque(TDados &dados, QObject *parent = nullptr);
    ~TImportaNotasEstoque() override;

    // ---- settings fixed at creation
    struct Opcoes {
        bool A = false, B = false, C = false;
        QString site2;                   // option B: the second site's code
        QString caminhoSite1, caminhoSite2; // option B: the two stock databases
        static Opcoes le(const IniFile *config);
    };
    const Opcoes &opcoes() const { return m_opcoes; }
    QString caminhoExterno() const { return m_caminhoExterno; }
    bool temExterno() const { return !m_caminhoExterno.isEmpty(); }
    QString deptoImportacao() const { return m_deptoImportacao; }

    // ---- datasets
    Dataset Entradas;     // the list (stock or external)
    Dataset Parcelas;     // instalments of the current entry (ENTRA3)
    Dataset rateio;       // apportionment rows of the current entry (ENTRA4)
    Dataset Distribuicao; // net line values by nature (this installation's stock)
    Dataset Estoque;      // the current entry's stock (this installation's stock)
    Dataset Estoques;     // every stock, for the filter's choice
    Dataset TImag;        // this installation's stored images of one owner

    // ---- filter ("Padrão" tab)
    enum class TipoData { EmissaoNF, Entrada, DataImportacao };
    enum class Status { Importados, NaoImportados, Todos };
    QDate De, Ate;
    TipoData tipoData = TipoData::EmissaoNF;
    Status status = Status::Todos;
    bool todosEstoques = true;
    int estoque = 0;
    bool todosFornecedores = true;
    int fornecedor = 0;

    // Window activation: the single-import flag on, the external connection bound, the lists
    // open, the filter applied.
    void FormActivate();
    void AplicaFiltroClick();
    // "Avanç.": entry numbers from `de` to `ate`, whole numbers only.
    void AplicaFiltroAvancadoClick(const QString &de, const QString &ate);
    // A click on the title of the column of `campo`.
    void OrdenaPor(const QString &campo);
    // "&Buscar": the first listed entry whose invoice number is `nf`.
    bool BuscarNF(const QString &nf);
    // Whether the nature grid shows instead of the apportionment grid.
    bool mostraNaturezas() const { return m_mostraNaturezas; }
    // The suppliers of the filter's choice (code, name), by name.
    std::vector<std::pair<int, QString>> fornecedores();

    // ---- import
    // "Exportar Lançamentos": the current entry. True when it ended normally.
    bool ExportarLancamentosClick();
    // "Exportar Tudo": every listed entry from the current one, stopping at the first failure.
    void ExportarTudoClick();
    bool importacaoUnica() const { return m_unica; }
    // Runs the finance check of a title; commits nothing.
    void ValidaCPR(const QString &numero);

    // ---- documents
    // The owner keys of the documents tab for the current entry ("EST1" + entry, "CONTACAO" +
    // quotation) and the transaction they are read on.
    QStringList chavesDocumentos() const;
    Transaction &transacaoImagens();
    void ImportarImagemClick();

    // The caption: the step in progress or "Importar Notas do Estoque".
    QString caption() const { return m_caption; }
    std::function<void()> mudou;

    TDados &dados() const { return m_dados; }
    TExterno &externo();
    // The transaction of the list (the external one when configured).
    Transaction &transacaoEstoque();

    static QString linhaFiltro(TipoData tipo, bool todosFornecedores);
    static QString linhaStatus(Status s);

private:
    struct Parcela {
        QDateTime vencimento;
        Decimal valor;
    };
    struct Rateio {
        qint64 custos = 0, depto = 0;
        Decimal valor;
    };

    void criaDatasets();
    void configuraExterno();
    void abreListas();
    void reabreLista(const QVariant &numero);
    // The filter of the tab last applied ("Padrão" or the range of "Avanç.").
    void reaplicaFiltro();
    void setCaption(const QString &texto);
    bool importaAtual();
    void avisaInterrupcao(const QVariant &entrada, size_t restantes);
    void marcaEntrada(const QVariant &numero, const QVariant &titulo);
    int fornecedorDoTitulo();
    qint64 departamentoImportacao();
    void checaNatureza(qint64 custos);
    void checaDepartamento(qint64 depto);
    void rateioPorNatureza(int titulo, const Parcela &p, qint64 indiceCpr2, const QVariant &numero);
    void rateioPorLinhas(int titulo, const Parcela &p, int k, qint64 indiceCpr2, const QVariant &numero,
                         const std::vector<Rateio> &linhas);
    void substituiPorRateioDaEntrada(int titulo, const std::vector<Parcela> &parcelas,
                                     const std::vector<Rateio> &linhas);
    void gravaCPR3(int titulo, const QDateTime &vencimento, qint64 depto, qint64 custos, const Decimal &valor,
                   qint64 indiceCpr2);
    void cancelaPendentes();
    QVariant valorAtual(const char *campo) const;
    QString parametroEmpresa(const char *nome) const;

    TDados &m_dados;
    Opcoes m_opcoes;
    QString m_caminhoExterno;
    QString m_senhaExternaFlag;
    QString m_deptoImportacao;
    QString m_soImpComCCusto, m_soImpComParcelas;
    bool m_unica = true;
    bool m_mostraNaturezas = false;
    bool m_externoLigado = false;
    bool m_avancado = false;
    qint64 m_numero1 = 0, m_numero2 = 0;
    QString m_caption;
    std::unique_ptr<TExterno> m_externo;
    std::unique_ptr<Query> m_cotacao;
    NomesFinanceiro m_nomes;
};
