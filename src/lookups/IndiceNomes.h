#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class Dataset;
class Transaction;

// The in-memory name index that serves the lookups' contains searches ("Busca Parcial", a
// leading "%"), which no Firebird index serves: per database and table, the key and the
// upper-cased, accent-stripped name of every row, in the order the lookup lists them.
//
// It answers with candidate keys only: every row whose name the lookup's LIKE would match is
// among them (the folding maps each character to one, so a match survives it), and the lookup
// runs its own statement on those keys, so the rows, columns, filters and order it lists stay
// exactly those of its SQL. Rows deleted since the load are harmless extra candidates.
//
// Loaded on the first search; before each search it reads the rows a table's trigger logged
// for transactions that may have committed since its last look (from the oldest transaction
// then active), so a row written on any workstation is found on the next keystroke. The log
// table missing (an older database) or a transaction that does not read committed rows makes
// it decline, and the lookup searches by SQL as before.
//
// Shared by the lookups of one table in one database; freed when the last of them has let go
// of it for `TempoOcioso`. About 5 MB per 100,000 rows of 30-character names.
//
//   auto indice = IndiceNomes::de(tr, IndiceNomes::Produtos());
//   if (auto chaves = indice->candidatas(tr, "%DIPI%500%"))
//       ... // the lookup's statement AND P.NUMERO IN (first keys)
class IndiceNomes {
public:
    // What is indexed: the table, its integer key, the searched text (a column, or columns
    // joined by "||" as the lookup's statement joins them), the order of the list and the log
    // table (key, TRANSACAO) its trigger writes. A lookup that searches several columns at
    // once names the others in `outros`: their texts follow the first one's, so only patterns
    // that begin and end with "%" are answered then.
    struct Tabela {
        QString tabela;
        QString chave;
        QString texto;
        QString ordem;
        QString registro;
        QStringList outros{};
    };
    static const Tabela &Produtos();
    static const Tabela &MatMed();
    // The billing side's services (name, alias and mnemonic), professionals and health plans.
    static const Tabela &Servicos();
    static const Tabela &Medicos();
    static const Tabela &Convenios();
    // The Brasíndice drug price guide, searched by item and presentation joined.
    static const Tabela &Brasindice();

    static constexpr int TempoOcioso = 10 * 60 * 1000; // ms

    // The index of `tabela` in the database of `tr`; the caller holds it while its lookup is
    // open (releasing it starts the idle time).
    static std::shared_ptr<IndiceNomes> de(Transaction &tr, const Tabela &tabela);

    // The keys, in list order, of the rows whose name may match `padrao`, the value the
    // lookup binds to "UPPER(name) LIKE UPPER(:BUSCA)" (for a table of several columns: to
    // any of them); nothing when the index cannot answer.
    std::optional<std::vector<qint64>> candidatas(Transaction &tr, const QString &padrao);

    // The text as the index keeps it: upper case, accents stripped, one byte per character
    // (characters outside Latin-1 become 0x01). "%" and "_" stay, as LIKE's wildcards.
    static std::string dobra(const QString &texto);
    // LIKE with "%" and "_", no escape, on folded texts.
    static bool casa(const char *texto, size_t tamanho, const std::string &padrao);

    qsizetype linhas() const { return qsizetype(m_linhas.size()); }
    // Bytes the index holds (rows and texts).
    size_t memoria() const;

    explicit IndiceNomes(const Tabela &tabela);
    ~IndiceNomes();

    // The registry's bookkeeping: how many lookups hold it and since when none does.
    int usuarios = 0;
    qint64 soltoEm = 0;

private:
    struct Linha {
        qint64 chave;
        quint32 inicio;
        quint32 tamanho;
    };
    bool atualiza(Transaction &tr);
    void carrega(Transaction &tr);
    struct Mudanca {
        qint64 chave;
        QString nome;
        // Written by the reading transaction itself, not yet committed: the name joins the
        // row's old one instead of replacing it (a rollback would bring the old one back).
        bool acrescenta;
    };
    void aplica(const std::vector<Mudanca> &mudancas);
    void compacta();

    Tabela m_tabela;
    bool m_carregado = false;
    bool m_recusado = false;
    qint64 m_desde = 0;
    // Transactions at or after m_desde whose rows were read whole (seen committed by an
    // earlier look), left out of the next looks; and those seen by the last look only.
    std::set<qint64> m_lidas;
    std::set<qint64> m_vistasAgora;
    bool m_repetidas = false;
    QDateTime m_criacao;
    std::vector<Linha> m_linhas;
    std::string m_textos;
    size_t m_lixo = 0;
};

// Lists a page from the candidates: `abre` runs the lookup's statement restricted to the
// keys it gets (a list of integers for "IN (...)") and answers how many rows it listed, up to
// `pagina`. In the index's order, the first keys go first and more are sent while the page is
// short (the filters dropped some); in another order all go at once. False when that would
// need more keys than one statement takes: the lookup searches by SQL alone then.
bool PaginaPorChaves(const std::vector<qint64> &chaves, int pagina, bool ordemDoIndice,
                     const std::function<int(const QString &lista)> &abre);

// A contains search to be listed from the name index: the value bound to the lookup's LIKE,
// the line of its statement that holds the search condition, that line as the search built
// it, the key column (as the statement names it) the line is narrowed by, the rows the list
// shows of a search (its "FIRST n"; 0: every row) and whether it lists them in the index's
// order (only then can the first keys go first).
struct BuscaNoIndice {
    QString padrao;
    int linha = 0;
    QString condicao;
    QString colunaChave;
    int pagina = 0;
    bool ordemDoIndice = false;
};

// A lookup's hold on an index: the registry frees an index left unheld for its idle time.
class UsoIndiceNomes {
public:
    UsoIndiceNomes() = default;
    ~UsoIndiceNomes() { solta(); }
    UsoIndiceNomes(const UsoIndiceNomes &) = delete;
    UsoIndiceNomes &operator=(const UsoIndiceNomes &) = delete;

    IndiceNomes *obtem(Transaction &tr, const IndiceNomes::Tabela &tabela);
    void solta();

    // Lists the search from the index of `tabela` in the database of `ds`: the search line
    // narrowed to the candidate keys (PaginaPorChaves), `abre` reopening `ds` with the lookup's
    // bound values each time. False when the index cannot answer, the line left as the search
    // built it: the lookup then runs its statement as it stands.
    //
    //   if (!m_indice.lista(Query1, IndiceNomes::Medicos(), {valor, 5, linha, "M.A_MEDICOS", 9, true},
    //                       [&] { abre(); }))
    //       abre();
    bool lista(Dataset &ds, const IndiceNomes::Tabela &tabela, const BuscaNoIndice &busca,
               const std::function<void()> &abre);

private:
    std::shared_ptr<IndiceNomes> m_indice;
};
