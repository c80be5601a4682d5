/*
 * Computes and prints what each product consumed over a period. Before each layout the title and
 * the month count are refreshed, then Calcula rebuilds the exit and return sums for the chosen
 * period, stock and type, walks the products and has figuras run three queries for each. The
 * results go to a memory source that the layout reads, several of them already formatted as text.
 * The public fields must be set before the output, and figuras depends on Calcula having prepared
 * the exit and return queries first.
 */
#include "stockreports/TRelConsumo.h"

#include "data/DbError.h"
#include "data/FieldType.h"
#include "report/ReportElement.h"
#include "report/ReportGroup.h"
#include "reportkit/RelatorioTabular.h"

#include <QDateTime>

#include <cmath>

namespace {

// Keeps the digits the decimal itself gives and only changes the separator, 12.5 to 12,5, so no
// fixed number of places is imposed on the quantities.
QString geral(const Decimal &d)
{
    return d.toString().replace(u'.', u',');
}

} // namespace

TRelConsumo::TRelConsumo(Transaction &trZelva, TDados *dados)
    : Produtos(trZelva), m_consultaData(trZelva), m_saidas(trZelva), m_devolucao(trZelva),
      m_linhas({QStringLiteral("TIPO"), QStringLiteral("NOME"), QStringLiteral("NUMERO"), QStringLiteral("A_NOME"),
                QStringLiteral("CLASSEABC"), QStringLiteral("MENSAL"), QStringLiteral("DATAULTCOMPRA"),
                QStringLiteral("ULTCOMPRA"), QStringLiteral("SAIDA"), QStringLiteral("DEVOLUCAO"),
                QStringLiteral("LIQUIDO")}),
      m_mobilia(*this, dados)
{
    Produtos.setObjectName(QStringLiteral("Produtos"));
    Produtos.setReadOnly(true);
    Produtos.setSelectSql(QStringLiteral("SELECT P.NUMERO, P.A_NOME, P.ULTCOMPRA, P.TIPO, C.NOME, P.CLASSEABC\n"
                                         "FROM PRODUTOS P\n"
                                         "INNER JOIN CLASSES C ON (C.CLASSE=P.TIPO)\n"
                                         "\n"
                                         "ORDER BY C.NOME"));
    // "Data Compra" and "Ult. Compra" are the date and unit price of one and the same purchase:
    // the product's newest purchase line (a priced entry of type 1) into the stock looked at.
    m_consultaData.setSql(QStringLiteral("Select first 1 entra1.data, entra2.unitario from entra1\n"
                                         "inner join entra2 on (entra1.numero = entra2.entrada)\n"
                                         "where entra2.numero = :codigomm and entra1.stok = :estoque\n"
                                         "and entra1.tipoentrada = '1' and entra2.unitario > 0\n"
                                         "order by entra1.data desc, entra1.hora desc nulls last, entra2.sequencia desc"));

    ReportBand &titulo = m_mobilia.Titulo(QStringLiteral("Relação de Consumo"));
    const double y = titulo.height;
    // The band grows by 6 to make room for the month line, which starts at y, the height before
    // the change. The second label gets a name because beforePrint looks it up to write the count.
    titulo.height = y + 6;
    titulo.label(QStringLiteral("Quantidades de Meses para média:"), {0, y, 62, 4.5}).bold();
    titulo.label(QString(), {63, y, 20, 4.5}).named(QStringLiteral("QRmes"));
    RelatorioTabular t;
    t.colunas = {{.titulo = QStringLiteral("Codigo"), .campo = QStringLiteral("NUMERO"), .x = 0, .largura = 13},
                 {.titulo = QStringLiteral("Produtos"), .campo = QStringLiteral("A_NOME"), .x = 14, .largura = 62},
                 {.campo = QStringLiteral("CLASSEABC"), .x = 77, .largura = 4},
                 {.titulo = QStringLiteral("Média Mensal"), .campo = QStringLiteral("MENSAL"), .x = 82, .largura = 20, .alinhamento = Qt::AlignRight},
                 {.titulo = QStringLiteral("Data Compra"), .campo = QStringLiteral("DATAULTCOMPRA"), .x = 103, .largura = 17,
                  .tipo = CellKind::Date},
                 {.titulo = QStringLiteral("Ult. Compra"), .campo = QStringLiteral("ULTCOMPRA"), .x = 121, .largura = 16,
                  .alinhamento = Qt::AlignRight, .formato = QStringLiteral("0.000")},
                 {.titulo = QStringLiteral("Saida"), .campo = QStringLiteral("SAIDA"), .x = 138, .largura = 17, .alinhamento = Qt::AlignRight},
                 {.titulo = QStringLiteral("Devolução"), .campo = QStringLiteral("DEVOLUCAO"), .x = 156, .largura = 17, .alinhamento = Qt::AlignRight},
                 {.titulo = QStringLiteral("Total"), .campo = QStringLiteral("LIQUIDO"), .x = 174, .largura = 16, .alinhamento = Qt::AlignRight}};
    // the titles head the first page only, under the report's title
    t.titulos = RelatorioTabular::Titulos::Nenhum;
    t.fonte = &m_linhas;
    t.alturaLinha = 4.75;
    t.yLinha = 0.25;
    GrupoTabular tipo = GrupoRotulado(QStringLiteral("TIPO"), QStringLiteral("Tipo:"), 0, 12, 120, QStringLiteral("NOME"));
    tipo.cabecalho.celulas.push_back({.texto = QStringLiteral("Cód Tipo"), .rect = Milimetros::r(140, 1, 18, 4.5), .negrito = true});
    tipo.cabecalho.celulas.push_back({.campo = QStringLiteral("TIPO"), .rect = Milimetros::r(159, 1, 20, 4.5)});
    t.grupos = {tipo};
    t.rodape = QStringLiteral("RelConsumo");
    t.corRodape = MobiliaRelatorio::CorRodape::CorRelatorio;
    // The column titles go into a child band of the title, which is why they are switched off in
    // the table's own settings above.
    ReportBand &cab = titulo.child(6);
    m_mobilia.ColoreComCorRelatorio(cab);
    t.titulosEm(cab);
    ReportBand &linha = t.monta(*this, &m_mobilia).dados->band();
    linha.background = MobiliaRelatorio::CorZebra();
    m_mobilia.Zebrado(linha);

    beforePrint = [this](Report &) {
        m_mobilia.TituloPeriodo(QStringLiteral("Relação de Consumo"), x_Data1, x_Data2);
        title = MobiliaRelatorio::TituloPadrao;
        if (ReportElement *e = element(QStringLiteral("QRmes")))
            e->text = QString::number(Meses(x_Data1, x_Data2));
        Calcula();
    };
}

