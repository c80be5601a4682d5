#pragma once

#include "data/Dataset.h"
#include "data/Decimal.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class ContextoSistema;
class TDados;
class Transaction;

// The items of the stock adjustment shown (AJUSTEITEM) with their lot lines (AJUSTELOTEVAL):
// the item list and its condition and ordering lines, the counter view with the statements a
// counter's rows go through, the product check every writer of items passes (typed, picked,
// from a kit, imported), the counts that set the quantity, the count dialog and the manager's
// first-count shortcut, and the bulk inclusion of a class and group of the running stock.
//
// It belongs to the adjustment screen (TCad_Ajuste), which tells it the header shown through
// `Cabecalho` and opens it after every move; the guards of the screen (a concluded adjustment
// changes no more) sit on both datasets.
//
//   ItensAjuste itens(dados, ajuste.Ajuste);
//   itens.Abre(12, /*ordem do contador*/ 0);
//   itens.IncluiItem(4711, Decimal(1));        // the check, the balance, the post, the commit
//   itens.DefineContagem(1, Decimal(7));       // the first count, and the quantity with it
class ItensAjuste : public QObject {
    Q_OBJECT
public:
    ItensAjuste(TDados &dados, Dataset &cabecalho, QObject *parent = nullptr);
    ~ItensAjuste() override;

    Dataset AjusteItem;
    Dataset AjusteLote;

    // ---- settings the screen gives from the running stock
    int Estoque = 0;
    // ESTOQUE.RASTROMANUAL and CASADECIMAL of the running stock.
    QString RastroManual;
    QString CasaDecimal;
    // Display format of "Ajuste Necessário": "0", or "0." and one "#" per decimal place.
    static QString FormatoAjusteNecessario(const QString &casaDecimal);

    // Runs before an item is added: the screen saves a header still being written, so the item
    // has an adjustment to belong to.
    std::function<void()> AntesDeIncluir;

    // ---- the list
    // Opens the items of adjustment `numero` for a user of counter rank `ordem` (0: none).
    void Abre(qint64 numero, int ordem);
    void Fecha();
    qint64 Numero() const { return m_numero; }
    int Ordem() const { return m_ordem; }
    // The columns a save of an item is judged on against a change made elsewhere since it was
    // read: for a counter his own count, the only one his list reads and his write touches (the
    // procedure keeps the others and the quantity); empty, every column, for anybody else.
    QStringList ColunasGravadas() const;
    // The condition line of a plain list (the comparison and quantity filters); a counter's
    // list shows every item whatever is chosen. Reopens the list.
    void DefineCondicao(const QString &condicao);
    QString Condicao() const { return m_condicao; }
    // The comparison filter "Filtro:" by its index (ContagemAjuste::FiltrosComparacao()).
    void FiltraComparacao(int indice);
    // The quantity filter "Filtro Quantidade:" by its index (ContagemAjuste::FiltrosQuantidade()).
    void FiltraQuantidade(int indice);
    // A click on column `campo`'s title: the list sorted by it, ascending, from now on; a
    // column without a source leaves the order alone. Reopens the list.
    void Ordena(const QString &campo);
    QString OrdemSql() const { return m_ordemSql; }

    // ---- items
    // Whether adjustment `numero` already has an item of `produto`, whatever the list shows
    // and whoever counted it: a filtered list hides items.
    bool JaIncluso(qint64 numero, qint64 produto) const;
    // Appends an item with `produto` and `quantidade` and posts it; a refusal leaves the
    // line cancelled and is thrown on.
    void IncluiItem(qint64 produto, Decimal quantidade);
    // The kit's products `vezes` times (1 to 255; 0 adds nothing), each with its kit
    // quantity; the first refused product (a repeat, at the latest) ends it.
    void IncluiKit(int kit, int vezes);
    struct ItemKit {
        qint64 produto = 0;
        Decimal quantidade;
    };
    QList<ItemKit> ItensDoKit(int kit) const;
    // Leaving the item grid: a line being written that has a product and a quantity is saved.
    void SaiDaGrade();
    // "Buscar": the first item of product `codigo` in the list.
    bool Busca(qint64 codigo);

    // Quantity minus book balance of the current item: what processing posts, whatever the
    // stock shows on screen.
    Decimal AjusteNecessario() const;

    // ---- counts
    // Sets count `ordem` (1 to 3) of the current item, which then sets the quantity by the
    // counts; the item is put in edit when browsing, and not saved.
    void DefineContagem(int ordem, std::optional<Decimal> valor);
    // The count the user keeps: his own rank's when he counts this adjustment (the only count
    // his writes carry), the first count for anybody else; and its column.
    int OrdemDaContagem() const;
    QString ColunaDaContagem() const;
    // The count dialog's "Guardar Quantidade": `texto` (decimal comma) as that count of the
    // current item, saved. A text that is no number is refused and nothing is saved.
    void GuardaContagem(const QString &texto);
    // The manager's shortcut: for every item whose second and third counts agree with each
    // other and not with the first, asks and copies the second into the first.
    int AjustaPrimeiraContagem();

    // ---- bulk inclusion ("Inclusão automática")
    // Adds to adjustment `numero` the products of class `classe` and group `grupo` of the
    // running stock: those with entries (`negativos` false: and a last purchase price), or
    // those with a balance below zero. Refused products are told and skipped; the first one
    // already in the adjustment is told and ends the inclusion. The rows are written in one
    // statement and committed once. Returns how many were added.
    int IncluiDaSelecao(qint64 numero, int classe, int grupo, bool negativos);

    // ---- lot lines
    // The lot picker's answer for the current lot line (a blank lot or an invalid expiry
    // leaves that column alone).
    void EscolheLote(const QString &lote, const QDate &validade);
    // Whether the picker may be offered: the line has a product.
    bool PodeEscolherLote() const;
    QString NomeProdutoAtual() const;

private:
    void instalaItens();
    void instalaLotes();
    void montaSelect();
    void validaProduto(Field &f);
    void contagemMudou(int ordem);
    void reabre(qint64 codigo);
    int usuario() const;
    Transaction &trZelva() const;

    TDados &m_dados;
    ContextoSistema &m_ctx;
    Dataset &m_cabecalho;
    qint64 m_numero = 0;
    int m_ordem = 0;
    QString m_condicao;
    QString m_ordemSql = QStringLiteral("ORDER BY AJUSTEITEM.SEQUENCIA");
    bool m_definindoQuantidade = false;
    bool m_reabrindo = false;
};
