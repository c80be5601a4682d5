/*
 * Gathers the figures of one page set of a price map. prepara clears the previous result and then
 * runs the readers in a fixed order: header, supplier slots, items, quotes and, for some sets,
 * consumption. The order matters because quotes are placed by looking up their supplier in the
 * slots and are then multiplied by the quantities of the items. The set chosen at construction
 * decides which suppliers, which lines and which optional columns are read. Results stay in the
 * public members until the next call.
 */
#include "purchasing/MapaCotacao.h"

#include "data/DbError.h"
#include "data/Field.h"
#include "data/Query.h"

#include <QHash>

namespace {

// A supplier heading of the first product set counts product quotes only; the service map's
// counts service quotes only, so that product suppliers do not push the services' suppliers off
// its seven columns; the later product sets count every quote, as their threshold does.
QString filtroFornecedores(MapaCotacao::Conjunto c)
{
    // A quote with a null TIPO counts as a product quote, so it is kept by the first filter and
    // left out by the service one.
    switch (c) {
    case MapaCotacao::Conjunto::ListaTP:
        return QStringLiteral(" AND COALESCE(V.TIPO, 'P') = 'P'");
    case MapaCotacao::Conjunto::ListaTPServ:
        return QStringLiteral(" AND V.TIPO = 'S'");
    default:
        return {};
    }
}

// Each of the two names falls back to the other, so a product with only one of them filled in
// still has a description. The LEFT JOINs keep lines whose product or unit is not registered.
const QString SelectItens = QStringLiteral(
    "SELECT PD.NUMERO AS LINHA, PD.CODIGOMM, PD.QTDE, PD.QTDEAUTORIZ, PD.FORNECEDOR, PR.PRECOULTCOMPRA,\n"
    " COALESCE(PR.A_NOME, PR.NOMECOMPLETO) AS NOMEPRODUTO, COALESCE(PR.NOMECOMPLETO, PR.A_NOME) AS NOMECOMPLETO,\n"
    " M.UNIDADE, M.NOME AS NOMEUNIDADE,\n"
    " (SELECT S.SALDO FROM PRODSALDO(PD.CODIGOMM, 0, 9999) S) AS SALDO\n"
    "FROM PEDIDOITEM PD\n"
    "LEFT JOIN PRODUTOS PR ON (PR.NUMERO = PD.CODIGOMM)\n"
    "LEFT JOIN MEDIDAS M ON (M.UNIDADE = PR.COD_EMBALAGEM)\n"
    "WHERE PD.PEDIDO = :NUMERO\n"
    "ORDER BY PD.NUMERO");

// SEQUENCIA is returned as CODIGOMM so that leItens and leCotacoes can treat it as the line's key,
// just like a product code.
const QString SelectServicos = QStringLiteral(
    "SELECT S.SEQUENCIA AS CODIGOMM, S.DESCRICAO, S.QUANTIDADE, S.FORNECEDOR FROM SERVICOS_AF S\n"
    "WHERE S.AF = :NUMERO\n"
    "ORDER BY S.SEQUENCIA");

} // namespace

MapaCotacao::MapaCotacao(Conjunto conjunto, Transaction &zelva) : m_conjunto(conjunto), m_zelva(zelva) {}

// The service map falls under the default and starts at the first supplier, like ListaTP.
int MapaCotacao::primeiro() const
{
    switch (m_conjunto) {
    case Conjunto::ListaTP1:
        return 7;
    case Conjunto::ListaTP2:
        return 14;
    case Conjunto::ListaTP3:
        return 21;
    default:
        return 0;
    }
}

QString MapaCotacao::identificador() const
{
    // Indexed by the enum's value, so the names must stay in the order of Conjunto.
    static const char *const nomes[] = {"ListaTP", "ListaTP1", "ListaTP2", "ListaTP3", "ListaTPServ"};
    return QLatin1String(nomes[int(m_conjunto)]);
}