int TRelConsumo::Meses(const QDate &data1, const QDate &data2)
{
    // The added 1 keeps the result at 1 or more, so it can divide the exits. From 1 January to 31
    // January is 30 days, 0.98 of a month, which gives 1; to 1 February is 31 days, 1.02, which
    // gives 2. The absolute value makes the order of the dates irrelevant.
    return int(std::trunc(std::abs(double(data1.daysTo(data2))) / 30.4375)) + 1;
}

// The type codes are one-character texts: compared as such, so that the letter types never
// break the statement.
QString TRelConsumo::CondicaoSaida(int tipo)
{
    // Each text starts with a space and AND because Calcula appends it to an open WHERE; S1 is the
    // alias of SAIDA1 there. Index 1 tests CODIGOINT instead of the type, and 4 or an index
    // outside the list takes the default. With <>, a row whose type is null is left out as well.
    switch (tipo) {
    case 0: return QStringLiteral(" AND S1.TIPOSAIDA<>'4'");
    case 1: return QStringLiteral(" AND S1.CODIGOINT>0");
    case 2: return QStringLiteral(" AND S1.TIPOSAIDA='4'");
    case 3: return QStringLiteral(" AND S1.TIPOSAIDA='6'");
    default: return QStringLiteral(" AND S1.TIPOSAIDA='1'");
    }
}

QString TRelConsumo::CondicaoDevolucao(int tipo)
{
    // Mirrors CondicaoSaida index by index on the return's own columns; the two must change
    // together, or the net would subtract returns of another kind than the exits.
    switch (tipo) {
    case 0: return QStringLiteral(" AND Dev1.TIPODEV<>'4'");
    case 1: return QStringLiteral(" AND Dev1.CODIGOINT>0");
    case 2: return QStringLiteral(" AND Dev1.TIPODEV='4'");
    case 3: return QStringLiteral(" AND Dev1.TIPODEV='6'");
    default: return QStringLiteral(" AND Dev1.TIPODEV='1'");
    }
}

TRelConsumo::Figuras TRelConsumo::figuras(int produto)
{
    Figuras f;
    // Only the product and the purchase stock are bound here; period, movement stock and type are
    // already in the two sum queries. Each query is closed after reading, ready to be run for the
    // next product.
    m_consultaData.setParam(QStringLiteral("codigomm"), produto);
    // The stock reported; with every stock, this copy's own.
    m_consultaData.setParam(QStringLiteral("estoque"), QString::number(estoque != 0 ? estoque : EstoqueLocal));
    m_consultaData.open();
    if (!m_consultaData.eof()) {
        f.dataCompra = m_consultaData.value(0).toDateTime().date().toString(QStringLiteral("dd/MM/yy"));
        f.precoCompra = m_consultaData.value(1);
    }
    m_consultaData.close();
    for (Query *q : {&m_saidas, &m_devolucao}) {
        q->setParam(QStringLiteral("NUMERO"), produto);
        q->open();
        // No row leaves an invalid value, which Calcula prints as a blank and counts as zero. The
        // value is copied out before the query closes.
        const QVariant v = q->eof() ? QVariant() : q->value(0);
        q->close();
        (q == &m_saidas ? f.saida : f.devolucao) = v;
    }
    return f;
}

