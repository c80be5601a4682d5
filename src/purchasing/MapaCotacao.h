#pragma once

#include "data/Decimal.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <array>
#include <vector>

class Transaction;

// The contents of one page set of a quotation's price map, read from the stock database and
// computed before any layout: the seven supplier slots of the set, one line per item with the
// unit price each slot's supplier quoted for it, and the quoted and won totals per slot. The
// map report (TListaTP) prints it; tests and the benchmark read it directly.
//
// Suppliers are numbered by ascending code among the quotation's quotes (product quotes only
// for the first set's slots, every quote for the others); a set takes seven of them from its
// first position on. Per item and supplier only the newest quote counts (latest DATA, then the
// latest row), so a supplier that quoted twice shows and totals one price. A supplier without a
// name keeps its slot, headed by its code.
//
//   MapaCotacao mapa(MapaCotacao::Conjunto::ListaTP1, zelva);
//   mapa.prepara(numero, nomeCompleto, QDate::currentDate());
//   mapa.Slots[0].titulo; mapa.Itens[0].precos[0]; mapa.TotalGeral;
class MapaCotacao {
public:
    // The page sets of a map: suppliers 1-7, 8-14, 15-21 and 22-28 of the product quotes, and
    // the service lines' map (its first seven suppliers).
    enum class Conjunto { ListaTP, ListaTP1, ListaTP2, ListaTP3, ListaTPServ };
    static constexpr int Colunas = 7;

    struct Slot {
        QVariant fornecedor; // null: an empty slot
        QString titulo;
        Decimal cotado, ganho;
    };
    struct Item {
        int numero = 0; // running line number
        QVariant codigo; // product code (service line key on the service map)
        QVariant qtde, qtdeAutoriz;
        QVariant ultCompra; // PRECOULTCOMPRA (null on the service map)
        QVariant consumo; // monthly average of the last 90 days; null without the column
        QString descricao;
        QVariant fornecedor; // the item's chosen supplier
        Decimal base; // what a unit price is multiplied by: authorised quantity, service quantity
        std::array<QVariant, Colunas> precos; // null: no quote in that slot
        std::array<bool, Colunas> ganhou{};
    };

    MapaCotacao(Conjunto conjunto, Transaction &zelva);

    Conjunto conjunto() const { return m_conjunto; }
    bool servicos() const { return m_conjunto == Conjunto::ListaTPServ; }
    // Suppliers skipped before the set's first slot (0, 7, 14, 21).
    int primeiro() const;
    // "ListaTP", "ListaTP1", ...: the identifier the footer prints.
    QString identificador() const;
    // The set prints the consumption column; the quotation's free-text reason (the date heads
    // every set).
    bool temConsumo() const;
    bool temDataEMotivo() const;

    // Reads everything for quotation `numero` as of `hoje` (the consumption period ends then).
    // Database errors propagate, except a failing consumption query on the first set, which
    // leaves the column empty.
    void prepara(qint64 numero, bool nomeCompleto, const QDate &hoje);

    // Number of distinct suppliers among all quotes of a quotation (every kind).
    static int fornecedoresDaCotacao(Transaction &zelva, qint64 numero);
    // The product sets a quotation of `fornecedores` suppliers produces: 1 to 4.
    static int conjuntosNecessarios(int fornecedores);

    // ---- what prepara() read
    qint64 Numero = 0;
    QDate Data;
    QString CentroCusto, MotivoCompra, Motivo;
    std::array<Slot, Colunas> Slots;
    std::vector<Item> Itens;
    Decimal TotalGeral;

private:
    void leCabecalho();
    void leFornecedores();
    void leItens(bool nomeCompleto);
    void leCotacoes();
    void leConsumo(const QDate &hoje);
    int slotDe(const QVariant &fornecedor) const;

    Conjunto m_conjunto;
    Transaction &m_zelva;
};