bool MapaCotacao::temConsumo() const
{
    // ListaTP1 and the service map have no such column; their items keep a null consumption and
    // the query is not run.
    return m_conjunto == Conjunto::ListaTP || m_conjunto == Conjunto::ListaTP2 || m_conjunto == Conjunto::ListaTP3;
}

bool MapaCotacao::temDataEMotivo() const { return m_conjunto != Conjunto::ListaTP; }

int MapaCotacao::fornecedoresDaCotacao(Transaction &zelva, qint64 numero)
{
    Query q(zelva);
    // COUNT(DISTINCT) ignores nulls, so a quote without a supplier does not add a column.
    q.setSql(QStringLiteral("SELECT COUNT(DISTINCT FORNECEDOR) FROM VINCULO WHERE PEDIDO = :NUMERO"));
    q.setParam(QStringLiteral("NUMERO"), numero);
    return q.singleValue().toInt();
}

// Each limit still fits the smaller set: 7 suppliers need 1 set and 8 need 2, 21 need 3 and 22
// need 4. No suppliers at all still gives 1, so the items are printed without prices.
int MapaCotacao::conjuntosNecessarios(int fornecedores)
{
    if (fornecedores > 21)
        return 4;
    if (fornecedores > 14)
        return 3;
    if (fornecedores > 7)
        return 2;
    return 1;
}

void MapaCotacao::prepara(qint64 numero, bool nomeCompleto, const QDate &hoje)
{
    // Everything is reset first, so the same object can be prepared for another quotation without
    // keeping old slots or totals.
    Numero = numero;
    Data = {};
    CentroCusto.clear();
    MotivoCompra.clear();
    Motivo.clear();
    Slots = {};
    Itens.clear();
    TotalGeral = Decimal();

    leCabecalho();
    leFornecedores();
    leItens(nomeCompleto);
    leCotacoes();
    if (temConsumo())
        leConsumo(hoje);
}

void MapaCotacao::leCabecalho()
{
    Query q(m_zelva);
    q.setSql(QStringLiteral("SELECT P.DATA, P.MOTIVO, C.A_NOME AS NOMECCUSTO, M.NOME AS NOMEMOTIVO FROM PEDIDO P\n"
                            "LEFT JOIN CCUSTO C ON (C.CCUSTO = P.CCUSTO)\n"
                            "LEFT JOIN MOTIVOCOMPRA M ON (M.INDICE = P.MOTIVOCOMPRA)\n"
                            "WHERE P.NUMERO = :NUMERO"));
    q.setParam(QStringLiteral("NUMERO"), Numero);
    q.open();
    // Without a header row the texts stay empty and the date invalid; the other readers still run.
    if (q.eof())
        return;
    MotivoCompra = q.fieldByName("NOMEMOTIVO").asString().trimmed();
    if (!servicos())
        CentroCusto = q.fieldByName("NOMECCUSTO").asString().trimmed();
    // Every set heads its pages with the quotation's date: a "Data:" left empty reads as a
    // quotation never dated.
    Data = q.fieldByName("DATA").asDate();
    if (temDataEMotivo())
        Motivo = q.fieldByName("MOTIVO").asString();
}

void MapaCotacao::leFornecedores()
{
    Query q(m_zelva);
    // The name is wrapped in MAX because the rows are grouped by supplier code alone; the grouping
    // gives each supplier one column however often it quoted.
    q.setSql(QStringLiteral("SELECT V.FORNECEDOR, MAX(C.NOME) AS NOME FROM VINCULO V\n"
                            "LEFT JOIN CADASTRO C ON (C.FORNECEDOR = V.FORNECEDOR)\n"
                            "WHERE V.PEDIDO = :NUMERO")
             + filtroFornecedores(m_conjunto)
             + QStringLiteral("\nGROUP BY V.FORNECEDOR\nORDER BY V.FORNECEDOR\nROWS :DE TO :ATE"));
    q.setParam(QStringLiteral("NUMERO"), Numero);
    // ROWS counts from 1 and includes both ends: ListaTP1 skips 7 suppliers and so asks for rows 8
    // to 14.
    q.setParam(QStringLiteral("DE"), primeiro() + 1);
    q.setParam(QStringLiteral("ATE"), primeiro() + Colunas);
    q.open();
    // With fewer than seven suppliers the remaining slots keep a null fornecedor, which slotDe
    // skips.
    for (int k = 0; k < Colunas && !q.eof(); ++k, q.next()) {
        Slot &s = Slots[size_t(k)];
        s.fornecedor = q.fieldByName("FORNECEDOR").value();
        s.titulo = q.fieldByName("NOME").asString().trimmed();
        // An unnamed supplier (none in the register) is still a column of the map.
        if (s.titulo.isEmpty())
            s.titulo = s.fornecedor.toString();
    }
}