void TRelConsumo::Calcula()
{
    m_linhas.clear();
    // The period takes in the whole of its last day: the movements' dates carry the hour.
    const QString periodo = QStringLiteral(" AND %1 >= :D1 AND %1 < :D2");
    const QString estoqueSaida = estoque != 0 ? QStringLiteral(" AND saida2.MOVSTOK=:ESTOQUE") : QString();
    const QString estoqueDev = estoque != 0 ? QStringLiteral(" AND dev2.MOVSTOK=:ESTOQUE") : QString();
    m_saidas.close();
    // The group by matters although a single product is asked for: a bare sum would return one row
    // holding null, while this returns no row when the product has no exits.
    m_saidas.setSql(QStringLiteral("SELECT sum(saida2.quantidade) AS QUANTIDADE\n"
                                   "FROM saida2 INNER JOIN SAIDA1 S1 ON (S1.CODSAIDA=saida2.CODSAIDA)\n"
                                   "WHERE saida2.CODIGOMM=:NUMERO")
                    + periodo.arg(QStringLiteral("saida2.DATA")) + estoqueSaida + CondicaoSaida(TipodeSaida)
                    + QStringLiteral("\ngroup by saida2.codigomm"));
    m_devolucao.close();
    m_devolucao.setSql(QStringLiteral("select sum( Dev2.quantidade) as QUANTIDADE from Dev2\n"
                                      "inner join Dev1 Dev1 on ( dev1.numero=dev2.coddev )\n"
                                      "WHERE dev2.NUMERO=:NUMERO")
                       + periodo.arg(QStringLiteral("DEV1.DATA")) + estoqueDev + CondicaoDevolucao(TipodeSaida)
                       + QStringLiteral("\ngroup by Dev2.Numero"));
    for (Query *q : {&m_saidas, &m_devolucao}) {
        q->setParam(QStringLiteral("D1"), QDateTime(x_Data1, QTime(0, 0)));
        // With x_Data2 on 31 March the bound is 1 April at 00:00, so a movement at 23:50 on the
        // 31st counts and one at midnight does not.
        q->setParam(QStringLiteral("D2"), QDateTime(x_Data2.addDays(1), QTime(0, 0)));
        // The parameter exists in the statements only when a stock was chosen, so it is bound
        // under the same condition that added it.
        if (estoque != 0)
            q->setParam(QStringLiteral("ESTOQUE"), QString::number(estoque));
    }
    const int meses = Meses(x_Data1, x_Data2);

    Produtos.close();
    // Reopened on each run so that a condition written since the last output takes effect.
    Produtos.open();
    for (Produtos.first(); !Produtos.eof(); Produtos.next()) {
        const int numero = Produtos.fieldByName("NUMERO").asInteger();
        Figuras f;
        // A product whose figures cannot be read shows none rather than another's.
        try {
            f = figuras(numero);
        } catch (const DbError &) {
            // The failure may have left any of the three queries open, and the next product uses
            // them again. The emptied figures give a net of zero, so this product gets no row at
            // all.
            m_consultaData.close();
            m_saidas.close();
            m_devolucao.close();
            f = {};
        }
        const Decimal saida = f.saida.isValid() ? Convert::toDecimal(f.saida) : Decimal();
        const Decimal devolucao = f.devolucao.isValid() ? Convert::toDecimal(f.devolucao) : Decimal();
        const Decimal liquido = saida - devolucao;
        // Exits of 5 with returns of 5 drop out just like a product without movements. A product
        // that only had returns stays, with a negative net.
        if (liquido.isZero())
            continue;
        // The average is taken on the exits before returns: exits of 90 and returns of 30 over 3
        // months give 30 a month beside a net of 60. Without positive exits it stays blank.
        const QVariant mensal = saida > Decimal() ? QVariant((saida / Decimal(meses)).toBrString(2)) : QVariant();
        // The values are positional and must follow the column names given to m_linhas in the
        // constructor.
        m_linhas.addRow({Produtos.fieldByName("TIPO").value(),
                         Produtos.fieldByName("NOME").asString(), numero,
                         Produtos.fieldByName("A_NOME").asString(),
                         Produtos.fieldByName("CLASSEABC").asString(), mensal, f.dataCompra, f.precoCompra,
                         f.saida.isValid() ? QVariant(geral(saida)) : QVariant(),
                         f.devolucao.isValid() ? QVariant(geral(devolucao)) : QVariant(), geral(liquido)});
    }
    Produtos.close();
}
