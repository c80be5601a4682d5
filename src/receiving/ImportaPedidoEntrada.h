#pragma once

#include "data/Dataset.h"
#include "receiving/LinhasEntrada.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>

class Transaction;

// An entry received against a purchase order: the order the header names is read and checked
// (signatures, earlier receipts, programmed deliveries), the header takes its supplier and
// terms, its lines come back as the values each entry line gets, and its instalments,
// services and cost split are copied in one unit of work. Also the side pages' lists of the
// orders still waiting for an entry. It writes the header being typed, the lines through the
// entry's lines (LinhasEntrada, their own saving and rules) and the detail rows; the screen
// saves the header and shows the entry again. Lives as long as the screen whose datasets'
// parent `dono` is.
//
//   ImportaPedidoEntrada pedidos(tr, entrada.Entra1, {numero, focaCampo, escolhe}, &entrada);
//   if (const auto pedido = pedidos.PedidoDoCabecalho(soComPedido)) {
//       pedidos.preencheCabecalho(*pedido);
//       ... save the header ...
//       pedidos.copiaLinhas(pedido->numero, pedido->programacao, entrada.Linhas);
//       pedidos.copiaDetalhes(pedido->numero, entrada, recebimento);
//   }
class ImportaPedidoEntrada {
public:
    // What the import asks of the screen: the entry shown (or the number a new one expects),
    // the focus on a header field, and a lookup's chosen key ("CCUSTO"), nothing when none.
    struct Tela {
        std::function<qint64()> numero;
        std::function<void(const QString &campo)> focaCampo;
        std::function<std::optional<QVariant>(const QString &tipo)> escolhe;
    };

    ImportaPedidoEntrada(Transaction &tr, Dataset &cabecalho, Tela tela, QObject *dono);
    ImportaPedidoEntrada(const ImportaPedidoEntrada &) = delete;
    ImportaPedidoEntrada &operator=(const ImportaPedidoEntrada &) = delete;

    // ---------------------------------------------------------------- the order of a new entry
    struct Pedido {
        qint64 numero = 0;
        QVariantMap colunas; // PC1's, with the supplier's NOME, HTML, EMAIL and CGC
        // Programmed deliveries: only the lines due on this date come in.
        QDate programacao;
        QVariant valor(const char *coluna) const { return colunas.value(QString::fromLatin1(coluna)); }
    };
    // The order typed into the header being inserted, checked; nullopt when there is none to
    // take (no insert, no order). `soComPedido` "S": an order already received from the
    // supplier comes again as a partial delivery, under an invoice number of its own.
    std::optional<Pedido> PedidoDoCabecalho(const QString &soComPedido);
    // The header takes the order's supplier, terms and cost centre (the lookup's when the
    // order has none; none chosen: SilentAbort).
    void preencheCabecalho(const Pedido &pedido);
    // The entry line of each order line (only those due on `programacao` when valid); under
    // `conferencia` the received quantity starts at zero, to be counted.
    QList<LinhasEntrada::Copiada> linhas(qint64 pedido, const QDate &programacao, bool conferencia) const;
    // Those lines written into the entry through `linhas` (its conference option decides the
    // received quantity); a refusal keeps the lines written before it.
    void copiaLinhas(qint64 pedido, const QDate &programacao, LinhasEntrada &linhas) const;
    // The order's instalments, services (those that can be) and cost split into the entry, all
    // in one unit of work; the order's cost split is marked received on `recebimento`.
    void copiaDetalhes(qint64 pedido, qint64 entrada, const QDate &recebimento);
    // A second order for the saved header: refused for missing signatures or when the supplier
    // already had it received; false when there is no such order.
    bool SegundoPedido(qint64 pedido) const;

    // ---------------------------------------------------------------- the side pages' lists
    // Page "Lista Pedidos": orders of the period that no entry took yet, optionally of one
    // supplier or only those with a commitment, ordered by ListaPedidosOrdem; the lines of the
    // order the list stands on below it.
    Dataset ListaPC;
    Dataset ListaPCItens;
    std::optional<qint64> ListaPedidosFornecedor;
    bool ListaPedidosSomenteEmpenho = false;
    QString ListaPedidosOrdem;
    void ListaPCBeforeOpen(const QDate &inicio, const QDate &fim);
    void ListaPCAfterOpen();
    // The column a title click orders the list by; other columns leave it as it is.
    void ListaPCTituloClick(const QString &coluna, const QDate &inicio, const QDate &fim);
    // The suppliers the list's filter offers (code, name), in name order.
    QList<QPair<qint64, QString>> FornecedoresListaPedidos() const;
    // Page "Pedidos Pendêntes": orders of the last 180 days without entry, newest first; a
    // title flips the direction and orders by its column.
    Dataset PedidosPendentes;
    bool PedidosPendentesDescendente = true;
    void PedidosPendentesTituloClick(const QString &coluna);

private:
    void montaListas(QObject *dono);

    Transaction &m_tr;
    Dataset &m_cabecalho;
    Tela m_tela;
};
