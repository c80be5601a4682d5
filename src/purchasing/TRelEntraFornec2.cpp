#include "purchasing/TRelEntraFornec2.h"

#include "purchasing/TRelEntraFornec.h"

#include "purchasing/CabecalhoEntradas.h"

#include "data/FieldType.h"
#include "data/Query.h"
#include "report/PrintContext.h"

#include <vector>

namespace {

enum Coluna { NOME, SUM, CODPRODUTO, A_NOME, UNITARIO, CUSTO, TOTAL, SUBTOTAL };

QRectF r(double x, double y, double w, double h = 4)
{
    return {x, y, w, h};
}

} // namespace

const QStringList TRelEntraFornec2::ItensPadrao{
    QStringLiteral("SELECT cadastro.nome, sum(Entra2.QUANTIDADE*Entra2.FATOR), Produtos.NUMERO as Codproduto, "
                   "Produtos.A_NOME"),
    QStringLiteral("FROM ENTRA2"),
    QStringLiteral("Left Join entra1 on (entra2.entrada = entra1.numero)"),
    QStringLiteral("Left Join Produtos on (Entra2.NUMERO = Produtos.NUMERO)"),
    QStringLiteral("Left Join cadastro on (cadastro.fornecedor = entra1.clifor)"),
    QString(),
    QString(),
    QString(),
    QString(),
    QString(),
    QStringLiteral("group by 1,3,4"),
    // one supplier's rows come together whatever plan the database picks
    QStringLiteral("order by 1,3"),
};

TRelEntraFornec2::TRelEntraFornec2(Transaction &tr, TDados *dados)
    : Itens(ItensPadrao), m_tr(tr),
      m_linhas({QStringLiteral("NOME"), QStringLiteral("SUM"), QStringLiteral("CODPRODUTO"), QStringLiteral("A_NOME"),
                QStringLiteral("UNITARIO"), QStringLiteral("CUSTO"), QStringLiteral("TOTAL"), QStringLiteral("SUBTOTAL")}),
      m_mobilia(*this, dados)
{
    title = QStringLiteral("Total de Compras por Fornecedor");
    page.paper = PaperSize::A4;
    page.orientation = PageOrientation::Portrait;
    const double largura = page.contentRect().width();

    ReportBand &topo = pageHeader();
    const double y = CabecalhoEntradas::Monta(m_mobilia, topo, title) - 5;
    topo.height = y + 10;
    topo.expression([this](const PrintContext &) { return m_estoque; }, r(0, y + 5, 90)).named(QStringLiteral("QREstoque"));
    topo.expression([this](const PrintContext &) { return QRLabel14; }, r(90, y + 5, largura - 90))
        .alignRight()
        .named(QStringLiteral("QRLabel14"));

    ReportBand &cab = titleBand(6);
    m_mobilia.ColoreComCorRelatorio(cab);
    cab.label(QStringLiteral("Cod Produto"), r(0, 1, 20)).bold();
    cab.label(QStringLiteral("Produto"), r(21, 1, 80)).bold();
    cab.label(QStringLiteral("Total de Unidades"), r(102, 1, 28)).bold().alignRight();
    cab.label(QStringLiteral("Preço Ult.Compra"), r(131, 1, 24)).bold().alignRight();
    cab.label(QStringLiteral("Cmu"), r(156, 1, 14)).bold().alignRight();
    cab.label(QStringLiteral("Total"), r(171, 1, largura - 171)).bold().alignRight();

    DataBand &dados_ = detail(&m_linhas, 4.5);
    ReportGroup &fornecedor = dados_.addGroup(QStringLiteral("NOME"), 6.5);
    fornecedor.name = QStringLiteral("GrupoFornecedor");
    fornecedor.header().field(QStringLiteral("NOME"), r(0, 1.5, 180)).bold().named(QStringLiteral("NOME"));

    ReportBand &linha = dados_.band();
    linha.field(QStringLiteral("CODPRODUTO"), r(0, 0.25, 20)).named(QStringLiteral("CODPRODUTO"));
    linha.field(QStringLiteral("A_NOME"), r(21, 0.25, 80)).named(QStringLiteral("A_NOME"));
    linha.field(QStringLiteral("SUM"), r(102, 0.25, 28)).format(QStringLiteral("#,##0.##")).alignRight().named(QStringLiteral("SUM"));
    linha.field(QStringLiteral("UNITARIO"), r(131, 0.25, 24)).format(QStringLiteral("0.00")).alignRight().named(QStringLiteral("UNITARIO"));
    linha.field(QStringLiteral("CUSTO"), r(156, 0.25, 14)).format(QStringLiteral("0.00")).alignRight().named(QStringLiteral("CUSTO"));
    linha.field(QStringLiteral("TOTAL"), r(171, 0.25, largura - 171)).format(QStringLiteral("0.00")).alignRight().named(QStringLiteral("TOTAL"));

    ReportBand &rodape = fornecedor.footer(6);
    rodape.line(QLineF(130, 0.5, largura, 0.5));
    rodape.label(QStringLiteral("Valor Total:"), r(130, 1.2, 30)).bold();
    rodape.field(QStringLiteral("SUBTOTAL"), r(160, 1.2, largura - 160)).format(QStringLiteral("0.00")).alignRight().bold().named(QStringLiteral("w_SubTotal"));

    ReportBand &fim = summary(7);
    fim.line(QLineF(0, 0.5, largura, 0.5));
    fim.label(QStringLiteral("Valor Total:"), r(130, 1.5, 30)).bold();
    fim.expression([this](const PrintContext &) { return Total.toBrString(2).remove(u'.'); }, r(160, 1.5, largura - 160))
        .alignRight()
        .bold()
        .named(QStringLiteral("w_Total"));

    m_mobilia.Rodape(QStringLiteral("RelEntraFornec2"), MobiliaRelatorio::CorRodape::CorRelatorio);

    beforePrint = [this](Report &) {
        CabecalhoEntradas::Periodo(*this, w_DataInicial, w_DataFinal);
        m_estoque = TRelEntraFornec::RotuloEstoque(m_tr, Estoque);
        leLinhas();
    };
}

