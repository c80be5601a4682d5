/*
 * Prints purchase lines grouped by department and, inside it, by nature, with three levels of
 * totals. At the start of a run leLinhas reads the query, values each line with its freight and
 * looks up the names, storing the result in m_linhas. While the bands print, the group headers
 * zero their own total and the detail band adds each line to all three. Filtro, the period and
 * xAnalitico have to be set before the run, and the query's order has to match the nesting of the
 * groups.
 */
#include "stockreports/TRelEntraCC.h"

#include "core/TDados.h"
#include "core/TSGBD.h"
#include "data/FieldType.h"
#include "data/Query.h"
#include "report/PrintContext.h"
#include "reportkit/RateioFrete.h"
#include "reportkit/RelatorioTabular.h"
#include "reportkit/Milimetros.h"

namespace {

// Positions in a row of m_linhas. They must stay in step with the column names given in the
// constructor and with the values of addRow in leLinhas; the detail band reads its amount through
// TOTAL, so a shifted column would add up the wrong one.
enum Coluna { NUMERO, A_NOME, ENTRADA, NOMEFORNECEDOR, NUMERONF, DEPTO, CUSTOS, QUANTIDADE, UNITARIO, TOTAL, NOMECUSTOS, NOMENAT };

using Milimetros::r;

QString codigoENome(const QVariant &codigo, const QVariant &nome)
{
    // A null code gives an empty heading instead of a lone dash. A code whose name was not found
    // still shows, so 12 without a name gives "12 - ".
    if (codigo.isNull())
        return {};
    return codigo.toString() + QStringLiteral(" - ") + nome.toString();
}

} // namespace

// The order by DEPTO and then CUSTOS keeps the lines of a group together; without it a department
// would break into several groups, each with a part of its total. The joins are inner, so an entry
// line without its product, entry header or supplier is left out of the report and its totals.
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
    // The period is read when the band prints, not now: m_inicio and m_fim are still empty in the
    // constructor and are filled by Periodo.
    topo.expression([this](const PrintContext &) { return m_inicio; }, r(16, y, 20)).named(QStringLiteral("w_DataInicial"));
    topo.label(QStringLiteral("até"), r(37, y, 7));
    topo.expression([this](const PrintContext &) { return m_fim; }, r(44, y, 20)).named(QStringLiteral("w_DataFinal"));
    topo.label(QStringLiteral("Todos Tipos de entrada"), r(100, y, largura - 100)).alignRight();

    RelatorioTabular t;
    const auto coluna = [](const char *titulo, const char *campo, double x, double w, bool direita, const char *formato) {
        return ColunaTabular{.titulo = QString::fromUtf8(titulo), .campo = QString::fromLatin1(campo), .x = x, .largura = w,
                             .alinhamento = direita ? Qt::AlignRight : Qt::AlignLeft, .formato = QString::fromLatin1(formato)};
    };
    // the lines name the product and its supplier under the captions of the groups' cost centre
    t.colunas = {coluna("", "NUMERO", 0, 12, false, ""),
                 coluna("", "NOMEFORNECEDOR", 13, 38, false, ""),
                 coluna("", "A_NOME", 52, 44, false, ""),
                 coluna("Entrada", "ENTRADA", 97, 16, true, ""),
                 coluna("Número NF", "NUMERONF", 114, 20, true, ""),
                 coluna("Quant.", "QUANTIDADE", 135, 16, true, "#,##0.00"),
                 coluna("Unitário", "UNITARIO", 152, 18, true, "#,##0.00"),
                 coluna("Valor", "TOTAL", 171, largura - 171, true, "#,##0.00")};
    t.faixaTitulos = {5.5, {}, {}, {{.texto = QStringLiteral("C. Custo"), .rect = r(0, 0.7, 15), .negrito = true},
                                    {.texto = QStringLiteral("Nome do Centro de Custos"), .rect = r(16, 0.7, 80), .negrito = true}}};
    t.yTitulos = 0.7;
    t.fonte = &m_linhas;
    t.yLinha = 0.5;
    t.nomeLinha = QStringLiteral("Detalhe");
    // Takes the address of a running total and reads it only when the footer prints, after the
    // group's lines were added. Passing the value would fix it at what it was when the layout was
    // built.
    const auto total = [](Decimal *valor, double y, double largura, bool negrito, const char *rotulo, const char *nome) {
        return std::vector<CelulaTabular>{
            {.texto = QString::fromUtf8(rotulo), .rect = r(120, y, 45), .negrito = true},
            {.funcao = [valor](const PrintContext &) { return valor->toBrString(2); }, .rect = r(165, y, largura - 165),
             .alinhamento = Qt::AlignRight, .negrito = negrito, .nome = QString::fromLatin1(nome), .coluna = QStringLiteral("TOTAL"),
             .tipo = CellKind::Money}};
    };
    // The department is the outer group and the nature the inner one. The same order gives the
    // indexes 0 and 1 of bandas.grupos below.
    t.grupos = {{.campo = QStringLiteral("DEPTO"),
                 .nome = QStringLiteral("GrupoDepto"),
                 .cabecalho = {5.5, {}, {}, {{.funcao = [](const PrintContext &c) {
                                                  return codigoENome(c.value(QStringLiteral("DEPTO")), c.value(QStringLiteral("NOMECUSTOS")));
                                              },
                                              .rect = r(0, 0.7, 150), .negrito = true, .nome = QStringLiteral("w_Depto")}}},
                 .rodape = {5.5, {}, {}, total(&TotalDepto, 0.7, largura, true, "Total do Grupo:", "w_TotalDepto")}},
                {.campo = QStringLiteral("CUSTOS"),
                 .nome = QStringLiteral("GrupoNatureza"),
                 .cabecalho = {5, {}, {}, {{.funcao = [](const PrintContext &c) {
                                                return codigoENome(c.value(QStringLiteral("CUSTOS")), c.value(QStringLiteral("NOMENAT")));
                                            },
                                            .rect = r(5, 0.5, 150), .nome = QStringLiteral("w_Natureza")}}},
                 .rodape = {5, {}, {}, total(&TotalNatureza, 0.5, largura, false, "Total do Nat. Operação:", "w_TotalNatureza")}}};
    t.sumario = {7,
                 {},
                 {QLineF(0, 0.5, largura, 0.5)},
                 {{.texto = QStringLiteral("Total do Relatório:"), .rect = r(120, 1.5, 45), .negrito = true},
                  {.funcao = [this](const PrintContext &) { return QStringLiteral("R$ ") + TotalRelatorio.toBrString(2); },
                   .rect = r(155, 1.5, largura - 155), .alinhamento = Qt::AlignRight, .negrito = true, .nome = QStringLiteral("w_TotalRelatorio"),
                   .coluna = QStringLiteral("TOTAL"), .tipo = CellKind::Money}}};
    t.rodape = QStringLiteral("RelEntraCC");
    t.corRodape = MobiliaRelatorio::CorRodape::CorRelatorio;
    // The bands exist only once monta has built them, so the handlers that keep the totals are
    // attached afterwards.
    const RelatorioTabular::Bandas bandas = t.monta(*this, &m_mobilia);
    // Zeroed at the header, not at the footer, so the footer of the previous department can still
    // print its total.
    bandas.grupos[0]->header().beforePrint = [this](ReportBand &, bool &) { TotalDepto = Decimal(); };
    bandas.grupos[1]->header().beforePrint = [this](ReportBand &, bool &) { TotalNatureza = Decimal(); };
    // every line counts in the totals; only the analytic report shows it
    bandas.dados->band().beforePrint = [this](ReportBand &, bool &imprime) {
        // Each line is rounded to cents before it is added: two lines of 10.005 count as 10.01
        // each and total 20.02, while rounding their sum would give 20.01. A half goes away from
        // zero, so negative amounts round the same way as positive ones.
        const Decimal v = Convert::toDecimal(m_linhas.value(TOTAL)).rounded(2, Decimal::Rounding::HalfAwayFromZero);
        TotalNatureza += v;
        TotalDepto += v;
        TotalRelatorio += v;
        imprime = xAnalitico;
    };

    beforePrint = [this](Report &) {
        // No group header touches TotalRelatorio, so without this a second run would add to the
        // first one's total. The totals are not cleared at the end, which leaves them readable
        // after the run.
        TotalRelatorio = TotalDepto = TotalNatureza = Decimal();
        leLinhas();
    };
    afterPrint = [this](Report &) { m_linhas.clear(); };
}

