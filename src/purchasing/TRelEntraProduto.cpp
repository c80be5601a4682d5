#include "purchasing/TRelEntraProduto.h"

#include "purchasing/CabecalhoEntradas.h"

#include "data/FieldType.h"
#include "data/Query.h"
#include "report/PrintContext.h"

#include <vector>

namespace {

enum Coluna { ENTRADA, NUMERO, A_NOME, DATA, FORNECEDOR_NOME, NUMERONF, QUANTIDADE, UNITARIO, VALOR, MINIMO, MEDIO, MAXIMO, SUBTOTAL };

QRectF r(double x, double y, double w, double h = 4)
{
    return {x, y, w, h};
}

using CabecalhoEntradas::Reais;

} // namespace

const QStringList TRelEntraProduto::DadosSQLPadrao{
    QStringLiteral("SELECT ENTRA2.ENTRADA, ENTRA2.NUMERO, ENTRA2.UNITARIO, ENTRA2.QUANTIDADE*ENTRA2.FATOR QUANTIDADE, "
                   "ENTRA1.DATA, ENTRA1.NUMERONF, P.A_NOME, (SELECT CADASTRO.NOME FROM CADASTRO WHERE "
                   "CADASTRO.FORNECEDOR = ENTRA1.CLIFOR) AS FORNECEDOR_NOME from ENTRA2 "),
    QStringLiteral("INNER JOIN ENTRA1 ON ENTRA2.ENTRADA=ENTRA1.NUMERO "),
    QStringLiteral("INNER JOIN PRODUTOS P ON (P.NUMERO=Entra2.NUMERO) "),
    QString(),
    QString(),
    QString(),
    QString(),
    QStringLiteral("ORDER BY P.A_NOME, ENTRA2.NUMERO, ENTRA1.DATA"),
};

TRelEntraProduto::TRelEntraProduto(Transaction &tr, TDados *dados)
    : DadosSQL(DadosSQLPadrao), m_tr(tr),
      m_linhas({QStringLiteral("ENTRADA"), QStringLiteral("NUMERO"), QStringLiteral("A_NOME"), QStringLiteral("DATA"),
                QStringLiteral("FORNECEDOR_NOME"), QStringLiteral("NUMERONF"), QStringLiteral("QUANTIDADE"),
                QStringLiteral("UNITARIO"), QStringLiteral("VALOR"), QStringLiteral("MINIMO"), QStringLiteral("MEDIO"),
                QStringLiteral("MAXIMO"), QStringLiteral("SUBTOTAL")}),
      m_mobilia(*this, dados)
{
    title = QStringLiteral("Relação de Compras por Produtos");
    page.paper = PaperSize::A4;
    page.orientation = PageOrientation::Portrait;
    const double largura = page.contentRect().width();

    ReportBand &topo = pageHeader();
    const double y = CabecalhoEntradas::Monta(m_mobilia, topo, title) - 5;
    topo.height = y + 10;
    topo.expression([this](const PrintContext &) { return w_Produto; }, r(0, y + 5, largura)).named(QStringLiteral("w_Produto"));

    ReportBand &cab = titleBand(6);
    cab.name = QStringLiteral("Titulo1");
    m_mobilia.ColoreComCorRelatorio(cab);
    cab.label(QStringLiteral("Número"), r(0, 1, 16)).bold();
    cab.label(QStringLiteral("Data"), r(17, 1, 16)).bold();
    cab.label(QStringLiteral("Fornecedor"), r(34, 1, 68)).bold();
    cab.label(QStringLiteral("Documento"), r(103, 1, 17)).bold();
    cab.label(QStringLiteral("Quant."), r(120, 1, 18)).bold().alignRight();
    cab.label(QStringLiteral("Unitário"), r(139, 1, 24)).bold().alignRight();
    cab.label(QStringLiteral("Valor"), r(164, 1, largura - 164)).bold().alignRight();

    DataBand &dados_ = detail(&m_linhas, 4.5);
    ReportGroup &produto = dados_.addGroup(QStringLiteral("A_NOME"), 6.5);
    produto.name = QStringLiteral("GrupoProduto");
    produto.header().label(QStringLiteral("Produto:"), r(0, 1.5, 16)).bold();
    produto.header().field(QStringLiteral("NUMERO"), r(17, 1.5, 16)).bold().named(QStringLiteral("NUMERO"));
    produto.header().field(QStringLiteral("A_NOME"), r(34, 1.5, 150)).bold().named(QStringLiteral("A_NOME"));

    ReportBand &linha = dados_.band();
    linha.name = QStringLiteral("Detalhe");
    linha.field(QStringLiteral("ENTRADA"), r(0, 0.25, 16)).named(QStringLiteral("ENTRADA"));
    linha.expression([](const PrintContext &c) { return Convert::toDate(c.value(QStringLiteral("DATA"))).toString(QStringLiteral("dd/MM/yy")); },
                     r(17, 0.25, 16))
        .named(QStringLiteral("DATA"));
    // supplier names are long and invoice numbers short: the name takes the room
    linha.field(QStringLiteral("FORNECEDOR_NOME"), r(34, 0.25, 68)).named(QStringLiteral("FORNECEDOR_NOME"));
    linha.field(QStringLiteral("NUMERONF"), r(103, 0.25, 17)).named(QStringLiteral("NUMERONF"));
    linha.field(QStringLiteral("QUANTIDADE"), r(120, 0.25, 18)).format(QStringLiteral("#,##0.##")).alignRight().named(QStringLiteral("QUANTIDADE"));
    linha.expression([](const PrintContext &c) { return Reais(c.value(QStringLiteral("UNITARIO"))); }, r(139, 0.25, 24))
        .alignRight()
        .named(QStringLiteral("UNITARIO"));
    linha.expression([](const PrintContext &c) { return Reais(c.value(QStringLiteral("VALOR"))); }, r(164, 0.25, largura - 164))
        .alignRight()
        .named(QStringLiteral("w_Valor"));

    ReportBand &rodape = produto.footer(6.5);
    rodape.name = QStringLiteral("SumarioDia");
    rodape.line(QLineF(0, 0.5, largura, 0.5));
    rodape.label(QStringLiteral("Preços Registrados:"), r(0, 1.5, 32)).bold();
    rodape.label(QStringLiteral("Mínimo:"), r(33, 1.5, 13));
    rodape.expression([](const PrintContext &c) { return Reais(c.value(QStringLiteral("MINIMO"))); }, r(46, 1.5, 22))
        .named(QStringLiteral("w_Minimo"));
    rodape.label(QStringLiteral("Médio:"), r(69, 1.5, 11));
    rodape.expression([](const PrintContext &c) { return Reais(c.value(QStringLiteral("MEDIO"))); }, r(80, 1.5, 22))
        .named(QStringLiteral("w_Medio"));
    rodape.label(QStringLiteral("Máximo:"), r(103, 1.5, 13));
    rodape.expression([](const PrintContext &c) { return Reais(c.value(QStringLiteral("MAXIMO"))); }, r(116, 1.5, 22))
        .named(QStringLiteral("w_Maximo"));
    rodape.label(QStringLiteral("Sub-Total:"), r(140, 1.5, 18)).bold();
    rodape.expression([](const PrintContext &c) { return Reais(c.value(QStringLiteral("SUBTOTAL"))); },
                      r(158, 1.5, largura - 158))
        .alignRight()
        .bold()
        .named(QStringLiteral("w_TotalDia"));

    ReportBand &fim = summary(7);
    fim.name = QStringLiteral("SumarioTotal");
    fim.line(QLineF(0, 0.5, largura, 0.5));
    fim.label(QStringLiteral("Total do Relatório:"), r(120, 1.5, 38)).bold();
    fim.expression([this](const PrintContext &) { return Reais(QVariant::fromValue(Total)); }, r(158, 1.5, largura - 158))
        .alignRight()
        .bold()
        .named(QStringLiteral("w_Total"));

    m_mobilia.Rodape(QStringLiteral("RelEntraProduto"), MobiliaRelatorio::CorRodape::CorRelatorio);

    beforePrint = [this](Report &) {
        CabecalhoEntradas::Periodo(*this, w_DataInicial, w_DataFinal);
        leLinhas();
    };
    afterPrint = [this](Report &) { m_linhas.clear(); };
}

