/*
 * Lists one product's batches with their expiry and balance, and hands back the row the dataset
 * stands on. The constructors fix the query and its columns on a transaction; abre binds product
 * and stock and reads. escolha runs no query of its own, so the order is: set Produto, call abre,
 * move the cursor, call escolha.
 */
#include "estoque/TSelecionaLoteValidade.h"

#include "core/ContextoSistema.h"
#include "core/TSGBD.h"

TSelecionaLoteValidade::TSelecionaLoteValidade(Transaction &trZelva, QObject *parent)
    : QObject(parent), LoteValidade(trZelva, this)
{
    LoteValidade.setObjectName(QStringLiteral("LoteValidade"));
    // Balances are summed per batch and expiry together, so one batch held under two expiries
    // gives two rows.
    LoteValidade.setSelectSql(QStringLiteral("SELECT LOTE, VALIDADE, sum(qtde) qtde from lotevalidade(:numero,:stok)\n"
                                             "GROUP BY 1, 2\nhaving sum(qtde)>0 AND (trim(LOTE)<>'')\nORDER BY 2, 1"));
    LoteValidade.setReadOnly(true);
    LoteValidade.addField(QStringLiteral("LOTE")).setDisplayLabel(QStringLiteral("Lote"));
    LoteValidade.addField(QStringLiteral("VALIDADE")).setDisplayLabel(QStringLiteral("Validade"));
    Field &qtde = LoteValidade.addField(QStringLiteral("QTDE"));
    qtde.setDisplayLabel(QStringLiteral("Qtde"));
    qtde.setDisplayFormat(QStringLiteral("#,##0"));
    LoteValidade.fieldByName("VALIDADE").setDisplayFormat(QStringLiteral("dd/mm/yyyy"));
}

void TSelecionaLoteValidade::abre()
{
    LoteValidade.close();
    QString estoque = Estoque;
    // A stock set by the caller wins over the running one. Text that is empty or not a number
    // binds 0, which is what toInt gives on failure.
    if (estoque.isEmpty() && ContextoSistema::existe())
        estoque = ContextoSistema::atual().EstoqueAtual.trimmed();
    LoteValidade.setParam(QStringLiteral("numero"), Produto);
    LoteValidade.setParam(QStringLiteral("stok"), estoque.toInt());
    LoteValidade.open();
}

bool TSelecionaLoteValidade::escolha(QString &lote, QDate &validade) const
{
    if (!LoteValidade.active() || LoteValidade.isEmpty())
        return false;
    lote = LoteValidade.fieldByName("LOTE").asString().trimmed();
    validade = LoteValidade.fieldByName("VALIDADE").asDate();
    return true;
}

TSelecionaLoteValidade::TSelecionaLoteValidade(QObject *parent)
    : TSelecionaLoteValidade(ContextoSistema::atual().sgbd->TransZelva(), parent)
{
}
