/*
 * Describes the product listing to its base class: PRODUTOS ordered by TIPO and A_NOME, with six
 * printed columns. The constructor then narrows the select to four stored columns, adds MARGEM and
 * passes the query to TCad_Produtos::CamposCustoVenda with the second transaction. Margem() is
 * static and works on two plain prices.
 */
#include "registers/TListaProduto2.h"

#include "core/ContextoSistema.h"
#include "core/TSGBD.h"
#include "core/TDados.h"
#include "registers/TCad_Produtos.h"

TListaProduto2::TListaProduto2(Transaction &tr, Transaction &trFatura, TDados *dados)
    : ListagemCadastro(tr, QStringLiteral("Relação de Produtos"), QStringLiteral("TListaProduto2"), QStringLiteral("PRODUTOS"),
                       QStringLiteral("TIPO, A_NOME"),
                       {{QStringLiteral("Produtos"), QStringLiteral("NUMERO"), 14},
                        {QStringLiteral("Nome do Produto"), QStringLiteral("A_NOME"), 60},
                        {QStringLiteral("Nome de Venda"), QStringLiteral("NomeVenda"), 50},
                        {QStringLiteral("Preço Venda"), QStringLiteral("PrecoVenda"), 18},
                        {QStringLiteral("Ult. Compra"), QStringLiteral("ULTCOMPRA"), 18},
                        {QStringLiteral("Margem"), QStringLiteral("MARGEM"), 18, CellKind::Number}},
                       dados)
{
    // The product's own ULTCOMPRA column would hide the last purchase the list computes.
    Consulta.selectSql()[0] = QStringLiteral("Select NUMERO, A_NOME, TIPO, ATIVO from PRODUTOS");
    // Declared as text because Margem() returns its result already formatted, with the percent
    // sign.
    Consulta.addCalculatedField(QStringLiteral("MARGEM"), FieldType::String, 20);
    TCad_Produtos::CamposCustoVenda(Consulta, trFatura, dados);
}

QString TListaProduto2::Margem(const Decimal &venda, const Decimal &ultimaCompra)
{
    // Leaves before the division below, which a zero purchase price would break.
    if (ultimaCompra.raw() == 0)
        return QStringLiteral("0.00%");
    // A sale of 8 on a purchase of 10 gives 0.8 - 1 = -0.2, so -20: a sale below cost shows a
    // negative margin.
    const Decimal margem = (venda / ultimaCompra - Decimal(1)) * Decimal(100);
    return Field::formatValue(QVariant::fromValue(margem), FieldType::Numeric, QStringLiteral("#,##0.00")) + u'%';
}

TListaProduto2::TListaProduto2()
    : TListaProduto2(ContextoSistema::atual().sgbd->TransZelva(), ContextoSistema::atual().sgbd->TransFatura(),
                     ContextoSistema::atual().dados)
{
}