void TRelEntraFornec2::leLinhas()
{
    m_linhas.clear();
    Total = Decimal();

    Query cmu(m_tr);
    cmu.setSql(QStringLiteral("select custo2 from PRODUTOCMU(:codproduto, :data1, :data2, :stok )"));
    Query ultimo(m_tr);
    ultimo.setSql(QStringLiteral("select first 1 (entra2.numero), entra2.unitario, entra1.stok from entra2\n"
                                 "inner join entra1 on (entra1.numero = entra2.entrada)\n"
                                 "where entra1.stok = :stok and entra2.numero = :codproduto\n"
                                 "order by entra1.numero\ndesc"));
    const QString d1 = Data1.toString(QStringLiteral("dd/MM/yyyy"));
    const QString d2 = Data2.toString(QStringLiteral("dd/MM/yyyy"));

    Query q(m_tr);
    q.setSql(Itens.join(u'\n'));
    q.open();
    std::vector<QVariantList> grupo;
    QString fornecedorAtual;
    Decimal subTotal;
    const auto fecha = [&] {
        for (QVariantList &l : grupo) {
            l[SUBTOTAL] = QVariant::fromValue(subTotal);
            m_linhas.addRow(l);
        }
        grupo.clear();
        Total += subTotal;
        subTotal = Decimal();
    };
    for (; !q.eof(); q.next()) {
        const QString nome = q.field(0).asString().trimmed();
        if (!grupo.empty() && nome != fornecedorAtual)
            fecha();
        fornecedorAtual = nome;
        const QVariant produto = q.field(2).value();
        const Decimal unidades = q.field(1).asDecimal();
        Decimal custo;
        QVariant unitario;
        if (!produto.isNull()) {
            cmu.close();
            cmu.setParam(QStringLiteral("codproduto"), produto.toLongLong());
            cmu.setParam(QStringLiteral("data1"), d1);
            cmu.setParam(QStringLiteral("data2"), d2);
            cmu.setParam(QStringLiteral("stok"), Estoque);
            cmu.open();
            if (!cmu.eof())
                custo = cmu.field(0).asDecimal();
            ultimo.close();
            ultimo.setParam(QStringLiteral("stok"), QString::number(Estoque));
            ultimo.setParam(QStringLiteral("codproduto"), produto.toLongLong());
            ultimo.open();
            if (!ultimo.eof())
                unitario = QVariant::fromValue(ultimo.field(1).asDecimal());
        }
        const Decimal total = custo * unidades;
        subTotal += total;
        grupo.push_back({nome, QVariant::fromValue(unidades), produto, q.field(3).asString().trimmed(), unitario,
                         QVariant::fromValue(custo), QVariant::fromValue(total), QVariant()});
    }
    if (!grupo.empty())
        fecha();
}
