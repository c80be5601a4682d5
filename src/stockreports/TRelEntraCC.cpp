#include "stockreports/TRelEntraCC.h"

#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/FieldType.h"
#include "data/Query.h"
#include "report/PrintContext.h"
#include "reportkit/RateioFrete.h"
#include "reportkit/Milimetros.h"

namespace {

enum Coluna { NUMERO, A_NOME, ENTRADA, NOMEFORNECEDOR, NUMERONF, DEPTO, CUSTOS, QUANTIDADE, UNITARIO, TOTAL, NOMECUSTOS, NOMENAT };

using Milimetros::r;

QString codigoENome(const QVariant &codigo, const QVariant &nome)
{
    if (codigo.isNull())
        return {};
    return codigo.toString() + QStringLiteral(" - ") + nome.toString();
}

} // namespace

const QStringList TRelEntraCC::Analitico{
    QStringLiteral("SELECT E2.NUMERO, P.A_NOME, E2.ENTRADA, C.NOME AS NOMEFORNECEDOR, E1.NUMERONF, E2.DEPTO, "
                   "E2.CUSTOS, E2.QUANTIDADE, E2.UNITARIO, E2.FATOR, E2.DESCONTO, E2.IPI, E1.VALORFRETE, "
                   "E1.TOTAL AS TOTALENTRADA"),
    QStringLiteral("FROM ENTRA2 E2"),
    QStringLiteral("INNER JOIN ENTRA1 E1 ON (E1.NUMERO=E2.ENTRADA)"),
    QStringLiteral("INNER JOIN PRODUTOS P ON (P.NUMERO=E2.NUMERO)"),
    QStringLiteral("INNER JOIN CADASTRO C ON (C.FORNECEDOR=E1.CLIFOR)"),
    QStringLiteral(""),
    QString(),
    QStringLiteral("ORDER BY E2.DEPTO, E2.CUSTOS"),
};

TRelEntraCC::TRelEntraCC(Transaction &tr, TDados *dados)
    : m_tr(tr), m_dados(dados),
      m_linhas({QStringLiteral("NUMERO"), QStringLiteral("A_NOME"), QStringLiteral("ENTRADA"),
                QStringLiteral("NOMEFORNECEDOR"), QStringLiteral("NUMERONF"), QStringLiteral("DEPTO"),
                QStringLiteral("CUSTOS"), QStringLiteral("QUANTIDADE"), QStringLiteral("UNITARIO"),
                QStringLiteral("TOTAL"), QStringLiteral("NOMECUSTOS"), QStringLiteral("NOMENAT")}),
      m_mobilia(*this, dados)
{
    title = QStringLiteral("Relação de Compras por CC");
    page.paper = PaperSize::A4;
    page.orientation = PageOrientation::Portrait;
    const double largura = page.contentRect().width();

    ReportBand &topo = pageHeader();
    const double y = m_mobilia.BlocoEmpresa(topo, title);
    topo.height = y + 6;
    topo.label(QStringLiteral("Data:"), r(0, y, 10)).bold();
    topo.label(QStringLiteral("de"), r(11, y, 5));
    topo.expression([this](const PrintContext &) { return m_inicio; }, r(16, y, 20)).named(QStringLiteral("w_DataInicial"));
    topo.label(QStringLiteral("até"), r(37, y, 7));
    topo.expression([this](const PrintContext &) { return m_fim; }, r(44, y, 20)).named(QStringLiteral("w_DataFinal"));
    topo.label(QStringLiteral("Todos Tipos de entrada"), r(100, y, largura - 100)).alignRight();

    struct Col {
        const char *titulo;
        double x, w;
        bool direita;
    };
    const Col titulos[] = {{"C. Custo", 0, 15, false},   {"Nome do Centro de Custos", 16, 80, false},
                           {"Entrada", 97, 16, true},    {"Número NF", 114, 20, true},
                           {"Quant.", 135, 16, true},    {"Unitário", 152, 18, true},
                           {"Valor", 171, largura - 171, true}};
    ReportBand &cab = columnHeader(5.5);
    m_mobilia.ColoreComCorRelatorio(cab);
    for (const Col &c : titulos) {
        ReportElement &e = cab.label(QString::fromUtf8(c.titulo), r(c.x, 0.7, c.w));
        e.bold();
        if (c.direita)
            e.alignRight();
    }

    DataBand &dados_ = detail(&m_linhas, 5);
    ReportGroup &depto = dados_.addGroup(QStringLiteral("DEPTO"), 5.5);
    depto.name = QStringLiteral("GrupoDepto");
    depto.header().expression([](const PrintContext &c) { return codigoENome(c.value(QStringLiteral("DEPTO")),
                                                                             c.value(QStringLiteral("NOMECUSTOS"))); },
                              r(0, 0.7, 150))
        .bold()
        .named(QStringLiteral("w_Depto"));
    depto.header().beforePrint = [this](ReportBand &, bool &) { TotalDepto = Decimal(); };
    ReportBand &fimDepto = depto.footer(5.5);
    fimDepto.label(QStringLiteral("Total do Grupo:"), r(120, 0.7, 45)).bold();
    fimDepto.expression([this](const PrintContext &) { return TotalDepto.toBrString(2); }, r(165, 0.7, largura - 165))
        .alignRight()
        .bold()
        .named(QStringLiteral("w_TotalDepto"));

    ReportGroup &natureza = dados_.addGroup(QStringLiteral("CUSTOS"), 5);
    natureza.name = QStringLiteral("GrupoNatureza");
    natureza.header().expression([](const PrintContext &c) { return codigoENome(c.value(QStringLiteral("CUSTOS")),
                                                                                c.value(QStringLiteral("NOMENAT"))); },
                                 r(5, 0.5, 150))
        .named(QStringLiteral("w_Natureza"));
    natureza.header().beforePrint = [this](ReportBand &, bool &) { TotalNatureza = Decimal(); };
    ReportBand &fimNatureza = natureza.footer(5);
    fimNatureza.label(QStringLiteral("Total do Nat. Operação:"), r(120, 0.5, 45)).bold();
    fimNatureza.expression([this](const PrintContext &) { return TotalNatureza.toBrString(2); },
                           r(165, 0.5, largura - 165))
        .alignRight()
        .named(QStringLiteral("w_TotalNatureza"));

    ReportBand &linha = dados_.band();
    linha.name = QStringLiteral("Detalhe");
    struct Campo {
        const char *campo;
        double x, w;
        const char *formato;
    };
    const Campo campos[] = {{"NUMERO", 0, 12, nullptr},          {"NOMEFORNECEDOR", 13, 38, nullptr},
                            {"A_NOME", 52, 44, nullptr},         {"ENTRADA", 97, 16, nullptr},
                            {"NUMERONF", 114, 20, nullptr},      {"QUANTIDADE", 135, 16, "#,##0.00"},
                            {"UNITARIO", 152, 18, "#,##0.00"},   {"TOTAL", 171, largura - 171, "#,##0.00"}};
    for (const Campo &c : campos) {
        ReportElement &e = linha.field(QString::fromLatin1(c.campo), r(c.x, 0.5, c.w));
        if (c.formato)
            e.format(QString::fromLatin1(c.formato)).alignRight();
        if (c.x >= 97 && !c.formato)
            e.alignRight();
    }
    // every line counts in the totals; only the analytic report shows it
    linha.beforePrint = [this](ReportBand &, bool &imprime) {
        const Decimal v = Convert::toDecimal(m_linhas.value(TOTAL)).rounded(2, Decimal::Rounding::HalfAwayFromZero);
        TotalNatureza += v;
        TotalDepto += v;
        TotalRelatorio += v;
        imprime = xAnalitico;
    };

    ReportBand &fim = summary(7);
    fim.line(QLineF(0, 0.5, largura, 0.5));
    fim.label(QStringLiteral("Total do Relatório:"), r(120, 1.5, 45)).bold();
    fim.expression([this](const PrintContext &) { return QStringLiteral("R$ ") + TotalRelatorio.toBrString(2); },
                   r(155, 1.5, largura - 155))
        .alignRight()
        .bold()
        .named(QStringLiteral("w_TotalRelatorio"));

    m_mobilia.Rodape(QStringLiteral("RelEntraCC"), MobiliaRelatorio::CorRodape::CorRelatorio);

    beforePrint = [this](Report &) {
        TotalRelatorio = TotalDepto = TotalNatureza = Decimal();
        leLinhas();
    };
    afterPrint = [this](Report &) { m_linhas.clear(); };
}

