/*
 * Finds a product by number with one read-only query and lists the active products of the same
 * substance with a second. The caller sets W_NUMERO on MatMed and calls ShowModal, which hands
 * over to the exibeModal callback. The window behind that callback calls FormActivate to open both
 * queries when it is shown and FormClose to close them when it ends.
 */
#include "lookups/TGenerico.h"

#include "data/Transaction.h"

TGenerico::TGenerico(Transaction &TransZelva, QObject *parent)
    : QObject(parent), MatMed(TransZelva), ListaGenerico(TransZelva)
{
    MatMed.setReadOnly(true);
    ListaGenerico.setReadOnly(true);
    MatMed.setSelectSql(QStringLiteral("SELECT FIRST 1 Produtos.NUMERO, Produtos.A_NOME, Produtos.MARCA, "
                                       "Produtos.SUB_CODI, Produtos.FOTO, Substancias.SUB_DESC\n"
                                       "FROM PRODUTOS Produtos\n"
                                       "LEFT JOIN SUBSTANCIAS Substancias ON (Substancias.SUB_CODIX = Produtos.SUB_CODI)\n"
                                       "WHERE NUMERO = :W_NUMERO"));
    ListaGenerico.setSelectSql(QStringLiteral(
        "select Produtos.numero, Produtos.a_nome, Produtos.PRECOULTCOMPRA, Produtos.OBSERVACAO, Substancias.SUB_DESC\n"
        "from PRODUTOS Produtos\n"
        "INNER JOIN SUBSTANCIAS Substancias ON ( Substancias.SUB_CODIX = PRODUTOS.SUB_CODI )\n"
        "WHERE Produtos.SUB_CODI = :SUB_CODI AND Produtos.ATIVO = 'S'\n"
        "ORDER BY Produtos.A_NOME\n"
        "ASC"));
    // The list takes its :SUB_CODI from the product row, so MatMed has to be opened before it.
    ListaGenerico.setMaster(&MatMed);
}

int TGenerico::ShowModal()
{
    return exibeModal ? exibeModal() : 0;
}

void TGenerico::FormActivate()
{
    // A number that is not a whole number names no product.
    bool ok = false;
    const QVariant numero = MatMed.paramByName(QStringLiteral("W_NUMERO")).value();
    const qlonglong n = numero.toString().trimmed().toLongLong(&ok);
    MatMed.close();
    // Text such as "12a" binds null, which equals nothing in SQL, so the product and its list come
    // up empty.
    MatMed.setParam(QStringLiteral("W_NUMERO"), ok ? QVariant(n) : QVariant());
    MatMed.open();
    ListaGenerico.close();
    ListaGenerico.open();
}

void TGenerico::FormClose()
{
    ListaGenerico.close();
    MatMed.close();
}
