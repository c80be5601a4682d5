/*
 * Lists invoice entries grouped by cost centre, product type and product group, with totals per
 * level and an average of days. The constructor fixes the query text, the layout and the print
 * hooks, but reads no data. Each run starts in beforePrint, which zeroes the totals and has
 * leLinhas run the filtered query and store computed rows in m_linhas. The bands then print from
 * those rows, and the totals grow as each row prints, so footers and summary are right only
 * because they come after the rows they sum.
 */
#include "stockreports/TRelacaodeNF.h"

#include "data/Field.h"
#include "data/Query.h"
#include "report/PrintContext.h"
#include "reportkit/RateioFrete.h"
#include "reportkit/RelatorioTabular.h"
#include "reportkit/Milimetros.h"

namespace {

using Milimetros::r;

// Rounds to cents with ties going to the even digit: 2.345 becomes 2.34 and 2.355 becomes 2.36.
Decimal aCentavos(const Decimal &d)
{
    return d.rounded(2, Decimal::Rounding::HalfEven);
}

// Positions in an m_linhas row. The order must match both the column names given to m_linhas in
// the constructor and the values in addRow; a column added to one has to be added to all three, or
// the totals read the wrong figure.
enum Coluna { NUMERO, CLIFOR, TIPOPRODUTO, GRUPOPRODUTOS, DATA, DATAENTR, HORA, A_NOME, NOME, NUMERONF, DATASINC,
              VALOR, DESCONT, FRETE, LIQUIDO, TEMPO };

} // namespace