void TRelEntraCC::Periodo(const QDate &inicio, const QDate &fim)
{
    m_inicio = inicio.toString(QStringLiteral("dd/MM/yyyy"));
    m_fim = fim.toString(QStringLiteral("dd/MM/yyyy"));
}

void TRelEntraCC::leLinhas()
{
    m_linhas.clear();
    m_nomes.setTransacao(m_dados ? m_dados->sgbd().TransFinanceiro() : nullptr);
    m_nomes.limpa();
    QStringList sql = Analitico;
    sql[6] = Filtro;
    Query q(m_tr);
    q.setSql(sql.join(u'\n'));
    q.open();
    Field &numero = q.fieldByName("NUMERO");
    Field &nome = q.fieldByName("A_NOME");
    Field &entrada = q.fieldByName("ENTRADA");
    Field &fornecedor = q.fieldByName("NOMEFORNECEDOR");
    Field &nf = q.fieldByName("NUMERONF");
    Field &depto = q.fieldByName("DEPTO");
    Field &custos = q.fieldByName("CUSTOS");
    Field &quantidade = q.fieldByName("QUANTIDADE");
    Field &unitario = q.fieldByName("UNITARIO");
    Field &fator = q.fieldByName("FATOR");
    Field &desconto = q.fieldByName("DESCONTO");
    Field &ipi = q.fieldByName("IPI");
    Field &frete = q.fieldByName("VALORFRETE");
    Field &total = q.fieldByName("TOTALENTRADA");
    for (; !q.eof(); q.next()) {
        const RateioFrete::Linha l{quantidade.asDecimal(), fator.asDecimal(), unitario.asDecimal(), desconto.asDecimal(),
                                   ipi.asDecimal()};
        const Decimal valor = RateioFrete::ValorComFrete(l, frete.asDecimal(), total.asDecimal());
        // a line without department or nature is a group of its own, without a name
        const QVariant d = depto.value(), n = custos.value();
        const QString nomeDepto = d.isNull() ? QString() : m_nomes.Departamento(d.toLongLong()).value_or(QString());
        const QString nomeNat = n.isNull() ? QString() : m_nomes.Natureza(n.toLongLong()).value_or(QString());
        m_linhas.addRow({numero.value(), nome.asString().trimmed(), entrada.value(), fornecedor.asString().trimmed(),
                         nf.asString().trimmed(), d, n, QVariant::fromValue(quantidade.asDecimal()),
                         QVariant::fromValue(unitario.asDecimal()), QVariant::fromValue(valor), nomeDepto, nomeNat});
    }
}