// Sets only the dates printed in the heading. The lines are chosen by Filtro alone, so the caller
// has to give both the same period.
void TRelEntraCC::Periodo(const QDate &inicio, const QDate &fim)
{
    m_inicio = inicio.toString(QStringLiteral("dd/MM/yyyy"));
    m_fim = fim.toString(QStringLiteral("dd/MM/yyyy"));
}

void TRelEntraCC::leLinhas()
{
    m_linhas.clear();
    // The transaction is set again at each run, and is null when the report was made without a
    // TDados. Emptying the names afterwards makes this run read them anew, so a department renamed
    // since the last run prints its new name.
    m_nomes.setTransacao(m_dados ? m_dados->sgbd().TransFinanceiro() : nullptr);
    m_nomes.limpa();
    // The filter goes into a copy, so the shared lines stay as they are for the next run. An empty
    // Filtro leaves a blank line there, and the query then returns the entry lines of every
    // period.
    QStringList sql = Analitico;
    sql[6] = Filtro;
    Query q(m_tr);
    q.setSql(sql.join(u'\n'));
    q.open();
    // The fields are looked up by name once, before the loop; the same references then give the
    // values of whichever row the query stands on.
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
        // The values go in by position: quantity, factor, unit price, discount, IPI. Swapping two
        // would still compile, since they are all decimals.
        const RateioFrete::Linha l{quantidade.asDecimal(), fator.asDecimal(), unitario.asDecimal(), desconto.asDecimal(),
                                   ipi.asDecimal()};
        // The freight and the total are those of the whole entry and repeat on each of its lines;
        // they serve to work out this line's share.
        const Decimal valor = RateioFrete::ValorComFrete(l, frete.asDecimal(), total.asDecimal());
        // a line without department or nature is a group of its own, without a name
        const QVariant d = depto.value(), n = custos.value();
        // Both a null code and a code that is not found end as an empty name; the null code itself
        // stays in the row, which lets codigoENome tell the two apart.
        const QString nomeDepto = d.isNull() ? QString() : m_nomes.Departamento(d.toLongLong()).value_or(QString());
        const QString nomeNat = n.isNull() ? QString() : m_nomes.Natureza(n.toLongLong()).value_or(QString());
        // The values follow the order of Coluna. The codes d and n are stored as read, since the
        // groups break on them and not on the names.
        m_linhas.addRow({numero.value(), nome.asString().trimmed(), entrada.value(), fornecedor.asString().trimmed(),
                         nf.asString().trimmed(), d, n, QVariant::fromValue(quantidade.asDecimal()),
                         QVariant::fromValue(unitario.asDecimal()), QVariant::fromValue(valor), nomeDepto, nomeNat});
    }
}
