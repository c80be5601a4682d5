/*
 * Compares, product by product, the last purchase price with the current billing price. IBQuery1
 * gives the products with the most used first, and for each one Calcula runs two small queries:
 * one through the TransFatura transaction for codes and billing price, one on IBQuery1's own
 * transaction for the purchase. The results are held in m_linhas as text ready to print, and are
 * rebuilt before each layout.
 */
#include "stockreports/TListaUltCompra_Faturamento.h"

#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/Query.h"
#include "reportkit/RelatorioTabular.h"
#include "stockreports/FormatoCatalogo.h"

TListaUltCompra_Faturamento::TListaUltCompra_Faturamento(Transaction &trZelva, TDados *dados)
    : IBQuery1(trZelva), m_dados(dados),
      m_linhas({QStringLiteral("NUMERO"), QStringLiteral("A_NOME"), QStringLiteral("QUANTIDADE"),
                QStringLiteral("TISSBRAS"), QStringLiteral("SIMPRO"), QStringLiteral("UNITARIO"), QStringLiteral("PRECO"),
                QStringLiteral("MARGEM")}),
      m_mobilia(*this, dados)
{
    IBQuery1.setObjectName(QStringLiteral("IBQuery1"));
    IBQuery1.setReadOnly(true);
    IBQuery1.selectSql() = QStringList{
        QStringLiteral("select saida2.codigomm numero, SUBSTRING(produtos.a_nome FROM 1 FOR 50) AS A_NOME,  "
                       "cast(count(saida2.quantidade) as Integer) as QUANTIDADE from saida2"),
        QStringLiteral("inner join produtos on (produtos.numero=saida2.codigomm) inner join saida1 on "
                       "(saida1.codsaida=saida2.codsaida)"),
        QString(), QString(), QString(), QString(), QString(),
        QStringLiteral("group by 1,2"), QStringLiteral("order by 3 desc"), QString()};

    m_mobilia.Titulo(QStringLiteral("Valor de Última Compra e Faturamento"), MobiliaRelatorio::LinhaData::Nenhuma);
    struct Coluna {
        const char *titulo, *campo;
        double x, largura;
        bool direita;
        CellKind tipo = CellKind::Auto; // the prices and the margin are written as text
    };
    const Coluna cols[] = {{"Produto", "NUMERO", 0, 13, true},
                           {"Descrição", "A_NOME", 14, 70, false},
                           {"Consumo", "QUANTIDADE", 85, 14, true},
                           {"Tiss", "TISSBRAS", 100, 20, false, CellKind::Identifier},
                           {"Simpro", "SIMPRO", 121, 16, false, CellKind::Identifier},
                           {"Ult. Compra", "UNITARIO", 138, 17, true, CellKind::Money},
                           {"Preço Faturamento", "PRECO", 156, 18, true, CellKind::Money},
                           {"Margem", "MARGEM", 175, 15, true, CellKind::Number}};
    RelatorioTabular t;
    for (const Coluna &c : cols)
        t.colunas.push_back({.titulo = QString::fromUtf8(c.titulo), .campo = QString::fromLatin1(c.campo), .x = c.x,
                             .largura = c.largura, .alinhamento = c.direita ? Qt::AlignRight : Qt::AlignLeft,
                             .tipo = c.tipo});
    t.fonte = &m_linhas;
    t.alturaLinha = 4.5;
    t.yLinha = 0.25;
    t.rodape = QStringLiteral("ListaUltCompra_Faturamento");
    t.corRodape = MobiliaRelatorio::CorRodape::CorRelatorio;
    t.monta(*this, &m_mobilia);
    beforePrint = [this](Report &) { Calcula(); };
}

TListaUltCompra_Faturamento::~TListaUltCompra_Faturamento() = default;

// Gives the margin over the purchase price in percent: billing at 15.00 against a purchase at
// 12.00 is 1.25 - 1, or 25, and 9.00 against 12.00 is -25. A missing, zero or negative price gives
// a zero margin.
Decimal TListaUltCompra_Faturamento::margemlucro(const std::optional<Decimal> &faturamento,
                                                 const std::optional<Decimal> &compra)
{
    if (!faturamento || !compra || *faturamento <= Decimal(0) || *compra <= Decimal(0))
        return {};
    const Decimal f = faturamento->rounded(2, Decimal::Rounding::HalfEven);
    const Decimal c = compra->rounded(2, Decimal::Rounding::HalfEven);
    // A positive price can still round to zero, as 0.004 does, and would then be a division by
    // zero.
    if (c.isZero())
        return {};
    return (f / c - Decimal(1)) * Decimal(100);
}

void TListaUltCompra_Faturamento::Calcula()
{
    m_linhas.clear();
    // Both queries are created on the first run and reused. Without m_dados the second is never
    // made, so the codes and billing price stay empty and the margin is zero.
    if (!m_IBQuery3) {
        m_IBQuery3 = std::make_unique<Query>(IBQuery1.transaction());
        // Newest entry first, so reading one row gives the latest purchase. The condition
        // UNITARIO>0 also rules out nulls, which is why the value is read below without a null
        // test.
        m_IBQuery3->setSql(QStringLiteral("SELECT E2.UNITARIO\nFROM ENTRA2 E2\nINNER JOIN ENTRA1 E1 ON (E1.NUMERO=E2.ENTRADA)\n"
                                          "where E2.NUMERO=:produto AND E1.TIPOENTRADA='1' AND E2.UNITARIO>0\n"
                                          "ORDER BY E1.DATA DESC"));
        if (m_dados) {
            m_IBQuery2 = std::make_unique<Query>(m_dados->sgbd().TransFatura());
            m_IBQuery2->setSql(QStringLiteral("select first 1 matmed.a_nome, matmed.tissbras, matmed.simpro, matmedp.preco "
                                              "from matmed\nLEFT join matmedp on (matmed.codigomm = matmedp.codigomm)\n"
                                              "where matmed.codigomm = :produto\norder by matmedp.data desc"));
        }
    }
    IBQuery1.close();
    IBQuery1.open();
    for (IBQuery1.first(); !IBQuery1.eof(); IBQuery1.next()) {
        const int produto = IBQuery1.fieldByName("NUMERO").asInteger();
        QVariant tiss, simpro;
        std::optional<Decimal> preco, unitario;
        if (m_IBQuery2) {
            Query &q = *m_IBQuery2;
            q.close();
            q.setParam(QStringLiteral("produto"), produto);
            q.open();
            if (!q.eof()) {
                tiss = q.value(1);
                simpro = q.value(2);
                // The left join returns a product that has no price row with a null price; it is
                // kept as missing so that it prints blank and not as zero.
                if (!q.field(3).isNull())
                    preco = q.field(3).asDecimal();
            }
            q.close();
        }
        Query &e = *m_IBQuery3;
        e.close();
        e.setParam(QStringLiteral("produto"), produto);
        e.open();
        if (!e.eof())
            unitario = e.field(0).asDecimal();
        e.close();
        // The values follow the column order given to m_linhas in the constructor. The margin
        // takes the billing price first and the purchase price second.
        m_linhas.addRow({produto, IBQuery1.fieldByName("A_NOME").value(),
                         IBQuery1.fieldByName("QUANTIDADE").value(), tiss, simpro,
                         unitario ? FormatoCatalogo::Valor(*unitario) : QString(),
                         preco ? FormatoCatalogo::Valor(*preco) : QString(),
                         FormatoCatalogo::MargemInteira(margemlucro(preco, unitario))});
    }
    IBQuery1.close();
}
