#pragma once

#include "data/Decimal.h"
#include "report/ReportDocument.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

class TCad_Pedido;
class TDados;
class Transaction;

// The finance cost account a product's CONTAS text names, when the finance database has it;
// nothing for text that is no key or an account that is not there (or no finance database).
std::optional<qint64> ContaDeCusto(TDados &dados, const QString &contas);

// The generation of supply authorisations ("A.F.", purchase orders of type "P-Pedido") from the
// quotation a TCad_Pedido shows: the button "Gerar Pedidos (A.F.)" for the whole quotation and
// its service lines, and the line grid's two pop-up commands for the marked lines and for the
// selected line's product. One order header per run of consecutive lines of a supplier, with its
// lines (PC2), its cost split by department and cost account (PC4) and, from the button, a first
// instalment (PC3) and the service lines (PC_SERVICOS).
//
// Each command is one unit of work on the stock database: it is committed once at its end, or
// rolled back whole when anything fails, so a failure midway leaves no order behind. Lines are
// attached to the key the header's insert returned, never to the generator's value, which another
// workstation may have moved meanwhile. Every command needs the action right "Gerar Pedidos de
// Compras".
//
// Lives as long as the quotation screen's logic (it is made its child).
//
//   auto *af = new GeracaoAF(cotacao, dados);
//   af->GerarPedidos();
class GeracaoAF : public QObject {
    Q_OBJECT
public:
    GeracaoAF(TCad_Pedido &cotacao, TDados &dados);

    void GerarPedidos();
    // "Fecha AF somente para itens marcados"
    void FechaAFItensMarcados();
    // "Fechar AF somente para o Item"
    void FecharAFItem();

    // Installation option "map archived after generation": after "Gerar Pedidos" the quotation
    // map goes into the quotation's documents. The screen says how the service map is shown.
    std::function<void(ReportDocument documento, bool imprimir)> SaidaMapa;
    // Produces the archived map of a quotation; the image-bank map by default.
    std::function<void(qint64 cotacao)> ArquivaMapa;

private:
    struct Linha {
        qint64 fornecedor = 0;
        qint64 produto = 0;
        Decimal autorizado, valor;
        QVariant marca, entrega, depto, medida;
        QString contas;
    };
    enum class Comando { Botao, Popup };

    void exigeDireito() const;
    // Reads the line list of the query `sql` (its columns as lineSelect() names them).
    std::vector<Linha> leLinhas(const QString &condicao, const QString &ordem, const QVariantMap &params);
    std::vector<Linha> leLinhasDaGrade();
    // Walks the list; false when a line without supplier was met.
    bool percorre(const std::vector<Linha> &linhas, Comando comando);
    // Whether the supplier's lines of this command may make an order: asked once per supplier
    // and command when the quotation already has an order of the supplier.
    bool confirmaSeExiste(qint64 fornecedor);
    qint64 novoCabecalho(qint64 fornecedor, const QString &natureza, const QVariant &observacao, Decimal *total);
    void geraServicos();
    // The closing box of a command: the orders it made, or that it made none.
    void informaGerados(const QString &sucesso) const;
    void fechaCotacao();
    std::optional<qint64> contaDeCusto(const QString &contas);
    QVariant fator(const QVariant &medida);
    QString naturezaBotao() const;
    QString naturezaPopup() const;
    // Locks the quotation's header for the rest of the unit; refuses when another workstation
    // holds it.
    void reivindicaCotacao();
    // Runs `corpo` as one unit of work, the quotation claimed first; the quotation is read again
    // when it fails.
    void executa(const std::function<void()> &corpo);

    TCad_Pedido &m_cot;
    TDados &m_dados;
    Transaction &m_tr;
    qint64 m_numero = 0;
    int m_usuario = 0;
    QHash<QString, std::optional<qint64>> m_contas;
    // Per supplier, the user's answer to the existing-order question in this command.
    QHash<qint64, bool> m_decisoes;
    // Per supplier, the first order this command made; every order it made, in order.
    QHash<qint64, qint64> m_pedidoDoFornecedor;
    QList<qint64> m_gerados;
    // The orders this command gave their one instalment, of the products' value.
    QSet<qint64> m_comParcela;
    QHash<int, QVariant> m_fatores;
};