TRelacaodeNF::TRelacaodeNF(Transaction &TransZelva, TDados *dados)
    : m_tr(TransZelva),
      m_linhas({QStringLiteral("NUMERO"), QStringLiteral("CLIFOR"), QStringLiteral("TIPOPRODUTO"), QStringLiteral("GRUPOPRODUTOS"), QStringLiteral("DATA"), QStringLiteral("DATAENTR"), QStringLiteral("HORA"),
                QStringLiteral("A_NOME"), QStringLiteral("NOME"), QStringLiteral("NUMERONF"), QStringLiteral("DATASINC"), QStringLiteral("Valor"), QStringLiteral("Descont"), QStringLiteral("w_Frete"),
                QStringLiteral("w_Liquido"), QStringLiteral("w_Tempo")}),
      m_mobilia(*this, dados)
{
    // SqlEntradas overwrites index 6 with the filter, so that empty entry has to keep its place
    // between the joins and the GROUP BY. The ORDER BY starts with cost centre, type and group
    // because the report's groups break when a value changes; another order would split a group
    // into several. The inner joins leave out entries that have no item, cost centre or supplier.
    Entradas = {
        QStringLiteral("SELECT Entra1.NUMERO, Entra1.CLIFOR, (select c.NOME from CLASSES c where c.CLASSE = PRODUTOS.TIPO) as "
          "TipoProduto, GRUPO1.A_NOME GrupoProdutos, Entra1.DATA, Entra1.DATAENTR, Entra1.HORA, Ccusto.a_nome, "
          "cadastro.nome, Entra1.numeronf, Sum(Entra2.LIQUIDO) TOTAL, Entra1.DATASINC, Entra1.DESCONTO, Entra1.FRETE, "
          "Entra1.TOTAL AS TOTALENTRADA"),
        QStringLiteral("FROM Entra1"),
        QStringLiteral("INNER JOIN ENTRA2 ON (ENTRA2.ENTRADA=Entra1.NUMERO)"),
        QStringLiteral("INNER  JOIN Ccusto on (Ccusto.ccusto=Entra1.ccusto)"),
        QStringLiteral("INNER  JOIN Cadastro on (Cadastro.fornecedor=Entra1.clifor)"),
        QStringLiteral("INNER  JOIN PRODUTOS ON (PRODUTOS.NUMERO=ENTRA2.NUMERO) LEFT JOIN  GRUPO1 ON (GRUPO1.A_GRUPO=PRODUTOS.GRUPO)"),
        QString(),
        QStringLiteral("GROUP BY Entra1.NUMERO, Entra1.CLIFOR, GRUPO1.A_NOME, PRODUTOS.TIPO, Entra1.DATA, Ccusto.a_nome, "
          "cadastro.nome, Entra1.numeronf, Entra1.DATAENTR, Entra1.HORA, Entra1.DATASINC, Entra1.DESCONTO, "
          "Entra1.FRETE, Entra1.TOTAL"),
        QString(),
        QStringLiteral("ORDER BY Ccusto.a_nome, PRODUTOS.TIPO, GRUPO1.A_NOME, Entra1.DATA, Entra1.HORA")};

    page.paper = PaperSize::A4;
    page.orientation = PageOrientation::Landscape;
    font.pointSize = 7;
    // Measured after paper and orientation are set, as the last column and the footer lines are
    // sized from it.
    const double largura = page.contentRect().width();

    ReportBand &titulo = m_mobilia.Titulo(QStringLiteral("Relação de Nota Fiscal"));
    titulo.label(QString(), r(0, titulo.height, 90)).named(QStringLiteral("Numero")).bold();
    titulo.height += 5;
    // The band's earlier handler is saved and called first, so that the texts below are added to
    // its work instead of replacing it.
    auto antes = titulo.beforePrint;
    titulo.beforePrint = [this, antes](ReportBand &b, bool &imprime) {
        if (antes)
            antes(b, imprime);
        for (const auto &[nome, texto] :
             {std::pair{"w_DataInicial", &w_DataInicial}, {"w_DataFinal", &w_DataFinal}, {"Numero", &Numero}})
            if (ReportElement *e = b.element(QString::fromUtf8(nome)))
                e->text = *texto;
    };

    // A title heads its own field, aligned like it, unless it is given a wider box
    // (larguraTitulo): then it heads more than its field from the field's left edge —
    // "Fornecedor" the supplier's code and name, "Recebido em" the date and the hour.
    struct Col {
        // The texts are UTF-8 literals; x, w and larguraTitulo are in millimetres, and direita
        // right-aligns the field.
        const char *titulo, *campo, *formato;
        double x, w;
        bool direita;
        double larguraTitulo = 0;
    };
    // The wide headings end where their second field ends: "Fornecedor" at 15 + 74 = 27 + 62 = 89,
    // "Recebido em" at 130 + 25 = 147 + 8 = 155. The last column takes whatever width is left
    // after 250.
    const Col colunas[] = {{"Entrada", "NUMERO", "", 0, 14, true},
                           {"Fornecedor", "CLIFOR", "", 15, 11, true, 74},
                           {"", "NOME", "", 27, 62, false},
                           {"Nota Fiscal", "NUMERONF", "", 90, 22, false},
                           {"Dt NF", "DATAENTR", "dd/mm/yyyy", 113, 16, false},
                           {"Recebido em", "DATA", "dd/mm/yyyy", 130, 16, false, 25},
                           {"", "HORA", "hh:nn", 147, 8, false},
                           {"Tempo", "w_Tempo", "", 156, 10, true},
                           {"Digitado", "DATASINC", "dd/mm/yyyy", 168, 16, false},
                           {"Valor", "Valor", "#,0.00", 185, 22, true},
                           {"Frete", "w_Frete", "#,##0.00", 208, 20, true},
                           {"Desconto", "Descont", "#,0.00", 229, 20, true},
                           {"Liquído", "w_Liquido", "#,##0.00", 250, largura - 250, true}};
    RelatorioTabular t;
    // A heading with its own width is forced to the left, even over a right-aligned field such as
    // CLIFOR; the others pass an empty alignment and follow their field.
    for (const Col &c : colunas)
        t.colunas.push_back({.titulo = QString::fromUtf8(c.titulo), .campo = QString::fromUtf8(c.campo), .x = c.x, .largura = c.w,
                             .alinhamento = c.direita ? Qt::AlignRight : Qt::AlignLeft, .formato = QString::fromUtf8(c.formato),
                             .larguraTitulo = c.larguraTitulo, .alinhamentoTitulo = c.larguraTitulo > 0 ? Qt::AlignLeft : Qt::Alignment()});
    t.faixaTitulos = {5};
    t.yTitulos = 0.5;
    t.fonte = &m_linhas;
    t.alturaLinha = 4.5;
    t.yLinha = 0.3;
    t.nomeLinha = QStringLiteral("Detalhe");
    // Builds an inner group whose header shows a bold label and, 1 mm after it, the group's value:
    // with x 5 and width 24 the value starts at 30.
    const auto nivel = [](const char *nome, const char *rotulo, double x, double largura, const char *campo) {
        return GrupoTabular{.campo = QString::fromLatin1(campo),
                            .nome = QString::fromLatin1(nome),
                            .cabecalho = {5, {}, {}, {{.texto = QString::fromUtf8(rotulo), .rect = r(x, 0.5, largura), .negrito = true},
                                                      {.campo = QString::fromLatin1(campo), .rect = r(x + largura + 1, 0.5, 120)}}}};
    };
    // Listed from the outermost level to the innermost. The indexes 0, 1 and 2 of bandas.grupos
    // used below rely on this order, as does the sort in the query.
    t.grupos = {{.campo = QStringLiteral("A_NOME"),
                 .nome = QStringLiteral("QRGroup1"),
                 .cabecalho = {6, {}, {}, {{.campo = QStringLiteral("A_NOME"), .rect = r(0, 1, 150, 4.5), .negrito = true}}}},
                nivel("qrGrupoTipo", "Tipo de Produto:", 5, 24, "TIPOPRODUTO"), nivel("qrGrupoProdutos", "Grupo:", 10, 12, "GRUPOPRODUTOS")};
    t.rodape = QStringLiteral("xRelacaodeNF");
    t.corRodape = MobiliaRelatorio::CorRodape::CorRelatorio;
    const RelatorioTabular::Bandas bandas = t.monta(*this, &m_mobilia);
    bandas.grupos[0]->header().element(QStringLiteral("A_NOME"))->fontSize(9);
    // Each level's sum restarts when its own header prints, before the first row of the new group
    // is added. TotalRelatorio has no such reset here and runs through the whole report.
    bandas.grupos[0]->header().beforePrint = [this](ReportBand &, bool &) { TotalCusto = {}; };
    bandas.grupos[1]->header().beforePrint = [this](ReportBand &, bool &) { TotalTipo = {}; };
    bandas.grupos[2]->header().beforePrint = [this](ReportBand &, bool &) { TotalGrupo = {}; };

    // Adds the current row to all four levels at once, so no footer has to pass its sum up to the
    // next level.
    bandas.dados->band().beforePrint = [this](ReportBand &, bool &) {
        const Soma s{m_linhas.value(VALOR).value<Decimal>(), m_linhas.value(FRETE).value<Decimal>(),
                     m_linhas.value(DESCONT).value<Decimal>(), m_linhas.value(LIQUIDO).value<Decimal>()};
        for (Soma *nivel : {&TotalGrupo, &TotalTipo, &TotalCusto, &TotalRelatorio})
            *nivel += s;
        // A row lacking one of the dates has an invalid value here, not 0, so it counts neither in
        // the sum nor in the divisor. A real 0 days does count.
        if (const QVariant tempo = m_linhas.value(TEMPO); tempo.isValid()) {
            SomaDias += tempo.toLongLong();
            ++LinhasComDias;
        }
    };

    // Each level's totals are worked out as the rows print, as the rows carry the entries' values.
    const auto rodape = [largura](ReportBand &b, const char *rotulo, Soma *soma) {
        b.line(QLineF(185, 0.3, largura, 0.3));
        b.label(QString::fromUtf8(rotulo), r(120, 0.8, 60)).bold().alignRight();
        // The member pointer picks which of the four figures to print, so one closure serves all
        // the columns.
        const auto texto = [soma](Decimal Soma::*campo) {
            return [soma, campo](const PrintContext &) { return (soma->*campo).toBrString(2); };
        };
        // each sum, money, under the column it sums
        b.expression(texto(&Soma::valor), r(185, 0.8, 22)).alignRight().bold().under(QStringLiteral("Valor")).cell(CellKind::Money);
        b.expression(texto(&Soma::frete), r(208, 0.8, 20)).alignRight().bold().under(QStringLiteral("w_Frete")).cell(CellKind::Money);
        b.expression(texto(&Soma::desconto), r(229, 0.8, 20)).alignRight().bold().under(QStringLiteral("Descont")).cell(CellKind::Money);
        b.expression(texto(&Soma::liquido), r(250, 0.8, largura - 250))
            .alignRight()
            .bold()
            .under(QStringLiteral("w_Liquido"))
            .cell(CellKind::Money);
    };
    // Footers are attached from the inner level outwards, each with the total that its own header
    // resets.
    ReportBand &fimGrupo = bandas.grupos[2]->footer(5.5);
    fimGrupo.name = QStringLiteral("TotalGrupoProduto");
    rodape(fimGrupo, "Total Grupo de Produto:", &TotalGrupo);
    ReportBand &fimTipo = bandas.grupos[1]->footer(5.5);
    fimTipo.name = QStringLiteral("TotalGrupoTipo");
    rodape(fimTipo, "Total Tipo de Produto:", &TotalTipo);
    ReportBand &fimCusto = bandas.grupos[0]->footer(6);
    fimCusto.name = QStringLiteral("SUMARIODOGRUPO");
    rodape(fimCusto, "Sub Total:", &TotalCusto);

    ReportBand &fim = summary(7);
    fim.name = QStringLiteral("SUMARIO");
    rodape(fim, "Total:", &TotalRelatorio);
    fim.label(QStringLiteral("Média Dias:"), r(0, 0.8, 18)).bold();
    // Evaluated when the summary prints, by which time every row has added its days.
    fim.expression([this](const PrintContext &) { return MediaDias().toBrString(1); }, r(19, 0.8, 20))
        .named(QStringLiteral("x_MediaDias"))
        .cell(CellKind::Number)
        .bold();

    // The report object is kept between runs, so without these resets a second run would add to
    // the totals of the first. The rows must be loaded here, before the bands start reading
    // m_linhas.
    beforePrint = [this](Report &) {
        TotalGrupo = TotalTipo = TotalCusto = TotalRelatorio = {};
        SomaDias = 0;
        LinhasComDias = 0;
        leLinhas();
    };
    // Only the rows are dropped; the totals and day counters stay until the next run, so MediaDias
    // still answers afterwards.
    afterPrint = [this](Report &) { m_linhas.clear(); };
}

