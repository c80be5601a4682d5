/*
 * Loads one product with its stock rows and works out the values the tables don't hold ready:
 * average costs, looked-up names and the barcode text. Opening or scrolling Produtos runs
 * ProdutosCalcFields(), which refills the public fields and emits mudou(). FormShow() opens the
 * datasets, and BotaoCodigoClick() moves to another product by replacing the WHERE line through
 * abreCondicao().
 */
#include "registers/TResumoProduto.h"

#include "base/Prompter.h"
#include "base/Recusa.h"
#include "core/ContextoSistema.h"
#include "core/TSGBD.h"
#include "data/Query.h"
#include "registers/TCad_Produtos.h"

#include <QDate>

// The text before " -" is what CODIGOBARRA is matched against in ProdutosCalcFields(), so these
// prefixes must agree with the stored codes.
const QStringList TResumoProduto::TiposCodigoBarra = {
    QStringLiteral("0 - Sem Código de Barra"), QStringLiteral("1 - Por produto"), QStringLiteral("2 - Por Entrada"),
    QStringLiteral("3 - Cód Barra Próprio")};

TResumoProduto::TResumoProduto(Transaction &trZelva, int estoque, QObject *parent)
    : QObject(parent), Produtos(trZelva, this), ProdStok(trZelva, this), m_tr(trZelva), m_estoque(estoque)
{
    Produtos.setObjectName(QStringLiteral("Produtos"));
    // The blank line matters: it makes the WHERE the third line, index 2, which abreCondicao()
    // overwrites.
    Produtos.setSelectSql(QStringLiteral("select * from produtos\n\nWHERE NUMERO = ( SELECT MAX( NUMERO ) FROM PRODUTOS )"));
    Produtos.setReadOnly(true);
    // Hooked to both events so that the derived fields follow the product on opening and on
    // moving.
    Produtos.afterOpen.add(this, [this](Dataset &) { ProdutosCalcFields(); });
    Produtos.afterScroll.add(this, [this](Dataset &) { ProdutosCalcFields(); });

    ProdStok.setObjectName(QStringLiteral("ProdStok"));
    ProdStok.setSelectSql(QStringLiteral(
        "SELECT PRODSTOK.ATIVO, PRODSTOK.DATAUSER1, PRODSTOK.MOVIMENTO, PRODSTOK.DATAUSER2, PRODSTOK.DEVOLUCAO,\n"
        "PRODSTOK.ENTRADA, PRODSTOK.INDICE, PRODSTOK.PRODUTO, PRODSTOK.RESUPRIMENTO, PRODSTOK.SAIDA,\n"
        "PRODSTOK.SALDOANTERIOR, PRODSTOK.PSALDOANT, PRODSTOK.STOK, PRODSTOK.PRECOULTCOMPRA, PRODSTOK.USER1,\n"
        "PRODSTOK.USER2, PRODSTOK.QUANTOCOMPRAR, PRODSTOK.LOCALIZACAO, PRODSTOK.SALDO, ESTOQUE.A_NOME\n"
        "FROM PRODSTOK LEFT JOIN ESTOQUE ON (ESTOQUE.ESTOQUE = PRODSTOK.STOK)\n"
        "WHERE PRODSTOK.PRODUTO = :NUMERO\n"
        "ORDER BY PRODSTOK.STOK"));
    ProdStok.setReadOnly(true);
    // Makes the stock rows depend on the current product; the query's :NUMERO has the name of the
    // master's key field.
    ProdStok.setMaster(&Produtos);
    struct Coluna {
        const char *campo;
        const char *titulo;
    };
    for (const Coluna &c : {Coluna{"STOK", "Cód."}, Coluna{"A_NOME", "Estoque"}, Coluna{"ATIVO", "Ativo"},
                            Coluna{"RESUPRIMENTO", "P.Pedido"}, Coluna{"PSALDOANT", "Custo Inicial"},
                            Coluna{"SALDOANTERIOR", "Saldo Ant."}, Coluna{"ENTRADA", "Entrada"}, Coluna{"SAIDA", "Saida"},
                            Coluna{"DEVOLUCAO", "Devolução"}, Coluna{"SALDO", "Saldo"}})
        ProdStok.addField(QString::fromLatin1(c.campo)).setDisplayLabel(QString::fromUtf8(c.titulo));
    ProdStok.fieldByName("A_NOME").setDisplayWidth(28);
}

// Closes the detail before its master.
TResumoProduto::~TResumoProduto()
{
    ProdStok.close();
    Produtos.close();
}

// Zero stands for "no product", whether the dataset is closed or empty; callers test for it before
// reading fields.
qint64 TResumoProduto::NumeroAtual() const
{
    if (!Produtos.active() || Produtos.isEmpty())
        return 0;
    return Produtos.fieldByName("NUMERO").asLargeInt();
}