void TRelEntraProduto::leLinhas()
{
    m_linhas.clear();
    Total = Decimal();
    Query q(m_tr);
    q.setSql(DadosSQL.join(u'\n'));
    q.open();
    Field &fEntrada = q.fieldByName(QStringLiteral("ENTRADA"));
    Field &fNumero = q.fieldByName(QStringLiteral("NUMERO"));
    Field &fNome = q.fieldByName(QStringLiteral("A_NOME"));
    Field &fData = q.fieldByName(QStringLiteral("DATA"));
    Field &fFornecedor = q.fieldByName(QStringLiteral("FORNECEDOR_NOME"));
    Field &fNf = q.fieldByName(QStringLiteral("NUMERONF"));
    Field &fQuant = q.fieldByName(QStringLiteral("QUANTIDADE"));
    Field &fUnit = q.fieldByName(QStringLiteral("UNITARIO"));

    // products of the same name are one group, as the report groups by the name
    std::vector<QVariantList> grupo;
    QString nomeAtual;
    Decimal valor, quantidade, minimo, maximo;
    const auto fecha = [&] {
        // no quantity, no average: 0 rather than a division by zero
        const Decimal medio = quantidade.isZero() ? Decimal() : valor / quantidade;
        for (QVariantList &l : grupo) {
            l[MINIMO] = QVariant::fromValue(minimo);
            l[MEDIO] = QVariant::fromValue(medio);
            l[MAXIMO] = QVariant::fromValue(maximo);
            l[SUBTOTAL] = QVariant::fromValue(valor);
            m_linhas.addRow(l);
        }
        grupo.clear();
        Total += valor;
    };
    for (; !q.eof(); q.next()) {
        const QString nome = fNome.asString().trimmed();
        if (grupo.empty() || nome != nomeAtual) {
            if (!grupo.empty())
                fecha();
            nomeAtual = nome;
            valor = quantidade = maximo = Decimal();
            minimo = Decimal(999999999);
        }
        const Decimal qt = fQuant.asDecimal(), u = fUnit.asDecimal();
        const Decimal v = qt * u;
        valor += v;
        quantidade += qt;
        if (u > maximo)
            maximo = u;
        if (u < minimo)
            minimo = u;
        grupo.push_back({fEntrada.value(), fNumero.value(), nome, fData.value(), fFornecedor.asString().trimmed(),
                         fNf.asString().trimmed(), QVariant::fromValue(qt), QVariant::fromValue(u), QVariant::fromValue(v),
                         QVariant(), QVariant(), QVariant(), QVariant()});
    }
    if (!grupo.empty())
        fecha();
}
