/*
 * Prints a year of movement per product, with the twelve months and their total on a second line
 * and the purchase authorisations without an entry beneath. The constructor fixes the columns and
 * bands; before each print leTudo fills two in-memory tables, m_produtos and m_pedidos, which are
 * linked by product number. Movement is gathered into a hash first, so that each product row can
 * pick up its months while the product query is read. Both tables are emptied after printing, but
 * CMU keeps its figures until the next run begins.
 */
#include "stockreports/TRelMovAnual.h"

#include "data/Field.h"
#include "data/Query.h"
#include "report/PrintContext.h"
#include "reportkit/RelatorioTabular.h"

namespace {

using Milimetros::r;

// These names serve as the columns of m_produtos, as the fields read from anualproduto2 and as the
// fields of the month cells, so they must match what the procedure returns. The index also pairs
// each name with its title in Meses.
const char *const ColunasMes[] = {"JANEIRO", "FEVEREIRO", "MARCO",    "ABRIL",   "MAIO",     "JUNHO",
                                  "JULHO",   "AGOSTO",    "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};

} // namespace

const QStringList TRelMovAnual::Meses{QStringLiteral("Janeiro"), QStringLiteral("Fever."),   QStringLiteral("Março"),    QStringLiteral("Abril"),
                                      QStringLiteral("Maio"),    QStringLiteral("Junho"),    QStringLiteral("Julho"),    QStringLiteral("Agosto"),
                                      QStringLiteral("Setembro"), QStringLiteral("Outubro"), QStringLiteral("Novembro"), QStringLiteral("Dezembro")};

// Rows enter m_pedidos by position, so its column list has to keep the order of the select at the
// end of leTudo. The linked source matches PRODUTO there with NUMERO of the product row.
TRelMovAnual::TRelMovAnual(Transaction &TransZelva, TDados *dados)
    : m_tr(TransZelva),
      m_pedidos({QStringLiteral("PRODUTO"), QStringLiteral("NUMEROAF"), QStringLiteral("COTACAO"), QStringLiteral("NUMEROENTRADA"), QStringLiteral("CLIFOR"), QStringLiteral("NOME"),
                 QStringLiteral("DATAPEDIDO"), QStringLiteral("DATAAF"), QStringLiteral("PREVISAOENTREGA"), QStringLiteral("QUANTIDADE")}),
      m_fontePedidos(m_pedidos, QStringLiteral("PRODUTO"), m_produtos, QStringLiteral("NUMERO")), m_mobilia(*this, dados)
{
    // leTudo builds its rows in this same order: five product columns, twelve months, then TOTAL,
    // 18 values in all.
    for (const char *c : {"CLASSE", "NOMEPRODUTO", "NUMERO", "EMBALAGEM", "SALDO"})
        m_produtos.addColumn(QString::fromUtf8(c));
    for (const char *c : ColunasMes)
        m_produtos.addColumn(QString::fromUtf8(c));
    m_produtos.addColumn(QStringLiteral("TOTAL"));

    page.paper = PaperSize::A4;
    page.orientation = PageOrientation::Portrait;
    font.pointSize = 7;
    const double largura = page.contentRect().width();
    // Thirteen equal cells, twelve months and the total. A width of 195 would give 15 each, with
    // month cells of 14.5 to leave a gap between neighbours.
    const double mes = largura / 13;

    ReportBand &topo = pageHeader();
    const double y = m_mobilia.BlocoEmpresa(topo, QStringLiteral("Movimentação Anual de Produtos"));
    // Bound as an expression because the caption does not exist yet at construction; leTudo sets
    // w_Estoque just before printing.
    topo.expression([this](const PrintContext &) { return w_Estoque; }, r(0, y, 110)).named(QStringLiteral("w_Estoque")).bold();
    topo.expression([this](const PrintContext &) { return w_Ano; }, r(largura - 60, y, 60))
        .named(QStringLiteral("w_Ano"))
        .alignRight()
        .bold();
    topo.height = y + 6;

    const auto coluna = [](const char *titulo, const char *campo, double x, double w, bool direita, const char *formato = "") {
        return ColunaTabular{.titulo = QString::fromUtf8(titulo), .campo = QString::fromLatin1(campo), .x = x, .largura = w,
                             .alinhamento = direita ? Qt::AlignRight : Qt::AlignLeft, .formato = QString::fromLatin1(formato)};
    };
    RelatorioTabular t;
    t.colunas = {coluna("Código", "NUMERO", 0, 14, true), coluna("Produto", "NOMEPRODUTO", 16, 80, false),
                 coluna("Embalagem", "EMBALAGEM", 97, 30, false),
                 // the average cost column, bound to no figure
                 {.titulo = QStringLiteral("Custo Médio"), .x = 128, .largura = 25, .alinhamento = Qt::AlignRight,
                  .nome = QStringLiteral("w_CustoMedio"), .tipo = CellKind::Money},
                 coluna("Saldo Atual", "SALDO", 154, largura - 154, true, "#,##0.00")};
    // the months and the year's total on a line of their own under the product, titled under
    // the product's titles
    LinhaTabular meses{.altura = 4.5, .y = 0.2, .nome = QStringLiteral("LinhaMeses")};
    for (int i = 0; i < 12; ++i)
        meses.colunas.push_back({.titulo = Meses[i], .campo = QString::fromUtf8(ColunasMes[i]), .x = i * mes, .largura = mes - 0.5,
                                 .alinhamento = Qt::AlignRight, .nome = QStringLiteral("w_Mes%1").arg(i + 1), .yTitulo = 4.5,
                                 .tipo = CellKind::Number});
    meses.colunas.push_back({.titulo = QStringLiteral("Total"), .campo = QStringLiteral("TOTAL"), .x = 12 * mes, .largura = mes,
                             .alinhamento = Qt::AlignRight, .nome = QStringLiteral("w_Total"), .negrito = true, .yTitulo = 4.5,
                             .tipo = CellKind::Number});
    t.linhasSeguintes = {meses};
    t.faixaTitulos.altura = 9;
    t.yTitulos = 0.3;
    t.fonte = &m_produtos;
    t.alturaLinha = 4.5;
    t.yLinha = 0.3;
    t.nomeLinha = QStringLiteral("Detalhe");
    // Rows are stored in the order the Prod query returns them and are not sorted here, so that
    // query must keep the products of a class together or the class heading repeats.
    t.grupos = {{.campo = QStringLiteral("CLASSE"),
                 .nome = QStringLiteral("GrupoClasse"),
                 .cabecalho = {6, {}, {}, {{.texto = QStringLiteral("Classe:"), .rect = r(0, 1, 12), .negrito = true},
                                          {.campo = QStringLiteral("CLASSE"), .rect = r(13, 1, 150), .negrito = true}}}}};

    // the authorisations still waiting for their entry, under their product
    const char *const data = "dd/mm/yyyy";
    SubTabela pedidos{.colunas = {{.x = 0, .largura = 3, .texto = QStringLiteral("*")},
                                  coluna("Numero AF", "NUMEROAF", 4, 16, true), coluna("Cotação", "COTACAO", 21, 14, true),
                                  coluna("Clifor", "CLIFOR", 36, 12, true), coluna("Fornecedor", "NOME", 49, 60, false),
                                  coluna("Pedido", "DATAPEDIDO", 110, 17, false, data), coluna("Data AF", "DATAAF", 128, 17, false, data),
                                  coluna("Previsão", "PREVISAOENTREGA", 146, 17, false, data),
                                  coluna("Quantidade", "QUANTIDADE", 164, largura - 164, true, "#,##0.00")},
                      .fonte = &m_fontePedidos,
                      .alturaLinha = 4,
                      .nomeLinha = QStringLiteral("BandaPedidos"),
                      .faixaTitulos = {8.5, {}, {}, {{.texto = QStringLiteral("* (Itens em processo de compra Autirzação de Fornecimento Gerada)"),
                                                      .rect = r(4, 0.2, 150), .negrito = true}}},
                      .yTitulos = 4.3,
                      .rodape = {1.5}};
    t.subTabelas = {pedidos};
    t.rodape = QStringLiteral("RelMovAnual");
    t.monta(*this, &m_mobilia);

    beforePrint = [this](Report &) { leTudo(); };
    afterPrint = [this](Report &) {
        m_produtos.clear();
        m_pedidos.clear();
    };
}

TRelMovAnual::~TRelMovAnual() = default;

// Zero and negative amounts both show as a bare "0", while a positive amount shows two decimals.
QString TRelMovAnual::CelulaMes(const Decimal &valor)
{
    return valor > Decimal() ? valor.toBrString(2) : QStringLiteral("0");
}

void TRelMovAnual::leTudo()
{
    m_produtos.clear();
    m_pedidos.clear();
    CMU.clear();

    Query estoques(m_tr);
    // An inactive stock yields no row, nor does one whose ATIVO is null, since a comparison with
    // null is not true in SQL. The caption then has no stock number or name, but the rest of the
    // report is still read for Stok.
    estoques.setSql(QStringLiteral("SELECT ESTOQUE, A_NOME\nFROM ESTOQUE \nWHERE (ATIVO <> 'N') and Estoque =:Estoque\nORDER BY ESTOQUE"));
    estoques.setParam(QStringLiteral("Estoque"), Stok);
    estoques.open();
    w_Estoque = QStringLiteral("Estoque: ")
                + (estoques.eof() ? QStringLiteral(" ")
                                  : estoques.field(0).asString() + u' ' + estoques.field(1).asString().trimmed());
    estoques.close();

    // every row of a product: the later row's positive months overwrite, every total adds
    struct Mov {
        Decimal meses[12];
        bool tem[12] = {};
        Decimal total;
    };
    QHash<qint64, Mov> movimento;
    Query mov(m_tr);
    // The stock the report is headed with, not every stock's consumption.
    mov.setSql(QStringLiteral("select * from anualproduto2(:data1, :data2, :stok)"));
    mov.setParam(QStringLiteral("data1"), data1);
    mov.setParam(QStringLiteral("data2"), data2);
    mov.setParam(QStringLiteral("stok"), Stok);
    for (mov.open(); !mov.eof(); mov.next()) {
        // The subscript creates an empty entry on a product's first row. If one row has January 10
        // and total 10, and a second has January 4, March 6 and total 10, the result is January 4,
        // March 6 and total 20, so the total need not equal the sum of the months.
        Mov &m = movimento[mov.fieldByName("CODIGOMM").value().toLongLong()];
        for (int i = 0; i < 12; ++i) {
            const Decimal v = mov.fieldByName(QString::fromUtf8(ColunasMes[i])).asDecimal();
            if (v > Decimal()) {
                m.meses[i] = v;
                m.tem[i] = true;
            }
        }
        m.total += mov.fieldByName("TOTAL").asDecimal();
    }
    mov.close();

    Query cmu(m_tr);
    cmu.setSql(QStringLiteral("select custos, custod, negativoant, negativo, saldo2, custo2 from PRODUTOCMU(:numero, '1/1/2000', "
                 "'1/1/2030', :stok )"));
    Query prod(m_tr);
    // The caller supplies the product query as lines plus a map of parameters. The text must
    // return CLASSE, NOMEPRODUTO, NUMERO, EMBALAGEM and SALDO, which are read by name below.
    prod.setSql(Prod.join(u'\n'));
    for (auto it = ParametrosProd.begin(); it != ParametrosProd.end(); ++it)
        prod.setParam(it.key(), it.value());
    for (prod.open(); !prod.eof(); prod.next()) {
        const qint64 numero = prod.fieldByName("NUMERO").value().toLongLong();
        QVariantList linha{prod.fieldByName("CLASSE").value(), prod.fieldByName("NOMEPRODUTO").value(),
                           numero, prod.fieldByName("EMBALAGEM").value(),
                           QVariant::fromValue(prod.fieldByName("SALDO").asDecimal())};
        // value() returns an empty Mov for a product without movement, so it still prints, with
        // twelve "0" cells and a zero total. Movement of a product that the Prod query does not
        // return is left out.
        const Mov m = movimento.value(numero);
        for (int i = 0; i < 12; ++i)
            linha << (m.tem[i] ? CelulaMes(m.meses[i]) : QStringLiteral("0"));
        linha << m.total.toBrString(2);
        m_produtos.addRow(linha);

        cmu.setParam(QStringLiteral("numero"), numero);
        cmu.setParam(QStringLiteral("stok"), Stok);
        cmu.open();
        // The indexes follow the select list, not the order of insertion: 0 and 1 are custos and
        // custod, 4 and 5 saldo2 and custo2, 2 and 3 the two negative marks. A product for which
        // the procedure returns no row gets no entry in CMU.
        if (!cmu.eof())
            CMU.insert(numero, {cmu.field(0).asDecimal(), cmu.field(1).asDecimal(), cmu.field(4).asDecimal(),
                                cmu.field(5).asDecimal(), cmu.field(2).asString(), cmu.field(3).asString()});
        cmu.close();
    }
    prod.close();

    Query pedidos(m_tr);
    // The left join to ENTRA1 with the IS NULL test keeps only authorisations that no entry refers
    // to, so NUMEROENTRADA comes back null and just holds its place in the row. There is no filter
    // by stock, period or product; the link to m_produtos decides which rows appear under a
    // printed product.
    pedidos.setSql(QStringLiteral("SELECT PC2.NUMERO PRODUTO, PC1.NUMERO NUMEROAF, PC1.COTACAO, Entra1.NUMERO NUMEROENTRADA,  "
                     "PC1.CLIFOR, Cadastro.NOME,PEDIDO.DATA DATAPEDIDO, PC1.DATA DATAAF, PC1.DATAENTR PREVISAOENTREGA, "
                     "PC2.QUANTIDADE\n"
                     "FROM PC1\n"
                     "LEFT JOIN ENTRA1 ON (ENTRA1.PEDIDO = PC1.NUMERO)\n"
                     "LEFT JOIN PC2 ON (PC2.PEDIDOPC = PC1.NUMERO)\n"
                     "LEFT JOIN CADASTRO ON (CADASTRO.FORNECEDOR = PC1.CLIFOR)\n"
                     "LEFT JOIN PEDIDO ON (PEDIDO.NUMERO = PC1.COTACAO)\n"
                     "WHERE Entra1.PEDIDO IS NULL\n"
                     " AND PC2.NUMERO IS NOT NULL\n"
                     "ORDER BY PC1.DATA DESC"));
    for (pedidos.open(); !pedidos.eof(); pedidos.next()) {
        QVariantList linha;
        // Index 9 is QUANTIDADE, stored as a Decimal like the other figures; the remaining fields
        // keep the type the query gives them.
        for (int i = 0; i < pedidos.fieldCount(); ++i)
            linha << (i == 9 ? QVariant::fromValue(pedidos.field(i).asDecimal()) : pedidos.field(i).value());
        m_pedidos.addRow(linha);
    }
    pedidos.close();
    // Runs once the last row has been added and before any band prints, so the lookup by product
    // covers the whole set.
    m_fontePedidos.indexa();
}
