#pragma once

#include <QObject>
#include <QStringList>

class Query;
class Transaction;

// The lot traceability search ("Busca por Lote"): for a traceability code printed on an
// entry label ("R" + the entry line's sequence), or for a product and lot typed by hand, lists
// stock by stock the entries that brought the lot in, the exits that took it out with the
// attendance and patient of each, and a running balance per stock, as plain text for the
// page's memo. Reads only; every search runs its queries again.
//
// The code, product and lot are bound as parameters and checked before any query: a code
// that is not "R" followed by digits, or a product that is not a number, is refused with a
// message and the page's memo says that nothing was searched.
//
//   TBuscaLote busca(sgbd.TransZelva(), sgbd.TransFatura());
//   busca.w_Rastreabilidade = "R1234";
//   busca.BuscarEtiquetaClick();   // Memo1
class TBuscaLote : public QObject {
    Q_OBJECT
public:
    TBuscaLote(Transaction &TransZelva, Transaction &TransFatura, QObject *parent = nullptr);
    // With the running program's databases.
    explicit TBuscaLote(QObject *parent = nullptr);

    QString w_Rastreabilidade;
    QString w_Lote;
    QString w_Produto;
    // The two pages' output and header panels ("PRODUTO" until something is found).
    QStringList Memo1, Memo2;
    QString Painel1 = QStringLiteral("PRODUTO"), Painel2 = QStringLiteral("PRODUTO");

    static const QString LinhaFinal;
    static const QString NadaPesquisado;

    // Search by traceability code into Memo1.
    void BuscarEtiquetaClick();
    // Search by product and lot into Memo2; the closing line comes also after an error.
    void BuscarLoteClick();

signals:
    void alterado();

private:
    QString paciente(const QVariant &atendimento);
    QString cabecalhoProduto(Query &entradas) const;

    Transaction &m_zelva;
    Transaction &m_fatura;
};