// Opens just what is closed, so showing the summary again keeps the product viewed last.
void TResumoProduto::FormShow()
{
    if (!Produtos.active())
        Produtos.open();
    if (!ProdStok.active())
        ProdStok.open();
}

// Reopens the product under another condition. The values must match the placeholders in the
// condition, as "WHERE NUMERO = :NUMERO" does with NUMERO.
void TResumoProduto::abreCondicao(const QString &condicao, const QVariantMap &valores)
{
    Produtos.close();
    Produtos.selectSql()[2] = condicao;
    for (auto it = valores.begin(); it != valores.end(); ++it)
        Produtos.setParam(it.key(), it.value());
    Produtos.open();
    ProdStok.open();
}

// Asks for a number and goes to that product; giving none leaves the current one in place. An
// unknown number brings a warning and then a fallback product, so the summary isn't left blank
// while there are products.
void TResumoProduto::BotaoCodigoClick()
{
    const std::optional<qint64> numero = TCad_Produtos::PerguntaIrPara(true);
    if (!numero)
        return;
    abreCondicao(QStringLiteral("WHERE NUMERO = :NUMERO"), {{QStringLiteral("NUMERO"), *numero}});
    if (!Produtos.isEmpty())
        return;
    Prompter::current().warning(QStringLiteral("Registro não Encontrado! Tente Novamente."));
    // An increment of 0 reads the generator's current value without using up a number. That number
    // may have no product, for instance after a deletion, hence the second fallback to the highest
    // existing one.
    abreCondicao(QStringLiteral("WHERE NUMERO = ( SELECT GEN_ID( GEN_PRODUTO, 0 ) FROM RDB$DATABASE )"));
    if (Produtos.isEmpty())
        abreCondicao(QStringLiteral("WHERE NUMERO = ( SELECT MAX( NUMERO ) FROM PRODUTOS )"));
}

// The cost columns are the closing average unit cost (CUSTO2) of the day: the balance the
// procedure also returns is a quantity, not a cost.
Decimal TResumoProduto::custo(qint64 produto, int estoque)
{
    // Sent as day/month/year text for both ends of the period, which makes it today alone.
    const QString hoje = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    Query q(m_tr);
    q.setSql(QStringLiteral("Select CUSTO2 from produtocmu(:produto,:data1,:data2,:stok)"));
    q.setParam(QStringLiteral("produto"), produto);
    q.setParam(QStringLiteral("data1"), hoje);
    q.setParam(QStringLiteral("data2"), hoje);
    q.setParam(QStringLiteral("stok"), estoque);
    const QVariant v = q.singleValue();
    // No result counts as a cost of zero.
    return v.isNull() ? Decimal() : Convert::toDecimal(v);
}

// Reads one name by its key, which the SQL must call :CHAVE. A null key returns an empty name
// without a query, and a key that isn't found also gives an empty one.
QString TResumoProduto::nome(const QString &sql, const QVariant &chave)
{
    if (chave.isNull())
        return {};
    Query q(m_tr);
    q.setSql(sql);
    q.setParam(QStringLiteral("CHAVE"), chave);
    return q.singleValue().toString().trimmed();
}

// Clears everything first, so that with no product, or a failed lookup, nothing of the previous
// product remains.
void TResumoProduto::ProdutosCalcFields()
{
    const qint64 produto = NumeroAtual();
    CMUEstoque = CMUGeral = Decimal();
    NomeClasse.clear();
    NomeEmbalagem.clear();
    NomeGrupo.clear();
    CodigoBarra.clear();
    if (produto != 0) {
        CMUEstoque = custo(produto, m_estoque);
        // Stock 0 asks for the cost over all stocks.
        CMUGeral = custo(produto, 0);
        auto valor = [this](const char *c) { return Produtos.fieldByName(QString::fromLatin1(c)).value(); };
        NomeClasse = nome(QStringLiteral("SELECT NOME FROM CLASSES WHERE CLASSE = :CHAVE"), valor("TIPO"));
        NomeEmbalagem = nome(QStringLiteral("SELECT NOME FROM MEDIDAS WHERE UNIDADE = :CHAVE"), valor("COD_EMBALAGEM"));
        NomeGrupo = nome(QStringLiteral("SELECT A_NOME FROM GRUPO1 WHERE A_GRUPO = :CHAVE"), valor("GRUPO"));
        // A stored "2" becomes "2 -" and matches "2 - Por Entrada". The dash makes the whole code
        // count, not just its first digit.
        const QString tipo = Produtos.fieldByName("CODIGOBARRA").asString().trimmed();
        for (const QString &t : TiposCodigoBarra)
            if (!tipo.isEmpty() && t.startsWith(tipo + QStringLiteral(" -")))
                CodigoBarra = t;
    }
    // Sent without a product too, so that a listener can blank its display.
    emit mudou();
}

TResumoProduto::TResumoProduto(int estoque, QObject *parent)
    : TResumoProduto(ContextoSistema::atual().sgbd->TransZelva(), estoque, parent)
{
}