void MapaCotacao::leItens(bool nomeCompleto)
{
    Query q(m_zelva);
    q.setSql(servicos() ? SelectServicos : SelectItens);
    q.setParam(QStringLiteral("NUMERO"), Numero);
    q.open();
    const bool padraoCompleto = m_conjunto == Conjunto::ListaTP2 || m_conjunto == Conjunto::ListaTP3;
    for (; !q.eof(); q.next()) {
        Item it;
        // Numbered by position in this list, so the line numbers run from 1 without gaps whatever
        // the stored keys are.
        it.numero = int(Itens.size()) + 1;
        it.codigo = q.fieldByName("CODIGOMM").value();
        it.fornecedor = q.fieldByName("FORNECEDOR").value();
        if (servicos()) {
            it.descricao = q.fieldByName("DESCRICAO").asString();
            it.base = q.fieldByName("QUANTIDADE").asDecimal();
        } else {
            it.qtde = q.fieldByName("QTDE").value();
            it.qtdeAutoriz = q.fieldByName("QTDEAUTORIZ").value();
            // Amounts are computed on the authorised quantity, not on the requested QTDE, which is
            // kept for display.
            it.base = q.fieldByName("QTDEAUTORIZ").asDecimal();
            it.ultCompra = q.fieldByName("PRECOULTCOMPRA").value();
            const QString curto = q.fieldByName("NOMEPRODUTO").asString().trimmed();
            const QString completo = q.fieldByName("NOMECOMPLETO").asString().trimmed();
            // A product with a unit reads like "Luva, Caixa", and nomeCompleto chooses which name
            // comes first. Without a unit that option is not consulted: the set itself decides,
            // with the full name on ListaTP2 and ListaTP3.
            if (!q.fieldByName("UNIDADE").isNull())
                it.descricao = (nomeCompleto ? completo : curto) + QStringLiteral(", ")
                               + q.fieldByName("NOMEUNIDADE").asString().trimmed();
            else
                it.descricao = padraoCompleto ? completo : curto;
        }
        Itens.push_back(std::move(it));
    }
}

// Returns the column of a supplier in this set, or -1 for a null supplier or one that belongs to
// another set. Empty slots are skipped explicitly, because a null converts to 0 and would match a
// supplier coded 0.
int MapaCotacao::slotDe(const QVariant &fornecedor) const
{
    if (fornecedor.isNull())
        return -1;
    for (int k = 0; k < Colunas; ++k)
        if (!Slots[size_t(k)].fornecedor.isNull() && Slots[size_t(k)].fornecedor.toLongLong() == fornecedor.toLongLong())
            return k;
    return -1;
}

