#include "stockreports/TRelMovAnual.h"

#include "data/Field.h"
#include "data/Query.h"
#include "report/PrintContext.h"
#include "reportkit/Milimetros.h"

#include <iterator>

namespace {

using Milimetros::r;

const char *const ColunasMes[] = {"JANEIRO", "FEVEREIRO", "MARCO",    "ABRIL",   "MAIO",     "JUNHO",
                                  "JULHO",   "AGOSTO",    "SETEMBRO", "OUTUBRO", "NOVEMBRO", "DEZEMBRO"};

} // namespace

const QStringList TRelMovAnual::Meses{QStringLiteral("Janeiro"), QStringLiteral("Fever."),   QStringLiteral("Março"),    QStringLiteral("Abril"),
                                      QStringLiteral("Maio"),    QStringLiteral("Junho"),    QStringLiteral("Julho"),    QStringLiteral("Agosto"),
                                      QStringLiteral("Setembro"), QStringLiteral("Outubro"), QStringLiteral("Novembro"), QStringLiteral("Dezembro")};

TRelMovAnual::TRelMovAnual(Transaction &TransZelva, TDados *dados)
    : m_tr(TransZelva),
      m_pedidos({QStringLiteral("PRODUTO"), QStringLiteral("NUMEROAF"), QStringLiteral("COTACAO"), QStringLiteral("NUMEROENTRADA"), QStringLiteral("CLIFOR"), QStringLiteral("NOME"),
                 QStringLiteral("DATAPEDIDO"), QStringLiteral("DATAAF"), QStringLiteral("PREVISAOENTREGA"), QStringLiteral("QUANTIDADE")}),
      m_fontePedidos(m_pedidos, QStringLiteral("PRODUTO"), m_produtos, QStringLiteral("NUMERO")), m_mobilia(*this, dados)
{
    for (const char *c : {"CLASSE", "NOMEPRODUTO", "NUMERO", "EMBALAGEM", "SALDO"})
        m_produtos.addColumn(QString::fromUtf8(c));
    for (const char *c : ColunasMes)
        m_produtos.addColumn(QString::fromUtf8(c));
    m_produtos.addColumn(QStringLiteral("TOTAL"));

    page.paper = PaperSize::A4;
    page.orientation = PageOrientation::Portrait;
    font.pointSize = 7;
    const double largura = page.contentRect().width();
    const double mes = largura / 13;

    ReportBand &topo = pageHeader();
    const double y = m_mobilia.BlocoEmpresa(topo, QStringLiteral("Movimentação Anual de Produtos"));
    topo.expression([this](const PrintContext &) { return w_Estoque; }, r(0, y, 110)).named(QStringLiteral("w_Estoque")).bold();
    topo.expression([this](const PrintContext &) { return w_Ano; }, r(largura - 60, y, 60))
        .named(QStringLiteral("w_Ano"))
        .alignRight()
        .bold();
    topo.height = y + 6;

    ReportBand &cab = columnHeader(9);
    m_mobilia.ColoreComCorRelatorio(cab);
    struct Col {
        const char *titulo;
        double x, w;
        bool direita;
    };
    const Col colunas[] = {{"Código", 0, 14, true},       {"Produto", 16, 80, false},
                           {"Embalagem", 97, 30, false},  {"Custo Médio", 128, 25, true},
                           {"Saldo Atual", 154, largura - 154, true}};
    for (const Col &c : colunas) {
        ReportElement &e = cab.label(QString::fromUtf8(c.titulo), r(c.x, 0.3, c.w)).bold();
        if (c.direita)
            e.alignRight();
    }
    for (int i = 0; i < 12; ++i)
        cab.label(Meses[i], r(i * mes, 4.5, mes - 0.5)).bold().alignRight();
    cab.label(QStringLiteral("Total"), r(12 * mes, 4.5, mes)).bold().alignRight();

    DataBand &corpo = detail(&m_produtos, 4.5);
    ReportGroup &classe = corpo.addGroup(QStringLiteral("CLASSE"), 6);
    classe.name = QStringLiteral("GrupoClasse");
    classe.header().label(QStringLiteral("Classe:"), r(0, 1, 12)).bold();
    classe.header().field(QStringLiteral("CLASSE"), r(13, 1, 150)).bold();

    ReportBand &linha = corpo.band();
    linha.name = QStringLiteral("Detalhe");
    linha.field(QStringLiteral("NUMERO"), r(0, 0.3, 14)).alignRight();
    linha.field(QStringLiteral("NOMEPRODUTO"), r(16, 0.3, 80));
    linha.field(QStringLiteral("EMBALAGEM"), r(97, 0.3, 30));
    // the average cost column, bound to no figure
    linha.label(QString(), r(128, 0.3, 25)).alignRight().named(QStringLiteral("w_CustoMedio"));
    linha.field(QStringLiteral("SALDO"), r(154, 0.3, largura - 154)).format(QStringLiteral("#,##0.00")).alignRight();

    ReportBand &meses = linha.child(4.5);
    meses.name = QStringLiteral("LinhaMeses");
    for (int i = 0; i < 12; ++i)
        meses.field(QString::fromUtf8(ColunasMes[i]), r(i * mes, 0.2, mes - 0.5)).alignRight().named(QStringLiteral("w_Mes%1").arg(i + 1));
    meses.field(QStringLiteral("TOTAL"), r(12 * mes, 0.2, mes)).alignRight().bold().named(QStringLiteral("w_Total"));

    DataBand &pedidos = corpo.addSubDetail(&m_fontePedidos, 4);
    pedidos.band().name = QStringLiteral("BandaPedidos");
    const Col titulosPedido[] = {{"Numero AF", 4, 16, true},  {"Cotação", 21, 14, true}, {"Clifor", 36, 12, true},
                                 {"Fornecedor", 49, 60, false}, {"Pedido", 110, 17, false}, {"Data AF", 128, 17, false},
                                 {"Previsão", 146, 17, false},  {"Quantidade", 164, largura - 164, true}};
    ReportBand &cabPedidos = pedidos.header(8.5);
    cabPedidos.label(QStringLiteral("* (Itens em processo de compra Autirzação de Fornecimento Gerada)"), r(4, 0.2, 150)).bold();
    for (const Col &c : titulosPedido) {
        ReportElement &e = cabPedidos.label(QString::fromUtf8(c.titulo), r(c.x, 4.3, c.w)).bold();
        if (c.direita)
            e.alignRight();
    }
    pedidos.band().label(QStringLiteral("*"), r(0, 0, 3));
    const char *camposPedido[] = {"NUMEROAF", "COTACAO", "CLIFOR", "NOME", "DATAPEDIDO", "DATAAF", "PREVISAOENTREGA",
                                  "QUANTIDADE"};
    for (size_t i = 0; i < std::size(camposPedido); ++i) {
        const Col &c = titulosPedido[i];
        ReportElement &e = pedidos.band().field(QString::fromUtf8(camposPedido[i]), r(c.x, 0, c.w));
        if (c.titulo[0] == 'P' || c.titulo[0] == 'D')
            e.format(QStringLiteral("dd/mm/yyyy"));
        if (i == 7)
            e.format(QStringLiteral("#,##0.00"));
        if (c.direita)
            e.alignRight();
    }
    pedidos.footer(1.5);

    m_mobilia.Rodape(QStringLiteral("RelMovAnual"));

    beforePrint = [this](Report &) { leTudo(); };
    afterPrint = [this](Report &) {
        m_produtos.clear();
        m_pedidos.clear();
    };
}