TRelacaodeNF::~TRelacaodeNF() = default;

Decimal TRelacaodeNF::MediaDias() const
{
    // With no dated rows there is nothing to divide by, and a default Decimal is returned.
    if (LinhasComDias == 0)
        return {};
    // Divides as Decimal, not as integers: 9 days over 4 rows is 2.25, which rounds away from zero
    // to 2.3.
    return (Decimal(std::int64_t(SomaDias)) / Decimal(LinhasComDias)).rounded(1, Decimal::Rounding::HalfAwayFromZero);
}

QString TRelacaodeNF::SqlEntradas() const
{
    QStringList sql = Entradas;
    while (sql.size() < 10)
        sql << QString();
    sql[6] = Filtro.texto();
    return sql.join(u'\n');
}

void TRelacaodeNF::leLinhas()
{
    m_linhas.clear();
    Query q(m_tr);
    q.setSql(SqlEntradas());
    // The keys have to be the parameter names used in the filter text, since that text is already
    // part of the statement.
    for (auto it = Filtro.valores().begin(); it != Filtro.valores().end(); ++it)
        q.setParam(it.key(), it.value());
    q.open();
    // Looked up once before the loop; the same Field references give the current record's value
    // after each next().
    Field &numero = q.fieldByName("NUMERO");
    Field &total = q.fieldByName("TOTAL");
    Field &data = q.fieldByName("DATA");
    Field &dataNF = q.fieldByName("DATAENTR");
    Field &desconto = q.fieldByName("DESCONTO");
    Field &frete = q.fieldByName("FRETE");
    Field &totalEntrada = q.fieldByName("TOTALENTRADA");
    for (; !q.eof(); q.next()) {
        // Each share is rounded before use, so the printed figures add up across the row. A row
        // worth 250.00 in an entry of 1000.00 with freight 40.00 and discount 100.00 gets 10.00
        // and 25.00, for a net value of 235.00.
        const Decimal valor = aCentavos(total.asDecimal());
        const Decimal f = aCentavos(RateioFrete::Parcela(valor, frete.asDecimal(), totalEntrada.asDecimal()));
        const Decimal d = aCentavos(RateioFrete::Parcela(valor, desconto.asDecimal(), totalEntrada.asDecimal()));
        QVariant tempo;
        // Counts calendar days from DATAENTR to DATA, ignoring any time of day: the 1st to the 5th
        // gives 4, and a DATA earlier than DATAENTR gives a negative number. If either is null,
        // tempo stays invalid.
        if (!data.isNull() && !dataNF.isNull())
            tempo = dataNF.value().toDate().daysTo(data.value().toDate());
        // Values go in the order of the Coluna enum, with the discount ahead of the freight.
        m_linhas.addRow({numero.value(), q.value(QStringLiteral("CLIFOR")), q.value(QStringLiteral("TIPOPRODUTO")), q.value(QStringLiteral("GRUPOPRODUTOS")),
                         data.value(), dataNF.value(), q.value(QStringLiteral("HORA")), q.value(QStringLiteral("A_NOME")), q.value(QStringLiteral("NOME")),
                         q.value(QStringLiteral("NUMERONF")), q.value(QStringLiteral("DATASINC")), QVariant::fromValue(valor),
                         QVariant::fromValue(d), QVariant::fromValue(f), QVariant::fromValue(valor + f - d), tempo});
    }
    q.close();
}