void MapaCotacao::leCotacoes()
{
    // Newest first per product and supplier: only the first row of each pair counts.
    Query q(m_zelva);
    // Sorting by product and supplier puts repeated quotes next to each other, which the duplicate
    // test below depends on. Undated quotes come last within a pair, and the highest NUMERO
    // decides between equal dates.
    q.setSql(QStringLiteral("SELECT V.PRODUTO, V.FORNECEDOR, V.PRECO FROM VINCULO V\n"
                            "WHERE V.PEDIDO = :NUMERO AND ")
             + (servicos() ? QStringLiteral("V.TIPO = 'S'") : QStringLiteral("COALESCE(V.TIPO, 'P') = 'P'"))
             + QStringLiteral("\nORDER BY V.PRODUTO, V.FORNECEDOR, V.DATA DESC NULLS LAST, V.NUMERO DESC"));
    q.setParam(QStringLiteral("NUMERO"), Numero);
    q.open();
    struct Cotacao {
        int slot;
        Decimal preco;
        QVariant valor;
    };
    // Quotes are grouped by product first because a quotation may list the same product on several
    // lines, and each line then gets the same prices.
    QHash<qint64, std::vector<Cotacao>> porProduto;
    qint64 produtoAnterior = -1, fornecedorAnterior = -1;
    for (; !q.eof(); q.next()) {
        const qint64 produto = q.fieldByName("PRODUTO").value().toLongLong();
        const QVariant fornecedor = q.fieldByName("FORNECEDOR").value();
        if (produto == produtoAnterior && fornecedor.toLongLong() == fornecedorAnterior)
            continue;
        // Remembered before the slot is looked up, so older quotes of a supplier outside this set
        // are skipped without another search.
        produtoAnterior = produto;
        fornecedorAnterior = fornecedor.toLongLong();
        const int k = slotDe(fornecedor);
        if (k < 0)
            continue;
        const Field &preco = q.fieldByName("PRECO");
        // A quoted unit price keeps its six decimals: 0,085 is not 0,08.
        porProduto[produto].push_back({k, preco.asDecimal(Decimal::MaxScale), preco.value()});
    }

    for (Item &it : Itens) {
        // A line without a code has no key to match quotes with, so its prices stay null.
        if (it.codigo.isNull())
            continue;
        const auto cotacoes = porProduto.constFind(it.codigo.toLongLong());
        if (cotacoes == porProduto.cend())
            continue;
        for (const Cotacao &c : *cotacoes) {
            Slot &s = Slots[size_t(c.slot)];
            // A price of 0,085 for 200 units adds 17 to the supplier's quoted total.
            const Decimal valor = c.preco * it.base;
            it.precos[size_t(c.slot)] = QVariant::fromValue(c.preco);
            s.cotado += valor;
            // Only the supplier chosen on the line wins it, so TotalGeral is the sum of the won
            // totals of this set's slots alone. A line won by a supplier on another set adds
            // nothing here.
            if (!it.fornecedor.isNull() && it.fornecedor.toLongLong() == s.fornecedor.toLongLong()) {
                it.ganhou[size_t(c.slot)] = true;
                s.ganho += valor;
                TotalGeral += valor;
            }
        }
    }
}

void MapaCotacao::leConsumo(const QDate &hoje)
{
    // Filled completely before any item is touched, so a query that fails halfway leaves no partly
    // filled column.
    QHash<qint64, Decimal> consumo;
    try {
        Query q(m_zelva);
        q.setSql(QStringLiteral("SELECT CODIGOMM, QTDECONS FROM RELENTRACONSUMO(:INICIO, :FINAL, :TIPO1, :TIPO2, '1')"));
        // The period starts 90 days before hoje, which the division by 3 below turns into a
        // monthly figure; change the two together.
        q.setParam(QStringLiteral("INICIO"), hoje.addDays(-90));
        q.setParam(QStringLiteral("FINAL"), hoje);
        q.setParam(QStringLiteral("TIPO1"), 1);
        q.setParam(QStringLiteral("TIPO2"), 9999);
        q.open();
        for (; !q.eof(); q.next())
            consumo[q.fieldByName("CODIGOMM").value().toLongLong()] +=
                q.fieldByName("QTDECONS").asDecimal();
    } catch (const DbError &) {
        // On the first set the map goes on with null consumption; on the others the error reaches
        // the caller of prepara.
        if (m_conjunto != Conjunto::ListaTP)
            throw;
        return;
    }
    for (Item &it : Itens)
        it.consumo = QVariant::fromValue(consumo.value(it.codigo.toLongLong()) / Decimal(3));
}