TRelMovAnual::~TRelMovAnual() = default;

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
    mov.setSql(QStringLiteral("select * from anualproduto2(:data1, :data2)"));
    mov.setParam(QStringLiteral("data1"), data1);
    mov.setParam(QStringLiteral("data2"), data2);
    for (mov.open(); !mov.eof(); mov.next()) {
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
    prod.setSql(Prod.join(u'\n'));
    for (auto it = ParametrosProd.begin(); it != ParametrosProd.end(); ++it)
        prod.setParam(it.key(), it.value());
    for (prod.open(); !prod.eof(); prod.next()) {
        const qint64 numero = prod.fieldByName("NUMERO").value().toLongLong();
        QVariantList linha{prod.fieldByName("CLASSE").value(), prod.fieldByName("NOMEPRODUTO").value(),
                           numero, prod.fieldByName("EMBALAGEM").value(),
                           QVariant::fromValue(prod.fieldByName("SALDO").asDecimal())};
        const Mov m = movimento.value(numero);
        for (int i = 0; i < 12; ++i)
            linha << (m.tem[i] ? CelulaMes(m.meses[i]) : QStringLiteral("0"));
        linha << m.total.toBrString(2);
        m_produtos.addRow(linha);

        cmu.setParam(QStringLiteral("numero"), numero);
        cmu.setParam(QStringLiteral("stok"), Stok);
        cmu.open();
        if (!cmu.eof())
            CMU.insert(numero, {cmu.field(0).asDecimal(), cmu.field(1).asDecimal(), cmu.field(4).asDecimal(),
                                cmu.field(5).asDecimal(), cmu.field(2).asString(), cmu.field(3).asString()});
        cmu.close();
    }
    prod.close();

    Query pedidos(m_tr);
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
        for (int i = 0; i < pedidos.fieldCount(); ++i)
            linha << (i == 9 ? QVariant::fromValue(pedidos.field(i).asDecimal()) : pedidos.field(i).value());
        m_pedidos.addRow(linha);
    }
    pedidos.close();
    m_fontePedidos.indexa();
}
